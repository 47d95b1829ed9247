// Pixels of a painted grid: header cells, shaded cells, the selection picture, the
// focus rectangle, clipping of long texts, and scrolling to a far row.
//
// Geometry of a new grid with both headers and grid lines: column 0 is 32 pixels
// wide and every data column 64, every row 15 high, one pixel of grid line between
// them, drawing from (1, 1). So column 1 spans x 34 … 97, column 2 x 99 … 162, and
// row 1 spans y 17 … 31, row 2 y 33 … 47.

#include "grid/tabulon.h"

#include <QLineEdit>
#include <cstdlib>
#include <functional>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb White = 0xFFFFFF, Black = 0x000000, Grey = 0xC0C0C0;

struct CellCentre {
    int x, y;
};
constexpr CellCentre centre(int row, int col)
{
    return {34 + (col - 1) * 65 + 32, 17 + (row - 1) * 16 + 7};
}

class GridPixels : public testing::Test {
protected:
    tabulon grid;

    void SetUp() override
    {
        grid.resize(400, 300);
        grid.setRows(3);
        grid.show();
    }
    QImage picture() { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb pixel(int x, int y) { return picture().pixel(x, y) & 0xFFFFFF; }
    QRgb pixel(CellCentre c) { return pixel(c.x, c.y); }
    QScrollBar* bar(const char* name) { return grid.findChild<QScrollBar*>(QLatin1String(name)); }
};

} // namespace

TEST_F(GridPixels, SurfaceIsTheControlLessItsBorder)
{
    grid.show();
    EXPECT_EQ(grid.surfaceImage().size(), QSize(395, 295));
    EXPECT_EQ(grid.viewport()->geometry(), QRect(2, 2, 395, 295));
}

TEST_F(GridPixels, HeaderCellIsARaisedGreyButton)
{
    const QImage img = picture();
    EXPECT_EQ(img.pixel(60, 8) & 0xFFFFFF, Grey);   // the face of column 1's header
    EXPECT_EQ(img.pixel(34, 1) & 0xFFFFFF, White);  // lit top-left edge
    EXPECT_EQ(img.pixel(98, 16) & 0xFFFFFF, Black); // dark bottom-right edge, over the grid line
    EXPECT_EQ(img.pixel(10, 24) & 0xFFFFFF, Grey);  // the row header of row 1
}

TEST_F(GridPixels, FlatHeaderUsesTheHeaderColour)
{
    grid.setFixedStyle(tabulon::Flat);
    grid.setBackColorFixed(0x00FF00);
    EXPECT_EQ(pixel(60, 8), 0x00FF00u);
}

TEST_F(GridPixels, ShadedResultCellShowsItsColour)
{
    grid.setCellBackColor(2, 1, 0xE0E0E0);
    EXPECT_EQ(pixel(centre(1, 2)), 0xE0E0E0u);
    EXPECT_EQ(pixel(centre(2, 2)), White);
    grid.setCellBackColor(2, 2, 0x0000FF); // red in the low byte
    EXPECT_EQ(pixel(centre(2, 2)), 0xFF0000u);
}

TEST_F(GridPixels, SelectionIsInvertedAroundANormalAnchor)
{
    grid.setRow1(1);
    grid.setCol1(1);
    grid.setRow2(2);
    grid.setCol2(2);
    grid.setCellBackColor(2, 2, 0xE0E0E0);
    const QImage img = picture();
    auto at = [&](CellCentre c) { return img.pixel(c.x, c.y) & 0xFFFFFF; };
    EXPECT_EQ(at(centre(1, 1)), White); // the anchor
    EXPECT_EQ(at(centre(1, 2)), Black);
    EXPECT_EQ(at(centre(2, 1)), Black);
    EXPECT_EQ(at(centre(2, 2)), 0x1F1F1Fu);
    EXPECT_EQ(at(centre(3, 3)), White);
}

TEST_F(GridPixels, OneCellSelectionShowsNothing)
{
    EXPECT_FALSE(grid.BlockSelected());
    EXPECT_EQ(pixel(centre(1, 1)), White);
    EXPECT_EQ(pixel(centre(1, 2)), White);
}

TEST_F(GridPixels, FocusRectangleFollowsTheCurrentCell)
{
    // A dotted outline: the pixels of the cell's edge whose x + y is even are inverted.
    EXPECT_EQ(pixel(35, 17), Black);
    EXPECT_EQ(pixel(36, 17), White);
    grid.setRow(2);
    EXPECT_EQ(pixel(35, 17), White);
    EXPECT_EQ(pixel(35, 33), Black);
}

