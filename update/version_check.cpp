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
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(kBeyondAnyVersion, value * 10 + (part.at(i).unicode() - '0'));
    return value;
}

bool IsNewerVersion(const QString& version, int major, int minor, int revision)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    std::array<int, 3> offered{};
    for (size_t i = 0; i < offered.size(); ++i)
        offered[i] = static_cast<qsizetype>(i) < parts.size() ? partValue(parts.at(static_cast<qsizetype>(i))) : 0;
    const std::array<int, 3> running{major, minor, revision};
    return offered > running;
}

bool isOpenableLink(const QString& link)
{
    if (link.size() > kMaximumLinkLength)
        return false;
    const QString lower = link.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(link);
    return url.isValid() && !url.host().isEmpty();
}

}  // namespace version_check
