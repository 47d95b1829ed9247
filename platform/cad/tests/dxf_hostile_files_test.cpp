// Damaged and hostile drawing files: each gives a message or a report, the program
// goes on, and memory stays within a bound that the test measures.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "testing/peak_memory.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace dxf_hostile_files_test {

using namespace cad;
using cad_testing::loadText;

namespace {

constexpr long long kMemoryBound = 256LL * 1024 * 1024;

std::string entities(const std::string& body) { return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"; }

std::string block(const std::string& name, const std::string& body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n8\n0\n";
}

std::string insert(const std::string& name, double x = 1.0)
{
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n";
}

std::string line(double x) { return "0\nLINE\n8\n0\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n11\n" +
                                    std::to_string(x + 1) + "\n21\n1\n31\n0\n"; }

// Everything that walks references: the extents, a window selection's boxes and the
// painting of a frame.
void walkEverything(Drawing& d)
{
    const Extents e = d.extents();
    EXPECT_FALSE(e.isEmpty());
    EXPECT_TRUE(std::isfinite(e.minX) && std::isfinite(e.maxX));
    DrawingView view;
    view.resize(400, 300);
    view.setDrawing(&d);
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    view.render(painter);
}

std::string summary(const dxf::LoadReport& r) { return dxf::droppedSummary(r); }

}  // namespace

// Blocks that insert each other, or themselves: the reference that would close the
// cycle is left out and reported; what remains is walked without end.
TEST(HostileDxf, BlocksThatInsertEachOtherAreRefusedAtLoad)
{
    const std::string file = "0\nSECTION\n2\nBLOCKS\n" + block("A", line(0) + insert("B")) +
                             block("B", line(5) + insert("A")) + block("C", insert("C")) +
                             "0\nENDSEC\n" + entities(insert("A") + insert("B", 20) + insert("C", 40)).substr(0);
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(file, d, report)) << report.error;
    EXPECT_EQ(d.modelSpace().count(), 3u);
    EXPECT_EQ(report.dropped.size(), 2u) << summary(report);
    EXPECT_NE(summary(report).find("Κυκλική αναφορά"), std::string::npos) << summary(report);
    EXPECT_NE(summary(report).find("τον εαυτό του"), std::string::npos) << summary(report);
    EXPECT_EQ(d.blocks().item("A").count(), 2u);
    EXPECT_EQ(d.blocks().item("B").count(), 1u) << "B's reference of A is left out";
    walkEverything(d);
}

// How deep references nest below a container, counted without a bound of its own
// (the files here hold no cycles the model would let through).
int deepestNesting(const Drawing& d, const EntityContainer& container)
{
    int deepest = 0;
    container.forEach([&](const Entity& e) {
        if (e.kind() == EntityKind::BlockReference)
            if (const Block* b = d.blocks().find(static_cast<const BlockReference&>(e).name()))
                deepest = std::max(deepest, 1 + deepestNesting(d, *b));
    });
    return deepest;
}

