/*
 * Computes a polygon's area from vertices typed in a grid, shows it in a frame at the bottom and
 * exchanges both with a report sheet. The shown area is tied to a snapshot: Calculate keeps the
 * coordinate kind and the number texts it used, and Drop_Stale_Area compares them with the grid
 * after edits, mouse presses, a change of kind and before saving. computedFrom_ is the state the
 * other methods go by, with 0 for no area. In the grid, row 0 holds the headers, column 1 the
 * point's code and columns 2 and 3 its two numbers.
 */
#include "surveying/polygon_areas_window.h"

#include "controls/common/twips.h"
#include "core/list_arithmetic.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/polygon_areas.h"
#include "core/program_settings.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>

namespace {

// These texts link the toolbar buttons made in the constructor to the comparisons in Toolbar_Key,
// so both sides must use the same constant.
const QString kRectangularKey = QStringLiteral("ortho");
const QString kPolarKey = QStringLiteral("polar");
const QString kSaveKey = QStringLiteral("save");
const QString kLoadKey = QStringLiteral("load");

// The client area at load and the least the user may size it to, in twips.
constexpr double kClientWidth = 4680;
constexpr double kClientHeight = 3780;
// At this least size the grid keeps 2135 twips of height: the frame starts at 3580 - 555 - 10 =
// 3015, and from that Lay_Out takes the grid's top at 870 and a gap of 10.
constexpr double kMinimumWidth = 4380;
constexpr double kMinimumHeight = 3580;
// Fixed places, in twips.
constexpr double kMargin = 120;
constexpr double kTitleTop = 600;
constexpr double kGridTop = 870;
constexpr double kFrameHeight = 555;
constexpr double kGap = 10;
constexpr double kResultLeft = 1080;

// Erasing, saving and loading share this count, so a sheet is read back with the same columns it
// was written with.
constexpr std::int32_t kColumns = 3;

const WindowMessage kNotAPolygon{"Τα σημεία που δώσατε δεν ορίζουν πολύγωνο !|Παρακαλώ, δώστε τουλάχιστον 3 σημεία", 6};

// The row's name in a message: its code, or "στη γραμμή" and the row number.
std::string rowName(const QString& code, std::int32_t row)
{
    return code.isEmpty() ? "στη γραμμή " + std::to_string(row) : messages::Label_Item(code.toStdString());
}

WindowMessage invalidRowMessage(std::int16_t kind, const std::string& name)
{
    if (kind == PolygonAreasWindow::Polar)
        return {"Οι πολικές συντεταγμένες του σημείου " + name + " δεν είναι σωστές !|"
                "Συμπληρώστε στη 2η στήλη την απόσταση S της κορυφής από τη στάση και στην 3η τη διεύθυνση θ "
                "προς την κορυφή, μετρημένη από τυχαίο σημείο προσανατολισμού (υποδιαστολή είναι η τελεία).",
                6};
    return {"Το σημείο " + name + " δεν είναι έγκυρο !|"
            "Συμπλωρώστε στην 2η στήλη το Χ και στην 3η το Υ (υποδιαστολή είναι η τελεία).",
            6};
}

// Counts the decimals of the number, not of its typed text: 2.50 has already been read as 2.5, so
// its last zero adds nothing.
int decimalsOf(double number) { return mthΜαθηματικά::decimalsOf(Value(number)); }

}  // namespace

