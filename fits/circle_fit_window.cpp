/*
 * Fits a circle to a table of points by repeated adjustment, with the radius either solved for or
 * typed in. Calculate takes the circle through three of the points as its starting values and
 * passes them to the fit of the current mode, which repeats until a pass no longer changes the
 * rounded values. The mode also decides whether the radius box is seen and what the report holds.
 * The last centre and radius are kept for the hand-over and the report, and Calculate replaces
 * them once a fit has succeeded.
 */
#include "fits/circle_fit_window.h"

#include "controls/textbox/morvexbox.h"
#include "exchange/grid/grid_commands.h"
#include "core/intersections.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/repeated_adjustment.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using namespace mthΣυνορθώσεις;
using mnΠεριβάλλον::Place_Control;
using Text = std::string;

const QString kUnknown = QStringLiteral("R_unknown");
const QString kKnown = QStringLiteral("R_known");
// Marks the radius row in a saved report, and its presence is how Load_Sheet recognises the
// known-radius mode. With another text here, sheets saved earlier would load as unknown-radius
// ones.
const std::string kRadiusLabel = "R";

// The window's height in each mode, outer twips.
constexpr double kHeight[2] = {4470, 4755};

}  // namespace

// What a calculation shows: the circle, its statistics and the residuals.
struct CircleFitWindow::Circle {
    // With a known radius, R holds the typed value unchanged.
    CircleRecord circle;
    // Tab-separated name and value pairs. Save_Sheet takes them back from the output box, so a
    // change of layout here reaches the report as well.
    QString statistics;
    std::vector<double> residuals;
};

CircleFitWindow::CircleFitWindow(WindowServices& services, QWidget* parent)
    : FitWindow(services, Outer_Spec(window_names::frmΣυν_Κύκλος, QStringLiteral("Συνόρθωση Κύκλου"),
                           QStringLiteral("Manual\\Manual_Syn_Circ.htm"), 5900, 4500),
                parent)
{
    Add_Toolbar({Key::calc(),
                 {kUnknown, QStringLiteral("Άγνωστη Ακτίνα Ro"), true},
                 {kKnown, QStringLiteral("Γνωστή Ακτίνα R"), true},
                 Save_Key(), Load_Key(), Key::erase(), Key::help(), Key::ok()},
                504);
    Add_Label(QStringLiteral("lblLine(0)"), QStringLiteral("Συντεταγμένες Σημείων"), {120, 570, 2400, 225});
    grid_ = SetupPointGrid(0, 90);
    Place(grid_, {60, 840, 5660, 1800});

    lblR_ = Add_Label(QStringLiteral("lblR"), QStringLiteral("Ακτίνα R :"), {120, 2700, 900, 225});
    txtR_ = new MorvexBox(this);
    txtR_->setObjectName(QStringLiteral("txtR"));
    txtR_->setEnter_Type(static_cast<int>(Entry::Numeric));
    // Narrows what can be typed; Fit_Known_Radius still tests for an empty box and for zero.
    txtR_->setNegatives(false);
    txtR_->setAllow_Codes(false);
    txtR_->setAppearance(0);
    txtR_->setToolTipText(QStringLiteral("π.χ. 12.43"));
    Place(txtR_, {1080, 2640, 1400, 300});

    frame2_ = Add_Panel(QStringLiteral("Frame2"), {60, 2655, 5660, 1350});
    Into_Panel(Add_Rule(QStringLiteral("Frame1"), {}), frame2_, {60, 0, 5540, 150});
    CaptionLabel* caption = Add_Output_Label(QStringLiteral("Κύκλος  :"), {});
    Into_Panel(caption, frame2_, {120, 235, 930, 225});
    // The outputs are numbered in the order they are added: this one, for the circle, is
    // txtOutput(0), and the statistics line after it is txtOutput(1).
    Into_Panel(Add_Output({}), frame2_, {1080, 180, 4460, 510});
    Into_Panel(Add_Output({}), frame2_, {120, 800, 5420, 330});
    // The lambda reads the members when the caption is used, not now, so it hands over the latest
    // circle.
    Add_Hand_Over(caption, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpCircleData{centre_.X, centre_.Y, radius_}}; });
    // Has to follow the creation of the grid, the radius row and Frame2, all of which it shows,
    // hides or places.
    Set_Mode(0);
    // Replaces the 4470 that Set_Mode has just applied, so the window opens at the height given in
    // its specification.
    Set_Outer_Height(4500);
}

