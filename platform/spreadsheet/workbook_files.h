#pragma once
// Workbook files: .xlsx is the native format; .xlsx, .ods and .csv are read. Both
// the writer and the readers are the workbook's own (zlib packs and unpacks the
// packages), so that numbers read back to the same double, files from other
// programs load whole, and no file can take more memory than its bounds allow.
//
// Saving is atomic (replaceFileSafely): a failed save leaves the old file as it
// was. Loading reports every kind of content that the workbook cannot keep
// (charts, merged cells, formulas, other styles); such a workbook is then saved
// only under a new name.

#include "platform/files/file_result.h"
#include "platform/files/safe_save.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/zip_package.h"

#include <QString>

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace workbook {

using files::FileResult;

// The bounds of a workbook file, which the writer and the readers share so that
// what the writer writes, the readers read back: a reader refuses a file past them,
// and the writer refuses, before anything is written, a workbook that would pass
// them. The cell bound is the rule; the size of a worksheet part follows from it.
struct FileLimits {
    // Cells with content or a format, all sheets together: a small file can describe
    // far more cells than memory holds (a row repeated a million times).
    std::size_t cells = 2'000'000;
    // The file on disk.
    qint64 fileBytes = 160ll << 20;

    // The largest worksheet part the writer gives for a sheet of `cells` cells (the
    // longest text it writes for a cell, for a row, and a sheet's head and tail), and
    // so the largest a reader accepts.
    std::uint64_t worksheetPartBytes() const;
    // The package bounds of an .xlsx: worksheets as above, each other part (shared
    // strings, styles) 64 MB, all parts together the two.
    PackageLimits package() const;
};

// The workbook as the bytes of an .xlsx package; nothing (and error set) when a
// sheet's name or a cell's text cannot be written, the file would pass limits, or
// `cancel` was set (from another thread) while the sheets were written.
std::optional<QByteArray> xlsxBytes(const Workbook& book, QString* error = nullptr, const FileLimits& limits = {},
                                    const std::atomic<bool>* cancel = nullptr);

// Writes the workbook as .xlsx to path, atomically. The workbook itself is not
// changed (its file path and modified flag are the caller's business). A workbook
// past the limits is refused and nothing is written; so is a save given up through
// options.cancel.
FileResult saveXlsx(const Workbook& book, const QString& path, const files::SaveOptions& options = {},
                    const FileLimits& limits = {});

// ok when the file was read, and then book holds it.
struct LoadResult : FileResult {
    std::unique_ptr<Workbook> book;  // nullptr when the file could not be read
    std::vector<QString> lost;  // what the file held that the workbook does not keep
};

// Reads .xlsx, .ods or .csv (chosen by the file's content, .csv by its extension).
// The loaded workbook carries the path and the lost-content notes and is unmodified.
LoadResult loadWorkbook(const QString& path);

}  // namespace workbook
