#pragma once
// The circle fit window frmΣυν_Κύκλος: a circle fitted to the points of its grid with
// an unknown radius ("R_unknown") or a known one ("R_known", typed in txtR), repeated
// from the circle through the first, the second and the last point; kept in a report
// sheet of the kind "Συν.Κυκλ." and handed to the circle menu.

#include "core/records.h"
#include "fits/fit_window.h"

class MorvexBox;
class QFrame;
class QLabel;
class tabulon;

class CircleFitWindow : public FitWindow {
    Q_OBJECT
public:
    explicit CircleFitWindow(WindowServices& services, QWidget* parent = nullptr);

    // 0 unknown radius, 1 known radius.
    int Mode() const { return mode_; }
    // The circle of the last successful calculation.
    const PointRecord& Centre() const { return centre_; }
    double Radius() const { return radius_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;

private:
    struct Circle;
    std::optional<Circle> Fit_Unknown_Radius(const std::vector<double>& X, const std::vector<double>& Y,
                                             const CircleRecord& start, std::int16_t decimals);
    std::optional<Circle> Fit_Known_Radius(const std::vector<double>& X, const std::vector<double>& Y,
                                           const CircleRecord& start, std::int16_t decimals);
    void Set_Mode(int mode);

    tabulon* grid_ = nullptr;
    QLabel* lblR_ = nullptr;
    MorvexBox* txtR_ = nullptr;
    QFrame* frame2_ = nullptr;
    int mode_ = -1;
    PointRecord centre_;
    double radius_ = 0;
};
