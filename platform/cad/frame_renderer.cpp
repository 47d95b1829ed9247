#include "platform/cad/frame_renderer.h"

#include "platform/cad/color_index.h"
#include "platform/cad/drawing.h"  // kMaxBlockNesting

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <time.h>

namespace cad {

namespace {

// No colour of the index (it is transparent): no pen has been set yet.
constexpr QRgb kNoPen = 0x00000000;
constexpr double kMinTextPixels = 5.0;  // smaller texts cannot be read and are not drawn
// A chord of a curve stands at most this far off the curve on screen.
constexpr double kCurvePixels = 0.25;
// The most points one hatch's curved edges are drawn with, however many the pixels they
// cover would take.
constexpr std::size_t kMaxHatchPoints = 200000;
// Circles of a larger radius on screen are drawn as chords of the arcs that cross the
// view: the painter's own ellipse takes far longer for them than its outline shows.
constexpr double kMaxEllipsePixels = 2048.0;
const QRgb kHighlightRgb = qRgb(255, 160, 0);

// What the work of a frame costs, in units of about the time of a short line in a
// batch (0.1 to 0.2 µs of a core where they were measured), each measured against what
// the painter takes for it:
// - looking at an entity, in the view or not, and its place; a reference, placing
//   its block's box;
constexpr double kVisitCost = 0.25;
constexpr double kReferenceVisitCost = 0.5;
// - a line: one, and one more for every 32 pixels it covers; a dot, one;
constexpr double kLineCost = 1.0;
constexpr double kLinePixelsPerUnit = 32.0;
// - an ellipse (a circle, a point's circle): the painter's curve takes eight, and one
//   for every 12 pixels of its outline;
constexpr double kEllipseCost = 8.0;
constexpr double kEllipsePixelsPerUnit = 12.0;
// - a text: eight, and for each glyph three and its area over 400 square pixels while
//   glyphs are small enough to be kept drawn (64 pixels); a larger glyph is filled as
//   a path each time, 300 in the view and 12 beyond it (laid out, then clipped);
constexpr double kTextCost = 8.0;
constexpr double kGlyphCost = 3.0;
constexpr double kGlyphPixelsPerUnit = 400.0;
constexpr double kLargestKeptGlyph = 64.0;
constexpr double kPathGlyphCost = 300.0;
constexpr double kGlyphBeyondViewCost = 12.0;
// - measuring a stretch of a long text: one for each of its bytes (0.15 µs a glyph);
constexpr double kMeasureCost = 1.0;
// - a filled area: two for each of its points (made, placed, copied into
//   the painter's path and clipped), two more for each edge in the view, one for each
//   scan line an edge crosses in the view, one for every 1024 pixels filled, and its
//   outline as lines.
constexpr double kHatchCost = 8.0;
constexpr double kPathPointCost = 2.0;
constexpr double kPathEdgeInViewCost = 2.0;
constexpr double kScanCrossingCost = 1.0;
constexpr double kAreaPixelsPerUnit = 1024.0;
// The frame looks at its cancel flag and its clock after this much work.
constexpr double kUnitsBetweenChecks = 256.0;

// A text is long when it has more bytes than the view can show of it, taking no glyph
// to be narrower than a tenth of its size for each of its bytes of UTF-8 (a Greek
// iota, two bytes, is some three tenths wide); no fewer than these, though, so that
// labels of any size are drawn whole.
constexpr double kNarrowestAdvancePerByte = 0.1;
constexpr std::size_t kShortestLongText = 256;

// Where painting an entity charges its work: the model space's own entities, or
// content placed through references.
enum class Pool { Model, Placed };

// The arcs of a circle (centre and radius in pixels) that run through a rectangle, as
// pairs of angles (radians, counter-clockwise on screen, from the first to the second).
std::vector<std::pair<double, double>> arcsThrough(const QPointF& centre, double r, const QRectF& rect)
{
    // The circle's points are centre + r (cos a, sin a); first the angles where it
    // meets the rectangle's sides.
    std::vector<double> angles;
    const double left = rect.left() - centre.x(), right = rect.right() - centre.x();
    const double top = rect.top() - centre.y(), bottom = rect.bottom() - centre.y();
    for (const double x : {left, right})
        if (std::abs(x) <= r) {
            const double a = std::acos(x / r);
            for (const double angle : {a, -a})
                if (const double y = r * std::sin(angle); y >= top && y <= bottom)
                    angles.push_back(angle);
        }
    for (const double y : {top, bottom})
        if (std::abs(y) <= r) {
            const double a = std::asin(y / r);
            for (const double angle : {a, M_PI - a})
                if (const double x = r * std::cos(angle); x >= left && x <= right)
                    angles.push_back(angle);
        }
    auto inside = [&](double angle) {
        return rect.contains(centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
    };
    std::vector<std::pair<double, double>> arcs;
    if (angles.empty()) {
        if (inside(0.0))
            arcs.emplace_back(0.0, 2 * M_PI);  // the whole circle lies in the rectangle
        return arcs;
    }
    for (double& a : angles) {
        a = std::remainder(a, 2 * M_PI);
        if (a < 0.0)
            a += 2 * M_PI;
    }
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double from = angles[i];
        const double to = i + 1 < angles.size() ? angles[i + 1] : angles.front() + 2 * M_PI;
        if (to - from > 0.0 && inside((from + to) / 2))
            arcs.emplace_back(from, to);
    }
    return arcs;
}

// The processor time the calling thread has used. The time guard counts it rather than
// the time on the wall: what it bounds is how long a frame keeps a core busy, which a
// loaded machine does not stretch as it stretches the wall's time.
std::chrono::nanoseconds threadProcessorTime()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Collects what a frame draws: lines batched by colour, which is what keeps a
// hundred thousand point marks fast to draw.
class FramePainter {
public:
    FramePainter(QPainter& painter, const FrameRequest& request, const std::atomic<bool>* cancel)
        : p_(painter), r_(request), s_(*request.drawing), layers_(s_.layers()), view_(request.view), cancel_(cancel),
          deadline_(threadProcessorTime() + request.bounds.time)
    {
        visible_ = QRectF(QPointF(0, 0), QSizeF(view_.size)).adjusted(-50, -50, 50, 50);
        font_ = request.font;  // set on the painter with the first text's size
        p_.setBrush(Qt::NoBrush);
        const int mode = s_.pointMode;
        pointShape_ = mode & 0x0F;
        pointCircle_ = (mode & 32) != 0;
        pointSquare_ = (mode & 64) != 0;
        const double size = s_.pointSize;
        if (size > 0)
            pointPixels_ = size * view_.scale;
        else if (size < 0)
            pointPixels_ = -size / 100.0 * view_.size.height();
        else
            pointPixels_ = 0.05 * view_.size.height();
        pointPixels_ = std::clamp(pointPixels_, 1.0, 4000.0);
    }

