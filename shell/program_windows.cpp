/*
 * Ties window names to factories and an action name to its handler, so that the rest of the
 * program can open windows without knowing their classes. Registration makes no window: it stores
 * lambdas in the workbench's registry, and a window comes into being when its factory is run with
 * a parent. These lambdas hold references to the workbench, the desktop and the settings store,
 * not copies. The frame hooks go the other way and give the computation windows a path back to the
 * help and to the main window.
 */
#include "shell/program_windows.h"

#include "exchange/cad/tools/cad_tools_window.h"
#include "fits/circle_fit_window.h"
#include "fits/line_fit_window.h"
#include "fits/parallel_fit_window.h"
#include "fits/perpendicular_fit_window.h"
#include "networks/levelling_window.h"
#include "networks/multiple_intersection_window.h"
#include "networks/multiple_resection_window.h"
#include "networks/traverse_window.h"
#include "shell/about_window.h"
#include "shell/calculator_window.h"
#include "workbench/window_names.h"
#include "shell/main_window.h"
#include "shell/options_window.h"
#include "shell/desktop.h"
#include "shell/update_search.h"
#include "workbench/window_registry.h"
#include "workbench/computation_window.h"
#include "workbench/workbench.h"
#include "surveying/circle_three_points_window.h"
#include "surveying/city_block_window.h"
#include "surveying/first_problem_window.h"
#include "surveying/forward_intersection_window.h"
#include "surveying/intersection_points_window.h"
#include "surveying/line_constructions_window.h"
#include "surveying/polygon_areas_window.h"
#include "surveying/resection_window.h"
#include "surveying/second_problem_window.h"
#include "surveying/third_problem_window.h"

#include <QPointer>
#include <type_traits>

namespace program_windows {
namespace {

// A computation window is made with the services windows see (the workbench); the
// calculator only with where its messages go.
template <typename Window>
void registerWindow(const QString& name, Workbench& workbench)
{
    // The capture reaches the caller's workbench and not something local to this function, so the
    // factory stays usable after the return, for as long as the workbench lives.
    workbench.windows().registerWindow(name, [&](QWidget* parent) -> QWidget* {
        // Decided at compile time for each window class, and the branch not taken is discarded, so
        // a class needs just one of the two constructors. A class with neither fails to compile
        // here. The test is on WindowServices&, so a constructor that asks for Workbench& itself
        // does not take the first branch.
        if constexpr (std::is_constructible_v<Window, WindowServices&, QWidget*>)
            return new Window(workbench, parent);
        else
            return new Window(workbench.messages(), parent);
    });
}

}  // namespace

void Register_Program_Windows(Workbench& workbench, Desktop& desktop)
{
    // One modeless instance: it changes the settings in force.
    workbench.windows().registerWindow(window_names::frmΕπιλογές, [&workbench, &desktop](QWidget* parent) -> QWidget* {
        // The settings, messages and spreadsheet parts are fetched from the workbench when the
        // window is made, not at registration.
        return new frmOptions(workbench.programSettings(), workbench.messages(), workbench.excel(), desktop, parent);
    });
    registerWindow<frmCalculator>(window_names::frmCalculator, workbench);  // a new workspace window each time
    // Modal; its link starts the update search.
    workbench.windows().registerWindow(window_names::frmAbout, [&workbench, &desktop](QWidget* parent) -> QWidget* {
        // The action is run by its name when the link calls back, so Register_Program_Actions may
        // come after this function, as long as it has run before the link is used.
        return new frmAbout([&workbench] { workbench.windows().runAction(window_registry::kUpdateSearch); }, desktop,
                            parent);
    });
    // The template argument picks the class and the function argument the name it opens under.
    // Nothing checks that the two belong together: a wrong pair compiles and opens the wrong
    // window.
    registerWindow<FirstProblemWindow>(window_names::frmΑΘεμ, workbench);
    registerWindow<SecondProblemWindow>(window_names::frmΒΘεμ, workbench);
    registerWindow<ThirdProblemWindow>(window_names::frmΓΘεμ, workbench);
    registerWindow<IntersectionPointsWindow>(window_names::frmΣημεία, workbench);
    registerWindow<CircleThreePointsWindow>(window_names::frmΚύκλος3, workbench);
    registerWindow<LineConstructionsWindow>(window_names::frmΑναλυτική, workbench);
    registerWindow<ForwardIntersectionWindow>(window_names::frmΕμπροσθοτομία, workbench);
    registerWindow<ResectionWindow>(window_names::frmΟπισθοτομία, workbench);
    registerWindow<PolygonAreasWindow>(window_names::frmΕμβαδά, workbench);
    registerWindow<LevellingWindow>(window_names::frmΧωροσταθμικό, workbench);
    registerWindow<TraverseWindow>(window_names::frmΌδευση, workbench);
    registerWindow<MultipleIntersectionWindow>(window_names::frmΣυνορθώσειςΕμπροσθ, workbench);
    registerWindow<MultipleResectionWindow>(window_names::frmΣυνορθώσειςΟπισθ, workbench);
    registerWindow<LineFitWindow>(window_names::frmΣυν_Ευθεία, workbench);
    registerWindow<ParallelFitWindow>(window_names::frmΣυν_Παράλ, workbench);
    registerWindow<PerpendicularFitWindow>(window_names::frmΣυν_Κάθετες, workbench);
    registerWindow<CircleFitWindow>(window_names::frmΣυν_Κύκλος, workbench);
    registerWindow<CityBlockWindow>(window_names::frmΤετράγωνο, workbench);
    // One window of its own, beside the drawing: it hands its results to the result-menu
    // handlers and shows its help as the computation windows do.
    workbench.windows().registerWindow(window_names::frmAutoCAD, [&workbench](QWidget* parent) -> QWidget* {
        // Registered by hand because the constructor takes the documents, which neither branch of
        // registerWindow passes.
        auto* tools = new CadToolsWindow(workbench.documents(), parent);
        // The window does not get the workbench itself, so help reaches it as a callback. The
        // callback refers to the workbench, which must outlive the window.
        tools->setHelp([&workbench](const QString& page) { workbench.showHelp(page); });
        return tools;
    });
}

void Register_Program_Actions(Workbench& workbench, Desktop& desktop, SettingsStore& store)
{
    workbench.windows().registerAction(window_registry::kUpdateSearch,
                                    [&store, &workbench, &desktop] {
                                        // The messages are asked for at each run, while the
                                        // desktop and the store are the objects given at
                                        // registration.
                                        update_search::Search_For_Update(false, desktop, store, workbench.messages());
                                    });
}

void Install_Frame_Hooks(frmMain& main)
{
    // Taken by reference, so that the assignments below change the workbench's own hooks; a copy
    // would be lost on return.
    FrameHooks& hooks = main.workbench().frameHooks();
    // Bound to the desktop itself, so a help request does not go through the main window.
    hooks.showHelp = [&desktop = main.desktop()](const QString& page) { desktop.Show_Help_Topic(page); };
    // The main window may be gone before a window asks: then nothing opens.
    hooks.openWindow = [window = QPointer<frmMain>(&main)](const QString& name) -> QWidget* {
        // QPointer turns null by itself when the main window is destroyed, which a plain pointer
        // would not do. Whoever calls the hook must be ready for a null result.
        return window ? window->Open_Window(name) : nullptr;
    };
}

}  // namespace program_windows
