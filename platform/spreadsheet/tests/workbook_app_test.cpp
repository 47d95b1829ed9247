// The workbook application: no lost work, recovery copies, the window.

#include "platform/questions/questions.h"
#include "platform/recovery/tests/crashed_session.h"
#include "platform/recovery/tests/writer_gate.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/files/safe_save.h"
#include "platform/spreadsheet/sheet_cell_delegate.h"
#include "platform/spreadsheet/sheet_header.h"
#include "platform/spreadsheet/sheet_table_model.h"
#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_app.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_window.h"
#include "testing/test_scope.h"
#include "testing/scripted_answers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QTabBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <random>

namespace workbook_app_test {

using namespace workbook_app;
using questions::ScopedAnswers;

namespace {

class WorkbookAppTest : public ::testing::Test {
protected:
    Application& app() { return application; }
    void SetUp() override
    {
        app().recovery().setFolder(dir.filePath(QStringLiteral("recovery")));
        app().adopt(std::make_unique<workbook::Workbook>());
        app().setFileChooser([this](bool save, const QString& suggested) {
            chooserCalls.push_back({save, suggested});
            return chosenPath;
        });
    }
    workbook::Workbook& book() { return *app().workbook(); }

    // The window shown and active, with the keyboard's focus in its table of cells.
    QTableView* focusedTable()
    {
        WorkbookWindow* window = app().window();
        window->show();
        QApplication::setActiveWindow(window);
        window->table()->setFocus();
        return window->table();
    }

    // A text typed as the user types it: each key goes to the widget that has the
    // focus, the cell's editor once typing opened it.
    static void typeText(QWidget* fallback, const QString& text)
    {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : fallback, c.toLatin1());
        }
    }

    // The copy that a crashed run left, recovered as the start does after the user chose
    // "Ανάκτηση"; false when there was none or it could not be recovered.
    bool recoverLeftCopy()
    {
        const std::vector<recovery::LeftCopy> left = recoveryService.claimLeftCopies();
        const bool recovered = left.size() == 1 && Recover_Workbook(app(), left[0]);
        if (recovered)
            recoveryService.remove(left[0]);
        recoveryService.release();
        return recovered;
    }

    QStringList recoveryFiles()
    {
        return QDir(app().recovery().folder()).entryList(QDir::Files | QDir::Hidden);
    }
    // The text of a cell of the active sheet of this run's copy.
    QString textInCopy(int row, int col)
    {
        const workbook::LoadResult copy = workbook::loadWorkbook(app().recovery().ownCopyPath());
        return copy.book ? copy.book->activeSheet().text(row, col) : QStringLiteral("(unreadable)");
    }

    QTemporaryDir dir;
    QString chosenPath;
    std::vector<std::pair<bool, QString>> chooserCalls;
    recovery::Service recoveryService;
    Application application{recoveryService};
};

}  // namespace

TEST_F(WorkbookAppTest, ClosingUnsavedWorkAsksSaveDiscardCancel)
{
    book().activeSheet().setValue(1, 1, 1.0);
    {
        ScopedAnswers cancel(app(), {2});
        EXPECT_FALSE(app().closeWorkbook());
        ASSERT_EQ(cancel.requests().size(), 1u);
        EXPECT_EQ(cancel.requests()[0].strButtons, "Αποθήκευση|Απόρριψη|Άκυρο");
        EXPECT_TRUE(app().hasWorkbook());
    }
    {
        // Save with a name cancelled in the file dialog: nothing is closed.
        ScopedAnswers saveButNoName(app(), {0});
        chosenPath.clear();
        EXPECT_FALSE(app().closeWorkbook());
        EXPECT_TRUE(app().hasWorkbook());
    }
    {
        ScopedAnswers save(app(), {0});
        chosenPath = dir.filePath(QStringLiteral("έργο"));  // ".xlsx" is added
        EXPECT_TRUE(app().closeWorkbook());
        EXPECT_FALSE(app().hasWorkbook());
        const auto loaded = workbook::loadWorkbook(dir.filePath(QStringLiteral("έργο.xlsx")));
        ASSERT_TRUE(loaded.book);
        EXPECT_EQ(loaded.book->activeSheet().text(1, 1), QStringLiteral("1"));
    }
    app().adopt(std::make_unique<workbook::Workbook>());
    book().activeSheet().setValue(1, 1, 2.0);
    ScopedAnswers discard(app(), {1});
    EXPECT_TRUE(app().closeWorkbook());
    EXPECT_FALSE(app().hasWorkbook());
    // Nothing unsaved: no question.
    app().adopt(std::make_unique<workbook::Workbook>());
    ScopedAnswers none(app());
    EXPECT_TRUE(app().closeWorkbook());
    EXPECT_TRUE(none.requests().empty());
}

TEST_F(WorkbookAppTest, AFileWithLostContentIsSavedOnlyUnderANewName)
{
    const QString csv = dir.filePath(QStringLiteral("points.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("P1,1,2\n");
    }
    ASSERT_TRUE(app().openFile(csv));
    book().activeSheet().setValue(2, 1, QStringLiteral("P2"));
    chosenPath = dir.filePath(QStringLiteral("points.xlsx"));
    EXPECT_TRUE(app().save());
    ASSERT_EQ(chooserCalls.size(), 1u);
    EXPECT_TRUE(chooserCalls[0].first);
    QFile original(csv);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray("P1,1,2\n"));
    EXPECT_FALSE(book().isModified());
    // Saved as .xlsx, the next save goes to that file without asking.
    book().activeSheet().setValue(3, 1, QStringLiteral("P3"));
    EXPECT_TRUE(app().save());
    EXPECT_EQ(chooserCalls.size(), 1u);
}

