/*
 * Fits two parallel lines to two sets of points, with the distance between them either left to the
 * fit or held at a typed value. The free variant needs a single fitting call, while the fixed one
 * repeats a step from set 1's approximate line until slope and intercept settle. Both yield the
 * same result type, so one block of code shows either. The chosen variant also governs the
 * distance row, the window's height and the extra row of the saved sheet, from which loading
 * recognises it. A free fit leaves its own distance in the box as a starting value for the fixed
 * variant.
 */
#include "fits/parallel_fit_window.h"

#include "controls/splitter/splitter.h"
#include "controls/textbox/morvexbox.h"
#include "core/lines.h"
#include "core/number_text.h"
#include "core/program_settings.h"
#include "core/repeated_adjustment.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace {

// The two keys are compared in Toolbar_Key and also serve the constructor as object names for
// finding the toolbar's actions.
const QString kFree = QStringLiteral("par");
const QString kGiven = QStringLiteral("pard");
// Load_Sheet recognises a sheet of the fixed variant by this exact text. With another wording,
// sheets saved earlier would load as the free variant.
const std::string kDistanceLabel = "Απόσταση";

// The window's height in each variant, outer twips.
constexpr double kHeight[2] = {4875, 5220};

// +1 when set 2 lies on the side of greater y of the line, on average; −1 otherwise.
double sideOf(const mthΣυνορθώσεις::PointLists& set, const LineRecord& line)
{
    // The set must be in the line's axes, as Read_Sets leaves it. The sign alone matters, so the
    // offsets along Y are summed without dividing: for the line Y = 0, points at 4, 5 and −1 give
    // 8 and so +1.
    double sum = 0;
    for (std::size_t i = 0; i < set.X.size(); ++i)
        sum += set.Y[i] - line.a * set.X[i] - line.b;
    // A sum of exactly 0 counts as the side of greater Y.
    return sum < 0 ? -1.0 : 1.0;
}

}  // namespace

