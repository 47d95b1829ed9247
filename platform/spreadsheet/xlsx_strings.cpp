// Reads the texts of an .xlsx package: string items and the shared strings part.

#include "platform/spreadsheet/xlsx_strings.h"

#include "platform/spreadsheet/xml_scanner.h"

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

}  // namespace

QString unescapedText(const std::string& utf8)
{
    // Most texts hold no "_x" and are returned as converted, without the character by character
    // copy below.
    QString text = fromUtf8(utf8);
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // All seven characters of an escape have to be present: "_x000D_" at i = 0 needs i + 6 = 6
        // to be below the length of 7. If the four between are no hex number, the underscore is
        // copied as ordinary text. After a match i moves to the closing underscore and the loop
        // steps past it, so "_x005F_x000D_" gives "_" and then the plain letters "x000D_", not a
        // second escape.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString readStringItem(XmlScanner& x, LossNotes& notes)
{
    std::string text;
    // Ends of nested elements leave the depth at this value or above; only the End of the item
    // itself drops below it and stops the loop.
    const int item = x.depth();
    bool inText = false;
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t == Token::End && x.depth() < item)
            break;
        if (t == Token::Start) {
            if (x.name() == "rPh") {
                x.skipElement();
            } else if (x.name() == "rPr") {
                notes.add(QStringLiteral("μορφές μέσα στο κείμενο ενός κελιού"));
                x.skipElement();
            } else if (x.name() == "t") {
                // Text counts only between the start and end of a <t>, so white space between the
                // elements of an item is dropped.
                inText = true;
            }
        } else if (t == Token::End && x.name() == "t") {
            inText = false;
        } else if (t == Token::Text && inText) {
            text += x.text();
        }
    }
    return unescapedText(text);
}

// Each string is counted before it is stored: a few bytes of markup each, a small
// part could hold far more of them than memory.
std::vector<QString> readSharedStrings(const std::string& xml, const std::string& part, LossNotes& notes,
                                       std::size_t maxStrings)
{
    std::vector<QString> strings;
    XmlScanner x(xml, part);
    for (Token t = x.next(); t != Token::Done; t = x.next())
        if (t == Token::Start && x.name() == "si") {
            // Exactly maxStrings items are accepted; the next one throws before its text is read.
            if (strings.size() >= maxStrings)
                throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερα από %1 κείμενα· δεν χωρά στο βιβλίο "
                                                  "εργασίας.")
                                       .arg(maxStrings));
            // An item without text still adds an empty string, because cells name shared strings
            // by their position. The call consumes the item up to its end, so this loop goes on
            // with what follows it.
            strings.push_back(readStringItem(x, notes));
        }
    return strings;
}

}  // namespace workbook::reading
