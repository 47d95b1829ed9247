/*
 * Lays out a result panel for one adjusted point and drives the repeated fit that yields it.
 * Repeat_Adjustment runs rounds of the step and returns a fit or nothing; Show_Point_Result takes
 * a fit, stores the point in result_ and writes the two text boxes. The caption's hand-over and
 * Write_Result_Block read result_ later, at full precision. The statistics are kept nowhere but in
 * the text of the second box, so the report block has to be written while that box is filled.
 * Lay_Out sizes the panel first and then fits the body to it.
 */
#include "networks/point_adjustment_window.h"

#include "core/point_text.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_services.h"
#include "controls/common/twips.h"
#include "workbench/caption_label.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

using mthΣυνορθώσεις::PointFitResult;

constexpr qint16 kRightButton = 2;
// Frame2's height, in twips.
constexpr double kFrame2Height = 1035;

const WindowMessage kNoConvergence{"Το πρόβλημα δεν λύνεται !|"
                                   "Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία.",
                                   6};

// The box texts use "\n"; the point text's own line break is CR LF.
QString boxText(const std::string& text) { return QString::fromStdString(text).replace(QStringLiteral("\r\n"), "\n"); }

}  // namespace

PointAdjustmentWindow::PointAdjustmentWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent) :
    ComputationWindow(services, windowSpec, parent)
{
    // Not smaller than 5000 × 4000 twips, caption and borders included.
    setMinimumSize(twips::toPixels(5000 - 120), twips::toPixels(4000 - 420));

    frame2_ = new QWidget(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    // All figures are twips. With a client height of 4000 the frame starts at 4000 − 1035 − 10 =
    // 2955 and ends 10 above the bottom edge; 60 stay free on either side.
    Place(frame2_, {60, windowSpec.clientHeight - kFrame2Height - 10, windowSpec.clientWidth - 120, kFrame2Height});
    frame1_ = Add_Rule(QStringLiteral("Frame1"), {60, 30, windowSpec.clientWidth - 240, 60});
    frame1_->setParent(frame2_);

    // The order of these calls fixes the indexes used elsewhere: the first box becomes
    // txtOutput(0), the coordinates, and the second txtOutput(1), the statistics.
    CaptionLabel* caption = Add_Output_Label(QStringLiteral("Σημείο Μ  :"), {120, 255, 1020, 225});
    QPlainTextEdit* coordinates = Add_Output({1260, 165, 3000, 780});
    QPlainTextEdit* statistics = Add_Output({4380, 165, 3000, 780});
    // Qt hides a widget when its parent changes, so each control is shown again after the move;
    // the same holds for Frame1 below.
    for (QWidget* control : std::initializer_list<QWidget*>{caption, coordinates, statistics}) {
        control->setParent(frame2_);
        control->show();
    }
    frame1_->show();
    // The lambda reads result_ and the decimals when the mouse event comes, so it hands over the
    // point held at that moment, not the one held when the window was built.
    Add_Hand_Over(caption, HandOverEvent::MouseUp,
                  [this] { return PopUpValue{PopUpPointData{result_.X, result_.Y, Δεκαδικά()}}; });
}

std::optional<PointFitResult> PointAdjustmentWindow::Repeat_Adjustment(const mthΣυνορθώσεις::FitSteps::PointStep& step,
                                                                       const Observations& observations,
                                                                       PointRecord approximate,
                                                                       const WindowMessage& noSolution,
                                                                       const AskApproximation& ask)
{
    PointRecord start = approximate;
    // Each round is bounded; a further round starts only from a point the user gave.
    for (;;) {
        const auto run = mthΣυνορθώσεις::Repeat_Point_Step(step, observations.X, observations.Y,
                                                            observations.values, start, Core_Context());
        // Unsettled is the one end that leaves the switch and goes on to the question below. The
        // run's result is used for Settled alone.
        switch (run.end) {
        case adjustment::RepeatEnd::Settled:
            return run.result;
        case adjustment::RepeatEnd::NoSolution:
            Show_Message(noSolution);
            return std::nullopt;
        case adjustment::RepeatEnd::Failed:
            return std::nullopt;
        case adjustment::RepeatEnd::Unsettled:
            break;
        }
        // An omitted ask is an empty std::function and tests false, so such a caller gets one
        // round and then the message.
        if (!ask) {
            Show_Message(kNoConvergence);
            return std::nullopt;
        }
        const std::optional<PointRecord> fresh = ask();
        if (!fresh)
            return std::nullopt;
        // Just the coordinates are taken over; the other fields of the start point stay as the
        // caller passed them.
        start.X = fresh->X;
        start.Y = fresh->Y;
    }
}

void PointAdjustmentWindow::Show_Point_Result(const PointFitResult& result, std::int16_t decimals)
{
    Accept_Result(decimals);
    // The code "M" is set here and the coordinates are kept unrounded; the decimals affect only
    // the texts in the boxes.
    result_ = PointRecord{result.X, result.Y, "M"};
    txtOutput(0)->setPlainText(boxText(point_text::Point_To_Text(result_, static_cast<int>(decimals), true, true)));
    // The lines are parted by a plain "\n" because Write_Result_Block splits the box text at that
    // character to get its sheet lines.
    txtOutput(1)->setPlainText(QStringLiteral("σo² = ") + Number(result.sigma0Squared, decimals)
                               + QStringLiteral("\nσx = ") + Number(result.sigmaX, decimals)
                               + QStringLiteral("\nσy = ") + Number(result.sigmaY, decimals));
}

void PointAdjustmentWindow::Clear_Point_Result()
{
    txtOutput(0)->clear();
    txtOutput(1)->clear();
    // result_ is not reset, so Result_Point() goes on returning the last M after the boxes are
    // emptied.
    Clear_Result();
}

std::vector<double> PointAdjustmentWindow::Column_Numbers(tabulon& grid, std::int32_t column, std::int32_t count) const
{
    std::vector<double> numbers;
    // A value without a number still adds an entry, 0.0, so the entries keep step with the rows
    // and lists read from several columns stay aligned.
    for (const Value& value : mnΠεριβάλλον::Grid_Column(Messages(), grid, column, true, count))
        numbers.push_back(value.asNumber().value_or(0.0));
    return numbers;
}

void PointAdjustmentWindow::Write_Result_Block(int lineBreaks) const
{
    using namespace ΕντολέςEXCEL;
    Excel().EXCEL_Write_Formatted(2, {std::string(), std::string("X"), std::string("Y"), kLineBreak});
    Items point{std::string("M"), result_.X, result_.Y};
    // With lineBreaks 0 nothing is appended, and the first statistics line follows M directly.
    for (int i = 0; i < lineBreaks; ++i)
        point.emplace_back(kLineBreak);
    Excel().EXCEL_Write_Styled(0, point);
    for (const QString& line : txtOutput(1)->toPlainText().split(QLatin1Char('\n')))
        Excel().EXCEL_Write_Formatted(3, {S(line), kLineBreak});
}

void PointAdjustmentWindow::Attach_Point_Menu(tabulon& grid, std::function<void()> afterMenu)
{
    connect(&grid, &tabulon::MouseDown, this,
            [this, target = QPointer<tabulon>(&grid), afterMenu = std::move(afterMenu)](qint16& Button, qint16&,
                                                                                          float& X, float& Y) {
                if (Button != kRightButton || !target)
                    return;
                // Both pointers are tested after the menu closes, because a command chosen in it
                // can delete the window or the grid; afterMenu must not run on either once it is
                // gone.
                const QPointer<PointAdjustmentWindow> alive(this);
                const QPoint local(static_cast<int>(X), static_cast<int>(Y));
                services().showGridMenu(*target, target->viewport()->mapToGlobal(local));
                if (alive && target)
                    afterMenu();
            });
}

void PointAdjustmentWindow::Lay_Out()
{
    if (!frame2_)
        return;
    // Frame2 comes first because the rule, the boxes and the body are all measured from it.
    mnΠεριβάλλον::Place_Control(*frame2_, *this, 1);
    mnΠεριβάλλον::Place_Control(*frame2_, *this, 3, 10);
    mnΠεριβάλλον::Place_Control(*frame1_, *frame2_, 1);
    // The two result boxes share the width beside the caption, a caption's indent apart.
    const QWidget* caption = lblOutPut(0);
    QPlainTextEdit* coordinates = txtOutput(0);
    QPlainTextEdit* statistics = txtOutput(1);
    // The three indents lie before the caption, after it and between the boxes. With a frame 500
    // wide and a caption 68 wide at x = 8, each box gets (500 − 68 − 24) / 2 = 204; a frame too
    // narrow for this gives 0, not a negative width.
    const int boxWidth = std::max(0, (frame2_->width() - caption->width() - 3 * caption->x()) / 2);
    coordinates->resize(boxWidth, coordinates->height());
    statistics->setGeometry(coordinates->x() + boxWidth + caption->x(), statistics->y(), boxWidth,
                            statistics->height());
    if (body_) {
        mnΠεριβάλλον::Place_Control(*body_, *frame2_, 7, 10);
        mnΠεριβάλλον::Place_Control(*body_, *this, 1);
    }
}
