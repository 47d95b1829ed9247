#pragma once
// The services a window's test hands to the window in place of the program's
// Workbench: the same parts (settings, message sink, point sources, result and grid
// menus) as plain fields a test sets up and reads back, and the
// frame's hooks for help and other windows. The result offer and the grid menu go
// through the same routines as the program's, so a test sees which menu a result
// pops up and what a grid command does on the grid.
//
// The report sheet and the drawing output only record what a window wrote and drew:
// neither the workbook nor the drawing is made. A test that runs a window on them
// takes DocumentWindowServices (document_window_services.h).

#include "core/core_context.h"
#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "core/records.h"
#include "exchange/cad/drawing_output.h"
#include "exchange/grid/grid_rows.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "workbench/grid_helpers.h"
#include "workbench/result_offer.h"
#include "workbench/window_services.h"

#include <QString>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace recorded_outputs {

inline std::string number(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

inline std::string point(const PointRecord& p) { return p.Code + "(" + number(p.X) + "," + number(p.Y) + ")"; }

}  // namespace recorded_outputs

// A report sheet that notes each call, one line each ("EXCEL_Select 4,1",
// "EXCEL_Write_Formatted 1: Κωδ.|X|¶"), and reads back the values a test gives.
class RecordingReportSheet final : public ΕντολέςEXCEL::ReportSheet {
public:
    bool EXCEL_Connect() override { return note("EXCEL_Connect", attaches); }
    void EXCEL_Select(std::int32_t Row, std::int32_t Col, std::optional<std::int32_t> Row2,
                      std::optional<std::int32_t> Col2) override
    {
        note("EXCEL_Select " + place(Row, Col) + (Row2 && Col2 ? ":" + place(*Row2, *Col2) : ""));
    }
    void EXCEL_Move_Down(std::int32_t N, std::optional<std::int32_t> Col) override
    {
        note("EXCEL_Move_Down " + std::to_string(N) + (Col ? "," + std::to_string(*Col) : ""));
    }
    void EXCEL_AutoFit_Column(std::optional<std::int32_t> Col) override
    {
        note("EXCEL_AutoFit_Column" + (Col ? " " + std::to_string(*Col) : std::string()));
    }
    // The next of `cellValues`; an empty cell when none is left.
    ΕντολέςEXCEL::SheetValue EXCEL_Read_Cell(std::optional<std::int32_t>, std::optional<std::int32_t>) override
    {
        note("EXCEL_Read_Cell");
        if (read_ >= cellValues.size())
            return {};
        return cellValues[read_++];
    }
    void EXCEL_Write_Styled(std::int32_t StyleCode, const ΕντολέςEXCEL::Items& Items) override
    {
        note("EXCEL_Write_Styled " + std::to_string(StyleCode) + ": " + items(Items));
    }
    void EXCEL_Write_Formatted(std::int32_t StyleIndex, const ΕντολέςEXCEL::Items& Items) override
    {
        note("EXCEL_Write_Formatted " + std::to_string(StyleIndex) + ": " + items(Items));
    }
    void EXCEL_Write_Grid(tabulon&, std::int32_t Cols) override { note("EXCEL_Write_Grid " + std::to_string(Cols)); }
    void EXCEL_Read_Grid(tabulon&, std::int32_t Cols) override { note("EXCEL_Read_Grid " + std::to_string(Cols)); }
    void EXCEL_Save_Grid_Points(tabulon&, std::int32_t Columns) override
    {
        note("EXCEL_Save_Grid_Points " + std::to_string(Columns));
    }
    bool Begin_Report_Save(const std::string& kind, const std::string& title) override
    {
        return note("Begin_Report_Save " + kind + ": " + title, attaches);
    }
    void End_Report_Save() override { note("End_Report_Save"); }
    bool Begin_Report_Load(const std::string& kind) override { return note("Begin_Report_Load " + kind, attaches); }
    void End_Report_Load() override { note("End_Report_Load"); }
    void Show_Main_Window() override { note("Show_Main_Window"); }

