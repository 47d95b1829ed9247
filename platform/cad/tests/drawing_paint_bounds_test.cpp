// Drawings whose references multiply: blocks nested 31 deep, each inserting the next
// twice (2^30 placements in a few kilobytes), and a large block inserted many times.
// Their extents take one measure per block, a frame paints a bounded number of
// placements and batches a bounded number of lines, and the nesting checks of a read
// walk the block graph once.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "testing/peak_memory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drawing_paint_bounds_test {

using namespace cad;
using cad_testing::loadText;

namespace {

// A number as short as it reads back.
std::string boundsNumber(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string boundsBlock(const std::string& name, const std::string& body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n8\n0\n";
}

std::string boundsInsert(const std::string& name, double x, double y = 0.0)
{
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + boundsNumber(x) + "\n20\n" + boundsNumber(y) + "\n30\n0\n";
}

std::string boundsLine(double x1, double y1, double x2, double y2)
{
    return "0\nLINE\n8\n0\n10\n" + boundsNumber(x1) + "\n20\n" + boundsNumber(y1) + "\n30\n0\n11\n" +
           boundsNumber(x2) + "\n21\n" + boundsNumber(y2) + "\n31\n0\n";
}

std::string boundsFile(const std::string& blocks, const std::string& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// L0 is the line (0,0)-(1,1); Lk inserts L(k-1) twice, side by side (the second 2^(k-1)
// further along X, so that Lk spans 2^k) or stacked on the same place. The model holds
// one reference of the top block.
constexpr int kLevels = 31;

std::string doublingFile(bool sideBySide, const std::string& moreEntities = {})
{
    std::string blocks = boundsBlock("L0", boundsLine(0, 0, 1, 1));
    for (int k = 1; k < kLevels; ++k) {
        const std::string inner = "L" + std::to_string(k - 1);
        blocks += boundsBlock("L" + std::to_string(k),
                              boundsInsert(inner, 0) + boundsInsert(inner, sideBySide ? std::ldexp(1.0, k - 1) : 0));
    }
    return boundsFile(blocks, boundsInsert("L" + std::to_string(kLevels - 1), 0) + moreEntities);
}

struct Frame {
    PaintStats stats;
    QImage image;
};

// Paints the drawing as the window does, zoomed to its extents and then by `zoom`
// about the view's centre.
Frame paintOnce(Drawing& d, double zoom = 1.0)
{
    DrawingView view;
    view.resize(400, 300);
    view.setFrameBounds(cad_testing::boundsWithoutTimeGuard());
    view.setDrawing(&d);
    if (zoom != 1.0)
        view.zoomBy(zoom, QPointF(200, 150));
    QImage image = cad_testing::paintedImage(view);
    return {view.lastPaint(), std::move(image)};
}

// True when a pixel of the part of the image (all of it by default) is not the ground.
bool paintedAnything(const QImage& image, QRect part = {})
{
    if (part.isNull())
        part = image.rect();
    const QRgb ground = qRgb(33, 40, 48);
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (image.pixel(x, y) != ground)
                return true;
    return false;
}

}  // namespace

// The extents of 2^30 placements: each block measured once (31 measures), its box
// transformed for every reference; measured again only after a change, and then with
// the change in it. The box is known by hand: 2^30 long, one high.
TEST(PaintBounds, ExtentsOfNestedBlocksMeasureEachBlockOnce)
{
    Drawing d;
    dxf::LoadReport report;
    // The load measures the blocks too, to find content past the range of numbers.
    const std::uint64_t before = d.blocks().blockMeasures();
    ASSERT_TRUE(loadText(doublingFile(true), d, report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const Extents e = d.extents();
    EXPECT_EQ(e.minX, 0.0);
    EXPECT_EQ(e.minY, 0.0);
    EXPECT_EQ(e.maxX, std::ldexp(1.0, kLevels - 1));
    EXPECT_EQ(e.maxY, 1.0);
    EXPECT_EQ(d.blocks().blockMeasures() - before, static_cast<std::uint64_t>(kLevels));
    (void)d.extents();
    EXPECT_EQ(d.blocks().blockMeasures() - before, static_cast<std::uint64_t>(kLevels));

    // A change deep down reaches every block that holds it, however deep.
    auto& line = static_cast<LineEntity&>(*d.blocks().item("L0").item(0));
    line.setEndPoint({1, 5, 0});
    EXPECT_EQ(d.extents().maxY, 5.0);
    EXPECT_EQ(d.blocks().blockMeasures() - before, 2u * kLevels);
    // So do a reference added to a block and a new origin of a block.
    d.blocks().item("L29").addReference({0, -7, 0}, "L0", 1, 1, 1, 0);
    EXPECT_EQ(d.extents().minY, -7.0);
    d.blocks().item("L0").setOrigin({0, 2, 0});
    EXPECT_EQ(d.extents().minY, -9.0);
    EXPECT_EQ(d.extents().maxY, 3.0);
}

// A frame of 2^30 placements: side by side, the references below a pixel paint as
// dots and those outside the view not at all, so the frame is whole with few
// placements, zoomed out or in; stacked on one place, every placement shows, the
// frame stops at its bound and says so.
TEST(PaintBounds, NestedBlocksPaintABoundedNumberOfPlacements)
{
    const struct {
        const char* name;
        bool sideBySide;
        double zoom;
        bool cut;
    } cases[] = {{"side by side", true, 1.0, false},
                 {"side by side, zoomed in a millionfold", true, 1048576.0, false},
                 {"stacked", false, 1.0, true}};
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(doublingFile(c.sideBySide), d, report)) << report.error;
        const Frame frame = paintOnce(d, c.zoom);
        EXPECT_EQ(frame.stats.cut, c.cut) << c.name;
        EXPECT_LE(frame.stats.placements, kMaxPlacementsPerFrame) << c.name;
        EXPECT_LE(frame.stats.work, kMaxWorkPerFrame) << c.name;
        if (!c.cut) {
            EXPECT_LT(frame.stats.placements, 5000u) << c.name;
        }
        EXPECT_TRUE(paintedAnything(frame.image)) << c.name;
    }
}

// The model's own entities are painted whatever a reference asked: a line after the
// stacked references, which the bound cuts, still shows.
TEST(PaintBounds, AReferenceOverTheBoundLeavesTheModelsOwnEntitiesTheirShare)
{
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(doublingFile(false, boundsLine(2, 0, 2, 1)), d, report)) << report.error;
    DrawingView view;
    view.resize(400, 300);
    view.setFrameBounds(cad_testing::boundsWithoutTimeGuard());
    view.setDrawing(&d);
    const QImage image = cad_testing::paintedImage(view);
    EXPECT_TRUE(view.lastPaint().cut);
    EXPECT_NE(image.pixel(view.toScreen(2, 0.5).toPoint()), qRgb(33, 40, 48));
}

// A block of 10 000 lines inserted 10 000 times, side by side (10^8 lines, each
// reference a few pixels wide): the frame paints what its bound allows, the other
// references as their boxes, and never holds more lines waiting than its batch.
TEST(PaintBounds, ALargeBlockInsertedManyTimesBatchesBoundedLines)
{
    constexpr int kLines = 10000;
    constexpr int kReferences = 10000;
    std::string lines;
    for (int i = 0; i < kLines; ++i)
        lines += boundsLine(0, i / 1000.0, 9, i / 1000.0);
    std::string references;
    for (int j = 0; j < kReferences; ++j)
        references += boundsInsert("BIG", 10.0 * (j % 100), 10.0 * (j / 100));
    const std::string file = boundsFile(boundsBlock("BIG", lines), references);
    ASSERT_LT(file.size(), 1024u * 1024u);

    testing_support::PeakMemory memory;
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(file, d, report)) << report.error;
    const Frame frame = paintOnce(d);
    testing_support::expectPeakGrowthBelow(memory, 256LL * 1024 * 1024, "load and paint");
    EXPECT_TRUE(frame.stats.cut);
    EXPECT_LE(frame.stats.largestBatch, kMaxBatchedLines);
    EXPECT_LE(frame.stats.work, kMaxWorkPerFrame);
    EXPECT_GT(frame.stats.placements, 0u);
    // The references painted last, at the top, show as their boxes.
    EXPECT_TRUE(paintedAnything(frame.image, QRect(0, 0, 400, 40)));
}

