/*
 * Finds an unknown station from at least four known points, observed either by distances or by
 * angles. One grid serves both modes: mode_ decides its headers, how its fourth column is read,
 * which least-squares step runs and which report kind a sheet is saved or loaded under. A
 * calculation passes from Read_Table through Approximate_Point to Repeat_Adjustment, and a stage
 * that returns nothing ends the run. The result then goes to the result boxes and the residual
 * column. Set_Mode must run once the label and the grid exist, because it writes to both.
 */
#include "networks/multiple_resection_window.h"

#include "core/angle_units.h"
#include "core/fundamentals.h"
#include "exchange/grid/grid_commands.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "networks/approx_values_dialog.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <cmath>

namespace {

using mthΣυνορθώσεις::PointFitResult;
using window_contract::OpeningFlag;

// These keys create the two mode buttons, set their pressed state in Set_Mode and are matched in
// Toolbar_Key, so all three must keep using the same constants.
const QString kByDistancesKey = QStringLiteral("opisthPle");
const QString kByAnglesKey = QStringLiteral("opisthGon");

// Grid columns.
constexpr int kX = 2, kY = 3, kObservation = 4, kResidual = 5;
// Columns count from 1 (the point code is column 1), so the number of the last column is also the
// count. A column added after the residuals must raise this too.
constexpr int kColumns = 5;

// What a mode shows.
struct ModeTexts {
    QString caption;
    QString gridCaption;
    QString observationHeader;
    QString residualHeader;
    QString helpPage;
};

// The texts are static, so the returned reference stays valid, and the constructor can use them
// for the base class before any member of this window exists. A mode other than ByAngles gets the
// distance texts.
const ModeTexts& textsOf(int mode)
{
    static const ModeTexts byDistances{QStringLiteral("Πολλαπλή Πλευρική Οπισθοτομία"),
                                       QStringLiteral("Πίνακας σημείων-αποστάσεων"), QStringLiteral("S (m)"),
                                       QStringLiteral("Vs (cm)"), QStringLiteral("Manual\\Manual_SynOpisth_Ple.htm")};
    static const ModeTexts byAngles{QStringLiteral("Πολλαπλή Γωνιακή Οπισθοτομία"),
                                    QStringLiteral("Πίνακας σημείων-γωνιών"), QStringLiteral("ω   (n-1)"),
                                    QStringLiteral("Vω (c)"), QStringLiteral("Manual\\Manual_SynOpisth_Gon.htm")};
    return mode == MultipleResectionWindow::ByAngles ? byAngles : byDistances;
}

const WindowMessage kSuperfluousAngle{
    "Η τελευταία γωνία που δόθηκε είναι περιττή.|(Σημείωση : η 1η γωνία είναι με αρχή το 1ο και τέλος το 2ο "
    "σημείο, η 2η γωνία με αρχή το 2ο και τέλος το 3ο,... και η γωνία στην προτελευταία γραμμή είναι αυτή με "
    "αρχή το προτελευταίο και τέλος το τελευταίο σημείο. Δεν χρειάζεται γωνία δίπλα στο τελευταίο σημείο.)",
    5};
const WindowMessage kTooFewPoints{"Χρειάζονται τουλάχιστον 4 σημεία για να γίνει συνόρθωση.", 6};
const WindowMessage kNoCircleIntersection{
    "Το πρόβλημα δεν λύνεται !|Δεν είναι δυνατό να υπολογισθούν οι προσεγγιστικές τιμές.", 6};
const WindowMessage kNoThreePointResection{
    "Το πρόβλημα δεν λύνεται !|Δεν είναι δυνατό να προσδιοριστούν προσεγγιστικές τιμές.", 6};
const WindowMessage kNoSolutionByDistances{"Το πρόβλημα δεν λύνεται.", 6};
const WindowMessage kNoSolutionByAngles{"Το πρόβλημα δεν λύνεται !", 6};

// A row number as messages write it, with the blank a non-negative number's text
// form puts before it.
std::string rowText(std::int32_t row) { return (row < 0 ? "" : " ") + std::to_string(row); }

// An angle brought into [0, full circle).
double intoCircle(double angle, double full)
{
    // The floor also brings negative angles up: with a full circle of 400, -30 gives 370 and 580
    // gives 180. A tiny negative angle can round to exactly 400, which the next line turns into 0
    // to keep the upper end excluded.
    const double reduced = angle - full * std::floor(angle / full);
    return reduced >= full ? 0.0 : reduced;
}

}  // namespace

// The table as "calc" reads it.
struct MultipleResectionWindow::Table {
    // Entry 0 belongs to grid row 1. X and Y hold one entry per point; values holds as many
    // distances, or one fewer when they are angles.
    Observations lists;
    std::int16_t decimals = 0;
};

