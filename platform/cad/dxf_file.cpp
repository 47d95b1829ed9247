/*
 * Turns a drawing into DXF text and such text back into a drawing. Saving builds the whole text in
 * memory, partly through the DXF library's writers and partly pair by pair, and then replaces the
 * target file in one step. Loading splits the file into code/value pairs: references and
 * attributes of the ENTITIES section take a fast path, the other pairs go to the library, whose
 * callbacks reach the same reader. Both paths share the reader's current block and reference, so
 * entities must be finished in file order. Content the model cannot keep is counted in the load
 * report.
 */
#include "platform/cad/dxf_file.h"

#include "platform/cad/drawing.h"
#include "platform/files/write_failure.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

namespace cad::dxf {

namespace {

// Angles are radians in the model and degrees in the file: a quarter turn is about 1.5708 here and
// 90 there.
constexpr double kRadToDeg = 180.0 / M_PI;
// Stands in for an entity read by the fast path, so that the library finishes the
// entity before it.
constexpr const char* kFastMarker = "ZARMETI_FAST_PATH";
// Words of the load report for content that is left out although of a kept type.
constexpr const char* kPaperSpace = "στοιχεία στον χώρο χαρτιού";
constexpr const char* kLostBlockContent = "στοιχεία ανώνυμων μπλοκ ή διατάξεων χαρτιού";
// These texts are the keys of the report's counts, so both reading paths must use the same
// constant for the same loss; this one is counted in addInsert and in finishFast.
constexpr const char* kReferenceArray = "INSERT (πίνακας αναφορών, κρατήθηκε μόνο η πρώτη)";
constexpr const char* kOtherPlane = "στοιχεία σε άλλο επίπεδο (όχι στην κάτοψη)";
constexpr const char* kCutFile = "το αρχείο τελειώνει πριν από το τέλος του σχεδίου (EOF)";

// ---------------------------------------------------------------- text encoding

// Non-ASCII characters become \U+XXXX escapes; characters outside the basic plane,
// which the format cannot carry, become "?". Control characters (a line end would
// split the file's code/value pairs) and blanks at either end (readers strip them
// from a value) are escaped as well.
std::string encodeText(const std::string& utf8)
{
    // A blank is plain only between other characters. The position counts bytes in the first pass
    // below and characters in the second; the test for the two ends holds either way.
    auto plain = [&](char32_t cp, std::size_t at, std::size_t size) {
        if (cp == ' ')
            return at != 0 && at + 1 != size;
        return cp > 0x20 && cp < 0x7F;
    };
    // Bytes of 0x80 and above fail the test, so a text that passes is pure ASCII and needs no
    // conversion. An empty text passes too.
    bool asIs = true;
    for (std::size_t i = 0; i < utf8.size() && asIs; ++i)
        asIs = plain(static_cast<unsigned char>(utf8[i]), i, utf8.size());
    if (asIs)
        return utf8;
    std::string out;
    const QList<uint> codes = QString::fromStdString(utf8).toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t cp = codes[i];
        if (plain(cp, static_cast<std::size_t>(i), static_cast<std::size_t>(codes.size()))) {
            out += static_cast<char>(cp);
        } else if (cp <= 0xFFFF) {
            // Four hex digits at most, since larger characters went to the other branch.
            char hex[8];
            auto [end, ec] = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(cp), 16);
            std::string digits(hex, end);
            for (char& c : digits)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Padded to four digits because decodeText takes exactly four: α is 3B1 in hex and
            // becomes \U+03B1, a tab becomes \U+0009.
            out += "\\U+" + std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
        } else {
            out += '?';
        }
    }
    return out;
}

bool isValidUtf8(const std::string& s)
{
    // Stateless makes a sequence cut off at the end of the text an error; otherwise the decoder
    // would wait for its remaining bytes in a next call.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when its result is turned into a QString, so this assignment must come
    // before the question for errors although the text itself is not used.
    QString text = decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // No hex digit; decodeText takes a negative value as the sign that the escape is not one.
    return -1;
}

// Raw bytes of a file text to UTF-8: UTF-8 as it stands, otherwise the code page of the
// file (Greek or Latin-1), then the \U+XXXX escapes resolved.
std::string decodeText(const std::string& raw, bool greekCodePage)
{
    std::string text;
    bool ascii = true;
    for (unsigned char c : raw)
        ascii = ascii && c < 0x80;
    if (ascii || isValidUtf8(raw)) {
        text = raw;
    } else if (greekCodePage) {
        // Whether Qt knows this code page depends on its build. Without it the bytes are read as
        // Latin-1, where the byte 0xE1 gives á instead of α.
        QStringDecoder decoder("windows-1253");
        if (decoder.isValid())
            text = QString(decoder(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())))).toStdString();
        else
            text = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())).toStdString();
    } else {
        text = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())).toStdString();
    }
    if (text.find("\\U+") == std::string::npos && text.find("\\u+") == std::string::npos)
        return text;
    std::u32string decoded;
    const QList<uint> codes = QString::fromStdString(text).toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // An escape takes seven characters, from i to i + 6, so the last digit must still lie
        // inside the text.
        if (codes[i] == QChar(u'\\').unicode() && i + 6 < codes.size() &&
            (codes[i + 1] == 'U' || codes[i + 1] == 'u') && codes[i + 2] == '+') {
            int value = 0;
            bool ok = true;
            for (int k = 3; k < 7 && ok; ++k) {
                // Characters past ASCII are refused before the cast to char, which would cut Ł
                // (0x141) down to 0x41, the digit A.
                const int h = codes[i + k] < 128 ? hexValue(static_cast<char>(codes[i + k])) : -1;
                ok = h >= 0;
                // For 03B1 the value runs 0, 3, 59, 945, which is α. After a wrong digit the value
                // is meaningless, but then ok is false and it is not used.
                value = value * 16 + h;
            }
            if (ok) {
                decoded += static_cast<char32_t>(value);
                // Skips six characters; the loop's own step skips the seventh.
                i += 6;
                continue;
            }
        }
        // A backslash that starts no complete escape stays in the text, and the characters after
        // it are looked at one by one.
        decoded += static_cast<char32_t>(codes[i]);
    }
    return QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size())).toStdString();
}

// ---------------------------------------------------------------- writing

// A writer that collects the file in memory, with numbers written without the
// locale: the shortest text that reads back as the same double.
class BufferWriter : public DL_WriterA {
public:
    // The base class opens a file by name, so it gets one that swallows everything. The overridden
    // value methods below send the output to text_ instead.
    BufferWriter(DL_Codes::version version, std::size_t expectedSize) : DL_WriterA("/dev/null", version)
    {
        text_.reserve(expectedSize);
    }

