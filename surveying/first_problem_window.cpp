/*
 * Computes a new point from a known point, a bearing and a distance, and can chain the steps so
 * that each result becomes the next start. Calculate checks the inputs, keeps start and result in
 * startPoint_ and newPoint_, and writes the coordinates. While the kRefresh button is pressed it
 * then runs Chained_Step, which logs the step, renumbers the captions and refills the start input.
 * pointNumber_ is the number of the point about to be computed, so the start point is pointNumber_
 * - 1; Erase_Window sets it back to 2.
 */
#include "surveying/first_problem_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/fundamentals.h"
#include "core/program_settings.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QString kRefresh = QStringLiteral("refresh");
// The log box's height and the gap below it: what chained mode adds to the window.
constexpr double kLogGrowth = 2004 + 125;

const WindowMessage kMissingData{"Προσοχή, δεν δώσατε επαρκή δεδομένα|"
                                 "Συμπληρώστε τη γωνία διεύθυνσης και την απόσταση",
                                 7};

QString pointCaption(int number, const QString& gap) { return QStringLiteral("Σημείο %1%2:").arg(number).arg(gap); }

}  // namespace

FirstProblemWindow::FirstProblemWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΑΘεμ, QStringLiteral("Α' Θεμελιώδες"),
                         QStringLiteral("Manual\\Manual_AThem.htm"), 4344, 2544},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), {kRefresh, QStringLiteral("Διαδοχικοί Υπολογισμοί"), true}, Key::help(),
                 Key::ok()},
                504);
    Add_Input_Label(QStringLiteral("Σημείο 1      :"), {120, 600, 1095, 225});
    Add_Input(Entry::Coordinates, {1215, 540, 2985, 330}, kPointTooltip);
    const QLabel* bearing = Add_Input_Label(QStringLiteral("Γωνία Διεύθυνσης G        :"), {120, 990, 2535, 225});
    lblPoints_[0] = Add_Subscript(QStringLiteral("lblPoints(0)"), QStringLiteral("12"), bearing,
                                  QStringLiteral("Γωνία Διεύθυνσης G"), 1050);
    Add_Input(Entry::Numeric, {2160, 945, 2040, 330}, QStringLiteral("π.χ. 324.5420"));
    const QLabel* distance =
        Add_Input_Label(QStringLiteral("Απόσταση S                      :"), {120, 1350, 2175, 225});
    lblPoints_[1] =
        Add_Subscript(QStringLiteral("lblPoints(1)"), QStringLiteral("12"), distance, QStringLiteral("Απόσταση S"), 1410);
    Add_Input(Entry::Numeric, {2160, 1350, 2040, 330}, QStringLiteral("π.χ. 54.23"))->setNegatives(false);
    Add_Rule(QStringLiteral("Frame3"), {60, 1710, 4230, 150});
    CaptionLabel* result = Add_Output_Label(QStringLiteral("Σημείο 2 :"), {90, 1995, 1020, 225});
    Add_Output({1215, 1980, 3036, 480});
    // The log starts hidden below the designed height of 2544. Its bottom edge is 2595 + 2004 =
    // 4599, and the window grown by kLogGrowth reaches 2544 + 2129 = 4673, which leaves 74 beneath
    // the box.
    Add_Output({90, 2595, 4152, 2004}, true)->hide();
    Add_Hand_Over(result, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpPointData{newPoint_.X, newPoint_.Y, Δεκαδικά()}}; });
}

