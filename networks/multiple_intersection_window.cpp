#include "networks/multiple_intersection_window.h"

#include "controls/splitter/splitter.h"
#include "core/fundamentals.h"
#include "exchange/grid/grid_commands.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"

#include <algorithm>
#include <vector>

namespace {

using mthΣυνορθώσεις::PointFitResult;

// Point table columns; angle table columns.
constexpr int kCode = 1, kX = 2, kY = 3;
constexpr int kAngleCode = 1, kAngle = 2, kResidual = 3;
constexpr int kColumns = 3;
// The point table with at least three points and its empty input row.
constexpr int kFollowingRows = 4;

const WindowMessage kTooFewPoints{"Χρειάζονται τουλάχιστον 3 σημεία για να γίνει συνόρθωση.", 6};
const WindowMessage kZeroAngle{"Δεν επιτρέπονται μηδενικές γωνίες", 6};
const WindowMessage kMutualSighting{"ΠΡΟΣΟΧΗ !|Υπάρχει αλληλοσκόπευση μεταξύ των δυο πρώτων σημείων.", 6};
const WindowMessage kNoSolution{"Το πρόβλημα δεν λύνεται !", 7};

std::string rowText(std::int32_t row) { return (row < 0 ? "" : " ") + std::to_string(row); }

}  // namespace

MultipleIntersectionWindow::MultipleIntersectionWindow(WindowServices& services, QWidget* parent)
    : PointAdjustmentWindow(services, {window_names::frmΣυνορθώσειςΕμπροσθ, QStringLiteral("Πολλαπλή Εμπροσθοτομία"),
                             QStringLiteral("Manual\\Manual_Syn_Empr.htm"), 7900, 4080, true},
                            parent)
{
    Add_Toolbar({Key::calc(),
                 {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel")}, Key::erase(), Key::help(),
                 Key::ok()},
                504);

    splitter_ = new Splitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    Place(splitter_, {120, 600, 7660, 2300});
    points_ = new tabulon(this);
    points_->setObjectName(QStringLiteral("Grid(0)"));
    points_->setRows(1);
    angles_ = new tabulon(this);
    angles_->setObjectName(QStringLiteral("Grid(1)"));
    angles_->setRows(0);
    // 75 pixels, or as much as a map coordinate to the millimetre takes in this font.
    const int coordinateWidth =
        std::max(75, points_->fontMetrics().horizontalAdvance(QStringLiteral("0000000.000")) + 8);
    Setup_Grid(points_,
               {{QStringLiteral("Κωδ."), 40, 0},
                {QStringLiteral("X (m)"), coordinateWidth, 2},
                {QStringLiteral("Y (m)"), coordinateWidth, 2}},
               {.autoNewRow = true});
    Setup_Grid(angles_,
               {{QStringLiteral("Κωδ."), 50, 0, true},
                {QStringLiteral("ω (grad)"), 75, 2},
                {QStringLiteral("v (c)"), 75, 0, true}},
               {.autoNewRow = false});
    Shade_Residuals();
    angles_->setEnabled(false);

    splitter_->setSplitter_Width(100);
    splitter_->setMinWidth1(400);
    splitter_->setMinWidth2(250);
    splitter_->setLabel1_Caption(QStringLiteral("Σημεία"));
    splitter_->setLabel2_Caption(QStringLiteral("Γωνίες"));
    splitter_->setLabel1_Visible(true);
    splitter_->setLabel2_Visible(true);
    splitter_->setControl1(points_);
    splitter_->setControl2(angles_);
    splitter_->setLeftTopSize(QStringLiteral("50%"));
    Set_Body(splitter_);
    // The point table is where the user starts typing.
    points_->setFocus();

    connect(points_, &tabulon::AfterEdit, this, [this](qint16&, qint16& col, QString&) {
        if (col == kCode)
            Follow_Points(KeepAngles::ByPosition);
    });
    connect(points_, &tabulon::AfterAddRow, this, [this](qint16&) { Follow_Points(KeepAngles::ByCode); });
    Attach_Point_Menu(*points_, [this] { Follow_Points(KeepAngles::ByCode); });
}

// ---- The angle table ----------------------------------------------------------------------

void MultipleIntersectionWindow::Follow_Points(KeepAngles keep)
{
    // With fewer than three points the angle table keeps its last rows.
    if (points_->Rows() >= kFollowingRows)
        SetAngleCodes(keep);
}

QStringList MultipleIntersectionWindow::Angle_Codes() const
{
    const int n = points_->Rows() - 1;
    const auto code = [this, n](int i) { return points_->TextMatrix((i + n - 1) % n + 1, kCode); };
    QStringList codes;
    for (int i = 1; i <= n; ++i) {
        codes << code(i - 1) + QLatin1Char(' ') + code(i) + QStringLiteral(" M");
        codes << QStringLiteral("M ") + code(i) + QLatin1Char(' ') + code(i + 1);
    }
    return codes;
}

void MultipleIntersectionWindow::SetAngleCodes(KeepAngles keep)
{
    // An angle still in the cell editor is kept with the others.
    mnΠεριβάλλον::End_Grid_Edit(*angles_, Messages());
    const QStringList codes = Angle_Codes();
    const auto rows = static_cast<std::int32_t>(codes.size());

    // By code: each old row's angle and residual go to the first new row with its
    // code (the same code twice, as with two points of one code, in order). A new
    // row that no code matches takes the first old angle that no code took of the
    // same station on the same side, only towards another neighbour: adding a point
    // renames the wrap-around angles of the first and the last point, and their
    // typed values stay (and come back under their old codes when the point goes
    // again). An angle never moves to another station.
    struct OldAngle {
        QString code, angle, residual;
        bool taken = false;
    };
    std::vector<OldAngle> old;
    if (keep == KeepAngles::ByCode)
        for (std::int32_t r = 1; r <= angles_->Rows(); ++r)
            old.push_back({angles_->TextMatrix(r, kAngleCode), angles_->TextMatrix(r, kAngle),
                           angles_->TextMatrix(r, kResidual)});
    const auto takeFirst = [&old](const auto& fits) -> const OldAngle* {
        for (std::size_t j = 0; j < old.size(); ++j)
            if (!old[j].taken && fits(j)) {
                old[j].taken = true;
                return &old[j];
            }
        return nullptr;
    };
    std::vector<const OldAngle*> kept(static_cast<std::size_t>(rows), nullptr);
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = takeFirst([&](std::size_t j) { return old[j].code == codes[static_cast<qsizetype>(i)]; });
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i])
            continue;
        // Row 2k − 1 holds "previous station M", row 2k "M station next".
        const QString station = points_->TextMatrix(static_cast<int>(i / 2) + 1, kCode);
        const bool towardsM = i % 2 == 0;
        kept[i] = takeFirst([&](std::size_t j) {
            return j % 2 == i % 2
                   && (towardsM ? old[j].code.endsWith(QLatin1Char(' ') + station + QStringLiteral(" M"))
                                : old[j].code.startsWith(QStringLiteral("M ") + station + QLatin1Char(' ')));
        });
    }

    mnΠεριβάλλον::Grid_Repaint_Batch batch(*angles_);
    angles_->setRows(rows);
    for (std::int32_t r = 1; r <= rows; ++r) {
        angles_->setTextMatrix(r, kAngleCode, codes[r - 1]);
        if (keep != KeepAngles::ByCode)
            continue;
        const OldAngle* angle = kept[static_cast<std::size_t>(r - 1)];
        angles_->setTextMatrix(r, kAngle, angle ? angle->angle : QString());
        angles_->setTextMatrix(r, kResidual, angle ? angle->residual : QString());
    }
    Shade_Residuals();
    angles_->Refresh();
    angles_->setEnabled(rows >= 1);
}

