#pragma once
// The view of a drawing: entities in their colours on a dark ground, zoom to extents,
// wheel zoom about the cursor and panning with the middle button (or the left button
// when no pick runs). During a pick it draws the rubber line or rectangle and the
// entities picked so far, and reports clicks to the window in drawing units.

#include "platform/cad/drawing_types.h"

#include <QPointF>
#include <QWidget>

#include <optional>
#include <unordered_set>

namespace cad {

class Drawing;
class Entity;

// What a frame painted. The placements of blocks a frame paints are bounded, and so
// is its work, and the number of lines waiting to be drawn at once: a drawing that
// asks more than the bounds allow is painted in part, and the frame says so.
struct PaintStats {
    std::size_t placements = 0;    // references whose block content was painted
    // Content painted through references: entities (a hatch by its edges) and the pixels
    // they cover, at most kMaxWorkPerFrame. The model's own entities have a bound of
    // their own, so that references cannot leave them out.
    std::size_t work = 0;
    std::size_t largestBatch = 0;  // the most lines that waited to be drawn at once
    bool cut = false;              // something was left out (references shown as their boxes) for a bound
};

// The bounds of a frame. A unit of work is an entity, or about 32 pixels of a line or
// 256 of a filled area.
constexpr std::size_t kMaxPlacementsPerFrame = 250000;
constexpr std::size_t kMaxWorkPerFrame = 2000000;
constexpr std::size_t kMaxBatchedLines = 16384;

class DrawingView : public QWidget {
    Q_OBJECT
public:
    enum class Band { None, Line, Rectangle };

    explicit DrawingView(QWidget* parent = nullptr);

    void setDrawing(Drawing* drawing);
    Drawing* drawing() const { return drawing_; }

    void zoomExtents();
    void zoomBy(double factor, const QPointF& aboutPixel);
    double scale() const { return scale_; }  // pixels per drawing unit

    QPointF toScreen(double x, double y) const;
    Point3 toDrawing(const QPointF& pixel) const;

    // Rubber band from a fixed point to the cursor; drops a selection window being dragged.
    void setBand(Band band, const Point3& anchor = {});
    void setHighlighted(const std::unordered_set<const Entity*>& entities);

    // Draws the whole drawing into a painter of the view's size (used by paintEvent
    // and by the benchmark).
    void render(QPainter& painter);
    const PaintStats& lastPaint() const { return lastPaint_; }

signals:
    // After a paint whose frame the bounds cut, or the first one after that they did not.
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
    std::unordered_set<const Entity*> highlighted_;
    PaintStats lastPaint_;
    bool cutShown_ = false;  // what paintCutChanged last said
};

}  // namespace cad
