#pragma once
// What the spreadsheet command set needs of windows that are not its own.
//
// The exchange layer never includes the shell: the shell installs these hooks in
// the command set (CommandSet::Shell_Hooks) at start. Every hook has a harmless
// default, so the command set also runs without a shell (in tests, or before the
// shell has installed them).

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace ΕντολέςEXCEL {

struct ShellHooks {
    // Hide and show the program's main window around work in the workbook window.
    std::function<void()> hideMainWindow;
    std::function<void()> showMainWindow;
    // The floating prompt window, modal, on top, with its Ok button, showing text
    // (lines separated by CR LF); returns when the user presses Ok. Default: returns
    // at once, so the current selection is taken as it is.
    std::function<void(const std::string& text)> showSelectionPrompt;
    // The return window ("Αποθήκευση") that brings the main window back after a
    // report sheet was written. Default: shows the main window.
    std::function<void()> showReturnWindow;
    // The main window, on which the sheet dialogs centre themselves; nullptr: the screen.
    std::function<QWidget*()> mainWindow;

    // The platform's Yes/No question of the sheet dialogs (true for Yes; tests script
    // it). Their critical-error notice goes through the message sink.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
};

// The program's title, used by the platform message boxes.
inline const QString kProgramTitle = QStringLiteral("Ζαρμέτη");

}  // namespace ΕντολέςEXCEL
