#pragma once
// PointAdjustmentWindow: what the multiple resection and the multiple intersection
// windows share. Both fix one new point M from known points by repeating a
// linearised least-squares step, and both show M, σo², σx and σy in the same result
// panel under their tables:
//
//   - Frame2 at the bottom with the rule Frame1, the result caption lblOutPut(0)
//     ("Σημείο Μ  :"), which hands M to the main window's point menu while a result
//     is held, the coordinate box txtOutput(0) and the statistics box txtOutput(1);
//   - the body (a grid or a splitter) fills the window above Frame2 as it is sized;
//   - Repeat_Adjustment runs the step from an approximate point until the rounded
//     coordinates repeat (mthΣυνορθώσεις::Repeat_Point_Step), within
//     adjustment::kMaxPasses passes at a time;
//   - the point menu on a point grid, followed by what the window does after it;
//   - the result block of the report sheet.
//
// The steps themselves are the window's Repeated_Steps(), which tests replace
// (ScopedFitSteps), for instance with a step that never settles.

#include "core/multiple_intersection_resection.h"
#include "core/records.h"
#include "core/repeated_adjustment.h"
#include "workbench/computation_window.h"

#include <functional>
#include <optional>
#include <vector>

class tabulon;

class PointAdjustmentWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit PointAdjustmentWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent = nullptr);

    // M of the last successful calculation (Code "M").
    const PointRecord& Result_Point() const { return result_; }
    QWidget* Frame2() const { return frame2_; }

    // The point steps the window repeats: the routines themselves unless a test has
    // put in others.
    mthΣυνορθώσεις::FitSteps& Repeated_Steps() { return steps_; }

protected:
    // The lists a step is called with.
    struct Observations {
        std::vector<double> X;
        std::vector<double> Y;
        std::vector<double> values;
    };

    // What a calculation does when adjustment::kMaxPasses passes have not settled:
    // the window's own question for a new approximate point (none: the user gave up,
    // and the command ends without a word), or, without a question, the message that
    // the iteration did not converge.
    using AskApproximation = std::function<std::optional<PointRecord>()>;

    // Repeats the step from the approximate point until a pass ends where it started
    // (both coordinates rounded to 4 decimals). None when the command must end: the
    // step had no solution (noSolution is shown), failed (it has reported that
    // itself), did not settle, or the user gave up.
    std::optional<mthΣυνορθώσεις::PointFitResult> Repeat_Adjustment(const mthΣυνορθώσεις::FitSteps::PointStep& step,
                                                                    const Observations& observations,
                                                                    PointRecord approximate,
                                                                    const WindowMessage& noSolution,
                                                                    const AskApproximation& ask = {});

    // Commits the result: the flag and the link, M, the coordinate and the statistics
    // boxes with the decimals.
    void Show_Point_Result(const mthΣυνορθώσεις::PointFitResult& result, std::int16_t decimals);

    // No result: the flag and the link off, both boxes empty.
    void Clear_Point_Result();

    // The numbers of rows 1 … count of a grid column (0 for a cell without one).
    std::vector<double> Column_Numbers(tabulon& grid, std::int32_t column, std::int32_t count) const;

    // The report sheet's result block: the "X", "Y" heading, M at full precision and
    // lineBreaks line breaks, then each line of the statistics box.
    void Write_Result_Block(int lineBreaks) const;

    // The grid context menu on the right button, then afterMenu() unless the window
    // went away while the menu was open.
    void Attach_Point_Menu(tabulon& grid, std::function<void()> afterMenu);

    // The control that fills the window above Frame2.
    void Set_Body(QWidget* body) { body_ = body; }

    // The read-only result cells' shade, &HE0E0E0.
    static constexpr std::int32_t kShade = 0x00E0E0E0;

    void Lay_Out() override;

private:
    QWidget* frame2_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* body_ = nullptr;
    PointRecord result_;
    mthΣυνορθώσεις::FitSteps steps_;
};
