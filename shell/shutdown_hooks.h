#pragma once
// What the main window's unload runs before it writes the settings: the releases of
// the spreadsheet and CAD connections, in the order they were added (the spreadsheet
// first, then the CAD drawing). A release that fails does not stop the others or the
// writing of the settings.

#include <functional>

namespace shutdown_hooks {

void addConnectionRelease(std::function<void()> release);
void runConnectionReleases();
void clearConnectionReleases();

}  // namespace shutdown_hooks