    void dxfReal(int gc, double value) const override
    {
        code(gc);
        char buffer[64];
        std::to_chars_result r;
        const double magnitude = std::abs(value);
        // Zero lies below the lower limit but is written as a plain number too. Very small and
        // very large values take an exponent, which keeps them short: 2e20 becomes 2e+20, not 21
        // digits.
        if (value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15))
            r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        else
            r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        text_.append(buffer, r.ptr);
        // The shortest form of a whole number has no point: 12 becomes 12.0, so that it still
        // reads as a real. A text with an exponent is left as it is.
        if (std::string_view(buffer, r.ptr - buffer).find_first_of(".e") == std::string_view::npos)
            text_ += ".0";
        text_ += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        code(gc);
        // Enough for the longest int, -2147483648, with its eleven characters.
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    void dxfHex(int gc, int value) const override
    {
        code(gc);
        char buffer[16];
        // The cast writes a negative value as its unsigned bit pattern, without a sign.
        auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(value), 16);
        for (char* p = buffer; p < r.ptr; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    void dxfString(int gc, const char* value) const override
    {
        code(gc);
        // The value goes in unchanged, so it must hold no line end: names and texts of the drawing
        // have to pass through encodeText first.
        text_ += value;
        text_ += '\n';
    }
    void dxfString(int gc, const std::string& value) const override
    {
        code(gc);
        text_ += value;
        text_ += '\n';
    }
    // Not const, so that toDxfText can move the finished text out; the writer is of no use after
    // that.
    std::string& text() { return text_; }

private:
    void code(int gc) const
    {
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, gc);
        // Group codes are right-aligned in three places, as the format's readers expect.
        const auto width = r.ptr - buffer;
        // Code 0 is written as two blanks and 0, code 62 as one blank and 62; codes of three or
        // more digits get no blank.
        if (width < 3)
            text_.append(static_cast<std::size_t>(3 - width), ' ');
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    // Mutable because the library declares its writing methods const, and they have to append
    // here.
    mutable std::string text_;
};

DL_Attributes attributesOf(const Entity& e)
{
    // Line types of single entities are not written: they refer to BYLAYER, which writeTables puts
    // into the line type table.
    return DL_Attributes(encodeText(e.layer()), e.color(), 0, "BYLAYER", 1.0);
}

void writeTextEntity(DL_Dxf& dxf, BufferWriter& w, const TextEntity& t)
{
    // The alignment point goes out beside the insertion point; addText takes it back only for
    // texts that are not left-aligned. The style STANDARD named here is the one writeTables
    // defines.
    const Point3& a = t.textAlignmentPoint();
    dxf.writeText(w,
                  DL_TextData(t.insertionPoint().x, t.insertionPoint().y, t.insertionPoint().z, a.x, a.y, a.z,
                              t.height(), 1.0, 0, t.alignment(), 0, encodeText(t.textString()), "STANDARD",
                              t.rotation() * kRadToDeg),
                  attributesOf(t));
}

// Attribute definitions have no writer of their own in the library.
void writeAttributeDefinition(BufferWriter& w, const AttributeDefinition& def)
{
    w.entity("ATTDEF");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributesOf(def));
    // A group code gets its meaning from the subclass marker (group 100) before it, so the pairs
    // must stay under their marker: the default value (1) belongs to the text part, prompt (3) and
    // tag (2) to the definition part.
    w.dxfString(100, "AcDbText");
    w.coord(10, def.insertionPoint().x, def.insertionPoint().y, def.insertionPoint().z);
    w.dxfReal(40, def.height());
    w.dxfString(1, encodeText(def.textString()));
    w.dxfReal(50, def.rotation() * kRadToDeg);
    w.dxfString(7, "STANDARD");
    w.dxfString(100, "AcDbAttributeDefinition");
    w.dxfString(3, encodeText(def.promptString()));
    w.dxfString(2, encodeText(def.tagString()));
    w.dxfInt(70, def.mode());
}

// Layer and colour of a hand-written entity; the colour only when it is not the
// layer's, which keeps files of many marked points small.
void writeLayerAndColor(BufferWriter& w, const std::string& layer, int color)
{
    // The layer name must already be encoded; this function writes it unchanged.
    w.dxfString(8, layer);
    // Nothing is lost by leaving the colour out: a reader takes a missing group 62 as the layer's
    // colour, as FastEntity does with its default.
    if (color != kColorByLayer)
        w.dxfInt(62, color);
}

// A reference followed by its attributes and the end of the sequence.
void writeReference(BufferWriter& w, const BlockReference& ref)
{
    // Encoded once and used for the reference, its attributes and the SEQEND.
    const std::string layer = encodeText(ref.layer());
    w.entity("INSERT");
    w.dxfString(100, "AcDbEntity");
    writeLayerAndColor(w, layer, ref.color());
    w.dxfString(100, "AcDbBlockReference");
    // Group 66 announces that ATTRIB entities follow up to a SEQEND. It must agree with the loop
    // below, or readers would look for attributes that are not there or miss those that are.
    if (ref.hasAttributes())
        w.dxfInt(66, 1);
    w.dxfString(2, encodeText(ref.name()));
    w.coord(10, ref.insertionPoint().x, ref.insertionPoint().y, ref.insertionPoint().z);
    w.dxfReal(41, ref.xScale());
    w.dxfReal(42, ref.yScale());
    // The height scale is fixed; the x and y scales are taken from the reference.
    w.dxfReal(43, 1.0);
    w.dxfReal(50, ref.rotation() * kRadToDeg);
    // Without attributes there is no sequence, so no SEQEND either.
    if (!ref.hasAttributes())
        return;
    for (const AttributeReference* a : ref.getAttributes()) {
        w.entity("ATTRIB");
        w.dxfString(100, "AcDbEntity");
        // Attributes go on the layer of their reference, with a colour of their own.
        writeLayerAndColor(w, layer, a->color());
        w.dxfString(100, "AcDbText");
        w.coord(10, a->insertionPoint().x, a->insertionPoint().y, a->insertionPoint().z);
        w.dxfReal(40, a->height());
        w.dxfString(1, encodeText(a->textString()));
        w.dxfReal(50, a->rotation() * kRadToDeg);
        w.dxfString(7, "STANDARD");
        w.dxfString(100, "AcDbAttribute");
        w.dxfString(2, encodeText(a->tagString()));
        w.dxfInt(70, 0);
    }
    // Ends the run of attributes. On loading, this is where the reader lets go of the reference.
    w.entity("SEQEND");
    w.dxfString(100, "AcDbEntity");
    w.dxfString(8, layer);
}

