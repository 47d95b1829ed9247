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
#include "shell/platform_api.h"
#include "shell/update_search.h"
#include "shell/window_registry.h"
#include "workbench/computation_window.h"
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

namespace program_windows {
namespace {

template <typename Window>
void registerWindow(const QString& name)
{
    window_registry::registerWindow(name, [](QWidget* parent) -> QWidget* { return new Window(parent); });
}

}  // namespace

void Register_Program_Windows()
{
    registerWindow<frmOptions>(window_names::frmΕπιλογές);     // one modeless instance
    registerWindow<frmCalculator>(window_names::frmCalculator);  // a new workspace window each time
    registerWindow<frmAbout>(window_names::frmAbout);          // modal
    registerWindow<FirstProblemWindow>(window_names::frmΑΘεμ);
    registerWindow<SecondProblemWindow>(window_names::frmΒΘεμ);
    registerWindow<ThirdProblemWindow>(window_names::frmΓΘεμ);
    registerWindow<IntersectionPointsWindow>(window_names::frmΣημεία);
    registerWindow<CircleThreePointsWindow>(window_names::frmΚύκλος3);
    registerWindow<LineConstructionsWindow>(window_names::frmΑναλυτική);
    registerWindow<ForwardIntersectionWindow>(window_names::frmΕμπροσθοτομία);
    registerWindow<ResectionWindow>(window_names::frmΟπισθοτομία);
    registerWindow<PolygonAreasWindow>(window_names::frmΕμβαδά);
    registerWindow<LevellingWindow>(window_names::frmΧωροσταθμικό);
    registerWindow<TraverseWindow>(window_names::frmΌδευση);
    registerWindow<MultipleIntersectionWindow>(window_names::frmΣυνορθώσειςΕμπροσθ);
    registerWindow<MultipleResectionWindow>(window_names::frmΣυνορθώσειςΟπισθ);
    registerWindow<LineFitWindow>(window_names::frmΣυν_Ευθεία);
    registerWindow<ParallelFitWindow>(window_names::frmΣυν_Παράλ);
    registerWindow<PerpendicularFitWindow>(window_names::frmΣυν_Κάθετες);
    registerWindow<CircleFitWindow>(window_names::frmΣυν_Κύκλος);
    registerWindow<CityBlockWindow>(window_names::frmΤετράγωνο);
    registerWindow<CadToolsWindow>(window_names::frmAutoCAD);  // one window of its own, beside the drawing
}

void Register_Program_Actions(SettingsStore& store)
{
    window_registry::registerAction(window_registry::kUpdateSearch,
                                    [&store] { update_search::Search_For_Update(false, store); });
}

void Install_Frame_Hooks(frmMain& main)
{
    FrameHooks& hooks = Frame_Hooks();
    hooks.showHelp = [](const QString& page) { platform_api::Show_Help_Topic(page); };
    // The main window may be gone before a window asks: then nothing opens.
    hooks.openWindow = [window = QPointer<frmMain>(&main)](const QString& name) -> QWidget* {
        return window ? window->Open_Window(name) : nullptr;
    };
}

}  // namespace program_windows
