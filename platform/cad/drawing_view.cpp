#include "platform/cad/drawing_view.h"

#include "platform/cad/color_index.h"
#include "platform/cad/drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <map>
#include <unordered_map>

namespace cad {

namespace {

constexpr int kPickDragPixels = 4;
// No colour of the index: the text pen must be set before the next text.
constexpr QRgb kNoTextPen = 0xFFFFFFFF;
constexpr double kMinTextPixels = 5.0;  // smaller texts cannot be read and are not drawn
// A chord of a hatch's curved edge stands at most this far off the curve on screen.
constexpr double kCurvePixels = 0.25;
// The most points one hatch's curved edges are drawn with, however many the pixels they
// cover would take.
constexpr std::size_t kMaxHatchPoints = 200000;
const QRgb kHighlightRgb = qRgb(255, 160, 0);

// Pixels of lines, and of filled areas, per unit of a frame's work.
constexpr double kLinePixelsPerUnit = 32.0;
constexpr double kAreaPixelsPerUnit = 256.0;

constexpr std::size_t kTextCost = 8;

// What painting an entity costs against the frame's bound before the pixels it covers:
// a line one, a text or circle, which take the painter longer, more; a hatch by its
// edges.
std::size_t paintCost(const Entity& e)
{
    switch (e.kind()) {
    case EntityKind::Text: return kTextCost;
    case EntityKind::Circle: return 4;
    case EntityKind::Hatch: {
        std::size_t edges = 0;
        for (const auto& loop : static_cast<const Hatch&>(e).loops())
            edges += loop.vertices.size() + 16 * loop.curves.size();
        return std::max<std::size_t>(edges, 1);
    }
    default: return 1;
    }
}

// Collects what a frame draws: lines batched by colour, which is what keeps a
// hundred thousand point marks fast to draw.
class FramePainter {
public:
    FramePainter(QPainter& painter, const DrawingView& view, const Drawing& drawing)
        : p_(painter), view_(view), drawing_(drawing)
    {
        for (std::size_t i = 0; i < drawing.layers().count(); ++i) {
            const Layer& layer = drawing.layers().item(i);
            layers_[layer.name] = {layer.color, layer.on};
        }
        visible_ = QRectF(QPointF(0, 0), QSizeF(view.width(), view.height())).adjusted(-50, -50, 50, 50);
        font_ = painter.font();
        textRgb_ = kNoTextPen;
        const int mode = drawing.pointMode();
        pointShape_ = mode & 0x0F;
        pointCircle_ = (mode & 32) != 0;
        pointSquare_ = (mode & 64) != 0;
        const double size = drawing.pointSize();
        if (size > 0)
            pointPixels_ = size * view.scale();
        else if (size < 0)
            pointPixels_ = -size / 100.0 * view.height();
        else
            pointPixels_ = 0.05 * view.height();
        pointPixels_ = std::clamp(pointPixels_, 1.0, 4000.0);
    }

    // An entity of the model space (no placement) or of a block placed by the
    // references around it, `depth` of them.
    void paintEntity(const Entity& e, const Placement* placed, int refColor, const std::string& refLayer,
                     bool highlight, int depth = 0)
    {
        const std::string& layer = placed && e.layer() == "0" ? refLayer : e.layer();
        const auto found = layers_.find(layer);
        if (found != layers_.end() && !found->second.second)
            return;  // layer off
        // What is painted through references draws on a bound of its own, so that a
        // reference that asks too much leaves the model's own entities their share.
        // A reference costs what its content costs, and the bound of placements.
        placedNow_ = placed != nullptr;
        if (e.kind() != EntityKind::BlockReference && !afford(paintCost(e)))
            return;
        int color = e.color();
        if (color == kColorByLayer)
            color = found != layers_.end() ? found->second.first : 7;
        else if (color == kColorByBlock)
            color = placed ? refColor : 7;
        const QRgb rgb = highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(color));
        auto place = [&](const Point3& pt) {
            const Point3 d = placed ? placed->apply(pt) : pt;
            return view_.toScreen(d.x, d.y);
        };
        switch (e.kind()) {
        case EntityKind::Point:
            pointMark(place(static_cast<const PointEntity&>(e).coordinates()), rgb);
            break;
        case EntityKind::Line: {
            const auto& l = static_cast<const LineEntity&>(e);
            line(place(l.startPoint()), place(l.endPoint()), rgb);
            break;
        }
        case EntityKind::Xline:
        case EntityKind::Ray:
            infiniteLine(static_cast<const XlineEntity&>(e), placed, rgb);
            break;
        case EntityKind::Circle: {
            const auto& c = static_cast<const CircleEntity&>(e);
            const QPointF centre = place(c.center());
            const double r = c.radius() * view_.scale() * (placed ? placed->scale() : 1.0);
            if (!visible_.intersects(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r)))
                return;
            chargeLine(2 * M_PI * r);
            p_.setPen(QPen(QColor(rgb), 0));
            textRgb_ = kNoTextPen;
            p_.setBrush(Qt::NoBrush);
            p_.drawEllipse(centre, r, r);
            break;
        }
        case EntityKind::Text: {
            const auto& t = static_cast<const TextEntity&>(e);
            text(t.textString(), place(t.anchor()), t.height() * (placed ? placed->scaleY() : 1.0),
                 t.rotation() + (placed ? placed->rotation() : 0.0), t.alignment(), rgb);
            break;
        }
        case EntityKind::AttributeDefinition:
            break;  // shown through the attributes of references
        case EntityKind::BlockReference:
            reference(static_cast<const BlockReference&>(e), placed, color, layer, highlight, depth + 1);
            break;
        case EntityKind::Hatch:
            hatch(static_cast<const Hatch&>(e), placed, rgb);
            break;
        }
    }