TEST_F(GridPixels, LongTextIsCutTwoPixelsInsideItsCell)
{
    grid.setCol(3); // keep the focus rectangle away
    grid.setTextMatrix(1, 1, QString(40, QLatin1Char('W')));
    grid.Refresh();
    const QImage img = picture();
    bool inked = false;
    for (int y = 17; y <= 31; ++y) {
        for (int x = 36; x <= 95; ++x)
            inked = inked || (img.pixel(x, y) & 0xFFFFFF) != White;
        for (int x : {96, 97, 99, 100, 130}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, White);
        }
    }
    EXPECT_TRUE(inked);
}

TEST_F(GridPixels, EmptyGridShowsHeadersOverTheBackground)
{
    grid.setRows(0);
    EXPECT_EQ(pixel(60, 8), Grey);
    EXPECT_EQ(pixel(60, 100), 0x808080u);
}

// The darkest pixel of a rectangle: the colour of a text drawn there.
static QRgb darkest(const QImage& img, const QRect& area)
{
    QRgb found = 0xFFFFFF;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < qGray(found))
                found = img.pixel(x, y) & 0xFFFFFF;
    return found;
}

TEST_F(GridPixels, DisabledGridKeepsReadableHeadersAndTheLookFollowsTheState)
{
    const QRect header(36, 3, 55, 10), data(36, 18, 55, 12);
    grid.setTextMatrix(0, 1, QStringLiteral("WWWW"));
    grid.setTextMatrix(1, 1, QStringLiteral("WWWW"));
    grid.Refresh();
    const QRgb headerText = darkest(picture(), header), dataText = darkest(picture(), data);
    ASSERT_LT(qGray(headerText), 96);
    ASSERT_LT(qGray(dataText), 96);

    grid.setEnabled(false);  // no Refresh asked for: the state change repaints
    EXPECT_EQ(darkest(picture(), header), headerText);
    EXPECT_GT(qGray(darkest(picture(), data)), qGray(dataText)) << "the data cells look disabled";
    grid.setRows(0);  // an empty, disabled grid still names its columns
    EXPECT_EQ(darkest(picture(), header), headerText);

    grid.setRows(1);
    grid.setTextMatrix(1, 1, QStringLiteral("WWWW"));
    grid.Refresh();
    grid.setEnabled(true);
    EXPECT_EQ(darkest(picture(), data), dataText);
}

TEST_F(GridPixels, ScrollBarsAppearOnlyWhenNeeded)
{
    EXPECT_TRUE(bar("scrVertical")->isHidden());
    EXPECT_TRUE(bar("scrHorizontal")->isHidden());
    grid.setRows(100);
    EXPECT_FALSE(bar("scrVertical")->isHidden());
    EXPECT_TRUE(bar("scrHorizontal")->isHidden());
    EXPECT_EQ(bar("scrVertical")->height(), 295);
    grid.setCols(20);
    EXPECT_FALSE(bar("scrHorizontal")->isHidden());
    EXPECT_EQ(bar("scrVertical")->height(), 295 - 18);
    EXPECT_EQ(bar("scrHorizontal")->width(), 395 - 18);
    EXPECT_EQ(bar("scrVertical")->maximum(), 100);
}

TEST_F(GridPixels, ScrollingToAFarRowDrawsItBelowTheHeader)
{
    grid.setAutoRedraw(false);
    grid.setRows(1000);
    for (qint32 r = 1; r <= 1000; ++r)
        grid.setTextMatrix(r, 1, QString::number(r));
    grid.setCellBackColor(2, 900, 0x0000FF);
    int scrolls = 0;
    QObject::connect(&grid, &tabulon::Scroll, [&] { ++scrolls; });

    bar("scrVertical")->setValue(900);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(grid.TopRow(), 900);
    EXPECT_EQ(pixel(centre(1, 2)), 0xFF0000u); // row 900 in the first data row's place
    EXPECT_EQ(pixel(centre(2, 2)), White);
    EXPECT_EQ(pixel(60, 8), Grey);             // the header row stays

    bar("scrVertical")->setValue(1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(pixel(centre(1, 2)), White);
}

TEST_F(GridPixels, ShrinkingBelowTheFirstVisibleRowRepaintsSafely)
{
    grid.setRows(500);
    bar("scrVertical")->setValue(450);
    grid.setRow(460);
    grid.setRows(5);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.Row(), 5);
    grid.setCellBackColor(1, 5, 0x0000FF);
    EXPECT_EQ(pixel(60, 24), 0xFF0000u);
}