    void paintModel()
    {
        const std::vector<DrawingSnapshot::Key>* highlighted =
            r_.highlighted && r_.highlighted->size() > 0 ? &r_.highlighted->sorted() : nullptr;
        bool spent = false;
        for (std::size_t p = 0; p < s_.model.size() && !stopped_ && !spent; ++p) {
            const DrawingSnapshot::Page& page = *s_.model[p];
            for (std::size_t i = 0; i < page.items.size() && !stopped_; ++i) {
                if (page.items[i].kind == EntityKind::AttributeDefinition)
                    continue;  // shown through the attributes of references
                if (!canAfford(Pool::Model, kReferenceVisitCost)) {
                    stats_.cut = true;
                    spent = true;
                    break;
                }
                const bool highlight =
                    highlighted && std::binary_search(highlighted->begin(), highlighted->end(), page.keys[i]);
                paintItem(page, page.items[i], nullptr, 7, -1, highlight, 0);
            }
        }
        if (!stats_.cancelled)
            flush();
    }

    PaintStats stats() const
    {
        PaintStats done = stats_;
        done.work = static_cast<std::size_t>(placedWork_);
        done.modelWork = static_cast<std::size_t>(modelWork_);
        return done;
    }

private:
    // An entity of the model space (no placement) or of a block placed by the
    // references around it, `depth` of them. Block content on layer 0 takes the
    // layer of its reference, and colour 0 the reference's colour.
    void paintItem(const DrawingSnapshot::Page& page, const DrawingSnapshot::Item& item, const Placement* placed,
                   int refColor, int refLayer, bool highlight, int depth)
    {
        const Pool pool = placed ? Pool::Placed : Pool::Model;
        const bool isReference = item.kind == EntityKind::BlockReference;
        if (!afford(pool, isReference ? kReferenceVisitCost : kVisitCost))
            return;
        const int layer = placed && item.layer == 0 ? refLayer : item.layer;
        const DrawingSnapshot::Layer* found = layer >= 0 ? &layers_[static_cast<std::size_t>(layer)] : nullptr;
        if (found && !found->on)
            return;  // layer off
        int color = item.color;
        if (color == kColorByLayer)
            color = found ? found->color : 7;
        else if (color == kColorByBlock)
            color = placed ? refColor : 7;
        if (isReference) {
            reference(page, page.references[item.index], placed, color, layer, highlight, depth + 1);
            return;
        }
        const QRgb rgb = highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(color));
        auto place = [&](double x, double y) {
            if (!placed)
                return view_.toScreen(x, y);
            const Point3 d = placed->apply(Point3{x, y, 0.0});
            return view_.toScreen(d.x, d.y);
        };
        const Point3& a = item.a;
        const Point3& b = item.b;
        switch (item.kind) {
        case EntityKind::Point: pointMark(pool, place(a.x, a.y), rgb); break;
        case EntityKind::Line: line(pool, place(a.x, a.y), place(b.x, b.y), rgb); break;
        case EntityKind::Xline:
        case EntityKind::Ray:
            // Through the base point and the point a unit along.
            infiniteLine(pool, place(a.x, a.y), place(a.x + b.x, a.y + b.y), item.kind == EntityKind::Ray, rgb);
            break;
        case EntityKind::Circle:
            circle(pool, place(a.x, a.y), b.x * view_.scale * (placed ? placed->scale() : 1.0), rgb);
            break;
        case EntityKind::Text: {
            const double height = b.x * (placed ? placed->scaleY() : 1.0);
            if (height * view_.scale < kMinTextPixels)
                break;  // decided before the text itself is looked at
            const DrawingSnapshot::Text& t = page.texts[item.index];
            text(pool, page.charactersOf(t.characters), place(a.x, a.y), height,
                 b.y + (placed ? placed->rotation() : 0.0), t.alignment, rgb);
            break;
        }
        case EntityKind::AttributeDefinition:  // skipped by the callers
        case EntityKind::BlockReference: break;  // above
        case EntityKind::Hatch: hatch(pool, page.hatches[item.index], placed, rgb); break;
        }
    }

