/*
 * Fits two lines at right angles to two sets of points by repeating a step that starts from the
 * slope of set 1's approximate line. When that line runs almost along the fit's x axis, both sets
 * are turned by half a right angle, fitted there and the result is turned back; otherwise they are
 * fitted as they are. Either way, one fit result and two line records reach the shared display
 * code. Saving and loading use the shared sheet blocks without a middle row.
 */
#include "fits/perpendicular_fit_window.h"

#include "controls/splitter/splitter.h"
#include "core/angle_units.h"
#include "core/messages.h"
#include "core/program_settings.h"
#include "core/repeated_adjustment.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "workbench/window_names.h"

#include <cmath>

namespace {

using namespace mthΣυνορθώσεις;

// Set 1's approximate line within one grad of the fit's x axis: the step from its
// slope could not reach the other side of 0, so those walls are fitted turned.
bool alongTheAxis(double slope) { return std::fabs(slope) < std::tan(mthΜαθηματικά::Pi() / 200.0); }

// The perpendicular step repeated from the slope a0 until the slope settles to 9
// decimals.
adjustment::Repeated<LinePairFitResult> repeatPerpendicular(const FitSteps& steps, const PointLists& s1,
                                                            const PointLists& s2, double a0,
                                                            const CoreContext& context)
{
    // a0 is this function's own copy, updated through the references in both lambdas, so the
    // caller's slope does not change. The step takes no starting intercept, and therefore the
    // slope alone decides when to stop.
    return adjustment::Repeat_Step<LinePairFitResult>(
        [&] { return steps.perpendicular(s1.X, s1.Y, s2.X, s2.Y, a0, context); },
        [&](const LinePairFitResult& r) {
            if (adjustment::Same_Rounded(a0, r.a1, 9))
                return true;
            a0 = r.a1;
            return false;
        },
        context.Iterate_Adjustments);
}

}  // namespace

// 400 twips wider than designed (8000), so that both grids show their four columns
// whole with this grid's borders and lines.
PerpendicularFitWindow::PerpendicularFitWindow(WindowServices& services, QWidget* parent)
    : LinePairWindow(services, Outer_Spec(window_names::frmΣυν_Κάθετες, QStringLiteral("Συνόρθωση 2 Κάθετων Ευθειών"),
                                QStringLiteral("Manual\\Manual_Syn_kath.htm"), 8400, 5000),
                     parent)
{
    Add_Toolbar({Key::calc(), Save_Key(), Load_Key(), Key::erase(), Key::help(), Key::ok()}, 504);
    splitter1_->setLeftTopSize(QStringLiteral("50%"));
}

// The grid's index is not used: the message names the point but not its line.
void PerpendicularFitWindow::Tell_Invalid_Point(int, const InvalidPoint& point)
{
    Show_Message({"Σφάλμα στην εισαγωγή των σημείων!|Το σημείο " + messages::Label_Item(S(point.name)) +
                      " δεν είναι έγκυρο",
                  5, ""});
}

void PerpendicularFitWindow::Calculate()
{
    const auto sets = Read_Sets();
    if (!sets)
        return;
    const LineRecord& approximate = sets->approximate;
    const std::int32_t kind = approximate.Kind;
    LinePairFitResult fit;
    LineRecord line1, line2;
    // The limit is tan(π/200), about 0.0157: a slope of 0.01 is turned, one of 0.02 is not.
    if (alongTheAxis(approximate.a)) {
        // Turned about set 1's first point, so that grid coordinates lose nothing.
        const TurnedAxes axes{sets->set1.X.front(), sets->set1.Y.front(), kHalfRightAngle};
        // Both sets turn about the same point by the same angle, which keeps the right angle
        // between their lines.
        const PointLists t1 = Turn_Points(axes, sets->set1.X, sets->set1.Y);
        const PointLists t2 = Turn_Points(axes, sets->set2.X, sets->set2.Y);
        // The starting slope must be turned along with the points. A slope of 0 becomes one of
        // size 1, as far from 0 as its perpendicular is from infinity.
        const auto run = repeatPerpendicular(Repeated_Steps(), t1, t2, Turn_Slope(axes, approximate.a), Core_Context());
        if (!run.result) {
            Tell_Unfinished(run.end);
            return;
        }
        // The original points go in as well, because the result is wanted in their axes and not in
        // the turned ones.
        const auto back = Turn_Back_Perpendicular(*run.result, axes, sets->set1.X, sets->set1.Y, sets->set2.X,
                                                  sets->set2.Y, Core_Context());
        if (!back)
            return;  // reported
        fit = *back;
        line1 = {fit.a1, fit.b1, kind};
        line2 = {fit.a2, fit.b2, 1 - kind};
    } else {
        const auto run = repeatPerpendicular(Repeated_Steps(), sets->set1, sets->set2, approximate.a, Core_Context());
        if (!run.result) {
            Tell_Unfinished(run.end);
            return;
        }
        fit = *run.result;
        line1 = {fit.a1, fit.b1, kind};
        line2 = {fit.a2, fit.b2, kind};
    }
    const std::int16_t d = sets->decimals;
    const QString statistics = kSigmaZeroSquared + QStringLiteral("=") + Number(fit.sigma0Squared, d) +
                               QStringLiteral("\tσα=") + Number(fit.sigmaA, Settings().AddPrecision + 7) +
                               QStringLiteral("\tσβ1=") + Number(fit.sigmaB1, d) + QStringLiteral("\tσβ2=") +
                               Number(fit.sigmaB2, d);
    Show_Lines(line1, line2, d, statistics, fit.distances1, fit.distances2);
}

void PerpendicularFitWindow::Save_Sheet()
{
    // The false leaves the distance columns at their width. With no middle row, the equations
    // start directly below the longer grid.
    Save_Lines(ReportKind::ΣυνΚαθΕυθ, "Συνόρθωση 2 Κάθετων Ευθειών", false);
}

void PerpendicularFitWindow::Load_Sheet() { Load_Lines(ReportKind::ΣυνΚαθΕυθ); }
