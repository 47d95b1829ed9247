#include "exchange/grid/grid_commands.h"
#include "exchange/grid/grid_rows.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/run_reporting.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_grid.h"
#include "grid/tabulon.h"
#include "platform/cad/entities.h"

#include <QScopeGuard>

#include <algorithm>
#include <string>
#include <vector>

namespace Grid_Commands {
namespace {

// The row as a message names it: its code, or "στη γραμμή" and its number.
std::string rowName(const tabulon& grid, std::int32_t row)
{
    const std::string code = grid.TextMatrix(row, 1).toStdString();
    return code.empty() ? "στη γραμμή " + std::to_string(row) : messages::Label_Item(code);
}

void tellRefusedRows(const messages::MessageSink& sink, const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    sink.Show_Assistant("",
                        "Τα σημεία " + list + " δεν ραπορταρίστηκαν.|Οι συντεταγμένες τους δεν είναι "
                        "αριθμοί. Χρησιμοποιείστε ως υποδιαστολή την τελεία.",
                        5, "", -1, -1);
}

// Lets the user select points in the drawing, with the main window hidden and the
// prompt window at the top-left corner; both come back, and the connection is
// released, whatever happens. The points in the order selected; none when the
// drawing could not be attached or nothing was selected.
std::vector<PointRecord> selectDrawingPoints(ΕντολέςACAD::CommandSet& acad)
{
    if (!acad.ACAD_Connect(false))
        return {};
    point_sources::PickScreen* screen = acad.pickScreen();
    const auto giveBack = qScopeGuard([screen, &acad] {
        if (screen) {
            screen->Close_Pick_Prompt();
            screen->Show_Main_Window();
        }
        acad.ACAD_Release();
    });
    if (screen) {
        screen->Hide_Main_Window();
        screen->Show_Pick_Prompt("Επιλέξτε σημεία (points, point blocks) στο AutoCAD και πατήστε Enter...");
    }
    acad.Restore_Drawing_Window();
    std::vector<PointRecord> points;
    // The selection filter lets through plain points and point blocks only.
    for (const cad::Entity* entity : acad.ACAD_Select_Points()) {
        const auto kind = entity->kind();
        if (kind == cad::EntityKind::Point || kind == cad::EntityKind::BlockReference)
            points.push_back(ΕντολέςACAD::ACAD_Selected_Point(*entity));
    }
    return points;
}

// 8: the points the user selects in the drawing go into new rows from the current
// row on, in the order selected; the rows that were there follow them.
void pointsFromDrawing(ΕντολέςACAD::CommandSet& acad, tabulon& grid)
{
    const std::int32_t c = currentDataRow(grid);
    const std::vector<PointRecord> points = selectDrawingPoints(acad);
    if (points.empty())
        return;
    const tabulon::RepaintBatch batch(grid);
    if (grid.Cols() < 3)
        grid.setCols(3);
    const std::int32_t first = std::min(c, grid.Rows() + 1);
    const auto count = static_cast<std::int32_t>(points.size());
    insertEmptyRows(grid, first, count);
    const std::int16_t decimals = acad.settings().Ακρίβεια;
    for (std::int32_t t = 0; t < count; ++t) {
        const PointRecord& point = points[static_cast<std::size_t>(t)];
        grid.setTextMatrix(first + t, 1, QString::fromStdString(point.Code));
        grid.setTextMatrix(first + t, 2, QString::fromStdString(number_text::Number_To_Text(point.X, decimals)));
        grid.setTextMatrix(first + t, 3, QString::fromStdString(number_text::Number_To_Text(point.Y, decimals)));
    }
    grid.setRow(first + count - 1);
    grid.Refresh();
}

// 11: every row with both coordinates becomes a point block on the point-marking
// layer; the layer active before is given back whatever happens.
void markPointsInDrawing(ΕντολέςACAD::CommandSet& acad, tabulon& grid)
{
    if (!acad.ACAD_Connect(false))
        return;
    std::vector<PointRecord> points;
    std::vector<std::string> refused;
    for (std::int32_t r = 1; r < grid.Rows(); ++r) {
        const std::string x = grid.TextMatrix(r, 2).toStdString();
        const std::string y = grid.TextMatrix(r, 3).toStdString();
        if (x.empty() || y.empty())
            continue;
        const auto X = number_text::Read_Number(x);
        const auto Y = number_text::Read_Number(y);
        if (!X || !Y) {
            refused.push_back(rowName(grid, r));
            continue;
        }
        points.push_back({*X, *Y, grid.TextMatrix(r, 1).toStdString()});
    }
    {
        const std::string previous = acad.ACAD_Active_Layer();
        const auto restoreLayer = qScopeGuard([&previous, &acad] {
            if (!previous.empty())
                acad.ACAD_Layer_Command(previous, 0);
        });
        const std::string& layer = acad.settings().Layer;
        acad.ACAD_Layer_Command(layer, acad.ACAD_Layer_Command(layer, 4) ? 0 : 2);
        bool complete = acad.ACAD_Create_Point_Block();
        for (std::size_t i = 0; complete && i < points.size(); ++i)
            complete = acad.ACAD_Insert_Point_Block(points[i], true);
        acad.ACAD_Regen();
    }
    if (!refused.empty())
        tellRefusedRows(acad.messages(), refused);
}

}  // namespace

void CommandSet::pointsFromWorkbook(tabulon& grid)
{
    if (excel_.EXCEL_Connect())
        excel_.EXCEL_Selection_To_Grid(grid);
}

void CommandSet::savePointsToWorkbook(tabulon& grid)
{
    if (excel_.EXCEL_Connect())
        excel_.EXCEL_Save_Grid_Points(grid, 3);  // code, X and Y
}

void CommandSet::runCommand(std::int16_t item, tabulon& grid)
{
    if (runGridOnlyCommand(item, grid))
        return;
    switch (item) {
    case kPointsFromWorkbook: pointsFromWorkbook(grid); break;
    case kPointsFromDrawing: pointsFromDrawing(acad_, grid); break;
    case kSavePointsToWorkbook: savePointsToWorkbook(grid); break;
    case kMarkPointsInDrawing: markPointsInDrawing(acad_, grid); break;
    default: break;
    }
}

void CommandSet::GridCommand(std::int16_t Item, tabulon& Grid)
{
    // A failure must not leave the menu's slot: it would end the program.
    messages::runReporting(excel_.messages(), [&] { runCommand(Item, Grid); }, kCommandFailed, "GridCommand", "Sub",
                           kModule);
}

}  // namespace Grid_Commands
