// Drawings as another program writes them (the fixtures in tests/data, written with
// ezdxf): an R12 file, an R2000 one, one of a release whose texts are UTF-8, and one
// with each property the drawing does not keep. Each loads whole or reports exactly
// what it leaves out.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"

#include "platform/questions/questions.h"
#include "testing/scripted_answers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace dxf_foreign_files_test {

using namespace cad;

namespace {

std::string fixture(const char* name) { return std::string(ZARMETI_CAD_TEST_DATA "/") + name; }

struct Loaded {
    std::unique_ptr<Drawing> drawing = std::make_unique<Drawing>();
    dxf::LoadReport report;
};

Loaded load(const char* name)
{
    Loaded l;
    EXPECT_TRUE(dxf::loadDrawing(*l.drawing, fixture(name), l.report)) << name << ": " << l.report.error;
    return l;
}

template <class T>
std::vector<const T*> all(const Drawing& d, EntityKind kind)
{
    std::vector<const T*> found;
    d.modelSpace().forEach([&](const Entity& e) {
        if (e.kind() == kind)
            found.push_back(static_cast<const T*>(&e));
    });
    return found;
}

// What every plan fixture holds: a Greek layer and text at 30°, a marked point whose
// attribute is at 30° too, a line and a circle.
void expectPlan(const Drawing& d, const std::string& layer, const char* name)
{
    const auto texts = all<TextEntity>(d, EntityKind::Text);
    ASSERT_FALSE(texts.empty()) << name;
    EXPECT_EQ(texts[0]->textString(), "Οικόπεδο 12") << name;
    EXPECT_EQ(texts[0]->layer(), layer) << name;
    EXPECT_NEAR(texts[0]->rotation(), M_PI / 6, 1e-12) << name;
    const auto refs = all<BlockReference>(d, EntityKind::BlockReference);
    ASSERT_EQ(refs.size(), 1u) << name;
    EXPECT_EQ(refs[0]->name(), "ΣΗΜΕΙΟ") << name;
    ASSERT_EQ(refs[0]->getAttributes().size(), 1u) << name;
    EXPECT_EQ(refs[0]->getAttributes()[0]->tagString(), "ΚΩΔΙΚΟΣ") << name;
    EXPECT_EQ(refs[0]->getAttributes()[0]->textString(), "Σ1") << name;
    EXPECT_NEAR(refs[0]->getAttributes()[0]->rotation(), M_PI / 6, 1e-12) << name;
    EXPECT_EQ(d.layers().item(layer).color, 5) << name;
    EXPECT_EQ(all<LineEntity>(d, EntityKind::Line).size(), 1u) << name;
    EXPECT_EQ(all<CircleEntity>(d, EntityKind::Circle).size(), 1u) << name;
    const Block& block = d.blocks().item("ΣΗΜΕΙΟ");
    ASSERT_EQ(block.count(), 2u) << name;
    EXPECT_EQ(static_cast<const AttributeDefinition&>(*block.item(1)).promptString(), "Κωδικός") << name;
}

}  // namespace

TEST(ForeignDxf, PlansOfAnotherWriterLoadWithExactlyWhatTheyLeaveOutReported)
{
    const struct {
        const char* file;
        std::string layer;
        std::map<std::string, int> dropped;
    } cases[] = {
        {"r12_other_writer.dxf", "Σημεία",
         {{"ARC", 1},
          {"POLYLINE", 1},
          {"ρυθμίσεις σχεδίου που η έκδοση DXF 2000 δεν έχει ($DRAGMODE, $OSMODE, $COORDS, $ATTDIA, $ATTREQ)", 5}}},
        {"r2000_other_writer.dxf", "Σημεία", {{"ARC", 1}, {"POLYLINE", 1}, {"LWPOLYLINE", 1}}},
        {"utf8_other_writer.dxf", "Όρια ιδιοκτησίας", {{"ARC", 1}, {"POLYLINE", 1}}},
    };
    for (const auto& c : cases) {
        const Loaded l = load(c.file);
        expectPlan(*l.drawing, c.layer, c.file);
        EXPECT_EQ(l.report.dropped, c.dropped) << c.file << ":\n" << dxf::droppedSummary(l.report);
    }
}

