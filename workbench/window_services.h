#pragma once
// WindowServices: what a window sees of the program while it runs.
//
// The shell's Workbench implements it and the window frame (ComputationWindow) keeps
// the one it was made with, so that a window depends on these few services and not on
// how the program holds its state; a window's test hands in a double of its own.
//
//   - the settings in force and the context every computation reads (with the
//     point sources, through which typed codes are looked up and "&" codes picked);
//   - the message sink (also the platform's critical box);
//   - the result offer (the main window's result menus) and the grid menu;
//   - the report sheet and the drawing output, through which a window writes and
//     reads its report and draws its results (the spreadsheet and CAD command sets
//     in the program);
//   - help pages and opening another window by name.

#include "core/core_context.h"
#include "core/messages.h"
#include "core/popup_point.h"
#include "core/program_settings.h"

// Named only: the implementations and the callers include what they use.
class QPoint;
class QString;
class QWidget;
class tabulon;
namespace ΕντολέςEXCEL {
class ReportSheet;
}
namespace ΕντολέςACAD {
class DrawingOutput;
}

class WindowServices {
public:
    WindowServices() = default;
    virtual ~WindowServices() = default;
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    // The settings values the program runs with.
    virtual const ProgramSettingsRecord& settings() const = 0;
    // What a computation reads: the settings' values, the message sink and the point
    // sources.
    virtual CoreContext coreContext() = 0;
    // Where messages, questions, the platform's critical boxes and error reports go.
    virtual const messages::MessageSink& messageSink() const = 0;

    // Pops up the main window's result menu of the result's form at the point (global
    // pixels); the chosen item's handler gets the result before the call returns. An
    // empty result, or no menus yet, does nothing.
    virtual void offerResult(const PopUpValue& result, const QPoint& globalPos) = 0;
    // The grid context menu at the point: ends the grid's open edit and runs the chosen
    // item's grid command on the grid.
    virtual void showGridMenu(tabulon& grid, const QPoint& globalPos) = 0;

    // Where a window writes and reads its report sheet, and draws its results: the
    // open workbook and drawing.
    virtual ΕντολέςEXCEL::ReportSheet& reportSheet() = 0;
    virtual ΕντολέςACAD::DrawingOutput& drawingOutput() = 0;

    // Shows a help page ("Manual\\Manual_AThem.htm"); nothing when there is no help.
    virtual void showHelp(const QString& page) = 0;
    // Opens a new instance of the window registered under the name, shows it in the
    // workspace and returns it; nullptr when there is none.
    virtual QWidget* openWindow(const QString& windowName) = 0;
};
