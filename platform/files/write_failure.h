#pragma once
// Why a file could not be written, in words for the user.
//
// A failed write or rename rarely says more than "Unknown error" by the time it
// reaches the caller, so the reason is read from the file system afterwards: a
// folder that does not exist, a read-only file system, a write-protected file, a
// folder without the right to write, or too little free space.

#include <QString>

namespace files {

// True for a file that exists and whose permissions let nobody write it (0444): the
// user protected it, and a save refuses it even where the system would allow it
// (the superuser).
bool isWriteProtected(const QString& path);

// The reason a write of about `bytes` bytes to `path` failed; `systemError` (the
// failing call's own text) is used when the file system shows nothing wrong.
QString writeFailureReason(const QString& path, qint64 bytes, const QString& systemError);

}  // namespace files