void writeHatch(DL_Dxf& dxf, BufferWriter& w, const Hatch& h)
{
    // The library writes a hatch in parts that must come in this order: the opening with the
    // number of loops, then for each loop its opening, edges and end, and at last the pattern's
    // data. The number given here must match the loops written.
    const auto& loops = h.loops();
    dxf.writeHatch1(w,
                    DL_HatchData(static_cast<int>(loops.size()), false, h.patternScale(),
                                 h.patternAngle() * kRadToDeg, encodeText(h.patternName())),
                    attributesOf(h));
    for (const auto& loop : loops) {
        const auto n = loop.vertices.size();
        DL_HatchLoopData loopData(static_cast<int>(n));
        dxf.writeHatchLoop1(w, loopData);
        for (std::size_t i = 0; i < n; ++i) {
            const Point3& a = loop.vertices[i];
            // The last vertex is joined to the first, so the model's loops need not repeat it:
            // four vertices give the edges 0-1, 1-2, 2-3 and 3-0.
            const Point3& b = loop.vertices[(i + 1) % n];
            dxf.writeHatchEdge(w, DL_HatchEdgeData(a.x, a.y, b.x, b.y));
        }
        dxf.writeHatchLoop2(w, loopData);
    }
    dxf.writeHatch2(w,
                    DL_HatchData(static_cast<int>(loops.size()), false, h.patternScale(),
                                 h.patternAngle() * kRadToDeg, encodeText(h.patternName())),
                    attributesOf(h));
}

void writeEntity(DL_Dxf& dxf, BufferWriter& w, const Entity& e)
{
    // The kind decides the cast, so it must agree with the entity's real class. There is no
    // default branch: a kind without a case here would be missing from the file without any
    // message.
    switch (e.kind()) {
    case EntityKind::Point: {
        const auto& p = static_cast<const PointEntity&>(e).coordinates();
        dxf.writePoint(w, DL_PointData(p.x, p.y, p.z), attributesOf(e));
        break;
    }
    case EntityKind::Line: {
        const auto& l = static_cast<const LineEntity&>(e);
        dxf.writeLine(w,
                      DL_LineData(l.startPoint().x, l.startPoint().y, l.startPoint().z, l.endPoint().x,
                                  l.endPoint().y, l.endPoint().z),
                      attributesOf(e));
        break;
    }
    case EntityKind::Xline:
    case EntityKind::Ray: {
        // Both kinds share one class; only the kind tells a line without ends from a ray.
        const auto& x = static_cast<const XlineEntity&>(e);
        const Point3& b = x.basePoint();
        // The file holds a direction here, not a second point. The reader adds the base point to
        // it again, because the model's addXline and addRay take two points.
        const Point3& d = x.directionVector();
        if (e.kind() == EntityKind::Xline)
            dxf.writeXLine(w, DL_XLineData(b.x, b.y, b.z, d.x, d.y, d.z), attributesOf(e));
        else
            dxf.writeRay(w, DL_RayData(b.x, b.y, b.z, d.x, d.y, d.z), attributesOf(e));
        break;
    }
    case EntityKind::Circle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        dxf.writeCircle(w, DL_CircleData(c.center().x, c.center().y, c.center().z, c.radius()), attributesOf(e));
        break;
    }
    case EntityKind::Text:
        writeTextEntity(dxf, w, static_cast<const TextEntity&>(e));
        break;
    case EntityKind::AttributeDefinition:
        writeAttributeDefinition(w, static_cast<const AttributeDefinition&>(e));
        break;
    case EntityKind::BlockReference:
        writeReference(w, static_cast<const BlockReference&>(e));
        break;
    case EntityKind::Hatch:
        writeHatch(dxf, w, static_cast<const Hatch&>(e));
        break;
    }
}

// The one dimension style the format expects (the library's own writer leaves one of
// its handles unset).
void writeDimensionStyles(BufferWriter& w)
{
    w.dxfString(0, "TABLE");
    w.dxfString(2, "DIMSTYLE");
    w.handle();
    w.dxfString(100, "AcDbSymbolTable");
    w.dxfInt(70, 1);
    w.dxfString(100, "AcDbDimStyleTable");
    w.dxfInt(71, 0);
    w.dxfString(0, "DIMSTYLE");
    // Records of this table carry their handle under group 105, where other tables use 5.
    w.handle(105);
    w.dxfString(100, "AcDbSymbolTableRecord");
    w.dxfString(100, "AcDbDimStyleTableRecord");
    w.dxfString(2, "Standard");
    w.dxfInt(70, 0);
    w.dxfString(0, "ENDTAB");
}

void writeTables(DL_Dxf& dxf, BufferWriter& w, const Drawing& d)
{
    w.sectionTables();
    dxf.writeVPort(w);
    // The count must match the three line types below. Entities refer to BYLAYER and layers to
    // CONTINUOUS by name.
    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w.tableEnd();
    w.tableLayers(static_cast<int>(d.layers().count()));
    for (std::size_t i = 0; i < d.layers().count(); ++i) {
        // A layer that is switched off is written with its colour negated, so colour 3 becomes -3;
        // addLayer passes the sign on to the layer table.
        const Layer& layer = d.layers().item(i);
        dxf.writeLayer(w, DL_LayerData(encodeText(layer.name), 0),
                       DL_Attributes("", layer.on ? layer.color : -layer.color, 0, "CONTINUOUS", 1.0));
    }
    w.tableEnd();
    w.tableStyle(1);
    dxf.writeStyle(w, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    w.tableEnd();
    dxf.writeView(w);
    dxf.writeUcs(w);
    w.tableAppid(1);
    dxf.writeAppid(w, "ACAD");
    w.tableEnd();
    writeDimensionStyles(w);
    // This call opens the table and writes the records of the three layout blocks but leaves the
    // table open; the drawing's own blocks follow, and tableEnd closes it.
    dxf.writeBlockRecord(w);
    for (std::size_t i = 0; i < d.blocks().count(); ++i)
        dxf.writeBlockRecord(w, encodeText(d.blocks().item(i).name()));
    w.tableEnd();
    w.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, BufferWriter& w, const Drawing& d)
{
    w.sectionBlocks();
    // The layout blocks must be present under the names of their block records, even when empty.
    // The reader passes over them, since it keeps no block whose name starts with an asterisk.
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(w, name);
    }
    for (std::size_t i = 0; i < d.blocks().count(); ++i) {
        const Block& block = d.blocks().item(i);
        // Found before the block is written because its header comes first in the file: flag 2
        // tells readers that the block holds attribute definitions.
        bool hasAttributes = false;
        block.forEach([&](const Entity& e) { hasAttributes |= e.kind() == EntityKind::AttributeDefinition; });
        // Encoded the same way as in writeTables, so that the block and its record carry one name.
        const std::string name = encodeText(block.name());
        dxf.writeBlock(w, DL_BlockData(name, hasAttributes ? 2 : 0, block.origin().x, block.origin().y,
                                       block.origin().z));
        block.forEach([&](const Entity& e) { writeEntity(dxf, w, e); });
        dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();
}

}  // namespace

