/*
 * Turns typed text into cell values and cell values into the text shown. Typed text is tried with
 * a decimal point first and in the locale's form after that. Shown numbers are built with a point,
 * which is then replaced by the locale's own sign.
 */
#include "platform/spreadsheet/cell_input.h"

#include "platform/numbers/number_reading.h"

#include <cmath>
#include <string_view>

namespace workbook {
namespace {

// The text as the program reads every number: "." as decimal point, an optional
// sign and exponent, blanks around it; a value too small for a double is 0.
std::optional<double> parsePlain(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return number_reading::readNumber(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace

std::optional<double> parseCellNumber(const QString& input, const QLocale* locale)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The plain form wins where both would do: "1.234" is a little over one, even in a locale that
    // groups thousands with points.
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
    // The untrimmed text is stored: " 3 " becomes the number 3, but " 3 a" keeps its leading
    // blank.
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
    // For "1.2345" this is 4, so the loop tries 3, 2, 1 and 0 decimals.
    const int decimals = point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(plain.size() - point - 1, 17));
    for (int d = decimals - 1; d >= 0; --d) {
        QString text = fixedNumberText(value, d);
        text.replace(u'.', decimal);
        if (fits(text))
            return text;
    }
    QString hashes(1, u'#');
    // The first "#" is there without asking fits, and 255 ends the loop when fits accepts every
    // length.
    while (hashes.size() < 255 && fits(hashes + u'#'))
        hashes += u'#';
    return hashes;
}

}  // namespace workbook
