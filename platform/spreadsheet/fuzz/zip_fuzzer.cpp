// Fuzzes the zip packages with the input as the file's bytes: every part is unpacked
// within the bounds, and the package is read as an .xlsx and as an .ods.

#include "platform/spreadsheet/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = workbook_fuzz::bytesOf(data, size);
    try {
        const workbook::ZipReader zip(bytes);
        for (const std::string& name : zip.names())
            zip.readIfPresent(name);
    } catch (const workbook::PackageError&) {
    }
    workbook_fuzz::readAndWriteBack([&](workbook::reading::LossNotes& notes) { return workbook::reading::readXlsx(bytes, notes); });
    workbook_fuzz::readAndWriteBack([&](workbook::reading::LossNotes& notes) { return workbook::reading::readOds(bytes, notes); });
    return 0;
}
