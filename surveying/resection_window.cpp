#include "surveying/resection_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/angle_units.h"
#include "core/fundamentals.h"
#include "core/point_text.h"
#include "core/program_settings.h"
#include "workbench/window_names.h"
#include "surveying/angle_closure.h"
#include "workbench/caption_label.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

// The closure box's height and the gap below it: what showing it adds to the window.
constexpr double kClosureGrowth = 852 + 125;
// The client area as designed; the closure box lies just below it.
constexpr double kClientWidth = 4344;
constexpr double kClientHeight = 3945;

const WindowMessage kTooFewAngles{"Δεν δώσατε αρκετές γωνίες. Παρακαλώ συμπληρώστε σωστά τις δυο από τις τρεις.|"
                                  "Η τρίτη γωνία υπολογίζεται από το άθροισμα των τριών, που είναι 400g. Αν δοθούν "
                                  "και οι τρεις, το σφάλμα κλεισίματος μοιράζεται εξίσου σε αυτές.",
                                  4, "Ok"};
const WindowMessage kNoSolution{"Το πρόβλημα δεν μπορεί να λυθεί|"
                                "Πιθανότατα το άγνωστο σημείο Μ βρίσκεται στον κύκλο που σχηματίζουν τα 3 σημεία.",
                                6, ""};

// The message when two known points coincide, naming them; none when all differ.
std::optional<WindowMessage> coincidentPointsMessage(const std::array<PointRecord, 3>& points)
{
    const char* const names[3] = {"Α", "B", "Γ"};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = i + 1; j < 3; ++j)
            if (points[i].X == points[j].X && points[i].Y == points[j].Y)
                return WindowMessage{std::string("Τα σημεία ταυτίζονται.|Τα γνωστά σημεία ") + names[i] + " και " +
                                         names[j] + " συμπίπτουν. Δώστε τρία διαφορετικά σημεία.",
                                     7, ""};
    return std::nullopt;
}

}  // namespace

ResectionWindow::ResectionWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΟπισθοτομία, QStringLiteral("Οπισθοτομία"),
                         QStringLiteral("Manual\\Manual_Opisth.htm"), kClientWidth, kClientHeight},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
    const QString captions[] = {QStringLiteral("Σημείο Α  :"), QStringLiteral("Σημείο B  :"),
                                QStringLiteral("Σημείο Γ  :"), QStringLiteral("Γωνία α    :"),
                                QStringLiteral("Γωνία β    :"), QStringLiteral("Γωνία γ    :")};
    for (int i = 0; i < 6; ++i) {
        const double top = 600 + i * 405;
        Add_Input_Label(captions[i], {120, top + 60, 1215, 225});
        if (i < 3)
            Add_Input(Entry::Coordinates, {1335, top, 2865, 330}, kPointTooltip);
        else
            Add_Input(Entry::Numeric, {1335, top, 2865, 330}, QStringLiteral("π.χ. 24.4220"))->setNegatives(false);
    }
    Add_Rule(QStringLiteral("Frame1"), {60, 3045, 4224, 150});
    CaptionLabel* result = Add_Output_Label(QStringLiteral("Σημείο Μ  :"), {120, 3330, 1215, 225});
    QPlainTextEdit* shown = Add_Output({1335, 3285, 2865, 540});
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    Add_Output({120, kClientHeight + 65, kClientWidth - 240, 852})->hide();
    Add_Hand_Over(result, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpPointData{pointM_.X, pointM_.Y, Δεκαδικά()}}; });
}

void ResectionWindow::Calculate()
{
    const std::array<std::string, 3> typed = {S(txtInput(3)->Text()), S(txtInput(4)->Text()),
                                              S(txtInput(5)->Text())};
    // A new calculation: this window's "&code" points are noted for the one pick
    // below.
    auto points = Parse_Points({txtInput(0), txtInput(1), txtInput(2)});
    if (!points)
        return;
    const auto angles = angle_closure::Close_Angles(typed, mthΜαθηματικά::Πλήρης_Κύκλος(Core_Context()),
                                                    Settings().AddPrecision, false);
    if (!angles) {
        Show_Message(kTooFewAngles);
        return;
    }
    Show_Closure(Q(angles->closureText));
    if (!Resolve_CAD_Points(*points))
        return;
    std::copy(points->begin(), points->end(), givenPoints_.begin());
    // Coincident known points have no triangle to resect from: one message, before
    // any bearing between them is asked for.
    if (const auto coincident = coincidentPointsMessage(givenPoints_)) {
        Show_Message(*coincident);
        return;
    }
    const auto& [A, B, Γ] = givenPoints_;
    // Picked points keep the drawing's full precision and may raise the decimals.
    const std::int16_t decimals = Output_Decimals({A.X, A.Y, B.X, B.Y, Γ.X, Γ.Y}, false);
    const auto& [α, β, γ] = angles->angles;
    const PointResult M = mthΤοπογραφία::Οπισθοτομία(A, B, Γ, α, β, γ, Core_Context());
    if (!M) {
        Show_Message(kNoSolution);
        return;
    }
    pointM_ = *M;
    pointM_.Code = "M";
    Accept_Result(decimals);
    txtOutput(0)->setPlainText(Q(point_text::Point_To_Text(pointM_, decimals, true, true)).replace("\r\n", "\n"));
}

void ResectionWindow::Show_Closure(const QString& text)
{
    // The box is visible exactly when it has text; Show_Log empties a box it shows.
    Show_Log(txtOutput(1), !text.isEmpty(), kClosureGrowth);
    txtOutput(1)->setPlainText(text);
}
