/*
 * Builds the tools window's input row and turns what is typed there into a line, a point or a
 * circle. The start methods set up captions, boxes and mode_ for their kind of drawing, and
 * cmdOk_Click picks the drawing method by mode_. For lines, the caption of cmdLineFormat_ is
 * itself the record of the chosen form: cmdLineFormat_Click advances it and drawLine reads it.
 * Lines and points go on to the result-menu handlers, circles straight to the CAD commands.
 * Because layOutInputRow measures the texts, it has to run after they change.
 */
#include "exchange/cad/tools/cad_tools_window.h"

#include "controls/common/control_units.h"
#include "controls/textbox/morvexbox.h"
#include "core/lines.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tools/cad_tools_notice.h"
#include "exchange/results/result_menus.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

using cad_tools::tellUser;
using control_units::placeInTwips;

namespace {

// Window heights in twips with the input row shown and hidden, and the part of them
// that the caption and the borders take.
constexpr int kClientWidthTwips = 5475;  // the instruction line's width
// The boxes end at 1305 + 285 = 1590 twips, exactly the client height left by 1980 - 390. Hidden,
// the client height is 1590 - 390 = 1200, which ends above the boxes' top at 1305.
constexpr int kRowShownTwips = 1980;
constexpr int kRowHiddenTwips = 1590;
constexpr int kFrameTwips = 390;
// The slope is multiplied by a coordinate, so a small error in it grows: 0.000000005 too much at x
// = 500000 shifts y by 0.0025.
constexpr int kLineSlopeDecimals = 8;
// The input row's designed places: the caption, the first label and box, the second
// label and box (the boxes by their left and right edges).
constexpr int kRowCaptionLeftTwips = 90;
constexpr int kLabel1LeftTwips = 870;
constexpr int kBox1LeftTwips = 1140;
constexpr int kBox1RightTwips = 3045;
constexpr int kLabel2LeftTwips = 3090;
constexpr int kBox2LeftTwips = 3360;
constexpr int kBox2RightTwips = 5025;

const QString kNumberExampleA = QStringLiteral("π.χ. 1.877654");
const QString kNumberExampleB = QStringLiteral("π.χ. -541.84");
const QString kPointExample = QStringLiteral("π.χ. 32.4345,65.234 ή  #43 ή &76");

// A typed point, or nothing after a message. An "&" code would come back without
// coordinates (and be drawn at the origin): this window is already in the drawing, so
// it refuses the code.
std::optional<PointRecord> readPoint(const MorvexBox& box, const CoreContext& context)
{
    const point_text::PointReading reading = point_text::Parse_Point(box.Text().toStdString(), true, context);
    if (reading.missing())
        return std::nullopt;
    if (reading.toPick()) {
        tellUser(context.sink, "Εδώ δώστε συντεταγμένες (π.χ. 34.213,65.322) ή κωδικό σημείου του Excel (π.χ. #54). "
                 "Για σημείο του σχεδίου χρησιμοποιήστε τη Λήψη Ιδιοτήτων.");
        return std::nullopt;
    }
    return reading.point;
}

// Tests the text and not Number(), whose plain value cannot tell an empty box from a typed 0.
bool holdsNumber(const MorvexBox& box)
{
    return number_text::Read_Number(box.Text().toStdString()).has_value();
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

}  // namespace

// Has to run before Εμφάνιση_Πεδίων, which uses these widgets without null checks. The tops and
// heights given here stay, because layOutInputRow changes only left edges and widths.
void CadToolsWindow::buildInputRow()
{
    lblCommandLine_ = makeLabel(this, "lblCommandLine", QString());
    lblCommandLine_->setWordWrap(true);
    lblCommandLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeInTwips(lblCommandLine_, 0, 495, 5475, 750);
    Label3_ = makeLabel(this, "Label3", QStringLiteral("Ευθεία :"));
    placeInTwips(Label3_, kRowCaptionLeftTwips, 1335, 705, 195);
    Label1_ = makeLabel(this, "Label1", QStringLiteral("y = "));
    placeInTwips(Label1_, kLabel1LeftTwips, 1335, 255, 195);
    Label2_ = makeLabel(this, "Label2", QStringLiteral("x + "));
    placeInTwips(Label2_, kLabel2LeftTwips, 1335, 255, 195);
    Morvex1_ = new MorvexBox(this);
    Morvex1_->setObjectName(QStringLiteral("Morvex1"));
    Morvex1_->setAppearance(0);
    Morvex1_->setText(QString());
    placeInTwips(Morvex1_, kBox1LeftTwips, 1305, kBox1RightTwips - kBox1LeftTwips, 285);
    Morvex2_ = new MorvexBox(this);
    Morvex2_->setObjectName(QStringLiteral("Morvex2"));
    Morvex2_->setAppearance(0);
    Morvex2_->setText(QString());
    placeInTwips(Morvex2_, kBox2LeftTwips, 1305, kBox2RightTwips - kBox2LeftTwips, 285);
    cmdLineFormat_ = new QPushButton(QStringLiteral("ax"), this);
    cmdLineFormat_->setObjectName(QStringLiteral("cmdLineFormat"));
    placeInTwips(cmdLineFormat_, 5085, 1305, 330, 285);
    cmdOk_ = new QPushButton(QStringLiteral("&Σχεδίαση"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    placeInTwips(cmdOk_, 3780, 945, 1635, 285);
    connect(cmdLineFormat_, &QPushButton::clicked, this, &CadToolsWindow::cmdLineFormat_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &CadToolsWindow::cmdOk_Click);
    // Pressing the labels drags the window as its caption would.
    for (QLabel* label : {lblCommandLine_, Label1_, Label2_, Label3_})
        label->installEventFilter(this);
}

void CadToolsWindow::setHeightInTwips(int heightTwips)
{
    setFixedSize(twips::toPixels(kClientWidthTwips), twips::toPixels(heightTwips - kFrameTwips));
}

// Works on the full set of controls, so it also brings back those that showPointRow hid. The
// instruction label is not in the list, and mode_ is left as it was.
void CadToolsWindow::Εμφάνιση_Πεδίων(bool Hide)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label3_, Label1_, Morvex1_, Label2_, Morvex2_,
                                                      cmdLineFormat_, cmdOk_})
        w->setVisible(!Hide);
    setHeightInTwips(Hide ? kRowHiddenTwips : kRowShownTwips);
}

