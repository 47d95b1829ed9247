// What a drawing file holds beyond the entities: settings written back as read, and
// whatever the drawing cannot keep reported, never dropped without a word.

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/peer_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace dxf_kept_content_test {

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

namespace {

// A drawing of the given release with settings and table entries the drawing does not
// read: scales and sizes in the header, a dashed linetype, a text style, an
// application name and a dimension style that nothing uses (the style refers to the
// text style by handle), and a construction layer that is not printed. Files before
// release 2000 have neither handles nor subclass markers.
std::string carriedDrawing(const std::string& version)
{
    const bool r12 = version < "AC1015";
    auto handle = [&](const char* h) { return r12 ? std::string() : std::string("5\n") + h + "\n"; };
    auto record = [&](const char* subclass) {
        return r12 ? std::string() : std::string("100\nAcDbSymbolTableRecord\n100\n") + subclass + "\n";
    };
    const std::string header = "9\n$ACADVER\n1\n" + version +
                               "\n9\n$DWGCODEPAGE\n3\nANSI_1253\n9\n$INSBASE\n10\n1.5\n20\n2.5\n30\n0.0\n"
                               "9\n$LTSCALE\n40\n2.5\n9\n$DIMSCALE\n40\n500\n9\n$TEXTSIZE\n40\n1.75\n"
                               "9\n$TEXTSTYLE\n7\nΣχέδιο\n9\n$MEASUREMENT\n70\n1\n";
    const std::string ltype = "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n" + handle("20") +
                              record("AcDbLinetypeTableRecord") +
                              "2\nDASHED\n70\n0\n3\nΔιακεκομμένη __ __\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n" +
                              (r12 ? "" : "74\n0\n") + "49\n-0.25\n" + (r12 ? "" : "74\n0\n") + "0\nENDTAB\n";
    const std::string layer = "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n" + handle("21") + record("AcDbLayerTableRecord") +
                              "2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n" + handle("22") +
                              record("AcDbLayerTableRecord") + "2\nΒοηθητικές\n70\n0\n62\n3\n6\nCONTINUOUS\n" +
                              (r12 ? "" : "290\n0\n") + "0\nENDTAB\n";
    const std::string style = "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n" + handle("40") +
                              record("AcDbTextStyleTableRecord") +
                              "2\nΣχέδιο\n70\n0\n40\n0\n41\n0.8\n50\n0\n71\n0\n42\n2.5\n3\narial.ttf\n4\n\n0\nENDTAB\n";
    const std::string appid = "0\nTABLE\n2\nAPPID\n70\n2\n0\nAPPID\n" + handle("41") + record("AcDbRegAppTableRecord") +
                              "2\nACAD\n70\n0\n0\nAPPID\n" + handle("42") + record("AcDbRegAppTableRecord") +
                              "2\nΜΕΤΡΗΣΕΙΣ\n70\n0\n0\nENDTAB\n";
    const std::string dimstyle =
        "0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n" + (r12 ? std::string() : "105\n43\n") +
        record("AcDbDimStyleTableRecord") + "2\nΤοπογραφικό\n70\n0\n40\n500\n" + (r12 ? "" : "340\n40\n") +
        "0\nENDTAB\n";
    const std::string entities = "0\nLINE\n8\nΒοηθητικές\n10\n0\n20\n0\n30\n0\n11\n10\n21\n10\n31\n0\n";
    return section("HEADER", header) + section("TABLES", ltype + layer + style + appid + dimstyle) +
           section("ENTITIES", entities) + "0\nEOF\n";
}

// The handles of a written file (groups 5 and 105, the header's seed apart) and the
// handles its pairs refer to (owners, pointers), each with its group code.
struct HandleUse {
    std::vector<std::string> handles;
    std::vector<std::pair<int, std::string>> references;
    std::string seed;
};

HandleUse handleUseOf(const std::string& text)
{
    HandleUse use;
    std::istringstream lines(text);
    std::string codeLine, value, variable;
    while (std::getline(lines, codeLine) && std::getline(lines, value)) {
        const int code = std::stoi(codeLine);
        if (code == 9)
            variable = value;
        else if (code == 0)
            variable.clear();
        if ((code == 5 || code == 105) && variable == "$HANDSEED")
            use.seed = value;
        else if (code == 5 || code == 105)
            use.handles.push_back(value);
        else if ((code >= 330 && code <= 369) || (code >= 390 && code <= 399))
            use.references.emplace_back(code, value);
    }
    return use;
}

}  // namespace

// Settings and table entries the drawing does not read survive a load and a save in
// every release the program writes, with nothing reported at load: handles are given
// anew, unique, below the seed, and every owner and pointer names a handle of the file;
// the dimension style still names its text style. Files before release 2000 are
// written as release 2000, with the subclass markers that release needs.
TEST(DxfKeptContent, UnreadSettingsAndTableEntriesSurviveASaveInEveryRelease)
{
    const struct {
        std::string read, written;
    } releases[] = {{"AC1009", "AC1015"}, {"AC1015", "AC1015"}, {"AC1018", "AC1018"}, {"AC1021", "AC1021"},
                    {"AC1024", "AC1024"}, {"AC1027", "AC1027"}, {"AC1032", "AC1032"}};
    for (const auto& release : releases) {
        SCOPED_TRACE(release.read);
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(carriedDrawing(release.read), d, report)) << report.error;
        EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
        ASSERT_NE(d.layers().find("Βοηθητικές"), nullptr);
        EXPECT_EQ(d.layers().item("Βοηθητικές").plot, release.read < "AC1015");  // R12 has no plot flag
        d.layers().setPlottable("Βοηθητικές", false);

        QTemporaryDir dir;
        const std::string path = dir.filePath("carried.dxf").toStdString();
        std::string error;
        ASSERT_TRUE(cad_testing::saveFile(d, path, &error)) << error;
        const std::string text = cad_testing::fileBytes(QString::fromStdString(path)).toStdString();
        EXPECT_NE(text.find("$ACADVER\n  1\n" + release.written + "\n"), std::string::npos);

        const HandleUse use = handleUseOf(text);
        std::set<std::string> handles(use.handles.begin(), use.handles.end());
        EXPECT_EQ(handles.size(), use.handles.size()) << "a handle is given twice";
        for (const std::string& h : use.handles)
            EXPECT_GT(std::stoull(use.seed, nullptr, 16), std::stoull(h, nullptr, 16)) << h;
        for (const auto& [code, target] : use.references)
            EXPECT_TRUE(target == "0" || handles.count(target)) << code << " → " << target;

        Drawing again;
        dxf::LoadReport second;
        ASSERT_TRUE(dxf::loadDrawing(again, path, second)) << second.error;
        EXPECT_TRUE(second.dropped.empty()) << dxf::droppedSummary(second);
        EXPECT_FALSE(again.layers().item("Βοηθητικές").plot);
        EXPECT_EQ(again.carried().version, release.written);
        EXPECT_EQ(dxf::toDxfText(again), text) << "a second save writes the same file";

        const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(QString::fromStdString(path));
        if (!peer.skip.empty())
            GTEST_SKIP() << peer.skip;
        const QJsonObject& r = peer.result;
        ASSERT_FALSE(r.contains("refused")) << r.value("refused").toString().toStdString();
        EXPECT_EQ(r.value("version").toString().toStdString(), release.written);
        EXPECT_TRUE(r.value("errors").toArray().isEmpty()) << QJsonDocument(r).toJson().toStdString();
        EXPECT_TRUE(r.value("fixes").toArray().isEmpty()) << QJsonDocument(r).toJson().toStdString();
        const QJsonObject header = r.value("header").toObject();
        EXPECT_EQ(header.value("$LTSCALE").toDouble(), 2.5);
        EXPECT_EQ(header.value("$DIMSCALE").toDouble(), 500.0);
        EXPECT_EQ(header.value("$TEXTSIZE").toDouble(), 1.75);
        EXPECT_EQ(header.value("$MEASUREMENT").toInt(), 1);
        EXPECT_EQ(header.value("$TEXTSTYLE").toString(), QStringLiteral("Σχέδιο"));
        const QJsonArray noPlot = r.value("no_plot_layers").toArray();
        EXPECT_TRUE(noPlot.contains(QStringLiteral("Βοηθητικές")) && !noPlot.contains("0"));
        EXPECT_EQ(r.value("layer_entities").toObject().value(QStringLiteral("Βοηθητικές")).toInt(), 1);
        EXPECT_EQ(r.value("styles").toObject().value(QStringLiteral("Σχέδιο")).toString(), "arial.ttf");
        EXPECT_EQ(r.value("linetypes").toObject().value("DASHED").toString(), QStringLiteral("Διακεκομμένη __ __"));
        EXPECT_TRUE(r.value("appids").toArray().contains(QStringLiteral("ΜΕΤΡΗΣΕΙΣ")));
        const QJsonObject dimstyle = r.value("dimstyles").toObject().value(QStringLiteral("Τοπογραφικό")).toObject();
        EXPECT_EQ(dimstyle.value("dimscale").toDouble(), 500.0);
        if (release.read >= "AC1015") {
            EXPECT_EQ(dimstyle.value("dimtxsty").toString(), QStringLiteral("Σχέδιο"));
        }
    }
}

