// Frames of small drawings that ask a great deal of painting: every kind of work is
// charged against the frame's bounds (dots and references outside the view, a point
// mark's pixels, a hatch's path), and the view makes its frames off the interface
// thread: that thread answers while a frame is made, and a new view, an edit or
// closing the view stops the frame in progress.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/heavy_drawings.h"
#include "testing/test_scope.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace drawing_frame_test {

using namespace cad;

namespace {

constexpr int kWaitMilliseconds = 60000;

const FrameBounds kUnbounded = cad_testing::kUnboundedFrames;

// A frame painted at once, as the window paints it, in a view of 800 x 600 zoomed to
// the extents and then by `zoom` about the middle.
PaintStats frameOf(Drawing& d, double zoom, const FrameBounds& bounds = cad_testing::boundsWithoutTimeGuard())
{
    DrawingView view;
    view.resize(800, 600);
    view.setFrameBounds(bounds);
    view.setDrawing(&d);
    if (zoom != 1.0)
        view.zoomBy(zoom, QPointF(400, 300));
    cad_testing::paintedImage(view);
    return view.lastPaint();
}

struct HeavyDrawing {
    const char* name;
    std::function<void(Drawing&)> build;
    double zoom;
};

using cad_testing::colourNear;

const QRgb kRed = qRgb(255, 0, 0);

// A paint device that shows nothing and counts the characters of the texts drawn on
// it. The first text drawn sets the frame's cancel flag, as a new view or closing the
// view does while a frame is made.
class TextCountingEngine : public QPaintEngine {
public:
    explicit TextCountingEngine(std::atomic<bool>& cancel) : QPaintEngine(AllFeatures), cancel_(cancel) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        characters += static_cast<std::size_t>(item.text().size());
        cancel_ = true;
    }
    Type type() const override { return User; }

    std::size_t characters = 0;

private:
    std::atomic<bool>& cancel_;
};

class TextCountingDevice : public QPaintDevice {
public:
    TextCountingDevice(QSize size, std::atomic<bool>& cancel) : size_(size), engine_(cancel) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::size_t characters() const { return engine_.characters; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
    mutable TextCountingEngine engine_;
};

// True when some pixel of the strip beside a point is not the ground: the strip runs
// `from` to `to` pixels along `along` and 1 to `height` pixels along `up`.
bool inkInStrip(const QImage& image, const QPointF& at, const QPointF& along, const QPointF& up, double from,
                double to, double height)
{
    for (double t = from; t <= to; t += 1.0)
        for (double h = 1.0; h <= height; h += 1.0) {
            const QPoint p = (at + along * t + up * h).toPoint();
            if (image.rect().contains(p) && image.pixel(p) != kGroundRgb)
                return true;
        }
    return false;
}

}  // namespace

// Block A places a line below a pixel 10 000 times; it is placed 2 500 times, every
// placement on screen: each reference of the line is a dot, or zoomed in lies outside
// the view, and each costs the frame. So do the references of a square outside the
// view, 25 million of them in 2 500 placements of a grid crossing the view.
TEST(FrameCharges, DotsAndReferencesOutsideTheViewAreCharged)
{
    const HeavyDrawing cases[] = {
        {"dots", [](Drawing& d) { cad_testing::buildDotsUnderAPixel(d, 5); }, 1.0},
        {"dots zoomed in, mostly outside the view", [](Drawing& d) { cad_testing::buildDotsUnderAPixel(d, 5); },
         100.0},
        {"references outside the view", cad_testing::buildReferencesOutsideTheView, 10000.0},
    };
    for (const HeavyDrawing& c : cases) {
        Drawing d;
        c.build(d);
        const PaintStats stats = frameOf(d, c.zoom);
        EXPECT_TRUE(stats.cut) << c.name;
        EXPECT_LE(stats.work, kMaxWorkPerFrame) << c.name;
        EXPECT_GT(stats.placements, 0u) << c.name;
        EXPECT_LT(stats.placements, 2500u) << c.name << ": the bound stops the frame before every placement";
    }
}

