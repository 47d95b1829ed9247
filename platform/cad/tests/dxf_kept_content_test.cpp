// What a drawing file holds beyond the entities: settings written back as read, and
// whatever the drawing cannot keep reported, never dropped without a word.

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/peer_reader.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

using namespace cad;
using cad_testing::loadText;

namespace {

std::string section(const std::string& name, const std::string& body)
{
    return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
}

std::string line() { return "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"; }

// A surveyor's drawing: angles in grads, clockwise, zero to the north, lengths to
// three places; with a named view, a user coordinate system and a group.
std::string surveyorsDrawing()
{
    const std::string header = "9\n$ACADVER\n1\nAC1015\n9\n$LUNITS\n70\n2\n9\n$LUPREC\n70\n3\n9\n$AUNITS\n70\n2\n"
                               "9\n$AUPREC\n70\n4\n9\n$ANGBASE\n50\n90.0\n9\n$ANGDIR\n70\n1\n";
    const std::string tables =
        "0\nTABLE\n2\nVIEW\n70\n1\n0\nVIEW\n2\nΒόρεια\n70\n0\n40\n10\n10\n5\n20\n5\n41\n10\n0\nENDTAB\n"
        "0\nTABLE\n2\nUCS\n70\n1\n0\nUCS\n2\nΤοπικό\n70\n0\n10\n100\n20\n200\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "12\n0\n22\n1\n32\n0\n0\nENDTAB\n";
    const std::string objects = "0\nDICTIONARY\n5\nC\n3\nACAD_GROUP\n350\nD\n0\nDICTIONARY\n5\nD\n3\nΟΡΙΑ\n350\nE\n"
                                "0\nGROUP\n5\nE\n300\nόρια\n70\n0\n71\n1\n340\n20\n";
    return section("HEADER", header) + section("TABLES", tables) + section("ENTITIES", line()) +
           section("OBJECTS", objects) + "0\nEOF\n";
}

// The texts of the values of groups 50 and 52 (angles) in the blocks and entities.
std::vector<std::string> angleTexts(const std::string& text)
{
    std::vector<std::string> angles;
    const std::size_t from = text.find("\nBLOCKS\n");
    const std::size_t to = text.find("\nOBJECTS\n");
    if (from == std::string::npos || to == std::string::npos)
        return angles;
    std::string_view rest = std::string_view(text).substr(from + 8, to - from - 8);
    while (!rest.empty()) {
        const auto codeEnd = rest.find('\n');
        const auto valueEnd = rest.find('\n', codeEnd + 1);
        if (codeEnd == std::string_view::npos || valueEnd == std::string_view::npos)
            break;
        std::string_view code = rest.substr(0, codeEnd);
        while (!code.empty() && code.front() == ' ')
            code.remove_prefix(1);
        if (code == "50" || code == "52")
            angles.emplace_back(rest.substr(codeEnd + 1, valueEnd - codeEnd - 1));
        rest.remove_prefix(valueEnd + 1);
    }
    return angles;
}

}  // namespace

// The settings of units and angles load with nothing reported and are written back as
// read, and so are the named view and coordinate system; the group is reported, so
// that a save asks for a new name.
TEST(DxfKeptContent, UnitAndAngleSettingsAreWrittenBackAndTheRestIsReported)
{
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(surveyorsDrawing(), d, report)) << report.error;
    const std::map<std::string, int> expected = {{"ομάδες στοιχείων (GROUP)", 1}};
    EXPECT_EQ(report.dropped, expected) << dxf::droppedSummary(report);
    EXPECT_EQ(d.modelSpace().count(), 1u);

    QTemporaryDir dir;
    const std::string path = dir.filePath("grads.dxf").toStdString();
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path, &error)) << error;
    Drawing again;
    dxf::LoadReport second;
    ASSERT_TRUE(dxf::loadDrawing(again, path, second)) << second.error;
    EXPECT_TRUE(second.dropped.empty()) << dxf::droppedSummary(second);
    ASSERT_EQ(again.fileSettings().size(), 6u);
    EXPECT_EQ(dxf::toDxfText(again), dxf::toDxfText(d));

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(QString::fromStdString(path));
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    const QJsonObject& r = peer.result;
    ASSERT_FALSE(r.contains("refused")) << r.value("refused").toString().toStdString();
    EXPECT_TRUE(r.value("errors").toArray().isEmpty());
    EXPECT_TRUE(r.value("fixes").toArray().isEmpty());
    const QJsonObject header = r.value("header").toObject();
    EXPECT_EQ(header.value("$AUNITS").toInt(), 2);
    EXPECT_EQ(header.value("$ANGDIR").toInt(), 1);
    EXPECT_EQ(header.value("$ANGBASE").toDouble(), 90.0);
    EXPECT_EQ(header.value("$LUPREC").toInt(), 3);
    EXPECT_EQ(header.value("$LUNITS").toInt(), 2);
    EXPECT_EQ(header.value("$AUPREC").toInt(), 4);
}

