/*
 * Gives the computation windows their common frame: toolbar, input and result boxes, grids,
 * reading of points and numbers, report sheets and the offering of results. A toolbar key runs
 * through one reporting wrapper, ends open cell edits and then reaches a common command or the
 * window's own part through virtual methods. A computation that succeeds calls Accept_Result,
 * which sets the solved flag that the result captions need before they offer a value; Clear_Result
 * takes it back. Picks in the drawing, menus and questions run event loops in which the window may
 * close or be deleted, so the code after them first checks that it still exists.
 */
#include "workbench/computation_window.h"

#include "controls/common/twips.h"
#include "controls/textbox/morvexbox.h"
#include "core/list_arithmetic.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/program_settings.h"
#include "core/run_reporting.h"
#include "exchange/cad/drawing_output.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "workbench/control_helpers.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_services.h"
#include "workbench/caption_label.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace {

// The result boxes' colour, &H00FFFF00 (0x00BBGGRR): cyan.
const QColor kResultColour(0x00, 0xFF, 0xFF);
constexpr int kToolbarIconPixels = 16;
const char* const kModule = "ComputationWindow";

// A short glyph on a tile of the toolbar's picture size, for the keys of single
// windows that the style has no picture for.
QIcon glyphIcon(const QString& glyph)
{
    QPixmap tile(kToolbarIconPixels, kToolbarIconPixels);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    QFont font = QApplication::font();
    font.setBold(true);
    // In pixels, not points, so that the glyph keeps its proportion to the tile whatever the
    // screen resolution: 16 - 3 = 13.
    font.setPixelSize(kToolbarIconPixels - 3);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    painter.drawText(tile.rect(), Qt::AlignCenter, glyph);
    return QIcon(tile);
}

QIcon iconForKey(const QString& key, const QString& glyph)
{
    // A glyph wins over the key's own picture. A key that has neither ends at the arrow below, so
    // each button gets some icon request.
    if (!glyph.isEmpty())
        return glyphIcon(glyph);

    QStyle* style = QApplication::style();
    if (key == QLatin1String("calc"))
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    if (key == QLatin1String("erase"))
        return style->standardIcon(QStyle::SP_DialogResetButton);
    if (key == QLatin1String("help"))
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    if (key == QLatin1String("ok"))
        return style->standardIcon(QStyle::SP_DialogCloseButton);
    if (key == QLatin1String("refresh"))
        return style->standardIcon(QStyle::SP_BrowserReload);
    if (key == QLatin1String("save"))
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    if (key == QLatin1String("load"))
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    return style->standardIcon(QStyle::SP_ArrowRight);
}

QString arrayName(const char* array, std::size_t index)
{
    // The callers pass the size of the list before they append, so the first box is named
    // "txtInput(0)" and the number in the name equals the index that txtInput() takes.
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

}  // namespace

namespace Key {
// The key text ties three places together: iconForKey picks the picture by it, runCommand the
// command, and Button_Value and Set_Button_Value find the action by it. Change it in all of them
// or in none.
ToolbarButton calc() { return {QStringLiteral("calc"), QStringLiteral("Υπολογισμός"), false}; }
ToolbarButton erase() { return {QStringLiteral("erase"), QStringLiteral("Διαγραφή περιεχομένων"), false}; }
ToolbarButton help() { return {QStringLiteral("help"), QStringLiteral("Βοήθεια"), false}; }
ToolbarButton ok() { return {QStringLiteral("ok"), QStringLiteral("Κλείσιμο"), false}; }
}  // namespace Key

ComputationWindow::ComputationWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent) :
    QWidget(parent), services_(services), spec_(windowSpec)
{
    setObjectName(windowSpec.name);
    setWindowTitle(windowSpec.caption);
    // Closing also deletes the window, through a deferred delete. Code that runs an event loop and
    // then goes on with members must therefore hold a QPointer to the window.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSizeF(8);
    setFont(font);
    const QSize client(twips::toPixels(windowSpec.clientWidth), twips::toPixels(windowSpec.clientHeight));
    // A window that is not sizable has its minimum and maximum size set too. Later changes of
    // height must go through setFixedHeight, as Grow_Window does, or the old limits would hold
    // them back.
    if (windowSpec.sizable)
        resize(client);
    else
        setFixedSize(client);
}

