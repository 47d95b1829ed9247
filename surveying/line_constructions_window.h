#pragma once
// frmΑναλυτική, a straight line built in one of seven ways: through two points;
// through a point at an angle to the X axis; through a point along a bearing; through
// a point parallel to a known line; parallel to a known line at a distance; through a
// point perpendicular to a known line; through a point at an angle to a known line.
// The line's equation is shown, and its caption hands the line to the main window's
// line menu.

#include "core/records.h"
#include "surveying/analytic_controls.h"
#include "workbench/computation_window.h"

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

class LineConstructionsWindow : public ComputationWindow {
    Q_OBJECT
public:
    // The constructions, by the index of their option buttons.
    enum Construction : std::int16_t {
        ThroughTwoPoints = 0,
        AngleToXAxis = 1,
        Bearing = 2,
        ParallelThroughPoint = 3,
        ParallelAtDistance = 4,
        PerpendicularThroughPoint = 5,
        AngleToLine = 6,
    };
    // Where the points are typed: no point, one in box 0, two in boxes 0 and 1, one in box 3.
    enum PointLayout : std::int16_t { NoPoint = 0, PointInBox0 = 1, PointsInBoxes0And1 = 2, PointInBox3 = 3 };

    explicit LineConstructionsWindow(WindowServices& services, QWidget* parent = nullptr);

    MorvexBox* advLine(int index) const { return txtInput(index); }
    QRadioButton* optLine(int index) const;
    QPushButton* cmdLine() const { return form_.cmdLine; }
    QComboBox* Line_combo() const { return combo_; }

    // Chooses the construction and sets its boxes up, as a click on its option does.
    void optLine_Click(int index);
    // Switches the known line's form.
    void cmdLine_Click() { form_.Switch(); }

    std::int16_t Είδος_Κατασκευής() const { return construction_; }
    std::int16_t Διάταξη_Σημείων() const { return layout_; }
    const LineRecord& Νέα_Ευθεία() const { return line_; }

protected:
    void Calculate() override;

private:
    // The one box of the role, with its caption, entry type and tooltip.
    void Set_Box(int index, const QString& caption, Entry type, const QString& tooltip);
    // Box 1 beside its caption, or inside the known line's equation.
    void Place_Box1(bool inEquation);
    // The side flag of the parallel at a distance for the chosen combo item.
    std::int32_t Parallel_Side(const LineRecord& known) const;

    std::int16_t construction_ = ThroughTwoPoints;
    std::int16_t layout_ = PointsInBoxes0And1;
    bool withLine_ = false;
    bool withAngle_ = false;
    bool withDistance_ = false;
    LineRecord line_;
    analytic_controls::LineForm form_;
    QButtonGroup* options_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* Line_Input_[4] = {};
};
