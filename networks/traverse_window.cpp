/*
 * Runs the traverse computation window: it takes known points, angles and sides from grids, has
 * them adjusted, and shows corrections, solved stations, misclosures and limits. The station count
 * n_ comes first, because it sizes the grids and bounds the loops that read and write them;
 * Calculate does nothing while it is below 1. Editing a coordinate, angle or side to a different
 * text wipes the shown solution, so results and inputs stay in step. The points menu passes on
 * what stands in the solution grid and opens only while a solution exists.
 */
#include "networks/traverse_window.h"

#include "controls/common/twips.h"
#include "controls/splitter/splitter.h"
#include "exchange/grid/grid_commands.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/traverse.h"
#include "core/traverse_tolerances.h"
#include "exchange/cad/drawing_output.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "networks/network_common.h"
#include "workbench/control_helpers.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr std::int32_t kShade = 0x00E0E0E0;
// Indices into grids_. Kept in this order: the measurement panes reach their grids as kAngles + i,
// so kSides must follow kAngles directly, and Size_Grids lists its row counts in the same
// sequence.
constexpr int kKnown = 0, kAngles = 1, kSides = 2, kSolution = 3;
// Grid columns count from 1. The angles and sides grids share this layout, so one loop or lambda
// can serve both; the known-points and solution grids use kCode with kX and kY instead.
constexpr int kCode = 1, kValue = 2, kCorrection = 3;
constexpr int kX = 2, kY = 3;
constexpr double kMargin = 10;  // twips

const std::string kAskLabels =
    "Πόσες κορυφές έχει η όδευσή σας ;|(χωρίς τα τριγωνομετρικά σημεία που χρησιμοποιήθηκαν σαν σημεία "
    "στάσης)\r\n\r\nΑν θέλετε να δουλέψετε πάνω σε μια όδευση που είναι αποθηκευμένη στο Excel δεν έχει σημασία ο "
    "αριθμός που θα δώσετε...";
const std::string kNotComputed =
    "Ο υπολογισμός δεν έγινε ακόμα.|Μετά τον υπολογισμό πατήστε αυτό το πλήκτρο για να αποθηκεύσετε τα σημεία στο "
    "Excel ή να τα ραπορτάρετε στο AutoCAD...";

// These texts double as the state of the two toggles: a click compares the label with kPrimary or
// kFlat to decide which way to switch, so label and constant must stay identical.
const QString kPrimary = QStringLiteral("Πρωτεύουσα Όδευση");
const QString kSecondary = QStringLiteral("Δευτεύουσα Όδευση");
const QString kFlat = QStringLiteral("Έδαφος : Ομαλό");
const QString kInclined = QStringLiteral("Έδαφος : Κεκλιμένο");

// "3η γραμμή": the row by its ordinal.
std::string ordinalRow(int row) { return " " + std::to_string(row) + "η γραμμή."; }

bool isNumber(const tabulon& grid, int row, int col)
{
    return number_text::Is_Number(grid.TextMatrix(row, col).toStdString());
}

// An unreadable cell gives 0.0, which cannot be told from a typed zero. Calculate and
// Read_Observations therefore check the cells before they take values through this function.
double numberIn(const tabulon& grid, int row, int col)
{
    return number_text::Read_Number(grid.TextMatrix(row, col).toStdString()).value_or(0.0);
}

}  // namespace

