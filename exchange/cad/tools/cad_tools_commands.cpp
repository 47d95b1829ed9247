/*
 * Carries out the commands of the tools window: identifying an entity, drawing a coordinate grid,
 * moving points between the sheet and the drawing in both directions, and hatching the walls of a
 * building. The commands connect first and stop quietly when they cannot go on; those that need
 * picks then ask for them. Geometry and row contents are worked out by cad_tools functions, and
 * the commands here write the outcome to the drawing or the sheet. Work that may fail runs inside
 * a reporting call or a try block, so results needed afterwards are declared outside it. The two
 * transfers share one progress window, replaced at each run.
 */
#include "exchange/cad/tools/cad_tools_window.h"

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "core/run_reporting.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/cad/tools/building_band.h"
#include "exchange/cad/tools/cad_tools_notice.h"
#include "exchange/cad/tools/coordinate_grid.h"
#include "exchange/cad/tools/entity_identification.h"
#include "exchange/cad/tools/grid_options_dialog.h"
#include "exchange/cad/tools/point_transfers.h"
#include "exchange/cad/tools/progress_window.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_types.h"
#include "platform/cad/entities.h"
#include "platform/spreadsheet/workbook.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using cad_tools::tellUser;

// Null when the connection is not made; the commands that call this test for it before they touch
// the drawing.
cad::Drawing* CadToolsWindow::attachedDrawing()
{
    // The held connection answers at once while the drawing is open; a drawing the user
    // closed is asked for again.
    return documents_.acad.ACAD_Connect(false) ? documents_.acad.Active_Drawing() : nullptr;
}

void CadToolsWindow::Στοιχεία_Οντότητας()
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral("Επιλέξτε γραμμή ή σημείο...\r\nLine - Construction Line - Ray - Point - "
                                            "PointBlock (DovuzeVizaz)"));
    cad::Drawing* drawing = attachedDrawing();
    if (!drawing) {
        lblCommandLine_->clear();
        return;
    }
    restoreDrawing();
    // Declared outside the reported call: when the identification fails or finds nothing it stays
    // empty, and the command ends without showing a row.
    std::optional<cad_tools::Identified> found;
    messages::runReporting(documents_.acad.messages(), [&] { found = cad_tools::Select_And_Identify(*drawing, documents_.acad.ACAD_Version(),
                                                                  readingContext()); },
                           "Σφάλμα κατά τη λήψη στοιχείων οντότητας", "Στοιχεία_Οντότητας", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
    if (!found)
        return;
    // A line and a point go to different displays; any other kind of result is left unshown.
    if (const auto* line = std::get_if<LineRecord>(&*found))
        showLineRow(*line);
    else if (const auto* point = std::get_if<PointRecord>(&*found))
        showFoundPoint(*point);
}

void CadToolsWindow::runGridCommand()
{
    Εμφάνιση_Πεδίων(true);
    // A new dialog each time: every command starts from "1 : 200" and squares.
    GridOptionsDialog options(this);
    options.exec();
    // Style 0 means there is no grid to draw, so the scale is not even read.
    if (options.Grid_Style() != 0)
        Σχεδίαση_Κανάβου(options.Κλίμακα(), options.Grid_Style());
}

namespace {

// More than this many lines and labels are asked for first: a small scale over a
// large rectangle could otherwise keep the program busy for a very long time.
constexpr std::int64_t kGridConfirmAbove = 20000;

cad::Point3 at(const cad_tools::GridPoint& p)
{
    return {p.x, p.y, 0};
}

PointRecord recordAt(const cad_tools::GridPoint& p)
{
    return PointRecord{p.x, p.y, {}};
}

// The drawing of version "14.0" (older) aligns a text by its horizontal alignment only.
void addGridLabel(cad::Drawing& drawing, const cad_tools::GridLabel& label, double height, bool upwards, bool older)
{
    // The same position serves three times below: as insertion point, as centre of the turn and as
    // alignment point.
    const cad::Point3 p = at(label.at);
    cad::TextEntity& text = drawing.modelSpace().addText(label.text, p, height);
    constexpr int kRightAligned = 2;
    if (older)
        text.setHorizontalAlignment(kRightAligned);
    else
        text.setAlignment(kRightAligned);
    // A column label is first brought onto its position and then turned a quarter anticlockwise
    // about it, so that it reads upwards. Turning it about any other point would swing it away
    // from its grid line.
    if (upwards) {
        text.move(text.insertionPoint(), p);
        text.rotate(p, std::numbers::pi / 2);
    }
    // A right-aligned text is placed by its alignment point, not its insertion point, so this
    // comes after the alignment is set and applies to row and column labels alike.
    text.setTextAlignmentPoint(p);
}

}  // namespace

