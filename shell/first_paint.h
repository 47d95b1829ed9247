#pragma once
// Work that waits for a window's first paint: the start draws the main window first
// and builds what the user does not see at once (the workbook and drawing windows
// behind it) just after.

#include <functional>

class QWidget;

namespace first_paint {

// Runs `action` once, from the event loop just after `window` has first been exposed
// and drawn (not from within the paint). The window must have been shown. Nothing
// runs when the window goes first. Actions given for one window run in the order
// they were given.
void afterFirstPaint(QWidget* window, std::function<void()> action);

// The variable that asks for the marker below.
inline constexpr const char* kMarkerVariable = "ZARMETI_FIRST_PAINT_MARKER";
// The line the marker prints.
inline constexpr const char* kMarkerLine = "first paint";

// When the environment variable kMarkerVariable is set, prints a line of kMarkerLine
// and the milliseconds since the application object was made to the standard output
// when `window`'s first paint begins: the start-up benchmark times the program and its
// yardstick to it. The window must have been shown.
void markFirstPaintWhenAsked(QWidget* window);

}  // namespace first_paint
