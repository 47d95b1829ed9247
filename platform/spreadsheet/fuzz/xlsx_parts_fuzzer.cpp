// Fuzzes the XML parts of an .xlsx package: the first byte chooses the part the rest
// of the input stands for (workbook, its relationships, a sheet, the styles, the
// shared strings, the document's properties or its custom properties); the other
// parts are those of a small valid workbook.

#include "platform/spreadsheet/fuzz/fuzz_support.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const char kMain[] = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const char kRels[] = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
const std::string kType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::vector<std::pair<std::string, std::string>> validParts()
{
    return {
        {"_rels/.rels", std::string("<Relationships ") + kRels + "><Relationship Id=\"rId1\" Type=\"" + kType
                            + "officeDocument\" Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
                              "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                              "core-properties\" Target=\"docProps/core.xml\"/></Relationships>"},
        {"xl/workbook.xml", std::string("<workbook ") + kMain
                                + "><sheets><sheet name=\"Α\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string("<Relationships ") + kRels + "><Relationship Id=\"rId1\" Type=\"" + kType
             + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kType
             + "styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + kType
             + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", std::string("<worksheet ") + kMain
                                         + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c>"
                                           "<c r=\"B1\"><v>1.5</v></c></row></sheetData></worksheet>"},
        {"xl/styles.xml", std::string("<styleSheet ") + kMain
                              + "><fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs>"
                                "</styleSheet>"},
        {"xl/sharedStrings.xml", std::string("<sst ") + kMain + "><si><t>Σ1</t></si></sst>"},
        // Last, so that the first bytes of the other parts' seeds keep choosing them.
        {"docProps/core.xml", "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                              "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Α</dc:title>"
                              "</cp:coreProperties>"},
        {"docProps/custom.xml", "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "custom-properties\"/>"},
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray package = workbook_fuzz::packageWithFuzzedPart(validParts(), data, size);
    workbook_fuzz::readAndWriteBack([&](workbook::reading::LossNotes& notes) { return workbook::reading::readXlsx(package, notes); });
    return 0;
}