namespace {

// Two layers whose names differ only in a character past U+FFFF (𝐀 U+1D400, 𝐁
// U+1D401), a line on each and a text with such a character, in a file of the release.
std::string astralDrawing(const std::string& version)
{
    const std::string layers = "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nΌριο \xF0\x9D\x90\x80\n70\n0\n62\n1\n"
                               "0\nLAYER\n2\nΌριο \xF0\x9D\x90\x81\n70\n0\n62\n2\n0\nENDTAB\n";
    const std::string entities = "0\nLINE\n8\nΌριο \xF0\x9D\x90\x80\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                 "0\nLINE\n8\nΌριο \xF0\x9D\x90\x81\n10\n0\n20\n0\n30\n0\n11\n2\n21\n2\n31\n0\n"
                                 "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nΣ1 \xF0\x9D\x90\x80\n";
    return section("HEADER", "9\n$ACADVER\n1\n" + version + "\n") + section("TABLES", layers) +
           section("ENTITIES", entities) + "0\nEOF\n";
}

}  // namespace

// Characters past U+FFFF are written as they are in UTF-8 files (release 2007 on): the
// two layers stay two, each with its line. Older releases have no way to write them:
// the save is refused with a message naming the names, and nothing is written, neither
// a new file nor over an existing one.
TEST(DxfKeptContent, CharactersPastTheBasicPlaneAreWrittenExactlyOrTheSaveIsRefused)
{
    const std::string first = "Όριο \xF0\x9D\x90\x80", second = "Όριο \xF0\x9D\x90\x81";
    const struct {
        std::string version;
        bool written;
    } releases[] = {{"AC1009", false}, {"AC1015", false}, {"AC1018", false}, {"AC1021", true}, {"AC1032", true}};
    for (const auto& release : releases) {
        SCOPED_TRACE(release.version);
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(astralDrawing(release.version), d, report)) << report.error;
        ASSERT_EQ(d.layers().count(), 3u);

        QTemporaryDir dir;
        const QString path = dir.filePath("astral.dxf");
        const QString existing = dir.filePath("existing.dxf");
        {
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        std::string error;
        const bool saved = cad_testing::saveFile(d, path.toStdString(), &error);
        const bool savedOver = cad_testing::saveFile(d, existing.toStdString(), nullptr);
        ASSERT_EQ(saved, release.written) << error;
        EXPECT_EQ(savedOver, release.written);
        if (!release.written) {
            EXPECT_NE(error.find("U+FFFF"), std::string::npos) << error;
            EXPECT_NE(error.find(first), std::string::npos) << error;
            EXPECT_NE(error.find(second), std::string::npos) << error;
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(cad_testing::fileBytes(existing), "before");
            continue;
        }
        Drawing again;
        dxf::LoadReport reread;
        ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), reread)) << reread.error;
        ASSERT_EQ(again.layers().count(), 3u);
        for (const std::string& name : {first, second}) {
            ASSERT_NE(again.layers().find(name), nullptr) << name;
            int lines = 0;
            again.modelSpace().forEach([&](const Entity& e) { lines += e.layer() == name; });
            EXPECT_EQ(lines, 1) << name;
        }
        EXPECT_EQ(static_cast<const TextEntity&>(*again.modelSpace().item(2)).textString(), "Σ1 \xF0\x9D\x90\x80");

        const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
        if (!peer.skip.empty())
            GTEST_SKIP() << peer.skip;
        const QJsonObject& r = peer.result;
        ASSERT_FALSE(r.contains("refused")) << r.value("refused").toString().toStdString();
        EXPECT_TRUE(r.value("errors").toArray().isEmpty()) << QJsonDocument(r).toJson().toStdString();
        EXPECT_TRUE(r.value("fixes").toArray().isEmpty()) << QJsonDocument(r).toJson().toStdString();
        const QJsonObject perLayer = r.value("layer_entities").toObject();
        EXPECT_EQ(perLayer.value(QString::fromStdString(first)).toInt(), 1);
        EXPECT_EQ(perLayer.value(QString::fromStdString(second)).toInt(), 1);
        EXPECT_EQ(r.value("texts").toArray().at(0).toObject().value("text").toString().toStdString(),
                  "Σ1 \xF0\x9D\x90\x80");
    }
}

