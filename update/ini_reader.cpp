/*
 * Finds one value in an INI text by going through its lines from the top and stopping at the first
 * match. GetINIValue reads the file and leaves the parsing to iniValue. A missing file, section or
 * key and an empty value all give an empty text, so a caller cannot tell them apart.
 */
#include "update/ini_reader.h"

#include <QFile>
#include <QStringList>

namespace mINI {

namespace {

// Update-information files are small; a larger file is read only this far.
constexpr qint64 kMaximumRead = 1024 * 1024;

QString withoutEnclosingQuotes(const QString& value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool isSectionHeader(const QString& line) { return line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')); }

QString sectionName(const QString& line)
{
    // "[ab]x" gives "ab": the bracket is at 3, so two characters are taken from position 1.
    return line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
}

}  // namespace

QString iniValue(const QString& section, const QString& key, const QByteArray& text)
{
    QString content = QString::fromUtf8(text);
    // A byte order mark left at the front would keep the first line from being seen as a section
    // header.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& raw : content.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (isSectionHeader(line)) {
            // Any further header ends the search, whatever its name.
            if (sectionSeen)
                return {};  // only the first section of that name is read
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = inSection;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        // The first "=" splits the line, so "a=b=c" gives key "a" the value "b=c".
        if (line.left(equals).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return withoutEnclosingQuotes(line.mid(equals + 1).trimmed());
    }
    return {};
}

QString GetINIValue(const QString& Section, const QString& Key, const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return iniValue(Section, Key, file.read(kMaximumRead));
}

}  // namespace mINI
