/*
 * Runs the window that subdivides a city block: four linked input tables, a solution page, and a
 * page of links to the windows that continue the work. The symbols table drives the rest: its rows
 * set the rows and labels of the axes and streets tables, and the point counts of the streets set
 * the rows of the frontage table. Calculate copies the grids into plain text tables, has Solve
 * work on them, and shows the result. Corner and intersection lists from the last solution are
 * kept for the CAD drawing, while segmentsPerSide_ remembers how the frontage rows divide among
 * the sides.
 */
#include "surveying/city_block_window.h"

#include "controls/common/twips.h"
#include "controls/splitter/splitter.h"
#include "exchange/grid/grid_commands.h"
#include "core/list_arithmetic.h"
#include "core/number_text.h"
#include "exchange/cad/drawing_output.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"
#include "surveying/city_block_solution.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

namespace {

using Grid_Commands::CellColour;

// The tables' colours, 0x00BBGGRR.
constexpr std::int32_t kCorrectionShade = 0x00E0E0E0;
constexpr std::int32_t kGreyLines = 0x00C0C0C0;
constexpr std::int32_t kBlack = 0x00000000;
// Used for columns that hold numbers, both in the column definitions given to Setup_Grid and in
// setColMask for the form column that is added later.
constexpr std::int16_t kNumeric = 2;
constexpr int kDataBorder = tabulon::Thick_Inset;
constexpr int kSolutionBorder = tabulon::Etched;

// The order of the two items in the combo box is the kind of data: index 0 is AxisIntersections
// and 1 is AxisEquations. Save_Sheet writes the chosen text into the report and Load_Sheet looks
// it up again with an exact match, so changing a text here stops reports saved with the former one
// from selecting their kind.
const QString kCoordinatesItem = QStringLiteral("Συντεταγμένες Αξονοδιασταυρώσεων");
const QString kEquationsItem = QStringLiteral("Εξισώσεις Αξόνων");
const QString kAxesCaption = QStringLiteral("Εξισώσεις Αξόνων");
const QString kIntersectionsPane = QStringLiteral("2 - Συντ/νες Αξονοδ/σεων (δεξιόστροφα)");
const QString kEquationsPane = QStringLiteral("2 - Εξισώσεις Αξόνων (δεξιόστροφα)");
const std::string kSheetTitle = "Ζαρμέτη Οικοδομικού Τετραγώνου (μέθοδος Αναλ. Γεωμετρίας)";

// The CAD colour numbers of the drawing: the axes in the foreground colour, the
// block in green.
constexpr int kAxisColour = 7;
constexpr int kBlockColour = 3;

// Shown by Rebuild_Segments before it has changed the table or segmentsPerSide_, which is why the
// text can say that the table stayed as it was.
const WindowMessage kTooManySegments{
    "Πάρα πολλές πλευρές οικοπέδων.|Ο πίνακας 4 - Πλευρές Οικοπέδων δέχεται έως 32767 γραμμές. Ο πίνακας έμεινε "
    "όπως ήταν.",
    5};

struct Link {
    QString caption;
    QString descriptionName;
    QString description;
};

// The position in this array is the index given to lblContinue_Click, whose switch picks the
// windows to open. Reordering the entries means reordering those cases too.
const Link kLinks[3] = {
    {QStringLiteral("1. Πλευρική Οπισθοτομία"), QStringLiteral("Label4"),
     QStringLiteral("εφόσον είναι γνωστές οι αποστάσεις του σημείου από 3 γνωστά σημεία (περιμετρικά σημεία των "
                    "οικοπέδων και κορυφές τετραγώνου)")},
    {QStringLiteral("2. Πολλαπλή Πλευρική Οπισθοτομία"), QStringLiteral("Label7"),
     QStringLiteral("αν είναι γνωστές οι αποστάσεις του σημείου από περισσότερα από 3 γνωστά σημεία.")},
    {QStringLiteral("3. Αναλυτική Γεωμετρία"), QStringLiteral("Label9"),
     QStringLiteral("υπολογίζοντας την τομή δυο ευθειών (πλευρές οικοπέδων) των οποίων οι εξισώσεις μπορούν να "
                    "υπολογιστούν από καθετότητες και παραλληλίες ως προς τις πλευρές του οικοδομικού τετραγώνου.")},
};

using mnΠεριβάλλον::cellText;

// Gives an empty text for a position outside the data rows and columns, header row 0 included, so
// that callers can ask for a neighbouring row without checking the range first.
QString cell(const tabulon& grid, qint32 row, qint32 col)
{
    return row >= 1 && row <= grid.Rows() && col >= 1 && col <= grid.Cols() ? grid.TextMatrix(row, col) : QString();
}

// A tab's caption, widened with blanks on both sides.
QString tabCaption(const QString& word) { return QStringLiteral("   %1   ").arg(word); }

// Word wrap makes the label's height depend on its width. The stacking in Build_Completion_Tab
// relies on this, through heightForWidth, to find out how tall each text becomes.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The city-block tables as the solution reads them.
city_block::Tables readTables(std::int16_t kind, const tabulon& symbols, const tabulon& axes, const tabulon& streets,
                              const tabulon& frontages)
{
    // Column 1 of the axes, streets and frontages is left out because this window writes it as a
    // label; the values start at column 2. The symbols go in with their empty input row, as Solve
    // expects: a block of 4 corners gives 5 symbol rows but 4 axes and 4 streets.
    city_block::Tables tables;
    tables.kind = kind;
    for (qint32 r = 1; r <= symbols.Rows(); ++r)
        tables.symbols.push_back({cellText(symbols, r, 1), cellText(symbols, r, 2)});
    for (qint32 r = 1; r <= axes.Rows(); ++r)
        tables.axes.push_back({cellText(axes, r, 2), cellText(axes, r, 3), cellText(axes, r, 4)});
    for (qint32 r = 1; r <= streets.Rows(); ++r)
        tables.streets.push_back({cellText(streets, r, 2), cellText(streets, r, 3)});
    for (qint32 r = 1; r <= frontages.Rows(); ++r)
        tables.frontages.push_back(cellText(frontages, r, 2));
    return tables;
}

}  // namespace

