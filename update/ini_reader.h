#pragma once
// Reads one value of an INI text: "[Section]" headers and "key=value" lines. Section
// and key match ignoring case, the first matching section and key count, the value is
// trimmed and loses one pair of enclosing quotes, and lines starting with ";" are
// comments. Everything else in the value stays as written (",", "%", ";", "=" and any
// length), which a settings reader would alter. The file is read as UTF-8.

#include <QByteArray>
#include <QString>

namespace mINI {

// The value, or an empty text when the file, the section or the key is missing.
QString GetINIValue(const QString& Section, const QString& Key, const QString& FileName);
// The same for an INI text held in memory.
QString iniValue(const QString& section, const QString& key, const QByteArray& text);

}  // namespace mINI