std::string toDxfText(const Drawing& d)
{
    DL_Dxf dxf;
    // About 300 characters per entity, so that the text is rarely copied as it grows.
    BufferWriter w(DL_Codes::AC1015, 64 * 1024 + 320 * d.modelSpace().count());
    // Leaves the header section open: the variables below still belong to it, up to sectionEnd.
    dxf.writeHeader(w);
    w.dxfString(9, "$DWGCODEPAGE");
    // Tells readers the code page of the file. The drawing's texts are pure ASCII with escapes, so
    // they read the same in any code page.
    w.dxfString(3, "ANSI_1253");
    w.dxfString(9, "$CLAYER");
    w.dxfString(8, encodeText(d.activeLayer()));
    w.dxfString(9, "$PDMODE");
    w.dxfInt(70, d.pointMode());
    w.dxfString(9, "$PDSIZE");
    w.dxfReal(40, d.pointSize());
    w.sectionEnd();
    // Tables come before blocks and blocks before entities, so that layers, styles and block names
    // are known by the time an entity refers to them.
    writeTables(dxf, w, d);
    writeBlocks(dxf, w, d);
    w.sectionEntities();
    d.modelSpace().forEach([&](const Entity& e) { writeEntity(dxf, w, e); });
    w.sectionEnd();
    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    // The accessor returns a reference, so without the move the whole text would be copied.
    // Nothing may write to w after this.
    return std::move(w.text());
}

