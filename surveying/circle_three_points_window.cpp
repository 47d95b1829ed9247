/*
 * Lays out a window with three point boxes and one result box, and computes the circle through the
 * points. Calculate goes from parsing the boxes through resolving the points to the circle itself,
 * and each stage that fails ends it before a new centre and radius are stored. The caption beside
 * the result hands those stored values on.
 */
#include "surveying/circle_three_points_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/intersections.h"
#include "core/point_text.h"
#include "core/program_settings.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QPlainTextEdit>
#include <algorithm>

CircleThreePointsWindow::CircleThreePointsWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΚύκλος3, QStringLiteral("Εξίσωση Κύκλου"),
                         QStringLiteral("Manual\\Manual_Cyrcle3.htm"), 4404, 2820},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
    const QString captions[] = {QStringLiteral("Σημείο Α  :"), QStringLiteral("Σημείο B  :"),
                                QStringLiteral("Σημείο Γ  :")};
    for (int i = 0; i < 3; ++i) {
        // Rows are 360 apart, so the third box stands at 600 + 2 * 360 = 1320.
        const double top = 600 + i * 360;
        Add_Input_Label(captions[i], {120, top + 30, 1095, 225});
        Add_Input(Entry::Coordinates, {1275, top, 3000, 300}, kPointTooltip);
    }
    Add_Rule(QStringLiteral("Frame1"), {30, 1680, 4345, 150});
    CaptionLabel* circle = Add_Output_Label(QStringLiteral("Κύκλος :"), {135, 1935, 1095, 240});
    Add_Output({1275, 1905, 3000, 780});
    // The function reads centre_ and radius_ when it is called, so it gives the latest circle and
    // not the values at construction.
    Add_Hand_Over(circle, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpCircleData{centre_.X, centre_.Y, radius_}}; });
}

void CircleThreePointsWindow::Calculate()
{
    auto points = Parse_Points({txtInput(0), txtInput(1), txtInput(2)});
    if (!points || !Resolve_CAD_Points(*points))
        return;
    std::copy(points->begin(), points->end(), Σημεία_Κύκλου_.begin());
    // The decimals typed in the boxes, trailing zeros included; a point code counts none.
    short typed = 0;
    for (int i = 0; i < 3; ++i)
        typed = std::max(typed, txtInput(i)->Accuracy());
    // The box with the most decimals decides: 2, 3 and 0 typed decimals with an added precision of
    // 1 show the result with 4.
    const auto decimals = static_cast<std::int16_t>(typed + Settings().AddPrecision);

    const CircleResult circle =
        mthΓεωμετρία::Κύκλος_Τριών_Σημείων(Σημεία_Κύκλου_[0], Σημεία_Κύκλου_[1], Σημεία_Κύκλου_[2]);
    // Three points on one line have no circle, so the result is empty and must not be read below
    // this test.
    if (!circle) {
        Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Εισαγωγή σημείων"), QStringLiteral("Τα σημεία είναι συνευθειακά"));
        return;
    }
    centre_ = PointRecord{circle->Xc, circle->Yc, ""};
    radius_ = circle->R;
    Accept_Result(decimals);
    // CR LF pairs become plain line feeds, matching the one put before the radius line.
    txtOutput(0)->setPlainText(Q(point_text::Point_To_Text(centre_, decimals, true, true)).replace("\r\n", "\n") +
                               QStringLiteral("\nR = ") + Number(radius_, decimals));
}