// Each failure returns before centre_ and radius_ are assigned, so the earlier circle stays in
// them. The fits report their own failures, which is why an empty result needs no message here.
void CircleFitWindow::Calculate()
{
    const auto read = Read_Checked_Points(*grid_, 4);
    if (!read)
        return;
    const PointLists& points = *read;
    const std::int16_t d = Fit_Decimals({&points.X, &points.Y});
    // The first, second and last points must be three different ones, so at least three are
    // needed; with an empty list this subtraction would wrap round.
    const std::size_t last = points.X.size() - 1;
    const CircleResult start = mthΓεωμετρία::Κύκλος_Τριών_Σημείων(PointRecord{points.X[0], points.Y[0], {}},
                                                                   PointRecord{points.X[1], points.Y[1], {}},
                                                                   PointRecord{points.X[last], points.Y[last], {}});
    // Three points on one line give no circle. The other points are not tried, so a different
    // order of the rows can be enough to get a start.
    if (!start) {
        Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Προσεγγιστικές Τιμές"),
                      QStringLiteral("Το 1ο,2ο και τελευταίο σημείο είναι συνευεθειακά."));
        return;
    }
    const std::optional<Circle> result = mode_ == 0 ? Fit_Unknown_Radius(points.X, points.Y, *start, d)
                                                    : Fit_Known_Radius(points.X, points.Y, *start, d);
    if (!result)
        return;

    centre_ = {result->circle.Xc, result->circle.Yc, {}};
    radius_ = result->circle.R;
    Accept_Result(d);
    // "R : " marks a radius that was solved for, "R = " one that was given.
    txtOutput(0)->setPlainText(Q(point_text::Point_To_Text(centre_, d, true, false)) + QLatin1Char('\n') +
                               (mode_ == 0 ? QStringLiteral("R : ") : QStringLiteral("R = ")) + Number(radius_, d));
    txtOutput(1)->setPlainText(result->statistics);
    Show_Residuals(*grid_, result->residuals, d);
}

// Solves for the centre and the radius. Each pass starts from c, which the second lambda replaces
// with the pass's result until the two agree.
std::optional<CircleFitWindow::Circle> CircleFitWindow::Fit_Unknown_Radius(const std::vector<double>& X,
                                                                         const std::vector<double>& Y,
                                                                         const CircleRecord& start,
                                                                         std::int16_t decimals)
{
    CircleRecord c = start;
    const CoreContext context = Core_Context();
    const auto run = adjustment::Repeat_Step<CircleFitResult_R_UnKnown>(
        [&] { return Repeated_Steps().circleUnknownRadius(X, Y, c.Xc, c.Yc, c.R, context); },
        [&](const CircleFitResult_R_UnKnown& r) {
            // One decimal more than is shown, so that the displayed digits have settled. With
            // three decimals, 10.12341 and 10.12344 agree as 10.1234, while 10.1234 and 10.1236
            // call for another pass.
            const int n = decimals + 1;
            if (adjustment::Same_Rounded(c.Xc, r.Xc, n) && adjustment::Same_Rounded(c.Yc, r.Yc, n) &&
                adjustment::Same_Rounded(c.R, r.R, n))
                return true;
            c = {r.Xc, r.Yc, r.R};
            return false;
        },
        context.Iterate_Adjustments);
    if (!run.result) {
        Tell_Unfinished(run.end);
        return std::nullopt;
    }
    // Taken from the last pass and not from c, which still holds the values that pass started
    // from.
    const CircleFitResult_R_UnKnown& r = *run.result;
    return Circle{{r.Xc, r.Yc, r.R},
                  kSigmaZeroSquared + QStringLiteral("=") + Number(r.sigma0Squared, decimals) +
                      QStringLiteral("\tσx=") + Number(r.sigmaXc, decimals) + QStringLiteral("\tσy=") +
                      Number(r.sigmaYc, decimals) + QStringLiteral("\tσR=") + Number(r.sigmaR, decimals),
                  r.residuals};
}

