/*
 * Fits a straight line to the points of one grid, shows its equation, accuracy and residuals, and
 * writes them to or reads points from a report sheet. Calculate tries y = a·x + b and changes to x
 * = a·y + b when the first form fails or is too steep; Kind in line_ records which form holds. The
 * sheet and the menu hand-over both take the line from line_, so a and b mean nothing without
 * Kind.
 */
#include "fits/line_fit_window.h"

#include "core/angle_units.h"
#include "exchange/grid/grid_commands.h"
#include "core/lines.h"
#include "core/program_settings.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <cmath>

namespace {

using mnΠεριβάλλον::Place_Control;

// At least (100 − CriticalAngle) grads from the X axis: fitted as x = a·y + b.
bool isSteep(double slope, std::int16_t criticalAngle)
{
    // Converts grads to radians, 200 grads being π. A criticalAngle of 10 gives 90 grads or about
    // 1.414 radians, so slopes from about 6.31 upwards count as steep, and falling lines likewise
    // through fabs.
    const double limit = (100.0 - criticalAngle) * mthΜαθηματικά::Pi() / 200.0;
    return std::atan(std::fabs(slope)) >= limit;
}

}  // namespace

LineFitWindow::LineFitWindow(WindowServices& services, QWidget* parent)
    : FitWindow(services, Outer_Spec(window_names::frmΣυν_Ευθεία, QStringLiteral("Συνόρθωση Ευθείας"),
                           QStringLiteral("Manual\\Manual_Syn_Line.htm"), 5500, 5000),
                parent)
{
    Add_Toolbar({Key::calc(), Save_Key(), Load_Key(), Key::erase(), Key::help(), Key::ok()}, 504);
    lblLine_ = Add_Label(QStringLiteral("lblLine(0)"), QStringLiteral("Πίνακας Συντεταγμένων"), {1500, 570, 2400, 225});
    lblLine_->setAlignment(Qt::AlignCenter);
    grid_ = SetupPointGrid(0, 80);
    Place(grid_, {60, 840, 5260, 2500});

    frame1_ = Add_Panel(QStringLiteral("Frame1"), {60, 3500, 5260, 1040});
    CaptionLabel* caption = Add_Output_Label(QStringLiteral("Ευθεία  :"), {});
    Into_Panel(caption, frame1_, {120, 195, 900, 225});
    // Calculate and Lay_Out address these boxes by index, 0 for the equation and 1 for the
    // statistics, so the order of creation must stay.
    Into_Panel(Add_Output({}), frame1_, {1020, 150, 4120, 330});
    Into_Panel(Add_Output({}), frame1_, {120, 570, 5020, 360});
    // The function reads line_ when it is called, not when it is registered here, so it hands over
    // the line held at that moment.
    Add_Hand_Over(caption, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpLineData{line_.a, line_.b, line_.Kind, Δεκαδικά()}}; });
}

