// Fuzzes the reader of separated values with the input as the file's bytes.

#include "platform/spreadsheet/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = workbook_fuzz::bytesOf(data, size);
    workbook_fuzz::readAndWriteBack(
        [&](workbook::reading::LossNotes& notes) { return workbook::reading::readCsv(bytes, QStringLiteral("Φύλλο"), notes); });
    return 0;
}
