#include "controls/common/number_reader.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace number_reader {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Scans a number starting at 'from': returns the end of the longest prefix
// that forms a number, or 'from' when there is none.
qsizetype scanNumber(QStringView text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) { ++i; ++digits; }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return from;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && isDigit(text[j])) { ++j; ++expDigits; }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

// Converts a text already checked by scanNumber; nothing when out of range.
std::optional<double> convert(QStringView number)
{
    std::string ascii = number.toLatin1().toStdString();
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(0, 1);  // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

LeadingNumber readLeading(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    const qsizetype end = scanNumber(text, start);
    if (end == start)
        return {};
    const auto value = convert(text.mid(start, end - start));
    if (!value)
        return {};
    return {*value, end};
}

std::optional<double> readNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (scanNumber(trimmed, 0) != trimmed.size())
        return std::nullopt;
    return convert(trimmed);
}

std::optional<long long> readWhole(QStringView text, long long minimum, long long maximum)
{
    const QStringView trimmed = text.trimmed();
    for (QChar c : trimmed)
        if (c == u'.' || c == u'e' || c == u'E')
            return std::nullopt;
    const auto value = readNumber(trimmed);
    return value ? wholeWithin(*value, minimum, maximum) : std::nullopt;
}

std::optional<long long> wholeWithin(double whole, long long minimum, long long maximum)
{
    constexpr double kPastLongLong = 9223372036854775808.0;  // 2^63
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
    for (qsizetype i = point + 1; i < text.size() && isDigit(text[i]); ++i)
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