bool saveDrawing(const Drawing& drawing, const std::string& path, std::string* error)
{
    const QString name = QString::fromStdString(path);
    // Fills the message, if the caller wants one, and returns false, so that a failing step can
    // return its result directly. The byte count is 0 as long as no text exists.
    auto fail = [&](const QString& systemError, qint64 bytes) {
        if (error)
            *error = files::writeFailureReason(name, bytes, systemError).toStdString();
        return false;
    };
    // A file the user protected is not replaced, whoever runs the program.
    if (files::isWriteProtected(name))
        return fail({}, 0);
    // The text is complete before the target is opened, so a failure while building it leaves the
    // file on disk untouched.
    const std::string text = toDxfText(drawing);
    const auto size = static_cast<qint64>(text.size());
    // The new file is written beside the old one and takes its place only when whole;
    // the file a link points to is the one replaced, with its permissions.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString(), size);
    if (file.write(text.data(), size) != size) {
        // Taken before the writing is cancelled, so that the message tells of the failed write.
        const QString systemError = file.errorString();
        file.cancelWriting();
        return fail(systemError, size);
    }
    // The replacement happens here, and data still buffered is written out, so a full disk may
    // show only now. Its result counts as much as that of the write.
    if (!file.commit())
        return fail(file.errorString(), size);
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

// Builds the model from the library's callbacks. Attribute definitions, which the
// library does not parse, are collected from the raw code/value pairs.
class DrawingReader : public DL_CreationAdapter {
public:
    // Keeps references to both, so drawing and report must outlive the reader.
    DrawingReader(Drawing& d, LoadReport& report) : d_(d), report_(report) {}

    void processCodeValuePair(unsigned int code, const std::string& value) override
    {
        // Group 0 starts the next entity and so ends an open attribute definition. This runs
        // before the library sees the pair; the library's own callback for the previous entity
        // comes after it.
        if (code == 0) {
            finishAttributeDefinition();
            // Stores the test and uses it: after SECTION the next group 2 is the section's name,
            // while any other word clears the flag.
            if (expectSectionName_ = (value == "SECTION"); expectSectionName_)
                return;
            followBlocks(value);
            // Types the model does not know are counted under their own name, such as ARC. Types
            // it knows are counted elsewhere, when a particular entity cannot be kept.
            if (inEntities() && !isKept(value))
                ++report_.dropped[value];
            // Which block the definition belongs to is known only once the library
            // has finished the block's header: it is taken when the definition ends.
            if (value == "ATTDEF" && (section_ == "ENTITIES" || section_ == "BLOCKS"))
                attdef_ = PendingAttdef{};
            return;
        }
        if (expectSectionName_ && code == 2) {
            section_ = value;
            expectSectionName_ = false;
            return;
        }
        // Only the header's group 2 is the block's name; within an entity the same code means
        // something else, such as a tag. The raw value will do, since the test looks at its first
        // two characters.
        if (blockHeader_ && code == 2)
            lostBlock_ = isLostBlock(value);
        if (attdef_)
            collectAttributeDefinition(code, value);
    }

    void setVariableString(const std::string& key, const std::string& value, int) override
    {
        if (key == "$DWGCODEPAGE")
            greek_ = value.find("1253") != std::string::npos;
        else if (key == "$CLAYER")
            activeLayer_ = value;
    }
    void setVariableInt(const std::string& key, int value, int) override
    {
        // A value the drawing refuses ends up in the report and does not stop the loading.
        if (key == "$PDMODE")
            guard([&] { d_.setVariable("PDMODE", value); });
    }
    void setVariableDouble(const std::string& key, double value, int) override
    {
        if (key == "$PDSIZE")
            guard([&] { d_.setVariable("PDSIZE", value); });
    }

    void addLayer(const DL_LayerData& data) override
    {
        guard([&] {
            const std::string name = text(data.name);
            d_.layers().add(name);
            const int color = attributes.getColor();
            // 0 (by block) and 256 (by layer) are no colours for a layer. Negative ones pass with
            // their sign, which marks a layer that is off: -3 is taken, 256 is not.
            if (color != 0 && std::abs(color) <= 255)
                d_.layers().setColor(name, color);
        });
    }

    void addBlock(const DL_BlockData& data) override
    {
        finishHatch();
        const std::string name = text(data.name);
        block_ = nullptr;
        // The flag holds until endBlock and makes addWith drop what the block contains.
        skipping_ = !name.empty() && name[0] == '*';
        if (skipping_)
            return;
        guard([&] {
            const Point3 origin{data.bpx, data.bpy, data.bpz};
            // The block may already exist because a reference to it came first and made it empty,
            // with its origin at zero. It then gets its true origin here; a block that already has
            // contents keeps the origin it had.
            const bool existed = d_.blocks().find(name) != nullptr;
            block_ = &d_.blocks().add(name, origin);
            if (existed && block_->count() == 0)
                block_->setOrigin(origin);
        });
    }
    void endBlock() override
    {
        // The hatch must be finished while its block is still the current one. After this method
        // new entities go to the model space.
        finishHatch();
        block_ = nullptr;
        skipping_ = false;
    }

    void addPoint(const DL_PointData& p) override
    {
        add([&](EntityContainer& c) -> Entity& { return c.addPoint({p.x, p.y, p.z}); });
    }
    void addLine(const DL_LineData& l) override
    {
        add([&](EntityContainer& c) -> Entity& { return c.addLine({l.x1, l.y1, l.z1}, {l.x2, l.y2, l.z2}); });
    }
    void addXLine(const DL_XLineData& x) override
    {
        // The library gives a base and a direction, the model wants two points: base (1, 2) with
        // direction (0, 1) gives a second point at (1, 3).
        add([&](EntityContainer& c) -> Entity& {
            return c.addXline({x.bx, x.by, x.bz}, {x.bx + x.dx, x.by + x.dy, x.bz + x.dz});
        });
    }
    void addRay(const DL_RayData& x) override
    {
        add([&](EntityContainer& c) -> Entity& {
            return c.addRay({x.bx, x.by, x.bz}, {x.bx + x.dx, x.by + x.dy, x.bz + x.dz});
        });
    }
    void addCircle(const DL_CircleData& c) override
    {
        // Comes before the adding because an entity in another plane is kept all the same, and
        // only reported.
        checkPlane();
        add([&](EntityContainer& into) -> Entity& { return into.addCircle({c.cx, c.cy, c.cz}, c.radius); });
    }
    void addText(const DL_TextData& t) override
    {
        checkPlane();
        add([&](EntityContainer& c) -> Entity& {
            TextEntity& e = c.addText(text(t.text), {t.ipx, t.ipy, t.ipz}, t.height);
            e.setRotation(t.angle / kRadToDeg);
            // Alignments 3 (aligned) and 5 (fit) stretch the text between two points, which the
            // model does not do here: they become left-aligned at the insertion point. Centre (1),
            // right (2) and middle (4) are kept with their alignment point.
            const int alignment = t.hJustification == 3 || t.hJustification == 5 ? kAlignLeft : t.hJustification;
            if (alignment != kAlignLeft) {
                e.setHorizontalAlignment(alignment);
                e.setTextAlignmentPoint({t.apx, t.apy, t.apz});
            }
            return e;
        });
    }
    void addInsert(const DL_InsertData& data) override
    {
        checkPlane();
        // Cleared first: if this reference is refused or left out, the attributes after it must
        // not go to the one before.
        reference_ = nullptr;
        if (!skipping_ && (data.cols > 1 || data.rows > 1))
            ++report_.dropped[kReferenceArray];
        add([&](EntityContainer& c) -> Entity& {
            const std::string name = text(data.name);
            // A reference may come before the definition of its block. An empty block of that name
            // stands in for it, and addBlock completes it later.
            if (!d_.blocks().find(name))
                d_.blocks().add(name, {});
            BlockReference& ref = c.addReference({data.ipx, data.ipy, data.ipz}, name, data.sx, data.sy,
                                                 data.sz == 0.0 ? 1.0 : data.sz, data.angle / kRadToDeg);
            reference_ = &ref;
            return ref;
        });
    }
    void addAttribute(const DL_AttributeData& a) override
    {
        // The attribute's reference was not kept, so the attribute goes with it.
        if (!reference_)
            return;
        const BlockReference* owner = reference_;
        guard([&] {
            reference_->appendAttribute(text(a.tag), text(a.text), {a.ipx, a.ipy, a.ipz}, a.height,
                                        a.angle / kRadToDeg, attributes.getColor());
        });
        reference_ = const_cast<BlockReference*>(owner);
    }
    void endSequence() override { reference_ = nullptr; }

    void addHatch(const DL_HatchData& h) override
    {
        checkPlane();
        // The library has no callback for the end of a hatch. One stays open until the next hatch,
        // block limit, section end or finish, and must be closed before hatch_ changes.
        finishHatch();
        add([&](EntityContainer& c) -> Entity& {
            Hatch& hatch = c.addHatch(h.solid ? 1 : 0, h.solid ? "SOLID" : text(h.pattern), false);
            // A scale of zero, a negative or a non-finite one is passed over, and the hatch keeps
            // the scale it was made with.
            if (std::isfinite(h.scale) && h.scale > 0.0)
                hatch.setPatternScale(h.scale);
            hatch.setPatternAngle(h.angle / kRadToDeg);
            hatch_ = &hatch;
            return hatch;
        });
    }
    void addHatchLoop(const DL_HatchLoopData&) override
    {
        finishLoop();
        // Stays false when the hatch itself was left out, so that addHatchEdge ignores the edges
        // of its loops.
        loopOpen_ = hatch_ != nullptr;
    }
    void addHatchEdge(const DL_HatchEdgeData& e) override
    {
        if (!loopOpen_)
            return;
        if (e.type == 1) {
            // Only the start of an edge is stored; its end is the start of the next one, and the
            // loop closes from the last vertex to the first.
            loop_.vertices.push_back({e.x1, e.y1, 0.0});
        } else if (e.type == 2) {
            // An arc edge becomes short chords.
            double a1 = e.angle1;
            double a2 = e.angle2;
            // Makes the sweep positive for arcs across the zero angle: from 350° to 10° the end
            // becomes 370°, a sweep of 20° and not one of -340°.
            if (a2 <= a1)
                a2 += 2 * M_PI;
            constexpr int kChords = 36;
            // Stops one step before the arc's end, which the next edge supplies. A quarter circle
            // gives points every 2.5°, from 0° to 87.5°.
            for (int i = 0; i < kChords; ++i) {
                const double t = a1 + (a2 - a1) * i / kChords;
                // Clockwise edges count their angles in the opposite sense, so 30° lies at -30° in
                // the drawing.
                const double angle = e.ccw ? t : -t;
                loop_.vertices.push_back({e.cx + e.radius * std::cos(angle), e.cy + e.radius * std::sin(angle), 0});
            }
        } else {
            // Ellipse and spline edges add no vertex. The loop goes on with its other edges, so
            // its outline is simplified there, and the report says so.
            ++report_.dropped["HATCH (καμπύλο περίγραμμα)"];
        }
    }

    // Nothing may be closed here: loops and edges of a hatch are still collected across callbacks.
    void endEntity() override {}

    // References and their attributes, the bulk of a drawing of marked points, are
    // read here directly from the code/value pairs, which is several times faster
    // than the library's general entity parser.
    static bool isFastEntity(const std::string& word) { return word == "INSERT" || word == "ATTRIB" || word == "SEQEND"; }

    void startFast(const std::string& word)
    {
        // Starts from the defaults, so that a group missing in this entity does not keep the value
        // of the one before.
        fast_ = FastEntity{};
        fast_.word = word;
    }

    void fastPair(unsigned code, const std::string& value)
    {
        switch (code) {
        // Texts stay raw here and are decoded in finishFast.
        case 1: fast_.text = value; break;
        case 2: fast_.name = value; break;
        case 8: fast_.layer = value; break;
        case 10: fast_.at.x = number(value, 0.0); break;
        case 20: fast_.at.y = number(value, 0.0); break;
        case 30: fast_.at.z = number(value, 0.0); break;
        case 40: fast_.height = number(value, 1.0); break;
        case 41: fast_.xScale = number(value, 1.0); break;
        case 42: fast_.yScale = number(value, 1.0); break;
        case 43: fast_.zScale = number(value, 1.0); break;
        case 50: fast_.rotation = number(value, 0.0) / kRadToDeg; break;
        case 62: fast_.color = static_cast<int>(number(value, kColorByLayer)); break;
        case 67: fast_.paperSpace = number(value, 0.0) != 0.0; break;
        // Group 70 counts columns in a reference but holds flags in an attribute. That does no
        // harm, as finishFast reads the columns of references only; the same goes for the scales.
        case 70: fast_.columns = number(value, 1.0); break;
        case 210: fast_.normal[0] = number(value, 0.0); break;
        case 220: fast_.normal[1] = number(value, 0.0); break;
        case 230: fast_.normal[2] = number(value, 1.0); break;
        case 71: fast_.rows = number(value, 1.0); break;
        default: break;
        }
    }

    void finishFast()
    {
        if (fast_.word == "INSERT") {
            // As in addInsert, the old reference is let go first, in case the new one is not kept.
            reference_ = nullptr;
            // The model keeps one reference where the file has an array of them.
            if (fast_.columns > 1.0 || fast_.rows > 1.0)
                ++report_.dropped[kReferenceArray];
            // Checked with the entity's own normal, because the library has not seen this entity
            // and checkPlane would ask about another one. Left-out and paper-space references are
            // not counted here.
            if (!skipping_ && !fast_.paperSpace && !isPlanNormal(fast_.normal))
                ++report_.dropped[kOtherPlane];
            addWith(fast_.layer, fast_.color, fast_.paperSpace, [&](EntityContainer& c) -> Entity& {
                const std::string name = text(fast_.name);
                if (!d_.blocks().find(name))
                    d_.blocks().add(name, {});
                BlockReference& ref = c.addReference(fast_.at, name, fast_.xScale, fast_.yScale,
                                                     fast_.zScale == 0.0 ? 1.0 : fast_.zScale, fast_.rotation);
                reference_ = &ref;
                return ref;
            });
        } else if (fast_.word == "ATTRIB") {
            // An attribute follows its reference directly, so reference_ is its owner, or null
            // when that reference was not kept.
            if (reference_ && !fast_.paperSpace)
                guard([&] {
                    reference_->appendAttribute(text(fast_.name), text(fast_.text), fast_.at, fast_.height,
                                                fast_.rotation, fast_.color);
                });
        } else {
            // SEQEND, the last of the fast types: attributes after it have no owner.
            reference_ = nullptr;
        }
        fast_.word.clear();
    }
    // A hatch that is the last entity of its section has no following entity to close it.
    void endSection() override { finishHatch(); }

    // The entity types the library parses but the model cannot keep.
    void addArc(const DL_ArcData&) override {}
    // Nothing to add here: processCodeValuePair counts these types by name, since isKept does not
    // list them.
    void addEllipse(const DL_EllipseData&) override {}

    // To be called once the last pair is through; it closes what is still open and needs the
    // complete layer table.
    void finish()
    {
        finishAttributeDefinition();
        finishHatch();
        if (!activeLayer_.empty()) {
            const std::string name = text(activeLayer_);
            // A name without a layer in the drawing is ignored, and the active layer stays as it
            // was.
            if (d_.layers().find(name))
                d_.setActiveLayer(name);
        }
    }

private:
    // One reference, attribute or sequence end while its pairs come in. The defaults are the
    // values that hold when the file leaves a group out.
    struct FastEntity {
        std::string word, layer = "0", name, text;
        Point3 at;
        double height = 1.0, xScale = 1.0, yScale = 1.0, zScale = 1.0, rotation = 0.0;
        double columns = 1.0, rows = 1.0;  // of a reference array
        double normal[3] = {0.0, 0.0, 1.0};
        int color = kColorByLayer;
        bool paperSpace = false;
    };

    static double number(const std::string& value, double fallback)
    {
        const char* begin = value.data();
        const char* end = begin + value.size();
        // from_chars takes neither leading blanks nor a plus sign, so both are skipped. " +1.5"
        // gives 1.5, while "abc" and "inf" give the fallback. Unlike strtod it does not depend on
        // the locale's decimal point.
        while (begin < end && (*begin == ' ' || *begin == '\t'))
            ++begin;
        if (begin < end && *begin == '+')
            ++begin;
        double v = fallback;
        auto r = std::from_chars(begin, end, v);
        return r.ec == std::errc() && std::isfinite(v) ? v : fallback;
    }

    // An attribute definition while its pairs come in, with its texts still undecoded.
    struct PendingAttdef {
        Point3 at;
        double height = 1.0;
        double rotation = 0.0;
        std::string value, tag, prompt, layer = "0";
        int mode = 0;
        int color = kColorByLayer;
        bool paperSpace = false;
    };

    static bool isKept(const std::string& word)
    {
        // Besides the entity types, the words that only structure the file and the internal marker
        // are listed, or they would appear in the report as lost content.
        static const std::set<std::string> kept = {"POINT",  "LINE",   "XLINE",  "RAY",   "CIRCLE", "TEXT",
                                                   "INSERT", "ATTRIB", "SEQEND", "ATTDEF", "HATCH", "BLOCK",
                                                   "ENDBLK", "ENDSEC", "EOF", kFastMarker};
        return kept.count(word) > 0;
    }
    // Content of blocks left out as a whole is not counted by type; followBlocks counts it under
    // one heading.
    bool inEntities() const { return section_ == "ENTITIES" || (section_ == "BLOCKS" && !skipping_); }

    std::string text(const std::string& raw) const { return decodeText(raw, greek_); }

    template <class F>
    void guard(F&& f)
    {
        try {
            // A refused entity costs only itself. Other exceptions pass through to loadDrawing and
            // end the loading. What f did before the throw, such as making a layer, is not undone.
            f();
        } catch (const DrawingError& e) {
            ++report_.dropped[std::string("μη έγκυρα στοιχεία (") + e.what() + ")"];
        }
    }

    // Adds an entity to the current block or the model space, with its layer and colour.
    template <class Make>
    void add(Make&& make)
    {
        // The library's current attributes belong to the entity of this callback. The fast path
        // calls addWith with values of its own instead.
        addWith(attributes.getLayer(), attributes.getColor(), attributes.isInPaperSpace(), make);
    }

    template <class Make>
    void addWith(const std::string& rawLayer, int color, bool paperSpace, Make&& make)
    {
        // Without a count, since followBlocks already reports the contents of such blocks.
        if (skipping_)
            return;
        if (paperSpace) {
            ++report_.dropped[kPaperSpace];
            return;
        }
        guard([&] {
            EntityContainer& into = block_ ? static_cast<EntityContainer&>(*block_) : d_.modelSpace();
            // Most entities of a file share a few layers: the name is decoded and the
            // layer made once per change of layer.
            if (rawLayer != lastRawLayer_ || lastLayer_.empty()) {
                // An entity without a layer name goes on layer 0.
                lastLayer_ = text(rawLayer.empty() ? "0" : rawLayer);
                d_.layers().add(lastLayer_);
                // Read back from the table, so that the comparison below uses the name as the
                // table holds it.
                lastLayer_ = d_.layers().item(lastLayer_).name;
                lastRawLayer_ = rawLayer;
            }
            Entity& e = make(into);
            // Layer and colour are set only when they differ from what the new entity already has.
            if (e.layer() != lastLayer_)
                e.setLayer(lastLayer_);
            // 0 stands for by block and 256 for by layer. A value outside this range is ignored,
            // and the entity keeps the colour it was made with.
            if (color >= 0 && color <= 256 && color != e.color())
                e.setColor(color);
        });
    }

    void collectAttributeDefinition(unsigned code, const std::string& value)
    {
        auto number = [&](double fallback) {
            double v = fallback;
            const char* begin = value.data();
            // Needs no check for the end: a string's data ends with a zero character, which stops
            // the loop even when the value is all blanks.
            while (*begin == ' ')
                ++begin;
            auto r = std::from_chars(begin, value.data() + value.size(), v);
            return r.ec == std::errc() ? v : fallback;
        };
        PendingAttdef& a = *attdef_;
        switch (code) {
        case 1: a.value = value; break;
        case 2: a.tag = value; break;
        case 3: a.prompt = value; break;
        case 8: a.layer = value; break;
        case 10: a.at.x = number(0); break;
        case 20: a.at.y = number(0); break;
        case 30: a.at.z = number(0); break;
        case 40: a.height = number(1); break;
        case 50: a.rotation = number(0) / kRadToDeg; break;
        case 62: a.color = static_cast<int>(number(kColorByLayer)); break;
        case 67: a.paperSpace = number(0) != 0; break;
        case 70: a.mode = static_cast<int>(number(0)); break;
        default: break;
        }
    }

    void finishAttributeDefinition()
    {
        if (!attdef_)
            return;
        // Taken out and reset first, so that no way out of this method leaves the definition
        // pending for a second time.
        PendingAttdef a = std::move(*attdef_);
        attdef_.reset();
        if (skipping_)
            return;
        if (a.paperSpace) {
            ++report_.dropped[kPaperSpace];
            return;
        }
        guard([&] {
            // The block is current by now: the library has handled its header since the definition
            // began, and ENDBLK reaches this method before the library.
            EntityContainer& into = block_ ? static_cast<EntityContainer&>(*block_) : d_.modelSpace();
            const std::string layer = text(a.layer);
            d_.layers().add(layer);
            AttributeDefinition& def =
                into.addAttribute(a.height, a.mode, text(a.prompt), a.at, text(a.tag), text(a.value));
            def.setLayer(layer);
            def.setRotation(a.rotation);
            if (a.color >= 0 && a.color <= 256)
                def.setColor(a.color);
        });
    }

    // Circles, texts, references and hatches are given in the coordinates of their own
    // plane; the model reads them as plan coordinates, which holds only for the plan's
    // normal (0, 0, 1). Others (mirrored or tilted entities) are kept where the file
    // puts them in their plane, which is not where they are: reported.
    static bool isPlanNormal(const double* n)
    {
        // The length of the normal does not matter, only that it points straight up: (0, 0, 1)
        // passes, the mirrored (0, 0, -1) and a tilted (0, 0.7, 0.7) do not.
        return std::abs(n[0]) < 1e-9 && std::abs(n[1]) < 1e-9 && n[2] > 0.0;
    }
    void checkPlane()
    {
        // Skipped and paper-space content is reported elsewhere, and would otherwise be counted
        // for two reasons.
        if (!skipping_ && !attributes.isInPaperSpace() && !isPlanNormal(getExtrusion()->getDirection()))
            ++report_.dropped[kOtherPlane];
    }

    // The contents of blocks whose name starts with "*" are not kept: paper-space
    // layouts and anonymous blocks are lost with them, and are reported; dimension
    // graphics (*D) and hatch graphics of old files (*X) belong to entities that are
    // reported or kept themselves.
    static bool isLostBlock(const std::string& name)
    {
        if (name.size() < 2 || name[0] != '*')
            return false;
        // *U3 and *Paper_Space count as lost, *D12 and *X5 do not; lower-case names are treated
        // alike.
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
        return kind != 'D' && kind != 'X';
    }

    void followBlocks(const std::string& word)
    {
        if (section_ != "BLOCKS")
            return;
        if (word == "BLOCK" || word == "ENDBLK") {
            // The header lasts from BLOCK to the next word. In between, processCodeValuePair takes
            // group 2 as the name and sets lostBlock_ from it.
            blockHeader_ = word == "BLOCK";
            lostBlock_ = false;
            return;
        }
        blockHeader_ = false;
        // ENDSEC is no content; it comes here when the last block lacks its ENDBLK.
        if (lostBlock_ && word != "ENDSEC")
            ++report_.dropped[kLostBlockContent];
    }

    void finishLoop()
    {
        if (loopOpen_ && hatch_ && !loop_.vertices.empty()) {
            // The first loop the hatch accepts counts as the outer one, later ones as inner.
            loop_.outer = hatch_->loops().empty();
            Hatch::Loop loop = std::move(loop_);
            // A loop the model refuses is reported, and the hatch keeps its others.
            guard([&] { hatch_->appendLoop(std::move(loop)); });
        }
        loop_ = Hatch::Loop{};
        loopOpen_ = false;
    }

    void finishHatch()
    {
        // The open loop must go in before the hatch is asked whether it has any. Calling this
        // without an open hatch changes nothing in the drawing.
        finishLoop();
        if (hatch_ && hatch_->loops().empty()) {
            ++report_.dropped["HATCH (χωρίς περίγραμμα)"];
            // Without an outline there is nothing to fill, so the entity that addHatch made is
            // taken out of the drawing again.
            hatch_->erase();
        }
        hatch_ = nullptr;
    }

    Drawing& d_;
    LoadReport& report_;
    std::string section_;
    bool expectSectionName_ = false;
    bool blockHeader_ = false;  // between BLOCK and the block's first entity
    bool lostBlock_ = false;    // inside a block whose contents are not kept
    bool greek_ = false;
    // Set by addBlock for all names that start with an asterisk, whereas lostBlock_ follows the
    // raw pairs and holds only for those whose loss is reported.
    bool skipping_ = false;
    std::string activeLayer_;
    // Null means that entities go to the model space.
    Block* block_ = nullptr;
    BlockReference* reference_ = nullptr;
    Hatch* hatch_ = nullptr;
    Hatch::Loop loop_;
    bool loopOpen_ = false;
    std::optional<PendingAttdef> attdef_;
    FastEntity fast_;
    // The layer name as the file last gave it; lastLayer_ is the decoded one that belongs to it.
    std::string lastRawLayer_;
    std::string lastLayer_;
};

}  // namespace