namespace {

// A drawing of release 2000 in the Greek code page whose layer and text are given as
// the file writes them.
std::string escapedDrawing(const std::string& layer, const std::string& text)
{
    const std::string layers = "0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n" + layer + "\n70\n0\n62\n1\n0\nENDTAB\n";
    const std::string entities = "0\nTEXT\n8\n" + layer + "\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + text + "\n";
    return section("HEADER", "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1253\n") + section("TABLES", layers) +
           section("ENTITIES", entities) + "0\nEOF\n";
}

}  // namespace

// Releases before 2007 may write a character past U+FFFF as the escapes of its two
// UTF-16 halves: they read as that one character, with nothing reported. A half
// without its partner stands for no character, as does a byte the code page has none
// for: U+FFFD, and the load says so, so that a save asks for a new name.
TEST(DxfKeptContent, EscapedHalvesOfAPairReadAsOneCharacterAndALoneHalfIsReported)
{
    const std::string alpha = "\xF0\x9D\x9B\xBC";  // U+1D6FC, D835 DEFC in UTF-16
    const std::string lost = "\xEF\xBF\xBD";       // U+FFFD
    const struct {
        std::string escaped;
        std::string read;
        bool reported;
    } cases[] = {
        {"\\U+D835\\U+DEFC γωνία", alpha + " γωνία", false},
        {"\\u+d835\\u+defc\\U+03B3", alpha + "γ", false},
        {"\\U+D835", lost, true},
        {"x\\U+DEFC\\U+D835y", "x" + lost + lost + "y", true},
        {"\\U+D835\\U+0041", lost + "A", true},
        {"\\U+D835\\U+DEF", lost + "\\U+DEF", true},
        {"\xAA\xD3", lost + "Σ", true},  // a byte the code page has no character for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(escapedDrawing("Κείμενα", c.escaped), d, report)) << report.error;
        ASSERT_EQ(d.modelSpace().count(), 1u);
        EXPECT_EQ(static_cast<const TextEntity&>(*d.modelSpace().item(0)).textString(), c.read);
        EXPECT_EQ(report.lossy(), c.reported) << dxf::droppedSummary(report);
        if (c.reported) {
            EXPECT_NE(dxf::droppedSummary(report).find("δεν διαβάζονται"), std::string::npos)
                << dxf::droppedSummary(report);
        }
    }
    // A name too: the layer is the one character, and the text on it stays on it.
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(escapedDrawing("\\U+D835\\U+DEFC", "t"), d, report)) << report.error;
    EXPECT_FALSE(report.lossy()) << dxf::droppedSummary(report);
    ASSERT_NE(d.layers().find(alpha), nullptr);
    EXPECT_EQ(d.layers().find(alpha)->color, 1);
    EXPECT_EQ(d.modelSpace().item(0)->layer(), alpha);
}

