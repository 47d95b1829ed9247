#pragma once
// What the intersection-points and line-constructions windows share: the pictures
// of their option buttons, and a typed line, "y =" box a "x +" box b, with the form
// button that switches it to "x =" box a "y +" box b.

#include <QIcon>
#include <QString>
#include <cstdint>

class CaptionLabel;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace analytic_controls {

// The figure that each option button shows.
enum class Picture {
    TwoLines,
    LineAndCircle,
    TwoCircles,
    ThroughTwoPoints,
    AngleToXAxis,
    Bearing,
    ParallelThroughPoint,
    ParallelAtDistance,
    PerpendicularThroughPoint,
    AngleToLine,
};

// The figure drawn small, in dark lines on a clear ground.
QIcon Picture_Icon(Picture picture);

// The option button "optLine(index)" of the window, showing the picture, in the
// group under its index. The caller places it.
QRadioButton* Make_Option(QWidget* window, int index, Picture picture, QButtonGroup* group);

// A click on the text beside an option button chooses the option, as a click on
// the button does.
void Choose_On_Click(CaptionLabel* text, QRadioButton* option);

// The captions of the form button: y = a·x + b and x = a·y + b.
inline const QString kFormAx = QStringLiteral("ax");
inline const QString kFormAy = QStringLiteral("ay");

// The labels around a line's two boxes and its form button.
struct LineForm {
    QLabel* lblLine_y = nullptr;
    QLabel* lblLine_x = nullptr;
    QPushButton* cmdLine = nullptr;

    // 0 while the button shows "ax" (y = a·x + b), else 1 (x = a·y + b).
    std::int32_t Kind() const;
    // Sets the button and the labels so that they read as the equation of the form.
    void Set_Kind(std::int32_t kind);
    // "ax" becomes "ay" and the other way round.
    void Switch();
    void Set_Visible(bool visible);
};

}  // namespace analytic_controls