TEST_F(WorkbookAppTest, RecoveryCopiesAreKeptAndOfferedAfterACrash)
{
    RecoveryKeeper& keeper = app().recovery();
    book().activeSheet().setValue(1, 1, QStringLiteral("αποθηκεύτηκε μόνο εδώ"));
    ASSERT_TRUE(keeper.update());
    const QString ownCopy = keeper.ownCopyPath();
    ASSERT_TRUE(QFile::exists(ownCopy));
    EXPECT_TRUE(recovery::Service(keeper.folder()).claimLeftCopies().empty()) << "this run is alive";

    const QString crashed = recovery_testing::leaveAsCrashed(ownCopy);
    ASSERT_FALSE(crashed.isEmpty());
    app().adopt(std::make_unique<workbook::Workbook>());
    EXPECT_FALSE(QFile::exists(ownCopy));
    EXPECT_TRUE(QFile::exists(crashed)) << "a new workbook never removes a copy left by another run";

    ASSERT_TRUE(recoverLeftCopy());
    EXPECT_EQ(book().activeSheet().text(1, 1), QStringLiteral("αποθηκεύτηκε μόνο εδώ"));
    EXPECT_TRUE(book().isModified());
    EXPECT_FALSE(QFile::exists(crashed));
    EXPECT_TRUE(QFile::exists(keeper.ownCopyPath()));  // kept again under this run

    // Saving leaves nothing to recover.
    const QString copyOfThisRun = keeper.ownCopyPath();
    chosenPath = dir.filePath(QStringLiteral("ανακτημένο.xlsx"));
    ASSERT_TRUE(app().save());
    EXPECT_FALSE(QFile::exists(copyOfThisRun));
}

// The timer's copy is written off the interface thread from the workbook as it was when
// the copy began: the interface thread handles its events and edits the workbook
// meanwhile, and the next copy brings those edits; then nothing is written while
// nothing changes.
TEST_F(WorkbookAppTest, ARecoveryCopyIsWrittenOffTheInterfaceThreadFromTheWorkbookAsItWas)
{
    RecoveryKeeper& keeper = app().recovery();
    recovery_testing::WriterGate gate(recoveryService);
    keeper.setIntervalMs(1);
    book().activeSheet().setValue(1, 1, QStringLiteral("πρώτη"));
    ASSERT_TRUE(gate.waitForArrivals());
    bool handled = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&handled] { handled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled; }, 60000));
    book().activeSheet().setValue(2, 1, QStringLiteral("δεύτερη"));
    EXPECT_TRUE(keeper.ownCopyPath().isEmpty()) << "the copy takes its place only when whole";

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.ownCopyPath().isEmpty(); }, 60000));
    EXPECT_EQ(textInCopy(1, 1), QStringLiteral("πρώτη"));
    EXPECT_EQ(textInCopy(2, 1), QString()) << "the workbook as it was when the copy began";
    ASSERT_TRUE(gate.waitForArrivals(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textInCopy(2, 1) == QStringLiteral("δεύτερη"); }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(gate.arrivals(), 2) << "no copy while nothing changed";
}

// Saving, discarding or shutting the workbook down while its copy is being written
// returns without waiting for the write; the write, let go afterwards, brings no copy
// back, and neither the copy kept before nor anything of the write is left.
TEST_F(WorkbookAppTest, SavingClosingOrShuttingDownDuringACopyLeavesNoCopy)
{
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"saved", [this] { EXPECT_TRUE(app().saveTo(dir.filePath(QStringLiteral("saved.xlsx")))); }},
        {"closed, discarding the changes",
         [this] {
             ScopedAnswers discard(app(), {1});
             EXPECT_TRUE(app().closeWorkbook());
         }},
        {"end of the program", [this] { Shut_Down_Workbook(app()); }},
    };
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        app().adopt(std::make_unique<workbook::Workbook>());
        RecoveryKeeper& keeper = app().recovery();
        book().activeSheet().setValue(1, 1, 1.0);
        ASSERT_TRUE(keeper.update());
        recovery_testing::WriterGate gate(recoveryService);
        keeper.setIntervalMs(1);
        book().activeSheet().setValue(1, 1, 2.0);
        ASSERT_TRUE(gate.waitForArrivals());
        end();
        gate.open();
        EXPECT_TRUE(keeper.ownCopyPath().isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles().isEmpty(); }, 60000))
            << recoveryFiles().join(' ').toStdString();
        EXPECT_FALSE(gate.heldTooLong()) << "the ending waited for the write";
        EXPECT_TRUE(gate.lastWasCancelled());
    }
}

// A copy that fails on the writer thread (the folder of saves in progress cannot be
// made) is told once, however often the timer tries, and is written once it can be,
// the workbook unchanged meanwhile.
TEST_F(WorkbookAppTest, ARecoveryCopyThatFailsOnTheWriterThreadIsToldOnceAndTriedAgain)
{
    recovery_testing::BlockedSaveJournal blocked;
    ASSERT_TRUE(blocked.isBlocking());
    RecoveryKeeper& keeper = app().recovery();
    ScopedAnswers told(app());
    keeper.setIntervalMs(1);
    book().activeSheet().setValue(1, 1, QStringLiteral("μόνο εδώ"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.requests().size() == 1; }, 60000));
    QTest::qWait(50);  // more tries, each failing
    EXPECT_EQ(told.requests().size(), 1u);
    EXPECT_TRUE(keeper.ownCopyPath().isEmpty());

    ASSERT_TRUE(blocked.unblock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.ownCopyPath().isEmpty(); }, 60000));
    EXPECT_EQ(textInCopy(1, 1), QStringLiteral("μόνο εδώ"));
}

// Edits, saves, closes and ends come while copies are written one after another (a
// thread checker watches this): each copy kept is whole and holds the workbook as it
// was between two edits, and nothing of a copy given up is left.
TEST_F(WorkbookAppTest, CopiesWrittenAmidEditsSavesAndClosesStayWhole)
{
    constexpr int kEdit = 20;  // rows written at once
    std::mt19937 random(54);
    RecoveryKeeper& keeper = app().recovery();
    keeper.setIntervalMs(1);
    int rows = 0;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < kEdit; ++i, ++rows)
            book().activeSheet().setValue(rows + 1, 1, QStringLiteral("Σ%1").arg(rows + 1));
        QTest::qWait(int(random() % 3));  // a copy starts, runs or ends meanwhile
        switch (random() % 5) {
        case 0:
            EXPECT_TRUE(app().saveTo(dir.filePath(QStringLiteral("stress.xlsx"))));
            break;
        case 1: {
            ScopedAnswers discard(app(), {1});
            EXPECT_TRUE(app().newWorkbook());
            rows = 0;
            break;
        }
        case 2:
            Shut_Down_Workbook(app());
            app().adopt(std::make_unique<workbook::Workbook>());
            rows = 0;
            break;
        case 3:
            EXPECT_TRUE(keeper.update());
            break;
        default:
            break;
        }
        if (!keeper.ownCopyPath().isEmpty()) {
            const workbook::LoadResult copy = workbook::loadWorkbook(keeper.ownCopyPath());
            ASSERT_TRUE(copy.book) << copy.error.toStdString();
            const int copied = copy.book->activeSheet().lastFilledRow(1);
            EXPECT_TRUE(copied > 0 && copied % kEdit == 0) << copied << " rows in round " << round;
        }
    }
    keeper.discard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles().isEmpty(); }, 60000))
        << recoveryFiles().join(' ').toStdString();
}