// Saving such a drawing in its own release (2000) is refused as for any character past
// U+FFFF: the halves are not a form other readers take as the character (ezdxf reads
// them as the escapes' text, or as two lone halves, and its auditor refuses a layer
// named with them). Nothing is written over the file; the recovery copy, in release
// 2007, keeps the character, and ezdxf reads it as written.
TEST(DxfKeptContent, ADrawingWithEscapedHalvesIsNotSavedInItsReleaseButItsRecoveryCopyKeepsThem)
{
    const std::string alpha = "\xF0\x9D\x9B\xBC";
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(escapedDrawing("\\U+D835\\U+DEFC", "\\U+D835\\U+DEFC γωνία"), d, report)) << report.error;
    QTemporaryDir dir;
    const QString original = dir.filePath("original.dxf");
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("before");
    }
    std::string error;
    EXPECT_FALSE(cad_testing::saveFile(d, original.toStdString(), &error));
    EXPECT_NE(error.find("U+FFFF"), std::string::npos) << error;
    EXPECT_NE(error.find(alpha + " γωνία"), std::string::npos) << error;
    EXPECT_EQ(cad_testing::fileBytes(original), "before");

    const QString copy = dir.filePath("copy.dxf");
    ASSERT_TRUE(dxf::saveRecoveryCopy(d, copy.toStdString()).ok);
    Drawing again;
    dxf::LoadReport reread;
    ASSERT_TRUE(dxf::loadDrawing(again, copy.toStdString(), reread)) << reread.error;
    EXPECT_EQ(static_cast<const TextEntity&>(*again.modelSpace().item(0)).textString(), alpha + " γωνία");
    EXPECT_EQ(again.modelSpace().item(0)->layer(), alpha);

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(copy);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    const QJsonObject& r = peer.result;
    ASSERT_TRUE(cad_testing::readCleanly(r));
    const QJsonObject text = r.value("texts").toArray().at(0).toObject();
    EXPECT_EQ(text.value("text").toString().toStdString(), alpha + " γωνία");
    EXPECT_EQ(text.value("layer").toString().toStdString(), alpha);
}

