#pragma once
// For tests of copies written on the recovery service's writer thread: a gate that
// holds the writer, and a way to make the writes fail there.

#include "platform/files/safe_save.h"
#include "platform/recovery/recovery_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace recovery_testing {

// Holds the writer thread once a copy is written, before it takes the place of the
// kept one, until the test lets it go.
class WriterGate {
public:
    explicit WriterGate(recovery::Service& service) : service_(service)
    {
        // The writer may still reach the hook after the gate is gone: it holds the state.
        service.setWriterHook([state = state_](const std::atomic<bool>& cancel) { state->hold(cancel); });
    }
    ~WriterGate()
    {
        open();
        service_.setWriterHook({});
    }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;

    // Waits, handling the events of this thread, until `count` copies have come to
    // the gate in all; false when they did not within a minute.
    bool waitForArrivals(int count = 1)
    {
        return QTest::qWaitFor([this, count] { return arrivals() >= count; }, 60000);
    }
    int arrivals() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->arrivals;
    }
    // Lets the copy held, and every later one, go on.
    void open()
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->changed.notify_all();
    }
    // A held copy was let go by the minute's limit rather than by open(): whoever
    // was to open the gate waited for the copy instead.
    bool heldTooLong() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->heldTooLong;
    }
    // The last copy let go had been cancelled meanwhile.
    bool lastWasCancelled() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->lastCancelled;
    }

private:
    struct State {
        void hold(const std::atomic<bool>& cancel)
        {
            std::unique_lock lock(mutex);
            ++arrivals;
            if (!changed.wait_for(lock, std::chrono::minutes(1), [this] { return open; }))
                heldTooLong = true;
            lastCancelled = cancel;
        }
        mutable std::mutex mutex;
        std::condition_variable changed;
        int arrivals = 0;
        bool open = false;
        bool heldTooLong = false;
        bool lastCancelled = false;
    };
    recovery::Service& service_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// While it lives, every safe save fails on the writer thread, after the copy was
// started: a file stands where the folder of saves in progress should be.
class BlockedSaveJournal {
public:
    BlockedSaveJournal() : blocker_(files::defaultSaveJournalFolder())
    {
        QDir(blocker_.fileName()).removeRecursively();
        QDir().mkpath(QFileInfo(blocker_.fileName()).absolutePath());
        if (blocker_.open(QIODevice::WriteOnly))
            blocker_.close();
    }
    ~BlockedSaveJournal() { unblock(); }
    BlockedSaveJournal(const BlockedSaveJournal&) = delete;
    BlockedSaveJournal& operator=(const BlockedSaveJournal&) = delete;
    bool isBlocking() const { return QFileInfo(blocker_.fileName()).isFile(); }
    bool unblock() { return blocker_.remove(); }

private:
    QFile blocker_;
};

}  // namespace recovery_testing