// A workbook whose copy cannot be written (a text longer than a file holds) tells
// the user once, with the reason, however often the timer tries; a copy written
// in between makes a later failure worth telling again.
TEST_F(WorkbookAppTest, ARecoveryCopyThatCannotBeWrittenIsToldOnce)
{
    RecoveryKeeper& keeper = app().recovery();
    ScopedAnswers told(app());
    book().activeSheet().setValue(1, 1, QString(workbook::kMaxTextLength + 1, u'x'));
    EXPECT_FALSE(keeper.update());
    book().activeSheet().setValue(2, 1, 2.0);
    EXPECT_FALSE(keeper.update());
    ASSERT_EQ(told.requests().size(), 1u);
    const QString labels = QString::fromStdString(told.requests()[0].strLabels);
    EXPECT_TRUE(labels.startsWith(QStringLiteral("Το αντίγραφο ανάκτησης του βιβλίου εργασίας δεν γράφτηκε.|")))
        << labels.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("A1"))) << labels.toStdString();

    book().activeSheet().setValue(1, 1, QStringLiteral("σύντομο"));
    EXPECT_TRUE(keeper.update());
    book().activeSheet().setValue(1, 1, QString(workbook::kMaxTextLength + 1, u'y'));
    EXPECT_FALSE(keeper.update());
    EXPECT_EQ(told.requests().size(), 2u);
}

TEST_F(WorkbookAppTest, RecoveredWorkFromALossyFileIsStillSavedOnlyUnderANewName)
{
    // An .xlsx with merged cells: the workbook keeps its values but not the merge.
    const QString original = dir.filePath(QStringLiteral("merged.xlsx"));
    {
        const QByteArray name = QFile::encodeName(original);
        lxw_workbook* lxw = workbook_new(name.constData());
        lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
        worksheet_merge_range(ws, 0, 0, 1, 2, "merged", nullptr);
        ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR);
    }
    const QByteArray originalBytes = [&] {
        QFile f(original);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        ScopedAnswers lostNote(app(), {0});
        ASSERT_TRUE(app().openFile(original));
    }
    ASSERT_TRUE(book().mustSaveUnderNewName());
    book().activeSheet().setValue(5, 1, QStringLiteral("νέα τιμή"));
    RecoveryKeeper& keeper = app().recovery();
    ASSERT_TRUE(keeper.update());

    // The run crashes: its copy and its description are left behind.
    ASSERT_FALSE(recovery_testing::leaveAsCrashed(keeper.ownCopyPath()).isEmpty());
    app().adopt(std::make_unique<workbook::Workbook>());

    ASSERT_TRUE(recoverLeftCopy());
    ASSERT_EQ(book().activeSheet().text(5, 1), QStringLiteral("νέα τιμή"));
    EXPECT_TRUE(book().mustSaveUnderNewName());

    // Save asks for a name, suggesting another one; cancelling it, or choosing the
    // original file all the same, leaves that file as it was.
    chosenPath.clear();
    EXPECT_FALSE(app().save());
    ASSERT_EQ(chooserCalls.size(), 1u);
    EXPECT_TRUE(chooserCalls[0].first);
    EXPECT_NE(QFileInfo(chooserCalls[0].second).absoluteFilePath(), QFileInfo(original).absoluteFilePath());
    chosenPath = original;
    {
        ScopedAnswers refused(app(), {0});
        EXPECT_FALSE(app().save());
        EXPECT_EQ(refused.requests().size(), 1u);
    }
    EXPECT_TRUE(book().isModified());
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), originalBytes);
}

TEST_F(WorkbookAppTest, WindowTypesCopiesPastesAndSwitchesSheets)
{
    WorkbookWindow* window = app().window();
    window->show();
    QTableView* table = window->table();
    ASSERT_EQ(table->objectName(), QStringLiteral("grdCells"));
    QApplication::setActiveWindow(window);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 1));  // B2
    QTest::keyClick(table, Qt::Key_1);  // opens the cell's editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("2.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(book().activeSheet().value(2, 2), workbook::CellValue(12.5));

    book().activeSheet().setValue(2, 3, QStringLiteral("Σ.1"));
    book().activeSheet().select({2, 2, 2, 3});
    QCoreApplication::processEvents();
    window->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12.5\tΣ.1\n"));

    // Empty cells are empty fields, cells outside the selection are left out, and a
    // number shows its format's decimals.
    book().activeSheet().setValue(4, 1, QStringLiteral("έξω"));
    book().activeSheet().setValue(4, 4, 1.73);
    book().activeSheet().editFormat(4, 4, [](workbook::CellFormat& f) { f.decimals = 3; });
    book().activeSheet().setValue(4, 5, QStringLiteral("έξω"));
    book().activeSheet().select({2, 2, 4, 4});
    window->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12.5\tΣ.1\t\n\t\t\n\t\t1.730\n"));

    book().activeSheet().selectCell(5, 1);
    QApplication::clipboard()->setText(QStringLiteral("P1\t100.5\t200\r\nP2\t7\t-3\r\n"));
    window->paste();
    EXPECT_EQ(book().activeSheet().value(6, 3), workbook::CellValue(-3.0));
    EXPECT_EQ(book().activeSheet().value(5, 1), workbook::CellValue(QStringLiteral("P1")));
    EXPECT_EQ(book().activeSheet().selection(), (workbook::CellRange{5, 1, 6, 3}));

    // A sheet added by the command set shows as a tab; clicking a tab activates it.
    book().addSheet(QStringLiteral("Όδευση 1"));
    QCoreApplication::processEvents();
    QTabBar* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Όδευση 1"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(book().activeIndex(), 0);

    // The command set's cursor moves show in the window.
    book().activeSheet().selectCell(7, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->currentIndex(), table->model()->index(6, 3));

    // Closing the window with unsaved work asks; cancel keeps it open.
    ScopedAnswers cancel(app(), {2});
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(app().hasWorkbook());
    book().setModified(false);
    window->close();
    EXPECT_FALSE(app().hasWorkbook());
}

