/*
 * Builds the window that the parallel and perpendicular fits share, with one point grid for each
 * line. A derived Calculate takes checked points in the fit's axes from Read_Sets, runs its own
 * fit and hands the outcome to Show_Lines. That stores the two lines which the captions later pass
 * to the line menu and which Save_Lines writes out. Saving and loading start the grids at the same
 * row and columns, and both count the rows of the longer grid to find what follows, so the two
 * must change together.
 */
#include "fits/line_pair_window.h"

#include "controls/common/twips.h"
#include "controls/splitter/splitter.h"
#include "exchange/grid/grid_commands.h"
#include "core/lines.h"
#include "core/program_settings.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/caption_label.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

using mnΠεριβάλλον::Place_Control;
using Text = std::string;

// The columns of the two sets in the report sheet: A and F.
constexpr std::int32_t kSheetColumn[2] = {1, 6};
// Rows 3 and 4 above hold the line's number and the column captions. Load_Lines reads from here
// too, so another value would shift the points of sheets already saved.
constexpr std::int32_t kFirstGridRow = 5;

}  // namespace

LinePairWindow::LinePairWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent) :
    FitWindow(services, windowSpec, parent)
{
    const double width = windowSpec.clientWidth;
    splitter1_ = new Splitter(this);
    splitter1_->setObjectName(QStringLiteral("Splitter1"));
    Place(splitter1_, {60, 560, width - 120, 2400});
    grids_[0] = SetupPointGrid(0, 70);
    grids_[1] = SetupPointGrid(1, 70);
    splitter1_->setSplitter_Width(100);
    splitter1_->setMinWidth1(400);
    splitter1_->setMinWidth2(250);
    splitter1_->setLabel1_Caption(QStringLiteral("Ευθεία 1"));
    splitter1_->setLabel2_Caption(QStringLiteral("Ευθεία 2"));
    splitter1_->setLabel1_Visible(true);
    splitter1_->setLabel2_Visible(true);
    splitter1_->setControl1(grids_[0]);
    splitter1_->setControl2(grids_[1]);

    frame2_ = Add_Panel(QStringLiteral("Frame2"), {60, 3000, width - 120, 1215});
    // Lay_Out looks the rule up by this object name, so the two strings must stay equal.
    Into_Panel(Add_Rule(QStringLiteral("Frame1"), {}), frame2_, {60, 0, width - 240, 150});
    CaptionLabel* caption1 = Add_Output_Label(QStringLiteral("Ευθεία 1  :"), {});
    CaptionLabel* caption2 = Add_Output_Label(QStringLiteral("Ευθεία 2  :"), {});
    Into_Panel(caption1, frame2_, {120, 235, 930, 225});
    Into_Panel(caption2, frame2_, {120, 470, 930, 225});
    Into_Panel(Add_Output({}), frame2_, {1080, 180, width - 1320, 510});
    Into_Panel(Add_Output({}), frame2_, {120, 780, width - 360, 330});
    // The callback captures the index by value but reads lines_ when it is called, so a new
    // calculation needs no new registration.
    for (std::size_t i = 0; i < 2; ++i)
        Add_Hand_Over(i == 0 ? caption1 : caption2, HandOverEvent::MouseUp, [this, i] {
            const LineRecord& line = lines_[i];
            return PopUpValue{PopUpLineData{line.a, line.b, line.Kind, Δεκαδικά()}};
        });
}

std::optional<LinePairWindow::Sets> LinePairWindow::Read_Sets()
{
    // Every point of both sets first, then the counts.
    for (int i = 0; i < 2; ++i)
        if (const auto invalid = Find_Invalid_Point(grid(i))) {
            Tell_Invalid_Point(i, *invalid);
            return std::nullopt;
        }
    // This count also secures the front() and back() calls below, which need lists that are not
    // empty.
    if (Point_Count(grid(0)) < 3 || Point_Count(grid(1)) < 3) {
        Tell_Too_Few_Points(3);
        return std::nullopt;
    }
    Sets sets{Read_Grid_Points(grid(0)), Read_Grid_Points(grid(1)), {}, 0};
    mthΣυνορθώσεις::PointLists& s1 = sets.set1;
    mthΣυνορθώσεις::PointLists& s2 = sets.set2;
    sets.decimals = Fit_Decimals({&s1.X, &s1.Y, &s2.X, &s2.Y});
    // The line is taken before the exchange, from the user's coordinates. With Kind 1 its a and b
    // express x by y, so they suit the exchanged lists as they stand: x = 0.1·y becomes Y = 0.1·X.
    sets.approximate = mthΓεωμετρία::Ευθεία_Δύο_Σημείων(PointRecord{s1.X.front(), s1.Y.front(), {}},
                                                         PointRecord{s1.X.back(), s1.Y.back(), {}}, Core_Context());
    if (sets.approximate.Kind == 1) {
        // Set 1's line decides for both sets, because the fits need the two lines in one pair of
        // axes.
        std::swap(s1.X, s1.Y);
        std::swap(s2.X, s2.Y);
    }
    return sets;
}

void LinePairWindow::Show_Lines(const LineRecord& line1, const LineRecord& line2, std::int16_t decimals,
                                const QString& statistics, const std::vector<double>& distances1,
                                const std::vector<double>& distances2)
{
    lines_ = {line1, line2};
    Accept_Result(decimals);
    // The intercepts with the decimals of the input, the slopes with AddPrecision + 7.
    const auto shown = static_cast<std::int16_t>(decimals - Settings().AddPrecision);
    // With 3 decimals and an AddPrecision of 1, the intercepts show 2 decimals while the distances
    // below keep all 3.
    txtOutput(0)->setPlainText(Q(mthΓεωμετρία::Εξίσωση_Ευθείας(line1, shown, Core_Context())) + QLatin1Char('\n') +
                               Q(mthΓεωμετρία::Εξίσωση_Ευθείας(line2, shown, Core_Context())));
    txtOutput(1)->setPlainText(statistics);
    Show_Residuals(grid(0), distances1, decimals);
    Show_Residuals(grid(1), distances2, decimals);
}

