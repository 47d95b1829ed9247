// Writes a workbook as .xlsx with libxlsxwriter, atomically.

#include "platform/spreadsheet/workbook_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <unordered_map>

namespace workbook {
namespace {

// libxlsxwriter wants 0xRRGGBB; 0 means "unset" to it, so black has its own value.
lxw_color_t toLxwColour(ColourNumber colour)
{
    const lxw_color_t rgb = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;
}

// libxlsxwriter writes numbers and column widths with the C library's printf, which
// follows LC_NUMERIC; Qt sets that from the environment, so under a "," locale the
// file would get "1234,5" and every number would read back wrong. While it lives,
// this thread uses the C numeric form (other threads keep their locale).
class CNumericForThisThread {
public:
    CNumericForThisThread()
    {
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        if (base == locale_t(0))
            return;
        own_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (own_ == locale_t(0)) {
            freelocale(base);
            return;
        }
        previous_ = uselocale(own_);
    }
    ~CNumericForThisThread()
    {
        if (own_ == locale_t(0))
            return;
        uselocale(previous_);
        freelocale(own_);
    }
    CNumericForThisThread(const CNumericForThisThread&) = delete;
    CNumericForThisThread& operator=(const CNumericForThisThread&) = delete;

private:
    locale_t own_ = locale_t(0);
    locale_t previous_ = locale_t(0);
};

// One lxw_format per distinct cell format, keyed by the format packed into 64 bits.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* book) : book_(book) {}

    lxw_format* get(const CellFormat& f)
    {
        if (f.isDefault())
            return nullptr;
        const std::uint64_t key = pack(f);
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* format = workbook_add_format(book_);
        if (f.bold)
            format_set_bold(format);
        if (f.italic)
            format_set_italic(format);
        if (f.bottomBorder)
            format_set_bottom(format, LXW_BORDER_THIN);
        switch (f.align) {
        case HAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
        case HAlign::Centre: format_set_align(format, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        if (f.fontColour)
            format_set_font_color(format, toLxwColour(*f.fontColour));
        if (f.fillColour) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, toLxwColour(*f.fillColour));
        }
        formats_.emplace(key, format);
        return format;
    }

private:
    static std::uint64_t pack(const CellFormat& f)
    {
        std::uint64_t key = (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.bottomBorder ? 4u : 0u)
            | (static_cast<std::uint64_t>(f.align) << 3) | (f.fontColour ? 32u : 0u)
            | (f.fillColour ? 64u : 0u);
        key |= static_cast<std::uint64_t>(f.fontColour.value_or(0) & 0xFFFFFFu) << 8;
        key |= static_cast<std::uint64_t>(f.fillColour.value_or(0) & 0xFFFFFFu) << 32;
        return key;
    }