void CadToolsWindow::startLineMode()
{
    Εμφάνιση_Πεδίων(false);
    setRowCaption(QStringLiteral("Ευθεία :"));
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε τα στοιχεία της ευθείας (εξίσωση, αρχή-τέλος με συντεταγμένες ή κωδικούς σημείων (#32, #2) - με "
        "ανοιχτό φύλλο του Excel που περιέχει σημεία)"));
    // Circle mode forbids negatives in this box for the radius, but a line's constant term may be
    // below zero, such as -541.84.
    Morvex2_->setNegatives(true);
    // Starting from "Σ" and running the switch once lands on "ax", so the labels, entry types and
    // tooltips are set in one place.
    cmdLineFormat_->setText(QStringLiteral("Σ"));
    cmdLineFormat_Click();
    mode_ = LineMode;
}

// Reduces the row to its caption and first box. The draw button is left as it was, so
// startPointMode has to show it itself.
void CadToolsWindow::showPointRow(int heightTwips)
{
    setHeightInTwips(heightTwips);
    setRowCaption(QStringLiteral("Σημείο :"));
    Label3_->setVisible(true);
    Label1_->setVisible(false);
    Label2_->setVisible(false);
    Morvex2_->setVisible(false);
    Morvex1_->setVisible(true);
    // In this row, type 2 goes with a box that takes a point and type 1 with a box that takes a
    // single number.
    Morvex1_->setEnter_Type(2);
}

void CadToolsWindow::startPointMode()
{
    showPointRow(kRowShownTwips);
    cmdOk_->setVisible(true);
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε συντεταγμένες σημείου (π.χ. 34.213,65.322) ή κωδικό σημείου (π.χ. #54) αν υπάρχει ανοιχτό φύλλο "
        "Excel με σημεία"));
    mode_ = PointMode;
}

void CadToolsWindow::setRowCaption(const QString& text)
{
    Label3_->setText(text);
    layOutInputRow();
}