// Point marks as high as the view, a circle and a cross each, cost their pixels: 20 000
// of them cut the frame, through references or of the model's own, where marks a
// hundred times smaller do not.
TEST(FrameCharges, PointMarksAreChargedByTheirPixels)
{
    const struct {
        const char* name;
        int references;
        int modelPoints;
        double size;
        bool cut;
    } cases[] = {
        {"in 20 references", 20, 0, -100.0, true},
        {"of the model", 0, 20000, -100.0, true},
        {"small, in 20 references", 20, 0, -1.0, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        cad_testing::buildLargePointMarks(d, c.references, c.modelPoints);
        d.setVariable("PDSIZE", c.size);
        const PaintStats stats = frameOf(d, 1.0);
        EXPECT_EQ(stats.cut, c.cut) << c.name;
        EXPECT_LE(stats.work, kMaxWorkPerFrame) << c.name;
    }
}

// A solid hatch bounded by 50 overlapping circles is filled through a path of up to
// 200 000 points when zoomed in: the frame pays for the points, so it fills a few such
// hatches, not a hundred placed ones nor 450 of the model's own. One hatch is whole.
TEST(FrameCharges, HatchesAreChargedByTheirPaths)
{
    const struct {
        const char* name;
        int references;
        int modelHatches;
        double zoom;
        bool cut;
    } cases[] = {
        {"100 placements zoomed in", 100, 0, 10000.0, true},
        {"450 of the model zoomed in", 0, 450, 100.0, true},
        {"one placement", 1, 0, 10000.0, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        cad_testing::buildOverlappingHatches(d, c.references, c.modelHatches);
        const PaintStats stats = frameOf(d, c.zoom);
        EXPECT_EQ(stats.cut, c.cut) << c.name;
        EXPECT_LE(stats.work, kMaxWorkPerFrame) << c.name;
        if (c.cut && c.references > 0) {
            EXPECT_LT(stats.placements, 50u) << c.name;
        }
    }
}

// A circle far larger than the view is drawn as chords of the arcs that cross the
// view, each chord a fraction of a pixel off the curve: zoomed about a point of the
// circle, the circle passes through that point, and a view inside or outside it shows
// nothing of it.
TEST(FrameCharges, ACircleLargerThanTheViewIsDrawnWhereItCrossesIt)
{
    const struct {
        const char* name;
        Point3 about;
        double zoom;
        bool painted;
    } cases[] = {
        {"on the circle", {100, 0, 0}, 40.0, true},
        {"on the circle at 135 degrees", {-100 / std::sqrt(2.0), 100 / std::sqrt(2.0), 0}, 40.0, true},
        {"on the circle, zoomed a thousandfold", {0, -100, 0}, 1000.0, true},
        {"inside it", {60, 0, 0}, 40.0, false},
        {"outside it", {0, 130, 0}, 40.0, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.modelSpace().addCircle({0, 0, 0}, 100).setColor(1);
        d.modelSpace().addPoint({0, 140, 0});
        DrawingView view;
        view.resize(400, 300);
        view.setDrawing(&d);
        const QPointF pixel = view.toScreen(c.about.x, c.about.y);
        view.zoomBy(c.zoom, pixel);
        ASSERT_GT(100 * view.scale(), 4000.0) << c.name << ": a radius of thousands of pixels";
        const QImage image = cad_testing::paintedImage(view);
        EXPECT_EQ(colourNear(image, pixel, kRed), c.painted) << c.name;
        EXPECT_FALSE(view.lastPaint().cut) << c.name;
    }
}

// Past its time guard a frame ends at its next check, cut, whatever its bounds allow.
TEST(FrameCharges, TheTimeGuardEndsAFrame)
{
    Drawing d;
    cad_testing::buildDotsUnderAPixel(d, 5);
    FrameBounds bounds = kUnbounded;
    bounds.time = std::chrono::milliseconds(0);
    const PaintStats stats = frameOf(d, 1.0, bounds);
    EXPECT_TRUE(stats.timedOut);
    EXPECT_TRUE(stats.cut);
    EXPECT_LE(stats.placements, 1u);
}

// Texts of 20 000 and 3 000 000 letters, far longer than the view, drawn by the stretch that
// crosses the view, and labels of ten: each starts or ends where its whole width, from
// the advance of its letter, puts it, looked at from near its start or end (nothing
// on one side, glyphs on the other), whatever its alignment and direction, and far
// from its anchor as well as at it.
TEST(FrameCharges, TextsStandWhereTheirWholeWidthPutsThem)
{
    constexpr double kScale = 20.0;  // pixels a unit: glyphs 20 pixels high
    QFont font;
    font.setPixelSize(20);
    const struct {
        const char* name;
        const char* letter;  // UTF-8
        int letters;
        int alignment;
        double degrees;
        // The end looked at, in letters from the anchor along the baseline, and whether
        // the text runs on from there (its start) or ends there.
        double lettersToEnd;
        bool start;
    } cases[] = {
        {"a label aligned right, at its end", "x", 10, kAlignRight, 0, 0, false},
        {"a label centred, at its start", "x", 10, kAlignCenter, 0, -5, true},
        {"a long text aligned left, at its end", "x", 20000, kAlignLeft, 0, 20000, false},
        {"a long text aligned left, at its end 36 000 000 pixels on", "x", 3000000, kAlignLeft, 0, 3000000, false},
        {"a long text aligned right, at its end", "x", 20000, kAlignRight, 0, 0, false},
        {"a long text aligned right, at its start", "x", 20000, kAlignRight, 0, -20000, true},
        {"a long text centred, at its start", "x", 20000, kAlignCenter, 0, -10000, true},
        {"a long text centred, at its end", "x", 20000, kAlignCenter, 0, 10000, false},
        {"a long text upwards, at its end", "x", 20000, kAlignLeft, 90, 20000, false},
        {"a long text at 30 degrees, centred, at its start", "x", 20000, kAlignCenter, 30, -10000, true},
        {"a long Greek text, at its end", "ω", 20000, kAlignLeft, 0, 20000, false},
    };
    for (const auto& c : cases) {
        std::string characters;
        for (int i = 0; i < c.letters; ++i)
            characters += c.letter;
        Drawing d;
        TextEntity& text = d.modelSpace().addText(characters, {0, 0, 0}, 1.0);
        text.setRotationDegrees(c.degrees);
        if (c.alignment != kAlignLeft) {
            text.setHorizontalAlignment(c.alignment);
            text.setTextAlignmentPoint({0, 0, 0});
        }
        const double advance = QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(c.letter));
        const double radians = c.degrees * M_PI / 180.0;
        const QPointF along(std::cos(radians), std::sin(radians));  // in drawing units
        const QPointF end = along * (c.lettersToEnd * advance / kScale);

        FrameRequest request{d.snapshot(), {end, kScale, QSize(400, 200), 1.0}, {}, font,
                             cad_testing::boundsWithoutTimeGuard()};
        const RenderedFrame frame = renderFrame(request);
        EXPECT_FALSE(frame.stats.cut) << c.name;
        const QPointF atEnd(200, 100);  // the end is at the view's middle
        const QPointF onScreen(along.x(), -along.y());
        const QPointF up(-along.y(), -along.x());
        const double inward = c.start ? 1.0 : -1.0;
        EXPECT_TRUE(inkInStrip(frame.image, atEnd, onScreen * inward, up, 2, 3 * advance, 10)) << c.name;
        EXPECT_FALSE(inkInStrip(frame.image, atEnd, onScreen * -inward, up, 3, 3 * advance, 10)) << c.name;
    }
}

// A frame of texts far longer than the view (2 000 000 letters, placed 1 000 times) is
// cancelled when it draws its first text: it stops at its next check, having drawn no
// more than a stretch of a text the view can hold. Refused for the frame's bound, each
// text still counts towards that check; drawn without bounds, only the stretch in the
// view is laid out.
TEST(FrameCharges, ACancelStopsAFrameOfLongTextsAtItsNextCheck)
{
    const struct {
        const char* name;
        FrameBounds bounds;
        bool labelFirst;  // a short label in the view, drawn before the long texts
        std::size_t placementsAtCancel;
    } cases[] = {
        {"under the view's bounds, cancelled at a label", cad_testing::boundsWithoutTimeGuard(), true, 0},
        {"unbounded, cancelled at the first long text", kUnbounded, false, 1},
    };
    for (const auto& c : cases) {
        constexpr std::size_t kLetters = 2000000;
        Drawing d;
        const QPointF middle(kLetters * 0.3, 0.5);
        if (c.labelFirst)
            d.modelSpace().addText("label", {middle.x(), middle.y(), 0}, 1.0);
        cad_testing::buildLongTextManyTimes(d, kLetters);
        const FrameRequest request{d.snapshot(), {middle, 100.0, QSize(800, 600), 1.0}, {}, QFont(), c.bounds};

        std::atomic<bool> cancel{false};
        TextCountingDevice device(request.view.size, cancel);
        QPainter painter(&device);
        const PaintStats stats = paintFrame(painter, request, &cancel);
        EXPECT_TRUE(stats.cancelled) << c.name;
        EXPECT_LE(stats.placements, c.placementsAtCancel + 1) << c.name << ": the next placement's text checks";
        EXPECT_GT(device.characters(), 0u) << c.name;
        EXPECT_LT(device.characters(), 10000u) << c.name;
    }
}

// For each of the heavy drawings, with bounds that let its frame run for minutes: the
// interface thread runs a posted call while the frame is made, a new view stops that
// frame, and closing the view stops the next; under the frame's own bounds the frame
// is finished, cut.
TEST(DrawingViewFrames, TheInterfaceThreadAnswersWhileAFrameIsMadeAndANewViewCancelsIt)
{
    const HeavyDrawing cases[] = {
        {"dots of 250 000 placements", [](Drawing& d) { cad_testing::buildDotsUnderAPixel(d, 500); }, 1.0},
        {"point marks in 2 000 references", [](Drawing& d) { cad_testing::buildLargePointMarks(d, 2000); }, 1.0},
        {"3 000 hatches zoomed in", [](Drawing& d) { cad_testing::buildOverlappingHatches(d, 3000); }, 10000.0},
        {"a large block placed 10 000 times", cad_testing::buildLargeBlockManyTimes, 1.0},
    };
    for (const HeavyDrawing& c : cases) {
        Drawing d;
        c.build(d);
        DrawingView view;
        view.resize(800, 600);
        view.setFrameBounds(kUnbounded);
        view.show();
        view.setDrawing(&d);
        view.zoomBy(c.zoom, QPointF(400, 300));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.frameInProgress(); }, kWaitMilliseconds)) << c.name;

        bool answered = false;
        bool frameMeanwhile = false;
        QTimer::singleShot(0, zarmeti_test::scope(), [&] {
            answered = true;
            frameMeanwhile = view.frameInProgress();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMilliseconds)) << c.name;
        EXPECT_TRUE(frameMeanwhile) << c.name;
        EXPECT_EQ(view.cancelledFrames(), 0u) << c.name;

        view.zoomBy(1.25, QPointF(300, 200));
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.cancelledFrames() == 1; }, kWaitMilliseconds)) << c.name;
        EXPECT_TRUE(view.frameInProgress()) << c.name << ": the frame of the new view";

        view.setFrameBounds({});
        ASSERT_TRUE(cad_testing::waitForFrame(view)) << c.name;
        EXPECT_TRUE(view.lastPaint().cut) << c.name;
        EXPECT_EQ(view.cancelledFrames(), 2u) << c.name;

        // The view goes while an unbounded frame is made: its destructor stops it.
        view.setFrameBounds(kUnbounded);
        view.zoomBy(0.5, QPointF(400, 300));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.frameInProgress(); }, kWaitMilliseconds)) << c.name;
    }
}

