#pragma once
// frmΑΘεμ, the first fundamental problem: the new point at a bearing and a distance
// from a known point. With chained computation on ("refresh" pressed) each new point
// becomes the start of the next step and a log box records the run.

#include "core/records.h"
#include "workbench/computation_window.h"

class FirstProblemWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit FirstProblemWindow(WindowServices& services, QWidget* parent = nullptr);

    // The number of the point the next calculation produces (2 at load).
    int Αριθμός_Σημείου() const { return pointNumber_; }
    const PointRecord& Νέο_Σημείο() const { return newPoint_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;

private:
    void Chained_Step();
    void Set_Point_Captions(int startNumber);

    QLabel* lblPoints_[2] = {};
    int pointNumber_ = 2;
    PointRecord startPoint_;
    PointRecord newPoint_;
};
