/*
 * Checks that drawings survive being written as DXF and read back, and that whatever a load cannot
 * keep is reported. Most tests fill a Drawing, save or render it to text, load the result into a
 * second Drawing and compare one-line descriptions of the entities. Others feed hand-written DXF
 * texts to the loader, or search the written text for single group values and handles. Further
 * tests make saves fail on purpose and look at the message, the old file and the folder
 * afterwards. Two tests also pass the saved file to ezdxf and are skipped when that reader gives a
 * reason to skip.
 */
#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/peer_reader.h"
#include "platform/files/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <locale>
#include <map>
#include <sstream>

#include <sys/mount.h>

namespace dxf_file_test {

using namespace cad;
using cad_testing::fileBytes;
using cad_testing::loadText;
using cad_testing::saveAndLoad;

namespace {

// Every kind of entity the model keeps, with Greek names and texts.
void fillDrawing(Drawing& d)
{
    // Names stay in Greek so that they pass through the layer table, the header's current layer
    // and the entities' group 8 alike.
    d.layers().add("Σημεία");
    d.layers().setColor("Σημεία", 5);
    d.layers().add("Off");
    // A negative colour number stands for a layer that is switched off; after the round trip the
    // layer must read as not on.
    d.layers().setColor("Off", -3);
    auto& block = d.blocks().add("DovuzeVizaz", {});
    block.addPoint({}).setColor(5);
    // This definition is the block's second entity, after the point; the round trip test fetches
    // it as item(1), so the order here matters.
    auto& def = block.addAttribute(3, 0, "Point Code : ", {-3, -3, 0}, "DIZORIZEVEDIVAZ", "1");
    def.setColor(1);
    // New entities take the active layer, so the reference below lands on the Greek layer while
    // those added after the switch back to "0" do not.
    d.setActiveLayer("Σημεία");
    auto& ref = d.modelSpace().insertBlock({1234.567, -89.125, 0}, "DovuzeVizaz", 1, 1, 1, 0);
    // The text differs from the definition's default "1", so a load that rebuilt attributes from
    // the definition instead of reading them would show up in the comparison.
    ref.getAttributes()[0]->setTextString("Σ12α");
    d.setActiveLayer("0");
    d.modelSpace().addPoint({0.1, 0.2, 0.3});
    d.modelSpace().addLine({0, 0, 0}, {1e6, 1.0 / 3.0, 0}).setColor(132);
    d.modelSpace().addXline({0, 5, 0}, {1e6, 5, 0});
    d.modelSpace().addRay({1, 1, 0}, {1, 2, 0});
    d.modelSpace().addCircle({3, 4, 0}, 2.5);
    auto& text = d.modelSpace().addText("y = 1.5x - 12.25 Ωμέγα", {10, 20, 0}, 0.4);
    // The model holds radians: atan(1.5) is about 0.983, which the independent reader must give as
    // about 56.31 degrees.
    text.setRotation(std::atan(1.5));
    auto& right = d.modelSpace().addText("4500", {0, 0, 0}, 2);
    // With an alignment other than the default, the text is placed by its alignment point (7, 8)
    // and not by the insertion point (0, 0) given above.
    right.setAlignment(kAlignRight);
    right.setTextAlignmentPoint({7, 8, 0});
    auto& m = d.modelSpace();
    auto& hatch = m.addHatch(0, "ANSI31", false);
    // The four boundary lines are entities of the model space in their own right, so they appear
    // in the comparison beside the hatch.
    hatch.appendOuterLoop({&m.addLine({0, 0, 0}, {10, 0, 0}), &m.addLine({10, 0, 0}, {10, 10, 0}),
                           &m.addLine({10, 10, 0}, {0, 10, 0}), &m.addLine({0, 10, 0}, {0, 0, 0})});
    hatch.setPatternScale(0.3);
    d.setVariable("PDMODE", 3);
    d.setVariable("PDSIZE", -3.0);
    // Left as the current layer on purpose: the loaded drawing must report the same active layer,
    // which "0" would hardly prove.
    d.setActiveLayer("Σημεία");
}

// Puts the type, layer and colour of an entity first, then the values that matter for its kind, so
// that two drawings compare as lists of strings. std::to_string prints six decimals: 1/3 becomes
// 0.333333, and differences beyond that do not show. The test of exact numbers compares the
// doubles themselves.
std::string describe(const Entity& e)
{
    std::string s = e.dxfName() + " " + e.layer() + " " + std::to_string(e.color());
    auto num = [](double v) { return " " + std::to_string(v); };
    switch (e.kind()) {
    case EntityKind::Point: {
        const auto& p = static_cast<const PointEntity&>(e).coordinates();
        return s + num(p.x) + num(p.y) + num(p.z);
    }
    case EntityKind::Line: {
        const auto& l = static_cast<const LineEntity&>(e);
        return s + num(l.startPoint().x) + num(l.endPoint().x) + num(l.endPoint().y);
    }
    case EntityKind::Xline:
    case EntityKind::Ray: {
        // Rays share this cast, so the ray's class must be XlineEntity or derive from it; the type
        // name at the start of the string keeps the two apart.
        const auto& x = static_cast<const XlineEntity&>(e);
        return s + num(x.basePoint().x) + num(x.basePoint().y) + num(x.directionVector().x) +
               num(x.directionVector().y);
    }
    case EntityKind::Circle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        return s + num(c.center().x) + num(c.radius());
    }
    case EntityKind::Text:
    case EntityKind::AttributeDefinition: {
        // A definition is described as a text; its tag and prompt are not part of the string,
        // which is why the round trip test checks them separately.
        const auto& t = static_cast<const TextEntity&>(e);
        return s + " " + t.textString() + num(t.height()) + num(t.rotation()) + " " + std::to_string(t.alignment()) +
               num(t.anchor().x) + num(t.anchor().y);
    }
    case EntityKind::BlockReference: {
        const auto& r = static_cast<const BlockReference&>(e);
        std::string a;
        // Attributes are joined in the order the reference holds them, so a change of order counts
        // as a difference too.
        for (const auto* attribute : r.getAttributes())
            a += " " + attribute->tagString() + "=" + attribute->textString() + num(attribute->insertionPoint().x) +
                 num(attribute->height()) + " c" + std::to_string(attribute->color());
        return s + " " + r.name() + num(r.insertionPoint().x) + num(r.insertionPoint().y) + a;
    }
    case EntityKind::Hatch: {
        const auto& h = static_cast<const Hatch&>(e);
        // Reads the first loop without asking for the count, so a hatch passed here must have at
        // least one loop.
        return s + " " + h.patternName() + num(h.patternScale()) + " " + std::to_string(h.loops().size()) + " " +
               std::to_string(h.loops()[0].vertices.size());
    }
    }
    // There is no default case: an entity of a kind without its own case ends here and is compared
    // by type, layer and colour alone.
    return s;
}

// A point as the tests compare it: its coordinates with the digits they need.
std::string coordinates(double x, double y, double z)
{
    // The default stream format drops trailing zeros and keeps six significant digits, so 2.5
    // prints as "2.5" and 100 as "100". The classic locale keeps the decimal point whatever the
    // global locale is.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << x << ' ' << y << ' ' << z;
    return text.str();
}

// The list follows the container's own order, so comparing two lists checks the sequence and
// number of entities as well as their values.
std::vector<std::string> describeAll(const EntityContainer& c)
{
    std::vector<std::string> list;
    c.forEach([&](const Entity& e) { list.push_back(describe(e)); });
    return list;
}


}  // namespace