ComputationWindow::~ComputationWindow() = default;

// ---- Commands ---------------------------------------------------------------------

void ComputationWindow::Toolbar1_ButtonClick(const QString& key)
{
    // Nothing may leave a command: a failure that escaped a Qt slot would end the
    // program, so it is reported and the command ends.
    messages::runReporting(
        Messages(), [&] { runCommand(key); }, "Σφάλμα κατά την εκτέλεση της εντολής '" + S(key) + "'",
        "Toolbar1_ButtonClick", "", kModule);
}

// Sends a key to its command. Keys without a branch here, such as "refresh", go to Toolbar_Key,
// whose answer is not used, so an unknown key simply does nothing in a window that does not
// override it.
void ComputationWindow::runCommand(const QString& key)
{
    // Toolbar buttons take no focus, so a value still in a cell editor is committed
    // here, before any command reads the grids.
    End_Grid_Edits();
    if (key == QLatin1String("calc"))
        Calculate();
    else if (key == QLatin1String("erase"))
        Erase();
    else if (key == QLatin1String("save"))
        Save_Sheet();
    else if (key == QLatin1String("load"))
        Load_Sheet();
    else if (key == QLatin1String("help"))
        Show_Help();
    else if (key == QLatin1String("ok"))
        Close_Window();
    else
        Toolbar_Key(key);
}

bool ComputationWindow::Toolbar_Key(const QString&) { return false; }

void ComputationWindow::Save_Sheet() {}

void ComputationWindow::Load_Sheet() {}

void ComputationWindow::Erase()
{
    // Taken before Clear_Result: a window may undo a computation rather than start afresh.
    const bool hadResult = solved_;
    for (MorvexBox* box : inputs_)
        box->setText({});
    for (QPlainTextEdit* box : outputs_)
        box->clear();
    // The first input created takes the focus, so the order of the Add_Input calls decides where
    // typing starts after an erase.
    if (!inputs_.empty())
        inputs_.front()->setFocus();
    // The common state is cleared before the window's own part runs: Erase_Window finds solved_
    // false and learns from its argument whether there was a result.
    Clear_Result();
    Erase_Window(hadResult);
}

void ComputationWindow::Erase_Window(bool) {}

void ComputationWindow::Lay_Out() {}

// ---- Opening flag -----------------------------------------------------------------------

bool ComputationWindow::Set_Opening_Flag(window_contract::OpeningFlag flag)
{
    if (flag == window_contract::OpeningFlag::None)
        return true;
    if (!Takes_Opening_Flag(flag))
        return false;
    // One flag is kept, so a later one replaces an earlier one not yet applied. A hidden window
    // keeps it until event() sees it shown or activated; a refused flag has already returned and
    // leaves the waiting one as it was.
    pendingFlag_ = flag;
    if (isVisible())
        applyPendingFlag();
    return true;
}

bool ComputationWindow::Takes_Opening_Flag(window_contract::OpeningFlag) const { return false; }

void ComputationWindow::Apply_Opening_Flag(window_contract::OpeningFlag) {}

void ComputationWindow::applyPendingFlag()
{
    // Cleared first: the window's own part may run commands that show or activate it.
    const window_contract::OpeningFlag flag = pendingFlag_;
    if (flag == window_contract::OpeningFlag::None)
        return;
    pendingFlag_ = window_contract::OpeningFlag::None;
    Apply_Opening_Flag(flag);
}

bool ComputationWindow::Button_Value(const QString& key) const
{
    if (!toolbar_)
        return false;
    // Add_Toolbar gives each action its key as object name, and the toolbar owns the actions it
    // creates. A key without a button reads as not pressed, the same as a window without a
    // toolbar.
    const auto* action = toolbar_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
    return action && action->isChecked();
}

void ComputationWindow::Set_Button_Value(const QString& key, bool pressed)
{
    if (!toolbar_)
        return;
    // setChecked does not emit triggered, so setting the state from code does not run the button's
    // command. On an action that is not checkable it has no effect.
    if (auto* action = toolbar_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly))
        action->setChecked(pressed);
}

// ---- Controls ------------------------------------------------------------------------