PolygonAreasWindow::PolygonAreasWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΕμβαδά, QStringLiteral("Εμβαδό - Ορθογώνιες Συντεταγμένες"),
                         QStringLiteral("Manual\\Manual_Area.htm"), kClientWidth, kClientHeight, true},
                        parent)
{
    Add_Toolbar({Key::calc(),
                 {kRectangularKey, QStringLiteral("από ορθογώνιες συντεταγμένες"), false, QStringLiteral("X")},
                 {kPolarKey, QStringLiteral("από πολικές συντεταγμένες"), false, QStringLiteral("θ")},
                 {kSaveKey, QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {kLoadKey, QStringLiteral("Λήψη δεδομένων από Excel")}, Key::erase(), Key::help(), Key::ok()},
                504);
    setMinimumSize(twips::toPixels(kMinimumWidth, kMinimumHeight));

    lblLine_ = Add_Label(QStringLiteral("lblLine"), QStringLiteral("Συντεταγμένες κορυφών"), {0, kTitleTop, 0, 225});
    lblLine_->adjustSize();

    grid_ = new tabulon(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setRows(1);
    Setup_Grid(grid_, {{QStringLiteral("Κωδ."), 40}, {QStringLiteral("X"), 105, 2}, {QStringLiteral("Y"), 105, 2}},
               {.autoNewRow = true, .gridMenu = true});
    // After the grid menu (connected first) has run its command.
    connect(grid_, &tabulon::MouseDown, this, [this] { Drop_Stale_Area(); });
    // The handler only compares, so an edit that leaves both numbers of the row as they were, or
    // changes just the code, keeps the area.
    connect(grid_, &tabulon::AfterEdit, this, [this] { Drop_Stale_Area(); });

    // The area along the bottom, in a frame of its own.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame1_ = frame;
    CaptionLabel* caption = Add_Output_Label(QStringLiteral("Εμβαδό  :"), {kMargin, 165, 900, 225});
    QPlainTextEdit* area = Add_Output({kResultLeft, 90, 0, 375});
    QFont bold = area->font();
    bold.setBold(true);
    area->setFont(bold);
    // Inside the frame, places count from the frame's own corner; the rectangle Lay_Out gives the
    // area box is measured that way too.
    caption->setParent(frame);
    area->setParent(frame);
    Lay_Out();
}

// ---- Commands ------------------------------------------------------------------------------

bool PolygonAreasWindow::Toolbar_Key(const QString& key)
{
    // Only the two coordinate kinds are handled here; for any other key, save and load included,
    // the result is false.
    if (key == kRectangularKey)
        Set_Kind(Rectangular);
    else if (key == kPolarKey)
        Set_Kind(Polar);
    else
        return false;
    return true;
}

void PolygonAreasWindow::Set_Kind(CoordinateKind kind)
{
    // The caption and the headers change and "calc" reads the numbers the new way;
    // an area of the numbers read the other way is dropped.
    const bool polar = kind == Polar;
    setWindowTitle(polar ? QStringLiteral("Εμβαδό - Πολικές Συντεταγμένες")
                         : QStringLiteral("Εμβαδό - Ορθογώνιες Συντεταγμένες"));
    grid_->setTextMatrix(0, 2, polar ? QStringLiteral("S") : QStringLiteral("X"));
    grid_->setTextMatrix(0, 3, polar ? QStringLiteral("θ") : QStringLiteral("Y"));
    // The new kind must be stored before Drop_Stale_Area runs, because Area_Inputs puts it in the
    // list that is compared. Choosing the kind already in use changes nothing in that list, so the
    // area stays.
    kind_ = kind;
    grid_->Refresh();
    Drop_Stale_Area();
}

QStringList PolygonAreasWindow::Area_Inputs() const
{
    // With the kind in front, the same numbers read the other way give a different list.
    // Rectangular points (0,0), (4,0) and (4,3) give "1", "0", "0", "4", "0", "4", "3". The texts
    // are compared as they stand, so 4 retyped as 4.0 counts as a change.
    QStringList inputs{QString::number(kind_)};
    // The last row is the empty input row.
    for (std::int32_t row = 1; row < grid_->Rows(); ++row)
        inputs << grid_->TextMatrix(row, 2) << grid_->TextMatrix(row, 3);
    return inputs;
}

void PolygonAreasWindow::Drop_Stale_Area()
{
    // With no area held there is nothing to drop, and computedInputs_ may still be that of an
    // earlier area; it has meaning only while computedFrom_ is not 0.
    if (computedFrom_ == 0 || Area_Inputs() == computedInputs_)
        return;
    computedFrom_ = 0;
    txtOutput(0)->clear();
}

void PolygonAreasWindow::Calculate()
{
    // The last row is the empty input row.
    const std::int32_t count = grid_->Rows() - 1;
    // Rows() leaves out the header but includes the input row, so three vertices mean Rows() = 4
    // and count = 3.
    if (count < 3) {
        Show_Message(kNotAPolygon);
        return;
    }
    std::vector<PointRecord> vertices;
    vertices.reserve(static_cast<std::size_t>(count));
    int decimals = 0;
    for (std::int32_t row = 1; row <= count; ++row) {
        const std::optional<double> first = number_text::Read_Number(S(grid_->TextMatrix(row, 2)));
        const std::optional<double> second = number_text::Read_Number(S(grid_->TextMatrix(row, 3)));
        const QString code = grid_->TextMatrix(row, 1);
        // The first row with an unreadable number ends the calculation. The members are written
        // only after the loop, so a failure halfway leaves the earlier area and its snapshot as
        // they were.
        if (!first || !second) {
            Show_Message(invalidRowMessage(kind_, rowName(code, row)));
            return;
        }
        vertices.push_back({*first, *second, S(code)});
        // Polar: the distances do not count, the directions do.
        const int rowDecimals =
            kind_ == Polar ? decimalsOf(*second) : std::max(decimalsOf(*first), decimalsOf(*second));
        // The finest row decides for the whole polygon. A rectangular vertex 10.5, 20.25 asks for
        // 2 decimals and a later 3, 4 does not lower that; in polar form a distance 10.125 with
        // direction 50.5 asks for 1.
        decimals = std::max(decimals, rowDecimals);
    }
    decimals += Settings().AddPrecision;
    const double area = kind_ == Polar ? mthΓεωμετρία::Εμβαδό_Πολικές(vertices, Core_Context())
                                       : mthΓεωμετρία::Εμβαδό_Ορθογώνιες(vertices);
    areaDecimals_ = static_cast<std::int16_t>(decimals);
    computedFrom_ = kind_;
    // The snapshot is taken from the same grid texts the loop has just read, so the next
    // comparison finds them equal until something is changed.
    computedInputs_ = Area_Inputs();
    txtOutput(0)->setPlainText(Number(area, decimals));
}

void PolygonAreasWindow::Erase_Window(bool)
{
    {
        // The inner block ends the batch's life before the rest of the method runs, so it spans
        // just the grid changes.
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid_);
        grid_->Clear();
        grid_->setCols(kColumns);
        grid_->setRows(1);
        grid_->setRow(1);
        grid_->setCol(1);
        grid_->Refresh();
    }
    // Clearing the mark also keeps Save_Sheet from writing an area line for the emptied grid.
    computedFrom_ = 0;
}

// ---- Report sheet ------------------------------------------------------------------------------

void PolygonAreasWindow::Save_Sheet()
{
    // An outdated area has to go before the report is written, since the lines below decide by
    // computedFrom_ whether an area is saved.
    Drop_Stale_Area();
    Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου", [this] {
        using namespace ΕντολέςEXCEL;
        // The header row as the grid shows it: X, Y or S, θ.
        Excel().EXCEL_Write_Formatted(1, {S(grid_->TextMatrix(0, 1)), S(grid_->TextMatrix(0, 2)),
                                  S(grid_->TextMatrix(0, 3)), kLineBreak});
        // The grid's rows from A4, its empty input row included.
        Excel().EXCEL_Write_Grid(*grid_, kColumns);
        // Moves past as many rows as the grid has, input row included: 4 for three points. The
        // area line then comes below the points.
        Excel().EXCEL_Move_Down(grid_->Rows());
        if (computedFrom_ != 0) {
            Excel().EXCEL_Write_Formatted(2, {std::string("E"), kLineBreak});
            Excel().EXCEL_Write_Styled(0, {S(txtOutput(0)->toPlainText())});
        }
    });
}