// Solves for the centre alone; of the starting circle its radius is not used, since the typed one
// stays fixed through all passes.
std::optional<CircleFitWindow::Circle> CircleFitWindow::Fit_Known_Radius(const std::vector<double>& X,
                                                                       const std::vector<double>& Y,
                                                                       const CircleRecord& start,
                                                                       std::int16_t decimals)
{
    const std::optional<double> radius = number_text::Read_Number(S(txtR_->Text()));
    // The test for a missing number comes first because the comparison dereferences it.
    if (!radius || *radius <= 0) {
        Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Γνωστή Ακτίνα"),
                      QStringLiteral("Επιλέξατε η ακτίνα να θεωρηθεί γνωστή και να μην συμπεριληφθεί στις αγνώστες "
                                     "παραμέτρους τις συνόρθωσης. Παρακαλώ δώστε την τιμή της."));
        return std::nullopt;
    }
    double Xc = start.Xc, Yc = start.Yc;
    const CoreContext context = Core_Context();
    const auto run = adjustment::Repeat_Step<CircleFitResult_R_known>(
        [&] { return Repeated_Steps().circleKnownRadius(X, Y, Xc, Yc, *radius, context); },
        [&](const CircleFitResult_R_known& r) {
            // Five decimals, whatever the output decimals.
            if (adjustment::Same_Rounded(Xc, r.Xc, 5) && adjustment::Same_Rounded(Yc, r.Yc, 5))
                return true;
            Xc = r.Xc;
            Yc = r.Yc;
            return false;
        },
        context.Iterate_Adjustments);
    if (!run.result) {
        Tell_Unfinished(run.end);
        return std::nullopt;
    }
    const CircleFitResult_R_known& r = *run.result;
    // The typed radius completes the circle. No σR is listed because the radius was not estimated.
    return Circle{{r.Xc, r.Yc, *radius},
                  kSigmaZeroSquared + QStringLiteral(" = ") + Number(r.sigma0Squared, decimals) +
                      QStringLiteral("\tσx = ") + Number(r.sigmaXc, decimals) + QStringLiteral("\tσy = ") +
                      Number(r.sigmaYc, decimals),
                  r.residuals};
}

void CircleFitWindow::Erase_Window(bool hadResult)
{
    FitWindow::Erase_Window(hadResult);
    txtR_->setText({});
}

// Handles the two radius options and leaves the other keys to the base window. Switching the
// option does not start a calculation.
bool CircleFitWindow::Toolbar_Key(const QString& key)
{
    if (key != kUnknown && key != kKnown)
        return FitWindow::Toolbar_Key(key);
    Set_Mode(key == kUnknown ? 0 : 1);
    return true;
}

// The constructor, the toolbar and Load_Sheet all change the mode through here, which keeps the
// option, the radius row, the height and the layout in step.
void CircleFitWindow::Set_Mode(int mode)
{
    Select_Option(kUnknown, kKnown, mode, mode_);
    lblR_->setVisible(mode == 1);
    txtR_->setVisible(mode == 1);
    // The known-radius mode is 4755 - 4470 = 285 twips taller, to make room for the radius row.
    Set_Outer_Height(kHeight[mode]);
    // Comes last because the layout depends on the new height and on whether the radius label is
    // hidden.
    Lay_Out();
}

