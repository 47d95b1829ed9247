#pragma once
// What the tests of the network windows share: typing into grid cells as a user does,
// reading a whole grid, and answering the sheet dialogs.

#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "grid/tabulon.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Types the text key by key; a letter beyond ASCII (Greek codes) goes in as the text
// of its key event, as a keyboard layout sends it.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Makes the cell current, types the text (the first key opens the cell editor, which
// takes the rest) and ends the edit with Enter.
inline void typeCell(tabulon& grid, int row, int col, const QString& text)
{
    grid.setFocus();
    grid.setRow(row);
    grid.setCol(col);
    if (text.isEmpty())
        return;
    typeText(&grid, text.left(1));
    auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible()) << "no edit opened in row " << row << ", column " << col;
    typeText(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// Ticks or unticks a check-box cell with the space bar.
inline void toggleCell(tabulon& grid, int row, int col)
{
    grid.setFocus();
    grid.setRow(row);
    grid.setCol(col);
    QTest::keyClick(&grid, Qt::Key_Space);
}

// Every text of the data rows, row by row, for "the grid is unchanged".
inline QStringList gridTexts(const tabulon& grid)
{
    QStringList texts;
    for (int r = 1; r <= grid.Rows(); ++r)
        for (int c = 1; c <= grid.Cols(); ++c)
            texts << grid.TextMatrix(r, c);
    return texts;
}

// One column of the data rows.
inline QStringList columnTexts(const tabulon& grid, int col)
{
    QStringList texts;
    for (int r = 1; r <= grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// Presses Ok in the next sheet dialog (save or load) once it is up.
inline void confirmNextSheetDialog(QObject* context)
{
    QTimer::singleShot(0, context, [] {
        if (auto* save = dynamic_cast<ΕντολέςEXCEL::frmSaveToExcel*>(QApplication::activeModalWidget()))
            save->cmdOk()->click();
        else if (auto* load = dynamic_cast<ΕντολέςEXCEL::frmLoadFromExcel*>(QApplication::activeModalWidget()))
            load->cmdOk()->click();
    });
}