MorvexBox* ComputationWindow::txtInput(int index) const
{
    // An index outside the boxes created gives null, negative ones included, so a caller that is
    // not sure of the index must test the pointer.
    return index >= 0 && index < txtInputCount() ? inputs_[static_cast<std::size_t>(index)] : nullptr;
}

QPlainTextEdit* ComputationWindow::txtOutput(int index) const
{
    return index >= 0 && index < txtOutputCount() ? outputs_[static_cast<std::size_t>(index)] : nullptr;
}

QLabel* ComputationWindow::lblInput(int index) const
{
    return index >= 0 && index < static_cast<int>(inputLabels_.size()) ? inputLabels_[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

CaptionLabel* ComputationWindow::lblOutPut(int index) const
{
    return index >= 0 && index < static_cast<int>(outputLabels_.size())
               ? outputLabels_[static_cast<std::size_t>(index)]
               : nullptr;
}

// Null while the window is not the direct child of a workspace sub-window, for instance before it
// has been taken in or when it stands alone.
QMdiSubWindow* ComputationWindow::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void ComputationWindow::Add_Toolbar(std::initializer_list<ToolbarButton> buttons, double heightTwips)
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(kToolbarIconPixels, kToolbarIconPixels));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const ToolbarButton& button : buttons) {
        QAction* action = toolbar_->addAction(iconForKey(button.key, button.glyph), button.tooltip);
        action->setObjectName(button.key);
        action->setToolTip(button.tooltip);
        action->setCheckable(button.twoState);
        // The key is copied into the lambda because the button list ends with this call, while the
        // connection lasts as long as the action and the window.
        connect(action, &QAction::triggered, this, [this, key = button.key] { Toolbar1_ButtonClick(key); });
        // Like the toolbar buttons they stand for, they take no focus from the inputs.
        if (QWidget* widget = toolbar_->widgetForAction(action))
            widget->setFocusPolicy(Qt::NoFocus);
    }
    // The design height is a minimum: if it comes to 28 pixels and the style's buttons need 34,
    // the bar is 34 high. The width is that of the moment; resizeEvent keeps it up to date.
    toolbar_->setGeometry(0, 0, width(), std::max(twips::toPixels(heightTwips), toolbar_->sizeHint().height()));
}

void ComputationWindow::Place(QWidget* control, const TwipsRect& rect)
{
    control->setGeometry(twips::toPixels(rect.left), twips::toPixels(rect.top), twips::toPixels(rect.width),
                         twips::toPixels(rect.height));
}

// Creates an input box and appends it to the list. The order of the calls fixes the indices of
// txtInput(), and with them the object names.
MorvexBox* ComputationWindow::Add_Input(Entry type, const TwipsRect& rect, const QString& tooltip)
{
    auto* box = new MorvexBox(this);
    box->setObjectName(arrayName("txtInput", inputs_.size()));
    box->setEnter_Type(static_cast<int>(type));
    box->setAppearance(0);
    box->setText({});
    if (!tooltip.isEmpty())
        box->setToolTipText(tooltip);
    Place(box, rect);
    inputs_.push_back(box);
    return box;
}

QPlainTextEdit* ComputationWindow::Add_Output(const TwipsRect& rect, bool log)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(arrayName("txtOutput", outputs_.size()));
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A log grows line by line and shows its vertical bar at all times; a result box has none.
    // Neither wraps its lines nor shows a horizontal bar.
    box->setVerticalScrollBarPolicy(log ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameShape(QFrame::Box);
    box->document()->setDocumentMargin(1);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kResultColour);
    box->setPalette(palette);
    Place(box, rect);
    outputs_.push_back(box);
    return box;
}

QLabel* ComputationWindow::Add_Input_Label(const QString& caption, const TwipsRect& rect)
{
    CaptionLabel* label = Add_Label(arrayName("lblInput", inputLabels_.size()), caption, rect);
    inputLabels_.push_back(label);
    return label;
}

CaptionLabel* ComputationWindow::Add_Output_Label(const QString& caption, const TwipsRect& rect)
{
    CaptionLabel* label = Add_Label(arrayName("lblOutPut", outputLabels_.size()), caption, rect);
    outputLabels_.push_back(label);
    return label;
}