// Asks for two corners, checks their order, estimates the size of the grid and only then plans and
// draws it. Giving up at either corner, or at the question about size, leaves the drawing as it
// was.
void CadToolsWindow::Σχεδίαση_Κανάβου(std::int16_t Scale, std::int16_t Style)
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral(
        "Επιλέξτε το κάτω αριστερά άκρο του καννάβου (περίπου, θα στρογγυλοποιηθεί αυτόματα)"));
    cad::Drawing* drawing = attachedDrawing();
    if (!drawing)
        return;
    restoreDrawing();
    const auto p1 = drawing->utility().getPoint(std::nullopt, "ShortCut ---> Select the lower left corner of the grid ...");
    if (!p1)
        return;
    lblCommandLine_->setText(QStringLiteral(
        "Επιλέξτε το πάνω δεξιά άκρο του καννάβου (περίπου, θα στρογγυλοποιηθεί αυτόματα)"));
    const auto p2 = drawing->utility().getCorner(*p1, "ShortCut ---> Select the upper right corner of the grid ...");
    if (!p2)
        return;
    // The corners must come lower left first. With (100,100) and then (50,300) the grid is refused
    // because x went back, though y grew; equal values pass this test.
    if (p2->x < p1->x || p2->y < p1->y) {
        lblCommandLine_->setText(
            QStringLiteral("ΛΑΘΟΣ - Επιλέξτε πρώτα το κάτω-αριστερά άκρο και στη συνέχεια το πάνω-δεξιά."));
        return;
    }
    const cad_tools::GridPoint lowerLeft{p1->x, p1->y};
    const cad_tools::GridPoint upperRight{p2->x, p2->y};
    // Counted from the same arguments as the plan but before it is built, so the user can decline
    // a huge grid without waiting for it. A count of 20000 goes ahead unasked, 20001 asks.
    const std::int64_t count = cad_tools::Grid_Entity_Count(Scale, Style, lowerLeft, upperRight);
    if (count > kGridConfirmAbove) {
        const auto answer = documents_.acad.messages().Show_Assistant(
            "Ναι|Όχι", "Σχεδίαση Κανάβου|Ο κάνναβος θα έχει " + std::to_string(count)
                           + " γραμμές και κείμενα και η σχεδίαση θα διαρκέσει πολύ. Θέλετε να συνεχίσετε ;",
            2);
        const int* index = std::get_if<int>(&answer);
        // The answer is the index of the button, so 0 is the first one, "Ναι". The other button,
        // or an answer that is no index at all, cancels.
        if (!index || *index != 0) {
            lblCommandLine_->clear();
            return;
        }
    }
    lblCommandLine_->setText(QStringLiteral("Παρακαλώ περιμένετε..."));
    const cad_tools::GridPlan grid = cad_tools::Plan_Grid(Scale, Style, lowerLeft, upperRight);
    // Nothing here takes back what was drawn: when a line or label fails, the entities made before
    // it stay in the drawing.
    messages::runReporting(documents_.acad.messages(),
        [&] {
            for (const auto& line : grid.lines)
                documents_.acad.ACAD_Add_Line(recordAt(line.from), recordAt(line.to));
            for (const auto& label : grid.rowLabels)
                addGridLabel(*drawing, label, grid.height, false, documents_.acad.olderVersion());
            for (const auto& label : grid.columnLabels)
                addGridLabel(*drawing, label, grid.height, true, documents_.acad.olderVersion());
        },
        "Σφάλμα κατά τη σχεδίαση του καννάβου", "Σχεδίαση_Κανάβου", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
}

