// The city-block window driven as a surveyor drives it: cells typed with the keys,
// the toolbar pressed, the results read from the text boxes and grids, the report
// sheet kept in the embedded workbook and the block drawn in the embedded drawing.

#include "surveying/city_block_window.h"
#include "workbench/tests/test_window_services.h"

#include "controls/common/twips.h"
#include "controls/splitter/splitter.h"
#include "exchange/cad/point_marking.h"
#include "exchange/cad/tests/open_drawing.h"
#include "grid/tabulon.h"
#include "workbench/tests/grid_window_test_support.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Read together with kSquareY by index: intersection k is (kSquareX[k], kSquareY[k]), giving
// (0,0), (0,100), (100,100), (100,0), which is clockwise with X to the right and Y upwards.
// Reordering one list without the other changes the block.
const QStringList kSquareX{"0", "0", "100", "100"};
const QStringList kSquareY{"0", "100", "100", "0"};
// Must match the separator line of the second output box character for character, since the
// expected lines are compared whole.
const QString kUnderline(33, QLatin1Char('_'));

// The user's hands on the window: typing into cells and the combo box.
class BlockHands {
public:
    // Keeps a reference to the window, so the window has to live as long as the hands are used.
    explicit BlockHands(CityBlockWindow& window) : w(window) {}

    // Moves to the cell, types the text (the first key opens the cell's editor) and
    // commits it with Enter, or leaves it in the editor.
    void type(tabulon* grid, int row, int col, const QString& text, bool enter = true)
    {
        // After a successful calculation the results tab is in front and the data tables are
        // hidden, so the data tab is brought back before typing.
        if (!grid->isVisible())
            showDataTab();
        // A failed ASSERT here leaves only this helper: the calling test goes on with its next
        // line, so the first failure reported is the one to look at.
        ASSERT_TRUE(grid->isEnabled()) << grid->objectName().toStdString();
        // The cell is made current first because the opening key goes to the grid itself, which
        // puts its editor on the current cell.
        grid->setRow(row);
        grid->setCol(col);
        // The text is split: its first character goes to the grid and the rest to the editor that
        // this key opens. For "100" the grid gets "1" and the editor "00"; for "0" the second part
        // is empty. The text needs at least one character, as an empty one sends no key to open
        // the editor.
        QTest::keyClicks(grid, text.left(1));
        QLineEdit* editor = grid->findChild<QLineEdit*>(QStringLiteral("txtEdit"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, text.mid(1));
        // Without Enter the text stays uncommitted in the editor, which lets a test check that a
        // toolbar button ends the edit by itself.
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    }

    // Clicks the data tab's caption.
    void showDataTab()
    {
        // A real click on the tab bar, not setCurrentIndex, so the tab changes the way it does for
        // a user.
        QTabBar* bar = w.SSTab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        ASSERT_EQ(w.SSTab()->currentIndex(), 0);
    }

    // Rows of symbols: "S1", "V1", …
    void typeSymbols(int count)
    {
        // Rows are typed from the top down because typing in the last, empty row adds the next
        // one: row k + 1 exists only once row k has text.
        for (int k = 1; k <= count; ++k) {
            type(w.grdΣύμβολα(), k, 1, QStringLiteral("S%1").arg(k));
            type(w.grdΣύμβολα(), k, 2, QStringLiteral("V%1").arg(k));
        }
    }

    // texts[0] goes to row 1, since row 0 holds the headers. The rows must exist already: symbols
    // make those of the axis and street tables, point counts those of the segment table.
    void typeColumn(tabulon* grid, int col, const QStringList& texts)
    {
        for (int r = 0; r < texts.size(); ++r)
            type(grid, r + 1, col, texts[r]);
    }

    // Picks the kind of known data with the keyboard.
    void chooseKind(int kind)
    {
        QComboBox* list = w.cmbAxon();
        // One key press moves the list by one entry, which is enough between kinds 0 and 1. If the
        // wanted kind is already chosen, the index stays and the check still holds.
        QTest::keyClick(list, kind == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), kind);
    }

    // The square of the issue: widths 10, counts 1, 0, 0, 0, frontages 30, 59, 90, 90,
    // 90; by intersections (kind 0) or by the axes' equations (kind 1).
    void typeSquare(int kind = 0)
    {
        // The kind comes before the numbers because the fourth axis column exists only in kind 1.
        // Kind 0 is not chosen here but taken as already set, so after work in kind 1 the caller
        // must call chooseKind(0) first.
        if (kind == 1)
            chooseKind(1);
        // Symbols go first: until one is typed the axis, street and segment tables have no rows
        // and are disabled.
        typeSymbols(4);
        if (kind == 0) {
            typeColumn(w.grdΑξονες(), 2, kSquareX);
            typeColumn(w.grdΑξονες(), 3, kSquareY);
        } else {
            // The same square as four lines. With a = 0, a row of form 1 is x = b and one of form
            // 0 is y = b, so the rows read x = 0, y = 100, x = 100, y = 0. Row 1 crosses row 2 at
            // (0,100), which is S2, and row 4 crosses row 1 at (0,0), which is S1.
            typeColumn(w.grdΑξονες(), 2, {"0", "0", "0", "0"});
            typeColumn(w.grdΑξονες(), 3, {"0", "100", "100", "0"});
            typeColumn(w.grdΑξονες(), 4, {"1", "0", "1", "0"});
        }
        typeColumn(w.grdΠλάτη(), 2, {"10", "10", "10", "10"});
        // Counts come before frontages because they build the segment rows. A side with n points
        // has n + 1 segments, so 1, 0, 0, 0 gives 2 + 1 + 1 + 1 = 5 rows, one for each frontage
        // typed next.
        typeColumn(w.grdΠλάτη(), 3, {"1", "0", "0", "0"});
        typeColumn(w.grdΑποστάσεις(), 2, {"30", "59", "90", "90", "90"});
    }

private:
    CityBlockWindow& w;
};