CaptionLabel* ComputationWindow::Add_Label(const QString& name, const QString& caption, const TwipsRect& rect)
{
    auto* label = new CaptionLabel(caption, this);
    label->setObjectName(name);
    Place(label, rect);
    return label;
}

QLabel* ComputationWindow::Add_Subscript(const QString& name, const QString& text, const QLabel* caption,
                                         const QString& after, double topTwips)
{
    auto* label = new CaptionLabel(text, this);
    label->setObjectName(name);
    QFont font = label->font();
    // One point smaller than the font taken from the window: 8 gives 7. The font is set before the
    // geometry below, since width and height are measured with it.
    font.setPointSizeF(font.pointSizeF() - 1);
    label->setFont(font);
    // Placed by the caption's own font, so that the subscript follows its letter
    // whatever font the desktop gives.
    const int left = caption->x() + caption->contentsMargins().left() +
                     caption->fontMetrics().horizontalAdvance(after);
    // Wide enough for the longer subscripts of later steps ("345").
    label->setGeometry(left, twips::toPixels(topTwips), label->fontMetrics().horizontalAdvance(QStringLiteral("000000")),
                       label->sizeHint().height());
    return label;
}

QWidget* ComputationWindow::Add_Rule(const QString& name, const TwipsRect& rect)
{
    auto* rule = new QFrame(this);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    Place(rule, rect);
    return rule;
}

void ComputationWindow::Grow_Window(double twipValue)
{
    // The amount is converted without its sign and the sign put back, so growing and later
    // shrinking by the same twips change the height by the same pixels, however the conversion
    // rounds. A growth that comes to 41 pixels is undone by -41.
    const int change = twipValue < 0 ? -twips::toPixels(-twipValue) : twips::toPixels(twipValue);
    const int height = this->height() + change;
    if (spec_.sizable)
        resize(width(), height);
    else
        setFixedHeight(height);
    fitSubWindow();
}

void ComputationWindow::Show_Log(QPlainTextEdit* log, bool shown, double growthTwips)
{
    // isVisibleTo tells whether the log would show if the window did, so this also works before
    // the window is shown. Without the early return, a second call with the same state would
    // change the height again.
    if (shown == log->isVisibleTo(this))
        return;
    if (shown) {
        log->clear();
        log->show();
        Grow_Window(growthTwips);
    } else {
        log->hide();
        Grow_Window(-growthTwips);
    }
}

void ComputationWindow::fitSubWindow()
{
    QMdiSubWindow* sub = subWindow();
    // A minimised or maximised sub-window has a size given by the workspace, which must not be
    // overwritten with the window's own.
    if (!sub || sub->isMinimized() || sub->isMaximized())
        return;
    const QMargins frame = sub->contentsMargins();
    // The sub-window needs the window's size plus its own frame and title: 400 by 300 with margins
    // of 4 left, right and below and 24 above makes 408 by 328.
    const QSize size(width() + frame.left() + frame.right(), height() + frame.top() + frame.bottom());
    if (spec_.sizable) {
        sub->resize(size);
    } else {
        sub->setFixedSize(size);
    }
}

bool ComputationWindow::event(QEvent* event)
{
    // The type is taken first: a deferred delete ends this object inside QWidget::event.
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    // Counted after the handlers have run, so a close that the window refused does not count.
    // Resolve_CAD_Points compares the counter across a pick, because a closed window can still
    // exist until its deferred delete comes.
    if (type == QEvent::Close && event->isAccepted())
        ++closings_;
    if (type == QEvent::ParentChange || type == QEvent::Show)
        followSubWindow(type);
    // The opening flag is applied once the window stands in its place.
    if (type == QEvent::Show || type == QEvent::WindowActivate)
        applyPendingFlag();
    return handled;
}

void ComputationWindow::followSubWindow(QEvent::Type type)
{
    QMdiSubWindow* sub = subWindow();
    if (!sub)
        return;
    if (type == QEvent::ParentChange) {
        // Taken into the workspace: a title with the close button only, neither
        // minimise nor maximise (set before the sub-window is shown: new flags hide
        // a visible window).
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->setWindowTitle(windowTitle());
        // The filter lets eventFilter see the sub-window's FocusIn. Qt keeps one entry per filter
        // object, so a repeated installation does not double the calls.
        sub->installEventFilter(this);
    }
    fitSubWindow();
}

