#include "platform/spreadsheet/cell_input.h"

#include <charconv>
#include <cmath>

namespace workbook {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Sign, digits with an optional "." fraction (at least one digit), optional exponent.
bool hasPlainNumberShape(const QString& t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isDigit(t[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

std::optional<double> parsePlain(const QString& text)
{
    if (!hasPlainNumberShape(text))
        return std::nullopt;
    QByteArray latin = text.toLatin1();
    const char* begin = latin.constData();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, latin.constData() + latin.size(), value);
    if (result.ec != std::errc() || result.ptr != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseCellNumber(const QString& input, const QLocale* locale)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (auto plain = parsePlain(text))
        return plain;
    if (!locale)
        return std::nullopt;
    // The locale's own form; QLocale accepts "inf" and "nan", which are no numbers here.
    for (const QChar c : text)
        if (c.isLetter() && c != u'e' && c != u'E')
            return std::nullopt;
    bool ok = false;
    const double value = locale->toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CellValue valueFromInput(const QString& text, const QLocale* locale)
{
    if (text.isEmpty())
        return {};
    if (auto number = parseCellNumber(text, locale))
        return *number;
    return text;
}

QString displayText(const CellValue& value, const QLocale& locale, const CellFormat& format)
{
    if (std::holds_alternative<double>(value)) {
        QString text = formattedText(value, format);
        const QString decimal = locale.decimalPoint();
        if (decimal != QStringLiteral("."))
            text.replace(QLatin1Char('.'), decimal);
        return text;
    }
    return valueText(value);
}

QString fittedNumberText(double value, const QLocale& locale, const std::function<bool(const QString&)>& fits,
                         const CellFormat& format)
{
    const QString full = displayText(value, locale, format);
    if (fits(full) || !std::isfinite(value))
        return full;
    const QString decimal = locale.decimalPoint();
    const QString plain = formattedText(value, format);
    const qsizetype point = plain.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(plain.size() - point - 1, 17));
    for (int d = decimals - 1; d >= 0; --d) {
        QString text = fixedNumberText(value, d);
        text.replace(u'.', decimal);
        if (fits(text))
            return text;
    }
    QString hashes(1, u'#');
    while (hashes.size() < 255 && fits(hashes + u'#'))
        hashes += u'#';
    return hashes;
}

}  // namespace workbook