// A chain of blocks 100 deep, defined from either end: wherever a reference would
// make references nest deeper than 32, it is left out and reported, which cuts the
// chain into pieces of 32 at most, counted from the top whatever the order of the
// definitions.
TEST(HostileDxf, ReferencesNestNoDeeperThanTheBound)
{
    for (const bool topFirst : {true, false}) {
        std::string blocks;
        for (int i = 0; i < 100; ++i) {
            const int k = topFirst ? i : 99 - i;
            blocks += block("B" + std::to_string(k), line(k) + (k < 99 ? insert("B" + std::to_string(k + 1)) : ""));
        }
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText("0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + entities(insert("B0")), d, report));
        EXPECT_EQ(report.dropped.size(), 3u) << summary(report);
        EXPECT_NE(summary(report).find("βαθύτερα από 32"), std::string::npos) << summary(report);
        EXPECT_LE(deepestNesting(d, d.modelSpace()), kMaxBlockNesting);
        for (std::size_t i = 0; i < d.blocks().count(); ++i)
            EXPECT_LT(deepestNesting(d, d.blocks().item(i)), kMaxBlockNesting);
        walkEverything(d);
        // The model's reference at x = 1 places block k's line (k to k+1 in the block)
        // k + 1 further: 32 blocks down to B31.
        EXPECT_EQ(d.extents().maxX, 2.0 * 31 + 2);
    }
}

// A 90-byte file whose polyline and spline claim half a billion vertices and knots:
// the library, which would set memory aside for them, never sees them.
TEST(HostileDxf, HugeCountsInASmallFileCostNoMemory)
{
    const std::string huge = "500000000";
    const std::string cases[] = {
        entities("0\nLWPOLYLINE\n90\n" + huge + "\n10\n0\n20\n0\n"),
        entities("0\nSPLINE\n72\n" + huge + "\n73\n" + huge + "\n74\n" + huge + "\n"),
        entities("0\nLEADER\n76\n" + huge + "\n"),
        entities("0\nHATCH\n2\nSOLID\n70\n1\n91\n" + huge + "\n92\n2\n93\n" + huge + "\n10\n0\n20\n0\n"),
        // Where the reader does not read entities at all.
        "0\nSECTION\n2\nTABLES\n0\nLWPOLYLINE\n90\n" + huge + "\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
        "0\nSPLINE\n73\n" + huge + "\n0\nENDSEC\n0\nEOF\n",
    };
    for (const std::string& file : cases) {
        testing_support::PeakMemory memory;
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(file, d, report)) << file;
        testing_support::expectPeakGrowthBelow(memory, kMemoryBound, file);
    }
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(cases[0], d, report));
    EXPECT_EQ(report.dropped["LWPOLYLINE"], 1);
}

// Numbers that are not what their group code stands for (a colour of 1e300, a flag
// past the range of its type, a coordinate past the largest double) are refused as bad
// values: reported, the entity kept with the default.
TEST(HostileDxf, ValuesOutOfTheirTypesRangeAreRefused)
{
    const struct {
        const char* name;
        std::string file;
        std::size_t kept;
    } cases[] = {
        {"colour of a line", entities("0\nLINE\n8\n0\n62\n1e300\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"), 1},
        {"colour of a reference", entities("0\nINSERT\n8\n0\n62\n1e300\n2\nA\n10\n0\n20\n0\n30\n0\n"), 1},
        {"columns of a reference", entities("0\nINSERT\n8\n0\n70\n99999999999\n2\nA\n10\n0\n20\n0\n30\n0\n"), 1},
        {"mode of an attribute definition",
         entities("0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nv\n2\nTAG\n3\nP\n70\n1e300\n"), 1},
        {"alignment of a text", entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nt\n72\n-1e300\n"), 1},
        {"coordinate past the largest double",
         entities("0\nPOINT\n8\n0\n10\n1e999\n20\n0\n30\n0\n"), 1},
        {"point mode of the header", "0\nSECTION\n2\nHEADER\n9\n$PDMODE\n70\n1e300\n0\nENDSEC\n" + entities(""), 0},
        {"colour of a layer",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL\n70\n0\n62\n1e300\n0\nENDTAB\n0\nENDSEC\n" +
             entities(""),
         0},
        {"boundary count of a hatch",
         entities("0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1e300\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n"
                  "10\n0\n20\n1\n97\n0\n75\n0\n76\n1\n98\n0\n"),
         1},
    };
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(c.file, d, report)) << c.name << ": " << report.error;
        EXPECT_EQ(d.modelSpace().count(), c.kept) << c.name << ": " << summary(report);
        EXPECT_NE(summary(report).find("μη έγκυρες τιμές (κωδικός"), std::string::npos) << c.name << ": "
                                                                                        << summary(report);
        if (c.kept) {
            EXPECT_EQ(d.modelSpace().item(0)->color(), kColorByLayer) << c.name;
        }
    }
    // A group code that is no whole number is no DXF file at all.
    Drawing d;
    dxf::LoadReport report;
    EXPECT_FALSE(loadText("0\nSECTION\n2\nENTITIES\n1e3\nX\n0\nENDSEC\n0\nEOF\n", d, report));
    EXPECT_FALSE(report.error.empty());
}