void MultipleIntersectionWindow::Shade_Residuals()
{
    Grid_Commands::ColorColumn(*angles_, kResidual, Grid_Commands::CellColour{kShade}, Messages());
}

// ---- Calculate --------------------------------------------------------------------------------

bool MultipleIntersectionWindow::Check_Points()
{
    const mnΠεριβάλλον::GridCheckResult check = mnΠεριβάλλον::Check_Grid_Points(Messages(), *points_, false);
    // The codes name the angles: an empty one is reported even after an invalid point.
    for (std::int32_t r = 1; r < points_->Rows(); ++r) {
        if (points_->TextMatrix(r, kCode).isEmpty()) {
            Show_Message({"Παρακαλώ συμπληρώστε τους κωδικούς των σημείων (γραμμή :" + rowText(r)
                              + "|ώστε να οριστούν (αυτόματα) οι κωδικοί των γωνιών.",
                          7});
            return false;
        }
    }
    if (check.code != 0)
        return false;
    if (points_->Rows() - 1 < 3) {
        Show_Message(kTooFewPoints);
        return false;
    }
    return true;
}

bool MultipleIntersectionWindow::Check_Angles()
{
    // A table that does not match the points (a sheet edited by hand) follows them first.
    if (angles_->Rows() != 2 * (points_->Rows() - 1))
        SetAngleCodes(KeepAngles::ByCode);
    for (std::int32_t r = 1; r <= angles_->Rows(); ++r) {
        // A cell that is not wholly a number is a missing angle, not its leading digits.
        const std::optional<double> angle = number_text::Read_Number(angles_->TextMatrix(r, kAngle).toStdString());
        if (!angle) {
            Show_Message({"Παρακαλώ συμπληρώστε όλες τις γωνίες.|Γωνία "
                              + messages::Label_Item(angles_->TextMatrix(r, kAngleCode).toStdString()) + " .",
                          6});
            return false;
        }
        if (*angle == 0) {
            Show_Message(kZeroAngle);
            return false;
        }
    }
    return true;
}