// The whole path through a real file, with a Greek file name: both containers must match, and so
// must the header values and layer states, which the descriptions do not cover.
TEST(DxfFile, SaveAndLoadKeepEntitiesLayersBlocksAndGreekTexts)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("σχέδιο.dxf").toStdString();
    Drawing original;
    fillDrawing(original);
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(original, path, &error)) << error;

    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(loaded, path, report)) << report.error;
    EXPECT_FALSE(report.lossy()) << dxf::droppedSummary(report);
    // Loading adds entities to the drawing, yet it must not count as a change by the user.
    EXPECT_FALSE(loaded.isModified());

    EXPECT_EQ(describeAll(loaded.modelSpace()), describeAll(original.modelSpace()));
    ASSERT_NE(loaded.blocks().find("DovuzeVizaz"), nullptr);
    EXPECT_EQ(describeAll(loaded.blocks().item("DovuzeVizaz")), describeAll(original.blocks().item("DovuzeVizaz")));
    const auto& def = static_cast<const AttributeDefinition&>(*loaded.blocks().item("DovuzeVizaz").item(1));
    EXPECT_EQ(def.tagString(), "DIZORIZEVEDIVAZ");
    EXPECT_EQ(def.promptString(), "Point Code : ");
    // The lookup uses a small sigma for a layer stored with a capital one: layer names are matched
    // without regard to case, in Greek as well.
    EXPECT_EQ(loaded.layers().item("σημεία").color, 5);
    EXPECT_FALSE(loaded.layers().item("Off").on);
    EXPECT_EQ(loaded.activeLayer(), "Σημεία");
    EXPECT_EQ(loaded.pointMode(), 3);
    EXPECT_DOUBLE_EQ(loaded.pointSize(), -3.0);

    // A new reference in the loaded drawing still takes the attribute from the definition.
    auto& again = loaded.modelSpace().insertBlock({0, 0, 0}, "DovuzeVizaz", 1, 1, 1, 0);
    EXPECT_EQ(again.getAttributes()[0]->tagString(), "DIZORIZEVEDIVAZ");
}

// A line end inside a text would split the file's pairs and make the whole drawing
// unreadable; blanks at the ends of a code are part of it. The attribute definition is
// the block's first entity, which must stay in the block.
TEST(DxfFile, TextsWithLineEndsAndOuterBlanksRoundTrip)
{
    // A bare line feed, a carriage return with line feed, outer blanks on either side, a text of
    // one blank alone and a tab.
    const std::string texts[] = {"Σ1\nΣ2", "line\r\nend", " leading", "trailing ", " ", "tab\there"};
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dxf").toStdString();
    for (const std::string& value : texts) {
        Drawing d;
        auto& block = d.blocks().add("DovuzeVizaz", {});
        // The same value goes through three writers: the default of a definition, the attribute of
        // a reference and a plain text.
        block.addAttribute(3, 0, "Point Code : ", {-3, -3, 0}, "DIZORIZEVEDIVAZ", value);
        d.modelSpace().insertBlock({1, 2, 0}, "DovuzeVizaz", 1, 1, 1, 0).getAttributes()[0]->setTextString(value);
        d.modelSpace().addText(value, {0, 0, 0}, 1);
        // The point follows the texts in the file. If one of them took an extra line, the code and
        // value lines after it would change places and the point would not come back.
        d.modelSpace().addPoint({5, 6, 0});
        ASSERT_TRUE(cad_testing::saveFile(d, path, nullptr));
        Drawing loaded;
        dxf::LoadReport report;
        ASSERT_TRUE(dxf::loadDrawing(loaded, path, report)) << report.error;
        EXPECT_FALSE(report.lossy()) << dxf::droppedSummary(report);
        EXPECT_EQ(describeAll(loaded.modelSpace()), describeAll(d.modelSpace())) << value;
        EXPECT_EQ(describeAll(loaded.blocks().item("DovuzeVizaz")), describeAll(block)) << value;
    }
}