    // A pen of the colour, one pixel wide whatever the painter's scale; set only when
    // the colour changes, since setting a pen costs the painter more than a short line.
    void usePen(QRgb rgb)
    {
        if (rgb == penRgb_)
            return;
        p_.setPen(QPen(QColor(rgb), 0));
        penRgb_ = rgb;
    }

    void flush()
    {
        for (auto& [rgb, lines] : lines_) {
            if (lines.isEmpty())
                continue;
            usePen(rgb);
            p_.drawLines(lines);
            lines.clear();  // keeps its room for the next batch
        }
        batched_ = 0;
    }

    double& work(Pool pool) { return pool == Pool::Placed ? placedWork_ : modelWork_; }

    bool canAfford(Pool pool, double cost) { return work(pool) + cost <= static_cast<double>(r_.bounds.work); }

    // Takes the cost from what the frame has left; false, and the frame cut, when it
    // has not that much left, or when the frame has been stopped. A cost refused still
    // counts towards the next check: a frame that refuses one costly thing after
    // another looks at its cancel flag and its clock as often as one that pays.
    bool afford(Pool pool, double cost)
    {
        if (stopped_ || std::isnan(cost))
            return false;  // stopped, or coordinates that overflowed: nothing to draw
        const bool paid = canAfford(pool, cost);
        if (paid)
            work(pool) += cost;
        else
            stats_.cut = true;
        sinceCheck_ += cost;
        if (sinceCheck_ >= kUnitsBetweenChecks)
            checkStop();
        return paid && !stopped_;
    }

    // Stops the frame when it has been cancelled or has run past its time guard.
    void checkStop()
    {
        sinceCheck_ = 0.0;
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
            stats_.cancelled = true;
            stopped_ = true;
        } else if (threadProcessorTime() >= deadline_) {
            stats_.timedOut = true;
            stats_.cut = true;
            stopped_ = true;
        }
    }

    // The most pixels a line is charged for: those of lines across the view a few times.
    double chargedPixels(double pixels) const
    {
        return std::min(std::abs(pixels), 4.0 * (view_.size.width() + view_.size.height()));
    }

    double lineCost(const QPointF& a, const QPointF& b) const
    {
        return kLineCost + chargedPixels(std::hypot(b.x() - a.x(), b.y() - a.y())) / kLinePixelsPerUnit;
    }

    // The batch of the colour, counted with that many lines more. The batches are drawn
    // first when they would hold more lines than may wait, so that what waits never
    // grows with the drawing.
    QVector<QLineF>& batch(QRgb rgb, std::size_t lines)
    {
        if (batched_ + lines > kMaxBatchedLines)
            flush();
        batched_ += lines;
        stats_.largestBatch = std::max(stats_.largestBatch, batched_);
        return lines_[rgb];
    }