TEST_F(WorkbookAppTest, WhatIsBeingTypedIsKeptWhenTheWindowClosesOrSaves)
{
    WorkbookWindow* window = app().window();
    QTableView* table = focusedTable();
    table->setCurrentIndex(table->model()->index(0, 0));  // A1
    QTest::keyClick(table, Qt::Key_1);  // opens the cell's editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, table);
    QTest::keyClicks(editor, QStringLiteral("23"));

    // Closing with the cell still in its editor asks about the typed value.
    {
        ScopedAnswers cancel(app(), {2});
        window->close();
        EXPECT_EQ(cancel.requests().size(), 1u);
    }
    EXPECT_TRUE(app().hasWorkbook());
    EXPECT_EQ(book().activeSheet().value(1, 1), workbook::CellValue(123.0));

    // Saving with a cell in its editor saves what was typed.
    table->setCurrentIndex(table->model()->index(1, 0));  // A2
    QTest::keyClick(table, Qt::Key_4);
    chosenPath = dir.filePath(QStringLiteral("typed.xlsx"));
    ASSERT_TRUE(app().save());
    const auto loaded = workbook::loadWorkbook(chosenPath);
    ASSERT_TRUE(loaded.book);
    EXPECT_EQ(loaded.book->activeSheet().value(2, 1), workbook::CellValue(4.0));
    EXPECT_FALSE(book().isModified());
    window->close();
    EXPECT_FALSE(app().hasWorkbook());
}

// The keys of a spreadsheet, pressed as the user presses them: each key goes to the
// widget that has the focus, the cell's editor once typing opened it.
TEST_F(WorkbookAppTest, KeysCommitAndMoveAsInASpreadsheet)
{
    WorkbookWindow* window = app().window();
    QTableView* table = focusedTable();
    workbook::Sheet& sheet = book().activeSheet();
    auto at = [&](int row, int col) { return table->model()->index(row - 1, col - 1); };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : table, key, modifiers);
    };
    auto type = [&](const QString& text) { typeText(table, text); };
    auto editorOpen = [&] { return table->indexWidget(table->currentIndex()) != nullptr; };
    using workbook::CellValue;

    // A column typed with Enter; a row typed with Tabs, and Enter back to its first column.
    table->setCurrentIndex(at(1, 1));
    for (const char* value : {"12", "3", "4.5"}) {
        type(QString::fromLatin1(value));
        press(Qt::Key_Return);
    }
    EXPECT_EQ(sheet.value(1, 1), CellValue(12.0));
    EXPECT_EQ(sheet.value(2, 1), CellValue(3.0));
    EXPECT_EQ(sheet.value(3, 1), CellValue(4.5));
    EXPECT_EQ(table->currentIndex(), at(4, 1));
    type(QStringLiteral("P1"));
    press(Qt::Key_Tab);
    type(QStringLiteral("10"));
    press(Qt::Key_Tab);
    type(QStringLiteral("20"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sheet.value(4, 1), CellValue(QStringLiteral("P1")));
    EXPECT_EQ(sheet.value(4, 2), CellValue(10.0));
    EXPECT_EQ(sheet.value(4, 3), CellValue(20.0));
    EXPECT_EQ(table->currentIndex(), at(5, 1));

    // Shift turns Enter and Tab back; typing over a cell, an arrow commits and moves.
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, col;  // where the typed cell's value goes, and the cell after it
        int toRow, toCol;
    };
    const Move moves[] = {
        {Qt::Key_Return, Qt::ShiftModifier, 5, 1, 4, 1}, {Qt::Key_Right, Qt::NoModifier, 4, 1, 4, 2},
        {Qt::Key_Down, Qt::NoModifier, 4, 2, 5, 2},       {Qt::Key_Left, Qt::NoModifier, 5, 2, 5, 1},
        {Qt::Key_Up, Qt::NoModifier, 5, 1, 4, 1},         {Qt::Key_Tab, Qt::ShiftModifier, 4, 1, 4, 1},
    };
    table->setCurrentIndex(at(5, 1));
    int typed = 100;
    for (const Move& m : moves) {
        type(QString::number(++typed));
        press(m.key, m.modifiers);
        EXPECT_EQ(sheet.value(m.row, m.col), CellValue(double(typed))) << typed;
        EXPECT_EQ(table->currentIndex(), at(m.toRow, m.toCol)) << typed;  // Shift+Tab stops at column A
        EXPECT_FALSE(editorOpen()) << typed;
    }

    // Only Enter goes back to where a run of Tabs began; an arrow moves from where it is.
    table->setCurrentIndex(at(6, 1));
    type(QStringLiteral("7"));
    press(Qt::Key_Tab);
    type(QStringLiteral("8"));
    press(Qt::Key_Down);
    EXPECT_EQ(sheet.value(6, 2), CellValue(8.0));
    EXPECT_EQ(table->currentIndex(), at(7, 2));

    // F2 edits in place: the caret starts after the text and the arrows move it. F2
    // while typing over a cell does the same.
    table->setCurrentIndex(at(4, 3));  // holds 20
    press(Qt::Key_F2);
    type(QStringLiteral("5"));
    press(Qt::Key_Left);
    type(QStringLiteral("9"));
    EXPECT_EQ(table->currentIndex(), at(4, 3));
    press(Qt::Key_Return);
    EXPECT_EQ(sheet.value(4, 3), CellValue(2095.0));
    EXPECT_EQ(table->currentIndex(), at(5, 3));
    type(QStringLiteral("12"));
    press(Qt::Key_F2);
    press(Qt::Key_Left);
    type(QStringLiteral("3"));
    press(Qt::Key_Tab);
    EXPECT_EQ(sheet.value(5, 3), CellValue(132.0));
    EXPECT_EQ(table->currentIndex(), at(5, 4));

    // Esc leaves the cell as it was, whether typing over it or editing in place.
    table->setCurrentIndex(at(4, 3));
    type(QStringLiteral("7"));
    press(Qt::Key_Escape);
    press(Qt::Key_F2);
    press(Qt::Key_Backspace);
    press(Qt::Key_Escape);
    EXPECT_EQ(sheet.value(4, 3), CellValue(2095.0));
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(table->currentIndex(), at(4, 3));

    // Without an editor Enter and Tab move too, and stop at the sheet's first row and column.
    const Move plain[] = {{Qt::Key_Return, Qt::NoModifier, 0, 0, 5, 3}, {Qt::Key_Tab, Qt::NoModifier, 0, 0, 5, 4},
                          {Qt::Key_Tab, Qt::ShiftModifier, 0, 0, 5, 3}, {Qt::Key_Return, Qt::ShiftModifier, 0, 0, 4, 3}};
    for (const Move& m : plain) {
        press(m.key, m.modifiers);
        EXPECT_EQ(table->currentIndex(), at(m.toRow, m.toCol)) << m.toRow << "," << m.toCol;
    }
    table->setCurrentIndex(at(1, 1));
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(table->currentIndex(), at(1, 1));
    EXPECT_EQ(sheet.value(1, 1), CellValue(12.0));  // moving changes no value
    book().setModified(false);
    window->close();
}