// Reads the data rows only; row 0, the header, is left out. A grid without rows gives an empty
// list.
QStringList column(const tabulon* grid, int col)
{
    QStringList texts;
    for (int r = 1; r <= grid->Rows(); ++r)
        texts << grid->TextMatrix(r, col);
    return texts;
}

// One string per data row, cells joined by a blank. Empty cells keep their blank, so "S1  " with
// two blanks at its end means S1 followed by two empty cells, and an empty row of two columns is "
// ".
QStringList rowsOf(const tabulon* grid)
{
    QStringList rows;
    for (int r = 1; r <= grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

QStringList headers(const tabulon* grid)
{
    QStringList texts;
    for (int c = 1; c <= grid->Cols(); ++c)
        texts << grid->TextMatrix(0, c);
    return texts;
}

// Keeps the order in which the messages were asked for, so entry k belongs to requests[k].
QStringList labels(const std::vector<messages::AssistantRequest>& requests)
{
    QStringList texts;
    for (const auto& request : requests)
        texts << QString::fromStdString(request.strLabels);
    return texts;
}

// On services of the given kind: recorded outputs, or the embedded documents.
template <typename Services>
class CityBlockOn : public ::testing::Test {
protected:
    // The order of the members matters: box and window are built from services, and hands from
    // *window, so services must stay declared first. It is then also the last of them to be
    // destroyed.
    Services services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Keyboard focus goes only to the active window, and the tests that move the focus between
        // tables depend on it.
        QApplication::setActiveWindow(window);
    }
    // QPointer does not own the window, so it is deleted by hand, here and not later, while the
    // services it was built on still exist. If the window is already gone the pointer is null and
    // the delete does nothing.
    void TearDown() override { delete window.data(); }

    messages::ScopedAssistant box{services.messages};
    QPointer<CityBlockWindow> window = new CityBlockWindow(services);
    BlockHands hands{*window};
};

using CityBlock = CityBlockOn<TestWindowServices>;

// Fixes the state that the other tests start from: kind 0, one empty symbol row, the dependent
// tables without rows and disabled, and the completion tab closed until a block is solved.
TEST_F(CityBlock, LoadsItsTablesEmptyOnTheDataTab)
{
    CityBlockWindow& w = *window;
    EXPECT_EQ(w.objectName(), "frmΤετράγωνο");
    EXPECT_EQ(w.windowTitle(), "Ζαρμέτη Οικοδομικού Τετραγώνου - Αναλυτική Γεωμετρία");
    EXPECT_EQ(w.SSTab()->count(), 3);
    EXPECT_EQ(w.SSTab()->tabText(2).trimmed(), "Ολοκλήρωση Ζαρμέτη");
    EXPECT_EQ(w.SSTab()->currentIndex(), 0);
    EXPECT_FALSE(w.SSTab()->isTabEnabled(2));
    EXPECT_EQ(w.Είδος_Δεδομένων(), 0);
    EXPECT_EQ(w.cmbAxon()->currentText(), "Συντεταγμένες Αξονοδιασταυρώσεων");

    EXPECT_EQ(headers(w.grdΣύμβολα()), (QStringList{"Αξονοδιαστ.", "Κορ.Τετρ."}));
    EXPECT_EQ(w.grdΣύμβολα()->Rows(), 1);
    EXPECT_EQ(headers(w.grdΑξονες()), (QStringList{"Κωδ.", "X", "Y"}));
    EXPECT_EQ(headers(w.grdΠλάτη()), (QStringList{"Δρόμος", "Πλάτος", "Αριθ.Σημείων"}));
    EXPECT_EQ(headers(w.grdΑποστάσεις()), (QStringList{"Πλευρά", "S", "Διόρθ."}));
    EXPECT_EQ(w.grdΑξονες()->ColWidth(2), 98);
    EXPECT_EQ(w.grdΑξονες()->ColWidth(3), 98);
    EXPECT_FALSE(w.grdΑξονες()->ColAllowEdit(1));
    EXPECT_EQ(w.grdΠλάτη()->ColMask(3), 2);
    EXPECT_FALSE(w.grdΑποστάσεις()->ColAllowEdit(3));
    for (tabulon* grid : {w.grdΑξονες(), w.grdΠλάτη(), w.grdΑποστάσεις(), w.grdPoints()})
        EXPECT_FALSE(grid->isEnabled()) << grid->objectName().toStdString();
    // The points grid starts with four rows, while "erase" leaves it with one, so its row count
    // alone does not tell whether anything was solved.
    EXPECT_EQ(w.grdPoints()->Rows(), 4);
    for (tabulon* grid : {w.grdΑξονες(), w.grdΠλάτη(), w.grdΑποστάσεις()})
        EXPECT_EQ(grid->Rows(), 0) << grid->objectName().toStdString();
    const QLabel* known = w.findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_NE(known, nullptr);
    EXPECT_GE(known->width(), known->sizeHint().width()) << "\"Γνωστά Δεδομένα :\" shown whole";
    EXPECT_LT(known->geometry().right(), w.cmbAxon()->x());

    // The data tables keep their thick border with or without the focus, the
    // solution grid its etched one.
    w.grdΣύμβολα()->setFocus();
    // Lets the events of the focus change be handled before the border is read; otherwise a border
    // that changes with the focus could go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grdΣύμβολα()->BorderStyle(), 5);
    w.cmbAxon()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grdΣύμβολα()->BorderStyle(), 5);
    EXPECT_EQ(w.grdPoints()->BorderStyle(), 6);

    EXPECT_EQ(w.SplitPanel(1)->Control1(), w.grdΣύμβολα());
    EXPECT_NEAR(w.SplitPanel(1)->LeftTopSize().toDouble(), 3500, 150) << "the bar where it was put, not scaled away";
    EXPECT_NEAR(w.SplitPanel(4)->LeftTopSize().toDouble(), 2893, 300);
    EXPECT_EQ(w.SplitPanel(1)->Label2_Caption(), "2 - Συντ/νες Αξονοδ/σεων (δεξιόστροφα)");
    EXPECT_EQ(w.SplitPanel(3)->Control1(), w.SplitPanel(4));
    EXPECT_EQ(w.SplitPanel(4)->Control2(), w.txtOutput(1));
    EXPECT_EQ(w.lblContinue(1)->text(), "2. Πολλαπλή Πλευρική Οπισθοτομία");
    EXPECT_EQ(captionLook(w.lblContinue(0)), Look::Link);
    QStringList keys;
    // These object names are the keys that the tests hand to press(), so renaming an action breaks
    // the tests that press it.
    for (QAction* action : w.Toolbar1()->actions())
        keys << action->objectName();
    EXPECT_EQ(keys, (QStringList{"calc", "save", "load", "autocad", "erase", "help", "ok"}));
}