// Drawings of other programs carry Greek in the Greek code page (older releases) or
// in UTF-8 (newer ones): codes in texts, attributes and layer names read the same.
TEST(DxfFile, GreekFromTheCodePageAndFromUtf8ReadsTheSame)
{
    // Builds the same two sections around the bytes of one sigma, which becomes the layer name of
    // the text, the start of its string and the start of the attribute's string. The INSERT
    // carries group 66 = 1, so the ATTRIB up to SEQEND belongs to it.
    auto entities = [](const std::string& sigma) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nP\n70\n2\n10\n0\n20\n0\n30\n0\n3\nP\n"
               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n1\n3\nCode\n2\nCODE\n70\n0\n"
               "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + sigma +
               "\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + sigma + "12\n"
               "0\nINSERT\n8\n0\n66\n1\n2\nP\n10\n1\n20\n2\n30\n0\n"
               "0\nATTRIB\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + sigma + "7\n2\nCODE\n70\n0\n"
               "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n";
    };
    // One letter in three spellings: byte D3 under the declared page 1253, bytes CE A3 in a file
    // of version AC1021, and the escape \U+03A3 in plain ASCII with no header at all. CE A3
    // decodes to 3A3, the same code point the escape names.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"code page 1253", "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1253\n0\nENDSEC\n" + entities("\xD3")},
        {"UTF-8", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n" + entities("\xCE\xA3")},
        {"escapes", entities("\\U+03A3")},
    };
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(c.file, d, report)) << c.name << ": " << report.error;
        EXPECT_FALSE(report.lossy()) << c.name << ": " << dxf::droppedSummary(report);
        // The text and the reference make two; the attribute and the SEQEND must not be counted as
        // entities of the model space.
        ASSERT_EQ(d.modelSpace().count(), 2u) << c.name;
        const auto& text = static_cast<const TextEntity&>(*d.modelSpace().item(0));
        EXPECT_EQ(text.textString(), "Σ12") << c.name;
        EXPECT_EQ(text.layer(), "Σ") << c.name;
        const auto& ref = static_cast<const BlockReference&>(*d.modelSpace().item(1));
        ASSERT_EQ(ref.getAttributes().size(), 1u) << c.name;
        EXPECT_EQ(ref.getAttributes()[0]->textString(), "Σ7") << c.name;
    }
}

namespace {

// The value of the first pair with that code after the first "0 <word>" of a file.
std::string valueAfter(const std::string& text, const std::string& word, int code)
{
    std::istringstream lines(text);
    std::string c, v;
    bool inside = false;
    while (std::getline(lines, c) && std::getline(lines, v)) {
        // std::stoi skips the blanks that pad the code, so " 50" gives 50; it throws on a line
        // that does not start with a number.
        const int number = std::stoi(c);
        if (number == 0)
            inside = !inside && v == word;
        else if (inside && number == code)
            return v;
    }
    return {};
}

}  // namespace

// A rotation is written in degrees and read as such, once: 30° is π/6, in the file
// "30", whoever wrote it.
TEST(DxfFile, TextRotationsAreDegreesInTheFile)
{
    Drawing d;
    d.modelSpace().addText("κλίση", {0, 0, 0}, 1).setRotation(M_PI / 6);
    const std::string text = dxf::toDxfText(d);
    // The tolerance allows for the rounding of the conversion. Converted twice, the value would be
    // about 1718.9 and not 30.
    EXPECT_NEAR(std::stod(valueAfter(text, "TEXT", 50)), 30.0, 1e-9);

    const std::string foreign = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n1\nA\n50\n30\n"
                                "0\nENDSEC\n0\nEOF\n";
    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(foreign, loaded, report)) << report.error;
    // Read as radians the rotation would be 30, and converted twice about 0.0091; π/6 is about
    // 0.5236.
    EXPECT_NEAR(static_cast<const TextEntity&>(*loaded.modelSpace().item(0)).rotation(), M_PI / 6, 1e-12);
}