    void flush()
    {
        for (auto& [rgb, lines] : lines_) {
            if (lines.isEmpty())
                continue;
            p_.setPen(QPen(QColor(rgb), 0));
            textRgb_ = kNoTextPen;
            p_.drawLines(lines);
            lines.clear();  // keeps its room for the next batch
        }
        batched_ = 0;
    }

    const PaintStats& stats() const { return stats_; }

private:
    // Takes the cost from what the frame has left; false, and the frame cut, when it
    // has not that much left.
    bool afford(std::size_t cost)
    {
        std::size_t& work = pool();
        if (work + cost > kMaxWorkPerFrame) {
            stats_.cut = true;
            return false;
        }
        work += cost;
        return true;
    }

    // The work of the entity being painted: of the model's own entities or of content
    // painted through references.
    std::size_t& pool() { return placedNow_ ? stats_.work : modelWork_; }

    // Pixels are charged once the entity is painted, up to the bound.
    void charge(double units)
    {
        if (!(units > 0.0))
            return;  // nothing, or not a number where coordinates overflowed
        std::size_t& work = pool();
        work += static_cast<std::size_t>(std::min(units, static_cast<double>(kMaxWorkPerFrame - work)));
    }

    // The pixels a line covers, at most those of lines across the view a few times.
    void chargeLine(double pixels)
    {
        const double most = 4.0 * (view_.width() + view_.height());
        charge(std::min(std::abs(pixels), most) / kLinePixelsPerUnit);
    }

    void chargeArea(const QRectF& covered)
    {
        const QRectF shown = covered.intersected(visible_);
        charge(shown.width() * shown.height() / kAreaPixelsPerUnit);
    }

    // Lines wait in batches by colour, which is what keeps a hundred thousand point
    // marks fast to draw; the batches are drawn whenever they hold the most lines that
    // may wait, so that what waits never grows with the drawing.
    void batched(std::size_t added)
    {
        batched_ += added;
        stats_.largestBatch = std::max(stats_.largestBatch, batched_);
        if (batched_ >= kMaxBatchedLines)
            flush();
    }

    void line(const QPointF& a, const QPointF& b, QRgb rgb)
    {
        if (!visible_.intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
            return;
        chargeLine(std::hypot(b.x() - a.x(), b.y() - a.y()));
        lines_[rgb].append(QLineF(a, b));
        batched(1);
    }

    // A box of the screen in drawing units.
    QRectF screenBox(const Extents& e) const
    {
        return QRectF(view_.toScreen(e.minX, e.maxY), view_.toScreen(e.maxX, e.minY)).normalized();
    }

    void pointMark(const QPointF& at, QRgb rgb)
    {
        const double h = pointPixels_ / 2;
        if (!visible_.contains(at))
            return;
        auto& batch = lines_[rgb];
        const auto before = batch.size();
        switch (pointShape_) {
        case 0: batch.append(QLineF(at, at + QPointF(0.5, 0))); break;
        case 2:
            batch.append(QLineF(at.x() - h, at.y(), at.x() + h, at.y()));
            batch.append(QLineF(at.x(), at.y() - h, at.x(), at.y() + h));
            break;
        case 3:
            batch.append(QLineF(at.x() - h, at.y() - h, at.x() + h, at.y() + h));
            batch.append(QLineF(at.x() - h, at.y() + h, at.x() + h, at.y() - h));
            break;
        case 4: batch.append(QLineF(at.x(), at.y(), at.x(), at.y() - h)); break;
        default: break;  // 1: nothing
        }
        if (pointSquare_)
            appendSides(batch, QRectF(at.x() - h, at.y() - h, 2 * h, 2 * h));
        batched(static_cast<std::size_t>(batch.size() - before));
        if (pointCircle_) {
            p_.setPen(QPen(QColor(rgb), 0));
            textRgb_ = kNoTextPen;
            p_.setBrush(Qt::NoBrush);
            p_.drawEllipse(at, h, h);
        }
    }

    void infiniteLine(const XlineEntity& x, const Placement* placed, QRgb rgb)
    {
        Point3 base = x.basePoint();
        Point3 through = x.secondPoint();
        if (placed) {
            base = placed->apply(base);
            through = placed->apply(through);
        }
        const QPointF a = view_.toScreen(base.x, base.y);
        const QPointF b = view_.toScreen(through.x, through.y);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0.0)
            return;
        const double reach = 4.0 * (view_.width() + view_.height()) +
                             std::hypot(a.x() - view_.width() / 2.0, a.y() - view_.height() / 2.0);
        const QPointF far = d / length * reach;
        const QPointF start = x.kind() == EntityKind::Ray ? a : a - far;
        chargeLine(reach);
        lines_[rgb].append(QLineF(start, a + far));
        batched(1);
    }