// Edits of everything a frame reads, while a frame of the drawing is made: the frame
// paints the drawing as it was, the edits cancel it, and the next frame shows them.
TEST(DrawingViewFrames, AnEditWhileAFrameIsMadeIsShownByTheNextFrame)
{
    Drawing d;
    cad_testing::buildDotsUnderAPixel(d, 500);
    DrawingView view;
    view.resize(400, 300);
    view.setFrameBounds(kUnbounded);
    view.show();
    view.setDrawing(&d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.frameInProgress(); }, kWaitMilliseconds));

    d.blocks().item("A").clear();
    d.modelSpace().clear();
    d.layers().setColor("0", 3);
    d.setVariable("PDMODE", 3);
    d.modelSpace().addLine({0, 0, 0}, {100, 100, 0}).setColor(1);
    EXPECT_EQ(d.modelSpace().count(), 1u);  // the erased references are freed now
    EXPECT_EQ(d.blocks().item("A").count(), 0u);

    view.setFrameBounds({});
    view.zoomExtents();
    ASSERT_TRUE(cad_testing::waitForFrame(view));
    EXPECT_GE(view.cancelledFrames(), 1u);
    EXPECT_FALSE(view.lastPaint().cut);
    EXPECT_EQ(view.lastPaint().placements, 0u);
    const QImage shown = view.grab().toImage();
    EXPECT_TRUE(colourNear(shown, view.toScreen(50, 50), kRed));
}

