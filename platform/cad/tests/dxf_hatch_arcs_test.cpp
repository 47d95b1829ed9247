// Curved edges of hatch boundaries (arcs, elliptic arcs, polyline bulges) stay curves
// in the model, a few numbers each: they load, save and load again as they were, an
// independent reader audits the file without a fix, and they are drawn with as many
// chords as the pixels they cover need.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/peer_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace dxf_hatch_arcs_test {

using namespace cad;
using cad_testing::hatchesOf;
using cad_testing::loadText;

namespace {

// A hatch of four paths:
// 1. a clockwise arc about (5,0) of radius 5 from (0,0) over the top to (10,0), and
//    a line back;
// 2. a polyline path from (20,0) to (30,0) with bulge 1, the half circle about (25,0)
//    below them, and back;
// 3. an elliptic arc about (50,0), major axis 10 along X, minor 5, over the top from
//    (60,0) to (40,0), and a line back;
// 4. a whole circle about (80,0) of radius 2.
const char* const kCurvedHatch =
    "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n4\n"
    "92\n1\n93\n2\n72\n2\n10\n5\n20\n0\n40\n5\n50\n180\n51\n360\n73\n0\n72\n1\n10\n10\n20\n0\n11\n0\n21\n0\n97\n0\n"
    "92\n2\n72\n1\n73\n1\n93\n2\n10\n20\n20\n0\n42\n1\n10\n30\n20\n0\n97\n0\n"
    "92\n0\n93\n2\n72\n3\n10\n50\n20\n0\n11\n10\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n"
    "72\n1\n10\n40\n20\n0\n11\n60\n21\n0\n97\n0\n"
    "92\n0\n93\n1\n72\n2\n10\n80\n20\n0\n40\n2\n50\n0\n51\n360\n73\n1\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n";

const Hatch* onlyHatch(const Drawing& d)
{
    const Hatch* found = nullptr;
    d.modelSpace().forEach([&](const Entity& e) {
        if (e.kind() == EntityKind::Hatch)
            found = static_cast<const Hatch*>(&e);
    });
    return found;
}

void expectSameCurves(const Hatch& a, const Hatch& b)
{
    ASSERT_EQ(a.loops().size(), b.loops().size());
    for (std::size_t i = 0; i < a.loops().size(); ++i) {
        const HatchLoop& x = a.loops()[i];
        const HatchLoop& y = b.loops()[i];
        EXPECT_EQ(x.vertices.size(), y.vertices.size()) << i;
        ASSERT_EQ(x.curves.size(), y.curves.size()) << i;
        for (std::size_t k = 0; k < x.curves.size(); ++k) {
            const HatchCurve& p = x.curves[k];
            const HatchCurve& q = y.curves[k];
            EXPECT_EQ(p.from, q.from) << i;
            EXPECT_EQ(p.centre, q.centre) << i;
            EXPECT_EQ(p.majorX, q.majorX) << i;
            EXPECT_EQ(p.majorY, q.majorY) << i;
            EXPECT_EQ(p.ratio, q.ratio) << i;
            EXPECT_EQ(p.start, q.start) << i;
            EXPECT_EQ(p.end, q.end) << i;
            EXPECT_EQ(p.ccw, q.ccw) << i;
            EXPECT_EQ(p.circular, q.circular) << i;
        }
    }
}

}  // namespace

// Each curved edge is one curve of the model; the box of the hatch is that of the
// curves' own runs (found by hand from the shapes above); a save and a load give the
// same curves, and ezdxf's auditor finds nothing to fix in the file.
TEST(HatchArcs, CurvedEdgesStayCurvesThroughSaveAndLoad)
{
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(cad_testing::entitiesFile(kCurvedHatch), d, report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const Hatch* hatch = onlyHatch(d);
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->loops().size(), 4u);
    const std::size_t vertices[] = {2, 2, 2, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hatch->loops()[i].vertices.size(), vertices[i]) << i;
        EXPECT_EQ(hatch->loops()[i].curves.size(), 1u) << i;
    }
    const HatchCurve& bulge = hatch->loops()[1].curves[0];
    EXPECT_NEAR(bulge.centre.x, 25.0, 1e-12);
    EXPECT_NEAR(bulge.centre.y, 0.0, 1e-12);
    EXPECT_NEAR(bulge.radius(), 5.0, 1e-12);
    EXPECT_FALSE(hatch->loops()[2].curves[0].circular);
    const Extents box = hatch->extents();
    EXPECT_NEAR(box.minX, 0.0, 1e-12);
    EXPECT_NEAR(box.maxX, 82.0, 1e-12);
    EXPECT_NEAR(box.minY, -5.0, 1e-12);
    EXPECT_NEAR(box.maxY, 5.0, 1e-12);

    QTemporaryDir dir;
    const QString path = dir.filePath("curves.dxf");
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;
    Drawing again;
    dxf::LoadReport second;
    ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), second)) << second.error;
    EXPECT_TRUE(second.dropped.empty()) << dxf::droppedSummary(second);
    ASSERT_NE(onlyHatch(again), nullptr);
    expectSameCurves(*hatch, *onlyHatch(again));

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    const QJsonObject& r = peer.result;
    ASSERT_FALSE(r.contains("refused")) << r.value("refused").toString().toStdString();
    EXPECT_TRUE(r.value("errors").toArray().isEmpty());
    EXPECT_TRUE(r.value("fixes").toArray().isEmpty());
    EXPECT_TRUE(r.value("entities").toArray().contains(QStringLiteral("HATCH")));
}

