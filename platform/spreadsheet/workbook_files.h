#pragma once
// Workbook files: .xlsx is the native format, written with libxlsxwriter; .xlsx,
// .ods and .csv are read with liborcus.
//
// Saving is atomic: the workbook is written to a temporary file beside the target,
// flushed to disk and then renamed over the target, so a failed save leaves the old
// file as it was. Loading reports every kind of content that the workbook cannot
// keep (charts, merged cells, formulas, other styles); such a workbook is then saved
// only under a new name.

#include "platform/spreadsheet/workbook.h"

#include <QString>

#include <memory>
#include <vector>

namespace workbook {

struct SaveResult {
    bool ok = false;
    QString error;  // Greek sentence for the user when ok is false
};

// Writes the workbook as .xlsx to path, atomically. The workbook itself is not
// changed (its file path and modified flag are the caller's business).
SaveResult saveXlsx(const Workbook& book, const QString& path);

struct LoadResult {
    std::unique_ptr<Workbook> book;  // nullptr when the file could not be read
    QString error;
    std::vector<QString> lost;  // what the file held that the workbook does not keep
};

// Reads .xlsx, .ods or .csv (chosen by the file's content, .csv by its extension).
// The loaded workbook carries the path and the lost-content notes and is unmodified.
LoadResult loadWorkbook(const QString& path);

}  // namespace workbook
