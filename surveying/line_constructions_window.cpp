/*
 * Computes the a and b of a line from one of seven constructions. A table row says for each which
 * boxes hold points and whether a known line, an angle or a distance is wanted; a click on an
 * option copies the row into members and recasts the boxes to match. The calculation follows the
 * same members, so it reads just the boxes laid out for the current construction, and keeps the
 * finished line in line_ for the output text and the hand-over. Layout and reading must therefore
 * agree on which box holds what.
 */
#include "surveying/line_constructions_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/lines.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <vector>

namespace {

using analytic_controls::Picture;

struct ConstructionSpec {
    const char* text;
    // Where the points stand: 0 no point, 1 box 0, 2 boxes 0 and 1, 3 box 3.
    std::int16_t layout;
    bool withLine;
    bool withAngle;
    bool withDistance;
    Picture picture;
};

// The position of a row is at once the id of its option button and the construction that Calculate
// switches on, so rows cannot be reordered on their own. The last one puts its point in box 3
// because the angle takes box 0 and the known line boxes 1 and 2.
const ConstructionSpec kConstructions[] = {
    {"που διέρχεται από 2 ΣΗΜΕΙΑ", 2, false, false, false, Picture::ThroughTwoPoints},
    {"που διέρχεται από ΣΗΜΕΙΟ και σχηματίζει ΓΩΝΙΑ θ με τον ΑΞΟΝΑ Χ", 1, false, true, false, Picture::AngleToXAxis},
    {"που διέρχεται ΣΗΜΕΙΟ και έχει ΓΩΝΙΑ ΔΙΕΥΘΥΝΣΗΣ G", 1, false, true, false, Picture::Bearing},
    {"που διέρχεται από ΣΗΜΕΙΟ και είναι ΠΑΡΑΛΛΗΛΗ σε γνωστή ΕΥΘΕΙΑ", 1, true, false, false,
     Picture::ParallelThroughPoint},
    {"που είναι ΠΑΡΑΛΛΗΛΗ σε γνωστή ΕΥΘΕΙΑ και απέχει ΑΠΟΣΤΑΣΗ d", 0, true, false, true, Picture::ParallelAtDistance},
    {"που διέρχεται από ΣΗΜΕΙΟ και είναι ΚΑΘΕΤΗ σε γνωστή ΕΥΘΕΙΑ", 1, true, false, false,
     Picture::PerpendicularThroughPoint},
    {"που διέρχεται από ΣΗΜΕΙΟ και σχηματίζει ΓΩΝΙΑ θ με γνωστή ΕΥΘΕΙΑ", 3, true, true, false, Picture::AngleToLine},
};
// Has to equal the number of rows above: it bounds the loop that makes the buttons and the index
// check in optLine_Click.
constexpr int kConstructionCount = 7;

// The items of the combo of the parallel at a distance.
enum ParallelItem { Higher = 0, Lower = 1 };

const QString kAngleTooltip = QStringLiteral("π.χ. 24.4220");
const QString kSlopeTooltip = QStringLiteral("π.χ. 1.877654");
const QString kConstantTooltip = QStringLiteral("π.χ. -541.84");
const QString kDistanceTooltip = QStringLiteral("π.χ. 10");

const std::string kAngleLabels = "Προσοχή στη γωνία θ !!!|";
const WindowMessage kLineMessage{"Λάθος στην εξίσωση της ευθείας !|Συμπληρώστε σωστά τις παραμέτρους α και β.", 5};
const WindowMessage kDistanceMessage{"Προσοχή στην απόσταση d !!!|", 6};
const WindowMessage kNoLine{"Δεν προκύπτει ευθεία !|Οι τιμές που δώσατε είναι εκτός των ορίων του υπολογισμού.", 5};

// The rows of boxes 0, 1 and 3 (and the combo), in twips.
constexpr double kRowTop[] = {3780, 4200, 4620};
constexpr double kRowHeight = 300;
constexpr double kBoxLeft = 1560;
constexpr double kBoxWidth = 3000;

}  // namespace