// Replaces the progress window of an earlier transfer and returns the new one, which the caller
// moves forward and whose button it enables at the end.
ProgressWindow* CadToolsWindow::showProgress(const QString& tag, const QString& title, int minimum, int maximum)
{
    if (gradient_)
        gradient_->close();
    gradient_ = new ProgressWindow(documents_.excel, documents_.acad, this);
    gradient_->setTag(tag);
    gradient_->show();
    gradient_->Label1()->setText(title);
    gradient_->Rearrange_Windows();
    // The range comes before the value because a QProgressBar ignores a value outside its current
    // range.
    gradient_->ProgressBar()->setRange(minimum, maximum);
    gradient_->ProgressBar()->setValue(minimum);
    return gradient_;
}

// Reads the points of the active sheet and marks them on the layer from the settings. Connections,
// layer, sheet and block are settled before the progress window opens, so a transfer that cannot
// start shows none.
void CadToolsWindow::Σημεία_Excel_To_AutoCAD()
{
    // The attach questions must be able to come in front; the window is topmost again
    // on every way out.
    setOnTop(false);
    const auto onTopAgain = qScopeGuard([this] { setOnTop(keptOnTop()); });
    if (!documents_.excel.EXCEL_Connect() || !documents_.acad.ACAD_Connect(false))
        return;
    cad_tools::SheetPoints rows;
    // Where there is nothing to transfer, or the transfer failed (reported), the
    // transfer ends without a word about skipped rows.
    bool transferred = false;
    messages::runReporting(documents_.acad.messages(), [&] {
        const std::string& layer = documents_.acad.settings().Layer;
        if (!documents_.acad.ACAD_Layer_Command(layer, 4))
            documents_.acad.ACAD_Layer_Command(layer, 2);
        documents_.acad.ACAD_Layer_Command(layer, 0);
        const workbook::Sheet* sheet = documents_.excel.EXCEL_ActiveSheet();
        if (!sheet)
            return;
        // The older drawing gets plain points, which carry coordinates but not the point's code.
        // The others get point blocks, whose definition must be in the drawing before the first
        // one is inserted.
        const bool plainPoints = documents_.acad.olderVersion();
        if (!plainPoints && !documents_.acad.ACAD_Create_Point_Block())
            return;
        rows = cad_tools::Read_Sheet_Points(*sheet);
        // A sheet that ends at row 1 counts as having nothing to transfer.
        if (rows.lastRow <= 1)
            return;
        ProgressWindow* progress = showProgress(QStringLiteral("Excel"),
                                                QStringLiteral("Μεταφορά σημείων : Excel -> AutoCAD"), 1, rows.lastRow);
        cad::Drawing* drawing = documents_.acad.Active_Drawing();
        for (const cad_tools::SheetPoint& p : rows.points) {
            // The bar follows sheet row numbers, not the number of points, so it jumps over
            // skipped rows: points in rows 2 and 5 move it from 2 straight to 5.
            progress->ProgressBar()->setValue(p.row);
            if (plainPoints)
                drawing->modelSpace().addPoint({p.x, p.y, p.z});
            else if (!documents_.acad.ACAD_Insert_Point_Block(PointRecord{p.x, p.y, p.code}, true, p.z))
                return;  // reported; the points already marked stay
        }
        // The last rows may have been skipped, in which case the loop stopped short of the end of
        // the bar.
        progress->ProgressBar()->setValue(rows.lastRow);
        progress->cmdOk()->setEnabled(true);
        drawing->update();
        transferred = true;
    }, "Μη αναμενόμενο σφάλμα κατά το ραπορτάρισμα", "Σημεία_Excel_To_AutoCAD", "Sub", "");
    if (!transferred)
        return;
    if (!rows.skippedRows.empty())
        tellUser(documents_.acad.messages(), "Οι γραμμές " + cad_tools::Row_List(rows.skippedRows)
                 + " του φύλλου δεν μεταφέρθηκαν: οι συντεταγμένες τους δεν είναι αριθμοί.");
}

