#pragma once
// A worker thread's word to the interface thread that work of its is ready to be
// collected: a count the worker adds to (an eventfd), which the interface thread's
// event loop watches. Nothing of the worker's memory passes through the toolkit's
// event queue: what the work hands over goes through its owner's own lock, so that a
// thread checker sees every hand-over (it cannot see into the toolkit's queue, whose
// objects a queued call would allocate on the worker).

#include <functional>
#include <memory>

class QSocketNotifier;

namespace threads {

class InterfaceWakeUp {
public:
    // `woken` runs on the thread that makes this object, in its event loop, once for
    // one or more words given since it last ran. Without an event loop (no application
    // object) nothing watches: the owner collects by itself.
    explicit InterfaceWakeUp(std::function<void()> woken);
    // The workers that give word must have stopped.
    ~InterfaceWakeUp();
    InterfaceWakeUp(const InterfaceWakeUp&) = delete;
    InterfaceWakeUp& operator=(const InterfaceWakeUp&) = delete;

    // Gives word; safe on any thread, and does nothing but add to the count.
    void wake() const;
    // A function that gives word, for a worker to keep.
    std::function<void()> waker() const
    {
        return [this] { wake(); };
    }

private:
    void takeWord();

    int count_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> woken_;
};

}  // namespace threads
