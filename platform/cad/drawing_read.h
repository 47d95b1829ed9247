#pragma once
// One read of a drawing file on a thread of its own, so that a file of hundreds of
// megabytes never holds the interface thread. The read builds a drawing of its own and
// takes its first snapshot, which nothing else sees until the read has ended and its
// owner takes the drawing; it can be cancelled at any time and stops within a few
// thousand pairs of the file (or once the snapshot is taken).

#include "platform/cad/dxf_file.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace cad {

class Drawing;

class DrawingRead {
public:
    // Told on the reading thread, with each report of progress, the share of the file
    // read and the read's cancel flag (tests hold a read there until it is cancelled).
    using Observer = std::function<void(double share, const std::atomic<bool>& cancelled)>;

    // Starts reading the file.
    explicit DrawingRead(std::string path, Observer observer = {});
    // Cancels the read and waits for its thread, which stops at its next look at the
    // cancel flag and drops what it read.
    ~DrawingRead();
    DrawingRead(const DrawingRead&) = delete;
    DrawingRead& operator=(const DrawingRead&) = delete;

    // Asks the read to stop; it ends with the report's `cancelled` set.
    void cancel() { cancelled_ = true; }
    // How far the read has come, from 0 to 1: most of it the share of the file read,
    // the rest the drawing's first snapshot.
    double progress() const { return progress_; }
    // The read has ended: whole, failed or cancelled.
    bool ended() const { return ended_; }

    struct Result {
        std::unique_ptr<Drawing> drawing;  // only when it was read whole
        dxf::LoadReport report;
    };
    // What the read gave, once it has ended (waits for the thread to end otherwise).
    Result takeResult();

private:
    void run();

    std::string path_;
    Observer observer_;
    std::atomic<bool> cancelled_{false};
    std::atomic<double> progress_{0.0};
    std::atomic<bool> ended_{false};
    Result result_;  // written by the thread before it ends; read after join
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace cad