MultipleResectionWindow::MultipleResectionWindow(WindowServices& services, QWidget* parent)
    : PointAdjustmentWindow(services, {window_names::frmΣυνορθώσειςΟπισθ, textsOf(ByDistances).caption,
                             textsOf(ByDistances).helpPage, 7900, 4080, true},
                            parent)
{
    Add_Toolbar({Key::calc(),
                 {kByDistancesKey, QStringLiteral("Πολλαπλή πλευρική οπισθοτομία"), true, QStringLiteral("S")},
                 {kByAnglesKey, QStringLiteral("Πολλαπλή Οπισθοτομία με γωνίες"), true, QStringLiteral("ω")},
                 {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel")}, Key::erase(), Key::help(),
                 Key::ok()},
                504);

    lblGrid_ = Add_Label(QStringLiteral("lblGrid"), textsOf(ByDistances).gridCaption, {120, 600, 3500, 225});
    grid_ = new tabulon(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    Place(grid_, {120, 840, 7660, 2000});
    grid_->setRows(1);
    const ModeTexts& texts = textsOf(ByDistances);
    // Columns 3 and 5 take the width of column 2.
    Setup_Grid(grid_,
               {{QStringLiteral("Κωδ."), 40, 0},
                {QStringLiteral("X (m)"), 100, 2},
                {QStringLiteral("Y (m)"), 100, 2},
                {texts.observationHeader, 70, 2},
                {texts.residualHeader, 100, 0, true}},
               {.autoNewRow = true, .gridMenu = false, .shadedColumn = kResidual, .shadeColour = kShade});
    Grid_Commands::ColorColumn(*grid_, kResidual, Grid_Commands::CellColour{kShade}, Messages());
    // Rows that a grid command brings in are shaded like the rows typed.
    Attach_Point_Menu(*grid_, [this] { Grid_Commands::ColorColumn(*grid_, kResidual, Grid_Commands::CellColour{kShade}, Messages()); });
    Set_Body(grid_);
    // mode_ already starts as ByDistances, so this call erases nothing; it only brings buttons,
    // titles, help page and headers into line with the mode.
    Set_Mode(ByDistances);
    // The table is where the user starts typing.
    grid_->setFocus();
}

// ---- Modes ------------------------------------------------------------------------------

bool MultipleResectionWindow::Takes_Opening_Flag(OpeningFlag flag) const
{
    return flag == OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή;
}

// The flag needs no look here, since Takes_Opening_Flag accepts a single one.
void MultipleResectionWindow::Apply_Opening_Flag(OpeningFlag) { Set_Mode(ByAngles); }

// The coordinates and observations typed stay through a switch, so numbers entered as distances
// are read as angles at the next calculation unless the user replaces them.
void MultipleResectionWindow::Set_Mode(Mode mode)
{
    // Results belong to the mode they were computed in: a switch takes them away, so
    // that no save files one mode's results under the other's kind.
    if (mode != mode_)
        Erase_Results();
    mode_ = mode;
    Set_Button_Value(kByDistancesKey, mode == ByDistances);
    Set_Button_Value(kByAnglesKey, mode == ByAngles);
    const ModeTexts& texts = textsOf(mode);
    setWindowTitle(texts.caption);
    // There is no subwindow while the window stands outside an MDI area, as during construction;
    // the title set just above then has to do.
    if (QMdiSubWindow* sub = subWindow())
        sub->setWindowTitle(texts.caption);
    lblGrid_->setText(texts.gridCaption);
    Set_Help_Page(texts.helpPage);
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid_);
    grid_->setTextMatrix(0, kObservation, texts.observationHeader);
    grid_->setTextMatrix(0, kResidual, texts.residualHeader);
    grid_->Refresh();
}

bool MultipleResectionWindow::Toolbar_Key(const QString& key)
{
    // Pressing the button of the current mode again keeps the results, because Set_Mode erases
    // them only on a change. Keys other than these two are reported as not handled.
    if (key == kByDistancesKey)
        Set_Mode(ByDistances);
    else if (key == kByAnglesKey)
        Set_Mode(ByAngles);
    else
        return false;
    return true;
}

// ---- Calculate -------------------------------------------------------------------------------

std::optional<MultipleResectionWindow::Table> MultipleResectionWindow::Read_Table()
{
    const bool byAngles = mode_ == ByAngles;
    // The check covers the coordinates and the observation column together. Code 1 ends the run
    // without a message from here, while code 2 comes with the row that the message below names.
    const mnΠεριβάλλον::GridCheckResult check = mnΠεριβάλλον::Check_Grid_Points(Messages(), *grid_, false, {kObservation});
    const std::int32_t n = grid_->Rows() - 1;
    if (check.code == 1)
        return std::nullopt;
    // The angle cell of the last point is meant to be empty.
    if (check.code == 2 && !(byAngles && check.row == n)) {
        Show_Message({std::string("Οι συνταγμένες ή ") + (byAngles ? "γωνία" : "απόσταση") + " στη γραμμή"
                          + rowText(check.row) + " δεν είναι έγκυρη.",
                      7});
        return std::nullopt;
    }
    // With n points there are n - 1 angles, each written beside the point it starts from. An angle
    // in the last row would have no end point, so it is refused rather than ignored.
    if (byAngles && n >= 1 && !grid_->TextMatrix(n, kObservation).isEmpty()) {
        Show_Message(kSuperfluousAngle);
        return std::nullopt;
    }
    // Four points give three angles for the two unknown coordinates, which leaves one observation
    // over for an adjustment. The distance mode keeps the same minimum, although four points give
    // it four observations.
    if (n < 4) {
        Show_Message(kTooFewPoints);
        return std::nullopt;
    }
    Table table;
    table.lists.X = Column_Numbers(*grid_, kX, n);
    table.lists.Y = Column_Numbers(*grid_, kY, n);
    table.lists.values = Column_Numbers(*grid_, kObservation, byAngles ? n - 1 : n);
    std::vector<double> all = table.lists.X;
    all.insert(all.end(), table.lists.Y.begin(), table.lists.Y.end());
    all.insert(all.end(), table.lists.values.begin(), table.lists.values.end());
    // The decimals typed, nothing added.
    table.decimals = Output_Decimals(all, false);
    return table;
}

// Uses just the first three points and the first two observations, so it relies on the minimum
// that Read_Table enforces. The remaining rows first count in the least-squares step.
std::optional<PointRecord> MultipleResectionWindow::Approximate_Point(const Table& table)
{
    const Observations& lists = table.lists;
    const PointRecord P1{lists.X[0], lists.Y[0], ""};
    const PointRecord P2{lists.X[1], lists.Y[1], ""};
    const PointRecord P3{lists.X[2], lists.Y[2], ""};
    const CoreContext context = Core_Context();
    if (mode_ == ByDistances) {
        // The intersection of the circles about P1 and P2 that lies nearer P3.
        const PointPairResult both =
            mthΤοπογραφία::Εμπροσθοτομία_Πλευρές(P1, P2, lists.values[0], lists.values[1], context);
        if (!both) {
            Show_Message(kNoCircleIntersection);
            return std::nullopt;
        }
        const auto distanceToP3 = [&P3, &context](const PointRecord& p) {
            return mthΤοπογραφία::Β_Θεμελιώδες(p, P3, mthΤοπογραφία::DistanceOnly, context).distance.value_or(0.0);
        };
        // The two intersections mirror each other across the line P1P2. If they lie 120 and 80
        // from P3, the second is taken; on a tie the first stays.
        return distanceToP3((*both)[1]) < distanceToP3((*both)[0]) ? (*both)[1] : (*both)[0];
    }
    // The three-point resection takes the angles between B and Γ, Γ and A, A and B in
    // the rotational sense of A → B → Γ; the table holds the clockwise angles from P1
    // to P2 and from P2 to P3.
    const double full = mthΜαθηματικά::Πλήρης_Κύκλος(context);
    const double ω1 = lists.values[0];
    const double ω2 = lists.values[1];
    // Twice the signed area of the triangle P1P2P3, negative when the points run clockwise with X
    // to the right and Y upwards. For (0,0), (0,100), (100,0) it is -10000, so clockwise.
    const double turn = (P2.X - P1.X) * (P3.Y - P1.Y) - (P2.Y - P1.Y) * (P3.X - P1.X);
    const bool clockwise = turn < 0;
    // With a full circle of 400, clockwise points and ω1 = 100, ω2 = 120 give α = 120, β = 180, γ
    // = 100. Counter-clockwise points with ω1 = 300, ω2 = 280 give the same three, β coming from
    // 580 less one circle. Without the reduction such a β would go into the resection above a full
    // circle.
    const double α = intoCircle(clockwise ? ω2 : full - ω2, full);
    const double β = intoCircle(clockwise ? full - ω1 - ω2 : ω1 + ω2, full);
    const double γ = intoCircle(clockwise ? ω1 : full - ω1, full);
    const PointResult A0 = mthΤοπογραφία::Οπισθοτομία(P1, P2, P3, α, β, γ, context);
    if (!A0) {
        Show_Message(kNoThreePointResection);
        return std::nullopt;
    }
    return *A0;
}

void MultipleResectionWindow::Calculate()
{
    const std::optional<Table> table = Read_Table();
    if (!table)
        return;
    const std::optional<PointRecord> approximate = Approximate_Point(*table);
    if (!approximate)
        return;
    const auto& steps = Repeated_Steps();
    std::optional<PointFitResult> result;
    if (mode_ == ByDistances) {
        result = Repeat_Adjustment(steps.resectionByDistances, table->lists, *approximate, kNoSolutionByDistances);
    } else {
        // Only the angle mode passes this callback.
        const auto askForApproximateValues = [this] {
            return ApproxValuesDialog::Ask(this, windowTitle(), Core_Context());
        };
        result = Repeat_Adjustment(steps.resectionByAngles, table->lists, *approximate, kNoSolutionByAngles,
                                   askForApproximateValues);
    }
    if (!result)
        return;
    // The decimals typed in the table set the precision of the station shown and of the distance
    // residuals alike.
    Show_Point_Result(*result, table->decimals);
    Write_Residuals(result->residuals, table->decimals);
}

void MultipleResectionWindow::Write_Residuals(const std::vector<double>& residuals, std::int16_t decimals)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid_);
    Clear_Residuals();
    const std::int32_t n = grid_->Rows() - 1;
    // The smaller of the two counts bounds the loop, so a short residual list is never read past
    // its end. In the angle mode the last point's row stays empty, as it has no observation.
    const std::int32_t count = std::min<std::int32_t>(mode_ == ByAngles ? n - 1 : n,
                                                      static_cast<std::int32_t>(residuals.size()));
    for (std::int32_t i = 1; i <= count; ++i) {
        // Residual 0 goes to row 1. A distance residual of 0.0123 m is written as 1.23 cm, before
        // rounding to the decimals typed.
        const double v = residuals[static_cast<std::size_t>(i - 1)];
        // Distances in centimetres to the decimals typed; the angle residuals come
        // scaled already (hundredths of the angle unit), to 4 decimals.
        grid_->setTextMatrix(i, kResidual, mode_ == ByAngles ? Number(v, 4) : Number(100 * v, decimals));
    }
    grid_->Refresh();
}