// Entries of a table whose names differ only in case, or not at all, name one entry:
// the file's first is kept whole, in the layers, the blocks and the carried tables
// alike, and the load names the entries merged into it and the one kept, so that a
// save asks for a new name. What is saved is one entry of each name.
TEST(DxfKeptContent, EntriesWhoseNamesDifferOnlyInCaseMergeIntoTheFirstAndAreReported)
{
    const std::string record = "100\nAcDbSymbolTableRecord\n100\n";
    auto layer = [&](const char* name, int color) {
        return "0\nLAYER\n" + record + "AcDbLayerTableRecord\n2\n" + name + "\n70\n0\n62\n" + std::to_string(color) +
               "\n6\nCONTINUOUS\n";
    };
    auto style = [&](const char* name, const char* font) {
        return "0\nSTYLE\n" + record + "AcDbTextStyleTableRecord\n2\n" + name +
               "\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\n" + font + "\n4\n\n";
    };
    auto application = [&](const char* name) {
        return "0\nAPPID\n" + record + "AcDbRegAppTableRecord\n2\n" + name + "\n70\n0\n";
    };
    auto definition = [](const char* name, const std::string& body) {
        return "0\nBLOCK\n8\n0\n2\n" + std::string(name) + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + body +
               "0\nENDBLK\n8\n0\n";
    };
    const std::string tables = "0\nTABLE\n2\nLAYER\n70\n3\n" + layer("L1", 1) + layer("l1", 3) + layer("L1", 5) +
                               "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n70\n2\n" + style("Σχέδιο", "first.ttf") +
                               style("ΣΧΈΔΙΟ", "second.ttf") + "0\nENDTAB\n0\nTABLE\n2\nAPPID\n70\n2\n" +
                               application("METRA") + application("metra") + "0\nENDTAB\n";
    const std::string blocks = definition("B1", line()) +
                               definition("b1", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n5\n");
    const std::string entities = "0\nLINE\n8\nl1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                 "0\nINSERT\n8\n0\n2\nb1\n10\n0\n20\n0\n30\n0\n";
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(section("TABLES", tables) + section("BLOCKS", blocks) + section("ENTITIES", entities) +
                             "0\nEOF\n",
                         d, report))
        << report.error;

    ASSERT_EQ(d.layers().count(), 2u);
    EXPECT_EQ(d.layers().item(1).name, "L1");
    EXPECT_EQ(d.layers().item(1).color, 1);
    EXPECT_EQ(d.modelSpace().item(0)->layer(), "L1");
    ASSERT_EQ(d.blocks().count(), 1u);
    ASSERT_EQ(d.blocks().item("B1").count(), 1u) << "the second definition's circle is not read";
    EXPECT_EQ(d.blocks().item("B1").item(0)->kind(), EntityKind::Line);
    std::map<std::string, std::string> fonts;
    std::vector<std::string> applications;
    for (const CarriedRecord& entry : d.carried().entries) {
        if (entry.table == "STYLE")
            for (const CarriedPair& pair : entry.pairs)
                if (pair.code == 3)
                    fonts[entry.name] = pair.value;
        if (entry.table == "APPID")
            applications.push_back(entry.name);
    }
    EXPECT_EQ(fonts, (std::map<std::string, std::string>{{"Σχέδιο", "first.ttf"}}));
    EXPECT_EQ(applications, std::vector<std::string>{"METRA"});

    const std::vector<std::string> lines = dxf::droppedLines(report);
    const std::set<std::string> expected = {
        "LAYER «L1»: ίδιο όνομα χωρίς διάκριση πεζών-κεφαλαίων, κρατήθηκε το πρώτο και ενώθηκαν σε αυτό τα «l1», "
        "«L1»: 2",
        "STYLE «Σχέδιο»: ίδιο όνομα χωρίς διάκριση πεζών-κεφαλαίων, κρατήθηκε το πρώτο και ενώθηκαν σε αυτό τα "
        "«ΣΧΈΔΙΟ»: 1",
        "APPID «METRA»: ίδιο όνομα χωρίς διάκριση πεζών-κεφαλαίων, κρατήθηκε το πρώτο και ενώθηκαν σε αυτό τα "
        "«metra»: 1",
        "BLOCK «B1»: ίδιο όνομα χωρίς διάκριση πεζών-κεφαλαίων, κρατήθηκε το πρώτο και ενώθηκαν σε αυτό τα «b1»: 1"};
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected) << dxf::droppedSummary(report);

    QTemporaryDir dir;
    const QString path = dir.filePath("merged.dxf");
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), nullptr));
    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    const QJsonObject& r = peer.result;
    ASSERT_TRUE(cad_testing::readCleanly(r));
    EXPECT_EQ(r.value("layer_entities").toObject().value("L1").toInt(), 1);
    EXPECT_EQ(r.value("styles").toObject().value(QStringLiteral("Σχέδιο")).toString(), "first.ttf");
    EXPECT_FALSE(r.value("styles").toObject().contains(QStringLiteral("ΣΧΈΔΙΟ")));
    const QJsonArray appids = r.value("appids").toArray();
    EXPECT_TRUE(appids.contains("METRA") && !appids.contains("metra")) << QJsonDocument(appids).toJson().toStdString();
}

}  // namespace dxf_kept_content_test
