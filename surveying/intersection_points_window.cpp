/*
 * Finds the common points of two shapes, each a line or a circle, typed into two rows of two
 * boxes. Choosing a case gives the same four boxes new captions, entry types and tooltips, so a
 * box that holds a slope in one case holds a centre in another. The calculation reads the rows
 * into records, has coded centres picked, calls the core for the case and only then writes points_
 * and the text. The hand-over captions read points_ when used, which is why a change of case or of
 * a line's form drops the shown result.
 */
#include "surveying/intersection_points_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/fundamentals.h"
#include "core/intersections.h"
#include "core/point_text.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace {

using analytic_controls::Picture;

// Must stay above the two line messages: they join it into their text while the globals of this
// file are initialised, which happens in the order of definition.
const std::string kLineForms = "\r\nax : y = ax + b\r\nay : x = ay +b";
const WindowMessage kLine1Message{"Δεν συμπληρώσατε σωστά την Ευθεία 1.|Δώστε τα στοιχεία της ευθείας a και b "
                                  "και τον τύπο της ευθείας." + kLineForms,
                                  5, ""};
const WindowMessage kLine2Message{"Δεν συμπληρώσατε σωστά την Ευθεία 2.|Δώστε τα στοιχεία της ευθείας a και b "
                                  "και τον τύπο της ευθείας." + kLineForms,
                                  5, ""};
const WindowMessage kRadius1Message{"Συμπληρώστε την ακτίνα R του Κύκλου 1.", 6, ""};
const WindowMessage kRadius2Message{"Συμπληρώστε την ακτίνα R του Κύκλου 2.", 6, ""};

// No common point: the title that every case shares and why.
const std::string kNoCommonPoint = "Δεν υπάρχει κοινό σημείο !|";
const WindowMessage kParallelLines{kNoCommonPoint + "Οι δύο ευθείες είναι παράλληλες ή ταυτίζονται.", 5, ""};
const WindowMessage kLineMissesCircle{
    kNoCommonPoint + "Η ευθεία απέχει από το κέντρο του κύκλου απόσταση μεγαλύτερη από την ακτίνα του.", 5, ""};
const WindowMessage kCirclesApart{kNoCommonPoint + "Η απόσταση μεταξή των κέντρων των κύκλων είναι μεγαλύτερη "
                                                   "από το άθροισμα των ακτίνων τους.",
                                  5, ""};
const WindowMessage kCircleInsideCircle{kNoCommonPoint + "Ο ένας κύκλος βρίσκεται μέσα στον άλλο.", 5, ""};
const WindowMessage kConcentricCircles{kNoCommonPoint + "Οι κύκλοι είναι ομόκεντροι.", 5, ""};

const WindowMessage kLineTouchesCircle{"Υπάρχει μόνο ένα κοινό σημείο ! Η ευθεία εφάπτεται στον κύκλο.", 5, ""};
const WindowMessage kCirclesTouch{"Υπάρχει μόνο ένα κοινό σημείο ! Οι κύκλοι εφάπτονται.", 5, ""};

const QString kSlopeTooltip = QStringLiteral("π.χ. 1.877654");
const QString kConstantTooltip = QStringLiteral("π.χ. -541.84");
const QString kRadiusTooltip = QStringLiteral("π.χ. 12.43");

// The rows of the two groups, in twips.
constexpr double kGroupTop[2] = {2130, 2550};
constexpr double kRowHeight = 300;

// Why two circles without a common point have none, by the distance of their centres.
const WindowMessage& circlesWithoutCommonPoint(const PointRecord& first, const PointRecord& second, double R1,
                                               double R2, const CoreContext& context)
{
    // Called only after the circles gave no points, so the distance just has to tell the reasons
    // apart. With radii 10 and 3, a distance of 4 is within the sum 13 and means one circle inside
    // the other, while 15 is beyond it and means apart.
    const auto distance = mthΤοπογραφία::Β_Θεμελιώδες(first, second, mthΤοπογραφία::DistanceOnly, context).distance;
    // Tested before the sum of the radii, since a distance of 0 passes that test too and would be
    // reported as one circle inside the other.
    if (distance && *distance == 0.0)
        return kConcentricCircles;
    if (distance && *distance <= std::fabs(R1) + std::fabs(R2))
        return kCircleInsideCircle;
    return kCirclesApart;
}

}  // namespace

