#pragma once
// A thread of its own that makes frames one after another. A new request takes the
// place of the one waiting and cancels the one in progress, which stops at its next
// check; finished frames wait for their owner to collect them on its own thread.
// Requests and frames change hands under a lock of the standard library, so that a
// thread checker sees every hand-over.

#include "platform/cad/frame_renderer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cad {

class FrameThread {
public:
    // `finished` is called, on the frame thread or on the caller's, whenever a frame
    // (finished, cancelled or dropped) is ready to be collected; it must only pass word
    // on. `render` makes the frames.
    explicit FrameThread(std::function<void()> finished, FrameRenderer render = renderFrame);
    // Cancels the frame in progress and waits for it to stop.
    ~FrameThread();
    FrameThread(const FrameThread&) = delete;
    FrameThread& operator=(const FrameThread&) = delete;

    // Asks for a frame; one still waiting is dropped (collected as cancelled) and the
    // one in progress is cancelled.
    void request(std::uint64_t id, FrameRequest request);
    // Cancels the frame in progress and drops the one waiting.
    void cancel();

    struct Done {
        std::uint64_t id = 0;
        // stats.cancelled when it was cancelled or dropped; stats.cut, without an image,
        // when making it failed
        RenderedFrame frame;
    };
    // The frames ready since the last call, in the order they were asked for.
    std::vector<Done> collect();

private:
    struct Job {
        std::uint64_t id = 0;
        FrameRequest request;
    };
    void run();
    RenderedFrame renderOrFail(const FrameRequest& request);
    // Hands the waiting request back as cancelled; false when none waits. With the lock held.
    bool dropWaiting();

    std::function<void()> finished_;
    FrameRenderer render_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    std::vector<Done> done_;
    bool stopping_ = false;
    // The cancel flag of the frame in progress; set under the lock, read by the frame
    // as it goes.
    std::atomic<bool> cancelRunning_{false};
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace cad
