// Typing into the grid and using the mouse on it, as the fit windows set up their
// point grids: code (upper case), X and Y (numbers), a shaded read-only result
// column, no row header, the whole text selected when an edit opens, and an empty
// last row kept for new input.
//
// Geometry without a row header, with grid lines: column c spans x 1 + 65 (c - 1)
// … + 64 and row r spans y 17 + 16 (r - 1) … + 15 of the surface; the header row
// y 1 … 16.

#include "grid/tabulon.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int CodeCol = 1, XCol = 2, YCol = 3, ResultCol = 4;

QPoint cellCentre(int row, int col)
{
    return {1 + 65 * (col - 1) + 32, 17 + 16 * (row - 1) + 7};
}

class PointGrid : public testing::Test {
protected:
    QWidget window;
    tabulon* grid = new tabulon(&window);
    QLineEdit* other = new QLineEdit(&window); // another control of the window
    QStringList events;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(420, 360);
        grid->setCols(4);
        grid->setRows(1);
        grid->setRowHeader(false);
        grid->setAllowSelection(false);
        grid->setSelectText(true);
        grid->setAutoNewRow(true);
        const QStringList headers{"Κωδικός", "X", "Y", "Υπόλοιπο"};
        for (int c = 1; c <= 4; ++c)
            grid->setTextMatrix(0, c, headers[c - 1]);
        grid->setColMask(CodeCol, 1);
        grid->setColMask(XCol, 2);
        grid->setColMask(YCol, 2);
        grid->setColAllowEdit(ResultCol, false);
        grid->setCellBackColor(ResultCol, 1, 0xE0E0E0);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        record();
    }

    void record()
    {
        QObject::connect(grid, &tabulon::BeforeEdit, [this](qint16& r, qint16& c, bool&) {
            events << QStringLiteral("BeforeEdit %1 %2").arg(r).arg(c);
        });
        QObject::connect(grid, &tabulon::AfterEdit, [this](qint16& r, qint16& c, QString& v) {
            events << QStringLiteral("AfterEdit %1 %2 %3").arg(r).arg(c).arg(v);
        });
        QObject::connect(grid, &tabulon::BeforeAddRow, [this](bool&) { events << "BeforeAddRow"; });
        QObject::connect(grid, &tabulon::AfterAddRow,
                         [this](qint16& r) { events << QStringLiteral("AfterAddRow %1").arg(r); });
        QObject::connect(grid, &tabulon::MouseDown, [this](qint16& b, qint16&, float&, float&) {
            events << QStringLiteral("MouseDown %1").arg(b);
        });
    }

    QLineEdit* editor() { return grid->findChild<QLineEdit*>(QStringLiteral("txtEdit")); }
    QWidget* surface() { return grid->viewport(); }

    // Keys go to the surface until the editor opens, then to the editor.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = editor()->isVisible() ? static_cast<QWidget*>(editor()) : grid;
            QTest::keyClick(target, ch.toLatin1());
            QCoreApplication::processEvents();
        }
    }
    void key(Qt::Key k)
    {
        QWidget* target = editor()->isVisible() ? static_cast<QWidget*>(editor()) : grid;
        QTest::keyClick(target, k);
        QCoreApplication::processEvents();
    }
    void goTo(int row, int col)
    {
        grid->setRow(row);
        grid->setCol(col);
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(surface(), button, mods, at);
        QTest::mouseRelease(surface(), button, mods, at);
        QCoreApplication::processEvents();
    }
    void move(QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &e);
    }
};

} // namespace