TEST_F(CityBlock, TypingASymbolLabelsTheAxisAndStreetTables)
{
    CityBlockWindow& w = *window;
    hands.type(w.grdΣύμβολα(), 1, 1, "S1");
    EXPECT_EQ(w.grdΣύμβολα()->Rows(), 2) << "a new empty input row";
    EXPECT_EQ(rowsOf(w.grdΑξονες()), QStringList{"S1  "});
    EXPECT_EQ(column(w.grdΠλάτη(), 1), QStringList{" "}) << "no corner symbol yet: a blank between empty parts";
    EXPECT_TRUE(w.grdΑξονες()->isEnabled());
    hands.type(w.grdΣύμβολα(), 1, 2, "V1");
    // A street row names side k from corner k to corner k + 1, and the last side returns to the
    // first corner. With a single corner both ends are V1.
    EXPECT_EQ(column(w.grdΠλάτη(), 1), QStringList{"V1 V1"});

    hands.chooseKind(1);
    EXPECT_EQ(w.Είδος_Δεδομένων(), 1);
    // In kind 1 a row is an axis, named by the two intersections it joins, while in kind 0 it is
    // one intersection with a single symbol. Changing the kind therefore rewrites the codes too.
    EXPECT_EQ(column(w.grdΑξονες(), 1), QStringList{"S1 S1"});
    EXPECT_EQ(headers(w.grdΑξονες()), (QStringList{"Κωδ.", "a", "b", "Τύπος (0/1)"}));
    // The header written for this kind shows whole (drawn 2 px inside each side).
    EXPECT_GE(w.grdΑξονες()->ColWidth(4) - 4,
              QFontMetrics(w.grdΑξονες()->FontFixed()).horizontalAdvance(QStringLiteral("Τύπος (0/1)")));
    EXPECT_EQ(w.grdΠλάτη()->TextMatrix(0, 2), "Πλάτη");
    EXPECT_EQ(w.SplitPanel(1)->Label2_Caption(), "2 - Εξισώσεις Αξόνων (δεξιόστροφα)");
    hands.type(w.grdΣύμβολα(), 2, 1, "S2");
    hands.type(w.grdΣύμβολα(), 2, 2, "V2");
    EXPECT_EQ(column(w.grdΑξονες(), 1), (QStringList{"S1 S2", "S2 S1"}));
    EXPECT_EQ(column(w.grdΠλάτη(), 1), (QStringList{"V1 V2", "V2 V1"}));

    // Back to coordinates: the form column goes, the typed numbers stay under X and Y.
    hands.type(w.grdΑξονες(), 1, 2, "12.5");
    hands.type(w.grdΑξονες(), 1, 3, "-3");
    hands.type(w.grdΑξονες(), 1, 4, "1");
    hands.chooseKind(0);
    // Only the fourth column and its "1" are gone: 12.5 and -3, typed as a and b, now stand as X
    // and Y. The second row has its symbol and two empty cells.
    EXPECT_EQ(rowsOf(w.grdΑξονες()), (QStringList{"S1 12.5 -3", "S2  "}));
    EXPECT_EQ(headers(w.grdΑξονες()), (QStringList{"Κωδ.", "X", "Y"}));
}