namespace {

// The rows are inserted in chunks: the sheet command takes at most a 16-bit count.
void insertSheetRows(ΕντολέςEXCEL::CommandSet& excel, int count)
{
    // Must stay within 32767, the largest 16-bit count. A count of 70000 goes in as 30000, 30000
    // and 10000; a count of 0 inserts nothing.
    constexpr int kChunk = 30000;
    for (int left = count; left > 0; left -= kChunk)
        excel.EXCEL_Insert_Rows(std::nullopt, static_cast<std::int16_t>(std::min(left, kChunk)));
}

}  // namespace

// Collects points from the drawing, by layer or by mouse, makes room for them in the sheet and
// writes them one row per point. The sheet is not changed until at least one point has been found.
void CadToolsWindow::Σημεία_AutoCAD_To_Excel()
{
    setOnTop(false);
    const auto onTopAgain = qScopeGuard([this] { setOnTop(keptOnTop()); });
    if (!documents_.excel.EXCEL_Connect() || !documents_.acad.ACAD_Connect(false))
        return;
    cad::Drawing* drawing = documents_.acad.Active_Drawing();
    if (!drawing)
        return;
    messages::runReporting(documents_.acad.messages(), [&] {
        cad_tools::TemporarySelectionSet set(*drawing);
        const std::string& layer = documents_.acad.settings().Layer;
        const auto answer = documents_.acad.messages().Show_Assistant(
            "1|2|Άκυρο",
            "Μπορείτε να μεταφέρετε :|1. Όλα τα σημεία του layer '" + messages::Label_Item(layer)
                + "  ή\r\n2. σημεία που θα επιλέξετε με το ποντίκι.\r\n\r\nΠΡΟΣΟΧΗ! Τα σημεία θα μεταφερθούν στο "
                  "ενεργό φύλλο του Excel πριν από το ενεργό κελί (υπάρχοντα δεδομένα θα μεταφερθούν στο τέλος)",
            2);
        const int* index = std::get_if<int>(&answer);
        // The third button, or an answer that is no index, ends the command with nothing selected
        // or written.
        if (!index || (*index != 0 && *index != 1))
            return;
        // The codes are AutoCAD's selection filter groups: 0 is the entity type, 2 the block name,
        // 8 the layer, and -4 brackets the alternatives. The layer stands outside the OR pair, so
        // it applies to both plain points and point blocks.
        const cad::SelectionFilter filter{
            {-4, "<OR"}, {0, "POINT"}, {2, ΕντολέςACAD::kPointBlockName}, {-4, "OR>"}, {8, layer}};
        // The first button takes the whole layer without picking. Both ways use the same filter,
        // so points picked by mouse must be on that layer as well.
        if (*index == 0) {
            set->select(5, filter);
        } else {
            point_sources::PickScreen* screen = documents_.acad.pickScreen();
            if (screen)
                screen->Show_Pick_Prompt("Επιλέξτε σημεία (point blocks) στο AutoCAD...");
            // Closes the prompt even when the selection throws. The guard ends with this branch,
            // so the prompt is gone before the window returns to the front.
            const auto closePrompt = qScopeGuard([screen] {
                if (screen)
                    screen->Close_Pick_Prompt();
            });
            set->selectOnScreen(filter);
        }
        // The question and the picking are over, so the window gets its usual place back now and
        // does not wait for the writing to finish.
        setOnTop(keptOnTop());
        const int count = static_cast<int>(set->count());
        if (count == 0) {
            tellUser(documents_.acad.messages(), "Δεν επιλέχτηκε κανένα σημείο!");
            return;
        }
        ProgressWindow* progress = showProgress(QStringLiteral("Acad"),
                                                QStringLiteral("Μεταφορά σημείων : AutoCAD -> Excel"), 0, count);
        // All the rows are made before the first is written, so the points land in empty rows and
        // existing data is not overwritten.
        insertSheetRows(documents_.excel, count);
        // The rows were inserted in columns A to D: the writing starts in column A,
        // whatever column the active cell was in.
        documents_.excel.EXCEL_Select(documents_.excel.EXCEL_ActiveCell_Position()[0], 1);
        const int decimals = documents_.acad.settings().Ακρίβεια;
        // Goes from the last selected point to the first, while the bar counts upwards: with 3
        // points, i runs 2, 1, 0 and the bar 1, 2, 3. The first row written thus holds the last
        // point of the set.
        for (int i = count - 1; i >= 0; --i) {
            progress->ProgressBar()->setValue(count - i);
            const cad_tools::SheetPoint row = cad_tools::Row_Of_Marked_Point(*set->item(std::size_t(i)), decimals);
            // The four values fill columns A to D, and the line break takes the next point to a
            // new row.
            documents_.excel.EXCEL_Write_Styled(0, {row.code, row.x, row.y, row.z, ΕντολέςEXCEL::kLineBreak});
        }
        progress->cmdOk()->setEnabled(true);
    }, "Μη αναμενόμενο σφάλμα κατά τη μεταφορά", "Σημεία_AutoCAD_To_Excel", "Sub", "");
}

