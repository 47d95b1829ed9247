/*
 * Test helpers that turn text into spreadsheet files and back. A package is handled as Parts, an
 * ordered list of entry names and contents: package zips such a list, partsOf unzips one, and
 * rewritten and withParts go through both to vary an existing file. odsPackage wraps fragments of
 * XML in the surrounding OpenDocument elements and zips them the same way. The remaining functions
 * write files and turn load results and model values into text for failure messages.
 */
#pragma once
// Helpers of the workbook file tests: files, notes, and packages built part by part.

#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/zip_package.h"
#include "testing/file_bytes.h"

#include <QFile>
#include <QString>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace workbook {

// How failures show a sheet's view and the document's properties.
inline void PrintTo(const SheetView& view, std::ostream* os)
{
    *os << "{zoom " << view.zoom << (view.showGridLines ? ", grid" : ", no grid")
        << (view.showZeros ? ", zeros" : ", no zeros") << (view.rightToLeft ? ", right to left}" : "}");
}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stand in the
// namespace of the types they print.
inline void PrintTo(const DocumentProperties& p, std::ostream* os)
{
    // The address, not the text, tells which field is first, so a subject equal to the title does
    // not open a second brace. A title of A with the rest empty prints {"A", "", "", "", "", ""}.
    for (const QString* text : {&p.title, &p.subject, &p.author, &p.keywords, &p.comments, &p.category})
        *os << (text == &p.title ? "{\"" : ", \"") << text->toStdString() << '"';
    *os << '}';
}

}  // namespace workbook

namespace workbook_test {

using testing_support::readAll;

// True only when the file opens and the write takes the full count of bytes; an existing file is
// truncated first. The file is closed when f goes out of scope.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The notes of a load, one a line, for failure messages.
inline std::string notesOf(const workbook::LoadResult& loaded)
{
    // The error comes first and the notes follow, each on an indented line of its own; without an
    // error the text starts with the line break of the first note.
    std::string text = loaded.error.toStdString();
    for (const QString& note : loaded.lost)
        text += "\n  " + note.toStdString();
    return text;
}

// The match is case-sensitive and may lie anywhere in a note. An empty part matches any note, so
// it only tests that there is one.
inline bool hasNote(const workbook::LoadResult& loaded, const QString& part)
{
    for (const QString& note : loaded.lost)
        if (note.contains(part))
            return true;
    return false;
}

using Parts = std::vector<std::pair<std::string, std::string>>;

// Entries are added in the order of the list, which matters to odsPackage.
inline QByteArray package(const Parts& parts)
{
    workbook::ZipWriter zip;
    for (const auto& [name, content] : parts)
        zip.add(name, content);
    return zip.finish();
}

inline Parts partsOf(const QByteArray& bytes)
{
    const workbook::ZipReader zip(bytes);
    Parts parts;
    for (const std::string& name : zip.names())
        parts.emplace_back(name, zip.read(name));
    return parts;
}

// The parts of a package, each changed by edit (which may leave it as it is).
inline QByteArray rewritten(const QByteArray& bytes, const std::function<void(const std::string&, std::string&)>& edit)
{
    // edit gets the name as const and the content by reference, so it can change what a part holds
    // but neither rename nor drop it.
    Parts parts = partsOf(bytes);
    for (auto& [name, content] : parts)
        edit(name, content);
    return package(parts);
}

// The package with more parts at its end.
inline QByteArray withParts(const QByteArray& bytes, const Parts& more)
{
    Parts parts = partsOf(bytes);
    // A name already in the package is not replaced here: both entries go to the writer. To change
    // an existing part, use rewritten.
    parts.insert(parts.end(), more.begin(), more.end());
    return package(parts);
}

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again: "a" to "aa" turns "aa" into "aaaa". from must not be empty, since an empty text is found
// at every position.
inline void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// An .ods package of a content part, when common styles are given a styles part, and
// the other parts given (settings.xml, meta.xml).
inline QByteArray odsPackage(const std::string& tables, const std::string& automaticStyles = {},
                             const std::string& commonStyles = {}, const Parts& otherParts = {})
{
    // The fragments are inserted as they are, so callers pass well-formed, escaped XML and use
    // only the prefixes declared here.
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.3\">"
        "<office:automatic-styles>" + automaticStyles + "</office:automatic-styles>"
        "<office:body><office:spreadsheet>" + tables + "</office:spreadsheet></office:body></office:document-content>";
    // OpenDocument wants mimetype as the first entry of the package, so it leads the list.
    Parts parts{{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}};
    if (!commonStyles.empty())
        parts.emplace_back(
            "styles.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.3\">"
            "<office:styles>" + commonStyles + "</office:styles></office:document-styles>");
    parts.insert(parts.end(), otherParts.begin(), otherParts.end());
    return package(parts);
}

}  // namespace workbook_test