bool ComputationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A sub-window opened while another is active takes the focus itself, where no
    // key typed does anything: the window's own control gets it instead.
    if (event->type() == QEvent::FocusIn && watched == subWindow())
        focusFirstControl();
    // The event is passed on, not swallowed: the sub-window still handles its own FocusIn
    // afterwards.
    return QWidget::eventFilter(watched, event);
}

void ComputationWindow::focusFirstControl()
{
    // The control that last had the focus in this window comes first. Without one, the focus chain
    // is searched for the first control that Tab can reach; the chain is a ring that also holds
    // widgets of other windows, hence the isAncestorOf test and the stop at this window.
    QWidget* target = focusWidget();
    for (QWidget* next = nextInFocusChain(); !target && next && next != this; next = next->nextInFocusChain())
        if (isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(this))
            target = next;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

QSize ComputationWindow::sizeHint() const
{
    // The design size, not the present one: heights added by Grow_Window are not part of it.
    return {twips::toPixels(spec_.clientWidth), twips::toPixels(spec_.clientHeight)};
}

void ComputationWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The toolbar gets its new width before Lay_Out, so a window that arranges its controls there
    // finds the bar in its final size.
    if (toolbar_)
        toolbar_->resize(width(), toolbar_->height());
    Lay_Out();
}

// ---- Reading ---------------------------------------------------------------------------

std::optional<std::vector<PointRecord>> ComputationWindow::Parse_Points(std::initializer_list<const MorvexBox*> boxes)
{
    // Starts a new reading: the place count returns to 0 and picks noted by an earlier reading are
    // dropped. Use Parse_More_Points to go on with the same reading.
    pointsRead_ = 0;
    pendingPicks_.clear();
    return Parse_More_Points(boxes);
}

// Goes on counting places where the last call stopped. After two points from Parse_Points, the
// first box here has place 2, so the caller must join the lists in reading order before
// Resolve_CAD_Points, which uses the places as indices. A missing point ends the reading without a
// list.
std::optional<std::vector<PointRecord>> ComputationWindow::Parse_More_Points(
    std::initializer_list<const MorvexBox*> boxes)
{
    std::vector<PointRecord> points;
    for (const MorvexBox* box : boxes) {
        point_text::PointReading reading = point_text::Parse_Point(S(box->Text()), true, Core_Context());
        if (reading.missing())
            return std::nullopt;
        if (reading.toPick())
            pendingPicks_.push_back({pointsRead_, reading.point.Code});
        ++pointsRead_;
        points.push_back(std::move(reading.point));
    }
    return points;
}

bool ComputationWindow::Resolve_CAD_Points(std::vector<PointRecord>& points)
{
    // The picks are taken over first: a read during the pick starts afresh.
    const std::vector<PendingPick> pending = std::exchange(pendingPicks_, {});
    std::vector<std::string> codes;
    for (const PendingPick& pick : pending) {
        // A place beyond the list means that it does not hold all the points read. This is found
        // before the user is asked to pick anything.
        if (pick.place >= points.size())
            return false;
        codes.push_back(pick.code);
    }
    // The pick runs its own event loop in the drawing: the user may close the window
    // meanwhile, and it may even be deleted. Nothing of it is touched then.
    const QPointer<ComputationWindow> alive(this);
    const int closingsBefore = closings_;
    const auto picked = point_text::Pick_AutoCAD_Points(codes, Core_Context());
    // The pointer is tested first, because closings_ is a member and may be read only while the
    // window exists.
    if (!alive || closings_ != closingsBefore || !picked)
        return false;
    for (std::size_t i = 0; i < pending.size(); ++i)
        points[pending[i].place] = (*picked)[i];
    return true;
}

std::optional<std::vector<PointRecord>> ComputationWindow::Read_Points(std::initializer_list<const MorvexBox*> boxes)
{
    auto points = Parse_Points(boxes);
    if (!points || !Resolve_CAD_Points(*points))
        return std::nullopt;
    return points;
}