// The order of construction matters: the grids exist before the frame and tabs are built, because
// Build_Measurements_Tab moves two of them into its panes, and the event connections come once all
// the controls are in place.
TraverseWindow::TraverseWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΌδευση, QStringLiteral("Όδευση"),
                         QStringLiteral("Manual\\Manual_Syn_Odeysi.htm"), 11400, 6600, true},
                        parent)
{
    setMinimumSize(twips::toPixels(6500), twips::toPixels(4000));
    Add_Toolbar({Key::calc(),
                 {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel")},
                 Key::erase(), Key::help(), Key::ok()},
                504);
    for (std::size_t i = 0; i < grids_.size(); ++i) {
        grids_[i] = new tabulon(this);
        grids_[i]->setObjectName(QStringLiteral("Grid(%1)").arg(i));
    }

    Add_Label(QStringLiteral("Label3"), QStringLiteral("Συντ/νες Τριγ/κών"), {120, 630, 3450, 240});
    Place(Grid(kKnown), {120, 900, 3450, 1800});
    Grid(kKnown)->setRows(4);
    Build_Options_Frame();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    Place(tabs_, {3690, 600, 7600, 5900});
    Build_Measurements_Tab();
    solutionPage_ = new QWidget;
    solutionPage_->setObjectName(QStringLiteral("SolutionPage"));
    cmdPoints_ = new QPushButton(QStringLiteral("Σημεία"), solutionPage_);
    cmdPoints_->setObjectName(QStringLiteral("cmdPoints"));
    Place(cmdPoints_, {90, 90, 1200, 330});
    // The grid gets its new parent before its rectangle, because setParent moves a widget to (0,
    // 0) of the new parent and would undo an earlier placement.
    Grid(kSolution)->setParent(solutionPage_);
    Place(Grid(kSolution), {90, 510, 4000, 3000});
    Grid(kSolution)->setRows(4);
    tabs_->addTab(solutionPage_, QStringLiteral("     Λύση     "));
    solutionPage_->installEventFilter(this);
    // Place_Controls lays out only the page in front, so each tab change has to run it for the
    // page that appears. Connecting after both addTab calls keeps the signal sent for the first
    // tab from reaching it during construction.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { Place_Controls(); });

    const GridOptions options{.autoNewRow = false, .followFocus = false};
    Setup_Grid(Grid(kKnown), {{QStringLiteral("Κωδ."), 40}, {QStringLiteral("X"), 90, 2}, {QStringLiteral("Y"), 90, 2}},
               options);
    Setup_Grid(Grid(kAngles),
               {{QStringLiteral("Στάση"), 50}, {QStringLiteral("θ"), 90, 2}, {QStringLiteral("δθ (cc)"), 70, 0, true}},
               options);
    Setup_Grid(Grid(kSides),
               {{QStringLiteral("Πλευρά"), 50, 0, true}, {QStringLiteral("S"), 90, 2},
                {QStringLiteral("δS (cm)"), 70, 0, true}},
               options);
    // Coordinates as wide as in the known-points grid, so that seven digits and three
    // decimals show whole.
    Setup_Grid(Grid(kSolution),
               {{QStringLiteral("Κωδ."), 40, 0, true}, {QStringLiteral("X"), 90, 0, true},
                {QStringLiteral("Y"), 90, 0, true}},
               options);
    for (tabulon* grid : grids_) {
        grid->setGridLineColor(0x00C0C0C0);
        grid->setBackColorFixed(0x00C0C0C0);
    }
    // One set of handlers serves the four grids; the index is captured by value so that each
    // connection keeps its own grid number after the loop ends.
    for (int i = 0; i < 4; ++i) {
        tabulon* grid = Grid(i);
        connect(grid, &tabulon::BeforeEdit, this, [this, i](qint16& row, qint16& col, bool&) {
            Grid_BeforeEdit(i, row, col);
        });
        connect(grid, &tabulon::AfterEdit, this, [this, i](qint16& row, qint16& col, QString& value) {
            Grid_AfterEdit(i, row, col, value);
        });
        connect(grid, &tabulon::MouseDown, this, [this, i](qint16& button, qint16&, float& x, float& y) {
            Grid_MouseDown(i, button, x, y);
        });
    }

    mnuPointsMenu_ = new QMenu(QStringLiteral("Points"), this);
    mnuPointsMenu_->setObjectName(QStringLiteral("mnuPointsMenu"));
    const QString items[] = {QStringLiteral("Αποθήκευση Σημείων στο Excel"),
                             QStringLiteral("Ραπορτάρισμα Σημείων στο AutoCAD")};
    // The object names carry the meaning of the items: Show_Points_Menu compares them to choose
    // the action, so a renamed item would open the menu and then do nothing.
    for (int i = 0; i < 2; ++i)
        mnuPointsMenu_->addAction(items[i])->setObjectName(QStringLiteral("mnuPoints(%1)").arg(i));
    connect(cmdPoints_, &QPushButton::clicked, this, [this] {
        if (!Λύθηκε()) {
            Show_Message({kNotComputed, 4, ""});
            return;
        }
        Show_Points_Menu(cmdPoints_->mapToGlobal(QPoint(0, cmdPoints_->height())));
    });

    SetGridHeaders();
}

// Builds the box with the scale, class and terrain that choose the tolerance limits. The labels
// start out as children of the window and are moved into the frame before they are placed, so that
// their rectangles count from the frame's corner.
void TraverseWindow::Build_Options_Frame()
{
    frame1_ = new QGroupBox(QStringLiteral(" Προαιρετικά "), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    Place(frame1_, {120, 4900, 3450, 1500});
    CaptionLabel* scaleLabel = Add_Label(QStringLiteral("Label1"), QStringLiteral("Κλίμακα :"), {});
    scaleLabel->setParent(frame1_);
    Place(scaleLabel, {150, 360, 900, 255});
    cmbScale_ = new QComboBox(frame1_);
    cmbScale_->setObjectName(QStringLiteral("cmbScale"));
    // Calculate takes the number after the colon and stores it in 16 bits, so each entry must keep
    // the form "1:n" with n at most 32767.
    cmbScale_->addItems({"1:200", "1:500", "1:1000", "1:2000", "1:5000", "1:10000"});
    Place(cmbScale_, {1080, 300, 1700, 330});
    lblClass_ = Add_Label(QStringLiteral("lblClass"), kPrimary, {});
    lblTerrain_ = Add_Label(QStringLiteral("lblTerrain"), kFlat, {});
    lblClass_->setParent(frame1_);
    lblTerrain_->setParent(frame1_);
    Place(lblClass_, {150, 780, 3000, 255});
    Place(lblTerrain_, {150, 1110, 3000, 255});
    for (CaptionLabel* toggle : {lblClass_, lblTerrain_})
        toggle->setCursor(Qt::PointingHandCursor);
    // With kPrimary showing, toPrimary is false, so the text becomes kSecondary and the tag 2; the
    // next click restores kPrimary and 1. The click changes text and tag alone: limits already
    // shown keep their values until the next Calculate.
    connect(lblClass_, &CaptionLabel::Click, this, [this] {
        const bool toPrimary = lblClass_->text() != kPrimary;
        lblClass_->setText(toPrimary ? kPrimary : kSecondary);
        classTag_ = toPrimary ? 1 : 2;
    });
    connect(lblTerrain_, &CaptionLabel::Click, this, [this] {
        const bool toFlat = lblTerrain_->text() != kFlat;
        lblTerrain_->setText(toFlat ? kFlat : kInclined);
        terrainTag_ = toFlat ? 1 : 2;
    });
}

// Builds two like panes, angles at i = 0 and sides at i = 1, and hands them to the splitter. The
// rectangles given here are starting values; Place_Pane arranges each pane anew whenever it is
// resized.
void TraverseWindow::Build_Measurements_Tab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MeasurementsPage"));
    splitter_ = new Splitter(page);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    Place(splitter_, {90, 90, 7300, 5200});
    const QString captions[] = {QStringLiteral("Γωνιακό Σφάλμα  :"), QStringLiteral("Γραμμικό Σφάλμα  :")};
    const QString designTexts[] = {QStringLiteral("Wβ  :"), QStringLiteral("δs   :")};
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QWidget(page);
        picture->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        pictures_[i] = picture;
        Grid(kAngles + i)->setParent(picture);
        Place(Grid(kAngles + i), {60, 60, 2500, 3000});
        CaptionLabel* caption = Add_Label(QStringLiteral("Label2(%1)").arg(i), captions[i], {});
        caption->setParent(picture);
        Place(caption, {60, 3150, 2500, 240});
        QPlainTextEdit* misclosure = Add_Output({60, 3420, 2500, 300});
        misclosure->setParent(picture);
        misclosure->setPlainText(designTexts[i]);
        picture->installEventFilter(this);
    }
    // The limit boxes get a loop of their own so that both misclosure boxes are created first. In
    // order of creation the misclosures are then 0 and 1, as Calculate addresses them through
    // txtOutput, and the limits 2 and 3.
    for (int i = 0; i < 2; ++i) {
        QPlainTextEdit* limit = Add_Output({60, 3780, 2500, 300});
        limit->setObjectName(QStringLiteral("txtLimit(%1)").arg(i));
        limit->setParent(pictures_[i]);
        limit->setPlainText(QStringLiteral("Όριο :"));
    }
    splitter_->setSplitter_Width(100);
    splitter_->setMinWidth1(400);
    splitter_->setMinWidth2(250);
    splitter_->setLabel1_Caption(QStringLiteral("Γωνίες"));
    splitter_->setLabel2_Caption(QStringLiteral("Αποστάσεις"));
    splitter_->setLabel1_Visible(true);
    splitter_->setLabel2_Visible(true);
    splitter_->setControl1(pictures_[0]);
    splitter_->setControl2(pictures_[1]);
    // Half each: both grids have the same columns (a first pane of 2696 twips would
    // hide part of the angles grid).
    splitter_->setLeftTopSize(QStringLiteral("50%"));
    tabs_->addTab(page, QStringLiteral("  Μετρήσεις  "));
    page->installEventFilter(this);
}

