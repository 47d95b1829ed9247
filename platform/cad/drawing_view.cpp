#include "platform/cad/drawing_view.h"

#include "platform/cad/drawing.h"
#include "platform/cad/frame_thread.h"
#include "platform/threads/interface_wake_up.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cad {

namespace {

constexpr int kPickDragPixels = 4;
// A shown frame scaled further than this to the current view helps nobody: the view
// shows its ground until the next frame is finished.
constexpr double kMostFrameScaling = 64.0;

}  // namespace

DrawingView::DrawingView(QWidget* parent) : DrawingView(renderFrame, parent) {}

DrawingView::DrawingView(FrameRenderer renderer, QWidget* parent) : QWidget(parent)
{
    setObjectName("DrawingView");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(0);
    connect(&frameTimer_, &QTimer::timeout, this, &DrawingView::startFrame);
    // Word of a finished frame comes from the frame thread through the wake-up, which
    // outlives the thread: the thread is stopped first.
    frameWord_ = std::make_unique<threads::InterfaceWakeUp>([this] { collectFrames(); });
    frames_ = std::make_unique<FrameThread>(frameWord_->waker(), std::move(renderer));
}

DrawingView::~DrawingView()
{
    frames_.reset();
}

void DrawingView::setDrawing(Drawing* drawing)
{
    drawing_ = drawing;
    ++drawingNumber_;
    snapshot_.reset();
    highlighted_.reset();
    ++highlightVersion_;
    // The frames of the drawing that was shown would mislead until the next is finished.
    cancelRunningFrame();
    shownImage_ = QImage();
    shownAny_ = false;
    fitted_ = false;
    zoomExtents();
}

void DrawingView::zoomExtents()
{
    // The snapshot's extents: a drawing whose snapshot was taken where it was read is
    // not walked here.
    Extents e;
    refreshSnapshot();
    if (snapshot_)
        e = snapshot_->extents;
    if (e.isEmpty()) {
        centre_ = QPointF(0, 0);
        scale_ = 1.0;
    } else {
        centre_ = QPointF((e.minX + e.maxX) / 2, (e.minY + e.maxY) / 2);
        const double w = std::max(e.maxX - e.minX, 1e-9);
        const double h = std::max(e.maxY - e.minY, 1e-9);
        scale_ = 0.9 * std::min(width() / w, height() / h);
        if (!std::isfinite(scale_) || scale_ <= 0)
            scale_ = 1.0;
    }
    fitted_ = true;
    update();
}

void DrawingView::zoomBy(double factor, const QPointF& aboutPixel)
{
    const Point3 fixed = toDrawing(aboutPixel);
    const double next = scale_ * factor;
    if (!std::isfinite(next) || next < 1e-12 || next > 1e12)
        return;
    scale_ = next;
    // Keep the drawing point under the cursor where it was.
    centre_ = QPointF(fixed.x - (aboutPixel.x() - width() / 2.0) / scale_,
                      fixed.y + (aboutPixel.y() - height() / 2.0) / scale_);
    update();
}

QPointF DrawingView::toScreen(double x, double y) const
{
    return currentView().toScreen(x, y);
}

Point3 DrawingView::toDrawing(const QPointF& pixel) const
{
    const QPointF at = currentView().toDrawing(pixel);
    return {at.x(), at.y(), 0.0};
}

void DrawingView::setBand(Band band, const Point3& anchor)
{
    band_ = band;
    anchor_ = anchor;
    // A selection window still open belongs to the pick that is starting or ending.
    dragFrom_.reset();
    update();
}

void DrawingView::addHighlighted(std::vector<Entity*> entities)
{
    if (!entities.empty())
        addHighlighted(EntityRuns{EntityRun::ofList(std::make_shared<const std::vector<Entity*>>(std::move(entities)))});
}

void DrawingView::addHighlighted(const EntityRuns& entities)
{
    if (entities.empty())
        return;
    static const Highlights kNone;
    highlighted_ = (highlighted_ ? *highlighted_ : kNone).with(entities);
    ++highlightVersion_;
    update();
}

void DrawingView::clearHighlighted()
{
    if (!highlighted_)
        return;
    highlighted_.reset();
    ++highlightVersion_;
    update();
}

void DrawingView::setFrameBounds(const FrameBounds& bounds)
{
    bounds_ = bounds;
    update();
}

// ---------------------------------------------------------------- frames

FrameView DrawingView::currentView() const
{
    return {centre_, scale_, size(), devicePixelRatioF()};
}

bool DrawingView::snapshotStale() const
{
    return drawing_ && (!snapshot_ || snapshot_->generation != drawing_->generation());
}

void DrawingView::refreshSnapshot()
{
    if (!snapshotStale())
        return;
    // The frames out keep theirs; the new one shares with it what did not change.
    snapshot_ = drawing_->snapshot();
    ++snapshotNumber_;
}

DrawingView::FrameKey DrawingView::currentKey() const
{
    return {drawingNumber_, snapshotNumber_, currentView(), highlightVersion_, bounds_};
}