TEST_F(GridPixels, BorderStylesOfFocusedAndUnfocusedGrids)
{
    struct Case {
        int style;
        QRgb outer, inner;
    };
    const Case cases[] = {
        {tabulon::Thick_Inset, 0x808080, 0x000000}, // the grid has the focus
        {tabulon::Etched, 0x808080, 0xFFFFFF},      // it has lost it
        {tabulon::Single, 0x000000, 0},             // inner: the control's own face
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.style);
        grid.setBorderStyle(tc.style);
        const QImage img = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, tc.outer);
        EXPECT_EQ(img.pixel(0, 150) & 0xFFFFFF, tc.outer);
        if (tc.style != tabulon::Single)
            EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, tc.inner);
        else
            EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, grid.palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    }
}

TEST_F(GridPixels, ScrollingKeepsTheTextTypedInAnOpenEditor)
{
    grid.setRows(100);
    grid.show();
    QStringList edits;
    QObject::connect(&grid, &tabulon::AfterEdit, [&](qint16& row, qint16& col, QString& value) {
        edits << QStringLiteral("%1 %2 %3").arg(row).arg(col).arg(value);
    });
    QTest::keyClick(&grid, Qt::Key_A);
    QCoreApplication::processEvents();
    auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_B);
    bar("scrVertical")->setValue(5);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("ab"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(edits, QStringList({"1 1 ab"}));
    EXPECT_EQ(grid.TopRow(), 5);
}

TEST_F(GridPixels, CheckBoxColumnShowsATickForOne)
{
    grid.setCol(3);
    grid.setColMask(2, 4);
    grid.setTextMatrix(1, 2, QStringLiteral("1"));
    grid.setTextMatrix(2, 2, QStringLiteral("0"));
    grid.Refresh();
    // The 15-pixel box of column 2 starts at x = 64 / 2 + 99 - 7 = 124, one pixel
    // below the cell's top; the tick crosses its middle.
    const QImage img = picture();
    EXPECT_EQ(img.pixel(131, 17 + 1 + 8) & 0xFFFFFF, Black);
    EXPECT_EQ(img.pixel(131, 33 + 1 + 8) & 0xFFFFFF, White);
    EXPECT_EQ(img.pixel(124, 18) & 0xFFFFFF, 0x808080u); // the box's sunken edge
}

// The box's four outer edges must stand out from the cell around it (some channel 48
// levels apart), whatever its colour; on the grey of the classic look the edges keep
// their classic colours.
TEST_F(GridPixels, CheckBoxEdgesShowOnEveryCellColour)
{
    grid.setCol(3);
    grid.setColMask(2, 4);
    auto standsOut = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) >= 48 || std::abs(qGreen(a) - qGreen(b)) >= 48
            || std::abs(qBlue(a) - qBlue(b)) >= 48;
    };
    // The box of row 1, column 2 starts at x 124, one pixel below the cell's top (y 18);
    // in a row 15 high it keeps inside the cell, so it is 14 pixels square: x 124 … 137,
    // y 18 … 31, clear of the grid line at y 32.
    const struct {
        const char* side;
        int x, y;
    } edges[] = {{"top", 131, 18}, {"bottom", 131, 31}, {"left", 124, 25}, {"right", 137, 25}};
    for (const QRgb cellColour : {0xFFFFFFu, 0xE0E0E0u, 0xC0C0C0u, 0x808080u, 0x606060u, 0x000000u, 0xFF00FFu}) {
        grid.setCellBackColor(2, 1, qint32(cellColour));
        const QImage img = picture();
        ASSERT_EQ(img.pixel(110, 24) & 0xFFFFFF, cellColour);
        for (const auto& e : edges)
            EXPECT_TRUE(standsOut(img.pixel(e.x, e.y), cellColour))
                << e.side << " edge on " << std::hex << cellColour;
    }
    grid.setCellBackColor(2, 1, 0xC0C0C0);
    const QImage classic = picture();
    EXPECT_EQ(classic.pixel(124, 25) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(classic.pixel(137, 25) & 0xFFFFFF, White);
    EXPECT_EQ(classic.pixel(131, 31) & 0xFFFFFF, White);
    // A row tall enough gets the full 15-pixel box.
    grid.setRowHeight(1, 20);
    EXPECT_EQ(pixel(138, 25), White);
    EXPECT_EQ(pixel(131, 32), White);
}

