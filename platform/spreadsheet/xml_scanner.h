#pragma once
// A small pull reader for the XML parts of .xlsx and .ods packages.
//
// It walks a part once, start to end, handing out start tags with their attributes,
// end tags and text, and keeps nothing of what it has passed. Element and attribute
// names are matched by their local part ("x:c" and "c" are one element), since
// writers choose their own prefixes. A document type declaration is refused: no
// entity of the document's own is ever expanded.

#include "platform/spreadsheet/zip_package.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workbook {

class XmlScanner {
public:
    enum class Token { Start, End, Text, Done };

    // xml must outlive the scanner; part names the part in error messages.
    XmlScanner(std::string_view xml, std::string part);

    // The next token; throws PackageError when the part is no well-formed XML.
    Token next();

    // Start and End: the element's name without its prefix, and with it.
    std::string_view name() const { return localName(name_); }
    std::string_view qualifiedName() const { return name_; }
    // Start: an attribute's decoded value, looked up by its qualified name first
    // ("office:value-type") and then by its local name ("value-type").
    std::optional<std::string> attribute(std::string_view attributeName) const;
    bool hasAttribute(std::string_view attributeName) const { return findAttribute(attributeName) != nullptr; }
    // Start: every attribute, by its qualified name, with its decoded value.
    std::vector<std::pair<std::string, std::string>> attributes() const;
    // Text: the text with its character and entity references decoded.
    std::string text() const;
    // How many elements are open (after a Start, it counts that element).
    int depth() const { return depth_; }
    // After a Start: passes over the element and everything in it.
    void skipElement();
    // After a Start: the text of the element and of everything in it, passing to its
    // end (or to the end of a part that stops before it).
    std::string elementText();

    static std::string_view localName(std::string_view qualified);

private:
    [[noreturn]] void fail() const;
    const std::pair<std::string_view, std::string_view>* findAttribute(std::string_view attributeName) const;
    void readStartTag();
    bool startsWith(std::string_view prefix) const { return xml_.substr(pos_, prefix.size()) == prefix; }
    std::size_t findOrFail(std::string_view what, std::size_t from) const;

    std::string_view xml_;
    std::string part_;
    std::size_t pos_ = 0;
    std::string_view name_;
    std::string_view text_;
    bool textIsRaw_ = false;  // CDATA
    bool pendingEnd_ = false;  // a self-closing tag still owes its End
    int depth_ = 0;
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;
};

// Decodes the references of XML text or an attribute value.
std::string decodeXmlText(std::string_view raw);

}  // namespace workbook
