#pragma once
// How the main window meets the embedded workbook and drawing applications: their
// documents at start, the windows of the program that their command sets borrow
// (prompt window, return window, pick screen), the point reader's sources, the
// question about unsaved work at exit and the releases at unload.

#include "exchange/command_sets_fwd.h"

#include <string>

class QWidget;
class Workbench;
class frmMain;
namespace workbook_app {
class Application;
}
namespace cad {
class Application;
}

namespace embedded_applications {

// Opens the workbench's empty workbook and empty drawing (no windows yet), after
// giving both applications its sink (the program's message box) for their questions.
void Open_Documents(Workbench& workbench);

// Installs everything that ties the main window's workbench to it: the spreadsheet
// command set's shell hooks, the pick screen of the CAD command set and of the point
// reader's sources, the message box's owner (the drawing's questions about itself are
// asked over the drawing window), the question at exit and the connection releases of
// the unload. Installing again replaces what was installed.
void Connect_Main_Window(frmMain& main);

// Shows the workbench's workbook and drawing windows behind the main window, so that
// the user reaches them through the desktop's window list (open a points file, draw).
void Show_Windows_Behind(Workbench& workbench, QWidget* mainWindow);

// Offers, newest first, the recovery copies of the workbook and the drawing that
// runs no longer running left behind: "Ανάκτηση" opens one (then the other copies of
// that application wait for a later start), "Διαγραφή" deletes it, "Αργότερα"
// keeps it for a later start. The questions go to the workbench's sink.
void Offer_Recovery_Copies(Workbench& workbench);

// Asks about unsaved work in the workbook (which closes it), then in the drawing;
// false when the user cancelled, or, before any question, while a command holds the
// drawing (the user is told). A cancel at the drawing opens the workbook's file
// again (an empty workbook when it had none), so that the program goes on as before.
bool Ask_About_Unsaved_Work(workbook_app::Application& workbook, cad::Application& drawing);

// The unload's releases: the spreadsheet connection, the CAD connection, then the
// two applications. A document with unsaved changes that nobody was asked about (the
// session or a signal ended the program) keeps a recovery copy for the next start.
void Release_Spreadsheet(ΕντολέςEXCEL::CommandSet& excel);
void Release_Drawing(ΕντολέςACAD::CommandSet& acad);
void Shut_Down_Documents(workbook_app::Application& workbook, cad::Application& drawing);

// The workbook selection prompt: frmΜηνύματα with its Ok button, on top and modal to
// the main window only, so that the user selects cells in the workbook meanwhile.
void Show_Selection_Prompt(QWidget* mainWindow, const std::string& text);
// The return window frmOK ("Αποθήκευση"), which shows the main window when closed.
void Show_Return_Window(QWidget* mainWindow);

}  // namespace embedded_applications
