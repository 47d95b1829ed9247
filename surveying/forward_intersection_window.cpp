/*
 * Finds a point M from two known points A and B, either by the angles at A and B or by the
 * distances from them. The two mode buttons decide which: Calculate reads the pressed button,
 * checks the inputs, fills givenPoints_ and passes on to Intersect_By_Angles or
 * Intersect_By_Distances. Each of these shows its own error, or stores its result and records the
 * mode in solutionKind_. Angles give a single point in pointM_; distances give two in
 * distanceSolutions_, and the choice between them is put off until Chosen_Point runs for the
 * hand-over.
 */
#include "surveying/forward_intersection_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/angle_units.h"
#include "core/fundamentals.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/program_settings.h"
#include "workbench/window_names.h"
#include "surveying/angle_closure.h"
#include "workbench/caption_label.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>

namespace {

const QString kByAngles = QStringLiteral("gon");
const QString kByDistances = QStringLiteral("ple");
const QString kAngleTooltip = QStringLiteral("π.χ. 24.4220");

// The closure box's height and the gap below it: what showing it adds to the window.
constexpr double kClosureGrowth = 1032 + 125;
// The client area as designed; the closure box lies just below it.
constexpr double kClientWidth = 4344;
constexpr double kClientHeight = 4005;
// The closure box's colour, &H00FFFFC0 (0x00BBGGRR).
const QColor kClosureColour(0xC0, 0xFF, 0xFF);

const WindowMessage kTooFewAngles{
    "Για τον προσδιορισμό του σημείου χρειάζονται τουλάχιστον δυο γωνίες|"
    "(Η τρίτη γωνία του τριγώνου θα υπολογιστεί αυτόματα. Αν δοθεί και αυτή και υπάρχει σφάλμα κλεισίματος "
    "(α+β+γ<>200g) αυτό θα μοιραστεί στις τρεις γωνίες).",
    4};
const WindowMessage kTwoDistances{"Απαιτούνται δυο αποστάσεις για τον προσδιορισμό του ζητούμενου σημείου.| "
                                  "(Σημείο τομής δυο κύκλων με ακτίνες τις αποστάσεις που θα δώσετε).",
                                  0};
// The two messages below are built from this string while the file's constants are initialised,
// which runs from top to bottom, so it has to stay above them.
const std::string kUndetermined =
    "Το ζητούμενο σημείο δεν μπορεί να προσδιοριστεί με τα δεδομένα που δώσατε (Απροσδιοριστία).|";
const WindowMessage kNoMeetingOfCircles{kUndetermined + "Ελέγξτε αν οι αποστάσεις που δώσατε είναι σωστές.", 4};
const WindowMessage kNoMeetingOfSides{kUndetermined +
                                          "Οι πλευρές από τα Α και B δεν τέμνονται: ελέγξτε τις γωνίες. "
                                          "Καμία από τις α και β δεν μπορεί να είναι 0 και το άθροισμα α+β "
                                          "δεν μπορεί να είναι 200g.",
                                      4};
// As the intersection by distances says it.
const WindowMessage kCoincidentPoints{"Τα σημεία ταυτίζονται.", 7, ""};

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(QLatin1Char('\n')); }

}  // namespace

