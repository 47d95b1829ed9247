#pragma once
// frmΟπισθοτομία, three-point resection: the station M from three known points A, B
// and Γ and the angles observed at M (α between the directions to B and Γ, β between
// Γ and A, γ between A and B). Known points typed as "&code" are picked in the
// drawing, in the order typed, before the computation.

#include "core/records.h"
#include "workbench/computation_window.h"

#include <array>

class ResectionWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit ResectionWindow(WindowServices& services, QWidget* parent = nullptr);

    const PointRecord& Σημείο_Μ() const { return pointM_; }
    const std::array<PointRecord, 3>& Δοσμένα_Σημεία() const { return givenPoints_; }

protected:
    void Calculate() override;

private:
    void Show_Closure(const QString& text);

    std::array<PointRecord, 3> givenPoints_;
    PointRecord pointM_;
};