// Special codes of texts, and hatches bounded by a polyline path with a bulge or by
// edges with an arc: kept, the curves as arcs of the true circle.
TEST(ForeignDxf, SpecialCodesAndHatchesOfAnotherWriterAreKept)
{
    const Loaded l = load("r2000_other_writer.dxf");
    const auto texts = all<TextEntity>(*l.drawing, EntityKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->textString(), "° ± ⌀ %");

    const auto hatches = all<Hatch>(*l.drawing, EntityKind::Hatch);
    ASSERT_EQ(hatches.size(), 2u);
    // (0,0) to (10,0) with bulge 1: the half circle about (5,0) on the upper side.
    // An edge path: a line from (20,0) to (30,0) and the upper half circle about (25,0).
    // The polyline repeats its first vertex at its end.
    const struct {
        double cx;
        std::size_t vertices;
    } centres[] = {{5.0, 3}, {25.0, 2}};
    for (std::size_t i = 0; i < hatches.size(); ++i) {
        ASSERT_EQ(hatches[i]->loops().size(), 1u) << i;
        const HatchLoop& loop = hatches[i]->loops()[0];
        ASSERT_EQ(loop.vertices.size(), centres[i].vertices) << i;
        ASSERT_EQ(loop.curves.size(), 1u) << i;
        EXPECT_NEAR(loop.curves[0].centre.x, centres[i].cx, 1e-9) << i;
        EXPECT_NEAR(loop.curves[0].centre.y, 0.0, 1e-9) << i;
        EXPECT_NEAR(loop.curves[0].radius(), 5.0, 1e-9) << i;
        EXPECT_NEAR(loop.curves[0].sweep(), 180.0, 1e-9) << i;
        const Extents box = hatches[i]->extents();
        EXPECT_NEAR(box.minX, centres[i].cx - 5.0, 1e-9) << i;
        EXPECT_NEAR(box.maxX, centres[i].cx + 5.0, 1e-9) << i;
        EXPECT_NEAR(box.minY, 0.0, 1e-9) << i;
        EXPECT_NEAR(box.maxY, 5.0, 1e-9) << i;
        for (const Point3& v : loopOutline(loop, 0.01, 10000)) {
            EXPECT_GE(v.y, -1e-9) << i;
            if (v.y > 1e-9) {
                EXPECT_NEAR(std::hypot(v.x - centres[i].cx, v.y), 5.0, 1e-9) << i;
            }
        }
    }
}

// Every property a kept entity or layer has and the drawing does not keep is named.
TEST(ForeignDxf, PropertiesTheDrawingDoesNotKeepAreEachReported)
{
    const Loaded l = load("lost_properties.dxf");
    const std::map<std::string, int> expected = {
        {"τύπος γραμμής layers (linetype)", 1},
        {"παγωμένα layers (frozen, θα εμφανίζονται)", 1},
        {"κλειδωμένα layers (locked)", 1},
        {"τύπος γραμμής στοιχείων (linetype)", 1},
        {"πάχος γραμμής στοιχείων (lineweight)", 1},
        {"πάχος εξώθησης στοιχείων (thickness)", 1},
        {"στυλ κειμένου (text style)", 1},
        {"συντελεστής πλάτους κειμένου (width factor)", 1},
        {"πλάγια γραφή κειμένου (oblique angle)", 1},
        {"στοίχιση κειμένου που δεν διατηρείται", 1},
        {"αόρατα χαρακτηριστικά (θα εμφανίζονται)", 1},
        {"εκτεταμένα δεδομένα εφαρμογών (XDATA)", 1},
    };
    EXPECT_EQ(l.report.dropped, expected) << dxf::droppedSummary(l.report);
    EXPECT_EQ(l.drawing->modelSpace().count(), 9u);
    EXPECT_NE(l.drawing->layers().find("Παγωμένο"), nullptr) << "names escaped by the writer are read";
}

// An entity in another plane is left out, as reported: it neither shows nor stretches
// the extents (a circle mirrored to 4.2 million used to make the drawing a speck).
TEST(ForeignDxf, AnEntityInAnotherPlaneIsLeftOutOfTheExtents)
{
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(cad_testing::loadText(
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n10\n31\n0\n"
        "0\nCIRCLE\n8\n0\n10\n4200000\n20\n0\n30\n0\n40\n1\n210\n0\n220\n0\n230\n-1\n"
        "0\nTEXT\n8\n0\n10\n4200000\n20\n0\n30\n0\n40\n1\n1\nX\n210\n1\n220\n0\n230\n0\n0\nENDSEC\n0\nEOF\n",
        d, report));
    EXPECT_EQ(report.dropped["στοιχεία σε άλλο επίπεδο (όχι στην κάτοψη)"], 2);
    const Extents e = d.extents();
    EXPECT_EQ(e.minX, 0.0);
    EXPECT_EQ(e.maxX, 10.0);
    EXPECT_EQ(e.maxY, 10.0);
}

// Ctrl+S on an R12 file that lost its arcs and polylines at load: Save becomes Save As
// with a copy's name suggested, and the file's own name is refused even when chosen.
TEST(ForeignDxf, ADrawingWithReportedLossesIsNeverSavedOverItsOriginal)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("οικόπεδο.dxf");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(fixture("r12_other_writer.dxf")), original));
    QFile::setPermissions(original, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = cad_testing::fileBytes(original);
    recovery::Service recoveryService(dir.filePath("recovery"));
    Application app(recoveryService);
    std::vector<std::string> suggested;
    std::string chosen = original.toStdString();  // the dialog's "replace?" answered yes
    app.setFileChooser([&](bool, const std::string& suggestion) {
        suggested.push_back(suggestion);
        return chosen;
    });
    {
        questions::ScopedAnswers lossNote(app);
        ASSERT_TRUE(app.openFile(original.toStdString()));
        ASSERT_EQ(lossNote.requests().size(), 1u);
        EXPECT_NE(lossNote.requests()[0].strLabels.find("ARC: 1"), std::string::npos);
    }
    app.activeDocument()->modelSpace().addPoint({1, 2, 0});
    {
        questions::ScopedAnswers refusal(app);
        EXPECT_FALSE(app.save());
        EXPECT_EQ(refusal.requests().size(), 1u);
    }
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0], dir.filePath("οικόπεδο - αντίγραφο.dxf").toStdString());
    EXPECT_EQ(cad_testing::fileBytes(original), before);
    chosen = suggested[0];
    EXPECT_TRUE(app.save());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(suggested[0])));
}

}  // namespace dxf_foreign_files_test
