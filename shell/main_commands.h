#pragma once
// The commands of the main window and the tables of its menus: the menu bar's 48
// numbered items, the four toolbars, the bands that hold them, the band bar's
// context menu and the grid context menu.

#include "workbench/window_contract.h"

#include <QString>
#include <array>
#include <vector>

namespace main_commands {

enum class CommandKind {
    None,                   // no command (menu heads, separators, disabled items)
    NewWindow,              // a new instance of the window, shown modeless
    NewWindowAskVertices,   // as NewWindow, then the window's AskForVertices
    SingleWindow,           // the window's one instance
    ModalWindow,            // a new instance shown modal
    ToggleBand,             // shows or hides a toolbar band
    Exit,                   // closes the main window
    HelpContents,           // the help page "Manual\Home.htm"
    WebPage,                // the program's web page
    Mail,                   // a new mail to the maker
    Register,               // starts the registration program
    UpdateSearch,           // starts the update search
};

struct Command {
    CommandKind kind = CommandKind::None;
    QString window;  // the window's name, for the window commands
    window_contract::OpeningFlag flag = window_contract::OpeningFlag::None;  // set on the new instance before it is shown
    int band = 0;    // the band of ToggleBand
};

struct MenuItem {
    int number;
    QString caption;  // "-" for a separator
    int parent;       // 0: a menu of the bar
    QString helpText;
    QString statusText;
    int icon;         // index into the menu images, -1 for none
    bool enabled;
    Command command;
};

struct ToolbarButton {
    int position;    // from 1, separators counted
    QString toolTip;
    int icon;        // index into the toolbar's images
    Command command;
};

struct Band {
    int number;       // 1 to 5
    QString key;
    QString caption;
    int toolbar;      // -1 for band 1 (the menu bar)
};

struct GridPopUpItem {
    int number;
    QString caption;  // "-" for a separator
    int icon;
};

// The menu bar's items 1 to 48 in the order of their numbers.
const std::vector<MenuItem>& menuBarItems();
const MenuItem* menuBarItem(int number);

// The buttons of toolbar 0 to 3, separators left out, in their order.
const std::vector<ToolbarButton>& toolbarButtons(int toolbar);
// The number of places of the toolbar, separators counted.
int toolbarLength(int toolbar);
// The command of the toolbar's place (from 1); None for a separator.
Command toolbarCommand(int toolbar, int position);

const std::array<Band, 5>& bands();

// Items 1 to 4 of the band bar's context menu: the toolbar bands 2 to 5.
const std::array<QString, 4>& bandPopUpCaptions();

// Items 1 to 11 of the grid context menu.
const std::vector<GridPopUpItem>& gridPopUpItems();

// The glyphs drawn as the icons of the menus and the toolbars.
const std::vector<QString>& menuImageGlyphs();
const std::vector<QString>& gridPopUpImageGlyphs();
const std::vector<QString>& toolbarImageGlyphs(int toolbar);

}  // namespace main_commands