// ---- Layout ---------------------------------------------------------------------------

void TraverseWindow::Lay_Out()
{
    // tabs_ is set partway through the constructor, after the frame and the grids. While it is
    // still null there is nothing complete to lay out, and Place_Controls would dereference it.
    if (tabs_)
        Place_Controls();
}

// Places the frame first, then the known-points grid against the frame, then the tabs. Each call
// may use the position of a control placed before it, so the sequence cannot be shuffled.
void TraverseWindow::Place_Controls()
{
    using mnΠεριβάλλον::Place_Control;
    Place_Control(*frame1_, *this, 3, kMargin);
    Place_Control(*Grid(kKnown), *frame1_, 7, kMargin);
    Place_Control(*tabs_, *this, 10);
    Place_Control(*tabs_, *this, 9, kMargin);
    QWidget* page = tabs_->currentWidget();
    QWidget* content = page == solutionPage_ ? static_cast<QWidget*>(Grid(kSolution)) : splitter_;
    // An empty tab widget has no current page. This happens between the creation of tabs_ and the
    // first addTab, when splitter_ may not exist yet either, so content must not be touched.
    if (page) {
        Place_Control(*content, *page, 1);
        Place_Control(*content, *page, 9, 70);
    }
}

// A pane of the splitter: the boxes along its bottom, the grid above them.
void TraverseWindow::Place_Pane(QWidget& pane)
{
    using mnΠεριβάλλον::Place_Control;
    // Any pane other than pictures_[0] counts as the sides pane; eventFilter passes in only these
    // two.
    const int i = &pane == pictures_[0] ? 0 : 1;
    QPlainTextEdit* limit = txtLimit(i);
    QPlainTextEdit* misclosure = txtOutput(i);
    QWidget* caption = pane.findChild<QWidget*>(QStringLiteral("Label2(%1)").arg(i));
    // The event filter is installed before the limit boxes are created, so a resize in between can
    // find the pane incomplete. It is left alone until a later resize.
    if (!limit || !misclosure || !caption)
        return;
    for (QWidget* box : {static_cast<QWidget*>(limit), static_cast<QWidget*>(misclosure)})
        Place_Control(*box, pane, 1);
    // The placement climbs from the bottom: limit against the pane, misclosure against the limit,
    // caption against the misclosure, and last the grid against the caption. Each step needs the
    // final position of the one before.
    Place_Control(*limit, pane, 3, kMargin);
    Place_Control(*misclosure, *limit, 8, kMargin);
    Place_Control(*caption, *misclosure, 8, kMargin);
    Place_Control(*Grid(kAngles + i), pane, 1);
    Place_Control(*Grid(kAngles + i), *caption, 7, kMargin);
}