// The three Build methods create the grids and splitters that Set_Up_Tables then fills and
// connects, so they must run before it. The event filter is installed on pages that are still
// empty; a resize at that stage is harmless because Lay_Out_Tab leaves a page that is not visible
// alone, and so does not touch controls that do not exist yet.
CityBlockWindow::CityBlockWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΤετράγωνο, QStringLiteral("Ζαρμέτη Οικοδομικού Τετραγώνου - Αναλυτική Γεωμετρία"),
                         QStringLiteral("Manual\\Manual_Tetragono.htm"), 7500, 7000, true},
                        parent)
{
    Add_Toolbar({Key::calc(),
                 {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel")},
                 {QStringLiteral("autocad"), QStringLiteral("Σχεδίαση λύσης στο AutoCAD")},
                 Key::erase(), Key::help(), Key::ok()},
                450);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab"));
    Place(tabs_, {45, 495, 7335, 6315});
    // The tabs are placed in twips but the toolbar takes its height from the desktop's fonts and
    // style, so a toolbar taller than the planned 495 twips pushes the tabs down instead of
    // covering them.
    if (tabs_->y() < Toolbar1()->height())
        tabs_->move(tabs_->x(), Toolbar1()->height());
    const QString captions[] = {QStringLiteral("Δεδομένα"), QStringLiteral("Λύση"),
                                QStringLiteral("Ολοκλήρωση Ζαρμέτη")};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Tab%1").arg(i));
        page->installEventFilter(this);
        tabs_->addTab(page, tabCaption(captions[i]));
    }
    Build_Data_Tab();
    Build_Solution_Tab();
    Build_Completion_Tab();
    Set_Up_Tables();
    // Lay_Out arranges just the page in view, so a page that was hidden while the window changed
    // size gets its layout when it is picked.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { Lay_Out(); });
    setMinimumSize(twips::toPixels(4500, 5000));
}

// Numbers run from 1 to 4 while the array starts at 0: SplitPanel(3) is splitters_[2], the outer
// splitter of the solution page, and SplitPanel(4) is the one nested in its first pane. Any other
// number gives a null pointer.
Splitter* CityBlockWindow::SplitPanel(int number) const
{
    return number >= 1 && number <= 4 ? splitters_[static_cast<std::size_t>(number - 1)] : nullptr;
}

CaptionLabel* CityBlockWindow::lblContinue(int index) const
{
    return index >= 0 && index < 3 ? links_[static_cast<std::size_t>(index)] : nullptr;
}

// ---- Building ----------------------------------------------------------------------

Splitter* CityBlockWindow::Make_Splitter(QWidget* parent, const QString& name, const TwipsRect& rect, int orientation,
                                         double leftTopSize, const QString& caption1, const QString& caption2)
{
    auto* splitter = new Splitter(parent);
    splitter->setObjectName(name);
    // Placed first: the bar keeps its fraction of the length when the splitter is sized.
    Place(splitter, rect);
    splitter->setOrientation(orientation);
    splitter->setSplitter_Width(100);
    splitter->setMinWidth1(400);
    splitter->setMinWidth2(250);
    splitter->setLabel1_Visible(true);
    splitter->setLabel2_Visible(true);
    splitter->setLabel1_Caption(caption1);
    splitter->setLabel2_Caption(caption2);
    splitter->setLeftTopSize(leftTopSize);
    return splitter;
}