void MultipleResectionWindow::Clear_Residuals()
{
    // Write_Residuals calls this with its own batch still open, so two batches on the same grid
    // nest here.
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid_);
    for (std::int32_t r = 1; r <= grid_->Rows(); ++r)
        grid_->setTextMatrix(r, kResidual, QString());
}

// ---- Erase, save and load ----------------------------------------------------------------------

void MultipleResectionWindow::Erase_Window(bool)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid_);
    grid_->Clear();
    // mode_ is left alone, so an erased window goes on in the mode it was in.
    grid_->setCols(kColumns);
    grid_->setRows(1);
    grid_->setRow(1);
    grid_->setCol(1);
    Grid_Commands::ColorColumn(*grid_, kResidual, Grid_Commands::CellColour{kShade}, Messages());
}

void MultipleResectionWindow::Erase_Results()
{
    Clear_Point_Result();
    Clear_Residuals();
}

const std::string& MultipleResectionWindow::Kind() const
{
    // Both branches must stay std::string objects of the same type; a literal in one of them would
    // make the returned reference point to a temporary.
    return mode_ == ByAngles ? ReportKind::ΓωνιακήΟπισθ : ReportKind::ΠλευρικήΟπισθ;
}

void MultipleResectionWindow::Save_Sheet()
{
    using namespace ΕντολέςEXCEL;
    const bool byAngles = mode_ == ByAngles;
    const std::string title = byAngles ? "Συνόρθωση πολλαπλής Γωνιακής Οπισθοτομίας"
                                       : "Συνόρθωση πολλαπλής Πλευρικής Οπισθοτομίας";
    // The lambda holds byAngles by reference, so it has to run before Save_Sheet returns.
    Save_Report(Kind(), title, [&] {
        Excel().EXCEL_Write_Formatted(1, {std::string("Κωδ."), std::string("X"), std::string("Y"),
                                  std::string(byAngles ? "θ" : "S")});
        if (Λύθηκε())
            Excel().EXCEL_Write_Formatted(2, {std::string("Εκτ.Σφαλμ.")});
        Excel().EXCEL_Write_Styled(0, {kLineBreak});
        // Λύθηκε() governs the heading, the columns and the result block alike. Unsolved, four
        // headings stand over four columns; solved, the residual column joins them.
        Excel().EXCEL_Write_Grid(*grid_, Λύθηκε() ? kResidual : kObservation);
        // Moves past the table's rows first, so that the result block is written below them and
        // not over them.
        Excel().EXCEL_Move_Down(grid_->Rows());
        if (Λύθηκε())
            Write_Result_Block(2);
    });
}

void MultipleResectionWindow::Load_Sheet()
{
    Load_Report(Kind(), [this] {
        Excel().EXCEL_Select(4, 1);
        // Reads up to the observations only. Saved residuals are not brought back into the grid
        // and have to be calculated again.
        Excel().EXCEL_Read_Grid(*grid_, kObservation);
        Grid_Commands::ColorColumn(*grid_, kResidual, Grid_Commands::CellColour{kShade}, Messages());
    });
}