// Shift+Enter and Shift+Tab move the current cell back and select it alone, typing or
// not, so that a Delete after them clears that cell only; Shift with an arrow still
// extends the selection from the cell where it began. Keys and clicks go through the
// window, as the desktop delivers them, so that the application's keyboard state holds
// Shift while the key is handled.
TEST_F(WorkbookAppTest, ShiftWithEnterOrTabMovesWithoutExtendingTheSelection)
{
    WorkbookWindow* window = app().window();
    QTableView* table = focusedTable();
    workbook::Sheet& sheet = book().activeSheet();
    using workbook::CellValue;
    auto cell = [&](int row, int col) { return table->model()->index(row - 1, col - 1); };
    auto click = [&](int row, int col) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell(row, col)).center());
    };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    };
    auto type = [&](const QString& text) { typeText(table, text); };
    auto selectsOnly = [&](int row, int col) {
        return table->currentIndex() == cell(row, col)
               && table->selectionModel()->selectedIndexes() == QModelIndexList{cell(row, col)}
               && sheet.selection() == workbook::CellRange{row, col, row, col};
    };

    click(10, 2);
    for (const char* value : {"5", "6"}) {
        type(QString::fromLatin1(value));
        press(Qt::Key_Return);
    }
    type(QStringLiteral("7"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(selectsOnly(11, 2));
    press(Qt::Key_Delete);
    EXPECT_EQ(sheet.value(10, 2), CellValue(5.0));
    EXPECT_EQ(sheet.value(11, 2), CellValue());
    EXPECT_EQ(sheet.value(12, 2), CellValue(7.0));

    // Shift+Tab after typing in a run of Tabs, and Shift+Tab and Shift+Enter without an
    // editor.
    type(QStringLiteral("8"));
    press(Qt::Key_Tab);
    type(QStringLiteral("9"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(selectsOnly(11, 2));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(selectsOnly(11, 1));
    click(13, 4);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(selectsOnly(12, 4));
    EXPECT_EQ(sheet.value(11, 2), CellValue(8.0));
    EXPECT_EQ(sheet.value(11, 3), CellValue(9.0));

    // Shift with the arrows still selects a range from the cell an Enter moved to, and
    // Delete clears all of it.
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet.selection(), (workbook::CellRange{11, 2, 12, 4}));
    press(Qt::Key_Delete);
    EXPECT_EQ(sheet.value(11, 2), CellValue());
    EXPECT_EQ(sheet.value(11, 3), CellValue());
    EXPECT_EQ(sheet.value(12, 2), CellValue());
    EXPECT_EQ(sheet.value(10, 2), CellValue(5.0));
    book().setModified(false);
    window->close();
}

// Ctrl+A selects the shown area as one range, and neither it, nor a change while it is
// selected, nor a click on a column's header and Delete of that column list the
// selection's cells: the model makes far fewer indexes than the sheet has rows (the
// cells painted). Delete drops the cells it clears but for one with a format of its own.
TEST_F(WorkbookAppTest, ASelectionOfWholeColumnsStaysARange)
{
    constexpr int kRows = 30000;
    workbook::Sheet& sheet = book().activeSheet();
    for (int r = 1; r <= kRows; ++r) {
        sheet.setValue(r, 1, QStringLiteral("Σ%1").arg(r));
        sheet.setValue(r, 2, r * 0.5);
    }
    sheet.editFormat(10, 2, [](workbook::CellFormat& f) { f.bold = true; });
    book().setModified(false);
    WorkbookWindow* window = app().window();
    QTableView* table = focusedTable();
    QCoreApplication::processEvents();
    const SheetTableModel& model = *window->model();
    const auto indexesMadeBy = [&](const std::function<void()>& action) {
        const auto before = model.indexesMade();
        action();
        QCoreApplication::processEvents();
        return model.indexesMade() - before;
    };

    const int shownRows = model.rowCount();
    const int shownCols = model.columnCount();
    EXPECT_LT(indexesMadeBy([&] { QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier); }), std::uint64_t(kRows));
    EXPECT_EQ(sheet.selection(), (workbook::CellRange{1, 1, shownRows, shownCols}));
    EXPECT_LT(indexesMadeBy([&] { sheet.setValue(3, 3, 7.0); }), std::uint64_t(kRows));
    EXPECT_EQ(table->selectionModel()->selection().size(), 1);

    QHeaderView* header = table->horizontalHeader();
    const QPoint columnB(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    const int rowsAtClick = model.rowCount();
    EXPECT_LT(indexesMadeBy([&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, columnB); }),
              std::uint64_t(kRows));
    EXPECT_EQ(sheet.selection(), (workbook::CellRange{1, 2, rowsAtClick, 2}));
    EXPECT_LT(indexesMadeBy([&] { QTest::keyClick(table, Qt::Key_Delete); }), std::uint64_t(kRows));
    EXPECT_EQ(sheet.storedCells(), kRows + 2u);  // column A, C3, and B10 keeping its format
    EXPECT_TRUE(sheet.format(10, 2).bold);
    EXPECT_EQ(sheet.value(10, 2), workbook::CellValue());
    EXPECT_EQ(sheet.value(3, 3), workbook::CellValue(7.0));

    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(sheet.storedCells(), 1u);
    EXPECT_EQ(sheet.usedRows(), 10);
    book().setModified(false);
    window->close();
}

// A header section stands out when the selection takes in any cell of it, and shows
// pressed when it takes in all of them, over one range or several.
TEST(SheetHeader, SectionsOfTheSelectionAreFoundFromItsRanges)
{
    QStandardItemModel model(100, 10);
    const auto range = [&](int top, int left, int bottom, int right) {
        return QItemSelectionRange(model.index(top, left), model.index(bottom, right));
    };
    struct Case {
        const char* what;
        QList<QItemSelectionRange> ranges;
        Qt::Orientation orientation;
        int section;
        bool touched, whole;
    };
    const Case cases[] = {
        {"a whole column", {range(0, 2, 99, 2)}, Qt::Horizontal, 2, true, true},
        {"its neighbour", {range(0, 2, 99, 2)}, Qt::Horizontal, 3, false, false},
        {"all but the last row", {range(0, 2, 98, 2)}, Qt::Horizontal, 2, true, false},
        {"two ranges overlapping", {range(0, 0, 60, 4), range(40, 3, 99, 3)}, Qt::Horizontal, 3, true, true},
        {"two ranges meeting", {range(50, 1, 99, 1), range(0, 0, 49, 5)}, Qt::Horizontal, 1, true, true},
        {"two ranges with a gap", {range(0, 0, 48, 5), range(50, 1, 99, 1)}, Qt::Horizontal, 1, true, false},
        {"a whole row", {range(7, 0, 7, 9)}, Qt::Vertical, 7, true, true},
        {"a row in part", {range(7, 1, 7, 9)}, Qt::Vertical, 7, true, false},
        {"nothing", {}, Qt::Vertical, 7, false, false},
    };
    for (const Case& c : cases) {
        QItemSelection selection;
        for (const QItemSelectionRange& part : c.ranges)
            selection.append(part);
        const int length = c.orientation == Qt::Horizontal ? 100 : 10;
        EXPECT_EQ(SheetHeaderView::sectionIsTouched(selection, c.orientation, c.section), c.touched) << c.what;
        EXPECT_EQ(SheetHeaderView::sectionIsWhole(selection, c.orientation, c.section, length), c.whole) << c.what;
    }
}

TEST(CellOverflow, ATextRunsOverEmptyNeighboursUpToTheFirstFilledOne)
{
    // Columns 0 to 5, 50 pixels each but column 2 of 20.
    const auto width = [](int c) { return c == 2 ? 20 : 50; };
    struct Case {
        int textWidth;
        std::vector<int> filled;  // columns right of column 0 that hold a value
        int lastCol;
        int end;
    };
    const Case cases[] = {
        {50, {}, 5, 0},        // fits its own column
        {51, {}, 5, 1},        // one pixel more takes the neighbour
        {120, {}, 5, 2},       // 50 + 50 + 20 reach exactly
        {121, {}, 5, 3},
        {1000, {}, 5, 5},      // never past the last column
        {1000, {3}, 5, 2},     // stops before a filled cell
        {1000, {1}, 5, 0},     // a filled neighbour: cut at its own edge
        {1000, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto isEmpty = [&](int col) { return std::find(c.filled.begin(), c.filled.end(), col) == c.filled.end(); };
        EXPECT_EQ(overflowEnd(0, c.textWidth, c.lastCol, width, isEmpty), c.end) << c.textWidth << " " << c.lastCol;
    }
}

// A report sheet's long texts show whole over the empty cells to their right, in the
// window as it paints them.
TEST_F(WorkbookAppTest, LongTextsArePaintedOverTheirEmptyNeighbours)
{
    workbook::Sheet& sheet = book().activeSheet();
    const QString title = QStringLiteral("Συνόρθωση Χωροσταθμικού Δικτύου - σx = 0.0123 m");
    sheet.setValue(1, 1, title);                       // runs on to the filled G1
    sheet.setValue(1, 7, QStringLiteral("12:00"));
    sheet.setValue(2, 1, title);                       // B2 is filled: cut at A2's edge
    sheet.setValue(2, 2, QStringLiteral("x"));
    sheet.setValue(3, 1, 123456789012345.0);           // numbers never run on
    sheet.setValue(4, 1, title);                       // centred texts stay in their cell
    sheet.editFormat(4, 1, [](workbook::CellFormat& f) { f.align = workbook::HAlign::Centre; });
    sheet.setValue(5, 2, title);                       // runs over C5 on a filled cell
    sheet.editFormat(5, 3, [](workbook::CellFormat& f) { f.fillColour = 0xC0FFFFu; });
    book().setModified(false);
    WorkbookWindow* window = app().window();
    window->show();
    QCoreApplication::processEvents();
    QTableView* table = window->table();
    auto* delegate = dynamic_cast<SheetCellDelegate*>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    auto at = [&](int row, int col) { return table->model()->index(row - 1, col - 1); };

    // Which text covers a cell, and how far it runs.
    const QFontMetrics metrics(table->font());
    ASSERT_GT(metrics.horizontalAdvance(title), 4 * table->columnWidth(0)) << "the text must need more than 4 columns";
    EXPECT_EQ(delegate->overflowAt(at(1, 1)).source, at(1, 1));
    EXPECT_EQ(delegate->overflowAt(at(1, 4)).source, at(1, 1));
    EXPECT_EQ(delegate->overflowAt(at(1, 4)).lastColumn, 5);  // F1, before the filled G1
    EXPECT_FALSE(delegate->overflowAt(at(1, 8)).source.isValid());
    EXPECT_EQ(delegate->overflowAt(at(2, 1)).lastColumn, 0);
    EXPECT_FALSE(delegate->overflowAt(at(3, 2)).source.isValid());
    EXPECT_FALSE(delegate->overflowAt(at(4, 2)).source.isValid());
    EXPECT_EQ(delegate->overflowAt(at(5, 3)).source, at(5, 2));

    // The pixels: text strokes are dark, the grid lines and fills are not.
    const QImage image = table->viewport()->grab().toImage();
    auto darkPixels = [&](int row, int col) {
        const QRect cell = table->visualRect(at(row, col)).adjusted(1, 1, -2, -2);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(1, 2), 0);
    EXPECT_GT(darkPixels(1, 5), 0);
    EXPECT_EQ(darkPixels(1, 8), 0);
    EXPECT_EQ(darkPixels(2, 3), 0);
    EXPECT_EQ(darkPixels(3, 2), 0);
    EXPECT_EQ(darkPixels(4, 3), 0);
    EXPECT_GT(darkPixels(5, 3), 0);  // over the neighbour's fill, not under it
    window->close();
}

// A text in the colour of its cell's fill (a report's hidden time and date stamp in
// G1) cannot be seen, also where the cell it runs over, or its own, is selected: the
// selection shows no piece of it cut at the cell's edge. A text of another colour
// still shows in the selection.
TEST_F(WorkbookAppTest, AHiddenTextStaysHiddenWhereItIsSelected)
{
    workbook::Sheet& sheet = book().activeSheet();
    const QString stamp = QStringLiteral("02:38:41 - 18/12/2026");
    const auto hide = [](workbook::CellFormat& f) { f.fontColour = f.fillOrWhite(); };
    sheet.setValue(1, 7, stamp);  // white on a cell without fill
    sheet.editFormat(1, 7, hide);
    sheet.setValue(2, 7, stamp);  // on its own fill
    sheet.editFormat(2, 7, [&](workbook::CellFormat& f) {
        f.fillColour = 0xC0FFFFu;
        hide(f);
    });
    sheet.setValue(3, 7, stamp);  // the automatic colour: seen
    book().setModified(false);
    WorkbookWindow* window = app().window();
    window->show();
    QCoreApplication::processEvents();
    QTableView* table = window->table();
    const QFontMetrics metrics(table->font());
    ASSERT_GT(metrics.horizontalAdvance(stamp), table->columnWidth(6) + 10) << "the stamp must run over H";

    // Pixels of a cell's inside that differ from its background, the most common
    // colour of each pixel row (the style may shade a selection from top to bottom),
    // with another cell selected.
    auto strokesIn = [&](int row, int col, int selectedRow, int selectedCol) {
        table->setCurrentIndex(table->model()->index(selectedRow - 1, selectedCol - 1));
        QCoreApplication::processEvents();
        const QImage image = table->viewport()->grab().toImage();
        const QRect inside = table->visualRect(table->model()->index(row - 1, col - 1)).adjusted(3, 3, -4, -4);
        int strokes = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            QHash<QRgb, int> colours;
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++colours[image.pixel(x, y)];
            strokes += inside.width() - *std::max_element(colours.cbegin(), colours.cend());
        }
        return strokes;
    };
    struct Case {
        int row, col, selectedRow, selectedCol;
        bool seen;
    };
    const Case cases[] = {
        {1, 7, 1, 7, false}, {1, 8, 1, 8, false},  // the stamp itself selected, or H1 after it
        {2, 7, 2, 7, false}, {2, 8, 2, 8, false},
        {2, 8, 5, 1, false},                        // the filled cell's text over H2 unselected
        {3, 7, 3, 7, true},  {3, 8, 3, 8, true},
    };
    for (const Case& c : cases) {
        const int strokes = strokesIn(c.row, c.col, c.selectedRow, c.selectedCol);
        EXPECT_EQ(strokes > 0, c.seen) << c.row << "," << c.col << " with " << c.selectedRow << "," << c.selectedCol
                                       << " selected: " << strokes;
    }
    window->close();
}

TEST_F(WorkbookAppTest, ColumnWidthsFollowTheWindowBothWays)
{
    book().activeSheet().setColumnWidth(2, 20);
    book().setModified(false);
    WorkbookWindow* window = app().window();
    window->show();
    QCoreApplication::processEvents();
    QHeaderView* header = window->table()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), 145);  // 20 characters of 7 pixels and the cell padding
    EXPECT_FALSE(book().isModified());       // showing the widths changes nothing

    header->resizeSection(0, 180);  // the user drags the edge of column A
    EXPECT_NEAR(book().activeSheet().columnWidth(1), 25.0, 1e-9);
    EXPECT_TRUE(book().isModified());
    book().setModified(false);
    window->close();
}