    void line(Pool pool, const QPointF& a, const QPointF& b, QRgb rgb)
    {
        if (!visible_.intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
            return;
        if (!afford(pool, lineCost(a, b)))
            return;
        batch(rgb, 1).append(QLineF(a, b));
    }

    void dot(Pool pool, const QPointF& at, QRgb rgb)
    {
        if (!afford(pool, kLineCost))
            return;
        batch(rgb, 1).append(QLineF(at, at + QPointF(0.5, 0)));
    }

    // Where a box in drawing units lies on the screen.
    QRectF screenBox(const Extents& e) const
    {
        return QRectF(view_.toScreen(e.minX, e.maxY), view_.toScreen(e.maxX, e.minY)).normalized();
    }

    void pointMark(Pool pool, const QPointF& at, QRgb rgb)
    {
        if (!visible_.contains(at))
            return;
        const double h = pointPixels_ / 2;
        QLineF shape[2];
        int strokes = 0;
        switch (pointShape_) {
        case 0: shape[strokes++] = QLineF(at, at + QPointF(0.5, 0)); break;
        case 2:
            shape[strokes++] = QLineF(at.x() - h, at.y(), at.x() + h, at.y());
            shape[strokes++] = QLineF(at.x(), at.y() - h, at.x(), at.y() + h);
            break;
        case 3:
            shape[strokes++] = QLineF(at.x() - h, at.y() - h, at.x() + h, at.y() + h);
            shape[strokes++] = QLineF(at.x() - h, at.y() + h, at.x() + h, at.y() - h);
            break;
        case 4: shape[strokes++] = QLineF(at.x(), at.y(), at.x(), at.y() - h); break;
        default: break;  // 1: nothing
        }
        double cost = 0.0;
        for (int i = 0; i < strokes; ++i)
            cost += lineCost(shape[i].p1(), shape[i].p2());
        if (pointSquare_)
            cost += 4 * kLineCost + 8 * h / kLinePixelsPerUnit;
        if (pointCircle_)
            cost += ellipseCost(h);
        if (!afford(pool, cost))
            return;
        auto& lines = batch(rgb, static_cast<std::size_t>(strokes + (pointSquare_ ? 4 : 0)));
        for (int i = 0; i < strokes; ++i)
            lines.append(shape[i]);
        if (pointSquare_)
            appendSides(lines, QRectF(at.x() - h, at.y() - h, 2 * h, 2 * h));
        if (pointCircle_)
            ellipse(at, h, rgb);
    }

    static double ellipseCost(double radius)
    {
        return kEllipseCost + 2 * M_PI * radius / kEllipsePixelsPerUnit;
    }

    void ellipse(const QPointF& centre, double r, QRgb rgb)
    {
        usePen(rgb);
        p_.drawEllipse(centre, r, r);
    }

    void circle(Pool pool, const QPointF& centre, double r, QRgb rgb)
    {
        if (!(r > 0.0) || !std::isfinite(r) ||
            !visible_.intersects(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r)))
            return;
        if (r <= kMaxEllipsePixels) {
            if (afford(pool, ellipseCost(r)))
                ellipse(centre, r, rgb);
            return;
        }
        // Chords a quarter of a pixel off the curve, of the arcs in the view alone.
        const double step = std::min(2.0 * std::sqrt(2.0 * kCurvePixels / r), M_PI / 8);
        for (const auto& [from, to] : arcsThrough(centre, r, visible_)) {
            // An arc in the view is at most a few times the view's size long: a few hundred chords.
            const int chords = static_cast<int>(std::clamp(std::ceil((to - from) / step), 1.0, 4096.0));
            QPointF previous = centre + QPointF(r * std::cos(from), r * std::sin(from));
            for (int k = 1; k <= chords && !stopped_; ++k) {
                const double angle = from + (to - from) * k / chords;
                const QPointF next = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
                line(pool, previous, next, rgb);
                previous = next;
            }
        }
    }

