#include "shell/shutdown_hooks.h"

#include <vector>

namespace shutdown_hooks {
namespace {

std::vector<std::function<void()>>& releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void addConnectionRelease(std::function<void()> release)
{
    releases().push_back(std::move(release));
}

void runConnectionReleases()
{
    for (const auto& release : releases()) {
        try {
            if (release)
                release();
        } catch (...) {
            // The program is closing: the settings must still be written.
        }
    }
}

void clearConnectionReleases()
{
    releases().clear();
}

}  // namespace shutdown_hooks
