/*
 * Keeps the bar as a rectangle in twips, bar_, and derives the places of captions, controls and
 * bar widget from it. Setters and drags change bar_ and then call ArrangePanes, which converts to
 * pixels and brings ratio_ up to date; a resize goes the other way and computes the bar from
 * ratio_. Until the splitter is shown, pendingSize_ takes precedence over ratio_, because the size
 * it was set against may still change. Mouse events reach the drag methods through an event filter
 * on the bar widget, and ghost_ carries the dragged position in both drag modes.
 */
#include "controls/splitter/splitter.h"

#include "controls/common/control_units.h"
#include "controls/common/number_reader.h"

#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <limits>

namespace {


constexpr double kCaptionHeight = 240;  // twips
constexpr int kMinimumPaneLength = 50;
// Upper limit of both minimum lengths, in the setters and when they are read from a bag.
constexpr int kInt16Max = 32767;

}  // namespace

Splitter::Splitter(QWidget* parent) : QFrame(parent)
{
    barWidget_ = new QWidget(this);
    barWidget_->setObjectName(QStringLiteral("Splitter"));
    barWidget_->setAutoFillBackground(true);
    barWidget_->setBackgroundRole(QPalette::Button);
    // The bar is a plain QWidget without handlers of its own; eventFilter gets its mouse events
    // from here.
    barWidget_->installEventFilter(this);

    ghostWidget_ = new QWidget(this);
    ghostWidget_->setObjectName(QStringLiteral("Splitter2"));
    ghostWidget_->setAutoFillBackground(true);
    QPalette black = ghostWidget_->palette();
    black.setColor(QPalette::Window, Qt::black);
    ghostWidget_->setPalette(black);
    ghostWidget_->hide();

    for (int pane = 0; pane < 2; ++pane) {
        const QString name = QStringLiteral("Label1(%1)").arg(pane);
        captions_[pane] = new QLabel(name, this);
        captions_[pane]->setObjectName(name);
        captions_[pane]->setAlignment(Qt::AlignCenter);
        // Captions come from the host, so text that looks like markup is shown as typed.
        captions_[pane]->setTextFormat(Qt::PlainText);
        captions_[pane]->hide();
    }
    setFrameStyle(QFrame::NoFrame);
    // A new splitter: a vertical bar of the start thickness that the first
    // resize puts in the middle.
    bar_ = QRectF(0, 0, splitterWidth_, 0);
    // bar_ must have its full length before showBarAndGhost turns it into pixels.
    setBarFullLength();
    updateBarCursor();
    showBarAndGhost();
}

// ---- geometry helpers ----

double Splitter::clientWidth() const { return contentsRect().width() * twips::kPerPixel; }
// Both client measures come from contentsRect(), which leaves out the frame, so a border makes
// them smaller.
double Splitter::clientHeight() const { return contentsRect().height() * twips::kPerPixel; }

// Changes only the rectangle and keeps its thickness. Nothing moves on screen until the caller
// runs ArrangePanes or showBarAndGhost.
void Splitter::setBarLeading(double twips)
{
    if (horizontal())
        bar_.moveTop(twips);
    else
        bar_.moveLeft(twips);
}

// Keeps the leading coordinate and rebuilds the rest: start 0 across, full client length, current
// thickness.
void Splitter::setBarFullLength()
{
    if (horizontal()) {
        bar_ = QRectF(0, bar_.top(), clientWidth(), splitterWidth_);
    } else {
        bar_ = QRectF(bar_.left(), 0, splitterWidth_, clientHeight());
    }
}

double Splitter::captionHeight(int pane) const { return captionVisible_[pane] ? kCaptionHeight : 0; }

void Splitter::placeWidget(QWidget* widget, double left, double top, double width, double height)
{
    // A place the widget cannot take (a negative size) leaves it where it was.
    if (!widget || !(width >= 0) || !(height >= 0))
        return;
    // Twips are measured from inside the frame, setGeometry from the splitter's outer corner.
    const QPoint origin = contentsRect().topLeft();
    const int x = twips::toPixels(left);
    const int y = twips::toPixels(top);
    // The far edge is rounded and the size taken as the difference, so neighbours that share an
    // edge in twips share it in pixels. With left 100 and width 100 the edges are 7 and 13, giving
    // 6 pixels; rounding the width alone would give 7 and overlap a neighbour starting at 200.
    widget->setGeometry(origin.x() + x, origin.y() + y, twips::toPixels(left + width) - x,
                        twips::toPixels(top + height) - y);
}