void MultipleIntersectionWindow::Calculate()
{
    if (!Check_Points() || !Check_Angles())
        return;
    const std::int32_t n = points_->Rows() - 1;
    Observations lists;
    lists.X = Column_Numbers(*points_, kX, n);
    lists.Y = Column_Numbers(*points_, kY, n);
    lists.values = Column_Numbers(*angles_, kAngle, angles_->Rows());
    std::vector<double> coordinates = lists.X;
    coordinates.insert(coordinates.end(), lists.Y.begin(), lists.Y.end());
    const std::int16_t decimals = Output_Decimals(coordinates);

    // From the first two points: at point 1 the angle from M to point 2, at point 2
    // the angle from point 1 to M.
    const PointResult approximate = mthΤοπογραφία::Εμπροσθοτομία(PointRecord{lists.X[0], lists.Y[0], ""},
                                                                PointRecord{lists.X[1], lists.Y[1], ""},
                                                                lists.values[1], lists.values[2], Core_Context());
    if (!approximate) {
        Show_Message(kMutualSighting);
        return;
    }
    const std::optional<PointFitResult> result = Repeat_Adjustment(
        Repeated_Steps().intersectionByAngles, lists, *approximate, kNoSolution);
    if (!result)
        return;
    Show_Point_Result(*result, decimals);
    Write_Residuals(result->residuals);
}

void MultipleIntersectionWindow::Write_Residuals(const std::vector<double>& residuals)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*angles_);
    for (std::int32_t r = 1; r <= angles_->Rows(); ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        // Centigrads adjusted minus observed when the unit is grads, 2 decimals.
        angles_->setTextMatrix(r, kResidual, i < residuals.size() ? Number(-100 * residuals[i], 2) : QString());
    }
    angles_->Refresh();
}

// ---- Erase, save and load ----------------------------------------------------------------------

void MultipleIntersectionWindow::Erase_Window(bool)
{
    {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*points_);
        points_->Clear();
        points_->setCols(kColumns);
        points_->setRows(1);
        points_->setRow(1);
        points_->setCol(1);
    }
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*angles_);
    angles_->Clear();
    angles_->setCols(kColumns);
    angles_->setRows(0);
    angles_->setEnabled(false);
    Shade_Residuals();
}

void MultipleIntersectionWindow::Save_Sheet()
{
    using namespace ΕντολέςEXCEL;
    Save_Report(ReportKind::ΓωνιακήΕμπροσθ, "Συνόρθωση πολλαπλής Εμπροσθοτομίας (με γωνίες)", [&] {
        Excel().EXCEL_Write_Formatted(1, {std::string("Κωδ."), std::string("X"), std::string("Y"), std::string(),
                                  std::string("Κωδ.Γων."), std::string("Γωνία")});
        if (Λύθηκε())
            Excel().EXCEL_Write_Formatted(2, {std::string("Εκτ.Σφαλμ.")});
        Excel().EXCEL_Write_Styled(0, {kLineBreak});
        Excel().EXCEL_Write_Grid(*points_);
        Excel().EXCEL_Select(4, 5);
        Excel().EXCEL_Write_Grid(*angles_, Λύθηκε() ? kResidual : kAngle);
        Excel().EXCEL_Move_Down(angles_->Rows() + 2, 1);
        if (Λύθηκε())
            Write_Result_Block(1);
    });
}

void MultipleIntersectionWindow::Load_Sheet()
{
    Load_Report(ReportKind::ΓωνιακήΕμπροσθ, [this] {
        Excel().EXCEL_Select(4, 1);
        Excel().EXCEL_Read_Grid(*points_, kColumns);
        Excel().EXCEL_Select(4, 5);
        Excel().EXCEL_Read_Grid(*angles_, kColumns);
        Shade_Residuals();
        angles_->Refresh();
        angles_->setEnabled(angles_->Rows() >= 1);
    });
}