TEST_F(WorkbookAppTest, StartAndEndEntryPoints)
{
    app().adopt(nullptr);
    Open_Empty_Workbook(app());
    ASSERT_TRUE(app().hasWorkbook());
    EXPECT_EQ(book().sheetCount(), 1);
    EXPECT_FALSE(book().isModified());

    // The window's New asks about unsaved work first; cancel keeps the workbook.
    book().activeSheet().setValue(1, 1, QStringLiteral("δουλειά"));
    WorkbookWindow* window = app().window();
    auto* newAction = window->findChild<QAction*>(QStringLiteral("actNew"));
    ASSERT_NE(newAction, nullptr);
    {
        ScopedAnswers cancel(app(), {2});
        newAction->trigger();
        EXPECT_EQ(book().activeSheet().text(1, 1), QStringLiteral("δουλειά"));
    }
    {
        ScopedAnswers cancelExit(app(), {2});
        EXPECT_FALSE(Close_Workbook_On_Exit(app()));
    }
    ASSERT_TRUE(app().recovery().update());
    EXPECT_TRUE(QFile::exists(app().recovery().ownCopyPath()));
    {
        ScopedAnswers discard(app(), {1});
        EXPECT_TRUE(Close_Workbook_On_Exit(app()));
    }
    Shut_Down_Workbook(app());
    EXPECT_FALSE(app().hasWorkbook());
    EXPECT_FALSE(QFile::exists(app().recovery().ownCopyPath()));
}