    lxw_workbook* book_;
    std::unordered_map<std::uint64_t, lxw_format*> formats_;
};

QString cellName(int row, int col)
{
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Writes one sheet; returns an error sentence or "".
QString writeSheet(lxw_workbook* book, FormatCache& formats, const Sheet& sheet, bool active)
{
    const QByteArray name = sheet.name().toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
    if (!ws)
        return QStringLiteral("Το όνομα του φύλλου '%1' δεν μπορεί να γραφτεί στο αρχείο.").arg(sheet.name());
    for (const auto& [col, width] : sheet.columnWidths())
        worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
    const int rows = sheet.usedRows();
    for (int r = 1; r <= rows; ++r) {
        const int cols = sheet.rowWidth(r);
        for (int c = 1; c <= cols; ++c) {
            const Cell* cell = sheet.cell(r, c);
            if (cell->isBlank())
                continue;
            lxw_format* format = formats.get(cell->format);
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto column = static_cast<lxw_col_t>(c - 1);
            lxw_error error = LXW_NO_ERROR;
            const auto* number = std::get_if<double>(&cell->value);
            if (number && std::isfinite(*number))
                error = worksheet_write_number(ws, row, column, *number, format);
            else if (number) {
                // A file has no number for NaN or infinity ("NAN" in a number cell
                // makes it invalid): the cell keeps the text the sheet shows.
                const QByteArray shown = numberText(*number).toUtf8();
                error = worksheet_write_string(ws, row, column, shown.constData(), format);
            } else if (const auto* text = std::get_if<QString>(&cell->value)) {
                if (text->size() > kMaxTextLength)
                    return QStringLiteral("Το κελί %1 του φύλλου '%2' έχει κείμενο μεγαλύτερο από %3 χαρακτήρες.")
                        .arg(cellName(r, c), sheet.name())
                        .arg(kMaxTextLength);
                const QByteArray utf8 = text->toUtf8();
                error = text->isEmpty() ? worksheet_write_blank(ws, row, column, format)
                                        : worksheet_write_string(ws, row, column, utf8.constData(), format);
            } else
                error = worksheet_write_blank(ws, row, column, format);
            if (error != LXW_NO_ERROR)
                return QStringLiteral("Το κελί %1 του φύλλου '%2' δεν γράφτηκε: %3")
                    .arg(cellName(r, c), sheet.name(), QString::fromUtf8(lxw_strerror(error)));
        }
    }
    if (active)
        worksheet_activate(ws);
    // The file keeps one active cell and the selection's range; the active cell is
    // written first, so a selection whose active cell is its first cell survives.
    const CellAddress a = sheet.activeCell();
    const CellRange s = sheet.selection();
    if (a.row != 1 || a.col != 1 || !(s == CellRange{})) {
        if (s.top == a.row && s.left == a.col)
            worksheet_set_selection(ws, static_cast<lxw_row_t>(s.top - 1), static_cast<lxw_col_t>(s.left - 1),
                                    static_cast<lxw_row_t>(s.bottom - 1), static_cast<lxw_col_t>(s.right - 1));
        else
            worksheet_set_selection(ws, static_cast<lxw_row_t>(a.row - 1), static_cast<lxw_col_t>(a.col - 1),
                                    static_cast<lxw_row_t>(a.row - 1), static_cast<lxw_col_t>(a.col - 1));
    }
    return {};
}

bool flushToDisk(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString temporaryPathFor(const QString& target)
{
    static int counter = 0;
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2-%3.tmp")
                                           .arg(info.fileName())
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(++counter));
}

}  // namespace

SaveResult saveXlsx(const Workbook& book, const QString& path)
{
    const QFileInfo targetInfo(path);
    if (targetInfo.exists() && !targetInfo.isFile())
        return {false, QStringLiteral("Το '%1' δεν είναι αρχείο.").arg(path)};
    if (!targetInfo.absoluteDir().exists())
        return {false, QStringLiteral("Ο φάκελος '%1' δεν υπάρχει.").arg(targetInfo.absolutePath())};

    const QString temporary = temporaryPathFor(path);
    const CNumericForThisThread numbersWithAPoint;
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* lxw = workbook_new_opt(temporaryName.constData(), &options);
    if (!lxw)
        return {false, QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου '%1'.").arg(temporary)};

    FormatCache formats(lxw);
    QString error;
    for (int i = 0; i < book.sheetCount() && error.isEmpty(); ++i)
        error = writeSheet(lxw, formats, book.sheet(i), i == book.activeIndex());
    const lxw_error closeError = workbook_close(lxw);
    if (error.isEmpty() && closeError != LXW_NO_ERROR)
        error = QStringLiteral("Η εγγραφή του αρχείου απέτυχε: %1").arg(QString::fromUtf8(lxw_strerror(closeError)));
    if (error.isEmpty() && !flushToDisk(temporaryName))
        error = QStringLiteral("Η εγγραφή του αρχείου στο δίσκο απέτυχε.");
    if (error.isEmpty() && std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        error = QStringLiteral("Η αντικατάσταση του αρχείου '%1' απέτυχε.").arg(path);
    if (!error.isEmpty()) {
        QFile::remove(temporary);
        return {false, error};
    }
    flushToDisk(QFile::encodeName(targetInfo.absolutePath()));
    return {true, {}};
}

}  // namespace workbook