namespace {

// Lines made by a command that go again when it ends, whatever happens.
class TemporaryLines {
public:
    // Keeps a reference, so the command set must outlive this object.
    explicit TemporaryLines(ΕντολέςACAD::CommandSet& acad) : acad_(acad) {}
    // A copy would hold the same lines and erase them a second time.
    TemporaryLines(const TemporaryLines&) = delete;
    TemporaryLines& operator=(const TemporaryLines&) = delete;
    ~TemporaryLines() { eraseAll(); }

    // A line on the current layer; throws when the drawing refused it (reported).
    cad::Entity* add(const cad_tools::BandPoint& a, const cad_tools::BandPoint& b)
    {
        // Only x and y are passed on; the record's remaining field is left empty.
        cad::LineEntity* line = acad_.ACAD_Add_Line(PointRecord{a.x, a.y, {}}, PointRecord{b.x, b.y, {}});
        // The exception stops the caller's series of lines. Those added earlier are already listed
        // and are erased with the object.
        if (!line)
            throw cad::DrawingError("Η γραμμή του περιγράμματος δεν σχεδιάστηκε");
        lines_.push_back(line);
        return line;
    }
    // The closed ring of lines through the points.
    std::vector<cad::Entity*> ring(const std::vector<cad_tools::BandPoint>& points)
    {
        std::vector<cad::Entity*> made;
        for (std::size_t i = 0; i < points.size(); ++i)
            made.push_back(add(points[i], points[(i + 1) % points.size()]));
        return made;
    }
    void eraseAll()
    {
        for (cad::Entity* line : lines_)
            line->erase();
        // Emptied so that the destructor does not erase the same lines again after an early call.
        lines_.clear();
    }

private:
    ΕντολέςACAD::CommandSet& acad_;
    // The drawing holds the lines; these pointers are just the list of what to erase.
    std::vector<cad::Entity*> lines_;
};

// The older drawing ("14.0") ends a pick series with Esc, the others with Enter.
std::string pickPrompt(bool older, int k)
{
    return "ShortCUT --> Select vertix No" + std::to_string(k) + " of the building clockwise or press "
           + (older ? "Esc" : "Enter") + " to stop...";
}

QString pickedText(bool older, int k)
{
    // Each arg call fills the lowest marker left, so the key must come before the number. For an
    // older drawing and k = 3 the text ends in "Esc. Κορυφή No3".
    return QStringLiteral("Επιλέξτε τις κορυφές του κτιρίου δεξιόστροφα και πατήστε %1. Κορυφή No%2")
        .arg(older ? QStringLiteral("Esc") : QStringLiteral("Enter"))
        .arg(k);
}

}  // namespace