    void text(const std::string& s, const QPointF& at, double height, double rotation, int alignment, QRgb rgb)
    {
        const double pixels = height * view_.scale();
        if (pixels < kMinTextPixels || s.empty() || !visible_.adjusted(-pixels * 40, -pixels * 40, pixels * 40,
                                                                       pixels * 40)
                                                         .contains(at))
            return;
        const int pixelSize = std::max(1, static_cast<int>(std::lround(std::min(pixels, 2000.0))));
        chargeArea(QRectF(at.x(), at.y(), pixelSize * static_cast<double>(s.size()), pixelSize));
        if (pixelSize != fontPixels_) {
            font_.setPixelSize(pixelSize);
            p_.setFont(font_);
            fontPixels_ = pixelSize;
        }
        if (rgb != textRgb_) {
            p_.setPen(QColor(rgb));
            textRgb_ = rgb;
        }
        const QString label = QString::fromStdString(s);
        double x = 0;
        if (alignment != kAlignLeft) {
            const double width = p_.fontMetrics().horizontalAdvance(label);
            x = (alignment == kAlignRight) ? -width : -width / 2;
        }
        const double y = alignment == kAlignMiddle ? pixels / 2 : 0.0;
        QTransform placement;
        placement.translate(at.x(), at.y());
        if (rotation != 0.0)
            placement.rotate(-rotation * 180.0 / M_PI);
        p_.setWorldTransform(placement);
        p_.drawText(QPointF(x, y), label);
        p_.setWorldTransform(QTransform());
    }