namespace {

// The next line of the file without its line end; false at the end.
bool nextLine(const std::string& file, std::size_t& pos, std::string& line)
{
    if (pos >= file.size())
        return false;
    std::size_t end = file.find('\n', pos);
    // A last line without a line end still counts as a line.
    if (end == std::string::npos)
        end = file.size();
    std::size_t stop = end;
    while (stop > pos && (file[stop - 1] == '\r'))
        --stop;
    line.assign(file, pos, stop - pos);
    // At the end this lies past the size, and the next call returns false.
    pos = end + 1;
    return true;
}

std::optional<int> groupCode(const std::string& line)
{
    const char* begin = line.data();
    const char* end = begin + line.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    int code = 0;
    auto r = std::from_chars(begin, end, code);
    // The whole line must be one number: " 10 " gives 10, while "1x" and an empty line are
    // refused.
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return code;
}

}  // namespace

bool loadDrawing(Drawing& drawing, const std::string& path, LoadReport& report)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = "Το αρχείο δεν ανοίγει: " + path + " (" + file.errorString().toStdString() + ")";
        return false;
    }
    const QByteArray bytes = file.readAll();
    const std::string content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    DrawingReader reader(drawing, report);
    DL_Dxf dxf;
    // Pairs for the library go one by one through its own group reader (which keeps
    // the state its multi-pair entities need); references and their attributes are
    // read here in between.
    std::istringstream stream;
    // The library sets up its reading state in its own entry point: an empty run
    // through it does that before the pairs come one by one.
    dxf.in(stream, &reader);
    std::string pair;
    bool libraryIdle = true;  // the library holds no entity of its own unfinished
    auto feedLibrary = [&](int code, const std::string& text) {
        // The reader sees the pair first, so its section and block state is up to date when the
        // library's callbacks arrive.
        reader.processCodeValuePair(static_cast<unsigned>(code), text);
        pair = std::to_string(code);
        pair += '\n';
        pair += text;
        pair += '\n';
        // The previous pair was read to its end, which leaves the stream in its end state; without
        // clearing it the next read would fail.
        stream.clear();
        stream.str(pair);
        dxf.readDxfGroups(stream, &reader);
    };
    std::size_t pos = 0;
    std::string codeLine;
    std::string value;
    std::string section;
    bool expectSectionName = false;
    bool sawSection = false;
    bool sawEnd = false;
    bool fast = false;
    try {
        // A code line without its value line ends the loop. The EOF word is then missing, and the
        // file is reported as cut short.
        while (nextLine(content, pos, codeLine) && nextLine(content, pos, value)) {
            const auto code = groupCode(codeLine);
            if (!code) {
                report.error = "Το αρχείο δεν είναι αρχείο DXF ή είναι κατεστραμμένο: " + path;
                // What was read up to here is still in the drawing, so a caller must not go on
                // with it after a false result.
                return false;
            }
            if (*code == 0) {
                expectSectionName = value == "SECTION";
                sawSection = sawSection || expectSectionName;
                // The next group 0 completes the fast entity, before anything else of the new one
                // is handled.
                if (fast) {
                    reader.finishFast();
                    fast = false;
                }
                // Within blocks references go through the library and addInsert, so both ways must
                // treat them alike.
                if (section == "ENTITIES" && DrawingReader::isFastEntity(value)) {
                    // The library delivers an entity only when the next group 0 arrives. In LINE,
                    // INSERT, INSERT the marker goes out once, before the first INSERT; without it
                    // the line would be added after both references.
                    if (!libraryIdle) {
                        // Lets the library finish the entity before this one.
                        feedLibrary(0, kFastMarker);
                        libraryIdle = true;
                    }
                    reader.startFast(value);
                    fast = true;
                    continue;
                }
            } else if (fast) {
                reader.fastPair(static_cast<unsigned>(*code), value);
                continue;
            } else if (expectSectionName && *code == 2) {
                section = value;
                expectSectionName = false;
            }
            feedLibrary(*code, value);
            // Any pair given to the library may belong to an entity it has not delivered yet.
            libraryIdle = false;
            // Tested after the pair was passed on, because the library needs this group 0 to
            // deliver the last entity. Anything after EOF is ignored.
            if (*code == 0 && value == "EOF") {
                sawEnd = true;
                break;
            }
        }
        // The file ended within a reference or attribute; what was read of it is still added.
        if (fast)
            reader.finishFast();
    } catch (const std::exception& e) {
        report.error = e.what();
        return false;
    }
    // The lines did form pairs, but no section ever began, as in a plain list of numbers.
    if (!sawSection) {
        report.error = "Το αρχείο δεν είναι αρχείο DXF: " + path;
        return false;
    }
    // Closes what is still open and sets the active layer, before the modified mark is cleared
    // below.
    reader.finish();
    // A file cut short has lost what followed; a save over it must not look complete.
    if (!sawEnd)
        ++report.dropped[kCutFile];
    // Filling the drawing counts as changing it, but it now matches its file.
    drawing.setModified(false);
    return true;
}

std::string droppedSummary(const LoadReport& report)
{
    std::string text;
    // One line for each kind of loss, such as "ARC: 3"; an empty text means that nothing was
    // reported.
    for (const auto& [word, count] : report.dropped)
        text += word + ": " + std::to_string(count) + "\n";
    return text;
}

}  // namespace cad::dxf