TEST_F(CityBlock, PointCountsBuildTheSegmentTableShadedWithOneRepaint)
{
    CityBlockWindow& w = *window;
    const QStringList corners{"A", "B", "C"};
    for (int k = 1; k <= 3; ++k) {
        hands.type(w.grdΣύμβολα(), k, 1, QStringLiteral("S%1").arg(k));
        hands.type(w.grdΣύμβολα(), k, 2, corners[k - 1]);
    }
    hands.typeColumn(w.grdΠλάτη(), 3, {"2", "0", "1"});
    tabulon* segments = w.grdΑποστάσεις();
    // Point numbers run on through the whole block and do not restart on each side: side A B takes
    // 1 and 2, B C has none, and C A takes 3. That makes 3 + 1 + 2 = 6 segments.
    EXPECT_EQ(column(segments, 1), (QStringList{"A 1", "1 2", "2 B", "B C", "C 3", "3 A"}));
    EXPECT_TRUE(segments->isEnabled());
    for (int r = 1; r <= segments->Rows(); ++r)
        EXPECT_EQ(segments->CellBackColor(3, r), 0x00E0E0E0) << r;

    // The rebuild after one count: one repaint of the table.
    const quint64 before = segments->RepaintCount();
    qint16 row = 3, col = 3;
    QString value = w.grdΠλάτη()->TextMatrix(3, 3);
    // The signal is sent directly with the text the cell already holds, so the table is rebuilt
    // once without the steps of typing, and the counter shows what that rebuild alone costs.
    emit w.grdΠλάτη()->AfterEdit(row, col, value);
    EXPECT_EQ(segments->RepaintCount(), before + 1);
    // Other columns of the street table leave it alone.
    hands.type(w.grdΠλάτη(), 1, 2, "10");
    EXPECT_EQ(segments->Rows(), 6);
}

TEST_F(CityBlock, AChangedCountKeepsEachFrontageWithItsSideAndSegment)
{
    CityBlockWindow& w = *window;
    hands.typeSymbols(3);
    hands.typeColumn(w.grdΠλάτη(), 3, {"1", "0", "0"});
    hands.typeColumn(w.grdΑποστάσεις(), 2, {"11", "12", "20", "30"});
    hands.type(w.grdΠλάτη(), 1, 3, "2");
    // Frontages are kept by side and by place within the side, not by row number. With one more
    // point side 1 has three segments: 11 and 12 stay on the first two and the new third is empty,
    // while 20 and 30 move down a row with their own sides.
    EXPECT_EQ(column(w.grdΑποστάσεις(), 1), (QStringList{"V1 1", "1 2", "2 V2", "V2 V3", "V3 V1"}));
    EXPECT_EQ(column(w.grdΑποστάσεις(), 2), (QStringList{"11", "12", "", "20", "30"}));
    hands.type(w.grdΠλάτη(), 1, 3, "0");
    // Without points side 1 has a single segment, which keeps the 11 of its first; the 12 has no
    // segment left and is dropped.
    EXPECT_EQ(column(w.grdΑποστάσεις(), 2), (QStringList{"11", "20", "30"}));
}

TEST_F(CityBlock, CountsThatAreNoWholeNumberCountZeroAndTooManySegmentsAreRefused)
{
    CityBlockWindow& w = *window;
    hands.typeSymbols(3);
    hands.typeColumn(w.grdΠλάτη(), 3, {"-2", "1.5", "1"});
    // "-2" and "1.5" count as no points, so sides 1 and 2 have one segment each, and the only
    // point, 1, lies on side 3. The table is still built without a message here; it is the
    // calculation that refuses such counts.
    EXPECT_EQ(column(w.grdΑποστάσεις(), 1), (QStringList{"V1 V2", "V2 V3", "V3 1", "1 V1"}));
    EXPECT_TRUE(box.requests().empty());
    // A number to recognise the table by: if a refused rebuild had cleared or remade it, the 7
    // would be lost.
    hands.type(w.grdΑποστάσεις(), 1, 2, "7");

    hands.type(w.grdΠλάτη(), 2, 3, "32764");  // 1 + 32765 + 2 rows: one too many
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_TRUE(labels(box.requests())[0].startsWith("Πάρα πολλές πλευρές οικοπέδων."));
    EXPECT_EQ(column(w.grdΑποστάσεις(), 1), (QStringList{"V1 V2", "V2 V3", "V3 1", "1 V1"}));
    EXPECT_EQ(w.grdΑποστάσεις()->TextMatrix(1, 2), "7");
    hands.type(w.grdΠλάτη(), 2, 3, "32763");
    // 1 + 32764 + 2 = 32767 rows, the largest value of a qint16, the type in which the grid's
    // signal carries a row.
    EXPECT_EQ(w.grdΑποστάσεις()->Rows(), 32767);
}

TEST_F(CityBlock, SquareFromIntersectionsShowsItsSolution)
{
    CityBlockWindow& w = *window;
    hands.typeSquare();
    // The last frontage still in its cell's editor counts: "calc" ends the edit first.
    hands.type(w.grdΑποστάσεις(), 5, 2, "91", false);
    press(w, "calc");
    EXPECT_TRUE(box.requests().empty());
    EXPECT_EQ(w.txtOutput(0)->toPlainText(), "S1 S2\t: x = 0\nS2 S3\t: y = 100\nS3 S4\t: x = 100\nS4 S1\t: y = 0");
    EXPECT_EQ(lines(w.txtOutput(1)), (QStringList{"V1 V2\t: x = 5", "V2 V3\t: y = 95", "V3 V4\t: x = 95",
                                                   "V4 V1\t: y = 5", kUnderline, "Αζιμούθια , Μήκη",
                                                   "V1 V2\t: 0 , 90", "V2 V3\t: 100 , 90", "V3 V4\t: 200 , 90",
                                                   "V4 V1\t: 300 , 90"}));
    EXPECT_EQ(rowsOf(w.grdPoints()), (QStringList{"V2 5 95", "V3 95 95", "V4 95 5", "V1 5 5", "1 5 35.3"}));
    // A correction is the computed length less the typed one, shared equally among the side's
    // segments. Side 1 is 90 long against 30 + 59 = 89, so each of its two rows gets 0.5; side 4
    // is 90 against 91, so its one row gets -1.
    EXPECT_EQ(column(w.grdΑποστάσεις(), 3), (QStringList{"0.5", "0.5", "0", "0", "-1"}));
    EXPECT_EQ(w.SSTab()->currentIndex(), 1);
    EXPECT_TRUE(w.SSTab()->isTabEnabled(2));
    EXPECT_TRUE(w.Λύθηκε());
    EXPECT_EQ(w.Δεκαδικά(), 1);
    EXPECT_EQ(w.SplitPanel(3)->Label1_Caption(), "Εξισώσεις Αξόνων");
}

