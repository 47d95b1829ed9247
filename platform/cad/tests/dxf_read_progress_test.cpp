// A read tells how far it has come and stops when asked; a file is read a piece at a
// time with the same result as the same text in memory; and what the reader leaves
// out of what it gives the library (zero coordinates, the plan's normal) is read as
// the file gives it.

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace dxf_read_progress_test {

using namespace cad;

namespace {

// `count` lines, each on a layer of its own among three.
std::string linesFile(int count, const char* lineEnd = "\n")
{
    std::string entities;
    for (int i = 0; i < count; ++i) {
        for (const std::string& line : {std::string("0"), std::string("LINE"), std::string("8"),
                                        "L" + std::to_string(i % 3), std::string("10"), std::to_string(i),
                                        std::string("20"), std::string("0"), std::string("11"),
                                        std::to_string(i + 1), std::string("21"), std::string("1")})
            entities += line + lineEnd;
    }
    const std::string start = std::string("0") + lineEnd + "SECTION" + lineEnd + "2" + lineEnd + "ENTITIES" + lineEnd;
    return start + entities + "0" + lineEnd + "ENDSEC" + lineEnd + "0" + lineEnd + "EOF" + lineEnd;
}

}  // namespace

TEST(DxfReadProgress, ProgressGrowsToTheEndAndACancelStopsTheRead)
{
    constexpr int kLines = 3000;  // some 36 000 pairs: several reports
    const std::string file = linesFile(kLines);

    std::vector<double> shares;
    dxf::ReadControl control;
    control.progress = [&](double share) { shares.push_back(share); };
    Drawing whole;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::readDrawing(whole, file, "lines.dxf", report, control)) << report.error;
    EXPECT_EQ(whole.modelSpace().count(), static_cast<std::size_t>(kLines));
    ASSERT_GE(shares.size(), 5u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(shares.front(), 0.0);
    EXPECT_LT(shares[shares.size() - 2], 1.0);
    EXPECT_EQ(shares.back(), 1.0);

    // Cancelled at the first report: the read stops there, without reading the rest.
    std::atomic<bool> cancel{false};
    shares.clear();
    control.cancel = &cancel;
    control.progress = [&](double share) {
        shares.push_back(share);
        cancel = true;
    };
    Drawing part;
    dxf::LoadReport stopped;
    EXPECT_FALSE(dxf::readDrawing(part, file, "lines.dxf", stopped, control));
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(shares.size(), 1u);
    EXPECT_LT(part.modelSpace().count(), static_cast<std::size_t>(kLines / 2));
}

// Pieces of the file end anywhere: within a line, between a carriage return and its
// line feed; a text longer than a piece makes the buffer grow.
TEST(DxfReadProgress, AFileReadInPiecesGivesWhatItsTextGives)
{
    std::string longText(3 << 20, 'x');
    longText[0] = 'A';
    longText.back() = 'Z';
    std::string file = linesFile(40000, "\r\n");
    const std::string text = "0\r\nTEXT\r\n8\r\nT\r\n10\r\n1\r\n20\r\n2\r\n40\r\n2.5\r\n1\r\n" + longText + "\r\n";
    file.insert(file.find("0\r\nENDSEC"), text);
    ASSERT_GT(file.size(), 2u << 20);

    QTemporaryDir dir;
    const QString path = dir.filePath("pieces.dxf");
    ASSERT_NO_FATAL_FAILURE(testing_support::writeFile(path, QByteArray::fromStdString(file)));
    std::vector<double> shares;
    dxf::ReadControl control;
    control.progress = [&](double share) { shares.push_back(share); };
    Drawing fromFile, fromText;
    dxf::LoadReport fileReport, textReport;
    ASSERT_TRUE(dxf::loadDrawing(fromFile, path.toStdString(), fileReport, control)) << fileReport.error;
    ASSERT_TRUE(dxf::readDrawing(fromText, file, "pieces.dxf", textReport)) << textReport.error;

    EXPECT_TRUE(fileReport.dropped.empty()) << dxf::droppedSummary(fileReport);
    ASSERT_EQ(fromFile.modelSpace().count(), 40001u);
    ASSERT_EQ(fromText.modelSpace().count(), 40001u);
    for (std::size_t i : {0ul, 12345ul, 39999ul}) {
        const auto* a = static_cast<const LineEntity*>(fromFile.modelSpace().item(i));
        const auto* b = static_cast<const LineEntity*>(fromText.modelSpace().item(i));
        EXPECT_EQ(a->startPoint().x, double(i));
        EXPECT_EQ(a->startPoint().x, b->startPoint().x);
        EXPECT_EQ(a->layer(), b->layer());
        EXPECT_EQ(a->layer(), "L" + std::to_string(i % 3));
    }
    const auto* read = static_cast<const TextEntity*>(fromFile.modelSpace().item(40000));
    EXPECT_EQ(read->textString(), longText);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);
}