ForwardIntersectionWindow::ForwardIntersectionWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΕμπροσθοτομία, QStringLiteral("Εμπροσθοτομία"),
                         QStringLiteral("Manual\\Manual_Emprosth.htm"), kClientWidth, kClientHeight},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(),
                 {kByAngles, QStringLiteral("Γωνιακή Εμπροσθοτομία"), true, QStringLiteral("∠")},
                 {kByDistances, QStringLiteral("Πλευρική Εμπροσθοτομία"), true, QStringLiteral("↔")}, Key::help(),
                 Key::ok()},
                504);
    // One button group: pressing one mode releases the other.
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    // The actions are looked up by key among the toolbar's direct children, so this loop has to
    // follow Add_Toolbar.
    for (const QString& key : {kByAngles, kByDistances})
        modes->addAction(Toolbar1()->findChild<QAction*>(key, Qt::FindDirectChildrenOnly));
    // The captions built below are those of the angle mode, so the matching button starts pressed.
    Set_Button_Value(kByAngles, true);

    const QString captions[] = {QStringLiteral("Σημείο Α  :"), QStringLiteral("Σημείο B  :"),
                                QStringLiteral("Γωνία α    :"), QStringLiteral("Γωνία β    :"),
                                QStringLiteral("Γωνία γ    :")};
    // Inputs 0 and 1 take the points, 2 and 3 the angles α and β or the two distances, 4 the angle
    // γ. The other methods address the boxes by these indexes, so the order of creation matters.
    // The rows are 405 apart: 600, 1005, 1410, 1815, 2220.
    for (int i = 0; i < 5; ++i) {
        const double top = 600 + i * 405;
        Add_Input_Label(captions[i], {120, top + 60, 1215, 225});
        if (i < 2) {
            Add_Input(Entry::Coordinates, {1335, top, 2865, 330});
        } else {
            MorvexBox* box = Add_Input(Entry::Numeric, {1335, top, 2865, 330}, kAngleTooltip);
            // These limits hold in distance mode too, since boxes 2 and 3 then take the distances.
            box->setNegatives(false);
            box->setAllow_Codes(false);
        }
    }
    Add_Rule(QStringLiteral("Frame1"), {60, 2640, 4224, 150});
    CaptionLabel* result = Add_Output_Label(QStringLiteral("Σημείο Μ  :"), {120, 2925, 1215, 225});
    result->setToolTip(QStringLiteral("Κάντε κλικ εδώ μετά τον υπολογισμό για ραπορτάρισμα στο AutoCAD ή "
                                      "αποθήκευση στο Excel"));
    QPlainTextEdit* shown = Add_Output({1335, 2880, 2865, 1005}, true);
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    // The box spans 4070 to 5102, beyond the client height of 4005. Growing the window by
    // kClosureGrowth gives 4005 + 1157 = 5162, which leaves 60 below the box.
    QPlainTextEdit* closure = Add_Output({120, kClientHeight + 65, kClientWidth - 240, 1032});
    QPalette palette = closure->palette();
    palette.setColor(QPalette::Base, kClosureColour);
    closure->setPalette(palette);
    closure->hide();
    // Chosen_Point runs at the click, so it hands over the result that is current then.
    Add_Hand_Over(result, HandOverEvent::MouseUp, [this] { return Chosen_Point(); });
}

// ---- Modes ---------------------------------------------------------------------------

bool ForwardIntersectionWindow::Toolbar_Key(const QString& key)
{
    // A mode key changes the captions only: the inputs and the result stay, and the
    // link still hands over the result of the mode that computed it.
    if (key == kByAngles)
        Show_Angle_Mode();
    else if (key == kByDistances)
        Show_Distance_Mode();
    else
        return false;
    return true;
}

// Reverses the captions and the hiding done by Show_Distance_Mode. The γ box comes back empty,
// because that method cleared its text.
void ForwardIntersectionWindow::Show_Angle_Mode()
{
    lblInput(2)->setText(QStringLiteral("Γωνία α    :"));
    lblInput(3)->setText(QStringLiteral("Γωνία β    :"));
    txtInput(4)->show();
    lblInput(4)->show();
}

void ForwardIntersectionWindow::Show_Distance_Mode()
{
    lblInput(2)->setText(QStringLiteral("Απόσταση α :"));
    lblInput(3)->setText(QStringLiteral("Απόσταση β :"));
    txtInput(4)->hide();
    lblInput(4)->hide();
    // A γ left in the hidden box would enter the closure again after a return to the angle mode.
    txtInput(4)->setText({});
    Εμφάνιση_Διόρθωσης(false);
}