// Reacts to resizes of the two panes and of the page in front. A page behind is skipped, since
// changing to its tab lays it out. The event is not consumed but goes on to the base class in
// every case.
bool TraverseWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == pictures_[0] || watched == pictures_[1])
            Place_Pane(*static_cast<QWidget*>(watched));
        else if (watched == tabs_->currentWidget())
            Place_Controls();
    }
    return ComputationWindow::eventFilter(watched, event);
}

// ---- Stations and grids -----------------------------------------------------------------

void TraverseWindow::AskForVertices()
{
    // Lets pending events, such as the window's first painting, be handled before the question
    // takes over.
    QCoreApplication::processEvents();
    const int n = network_common::Ask_Count(Messages(), "Ok|Άκυρο", kAskLabels, kMaxStations,
                                            "Πάρα πολλές κορυφές|Η όδευση μπορεί να έχει από 1 έως "
                                                + std::to_string(kMaxStations) + " νέες κορυφές.");
    if (n == 0) {
        // Closed once the main window's command has returned: it still holds the window.
        QTimer::singleShot(0, this, [this] { Close_Window(); });
        return;
    }
    // The count is stored before Size_Grids reads it, and the correction columns are shaded after
    // the rows have been set, the same order in which Read_Sheet_Blocks works.
    n_ = n;
    Size_Grids();
    Grid_Commands::ColorColumn(*Grid(kAngles), kCorrection, Grid_Commands::CellColour{kShade}, Messages());
    Grid_Commands::ColorColumn(*Grid(kSides), kCorrection, Grid_Commands::CellColour{kShade}, Messages());
}