void Splitter::placeCaption(int pane, double left, double top, double width)
{
    // Hidden captions are placed as well, so they need no extra step when they become visible.
    placeWidget(captions_[pane], left, top, width, kCaptionHeight);
}

void Splitter::showBarAndGhost()
{
    placeWidget(barWidget_, bar_.left(), bar_.top(), bar_.width(), bar_.height());
    placeWidget(ghostWidget_, ghost_.left(), ghost_.top(), ghost_.width(), ghost_.height());
}

void Splitter::updateBarCursor()
{
    // Without its own cursor the bar shows the one it inherits from the splitter, giving no hint
    // of dragging.
    if (!dragEnabled_)
        barWidget_->unsetCursor();
    else
        barWidget_->setCursor(horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

// ---- layout ----

void Splitter::ArrangePanes()
{
    // With a pane hidden the bar does not divide anything, so ratio_ is left alone for the return
    // of the pane.
    if (paneHidden_) {
        arrangeHiddenLayout();
        return;
    }
    const double W = clientWidth();
    const double H = clientHeight();
    const double SW = splitterWidth_;
    const double h0 = captionHeight(0);
    const double h1 = captionHeight(1);
    const double p = barLeading();
    if (horizontal()) {
        placeCaption(0, 0, 0, W);
        placeCaption(1, 0, p + SW, W);
        // The caption strips come off the panes, not off the bar. With H 3000, SW 100, p 1000 and
        // only the first caption visible, the first control gets 760 from 240 and the second 1900
        // from 1100.
        placeWidget(control1_, 0, h0, W, p - h0);
        placeWidget(control2_, 0, p + SW + h1, W, H - p - SW - h1);
        // ratio_ is the bar's share of the length left beside its own thickness: 1450 of 3000 -
        // 100 gives 0.5. The test against 0 avoids a division by zero when the bar fills the
        // splitter.
        if (H - SW != 0 && laidOut_)
            ratio_ = bar_.top() / (H - SW);
    } else {
        placeCaption(0, 0, 0, p);
        placeCaption(1, p + SW, 0, W - p - SW);
        placeWidget(control1_, 0, h0, p, H - h0);
        placeWidget(control2_, p + SW, h1, W - p - SW, H - h1);
        if (W - SW != 0 && laidOut_)
            ratio_ = bar_.left() / (W - SW);
    }
    showBarAndGhost();
}

void Splitter::arrangeHiddenLayout()
{
    const double W = clientWidth();
    const double H = clientHeight();
    // Each control present gets the whole client area below its caption. They overlap, but
    // HidePane hides one of them, so only the other is seen.
    if (control2_) {
        placeCaption(1, 0, 0, W);
        placeWidget(control2_, 0, captionHeight(1), W, H - captionHeight(1));
    }
    if (control1_) {
        placeCaption(0, 0, 0, W);
        placeWidget(control1_, 0, captionHeight(0), W, H - captionHeight(0));
    }
}

void Splitter::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // While properties are being read, orientation and thickness may be a mix of old and new
    // values.
    if (loading_)
        return;
    // Set before the layout below, so that this first layout already updates ratio_.
    laidOut_ = true;
    // The bar spans the splitter whatever its size.
    setBarFullLength();
    // The requested size is evaluated afresh at each resize, so "50%" follows the new length
    // rather than the one it was set at.
    if (pendingSize_) {
        applyLeftTopSize(*pendingSize_);
    } else {
        // With length 3100, thickness 100 and ratio 0.5 the bar goes to 1500.
        const double free = clientLength() - splitterWidth_;
        setBarLeading(free * ratio_);
    }
    ArrangePanes();
}

void Splitter::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // From now on the bar's fraction decides; a size kept longer would undo later moves of the bar
    // at the next resize.
    pendingSize_.reset();
}

