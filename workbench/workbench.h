#pragma once
// Workbench: what the program holds while it runs.
//
// The shell makes one at start and hands it to every window it opens (the window
// frame keeps it, ComputationWindow::workbench()) and to every command set. Nothing
// reaches this state through a free function or a static, so a test makes a fresh
// Workbench, or only the part it tests, and no test sees what another left behind.

#include "core/mailbox.h"
#include "core/popup_point.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/spreadsheet/workbook_app.h"
#include "workbench/result_menus.h"
#include "workbench/result_offer.h"

class Workbench {
public:
    Workbench() = default;
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The result a window hands over to the main window's result menu.
    PopUpValue PopUp_Point;
    // The main window's result menus, which Offer_Result pops up; none until it loads.
    mnΠεριβάλλον::ResultMenus resultMenus;
    // The values the sheet dialogs hand back to the window that opened them.
    SheetMailbox mailbox;
    // The spreadsheet command set, bound to the program's workbook application.
    ΕντολέςEXCEL::CommandSet excel{workbook_app::Application::instance()};
    // The CAD command set, bound to the program's drawing application.
    ΕντολέςACAD::CommandSet acad{cad::Application::instance()};
    // The grid context menu's commands, which move points through the command sets.
    Grid_Commands::CommandSet gridCommands{excel, acad};

    // The command sets the result menus save to and draw in.
    result_menus::Documents documents() { return {excel, acad}; }
};
