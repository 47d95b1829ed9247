// Fuzzes a drawing as its window shows it: whole files are read, and what loads is
// painted offscreen as the drawing window paints it, zoomed to its extents and then
// into its middle: by the view's own frames, made on the view's frame thread from a
// snapshot of the drawing and shown when finished. Any bytes load and paint, or are
// refused with a message, without a crash, a hang or memory out of proportion to the
// file.
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One application and one view for the whole run, as the program has. Both live to
// the end of the process: deleting the application from an exit handler would run
// after Qt's own statics made since are gone.
cad::DrawingView& paintView()
{
    static cad::DrawingView* view = [] {
        static int argc = 1;
        static char name[] = "drawing_paint_fuzzer";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        auto* v = new cad::DrawingView;
        v->resize(320, 240);
        v->show();
        return v;
    }();
    return *view;
}

// Runs the events until the view shows a frame of its current view (a frame ends
// within its time guard), and paints the view as the screen would.
void paintFrame(cad::DrawingView& view)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!view.frameOutstanding())
            loop.quit();
    });
    poll.start(1);
    view.update();
    loop.exec();
    view.repaint();
}

}  // namespace

// The font library keeps its configuration for the life of the process, where the
// leak check cannot follow it while the application lives; that is no leak of a run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cad::DrawingView& view = paintView();
    cad::Drawing drawing;
    cad::dxf::LoadReport report;
    const std::string content(reinterpret_cast<const char*>(data), size);
    if (!cad::dxf::readDrawing(drawing, content, "fuzz.dxf", report))
        return 0;
    view.setDrawing(&drawing);  // zooms to the extents
    paintFrame(view);
    view.zoomBy(64.0, QPointF(view.width() / 2.0, view.height() / 2.0));
    paintFrame(view);
    view.setDrawing(nullptr);
    return 0;
}