void CityBlockWindow::Build_Data_Tab()
{
    QWidget* page = tabs_->widget(0);
    Frame1_ = new QFrame(page);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    Place(Frame1_, {60, 60, 5700, 540});
    auto* label = new QLabel(QStringLiteral("Γνωστά Δεδομένα :"), Frame1_);
    label->setObjectName(QStringLiteral("Label5"));
    Place(label, {150, 165, 1560, 240});
    // The label takes its real text width here, and the combo box starts 90 twips to its right but
    // not before 1770. A label ending at 1500 twips leaves the box at 1770; one ending at 2000
    // moves it to 2090. The frame is then widened to enclose the box.
    label->adjustSize();
    cmbAxon_ = new QComboBox(Frame1_);
    cmbAxon_->setObjectName(QStringLiteral("cmbAxon"));
    cmbAxon_->addItems({kCoordinatesItem, kEquationsItem});
    cmbAxon_->setToolTip(
        QStringLiteral("Σημείο από το οποίο θα αρχίσουν οι υπολογισμοί ανάλογα με τα γνωστά στοιχεία"));
    Place(cmbAxon_, {std::max(1770.0, twips::fromPixels(label->geometry().right()) + 90), 105, 3780, 330});
    // The activated signal comes from a choice made by the user and not from setCurrentIndex. That
    // is why cmbAxon_Click can set the index itself without being called again, and why other code
    // calls it directly to change the kind.
    connect(cmbAxon_, &QComboBox::activated, this, &CityBlockWindow::cmbAxon_Click);
    Frame1_->resize(cmbAxon_->geometry().right() + twips::toPixels(120), Frame1_->height());

    symbols_ = new tabulon(page);
    symbols_->setObjectName(QStringLiteral("grdΣύμβολα"));
    axes_ = new tabulon(page);
    axes_->setObjectName(QStringLiteral("grdΑξονες"));
    streets_ = new tabulon(page);
    streets_->setObjectName(QStringLiteral("grdΠλάτη"));
    frontages_ = new tabulon(page);
    frontages_->setObjectName(QStringLiteral("grdΑποστάσεις"));

    splitters_[0] = Make_Splitter(page, QStringLiteral("SplitPanel1"), {60, 660, 7100, 2600}, Splitter::Vertical, 3500,
                                  QStringLiteral("1 - Σύμβολα"), kIntersectionsPane);
    splitters_[0]->setControl1(symbols_);
    splitters_[0]->setControl2(axes_);
    splitters_[1] = Make_Splitter(page, QStringLiteral("SplitPanel2"), {60, 3260, 7100, 2600}, Splitter::Vertical, 3513,
                                  QStringLiteral("3 - Δρόμοι"), QStringLiteral("4 - Πλευρές Οικοπέδων"));
    splitters_[1]->setControl1(streets_);
    splitters_[1]->setControl2(frontages_);
}

void CityBlockWindow::Build_Solution_Tab()
{
    QWidget* page = tabs_->widget(1);
    // The axes text is added before the sides text. Show_Solution fills them by index, 0 for the
    // axes and 1 for the sides, so the order of these two calls matters.
    QPlainTextEdit* axesText = Add_Output({}, true);
    QPlainTextEdit* sidesText = Add_Output({}, true);
    points_ = new tabulon(page);
    points_->setObjectName(QStringLiteral("grdPoints"));

    // The inner splitter starts at the size of the outer one's first pane.
    splitters_[3] = Make_Splitter(page, QStringLiteral("SplitPanel4"), {0, 0, 3500, 5300}, Splitter::Horizontal, 2893,
                                  kAxesCaption, QStringLiteral("Πλευρές Τετραγώνου"));
    splitters_[3]->setControl1(axesText);
    splitters_[3]->setControl2(sidesText);
    splitters_[2] = Make_Splitter(page, QStringLiteral("SplitPanel3"), {60, 60, 7100, 5600}, Splitter::Vertical, 3500,
                                  kAxesCaption, QStringLiteral("Κορυφές Οικοπέδων"));
    // The inner splitter, already holding the two text boxes, becomes the first pane of the outer
    // one, so the texts share the left side one above the other while the points table takes the
    // right side.
    splitters_[2]->setControl1(splitters_[3]);
    splitters_[2]->setControl2(points_);
}

void CityBlockWindow::Build_Completion_Tab()
{
    QWidget* page = tabs_->widget(2);
    Frame2_ = new QFrame(page);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    constexpr double kWidth = 6960;
    // The texts are stacked by the height they wrap to in the fonts of this desktop.
    double top = 120;
    // Sets the width first with height 0, because the wrapped height can be asked for only once
    // the width in pixels is known. It then applies that height and moves top below the control.
    // With top at 120, a text 600 twips high and a gap of 180, the next control starts at 900.
    const auto stack = [&top](QWidget* control, double left, double width, double gapAfter) {
        Place(control, {left, top, width, 0});
        const int height = control->hasHeightForWidth() ? control->heightForWidth(control->width())
                                                        : control->sizeHint().height();
        control->resize(control->width(), height);
        top += twips::fromPixels(height) + gapAfter;
    };
    stack(makeLabel(Frame2_, QStringLiteral("Label1"),
                    QStringLiteral("           Για να ολοκλήρωθεί η ζαρμέτη του οικοδομικού τετραγώνου θα πρέπει να "
                                   "υπολογιστούν οι συντεταγμένες των εσωτερικών σημείων του τετραγώνου, δηλαδή των "
                                   "σημείων που δεν βρίσκονται στις πλευρές του.")),
          120, kWidth - 240, 180);
    stack(makeLabel(Frame2_, QStringLiteral("Label2"),
                    QStringLiteral("           Τα σημεία αυτά αποτελούν τομές των εσωτερικών πλευρών των οικοπέδων "
                                   "και για τον υπολογισμό τους προτείνονται οι παρακάτω λύσεις :")),
          120, kWidth - 240, 240);
    auto* shape = new QFrame(Frame2_);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    const double shapeTop = top;
    top += 120;
    QFont description(QStringLiteral("Arial"));
    description.setPointSizeF(9);
    for (int i = 0; i < 3; ++i) {
        const Link& link = kLinks[i];
        auto* caption = new CaptionLabel(link.caption, Frame2_);
        caption->setObjectName(QStringLiteral("lblContinue(%1)").arg(i));
        mnΠεριβάλλον::Link_Label(*caption, mnΠεριβάλλον::kLinkOn);
        stack(caption, 420, twips::fromPixels(caption->sizeHint().width()), 30);
        connect(caption, &CaptionLabel::Click, this, [this, i] { lblContinue_Click(i); });
        links_[static_cast<std::size_t>(i)] = caption;
        QLabel* text = makeLabel(Frame2_, link.descriptionName, link.description);
        text->setFont(description);
        stack(text, 720, kWidth - 1080, 180);
    }
    // The box can be sized only now that top lies below the last description; shapeTop was noted
    // before the first link was stacked. Lowering it puts it behind the links and descriptions
    // that share its area.
    Place(shape, {240, shapeTop, kWidth - 480, top - shapeTop});
    shape->lower();
    Place(Frame2_, {120, 60, kWidth, top + 180});
}