// A click in the vertical bar's trough moves the first visible row by the rows shown
// wholly, whatever size the grid has been given since it was made.
TEST_F(GridPixels, TroughClickMovesByThePageShown)
{
    grid.setRows(100);
    auto* vertical = bar("scrVertical");
    auto troughClick = [vertical] {
        QTest::mouseClick(vertical, Qt::LeftButton, {}, QPoint(vertical->width() / 2, vertical->height() - 30));
    };
    // Rows are 16 pixels apart from y 17: a surface 145 high shows rows 1 … 8 wholly
    // (row 8 ends at y 143), one 340 high rows 1 … 20 (row 20 ends at y 335).
    grid.resize(400, 150);
    troughClick();
    EXPECT_EQ(grid.TopRow(), 9);
    grid.resize(400, 345);
    troughClick();
    EXPECT_EQ(grid.TopRow(), 29);
    // Taller rows give a smaller page: rows 29 … 38 at 31 pixels apart.
    for (int r = 1; r <= 100; ++r)
        grid.setRowHeight(r, 30);
    troughClick();
    EXPECT_EQ(grid.TopRow(), 39);
}

// The horizontal page is the columns shown wholly left of the vertical bar; the
// vertical page leaves out a row hidden under the horizontal bar.
TEST_F(GridPixels, PageStepsFollowSizeAndColumnWidths)
{
    grid.setCols(20);
    const struct {
        const char* change;
        std::function<void()> apply;
        int pageCols, pageRows;
    } cases[] = {
        // Columns 65 pixels apart from x 34 on a surface 395 wide: 1 … 5 end by x 357.
        // Rows 16 apart from y 17 end above the horizontal bar (y 277) up to row 16.
        {"the fixture's grid", [] {}, 5, 16},
        {"rows added: the vertical bar shows too", [this] { grid.setRows(100); }, 5, 16},
        // 695 wide less the vertical bar: columns 1 … 9 end by x 617, column 10 at 682.
        {"widened", [this] { grid.resize(700, 300); }, 9, 16},
        // Every column 30 wide, the header too: from x 32, 31 apart; column 20 ends at
        // x 650, so the horizontal bar goes and row 17 (ending at y 287) shows wholly.
        {"narrower columns", [this] { grid.setColWidth(-1, 30); }, 20, 17},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.change);
        tc.apply();
        QCoreApplication::processEvents();
        EXPECT_EQ(bar("scrHorizontal")->pageStep(), tc.pageCols);
        EXPECT_EQ(bar("scrVertical")->pageStep(), tc.pageRows);
    }
}

// The data windows hide the row-header column: the data start at x = 1 and a black
// frame line runs down the left edge of the data block.
TEST_F(GridPixels, WithoutRowHeaderTheDataStartAtTheLeftEdge)
{
    grid.setRowHeader(false);
    grid.setCol(2);
    grid.setCellBackColor(1, 1, 0xE0E0E0);
    const QImage img = picture();
    EXPECT_EQ(img.pixel(1, 24) & 0xFFFFFF, Black);
    EXPECT_EQ(img.pixel(2, 24) & 0xFFFFFF, 0xE0E0E0u);
    EXPECT_EQ(img.pixel(64, 24) & 0xFFFFFF, 0xE0E0E0u);
    EXPECT_EQ(img.pixel(65, 24) & 0xFFFFFF, Grey); // the grid line
    EXPECT_EQ(img.pixel(97, 24) & 0xFFFFFF, White); // column 2
}

TEST_F(GridPixels, WithoutGridLinesTheCellsTouch)
{
    grid.setShowGrid(false);
    grid.setCol(3);
    grid.setCellBackColor(2, 1, 0xE0E0E0);
    // Column 1 now spans x 33 … 96 and column 2 starts at 97.
    EXPECT_EQ(pixel(96, 24), White);
    EXPECT_EQ(pixel(97, 24), 0xE0E0E0u);
}

TEST_F(GridPixels, FlatHeadersGetABlackFrame)
{
    grid.setCol(3);
    grid.setFixedStyle(tabulon::Flat);
    EXPECT_EQ(pixel(60, 17), Black); // along the top of the data block
    EXPECT_EQ(pixel(60, 1), Black);  // the box round the header strip
    EXPECT_EQ(pixel(60, 8), Grey);   // the header fill, BackColorFixed of a new grid
}