// Creates the boxes row by row, because advLine finds them by number: row 0 has boxes 0 and 1, row
// 1 has 2 and 3. The row captions are left empty here and are filled by the layout of the first
// case.
IntersectionPointsWindow::IntersectionPointsWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΣημεία, QStringLiteral("Υπολογισμός Σημείων"),
                         QStringLiteral("Manual\\Manual_Points.htm"), 6000, 3750},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
    Add_Label(QStringLiteral("Label1"), QStringLiteral("Σημείο ..."), {120, 600, 2000, 225});
    options_ = new QButtonGroup(this);
    const Picture pictures[] = {Picture::TwoLines, Picture::LineAndCircle, Picture::TwoCircles};
    const QString texts[] = {QStringLiteral("τομής 2 ευθειών"), QStringLiteral("τομής ευθείας - κύκλου  (2 σημεία)"),
                             QStringLiteral("τομής 2 κύκλων   (2 σημεία)")};
    for (int i = 0; i < 3; ++i) {
        const double top = 840 + i * 390;
        QRadioButton* option = analytic_controls::Make_Option(this, i, pictures[i], options_);
        Place(option, {360, top, 840, 375});
        CaptionLabel* text = Add_Label(QStringLiteral("Line_Label(%1)").arg(i), texts[i], {1260, top + 75, 4500, 225});
        analytic_controls::Choose_On_Click(text, option);
    }
    // idClicked comes from clicks and not from setChecked, so optLine_Click can check the button
    // itself without being called again.
    connect(options_, &QButtonGroup::idClicked, this, &IntersectionPointsWindow::optLine_Click);
    Add_Rule(QStringLiteral("Frame1"), {60, 1980, 5880, 120});

    for (int g = 0; g < 2; ++g) {
        const double top = kGroupTop[g];
        Group& group = groups_[static_cast<std::size_t>(g)];
        group.Line_Input = Add_Label(QStringLiteral("Line_Input(%1)").arg(g), {}, {120, top + 45, 1140, 225});
        group.form.lblLine_y = Add_Label(QStringLiteral("lblLine_y(%1)").arg(g), {}, {1290, top + 45, 360, 225});
        Add_Input(Entry::Numeric, {1650, top, 1740, kRowHeight})->setObjectName(QStringLiteral("advLine(%1)").arg(2 * g));
        group.form.lblLine_x = Add_Label(QStringLiteral("lblLine_x(%1)").arg(g), {}, {3450, top + 45, 360, 225});
        Add_Input(Entry::Numeric, {3810, top, 1500, kRowHeight})
            ->setObjectName(QStringLiteral("advLine(%1)").arg(2 * g + 1));
        auto* button = new QPushButton(analytic_controls::kFormAx, this);
        button->setObjectName(QStringLiteral("cmdLine(%1)").arg(g));
        button->setFocusPolicy(Qt::NoFocus);
        Place(button, {5400, top, 480, kRowHeight});
        connect(button, &QPushButton::clicked, this, [this, g] { cmdLine_Click(g); });
        group.form.cmdLine = button;
    }
    Add_Rule(QStringLiteral("Frame2"), {60, 2910, 5880, 120});

    CaptionLabel* first = Add_Output_Label(QStringLiteral("Σημείο 1   :"), {120, 3105, 1140, 225});
    CaptionLabel* second = Add_Output_Label(QStringLiteral("Σημείο 2   :"), {120, 3345, 1140, 225});
    Add_Output({1290, 3060, 4590, 540})->setObjectName(QStringLiteral("txtOutput"));
    // The point is built when the caption is used, not here, so it carries the coordinates and
    // decimals of the latest result.
    Add_Hand_Over(first, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpPointData{points_[0].X, points_[0].Y, Δεκαδικά()}}; });
    Add_Hand_Over(second, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpPointData{points_[1].X, points_[1].Y, Δεκαδικά()}}; });

    // Has to come last: it writes to the captions, boxes and form buttons of both rows and hides
    // the second output caption, all of which must exist by now.
    optLine_Click(TwoLines);
}

QRadioButton* IntersectionPointsWindow::optLine(int index) const
{
    return qobject_cast<QRadioButton*>(options_->button(index));
}

QPushButton* IntersectionPointsWindow::cmdLine(int group) const
{
    return group == 0 || group == 1 ? groups_[static_cast<std::size_t>(group)].form.cmdLine : nullptr;
}

// ---- Cases and forms ------------------------------------------------------------------

void IntersectionPointsWindow::optLine_Click(int index)
{
    if (index < TwoLines || index > TwoCircles)
        return;
    // Compared while case_ still holds the old case. Going from two circles to two lines, for
    // instance, removes a text with two points that the new case cannot have.
    if (index != case_)
        Drop_Result();
    case_ = static_cast<std::int16_t>(index);
    if (QRadioButton* option = optLine(index))
        option->setChecked(true);
    switch (case_) {
    case TwoLines:
        Lay_Out_Line(0, QStringLiteral("Ευθεία 1    :"));
        Lay_Out_Line(1, QStringLiteral("Ευθεία 2    :"));
        break;
    case LineAndCircle:
        Lay_Out_Line(0, QStringLiteral("Ευθεία 1    :"));
        Lay_Out_Circle(1, QStringLiteral("Κύκλος 2    :"));
        break;
    default:
        Lay_Out_Circle(0, QStringLiteral("Κύκλος 1    :"));
        Lay_Out_Circle(1, QStringLiteral("Κύκλος 2    :"));
        break;
    }
    // Two lines meet in one point, so their case offers no caption for a second.
    lblOutPut(1)->setVisible(case_ != TwoLines);
}