LineConstructionsWindow::LineConstructionsWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΑναλυτική, QStringLiteral("Υπολογισμός Ευθειών"),
                         QStringLiteral("Manual\\Manual_Lines.htm"), 8000, 5700},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
    Add_Label(QStringLiteral("Label1"), QStringLiteral("Εξίσωση ευθείας ..."), {120, 600, 2400, 225});
    options_ = new QButtonGroup(this);
    for (int i = 0; i < kConstructionCount; ++i) {
        // The last option starts at 840 + 6 · 390 = 3180 and ends at 3555, just above the rule at
        // 3600; an eighth would need everything below moved.
        const double top = 840 + i * 390;
        QRadioButton* option = analytic_controls::Make_Option(this, i, kConstructions[i].picture, options_);
        Place(option, {360, top, 840, 375});
        CaptionLabel* text = Add_Label(QStringLiteral("Line_Label(%1)").arg(i),
                                       QString::fromUtf8(kConstructions[i].text), {1260, top + 75, 6600, 225});
        analytic_controls::Choose_On_Click(text, option);
    }
    connect(options_, &QButtonGroup::idClicked, this, &LineConstructionsWindow::optLine_Click);
    Add_Rule(QStringLiteral("Frame1"), {60, 3600, 7880, 120});

    // Boxes 0 to 3; box 2 stands inside the known line's equation, without a caption.
    Line_Input_[0] = Add_Label(QStringLiteral("Line_Input(0)"), {}, {120, kRowTop[0] + 45, 1400, 225});
    // The order of the four Add_Input calls gives the boxes their numbers, so a box inserted
    // between them would shift the later ones.
    Add_Input(Entry::Coordinates, {kBoxLeft, kRowTop[0], kBoxWidth, kRowHeight});
    Line_Input_[1] = Add_Label(QStringLiteral("Line_Input(1)"), {}, {120, kRowTop[1] + 45, 1400, 225});
    Add_Input(Entry::Coordinates, {kBoxLeft, kRowTop[1], kBoxWidth, kRowHeight});
    Add_Input(Entry::Numeric, {4050, kRowTop[1], 1740, kRowHeight}, kConstantTooltip);
    Line_Input_[3] = Add_Label(QStringLiteral("Line_Input(3)"), QStringLiteral("Σημείο 1 :"),
                               {120, kRowTop[2] + 45, 1400, 225});
    Add_Input(Entry::Coordinates, {kBoxLeft, kRowTop[2], kBoxWidth, kRowHeight}, kPointTooltip);
    for (int i = 0; i < 4; ++i)
        advLine(i)->setObjectName(QStringLiteral("advLine(%1)").arg(i));

    // This label stands where box 1 begins when the box is used alone; in an equation Place_Box1
    // moves the box to 1560 + 360 = 1920 to make room for it.
    form_.lblLine_y = Add_Label(QStringLiteral("lblLine_y"), QStringLiteral("y ="), {kBoxLeft, kRowTop[1] + 45, 360, 225});
    form_.lblLine_x = Add_Label(QStringLiteral("lblLine_x"), QStringLiteral("x +"), {3690, kRowTop[1] + 45, 360, 225});
    form_.cmdLine = new QPushButton(analytic_controls::kFormAx, this);
    form_.cmdLine->setObjectName(QStringLiteral("cmdLine"));
    // Without focus the button stays out of the Tab order, and a click on it leaves the cursor in
    // the box being typed.
    form_.cmdLine->setFocusPolicy(Qt::NoFocus);
    Place(form_.cmdLine, {5850, kRowTop[1], 480, kRowHeight});
    connect(form_.cmdLine, &QPushButton::clicked, this, [this] { cmdLine_Click(); });

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Line_combo"));
    combo_->addItems({QStringLiteral("Η νέα ευθεία θα είναι ψηλότερα"), QStringLiteral("Η νέα ευθεία θα είναι χαμηλότερα")});
    // Shares the row of box 3. The two are not shown together: the combo belongs to the parallel
    // at a distance, which has no point, and box 3 to the angle with a known line.
    Place(combo_, {kBoxLeft, kRowTop[2], 3600, 315});
    Add_Rule(QStringLiteral("Frame2"), {60, 5040, 7880, 120});

    CaptionLabel* caption = Add_Output_Label(QStringLiteral("Ευθεία   :"), {120, 5265, 1400, 225});
    caption->setObjectName(QStringLiteral("lblLineOutPut"));
    Add_Output({kBoxLeft, 5220, 6320, 300})->setObjectName(QStringLiteral("txtLineOutput"));
    Add_Hand_Over(caption, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpLineData{line_.a, line_.b, line_.Kind, Δεκαδικά()}}; });

    optLine_Click(ThroughTwoPoints);
}