// Gives the five grids their columns, colours and starting rows, then connects the edits and picks
// the first kind of data. The columns must exist before cmbAxon_Click runs, since that call
// rewrites headers and relabels the tables.
void CityBlockWindow::Set_Up_Tables()
{
    const GridOptions dataTable{.autoNewRow = false, .borderStyle = kDataBorder};
    Setup_Grid(symbols_, {{QStringLiteral("Αξονοδιαστ."), 80}, {QStringLiteral("Κορ.Τετρ."), 80}},
               {.autoNewRow = true, .borderStyle = kDataBorder});
    // The single row is the empty input row, not a corner. Relabel_Tables subtracts it, so the
    // axes and streets tables start with no rows.
    symbols_->setRows(1);
    Setup_Grid(axes_,
               {{QStringLiteral("Κωδ."), 50, 0, true}, {QStringLiteral("X"), 98, kNumeric},
                {QStringLiteral("Y"), 98, kNumeric}},
               dataTable);
    Setup_Grid(streets_,
               {{QStringLiteral("Δρόμος"), 50, 0, true}, {QStringLiteral("Πλάτος"), 60, kNumeric},
                {QStringLiteral("Αριθ.Σημείων"), 85, kNumeric}},
               dataTable);
    Setup_Grid(frontages_,
               {{QStringLiteral("Πλευρά"), 50, 0, true}, {QStringLiteral("S"), 60, kNumeric},
                {QStringLiteral("Διόρθ."), 64, 0, true}},
               dataTable);
    Setup_Grid(points_, {{QStringLiteral("Κωδ."), 50}, {QStringLiteral("X"), 98}, {QStringLiteral("Y"), 98}},
               {.autoNewRow = false, .borderStyle = kSolutionBorder});
    frontages_->setRows(0);
    points_->setRows(4);
    for (tabulon* grid : {axes_, points_}) {
        grid->setGridLineColor(kGreyLines);
        grid->setBackColorFixed(kGreyLines);
    }
    // These grids start disabled. The axes, streets and frontages are enabled once they gain rows,
    // by Relabel_Tables, Rebuild_Segments or Load_Sheet.
    for (tabulon* grid : {axes_, streets_, frontages_, points_})
        grid->setEnabled(false);
    // Texts in plain black rather than the system's text colours, which a disabled
    // grid greys: the solution grid only displays, and the tables waiting for rows
    // still show their headers.
    for (tabulon* grid : {symbols_, axes_, streets_, frontages_, points_}) {
        grid->setForeColor(kBlack);
        grid->setForeColorFixed(kBlack);
    }

    connect(symbols_, &tabulon::AfterEdit, this, [this](qint16&, qint16&, QString&) { Relabel_Tables(); });
    // Of the street columns only the point count changes how a side is divided; an edited width
    // leaves the frontage rows as they are.
    connect(streets_, &tabulon::AfterEdit, this, [this](qint16&, qint16& col, QString&) {
        if (col == 3)
            Rebuild_Segments();
    });

    // Setting the index does not raise activated, so the handler is called by hand to set the
    // headers, captions and kind_ for the first kind.
    cmbAxon_->setCurrentIndex(0);
    cmbAxon_Click(0);
    // The street table's width column is headed in the singular until the user picks
    // a kind of known data.
    streets_->setTextMatrix(0, 2, QStringLiteral("Πλάτος"));
    streets_->Refresh();
    // The completion page stays closed until Calculate reaches a solved block; a stopped
    // calculation or an erase closes it again.
    tabs_->setTabEnabled(2, false);
}

// ---- The linked tables -----------------------------------------------------------------

void CityBlockWindow::cmbAxon_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    // Needed when the call comes from Load_Sheet, where the combo box still shows the former kind.
    // After a choice by the user the index already matches.
    if (cmbAxon_->currentIndex() != index)
        cmbAxon_->setCurrentIndex(index);
    splitters_[0]->setLabel2_Caption(index == 0 ? kIntersectionsPane : kEquationsPane);
    symbols_->setColAllowEdit(1, true);
    symbols_->setTextMatrix(0, 1, QStringLiteral("Αξονοδιαστ."));
    symbols_->Refresh();
    streets_->setColAllowEdit(2, true);
    streets_->setTextMatrix(0, 2, QStringLiteral("Πλάτη"));
    streets_->Refresh();
    Set_Axis_Columns(index);
    // The labels of the axis table follow the kind just chosen.
    kind_ = static_cast<std::int16_t>(index);
    Relabel_Tables();
}

