// Large saves: the parts go into the package piece by piece and each text is
// indexed once; what is loaded again must be all that was saved.

#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/zip_package.h"

#include <QTemporaryDir>

#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace workbook_large_save_test {

using namespace workbook;

namespace {

// The texts between <v> and </v> of a part, in order.
std::vector<std::string> valueTextsOf(const std::string& xml)
{
    std::vector<std::string> texts;
    for (std::size_t at = xml.find("<v>"); at != std::string::npos; at = xml.find("<v>", at)) {
        const std::size_t end = xml.find("</v>", at);
        texts.push_back(xml.substr(at + 3, end - at - 3));
        at = end;
    }
    return texts;
}

// A little-endian field of a package.
std::uint32_t fieldAt(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string shortestText(double value)
{
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

}  // namespace

// 30 000 rows: texts that need each kind of escape, met again and again, and
// distinct texts enough for the index to grow many times; the sheet and the
// shared texts each take many pieces.
TEST(LargeSave, ManyRowsOfTextsAndNumbersComeBackWhole)
{
    const std::vector<QString> kinds = {QStringLiteral("a & b <c> \"d\""), QStringLiteral("_x0041_ stays"),
                                        QStringLiteral(" leading"),       QStringLiteral("trailing "),
                                        QStringLiteral("two\nlines"),     QStringLiteral("bell\x07"),
                                        QStringLiteral("Γωνία Σ"),        QStringLiteral("tab\there")};
    constexpr int kRows = 30000;
    Workbook book;
    Sheet& sheet = book.activeSheet();
    std::set<QString> distinct;
    auto repeatedText = [&](int row) { return kinds[static_cast<std::size_t>(row) % kinds.size()] + QString::number(row % 7); };
    for (int r = 1; r <= kRows; ++r) {
        sheet.setValue(r, 1, repeatedText(r));
        sheet.setValue(r, 2, r * 0.001 - 7.5);
        sheet.setValue(r, 30, QStringLiteral("Κ%1").arg(r));
        distinct.insert(repeatedText(r));
        distinct.insert(QStringLiteral("Κ%1").arg(r));
    }

    const auto bytes = xlsxBytes(book);
    ASSERT_TRUE(bytes);
    const std::string strings = ZipReader(*bytes).read("xl/sharedStrings.xml");
    EXPECT_NE(strings.find("uniqueCount=\"" + std::to_string(distinct.size()) + "\""), std::string::npos);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    ASSERT_TRUE(saveXlsx(book, path).ok);
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& back = loaded.book->activeSheet();
    EXPECT_EQ(back.storedCells(), 3u * kRows);
    for (int r = 1; r <= kRows; ++r) {
        ASSERT_EQ(back.value(r, 1), CellValue(repeatedText(r))) << r;
        ASSERT_EQ(back.value(r, 2), CellValue(r * 0.001 - 7.5)) << r;
        ASSERT_EQ(back.value(r, 30), CellValue(QStringLiteral("Κ%1").arg(r))) << r;
    }
}

// Each number is written as the shortest text that reads back as it, the text the
// standard library gives: whole numbers, a few decimals, numbers near the edges
// of what a double keeps exactly, and ones that need all 17 digits.
TEST(LargeSave, NumbersAreWrittenAsTheShortestTextThatReadsBack)
{
    std::vector<double> values = {1, 5, -7, 10, 100000, 123456789, 1.5, -3.25, 450000.125, 100.001, 100 + 0.001,
                                  0.1, 0.999, -0.5, 0.0, 12345.678, 0.1 + 0.2, 1e300, -2.5e-300, 0x1p49, 0x1p49 - 1,
                                  0x1p49 / 1000 + 0.001, 562949953421.311, 999999999999.999, 4503599627370497.0};
    for (int k = 1; k <= 3000; ++k) {
        values.push_back(450000.0 + k * 0.125);
        values.push_back(4200000.0 - k * 0.375);
        values.push_back(100.0 + (k % 1000) * 0.001);
        values.push_back(k / 1000.0 * (k % 2 ? -1 : 1) * 1e6);
        values.push_back(std::nextafter(k * 1.1, 0.0));
    }
    Workbook book;
    for (std::size_t i = 0; i < values.size(); ++i)
        book.activeSheet().setValue(static_cast<int>(i) + 1, 1, values[i]);

    const auto bytes = xlsxBytes(book);
    ASSERT_TRUE(bytes);
    const std::vector<std::string> written = valueTextsOf(ZipReader(*bytes).read("xl/worksheets/sheet1.xml"));
    ASSERT_EQ(written.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(written[i], shortestText(values[i])) << "row " << i + 1;
}

// Parts packed as their pieces come: each local header, filled in once the part is
// done, gives the part's own crc and sizes (strict readers compare them with the
// directory), and the packed sizes lead from one header to the next.
TEST(LargeSave, StreamedPartsHaveTheirCrcAndSizesInTheirLocalHeaders)
{
    std::string large;
    for (int i = 0; large.size() < 400000; ++i)
        large += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7919 % 100003) + "</v></c></row>";
    const std::string small = "<sst/>";
    ZipWriter zip;
    zip.beginPart("large.xml", ZipWriter::Packing::Fastest);
    zip.write(std::string_view(large).substr(0, 1000));
    zip.write({});
    zip.write(std::string_view(large).substr(1000));
    zip.endPart();
    zip.beginPart("empty.xml");
    zip.endPart();
    zip.add("small.xml", small);
    const QByteArray package = zip.finish();

    const std::vector<std::pair<std::string, std::string>> parts = {{"large.xml", large}, {"empty.xml", ""}, {"small.xml", small}};
    qsizetype at = 0;
    for (const auto& [name, content] : parts) {
        ASSERT_EQ(fieldAt(package, at, 4), 0x04034b50u) << name;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        EXPECT_EQ(fieldAt(package, at + 14, 4), crc) << name;
        EXPECT_EQ(fieldAt(package, at + 22, 4), content.size()) << name;
        const std::uint32_t nameLength = fieldAt(package, at + 26, 2);
        EXPECT_EQ(package.mid(at + 30, nameLength).toStdString(), name);
        at += 30 + nameLength + fieldAt(package, at + 28, 2) + fieldAt(package, at + 18, 4);
    }
    EXPECT_EQ(fieldAt(package, at, 4), 0x02014b50u);  // the directory follows the last part
    const ZipReader reader(package);
    for (const auto& [name, content] : parts)
        EXPECT_EQ(reader.read(name), content) << name;
}

}  // namespace workbook_large_save_test
