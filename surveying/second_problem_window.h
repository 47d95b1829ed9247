#pragma once
// frmΒΘεμ, the second fundamental problem: the bearing and the distance from one
// known point to another, and the equation of the line through both, which the
// equation caption hands to the main window's line menu.

#include "core/records.h"
#include "workbench/computation_window.h"

class SecondProblemWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit SecondProblemWindow(WindowServices& services, QWidget* parent = nullptr);

    const LineRecord& Ευθεία_Σημείων() const { return line_; }

protected:
    void Calculate() override;

private:
    LineRecord line_;
};
