// The traverse's report sheet ("Όδευση"): the known points from A6, the angles from
// E6 and the sides from I6 below their block titles, and after a computation the
// solved stations and the two misclosures below the taller of the first two blocks.
// A load gives the inputs back; the results are computed again by the next "calc".

#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "networks/network_common.h"
#include "networks/traverse_window.h"
#include "workbench/grid_helpers.h"

#include <QPlainTextEdit>
#include <algorithm>

namespace {

using ΕντολέςEXCEL::kLineBreak;

constexpr int kKnown = 0, kAngles = 1, kSides = 2, kSolution = 3;
constexpr std::int32_t kShade = 0x00E0E0E0;

std::string text(const char* utf8) { return std::string(utf8); }

}  // namespace

void TraverseWindow::Save_Sheet()
{
    Save_Report(ReportKind::Όδευση, "Συνόρθωση Όδευσης", [this] { Write_Sheet_Blocks(); });
}

void TraverseWindow::Write_Sheet_Blocks()
{
    using namespace ΕντολέςEXCEL;
    const bool computed = Λύθηκε();
    Excel().EXCEL_Write_Formatted(1, {text("Αριθμ.Κορυφών"), static_cast<double>(n_), kLineBreak});
    Excel().EXCEL_Write_Formatted(0, {text("Συντετ/νες Τριγων/κών"), text(""), text(""), kLineBreak});
    Excel().EXCEL_Write_Formatted(1, {text("Κωδ."), text("X"), text("Y"), kLineBreak});
    Excel().EXCEL_Write_Grid(*Grid(kKnown));

    Excel().EXCEL_Select(4, 5);
    Excel().EXCEL_Write_Formatted(0, {text("Γωνιομετρήσεις"), text(""), text("")});
    Excel().EXCEL_Select(5, 5);
    Excel().EXCEL_Write_Formatted(1, {text("Στάση"), text("θ"), text(computed ? "δθ" : "")});
    Excel().EXCEL_Move_Down(1, 5);
    Excel().EXCEL_Write_Grid(*Grid(kAngles));

    Excel().EXCEL_Select(4, 9);
    Excel().EXCEL_Write_Formatted(0, {text("Πλευρομετρήσεις"), text(""), text("")});
    Excel().EXCEL_Select(5, 9);
    Excel().EXCEL_Write_Formatted(1, {text("Πλευρά"), text("S"), text(computed ? "δS" : "")});
    Excel().EXCEL_Move_Down(1, 9);
    Excel().EXCEL_Write_Grid(*Grid(kSides));

    if (!computed)
        return;
    const std::int32_t r = 7 + std::max(Grid(kKnown)->Rows(), Grid(kAngles)->Rows());
    Excel().EXCEL_Select(r, 1);
    Excel().EXCEL_Write_Formatted(0, {text("Λύση - Στάσεις"), text(""), text(""), kLineBreak});
    Excel().EXCEL_Write_Formatted(1, {text("Κωδ."), text("X"), text("Y"), kLineBreak});
    Excel().EXCEL_Write_Grid(*Grid(kSolution));
    Excel().EXCEL_Move_Down(Grid(kSolution)->Rows() + 1);
    Excel().EXCEL_Write_Formatted(3, {txtOutput(0)->toPlainText().toStdString(), kLineBreak});
    Excel().EXCEL_Write_Formatted(3, {txtOutput(1)->toPlainText().toStdString(), kLineBreak});
}

void TraverseWindow::Load_Sheet()
{
    Load_Report(ReportKind::Όδευση, [this] { Read_Sheet_Blocks(); }, [this] { return Accept_Sheet_Count(); });
}

bool TraverseWindow::Accept_Sheet_Count()
{
    const auto count = network_common::Read_Sheet_Count(
        Excel(), Messages(), 3, 2, kMaxStations,
        "Το φύλλο δεν περιέχει έγκυρο αριθμό κορυφών.|Ο αριθμός των νέων κορυφών (κελί B3) πρέπει να είναι από 1 έως "
            + std::to_string(kMaxStations) + ". Το παράθυρο έμεινε όπως ήταν.");
    loadedN_ = count.value_or(0);
    return count.has_value();
}

void TraverseWindow::Read_Sheet_Blocks()
{
    using namespace ΕντολέςEXCEL;
    n_ = loadedN_;
    for (int i : {kKnown, kAngles, kSides})
        Grid(i)->setRows(0);
    Excel().EXCEL_Select(6, 1);
    Excel().EXCEL_Read_Grid(*Grid(kKnown));
    Excel().EXCEL_Select(6, 5);
    Excel().EXCEL_Read_Grid(*Grid(kAngles), 2);
    Excel().EXCEL_Select(6, 9);
    Excel().EXCEL_Read_Grid(*Grid(kSides), 2);
    // A sheet shorter than its count: the missing rows come empty, so that "calc"
    // names the first value that is missing.
    const std::int32_t least[] = {4, n_ + 2, n_ + 1};
    for (int i : {kKnown, kAngles, kSides})
        if (Grid(i)->Rows() < least[i]) {
            mnΠεριβάλλον::Grid_Repaint_Batch batch(*Grid(i));
            Grid(i)->setRows(least[i]);
        }
    Grid_Commands::ColorColumn(*Grid(kAngles), 3, Grid_Commands::CellColour{kShade}, Messages());
    Grid_Commands::ColorColumn(*Grid(kSides), 3, Grid_Commands::CellColour{kShade}, Messages());
    // The solution rows are the stations B, P1 … Pn, C of the count.
    Grid(kSolution)->setRows(n_ + 2);
}
