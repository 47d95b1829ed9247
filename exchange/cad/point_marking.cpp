/*
 * Builds the point block from the settings and inserts one reference of it for each point, with
 * the code in the reference's attribute. The block must exist before the first insertion, so
 * ACAD_Mark_Points attaches, sets the layer, builds and only then inserts. Failures inside the
 * build and the insertion are thrown, reported and turned into false, which ends the series.
 */
#include "exchange/cad/point_marking.h"

#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/drawing_failure.h"
#include "platform/cad/drawing.h"

#include <charconv>
#include <cmath>

namespace ΕντολέςACAD {

namespace {

// Takes whole numbers from 0 to 256; 2.5, 300 and NaN are refused before the cast, which is
// undefined for values an int cannot hold.
int colorNumber(double value)
{
    if (!std::isfinite(value) || value != std::floor(value) || value < 0 || value > 256)
        throw cad::DrawingError("Μη έγκυρος αριθμός χρώματος στις ρυθμίσεις σημείων");
    return static_cast<int>(value);
}

// The single-precision setting as the double its decimal text names, so that a
// setting of 0.3 arrives as 0.3 and not as 0.30000001192...
double throughDecimalText(float value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = 0.0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

}  // namespace

bool CommandSet::ACAD_Create_Point_Block()
{
    return reportingFailures(sink_, "Σφάλμα κατά τη δημιουργία/τροποποίηση του block σημείου", "ACAD_Create_Point_Block", [this] {
        cad::Drawing& d = drawing();
        const auto& settings = settings_;
        // Both colours are checked before the block is touched, so a refused one leaves the old
        // definition as it was.
        const int pointColor = colorNumber(settings.PointColor);
        const int codeColor = colorNumber(settings.CodeColor);
        const double h1 = throughDecimalText(settings.Height1);
        // A definition still in use is not removed; it is emptied and refilled below.
        if (olderVersion() && d.blocks().find(kPointBlockName) && !d.blockReferenced(kPointBlockName))
            d.blocks().remove(kPointBlockName);
        cad::Block& block = d.blocks().add(kPointBlockName, {0, 0, 0});
        // The old definition is always emptied, so that the attribute is the first
        // and only attribute of every new reference.
        block.clear();
        cad::PointEntity& point = block.addPoint({0, 0, 0});
        // The sign of the setting moves the text but does not size it: -3 gives a height of 3 at
        // (-3, -3).
        cad::AttributeDefinition& code =
            block.addAttribute(std::abs(h1), 0, "Point Code : ", {h1, h1, 0}, kPointCodeTag, "1");
        point.setLayer("0");
        code.setLayer("0");
        code.setColor(codeColor);
        point.setColor(pointColor);
        d.setVariable("PDMODE", 3);
        d.setVariable("PDSIZE", throughDecimalText(settings.Height2));
    }, "", "");
}

bool CommandSet::ACAD_Insert_Point_Block(const PointRecord& Point, bool KeepEmptyCode, double Z)
{
    return reportingFailures(sink_, kDrawingFailure, "ACAD_Insert_Point_Block", [&] {
        cad::Drawing& d = drawing();
        cad::BlockReference& ref = d.modelSpace().insertBlock({Point.X, Point.Y, Z}, kPointBlockName, 1, 1, 1, 0);
        const auto attributes = ref.getAttributes();
        // The reference is already in model space here, so it is erased before the failure is
        // thrown.
        if (attributes.empty()) {
            ref.erase();
            throw cad::DrawingError("Το block σημείου δεν έχει χαρακτηριστικό για τον κωδικό");
        }
        attributes[0]->setTagString(kPointCodeTag);
        attributes[0]->setTextString(Point.Code.empty() && !KeepEmptyCode ? " " : Point.Code);
    });
}

std::string ACAD_Point_Block_Code(const cad::Entity& Reference)
{
    if (Reference.kind() != cad::EntityKind::BlockReference)
        return {};
    const auto attributes = static_cast<const cad::BlockReference&>(Reference).getAttributes();
    return attributes.empty() ? std::string() : attributes[0]->textString();
}

bool CommandSet::ACAD_Mark_Points(const std::vector<PointRecord>& Points, bool RestoreLayer)
{
    if (!ACAD_Connect(false))
        return false;
    const std::string previous = ACAD_Active_Layer();
    const std::string& layer = settings_.Layer;
    // Op 4 asks whether the layer exists: if so, op 0 activates it, otherwise op 2 adds and
    // activates it.
    ACAD_Layer_Command(layer, ACAD_Layer_Command(layer, 4) ? 0 : 2);
    bool complete = ACAD_Create_Point_Block();
    for (std::size_t i = 0; complete && i < Points.size(); ++i)
        complete = ACAD_Insert_Point_Block(Points[i]);
    // Reached after a failure too: the points inserted before it stay, and the previous layer
    // still comes back.
    ACAD_Regen();
    if (RestoreLayer && !previous.empty())
        ACAD_Layer_Command(previous, 0);
    return complete;
}

}  // namespace ΕντολέςACAD
