#include "platform/cad/drawing_read.h"

#include "platform/cad/drawing.h"

#include <utility>

namespace cad {

namespace {

// The share of the progress that reading the file stands for; taking the drawing's
// first snapshot the rest.
constexpr double kFileShare = 0.9;

}  // namespace

DrawingRead::DrawingRead(std::string path, Observer observer)
    : path_(std::move(path)), observer_(std::move(observer)), thread_([this] { run(); })
{
}

DrawingRead::~DrawingRead()
{
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void DrawingRead::run()
{
    Result result;
    try {
        auto drawing = std::make_unique<Drawing>();
        dxf::ReadControl control;
        control.cancel = &cancelled_;
        control.progress = [this](double share) {
            progress_ = share * kFileShare;
            if (observer_)
                observer_(share, cancelled_);
        };
        if (dxf::loadDrawing(*drawing, path_, result.report, control) && !cancelled_) {
            // The drawing's first snapshot (and with it its extents), which the view
            // paints and zooms from, is taken here rather than on the interface thread.
            drawing->snapshot();
            result.drawing = std::move(drawing);
        }
        // A drawing read in part, or cancelled once read, is dropped here, on this
        // thread, not by the owner.
        if (cancelled_) {
            result.drawing.reset();
            result.report.cancelled = true;
        }
        progress_ = 1.0;
    } catch (const std::exception& e) {
        // Memory ran out, most likely: the read fails, the program goes on.
        result.drawing.reset();
        result.report.error = std::string("Το σχέδιο δεν διαβάστηκε (") + e.what() + ")";
    } catch (...) {
        result.drawing.reset();
        result.report.error = "Το σχέδιο δεν διαβάστηκε";
    }
    result_ = std::move(result);
    ended_ = true;
}

DrawingRead::Result DrawingRead::takeResult()
{
    if (thread_.joinable())
        thread_.join();
    return std::move(result_);
}

}  // namespace cad