// The traverse runs B, P1 … Pn, C, so it has n + 2 stations with an angle each and n + 1 sides
// between them. For n = 3 the grids get 4, 5, 4 and 5 rows; the known points are four whatever the
// count.
void TraverseWindow::Size_Grids()
{
    const std::int32_t rows[] = {4, n_ + 2, n_ + 1, n_ + 2};
    for (int i = 0; i < 4; ++i) {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*Grid(i));
        Grid(i)->setRows(rows[i]);
    }
}

void TraverseWindow::SetGridHeaders()
{
    // Headers, widths, masks and editability were set once with the grids and stay
    // through Clear.
    for (tabulon* grid : grids_)
        grid->Refresh();
    // Erase_Window comes through here too, so erasing puts the scale back to 1:200, while the
    // class and terrain toggles keep what was chosen.
    cmbScale_->setCurrentIndex(0);
}

// ---- Grid events ----------------------------------------------------------------------------

void TraverseWindow::Grid_BeforeEdit(int index, qint16 row, qint16 col)
{
    tabulon& grid = *Grid(index);
    // Keeps the text from before the edit, so that Grid_AfterEdit can tell a real change from a
    // cell that was merely opened. A position outside the grid gives an empty text instead of a
    // read beyond its cells.
    editedText_ = row >= 1 && row <= grid.Rows() && col >= 1 && col <= grid.Cols() ? grid.TextMatrix(row, col)
                                                                                   : QString();
    if (index == kSides && col == kCode) {
        Show_Message({"Κωδικός σημείου στάσης ;|Παρακαλώ δώστε τους κωδικούς των σημείων στάσης μόνο στον πίνακα των "
                      "γωνιών θλάσης", 6, "Ok"});
        return;
    }
    // The first and last stations are the known points B and C, rows 2 and 3 of the known-points
    // grid. Their code is written again from there, and editedText_ is renewed to match the cell.
    if (index == kAngles && col == kCode && (row == 1 || row == grid.Rows())) {
        Show_Message({"Το σημείο αυτό είναι τριγωνομετρικό|Ο κωδικός του δίνεται στον 1ο πίνακα", 6, "Ok"});
        grid.setTextMatrix(row, kCode, Grid(kKnown)->TextMatrix(row == 1 ? 2 : 3, kCode));
        editedText_ = grid.TextMatrix(row, kCode);
    }
}