std::optional<std::vector<double>> ComputationWindow::Read_Numbers(std::initializer_list<const MorvexBox*> boxes,
                                                                   const WindowMessage& whenNotNumber)
{
    std::vector<double> numbers;
    for (const MorvexBox* box : boxes) {
        const std::optional<double> number = number_text::Read_Number(S(box->Text()));
        if (!number) {
            // The first text that is no number ends the reading, so the user gets one message
            // however many boxes are wrong.
            Show_Message(whenNotNumber);
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

std::int16_t ComputationWindow::Output_Decimals(std::initializer_list<double> numbers, bool withAddPrecision) const
{
    return Output_Decimals(std::vector<double>(numbers), withAddPrecision);
}

std::int16_t ComputationWindow::Output_Decimals(const std::vector<double>& numbers, bool withAddPrecision) const
{
    // The numbers read, not the texts typed: a text counts the decimals as typed,
    // trailing zeros included, a number those of its shortest text.
    std::vector<NestedValue> values;
    values.reserve(numbers.size());
    for (double number : numbers)
        values.emplace_back(Value(number));
    // If the numbers have at most 3 decimals and AddPrecision is 2, the result is 5 with the added
    // precision and 3 without it.
    const int decimals = mthΜαθηματικά::Μέγιστα_Δεκαδικά(values) + (withAddPrecision ? Settings().AddPrecision : 0);
    return static_cast<std::int16_t>(decimals);
}

CoreContext ComputationWindow::Core_Context() const
{
    return services_.coreContext();
}

const ProgramSettingsRecord& ComputationWindow::Settings() const { return services_.settings(); }

const messages::MessageSink& ComputationWindow::Messages() const { return services_.messageSink(); }

void ComputationWindow::Show_Message(const WindowMessage& message) const
{
    Messages().Show_Assistant(message.buttons, message.labels, message.type, {}, -1, -1);
}

void ComputationWindow::Show_Critical(const QString& title, const QString& text)
{
    Messages().Show_Critical(S(title), S(text));
}

// ---- Result and hand-over ------------------------------------------------------------------

void ComputationWindow::Accept_Result(std::int16_t decimals)
{
    // The decimals are stored together with the solved flag, and the captions take their link look
    // last. Call this once the results stand, since from here on a click offers them.
    decimals_ = decimals;
    solved_ = true;
    setLinkLook(true);
}

void ComputationWindow::Clear_Result()
{
    // decimals_ keeps its last value, so solved_ is what tells whether there is a result.
    solved_ = false;
    setLinkLook(false);
}

void ComputationWindow::setLinkLook(bool on)
{
    for (const HandOver& handOver : handOvers_)
        if (handOver.caption)
            mnΠεριβάλλον::Link_Label(*handOver.caption, on ? mnΠεριβάλλον::kLinkOn : mnΠεριβάλλον::kLinkOff);
}

void ComputationWindow::Add_Hand_Over(CaptionLabel* caption, HandOverEvent event, std::function<PopUpValue()> result)
{
    // The connections hold the index, not a reference to the entry, because the list may move its
    // entries when a later caption is added.
    const int index = static_cast<int>(handOvers_.size());
    handOvers_.push_back({caption, std::move(result)});
    mnΠεριβάλλον::Link_Label(*caption, solved_ ? mnΠεριβάλλον::kLinkOn : mnΠεριβάλλον::kLinkOff);
    // MouseUp answers a release of whichever button, Click just a left click that ends on the
    // caption. The choice decides which of them opens the menu.
    if (event == HandOverEvent::MouseUp)
        connect(caption, &CaptionLabel::MouseUp, this, [this, index](int, int, float, float) { handOver(index); });
    else
        connect(caption, &CaptionLabel::Click, this, [this, index] { handOver(index); });
}

void ComputationWindow::handOver(int index)
{
    if (!solved_)
        return;
    // The value is a copy taken before the menu pops up: the menu's handlers work in
    // the workbook or the drawing with the event loop running, and the window may be
    // closed meanwhile. A window may ask the user first which result is meant: it may
    // be gone when the question returns.
    // The menu opens where the caption was clicked, not where the question's button was.
    const QPoint clickedAt = QCursor::pos();
    const QPointer<ComputationWindow> alive(this);
    // The function is copied out of the list before it runs: if the window is deleted while it
    // asks the user, the list goes with it, and a function must not be destroyed during its own
    // call.
    const std::function<PopUpValue()> result = handOvers_[static_cast<std::size_t>(index)].result;
    const PopUpValue value = result();
    if (alive)
        Offer(value, clickedAt);
}

bool ComputationWindow::Offer(const PopUpValue& value, const QPoint& globalPos)
{
    const QPointer<ComputationWindow> alive(this);
    services_.offerResult(value, globalPos);
    // False means that the window was deleted while the menu was open. The caller must then return
    // without touching a member.
    return !alive.isNull();
}

// ---- Grids -------------------------------------------------------------------------------

void ComputationWindow::Setup_Grid(tabulon* grid, const std::vector<GridColumn>& columns, const GridOptions& options)
{
    {
        // The batch lasts to the end of this block, so it is over before the border, focus and
        // menu are set up below.
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid);
        grid->setCols(static_cast<qint32>(columns.size()));
        grid->setRowHeader(false);
        grid->setAllowSelection(false);
        grid->setSelectText(true);
        grid->setAutoNewRow(options.autoNewRow);
        QFont header = grid->FontFixed();
        header.setBold(true);
        // The bold font must be set before the loop, since Fit_Column_To_Header measures the
        // headers with the grid's header font.
        grid->setFontFixed(header);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The grid's columns are counted from 1 here and row 0 holds the headers, so
            // columns[0] describes column 1.
            const auto col = static_cast<qint32>(i + 1);
            grid->setTextMatrix(0, col, columns[i].header);
            grid->setColWidth(col, columns[i].width);
            Fit_Column_To_Header(*grid, col);
            grid->setColMask(col, columns[i].mask);
            grid->setColAllowEdit(col, !columns[i].readOnly);
        }
        grid->Refresh();
    }
    // A border style given by the window wins over followFocus, which is then not set up; with
    // neither, the style is 6.
    if (options.borderStyle > 0)
        grid->setBorderStyle(options.borderStyle);
    else if (options.followFocus)
        mnΠεριβάλλον::Follow_Grid_Focus(*grid);
    else
        grid->setBorderStyle(6);
    if (options.gridMenu)
        mnΠεριβάλλον::Attach_Grid_Menu(services_, *grid);
    if (options.shadedColumn > 0) {
        const qint32 column = options.shadedColumn;
        const qint32 colour = options.shadeColour;
        // Column and colour are copied, since the options are a reference that may end with this
        // call. The bounds are tested at each new row because the grid's size can have changed
        // since the set-up.
        connect(grid, &tabulon::AfterAddRow, this, [grid, column, colour](qint16& row) {
            mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid);
            if (column <= grid->Cols() && row >= 1 && row <= grid->Rows())
                grid->setCellBackColor(column, row, colour);
        });
    }
    // Registers the grid for End_Grid_Edits. A grid that is not set up through this method is not
    // reached when a command ends the open edits.
    grids_.emplace_back(grid);
}

