#pragma once
// The comparison of an offered version with the running one, and which links the
// update dialog may open.

#include <QString>

namespace version_check {

// A version part read as a number: leading blanks skipped, then digits up to the
// first other character; no digits reads as 0, and a value beyond the 16-bit range
// stays beyond it.
int partValue(const QString& part);

// True when "major.minor.revision" (missing parts 0, further parts ignored) is newer
// than the running version; equal is not newer.
bool IsNewerVersion(const QString& version, int major, int minor, int revision);

// The longest link the dialog opens.
inline constexpr int kMaximumLinkLength = 2048;

// A link the dialog may hand to the desktop: an http:// or https:// address (scheme in
// any case) with a host, at most kMaximumLinkLength characters. Local files, scripts
// and programs are never opened.
bool isOpenableLink(const QString& link);

}  // namespace version_check