// Handles two separate effects of an edit: a changed measurement discards the solution, and a
// changed code is carried over to the codes that derive from it. The codes are read from the grids
// rather than from newValue, so the cell must already hold the new text.
void TraverseWindow::Grid_AfterEdit(int index, qint16 row, qint16 col, const QString& newValue)
{
    // A changed coordinate, angle or side makes the shown solution another traverse's.
    const bool measurement = (index == kKnown && (col == kX || col == kY)) ||
                             ((index == kAngles || index == kSides) && col == kValue);
    if (measurement && newValue != editedText_)
        Clear_Computation();
    if (col != kCode)
        return;
    tabulon& angles = *Grid(kAngles);
    tabulon& sides = *Grid(kSides);
    if (index == kAngles) {
        // Side r joins stations r and r + 1, so a station's code appears in sides row - 1 and row.
        // With n = 3, editing row 2 rewrites side 1 as "B P1" and side 2 as "P1 P2". The end rows
        // are excluded because their codes come from the known points, and the bounds keep row + 1
        // and the side row inside their grids.
        if (row > 1 && row < angles.Rows() && row <= sides.Rows()) {
            const auto code = [&angles](int r) { return angles.TextMatrix(r, kCode); };
            sides.setTextMatrix(row - 1, kCode, code(row - 1) + ' ' + code(row));
            sides.setTextMatrix(row, kCode, code(row) + ' ' + code(row + 1));
        }
        sides.Refresh();
    } else if (index == kKnown) {
        Copy_Known_Codes();
    }
}

// Carries the codes of B and C to the ends of the angles grid and to the first and last sides.
// With n = 1 the sides become "B P1" and "P1 C". Known points 1 and 4 are not stations of the
// traverse, so their codes are not copied.
void TraverseWindow::Copy_Known_Codes()
{
    tabulon& known = *Grid(kKnown);
    tabulon& angles = *Grid(kAngles);
    tabulon& sides = *Grid(kSides);
    // The code below reads angle rows 2 and Rows() - 1 and writes the first and last side, which
    // needs at least two angle rows and one side row.
    if (angles.Rows() < 2 || sides.Rows() < 1)
        return;
    const QString b = known.TextMatrix(2, kCode);
    const QString c = known.TextMatrix(3, kCode);
    angles.setTextMatrix(1, kCode, b);
    angles.setTextMatrix(angles.Rows(), kCode, c);
    sides.setTextMatrix(1, kCode, b + ' ' + angles.TextMatrix(2, kCode));
    sides.setTextMatrix(sides.Rows(), kCode, angles.TextMatrix(angles.Rows() - 1, kCode) + ' ' + c);
    angles.Refresh();
    sides.Refresh();
}