TEST_F(PointGrid, TypedPointLandsInTheCellsAndANewRowWaitsBelow)
{
    goTo(1, CodeCol);
    type("k1");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, CodeCol), QStringLiteral("K1"));
    EXPECT_EQ(events, QStringList({"BeforeEdit 1 1", "BeforeAddRow", "AfterAddRow 2", "AfterEdit 1 1 K1"}));
    EXPECT_EQ(grid->Rows(), 2);

    events.clear();
    goTo(1, XCol);
    type("1024.35");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("1024.35"));
    EXPECT_EQ(events, QStringList({"BeforeEdit 1 2", "AfterEdit 1 2 1024.35"})); // row 1 is no longer the last
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(PointGrid, MasksFilterWhatIsTyped)
{
    const struct {
        int mask;
        const char* typed;
        const char* stored;
    } cases[] = {
        {2, "1a2-.b", "12-."},   // numbers: digits, minus and point only, in any order
        {2, "12,5", "12.5"},     // the comma of a Greek keypad is the decimal point, never dropped
        {2, ",5", ".5"},         // also as the key that opens the editor
        {3, "12/x3.", "12/3"},   // dates: digits and slashes
        {1, "ab1", "AB1"},       // upper case
        {0, "aB", "aB"},         // anything
    };
    grid->setRows(3);
    int row = 0;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.typed);
        ++row;
        grid->setColMask(XCol, qint16(tc.mask));
        goTo(row, XCol);
        type(QLatin1String(tc.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(row, XCol), QLatin1String(tc.stored));
    }
    grid->setColMask(XCol, 5); // ignored
    EXPECT_EQ(grid->ColMask(XCol), 0);
}

// Text composed by an input method (a dead key, or an input method that commits
// every key) reaches the editor without a key press, yet must pass the mask too.
TEST_F(PointGrid, InputMethodTextGoesThroughTheMask)
{
    const struct {
        int col;
        const char* committed;
        const char* stored;
    } cases[] = {
        {XCol, "ά", "1"},      // a letter in a number column: refused
        {XCol, "5", "15"},
        {XCol, ",5", "1.5"},   // the decimal comma
        {CodeCol, "ά", "1Ά"},  // upper case
    };
    grid->setRows(5);
    int row = 0;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.committed);
        ++row;
        goTo(row, tc.col);
        type("1");
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf8(tc.committed));
        QApplication::sendEvent(editor(), &composed);
        key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(row, tc.col), QString::fromUtf8(tc.stored));
    }
}

TEST_F(PointGrid, PastedAndDroppedTextGoesThroughTheMaskAsAWhole)
{
    using Put = std::function<void(QLineEdit*, const QString&)>;
    std::vector<std::pair<const char*, Put>> paths = {
        {"Ctrl+V", [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert", [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"drop", [](QLineEdit* edit, const QString& text) {
             QMimeData mime;
             mime.setText(text);
             const QPoint at(2, edit->height() / 2);
             // The drag enters first: it makes the editor the target that the drop goes to.
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(edit, &enter);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(edit, &drop);
         }},
    };
    // The selection paste exists where the platform has one (X11), not offscreen.
    if (QGuiApplication::clipboard()->supportsSelection())
        paths.emplace_back("middle button", [](QLineEdit* edit, const QString& text) {
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(2, edit->height() / 2));
        });
    const struct {
        int col;
        const char* text;
        const char* stored;
    } cases[] = {
        {XCol, " 1024.35 ", "1024.35"},
        {XCol, "12,5", "12.5"},   // the decimal comma, never read as 125
        {XCol, "12a5", ""},       // refused, never read as 125
        {CodeCol, "k12", "K12"},
    };
    grid->setRows(int(std::size(cases) * paths.size()) + 1);
    int row = 0;
    for (const auto& [name, put] : paths) {
        for (const auto& tc : cases) {
            SCOPED_TRACE(std::string(name) + " " + tc.text);
            ++row;
            goTo(row, tc.col);
            key(Qt::Key_Space); // opens the editor without typing
            put(editor(), QLatin1String(tc.text));
            key(Qt::Key_Return);
            EXPECT_EQ(grid->TextMatrix(row, tc.col), QLatin1String(tc.stored));
        }
    }
}

TEST_F(PointGrid, EnterKeepsEscDropsUpAndDownKeepAndMove)
{
    grid->setRows(3);
    grid->setTextMatrix(2, XCol, QStringLiteral("12.5"));
    goTo(2, XCol);
    type("7");
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->TextMatrix(2, XCol), QStringLiteral("12.5"));
    EXPECT_EQ(events, QStringList({"BeforeEdit 2 2"}));

    events.clear();
    type("8");
    key(Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(2, XCol), QStringLiteral("8"));
    EXPECT_EQ(events, QStringList({"BeforeEdit 2 2", "AfterEdit 2 2 8"}));
    EXPECT_EQ(grid->Row(), 3);

    type("9");
    key(Qt::Key_Up);
    EXPECT_EQ(grid->TextMatrix(3, XCol), QStringLiteral("9"));
    EXPECT_EQ(grid->Row(), 2);
}