void ComputationWindow::Fit_Column_To_Header(tabulon& grid, qint32 column)
{
    // The grid draws a header's text two pixels inside each side of its cell.
    constexpr int kTextInset = 2 * 2;
    const int needed = QFontMetrics(grid.FontFixed()).horizontalAdvance(grid.TextMatrix(0, column)) + kTextInset;
    // Columns are widened, not narrowed: a header of 57 pixels needs 57 + 4 = 61, so a width of 50
    // becomes 61 and one of 80 stays.
    if (grid.ColWidth(column) < needed)
        grid.setColWidth(column, needed);
}

void ComputationWindow::End_Grid_Edits()
{
    for (const QPointer<tabulon>& grid : grids_)
        if (grid)
            mnΠεριβάλλον::End_Grid_Edit(*grid, Messages());
}

// ---- Report sheets and drawing ----------------------------------------------------------------

namespace {

// Runs the end of an exchange sequence whatever happens in between, so that the
// main window always comes back.
template <typename End>
class SequenceEnd {
public:
    explicit SequenceEnd(End end) : end_(std::move(end)) {}
    // Runs on return and on an exception alike. The function given must not let an exception out,
    // because a destructor is noexcept by default and the program would end.
    ~SequenceEnd() { end_(); }
    // A copy would run the end a second time.
    SequenceEnd(const SequenceEnd&) = delete;
    SequenceEnd& operator=(const SequenceEnd&) = delete;

private:
    End end_;
};

}  // namespace