void TraverseWindow::Grid_MouseDown(int index, qint16 button, float x, float y)
{
    if (index != kSolution || button != 2)
        return;
    // As the points button: without a solution there is nothing to hand on (the rows
    // would be marked at (0, 0)).
    if (!Λύθηκε()) {
        Show_Message({kNotComputed, 4, ""});
        return;
    }
    Show_Points_Menu(Grid(kSolution)->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
}

// Withdraws the results but keeps the inputs: corrections, solution, misclosures and limits are
// emptied, while angles, sides and codes stay. Without a solution it returns at once, so further
// edits cost nothing.
void TraverseWindow::Clear_Computation()
{
    if (!Λύθηκε())
        return;
    Clear_Result();
    for (int index : {kAngles, kSides}) {
        tabulon& grid = *Grid(index);
        mnΠεριβάλλον::Grid_Repaint_Batch batch(grid);
        for (int r = 1; r <= grid.Rows(); ++r)
            grid.setTextMatrix(r, kCorrection, QString());
        grid.Refresh();
    }
    tabulon& solution = *Grid(kSolution);
    {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(solution);
        // The row count is taken before Clear and set again afterwards, so that the emptied grid
        // still has one row per station whatever Clear does to its size.
        const std::int32_t rows = solution.Rows();
        solution.Clear();
        solution.setRows(rows);
    }
    for (int i = 0; i < 4; ++i)
        txtOutput(i)->clear();
}

// ---- Calculate --------------------------------------------------------------------------------

bool TraverseWindow::Read_Observations(std::vector<double>& angles, std::vector<double>& sides)
{
    const tabulon& angleGrid = *Grid(kAngles);
    const tabulon& sideGrid = *Grid(kSides);
    // Angle and side are checked row by row, so the message names the first gap from the top:
    // angle 1, side 1, angle 2 and so on. There is one angle more than there are sides, and that
    // last one is checked after the loop.
    for (int i = 1; i <= n_ + 1; ++i) {
        if (!isNumber(angleGrid, i, kValue)) {
            Show_Message({"Δεν συμπληρώσατε τη γωνία θλάσης στην" + ordinalRow(i) + "|", 7, "Ok"});
            return false;
        }
        if (!isNumber(sideGrid, i, kValue)) {
            Show_Message({"Δεν συμπληρώσατε την απόσταση στην" + ordinalRow(i) + "|", 7, "Ok"});
            return false;
        }
        // A side of zero or negative length is refused here, while an angle only has to be a
        // number.
        if (numberIn(sideGrid, i, kValue) <= 0.0) {
            Show_Message({"Η απόσταση στην" + ordinalRow(i) + " δεν είναι θετική.|Δώστε το μήκος της πλευράς σε "
                          "μέτρα.", 5, "Ok"});
            return false;
        }
    }
    if (!isNumber(angleGrid, n_ + 2, kValue)) {
        Show_Message({"Παρακαλώ συμπληρώστε την γωνία θλάσης στην τελευταία γραμμή.", 4, "Ok"});
        return false;
    }
    // Values are appended only after all the checks have passed, so a refusal leaves both vectors
    // untouched. The caller must pass them empty; for n = 3 they come back with 5 angles and 4
    // sides.
    for (int i = 1; i <= n_ + 2; ++i)
        angles.push_back(numberIn(angleGrid, i, kValue));
    for (int i = 1; i <= n_ + 1; ++i)
        sides.push_back(numberIn(sideGrid, i, kValue));
    return true;
}

void TraverseWindow::Calculate()
{
    if (n_ < 1)
        return;
    tabulon& known = *Grid(kKnown);
    if (mnΠεριβάλλον::Check_Grid_Points(Messages(), known, true).code != 0)
        return;
    std::vector<double> angles, sides;
    if (!Read_Observations(angles, sides))
        return;
    // Grid row r goes to index r - 1, so B and C, rows 2 and 3, are at indices 1 and 2 for the
    // adjustment.
    std::array<PointRecord, 4> knownPoints;
    for (int r = 1; r <= 4; ++r)
        knownPoints[static_cast<std::size_t>(r - 1)] = {numberIn(known, r, kX), numberIn(known, r, kY),
                                                        known.TextMatrix(r, kCode).toStdString()};

    const auto outcome = mthΣυνορθώσεις::Ζαρμέτη_Όδευσης(knownPoints, angles, sides, Core_Context());
    if (!outcome.hasResult())
        return;  // its message or report has been shown; nothing changes
    const std::vector<PointRecord>& stations = outcome->TraversePoints;

    Accept_Result(3);
    // Writes correction i to row i + 1, scaled to the unit in the column's header. An angle
    // correction of 0.0012 grad times 10000 shows as 12 cc, and a side correction of 0.034 m times
    // 100 as 3.4 cm.
    const auto writeCorrections = [](tabulon& grid, const std::vector<double>& corrections, double factor,
                                     int decimals) {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(grid);
        for (std::size_t i = 0; i < corrections.size(); ++i)
            grid.setTextMatrix(static_cast<std::int32_t>(i) + 1, kCorrection, Number(corrections[i] * factor, decimals));
        grid.Refresh();
    };
    writeCorrections(*Grid(kAngles), outcome->angleCorrections, 10000, 0);
    writeCorrections(*Grid(kSides), outcome->sideCorrections, 100, 1);
    {
        tabulon& solution = *Grid(kSolution);
        mnΠεριβάλλον::Grid_Repaint_Batch batch(solution);
        solution.setRows(n_ + 2);
        // The loop starts at station index 1: element 0 of the result is passed over, index 1
        // belongs to B and index n + 2 to C. The result must therefore hold at least n + 3 points.
        // The codes come from the angles grid, whose rows match the solution's one to one.
        for (int i = 1; i <= n_ + 2; ++i) {
            const PointRecord& station = stations[static_cast<std::size_t>(i)];
            solution.setTextMatrix(i, kCode, Grid(kAngles)->TextMatrix(i, kCode));
            // Saving to Excel and marking in AutoCAD both start from these cells, so the points
            // handed on are rounded to three decimals as well.
            solution.setTextMatrix(i, kX, Number(station.X, 3));
            solution.setTextMatrix(i, kY, Number(station.Y, 3));
        }
        solution.Refresh();
    }
    txtOutput(0)->setPlainText(QStringLiteral("Wβ  : ") + Number(outcome->angularMisclosure * 10000, 0) +
                               QStringLiteral(" cc"));
    txtOutput(1)->setPlainText(QStringLiteral("δs   : ") + Number(outcome->linearMisclosure * 100, 1) +
                               QStringLiteral(" cm"));

    // The limits are based on the measured sides as typed, without their corrections.
    double length = 0;
    for (double side : sides)
        length += side;
    const QString scaleText = cmbScale_->currentText();
    // "1:2000" is split at the colon and its second part read as 2000. The station count passed on
    // is n + 2, because B and C count along with the new points.
    const auto scale = static_cast<std::int16_t>(scaleText.section(QLatin1Char(':'), 1).toInt());
    const auto tolerances = mthΤοπογραφία::Όρια_Όδευσης(scale, terrainTag_, classTag_,
                                                         static_cast<std::int16_t>(n_ + 2), length);
    // The angular limit arrives in centigrads, 100 cc each, so 1.2 shows as 120 cc; the linear one
    // arrives in metres and is shown in centimetres. The limits are only displayed beside the
    // misclosures: exceeding them does not reject the solution.
    txtLimit(0)->setPlainText(QStringLiteral("Όριο : +/- ") + Number(tolerances.angularCentigrads * 100, 0) +
                              QStringLiteral(" cc"));
    txtLimit(1)->setPlainText(QStringLiteral("Όριο : +/- ") + Number(tolerances.linearMetres * 100, 1) +
                              QStringLiteral(" cm"));
}

// ---- Erase ----------------------------------------------------------------------------------

void TraverseWindow::Erase_Window(bool)
{
    for (tabulon* grid : grids_) {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid);
        grid->Clear();
    }
    // The grids are sized again after Clear, from the n_ still in force: erasing empties the
    // traverse but keeps its number of stations.
    Size_Grids();
    SetGridHeaders();
}

