#include "exchange/spreadsheet/excel_hooks.h"

#include <QMessageBox>

namespace ΕντολέςEXCEL {

ShellHooks& Shell_Hooks()
{
    static ShellHooks hooks;
    return hooks;
}

void Hide_Main_Window()
{
    if (Shell_Hooks().hideMainWindow)
        Shell_Hooks().hideMainWindow();
}

void Show_Main_Window()
{
    if (Shell_Hooks().showMainWindow)
        Shell_Hooks().showMainWindow();
}

void Show_Selection_Prompt(const std::string& text)
{
    if (Shell_Hooks().showSelectionPrompt)
        Shell_Hooks().showSelectionPrompt(text);
}

void Show_Return_Window()
{
    if (Shell_Hooks().showReturnWindow)
        Shell_Hooks().showReturnWindow();
    else
        Show_Main_Window();
}

QWidget* Main_Window() { return Shell_Hooks().mainWindow ? Shell_Hooks().mainWindow() : nullptr; }

bool Ask_Yes_No(QWidget* parent, const QString& text)
{
    if (Shell_Hooks().askYesNo)
        return Shell_Hooks().askYesNo(parent, kProgramTitle, text);
    return QMessageBox::question(parent, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void Show_Critical(QWidget* parent, const QString& title, const QString& text)
{
    if (Shell_Hooks().showCritical)
        Shell_Hooks().showCritical(parent, title, text);
    else
        QMessageBox::critical(parent, title, text);
}

}  // namespace ΕντολέςEXCEL
