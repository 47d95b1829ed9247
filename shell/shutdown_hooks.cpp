#include "shell/shutdown_hooks.h"

#include "core/run_reporting.h"

namespace shutdown_hooks {

void runConnectionReleases(const std::vector<std::function<void()>>& releases, const messages::MessageSink& sink)
{
    // The program is closing: a release that fails is reported, and the others and
    // the writing of the settings still run.
    for (const auto& release : releases) {
        if (release)
            messages::runReporting(sink, release, "Σφάλμα κατά την αποδέσμευση της σύνδεσης", "MDIForm_Unload",
                                   "Sub", "frmMain");
    }
}

}  // namespace shutdown_hooks
