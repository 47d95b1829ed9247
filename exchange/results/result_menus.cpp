/*
 * Carries a computed point, line or circle from the result menus into the workbook or the drawing.
 * Each public handler first checks that the value it is given holds the kind it serves, then runs
 * the chosen step inside one reporting wrapper, which uses the spreadsheet set's message sink even
 * for drawing work. The point and line steps also ask the user for what they need, and a cancelled
 * code or a failed connection ends them quietly. Of the drawing steps, only marking a point
 * releases the connection; the line and the circle leave it open.
 */
#include "exchange/results/result_menus.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "core/run_reporting.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/spreadsheet/excel_commands.h"

#include <QScopeGuard>

#include <string>
#include <utility>
#include <vector>

namespace result_menus {
namespace {

// Goes into every failure report together with the name of the handler.
const std::string kModule = "frmMain";
const std::string kHandlerFailed = "Η εντολή του αποτελέσματος δεν ολοκληρώθηκε";

// A handler runs from a menu's slot: no failure may leave it.
template <class Handler>
void reportingFailures(const messages::MessageSink& sink, const std::string& procedure, Handler&& handler)
{
    messages::runReporting(sink, std::forward<Handler>(handler), kHandlerFailed, procedure, "Sub", kModule);
}

// The value rounded to the decimals as the program writes it (halves to even).
double rounded(double value, int decimals)
{
    // Goes through the text, so that the number stored is the very one the program would write:
    // 10.125 at two decimals gives 10.12. If the text cannot be read back as a number, the value
    // stays unrounded.
    return number_text::Read_Number(number_text::Number_To_Text(value, decimals)).value_or(value);
}

std::optional<std::string> typedCode(const messages::MessageSink& sink, const std::string& prompt, const std::string& title)
{
    // The box opens with "1" filled in. Cancelling and clearing the text both come out as no code,
    // so callers have one case to check.
    auto code = sink.Input_Box(prompt, title, "1");
    if (!code || code->empty())
        return std::nullopt;
    return code;
}

// Asks the point's code and writes it as a point row of the workbook.
void savePointToWorkbook(ΕντολέςEXCEL::CommandSet& excel, const PopUpPointData& point)
{
    if (!excel.EXCEL_Connect())
        return;
    const auto answer = excel.messages().Show_Assistant("Ok|Ακύρωση", "Κωδικός σημείου", 2, "0|0|0|", -1, -1);
    // Only a typed text counts as the code. Any other kind of answer, or an empty text, ends the
    // command with nothing written.
    const auto* code = std::get_if<std::string>(&answer);
    if (!code || code->empty())
        return;
    std::vector<double> values{point.X, point.Y};
    // The coordinates go over as they are, with their number of decimals beside them, unlike the
    // line's values, which are rounded before the call.
    excel.EXCEL_Insert_Coded_Row(*code, point.Decimals, values);
}

// The two ways of marking, asked after the code: 0 point block, 1 coordinate label.
int markingWay(const messages::MessageSink& sink, const std::string& layer)
{
    const std::string newline = "\r\n";
    const auto answer = sink.Show_Assistant(
        "1|2",
        "Το Ραπορτάρισμα των σημείων μπορεί να γίνει με δυο τρόπους:|" + newline + "     1. Στο layer "
            + messages::Label_Item(layer)
            + " ως point blocks (προτείνετε για βοήθημα για τη σχεδίαση)  ή" + newline
            + "     2. Στο τρέχων layer με τις συντεταγμένες τους (προτείνετε για την εκτύπωση των σημείων με το "
              "υπόλοιπο σχέδιο).",
        2, "", -1, -1);
    const int* index = std::get_if<int>(&answer);
    // The index counts from 0, so the button "1" gives 0, the point block. An answer that is no
    // button index counts as 1, the label.
    return index ? *index : 1;
}

// Asks the point's code and the way of marking, and marks the point in the drawing.
void markPointInDrawing(ΕντολέςACAD::CommandSet& acad, const PopUpPointData& point)
{
    if (!acad.ACAD_Connect(false))
        return;
    // The layer active before and the connection are given back on every path.
    const std::string previous = acad.ACAD_Active_Layer();
    // The guard stands before the layer is changed, so a cancelled code also puts the earlier
    // layer back. The layer command needs the connection, so the release comes last. An empty name
    // means there is no layer to return to.
    const auto giveBack = qScopeGuard([&previous, &acad] {
        if (!previous.empty())
            acad.ACAD_Layer_Command(previous, 0);
        acad.ACAD_Release();
    });
    const std::string& layer = acad.settings().Layer;
    // The answer to command 4 decides how the marking layer is set: with 0, as when the earlier
    // layer is given back, or else with 2.
    acad.ACAD_Layer_Command(layer, acad.ACAD_Layer_Command(layer, 4) ? 0 : 2);
    const auto code = typedCode(acad.messages(), "Κωδικός σημείου :", "AutoCAD - Ραπορτάρισμα σημείου");
    if (!code)
        return;
    const PointRecord record = point_text::Make_Point(std::vector<double>{point.X, point.Y}, *code);
    if (markingWay(acad.messages(), layer) == 0) {
        // The block can be inserted only once its definition is in the drawing.
        if (acad.ACAD_Create_Point_Block())
            acad.ACAD_Insert_Point_Block(record);
    } else {
        acad.ACAD_Label_Point(record, true, point.Decimals);
    }
}

// Asks the line's code and writes it as a line row of the workbook.
void saveLineToWorkbook(ΕντολέςEXCEL::CommandSet& excel, const PopUpLineData& line)
{
    // The code is asked before the connection is made, so a cancelled question leaves the workbook
    // alone. The point is saved in the opposite order.
    const auto code = typedCode(excel.messages(), "Κωδικός ευθείας :", "EXCEL - Αποθήκευση Ευθείας");
    if (!code || !excel.EXCEL_Connect())
        return;
    const int extra = excel.settings().AddPrecision;
    // The two coefficients need different precision: with AddPrecision 0 and three decimals, a
    // keeps 7 and b keeps 3. Kind travels as a number in the third column of values.
    std::vector<double> values{rounded(line.a, extra + 7), rounded(line.b, extra + line.Decimals),
                               static_cast<double>(line.Kind)};
    // kUnrounded, because each value already has its own rounding and one common number of
    // decimals would spoil a.
    excel.EXCEL_Insert_Coded_Row(*code, number_text::kUnrounded, values);
}

// Asks whether to show the equation and draws the line; keeps the connection.
void drawLine(ΕντολέςACAD::CommandSet& acad, const PopUpLineData& line)
{
    const auto answer = acad.messages().Show_Assistant(
        "Ναι|Όχι|Άκυρο",
        "Κατά την σχεδίαση της ευθείας είναι δυνατό να εμφανιστεί και η εξίσωσή της δίπλα σε αυτή.| Θέλετε να "
        "εμφανιστεί ;",
        2, "", -1, -1);
    const int* index = std::get_if<int>(&answer);
    // Closing the box without a button counts as "Άκυρο", index 2. "Όχι" goes on and draws the
    // line without its equation.
    if (!index || *index == 2)
        return;
    if (!acad.ACAD_Connect(false))
        return;
    acad.ACAD_Draw_Line(LineRecord{line.a, line.b, line.Kind}, *index == 0, true, std::nullopt, line.Decimals);
}

}  // namespace

void mnuPoint_Place_Click(const Documents& documents, const PopUpValue& PopUp_Point, std::int16_t Index)
{
    // A value of another kind gives a null pointer, and the click does nothing.
    const auto* point = std::get_if<PopUpPointData>(&PopUp_Point);
    if (!point)
        return;
    reportingFailures(documents.excel.messages(), "mnuPoint_Place_Click", [&] {
        // 0 saves to the workbook and 1 marks in the drawing; any other index is ignored.
        if (Index == 0)
            savePointToWorkbook(documents.excel, *point);
        else if (Index == 1)
            markPointInDrawing(documents.acad, *point);
    });
}

void mnuLine_Click(const Documents& documents, const PopUpValue& PopUp_Point, std::int16_t Index)
{
    const auto* line = std::get_if<PopUpLineData>(&PopUp_Point);
    if (!line)
        return;
    reportingFailures(documents.excel.messages(), "mnuLine_Click", [&] {
        if (Index == 0)
            saveLineToWorkbook(documents.excel, *line);
        else if (Index == 1)
            drawLine(documents.acad, *line);
    });
}

void mnuDraw_Circle_Click(const Documents& documents, const PopUpValue& PopUp_Point)
{
    const auto* circle = std::get_if<PopUpCircleData>(&PopUp_Point);
    if (!circle)
        return;
    reportingFailures(documents.excel.messages(), "mnuDraw_Circle_Click", [&] {
        if (!documents.acad.ACAD_Connect(false))
            return;
        // The centre is passed as a point with an empty code, since nothing is asked for a circle.
        documents.acad.ACAD_Add_Circle(point_text::Make_Point(std::vector<double>{circle->X, circle->Y}, ""),
                                       circle->Radius, std::int16_t{0});
    });
}

}  // namespace result_menus
