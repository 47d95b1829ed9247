/*
 * Gives the windows that fit lines and circles their sizing, point grids, panels, messages and
 * statistics rows. Points go from the grid through Read_Checked_Points, which validates and then
 * counts them, to the derived window's calculation, and the residuals come back through
 * Show_Residuals. The methods agree on fixed grid columns, 1 for the code, 2 and 3 for X and Y, 4
 * for the residual, and on a last row that holds no data. Clear_Results removes results but keeps
 * the points, while Erase_Window empties the grids themselves.
 */
#include "fits/fit_window.h"

#include "controls/common/twips.h"
#include "exchange/grid/grid_commands.h"
#include "core/list_arithmetic.h"
#include "core/number_text.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/grid_helpers.h"

#include <QFrame>
#include <QPlainTextEdit>

namespace {

// The window's frame and caption around its client area, in twips.
constexpr double kFrameWidth = 120;
constexpr double kFrameHeight = 450;
// The smallest outer size a user may give a fit window.
constexpr double kMinimumWidth = 5000;
constexpr double kMinimumHeight = 4000;

}  // namespace

FitWindow::FitWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent) :
    ComputationWindow(services, windowSpec, parent)
{
    // Qt's minimum size applies to the client area, so the frame is taken off first: 5000 × 4000
    // outside becomes 4880 × 3550 twips inside.
    setMinimumSize(twips::toPixels(kMinimumWidth - kFrameWidth), twips::toPixels(kMinimumHeight - kFrameHeight));
}

ToolbarButton FitWindow::Save_Key()
{
    return {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel"), false};
}

ToolbarButton FitWindow::Load_Key() { return {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel"), false}; }

WindowSpec FitWindow::Outer_Spec(const QString& name, const QString& caption, const QString& helpPage,
                                 double outerWidth, double outerHeight)
{
    // The specification holds the client size, so an outer 5500 × 5000 is passed on as 5380 ×
    // 4550.
    return {name, caption, helpPage, outerWidth - kFrameWidth, outerHeight - kFrameHeight, true};
}

void FitWindow::Set_Outer_Height(double outerHeight)
{
    // Grow_Window takes a difference, not a height: with a client area of 4050 twips, an outer
    // height of 5000 gives 4550 − 4050 = 500. A smaller outer height gives a negative difference.
    Grow_Window(outerHeight - kFrameHeight - twips::fromPixels(height()));
}

// ---- Point grids ---------------------------------------------------------------------

tabulon* FitWindow::SetupPointGrid(int index, int width)
{
    auto* grid = new tabulon(this);
    grid->setObjectName(QStringLiteral("Grid(%1)").arg(index));
    grid->setRows(1);
    // The order of these columns is fixed, because the reading, checking, residual and erasing
    // methods address them by number. A column inserted before the last one means changing those
    // numbers too.
    Setup_Grid(grid,
               {{QStringLiteral("Κωδ."), 40},
                {QStringLiteral("X"), width, 2},
                {QStringLiteral("Y"), width, 2},
                {QStringLiteral("Εκτ.Σφαλμ."), width, 0, true}},
               {.autoNewRow = true, .gridMenu = true, .shadedColumn = 4, .shadeColour = kResidualShade});
    Grid_Commands::ColorColumn(*grid, 4, Grid_Commands::CellColour{kResidualShade}, Messages());
    return grid;
}

void FitWindow::Erase_Point_Grid(tabulon& grid) const
{
    // The batch object lives until the method returns, so it must be created before the first
    // change to the grid.
    mnΠεριβάλλον::Grid_Repaint_Batch batch(grid);
    grid.Clear();
    grid.setCols(4);
    grid.setRows(1);
    grid.setRow(1);
    grid.setCol(1);
    Grid_Commands::ColorColumn(grid, 4, Grid_Commands::CellColour{kResidualShade}, Messages());
}

// A grid with 4 rows has 3 points. The lower bound of 0 also matters to Show_Residuals, which
// converts the count to an unsigned type, where −1 would become a huge number.
int FitWindow::Point_Count(const tabulon& grid) { return std::max(grid.Rows() - 1, 0); }

std::optional<FitWindow::InvalidPoint> FitWindow::Find_Invalid_Point(tabulon& grid) const
{
    // A cell still being edited is closed first, before the loop reads the cell texts.
    mnΠεριβάλλον::End_Grid_Edit(grid, Messages());
    for (std::int32_t row = 1; row <= Point_Count(grid); ++row) {
        if (number_text::Is_Number(mnΠεριβάλλον::cellText(grid, row, 2)) &&
            number_text::Is_Number(mnΠεριβάλλον::cellText(grid, row, 3)))
            continue;
        const QString code = Q(mnΠεριβάλλον::cellText(grid, row, 1));
        // The row number as the platform writes a number: a blank before it.
        return InvalidPoint{row, code.isEmpty() ? QStringLiteral("στη γραμμή %1").arg(row) : code};
    }
    return std::nullopt;
}

QString FitWindow::Invalid_Point_Text(const InvalidPoint& point)
{
    return QStringLiteral("Το σημείο ") + point.name + QStringLiteral(" δεν είναι έγκυρο");
}

mthΣυνορθώσεις::PointLists FitWindow::Read_Grid_Points(tabulon& grid) const
{
    // One row count serves both columns, so X and Y are read over the same rows. Nothing is
    // validated here; Read_Checked_Points does that before it calls this method.
    std::int32_t rows = Point_Count(grid);
    const ValueList xs = mnΠεριβάλλον::Grid_Column(Messages(), grid, 2, true, rows);
    const ValueList ys = mnΠεριβάλλον::Grid_Column(Messages(), grid, 3, true, rows);
    return {mthΜαθηματικά::toNumbers(xs), mthΜαθηματικά::toNumbers(ys)};
}

std::optional<mthΣυνορθώσεις::PointLists> FitWindow::Read_Checked_Points(tabulon& grid, int minimum)
{
    // Validity comes before the count, so a grid with one bad row and too few points reports the
    // bad row. An empty grid has no row to reject and ends in the message about too few points.
    if (const auto invalid = Find_Invalid_Point(grid)) {
        Show_Critical(QStringLiteral("Σφάλμα - Εισαγωγή σημείων"), Invalid_Point_Text(*invalid));
        return std::nullopt;
    }
    if (Point_Count(grid) < minimum) {
        Tell_Too_Few_Points(minimum);
        return std::nullopt;
    }
    return Read_Grid_Points(grid);
}

std::int16_t FitWindow::Fit_Decimals(std::initializer_list<const std::vector<double>*> lists) const
{
    // The lists are pooled so that X and Y share one number of decimals. With 3 decimals in X, 2
    // in Y and an AddPrecision of 1, the result is 4.
    std::vector<double> all;
    for (const std::vector<double>* list : lists)
        all.insert(all.end(), list->begin(), list->end());
    return Output_Decimals(all);
}

void FitWindow::Show_Residuals(tabulon& grid, const std::vector<double>& values, int decimals)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(grid);
    // The smaller count wins, so surplus values never reach the input row and missing ones leave
    // their rows as they are.
    const auto rows = std::min<std::size_t>(values.size(), static_cast<std::size_t>(Point_Count(grid)));
    for (std::size_t i = 0; i < rows; ++i)
        grid.setTextMatrix(static_cast<qint32>(i + 1), 4, Number(values[i], decimals));
    grid.Refresh();
}

void FitWindow::Clear_Residuals(tabulon& grid)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(grid);
    // Runs through Rows() itself, so unlike Show_Residuals it covers the input row as well.
    for (qint32 row = 1; row <= grid.Rows(); ++row)
        grid.setTextMatrix(row, 4, QString());
    grid.Refresh();
}

// ---- Results ---------------------------------------------------------------------------

void FitWindow::Clear_Results()
{
    Clear_Result();
    for (int i = 0; i < txtOutputCount(); ++i)
        txtOutput(i)->clear();
    // The list holds QPointers, which turn null when a grid is destroyed, hence the test before
    // each use.
    for (const QPointer<tabulon>& grid : grids())
        if (grid)
            Clear_Residuals(*grid);
}

void FitWindow::Select_Option(const QString& key0, const QString& key1, int option, int& current)
{
    Set_Button_Value(key0, option == 0);
    Set_Button_Value(key1, option == 1);
    // A negative current means that nothing has been chosen yet, so the first choice clears
    // nothing. Going from 0 to 1 clears the results; pressing 1 again keeps them.
    if (current >= 0 && option != current)
        Clear_Results();
    current = option;
}

// ---- Panels -----------------------------------------------------------------------------

QFrame* FitWindow::Add_Panel(const QString& name, const TwipsRect& rect)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    Place(panel, rect);
    return panel;
}

