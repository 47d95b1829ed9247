#pragma once
// frmΚύκλος3, the circle through three typed points: its centre and radius, which
// the result caption hands to the main window's circle menu.

#include "core/records.h"
#include "workbench/computation_window.h"

#include <array>

class CircleThreePointsWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit CircleThreePointsWindow(WindowServices& services, QWidget* parent = nullptr);

    const PointRecord& Κέντρο() const { return centre_; }
    double Ακτίνα() const { return radius_; }

protected:
    void Calculate() override;

private:
    std::array<PointRecord, 3> Σημεία_Κύκλου_;
    PointRecord centre_;
    double radius_ = 0;
};