// Keys typed while the window is busy reach the widgets back to back, each to the
// widget that has the focus by then, with no turn of the event loop between them:
// the first must still open the editor first, and a Down must still move first.
TEST_F(PointGrid, KeysTypedInABurstKeepTheirOrder)
{
    grid->setRows(3);
    auto burst = [](const QList<Qt::Key>& keys) {
        for (const Qt::Key k : keys)
            QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    };
    goTo(1, XCol);
    burst({Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Down, Qt::Key_4, Qt::Key_5, Qt::Key_Return});
    EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("123"));
    EXPECT_EQ(grid->TextMatrix(2, XCol), QStringLiteral("45"));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(events.filter(QStringLiteral("AfterEdit")), QStringList({"AfterEdit 1 2 123", "AfterEdit 2 2 45"}));
}

TEST_F(PointGrid, SelectTextDecidesWhetherTypingReplacesOrAppends)
{
    grid->setRows(2);
    grid->setTextMatrix(1, XCol, QStringLiteral("12.5"));
    goTo(1, XCol);
    type("7");
    EXPECT_EQ(editor()->text(), QStringLiteral("7"));
    key(Qt::Key_Escape);

    grid->setSelectText(false);
    type("7");
    EXPECT_EQ(editor()->text(), QStringLiteral("12.57"));
}

TEST_F(PointGrid, ResultColumnRaisesBeforeEditButOpensNothing)
{
    goTo(1, ResultCol);
    type("5");
    EXPECT_EQ(events, QStringList({"BeforeEdit 1 4"}));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grid->Rows(), 1);
}

TEST_F(PointGrid, HostCanCancelAnEditOrAnArrowMove)
{
    grid->setRows(3);
    QObject::connect(grid, &tabulon::BeforeEdit, [](qint16&, qint16&, bool& cancel) { cancel = true; });
    goTo(1, XCol);
    type("5");
    EXPECT_FALSE(editor()->isVisible());

    QObject::connect(grid, &tabulon::KeyDown, [](qint16& keyCode, qint16&) {
        if (keyCode == 40)
            keyCode = 0;
    });
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 1);
    key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), YCol);
}

TEST_F(PointGrid, ArrowKeysStopAtTheEdges)
{
    grid->setRows(2);
    goTo(1, 1);
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    goTo(2, 4);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 4);
}

TEST_F(PointGrid, TypingAfterClearAndRegrowEditsTheFirstDataRow)
{
    grid->Clear();
    grid->setRows(3);
    type("5");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(0, CodeCol), QStringLiteral("Κωδικός"));
    EXPECT_EQ(grid->TextMatrix(1, CodeCol), QStringLiteral("5"));

    // Emptied by the host while an edit is open: the typed text has no cell to go to.
    type("7");
    grid->Clear();
    events.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(0, CodeCol), QStringLiteral("Κωδικός"));
    EXPECT_TRUE(events.isEmpty());
}

// A host that takes away the cell being edited (its erase command, say, from a
// toolbar that leaves the focus in the editor): the typed text has no cell left and
// must not land in whatever cell takes that place.
TEST_F(PointGrid, TextTypedIntoACellTheHostRemovesLandsNowhere)
{
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"emptied and given an input row again", [this] { grid->Clear(); grid->setRows(1); }},
        {"the edited row removed", [this] { grid->RemoveItem(2); }},
        {"the rows cut below it", [this] { grid->setRows(1); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.change);
        grid->setRows(3);
        for (int r = 1; r <= 3; ++r)
            grid->setTextMatrix(r, XCol, QString::number(r));
        goTo(2, XCol);
        type("42");
        events.clear();
        tc.apply();
        press(cellCentre(1, YCol));
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_TRUE(events.filter(QStringLiteral("AfterEdit")).isEmpty());
        for (int r = 1; r <= grid->Rows(); ++r)
            EXPECT_NE(grid->TextMatrix(r, XCol), QStringLiteral("42")) << "row " << r;
    }
}