// ---- members ----

void Splitter::setSplitter_Appearance(int appearance)
{
    appearance_ = appearance;
    emit propertyChanged(QStringLiteral("Splitter_Appearance"));
}

void Splitter::setOrientation(int orientation)
{
    // No change means no layout and no notice.
    if (orientation == orientation_)
        return;
    const double W = clientWidth();
    const double H = clientHeight();
    const double SW = splitterWidth_;
    // The bar's leading coordinate is carried over to the other axis.
    if (orientation == Horizontal) {
        // A bar at left 1500 becomes a bar at top 1500; the fraction is not kept, and ArrangePanes
        // computes it anew for the other axis.
        bar_ = QRectF(0, bar_.left(), W, SW);
        ghost_.setWidth(W);
    } else if (orientation == Vertical) {
        bar_ = QRectF(bar_.top(), 0, SW, H);
        ghost_.setWidth(SW);
    }
    // horizontal() reads this field, so it has to change before the cursor and the layout are
    // updated.
    orientation_ = orientation;
    updateBarCursor();
    ArrangePanes();
    emit propertyChanged(QStringLiteral("Orientation"));
}

void Splitter::setMinWidth1(int twips)
{
    // Only stores the limit: the bar stays put, and moveBar applies the limit at the next drag.
    minWidth1_ = std::clamp(twips, kMinimumPaneLength, kInt16Max);
    emit propertyChanged(QStringLiteral("MinWidth1"));
}

void Splitter::setMinWidth2(int twips)
{
    minWidth2_ = std::clamp(twips, kMinimumPaneLength, kInt16Max);
    emit propertyChanged(QStringLiteral("MinWidth2"));
}