void FirstProblemWindow::Calculate()
{
    // The start point first: a point error is reported before missing numbers.
    auto points = Parse_Points({txtInput(0)});
    if (!points)
        return;
    const auto numbers = Read_Numbers({txtInput(1), txtInput(2)}, kMissingData);
    // The numbers are checked before the points are resolved, so missing data ends the run before
    // Resolve_CAD_Points is called.
    if (!numbers || !Resolve_CAD_Points(*points))
        return;
    const PointRecord start = points->front();
    const double bearing = (*numbers)[0];
    const double distance = (*numbers)[1];
    // The bearing does not count towards the decimals.
    const std::int16_t decimals = Output_Decimals({start.X, start.Y, distance});

    // Stored once the checks have passed: an early return leaves the previous start and result in
    // place for the hand-over link.
    startPoint_ = start;
    newPoint_ = mthΤοπογραφία::Α_Θεμελιώδες(start, bearing, distance, Core_Context());
    Accept_Result(decimals);
    txtOutput(0)->setPlainText(QStringLiteral("x = ") + Number(newPoint_.X, decimals) + QStringLiteral("\ny = ") +
                               Number(newPoint_.Y, decimals));
    if (Button_Value(kRefresh))
        Chained_Step();
}

// Needs newPoint_ set and moves the window on by one step. With pointNumber_ at 2 it logs point 1,
// G12, S12 and point 2, then shows start 2, subscripts 23 and result 3, and leaves pointNumber_ at
// 3.
void FirstProblemWindow::Chained_Step()
{
    const int n = pointNumber_;
    const QString pair = QString::number(n - 1) + QString::number(n);
    QPlainTextEdit* log = txtOutput(1);
    // An empty log marks the first step of a run. Later steps skip the start line, because their
    // start is the point logged last.
    if (log->toPlainText().isEmpty())
        Append_Line(log, QStringLiteral("Σημείο %1 : %2 , %3")
                             .arg(n - 1)
                             .arg(Number(startPoint_.X, -1), Number(startPoint_.Y, -1)));
    // The inputs are logged as typed, so these lines must come before the two boxes are cleared
    // below.
    Append_Line(log, QStringLiteral("  Γωνία G") + pair + QStringLiteral(" : ") + txtInput(1)->Text());
    Append_Line(log, QStringLiteral("  Απόσταση S") + pair + QStringLiteral(" : ") + txtInput(2)->Text());
    Append_Line(log, QStringLiteral("Σημείο %1 : %2 , %3")
                         .arg(n)
                         .arg(Number(newPoint_.X, Δεκαδικά()), Number(newPoint_.Y, Δεκαδικά())));

    Set_Point_Captions(n);
    pointNumber_ = n + 1;
    lblOutPut(0)->setText(pointCaption(n + 1, QStringLiteral("       ")));
    txtInput(1)->setText({});
    txtInput(2)->setText({});
    // The next start point with the decimals of the inputs.
    const int inputDecimals = Δεκαδικά() - Settings().AddPrecision;
    // The next Calculate parses this text, so the chain continues from the coordinates as written
    // here, not from newPoint_.
    txtInput(0)->setText(Number(newPoint_.X, inputDecimals) + QLatin1Char(',') + Number(newPoint_.Y, inputDecimals));
    txtInput(1)->setFocus();
}

void FirstProblemWindow::Set_Point_Captions(int startNumber)
{
    lblInput(0)->setText(pointCaption(startNumber, QStringLiteral("       ")));
    // The two numbers stand side by side without a separator: start 2 gives 23, start 9 gives 910.
    const QString pair = QString::number(startNumber) + QString::number(startNumber + 1);
    lblPoints_[0]->setText(pair);
    lblPoints_[1]->setText(pair);
}

void FirstProblemWindow::Erase_Window(bool)
{
    lblInput(0)->setText(QStringLiteral("Σημείο 1 :"));
    lblPoints_[0]->setText(QStringLiteral("12"));
    lblPoints_[1]->setText(QStringLiteral("12"));
    pointNumber_ = 2;
    lblOutPut(0)->setText(QStringLiteral("Σημείο 2 :"));
}

bool FirstProblemWindow::Toolbar_Key(const QString& key)
{
    if (key != kRefresh)
        return false;
    // The button state decides whether the log shows. pointNumber_ is left alone, so switching
    // chaining off and on again continues the numbering.
    Show_Log(txtOutput(1), Button_Value(kRefresh), kLogGrowth);
    return true;
}