// A file from another program that loses nothing is saved over in place, without
// asking for a name.
TEST_F(WorkbookAppTest, AFileThatLosesNothingIsSavedInPlace)
{
    const QString path = dir.filePath(QStringLiteral("σημεία.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARMETI_TEST_DATA "/python_points.xlsx"), path));
    ASSERT_TRUE(app().openFile(path));
    EXPECT_TRUE(book().lostOnLoad().empty());
    book().activeSheet().setValue(4, 1, QStringLiteral("Σ3"));
    EXPECT_TRUE(app().save());
    EXPECT_TRUE(chooserCalls.empty());
    const auto loaded = workbook::loadWorkbook(path);
    ASSERT_TRUE(loaded.book);
    EXPECT_EQ(loaded.book->activeSheet().value(4, 1), workbook::CellValue(QStringLiteral("Σ3")));
    EXPECT_EQ(loaded.book->activeSheet().value(2, 2), workbook::CellValue(452310.125));
}

// A sheet or file without widths of its own shows the default widths, not those of
// the sheet shown before.
TEST_F(WorkbookAppTest, ASheetWithoutWidthsShowsTheDefaultWidths)
{
    book().activeSheet().setColumnWidth(1, 30);
    book().addSheet(QStringLiteral("Φύλλο2"));
    book().activate(0);
    WorkbookWindow* window = app().window();
    window->show();
    QCoreApplication::processEvents();
    QHeaderView* header = window->table()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), 215);  // 30 characters of 7 pixels and the padding
    book().activate(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 64);  // 8.43 characters
    // A sheet's own default width, as a file gives it, for every column without a width.
    book().addSheet(QStringLiteral("Φύλλο3"))->setDefaultColumnWidth(12);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 89);
    EXPECT_EQ(header->sectionSize(header->count() - 1), 89);
    book().activate(0);
    QCoreApplication::processEvents();
    app().adopt(std::make_unique<workbook::Workbook>());
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 64);
    window->close();
}

