/*
 * Splits XML text into start tags, end tags and text without building a tree. next() drives
 * everything: it moves one position forward through the text and leaves the current name, text or
 * attributes as views into it, which are decoded only when asked for. skipElement and elementText
 * are loops over next() that watch the depth. A self-closing tag gives a Start and then an End, so
 * callers handle both forms of an element alike.
 */
#include "platform/spreadsheet/xml_scanner.h"
#include "platform/files/utf8_text.h"

#include <charconv>

namespace workbook {
namespace {

// No element of these parts has more than a few dozen attributes; a tag with
// millions of them would cost far more memory than its text.
constexpr std::size_t kMaxAttributes = 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

using files::appendUtf8;

// The character of a reference's body ("lt", "#66", "#x42"); nothing when unknown.
std::optional<char32_t> referencedCharacter(std::string_view body)
{
    if (body == "lt") return U'<';
    if (body == "gt") return U'>';
    if (body == "amp") return U'&';
    if (body == "quot") return U'"';
    if (body == "apos") return U'\'';
    // Five names are known without a document type; anything else must be "#" and at least one
    // more character.
    if (body.size() < 2 || body[0] != '#')
        return std::nullopt;
    // "#x42" leaves the digits "42" in base 16 and "#66" leaves "66" in base 10; both give 66, the
    // letter B.
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // The digits must be used up to the last one, so "#12a" is refused. So are 0, values above the
    // Unicode range and surrogates, which are no characters and have no valid UTF-8 form.
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 0x10FFFF
        || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace

std::string decodeXmlText(std::string_view raw)
{
    // Most text has no reference and is copied in one go.
    if (raw.find('&') == std::string_view::npos)
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&') {
            // A reference is at most "&#x10FFFF;" long: the ";" is sought that far only,
            // so that text of many "&" stays linear.
            const std::size_t length = raw.substr(i, 11).find(';');
            // In "a&lt;b" the search from the "&" finds ";" at 3, so the body is the 2 characters
            // "lt". Adding 3 puts i on the ";", and the loop's own step moves past it.
            if (length != std::string_view::npos) {
                if (const auto c = referencedCharacter(raw.substr(i + 1, length - 1))) {
                    appendUtf8(out, *c);
                    i += length;
                    continue;
                }
            }
        }
        // An "&" that begins no known reference is copied as it stands, and the characters after
        // it follow as plain text: "&foo;" stays "&foo;".
        out += raw[i];
    }
    return out;
}

XmlScanner::XmlScanner(std::string_view xml, std::string part) : xml_(xml), part_(std::move(part))
{
    // Skips a UTF-8 byte order mark, which would otherwise come out as a Text token before the
    // first tag.
    if (xml_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
}

std::string_view XmlScanner::localName(std::string_view qualified)
{
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

void XmlScanner::fail() const
{
    // For a broken start tag or an unclosed construct pos_ still points at its "<", because it is
    // moved only once the whole has been read.
    throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου δεν είναι έγκυρο XML (θέση %2).")
                           .arg(QString::fromStdString(part_))
                           .arg(pos_));
}

std::size_t XmlScanner::findOrFail(std::string_view what, std::size_t from) const
{
    const std::size_t at = xml_.find(what, from);
    if (at == std::string_view::npos)
        fail();
    return at;
}

XmlScanner::Token XmlScanner::next()
{
    // The End owed by a self-closing tag comes before any further text is read; name_ still holds
    // that tag's name.
    if (pendingEnd_) {
        pendingEnd_ = false;
        --depth_;
        return Token::End;
    }
    while (pos_ < xml_.size()) {
        if (xml_[pos_] != '<') {
            // Text runs to the next tag or to the end of the part. It stays undecoded here, and
            // textIsRaw_ tells text() whether references are to be resolved.
            const std::size_t end = std::min(xml_.find('<', pos_), xml_.size());
            text_ = xml_.substr(pos_, end - pos_);
            textIsRaw_ = false;
            pos_ = end;
            return Token::Text;
        }
        if (startsWith("<?")) {
            pos_ = findOrFail("?>", pos_) + 2;
        } else if (startsWith("<!--")) {
            // The search starts behind the opening "<!--", so that its own dashes cannot serve as
            // the closing ones.
            pos_ = findOrFail("-->", pos_ + 4) + 3;
        } else if (startsWith("<![CDATA[")) {
            const std::size_t end = findOrFail("]]>", pos_ + 9);
            text_ = xml_.substr(pos_ + 9, end - pos_ - 9);
            // In CDATA an "&" is an ordinary character.
            textIsRaw_ = true;
            pos_ = end + 3;
            return Token::Text;
        } else if (startsWith("<!")) {
            // Comments and CDATA also begin with "<!", so this test has to come after theirs.
            fail();  // a document type, with entities of its own: not in these parts
        } else if (startsWith("</")) {
            const std::size_t end = findOrFail(">", pos_);
            std::string_view tag = xml_.substr(pos_ + 2, end - pos_ - 2);
            // XML allows space before the ">" of an end tag: "</c >" closes "c".
            while (!tag.empty() && isSpace(tag.back()))
                tag.remove_suffix(1);
            name_ = tag;
            pos_ = end + 1;
            // An end tag with no element open is an error.
            if (--depth_ < 0)
                fail();
            return Token::End;
        } else {
            readStartTag();
            // Counted for self-closing tags too; their pending End takes it back.
            ++depth_;
            return Token::Start;
        }
    }
    // Returned whatever the depth, which is why loops that wait for an End test for Done as well.
    return Token::Done;
}

void XmlScanner::readStartTag()
{
    // The attributes are replaced only here, so they can still be read after the Text and End
    // tokens that follow a Start.
    attributes_.clear();
    std::size_t i = pos_ + 1;
    const std::size_t n = xml_.size();
    const std::size_t nameStart = i;
    while (i < n && !isSpace(xml_[i]) && xml_[i] != '/' && xml_[i] != '>')
        ++i;
    if (i == nameStart)
        fail();
    name_ = xml_.substr(nameStart, i - nameStart);
    for (;;) {
        while (i < n && isSpace(xml_[i]))
            ++i;
        if (i >= n)
            fail();
        if (xml_[i] == '>') {
            pos_ = i + 1;
            return;
        }
        if (xml_[i] == '/') {
            // A "/" between attributes is accepted only directly before the ">".
            if (i + 1 >= n || xml_[i + 1] != '>')
                fail();
            pos_ = i + 2;
            pendingEnd_ = true;
            return;
        }
        const std::size_t attributeStart = i;
        while (i < n && xml_[i] != '=' && !isSpace(xml_[i]) && xml_[i] != '>' && xml_[i] != '/')
            ++i;
        const std::string_view attributeName = xml_.substr(attributeStart, i - attributeStart);
        while (i < n && isSpace(xml_[i]))
            ++i;
        if (attributeName.empty() || i >= n || xml_[i] != '=')
            fail();
        ++i;
        while (i < n && isSpace(xml_[i]))
            ++i;
        if (i >= n || (xml_[i] != '"' && xml_[i] != '\''))
            fail();
        const char quote = xml_[i];
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind, and a ">" in it does not end the tag.
        const std::size_t valueEnd = xml_.find(quote, i + 1);
        if (valueEnd == std::string_view::npos)
            fail();
        if (attributes_.size() >= kMaxAttributes)
            throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου έχει στοιχείο με περισσότερα από %2 χαρακτηριστικά.")
                                   .arg(QString::fromStdString(part_))
                                   .arg(kMaxAttributes));
        attributes_.emplace_back(attributeName, xml_.substr(i + 1, valueEnd - i - 1));
        i = valueEnd + 1;
    }
}

// Two passes, so that an exact match wins wherever it stands: with r:id="a" id="b", asking for
// "id" gives b. A name asked for with a prefix has to match exactly. The pointer holds until the
// next start tag is read.
const std::pair<std::string_view, std::string_view>* XmlScanner::findAttribute(std::string_view attributeName) const
{
    for (const auto& attribute : attributes_)
        if (attribute.first == attributeName)
            return &attribute;
    if (attributeName.find(':') != std::string_view::npos)
        return nullptr;
    for (const auto& attribute : attributes_)
        if (localName(attribute.first) == attributeName)
            return &attribute;
    return nullptr;
}

std::optional<std::string> XmlScanner::attribute(std::string_view attributeName) const
{
    const auto* found = findAttribute(attributeName);
    if (!found)
        return std::nullopt;
    return decodeXmlText(found->second);
}

std::vector<std::pair<std::string, std::string>> XmlScanner::attributes() const
{
    std::vector<std::pair<std::string, std::string>> decoded;
    decoded.reserve(attributes_.size());
    for (const auto& [attributeName, raw] : attributes_)
        decoded.emplace_back(attributeName, decodeXmlText(raw));
    return decoded;
}

std::string XmlScanner::text() const { return textIsRaw_ ? std::string(text_) : decodeXmlText(text_); }

void XmlScanner::skipElement()
{
    // The depth outside the element is reached with its own End, or at once with the pending End
    // of a self-closing tag. A part that stops earlier is an error here, unlike in elementText.
    const int outside = depth_ - 1;
    while (depth_ > outside) {
        if (next() == Token::Done)
            fail();
    }
}

std::string XmlScanner::elementText()
{
    std::string out;
    const int outside = depth_ - 1;
    for (Token t = next(); !(t == Token::End && depth_ <= outside) && t != Token::Done; t = next())
        if (t == Token::Text)
            out += text();
    return out;
}

}  // namespace workbook
