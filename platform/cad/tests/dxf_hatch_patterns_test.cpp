// Hatch patterns as drawing files hold them: the definition lines other programs draw a
// hatch with, and its style, come back from a save as the file gave them; a hatch the
// program makes is written with the lines of what its pattern's name stands for.

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/peer_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace dxf_hatch_patterns_test {

using namespace cad;
using cad_testing::hatchesOf;

namespace {

// A 10 × 10 square at (x, 0) as a polyline path, filled with a pattern.
std::string patternHatch(int x, const std::string& name, const std::string& tail)
{
    const std::string left = std::to_string(x);
    const std::string right = std::to_string(x + 10);
    return "0\nHATCH\n8\n0\n2\n" + name + "\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n" + left +
           "\n20\n0\n10\n" + right + "\n20\n0\n10\n" + right + "\n20\n10\n10\n" + left + "\n20\n10\n97\n0\n" + tail;
}

struct Pattern {
    std::string name;
    int style, type;
    double scale, angle;
    std::vector<HatchPatternLine> lines;
};

// Four hatches of other programs: ANSI31 filling only the outermost area; ANSI37 at
// scale 2 and 30° (its two families at 75° and 165°); NET filling everything within
// the outer boundary; and a pattern of the file's own of dashed lines.
const std::vector<Pattern> kFilePatterns = {
    {"ANSI31", 1, 1, 1, 0, {{45, 0, 0, -2.2450640303, 2.2450640303, {}}}},
    {"ANSI37", 0, 1, 2, 30,
     {{75, 0, 0, -6.133628997, 1.6435009364, {}}, {165, 0, 0, -1.6435009364, -6.133628997, {}}}},
    {"NET", 2, 1, 1, 0, {{0, 0, 0, 0, 3.175, {}}, {90, 0, 0, -3.175, 0, {}}}},
    {"ΔΙΚΟ", 1, 2, 1, 0, {{0, 1, 2, 0, 5, {3, -2}}, {90, 0, 0, -4, 0, {1, -0.5}}}},
};

std::string number(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Pattern lines as the tests compare them.
std::string text(const std::vector<HatchPatternLine>& lines)
{
    std::string out;
    for (const HatchPatternLine& l : lines) {
        out += number(l.angle) + " (" + number(l.baseX) + ", " + number(l.baseY) + ") (" + number(l.offsetX) + ", " +
               number(l.offsetY) + ")";
        for (const double dash : l.dashes)
            out += " " + number(dash);
        out += "\n";
    }
    return out;
}

std::string hatchPairs(const Pattern& p)
{
    std::string tail = "75\n" + std::to_string(p.style) + "\n76\n" + std::to_string(p.type) + "\n52\n" +
                       number(p.angle) + "\n41\n" + number(p.scale) + "\n77\n0\n78\n" +
                       std::to_string(p.lines.size()) + "\n";
    for (const HatchPatternLine& l : p.lines) {
        tail += "53\n" + number(l.angle) + "\n43\n" + number(l.baseX) + "\n44\n" + number(l.baseY) + "\n45\n" +
                number(l.offsetX) + "\n46\n" + number(l.offsetY) + "\n79\n" + std::to_string(l.dashes.size()) + "\n";
        for (const double dash : l.dashes)
            tail += "49\n" + number(dash) + "\n";
    }
    return tail + "98\n0\n";
}

// The lines ezdxf reads for a hatch are the expected ones, to the digits written.
void expectPeerLines(const QJsonObject& hatch, const std::vector<HatchPatternLine>& lines, const std::string& name)
{
    const QJsonArray read = hatch.value("lines").toArray();
    ASSERT_EQ(read.size(), static_cast<qsizetype>(lines.size())) << name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QJsonObject l = read.at(static_cast<qsizetype>(i)).toObject();
        const HatchPatternLine& e = lines[i];
        EXPECT_NEAR(l.value("angle").toDouble(), e.angle, 1e-9) << name << " " << i;
        EXPECT_NEAR(l.value("base").toArray().at(0).toDouble(), e.baseX, 1e-9) << name << " " << i;
        EXPECT_NEAR(l.value("base").toArray().at(1).toDouble(), e.baseY, 1e-9) << name << " " << i;
        EXPECT_NEAR(l.value("offset").toArray().at(0).toDouble(), e.offsetX, 1e-9) << name << " " << i;
        EXPECT_NEAR(l.value("offset").toArray().at(1).toDouble(), e.offsetY, 1e-9) << name << " " << i;
        const QJsonArray dashes = l.value("dashes").toArray();
        ASSERT_EQ(dashes.size(), static_cast<qsizetype>(e.dashes.size())) << name << " " << i;
        for (std::size_t k = 0; k < e.dashes.size(); ++k)
            EXPECT_NEAR(dashes.at(static_cast<qsizetype>(k)).toDouble(), e.dashes[k], 1e-9) << name << " " << i;
    }
}

// What dxflib's own reader finds in a file: hatches, their loops and their edges.
class HatchCounter : public DL_CreationAdapter {
public:
    void addHatch(const DL_HatchData& data) override { hatches.push_back({data.pattern, 0, 0}); }
    void addHatchLoop(const DL_HatchLoopData&) override
    {
        if (!hatches.empty())
            ++hatches.back().loops;
    }
    void addHatchEdge(const DL_HatchEdgeData&) override
    {
        if (!hatches.empty())
            ++hatches.back().edges;
    }
    struct Found {
        std::string pattern;
        int loops, edges;
    };
    std::vector<Found> hatches;
};

}  // namespace

// Pattern hatches of another program load with nothing reported and keep their
// pattern lines and style through a save in place: ezdxf then reads the lines, the
// style, the scale and the angle the file gave, and dxflib's own reader takes every
// hatch with its loop and edges. A second save writes the same bytes.
TEST(HatchPatterns, DefinitionLinesAndStyleComeBackFromASaveInPlace)
{
    std::string entities;
    for (std::size_t i = 0; i < kFilePatterns.size(); ++i)
        entities += patternHatch(20 * static_cast<int>(i), kFilePatterns[i].name, hatchPairs(kFilePatterns[i]));
    QTemporaryDir dir;
    const QString path = dir.filePath("patterns.dxf");
    testing_support::writeFile(path, QByteArray::fromStdString(cad_testing::entitiesFile(entities)));

    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(d, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const std::vector<const Hatch*> hatches = hatchesOf(d);
    ASSERT_EQ(hatches.size(), kFilePatterns.size());
    for (std::size_t i = 0; i < hatches.size(); ++i) {
        const Pattern& expected = kFilePatterns[i];
        const HatchPattern& kept = hatches[i]->pattern();
        EXPECT_EQ(hatches[i]->patternName(), expected.name);
        EXPECT_EQ(kept.style, expected.style) << expected.name;
        EXPECT_EQ(kept.type, expected.type) << expected.name;
        EXPECT_EQ(text(kept.lines), text(expected.lines)) << expected.name;
    }
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;
    const QByteArray saved = cad_testing::fileBytes(path);
    Drawing again;
    ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    EXPECT_EQ(dxf::toDxfText(again), saved.toStdString());

    HatchCounter counter;
    DL_Dxf library;
    ASSERT_TRUE(library.in(path.toStdString(), &counter));
    ASSERT_EQ(counter.hatches.size(), kFilePatterns.size());
    for (const HatchCounter::Found& found : counter.hatches) {
        EXPECT_EQ(found.loops, 1) << found.pattern;
        EXPECT_EQ(found.edges, 4) << found.pattern;
    }

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    EXPECT_TRUE(cad_testing::readCleanly(peer.result));
    const QJsonArray read = peer.result.value("hatches").toArray();
    ASSERT_EQ(read.size(), static_cast<qsizetype>(kFilePatterns.size()));
    for (std::size_t i = 0; i < kFilePatterns.size(); ++i) {
        const Pattern& expected = kFilePatterns[i];
        const QJsonObject hatch = read.at(static_cast<qsizetype>(i)).toObject();
        EXPECT_EQ(hatch.value("pattern").toString().toStdString(), expected.name);
        EXPECT_FALSE(hatch.value("solid").toBool()) << expected.name;
        EXPECT_EQ(hatch.value("style").toInt(), expected.style) << expected.name;
        EXPECT_EQ(hatch.value("pattern_type").toInt(), expected.type) << expected.name;
        EXPECT_EQ(hatch.value("scale").toDouble(), expected.scale) << expected.name;
        EXPECT_EQ(hatch.value("angle").toDouble(), expected.angle) << expected.name;
        expectPeerLines(hatch, expected.lines, expected.name);
    }
}

// A hatch the program makes (as the building band does: ANSI31 at the density 0.3)
// is written with ANSI31's lines in millimetres, at 45° 3.175 · 0.3 apart; its lines
// follow a change of the pattern's scale and angle, a turn and a move of the hatch.
// The expected lines are worked by hand from ANSI31's definition (45°, 3.175 apart):
// at scale s and angle a, lines at 45° + a, the step 3.175 · s at 135° + a.
TEST(HatchPatterns, TheProgramsOwnHatchIsWrittenWithTheLinesOfItsPattern)
{
    Drawing d;
    auto& m = d.modelSpace();
    auto outline = [&](double x) {
        return std::vector<Entity*>{&m.addLine({x, 0, 0}, {x + 10, 0, 0}), &m.addLine({x + 10, 0, 0}, {x + 10, 10, 0}),
                                    &m.addLine({x + 10, 10, 0}, {x, 10, 0}), &m.addLine({x, 10, 0}, {x, 0, 0})};
    };
    Hatch& band = m.addHatch(0, "ANSI31", false);
    band.appendOuterLoop(outline(0));
    band.evaluate();
    band.setPatternScale(0.3);
    Hatch& changed = m.addHatch(0, "ANSI31", false);
    changed.appendOuterLoop(outline(20));
    changed.setPatternScale(2);
    changed.setPatternAngleDegrees(30);
    changed.rotate({20, 0, 0}, M_PI / 2);  // lines at 165°, the base point from (0, 0) to (20, -20)
    changed.move({0, 0, 0}, {5, 5, 0});
    m.addHatch(1, "SOLID", false).appendOuterLoop(outline(40));

    const double r = 3.175 / std::sqrt(2.0);
    const double c = 3.175 * 2 * std::cos(255 * M_PI / 180);
    const double s = 3.175 * 2 * std::sin(255 * M_PI / 180);
    const std::vector<std::vector<HatchPatternLine>> expected = {
        {{45, 0, 0, -r * 0.3, r * 0.3, {}}},
        {{165, 25, -15, c, s, {}}},
        {},
    };

    QTemporaryDir dir;
    const QString path = dir.filePath("own.dxf");
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;
    Drawing again;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const std::vector<const Hatch*> hatches = hatchesOf(again);
    ASSERT_EQ(hatches.size(), expected.size());
    EXPECT_EQ(text(hatches[0]->pattern().lines), text(band.pattern().lines));
    EXPECT_EQ(text(hatches[1]->pattern().lines), text(changed.pattern().lines));
    EXPECT_NEAR(hatches[1]->patternAngleDegrees(), 120, 1e-9);

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    EXPECT_TRUE(cad_testing::readCleanly(peer.result));
    const QJsonArray read = peer.result.value("hatches").toArray();
    ASSERT_EQ(read.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectPeerLines(read.at(static_cast<qsizetype>(i)).toObject(), expected[i], "hatch " + std::to_string(i));
    EXPECT_TRUE(read.at(2).toObject().value("solid").toBool());
}

// Pattern data is bounded as the reader's other counts are: a pattern keeps its first
// 1000 lines and a line its first 100 dash items, and the load says so; counts in the
// file only say what follows (a count of 32 000 lines followed by one line costs
// nothing, and keeps the one line).
TEST(HatchPatterns, PatternDataIsBoundedAndWhatIsLeftOutIsReported)
{
    const std::string cut = "μοτίβα διαγράμμισης με περισσότερες από 1000 γραμμές ή 100 παύλες ανά γραμμή "
                            "(κρατήθηκαν οι πρώτες)";
    std::string manyLines = "75\n0\n76\n2\n52\n0\n41\n1\n77\n0\n78\n1001\n";
    for (int i = 0; i < 1001; ++i)
        manyLines += "53\n" + std::to_string(i % 360) + "\n43\n0\n44\n0\n45\n0\n46\n1\n79\n0\n";
    std::string manyDashes = "75\n0\n76\n2\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n1\n79\n101\n";
    for (int i = 0; i < 101; ++i)
        manyDashes += "49\n" + std::to_string(i % 2 ? -1 : 2) + "\n";
    const std::string fewerThanCounted =
        "75\n0\n76\n2\n52\n0\n41\n1\n77\n0\n78\n32000\n53\n0\n43\n0\n44\n0\n45\n0\n46\n1\n79\n99\n49\n1\n";
    const struct {
        std::string tail;
        std::size_t lines, dashesOfFirst;
        bool reported;
    } cases[] = {{manyLines + "98\n0\n", 1000, 0, true},
                 {manyDashes + "98\n0\n", 1, 100, true},
                 {fewerThanCounted + "98\n0\n", 1, 1, false}};
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(cad_testing::loadText(cad_testing::entitiesFile(patternHatch(0, "OWN", c.tail)), d, report)) << report.error;
        const std::vector<const Hatch*> hatches = hatchesOf(d);
        ASSERT_EQ(hatches.size(), 1u);
        const HatchPattern& kept = hatches[0]->pattern();
        ASSERT_EQ(kept.lines.size(), c.lines);
        EXPECT_EQ(kept.lines[0].dashes.size(), c.dashesOfFirst);
        const std::map<std::string, int> expected =
            c.reported ? std::map<std::string, int>{{cut, 1}} : std::map<std::string, int>{};
        EXPECT_EQ(report.dropped, expected) << dxf::droppedSummary(report);
        // What is kept is written and read back whole.
        Drawing again;
        ASSERT_TRUE(cad_testing::saveAndLoad(d, again, report)) << report.error;
        ASSERT_EQ(hatchesOf(again).size(), 1u);
        EXPECT_EQ(text(hatchesOf(again)[0]->pattern().lines), text(kept.lines));
    }
}

}  // namespace dxf_hatch_patterns_test
