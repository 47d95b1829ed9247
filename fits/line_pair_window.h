#pragma once
// LinePairWindow: the two fit windows of a pair of lines (parallel, perpendicular).
// Set 1 in Grid(0) and set 2 in Grid(1), side by side in Splitter1; below them the
// panel Frame2 with the captions "Ευθεία 1  :" and "Ευθεία 2  :", the two equations
// in txtOutput(0) and the statistics in txtOutput(1). Each caption hands its line to
// the line menu while a result is held.
//
// What the two share besides: reading both sets in the axes of set 1's approximate
// line (exchanged when it is steep), showing two lines with their statistics and
// distances, and the report sheet's blocks of two grids and two equations.

#include "core/records.h"
#include "fits/fit_window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QFrame;
class Splitter;
class tabulon;

class LinePairWindow : public FitWindow {
    Q_OBJECT
public:
    // The lines of the last successful calculation.
    const LineRecord& Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }

protected:
    LinePairWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent);

    tabulon& grid(int index) const { return *grids_[static_cast<std::size_t>(index)]; }

    // Both sets as the fits take them: in the axes of the line through set 1's first
    // and last point, with X and Y exchanged when that line is steep (its Kind 1).
    struct Sets {
        mthΣυνορθώσεις::PointLists set1, set2;
        LineRecord approximate;  // set 1's first and last point, in the user's axes
        std::int16_t decimals = 0;
    };
    // The points of both grids, or none after the window's message: every row of
    // Grid(0), then of Grid(1), must be a point (Tell_Invalid_Point), and then each
    // set needs three.
    std::optional<Sets> Read_Sets();
    virtual void Tell_Invalid_Point(int gridIndex, const InvalidPoint& point) = 0;

    // Commits a result and shows it: the two lines, their equations, the statistics
    // and each point's distance from its line.
    void Show_Lines(const LineRecord& line1, const LineRecord& line2, std::int16_t decimals,
                    const QString& statistics, const std::vector<double>& distances1,
                    const std::vector<double>& distances2);

    // The report sheet: the header with the title, both grids from row 5 with their
    // captions, then middleRows (written from A(5 + M), M the longer grid's Rows; it
    // returns the rows it wrote), then with a result the two equations and the
    // statistics. autoFitResiduals widens the distance columns to their header.
    void Save_Lines(const std::string& kind, const std::string& title, bool autoFitResiduals,
                    const std::function<int()>& middleRows = {});
    // Loads both grids; afterRead is called with the row A(5 + M) selected.
    void Load_Lines(const std::string& kind, const std::function<void(std::int32_t row)>& afterRead = {});

    // A caption and a box between the splitter and Frame2 (the given distance), which
    // the layout places above Frame2 while they are shown.
    void Add_Row_Above_Results(QWidget* label, QWidget* box);
    // Places the controls after a change of the window's size or of what is shown.
    void Lay_Out() override;

    Splitter* splitter1_ = nullptr;
    QFrame* frame2_ = nullptr;

private:
    std::array<tabulon*, 2> grids_{};
    std::array<LineRecord, 2> lines_{};
    QWidget* aboveLabel_ = nullptr;
    QWidget* aboveBox_ = nullptr;
};