void Splitter::setBorderStyle(int style)
{
    if (style != None && style != FixedSingle)
        return;
    borderStyle_ = style;
    setFrameStyle(style == FixedSingle ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Splitter::setSplitter_Width(double twips)
{
    // The isfinite test also rejects NaN, which a comparison with 0 would let through.
    if (!std::isfinite(twips) || twips < 0)
        return;
    splitterWidth_ = twips;
    // The leading edge stays, so a thicker bar takes its room from the second pane.
    if (horizontal())
        bar_.setHeight(twips);
    else
        bar_.setWidth(twips);
    ArrangePanes();
    emit propertyChanged(QStringLiteral("Splitter_Width"));
}

QVariant Splitter::LeftTopSize() const { return QVariant(static_cast<float>(barLeading())); }

void Splitter::setLeftTopSize(const QVariant& size)
{
    // Kept for the resizes to come, yet also applied at once, so LeftTopSize reads back sensibly
    // before the first show.
    if (!isVisible())
        pendingSize_ = size;
    applyLeftTopSize(size);
    emit propertyChanged(QStringLiteral("LeftTopSize"));
}

void Splitter::applyLeftTopSize(const QVariant& size)
{
    // A QString also counts as convertible to double, so it is ruled out first; otherwise "50%"
    // would lose its percent sign.
    const bool isNumber = size.typeId() != QMetaType::QString && size.canConvert<double>();
    // Numbers are turned into text so that both kinds take the same path below.
    const QString text = isNumber ? number_reader::writeNumber(size.toDouble()) : size.toString().trimmed();
    double length = number_reader::readLeading(text).value;
    if (text.endsWith(u'%'))
        length = clientLength() * length / 100;
    setBarLeading(length);
    ArrangePanes();
}

void Splitter::setSplitter_Active(bool live)
{
    live_ = live;
    emit propertyChanged(QStringLiteral("Splitter_Active"));
}

void Splitter::setDragEnabled(bool enabled)
{
    dragEnabled_ = enabled;
    updateBarCursor();
    emit propertyChanged(QStringLiteral("Enabled"));
}

void Splitter::adopt(QPointer<QWidget>& slot, QWidget* control, const char* notice)
{
    // The slot is a QPointer and becomes null by itself if the host deletes the control.
    slot = control;
    emit propertyChanged(QString::fromLatin1(notice));
    if (control && control->parentWidget() != this) {
        // Has to be read before setParent, which hides the widget. isHidden() is also true for a
        // widget that was never shown; the attribute tells that case from one the host hid on
        // purpose, which must stay hidden.
        const bool explicitlyHidden = control->isHidden()
                                      && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        control->setParent(this);
        if (!explicitlyHidden)
            control->show();
    }
    // The bar and the ghost stay above the adopted windows.
    barWidget_->raise();
    ghostWidget_->raise();
    ArrangePanes();
}

void Splitter::setControl1(QWidget* control) { adopt(control1_, control, "Control1_Hwnd"); }
void Splitter::setControl2(QWidget* control) { adopt(control2_, control, "Control2_Hwnd"); }

void Splitter::setCaptionVisible(int pane, bool visible)
{
    // The layout relies on this flag rather than on the label's isVisible(), which stays false
    // while the splitter itself is not shown. Callers arrange the panes themselves.
    captionVisible_[pane] = visible;
    captions_[pane]->setVisible(visible);
}

void Splitter::setLabel1_Visible(bool visible)
{
    setCaptionVisible(0, visible);
    ArrangePanes();  // the pane's control moves below its caption at once
    emit propertyChanged(QStringLiteral("Label1_Visible"));
}

void Splitter::setLabel2_Visible(bool visible)
{
    setCaptionVisible(1, visible);
    ArrangePanes();
    emit propertyChanged(QStringLiteral("Label2_Visible"));
}

QString Splitter::Label1_Caption() const { return captions_[0]->text(); }
QString Splitter::Label2_Caption() const { return captions_[1]->text(); }

void Splitter::setLabel1_Caption(const QString& caption)
{
    captions_[0]->setText(caption);
    emit propertyChanged(QStringLiteral("Label1_Caption"));
}

void Splitter::setLabel2_Caption(const QString& caption)
{
    captions_[1]->setText(caption);
    emit propertyChanged(QStringLiteral("Label2_Caption"));
}

// ---- hiding a pane ----

void Splitter::HidePane(int Pane)
{
    // A second call, even for the other pane, would overwrite what ShowHiddenPane needs to
    // restore.
    if (paneHidden_)
        return;
    barWidget_->hide();
    paneHidden_ = true;
    ArrangePanes();
    // Any value other than LeftTopPane counts as the second pane, so hiddenPane_ is always a valid
    // index, 0 or 1.
    hiddenPane_ = Pane == LeftTopPane ? LeftTopPane : RightBottomPane;
    // Remembered before the caption is switched off below.
    hiddenCaptionVisible_ = captionVisible_[hiddenPane_];
    QWidget* hidden = hiddenPane_ == LeftTopPane ? control1_.data() : control2_.data();
    if (hidden)
        hidden->hide();
    setCaptionVisible(hiddenPane_, false);
}

void Splitter::ShowHiddenPane()
{
    if (!paneHidden_)
        return;
    barWidget_->show();
    paneHidden_ = false;
    // The caption must be back before the layout, which reserves its strip by the visible flag.
    // bar_ was kept up to date while the pane was hidden, so the bar returns to its share of the
    // length.
    setCaptionVisible(hiddenPane_, hiddenCaptionVisible_);
    ArrangePanes();
    for (QWidget* control : {control1_.data(), control2_.data()})
        if (control)
            control->show();
}

// ---- dragging ----

bool Splitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != barWidget_)
        return QFrame::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // Returning false lets the bar handle its other events, such as painting, as usual.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);  // only now known to be one
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton && dragEnabled_)
            pressBar(mouse->position());
    } else if (type == QEvent::MouseMove) {
        // buttons() must be the left one alone; with a second button held the move is ignored.
        if (mouse->buttons() == Qt::LeftButton && dragEnabled_ && dragging_)
            moveBar(mouse->position());
    } else if (mouse->button() == Qt::LeftButton && dragEnabled_ && dragging_) {
        releaseBar();
    }
    // The three mouse events end here, also when no drag results, so they do not pass on to the
    // splitter or its host.
    return true;
}

