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
#include <string>
#include <utility>
#include <vector>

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

// A package of the given parts in which the part the input's first byte chooses
// (any but the first) holds the rest of the input.
inline QByteArray packageWithFuzzedPart(std::vector<std::pair<std::string, std::string>> parts, const std::uint8_t* data,
                                        std::size_t size)
{
    const std::size_t chosen = 1 + data[0] % (parts.size() - 1);
    parts[chosen].second.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    workbook::ZipWriter zip;
    for (const auto& [name, content] : parts)
        zip.add(name, content);
    return zip.finish();
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace workbook_fuzz