TEST_F(CityBlock, SquareFromAxisEquationsListsTheIntersections)
{
    CityBlockWindow& w = *window;
    hands.typeSquare(1);
    press(w, "calc");
    EXPECT_TRUE(box.requests().empty());
    EXPECT_EQ(w.txtOutput(0)->toPlainText(), "S1\t: 0 , 0\nS2\t: 0 , 100\nS3\t: 100 , 100\nS4\t: 100 , 0\n");
    EXPECT_EQ(w.SplitPanel(3)->Label1_Caption(), "Αξονοδιασταυρώσεις");
    EXPECT_EQ(rowsOf(w.grdPoints()), (QStringList{"V2 5 95", "V3 95 95", "V4 95 5", "V1 5 5", "1 5 35.3"}));

    // A calculation by coordinates afterwards restores the caption.
    hands.chooseKind(0);
    // Both columns are typed anew because the change of kind leaves the a and b numbers standing
    // under X and Y.
    hands.typeColumn(w.grdΑξονες(), 2, kSquareX);
    hands.typeColumn(w.grdΑξονες(), 3, kSquareY);
    press(w, "calc");
    EXPECT_EQ(w.SplitPanel(3)->Label1_Caption(), "Εξισώσεις Αξόνων");
}

TEST_F(CityBlock, ChecksTellOnTheDataTabAndParallelSidesStopWhereTheyAre)
{
    CityBlockWindow& w = *window;
    hands.typeSymbols(2);
    // The results tab is put in front first, so that finding the data tab afterwards shows the
    // failed check switched to it.
    w.SSTab()->setCurrentIndex(1);
    press(w, "calc");
    EXPECT_EQ(w.SSTab()->currentIndex(), 0);
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_TRUE(labels(box.requests())[0].startsWith("Δεν τελειώσατε ακόμα !|"));
    EXPECT_EQ(box.requests()[0].AssistantType, 5);
    EXPECT_FALSE(w.Λύθηκε());

    press(w, "erase");
    hands.typeSquare(1);
    hands.type(w.grdΑξονες(), 2, 4, "2");
    press(w, "calc");
    ASSERT_EQ(box.requests().size(), 2u);
    EXPECT_TRUE(labels(box.requests())[1].startsWith("Παρακαλώ συμπληρώστε τους τύπους των ευθειών."));

    press(w, "erase");
    // Needed because "erase" keeps kind 1 and typeSquare() does not choose kind 0 itself.
    hands.chooseKind(0);
    hands.typeSquare();
    // S1, S2 and S3 now all lie on x = 0, so the first two sides have the same direction and their
    // building lines have no crossing for V2.
    hands.typeColumn(w.grdΑξονες(), 2, {"0", "0", "0", "100"});
    hands.typeColumn(w.grdΑξονες(), 3, {"0", "100", "200", "100"});
    press(w, "calc");
    ASSERT_EQ(box.requests().size(), 3u);
    EXPECT_EQ(labels(box.requests())[2], "Δύο συνεχόμενες πλευρές του τετραγώνου είναι παράλληλες!!!");
    EXPECT_EQ(box.requests()[2].AssistantType, 3);
    EXPECT_EQ(w.SSTab()->currentIndex(), 0) << "no tab switch";
    // Four lines are the building lines alone: the underline, the bearings and the lengths are
    // absent because the corners they need were not found.
    EXPECT_EQ(lines(w.txtOutput(1)).size(), 4) << "the building lines are shown";
}

TEST_F(CityBlock, TheUBlocksBuildingLinesLieOnTheBlocksSide)
{
    CityBlockWindow& w = *window;
    hands.typeSymbols(8);
    hands.typeColumn(w.grdΑξονες(), 2, {"0", "0", "30", "30", "70", "70", "100", "100"});
    hands.typeColumn(w.grdΑξονες(), 3, {"0", "100", "100", "40", "40", "100", "100", "0"});
    hands.typeColumn(w.grdΠλάτη(), 2, QStringList(8, "10"));
    hands.typeColumn(w.grdΠλάτη(), 3, QStringList(8, "0"));
    hands.typeColumn(w.grdΑποστάσεις(), 2, QStringList(8, "1"));
    press(w, "calc");
    EXPECT_TRUE(box.requests().empty());
    // Half a street, 5 m, is taken off towards the inside of the block on each side. At the notch
    // this moves the lines outwards from it: the axes x = 30, y = 40 and x = 70 give x = 25, y =
    // 35 and x = 75.
    EXPECT_EQ(rowsOf(w.grdPoints()), (QStringList{"V2 5 95", "V3 25 95", "V4 25 35", "V5 75 35", "V6 75 95",
                                                   "V7 95 95", "V8 95 5", "V1 5 5"}));
}