ΕντολέςEXCEL::ReportSheet& ComputationWindow::Excel() const { return services_.reportSheet(); }

ΕντολέςACAD::DrawingOutput& ComputationWindow::Acad() const { return services_.drawingOutput(); }

bool ComputationWindow::Save_Report(const std::string& kind, const std::string& title,
                                    const std::function<void()>& writeBlocks)
{
    End_Grid_Edits();
    // A false answer ends the save before a block is written, and no closing call follows.
    // SequenceEnd does not fit here, as a complete sheet and a failed one need different endings.
    if (!Excel().Begin_Report_Save(kind, title))
        return false;
    try {
        writeBlocks();
    } catch (...) {
        // The sheet is not complete: no "saved" window, only the main window back.
        Excel().Show_Main_Window();
        throw;
    }
    Excel().End_Report_Save();
    return true;
}

bool ComputationWindow::Load_Report(const std::string& kind, const std::function<void()>& readBlocks,
                                    const std::function<bool()>& acceptSheet)
{
    // Set up before the beginning is tried, so End_Report_Load also runs when Begin_Report_Load
    // refuses, when the sheet is not accepted and when a block throws.
    SequenceEnd end([this] { Excel().End_Report_Load(); });
    if (!Excel().Begin_Report_Load(kind))
        return false;
    if (acceptSheet && !acceptSheet())
        return false;
    // Erased after the sheet has been accepted, so a refused one leaves the user's entries in
    // place, and before reading, so no old value stays among the loaded ones.
    Erase();
    readBlocks();
    return true;
}

bool ComputationWindow::Draw_In_CAD(const std::function<void()>& draw)
{
    if (!Acad().ACAD_Connect(false))
        return false;
    // Unlike in Load_Report, the end is set up after the connection succeeded: a failed connection
    // is not released.
    SequenceEnd end([this] { Acad().ACAD_Release(); });
    draw();
    return true;
}

QString ComputationWindow::Number(double value, int decimals) { return Q(number_text::Number_To_Text(value, decimals)); }

void ComputationWindow::Append_Line(QPlainTextEdit* log, const QString& line)
{
    // textCursor() returns a copy, so the line goes to the end of the text wherever the user has
    // put the cursor. The copy must be set back before ensureCursorVisible, which scrolls to the
    // box's own cursor.
    QTextCursor cursor = log->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + QLatin1Char('\n'));
    log->setTextCursor(cursor);
    log->ensureCursorVisible();
}

// ---- Help and other windows ----------------------------------------------------------------------

void ComputationWindow::Show_Help()
{
    services_.showHelp(spec_.helpPage);
}

QWidget* ComputationWindow::Open_Window(const QString& windowName) const
{
    return services_.openWindow(windowName);
}

namespace {

// What shows a window: its workspace sub-window, or the window itself.
QWidget* shownFrame(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

}  // namespace

TwipsRect ComputationWindow::Window_Rect(const QWidget* window)
{
    // In a workspace the rectangle is that of the sub-window, title and frame included, in the
    // workspace's coordinates. The const_cast serves to share shownFrame; the window is not
    // changed.
    const QRect outer = shownFrame(const_cast<QWidget*>(window))->geometry();
    return {twips::fromPixels(outer.x()), twips::fromPixels(outer.y()), twips::fromPixels(outer.width()),
            twips::fromPixels(outer.height())};
}

void ComputationWindow::Move_Window(QWidget* window, double leftTwips, double topTwips)
{
    // Moves the same frame that Window_Rect measures; moving the inner window would shift it
    // inside its sub-window.
    shownFrame(window)->move(twips::toPixels(leftTwips), twips::toPixels(topTwips));
}

void ComputationWindow::Close_Window()
{
    // The sub-window is closed, not just its content, which would leave an empty frame in the
    // workspace. Qt passes the close on to the inner window, so event() still sees and counts it.
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}