TEST_F(GridPixels, CellFontSizeCountsOnlyWithACellFontName)
{
    grid.setCol(3);
    grid.setTextMatrix(1, 1, QStringLiteral("Ab"));
    grid.Refresh();
    const QImage plain = picture();
    grid.setCellFontSize(1, 1, 14);
    EXPECT_EQ(picture(), plain);
    grid.setCellFontName(1, 1, grid.Font().family());
    EXPECT_NE(picture(), plain);
}

TEST_F(GridPixels, RightAlignedTextEndsTwoPixelsBeforeTheGridLine)
{
    grid.setCol(3);
    grid.setColAlign(1, 2);
    grid.setTextMatrix(1, 1, QStringLiteral("8"));
    grid.Refresh();
    const QImage img = picture();
    int rightmostInk = -1;
    for (int y = 17; y <= 31; ++y)
        for (int x = 34; x <= 97; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != White)
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_GE(rightmostInk, 90);
    EXPECT_LE(rightmostInk, 95);
}

TEST_F(GridPixels, ForeColorShowsAtTheNextRepaint)
{
    grid.setCol(3);
    grid.setTextMatrix(1, 1, QStringLiteral("M"));
    grid.Refresh();
    const QImage before = picture();
    grid.setForeColor(0x0000FF);
    EXPECT_EQ(picture(), before);
    grid.Refresh();
    EXPECT_NE(picture(), before);
}

TEST_F(GridPixels, TopRowPropertyOnlyStoresAndTheBarScrollsFromItsOwnValue)
{
    grid.setRows(100);
    const QImage before = picture();
    grid.setTopRow(5);
    EXPECT_EQ(picture(), before);
    bar("scrVertical")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.TopRow(), 2);
}

TEST_F(GridPixels, BarStaysWhileTheFirstVisibleRowIsNotTheFirst)
{
    grid.setRows(100);
    bar("scrVertical")->setValue(99);
    grid.Refresh();
    EXPECT_FALSE(bar("scrVertical")->isHidden());
}

TEST_F(GridPixels, SelectionKeepsItsLookAfterAScrollStep)
{
    grid.setRows(100);
    grid.setRow1(2);
    grid.setCol1(1);
    grid.setRow2(4);
    grid.setCol2(2);
    grid.Refresh();
    bar("scrVertical")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Rows 2 … 4 now stand in the first three data places; the anchor (2, 1) is normal.
    EXPECT_EQ(pixel(centre(1, 1)), White);
    EXPECT_EQ(pixel(centre(1, 2)), Black);
    EXPECT_EQ(pixel(centre(3, 2)), Black);
    EXPECT_EQ(pixel(centre(4, 2)), White);
}

TEST_F(GridPixels, EditorOpensOnePixelInsideTheCurrentCell)
{
    grid.setRow(2);
    grid.setCol(2);
    grid.setTextMatrix(2, 2, QStringLiteral("12.5"));
    QTest::keyClick(&grid, Qt::Key_Space); // opens the editor without typing
    auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(editor->isVisible());
    // Cell (2, 2) lies at (99, 33) of the surface, which lies at (2, 2) of the control.
    EXPECT_EQ(editor->geometry(), QRect(99 + 3, 33 + 2, 64 - 3, 15));
    EXPECT_EQ(editor->text(), QStringLiteral("12.5"));
}

TEST_F(GridPixels, ARepaintBatchPaintsOnceAtTheEndOfTheOutermost)
{
    const quint64 before = grid.RepaintCount();
    {
        const tabulon::RepaintBatch outer(grid);
        {
            const tabulon::RepaintBatch inner(grid);
            grid.setCellBackColor(1, 1, 0x0000FF);  // red, 0x00BBGGRR
            grid.setCellFontBold(2, 1, true);
            grid.Refresh();
        }
        EXPECT_TRUE(grid.InRepaintBatch());
        EXPECT_EQ(grid.RepaintCount(), before);
        EXPECT_EQ(pixel(centre(1, 1)), White) << "nothing painted inside the batch";
    }
    EXPECT_FALSE(grid.InRepaintBatch());
    EXPECT_EQ(grid.RepaintCount(), before + 1);
    EXPECT_EQ(pixel(centre(1, 1)), 0xFF0000u);
    {
        const tabulon::RepaintBatch nothingAsked(grid);
    }
    EXPECT_EQ(grid.RepaintCount(), before + 1);

    // A grid that goes while a batch is open leaves the batch nothing to do.
    auto* gone = new tabulon;
    const tabulon::RepaintBatch orphan(*gone);
    gone->setCellBackColor(0, 0, 0);
    delete gone;
}