// Without a result the report still holds the points and any known radius, enough to load the work
// again. The lambda captures locals by reference, so it has to run before Save_Report returns.
void CircleFitWindow::Save_Sheet()
{
    using namespace ΕντολέςEXCEL;
    const bool results = Λύθηκε();
    const bool known = mode_ == 1;
    const std::string radiusText = S(txtR_->Text());
    Save_Report(ReportKind::ΣυνΚυκλ, known ? "Συνόρθωση Κύκλου με γνωστή ακτίνα" : "Συνόρθωση Κύκλου με άγνωστη ακτίνα",
                [&] {
                    Excel().EXCEL_Write_Formatted(1, {Text("Κωδ."), Text("X"), Text("Y")});
                    if (results)
                        Excel().EXCEL_Write_Formatted(2, {Text("Εκτ.Σφαλμ.")});
                    Excel().EXCEL_Select(4, 1);
                    // The fourth column holds the residuals, which exist once there is a result.
                    Excel().EXCEL_Write_Grid(*grid_, results ? 4 : 3);
                    // The row right after the grid block, its empty input row included.
                    const std::int32_t row = 4 + grid_->Rows();
                    if (known) {
                        Excel().EXCEL_Select(row, 1);
                        // Takes the text of the box and not radius_, which is set by a calculation
                        // and may not belong to this input.
                        Excel().EXCEL_Write_Styled(2, {kRadiusLabel, radiusText, Text("Γνωστή")});
                    }
                    if (!results)
                        return;
                    Excel().EXCEL_Select(row + 2, 1);
                    if (known)
                        Excel().EXCEL_Write_Formatted(2, {Text(), Text("Xc"), Text("Yc")});
                    else
                        Excel().EXCEL_Write_Formatted(2, {Text(), Text("Xc"), Text("Yc"), Text("R")});
                    Excel().EXCEL_Select(row + 3, 1);
                    if (known)
                        Excel().EXCEL_Write_Styled(0, {Text("Κύκλος"), centre_.X, centre_.Y});
                    else
                        Excel().EXCEL_Write_Styled(0, {Text("Κύκλος"), centre_.X, centre_.Y, radius_});
                    Excel().EXCEL_Select(row + 5, 1);
                    Write_Statistics(txtOutput(1)->toPlainText());
                });
}

// Brings back the points, the mode and the known radius. The saved circle and residuals are not
// read, so they have to be calculated again.
void CircleFitWindow::Load_Sheet()
{
    using namespace ΕντολέςEXCEL;
    Load_Report(ReportKind::ΣυνΚυκλ, [this] {
        Excel().EXCEL_Select(4, 1);
        Excel().EXCEL_Read_Grid(*grid_, 3);
        Grid_Commands::ColorColumn(*grid_, 4, Grid_Commands::CellColour{kResidualShade}, Messages());
        // The same row that Save_Sheet computes, provided the grid again ends in its empty input
        // row: six rows give row 10.
        Excel().EXCEL_Select(grid_->Rows() + 4, 1);
        // Each read moves on to the next cell, so the one here takes the label and the one below
        // takes the radius beside it. Another read between them would shift the values.
        if (Value_Text(Excel().EXCEL_Read_Cell()) == kRadiusLabel) {
            Set_Mode(1);
            txtR_->setText(Q(number_text::Number_To_Text(Value_Text(Excel().EXCEL_Read_Cell()), number_text::kUnrounded)));
        } else {
            Set_Mode(0);
        }
    });
}

void CircleFitWindow::Lay_Out()
{
    // Can be reached before the constructor has made the panel. The grid and the radius row are
    // created earlier, so they exist whenever frame2_ does.
    if (!frame2_)
        return;
    // The order matters: Frame2 is placed against the window first, and its contents, the radius
    // row and the grid then take their positions from it.
    Place_Control(*frame2_, *this, 1);
    Place_Control(*frame2_, *this, 3, 10);
    Place_Control(*frame2_->findChild<QWidget*>(QStringLiteral("Frame1")), *frame2_, 1);
    Place_Control(*txtOutput(1), *frame2_, 1);
    // Follows the placing of txtOutput(1), which it is measured against.
    Place_Control(*txtOutput(0), *txtOutput(1), 6);
    // isVisible() would be false until the window itself is shown, and the constructor already
    // lays out; isVisibleTo asks whether the label would appear with the window.
    if (lblR_->isVisibleTo(this)) {
        // The radius row's bottom edge 50 twips into Frame2's top, the grid 50 above it.
        Place_Control(*lblR_, *frame2_, 8, -50);
        Place_Control(*txtR_, *frame2_, 8, -50);
        // The row overlaps Frame2, which was created after it and would otherwise be drawn over
        // its lower edge.
        lblR_->raise();
        txtR_->raise();
        Place_Control(*grid_, *lblR_, 7, 50);
    } else {
        Place_Control(*grid_, *frame2_, 7, 10);
    }
    Place_Control(*grid_, *this, 1);
}
