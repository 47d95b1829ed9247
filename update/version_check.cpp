/*
 * Judges text that comes from outside: whether an offered version is newer, whether it is well
 * formed, whether a link may be opened, and how text is made fit for one line. The functions keep
 * no state and can be called in any order.
 */
#include "update/version_check.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <array>

namespace version_check {

int partValue(const QString& part)
{
    constexpr int kBeyondAnyVersion = 1 << 20;  // caps long digit strings, still newer than any 16-bit part
    int value = 0;
    qsizetype i = 0;
    while (i < part.size() && part.at(i).isSpace())
        ++i;
    // Capping at every step keeps the int from overflowing: at most 1048576 * 10 + 9 is ever
    // computed.
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(kBeyondAnyVersion, value * 10 + (part.at(i).unicode() - '0'));
    return value;
}

bool isWellFormedVersion(const QString& version)
{
    bool digit = false;
    for (const QChar c : version) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c != QLatin1Char('.'))
            return false;
    }
    return digit;
}

bool IsNewerVersion(const QString& version, int major, int minor, int revision)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    std::array<int, 3> offered{};
    // Missing parts count as 0, so "2" is compared as 2.0.0.
    for (size_t i = 0; i < offered.size(); ++i)
        offered[i] = static_cast<qsizetype>(i) < parts.size() ? partValue(parts.at(static_cast<qsizetype>(i))) : 0;
    const std::array<int, 3> running{major, minor, revision};
    // Arrays compare from the front, and the first difference decides: 1.10.0 beats 1.2.3 because
    // 10 > 2.
    return offered > running;
}

bool isOpenableLink(const QString& link)
{
    if (link.size() > kMaximumLinkLength)
        return false;
    // Lower case serves the scheme test alone; the link itself is parsed as given.
    const QString lower = link.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(link);
    return url.isValid() && !url.host().isEmpty();
}

namespace {

bool isBidirectionalControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString shownOnOneLine(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Dropped before the category test, so that no space is left in its place.
        if (isBidirectionalControl(c.unicode()))
            continue;
        const QChar::Category category = c.category();
        const bool breaksOrControls = category == QChar::Other_Control || category == QChar::Separator_Line ||
                                      category == QChar::Separator_Paragraph;
        shown += breaksOrControls ? QChar(QLatin1Char(' ')) : c;
    }
    return shown;
}

}  // namespace version_check
