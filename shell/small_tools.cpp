/*
 * Enters three window factories and the update search in the window registry under fixed names,
 * and takes the same names out again. A factory builds a new window for the parent it is handed at
 * each call.
 */
#include "shell/small_tools.h"

#include "shell/about_window.h"
#include "shell/calculator_window.h"
#include "shell/options_window.h"
#include "shell/update_search.h"
#include "shell/window_registry.h"

namespace small_tools {
namespace {

const QString kOptions = QStringLiteral("frmΕπιλογές");
const QString kCalculator = QStringLiteral("frmCalculator");
const QString kAbout = QStringLiteral("frmAbout");

}  // namespace

void Register_Small_Tools(SettingsStore& store)
{
    window_registry::registerWindow(kOptions, [](QWidget* parent) { return new frmOptions(parent); });
    window_registry::registerWindow(kCalculator, [](QWidget* parent) { return new frmCalculator(parent); });
    window_registry::registerWindow(kAbout, [](QWidget* parent) { return new frmAbout(parent); });
    window_registry::registerAction(window_registry::kUpdateSearch,
                                    [&store] { update_search::Search_For_Update(false, store); });
}

void Unregister_Small_Tools()
{
    // This list must name every entry registered above: one left out would stay registered.
    for (const QString& name : {kOptions, kCalculator, kAbout, window_registry::kUpdateSearch})
        window_registry::unregister(name);
}

}  // namespace small_tools