    // A reference at nesting level `depth`: its block's content placed where the
    // reference (and those around it) put it, then its attributes.
    void reference(const BlockReference& ref, const Placement* outer, int color, const std::string& layer,
                   bool highlight, int depth)
    {
        if (depth > kMaxBlockNesting)
            return;
        const QRgb rgb = highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(color));
        if (const Block* block = drawing_.blocks().find(ref.name())) {
            Placement placed = ref.placement(block->origin());
            if (outer)
                placed = placed.within(*outer);
            content(*block, placed, color, layer, highlight, depth, rgb);
        }
        if (!ref.hasAttributes())
            return;
        placedNow_ = outer != nullptr;  // the content may have been painted through it
        for (const AttributeReference* a : ref.getAttributes()) {
            if (!afford(kTextCost))
                return;
            int c = a->color();
            if (c == kColorByLayer || c == kColorByBlock)
                c = color;
            const Point3 at = outer ? outer->apply(a->insertionPoint()) : a->insertionPoint();
            text(a->textString(), view_.toScreen(at.x, at.y), a->height() * (outer ? outer->scaleY() : 1.0),
                 a->rotation() + (outer ? outer->rotation() : 0.0), kAlignLeft,
                 highlight ? kHighlightRgb : static_cast<QRgb>(indexColor(c)));
        }
    }

    // A block's content placed. Its kept box, placed, decides first: outside the view
    // it paints nothing, below a pixel a dot; past the frame's bound a reference of the
    // model space paints its box.
    void content(const Block& block, const Placement& placed, int color, const std::string& layer, bool highlight,
                 int depth, QRgb rgb)
    {
        const Block::Content& held = block.content();
        if (!held.infiniteLines) {
            if (held.box.isEmpty())
                return;
            QRectF box = screenBox(placed.apply(held.box));
            if (held.points) {
                const double mark = pointPixels_ / 2 + 1;  // a point's mark keeps its size on screen
                box.adjust(-mark, -mark, mark, mark);
            }
            if (!visible_.intersects(box.adjusted(-1, -1, 1, 1)))
                return;
            if (box.width() < 1.0 && box.height() < 1.0) {
                lines_[rgb].append(QLineF(box.center(), box.center() + QPointF(0.5, 0)));
                batched(1);
                return;
            }
            if (placementsSpent()) {
                stats_.cut = true;
                if (depth == 1)
                    outline(box, rgb);
                return;
            }
        } else if (placementsSpent()) {
            stats_.cut = true;
            return;
        }
        ++stats_.placements;
        block.forEach([&](const Entity& inner) { paintEntity(inner, &placed, color, layer, highlight, depth); });
    }

    // The frame has no placement, or no work for content through references, left.
    bool placementsSpent() const
    {
        return stats_.placements >= kMaxPlacementsPerFrame || stats_.work >= kMaxWorkPerFrame;
    }

    void outline(const QRectF& box, QRgb rgb)
    {
        appendSides(lines_[rgb], box.intersected(visible_));
        batched(4);
    }

    static void appendSides(QVector<QLineF>& batch, const QRectF& r)
    {
        batch.append({QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                      QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())});
    }

    void hatch(const Hatch& h, const Placement* placed, QRgb rgb)
    {
        const Extents box = h.extents();
        if (box.isEmpty() || !visible_.intersects(screenBox(placed ? placed->apply(box) : box).adjusted(-1, -1, 1, 1)))
            return;
        // Curved edges take as many chords as the pixels they cover need, in drawing
        // units of the hatch's own block.
        const double pixelsPerUnit =
            view_.scale() * (placed ? std::max(placed->scale(), placed->scaleY()) : 1.0);
        const double tolerance = kCurvePixels / pixelsPerUnit;
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        std::size_t points = 0;
        for (const auto& loop : h.loops()) {
            QPolygonF polygon;
            const std::size_t room = points < kMaxHatchPoints ? kMaxHatchPoints - points : 0;
            const std::vector<Point3> outline = loopOutline(loop, tolerance, loop.vertices.size() + room);
            points += outline.size() - loop.vertices.size();
            for (const Point3& vertex : outline) {
                const Point3 v = placed ? placed->apply(vertex) : vertex;
                polygon << view_.toScreen(v.x, v.y);
            }
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        chargeArea(path.boundingRect());
        p_.setPen(QPen(QColor(rgb), 0));
        textRgb_ = kNoTextPen;
        p_.setBrush(QBrush(QColor(rgb), h.patternName() == "SOLID" ? Qt::SolidPattern : Qt::BDiagPattern));
        p_.drawPath(path);
        p_.setBrush(Qt::NoBrush);
    }

    QPainter& p_;
    const DrawingView& view_;
    const Drawing& drawing_;
    std::unordered_map<std::string, std::pair<int, bool>> layers_;
    std::map<QRgb, QVector<QLineF>> lines_;
    std::size_t batched_ = 0;
    PaintStats stats_;
    std::size_t modelWork_ = 0;  // the work of the model's own entities
    bool placedNow_ = false;     // the entity being painted lies in a block
    QRectF visible_;
    int pointShape_ = 0;
    bool pointCircle_ = false;
    bool pointSquare_ = false;
    double pointPixels_ = 5;
    QFont font_;
    int fontPixels_ = -1;
    QRgb textRgb_ = kNoTextPen;
};

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent)
{
    setObjectName("DrawingView");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void DrawingView::setDrawing(Drawing* drawing)
{
    drawing_ = drawing;
    highlighted_.clear();
    fitted_ = false;
    zoomExtents();
}

void DrawingView::zoomExtents()
{
    Extents e;
    if (drawing_)
        e = drawing_->extents();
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
    return {width() / 2.0 + (x - centre_.x()) * scale_, height() / 2.0 - (y - centre_.y()) * scale_};
}

Point3 DrawingView::toDrawing(const QPointF& pixel) const
{
    return {centre_.x() + (pixel.x() - width() / 2.0) / scale_, centre_.y() - (pixel.y() - height() / 2.0) / scale_,
            0.0};
}

void DrawingView::setBand(Band band, const Point3& anchor)
{
    band_ = band;
    anchor_ = anchor;
    // A selection window still open belongs to the pick that is starting or ending.
    dragFrom_.reset();
    update();
}

void DrawingView::setHighlighted(const std::unordered_set<const Entity*>& entities)
{
    highlighted_ = entities;
    update();
}

void DrawingView::render(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width(), height()), QColor(33, 40, 48));
    lastPaint_ = {};
    if (!drawing_)
        return;
    FramePainter frame(painter, *this, *drawing_);
    drawing_->modelSpace().forEach([&](const Entity& e) {
        frame.paintEntity(e, nullptr, 7, {}, highlighted_.count(&e) > 0);
    });
    frame.flush();
    lastPaint_ = frame.stats();
}

void DrawingView::paintEvent(QPaintEvent*)
{
    if (!fitted_)
        zoomExtents();
    QPainter painter(this);
    render(painter);
    paintBand(painter);
    if (lastPaint_.cut != cutShown_) {
        cutShown_ = lastPaint_.cut;
        emit paintCutChanged(cutShown_);
    }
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
