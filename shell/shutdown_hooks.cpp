#include "shell/shutdown_hooks.h"

namespace shutdown_hooks {

void runConnectionReleases(const std::vector<std::function<void()>>& releases)
{
    for (const auto& release : releases) {
        try {
            if (release)
                release();
        } catch (...) {
            // The program is closing: the settings must still be written.
        }
    }
}

}  // namespace shutdown_hooks