    // What the attach and the two sequences answer: false as when the user gives up.
    bool attaches = true;
    std::vector<ΕντολέςEXCEL::SheetValue> cellValues;
    std::vector<std::string> calls;

private:
    bool note(std::string call, bool answer = true)
    {
        calls.push_back(std::move(call));
        return answer;
    }
    static std::string place(std::int32_t row, std::int32_t col) { return std::to_string(row) + "," + std::to_string(col); }
    static std::string items(const ΕντολέςEXCEL::Items& items)
    {
        std::string text;
        for (const ΕντολέςEXCEL::Item& item : items) {
            if (!text.empty())
                text += "|";
            if (const auto* value = std::get_if<double>(&item))
                text += recorded_outputs::number(*value);
            else
                text += std::get<std::string>(item) == ΕντολέςEXCEL::kLineBreak ? "¶" : std::get<std::string>(item);
        }
        return text;
    }

    std::size_t read_ = 0;
};

// A drawing output that notes each call, one line each ("ACAD_Add_Line (0,0) (5,5)",
// "ACAD_Insert_Point_Block V1(5,5)"); it makes no entities.
class RecordingDrawingOutput final : public ΕντολέςACAD::DrawingOutput {
public:
    bool ACAD_Connect(bool Quiet) override { return note(Quiet ? "ACAD_Connect quiet" : "ACAD_Connect", attaches); }
    void ACAD_Release() override { note("ACAD_Release"); }
    cad::LineEntity* ACAD_Add_Line(const PointRecord& P1, const PointRecord& P2, std::optional<int> Color) override
    {
        note("ACAD_Add_Line " + recorded_outputs::point(P1) + " " + recorded_outputs::point(P2) +
             (Color ? " " + std::to_string(*Color) : ""));
        return nullptr;
    }
    bool ACAD_Create_Point_Block() override { return note("ACAD_Create_Point_Block"); }
    bool ACAD_Insert_Point_Block(const PointRecord& Point, bool, double) override
    {
        return note("ACAD_Insert_Point_Block " + recorded_outputs::point(Point));
    }

    // What the attach answers: false as when no drawing is open.
    bool attaches = true;
    std::vector<std::string> calls;

private:
    bool note(std::string call, bool answer = true)
    {
        calls.push_back(std::move(call));
        return answer;
    }
};

class TestWindowServices : public WindowServices {
public:
    TestWindowServices() = default;

    const ProgramSettingsRecord& settings() const override { return ProgramSettings; }
    CoreContext coreContext() override { return coreContextOf(ProgramSettings, messages, &points); }
    const messages::MessageSink& messageSink() const override { return messages; }
    void offerResult(const PopUpValue& result, const QPoint& globalPos) override
    {
        mnΠεριβάλλον::Offer_Result(resultMenus, messages, result, globalPos);
    }
    void showGridMenu(tabulon& grid, const QPoint& globalPos) override
    {
        mnΠεριβάλλον::Show_Grid_Menu(gridMenu, gridCommands, messages, grid, globalPos);
    }
    ΕντολέςEXCEL::ReportSheet& reportSheet() override { return recordedSheet; }
    ΕντολέςACAD::DrawingOutput& drawingOutput() override { return recordedDrawing; }
    void showHelp(const QString& page) override
    {
        if (helpShown)
            helpShown(page);
    }
    QWidget* openWindow(const QString& windowName) override
    {
        return windowOpened ? windowOpened(windowName) : nullptr;
    }

    ProgramSettingsRecord ProgramSettings;
    messages::MessageSink messages;
    point_sources::PointSources points;
    mnΠεριβάλλον::ResultMenus resultMenus;
    mnΠεριβάλλον::GridMenu gridMenu;
    // What the grid menu's chosen item does: here the commands on the grid alone; the
    // items that move points through the documents do nothing.
    mnΠεριβάλλον::GridMenuCommands gridCommands = [](std::int16_t item, tabulon& grid) {
        Grid_Commands::runGridOnlyCommand(item, grid);
    };
    // What help and opening another window do; empty: nothing.
    std::function<void(const QString& page)> helpShown;
    std::function<QWidget*(const QString& windowName)> windowOpened;
    RecordingReportSheet recordedSheet;
    RecordingDrawingOutput recordedDrawing;
};