void IntersectionPointsWindow::cmdLine_Click(int group)
{
    // The same a and b mean another line in the other form: a = 2, b = 1 is y = 2x + 1 and then x
    // = 2y + 1, so the old points no longer fit the boxes.
    if (group == 0 || group == 1) {
        groups_[static_cast<std::size_t>(group)].form.Switch();
        Drop_Result();
    }
}

void IntersectionPointsWindow::Drop_Result()
{
    if (!Λύθηκε())
        return;
    Clear_Result();
    txtOutput(0)->clear();
}

// Undoes what Lay_Out_Circle changes in the row: entry types, codes, tooltips and the hidden form
// button. A setting added to one of the two needs its counterpart in the other, or it stays behind
// when the case changes.
void IntersectionPointsWindow::Lay_Out_Line(int g, const QString& caption)
{
    Group& group = groups_[static_cast<std::size_t>(g)];
    group.Line_Input->setText(caption);
    group.form.Set_Kind(0);
    MorvexBox* a = advLine(2 * g);
    a->setEnter_Type(static_cast<int>(Entry::Numeric));
    a->setAllow_Codes(false);
    a->setToolTipText(kSlopeTooltip);
    MorvexBox* b = advLine(2 * g + 1);
    b->setEnter_Type(static_cast<int>(Entry::Numeric));
    b->setAllow_Codes(false);
    b->setToolTipText(kConstantTooltip);
    group.form.cmdLine->show();
}

void IntersectionPointsWindow::Lay_Out_Circle(int g, const QString& caption)
{
    Group& group = groups_[static_cast<std::size_t>(g)];
    group.Line_Input->setText(caption);
    group.form.lblLine_y->setText(QStringLiteral("K :"));
    MorvexBox* centre = advLine(2 * g);
    centre->setEnter_Type(static_cast<int>(Entry::Coordinates));
    // Only the centre may be a point code; the radius, like the two numbers of a line, has to be
    // typed as a number.
    centre->setAllow_Codes(true);
    centre->setToolTipText(kPointTooltip);
    group.form.lblLine_x->setText(QStringLiteral("R :"));
    MorvexBox* radius = advLine(2 * g + 1);
    radius->setEnter_Type(static_cast<int>(Entry::Numeric));
    radius->setAllow_Codes(false);
    radius->setToolTipText(kRadiusTooltip);
    group.form.cmdLine->hide();
}

// ---- "calc" ---------------------------------------------------------------------------

std::optional<LineRecord> IntersectionPointsWindow::Read_Line(int g, const WindowMessage& whenNotNumber)
{
    const auto numbers = Read_Numbers({advLine(2 * g), advLine(2 * g + 1)}, whenNotNumber);
    if (!numbers)
        return std::nullopt;
    // The form is taken from the button's state, as the numbers alone do not tell which of the two
    // equations they belong to.
    return LineRecord{(*numbers)[0], (*numbers)[1], groups_[static_cast<std::size_t>(g)].form.Kind()};
}

std::optional<IntersectionPointsWindow::Circle> IntersectionPointsWindow::Read_Circle(
    int g, const WindowMessage& whenNoRadius, bool firstPointRead)
{
    const MorvexBox* centreBox = advLine(2 * g);
    // The flag follows the order of reading, not the number of the circle: circle 2 is read first
    // and passes true, circle 1 passes false so that a code noted for circle 2 is kept.
    auto centre = firstPointRead ? Parse_Points({centreBox}) : Parse_More_Points({centreBox});
    if (!centre)
        return std::nullopt;
    const auto radius = Read_Numbers({advLine(2 * g + 1)}, whenNoRadius);
    if (!radius)
        return std::nullopt;
    return Circle{centre->front(), radius->front()};
}

int IntersectionPointsWindow::Typed_Decimals() const
{
    // The boxes in use but the slopes: the constants of the lines, the centres and radii
    // of the circles. A box counts its decimals as typed, trailing zeros included, and
    // a box holding a point code none.
    std::vector<int> boxes{1, 3};
    if (case_ != TwoLines)
        boxes.push_back(2);
    if (case_ == TwoCircles)
        boxes.push_back(0);
    // For two lines with the constants 12.50 and -541.8 the counts are 2 and 1, and the point gets
    // 2 decimals.
    int decimals = 0;
    for (int box : boxes)
        decimals = std::max<int>(decimals, advLine(box)->Accuracy());
    return decimals;
}

