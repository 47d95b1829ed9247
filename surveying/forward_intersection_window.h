#pragma once
// frmΕμπροσθοτομία, forward intersection: an inaccessible point M from two known
// points A and B, either by the angles of the triangle ABM ("gon": α at A, β at B
// and, if measured, γ at M) or by the distances of M from A and from B ("ple": the
// two points where the circles meet, the user choosing one at the hand-over).

#include "core/records.h"
#include "workbench/computation_window.h"

#include <array>
#include <cstdint>

class ForwardIntersectionWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit ForwardIntersectionWindow(WindowServices& services, QWidget* parent = nullptr);

    // What the current result is (Είδος_Λύσης).
    enum SolutionKind : std::uint8_t { ByAngles = 0, ByDistances = 1, NoSolution = 3 };
    std::uint8_t Είδος_Λύσης() const { return solutionKind_; }
    const PointRecord& Σημείο_Μ() const { return pointM_; }
    const std::array<PointRecord, 2>& Λύσεις_Πλευρικής() const { return distanceSolutions_; }
    const std::array<PointRecord, 2>& Δοσμένα_Σημεία() const { return givenPoints_; }

    // The opener's flag ΆνοιγμαΕμπρΜεΠλευρική: start by distances. Honoured at the
    // window's first activation after it is set, then cleared.
    bool ΆνοιγμαΕμπρΜεΠλευρική() const
    {
        return Pending_Opening_Flag() == window_contract::OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική;
    }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;
    bool Takes_Opening_Flag(window_contract::OpeningFlag flag) const override;
    void Apply_Opening_Flag(window_contract::OpeningFlag flag) override;

private:
    void Show_Angle_Mode();
    void Show_Distance_Mode();
    void Εμφάνιση_Διόρθωσης(bool show);
    bool Intersect_By_Angles(const std::array<double, 3>& angles);
    bool Intersect_By_Distances(double sA, double sB);
    PopUpValue Chosen_Point();

    std::uint8_t solutionKind_ = NoSolution;
    std::array<PointRecord, 2> givenPoints_;
    PointRecord pointM_;
    std::array<PointRecord, 2> distanceSolutions_;
};
