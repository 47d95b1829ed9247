/*
 * Solves for bearing and distance between two typed points and shows them with the equation of the
 * line through both. The constructor lays out the boxes and ties the equation caption to line_,
 * and Calculate refills line_ and the output boxes only once the points have been read and have
 * given an answer. A failed attempt therefore leaves the shown texts and the line handed over in
 * step with each other.
 */
#include "surveying/second_problem_window.h"

#include "core/fundamentals.h"
#include "core/lines.h"
#include "core/program_settings.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QPlainTextEdit>

namespace {

// "G" or "S", 18 blanks and ":".
QString resultCaption(const char* letter) { return QLatin1String(letter) + QString(18, QLatin1Char(' ')) + ':'; }

}  // namespace

SecondProblemWindow::SecondProblemWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΒΘεμ, QStringLiteral("Β' Θεμελιώδες"),
                         QStringLiteral("Manual\\Manual_BThem.htm"), 4404, 2820},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
    Add_Input_Label(QStringLiteral("Σημείο 1      :"), {120, 600, 1095, 225});
    Add_Input(Entry::Coordinates, {1275, 570, 3000, 300}, kPointTooltip);
    Add_Input_Label(QStringLiteral("Σημείο 2      :"), {120, 960, 1095, 225});
    Add_Input(Entry::Coordinates, {1275, 930, 3000, 300}, kPointTooltip);
    Add_Rule(QStringLiteral("Frame1"), {30, 1290, 4275, 150});
    const QLabel* bearing = Add_Output_Label(resultCaption("G"), {135, 1560, 1095, 240});
    Add_Subscript(QStringLiteral("Label1(0)"), QStringLiteral("12"), bearing, QStringLiteral("G"), 1620);
    const QLabel* distance = Add_Output_Label(resultCaption("S"), {135, 1800, 1095, 240});
    Add_Subscript(QStringLiteral("Label1(1)"), QStringLiteral("12"), distance, QStringLiteral("S"), 1860);
    // One box serves both captions: it starts at 1560 and is 480 high, so its first line stands
    // beside G at 1560 and its second beside S at 1800.
    Add_Output({1275, 1560, 3000, 480});
    CaptionLabel* equation = Add_Output_Label(QStringLiteral("Εξίσωση Ευθείας : "), {135, 2160, 1575, 255});
    Add_Output({90, 2430, 4188, 300});
    // Only the equation caption hands over, on a click; G and S answer nothing.
    Add_Hand_Over(equation, HandOverEvent::Click,
                  [this] { return PopUpValue{PopUpLineData{line_.a, line_.b, line_.Kind, Δεκαδικά()}}; });
}

void SecondProblemWindow::Calculate()
{
    auto points = Read_Points({txtInput(0), txtInput(1)});
    if (!points)
        return;
    // References into points, which lives until the method returns; no copy is made.
    const PointRecord& first = (*points)[0];
    const PointRecord& second = (*points)[1];
    const std::int16_t decimals = Output_Decimals({first.X, first.Y, second.X, second.Y});
    // Coincident points: the core has shown its message; the previous result, its
    // decimals and its hand-over stay.
    const auto answer = mthΤοπογραφία::Β_Θεμελιώδες(first, second, mthΤοπογραφία::BearingAndDistance, Core_Context());
    // Up to here the decimals are only a local value, and Accept_Result takes them after this
    // check.
    if (!answer.bearing || !answer.distance)
        return;

    // The hand-over reads line_ at the moment of the click, so it passes on the line of the latest
    // successful calculation.
    line_ = mthΓεωμετρία::Ευθεία_Δύο_Σημείων(first, second, Core_Context());
    Accept_Result(decimals);
    // The bearing's decimals come from the setting alone: with AddPrecision at 1 it shows 5,
    // however the coordinates were typed. The distance and the equation follow the coordinates'
    // decimals.
    const int bearingDecimals = Settings().AddPrecision + 4;
    txtOutput(0)->setPlainText(Number(*answer.bearing, bearingDecimals) + QLatin1Char('\n') +
                               Number(*answer.distance, decimals));
    txtOutput(1)->setPlainText(Q(mthΓεωμετρία::Εξίσωση_Ευθείας(line_, decimals, Core_Context())));
}