TEST_F(CityBlock, AStoppedCalculationLeavesNothingSolved)
{
    CityBlockWindow& w = *window;
    hands.typeSquare();
    press(w, "calc");
    // The block must be solved first, otherwise the checks below would also pass on a window that
    // had solved nothing.
    ASSERT_TRUE(w.Λύθηκε());
    // S4 moved onto the axis S3 S1: V2 and V3 are found, V4 is not.
    hands.typeColumn(w.grdΑξονες(), 2, {"0", "0", "100", "50"});
    hands.typeColumn(w.grdΑξονες(), 3, {"0", "100", "100", "50"});
    press(w, "calc");
    EXPECT_FALSE(w.Λύθηκε());
    EXPECT_FALSE(w.SSTab()->isTabEnabled(2));
    // Only the corners found before the stop are listed; the rows of the earlier solution are
    // gone.
    EXPECT_EQ(column(w.grdPoints(), 1), (QStringList{"V2", "V3"}));
}

TEST_F(CityBlock, EraseKeepsTheKindTheListShows)
{
    CityBlockWindow& w = *window;
    hands.typeSquare(1);
    press(w, "calc");
    press(w, "erase");
    EXPECT_EQ(w.Είδος_Δεδομένων(), 1);
    // Four columns mean the form column is still there, in step with the kind shown in the list.
    EXPECT_EQ(w.grdΑξονες()->Cols(), 4);
    EXPECT_EQ(w.grdΑξονες()->Rows(), 0);
    EXPECT_EQ(w.grdΣύμβολα()->Rows(), 1);
    EXPECT_EQ(w.grdPoints()->Rows(), 1);
    EXPECT_TRUE(w.txtOutput(0)->toPlainText().isEmpty());
    EXPECT_EQ(w.SSTab()->currentIndex(), 0);
    EXPECT_FALSE(w.SSTab()->isTabEnabled(2));
    EXPECT_FALSE(w.Λύθηκε());
    // And the calculation works on axis equations again.
    hands.typeSquare(1);
    press(w, "calc");
    EXPECT_EQ(w.SplitPanel(3)->Label1_Caption(), "Αξονοδιασταυρώσεις");
}

TEST_F(CityBlock, HelpOpensItsPage)
{
    QString asked;
    services.helpShown = [&](const QString& page) { asked = page; };
    press(*window, "help");
    EXPECT_EQ(asked, "Manual\\Manual_Tetragono.htm");
}

TEST_F(CityBlock, TablesFollowTheWindowsSize)
{
    CityBlockWindow& w = *window;
    w.resize(twips::toPixels(9000), twips::toPixels(8000));
    QCoreApplication::processEvents();
    const QWidget* page = w.SSTab()->widget(0);
    const Splitter* first = w.SplitPanel(1);
    const Splitter* second = w.SplitPanel(2);
    EXPECT_NEAR(w.SSTab()->width(), w.width() - 2 * w.SSTab()->x(), 2);
    EXPECT_NEAR(first->width(), page->width() - 2 * first->x(), 2);
    EXPECT_EQ(second->y(), first->y() + first->height());
    // The space left under the second panel equals the one at the left of the first. The 2 px
    // tolerated take up rounding.
    EXPECT_NEAR(second->y() + second->height(), page->height() - first->x(), 2);
    w.resize(10, 10);
    // The size of 10 by 10 is not accepted: the window stops at its minimum of 4500 by 5000 twips.
    EXPECT_GE(w.width(), twips::toPixels(4500));
    EXPECT_GE(w.height(), twips::toPixels(5000));
}

// ---- The completion links in a workspace ------------------------------------------------