// Kind 0 has three columns (label, X, Y) and kind 1 has four (label, a, b, form). Setup_Grid
// defined three, so the fourth gets its width and numeric mask here, after setCols has created it.
// The kind comes in as an argument because cmbAxon_Click calls this before it updates kind_.
void CityBlockWindow::Set_Axis_Columns(int kind)
{
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*axes_);
    if (kind == 0) {
        axes_->setCols(3);
        axes_->setTextMatrix(0, 2, QStringLiteral("X"));
        axes_->setTextMatrix(0, 3, QStringLiteral("Y"));
    } else {
        axes_->setCols(4);
        axes_->setTextMatrix(0, 2, QStringLiteral("a"));
        axes_->setTextMatrix(0, 3, QStringLiteral("b"));
        axes_->setTextMatrix(0, 4, QStringLiteral("Τύπος (0/1)"));
        Fit_Column_To_Header(*axes_, 4);
        axes_->setColMask(4, kNumeric);
    }
    axes_->Refresh();
}

// Rebuilds the row counts and first columns of the axes and streets from the symbols. With four
// corners the symbols have 5 rows, so n is 4 and street 4 is labelled "V4 V1". An axes row carries
// one code, such as "S1", when intersections are known, and a pair, such as "S1 S2", when the row
// is an axis equation. The clamp keeps n at 0 if the symbols table has no rows.
void CityBlockWindow::Relabel_Tables()
{
    const qint32 n = std::max<qint32>(0, symbols_->Rows() - 1);
    const auto symbol = [this](qint32 row, qint32 col) { return cell(*symbols_, row, col); };
    // Row i joins the symbols of rows i and i + 1, the last closing back to the first.
    const auto pair = [&](qint32 row, qint32 col) {
        return symbol(row, col) + QLatin1Char(' ') + symbol(row == n ? 1 : row + 1, col);
    };
    {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*axes_);
        axes_->setRows(n);
        for (qint32 i = 1; i <= n; ++i)
            axes_->setTextMatrix(i, 1, kind_ == 0 ? symbol(i, 1) : pair(i, 1));
        if (axes_->Rows() > 0)
            axes_->setEnabled(true);
        axes_->Refresh();
    }
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*streets_);
    streets_->setRows(n);
    for (qint32 i = 1; i <= n; ++i)
        streets_->setTextMatrix(i, 1, pair(i, 2));
    if (streets_->Rows() > 0)
        streets_->setEnabled(true);
    streets_->Refresh();
}

// Lays out the frontage table from the point counts and carries over what was typed. It works in a
// fixed order: count the new segments, copy the old rows, build the names, rewrite the grid, and
// lastly store the new layout in segmentsPerSide_.
void CityBlockWindow::Rebuild_Segments()
{
    const qint32 n = axes_->Rows();
    std::vector<std::int32_t> segments;
    // The total is 64-bit because Point_Count can return up to 10⁹ for a side: three such sides
    // already exceed a 32-bit integer before the limit is checked.
    std::int64_t total = 0;
    for (qint32 i = 1; i <= n; ++i) {
        // A count that is not a whole number of at least 0 counts 0 here; "calc"
        // refuses it.
        const std::int32_t count = city_block::Point_Count(cellText(*streets_, i, 3)).value_or(0);
        // A side with some points inside it has one segment more than it has points. Counts 2, 0,
        // 1, 0 give segments 3, 1, 2, 1, and a total of 7 rows.
        segments.push_back(count + 1);
        total += static_cast<std::int64_t>(count) + 1;
    }
    if (total > tabulon::MaxCount) {
        Show_Message(kTooManySegments);
        return;
    }

    // The typed frontages and corrections, each found again by its side and segment
    // (or by its row, when the table was not built from counts known here).
    const qint32 oldRows = frontages_->Rows();
    std::int64_t oldTotal = 0;
    for (std::int32_t count : segmentsPerSide_)
        oldTotal += count;
    // The remembered layout is trusted only if it accounts for exactly the rows now in the table.
    // Otherwise, for example when no layout has been stored yet, the frontages are carried over by
    // row number.
    const bool bySegment = !segmentsPerSide_.empty() && oldTotal == oldRows;
    std::vector<std::array<QString, 2>> old(static_cast<std::size_t>(oldRows));
    for (qint32 r = 1; r <= oldRows; ++r)
        old[static_cast<std::size_t>(r - 1)] = {cell(*frontages_, r, 2), cell(*frontages_, r, 3)};
    std::vector<std::size_t> oldFirst;
    std::size_t first = 0;
    // Index in old of each side's first segment: a layout of 3, 1, 2, 1 gives 0, 3, 4, 6.
    for (std::int32_t count : segmentsPerSide_) {
        oldFirst.push_back(first);
        first += static_cast<std::size_t>(count);
    }
    // Finds the former frontage and correction of a segment, or empty texts when there was none.
    // If side 1 goes from 3 segments to 2, the layout 3, 1, 2, 1 becomes 2, 1, 2, 1: new row 3 is
    // the first segment of side 2 and takes old[3], its own value, where copying by row would have
    // given it old[2], the dropped third segment of side 1.
    const auto keptFor = [&](std::size_t side, std::size_t segment, std::size_t row) -> std::array<QString, 2> {
        if (!bySegment)
            return row < old.size() ? old[row] : std::array<QString, 2>{};
        if (side >= segmentsPerSide_.size() || segment >= static_cast<std::size_t>(segmentsPerSide_[side]))
            return {};
        return old[oldFirst[side] + segment];
    };

    // The names along the perimeter: each corner, then its side's running point
    // numbers; segment j joins names j and j + 1, the last closing to the first.
    QStringList names;
    // The point numbers run on around the whole block rather than restarting on each side. For
    // segments 3, 1, 2, 1 the names are V1, 1, 2, V2, V3, 3, V4.
    int number = 0;
    for (qint32 i = 1; i <= n; ++i) {
        names << cell(*symbols_, i, 2);
        for (std::int32_t p = 1; p < segments[static_cast<std::size_t>(i - 1)]; ++p)
            names << QString::number(++number);
    }
    // The cast cannot lose anything because the total was held to MaxCount above. Each side adds
    // one corner and its segments less one to the names, so there are exactly as many names as
    // rows.
    const auto rows = static_cast<qint32>(total);
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*frontages_);
    frontages_->setRows(rows);
    qint32 row = 1;
    for (std::size_t side = 0; side < segments.size(); ++side)
        for (std::size_t segment = 0; segment < static_cast<std::size_t>(segments[side]); ++segment, ++row) {
            const auto kept = keptFor(side, segment, static_cast<std::size_t>(row - 1));
            // Rows count from 1 and names from 0, so names[row - 1] starts the segment and
            // names[row] ends it. With 7 rows, row 3 reads "2 V2" and row 7 wraps to "V4 V1".
            frontages_->setTextMatrix(row, 1, names[row - 1] + QLatin1Char(' ') + names[row == rows ? 0 : row]);
            frontages_->setTextMatrix(row, 2, kept[0]);
            frontages_->setTextMatrix(row, 3, kept[1]);
        }
    Grid_Commands::ColorColumn(*frontages_, 3, CellColour{kCorrectionShade}, Messages());
    if (rows != 0)
        frontages_->setEnabled(true);
    frontages_->Refresh();
    // Stored last because keptFor reads the former layout through segmentsPerSide_ while the rows
    // are being written.
    segmentsPerSide_ = std::move(segments);
}

