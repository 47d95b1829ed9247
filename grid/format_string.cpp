// The format string that sets up header texts, column widths and alignments in one
// go, and AutoSetup.
//
// "|" and ";" end a segment; the segments name column headers until the first ";",
// row headers after it. A column segment may begin with "<", "^" or ">" for left,
// centred or right alignment. The whole string is checked before anything changes,
// so a string that cannot be applied leaves the grid as it was.

#include "grid/tabulon.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr qint16 EmptyHeaderWidth = 64;
constexpr double HeaderMargin = 5.0;

struct FormatSegment {
    QString text;
    bool rowMode = false;
};

// The segments of a format string in order, and whether text follows the last
// separator (only then are the columns or rows after the last one named cleared).
struct ParsedFormat {
    std::vector<FormatSegment> segments;
    bool endsWithText = false;
};

ParsedFormat parseFormat(const QString& format)
{
    ParsedFormat parsed;
    bool rowMode = false;
    QString current;
    for (const QChar ch : format) {
        if (ch == QLatin1Char('|') || ch == QLatin1Char(';')) {
            parsed.segments.push_back({current, rowMode});
            current.clear();
            if (ch == QLatin1Char(';'))
                rowMode = true;
        } else {
            current += ch;
        }
    }
    if (!current.isEmpty()) {
        parsed.segments.push_back({current, rowMode});
        parsed.endsWithText = true;
    }
    return parsed;
}

QString withoutTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

// The alignment a leading "<", "^" or ">" gives; the prefix is taken off the text.
qint16 takeAlignment(QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar first = text.at(0);
    const qint16 align = first == QLatin1Char('<') ? 0 : first == QLatin1Char('^') ? 1
                       : first == QLatin1Char('>') ? 2 : -1;
    if (align < 0)
        return 0;
    text.remove(0, 1);
    return align;
}

} // namespace

void tabulon::setFormatString(const QString& v)
{
    ApplyFormatString(v); // throws before anything changes when it cannot be applied
    m_formatString = v;
    RemoveAllLookups();
    Refresh();
    notifyChanged("FormatString");
}

std::pair<qint64, qint64> tabulon::formatStringShape(const QString& format, qint64 rows, qint64 cols)
{
    // The sizes the string needs, and whether every empty column segment names an
    // existing column.
    qint64 c = 1, r = 1;
    for (const FormatSegment& s : parseFormat(format).segments) {
        if (s.rowMode) {
            rows = std::max(rows, r);
            ++r;
        } else if (!s.text.isEmpty()) {
            cols = std::max(cols, c);
            ++c;
        } else {
            if (c > cols)
                throw tabulon_error::outOfRange(
                    QStringLiteral("FormatString: empty header for column %1 beyond the last column %2").arg(c).arg(cols));
            ++c;
        }
    }
    if (cols > MaxCount || rows > MaxCount)
        throw tabulon_error::overflow(QStringLiteral("FormatString: %1 columns, %2 rows").arg(cols).arg(rows));
    checkShape(rows, cols, "FormatString");
    return {rows, cols};
}

void tabulon::ApplyFormatString(const QString& format)
{
    const ParsedFormat parsed = parseFormat(format);
    const auto [rows, cols] = formatStringShape(format, m_rows, m_cols);
    if (cols > m_cols)
        setCols(qint32(cols));
    if (rows > m_rows)
        setRows(qint32(rows));

    // Headers are measured with the surface's own font, not the grid's cell fonts.
    const QFontMetricsF metrics(font());
    auto measured = [&metrics](const QString& text) {
        return qint16(std::nearbyint(metrics.horizontalAdvance(text) + HeaderMargin));
    };
    qint32 col = 1, row = 1;
    for (const FormatSegment& s : parsed.segments) {
        if (s.rowMode) {
            m_colWidth[0] = std::max(m_colWidth[0], measured(s.text));
            m_store.cell(0, row).Text = withoutTrailingBlanks(s.text);
            ++row;
        } else if (!s.text.isEmpty()) {
            QString text = s.text;
            m_colAlign[size_t(col)] = takeAlignment(text);
            m_colWidth[size_t(col)] = measured(text);
            m_store.cell(col, 0).Text = withoutTrailingBlanks(text);
            ++col;
        } else {
            m_store.cell(col, 0).Text.clear();
            m_colWidth[size_t(col)] = EmptyHeaderWidth;
            ++col;
        }
    }
    if (!parsed.endsWithText)
        return;
    if (parsed.segments.back().rowMode) {
        if (row <= m_rows)
            m_colWidth[0] = EmptyHeaderWidth;
        for (; row <= m_rows; ++row)
            m_store.cell(0, row).Text.clear();
    } else {
        for (; col <= m_cols; ++col) {
            m_store.cell(col, 0).Text.clear();
            m_colWidth[size_t(col)] = EmptyHeaderWidth;
        }
    }
}

void tabulon::AutoSetup(qint32 NRows, qint32 NCols, bool vRowHeader, bool vColHeader,
                        const QString& vFormatString)
{
    checkCount(NRows, "AutoSetup");
    checkCount(NCols, "AutoSetup");
    // The format string is applied to the new size: refused before anything changes.
    formatStringShape(vFormatString, NRows, NCols);
    const bool redraw = m_autoRedraw;
    m_autoRedraw = false;
    // The remembered AutoRedraw comes back whatever fails below.
    struct RestoreRedraw {
        tabulon* grid;
        bool value;
        ~RestoreRedraw() { grid->m_autoRedraw = value; }
    } restore{this, redraw};
    applyRowCount(0);
    setRows(NRows);
    setCols(NCols);
    setRowHeader(vRowHeader);
    setColHeader(vColHeader);
    ApplyFormatString(vFormatString);
    m_formatString = vFormatString;
    RemoveAllLookups();
    m_autoRedraw = redraw;
    Refresh();
}