TEST_F(PointGrid, CheckBoxCellsToggleByKeyQuietlyAndByMouseWithAfterEdit)
{
    grid->setColMask(YCol, 4);
    goTo(1, YCol);
    const char* expected[] = {"1", "0", "1"};
    for (const char* text : expected) {
        key(Qt::Key_Space);
        EXPECT_EQ(grid->TextMatrix(1, YCol), QLatin1String(text));
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(editor()->isVisible());

    press(cellCentre(1, YCol), Qt::RightButton);
    EXPECT_EQ(grid->TextMatrix(1, YCol), QStringLiteral("0"));
    EXPECT_EQ(events, QStringList({"AfterEdit 1 3 0", "MouseDown 2"}));
}

// A press anywhere while an edit is open keeps what was typed and tells the host once.
TEST_F(PointGrid, EveryPressKeepsTheTypedText)
{
    grid->setRows(3);
    const struct {
        const char* where;
        QPoint at;
        Qt::KeyboardModifiers mods;
        int row, col; // the current cell afterwards
    } cases[] = {
        {"another cell", cellCentre(2, YCol), Qt::NoModifier, 2, YCol},
        {"the header row", QPoint(100, 8), Qt::NoModifier, 2, YCol}, // the cell goes to the anchor
        {"beyond the last column", QPoint(300, 30), Qt::NoModifier, 1, XCol},
        {"a cell with Shift", cellCentre(3, YCol), Qt::ShiftModifier, 1, XCol},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.where);
        grid->setTextMatrix(1, XCol, QString());
        goTo(1, XCol);
        type("42");
        events.clear();
        press(tc.at, Qt::LeftButton, tc.mods);
        EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("42"));
        EXPECT_EQ(events.filter(QStringLiteral("AfterEdit")), QStringList({"AfterEdit 1 2 42"}));
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(grid->Row(), tc.row);
        EXPECT_EQ(grid->Col(), tc.col);
    }
}

// A host that moves the current cell while an edit is open (a window that steps to
// the next point, say): the typed text stays in the cell it was typed into, the host
// hears one AfterEdit for that cell, and the next key edits the new cell.
TEST_F(PointGrid, HostMovingTheCurrentCellEndsTheEditWhereItWasTyped)
{
    grid->setRows(3);
    const struct {
        const char* member;
        std::function<void()> move;
        int row, col;
    } cases[] = {
        {"Row", [this] { grid->setRow(2); }, 2, XCol},
        {"Col", [this] { grid->setCol(YCol); }, 1, YCol},
        {"Row then Col", [this] { grid->setRow(3); grid->setCol(YCol); }, 3, YCol},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.member);
        for (int r = 1; r <= 3; ++r)
            for (int c : {XCol, YCol})
                grid->setTextMatrix(r, c, QString());
        goTo(1, XCol);
        type("42");
        events.clear();
        tc.move();
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("42"));
        EXPECT_EQ(grid->TextMatrix(tc.row, tc.col), QString());
        EXPECT_EQ(events, QStringList({"AfterEdit 1 2 42"}));
        type("7");
        key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(tc.row, tc.col), QStringLiteral("7"));
        EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("42"));
    }
}

// The same with the drop-down list open: it closes, the cell keeps its text and the
// host hears nothing, and no choice can reach the cell the host moved to.
TEST_F(PointGrid, HostMovingTheCurrentCellClosesAnOpenDropDownList)
{
    grid->setRows(3);
    grid->AddLookup(CodeCol, QStringLiteral("ΑΒ"));
    grid->AddLookup(CodeCol, QStringLiteral("ΓΔ"));
    grid->setTextMatrix(1, CodeCol, QStringLiteral("ΓΔ"));
    goTo(1, CodeCol);
    key(Qt::Key_Space);
    QWidget* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ListForm"))
            list = w;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    events.clear();
    grid->setRow(2);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(grid->TextMatrix(1, CodeCol), QStringLiteral("ΓΔ"));
    EXPECT_EQ(grid->TextMatrix(2, CodeCol), QString());
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(PointGrid, FocusLeavingTheGridKeepsTheTypedText)
{
    goTo(1, XCol);
    type("3.5");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("3.5"));
    EXPECT_TRUE(events.contains(QStringLiteral("AfterEdit 1 2 3.5")));
    EXPECT_FALSE(editor()->isVisible());
}