// Measures the current texts, of hidden labels too. Example in pixels: a label placed at 60 with a
// text 20 wide ends at 80, so with a gap of 5 the next box may start at 85. If its designed edges
// are 76 and 203, it moves to 85 and shrinks from 127 to 118.
void CadToolsWindow::layOutInputRow()
{
    // From left to right each text takes its own width and the next control starts a
    // blank after it, never left of its designed place; the boxes keep their right
    // edges, so a wider text narrows the box after it rather than slipping under it.
    const int gap = fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 1;
    const auto placeText = [](QLabel* label, int designLeft, int after) {
        label->setGeometry(std::max(designLeft, after), label->y(), label->sizeHint().width(), label->height());
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the first
        // free one.
        return label->geometry().right() + 1;
    };
    const auto placeBox = [](QWidget* box, int designLeft, int designRight, int after) {
        const int left = std::max(designLeft, after);
        // A text that reaches past the box's right edge would give a negative width; the box gets
        // 0 instead.
        box->setGeometry(left, box->y(), std::max(designRight - left, 0), box->height());
    };
    int next = placeText(Label3_, twips::toPixels(kRowCaptionLeftTwips), 0) + gap;
    next = placeText(Label1_, twips::toPixels(kLabel1LeftTwips), next) + gap;
    placeBox(Morvex1_, twips::toPixels(kBox1LeftTwips), twips::toPixels(kBox1RightTwips), next);
    next = placeText(Label2_, twips::toPixels(kLabel2LeftTwips), Morvex1_->geometry().right() + 1 + gap) + gap;
    placeBox(Morvex2_, twips::toPixels(kBox2LeftTwips), twips::toPixels(kBox2RightTwips), next);
}

void CadToolsWindow::startCircleMode()
{
    setHeightInTwips(kRowShownTwips);
    setRowCaption(QStringLiteral("Κύκλος :"));
    Label1_->setText(QStringLiteral("Κ :"));
    Label2_->setText(QStringLiteral("R :"));
    // setRowCaption has already laid the row out, but with the previous labels, so the new texts
    // need a second pass.
    layOutInputRow();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3_, Label1_, Label2_, Morvex1_, Morvex2_, cmdOk_})
        w->setVisible(true);
    Morvex1_->setEnter_Type(2);
    Morvex2_->setEnter_Type(1);
    Morvex2_->setNegatives(false);
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε συντεταγμένες του κέντρου (π.χ. 34.213,65.322) ή κωδικό σημείου (π.χ. #54) αν υπάρχει ανοιχτό "
        "φύλλο Excel με σημεία και την ακτίνα R"));
    mode_ = CircleMode;
}

// The current caption picks the branch, and the branch writes the next caption with its labels.
// Going from "ax" to "ay" keeps the typed numbers, so 2 and 3 entered for y = 2·x + 3 then stand
// for x = 2·y + 3.
void CadToolsWindow::cmdLineFormat_Click()
{
    const QString format = cmdLineFormat_->text();
    if (format == QStringLiteral("Σ")) {
        cmdLineFormat_->setText(QStringLiteral("ax"));
        Label1_->setText(QStringLiteral("y ="));
        Label2_->setText(QStringLiteral("x +"));
        Morvex1_->setEnter_Type(1);
        Morvex2_->setEnter_Type(1);
        Morvex2_->setVisible(true);
        Morvex1_->setToolTipText(kNumberExampleA);
        Morvex2_->setToolTipText(kNumberExampleB);
    } else if (format == QStringLiteral("ax")) {
        cmdLineFormat_->setText(QStringLiteral("ay"));
        Label1_->setText(QStringLiteral("x ="));
        Label2_->setText(QStringLiteral("y +"));
    } else if (format == QStringLiteral("ay")) {
        cmdLineFormat_->setText(QStringLiteral("Σ"));
        Label1_->setText(QStringLiteral("Σ1"));
        Label2_->setText(QStringLiteral("Σ2"));
        Morvex1_->setEnter_Type(2);
        Morvex2_->setEnter_Type(2);
        Morvex1_->setToolTipText(kPointExample);
        Morvex2_->setToolTipText(kPointExample);
    }
    layOutInputRow();
}

// The drawing methods' results are dropped: after a failure the row keeps its text, so the user
// can correct it and press again.
void CadToolsWindow::cmdOk_Click()
{
    switch (mode_) {
    case LineMode: drawLine(); break;
    case PointMode: markPoint(); break;
    case CircleMode: drawCircle(); break;
    case NoMode: break;
    }
    raiseAfterCommand();
}