// Until the frame of a new view is finished, the view shows the last frame where its
// content now lies: scaled about the wheel's pixel, or moved with a drag.
TEST(DrawingViewFrames, TheLastFrameIsShownScaledAndMovedToTheNewView)
{
    Drawing d;
    d.modelSpace().addLine({0, 50, 0}, {100, 50, 0}).setColor(1);
    d.modelSpace().addLine({50, 0, 0}, {50, 100, 0}).setColor(3);
    DrawingView view;
    view.resize(400, 400);
    view.show();
    view.setDrawing(&d);
    const auto drag = [&view](QPoint from, QPoint to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::MiddleButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QApplication::sendEvent(&view, &move);
        QApplication::sendEvent(&view, &release);
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"zoomed in about a pixel", [&] { view.zoomBy(2.0, QPointF(100, 100)); }},
        {"zoomed out", [&] { view.zoomBy(0.5, QPointF(300, 250)); }},
        {"dragged", [&] { drag(QPoint(200, 200), QPoint(230, 160)); }},
    };
    for (const auto& [name, change] : changes) {
        ASSERT_TRUE(cad_testing::waitForFrame(view)) << name;
        const QPointF before = view.toScreen(60, 50);
        change();
        // No event has been handled since: the frame shown is the last one.
        ASSERT_TRUE(view.frameOutstanding()) << name;
        const QImage shown = view.grab().toImage();
        const QPointF now = view.toScreen(60, 50);
        ASSERT_TRUE(shown.rect().contains(now.toPoint())) << name;
        EXPECT_TRUE(colourNear(shown, now, kRed)) << name;
        EXPECT_FALSE(colourNear(shown, before, kRed)) << name;
    }
}