void Splitter::pressBar(const QPointF& /*offset*/)
{
    if (horizontal()) {
        // The ghost is the last two thirds of the bar: for a bar at 1500 and 90 thick it starts at
        // 1530 and is 60 thick.
        ghost_ = QRectF(0, bar_.top() + bar_.height() / 3, bar_.width(), 2 * bar_.height() / 3);
    } else {
        const bool bothCaptions = captionVisible_[0] && captionVisible_[1];
        // With both captions visible the ghost starts below their strip.
        const double top = bothCaptions ? bar_.top() + kCaptionHeight : bar_.top();
        const double height = bothCaptions ? bar_.height() - kCaptionHeight : bar_.height();
        ghost_ = QRectF(bar_.left() + bar_.width() / 3, top, 2 * bar_.width() / 3, height);
    }
    showBarAndGhost();
    // In live mode the ghost stays hidden, but its rectangle still carries the position that
    // moveBar computes.
    if (!live_) {
        ghostWidget_->raise();
        ghostWidget_->show();
    }
    dragging_ = true;
    dragMoved_ = false;
    emit StartDrag();
}

void Splitter::moveBar(const QPointF& offset)
{
    const double SW = splitterWidth_;
    // The offset is in pixels from the bar widget's own corner, so it is converted and added to
    // the bar's place. In live mode that corner moves along with the drag.
    const double along = (horizontal() ? offset.y() : offset.x()) * twips::kPerPixel;
    double c = barLeading() + along - SW;
    if (c < minWidth1_)
        c = minWidth1_;
    // The second pane keeps three times MinWidth2; when both limits cannot be
    // met the second one wins.
    const double L = clientLength();
    if (SW + c + 3.0 * minWidth2_ > L)
        c = L - SW - 3.0 * minWidth2_;
    // For a bar at 1500, 90 thick, and the mouse 20 pixels (300 twips) along, c is 1500 + 300 - 90
    // = 1710 and the ghost goes to 1710 + 60 = 1770.
    if (horizontal())
        ghost_.moveTo(0, c + 2 * SW / 3);
    else
        ghost_.moveLeft(c + 2 * SW / 3);
    dragMoved_ = true;
    if (live_) {
        setBarLeading(horizontal() ? ghost_.top() : ghost_.left());
        ArrangePanes();
    } else {
        showBarAndGhost();
    }
}

void Splitter::releaseBar()
{
    // A click without a move leaves the bar where it is.
    if (dragMoved_)
        setBarLeading(horizontal() ? ghost_.top() : ghost_.left());
    ghostWidget_->hide();
    dragging_ = false;
    // The dragged place replaces any size asked for earlier; otherwise the next resize before a
    // show would bring that back.
    pendingSize_.reset();
    ArrangePanes();
    // Sent after the layout, so a handler sees the final places and ratio.
    emit EndDrag();
}

// ---- persistence ----

void Splitter::WriteProperties(PropertyBag& bag) const
{
    // A bar exactly in the middle is not stored, and on reading it goes to the middle of whatever
    // length the splitter then has.
    const double half = clientLength() / 2;
    bag.write(QStringLiteral("UserControl_BorderStyle"), borderStyle_, 0);
    bag.write(QStringLiteral("Splitter_Appearance"), appearance_, 1);
    bag.write(QStringLiteral("Orientation"), orientation_, 0);
    // Lengths are rounded to single precision, as Splitter_Width() and LeftTopSize() return them.
    bag.write(QStringLiteral("Splitter_Width"), static_cast<double>(static_cast<float>(splitterWidth_)));
    bag.write(QStringLiteral("MinWidth1"), minWidth1_, 50);
    bag.write(QStringLiteral("MinWidth2"), minWidth2_, 50);
    bag.write(QStringLiteral("Splitter_Active"), live_, true);
    bag.write(QStringLiteral("Enabled"), dragEnabled_, true);
    bag.write(QStringLiteral("LeftTopSize"), static_cast<double>(static_cast<float>(barLeading())),
              static_cast<double>(static_cast<float>(half)));
    bag.write(QStringLiteral("Label1_Visible"), captionVisible_[0], false);
    bag.write(QStringLiteral("Label2_Visible"), captionVisible_[1], false);
    bag.write(QStringLiteral("Label1_Caption"), Label1_Caption(), QStringLiteral("Label1"));
    // The defaults here must equal those in ReadProperties, since an omitted value reads back as
    // the default given there. This one is "Label1" for both captions.
    bag.write(QStringLiteral("Label2_Caption"), Label2_Caption(), QStringLiteral("Label1"));
}