    void infiniteLine(Pool pool, const QPointF& a, const QPointF& b, bool ray, QRgb rgb)
    {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0.0)
            return;
        const double width = view_.size.width();
        const double height = view_.size.height();
        const double reach = 4.0 * (width + height) + std::hypot(a.x() - width / 2.0, a.y() - height / 2.0);
        const QPointF far = d / length * reach;
        const QPointF start = ray ? a : a - far;
        if (!afford(pool, kLineCost + chargedPixels(reach) / kLinePixelsPerUnit))
            return;
        batch(rgb, 1).append(QLineF(start, a + far));
    }

    // What drawing a text costs: its glyphs of that size, laid out from `at` in the
    // direction of `rotation` as `alignment` places them.
    double textCost(qsizetype characters, const QPointF& at, int pixelSize, double rotation, int alignment) const
    {
        const double glyphs = static_cast<double>(characters);
        if (pixelSize <= kLargestKeptGlyph)
            return kTextCost + glyphs * (kGlyphCost + double(pixelSize) * pixelSize / kGlyphPixelsPerUnit);
        // The glyphs whose middles fall near the view, each taken as 0.6 of its size wide.
        const double advance = 0.6 * pixelSize;
        const QPointF step(std::cos(rotation) * advance, -std::sin(rotation) * advance);
        const double before = alignment == kAlignLeft ? 0.0 : alignment == kAlignRight ? glyphs : glyphs / 2;
        const QRectF near = visible_.adjusted(-pixelSize, -pixelSize, pixelSize, pixelSize);
        double inView = 0.0;
        for (qsizetype i = 0; i < characters; ++i)
            if (near.contains(at + step * (static_cast<double>(i) + 0.5 - before)))
                ++inView;
        return kTextCost + inView * kPathGlyphCost + (glyphs - inView) * kGlyphBeyondViewCost;
    }

    void text(Pool pool, std::string_view characters, const QPointF& at, double height, double rotation,
              int alignment, QRgb rgb)
    {
        const double pixels = height * view_.scale;
        if (pixels < kMinTextPixels || characters.empty())
            return;
        // A glyph is at most about one and a half times as wide as the text is high: a
        // text whose characters (at most its bytes) cannot reach the view from its
        // anchor is not drawn.
        const double reach = pixels * (1.5 * static_cast<double>(characters.size()) + 1.0);
        if (!visible_.adjusted(-reach, -reach, reach, reach).contains(at))
            return;
        const int pixelSize = std::max(1, static_cast<int>(std::lround(std::min(pixels, 2000.0))));
        const double y = alignment == kAlignMiddle ? pixels / 2 : 0.0;
        if (characters.size() > mostBytesInView(pixelSize)) {
            longText(pool, characters, at, y, pixelSize, rotation, alignment, rgb);
            return;
        }
        const QString label = utf16(characters);
        if (!afford(pool, textCost(label.size(), at, pixelSize, rotation, alignment)))
            return;
        useFont(pixelSize);
        double x = 0;
        if (alignment != kAlignLeft) {
            const double width = p_.fontMetrics().horizontalAdvance(label);
            x = (alignment == kAlignRight) ? -width : -width / 2;
        }
        drawLabel(label, at, QPointF(x, y), rotation, rgb);
    }

    // The span along a text's baseline in which its glyphs of that size can reach the
    // view: that of the view, glyphs reaching into it from either side included.
    double viewSpanForGlyphs(int pixelSize) const
    {
        return visible_.width() + visible_.height() + 8.0 * pixelSize;
    }

    // The most bytes of a text of glyphs of that size that the view can show.
    std::size_t mostBytesInView(int pixelSize) const
    {
        const double bytes = std::ceil(viewSpanForGlyphs(pixelSize) / (kNarrowestAdvancePerByte * pixelSize));
        return std::max(kShortestLongText, static_cast<std::size_t>(bytes));
    }

    // The first byte from `i` on that starts a character of UTF-8 (a character has at
    // most three bytes after its first), or the end.
    static std::size_t characterStart(std::string_view bytes, std::size_t i)
    {
        for (int k = 0; k < 3 && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; ++k)
            ++i;
        return std::min(i, bytes.size());
    }

    // A text longer than the view shows, drawn by the stretch of it that can reach the
    // view: neither the whole text nor more than a bounded stretch of it is converted,
    // measured or laid out, and each stretch is charged before it is. Its glyphs are
    // placed by their mean advance, measured on the stretch at its aligned end (its
    // start, or its end when it is aligned right), so that a centred or right-aligned
    // text stands by its whole width as that advance estimates it. From its aligned end
    // the text is placed exactly as a whole; further in, a stretch starts where the mean
    // advance puts it, which is exact for a text of one repeated character. Stretches
    // start at steps of a quarter of what the view shows, so that the glyphs stay put
    // while the view moves by less.
    void longText(Pool pool, std::string_view bytes, const QPointF& at, double y, int pixelSize, double rotation,
                  int alignment, QRgb rgb)
    {
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            return;
        // The view from the anchor, in pixels along the baseline (u) and up from it (v),
        // widened by the glyphs that reach into it.
        const QPointF along(std::cos(rotation), -std::sin(rotation));
        const QPointF up(-std::sin(rotation), -std::cos(rotation));
        const double glyphs = 2.0 * pixelSize;
        const QRectF near = visible_.adjusted(-glyphs, -glyphs, glyphs, glyphs);
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        double uLow = kInfinity, uHigh = -kInfinity, vLow = kInfinity, vHigh = -kInfinity;
        for (const QPointF& corner : {near.topLeft(), near.topRight(), near.bottomLeft(), near.bottomRight()}) {
            const QPointF d = corner - at;
            const double u = QPointF::dotProduct(d, along);
            const double v = QPointF::dotProduct(d, up);
            uLow = std::min(uLow, u);
            uHigh = std::max(uHigh, u);
            vLow = std::min(vLow, v);
            vHigh = std::max(vHigh, v);
        }
        if (-y < vLow || -y > vHigh)
            return;  // the baseline passes beside the view

        const std::size_t total = bytes.size();
        const std::size_t most = mostBytesInView(pixelSize);
        if (!afford(pool, kTextCost + kMeasureCost * static_cast<double>(most)))
            return;
        useFont(pixelSize);
        const bool fromEnd = alignment == kAlignRight;
        const std::string_view sample =
            fromEnd ? bytes.substr(characterStart(bytes, total - most)) : bytes.substr(0, characterStart(bytes, most));
        const QFontMetricsF metrics(p_.font());
        // A sample of glyphs without width is taken as a pixel wide, which keeps the
        // stretches bounded.
        const double advance =
            std::max(metrics.horizontalAdvance(utf16(sample)), 1.0) / static_cast<double>(sample.size());
        // Where the text starts along the baseline; aligned right, it ends at the anchor.
        const double start = alignment == kAlignLeft ? 0.0 : -advance * static_cast<double>(total) / 2;

        // The view in bytes from the aligned end, and the stretch that covers it.
        const double low = fromEnd ? -uHigh / advance : (uLow - start) / advance;
        const double high = fromEnd ? -uLow / advance : (uHigh - start) / advance;
        if (!(high > 0.0 && low < static_cast<double>(total)))
            return;  // the view lies before or past the text
        const std::size_t step = std::max<std::size_t>(1, most / 4);
        const std::size_t first = low > 0.0 ? static_cast<std::size_t>(low) / step * step : 0;
        const std::size_t last = static_cast<std::size_t>(
            std::min({static_cast<double>(total), static_cast<double>(first + 2 * most), std::ceil(high) + 1.0}));
        const std::size_t from = characterStart(bytes, fromEnd ? total - last : first);
        const std::size_t to = characterStart(bytes, fromEnd ? total - first : last);
        if (from >= to)
            return;
        const std::string_view stretch = bytes.substr(from, to - from);
        // Where the stretch starts along the baseline; aligned right, where it ends.
        const double u = fromEnd ? -advance * static_cast<double>(total - to)
                                 : start + advance * static_cast<double>(from);
        const double measure = fromEnd ? kMeasureCost * static_cast<double>(stretch.size()) : 0.0;
        const QPointF estimatedStart = at + along * (fromEnd ? u - advance * static_cast<double>(stretch.size()) : u);
        if (!afford(pool, measure + textCost(static_cast<qsizetype>(stretch.size()), estimatedStart, pixelSize,
                                             rotation, kAlignLeft)))
            return;
        const QString label = utf16(stretch);
        const double x = fromEnd ? u - metrics.horizontalAdvance(label) : u;
        // Placed from where the stretch starts on screen, not from the anchor, which may
        // lie further off than the painter's text places glyphs correctly (2^25 pixels).
        drawLabel(label, at + along * x, QPointF(0, y), rotation, rgb);
    }

    static QString utf16(std::string_view bytes)
    {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    void useFont(int pixelSize)
    {
        if (pixelSize == fontPixels_)
            return;
        font_.setPixelSize(pixelSize);
        p_.setFont(font_);
        fontPixels_ = pixelSize;
    }

    // Draws a text from `offset` in its own coordinates: from its anchor along its
    // baseline and down.
    void drawLabel(const QString& label, const QPointF& at, const QPointF& offset, double rotation, QRgb rgb)
    {
        usePen(rgb);
        QTransform placement;
        placement.translate(at.x(), at.y());
        if (rotation != 0.0)
            placement.rotate(-rotation * 180.0 / M_PI);
        p_.setWorldTransform(placement);
        p_.drawText(offset, label);
        p_.setWorldTransform(QTransform());
    }

    // A reference at nesting level `depth`: its block's content placed where the
    // reference (and those around it) put it, then its attributes.
    void reference(const DrawingSnapshot::Page& page, const DrawingSnapshot::Reference& ref, const Placement* outer,
                   int color, int layer, bool highlight, int depth)
    {
        if (depth > kMaxBlockNesting)
            return;
        const QRgb rgb = highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(color));
        const Pool pool = outer ? Pool::Placed : Pool::Model;
        if (ref.block >= 0) {
            Placement placed = ref.placement;
            if (outer)
                placed = placed.within(*outer);
            content(pool, *s_.blocks[static_cast<std::size_t>(ref.block)], placed, color, layer, highlight, depth,
                    rgb);
        }
        for (std::uint32_t i = 0; i < ref.attributeCount && !stopped_; ++i) {
            const DrawingSnapshot::Attribute& a = page.attributes[ref.firstAttribute + i];
            int c = a.color;
            if (c == kColorByLayer || c == kColorByBlock)
                c = color;
            const Point3 at = outer ? outer->apply(Point3{a.at.x, a.at.y, 0.0}) : Point3{a.at.x, a.at.y, 0.0};
            text(pool, page.charactersOf(a.characters), view_.toScreen(at.x, at.y),
                 a.height * (outer ? outer->scaleY() : 1.0),
                 a.rotation + (outer ? outer->rotation() : 0.0), kAlignLeft,
                 highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(c)));
        }
    }

    // A block's content placed. Its kept box, placed, decides first: outside the view
    // it paints nothing, below a pixel a dot; past the frame's bound a reference of the
    // model space paints its box. The reference's own pool pays for the dot and the box.
    void content(Pool pool, const DrawingSnapshot::Block& block, const Placement& placed, int color, int layer,
                 bool highlight, int depth, QRgb rgb)
    {
        if (!block.infiniteLines) {
            // A placement that carries the box past the range of numbers paints nothing,
            // as the extents leave it out.
            const std::optional<Extents> placedBox = placed.applyWithinRange(block.box);
            if (block.box.isEmpty() || !placedBox)
                return;
            QRectF box = screenBox(*placedBox);
            if (block.points) {
                const double mark = pointPixels_ / 2 + 1;  // a point's mark keeps its size on screen
                box.adjust(-mark, -mark, mark, mark);
            }
            if (!visible_.intersects(box.adjusted(-1, -1, 1, 1)))
                return;
            if (box.width() < 1.0 && box.height() < 1.0) {
                dot(pool, box.center(), rgb);
                return;
            }
            if (placementsSpent()) {
                stats_.cut = true;
                if (depth == 1)
                    outline(pool, box, rgb);
                return;
            }
        } else if (placementsSpent()) {
            stats_.cut = true;
            return;
        }
        ++stats_.placements;
        for (const auto& page : block.pages)
            for (const DrawingSnapshot::Item& inner : page->items) {
                if (stopped_)
                    return;
                if (inner.kind == EntityKind::AttributeDefinition)
                    continue;  // shown through the attributes of references
                if (!canAfford(Pool::Placed, kReferenceVisitCost)) {
                    stats_.cut = true;
                    return;
                }
                paintItem(*page, inner, &placed, color, layer, highlight, depth);
            }
    }

    // The frame has no placement, or no work for content through references, left.
    bool placementsSpent()
    {
        return stats_.placements >= r_.bounds.placements || !canAfford(Pool::Placed, kReferenceVisitCost);
    }

    void outline(Pool pool, const QRectF& box, QRgb rgb)
    {
        const QRectF shown = box.intersected(visible_);
        if (!afford(pool, 4 * kLineCost + 2 * (shown.width() + shown.height()) / kLinePixelsPerUnit))
            return;
        appendSides(batch(rgb, 4), shown);
    }

    static void appendSides(QVector<QLineF>& batch, const QRectF& r)
    {
        batch.append({QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                      QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())});
    }

    // What filling and outlining a closed polygon costs the painter, past its points:
    // its edges in the view, the scan lines they cross and their pixels.
    double polygonCost(const QPolygonF& polygon) const
    {
        const double height = view_.size.height();
        double cost = 0.0;
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            if (!visible_.intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
                continue;
            const double crossed = std::abs(std::clamp(b.y(), 0.0, height) - std::clamp(a.y(), 0.0, height));
            cost += kPathEdgeInViewCost + crossed * kScanCrossingCost + lineCost(a, b) - kLineCost;
        }
        return cost;
    }

    void hatch(Pool pool, const DrawingSnapshot::Hatch& h, const Placement* placed, QRgb rgb)
    {
        if (h.box.isEmpty() || !visible_.intersects(screenBox(placed ? placed->apply(h.box) : h.box).adjusted(-1, -1, 1, 1)))
            return;
        if (!afford(pool, kHatchCost))
            return;
        // Curved edges take as many chords as the pixels they cover need, in drawing
        // units of the hatch's own block; no more than the frame can pay to place.
        const double pixelsPerUnit = view_.scale * (placed ? std::max(placed->scale(), placed->scaleY()) : 1.0);
        const double tolerance = kCurvePixels / pixelsPerUnit;
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        std::size_t curvePoints = 0;  // those along curved edges, at most kMaxHatchPoints
        double fillCost = 0.0;  // of filling and outlining the path, past placing its points
        for (const auto& loop : h.data->loops) {
            // A loop takes its vertices, and along its curves no more points than the
            // frame can still pay for.
            const double payable = std::floor((static_cast<double>(r_.bounds.work) - work(pool)) / kPathPointCost);
            const double vertices = static_cast<double>(loop.vertices.size());
            if (stopped_)
                return;
            if (payable < vertices) {
                stats_.cut = true;
                return;
            }
            const std::size_t room = static_cast<std::size_t>(
                std::min(static_cast<double>(curvePoints < kMaxHatchPoints ? kMaxHatchPoints - curvePoints : 0),
                         payable - vertices));
            const std::vector<Point3> outline = loopOutline(loop, tolerance, loop.vertices.size() + room);
            curvePoints += outline.size() - std::min(outline.size(), loop.vertices.size());
            if (!afford(pool, static_cast<double>(outline.size()) * kPathPointCost))
                return;
            QPolygonF polygon;
            polygon.reserve(static_cast<qsizetype>(outline.size()));
            for (const Point3& vertex : outline) {
                const Point3 v = placed ? placed->apply(vertex) : vertex;
                polygon << view_.toScreen(v.x, v.y);
            }
            fillCost += polygonCost(polygon);
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        const QRectF filled = path.boundingRect().intersected(visible_);
        fillCost += filled.width() * filled.height() / kAreaPixelsPerUnit;
        if (!afford(pool, fillCost))
            return;
        usePen(rgb);
        p_.setBrush(QBrush(QColor(rgb), h.solid ? Qt::SolidPattern : Qt::BDiagPattern));
        p_.drawPath(path);
        p_.setBrush(Qt::NoBrush);
    }

    QPainter& p_;
    const FrameRequest& r_;
    const DrawingSnapshot& s_;
    const std::vector<DrawingSnapshot::Layer>& layers_;
    const FrameView& view_;
    const std::atomic<bool>* cancel_;
    std::chrono::nanoseconds deadline_;  // of the painting thread's processor time
    std::map<QRgb, QVector<QLineF>> lines_;
    std::size_t batched_ = 0;
    PaintStats stats_;
    double modelWork_ = 0.0;
    double placedWork_ = 0.0;
    // Forces a check at the first charge, so that a frame past its guard stops at once.
    double sinceCheck_ = kUnitsBetweenChecks;
    bool stopped_ = false;
    QRectF visible_;
    int pointShape_ = 0;
    bool pointCircle_ = false;
    bool pointSquare_ = false;
    double pointPixels_ = 5;
    QFont font_;
    int fontPixels_ = -1;
    QRgb penRgb_ = kNoPen;
};

}  // namespace