// A frame whose making throws (memory ran out, any other failure) ends cut: the view
// says so and shows the ground, and the next frame is made and shown whole.
TEST(DrawingViewFrames, AFrameThatFailsEndsCutAndTheNextIsMade)
{
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"a standard exception", [] { throw std::runtime_error("painting failed"); }},
        {"anything else", [] { throw 7; }},
    };
    for (const auto& [name, fail] : failures) {
        Drawing d;
        d.modelSpace().addLine({0, 50, 0}, {100, 50, 0}).setColor(1);
        std::atomic<int> frames{0};
        DrawingView view([&, fail = fail](const FrameRequest& request, const std::atomic<bool>* cancel) {
            if (frames++ == 0)
                fail();
            return renderFrame(request, cancel);
        });
        QSignalSpy cut(&view, &DrawingView::paintCutChanged);
        view.resize(400, 300);
        view.show();
        view.setDrawing(&d);
        ASSERT_TRUE(cad_testing::waitForFrame(view)) << name;
        EXPECT_TRUE(view.lastPaint().cut) << name;
        ASSERT_EQ(cut.size(), 1) << name;
        EXPECT_TRUE(cut.at(0).at(0).toBool()) << name;
        EXPECT_FALSE(colourNear(view.grab().toImage(), view.toScreen(50, 50), kRed)) << name;

        view.zoomBy(1.25, QPointF(200, 150));
        ASSERT_TRUE(cad_testing::waitForFrame(view)) << name;
        EXPECT_FALSE(view.lastPaint().cut) << name;
        ASSERT_EQ(cut.size(), 2) << name;
        EXPECT_FALSE(cut.at(1).at(0).toBool()) << name;
        EXPECT_TRUE(colourNear(view.grab().toImage(), view.toScreen(50, 50), kRed)) << name;
        EXPECT_EQ(frames, 2) << name;
    }
}

// A pick's highlight goes with the request of the next frame; the drawing is not
// taken again for it.
TEST(DrawingViewFrames, HighlightsAreShownByTheNextFrame)
{
    Drawing d;
    Entity& picked = d.modelSpace().addLine({0, 0, 0}, {100, 0, 0});
    picked.setColor(1);
    d.modelSpace().addLine({0, 50, 0}, {100, 50, 0}).setColor(1);
    DrawingView view;
    view.resize(400, 300);
    view.show();
    view.setDrawing(&d);
    const auto colourOfLines = [&] {
        return std::make_pair(view.grab().toImage().pixel(view.toScreen(50, 0).toPoint()),
                              view.grab().toImage().pixel(view.toScreen(50, 50).toPoint()));
    };
    const QRgb highlight = qRgb(255, 160, 0);
    view.addHighlighted({&picked});
    ASSERT_TRUE(cad_testing::waitForFrame(view));
    EXPECT_EQ(colourOfLines(), std::make_pair(highlight, kRed));
    view.clearHighlighted();
    ASSERT_TRUE(cad_testing::waitForFrame(view));
    EXPECT_EQ(colourOfLines(), std::make_pair(kRed, kRed));
}

}  // namespace drawing_frame_test