TEST(DxfReadProgress, AMissingFileFailsWithItsName)
{
    Drawing d;
    dxf::LoadReport report;
    EXPECT_FALSE(dxf::loadDrawing(d, "/no/such/folder/plan.dxf", report));
    EXPECT_NE(report.error.find("/no/such/folder/plan.dxf"), std::string::npos) << report.error;
    EXPECT_FALSE(report.cancelled);
}

// The library is not given what it takes by default when a pair is missing: every
// value still comes out as the file gives it, zero or not, and colour 0 (by block),
// paper space and another plane are told apart from their defaults.
TEST(DxfReadProgress, PlainEntitiesReadAsTheFileGivesThem)
{
    struct Case {
        const char* name;
        std::string pairs;
        std::function<void(const Entity&)> check;
    };
    const std::vector<Case> cases = {
        {"line at the origin, by block", "0\nLINE\n8\n0\n62\n0\n10\n0\n20\n0.0\n30\n0\n11\n5\n21\n0\n31\n-2\n",
         [](const Entity& e) {
             const auto& line = static_cast<const LineEntity&>(e);
             EXPECT_EQ(line.startPoint().x, 0.0);
             EXPECT_EQ(line.startPoint().y, 0.0);
             EXPECT_EQ(line.endPoint().x, 5.0);
             EXPECT_EQ(line.endPoint().z, -2.0);
             EXPECT_EQ(line.color(), kColorByBlock);
         }},
        {"line off the origin, by layer", "0\nLINE\n8\n0\n10\n-1.5\n20\n2\n30\n3\n11\n0\n21\n0\n31\n0\n",
         [](const Entity& e) {
             const auto& line = static_cast<const LineEntity&>(e);
             EXPECT_EQ(line.startPoint().x, -1.5);
             EXPECT_EQ(line.startPoint().z, 3.0);
             EXPECT_EQ(line.endPoint().x, 0.0);
             EXPECT_EQ(line.color(), kColorByLayer);
         }},
        {"point with a height, colour 7", "0\nPOINT\n8\n0\n62\n7\n10\n0\n20\n4\n30\n31.25\n",
         [](const Entity& e) {
             const auto& point = static_cast<const PointEntity&>(e);
             EXPECT_EQ(point.coordinates().x, 0.0);
             EXPECT_EQ(point.coordinates().y, 4.0);
             EXPECT_EQ(point.coordinates().z, 31.25);
             EXPECT_EQ(point.color(), 7);
         }},
        {"circle in the plan's plane", "0\nCIRCLE\n8\n0\n10\n0\n20\n3\n40\n2.5\n210\n0\n220\n0\n230\n1\n",
         [](const Entity& e) {
             const auto& circle = static_cast<const CircleEntity&>(e);
             EXPECT_EQ(circle.center().x, 0.0);
             EXPECT_EQ(circle.center().y, 3.0);
             EXPECT_EQ(circle.radius(), 2.5);
         }},
        {"construction line through the origin", "0\nXLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n1\n31\n0\n",
         [](const Entity& e) {
             const auto& xline = static_cast<const XlineEntity&>(e);
             EXPECT_EQ(xline.basePoint().x, 0.0);
             EXPECT_EQ(xline.directionVector().x, 0.0);
             EXPECT_EQ(xline.directionVector().y, 1.0);
         }},
        {"text at the origin", "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1.8\n1\nΚΑΕΚ 051\n72\n0\n",
         [](const Entity& e) {
             const auto& text = static_cast<const TextEntity&>(e);
             EXPECT_EQ(text.insertionPoint().x, 0.0);
             EXPECT_EQ(text.height(), 1.8);
             EXPECT_EQ(text.textString(), "ΚΑΕΚ 051");
             EXPECT_EQ(text.alignment(), kAlignLeft);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(dxf::readDrawing(d, cad_testing::entitiesFile(c.pairs), "case.dxf", report)) << report.error;
        EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
        ASSERT_EQ(d.modelSpace().count(), 1u);
        c.check(*d.modelSpace().item(0));
    }

    // Paper space and another plane, given against their defaults, are left out.
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::readDrawing(
        d, cad_testing::entitiesFile("0\nCIRCLE\n8\n0\n67\n1\n10\n1\n20\n1\n40\n1\n0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\n1\n230\n-1\n"),
        "left out.dxf", report));
    EXPECT_EQ(d.modelSpace().count(), 0u);
    EXPECT_EQ(report.dropped.size(), 2u) << dxf::droppedSummary(report);
}

}  // namespace dxf_read_progress_test
