/*
 * Reads and writes numbers as text without consulting the locale. The readers turn UTF-16 text
 * into UTF-8 and leave the grammar to number_reading; a whole number is read as a double first and
 * then narrowed by wholeWithin. Failure is an empty optional, or length 0 from readLeading, and no
 * state is kept between calls.
 */
#include "controls/common/number_reader.h"

#include "platform/numbers/number_reading.h"

#include <QLocale>

#include <cmath>
#include <string_view>

namespace number_reader {

LeadingNumber readLeading(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto leading = number_reading::readLeading(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (leading.length == 0)
        return {};
    // The bytes read are whole characters: their count in UTF-16 units.
    const auto length = QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(leading.length)).size();
    return {leading.value, length};
}

std::optional<double> readNumber(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return number_reading::readNumber(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<long long> readWhole(QStringView text, long long minimum, long long maximum)
{
    const QStringView trimmed = text.trimmed();
    // The spelling decides, not the value: "5.0" and "1e3" are refused although both are whole.
    for (QChar c : trimmed)
        if (c == u'.' || c == u'e' || c == u'E')
            return std::nullopt;
    const auto value = readNumber(trimmed);
    return value ? wholeWithin(*value, minimum, maximum) : std::nullopt;
}

std::optional<long long> wholeWithin(double whole, long long minimum, long long maximum)
{
    constexpr double kPastLongLong = 9223372036854775808.0;  // 2^63
    // The test is negated so that NaN, which fails both comparisons, is refused too. It must
    // precede the cast, which is undefined for a double outside the range of long long.
    if (!(whole >= -kPastLongLong && whole < kPastLongLong))
        return std::nullopt;
    const auto value = static_cast<long long>(whole);
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

int decimalsTyped(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return 0;
    int count = 0;
    // "1.250" counts 3 and "1.e5" counts 0.
    for (qsizetype i = point + 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        ++count;
    return count;
}

QString writeNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace number_reader