FrameRequest DrawingView::currentRequest()
{
    refreshSnapshot();
    return {snapshot_, currentView(), highlighted_, font(), bounds_};
}

bool DrawingView::frameOutstanding() const
{
    return frameTimer_.isActive() || runningId_ != 0 || !shownAny_ || snapshotStale() ||
           !(shownKey_ == currentKey());
}

void DrawingView::requestFrame()
{
    if (!frameTimer_.isActive())
        frameTimer_.start();
}

void DrawingView::startFrame()
{
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    refreshSnapshot();
    const FrameKey key = currentKey();
    if (runningId_ != 0 ? framesAsked_.at(runningId_) == key : shownAny_ && shownKey_ == key)
        return;  // being made, or shown
    // The frame thread cancels the frame in progress for the new one.
    const std::uint64_t id = nextId_++;
    runningId_ = id;
    framesAsked_.emplace(id, key);
    frames_->request(id, currentRequest());
}

void DrawingView::cancelRunningFrame()
{
    frames_->cancel();
    runningId_ = 0;
}

void DrawingView::collectFrames()
{
    for (FrameThread::Done& done : frames_->collect()) {
        if (done.id == runningId_)
            runningId_ = 0;
        const auto asked = framesAsked_.find(done.id);
        const FrameKey key = asked->second;
        framesAsked_.erase(asked);
        takeFrame(key, std::move(done.frame));
    }
}

void DrawingView::takeFrame(const FrameKey& key, RenderedFrame frame)
{
    if (frame.stats.cancelled) {
        ++cancelledFrames_;
        return;
    }
    if (key.drawing != drawingNumber_)
        return;  // of a drawing no longer shown, finished just before it went
    // A frame finished just before a newer request came is still the newest finished:
    // it is shown until the newer one is.
    shownImage_ = std::move(frame.image);
    shownKey_ = key;
    shownAny_ = true;
    showStats(frame.stats);
    update();
}

void DrawingView::showStats(const PaintStats& stats)
{
    lastPaint_ = stats;
    if (lastPaint_.cut != cutShown_) {
        cutShown_ = lastPaint_.cut;
        emit paintCutChanged(cutShown_);
    }
}

void DrawingView::render(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width(), height()), QColor::fromRgb(kGroundRgb));
    lastPaint_ = drawing_ ? paintFrame(painter, currentRequest()) : PaintStats{};
}

// The shown frame where its view lies in the current one: scaled about and shifted
// by the change of the view since it was made.
void DrawingView::paintShownFrame(QPainter& painter) const
{
    if (!shownAny_ || shownImage_.isNull())
        return;
    const FrameView& then = shownKey_.view;
    const FrameView now = currentView();
    const double factor = now.scale / then.scale;
    if (!(factor >= 1.0 / kMostFrameScaling && factor <= kMostFrameScaling))
        return;
    // The drawing point at the frame's top left corner, and where it lies now.
    const QPointF corner = then.toDrawing(QPointF(0, 0));
    const QRectF target(now.toScreen(corner.x(), corner.y()), QSizeF(then.size) * factor);
    painter.drawImage(target, shownImage_);
}

void DrawingView::paintEvent(QPaintEvent*)
{
    if (!fitted_)
        zoomExtents();
    if (frameOutstanding())
        requestFrame();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kGroundRgb));
    paintShownFrame(painter);
    paintBand(painter);
}

void DrawingView::paintBand(QPainter& painter)
{
    QPointF anchor = toScreen(anchor_.x, anchor_.y);
    if (dragFrom_) {
        anchor = *dragFrom_;
        const bool crossing = cursor_.x() < anchor.x();
        painter.setPen(QPen(Qt::white, 0, crossing ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(QColor(80, 140, 255, crossing ? 40 : 60));
        painter.drawRect(QRectF(anchor, cursor_).normalized());
        return;
    }
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    if (band_ == Band::Line)
        painter.drawLine(anchor, cursor_);
    else if (band_ == Band::Rectangle)
        painter.drawRect(QRectF(anchor, cursor_).normalized());
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    cursor_ = event->position();
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && !property("picking").toBool())) {
        panFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() == Qt::LeftButton && property("selecting").toBool()) {
        dragFrom_ = event->position();
        return;
    }
    emit pointClicked(toDrawing(event->position()), event->button());
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    if (panFrom_) {
        const QPointF delta = event->position() - *panFrom_;
        centre_ -= QPointF(delta.x() / scale_, -delta.y() / scale_);
        panFrom_ = event->position();
    }
    cursor_ = event->position();
    emit cursorMoved(toDrawing(cursor_));
    update();
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (panFrom_) {
        panFrom_.reset();
        unsetCursor();
        return;
    }
    if (dragFrom_) {
        const QPointF from = *dragFrom_;
        dragFrom_.reset();
        const QPointF to = event->position();
        if ((to - from).manhattanLength() <= kPickDragPixels)
            emit pointClicked(toDrawing(to), Qt::LeftButton);
        else
            emit windowDragged(toDrawing(from), toDrawing(to), to.x() < from.x());
        update();
    }
}

void DrawingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!fitted_)
        zoomExtents();
}

}  // namespace cad
