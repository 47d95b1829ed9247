/*
 * Routes the command set's window requests through the installed hooks, testing each for emptiness
 * first because calling an empty std::function throws. Hiding, showing and prompting then do
 * nothing, while the others have a substitute.
 */
#include "exchange/spreadsheet/excel_hooks.h"

#include "exchange/spreadsheet/excel_commands.h"

#include <QMessageBox>

namespace ΕντολέςEXCEL {

void CommandSet::Hide_Main_Window()
{
    if (hooks_.hideMainWindow)
        hooks_.hideMainWindow();
}

void CommandSet::Show_Main_Window()
{
    if (hooks_.showMainWindow)
        hooks_.showMainWindow();
}

void CommandSet::Show_Selection_Prompt(const std::string& text)
{
    if (hooks_.showSelectionPrompt)
        hooks_.showSelectionPrompt(text);
}

void CommandSet::Show_Return_Window()
{
    // Falls back to Show_Main_Window, so a main window hidden for the save still returns.
    if (hooks_.showReturnWindow)
        hooks_.showReturnWindow();
    else
        Show_Main_Window();
}

QWidget* CommandSet::Main_Window() { return hooks_.mainWindow ? hooks_.mainWindow() : nullptr; }

bool CommandSet::Ask_Yes_No(QWidget* parent, const QString& text)
{
    if (hooks_.askYesNo)
        return hooks_.askYesNo(parent, kProgramTitle, text);
    return QMessageBox::question(parent, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

}  // namespace ΕντολέςEXCEL