// Levels of blocks where each block inserts every block of the level below: the
// checks of the read visit each block and reference a few times, where checking each
// new pair of blocks as it came walked the graph below it again.
TEST(PaintBounds, TheNestingChecksOfAReadWalkTheBlockGraphOnce)
{
    constexpr int kDepth = 30;
    constexpr int kWide = 8;
    std::string blocks;
    for (int level = kDepth - 1; level >= 0; --level)
        for (int i = 0; i < kWide; ++i) {
            std::string body = boundsLine(i, level, i + 1, level);
            if (level + 1 < kDepth)
                for (int j = 0; j < kWide; ++j)
                    body += boundsInsert("B" + std::to_string(level + 1) + "_" + std::to_string(j), 0);
            blocks += boundsBlock("B" + std::to_string(level) + "_" + std::to_string(i), body);
        }
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(boundsFile(blocks, boundsInsert("B0_0", 0)), d, report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const std::uint64_t graph = kDepth * kWide + (kDepth - 1) * kWide * kWide;  // blocks and references
    EXPECT_LE(d.blocks().nestingVisits(), 3 * graph);
    EXPECT_EQ(d.blocks().item("B0_0").count(), 1u + kWide);
    EXPECT_EQ(d.extents().maxY, kDepth - 1.0);
}

}  // namespace drawing_paint_bounds_test