// Tab and Shift+Tab leave the cell: what was typed is kept, whatever the column's
// mask, also when the focus comes back to the grid's own surface (Shift+Tab here).
TEST_F(PointGrid, TabAndShiftTabKeepTheTypedText)
{
    const struct {
        const char* key;
        Qt::Key k;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.key);
        grid->setFocus();
        goTo(1, XCol);
        type("42");
        events.clear();
        QTest::keyClick(editor(), tc.k, tc.mods);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("42"));
        EXPECT_EQ(events, QStringList({"AfterEdit 1 2 42"}));
        EXPECT_FALSE(editor()->isVisible());
        grid->setTextMatrix(1, XCol, QString());
    }
}

// The window closing (say by a shortcut of its Ok button) takes no focus from the
// editor, yet the typed text must be in the cell when the host reads it.
TEST_F(PointGrid, ClosingTheWindowKeepsTheTypedText)
{
    goTo(1, XCol);
    type("7.25");
    window.close();
    EXPECT_EQ(grid->TextMatrix(1, XCol), QStringLiteral("7.25"));
    EXPECT_TRUE(events.contains(QStringLiteral("AfterEdit 1 2 7.25")));
}

TEST_F(PointGrid, DoubleClickOpensTheEditorOnDataCellsOnly)
{
    grid->setTextMatrix(1, XCol, QStringLiteral("12.5"));
    // A double click: the first press and release, then the double click alone.
    press(cellCentre(1, XCol));
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, cellCentre(1, XCol));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->text(), QStringLiteral("12.5"));
    key(Qt::Key_Escape);

    press(QPoint(100, 8));
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_FALSE(editor()->isVisible());
}

// Sizing: the pointer over a column's right edge in the header row, then a drag.
TEST_F(PointGrid, DraggingAColumnEdgeSetsItsWidth)
{
    const int edge = 65 + 64 + 1; // right edge of column 2
    move(QPoint(edge, 8), Qt::NoButton);
    EXPECT_EQ(grid->MousePointer(), 9);
    QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(edge, 8));
    move(QPoint(edge + 30, 8), Qt::LeftButton);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(edge + 30, 8));
    EXPECT_EQ(grid->ColWidth(XCol), edge + 30 - 65); // from the edge left of the column to the bar

    const int newEdge = 65 + 95 + 1;
    move(QPoint(newEdge, 8), Qt::NoButton);
    QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(newEdge, 8));
    move(QPoint(40, 8), Qt::LeftButton); // left of the column's own left edge
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(grid->ColWidth(XCol), 10);

    move(cellCentre(1, 1), Qt::NoButton);
    EXPECT_EQ(grid->MousePointer(), 0);

    grid->setAllowUserResizing(false);
    move(QPoint(newEdge, 8), Qt::NoButton);
    EXPECT_EQ(grid->MousePointer(), 0);
}

class SelectingGrid : public PointGrid {
protected:
    void SetUp() override
    {
        PointGrid::SetUp();
        grid->setAllowSelection(true);
        grid->setRows(5);
    }
};

TEST_F(SelectingGrid, DragSelectsABlockFromTheAnchor)
{
    QTest::mousePress(surface(), Qt::LeftButton, {}, cellCentre(2, 2));
    move(cellCentre(4, 3), Qt::LeftButton);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, cellCentre(4, 3));
    EXPECT_EQ(grid->Row1(), 2);
    EXPECT_EQ(grid->Col1(), 2);
    EXPECT_EQ(grid->Row2(), 4);
    EXPECT_EQ(grid->Col2(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(SelectingGrid, DragPastTheGridSelectsTowardsThatEdge)
{
    const struct {
        QPoint to;
        int row2, col2;
    } cases[] = {
        {QPoint(350, 200), 5, 4}, // right of the last column, below the last row
        {QPoint(100, 0), 1, 2},   // on the surface's top edge
        {QPoint(0, 50), 3, 1},    // on its left edge
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.to.x() << ", " << tc.to.y());
        QTest::mousePress(surface(), Qt::LeftButton, {}, cellCentre(2, 2));
        move(tc.to, Qt::LeftButton);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, tc.to);
        EXPECT_EQ(grid->Row2(), tc.row2);
        EXPECT_EQ(grid->Col2(), tc.col2);
    }
}

