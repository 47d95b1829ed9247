#include "platform/cad/frame_thread.h"

#include <utility>

namespace cad {

FrameThread::FrameThread(std::function<void()> finished, FrameRenderer render)
    : finished_(std::move(finished)), render_(std::move(render)), thread_([this] { run(); })
{
}

FrameThread::~FrameThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
        cancelRunning_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FrameThread::request(std::uint64_t id, FrameRequest request)
{
    bool dropped = false;
    {
        std::lock_guard lock(mutex_);
        dropped = dropWaiting();
        waiting_ = Job{id, std::move(request)};
        cancelRunning_ = true;
    }
    wake_.notify_one();
    if (dropped)
        finished_();
}

void FrameThread::cancel()
{
    bool dropped = false;
    {
        std::lock_guard lock(mutex_);
        dropped = dropWaiting();
        cancelRunning_ = true;
    }
    if (dropped)
        finished_();
}

bool FrameThread::dropWaiting()
{
    if (!waiting_)
        return false;
    Done dropped;
    dropped.id = waiting_->id;
    dropped.frame.stats.cancelled = true;
    done_.push_back(std::move(dropped));
    waiting_.reset();
    return true;
}

std::vector<FrameThread::Done> FrameThread::collect()
{
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void FrameThread::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_)
                return;
            job = std::move(*waiting_);
            waiting_.reset();
            cancelRunning_ = false;
        }
        Done done;
        done.id = job.id;
        done.frame = renderOrFail(job.request);
        // The request's snapshot is let go before the frame is handed back: an owner
        // with no frame out knows that nothing here reads its snapshot any more.
        job.request = {};
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;  // nobody collects any more
            done_.push_back(std::move(done));
        }
        finished_();
    }
}

// A frame whose making fails (memory runs out, or anything else goes wrong in the
// painting) ends there, cut and with nothing to show, and the thread goes on with the
// next request: the view says that its frame was cut rather than the program ending.
RenderedFrame FrameThread::renderOrFail(const FrameRequest& request)
{
    try {
        return render_(request, &cancelRunning_);
    } catch (...) {
        RenderedFrame failed;
        failed.stats.cut = true;
        failed.stats.cancelled = cancelRunning_.load();
        return failed;
    }
}

}  // namespace cad