void LinePairWindow::Save_Lines(const std::string& kind, const std::string& title, bool autoFitResiduals,
                                const std::function<int()>& middleRows)
{
    using namespace ΕντολέςEXCEL;
    // Read once, so that the distance column and the closing blocks agree: without a result the
    // sheet ends after the points and any middle rows.
    const bool results = Λύθηκε();
    Save_Report(kind, title, [&] {
        for (int i = 0; i < 2; ++i) {
            const std::int32_t col = kSheetColumn[i];
            Excel().EXCEL_Select(3, col);
            Excel().EXCEL_Write_Formatted(0, {Text("Ευθεία"), Text(i == 0 ? "1" : "2"), Text()});
            Excel().EXCEL_Select(4, col);
            Excel().EXCEL_Write_Formatted(1, {Text("Κωδ."), Text("X"), Text("Y")});
            if (results) {
                // No cell is selected here: the three captions have moved the position on to col +
                // 3, the column of the distances.
                Excel().EXCEL_Write_Formatted(2, {Text("Εκτ.Σφαλμ.")});
                if (autoFitResiduals)
                    Excel().EXCEL_AutoFit_Column(col + 3);
            }
            Excel().EXCEL_Select(kFirstGridRow, col);
            Excel().EXCEL_Write_Grid(grid(i), results ? 4 : 3);
        }
        // Below the longer grid block, its empty input row included.
        std::int32_t row = kFirstGridRow + std::max(grid(0).Rows(), grid(1).Rows());
        if (middleRows) {
            Excel().EXCEL_Select(row, 1);
            // Grids of 7 and 5 rows give row 12. One middle row then puts the headings in row 13
            // and the values in row 14.
            row += middleRows();
        }
        if (!results)
            return;
        for (std::size_t i = 0; i < 2; ++i) {
            const std::int32_t col = kSheetColumn[i];
            const std::string number = i == 0 ? "1" : "2";
            Excel().EXCEL_Select(row, col);
            Excel().EXCEL_Write_Formatted(2, {Text(), "a" + number, "b" + number, Text("Τύπος")});
            Excel().EXCEL_Select(row + 1, col);
            // Line 1's label without a blank, line 2's with one.
            Excel().EXCEL_Write_Styled(0, {i == 0 ? Text("Εξίσωση1") : Text("Εξίσωση 2"), lines_[i].a, lines_[i].b,
                                   static_cast<double>(lines_[i].Kind)});
        }
        // One row stays empty between the values in row + 1 and the statistics.
        Excel().EXCEL_Select(row + 3, 1);
        Write_Statistics(txtOutput(1)->toPlainText());
    });
}

void LinePairWindow::Load_Lines(const std::string& kind, const std::function<void(std::int32_t row)>& afterRead)
{
    using namespace ΕντολέςEXCEL;
    Load_Report(kind, [&] {
        for (int i = 0; i < 2; ++i) {
            Excel().EXCEL_Select(kFirstGridRow, kSheetColumn[i]);
            // Three columns are read, the name and the coordinates. The distances belong to a
            // result and come back with a new calculation.
            Excel().EXCEL_Read_Grid(grid(i), 3);
            Grid_Commands::ColorColumn(grid(i), 4, Grid_Commands::CellColour{kResidualShade}, Messages());
        }
        if (afterRead) {
            // Taken after both grids are filled, since their row counts decide where the middle
            // row was written.
            const std::int32_t row = kFirstGridRow + std::max(grid(0).Rows(), grid(1).Rows());
            Excel().EXCEL_Select(row, 1);
            afterRead(row);
        }
    });
}

void LinePairWindow::Add_Row_Above_Results(QWidget* label, QWidget* box)
{
    aboveLabel_ = label;
    aboveBox_ = box;
}

void LinePairWindow::Lay_Out()
{
    // A layout requested before the constructor has made Frame2 has nothing to place.
    if (!frame2_)
        return;
    QWidget* rule = frame2_->findChild<QWidget*>(QStringLiteral("Frame1"));
    // Frame2 goes first, because the rule, the output boxes, the extra row and the splitter take
    // their places from it.
    Place_Control(*frame2_, *this, 1);
    Place_Control(*frame2_, *this, 3, 10);
    Place_Control(*rule, *frame2_, 1);
    Place_Control(*txtOutput(1), *frame2_, 1);
    Place_Control(*txtOutput(0), *txtOutput(1), 6);
    // isVisibleTo answers for the label's own state even while the window is still hidden, so the
    // layout made during construction is right as well.
    if (aboveLabel_ && aboveLabel_->isVisibleTo(this)) {
        // The row's bottom edge 50 twips into Frame2's top, the splitter 100 above it.
        Place_Control(*aboveLabel_, *frame2_, 8, -50);
        Place_Control(*aboveBox_, *frame2_, 8, -50);
        // The row overlaps Frame2 by 50 twips and would otherwise be partly covered by it.
        aboveLabel_->raise();
        aboveBox_->raise();
        Place_Control(*splitter1_, *aboveLabel_, 7, 100);
    } else {
        Place_Control(*splitter1_, *frame2_, 7, 10);
    }
    Place_Control(*splitter1_, *this, 1);
}