QRadioButton* LineConstructionsWindow::optLine(int index) const
{
    return qobject_cast<QRadioButton*>(options_->button(index));
}

// ---- Constructions --------------------------------------------------------------------------

void LineConstructionsWindow::optLine_Click(int index)
{
    if (index < 0 || index >= kConstructionCount)
        return;
    // Hidden for every choice and shown again only for the parallel at a distance, where it also
    // goes back to its first item.
    combo_->hide();
    construction_ = static_cast<std::int16_t>(index);
    if (QRadioButton* option = optLine(index))
        option->setChecked(true);
    const ConstructionSpec& construction = kConstructions[index];
    layout_ = construction.layout;
    withLine_ = construction.withLine;
    withAngle_ = construction.withAngle;
    withDistance_ = construction.withDistance;
    if (construction_ == ParallelAtDistance) {
        combo_->show();
        combo_->setCurrentIndex(Higher);
    }

    if (layout_ == PointInBox0 || layout_ == PointsInBoxes0And1)
        Set_Box(0, QStringLiteral("Σημείο 1 :"), Entry::Coordinates, kPointTooltip);
    if (layout_ == PointsInBoxes0And1)
        Set_Box(1, QStringLiteral("Σημείο 2 :"), Entry::Coordinates, kPointTooltip);
    advLine(3)->setVisible(layout_ == PointInBox3);
    Line_Input_[3]->setVisible(layout_ == PointInBox3);
    // With a point in box 0 the angle goes to box 1; otherwise box 0 is free for it. Calculate
    // repeats this choice and has to change along with it.
    if (withAngle_)
        Set_Box(layout_ == PointInBox0 ? 1 : 0, QStringLiteral("Γωνία θ :"), Entry::Numeric, kAngleTooltip);
    // Cannot collide with the angle: a construction with both has its point in box 3, so the angle
    // is in box 0.
    if (withLine_)
        Set_Box(1, QStringLiteral("Ευθεία :"), Entry::Numeric, kSlopeTooltip);
    advLine(2)->setVisible(withLine_);
    form_.Set_Visible(withLine_);
    Place_Box1(withLine_);
    if (withDistance_)
        Set_Box(0, QStringLiteral("Απόσταση d :"), Entry::Numeric, kDistanceTooltip);
}

// For boxes 0, 1 and 3 only, as box 2 has no caption to write to.
void LineConstructionsWindow::Set_Box(int index, const QString& caption, Entry type, const QString& tooltip)
{
    Line_Input_[index]->setText(caption);
    MorvexBox* box = advLine(index);
    box->setEnter_Type(static_cast<int>(type));
    box->setToolTipText(tooltip);
}

void LineConstructionsWindow::Place_Box1(bool inEquation)
{
    if (inEquation)
        Place(advLine(1), {1920, kRowTop[1], 1740, kRowHeight});
    else
        Place(advLine(1), {kBoxLeft, kRowTop[1], kBoxWidth, kRowHeight});
}

