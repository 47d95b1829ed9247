#pragma once
// Drawing files in the DXF exchange format (release 2000 layout; a file of a later
// release is written back in its own, texts in UTF-8 from release 2007 on).
//
// Saving writes the whole file in memory first and then replaces the target in one
// step, so a failed save never leaves a half-written drawing behind. Texts that are
// not plain ASCII (Greek codes) are written as \U+XXXX escapes, which every DXF reader
// understands; reading accepts those, UTF-8 and the Greek code page.

#include "platform/files/file_result.h"
#include "platform/files/safe_save.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cad {

class Drawing;
struct DrawingSnapshot;

namespace dxf {

// Every file is written from a snapshot of the drawing (Drawing::snapshot()), which
// may be written on any thread; the writers that take a drawing write its snapshot. A
// writer given a cancel flag looks at it every few thousand entities: once it is set,
// the write stops and nothing is written.

// The DXF text of a drawing, in the release of its file (Drawing::carried()). Texts
// with characters that release cannot hold (past U+FFFF before release 2007) are
// written with "?" in their place and listed, the first few of them, in `unwritable`.
// An empty text when cancelled.
std::string toDxfText(const DrawingSnapshot& snapshot, std::vector<std::string>* unwritable = nullptr,
                      const std::atomic<bool>* cancel = nullptr);
std::string toDxfText(const Drawing& drawing, std::vector<std::string>* unwritable = nullptr);

// Writes the drawing to the file atomically: the file a link points to is replaced,
// keeping its permissions; a write-protected file is refused, and so is a drawing with
// texts its file's release cannot hold (nothing is written then). False with the reason
// for the user on failure (no such folder, read-only file system or file, no right
// to write, disk full); the previous file, if any, is then unchanged.
files::FileResult saveDrawing(const DrawingSnapshot& snapshot, const std::string& path,
                              const files::SaveOptions& options = {}, const std::atomic<bool>* cancel = nullptr);
files::FileResult saveDrawing(const Drawing& drawing, const std::string& path,
                              const files::SaveOptions& options = {});

// A recovery copy of the drawing: as saveDrawing, except that a drawing with texts its
// file's release cannot hold is written in release 2007 (UTF-8), which holds them, so
// that the copy keeps the work whole.
files::FileResult saveRecoveryCopy(const DrawingSnapshot& snapshot, const std::string& path,
                                   const std::atomic<bool>* cancel = nullptr);
files::FileResult saveRecoveryCopy(const Drawing& drawing, const std::string& path);

struct LoadReport {
    // Entities the model cannot keep, by their type word, with how many were left out.
    std::map<std::string, int> dropped;
    std::string error;  // set when the file could not be read at all
    bool cancelled = false;  // the read was stopped through its cancel flag
    bool lossy() const { return !dropped.empty(); }
};

// What the caller of a read may ask of it while it runs, on a thread of its own.
struct ReadControl {
    // Set from any thread to stop the read: it looks every few thousand pairs, and then
    // fails with the report's `cancelled` set.
    const std::atomic<bool>* cancel = nullptr;
    // Told, on the reading thread, the share of the file read so far, from 0 to 1 and
    // never smaller than before, every few thousand pairs; 1 once the drawing is whole.
    std::function<void(double share)> progress;
};

// Reads a DXF file into an empty drawing, a piece at a time. False when the file
// cannot be read, or the read was cancelled; the report lists what was left out. It
// touches nothing but the drawing and the report, which may therefore belong to a
// thread of the caller's own until it ends.
bool loadDrawing(Drawing& drawing, const std::string& path, LoadReport& report, const ReadControl& control = {});
// The same for the file's content already in memory; `name` is the file's name for
// the messages.
bool readDrawing(Drawing& drawing, const std::string& content, const std::string& name, LoadReport& report,
                 const ReadControl& control = {});

// The lines of a report for the user: one "kind: count" per kind left out, the
// largest counts first, at most `limit` of them and then how many kinds more.
constexpr std::size_t kReportLines = 50;
std::vector<std::string> droppedLines(const LoadReport& report, std::size_t limit = kReportLines);
// Those lines as one text, each ended by a line end.
std::string droppedSummary(const LoadReport& report);

}  // namespace dxf
}  // namespace cad