void FitWindow::Into_Panel(QWidget* control, QFrame* panel, const TwipsRect& rect)
{
    // setParent hides the control and moves it to the new parent's origin, so placing and showing
    // it have to follow.
    control->setParent(panel);
    Place(control, rect);
    control->show();
}

// ---- Messages ------------------------------------------------------------------------------

void FitWindow::Tell_Too_Few_Points(int minimum)
{
    Show_Critical(QStringLiteral("Σφάλμα - Εισαγωγή σημείων"),
                  QStringLiteral("Χρειάζονται τουλάχιστον %1 σημεία για να γίνει η συνόρθωση").arg(minimum));
}

void FitWindow::Tell_Fit_Impossible()
{
    Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη"),
                  QStringLiteral("Η συνόρθωση αυτών των σημείων δεν μπορεί να γίνει. Παρακαλώ επικοινωνήστε με τον "
                                 "προγραμματιστή για την ζαρμέτη του προβλήματος."));
}

void FitWindow::Tell_Unfinished(adjustment::RepeatEnd end)
{
    // There is no default branch, so a new RepeatEnd value would end without a message until it
    // gets its own case.
    switch (end) {
    case adjustment::RepeatEnd::NoSolution:
        Tell_Fit_Impossible();
        break;
    case adjustment::RepeatEnd::Unsettled:
        Show_Critical(QStringLiteral("ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη"),
                      QStringLiteral("Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."));
        break;
    case adjustment::RepeatEnd::Failed:   // already reported by the routine
    case adjustment::RepeatEnd::Settled:  // not unfinished
        break;
    }
}

// ---- Report sheets ----------------------------------------------------------------------------

void FitWindow::Write_Statistics(const QString& statistics)
{
    // A text without TABs is a single item, and so is an empty one, which still takes up a row.
    for (const QString& item : statistics.split(QLatin1Char('\t')))
        Excel().EXCEL_Write_Formatted(3, {S(item), ΕντολέςEXCEL::kLineBreak});
}

void FitWindow::Erase_Window(bool)
{
    for (const QPointer<tabulon>& grid : grids())
        if (grid)
            Erase_Point_Grid(*grid);
}
