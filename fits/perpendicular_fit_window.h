#pragma once
// The perpendicular-lines fit window frmΣυν_Κάθετες: two lines at right angles fitted
// to two sets of points (the walls of a building corner), repeated from the slope of
// set 1's approximate line; kept in a report sheet of the kind "Συν.Καθ.Ευθ.".
//
// Walls along the axes (set 1's approximate line within a grad of the fit's x axis)
// are fitted in axes turned by 50 grads and turned back: line 1 keeps the form of set
// 1's line and line 2 takes the other form, so that neither slope is near infinite
// and the step never starts from a slope at or near 0.

#include "fits/line_pair_window.h"

class PerpendicularFitWindow : public LinePairWindow {
    Q_OBJECT
public:
    explicit PerpendicularFitWindow(WindowServices& services, QWidget* parent = nullptr);

protected:
    void Calculate() override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Tell_Invalid_Point(int gridIndex, const InvalidPoint& point) override;
};
