#pragma once
// A thread of its own that writes recovery copies one after another, so that the
// copy of a big document never holds the interface thread. The interface thread
// hands over a write that owns what it writes (a snapshot or a copy of the
// document); the write's outcome waits for the interface thread to collect it.
// Writes and outcomes change hands under a lock of the standard library, so that a
// thread checker sees every hand-over.
//
// A write can be cancelled at any time without waiting for it: it stops at its next
// look at its cancel flag, and whatever it wrote is discarded by whichever thread
// holds it last, the writer's or the canceller's. A cancelled write is collected as
// cancelled, so that its owner knows its files are gone.

#include "platform/files/file_result.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace recovery {

class BackgroundWriter {
public:
    struct Write {
        // Runs on the writer thread; looks at `cancel` within long work.
        std::function<files::FileResult(const std::atomic<bool>& cancel)> run;
        // Removes what a finished run left, when nobody is to take it any more.
        std::function<void()> discard;
    };

    struct Done {
        std::uint64_t id = 0;
        bool cancelled = false;  // what it wrote is gone
        files::FileResult result;
    };

    // `finished` is called, on the writer thread or on the caller's, whenever a write
    // is ready to be collected; it must only pass word on.
    explicit BackgroundWriter(std::function<void()> finished);
    // Cancels every write and waits for the running one to stop at its next look at
    // its cancel flag.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues a write behind those already given; returns its id.
    std::uint64_t start(Write write);
    // Cancels a write that waits or runs, or discards a finished one not yet collected.
    // Returns at once; unknown or collected ids are ignored.
    void cancel(std::uint64_t id);
    // The writes finished or cancelled since the last call, in the order they ended.
    std::vector<Done> collect();
    // Waits until the write has ended (finished or cancelled), ready to be collected.
    void waitFor(std::uint64_t id);

    // For tests: called on the writer thread when a run has written its files, before
    // they are handed over; the run's cancel flag tells whether it was cancelled
    // meanwhile. A test holds the writer there.
    void setHandOverHook(std::function<void(const std::atomic<bool>& cancel)> hook);

private:
    struct Queued {
        std::uint64_t id = 0;
        Write write;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    void run();
    // The run's outcome goes to the collected ones. With the lock held.
    void handOver(const Done& done, std::function<void()> discard);
    bool hasEnded(std::uint64_t id) const;

    std::function<void()> finished_;
    std::mutex mutex_;
    std::condition_variable wake_;   // the writer thread: work or stop
    std::condition_variable ended_;  // waitFor: a write ended
    std::deque<Queued> waiting_;
    std::uint64_t running_ = 0;  // 0 when none runs
    std::shared_ptr<std::atomic<bool>> cancelRunning_;
    std::vector<Done> done_;
    // Discards of finished writes not yet collected, by id, for cancel().
    std::vector<std::pair<std::uint64_t, std::function<void()>>> uncollected_;
    std::function<void(const std::atomic<bool>&)> hook_;
    std::uint64_t lastId_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace recovery