ParallelFitWindow::ParallelFitWindow(WindowServices& services, QWidget* parent)
    : LinePairWindow(services, Outer_Spec(window_names::frmΣυν_Παράλ, QStringLiteral("Συνόρθωση 2 Παράλληλων Ευθειών"),
                                QStringLiteral("Manual\\Manual_Syn_par.htm"), 8500, 5000),
                     parent)
{
    Add_Toolbar({Key::calc(),
                 {kFree, QStringLiteral("Δέσμευση Παραλληλίας μόνο"), true},
                 {kGiven, QStringLiteral("Δέσμευση Παραλληλίας και Απόστασης"), true},
                 Save_Key(), Load_Key(), Key::erase(), Key::help(), Key::ok()},
                504);
    // The two variant buttons show their captions.
    const std::pair<QString, QString> captions[] = {{kFree, QStringLiteral("Παράλληλες")},
                                                    {kGiven, QStringLiteral("Παράλληλες (δέσμευση)")}};
    // The actions are looked up by key, so Add_Toolbar must have run before.
    for (const auto& [key, caption] : captions) {
        auto* action = Toolbar1()->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
        action->setText(caption);
        if (auto* button = qobject_cast<QToolButton*>(Toolbar1()->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The first pane a little wider than designed (3895 twips), so that its grid shows
    // its four columns whole with this grid's borders and lines.
    splitter1_->setLeftTopSize(4000.0);

    lbld_ = Add_Label(QStringLiteral("lbld"), QStringLiteral("Κάθετη απόσταση D :"), {120, 3200, 2000, 225});
    txtd_ = new MorvexBox(this);
    txtd_->setObjectName(QStringLiteral("txtd"));
    txtd_->setEnter_Type(static_cast<int>(Entry::Numeric));
    txtd_->setAppearance(0);
    txtd_->setToolTipText(QStringLiteral("π.χ. 10"));
    Place(txtd_, {2160, 3140, 1400, 300});
    // Registered before Set_Variant, whose call of Lay_Out places this row when it is visible.
    Add_Row_Above_Results(lbld_, txtd_);
    Set_Variant(0);
    // Replaces the 4875 that Set_Variant has just asked for, so the window opens at the height of
    // its specification. A later press of a variant button sets that variant's own height.
    Set_Outer_Height(5000);
}

void ParallelFitWindow::Tell_Invalid_Point(int gridIndex, const InvalidPoint& point)
{
    // The line's number ends the title, which a narrow title bar may cut: the text names it too.
    const QString line = QStringLiteral("Ευθεία %1").arg(gridIndex + 1);
    Show_Critical(QStringLiteral("Σφάλμα - Εισαγωγή σημείων - ") + line, line + QStringLiteral(": ") + Invalid_Point_Text(point));
}

// Each path that fails returns before Show_Lines, so the lines of an earlier result stay as they
// were.
void ParallelFitWindow::Calculate()
{
    using namespace mthΣυνορθώσεις;
    const auto sets = Read_Sets();
    if (!sets)
        return;
    const PointLists& s1 = sets->set1;
    const PointLists& s2 = sets->set2;
    const std::int16_t d = sets->decimals;
    const int addPrecision = Settings().AddPrecision;
    QString statistics;
    std::optional<LinePairFitResult> fit;

    if (variant_ == 0) {
        const auto outcome = Parallel_Fit(s1.X, s1.Y, s2.X, s2.Y, Core_Context());
        if (!outcome)
            return;  // reported by the routine
        fit = *outcome;
    } else {
        // Reached after the points have passed their checks, so faults in the grids are reported
        // before a missing distance.
        const std::optional<double> typed = number_text::Read_Number(S(txtd_->Text()));
        if (!typed) {
            Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Απόσταση Μεταξύ"),
                          QStringLiteral("Παρακαλώ δώστε την απόσταση μεταξύ των δυο ευθειών. Αν δεν θέλεται να "
                                         "θεωρηθεί γνωστή η απόσταση καθαρίστε το παρακάτω πλαίσιο επιλογής."));
            return;
        }
        // D is a distance: set 2 lies on its own side of set 1, as the points show.
        const LineRecord& approximate = sets->approximate;
        // A typed sign is ignored: both 10 and −10 become −10 when set 2 lies on the side of
        // smaller Y, and +10 otherwise.
        const double distance = std::fabs(*typed) * sideOf(s2, approximate);
        // Both lambdas below hold these by reference. The second one stores each unsettled result
        // here, and the next step starts from it.
        double a0 = approximate.a, b0 = approximate.b;
        const CoreContext context = Core_Context();
        const auto run = adjustment::Repeat_Step<LinePairFitResult>(
            [&] { return Repeated_Steps().parallelAtDistance(s1.X, s1.Y, s2.X, s2.Y, a0, b0, distance, context); },
            [&](const LinePairFitResult& r) {
                // Both values must settle, the slope to 9 decimals and the intercept to one more
                // than the d decimals used for display.
                if (adjustment::Same_Rounded(a0, r.a1, 9) && adjustment::Same_Rounded(b0, r.b1, d + 1))
                    return true;
                a0 = r.a1;
                b0 = r.b1;
                return false;
            },
            context.Iterate_Adjustments);
        if (!run.result) {
            Tell_Unfinished(run.end);
            return;
        }
        fit = run.result;
    }

    const std::int32_t kind = sets->approximate.Kind;
    statistics = kSigmaZeroSquared + QStringLiteral(" = ") + Number(fit->sigma0Squared, d) + QStringLiteral("\tσα=") +
                 Number(fit->sigmaA, addPrecision + 7) + QStringLiteral("\tσβ1=") + Number(fit->sigmaB1, d);
    if (variant_ == 0)
        statistics += QStringLiteral("\tσβ2=") + Number(fit->sigmaB2, d);
    // Both lines carry the Kind of set 1's approximate line, since both sets were fitted in its
    // axes.
    Show_Lines({fit->a1, fit->b1, kind}, {fit->a2, fit->b2, kind}, d, statistics, fit->distances1, fit->distances2);
    // This must follow Show_Lines, because Line(0) and Line(1) read the lines stored there.
    if (variant_ == 0) {
        // The distance of the fitted lines, kept (hidden) as the start of "pard".
        if (const auto between = mthΓεωμετρία::Απόσταση_Παραλλήλων(Line(0), Line(1), Core_Context()))
            txtd_->setText(Number(*between, d));
    }
}

bool ParallelFitWindow::Toolbar_Key(const QString& key)
{
    if (key != kFree && key != kGiven)
        return LinePairWindow::Toolbar_Key(key);
    Set_Variant(key == kFree ? 0 : 1);
    return true;
}

void ParallelFitWindow::Set_Variant(int variant)
{
    Select_Option(kFree, kGiven, variant, variant_);
    // Label and box change before Lay_Out runs, as it tests the label's visibility to decide where
    // the splitter ends.
    lbld_->setVisible(variant == 1);
    txtd_->setVisible(variant == 1);
    Set_Outer_Height(kHeight[variant]);
    Lay_Out();
}

void ParallelFitWindow::Save_Sheet()
{
    const bool given = variant_ == 1;
    const std::string distance = S(txtd_->Text());
    Save_Lines(ReportKind::ΣυνΠαρΕυθ, "Συνόρθωση 2 παράλληλων ευθειών", true, [this, given, distance] {
        // Without the distance row, the cell below the grids is either blank or the empty first
        // heading of the equations, which Load_Sheet takes as the free variant.
        if (!given)
            return 0;
        Excel().EXCEL_Write_Styled(2, {kDistanceLabel});
        // Follows the label into column 2, where Load_Sheet looks for the distance.
        Excel().EXCEL_Write_Styled(0, {distance});
        return 1;
    });
}

void ParallelFitWindow::Load_Sheet()
{
    Load_Lines(ReportKind::ΣυνΠαρΕυθ, [this](std::int32_t row) {
        const auto label = Excel().EXCEL_Read_Cell();
        // Column 1 of the row below the grids is already selected here, so reading without an
        // address yields the label, if there is one.
        if (ΕντολέςEXCEL::Value_Text(label) == kDistanceLabel) {
            Set_Variant(1);
            txtd_->setText(Q(number_text::Number_To_Text(ΕντολέςEXCEL::Value_Text(Excel().EXCEL_Read_Cell(row, 2)),
                                                         number_text::kUnrounded)));
        } else {
            Set_Variant(0);
        }
    });
}
