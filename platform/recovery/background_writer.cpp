/*
 * Runs queued writes one at a time on a single thread and keeps each outcome until it is
 * collected. A write moves from waiting_ to running_ and then to done_, and mutex_ guards each
 * step, so cancel() can tell from the place where it finds an id what is left to undo. The write
 * itself, its discard and finished_ run with the mutex released, so they may take long or call
 * back in.
 */
#include "platform/recovery/background_writer.h"

#include <algorithm>
#include <utility>

namespace recovery {

BackgroundWriter::BackgroundWriter(std::function<void()> finished)
    : finished_(std::move(finished)), thread_([this] { run(); })
{
}

// Writes still in waiting_ are dropped without running. The join comes before uncollected_ is
// walked, so no lock is needed there.
BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (cancelRunning_)
            *cancelRunning_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Nobody collects any more: what finished writes left goes.
    for (auto& [id, discard] : uncollected_)
        discard();
}

std::uint64_t BackgroundWriter::start(Write write)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        // Ids start at 1, which leaves 0 free to mean that none runs.
        id = ++lastId_;
        waiting_.push_back({id, std::move(write), std::make_shared<std::atomic<bool>>(false)});
    }
    wake_.notify_one();
    return id;
}

void BackgroundWriter::cancel(std::uint64_t id)
{
    std::function<void()> discard;
    {
        std::lock_guard lock(mutex_);
        if (id == running_) {
            *cancelRunning_ = true;  // the writer thread discards what it wrote
            return;
        }
        const auto queued = std::find_if(waiting_.begin(), waiting_.end(), [id](const Queued& q) { return q.id == id; });
        if (queued != waiting_.end()) {
            waiting_.erase(queued);
            // It never ran, so there is nothing to discard.
            done_.push_back({id, true, {}});
        } else {
            const auto finished = std::find_if(uncollected_.begin(), uncollected_.end(),
                                               [id](const auto& entry) { return entry.first == id; });
            if (finished == uncollected_.end())
                return;
            discard = std::move(finished->second);
            uncollected_.erase(finished);
            // The outcome is changed in its place, which keeps the order: with 1 and 2 done,
            // cancelling 1 gives 1 cancelled, then 2.
            for (Done& done : done_)
                if (done.id == id)
                    done = {id, true, {}};
        }
    }
    ended_.notify_all();
    // Outside the lock: removing a big file may take a moment.
    if (discard)
        discard();
    finished_();
}

std::vector<BackgroundWriter::Done> BackgroundWriter::collect()
{
    std::lock_guard lock(mutex_);
    // Collecting hands the written files to the caller: their discards are forgotten, and a later
    // cancel() of these ids does nothing.
    for (const Done& done : done_)
        std::erase_if(uncollected_, [&done](const auto& entry) { return entry.first == done.id; });
    return std::exchange(done_, {});
}

bool BackgroundWriter::hasEnded(std::uint64_t id) const
{
    // Needs mutex_ held. An unknown id counts as ended, so waitFor() returns at once for it.
    return running_ != id && std::none_of(waiting_.begin(), waiting_.end(), [id](const Queued& q) { return q.id == id; });
}

void BackgroundWriter::waitFor(std::uint64_t id)
{
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this, id] { return hasEnded(id); });
}

void BackgroundWriter::setHandOverHook(std::function<void(const std::atomic<bool>& cancel)> hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void BackgroundWriter::run()
{
    for (;;) {
        Queued job;
        std::function<void(const std::atomic<bool>&)> hook;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_)
                return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
            running_ = job.id;
            cancelRunning_ = job.cancel;
            hook = hook_;
        }
        Done done{job.id, false, {}};
        try {
            done.result = job.write.run(*job.cancel);
        } catch (const std::exception&) {
            // Out of memory for a big copy: the copy fails and is tried again later.
            done.result = {false, QStringLiteral("Δεν υπήρχε αρκετή μνήμη για το αντίγραφο ανάκτησης.")};
        }
        if (done.result.ok && hook)
            hook(*job.cancel);
        bool kept = false;
        {
            std::lock_guard lock(mutex_);
            // Read under the lock that cancel() takes: a cancel either shows here, or comes after
            // the hand-over and finds the discard in uncollected_.
            done.cancelled = *job.cancel;
            kept = done.result.ok && !done.cancelled;
            if (kept)
                handOver(done, std::move(job.write.discard));
        }
        // Failed runs are discarded too. running_ keeps the id meanwhile, so waitFor() returns
        // only once the files are gone.
        if (!kept) {
            // Gone before the owner hears of it, so that a cancelled write leaves nothing.
            if (job.write.discard)
                job.write.discard();
            std::lock_guard lock(mutex_);
            handOver(done, {});
        }
        ended_.notify_all();
        finished_();
    }
}

void BackgroundWriter::handOver(const Done& done, std::function<void()> discard)
{
    running_ = 0;
    cancelRunning_.reset();
    if (discard)
        uncollected_.emplace_back(done.id, std::move(discard));
    done_.push_back(done);
}

}  // namespace recovery