TEST_F(CityBlock, LinksOpenTheirWindowsBesideTheMovedWindowEveryClick)
{
    QMdiArea area;
    area.resize(1500, 1000);
    area.show();
    // A second window, apart from the fixture's own, because this one has to sit in a workspace.
    // The area takes it over and deletes it at the end of the test, while the services still
    // exist.
    auto* shown = new CityBlockWindow(services);
    QMdiSubWindow* sub = area.addSubWindow(shown);
    sub->show();
    // Moved away from the place the links give it, so that the position checked after the clicks
    // can only come from them.
    sub->move(400, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(shown->size(), twips::toPixels(7500, 7000)) << "opens at its own size, not its minimum";

    std::vector<std::pair<QString, QMdiSubWindow*>> opened;
    // Stands in for opening a window: it puts a plain widget in the same area and hands it back,
    // so the clicked window can place it. The names and subwindows are kept in the order of
    // opening.
    services.windowOpened = [&](const QString& name) -> QWidget* {
        auto* other = new QWidget;
        other->resize(200, 100);
        QMdiSubWindow* otherSub = area.addSubWindow(other);
        otherSub->show();
        opened.emplace_back(name, otherSub);
        return other;
    };
    BlockHands shownHands(*shown);
    shownHands.typeSquare();
    press(*shown, "calc");
    shown->SSTab()->setCurrentIndex(2);
    clickOn(shown->lblContinue(2));
    clickOn(shown->lblContinue(0));
    clickOn(shown->lblContinue(0));
    // With the hook removed, a later click on a link opens no window, which is what the last check
    // of this test relies on.
    services.windowOpened = nullptr;

    EXPECT_EQ(sub->pos(), QPoint(twips::toPixels(50), twips::toPixels(100)));
    // Link 2 opens two windows, and each of the two clicks on link 0 opens one more: 2 + 1 + 1 =
    // 4.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].first, "frmΑναλυτική");
    EXPECT_EQ(opened[1].first, "frmΣημεία");
    EXPECT_EQ(opened[2].first, "frmΟπισθοτομία");
    EXPECT_EQ(opened[3].first, "frmΟπισθοτομία");
    // Measured from where the window stands after the clicks, since they move it first.
    const int besideX = sub->x() + sub->width() + twips::toPixels(50);
    EXPECT_NEAR(opened[0].second->x(), besideX, 1);
    EXPECT_NEAR(opened[0].second->y(), sub->y(), 1);
    EXPECT_NEAR(opened[1].second->x(), besideX + twips::toPixels(400), 1);
    EXPECT_NEAR(opened[1].second->y(), sub->y() + twips::toPixels(400), 1);
    EXPECT_EQ(opened[3].second->pos(), opened[2].second->pos());

    // A window that is not registered opens nothing, and nothing fails.
    clickOn(shown->lblContinue(1));
    EXPECT_EQ(opened.size(), 4u);
}

// ---- Report sheet ----------------------------------------------------------------------------

class CityBlockSheet : public ReportSheetTest {
protected:
    void SetUp() override
    {
        // The base class is set up before the window is shown, and TearDown goes the other way
        // round: the window is deleted before the base class cleans up. The window itself is built
        // earlier, as a member.
        ReportSheetTest::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        delete window.data();
        ReportSheetTest::TearDown();
    }
    // Presses the button of the key and answers the sheet dialog it opens with "Ok".
    void pressAnswered(const QString& key)
    {
        // The answer is arranged before the press because the dialog opens during it.
        answerNextSheetDialog(window);
        press(*window, key);
    }

    messages::ScopedAssistant box{services.messages};
    QPointer<CityBlockWindow> window = new CityBlockWindow(services);
    BlockHands hands{*window};
};

TEST_F(CityBlockSheet, SavingTheSquareWritesItsBlocksCellByCell)
{
    hands.typeSquare();
    pressAnswered("save");
    EXPECT_EQ(active().name(), QStringLiteral("Τετράγωνο 1"));
    EXPECT_EQ(text(1, 1), "Ζαρμέτη Οικοδομικού Τετραγώνου (μέθοδος Αναλ. Γεωμετρίας)");
    EXPECT_EQ(text(3, 1), "Γνωστά Δεδομένα");
    EXPECT_EQ(text(3, 2), "Συντεταγμένες Αξονοδιασταυρώσεων");
    EXPECT_EQ(text(4, 1), "1 - Σύμβολα");
    EXPECT_EQ(text(5, 2), "Κορυφές Τετραγ.");
    EXPECT_EQ(text(4, 5), "2 - Συντ/νες Αξονοδ/σεων (δεξιόστροφα)");
    EXPECT_EQ(text(5, 7), "Y");
    EXPECT_EQ(text(6, 1), "S1");
    EXPECT_EQ(text(9, 2), "V4");
    // The empty input row of the symbols is not saved; row 10 is the blank row between the two
    // pairs of tables.
    EXPECT_EQ(text(10, 1), "");
    EXPECT_EQ(text(6, 5), "S1");
    EXPECT_EQ(text(9, 6), "100");
    EXPECT_EQ(text(9, 7), "0");
    // The lower tables start after the upper ones: n symbols fill the rows from 6 on, one row
    // stays blank, and the title goes to row 7 + n. Four symbols give row 11, and an empty window
    // gives row 7.
    EXPECT_EQ(text(11, 1), "3 - Δρόμοι");
    EXPECT_EQ(text(12, 3), "Αριθμ. Σημείων");
    EXPECT_EQ(text(11, 5), "4 - Πλευρές Οικοπέδων");
    EXPECT_EQ(text(12, 6), "S");
    EXPECT_EQ(text(13, 1), "V1 V2");
    EXPECT_EQ(text(13, 3), "1");
    EXPECT_EQ(text(13, 5), "V1 1");
    EXPECT_EQ(text(17, 5), "V4 V1");
    EXPECT_EQ(text(17, 6), "90");
    EXPECT_EQ(text(18, 5), "");
}

TEST_F(CityBlockSheet, LoadingTheSquareGivesItsTablesBackUnsolved)
{
    hands.typeSquare();
    // Calculated before saving, so the corrections are filled in at that moment. That they come
    // back empty after loading shows that results are not restored with the data.
    press(*window, "calc");
    pressAnswered("save");
    press(*window, "erase");
    pressAnswered("load");
    CityBlockWindow& w = *window;
    EXPECT_EQ(rowsOf(w.grdΣύμβολα()), (QStringList{"S1 V1", "S2 V2", "S3 V3", "S4 V4", " "}));
    EXPECT_EQ(rowsOf(w.grdΑξονες()), (QStringList{"S1 0 0", "S2 0 100", "S3 100 100", "S4 100 0"}));
    EXPECT_EQ(rowsOf(w.grdΠλάτη()), (QStringList{"V1 V2 10 1", "V2 V3 10 0", "V3 V4 10 0", "V4 V1 10 0"}));
    EXPECT_EQ(column(w.grdΑποστάσεις(), 2), (QStringList{"30", "59", "90", "90", "90"}));
    EXPECT_EQ(column(w.grdΑποστάσεις(), 3), QStringList(5, ""));
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(w.grdΑποστάσεις()->CellBackColor(3, r), 0x00E0E0E0) << r;
    for (tabulon* grid : {w.grdΑξονες(), w.grdΠλάτη(), w.grdΑποστάσεις()})
        EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(w.Λύθηκε());
    EXPECT_FALSE(w.SSTab()->isTabEnabled(2));
    EXPECT_TRUE(w.txtOutput(0)->toPlainText().isEmpty());
    // The loaded tables solve as typed ones do.
    press(w, "calc");
    EXPECT_EQ(rowsOf(w.grdPoints()).last(), "1 5 35.3");
    EXPECT_TRUE(box.requests().empty());
}

TEST_F(CityBlockSheet, ASheetOfAxisEquationsLoadsAsOneAndSolvesAgain)
{
    CityBlockWindow& w = *window;
    hands.typeSquare(1);
    pressAnswered("save");
    EXPECT_EQ(text(3, 2), "Εξισώσεις Αξόνων");
    // The axis table starts in column 5 and its data in row 6, so the form of the second axis, in
    // the table's fourth column, is at row 7, column 8.
    EXPECT_EQ(text(7, 8), "0") << "the form column is stored";
    press(w, "erase");
    // Set to the other kind on purpose: the load itself has to bring back kind 1, its column and
    // the choice in the list.
    hands.chooseKind(0);
    pressAnswered("load");
    EXPECT_EQ(w.Είδος_Δεδομένων(), 1);
    EXPECT_EQ(w.cmbAxon()->currentIndex(), 1);
    EXPECT_EQ(column(w.grdΑξονες(), 4), (QStringList{"1", "0", "1", "0"}));
    press(w, "calc");
    EXPECT_TRUE(box.requests().empty());
    EXPECT_EQ(w.txtOutput(0)->toPlainText(), "S1\t: 0 , 0\nS2\t: 0 , 100\nS3\t: 100 , 100\nS4\t: 100 , 0\n");
}

TEST_F(CityBlockSheet, AnEmptyWindowSavesAndLoadsEmpty)
{
    pressAnswered("save");
    EXPECT_EQ(text(6, 1), "");
    EXPECT_EQ(text(7, 1), "3 - Δρόμοι");
    EXPECT_EQ(text(8, 1), "Δρόμος");
    EXPECT_EQ(text(8, 5), "Πλευρά");
    pressAnswered("load");
    EXPECT_EQ(window->grdΣύμβολα()->Rows(), 1);
    for (tabulon* grid : {window->grdΑξονες(), window->grdΠλάτη(), window->grdΑποστάσεις()})
        EXPECT_EQ(grid->Rows(), 0);
}

// ---- Drawing -----------------------------------------------------------------------------------

class CityBlockDrawing : public CityBlockOn<DocumentWindowServices> {
protected:
    // Each line as "x1,y1 x2,y2 colour", in the order in which entitiesOf gives them, so the
    // expected lists check order and direction as well.
    std::vector<std::string> lines()
    {
        std::vector<std::string> found;
        for (const auto* line : entitiesOf<cad::LineEntity>(*services.drawing.activeDocument(), cad::EntityKind::Line))
            found.push_back(QStringLiteral("%1,%2 %3,%4 %5")
                                .arg(line->startPoint().x)
                                .arg(line->startPoint().y)
                                .arg(line->endPoint().x)
                                .arg(line->endPoint().y)
                                .arg(line->color())
                                .toStdString());
        return found;
    }
    std::vector<std::string> pointBlocks()
    {
        std::vector<std::string> found;
        for (const auto* ref :
             entitiesOf<cad::BlockReference>(*services.drawing.activeDocument(), cad::EntityKind::BlockReference))
            found.push_back(ΕντολέςACAD::ACAD_Point_Block_Code(*ref) + " " +
                            QString::number(ref->insertionPoint().x).toStdString() + "," +
                            QString::number(ref->insertionPoint().y).toStdString());
        return found;
    }
};

TEST_F(CityBlockDrawing, NothingIsDrawnOrAskedBeforeACalculationOrAfterErase)
{
    services.drawing.shutDown();
    press(*window, "autocad");
    hands.typeSquare();
    press(*window, "calc");
    press(*window, "erase");
    press(*window, "autocad");
    EXPECT_TRUE(box.requests().empty());
}

TEST_F(CityBlockDrawing, TheSolvedSquareIsDrawnAxesAndBlockSideBySide)
{
    OpenDrawing drawing{services.drawing};
    hands.typeSquare();
    press(*window, "calc");
    press(*window, "autocad");
    // Sides are drawn in turn, each as its axis in colour 7 and then its building line in colour
    // 3. The fourth side runs back to the first intersection and the first corner, closing both
    // outlines.
    EXPECT_EQ(lines(), (std::vector<std::string>{"0,0 0,100 7", "5,5 5,95 3", "0,100 100,100 7", "5,95 95,95 3",
                                                 "100,100 100,0 7", "95,95 95,5 3", "100,0 0,0 7", "95,5 5,5 3"}));
    EXPECT_EQ(pointBlocks(),
              (std::vector<std::string>{"V2 5,95", "V3 95,95", "V4 95,5", "V1 5,5", "1 5,35.3"}));
    EXPECT_NE(drawing.drawing().blocks().find(ΕντολέςACAD::kPointBlockName), nullptr);
    EXPECT_EQ(services.acad().ACAD_App(), nullptr) << "released";
    EXPECT_TRUE(box.requests().empty());
}

TEST_F(CityBlockDrawing, RowsAddedSinceTheCalculationDrawTheLastSolution)
{
    OpenDrawing drawing{services.drawing};
    hands.typeSquare();
    press(*window, "calc");
    // Typed in the empty input row, this adds a fifth row to the axis table without a new
    // calculation, so the tables and the solution no longer have the same number of corners.
    hands.type(window->grdΣύμβολα(), 5, 1, "S5");
    ASSERT_EQ(window->grdΑξονες()->Rows(), 5);
    press(*window, "autocad");
    EXPECT_EQ(lines().size(), 8u);
    // The fourth axis still closes on S1 at (0,0); drawn from the tables it would have gone on to
    // the new, empty S5.
    EXPECT_EQ(lines()[6], "100,0 0,0 7");
}

}  // namespace