void Splitter::placeBarAfterReading(std::optional<double> storedSize)
{
    // Before the splitter is shown its size is not final: the first resize
    // places the bar again from the stored size (or the middle).
    if (!isVisible())
        pendingSize_ = storedSize ? QVariant(*storedSize) : QVariant(QStringLiteral("50%"));
    // Half the length is where the leading edge goes, the same place that "50%" gives.
    const double v = storedSize.value_or(clientLength() / 2);
    if (horizontal()) {
        bar_ = QRectF(0, v, clientWidth(), splitterWidth_);
        // ratio_ is set here directly because this path does not go through ArrangePanes.
        if (clientHeight() - splitterWidth_ != 0)
            ratio_ = bar_.top() / (clientHeight() - splitterWidth_);
    } else {
        bar_ = QRectF(v, 0, splitterWidth_, clientHeight());
        if (clientWidth() - splitterWidth_ != 0)
            ratio_ = bar_.left() / (clientWidth() - splitterWidth_);
    }
    updateBarCursor();
    showBarAndGhost();
}

bool Splitter::ReadProperties(const PropertyBag& bag, QString* error)
{
    // Limiting the reads to the int range keeps the int(v) conversions below from changing a
    // value.
    constexpr long long kInt32Min = std::numeric_limits<int>::min();
    constexpr long long kInt32Max = std::numeric_limits<int>::max();
    PropertyBagReader r(bag);
    loading_ = true;
    // The border goes through its setter because the frame has to change with it. The fields after
    // it are assigned directly, without a notice or a layout for each.
    r.integer("UserControl_BorderStyle", 0, 0, 1, [this](long long v) { setBorderStyle(int(v)); });
    r.integer("Splitter_Appearance", 1, kInt32Min, kInt32Max, [this](long long v) { appearance_ = int(v); });
    r.integer("Orientation", 0, kInt32Min, kInt32Max, [this](long long v) { orientation_ = int(v); });
    r.real("Splitter_Width", 100, [this, &r](double v) {
        if (v >= 0) splitterWidth_ = v; else r.fail("Splitter_Width");
    });
    r.integer("MinWidth1", 50, -32768, kInt16Max, [this](long long v) { minWidth1_ = int(v); });
    r.integer("MinWidth2", 50, -32768, kInt16Max, [this](long long v) { minWidth2_ = int(v); });
    r.boolean("Splitter_Active", true, [this](bool v) { live_ = v; });
    r.boolean("Enabled", true, [this](bool v) { dragEnabled_ = v; });
    // Resizes lay the panes out again also when the reading stopped early.
    loading_ = false;
    // Orientation and drag permission were assigned without their setters, so the cursor is
    // brought in line here.
    updateBarCursor();
    // An absent size reads as the default 0, which is also a valid stored place; only contains
    // tells them apart. Orientation and Splitter_Width have to be read before this, as the bar is
    // built from both.
    const bool hasSize = bag.contains(QStringLiteral("LeftTopSize"));
    r.real("LeftTopSize", 0, [this, hasSize](double v) {
        placeBarAfterReading(hasSize ? std::optional<double>(v) : std::nullopt);
    });
    r.boolean("Label1_Visible", false, [this](bool v) { setCaptionVisible(0, v); });
    r.boolean("Label2_Visible", false, [this](bool v) { setCaptionVisible(1, v); });
    r.text("Label1_Caption", QStringLiteral("Label1"), [this](const QString& v) { captions_[0]->setText(v); });
    r.text("Label2_Caption", QStringLiteral("Label1"), [this](const QString& v) { captions_[1]->setText(v); });
    if (r.failed() && error)
        *error = r.error();
    return !r.failed();
}
