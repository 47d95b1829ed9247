#pragma once
// What the main window's unload runs before it writes the settings: the releases of
// the spreadsheet and CAD connections (the workbench's connectionReleases), in the
// order they were added (the spreadsheet first, then the CAD drawing). A release that
// fails is reported through the sink and does not stop the others or the writing of
// the settings.

#include "core/messages.h"

#include <functional>
#include <vector>

namespace shutdown_hooks {

void runConnectionReleases(const std::vector<std::function<void()>>& releases, const messages::MessageSink& sink);

}  // namespace shutdown_hooks
