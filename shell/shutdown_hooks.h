#pragma once
// What the main window's unload runs before it writes the settings: the releases of
// the spreadsheet and CAD connections (the workbench's connectionReleases), in the
// order they were added (the spreadsheet first, then the CAD drawing). A release that
// fails does not stop the others or the writing of the settings.

#include <functional>
#include <vector>

namespace shutdown_hooks {

void runConnectionReleases(const std::vector<std::function<void()>>& releases);

}  // namespace shutdown_hooks