// ---- "calc" ------------------------------------------------------------------------------

void CityBlockWindow::Calculate()
{
    const city_block::Solution solution =
        city_block::Solve(readTables(kind_, *symbols_, *axes_, *streets_, *frontages_), Core_Context());
    // A refusal leaves the solution page, the kept lists and the corrections as they were, and
    // brings the user back to the data. The message is read without a test, so Solve must supply
    // one with this outcome.
    if (solution.outcome == city_block::Outcome::Refused) {
        tabs_->setCurrentIndex(0);
        Show_Message({solution.message->labels, solution.message->type, ""});
        return;
    }
    // Comes before the test for a stopped calculation because both remaining outcomes have
    // something to show.
    Show_Solution(solution);
    if (solution.outcome == city_block::Outcome::Stopped) {
        // What was computed stays shown, but there is no block to draw or complete.
        Clear_Result();
        tabs_->setTabEnabled(2, false);
        if (solution.message)
            Show_Message({solution.message->labels, solution.message->type, ""});
        return;
    }
    {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*frontages_);
        // Relies on the corrections having one entry for each frontage row, in the same order; a
        // shorter list would be read past its end.
        for (qint32 r = 1; r <= frontages_->Rows(); ++r)
            frontages_->setTextMatrix(r, 3, Q(solution.corrections[static_cast<std::size_t>(r - 1)]));
        frontages_->Refresh();
    }
    Accept_Result(solution.decimals);
    tabs_->setCurrentIndex(1);
    tabs_->setTabEnabled(2, true);
}

// Fills the solution page and keeps the intersections and corners as numbers. Draw_Solution takes
// its lines from these lists rather than from the data tables, which the user may edit after the
// calculation.
void CityBlockWindow::Show_Solution(const city_block::Solution& solution)
{
    txtOutput(0)->setPlainText(Q(solution.axesText));
    txtOutput(1)->setPlainText(Q(solution.sidesText));
    splitters_[2]->setLabel1_Caption(Q(solution.caption));
    intersections_ = solution.intersections;
    corners_ = solution.corners;
    mnΠεριβάλλον::Grid_Repaint_Batch batch(*points_);
    points_->Clear();
    // At least one row is kept, so a solution without points leaves a blank row; Draw_Solution
    // passes over it because its coordinates do not read as numbers.
    points_->setRows(std::max<qint32>(1, static_cast<qint32>(solution.points.size())));
    qint32 row = 1;
    for (const auto& point : solution.points) {
        for (qint32 col = 1; col <= 3; ++col)
            points_->setTextMatrix(row, col, Q(point[static_cast<std::size_t>(col - 1)]));
        ++row;
    }
    points_->Refresh();
}

// ---- "erase" -----------------------------------------------------------------------------

void CityBlockWindow::Erase_Window(bool)
{
    const int shown = cmbAxon_->currentIndex();
    {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*axes_);
        axes_->Clear();
        Set_Axis_Columns(shown);
        axes_->setRows(0);
    }
    symbols_->Clear();
    symbols_->setCols(2);
    symbols_->setRows(1);
    for (tabulon* grid : {streets_, frontages_}) {
        grid->Clear();
        grid->setCols(3);
        grid->setRows(0);
    }
    points_->Clear();
    points_->setRows(1);
    splitters_[2]->setLabel1_Caption(kAxesCaption);
    kind_ = static_cast<std::int16_t>(shown);
    tabs_->setCurrentIndex(0);
    tabs_->setTabEnabled(2, false);
    // The layout goes with the rows it described, and clearing the two lists leaves no lines to
    // draw.
    segmentsPerSide_.clear();
    intersections_.clear();
    corners_.clear();
}