void PolygonAreasWindow::Load_Sheet()
{
    // The sheet is read by position: the points from A4 down to the first empty
    // row. The window keeps its coordinate kind and shows no area until "calc".
    Load_Report(ReportKind::Εμβαδό, [this] {
        // Row 4, column 1 is where Save_Sheet starts the points; a change to the header lines
        // there must be matched here.
        Excel().EXCEL_Select(4, 1);
        Excel().EXCEL_Read_Grid(*grid_, kColumns);
    });
}

// ---- Layout ----------------------------------------------------------------------------------

void PolygonAreasWindow::Lay_Out()
{
    if (!frame1_)
        return;  // still being built
    const double width = twips::fromPixels(this->width());
    const double height = twips::fromPixels(this->height());
    // The label is centred in pixels and keeps its height in the window, while the other widgets
    // are placed in twips.
    lblLine_->move(static_cast<int>((this->width() - lblLine_->width()) / 2), lblLine_->y());
    const double frameTop = height - kFrameHeight - kGap;
    Place(frame1_, {kMargin, frameTop, width - 2 * kMargin, kFrameHeight});
    Place(grid_, {kMargin, kGridTop, width - 2 * kMargin, frameTop - kGridTop - kGap});
    QPlainTextEdit* area = txtOutput(0);
    // The width is what remains in the frame after the caption's 1080 and a right margin of 120:
    // for a window 4680 wide, 4440 - 1080 - 120 = 3240.
    Place(area, {kResultLeft, 90, width - 2 * kMargin - kResultLeft - kMargin, 375});
}