// Picks the corners, plans the band and hatches it. Two sets of temporary lines are used in turn,
// one to show the walls during picking and one as the boundary of the hatch, and neither remains
// when the command ends.
void CadToolsWindow::Κτίριο_Διαγράμμιση()
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral("Επιλέξτε τις κορυφές του κτιρίου δεξιόστροφα και πατήστε Enter... "
                                            "(προτείνεται να ανοίξετε το endpoint osnap)"));
    cad::Drawing* drawing = attachedDrawing();
    if (!drawing)
        return;
    restoreDrawing();
    // The walls picked so far are shown as lines while picking; they go at the end.
    TemporaryLines picked(documents_.acad);
    // Outside the reported call, so the corners picked before a failure are still there to be
    // planned.
    std::vector<cad_tools::BandPoint> picks;
    // A pick that fails is reported and ends the picking as Enter does: the walls
    // picked before it are still drawn.
    messages::runReporting(
        documents_.acad.messages(),
        [&] {
            for (int k = 1;; ++k) {
                const auto p = drawing->utility().getPoint(std::nullopt, pickPrompt(documents_.acad.olderVersion(), k));
                lblCommandLine_->setText(pickedText(documents_.acad.olderVersion(), k));
                if (!p)
                    break;
                // Stored before its wall is drawn, so a corner whose line is refused still belongs
                // to the outline.
                picks.push_back({p->x, p->y});
                // The first pick has no wall yet; from the second on, a line joins it to the one
                // before.
                if (picks.size() > 1)
                    picked.add(picks[picks.size() - 2], picks.back());
            }
        },
        "Σφάλμα κατά την επιλογή των κορυφών του κτιρίου", "Κτίριο_Διαγράμμιση", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
    if (picks.empty())
        return;
    // One or two picks get a message, while none at all counts as giving up and ends silently. The
    // lines shown so far go when the function returns.
    if (picks.size() < 3) {
        documents_.acad.messages().Show_Assistant("Ok", "Παρακαλώ επιλέξτε τουλάχιστον 3 σημεία.|", 6);
        return;
    }
    // The boundary drawn below runs along the same walls, so the preview lines are removed first
    // and do not lie under it.
    picked.eraseAll();
    // A width that is not positive also comes back as an error text, and the command ends before
    // anything is added to the drawing.
    const cad_tools::BuildingBand band = cad_tools::Plan_Building_Band(picks, documents_.acad.settings().Πλάτος_Διαγράμμισης);
    if (!band.error.empty()) {
        tellUser(documents_.acad.messages(), band.error);
        return;
    }
    // One transaction: on any failure the boundary lines and the partial hatch go.
    cad::Hatch* hatch = nullptr;
    try {
        // Lives as long as the try block: the lines go once the hatch is complete and, on a
        // failure, before the handler runs.
        TemporaryLines boundary(documents_.acad);
        // The last argument makes the hatch non-associative, so it does not depend on the boundary
        // lines erased afterwards.
        hatch = &drawing->modelSpace().addHatch(0, "ANSI31", false);
        // AutoCAD wants the outer loop before any inner one. For an open band this single loop is
        // the whole boundary, and there is no inner polygon to add.
        hatch->appendOuterLoop(boundary.ring(band.outer));
        if (band.closed)
            hatch->appendInnerLoop(boundary.ring(band.inner));
        hatch->evaluate();
        hatch->setPatternScale(documents_.acad.settings().Πυκνότητα_Διαγράμμισης);
    } catch (...) {
        if (hatch)
            hatch->erase();
        documents_.acad.messages().Report_Error("Σφάλμα κατά τη διαγράμμιση του κτιρίου", "Κτίριο_Διαγράμμιση", "Sub", "frmAutoCAD");
    }
    // Runs after success and failure alike, so the view also loses the lines and any partial hatch
    // that were erased.
    documents_.acad.ACAD_Regen();
}