bool ForwardIntersectionWindow::Takes_Opening_Flag(window_contract::OpeningFlag flag) const
{
    return flag == window_contract::OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική;
}

// The flag needs no test here, as Takes_Opening_Flag accepts a single one. The button is set as
// well as the click run, because Calculate goes by the button state.
void ForwardIntersectionWindow::Apply_Opening_Flag(window_contract::OpeningFlag)
{
    Set_Button_Value(kByDistances, true);
    Toolbar1_ButtonClick(kByDistances);
}

void ForwardIntersectionWindow::Εμφάνιση_Διόρθωσης(bool show)
{
    // Show_Log empties a box it shows; the callers write the text afterwards.
    Show_Log(txtOutput(1), show, kClosureGrowth);
}

// ---- Calculation ---------------------------------------------------------------------------

void ForwardIntersectionWindow::Calculate()
{
    // Copied before the points are picked in the drawing further down, so the calculation uses the
    // same values that were checked.
    const std::array<std::string, 3> typed = {S(txtInput(2)->Text()), S(txtInput(3)->Text()),
                                              S(txtInput(4)->Text())};
    // Cleared before the first possible return, so a failed run shows no closure text from an
    // earlier one.
    txtOutput(1)->clear();
    auto points = Parse_Points({txtInput(0), txtInput(1)});
    if (!points)
        return;
    const bool byAngles = Button_Value(kByAngles);

    std::optional<angle_closure::ClosedAngles> angles;
    if (byAngles) {
        // Half a full circle is the sum of a triangle's angles, 200 when the circle is 400. Then α
        // = 60 and β = 70 leave 70 for γ.
        angles = angle_closure::Close_Angles(typed, mthΜαθηματικά::Πλήρης_Κύκλος(Core_Context()) / 2.0,
                                             Settings().AddPrecision, true);
        if (!angles) {
            Show_Message(kTooFewAngles);
            return;
        }
    } else if (!number_text::Is_Number(typed[0]) || !number_text::Is_Number(typed[1])) {
        // Both distances must be numbers to get past this point; that is what allows their values
        // to be dereferenced at the end of Calculate.
        Show_Message(kTwoDistances);
        return;
    }
    // Empty in distance mode, and also when the angles bring no closure text; either way the box
    // is hidden.
    const QString closure = angles ? Q(angles->closureText) : QString();
    Εμφάνιση_Διόρθωσης(!closure.isEmpty());
    txtOutput(1)->setPlainText(closure);

    // Points typed as "&code" are picked in the drawing now, in the order typed.
    if (!Resolve_CAD_Points(*points))
        return;
    const char* const codes[2] = {"A", "B"};
    for (std::size_t i = 0; i < 2; ++i) {
        givenPoints_[i] = (*points)[i];
        // A code that came with the point is kept; a point without one gets A or B by its
        // position.
        if (givenPoints_[i].Code.empty())
            givenPoints_[i].Code = codes[i];
    }
    // The returned flags are not needed here, as each routine has already shown its message on
    // failure.
    if (byAngles)
        Intersect_By_Angles(angles->angles);
    else
        Intersect_By_Distances(*number_text::Read_Number(typed[0]), *number_text::Read_Number(typed[1]));
}

bool ForwardIntersectionWindow::Intersect_By_Angles(const std::array<double, 3>& angles)
{
    const PointRecord& A = givenPoints_[0];
    const PointRecord& B = givenPoints_[1];
    // Coincident A and B span no triangle: the intersection would return A itself.
    if (A.X == B.X && A.Y == B.Y) {
        Show_Message(kCoincidentPoints);
        return false;
    }
    const std::int16_t decimals = Output_Decimals({A.X, A.Y, B.X, B.Y});
    // γ is not passed on. It counts through Close_Angles, which has taken all three typed angles
    // before α and β arrive here.
    const PointResult M = mthΤοπογραφία::Εμπροσθοτομία(A, B, angles[0], angles[1], Core_Context());
    if (!M) {
        Show_Message(kNoMeetingOfSides);
        return false;
    }
    // Set after the last check, so a failed attempt leaves the earlier M and its mode as they
    // were.
    pointM_ = *M;
    pointM_.Code = "M";
    solutionKind_ = ByAngles;
    Accept_Result(decimals);
    txtOutput(0)->setPlainText(lines({QStringLiteral("x = ") + Number(pointM_.X, decimals),
                                      QStringLiteral("y = ") + Number(pointM_.Y, decimals)}));
    return true;
}

