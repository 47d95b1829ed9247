#pragma once
// frmΓΘεμ, the third fundamental problem: the bearing of the next side from the
// bearing of a side and the angle measured at its end, in grads whatever the angle
// unit. With chained computation on ("refresh" pressed) each new bearing starts the
// next step and a log box records the run. Nothing is handed over.

#include "workbench/computation_window.h"

class ThirdProblemWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit ThirdProblemWindow(WindowServices& services, QWidget* parent = nullptr);

    // The number of the point at which the next angle is measured (2 at load).
    int Τρέχον_Σημείο() const { return currentPoint_; }
    double Νέα_Γωνία() const { return newBearing_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;

private:
    void Chained_Step();
    void Set_Subscripts(const QString& given, const QString& angle, const QString& result);

    QLabel* lblPoints_[3] = {};
    int currentPoint_ = 2;
    double newBearing_ = 0;
};