// A number wider than its column is rounded to fit or shown as "###", never cut.
TEST_F(WorkbookAppTest, NumbersWiderThanTheirColumnAreRoundedOrHashes)
{
    workbook::Sheet& sheet = book().activeSheet();
    sheet.setValue(1, 1, 1.0 / 3);
    sheet.setValue(2, 1, 123456789012.0);
    sheet.setValue(3, 1, 2.5);
    sheet.setValue(4, 1, QStringLiteral("κείμενο που δεν χωρά"));
    sheet.setValue(5, 1, 1.73);
    sheet.editFormat(5, 1, [](workbook::CellFormat& f) { f.decimals = 3; });
    book().setModified(false);
    WorkbookWindow* window = app().window();
    window->show();
    QCoreApplication::processEvents();
    window->table()->setColumnWidth(0, 40);
    const auto shown = [&](int row) { return window->shownText(window->model()->index(row - 1, 0)); };
    const QFontMetrics metrics(window->table()->font());
    const QString third = shown(1);
    EXPECT_TRUE(third.startsWith(QStringLiteral("0.3")) || third == QStringLiteral("0")) << third.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(third), 40);
    EXPECT_FALSE(third.contains(QStringLiteral("...")));
    EXPECT_TRUE(QString(shown(2)).count(u'#') == shown(2).size()) << shown(2).toStdString();
    EXPECT_EQ(shown(3), QStringLiteral("2.5"));
    EXPECT_EQ(shown(4), QStringLiteral("κείμενο που δεν χωρά"));  // texts run on as they are
    window->table()->setColumnWidth(0, 300);
    EXPECT_EQ(shown(1), QStringLiteral("0.3333333333333333"));
    EXPECT_EQ(shown(5), QStringLiteral("1.730"));  // the decimals of its format
    EXPECT_EQ(window->model()->data(window->model()->index(4, 0), Qt::EditRole), QStringLiteral("1.73"));
    window->close();
}

// The program's start removes the temporary files of a save a kill cut short.
TEST_F(WorkbookAppTest, StartRemovesTheFilesOfASaveThatWasCutShort)
{
    const QString target = dir.filePath(QStringLiteral("book.xlsx"));
    const QString temporary = target + QStringLiteral(".q1W2e3");
    // The start cleans the program's own journal.
    const QString journal = files::defaultSaveJournalFolder();
    ASSERT_TRUE(QDir().mkpath(journal));
    {
        QFile half(temporary);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        QFile note(QDir(journal).filePath(QStringLiteral("save-1.json")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QStringLiteral("{\"target\": \"%1\", \"temporary\": \"%2\"}").arg(target, temporary).toUtf8());
    }
    app().adopt(nullptr);
    Open_Empty_Workbook(app());
    EXPECT_FALSE(QFile::exists(temporary));
}

namespace {

// Once the file dialog is open, enters name into it and presses Enter.
void typeInFileDialog(const QString& name, int triesLeft = 200)
{
    QTimer::singleShot(10, zarmeti_test::scope(), [name, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ASSERT_GT(triesLeft, 0) << "the file dialog did not open";
            typeInFileDialog(name, triesLeft - 1);
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(name);  // typed key by key, the completer's list would take the Enter
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

}  // namespace

// Save As through the real file dialog: a name typed without ".xlsx" saves to
// NAME.xlsx, and an existing NAME.xlsx, which the dialog did not ask about, is
// replaced only when the user says so.
TEST_F(WorkbookAppTest, SaveAsAsksBeforeReplacingTheFileTheSuffixNames)
{
    app().setFileChooser({});
    const QString typed = dir.filePath(QStringLiteral("Όδευση"));
    const QString existing = typed + QStringLiteral(".xlsx");
    ASSERT_TRUE(workbook_test::writeFile(existing, "older file"));
    book().activeSheet().setValue(1, 1, 2.0);
    {
        ScopedAnswers no(app(), {1});
        typeInFileDialog(typed);
        EXPECT_FALSE(app().saveAs());
        ASSERT_EQ(no.requests().size(), 1u);
        EXPECT_NE(no.requests()[0].strLabels.find("υπάρχει ήδη"), std::string::npos);
        EXPECT_EQ(workbook_test::readAll(existing), QByteArray("older file"));
    }
    {
        ScopedAnswers yes(app(), {0});
        typeInFileDialog(typed);
        EXPECT_TRUE(app().saveAs());
        EXPECT_EQ(yes.requests().size(), 1u);
    }
    const workbook::LoadResult saved = workbook::loadWorkbook(existing);
    ASSERT_TRUE(saved.book) << saved.error.toStdString();
    EXPECT_EQ(saved.book->activeSheet().value(1, 1), workbook::CellValue(2.0));
    {
        // Its own file again: nothing to ask.
        ScopedAnswers none(app());
        typeInFileDialog(typed);
        EXPECT_TRUE(app().saveAs());
        EXPECT_TRUE(none.requests().empty());
    }
}

}  // namespace workbook_app_test