bool ForwardIntersectionWindow::Intersect_By_Distances(double sA, double sB)
{
    const PointRecord& A = givenPoints_[0];
    const PointRecord& B = givenPoints_[1];
    // The distances count towards the decimals, whereas the angles of the other mode do not.
    const std::int16_t decimals = Output_Decimals({A.X, A.Y, B.X, B.Y, sA, sB});
    // Coincident A and B: the routine says so itself, then the window's message.
    const PointPairResult meeting = mthΤοπογραφία::Εμπροσθοτομία_Πλευρές(A, B, sA, sB, Core_Context());
    if (!meeting) {
        Show_Message(kNoMeetingOfCircles);
        return false;
    }
    // The codes stay empty, since neither point is M until Chosen_Point has asked which one to
    // use.
    for (std::size_t i = 0; i < 2; ++i)
        distanceSolutions_[i] = PointRecord{(*meeting)[i].X, (*meeting)[i].Y, ""};
    solutionKind_ = ByDistances;
    Accept_Result(decimals);
    const auto& [first, second] = distanceSolutions_;
    txtOutput(0)->setPlainText(lines({QStringLiteral("x = ") + Number(first.X, decimals),
                                      QStringLiteral("y = ") + Number(first.Y, decimals) + QStringLiteral(" ή"),
                                      QStringLiteral("x = ") + Number(second.X, decimals),
                                      QStringLiteral("y = ") + Number(second.Y, decimals)}));
    return true;
}

void ForwardIntersectionWindow::Erase_Window(bool)
{
    Εμφάνιση_Διόρθωσης(false);
    // Without this the link would still ask about the two points of the erased calculation.
    solutionKind_ = NoSolution;
}

// ---- Hand-over -------------------------------------------------------------------------------

PopUpValue ForwardIntersectionWindow::Chosen_Point()
{
    // The kind comes from the last successful calculation, not from the button now pressed. It
    // stays ByDistances after the choice, so each hand-over asks again and overwrites pointM_.
    if (solutionKind_ == ByDistances) {
        const std::int16_t decimals = Δεκαδικά();
        const std::string question =
            "Από την πλευρική εμπροσθοτομία υπολογίζονται δυο σημεία (δυο κύκλοι έχουν δυο σημεία τομής).|"
            "Παρακαλώ επιλέξτε πιο από τα δυο σημεία θα χρησιμοποιηθούν :\r\n1 : " +
            point_text::Point_To_Text(distanceSolutions_[0], decimals, true, false) + "\r\n2 : " +
            point_text::Point_To_Text(distanceSolutions_[1], decimals, true, false);
        // The question is modal: the window may be closed before it returns.
        const QPointer<ForwardIntersectionWindow> alive(this);
        const messages::AssistantResult answer = Messages().Show_Assistant("&1|&2", question, 2);
        // Once the window is gone its members must not be touched, so an empty value goes back at
        // once.
        if (!alive)
            return {};
        // Answer 0 selects the first point. Any other answer, including one that holds no int,
        // selects the second.
        const bool first = std::holds_alternative<int>(answer) && std::get<int>(answer) == 0;
        pointM_ = distanceSolutions_[first ? 0 : 1];
        pointM_.Code = "M";
    }
    return PopUpPointData{pointM_.X, pointM_.Y, Δεκαδικά()};
}
