#pragma once
// The parallel-lines fit window frmΣυν_Παράλ: two parallel lines fitted to two sets of
// points, with a free distance ("par") or at a given distance D ("pard", repeated
// from set 1's approximate line); kept in a report sheet of the kind "Συν.Παρ.Ευθ.".

#include "fits/line_pair_window.h"

class MorvexBox;
class QLabel;

class ParallelFitWindow : public LinePairWindow {
    Q_OBJECT
public:
    explicit ParallelFitWindow(WindowServices& services, QWidget* parent = nullptr);

    // 0 free distance ("par"), 1 given distance ("pard").
    int Variant() const { return variant_; }

protected:
    void Calculate() override;
    bool Toolbar_Key(const QString& key) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Tell_Invalid_Point(int gridIndex, const InvalidPoint& point) override;

private:
    void Set_Variant(int variant);

    QLabel* lbld_ = nullptr;
    MorvexBox* txtd_ = nullptr;
    int variant_ = -1;
};