std::shared_ptr<const Highlights> Highlights::with(const EntityRuns& runs) const
{
    // Entities added a few at a time join the last run while it is short, so that the
    // runs stay few however many times the set grows; a long run, and a snapshot page's
    // keys, are kept as they are given.
    constexpr std::size_t kShortRun = 4096;
    const auto joinable = [](const EntityRun& run) { return run.keys.empty() && run.size() < kShortRun; };
    auto next = std::make_shared<Highlights>();
    next->runs_ = runs_;
    next->size_ = size_;
    for (const EntityRun& run : runs) {
        if (run.size() == 0)
            continue;
        next->size_ += run.size();
        if (!next->runs_.empty() && joinable(next->runs_.back()) && joinable(run)) {
            auto joined = std::make_shared<std::vector<Entity*>>();
            joined->reserve(next->runs_.back().size() + run.size());
            next->runs_.back().forEach([&](Entity* e) { joined->push_back(e); });
            run.forEach([&](Entity* e) { joined->push_back(e); });
            next->runs_.back() = EntityRun::ofList(std::move(joined));
        } else {
            next->runs_.push_back(run);
        }
    }
    return next;
}

const std::vector<DrawingSnapshot::Key>& Highlights::sorted() const
{
    std::call_once(sortedOnce_, [this] {
        sorted_.reserve(size_);
        for (const EntityRun& run : runs_) {
            for (const Entity* e : run.entities)
                sorted_.push_back(DrawingSnapshot::keyOf(e));
            sorted_.insert(sorted_.end(), run.keys.begin(), run.keys.end());
        }
        std::sort(sorted_.begin(), sorted_.end());
    });
    return sorted_;
}

PaintStats paintFrame(QPainter& painter, const FrameRequest& request, const std::atomic<bool>* cancel)
{
    if (!request.drawing)
        return {};
    FramePainter frame(painter, request, cancel);
    frame.paintModel();
    return frame.stats();
}

RenderedFrame renderFrame(const FrameRequest& request, const std::atomic<bool>* cancel)
{
    RenderedFrame frame;
    const QSize pixels = (QSizeF(request.view.size) * request.view.devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return frame;
    frame.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.image.setDevicePixelRatio(request.view.devicePixelRatio);
    frame.image.fill(kGroundRgb);
    QPainter painter(&frame.image);
    frame.stats = paintFrame(painter, request, cancel);
    return frame;
}

}  // namespace cad