// Returns false without drawing when a box cannot be read. Kind is 0 for y = a·x + b and 1 for x =
// a·y + b; the second form can state a vertical line, for example x = 0·y + 5.
bool CadToolsWindow::drawLine()
{
    const QString format = cmdLineFormat_->text();
    LineRecord line;
    if (format == QStringLiteral("ax") || format == QStringLiteral("ay")) {
        // An empty box would draw y = 0·x + 0: both must hold a number.
        if (!holdsNumber(*Morvex1_) || !holdsNumber(*Morvex2_)) {
            tellUser(documents_.acad.messages(), "Δώστε αριθμό και στα δύο πεδία της εξίσωσης.");
            return false;
        }
        line = LineRecord{Morvex1_->Number(), Morvex2_->Number(), format == QStringLiteral("ax") ? 0 : 1};
    } else if (format == QStringLiteral("Σ")) {
        const auto first = readPoint(*Morvex1_, readingContext());
        if (!first)
            return false;
        // Read only once the first box has given a point, so two bad boxes do not bring two
        // messages.
        const auto second = readPoint(*Morvex2_, readingContext());
        if (!second)
            return false;
        line = mthΓεωμετρία::Ευθεία_Δύο_Σημείων(*first, *second, readingContext());
    } else {
        return false;
    }
    // The larger accuracy of the two boxes goes with the line: 2 and 5 give 5.
    const auto decimals = std::max(Morvex1_->Accuracy(), Morvex2_->Accuracy());
    result_menus::mnuLine_Click(documents_, PopUpLineData{line.a, line.b, line.Kind, decimals}, 1);
    return true;
}

bool CadToolsWindow::markPoint()
{
    const auto point = readPoint(*Morvex1_, readingContext());
    if (!point)
        return false;
    result_menus::mnuPoint_Place_Click(documents_, PopUpPointData{point->X, point->Y, Morvex1_->Accuracy()}, 1);
    return true;
}

bool CadToolsWindow::drawCircle()
{
    const auto centre = readPoint(*Morvex1_, readingContext());
    if (!centre)
        return false;
    const auto radius = number_text::Read_Number(Morvex2_->Text().toStdString());
    // The negated comparison refuses a NaN as well, which a test for radius <= 0 would let
    // through.
    if (!radius || !(*radius > 0)) {
        tellUser(documents_.acad.messages(), "Η ακτίνα του κύκλου πρέπει να είναι θετικός αριθμός.");
        return false;
    }
    // attachedDrawing gives nullptr when the user declines to open a drawing, and the && then
    // keeps ACAD_Add_Circle from running.
    return attachedDrawing() && documents_.acad.ACAD_Add_Circle(*centre, *radius, std::int16_t{0}) != nullptr;
}

// Switches the form before filling the boxes, so the labels already match the line's Kind when its
// numbers appear.
void CadToolsWindow::showLineRow(const LineRecord& line)
{
    Εμφάνιση_Πεδίων(false);
    setRowCaption(QStringLiteral("Ευθεία :"));
    Morvex2_->setNegatives(true);
    // The switch from "Σ" gives y = a·x + b, from "ax" x = a·y + b.
    cmdLineFormat_->setText(line.Kind == 0 ? QStringLiteral("Σ") : QStringLiteral("ax"));
    cmdLineFormat_Click();
    // The constant term is measured like a coordinate, so the program's own number of decimals
    // serves for it, unlike the slope.
    const int decimals = documents_.acad.settings().Ακρίβεια;
    Morvex1_->setText(QString::fromStdString(number_text::Number_To_Text(line.a, kLineSlopeDecimals)));
    Morvex2_->setText(QString::fromStdString(number_text::Number_To_Text(line.b, decimals)));
}

void CadToolsWindow::showFoundPoint(const PointRecord& point)
{
    showPointRow(kRowShownTwips);
    cmdLineFormat_->setVisible(false);
    const int decimals = documents_.acad.settings().Ακρίβεια;
    // The comma gives the form in which a point is typed: 34.213 and 65.322 at 3 decimals become
    // 34.213,65.322.
    Morvex1_->setText(QString::fromStdString(number_text::Number_To_Text(point.X, decimals) + ","
                                             + number_text::Number_To_Text(point.Y, decimals)));
}
