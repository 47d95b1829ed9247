/*
 * Forwards window requests to the menus and the shell's hooks, supplying the workbench's own
 * message sink and grid commands where a menu needs them.
 */
#include "workbench/workbench.h"

#include "workbench/critical_box.h"

Workbench::Workbench() { installCriticalBox(messages_); }

void Workbench::offerResult(const PopUpValue& result, const QPoint& globalPos)
{
    mnΠεριβάλλον::Offer_Result(resultMenus_, messages_, result, globalPos);
}

void Workbench::showGridMenu(tabulon& grid, const QPoint& globalPos)
{
    mnΠεριβάλλον::Show_Grid_Menu(
        gridMenu_, [this](std::int16_t item, tabulon& target) { gridCommands_.GridCommand(item, target); },
        messages_, grid, globalPos);
}

void Workbench::showHelp(const QString& page)
{
    if (frameHooks_.showHelp)
        frameHooks_.showHelp(page);
}

QWidget* Workbench::openWindow(const QString& windowName)
{
    // Calling an empty std::function throws std::bad_function_call, so the hook is tested before
    // use.
    return frameHooks_.openWindow ? frameHooks_.openWindow(windowName) : nullptr;
}