// A hatch with a hole: the outer path is flagged external and the hole not, so that
// other programs keep the hole; reading takes the flags, and a file whose every path is
// flagged (older writers) or none is still read with its first loop as the outer one.
TEST(DxfFile, HatchLoopsKeepTheirOuterAndInnerFlags)
{
    // The outer path is a square of side 10, the hole one of side 6 that starts at (2, 2), so a
    // loop can be recognised by its first vertex.
    Drawing d;
    auto& m = d.modelSpace();
    auto& hatch = m.addHatch(0, "ANSI31", false);
    hatch.appendOuterLoop({&m.addLine({0, 0, 0}, {10, 0, 0}), &m.addLine({10, 0, 0}, {10, 10, 0}),
                           &m.addLine({10, 10, 0}, {0, 10, 0}), &m.addLine({0, 10, 0}, {0, 0, 0})});
    hatch.appendInnerLoop({&m.addLine({2, 2, 0}, {8, 2, 0}), &m.addLine({8, 2, 0}, {8, 8, 0}),
                           &m.addLine({8, 8, 0}, {2, 8, 0}), &m.addLine({2, 8, 0}, {2, 2, 0})});
    const std::string text = dxf::toDxfText(d);
    // Group 92 holds the flags of a boundary path. The searched string is five characters long
    // (line end, blank, two digits, line end), so position + 5 is the first character of the
    // value.
    const auto first = text.find("\n 92\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(std::stoi(text.substr(first + 5)), 1);
    const auto second = text.find("\n 92\n", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(std::stoi(text.substr(second + 5)), 0);

    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(saveAndLoad(d, loaded, report)) << report.error;
    const Hatch* back = nullptr;
    // The model space also holds the eight boundary lines, so the hatch has to be picked out by
    // its kind.
    loaded.modelSpace().forEach([&](const Entity& e) {
        if (e.kind() == EntityKind::Hatch)
            back = static_cast<const Hatch*>(&e);
    });
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->loops().size(), 2u);
    EXPECT_TRUE(back->loops()[0].outer);
    EXPECT_FALSE(back->loops()[1].outer);
    // Shows that the second loop really is the hole and not the outer square with a changed flag.
    EXPECT_DOUBLE_EQ(back->loops()[1].vertices[0].x, 2);

    // The hole written first, flagged as such: the flags decide, not the order.
    std::string holeFirst = text;
    // One character replaces one character, so the position of the second flag found earlier still
    // holds after the first replacement.
    holeFirst.replace(first + 5, 1, "0");
    holeFirst.replace(second + 5, 1, "1");
    Drawing reordered;
    ASSERT_TRUE(loadText(holeFirst, reordered, report)) << report.error;
    const Hatch* flipped = nullptr;
    reordered.modelSpace().forEach([&](const Entity& e) {
        if (e.kind() == EntityKind::Hatch)
            flipped = static_cast<const Hatch*>(&e);
    });
    ASSERT_NE(flipped, nullptr);
    ASSERT_EQ(flipped->loops().size(), 2u);
    // The loops keep the order of the file; the flag moves with the path, so the outer one is now
    // the second.
    EXPECT_FALSE(flipped->loops()[0].outer);
    EXPECT_TRUE(flipped->loops()[1].outer);

    // Every path flagged external, as older files have it: the first is the outer one.
    std::string allExternal = text;
    // Both paths now carry flag 1, so the flags no longer tell them apart and the order has to.
    allExternal.replace(second + 5, 1, "1");
    Drawing older;
    ASSERT_TRUE(loadText(allExternal, older, report)) << report.error;
    older.modelSpace().forEach([&](const Entity& e) {
        if (e.kind() != EntityKind::Hatch)
            return;
        const auto& h = static_cast<const Hatch&>(e);
        // Inside the lambda a failed ASSERT returns from the lambda, which keeps the indexing
        // below from reaching past a short list.
        ASSERT_EQ(h.loops().size(), 2u);
        EXPECT_TRUE(h.loops()[0].outer);
        EXPECT_FALSE(h.loops()[1].outer);
    });
}

// The header declares the Greek code page: Greek is written in its bytes, so that
// strict readers take the names; only what the code page lacks becomes an escape.
TEST(DxfFile, GreekIsWrittenInTheCodePageTheHeaderDeclares)
{
    Drawing d;
    d.layers().add("Σημεία");
    d.setActiveLayer("Σημεία");
    // The last character, U+4E2D, has no place in the Greek code page; the Greek word before it
    // has.
    d.modelSpace().addText("Ωμέγα 中", {0, 0, 0}, 1);
    const std::string text = dxf::toDxfText(d);
    // Codes are written padded to three places, which is why two blanks stand before the 3.
    EXPECT_NE(text.find("$DWGCODEPAGE\n  3\nANSI_1253\n"), std::string::npos);
    EXPECT_EQ(valueAfter(text, "TEXT", 8), "\xD3\xE7\xEC\xE5\xDF\xE1");  // Σημεία in Windows-1253
    // Five bytes for the five Greek letters, then the escape for the one character left over. The
    // blank in the literal also ends the hex escape before it.
    EXPECT_EQ(valueAfter(text, "TEXT", 1), "\xD9\xEC\xDD\xE3\xE1 \\U+4E2D");
    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(saveAndLoad(d, loaded, report)) << report.error;
    EXPECT_EQ(describeAll(loaded.modelSpace()), describeAll(d.modelSpace()));
}

// %%d, %%p, %%c and %%% are °, ±, ⌀ and %; texts that hold those characters, or
// percent signs next to them, come back as they were.
TEST(DxfFile, SpecialCodesOfTextsReadAndRoundTrip)
{
    // Covers small and capital code letters, a literal percent sign and a pair of underline
    // switches. No code page is declared, so byte CF must read as Ï, as in the Western pages; in
    // the Greek one it would be a capital omicron.
    const std::string foreign = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
                                "1\n45%%d %%P0.5 %%c200 100%%% %%u\xCF%%u\n0\nENDSEC\n0\nEOF\n";
    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText(foreign, loaded, report)) << report.error;
    EXPECT_EQ(static_cast<const TextEntity&>(*loaded.modelSpace().item(0)).textString(), "45° ±0.5 ⌀200 100% Ï");
    // The report is keyed by what was left out, so the two switches of one kind make a single
    // entry.
    EXPECT_EQ(report.dropped.size(), 1u) << "the underline switches: " << dxf::droppedSummary(report);

    // Percent signs beside a special character are the hard cases. If "%°" were written simply as
    // "%" and "%%d", the file would hold "%%%d", which reads back as "%d". Likewise "%%d stays"
    // must not turn into a degree sign.
    for (const std::string value : {"45°", "%°", "50% ±", "%%d stays", "%%", "a%", "⌀%%%"}) {
        Drawing d;
        d.modelSpace().addText(value, {0, 0, 0}, 1);
        Drawing back;
        dxf::LoadReport again;
        ASSERT_TRUE(saveAndLoad(d, back, again)) << again.error;
        EXPECT_EQ(static_cast<const TextEntity&>(*back.modelSpace().item(0)).textString(), value);
        EXPECT_FALSE(again.lossy()) << value << ": " << dxf::droppedSummary(again);
    }
    Drawing degrees;
    degrees.modelSpace().addText("45°", {0, 0, 0}, 1);
    // The degree sign goes out as the code other programs know, not as a byte of the code page.
    EXPECT_EQ(valueAfter(dxf::toDxfText(degrees), "TEXT", 1), "45%%d");
}

// Exact equality is meant here, not nearness: a drawing saved and loaded many times must not
// drift. The values need all their digits: 0.1 + 0.2 is 0.30000000000000004, and -1e-300 would
// become zero in a format with a fixed number of decimals.
TEST(DxfFile, NumbersIgnoreTheLocaleAndRoundTripExactly)
{
    Drawing d;
    d.modelSpace().addPoint({0.1 + 0.2, -1e-300, 123456789.123456789});
    const std::string text = dxf::toDxfText(d);
    // The drawing has one point and no text, so a comma could only come from a decimal or grouping
    // sign of a locale.
    EXPECT_EQ(text.find(','), std::string::npos);
    Drawing loaded;
    dxf::LoadReport report;
    ASSERT_TRUE(saveAndLoad(d, loaded, report)) << report.error;
    const auto& p = static_cast<const PointEntity&>(*loaded.modelSpace().item(0)).coordinates();
    EXPECT_EQ(p.x, 0.1 + 0.2);
    EXPECT_EQ(p.y, -1e-300);
    EXPECT_EQ(p.z, 123456789.123456789);
}

// A file with entities outside the model still loads; what is left out is counted by type name. Of
// the five entities the line alone stays: two arcs, a multiline and a circle without a radius go.
TEST(DxfFile, EntitiesTheModelCannotKeepAreReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.dxf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n"
               "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
               "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n"
               "0\nMLINE\n8\n0\n"
               "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n"
               "0\nCIRCLE\n8\nA\n10\n0\n20\n0\n30\n0\n40\n0\n"
               "0\nENDSEC\n0\nEOF\n");
    // Closing writes out the buffered bytes before the loader opens the same path.
    file.close();
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(d, path.toStdString(), report));
    EXPECT_EQ(d.modelSpace().count(), 1u);
    EXPECT_EQ(report.dropped["ARC"], 2);
    EXPECT_EQ(report.dropped["MLINE"], 1);
    EXPECT_TRUE(report.lossy());  // the circle of radius 0 is refused too
    EXPECT_NE(dxf::droppedSummary(report).find("ARC: 2"), std::string::npos);
}

