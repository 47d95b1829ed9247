#pragma once
// For tests: reads of drawings held on their thread at their first report of progress
// until the test lets them go or they are cancelled, and files large enough to report.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_read.h"
#include "platform/cad/dxf_file.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace cad_testing {

class ReadHold {
public:
    // What the reads' observer does (Application::setReadObserver).
    cad::DrawingRead::Observer observer()
    {
        return [this](double, const std::atomic<bool>& cancelled) { hold(cancelled); };
    }

    // Waits, handling the events of the calling thread, until `count` reads have come
    // to be held in all.
    bool waitUntilHeld(int count = 1)
    {
        return QTest::qWaitFor([&] { return heldReads() >= count; }, 60000);
    }
    // Lets every read held, and every read to come, go on.
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    int heldReads() const
    {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Reads that were let go by their cancel flag, not by release().
    int cancelledWhileHeld() const
    {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

private:
    void hold(const std::atomic<bool>& cancelled)
    {
        std::unique_lock lock(mutex_);
        if (released_)
            return;
        ++held_;
        // The cancel flag is not one to wait on: it is looked at every few milliseconds.
        // A minute at the most, so that a read nobody cancels cannot hang the test.
        for (int i = 0; i < 12000 && !released_ && !cancelled; ++i)
            wake_.wait_for(lock, std::chrono::milliseconds(5));
        if (cancelled && !released_)
            ++cancelled_;
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    int held_ = 0;
    int cancelled_ = 0;
};

// Writes a drawing of `lines` lines, which reports its progress several times when
// read (a report comes every few thousand pairs), and `lostSplines` entities the drawing
// cannot keep (a SPLINE each), to be reported as left out.
inline bool writeLinesDrawing(const std::string& path, int lines, int lostSplines = 0)
{
    cad::Drawing d;
    for (int i = 0; i < lines; ++i)
        d.modelSpace().addLine({double(i), 0, 0}, {double(i), 10, 0});
    std::string text = cad::dxf::toDxfText(d);
    const std::size_t entitiesEnd = text.find("\n  0\nENDSEC\n", text.find("ENTITIES"));
    for (int i = 0; i < lostSplines; ++i)
        text.insert(entitiesEnd + 1, "  0\nSPLINE\n  8\n0\n");
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

}  // namespace cad_testing