// A step that fails ends the calculation at once, and points_ is written only after the last of
// them has succeeded.
void IntersectionPointsWindow::Calculate()
{
    std::optional<LineRecord> first, second;
    if (case_ == TwoLines || case_ == LineAndCircle) {
        first = Read_Line(0, kLine1Message);
        if (!first)
            return;
    }
    if (case_ == TwoLines) {
        second = Read_Line(1, kLine2Message);
        if (!second)
            return;
    }
    // Circle 2 before circle 1, each centre before its radius; the centres' "&" codes
    // are picked together once every box has been read.
    std::vector<PointRecord> centres;
    double R1 = 0, R2 = 0;
    if (case_ != TwoLines) {
        const auto circle = Read_Circle(1, kRadius2Message, true);
        if (!circle)
            return;
        centres.push_back(circle->centre);
        R2 = circle->R;
    }
    if (case_ == TwoCircles) {
        const auto circle = Read_Circle(0, kRadius1Message, false);
        if (!circle)
            return;
        centres.push_back(circle->centre);
        R1 = circle->R;
    }
    const int decimals = Typed_Decimals();
    // The centres are still in the order in which their codes were noted, circle 2 first;
    // reordering them before this call would give the picks to the wrong circles. With two lines
    // the list is empty.
    if (!Resolve_CAD_Points(centres))
        return;

    const auto found = Intersect(first, second, centres, R1, R2);
    if (!found)
        return;
    // Two lines are left out because Intersect returns their one point twice, which would pass for
    // touching.
    if (case_ != TwoLines) {
        // One point, the touching point twice: said, and shown on both lines.
        const PointRecord& p = (*found)[0];
        const PointRecord& q = (*found)[1];
        // Two decimals finer than the result, so points that merely look equal in the output are
        // not called one. With 2 decimals, 10.001 and 10.004 still differ at 4 decimals, while
        // 10.00001 and 10.00004 agree.
        const int check = decimals + 2;
        if (Number(p.X, check) == Number(q.X, check) && Number(p.Y, check) == Number(q.Y, check)) {
            // The message runs its own event loop, where the window may be closed.
            const QPointer<IntersectionPointsWindow> alive(this);
            Show_Message(case_ == LineAndCircle ? kLineTouchesCircle : kCirclesTouch);
            if (!alive)
                return;
        }
    }
    points_[0] = (*found)[0];
    if (case_ != TwoLines)
        points_[1] = (*found)[1];
    Accept_Result(static_cast<std::int16_t>(decimals));
    Show_Points(static_cast<std::int16_t>(decimals));
}

// Relies on Calculate having filled what the case needs: both lines for two lines, the first line
// and one centre for a line and a circle, two centres for two circles. Nothing is checked again
// before it is used.
std::optional<PointPair> IntersectionPointsWindow::Intersect(const std::optional<LineRecord>& first,
                                                             const std::optional<LineRecord>& second,
                                                             const std::vector<PointRecord>& centres, double R1,
                                                             double R2)
{
    using namespace mthΓεωμετρία;
    if (case_ == TwoLines) {
        const PointResult point = Τομή_Ευθειών(*first, *second);
        if (!point) {
            Show_Message(kParallelLines);
            return std::nullopt;
        }
        // The single point fills both places so that the cases share one return type; Calculate
        // stores only the first.
        return PointPair{*point, *point};
    }
    if (case_ == LineAndCircle) {
        const PointPairResult points = Τομή_Ευθείας_Κύκλου(*first, centres[0], R2);
        if (!points)
            Show_Message(kLineMissesCircle);
        return points;
    }
    // centres: circle 2's, then circle 1's.
    const PointPairResult points = Τομή_Κύκλων(centres[1], centres[0], R1, R2, Core_Context());
    if (!points)
        Show_Message(circlesWithoutCommonPoint(centres[1], centres[0], R1, R2, Core_Context()));
    return points;
}

void IntersectionPointsWindow::Show_Points(std::int16_t decimals)
{
    QString text = Q(point_text::Point_To_Text(points_[0], decimals, false, false));
    // After two lines points_[1] may be unset or left from another case, so it is read only for
    // the cases that fill it.
    if (case_ != TwoLines) {
        text += QLatin1Char('\n') + Q(point_text::Point_To_Text(points_[1], decimals, false, false));
        lblOutPut(1)->show();
    }
    txtOutput(0)->setPlainText(text);
}