// ---- The completion links ----------------------------------------------------------------

void CityBlockWindow::lblContinue_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    // This window goes to the workspace's top left corner, unless it is minimised or
    // maximised and cannot be moved; the new windows open beside it.
    const QMdiSubWindow* sub = subWindow();
    if (!sub || (!sub->isMinimized() && !sub->isMaximized()))
        Move_Window(this, 50, 100);
    // Measured after the move, since the new windows are placed 50 twips to the right of where
    // this one now stands.
    const TwipsRect here = Window_Rect(this);
    const double left = here.left + here.width + 50;
    const double top = here.top;
    // A window that could not be opened gives a null pointer and is left out, so the other one in
    // a pair still opens.
    const auto open = [this](const QString& name, double x, double y) {
        if (QWidget* window = Open_Window(name))
            Move_Window(window, x, y);
    };
    switch (index) {
    case 0:
        open(window_names::frmΟπισθοτομία, left, top);
        break;
    case 1:
        open(window_names::frmΣυνορθώσειςΟπισθ, left, top);
        break;
    default:
        // The third link needs two windows; the second is offset by 400 twips each way so that
        // both can be reached.
        open(window_names::frmΑναλυτική, left, top);
        open(window_names::frmΣημεία, left + 400, top + 400);
        break;
    }
}

// ---- Report sheet and drawing ----------------------------------------------------------------

bool CityBlockWindow::Toolbar_Key(const QString& key)
{
    if (key == QLatin1String("autocad"))
        Draw_Solution();
    else
        return false;
    return true;
}

// The cell positions form a contract with Load_Sheet: the kind in row 3, column 2; the symbols
// from row 6, column 1; the axes from row 6, column 5; then the streets and frontages side by side
// in the same two columns. A change here needs the same change there.
void CityBlockWindow::Save_Sheet()
{
    using namespace ΕντολέςEXCEL;
    Save_Report(ReportKind::Τετράγωνο, kSheetTitle, [this] {
        const auto caption = [](const QString& text) { return Item(text.toStdString()); };
        const Item empty = std::string();
        const Item lineBreak = kLineBreak;
        Excel().EXCEL_Write_Formatted(3, {std::string("Γνωστά Δεδομένα"), caption(cmbAxon_->currentText()), lineBreak});
        Excel().EXCEL_Write_Formatted(0, {caption(splitters_[0]->Label1_Caption()), empty, lineBreak});
        Excel().EXCEL_Write_Formatted(1, {std::string("Αξονοδιαστ."), std::string("Κορυφές Τετραγ.")});
        Excel().EXCEL_Select(4, 5);
        Excel().EXCEL_Write_Formatted(0, {caption(splitters_[0]->Label2_Caption()), empty, empty});
        Excel().EXCEL_Select(5, 5);
        Excel().EXCEL_Write_Formatted(1, {caption(axes_->TextMatrix(0, 1)), caption(axes_->TextMatrix(0, 2)),
                                  caption(axes_->TextMatrix(0, 3))});
        Excel().EXCEL_Select(6, 1);
        Excel().EXCEL_Write_Grid(*symbols_);
        Excel().EXCEL_Select(6, 5);
        Excel().EXCEL_Write_Grid(*axes_);
        // The second blocks begin below the longer of the first two.
        const auto M = static_cast<std::int32_t>(mthΜαθηματικά::Μέγιστο(
            std::vector<double>{static_cast<double>(symbols_->Rows()), static_cast<double>(axes_->Rows())}));
        Excel().EXCEL_Move_Down(M, 1);
        // R is the caption row of the second pair of tables, with headings in R + 1 and data from
        // R + 2. For four corners the symbols have 5 rows and the axes 4, so M is 5, R is 11 and
        // the data starts at row 13.
        const std::int32_t R = 6 + M;
        Excel().EXCEL_Write_Formatted(0, {caption(splitters_[1]->Label1_Caption()), empty, empty, lineBreak});
        Excel().EXCEL_Write_Formatted(1, {std::string("Δρόμος"), std::string("Πλάτος"), std::string("Αριθμ. Σημείων")});
        Excel().EXCEL_Select(R, 5);
        Excel().EXCEL_Write_Formatted(0, {caption(splitters_[1]->Label2_Caption()), empty});
        Excel().EXCEL_Select(R + 1, 5);
        Excel().EXCEL_Write_Formatted(1, {std::string("Πλευρά"), std::string("S")});
        Excel().EXCEL_Select(R + 2, 1);
        Excel().EXCEL_Write_Grid(*streets_);
        Excel().EXCEL_Select(R + 2, 5);
        Excel().EXCEL_Write_Grid(*frontages_);
    });
}

