/*
 * Runs a small calculator whose history is a plain list of texts made of expression, equals sign
 * and result. Keys reach it through an event filter on the expression field: Enter evaluates and
 * appends to the list, the arrows move the list's selection, and Recall cuts the expression back
 * out of the selected text. The window starts at a fixed closed size with the history and the
 * table of operations hidden; Expand enlarges it once, and a surrounding workspace frame is
 * resized to match.
 */
#include "shell/calculator_window.h"

#include "controls/common/twips.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "shell/expression_evaluator.h"
#include "shell/glyph_icons.h"
#include "workbench/window_names.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kEquationPlaceholder = QStringLiteral("[ Πράξη ]");
const QString kOutputPlaceholder = QStringLiteral("= [ Αποτέλεσμα ]");
const QString kRefusal = QStringLiteral("Δεν συντάξατε σωστά την πράξη.");
constexpr int kErrorType = 7;

// The starting history of every calculator. Each entry is true: cos(0) is 1.
const QStringList kStartingHistory{QStringLiteral("(5+2) =7"), QStringLiteral("cos(0) =1"),
                                   QStringLiteral("log(100) =4.6052")};

// Inner sizes in twips: closed, and with the history shown.
constexpr double kClosedWidth = 2820, kClosedHeight = 732;
// The closed size ends just short of the hidden part: the history starts at x 2835 against a width
// of 2820, the white panel at y 750 against a height of 732. Opened, 6930 leaves room for the
// list's right edge at 2835 + 4065 = 6900.
constexpr double kOpenWidth = 6930, kOpenHeight = 2070;

// The design colours, given as BGR numbers (0x00FFFF00, 0x00C0FFFF, 0x00C00000), as RGB.
const QColor kOutputBack(0x00, 0xFF, 0xFF);
const QColor kHistoryBack(0xFF, 0xFF, 0xC0);
const QColor kLinkBlue(0x00, 0x00, 0xC0);

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

frmCalculator::frmCalculator(const messages::MessageSink& sink, QWidget* parent)
    : QWidget(parent)
    , sink_(sink)
    , txtEquation_(new QLineEdit(this))
    , txtOutPut_(new QLineEdit(this))
    , optExpand_(new QToolButton(this))
    , list_(new QListWidget(this))
{
    setObjectName(window_names::frmCalculator);
    setWindowTitle(QStringLiteral("Πράξεις"));
    buildControls();
    setFixedSize(twips::toPixels(kClosedWidth, kClosedHeight));
    list_->addItems(kStartingHistory);
    list_->setCurrentRow(0);
    setFocusProxy(txtEquation_);
}

void frmCalculator::buildControls()
{
    txtEquation_->setObjectName(QStringLiteral("txtEquation"));
    txtEquation_->setText(kEquationPlaceholder);
    txtEquation_->setToolTip(QStringLiteral("Δώστε μια πράξη. π.χ. (3+54)*21"));
    txtEquation_->setMaxLength(static_cast<int>(expression_evaluator::kMaxLength));
    txtEquation_->setGeometry(twips::toPixels(90, 45, 2670, 330));
    txtEquation_->installEventFilter(this);

    txtOutPut_->setObjectName(QStringLiteral("txtOutPut"));
    txtOutPut_->setText(kOutputPlaceholder);
    txtOutPut_->setReadOnly(true);
    txtOutPut_->setFocusPolicy(Qt::ClickFocus);
    setBackground(txtOutPut_, QPalette::Base, kOutputBack);
    txtOutPut_->setGeometry(twips::toPixels(90, 405, 2220, 285));

    optExpand_->setObjectName(QStringLiteral("optExpand"));
    optExpand_->setToolTip(QStringLiteral("Κάντε κλικ για να εμφανιστεί η μνήμη"));
    optExpand_->setIcon(glyph_icons::glyphIcon(QStringLiteral("»"), 16));
    optExpand_->setCheckable(true);
    optExpand_->setFocusPolicy(Qt::NoFocus);
    setBackground(optExpand_, QPalette::Button, Qt::white);
    optExpand_->setGeometry(twips::toPixels(2385, 405, 375, 285));
    connect(optExpand_, &QToolButton::toggled, this, [this](bool pressed) {
        if (pressed) {
            Expand();
            return;
        }
        // An option button: a second click keeps it pressed.
        const QSignalBlocker quiet(optExpand_);
        optExpand_->setChecked(true);
    });

    list_->setObjectName(QStringLiteral("List"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    setBackground(list_, QPalette::Base, kHistoryBack);
    list_->setGeometry(twips::toPixels(2835, 45, 4065, 1944));
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the clicks.
    list_->viewport()->installEventFilter(this);

    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Label2"));
    setBackground(panel, QPalette::Window, Qt::white);
    panel->setGeometry(twips::toPixels(45, 750, 2760, 1275));

    auto* heading = new QLabel(QStringLiteral("Πράξεις που υποστηρίζονται :"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    QPalette headingColours = heading->palette();
    headingColours.setColor(QPalette::WindowText, kLinkBlue);
    heading->setPalette(headingColours);
    heading->move(twips::toPixels(135), twips::toPixels(855));
    // The heading stays left of the history: where the desktop font is wider than the
    // design's, it is drawn a little smaller rather than run under the list.
    const int room = list_->x() - heading->x() - 2;
    // Needs the list's geometry set above. At most eight half-point steps are taken, so a 10 point
    // font goes no lower than 6 even if the text is still too wide.
    for (int step = 0; step < 8 && heading->sizeHint().width() > room; ++step) {
        underlined.setPointSizeF(underlined.pointSizeF() - 0.5);
        heading->setFont(underlined);
    }
    heading->adjustSize();

    auto* operations = new QLabel(QStringLiteral("+    -    *    /\n"
                                                 "sin(x)  cos(x)  tan(x)  atn(x)\n"
                                                 "sqr(x)  log(x)\n"
                                                 "x^y"),
                                  this);
    operations->setObjectName(QStringLiteral("Text1"));
    QFont small = operations->font();
    small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
    operations->setFont(small);
    operations->setEnabled(false);
    operations->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    operations->setGeometry(twips::toPixels(180, 1125, 2490, 825));

    // What lies outside the closed window appears when it opens (Expand).
    expandedPart_ = {list_, panel, heading, operations};
    // Children not hidden explicitly would show with the window, and Tab could reach the history
    // while it lies outside the closed size.
    for (QWidget* widget : expandedPart_)
        widget->hide();
}

bool frmCalculator::event(QEvent* event)
{
    // Put into a workspace frame: the frame takes the calculator's fixed size.
    if (event->type() == QEvent::ParentChange)
        fitWorkspaceFrame();
    return QWidget::event(event);
}

void frmCalculator::fitWorkspaceFrame()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        return;
    // Changing window flags hides a visible widget, so they are set only before the frame is
    // shown; a later call from Expand just resizes it.
    if (!frame->isVisible())
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The frame's contents margins hold its border and title bar.
    const QMargins margins = frame->contentsMargins();
    // A 200 by 50 calculator with margins of 4 left, 24 top, 4 right and 4 bottom gets a frame of
    // 208 by 78.
    frame->setFixedSize(size().grownBy(margins));
}

bool frmCalculator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEquation_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return handleEquationKey(static_cast<QKeyEvent*>(event)->key());
        case QEvent::FocusIn:
            txtEquation_->selectAll();
            // A mouse press that gave the focus would place the caret after this.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, txtEquation_, &QLineEdit::selectAll);
            break;
        case QEvent::MouseButtonDblClick:
            txtEquation_->selectAll();
            // Swallowed, since the line edit would otherwise select just the word under the
            // pointer.
            return true;
        default:
            break;
        }
    } else if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The press has already made the clicked entry current, which is what Recall reads; a
        // release on the empty area below the entries recalls nothing.
        if (list_->indexAt(at).isValid())
            Recall();
    }
    return QWidget::eventFilter(watched, event);
}