// Extended data under the format's own application name is reported like any
// other's; only a hatch's pattern origin at 0,0, which loses nothing, is not.
TEST(DxfKeptContent, ExtendedDataUnderAcadIsReported)
{
    const std::string hatch = "0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n"
                              "70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n"
                              "20\n4\n97\n0\n75\n0\n76\n1\n98\n0\n1001\nACAD\n1010\n";
    const struct {
        std::string entity;
        int reported;
    } cases[] = {
        {"0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nACAD\n1000\nΣημείωση\n", 1},
        {"0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nΕΦΑΡΜΟΓΗ\n1000\nx\n", 1},
        {hatch + "0.0\n1020\n0.0\n1030\n0.0\n", 0},
        {hatch + "5.0\n1020\n0.0\n1030\n0.0\n", 1},
    };
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(section("ENTITIES", c.entity) + "0\nEOF\n", d, report)) << report.error;
        EXPECT_EQ(d.modelSpace().count(), 1u) << c.entity;
        const auto found = report.dropped.find("εκτεταμένα δεδομένα εφαρμογών (XDATA)");
        EXPECT_EQ(found == report.dropped.end() ? 0 : found->second, c.reported) << c.entity;
    }
}

// Angles are kept as the file gives them: a load and a save of an unchanged drawing
// write the same angle texts, while the geometry has them in radians.
TEST(DxfKeptContent, AnglesAreWrittenAsRead)
{
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nΣΗΜΕΙΟ\n70\n2\n10\n0\n20\n0\n30\n0\n"
                               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\n50\n33.3\n3\nΚωδικός\n2\nK\n70\n0\n"
                               "0\nENDBLK\n8\n0\n";
    const std::string entities =
        "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nα\n50\n30\n"
        "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nβ\n50\n123.456\n"
        "0\nINSERT\n8\n0\n66\n1\n2\nΣΗΜΕΙΟ\n10\n0\n20\n0\n30\n0\n50\n123.456\n"
        "0\nATTRIB\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nΣ1\n50\n0.1\n2\nK\n70\n0\n0\nSEQEND\n8\n0\n"
        "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n"
        "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n97\n0\n75\n0\n76\n1\n52\n123.456\n41\n1\n77\n0\n78\n0\n98\n0\n";
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(section("BLOCKS", blocks) + section("ENTITIES", entities) + "0\nEOF\n", d, report))
        << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    const std::vector<std::string> expected = {"33.3", "30.0", "123.456", "123.456", "0.1", "123.456"};
    EXPECT_EQ(angleTexts(dxf::toDxfText(d)), expected);

    auto& text = static_cast<TextEntity&>(*d.modelSpace().item(1));
    EXPECT_NEAR(text.rotation(), 123.456 * M_PI / 180.0, 1e-15);
    auto& reference = static_cast<BlockReference&>(*d.modelSpace().item(2));
    EXPECT_NEAR(reference.getAttributes()[0]->rotation(), 0.1 * M_PI / 180.0, 1e-15);
    // A turn in radians gives new degrees.
    text.rotate({0, 0, 0}, M_PI / 2);
    EXPECT_NEAR(text.rotationDegrees(), 213.456, 1e-9);
}
