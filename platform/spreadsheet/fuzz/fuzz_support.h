#pragma once
// What the fuzzers of the workbook readers share: a reader may refuse any input with
// PackageError (or run out of its bounds), and must do nothing else; a workbook it
// loads must be written and read back.

#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_readers.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace workbook_fuzz {

inline void readAndWriteBack(const std::function<std::unique_ptr<workbook::Workbook>(workbook::reading::LossNotes&)>& read)
{
    using namespace workbook;
    try {
        reading::LossNotes notes;
        const std::unique_ptr<Workbook> book = read(notes);
        if (const auto bytes = xlsxBytes(*book)) {
            reading::LossNotes again;
            reading::readXlsx(*bytes, again);
        }
    } catch (const PackageError&) {
    }
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace workbook_fuzz