std::int32_t LineConstructionsWindow::Parallel_Side(const LineRecord& known) const
{
    // The core shifts b up for side 1 and down for side 0. For y = a·x + b the larger
    // b is the higher line, which the first item asks for; for x = a·y + b the items
    // name no direction and keep their order.
    const bool first = combo_->currentIndex() == Higher;
    // For the line y = 5, so a = 0 and b = 5, and d = 10, the first item gives side 1 and the line
    // y = 15; the second gives side 0 and y = -5.
    if (known.Kind == 0)
        return first ? 1 : 0;
    return first ? 0 : 1;
}

// ---- "calc" -----------------------------------------------------------------------------------

void LineConstructionsWindow::Calculate()
{
    // Points, angle, known line, distance: in this order each is read and checked.
    std::vector<PointRecord> points;
    if (layout_ != NoPoint) {
        const auto read = layout_ == PointsInBoxes0And1 ? Parse_Points({advLine(0), advLine(1)})
                          : layout_ == PointInBox0      ? Parse_Points({advLine(0)})
                                                        : Parse_Points({advLine(3)});
        if (!read)
            return;
        points = *read;
    }
    double θ = 0;
    if (withAngle_) {
        const bool inBox1 = layout_ == PointInBox0;
        const auto angle = Read_Numbers({advLine(inBox1 ? 1 : 0)}, {kAngleLabels, inBox1 ? 7 : 6});
        if (!angle)
            return;
        θ = angle->front();
    }
    LineRecord known;
    if (withLine_) {
        const auto ab = Read_Numbers({advLine(1), advLine(2)}, kLineMessage);
        if (!ab)
            return;
        known = LineRecord{(*ab)[0], (*ab)[1], form_.Kind()};
    }
    double d = 0;
    if (withDistance_) {
        const auto distance = Read_Numbers({advLine(0)}, kDistanceMessage);
        if (!distance)
            return;
        d = distance->front();
    }
    // Comes after the last box has been read, so a mistyped angle or distance is reported before
    // any points are picked. It also has to precede the count of decimals, which uses the picked
    // coordinates.
    if (!Resolve_CAD_Points(points))
        return;

    // The decimals of the coordinates, the constant b and the distance, as values
    // (typed trailing zeros do not count); not of the angle or the slope.
    std::vector<double> counted;
    for (const PointRecord& point : points) {
        counted.push_back(point.X);
        counted.push_back(point.Y);
    }
    if (withLine_)
        counted.push_back(known.b);
    if (withDistance_)
        counted.push_back(d);
    const std::int16_t decimals = Output_Decimals(counted, false);

    using namespace mthΓεωμετρία;
    LineRecord line;
    // The table decides which inputs exist: two points for ThroughTwoPoints, none for
    // ParallelAtDistance, which must not index the empty list, and one for the others.
    switch (construction_) {
    case ThroughTwoPoints: line = Ευθεία_Δύο_Σημείων(points[0], points[1], Core_Context()); break;
    case AngleToXAxis: line = ΕντολέςAPI::Line_From_Azimuth(points[0], θ, Core_Context()); break;
    case Bearing: line = ΕντολέςAPI::Normal_Line_From_Azimuth(points[0], θ, Core_Context()); break;
    case ParallelThroughPoint: line = Παράλληλη_Από_Σημείο(known, points[0]); break;
    case ParallelAtDistance: line = Παράλληλη_Σε_Απόσταση(known, d, Parallel_Side(known)); break;
    case PerpendicularThroughPoint: line = Κάθετη_Από_Σημείο(known, points[0]); break;
    default: line = Ευθεία_Υπό_Γωνία(known, points[0], θ, Core_Context()); break;
    }
    // Infinities and NaN pass through floating-point arithmetic without an error, so they are
    // caught here. The check stands before line_ is written, and a failed calculation leaves the
    // last good line in place.
    if (!std::isfinite(line.a) || !std::isfinite(line.b)) {
        Show_Message(kNoLine);
        return;
    }
    line_ = line;
    Accept_Result(decimals);
    txtOutput(0)->setPlainText(Q(Εξίσωση_Ευθείας(line_, decimals, Core_Context())));
}
