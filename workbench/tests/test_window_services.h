#pragma once
// The services a window's test hands to the window in place of the program's
// Workbench: the same parts (settings, message sink, point sources, critical box,
// result and grid menus, the embedded workbook and drawing with their command sets),
// as plain fields a test sets up and reads back, and the frame's hooks for help and
// other windows. The result offer and the grid menu go through the same routines as
// the program's, so a test sees which menu a result pops up and what a grid command
// does.

#include "core/core_context.h"
#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook_app.h"
#include "workbench/critical_box.h"
#include "workbench/grid_helpers.h"
#include "workbench/result_offer.h"
#include "workbench/window_services.h"

#include <QString>
#include <functional>

class TestWindowServices final : public WindowServices {
public:
    TestWindowServices() = default;

    const ProgramSettingsRecord& settings() const override { return ProgramSettings; }
    CoreContext coreContext() override { return coreContextOf(ProgramSettings, messages, &points); }
    const messages::MessageSink& messageSink() const override { return messages; }
    const CriticalBoxHandler& criticalBox() const override { return criticalBoxHandler; }
    void offerResult(const PopUpValue& result, const QPoint& globalPos) override
    {
        mnΠεριβάλλον::Offer_Result(resultMenus, messages, result, globalPos);
    }
    void showGridMenu(tabulon& grid, const QPoint& globalPos) override
    {
        mnΠεριβάλλον::Show_Grid_Menu(gridMenu, gridCommands, messages, grid, globalPos);
    }
    ΕντολέςEXCEL::CommandSet& excel() override { return excelCommands; }
    ΕντολέςACAD::CommandSet& acad() override { return acadCommands; }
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
    CriticalBoxHandler criticalBoxHandler;
    mnΠεριβάλλον::ResultMenus resultMenus;
    mnΠεριβάλλον::GridMenu gridMenu;
    // What help and opening another window do; empty: nothing.
    std::function<void(const QString& page)> helpShown;
    std::function<QWidget*(const QString& windowName)> windowOpened;
    recovery::Service recovery;
    workbook_app::Application workbook{recovery};
    cad::Application drawing{recovery};
    ΕντολέςEXCEL::CommandSet excelCommands{workbook, ProgramSettings, messages};
    ΕντολέςACAD::CommandSet acadCommands{drawing, ProgramSettings, messages};
    Grid_Commands::CommandSet gridCommands{excelCommands, acadCommands};
};