// Content the model does not keep although each entity alone is of a kept type: a
// save over such a file would lose it, so the load must say so.
TEST(DxfFile, PaperSpaceAnonymousBlocksArraysAndACutFileAreReportedAsLeftOut)
{
    // The pairs of a line from its layer on, without the "0 LINE" head, so that the paper-space
    // variant can put group 67 = 1 between the two.
    const std::string line = "8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    const std::string modelLine = "0\nLINE\n" + line;
    const std::string paperLine = "0\nLINE\n67\n1\n" + line;
    // Gives a block of two lines under the passed name; the name alone decides whether its loss
    // has to be reported.
    const auto block = [&](const char* name) {
        return std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name +
               "\n" + modelLine + modelLine + "0\nENDBLK\n8\n0\n";
    };
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    // Here kept is the number of entities expected in the model space, and lossy tells whether a
    // warning is due. Block *U1 is reported, but *D1, the drawn graphics of a dimension, is not.
    // The array has 3 columns and 2 rows, six copies, of which one reference remains. Extrusion
    // (0, 0, -1) is the mirrored plane. The cut file keeps both its lines but lacks the closing
    // ENDSEC and EOF.
    const struct {
        const char* name;
        std::string file;
        std::size_t kept;
        bool lossy;
    } cases[] = {
        {"paper-space entity", "0\nSECTION\n2\nENTITIES\n" + modelLine + paperLine + end, 1, true},
        {"paper-space reference",
         "0\nSECTION\n2\nENTITIES\n" + modelLine + "0\nINSERT\n67\n1\n8\n0\n2\nA\n10\n0\n20\n0\n30\n0\n" + end,
         1, true},
        {"anonymous block", "0\nSECTION\n2\nBLOCKS\n" + block("*U1") + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                                modelLine + end, 1, true},
        {"named block and dimension graphics",
         "0\nSECTION\n2\nBLOCKS\n" + block("*D1") + block("B") + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
             modelLine + end, 1, false},
        {"array of references",
         "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n30\n0\n70\n3\n71\n2\n44\n5\n45\n5\n" +
             end,
         1, true},
        {"array of references in a block",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n"
         "0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n30\n0\n70\n3\n71\n2\n44\n5\n45\n5\n0\nENDBLK\n8\n0\n"
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + modelLine + end,
         1, true},
        // In another plane an entity would land elsewhere than it is: left out.
        {"mirrored circle",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n5\n20\n0\n30\n0\n40\n1\n210\n0\n220\n0\n230\n-1\n" +
             end,
         0, true},
        {"mirrored reference",
         "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n5\n20\n0\n30\n0\n210\n0\n220\n0\n230\n-1\n" + end,
         0, true},
        {"file cut before its end", "0\nSECTION\n2\nENTITIES\n" + modelLine + modelLine, 2, true},
    };
    for (const auto& c : cases) {
        Drawing d;
        dxf::LoadReport report;
        // Lost content is no load error: the load must succeed in all these cases and speak
        // through the report alone.
        ASSERT_TRUE(loadText(c.file, d, report)) << c.name << ": " << report.error;
        EXPECT_EQ(d.modelSpace().count(), c.kept) << c.name;
        EXPECT_EQ(report.lossy(), c.lossy) << c.name << ": " << dxf::droppedSummary(report);
    }
}

// Failures must come back as false with a message, and a save that cannot finish must leave the
// earlier file untouched.
TEST(DxfFile, MissingFileFailsAndAFailedSaveKeepsTheOldFile)
{
    Drawing d;
    dxf::LoadReport report;
    EXPECT_FALSE(dxf::loadDrawing(d, "/nonexistent/x.dxf", report));
    EXPECT_FALSE(report.error.empty());
    std::string error;
    EXPECT_FALSE(cad_testing::saveFile(d, "/nonexistent/dir/x.dxf", &error));
    EXPECT_FALSE(error.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath("keep.dxf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Without write permission on the folder no new file can be created in it, although the
    // existing file itself could still be written.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = cad_testing::saveFile(d, path.toStdString(), &error);
    // Restored before any assertion can leave the test, since the temporary folder can be emptied
    // only while it is writable.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!saved) {  // as root the folder stays writable; the check only means something otherwise
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), QByteArray("old"));
    }
}

