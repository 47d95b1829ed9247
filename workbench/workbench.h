#pragma once
// Workbench: what the program holds while it runs.
//
// The shell makes one at start and hands it to every window it opens (the window
// frame keeps it, ComputationWindow::workbench()) and to every command set. Nothing
// reaches this state through a free function or a static, so a test makes a fresh
// Workbench, or only the part it tests, and no test sees what another left behind.

#include "core/core_context.h"
#include "core/messages.h"
#include "core/program_settings.h"
#include "core/popup_point.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook_app.h"
#include "exchange/results/result_menus.h"
#include "workbench/critical_box.h"
#include "workbench/result_offer.h"
#include "workbench/window_registry.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// What the window frame needs of the shell, installed at start. An empty hook does
// nothing (help) or opens nothing (nullptr).
struct FrameHooks {
    // Shows a help page ("Manual\\Manual_AThem.htm").
    std::function<void(const QString& page)> showHelp;
    // Opens a new instance of the window registered under the name, shows it in the
    // workspace and returns it; nullptr when there is none.
    std::function<QWidget*(const QString& windowName)> openWindow;
};

class Workbench {
public:
    Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The settings values the program runs with, loaded at start and saved at exit.
    ProgramSettingsRecord ProgramSettings;
    // Where messages, questions and error reports go: the shell installs the program's
    // message box and input box in it at start.
    messages::MessageSink messages;
    // Where the point reader looks typed codes up ("#" in the workbook, "&" in the
    // drawing, picked on the shell's pick screen), and the "&" codes waiting.
    point_sources::PointSources points;
    // The platform's critical and information boxes of the windows; empty: the
    // platform's own.
    CriticalBoxHandler criticalBox;
    // The main window's result menus, which Offer_Result pops up; none until it loads.
    mnΠεριβάλλον::ResultMenus resultMenus;
    // The main window's grid menu, which a grid's right button pops up: the chosen
    // item, 0 for none; none until the main window loads.
    std::function<int(const QPoint& globalPos)> gridMenu;
    // What the window frame needs of the shell.
    FrameHooks frameHooks;
    // The windows and actions the main window's commands open or run by name.
    WindowRegistry windows;
    // What the main window's unload runs before it writes the settings: the releases
    // of the spreadsheet and CAD connections, in the order added. A release that
    // fails does not stop the others or the writing of the settings.
    std::vector<std::function<void()>> connectionReleases;
    // The recovery copies of the workbook's and the drawing's unsaved work; it outlives
    // both applications.
    recovery::Service recovery;
    // The embedded spreadsheet application: the open workbook and its window (made
    // when first needed).
    workbook_app::Application workbook{recovery};
    // The embedded drawing application: the open drawing and its window (made when
    // first needed).
    cad::Application drawing{recovery};
    // The spreadsheet command set, bound to the workbook application.
    ΕντολέςEXCEL::CommandSet excel{workbook, ProgramSettings, messages};
    // The CAD command set, bound to the drawing application.
    ΕντολέςACAD::CommandSet acad{drawing, ProgramSettings, messages};
    // The grid context menu's commands, which move points through the command sets.
    Grid_Commands::CommandSet gridCommands{excel, acad};

    // What a computation reads of the workbench: the settings' values, the message
    // sink and the point sources.
    CoreContext coreContext() { return coreContextOf(ProgramSettings, messages, &points); }

    // The command sets the result menus save to and draw in.
    result_menus::Documents documents() { return {excel, acad}; }
};
