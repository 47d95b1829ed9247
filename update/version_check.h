#pragma once
// The comparison of an offered version with the running one, which versions and links
// the update dialog accepts, and how it shows texts it did not write itself.

#include <QString>

namespace version_check {

// A version part read as a number: leading blanks skipped, then digits up to the
// first other character; no digits reads as 0, and a value beyond the 16-bit range
// stays beyond it.
int partValue(const QString& part);

// A version as an update-information file must write it: digits and dots, with at
// least one digit. Anything else (letters, blanks, markup, separators, direction
// controls) makes the file a bad one.
bool isWellFormedVersion(const QString& version);

// True when "major.minor.revision" (missing parts 0, further parts ignored) is newer
// than the running version; equal is not newer.
bool IsNewerVersion(const QString& version, int major, int minor, int revision);

// The longest link the dialog opens.
inline constexpr int kMaximumLinkLength = 2048;

// A link the dialog may hand to the desktop: an http:// or https:// address (scheme in
// any case) with a host, at most kMaximumLinkLength characters. Local files, scripts
// and programs are never opened.
bool isOpenableLink(const QString& link);

// A text from outside (the server, the caller) as the dialog shows it: on one line and
// in the order it was written. Line and paragraph separators and other control
// characters become blanks; bidirectional controls (embeddings, overrides, isolates and
// marks) are dropped, so that none of them can move or hide a part of the text.
QString shownOnOneLine(const QString& text);

}  // namespace version_check