namespace {

// A small file system of its own, mounted on a folder while the object lives; not
// mounted where the test may not mount one.
class SmallFileSystem {
public:
    // Mounting usually needs special rights, so a failure is remembered and not raised; the caller
    // asks mounted() and skips with why(). The path is kept as bytes in the encoding of file names
    // because the system calls here and in the destructor take it in that form.
    explicit SmallFileSystem(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        // 64 KiB holds a drawing of one point but not the one of 3000 points.
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
        // errno is read straight after the call, before another library call can overwrite it.
        if (!mounted_)
            why_ = std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        // Unmounts only what this object mounted. MNT_DETACH takes the file system out of the tree
        // even if something in it is still open, so the folder below can be removed afterwards.
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    bool makeReadOnly() const
    {
        // MS_REMOUNT changes the flags of the mounted file system and keeps its files; a plain
        // second mount would cover them with an empty one.
        return ::mount("tmpfs", folder_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace

// The file a link points to is replaced and keeps its permissions; a write-protected
// file is refused (also for the superuser) and stays as it was.
TEST(DxfFile, SavingOverALinkOrAProtectedFileKeepsWhatTheUserSetUp)
{
    QTemporaryDir dir;
    Drawing d;
    d.modelSpace().addPoint({1, 2, 0});
    const QString real = dir.filePath("real.dxf");
    const QString link = dir.filePath("link.dxf");
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(real).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, link.toStdString(), &error)) << error;
    // A rename onto the link itself would leave a regular file in its place and the real file
    // unchanged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(real).left(8), dxf::toDxfText(d).substr(0, 8).c_str());
    // Qt reports the rights of the current user in the digit 0x0700 besides those of the owner in
    // 0x7000. The mask drops that digit, so owner, group and others are compared with what was set
    // above.
    const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFile::permissions(real) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString locked = dir.filePath("locked.dxf");
    QFile old(locked);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_FALSE(cad_testing::saveFile(d, locked.toStdString(), &error));
    EXPECT_NE(error.find("μόνο για ανάγνωση"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(locked), "old");
    // The three are the real file, the link and the locked file. Hidden files are listed too, so a
    // temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing left beside the files";
}

// A full disk and a read-only file system are named as such; the old file stays
// whole and no temporary file is left behind.
TEST(DxfFile, AFailedSaveSaysWhatFailed)
{
    QTemporaryDir dir;
    Drawing small;
    small.modelSpace().addPoint({1, 2, 0});
    Drawing big;
    // 64 KiB shared by 3000 points is about 21 bytes for each, less than the pairs of one POINT
    // take, so this save must run out of room.
    for (int i = 0; i < 3000; ++i)
        big.modelSpace().addPoint({i * 1.5, i * 2.5, 0});
    std::string error;
    // Needs no mounted file system and so stands before the possible skip.
    EXPECT_FALSE(cad_testing::saveFile(small, dir.filePath("missing/x.dxf").toStdString(), &error));
    EXPECT_NE(error.find("δεν υπάρχει"), std::string::npos) << error;

    const QString mountPoint = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Declared after the temporary folder and therefore destroyed before it: the mount is gone by
    // the time the folder is deleted.
    SmallFileSystem fs(mountPoint);
    if (!fs.mounted())
        GTEST_SKIP() << "no small file system to fill here (mount: " << fs.why() << ")";
    const QString path = QDir(mountPoint).filePath("σχέδιο.dxf");
    // This save has to succeed, for it makes the old file that the two failing saves below must
    // leave as it is.
    ASSERT_TRUE(cad_testing::saveFile(small, path.toStdString(), &error)) << error;
    const QByteArray before = fileBytes(path);
    EXPECT_FALSE(cad_testing::saveFile(big, path.toStdString(), &error));
    EXPECT_NE(error.find("χώρος"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(path), before);
    // One entry is the drawing itself; a partly written temporary file would make it two, and
    // would also go on filling the disk.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_TRUE(fs.makeReadOnly());
    EXPECT_FALSE(cad_testing::saveFile(small, path.toStdString(), &error));
    EXPECT_NE(error.find("μόνο για ανάγνωση"), std::string::npos) << error;
    // A write-protected file gives a message with the same "read-only" words, so the mention of
    // the file system is what tells the two causes apart.
    EXPECT_NE(error.find("σύστημα αρχείων"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(path), before);
}

// The drawing saves through the journaled safe save: at the rename its temporary file
// lies whole beside the target and the journal names it, so that a kill there leaves
// nothing the next start does not remove.
TEST(DxfFile, TheSaveNamesItsTemporaryFileInTheJournal)
{
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal");
    const QString target = dir.filePath("plan.dxf");
    QString temporary;
    QByteArray note, content;
    // The second option is called with the path of the temporary file while that file still
    // exists. The callback only records what it sees and the checks follow after the save. Unless
    // exactly one journal entry is found, note stays empty and the comparison of the path below
    // fails.
    const files::SaveOptions options{journal, [&](const QString& path) {
        temporary = path;
        content = fileBytes(path);
        const QStringList notes = QDir(journal).entryList({"save-*.json"}, QDir::Files);
        if (notes.size() == 1)
            note = fileBytes(QDir(journal).filePath(notes[0]));
    }};
    Drawing d;
    fillDrawing(d);
    std::string error;
    const bool saved = cad_testing::saveFile(d, target.toStdString(), &error, options);
    ASSERT_TRUE(saved) << error;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and needs no copying.
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith("plan.dxf.")) << temporary.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(note).object().value("temporary").toString(), temporary);
    // What lay in the temporary file at the callback equals the final file byte for byte, so it
    // was already complete then.
    EXPECT_EQ(content, fileBytes(target));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    // After a finished save the journal entry is gone as well; one left over would name a file
    // that no longer exists.
    EXPECT_TRUE(QDir(journal).entryList(QDir::Files).isEmpty());
}

namespace {

// The handles of a file's text (groups 5 and 105) and the seed its header gives.
struct Handles {
    // Highest handle found, with the header's seed left out, so that the two can be compared.
    unsigned long long largest = 0;
    // Stays 0 when the text has no $HANDSEED, which makes the comparison with the largest handle
    // fail.
    unsigned long long seed = 0;
    int count = 0;
};

// Walks the text in pairs of lines. The seed's value uses group 5 just like the handle of an
// entity, so the flag set by the variable's name decides where a value goes.
Handles handlesOf(const std::string& text)
{
    Handles h;
    std::istringstream lines(text);
    std::string code, value;
    bool seedNext = false;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        // Removes the padding before the code so that "  5" equals "5"; a code line of blanks
        // alone would make substr throw.
        const auto trimmed = code.substr(code.find_first_not_of(' '));
        // Any other header variable clears the flag again, so it holds for the variable named
        // last.
        if (trimmed == "9")
            seedNext = value == "$HANDSEED";
        if (trimmed != "5" && trimmed != "105")
            continue;
        // Handles are hexadecimal without a prefix: "FFFF" is 65535.
        const unsigned long long handle = std::stoull(value, nullptr, 16);
        if (seedNext) {
            h.seed = handle;
            seedNext = false;
        } else {
            h.largest = std::max(h.largest, handle);
            ++h.count;
        }
    }
    return h;
}

}  // namespace

// A file of many marked points passes handle FFFF: the seed lies above every handle,
// so that a program adding entities gives none a handle already in use.
TEST(DxfFile, TheHandleSeedLiesAboveEveryHandle)
{
    Drawing d;
    d.blocks().add("DovuzeVizaz", {}).addAttribute(1, 0, "Code", {0, 0, 0}, "CODE", "");
    // A reference needs three handles, for the INSERT, its ATTRIB and the SEQEND, so 25000 of them
    // take 75000, which is past FFFF (65535).
    for (int i = 0; i < 25000; ++i)
        d.modelSpace().insertBlock({i * 1.0, 0, 0}, "DovuzeVizaz", 1, 1, 1, 0);
    const Handles h = handlesOf(dxf::toDxfText(d));
    EXPECT_GT(h.largest, 0xFFFFu);
    EXPECT_GT(h.seed, h.largest);
    // Guards the two checks above: if the references were written without their handles, the
    // largest could not be trusted to represent the file.
    EXPECT_GE(h.count, 3 * 25000);
}

// A file of a 2D writer gives no Z at all (groups 30 and 31 are optional): every point
// the reader takes lies in the plan then, a centred, right or middle text stands on
// its alignment point (at its insertion point's elevation), nothing is reported, and
// a save in place writes the alignment points the file gave.
TEST(DxfFile, PointsWithoutZLoadInThePlanAndTextsStayOnTheirAlignmentPoints)
{
    // Z is given in one place alone, the insertion point of the text RIGHT (2.5). Its alignment
    // point has no group 31 and must take over that 2.5, while the points of all other entities
    // must come out at 0.
    const std::string file =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nPT\n70\n2\n10\n1\n20\n2\n"
        "0\nPOINT\n8\n0\n10\n0\n20\n0\n"
        "0\nATTDEF\n8\n0\n10\n1\n20\n1\n40\n0.5\n1\n\n3\nCode\n2\nCODE\n70\n0\n"
        "0\nENDBLK\n8\n0\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nPOINT\n8\n0\n10\n3\n20\n4\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
        "0\nCIRCLE\n8\n0\n10\n7\n20\n8\n40\n2\n"
        "0\nTEXT\n8\n0\n10\n90\n20\n5\n40\n2\n1\nKAEK 123\n72\n1\n11\n100\n21\n5\n"
        "0\nTEXT\n8\n0\n10\n40\n20\n0\n30\n2.5\n40\n2\n1\nRIGHT\n72\n2\n11\n50\n21\n0\n"
        "0\nTEXT\n8\n0\n10\n0\n20\n30\n40\n2\n1\nMIDDLE\n72\n4\n11\n6\n21\n31\n"
        "0\nINSERT\n8\n0\n66\n1\n2\nPT\n10\n20\n20\n30\n"
        "0\nATTRIB\n8\n0\n10\n21\n20\n31\n40\n0.5\n1\nS1\n2\nCODE\n70\n0\n"
        "0\nSEQEND\n8\n0\n"
        "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n3\n"
        "72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n1\n10\n1\n20\n0\n11\n1\n21\n1\n72\n1\n10\n1\n20\n1\n11\n0\n21\n0\n"
        "97\n0\n75\n0\n76\n1\n98\n1\n10\n0.5\n20\n0.25\n"
        "0\nENDSEC\n0\nEOF\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("plan2d.dxf");
    testing_support::writeFile(path, QByteArray::fromStdString(file));
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(d, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);

    const Block* block = d.blocks().find("PT");
    ASSERT_NE(block, nullptr);
    std::vector<std::string> points;  // every point of every entity, in file order
    // Points are kept as strings, so a mismatch prints readable coordinates for the whole list.
    auto add = [&](const Point3& p) { points.push_back(coordinates(p.x, p.y, p.z)); };
    auto take = [&](const Entity& e) {
        switch (e.kind()) {
        case EntityKind::Point: add(static_cast<const PointEntity&>(e).coordinates()); break;
        case EntityKind::Line:
            add(static_cast<const LineEntity&>(e).startPoint());
            add(static_cast<const LineEntity&>(e).endPoint());
            break;
        case EntityKind::Circle: add(static_cast<const CircleEntity&>(e).center()); break;
        case EntityKind::Text:
        case EntityKind::AttributeDefinition:
            // Insertion point and anchor are both recorded. For the definition, which has no
            // alignment, they coincide, hence "1 1 0" twice in the expected list; the centred text
            // gives 90 and 100.
            add(static_cast<const TextEntity&>(e).insertionPoint());
            add(static_cast<const TextEntity&>(e).anchor());
            break;
        case EntityKind::BlockReference:
            add(static_cast<const BlockReference&>(e).insertionPoint());
            for (const AttributeReference* a : static_cast<const BlockReference&>(e).getAttributes())
                add(a->insertionPoint());
            break;
        case EntityKind::Hatch:
            for (const Point3& v : static_cast<const Hatch&>(e).loops().at(0).vertices)
                add(v);
            break;
        case EntityKind::Xline:
        case EntityKind::Ray: break;
        }
    };
    // Base point, block contents, model space: the expected list below is written in this same
    // order.
    add(block->origin());
    block->forEach(take);
    d.modelSpace().forEach(take);
    const std::vector<std::string> expected = {
        "1 2 0",                                 // the block's base
        "0 0 0",   "1 1 0",  "1 1 0",            // the block's point and definition
        "3 4 0",   "0 0 0",  "5 5 0",  "7 8 0",  // point, line, circle
        "90 5 0",  "100 5 0",                    // centred text
        "40 0 2.5", "50 0 2.5",                  // right-aligned, raised
        "0 30 0",  "6 31 0",                     // middle
        "20 30 0", "21 31 0",                    // reference and attribute
        "0 0 0",   "1 0 0",  "1 1 0"};           // hatch
    EXPECT_EQ(points, expected);

    std::string error;
    // Saved over the file it came from, as a user would do; the second load and the independent
    // reader both work on this result.
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;
    Drawing again;
    ASSERT_TRUE(dxf::loadDrawing(again, path.toStdString(), report)) << report.error;
    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    // Comes last because a skip ends the test: by then the loader and the second load have already
    // been checked.
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    EXPECT_TRUE(cad_testing::readCleanly(peer.result));
    std::map<std::string, std::string> aligned;  // text -> alignment and point
    for (const QJsonValue text : peer.result.value("texts").toArray()) {
        const QJsonObject t = text.toObject();
        const QJsonArray at = t.value("align_point").toArray();
        // Keyed by the text's string, so the order in which the reader lists the texts does not
        // matter. The number in front is the horizontal alignment from group 72: 1 centred, 2
        // right, 4 middle.
        aligned[t.value("text").toString().toStdString()] =
            std::to_string(t.value("halign").toInt()) + ": " +
            coordinates(at.at(0).toDouble(), at.at(1).toDouble(), at.at(2).toDouble());
    }
    const std::map<std::string, std::string> written = {
        {"KAEK 123", "1: 100 5 0"}, {"RIGHT", "2: 50 0 2.5"}, {"MIDDLE", "4: 6 31 0"}};
    // The whole maps are compared, so a missing text fails as much as a moved one.
    EXPECT_EQ(aligned, written);
}

// A hatch's elevation (the Z of its elevation point) is not kept: one above the plan
// is reported, so that its file is not saved over; one at 0 loses nothing.
TEST(DxfFile, AHatchAboveThePlanIsReported)
{
    // The two files differ in group 30 of the elevation point alone; the boundary is one arc edge
    // from 0 to 360 degrees, a full circle of radius 1.
    for (const char* elevation : {"0", "5"}) {
        const std::string file = std::string("0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n") +
                                 elevation +
                                 "\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1\n72\n2\n10\n0\n20\n0\n40\n1\n"
                                 "50\n0\n51\n360\n73\n1\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
        Drawing d;
        dxf::LoadReport report;
        ASSERT_TRUE(loadText(file, d, report)) << report.error;
        // The key is the wording the report shows to the user, so changing that wording means
        // changing it here.
        const std::map<std::string, int> expected =
            std::string(elevation) == "0" ? std::map<std::string, int>{}
                                          : std::map<std::string, int>{{"υψόμετρο διαγραμμίσεων (elevation)", 1}};
        EXPECT_EQ(report.dropped, expected) << elevation;
        // The hatch itself is kept in both cases; what is reported is the loss of its height.
        EXPECT_EQ(d.modelSpace().count(), 1u) << elevation;
    }
}

// The program's own file, read by an independent reader: strictly, its audit finding
// nothing to mend, the Greek names and the rotations of texts and attributes as written.
TEST(DxfFile, AnIndependentReaderTakesTheSavedDrawingAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("peer.dxf");
    Drawing d;
    fillDrawing(d);
    // Adds what fillDrawing lacks: a plain 30 degree rotation, special characters with one outside
    // the code page, a rotated reference and a hatch bounded by a circle.
    d.modelSpace().addText("Γωνία 30", {5, 5, 0}, 1).setRotation(M_PI / 6);
    d.modelSpace().addText("45° ±0.5 ⌀200 50% 中", {5, 9, 0}, 1);
    // The reference is rotated and its attribute is not touched except for the text; the attribute
    // must turn with it and reach the file at 30 degrees.
    d.modelSpace().insertBlock({9, 9, 0}, "DovuzeVizaz", 1, 1, 1, M_PI / 6).getAttributes()[0]->setTextString("Σ30");
    auto& m = d.modelSpace();
    m.addHatch(1, "SOLID", false).appendOuterLoop({&m.addCircle({50, 50, 0}, 5)});
    std::string error;
    ASSERT_TRUE(cad_testing::saveFile(d, path.toStdString(), &error)) << error;

    const cad_testing::PeerReading peer = cad_testing::readWithEzdxf(path);
    if (!peer.skip.empty())
        GTEST_SKIP() << peer.skip;
    const QJsonObject& r = peer.result;
    // Checked before the other results, which mean nothing if the reader refused the file; the
    // reason is printed.
    ASSERT_FALSE(r.contains("refused")) << r.value("refused").toString().toStdString();
    auto json = [](const QJsonValue& v) { return QJsonDocument(v.toArray()).toJson().toStdString(); };
    EXPECT_TRUE(r.value("errors").toArray().isEmpty()) << json(r.value("errors"));
    EXPECT_TRUE(r.value("fixes").toArray().isEmpty()) << json(r.value("fixes"));
    // The reader's name for Windows-1253, taken from the code page the header declares.
    EXPECT_EQ(r.value("encoding").toString(), "cp1253");
    EXPECT_TRUE(r.value("layers").toArray().contains(QStringLiteral("Σημεία"))) << json(r.value("layers"));
    for (const char* type : {"INSERT", "POINT", "LINE", "XLINE", "RAY", "CIRCLE", "TEXT", "HATCH"})
        EXPECT_TRUE(r.value("entities").toArray().contains(QString(type))) << type;

    std::map<QString, double> rotations;  // degrees, as the reader gives them
    for (const QJsonValue text : r.value("texts").toArray())
        rotations[text.toObject().value("text").toString()] = text.toObject().value("rotation").toDouble();
    // Asking the map for a text that is missing yields 0, which is far from both expected angles,
    // so a lost text fails here as well.
    EXPECT_NEAR(rotations[QStringLiteral("Γωνία 30")], 30.0, 1e-9);
    EXPECT_NEAR(rotations[QStringLiteral("y = 1.5x - 12.25 Ωμέγα")], std::atan(1.5) * 180.0 / M_PI, 1e-9);
    bool found = false;
    // fillDrawing has already placed a reference with the attribute "Σ12α", so the rotated one is
    // picked out by its text.
    for (const QJsonValue a : r.value("attribs").toArray())
        if (a.toObject().value("text").toString() == QStringLiteral("Σ30")) {
            found = true;
            EXPECT_NEAR(a.toObject().value("rotation").toDouble(), 30.0, 1e-9);
        }
    // Without this check the loop would pass silently if the attribute were missing from the file.
    EXPECT_TRUE(found) << json(r.value("attribs"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Handles h = handlesOf(file.readAll().toStdString());
    // The reader's seed must equal the one handlesOf finds, which also confirms that the helper
    // reads the file as others do.
    EXPECT_EQ(r.value("handseed").toString().toULongLong(nullptr, 16), h.seed);
    EXPECT_GT(h.seed, h.largest);
}

}  // namespace dxf_file_test