namespace {

// Round fills and round holes as files write them: a disc of radius 5 (an arc edge
// from 0° to 360°), an ellipse of axes 8 and 4 (an elliptic edge from 0° to 360°),
// the same from 90° to 450°, and a 50 × 50 square with a round hole of radius 10.
const char* const kRoundHatches =
    "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
    "92\n1\n93\n1\n72\n2\n10\n0\n20\n0\n40\n5\n50\n0\n51\n360\n73\n1\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n"
    "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
    "92\n1\n93\n1\n72\n3\n10\n30\n20\n0\n11\n8\n21\n0\n40\n0.5\n50\n0\n51\n360\n73\n1\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n"
    "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
    "92\n1\n93\n1\n72\n3\n10\n60\n20\n0\n11\n8\n21\n0\n40\n0.5\n50\n90\n51\n450\n73\n1\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n"
    "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
    "92\n3\n72\n0\n73\n1\n93\n4\n10\n100\n20\n0\n10\n150\n20\n0\n10\n150\n20\n50\n10\n100\n20\n50\n97\n0\n"
    "92\n0\n93\n1\n72\n2\n10\n125\n20\n25\n40\n10\n50\n0\n51\n360\n73\n1\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n";

// The areas ezdxf's path tools find inside each boundary path of each hatch.
std::vector<std::vector<double>> peerPathAreas(const QJsonObject& reading)
{
    std::vector<std::vector<double>> areas;
    for (const QJsonValue hatch : reading.value("hatches").toArray()) {
        areas.emplace_back();
        for (const QJsonValue area : hatch.toObject().value("path_areas").toArray())
            areas.back().push_back(area.toDouble());
    }
    return areas;
}

// Hatches without expected areas are not measured: ezdxf's own path tools take an
// elliptic edge from 90° to 450° for an empty one, in any file.
void expectAreas(const std::vector<std::vector<double>>& found, const std::vector<std::vector<double>>& expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (expected[i].empty())
            continue;
        ASSERT_EQ(found[i].size(), expected[i].size()) << i;
        for (std::size_t k = 0; k < found[i].size(); ++k)
            EXPECT_NEAR(found[i][k], expected[i][k], 1e-3 * expected[i][k]) << i << " " << k;
    }
}

}  // namespace

// A whole circle or ellipse of a boundary keeps the angles its file gives it, through
// a save in place and through a turn of the hatch: other programs fill the disc, the
// ellipse and the square around its hole (areas π·5², π·8·4, 50² and π·10²; ezdxf's
// outline of a circle runs a little outside it), not empty arcs; the program still
// draws them whole.
TEST(HatchArcs, WholeCirclesAndEllipsesKeepTheirTurnThroughASave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("round.dxf");
    testing_support::writeFile(path, QByteArray::fromStdString(cad_testing::entitiesFile(kRoundHatches)));
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(d, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;

    Drawing again;
    ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), report)) << report.error;
    const std::vector<const Hatch*> hatches = hatchesOf(again);
    ASSERT_EQ(hatches.size(), 4u);
    const struct {
        std::size_t hatch, loop;
        double start, end;
    } turns[] = {{0, 0, 0, 360}, {1, 0, 0, 360}, {2, 0, 90, 450}, {3, 1, 0, 360}};
    for (const auto& t : turns) {
        ASSERT_EQ(hatches[t.hatch]->loops().size(), t.loop + 1) << t.hatch;
        const HatchCurve& c = hatches[t.hatch]->loops()[t.loop].curves.at(0);
        EXPECT_EQ(c.start, t.start) << t.hatch;
        EXPECT_EQ(c.end, t.end) << t.hatch;
        EXPECT_EQ(c.sweep(), 360.0) << t.hatch;
    }
    const std::vector<std::vector<double>> areas = {{25 * M_PI}, {32 * M_PI}, {}, {2500, 100 * M_PI}};

    // Turned by 10°, the disc runs from 10° to 370°.
    const_cast<Hatch*>(hatches[0])->rotate({0, 0, 0}, 10 * M_PI / 180);
    const HatchCurve& turned = hatches[0]->loops()[0].curves[0];
    EXPECT_NEAR(turned.start, 10, 1e-12);
    EXPECT_NEAR(turned.end, 370, 1e-12);
    const QString turnedPath = dir.filePath("turned.dxf");
    ASSERT_TRUE(cad_testing::saveFile(again, turnedPath.toStdString(), &error)) << error;

    for (const QString& saved : {path, turnedPath}) {
        const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(saved);
        if (!peer.skip.empty())
            GTEST_SKIP() << peer.skip;
        EXPECT_TRUE(cad_testing::readCleanly(peer.result));
        expectAreas(peerPathAreas(peer.result), areas);
    }
}