// ---- Points menu --------------------------------------------------------------------------------

void TraverseWindow::Show_Points_Menu(const QPoint& globalPos)
{
    // exec runs its own event loop, during which the window can be destroyed, and the menu and its
    // actions with it. alive is therefore tested before chosen is used; chosen is null when the
    // menu is dismissed without a choice.
    const QPointer<TraverseWindow> alive(this);
    QAction* chosen = mnuPointsMenu_->exec(globalPos);
    if (!alive || !chosen)
        return;
    if (chosen->objectName() == QLatin1String("mnuPoints(0)"))
        Save_Points_To_Excel();
    else if (chosen->objectName() == QLatin1String("mnuPoints(1)"))
        Mark_Points_In_CAD();
}

void TraverseWindow::Save_Points_To_Excel()
{
    if (!Excel().EXCEL_Connect())
        return;
    Excel().EXCEL_Save_Grid_Points(*Grid(kSolution), 3);  // code, X and Y
}

void TraverseWindow::Mark_Points_In_CAD()
{
    // The solution is read back as written: "." numbers, whatever the locale.
    std::vector<PointRecord> stations;
    const tabulon& solution = *Grid(kSolution);
    for (int r = 1; r <= solution.Rows(); ++r) {
        const auto x = number_text::Read_Number(solution.TextMatrix(r, kX).toStdString());
        const auto y = number_text::Read_Number(solution.TextMatrix(r, kY).toStdString());
        // A row without two readable coordinates is left out, so an empty row never becomes a
        // point at (0, 0).
        if (x && y)
            stations.push_back({*x, *y, solution.TextMatrix(r, kCode).toStdString()});
    }
    // The lambda holds stations by reference, so it has to run before this method returns. The
    // block is created before the first insertion, and the first insertion that fails ends the
    // drawing instead of repeating the failure for each remaining station.
    Draw_In_CAD([this, &stations] {
        if (!Acad().ACAD_Create_Point_Block())
            return;
        for (const PointRecord& station : stations)
            if (!Acad().ACAD_Insert_Point_Block(station))
                return;
    });
}
