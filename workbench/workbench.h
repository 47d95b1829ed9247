#pragma once
// Workbench: what the program holds while it runs.
//
// The shell makes one at start and hands it to every window it opens, which sees it
// only as the WindowServices it implements (the frame keeps it,
// ComputationWindow::services()), and to every command set. Nothing reaches this
// state through a free function or a static, so a test makes a fresh Workbench, or
// only the part it tests, and no test sees what another left behind. Its parts are
// its own: the shell reaches them through the accessors below to load and save the
// settings, install the message box, menus and hooks, and attach the documents.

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
#include "workbench/grid_helpers.h"
#include "workbench/result_offer.h"
#include "workbench/window_registry.h"
#include "workbench/window_services.h"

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

class Workbench final : public WindowServices {
public:
    Workbench();

    // ---- What the windows see ----------------------------------------------------
    const ProgramSettingsRecord& settings() const override { return settings_; }
    CoreContext coreContext() override { return coreContextOf(settings_, messages_, &points_); }
    const messages::MessageSink& messageSink() const override { return messages_; }
    void offerResult(const PopUpValue& result, const QPoint& globalPos) override;
    void showGridMenu(tabulon& grid, const QPoint& globalPos) override;
    ΕντολέςEXCEL::ReportSheet& reportSheet() override { return excel_; }
    ΕντολέςACAD::DrawingOutput& drawingOutput() override { return acad_; }
    void showHelp(const QString& page) override;
    QWidget* openWindow(const QString& windowName) override;

    // ---- The shell's accessors -------------------------------------------------
    // The settings values the program runs with, loaded at start and saved at exit.
    ProgramSettingsRecord& programSettings() { return settings_; }
    // Where messages, questions and error reports go: the shell installs the
    // program's message box and input box in it at start; the platform's critical box
    // is in it from the making (workbench/critical_box.h).
    messages::MessageSink& messages() { return messages_; }
    // Where the point reader looks typed codes up ("#" in the workbook, "&" in the
    // drawing, picked on the shell's pick screen).
    point_sources::PointSources& points() { return points_; }
    // The main window's result menus, which offerResult pops up; none until it loads.
    mnΠεριβάλλον::ResultMenus& resultMenus() { return resultMenus_; }
    // The main window's grid menu; none until the main window loads.
    mnΠεριβάλλον::GridMenu& gridMenu() { return gridMenu_; }
    // What the window frame needs of the shell.
    FrameHooks& frameHooks() { return frameHooks_; }
    // The windows and actions the main window's commands open or run by name.
    WindowRegistry& windows() { return windows_; }
    // What the main window's unload runs before it writes the settings: the releases
    // of the spreadsheet and CAD connections, in the order added. A release that
    // fails does not stop the others or the writing of the settings.
    std::vector<std::function<void()>>& connectionReleases() { return connectionReleases_; }
    // The recovery copies of the workbook's and the drawing's unsaved work; it
    // outlives both applications.
    recovery::Service& recovery() { return recovery_; }
    // The embedded spreadsheet application: the open workbook and its window (made
    // when first needed).
    workbook_app::Application& workbook() { return workbook_; }
    // The embedded drawing application: the open drawing and its window (made when
    // first needed).
    cad::Application& drawing() { return drawing_; }
    // The spreadsheet and CAD command sets, bound to the open workbook and drawing.
    ΕντολέςEXCEL::CommandSet& excel() { return excel_; }
    ΕντολέςACAD::CommandSet& acad() { return acad_; }
    // The command sets the result menus save to and draw in.
    result_menus::Documents documents() { return {excel_, acad_}; }

private:
    ProgramSettingsRecord settings_;
    messages::MessageSink messages_;
    point_sources::PointSources points_;
    mnΠεριβάλλον::ResultMenus resultMenus_;
    mnΠεριβάλλον::GridMenu gridMenu_;
    FrameHooks frameHooks_;
    WindowRegistry windows_;
    std::vector<std::function<void()>> connectionReleases_;
    recovery::Service recovery_;
    workbook_app::Application workbook_{recovery_};
    cad::Application drawing_{recovery_};
    ΕντολέςEXCEL::CommandSet excel_{workbook_, settings_, messages_};
    ΕντολέςACAD::CommandSet acad_{drawing_, settings_, messages_};
    // The grid context menu's commands, which move points through the command sets.
    Grid_Commands::CommandSet gridCommands_{excel_, acad_};
};