// A reference scaled 1e300 of a block holding a reference scaled 1e300 places its
// content past the largest double, beside an ordinary line. That content is left out
// of the extents and noted at load: zoom to extents shows the line across the view.
// References and circles a command adds later, in the model or in a block, cannot make
// the extents infinite either.
TEST(HostileDxf, ContentPastTheRangeOfNumbersIsLeftOutOfTheExtents)
{
    const std::string scaled = "41\n1e300\n42\n1e300\n";
    const std::string file = "0\nSECTION\n2\nBLOCKS\n" + block("A", "0\nINSERT\n8\n0\n2\nB\n" + scaled) +
                             block("B", line(0)) + "0\nENDSEC\n" +
                             entities("0\nINSERT\n8\n0\n2\nA\n" + scaled +
                                      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n");
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(file, d, report)) << report.error;
    ASSERT_EQ(d.modelSpace().count(), 2u);
    ASSERT_EQ(report.dropped.size(), 1u) << summary(report);
    EXPECT_NE(summary(report).find("εύρος των αριθμών"), std::string::npos) << summary(report);
    EXPECT_EQ(report.dropped.begin()->second, 1) << "the model's reference; the block's own places B within range";

    // The line and the reference's insertion point, both at the origin.
    const Extents e = d.extents();
    EXPECT_EQ(e.minX, 0.0);
    EXPECT_EQ(e.maxX, 10.0);
    EXPECT_EQ(e.minY, 0.0);
    EXPECT_EQ(e.maxY, 0.0);
    DrawingView view;
    view.resize(400, 300);
    view.setDrawing(&d);
    const QImage image = cad_testing::paintedImage(view);
    const QRgb ground = image.pixel(200, 20);
    for (const int x : {30, 200, 370})
        EXPECT_NE(image.pixel(x, 150), ground) << "the line across the middle of the view, at x " << x;

    d.modelSpace().insertBlock({5, 5, 0}, "A", 1e300, 1e300, 1.0, 0.0);
    Block& c = d.blocks().add("C", {});
    c.addCircle({1.5e308, 0, 0}, 1e308);
    c.addLine({0, -3, 0}, {1, -3, 0});
    d.modelSpace().insertBlock({0, 0, 0}, "C", 1.0, 1.0, 1.0, 0.0);
    d.modelSpace().addCircle({0, 1.5e308, 0}, 1e308);
    const Extents after = d.extents();
    EXPECT_EQ(after.minX, 0.0);
    EXPECT_EQ(after.maxX, 10.0);
    EXPECT_EQ(after.minY, -3.0);
    EXPECT_EQ(after.maxY, 5.0);
    EXPECT_EQ(d.entitiesBeyondRange(), 4u) << "two references of A, a circle in C and one in the model";
}

// A block definition the drawing refuses is reported, and its content goes with it:
// nothing of it lands in the model space.
TEST(HostileDxf, TheContentOfARefusedBlockIsLeftOutWithIt)
{
    for (const std::string& name : {std::string("A<B"), std::string("A|B")}) {
        const std::string file = "0\nSECTION\n2\nBLOCKS\n" + block(name, line(0) + line(5)) + "0\nENDSEC\n" +
                                 entities(line(20));
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(file, d, report)) << report.error;
        EXPECT_EQ(d.modelSpace().count(), 1u) << name << ": only the model's own line";
        EXPECT_NE(summary(report).find(name), std::string::npos) << summary(report);
    }
}

}  // namespace dxf_hostile_files_test
