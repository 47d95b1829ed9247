#pragma once
// How wide a dialog must be for the window manager to show its title whole: the
// title in the desktop's title-bar font, and room for the window's icon and buttons
// beside it. Qt cannot ask the window manager for its title bar; the desktop's title
// font and a margin of a few title-bar heights stand in for it.

#include <QString>

// The smallest width, in pixels, of a window whose title bar shows `title` whole.
int widthForTitle(const QString& title);
