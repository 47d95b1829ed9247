#pragma once
// The view of a drawing: entities in their colours on a dark ground, zoom to extents,
// wheel zoom about the cursor and panning with the middle button (or the left button
// when no pick runs). During a pick it draws the rubber line or rectangle and the
// entities picked so far, and reports clicks to the window in drawing units.
//
// Frames are painted off the interface thread, into an image, from the drawing's
// snapshot (Drawing::snapshot(), which shares what an edit did not touch with the one
// before); the widget shows the last finished image, scaled and shifted to the current
// view while the next one is made, and never waits for a frame. A new view, an edit or
// other highlights cancel the frame in progress, which stops at its next check.

#include "platform/cad/drawing_types.h"
#include "platform/cad/frame_renderer.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace threads {
class InterfaceWakeUp;
}

namespace cad {

class Drawing;
class Entity;
class FrameThread;

class DrawingView : public QWidget {
    Q_OBJECT
public:
    enum class Band { None, Line, Rectangle };

    explicit DrawingView(QWidget* parent = nullptr);
    // A view whose frames `renderer` makes in place of renderFrame.
    explicit DrawingView(FrameRenderer renderer, QWidget* parent = nullptr);
    // Cancels the frame in progress and waits for it to stop.
    ~DrawingView() override;

    // The drawing must stay alive until another (or none) is set.
    void setDrawing(Drawing* drawing);
    Drawing* drawing() const { return drawing_; }

    void zoomExtents();
    void zoomBy(double factor, const QPointF& aboutPixel);
    double scale() const { return scale_; }  // pixels per drawing unit

    QPointF toScreen(double x, double y) const;
    Point3 toDrawing(const QPointF& pixel) const;

    // Rubber band from a fixed point to the cursor; drops a selection window being dragged.
    void setBand(Band band, const Point3& anchor = {});
    // Entities of the model space shown highlighted as well as those shown, none of them
    // shown already. The list is kept as it is given: it costs the interface thread
    // nothing of its length, whatever the drawing and the highlights hold (a frame sorts
    // what it looks up on its own thread).
    void addHighlighted(std::vector<Entity*> entities);
    // The same with runs the caller keeps as well.
    void addHighlighted(const EntityRuns& entities);
    void clearHighlighted();

    // Paints a frame of the current view at once, on the calling thread, into a
    // painter of the view's size, through the same renderer as the view's own frames
    // (for tests and benchmarks).
    void render(QPainter& painter);
    // What the last frame shown, or painted by render, painted.
    const PaintStats& lastPaint() const { return lastPaint_; }

    // The bounds of the view's frames.
    void setFrameBounds(const FrameBounds& bounds);
    // True until the image shown is a finished frame of the current view, drawing and
    // highlights (while the view is shown: a hidden view makes no frames).
    bool frameOutstanding() const;
    // True while a frame is being made (or waits for the painting thread).
    bool frameInProgress() const { return runningId_ != 0; }
    // Frames stopped by a newer view, edit or highlight before they were finished.
    std::size_t cancelledFrames() const { return cancelledFrames_; }

signals:
    // After a frame whose bounds cut it, or the first one after that they did not.
    void paintCutChanged(bool cut);
    void pointClicked(const cad::Point3& at, Qt::MouseButton button);
    void windowDragged(const cad::Point3& from, const cad::Point3& to, bool crossing);
    void cursorMoved(const cad::Point3& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a frame shows: of which drawing, snapshot, view, highlights and bounds.
    struct FrameKey {
        std::uint64_t drawing = 0;
        std::uint64_t snapshot = 0;
        FrameView view;
        std::uint64_t highlights = 0;
        FrameBounds bounds;
        friend bool operator==(const FrameKey&, const FrameKey&) = default;
    };

    FrameView currentView() const;
    bool snapshotStale() const;
    void refreshSnapshot();
    FrameKey currentKey() const;
    FrameRequest currentRequest();
    void requestFrame();
    void startFrame();
    void cancelRunningFrame();
    void collectFrames();
    void takeFrame(const FrameKey& key, RenderedFrame frame);
    void showStats(const PaintStats& stats);
    void paintShownFrame(QPainter& painter) const;
    void paintBand(QPainter& painter);

    Drawing* drawing_ = nullptr;
    double scale_ = 1.0;
    QPointF centre_{0, 0};
    bool fitted_ = false;
    Band band_ = Band::None;
    Point3 anchor_;
    QPointF cursor_;
    std::optional<QPointF> panFrom_;
    std::optional<QPointF> dragFrom_;
    std::shared_ptr<const Highlights> highlighted_;  // none while nothing is highlighted
    std::uint64_t highlightVersion_ = 0;
    FrameBounds bounds_;
    PaintStats lastPaint_;
    bool cutShown_ = false;  // what paintCutChanged last said

    std::uint64_t drawingNumber_ = 0;  // counts the drawings set
    // The snapshot frames are made from, numbered.
    std::shared_ptr<const DrawingSnapshot> snapshot_;
    std::uint64_t snapshotNumber_ = 0;

    // The last finished frame and what it shows; the frame in progress, if any.
    QImage shownImage_;
    FrameKey shownKey_;
    bool shownAny_ = false;
    // The frames asked for and not yet collected, by their numbers.
    std::unordered_map<std::uint64_t, FrameKey> framesAsked_;
    std::uint64_t runningId_ = 0;  // the frame being made for the view, if any
    std::uint64_t nextId_ = 1;
    std::size_t cancelledFrames_ = 0;
    QTimer frameTimer_;  // coalesces the requests of one pass of the event loop
    // The frame thread's word that frames are ready; before the thread, which must
    // stop before it goes.
    std::unique_ptr<threads::InterfaceWakeUp> frameWord_;
    std::unique_ptr<FrameThread> frames_;
};

}  // namespace cad
