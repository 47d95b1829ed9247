#pragma once
// Window services on the embedded workbook and drawing, for the tests that run a
// window's report sheet or drawing on the real documents: the spreadsheet and CAD
// command sets are the window's report sheet and drawing output, and the grid menu
// runs every item of the grid command set. Link zarmeti_test_documents.

#include "exchange/cad/acad_commands.h"
#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook_app.h"
#include "workbench/tests/test_window_services.h"

class DocumentWindowServices final : public TestWindowServices {
public:
    DocumentWindowServices()
    {
        gridCommands = [this](std::int16_t item, tabulon& grid) { documentGridCommands.GridCommand(item, grid); };
    }

    ΕντολέςEXCEL::ReportSheet& reportSheet() override { return excelCommands; }
    ΕντολέςACAD::DrawingOutput& drawingOutput() override { return acadCommands; }
    ΕντολέςEXCEL::CommandSet& excel() { return excelCommands; }
    ΕντολέςACAD::CommandSet& acad() { return acadCommands; }

    recovery::Service recovery;
    workbook_app::Application workbook{recovery};
    cad::Application drawing{recovery};
    ΕντολέςEXCEL::CommandSet excelCommands{workbook, ProgramSettings, messages};
    ΕντολέςACAD::CommandSet acadCommands{drawing, ProgramSettings, messages};
    Grid_Commands::CommandSet documentGridCommands{excelCommands, acadCommands};
};