void CityBlockWindow::Load_Sheet()
{
    using namespace ΕντολέςEXCEL;
    Load_Report(ReportKind::Τετράγωνο, [this] {
        // The sheet names the kind it was saved with (B3): equations of axes need the
        // form column read too.
        const int saved = cmbAxon_->findText(Q(Value_Text(Excel().EXCEL_Read_Cell(3, 2))));
        // The kind is switched before the grids are read, because cmbAxon_Click sets the number of
        // axes columns and the kind_ tested below. A text that matches no item gives -1 and leaves
        // the current kind.
        if (saved >= 0 && saved != kind_)
            cmbAxon_Click(saved);
        Excel().EXCEL_Select(6, 1);
        Excel().EXCEL_Read_Grid(*symbols_, 2);
        Excel().EXCEL_Select(6, 5);
        Excel().EXCEL_Read_Grid(*axes_, kind_ == city_block::AxisEquations ? 4 : 3);
        // Here R is the first data row, R + 2 in Save_Sheet. The symbols' input row is subtracted
        // before comparing: with 5 symbol rows and 4 axes, the larger is 4 and R is 13, the row
        // where the data was written.
        const std::int32_t R = std::max(symbols_->Rows() - 1, axes_->Rows()) + 9;
        Excel().EXCEL_Select(R, 1);
        Excel().EXCEL_Read_Grid(*streets_, 3);
        Excel().EXCEL_Select(R, 5);
        Excel().EXCEL_Read_Grid(*frontages_, 2);
        frontages_->Refresh();
        Grid_Commands::ColorColumn(*frontages_, 3, CellColour{kCorrectionShade}, Messages());
        for (tabulon* grid : {axes_, streets_, frontages_})
            if (grid->Rows() > 0)
                grid->setEnabled(true);
        // The segments read belong to the sides by the counts read, when they agree.
        std::vector<std::int32_t> segments;
        std::int64_t total = 0;
        for (qint32 r = 1; r <= streets_->Rows(); ++r) {
            const std::int32_t count = city_block::Point_Count(cellText(*streets_, r, 3)).value_or(0);
            segments.push_back(count + 1);
            total += static_cast<std::int64_t>(count) + 1;
        }
        // Counts of 2, 0, 1, 0 call for 7 segments, so they are adopted only if 7 frontage rows
        // were read. Later edits of a count can then keep each frontage with its side.
        if (total == frontages_->Rows())
            segmentsPerSide_ = std::move(segments);
    });
}

void CityBlockWindow::Draw_Solution()
{
    if (!Λύθηκε())
        return;
    Draw_In_CAD([this] {
        // The lists of the last calculation, whatever rows the tables have gained since.
        const std::size_t n = std::min(intersections_.size(), corners_.size());
        // Adds two lines a turn, one for the axes and one for the block, and closes both outlines
        // through the remainder: with 4 corners, k = 3 joins the last to index 0. Empty lists skip
        // the loop, so the division by n is not reached.
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t next = (k + 1) % n;
            Acad().ACAD_Add_Line(intersections_[k], intersections_[next], kAxisColour);
            Acad().ACAD_Add_Line(corners_[k], corners_[next], kBlockColour);
        }
        // Returning here leaves the drawing step without placing points, as does the first point
        // that fails to be inserted below.
        if (!Acad().ACAD_Connect(false) || !Acad().ACAD_Create_Point_Block())
            return;
        for (qint32 r = 1; r <= points_->Rows(); ++r) {
            const auto X = number_text::Read_Number(cellText(*points_, r, 2));
            const auto Y = number_text::Read_Number(cellText(*points_, r, 3));
            if (X && Y && !Acad().ACAD_Insert_Point_Block({*X, *Y, cellText(*points_, r, 1)}))
                return;
        }
    });
}

// ---- Layout --------------------------------------------------------------------------------

bool CityBlockWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Lays out a page whenever its own size changes. An object that is not a page of the tabs
    // gives index -1 and is ignored, and the event is passed on in every case so that the page
    // still handles its resize.
    if (event->type() == QEvent::Resize && tabs_) {
        const int index = tabs_->indexOf(qobject_cast<QWidget*>(watched));
        if (index >= 0)
            Lay_Out_Tab(index);
    }
    return ComputationWindow::eventFilter(watched, event);
}

void CityBlockWindow::Lay_Out()
{
    if (!tabs_)
        return;
    // A minimised window is too small to lay out; arranging the controls to that size would
    // squeeze them for nothing.
    if (const QMdiSubWindow* sub = subWindow(); sub && sub->isMinimized())
        return;
    mnΠεριβάλλον::Place_Control(*tabs_, *this, 1);
    mnΠεριβάλλον::Place_Control(*tabs_, *this, 9, 10);
    Lay_Out_Tab(tabs_->currentIndex());
}

void CityBlockWindow::Lay_Out_Tab(int index)
{
    // A page that is not shown has no size of its own yet.
    QWidget* page = tabs_->widget(index);
    // An index without a page gives a null pointer, for instance when no tab is current, and ends
    // here too.
    if (!page || !page->isVisible())
        return;
    switch (index) {
    case 0: {
        mnΠεριβάλλον::Place_Control(*Frame1_, *page, 2);
        Splitter* first = splitters_[0];
        mnΠεριβάλλον::Place_Control(*first, *page, 1);
        // The two splitters share the height below the first one's top, with its left margin
        // repeated at the bottom. On a page 500 pixels high, with the first at x = 4 and y = 44,
        // each gets (500 - 44 - 4) / 2 = 226 and the second ends at 496. The lower bound of 0
        // covers a page too short for either.
        const int height = std::max(0, (page->height() - first->y() - first->x()) / 2);
        first->resize(first->width(), height);
        splitters_[1]->setGeometry(first->x(), first->y() + height, first->width(), height);
        break;
    }
    case 1:
        mnΠεριβάλλον::Place_Control(*splitters_[2], *page, 1);
        mnΠεριβάλλον::Place_Control(*splitters_[2], *page, 9, 50);
        break;
    default:
        mnΠεριβάλλον::Place_Control(*Frame2_, *page, 2);
        break;
    }
}