// A boundary of 20 000 arc edges keeps 20 000 curves, not points along each; drawn
// small, each takes one chord, and drawn large the loop stays within its bound.
TEST(HatchArcs, ManyArcEdgesCostAFewNumbersEach)
{
    constexpr int kArcs = 20000;
    std::string edges;
    for (int i = 0; i < kArcs; ++i)
        edges += "72\n2\n10\n" + std::to_string(i) + ".5\n20\n0\n40\n0.5\n50\n180\n51\n360\n73\n0\n";
    const std::string hatch = "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n" + std::to_string(kArcs + 1) +
                              "\n" + edges + "72\n1\n10\n" + std::to_string(kArcs) +
                              "\n20\n0\n11\n0\n21\n0\n97\n0\n75\n0\n76\n1\n98\n0\n";
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(cad_testing::entitiesFile(hatch), d, report)) << report.error;
    const Hatch* h = onlyHatch(d);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->loops().size(), 1u);
    const HatchLoop& loop = h->loops()[0];
    EXPECT_EQ(loop.vertices.size(), kArcs + 1u);
    EXPECT_EQ(loop.curves.size(), static_cast<std::size_t>(kArcs));
    // 20 000 units across 400 pixels: a chord is 0.02 pixel off the true arc.
    EXPECT_EQ(loopOutline(loop, 0.25 * kArcs / 400.0, 1000000).size(), kArcs + 1u);
    EXPECT_LE(loopOutline(loop, 1e-9, 50000).size(), 50000u);
}

// Chords follow the curve within the tolerance and are not needlessly many: each
// stands more than a quarter of the tolerance off the arc (a circle's sagitta is
// r (1 - cos(a / 2)) over the angle a), whatever the radius.
TEST(HatchArcs, ChordsStayWithinTheTolerance)
{
    for (const double radius : {0.3, 1.0, 100.0, 1e5}) {
        HatchLoop loop;
        HatchCurve quarter;
        quarter.majorX = radius;
        quarter.start = 0;
        quarter.end = 90;
        loop.vertices = {quarter.startPoint(), {0, 0, 0}};
        loop.curves = {quarter};
        const double tolerance = 0.25;
        const std::vector<Point3> points = loopOutline(loop, tolerance, 1000000);
        ASSERT_GE(points.size(), 2u);
        const std::size_t chords = points.size() - 1;  // the last point is the line's
        const double sagitta = radius * (1 - std::cos(M_PI / 2 / static_cast<double>(chords) / 2));
        EXPECT_LE(sagitta, tolerance) << radius;
        if (chords > 1) {
            EXPECT_GT(sagitta, tolerance / 4) << radius;
        }
        for (std::size_t i = 0; i < chords; ++i)
            EXPECT_NEAR(std::hypot(points[i].x, points[i].y), radius, 1e-9 * radius) << radius;
    }
}

// A solid disc in a block inserted mirrored (X scale -1) lands on the other side of
// the reference: its inside is filled there, and nothing is where the block has it.
TEST(HatchArcs, ACurvedHatchInAMirroredReferenceIsFilledWhereItLands)
{
    Drawing d;
    Block& disc = d.blocks().add("DISC", {});
    Hatch& h = disc.addHatch(1, "SOLID", false);
    Entity& outline = disc.addCircle({10, 0, 0}, 5);
    h.appendOuterLoop({&outline});
    outline.erase();
    h.setColor(1);
    d.modelSpace().addPoint({-20, -10, 0});
    d.modelSpace().addPoint({20, 10, 0});
    d.modelSpace().addReference({0, 0, 0}, "DISC", -1, 1, 1, 0);
    DrawingView view;
    view.resize(400, 300);
    view.setDrawing(&d);
    const QImage image = cad_testing::paintedImage(view);
    const QRgb ground = qRgb(33, 40, 48);
    EXPECT_NE(image.pixel(view.toScreen(-10, 0).toPoint()), ground);
    EXPECT_NE(image.pixel(view.toScreen(-12.5, 2.5).toPoint()), ground);
    EXPECT_EQ(image.pixel(view.toScreen(10, 0).toPoint()), ground);
    EXPECT_EQ(image.pixel(view.toScreen(-14.5, 4.5).toPoint()), ground);  // outside the disc's edge
}

}  // namespace dxf_hatch_arcs_test