TEST_F(SelectingGrid, ShiftPressExtendsAndColumnHeaderPicksTheColumn)
{
    press(cellCentre(2, 2));
    press(cellCentre(3, 4), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row2(), 3);
    EXPECT_EQ(grid->Col2(), 4);
    EXPECT_EQ(grid->Row(), 2);

    grid->setSelectionMode(tabulon::SelectionByCol);
    QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(1 + 65 * 2 + 30, 8)); // header of column 3
    move(cellCentre(1, 1), Qt::LeftButton); // a header pick is not dragged
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(grid->Row1(), 1);
    EXPECT_EQ(grid->Row2(), 5);
    EXPECT_EQ(grid->Col1(), 3);
    EXPECT_EQ(grid->Col2(), 3);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(SelectingGrid, DragAboveTheGridScrollsUpOneRowPerMove)
{
    grid->setRows(40);
    auto* bar = grid->findChild<QScrollBar*>(QStringLiteral("scrVertical"));
    bar->setValue(5);
    ASSERT_EQ(grid->TopRow(), 5);
    QTest::mousePress(surface(), Qt::LeftButton, {}, cellCentre(1, 2)); // row 5 on screen
    for (int expectedTop : {4, 3, 2, 1, 1}) {
        move(QPoint(100, -5), Qt::LeftButton);
        EXPECT_EQ(grid->TopRow(), expectedTop);
        EXPECT_EQ(grid->Row2(), expectedTop);
    }
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(100, -5));
    EXPECT_EQ(grid->Row1(), 5);
}

// The focus rectangle is drawn by inversion, so every way an edit ends must leave it
// on exactly the current cell. A dotted pixel of each cell's top edge tells.
TEST_F(PointGrid, FocusRectangleEndsUpOnTheCurrentCellAfterEveryEnding)
{
    grid->setRows(3);
    grid->setCellBackColor(ResultCol, 1, -1);
    auto marked = [this](int row, int col) {
        const int x = 1 + 65 * (col - 1), y = 17 + 16 * (row - 1);
        const int px = (x + y) % 2 == 0 ? x + 2 : x + 3; // clear of the frame line at the left edge
        return (grid->surfaceImage().pixel(px, y) & 0xFFFFFF) == 0;
    };
    const struct {
        const char* ending;
        std::function<void()> end;
        int row, col;
    } cases[] = {
        {"Enter", [this] { key(Qt::Key_Return); }, 1, XCol},
        {"Esc", [this] { key(Qt::Key_Escape); }, 1, XCol},
        {"Down", [this] { key(Qt::Key_Down); }, 2, XCol},
        {"press on another cell", [this] { press(cellCentre(2, YCol)); }, 2, YCol},
        {"press on the header row", [this] { press(QPoint(100, 8)); }, 1, 1},
        {"focus leaving", [this] { other->setFocus(); QCoreApplication::processEvents(); }, 1, XCol},
        {"host sets Row", [this] { grid->setRow(2); }, 2, XCol},
        {"host sets Col", [this] { grid->setCol(YCol); }, 1, YCol},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.ending);
        grid->setFocus();
        goTo(1, XCol);
        grid->setRow1(1);
        grid->setCol1(1);
        grid->setRow2(1);
        grid->setCol2(1);
        grid->Refresh();
        ASSERT_TRUE(marked(1, XCol));
        type("5");
        tc.end();
        EXPECT_EQ(grid->Row(), tc.row);
        EXPECT_EQ(grid->Col(), tc.col);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(marked(r, c), r == tc.row && c == tc.col) << "cell " << r << ", " << c;
    }
}

TEST_F(PointGrid, EditOfABoundModelWritesTheModel)
{
    QStandardItemModel model(2, 3);
    model.setItem(0, 1, new QStandardItem(QStringLiteral("100.00")));
    grid->setRecordset(&model);
    goTo(1, XCol);
    type("7");
    key(Qt::Key_Return);
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("7"));
}