bool frmCalculator::handleEquationKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Evaluate();
        return true;
    case Qt::Key_Escape:
        clearEquation();
        return true;
    case Qt::Key_Up:
        moveHistorySelection(-1);
        return true;
    case Qt::Key_Down:
        moveHistorySelection(+1);
        return true;
    default:
        return false;
    }
}

void frmCalculator::clearEquation()
{
    txtEquation_->clear();
    txtOutPut_->setText(kOutputPlaceholder);
}

void frmCalculator::Evaluate()
{
    const QString expression = txtEquation_->text();
    const auto value = expression_evaluator::Evaluate(expression.toStdString());
    // A refused expression leaves the field, the last result and the history as they were, so it
    // can be corrected in place.
    if (!value) {
        sink_.Show_Assistant("", kRefusal.toStdString(), kErrorType);
        return;
    }
    txtOutPut_->setText(QStringLiteral(" = ")
                        + QString::fromStdString(number_text::Number_To_Text(*value, number_text::kUnrounded)));
    txtOutPut_->setCursorPosition(0);  // a result longer than the box shows its leading digits
    // Reads the result just written to the output field: for 5+2 and the result text " = 7" the
    // entry is "5+2 = 7", and the field then becomes (5+2), ready for *3.
    appendHistory(expression + txtOutPut_->text());
    // The next expression can continue this one.
    txtEquation_->setText(QLatin1Char('(') + expression + QLatin1Char(')'));
    txtEquation_->setCursorPosition(static_cast<int>(txtEquation_->text().size()));
}

void frmCalculator::appendHistory(const QString& entry)
{
    // takeItem hands the item over to the caller, hence the delete. With 30 entries the oldest
    // goes, 29 stay and the new one makes 30 again.
    while (list_->count() >= kHistorySize)
        delete list_->takeItem(0);
    list_->addItem(entry);
    // Selecting the new entry makes the next Up step to the one before it.
    list_->setCurrentRow(list_->count() - 1);
}

void frmCalculator::moveHistorySelection(int step)
{
    if (list_->count() == 0)
        return;
    // The empty list was turned away above because clamp needs its upper bound, count - 1, to be
    // at least 0. At row 0 Up stays there and recalls that entry again.
    const int row = std::clamp(list_->currentRow() + step, 0, list_->count() - 1);
    list_->setCurrentRow(row);
    Recall();
}

void frmCalculator::Recall()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    // Cuts at the first equals sign: in "(5+2) =7" it is at position 6, leaving "(5+2) " and,
    // trimmed, "(5+2)". Text without one would be taken whole.
    txtEquation_->setText(entry.left(entry.indexOf(QLatin1Char('='))).trimmed());
    txtEquation_->setCursorPosition(0);
    txtEquation_->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::Expand()
{
    if (!optExpand_->isChecked()) {
        // A direct call finds the button unpressed; without the blocker, pressing it would emit
        // toggled and enter Expand a second time from the handler.
        const QSignalBlocker quiet(optExpand_);
        optExpand_->setChecked(true);
    }
    if (expanded_)
        return;
    expanded_ = true;
    setFixedSize(twips::toPixels(kOpenWidth, kOpenHeight));
    for (QWidget* widget : expandedPart_)
        widget->show();
    // Follows setFixedSize, because the frame is computed from the calculator's current size.
    fitWorkspaceFrame();
    txtEquation_->setFocus(Qt::OtherFocusReason);
}
