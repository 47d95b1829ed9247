#pragma once
// frmΣημεία, the common points of two lines, of a line and a circle, or of two
// circles. A line is typed as its a and b in the form y = a·x + b or x = a·y + b, a
// circle as its centre point and radius; each point found can be handed to the main
// window's point menu from its caption.

#include "core/records.h"
#include "surveying/analytic_controls.h"
#include "workbench/computation_window.h"

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QPushButton;
class QRadioButton;

class IntersectionPointsWindow : public ComputationWindow {
    Q_OBJECT
public:
    // The cases of the option buttons.
    enum Case : std::int16_t { TwoLines = 0, LineAndCircle = 1, TwoCircles = 2 };

    explicit IntersectionPointsWindow(WindowServices& services, QWidget* parent = nullptr);

    // The entry boxes: group g (0 the first line or circle, 1 the second) uses the
    // boxes 2g and 2g + 1.
    MorvexBox* advLine(int index) const { return txtInput(index); }
    QRadioButton* optLine(int index) const;
    QPushButton* cmdLine(int group) const;

    // Chooses the case and lays both groups out for it, as a click on its option does;
    // another case than the current one drops the result of the old case.
    void optLine_Click(int index);
    // Switches the form of the line of the group, which drops the result.
    void cmdLine_Click(int group);

    std::int16_t Είδος_Τομής() const { return case_; }
    const PointRecord& Σημείο_Τομής1() const { return points_[0]; }
    const PointRecord& Σημείο_Τομής2() const { return points_[1]; }

protected:
    void Calculate() override;

private:
    struct Group {
        QLabel* Line_Input = nullptr;
        analytic_controls::LineForm form;
    };

    void Lay_Out_Line(int group, const QString& caption);
    void Lay_Out_Circle(int group, const QString& caption);
    struct Circle {
        PointRecord centre;
        double R = 0;
    };

    // The line of the group from its boxes, or none after the message.
    std::optional<LineRecord> Read_Line(int group, const WindowMessage& whenNotNumber);
    // The circle of the group: its centre ("&" codes noted for the one pick, after
    // those of a point read before when it is not the first) and radius; none after the
    // parser's message or the radius message.
    std::optional<Circle> Read_Circle(int group, const WindowMessage& whenNoRadius, bool firstPointRead);
    // The decimals of the result: the most typed in the boxes in use, slopes aside.
    int Typed_Decimals() const;
    // The common points of the case, or none after the message of the case.
    std::optional<PointPair> Intersect(const std::optional<LineRecord>& first, const std::optional<LineRecord>& second,
                                       const std::vector<PointRecord>& centres, double R1, double R2);
    void Show_Points(std::int16_t decimals);
    // Drops the shown result once the case or a line's form it was computed in has
    // changed: its text, the link look and the hand-over, so that no point of
    // another case (an unset second point) is offered.
    void Drop_Result();

    std::int16_t case_ = TwoLines;
    std::array<PointRecord, 2> points_;
    std::array<Group, 2> groups_;
    QButtonGroup* options_ = nullptr;
};
