#pragma once
// Paints a frame of a drawing's snapshot for one view: entities in their colours on
// the view's ground, lines batched by colour, references placed through the blocks
// they name. Everything the frame does is charged against its bounds (placements of
// blocks and units of work), so that a small file cannot ask for minutes of painting;
// a frame also stops when it is cancelled or has run longer than its time guard. It
// touches nothing but its request, so it runs on any thread.

#include "platform/cad/drawing_snapshot.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;

namespace cad {

// What a frame painted, and what made it stop short.
struct PaintStats {
    std::size_t placements = 0;  // references whose block content was painted
    // Work charged for content painted through references, and for the model space's
    // own entities (each on a bound of its own, so that references cannot leave the
    // model's own entities out). A unit is about the time of a short line.
    std::size_t work = 0;
    std::size_t modelWork = 0;
    std::size_t largestBatch = 0;  // the most lines that waited to be drawn at once
    bool cut = false;        // something was left out (references shown as their boxes) for a bound
    bool timedOut = false;   // the time guard ended the frame (it is cut too)
    bool cancelled = false;  // a newer request stopped the frame; it is not shown
};

// The deterministic bounds of a frame, and the time guard behind them, which ends a
// frame that still keeps its thread busy long (processor time) where the units
// misjudge a machine.
constexpr std::size_t kMaxPlacementsPerFrame = 250000;
constexpr std::size_t kMaxWorkPerFrame = 2000000;
constexpr std::size_t kMaxBatchedLines = 16384;
constexpr std::chrono::milliseconds kFrameTimeGuard{2000};

struct FrameBounds {
    std::size_t placements = kMaxPlacementsPerFrame;
    std::size_t work = kMaxWorkPerFrame;
    std::chrono::milliseconds time = kFrameTimeGuard;
    friend bool operator==(const FrameBounds&, const FrameBounds&) = default;
};

// Where the view looks: the drawing point at its centre, pixels per drawing unit, its
// size in pixels and the pixels of the device per pixel.
struct FrameView {
    QPointF centre{0, 0};
    double scale = 1.0;
    QSize size;
    double devicePixelRatio = 1.0;

    QPointF toScreen(double x, double y) const
    {
        return {size.width() / 2.0 + (x - centre.x()) * scale, size.height() / 2.0 - (y - centre.y()) * scale};
    }
    // The drawing point at a pixel: the inverse of toScreen.
    QPointF toDrawing(const QPointF& pixel) const
    {
        return {centre.x() + (pixel.x() - size.width() / 2.0) / scale,
                centre.y() - (pixel.y() - size.height() / 2.0) / scale};
    }
    friend bool operator==(const FrameView&, const FrameView&) = default;
};

// Entities of the model space to be highlighted, held in the runs they were added in
// (the lists their callers hand over, which are never followed: a frame compares their
// addresses with the snapshot's keys) and shared by the sets made from this one: adding
// a run costs nothing of its length, whatever the set held. A frame sorts the keys for
// look-up once per set, on its own thread. Immutable once made; read from any thread.
class Highlights {
public:
    Highlights() = default;
    // This set and the runs, which the caller shares.
    std::shared_ptr<const Highlights> with(const EntityRuns& runs) const;
    std::size_t size() const { return size_; }
    // The keys sorted, made by the first caller.
    const std::vector<DrawingSnapshot::Key>& sorted() const;

private:
    EntityRuns runs_;
    std::size_t size_ = 0;
    mutable std::once_flag sortedOnce_;
    mutable std::vector<DrawingSnapshot::Key> sorted_;
};

struct FrameRequest {
    std::shared_ptr<const DrawingSnapshot> drawing;  // none: the ground alone
    FrameView view;
    std::shared_ptr<const Highlights> highlighted;  // none: nothing highlighted
    QFont font;
    FrameBounds bounds;
};

// The ground the view paints the drawing on.
inline constexpr QRgb kGroundRgb = 0xFF212830;

// Paints the request's drawing into a painter of the view's size (its ground is the
// caller's). `cancel`, when given, is watched as the frame goes: once it is set the
// frame stops at its next check and says it was cancelled.
PaintStats paintFrame(QPainter& painter, const FrameRequest& request, const std::atomic<bool>* cancel = nullptr);

struct RenderedFrame {
    QImage image;  // of the view's size times its device pixel ratio
    PaintStats stats;
};

// A frame on its ground in an image of its own.
RenderedFrame renderFrame(const FrameRequest& request, const std::atomic<bool>* cancel = nullptr);

// What makes the frames of a view: renderFrame, or in its place a test's stand-in.
using FrameRenderer = std::function<RenderedFrame(const FrameRequest&, const std::atomic<bool>* cancel)>;

}  // namespace cad