void LineFitWindow::Calculate()
{
    using namespace mthΣυνορθώσεις;
    // Two points fix a line exactly and leave no residuals to adjust, hence at least three.
    const auto read = Read_Checked_Points(*grid_, 3);
    if (!read)
        return;
    const PointLists& points = *read;
    const std::int16_t decimals = Fit_Decimals({&points.X, &points.Y});

    // y = a·x + b first; a line without spread in X, or a steep one, as x = a·y + b.
    auto fit = Linear_Fit(points.X, points.Y, Core_Context());
    LineRecord line;
    if (fit.hasResult())
        line = {fit->a, fit->b, 0};
    // The slope is tested only when there is a result, since line.a is not filled otherwise. A
    // failure that is not a fit failure skips the second attempt and ends at the return below.
    if (fit.isFitFailure() || (fit.hasResult() && isSteep(line.a, Settings().CriticalAngle))) {
        // The lists are swapped, so Y is the independent variable. The points (5, 0), (5, 1), (5,
        // 2) have no spread in X, but give a = 0 and b = 5 here, that is x = 5. Replacing fit as a
        // whole keeps the accuracies and residuals with the form chosen.
        fit = Linear_Fit(points.Y, points.X, Core_Context());
        if (fit.isFitFailure()) {
            Tell_Fit_Impossible();
            return;
        }
        if (fit.hasResult())
            line = {fit->a, fit->b, 1};
    }
    if (!fit.hasResult())
        return;  // the routine has reported its failure

    // Every early return above leaves line_ as it was.
    line_ = line;
    Accept_Result(decimals);
    const int addPrecision = Settings().AddPrecision;
    txtOutput(0)->setPlainText(
        Q(mthΓεωμετρία::Εξίσωση_Ευθείας(line_, static_cast<std::int16_t>(decimals - addPrecision), Core_Context())));
    // The TABs are more than spacing: Save_Sheet passes this text to Write_Statistics, which
    // starts a new row at each one. With an AddPrecision of 1, σa gets 8 decimals.
    txtOutput(1)->setPlainText(kSigmaZeroSquared + QStringLiteral(" =") + Number(fit->sigma0Squared, decimals) +
                               QStringLiteral("\tσa=") + Number(fit->sigmaA, addPrecision + 7) +
                               QStringLiteral("\tσb=") + Number(fit->sigmaB, decimals));
    // The residual vector's length, the same in either axes.
    std::vector<double> distances;
    for (std::size_t i = 0; i < fit->vx.size(); ++i)
        distances.push_back(std::hypot(fit->vx[i], fit->vy[i]));
    Show_Residuals(*grid_, distances, decimals);
}

void LineFitWindow::Save_Sheet()
{
    using namespace ΕντολέςEXCEL;
    const bool results = Λύθηκε();
    Save_Report(ReportKind::ΣυνΕυθ, "Συνόρθωση Ευθείας σε σημεία", [&] {
        Excel().EXCEL_Write_Formatted(1, {std::string("Κωδ."), std::string("X"), std::string("Y")});
        if (results)
            Excel().EXCEL_Write_Formatted(2, {std::string("Εκτ.Σφαλμ.")});
        Excel().EXCEL_Select(4, 1);
        Excel().EXCEL_Write_Grid(*grid_, results ? 4 : 3);
        // Rows() includes the input row, so the step is one more than the number of points: 6 for
        // five points.
        Excel().EXCEL_Move_Down(grid_->Rows());
        if (!results)
            return;
        // The empty first item leaves column A blank, so that a, b and the kind stand above their
        // values in the next row.
        Excel().EXCEL_Write_Formatted(2, {std::string(), std::string("a"), std::string("b"), std::string("Τύπος"), kLineBreak});
        Excel().EXCEL_Write_Styled(0, {std::string("Εξίσωση"), line_.a, line_.b, static_cast<double>(line_.Kind), kLineBreak});
        Excel().EXCEL_Move_Down(1, 1);
        Write_Statistics(txtOutput(1)->toPlainText());
    });
}

void LineFitWindow::Load_Sheet()
{
    Load_Report(ReportKind::ΣυνΕυθ, [this] {
        // Starts at the cell where Save_Sheet begins the grid and reads three columns only, so
        // saved residuals are not read back.
        Excel().EXCEL_Select(4, 1);
        Excel().EXCEL_Read_Grid(*grid_, 3);
        Grid_Commands::ColorColumn(*grid_, 4, Grid_Commands::CellColour{kResidualShade}, Messages());
    });
}

void LineFitWindow::Lay_Out()
{
    if (!frame1_)
        return;
    // The order matters: txtOutput(1) is placed before txtOutput(0), and frame1_ before the last
    // step for grid_, because each serves as the other's reference.
    Place_Control(*lblLine_, *this, 2);
    Place_Control(*grid_, *this, 1);
    Place_Control(*frame1_, *this, 1);
    Place_Control(*frame1_, *this, 3, 10);
    Place_Control(*txtOutput(1), *frame1_, 1);
    Place_Control(*txtOutput(0), *txtOutput(1), 6);
    Place_Control(*grid_, *frame1_, 7, 10);
}
