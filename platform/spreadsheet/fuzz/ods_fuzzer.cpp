// Fuzzes the XML parts of an .ods package: the first byte chooses the part the rest
// of the input stands for (content, styles, settings or the document's properties);
// the other parts are those of a small valid spreadsheet.

#include "platform/spreadsheet/fuzz/fuzz_support.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";

std::vector<std::pair<std::string, std::string>> validParts()
{
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "<office:document-content " + kNamespaces
                            + "><office:body><office:spreadsheet><table:table table:name=\"Α\"><table:table-row>"
                              "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"><text:p>1,5</text:p>"
                              "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>"
                              "</office:document-content>"},
        {"styles.xml", "<office:document-styles " + kNamespaces
                           + "><office:styles><style:default-style style:family=\"table-cell\"/></office:styles>"
                             "</office:document-styles>"},
        {"settings.xml", "<office:document-settings " + kNamespaces + "/>"},
        // Last, so that the first bytes of the other parts' seeds keep choosing them.
        {"meta.xml", "<office:document-meta " + kNamespaces + " xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                     "<office:meta><dc:title>Α</dc:title></office:meta></office:document-meta>"},
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray package = workbook_fuzz::packageWithFuzzedPart(validParts(), data, size);
    workbook_fuzz::readAndWriteBack([&](workbook::reading::LossNotes& notes) { return workbook::reading::readOds(package, notes); });
    return 0;
}
