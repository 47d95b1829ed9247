#include "platform/cad/dxf_file.h"

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_codec.h"
#include "platform/files/safe_save.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

namespace cad::dxf {

namespace {

// A writer that collects the file in memory, with numbers written without the
// locale: the shortest text that reads back as the same double.
class BufferWriter : public DL_WriterA {
public:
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
        if (value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15))
            r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        else
            r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        text_.append(buffer, r.ptr);
        if (std::string_view(buffer, r.ptr - buffer).find_first_of(".e") == std::string_view::npos)
            text_ += ".0";
        text_ += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        code(gc);
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    void dxfHex(int gc, int value) const override
    {
        if (gc == 5 || gc == 105)
            largestHandle_ = std::max(largestHandle_, static_cast<unsigned long long>(static_cast<unsigned>(value)));
        code(gc);
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(value), 16);
        for (char* p = buffer; p < r.ptr; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override
    {
        if (gc == 5 || gc == 105)
            noteHandle(value);
        code(gc);
        text_ += value;
        text_ += '\n';
    }
    std::string& text() { return text_; }
    // The largest handle written, for the handle seed.
    unsigned long long largestHandle() const { return largestHandle_; }

private:
    void code(int gc) const
    {
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, gc);
        // Group codes are right-aligned in three places, as the format's readers expect.
        const auto width = r.ptr - buffer;
        if (width < 3)
            text_.append(static_cast<std::size_t>(3 - width), ' ');
        text_.append(buffer, r.ptr);
        text_ += '\n';
    }
    void noteHandle(const std::string& value) const
    {
        unsigned long long handle = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), handle, 16);
        if (error == std::errc() && end == value.data() + value.size())
            largestHandle_ = std::max(largestHandle_, handle);
    }
    mutable std::string text_;
    mutable unsigned long long largestHandle_ = 0;
};

DL_Attributes attributesOf(const Entity& e)
{
    return DL_Attributes(encodeName(e.layer()), e.color(), -1, "BYLAYER", 1.0);
}

// Texts are written here rather than by the library, which takes the angle in
// radians and would change its last digits on the way back to degrees.
void writeTextEntity(BufferWriter& w, const TextEntity& t)
{
    const Point3& p = t.insertionPoint();
    const Point3& a = t.textAlignmentPoint();
    w.entity("TEXT");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributesOf(t));
    w.dxfString(100, "AcDbText");
    w.coord(10, p.x, p.y, p.z);
    w.dxfReal(40, t.height());
    w.dxfString(1, encodeTextValue(t.textString()));
    w.dxfReal(50, t.rotationDegrees());
    w.dxfReal(41, 1.0);
    w.dxfString(7, "STANDARD");
    w.dxfInt(71, 0);
    w.dxfInt(72, t.alignment());
    w.coord(11, a.x, a.y, a.z);
    w.dxfString(100, "AcDbText");
    w.dxfInt(73, 0);
}

// Attribute definitions have no writer of their own in the library.
void writeAttributeDefinition(BufferWriter& w, const AttributeDefinition& def)
{
    w.entity("ATTDEF");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributesOf(def));
    w.dxfString(100, "AcDbText");
    w.coord(10, def.insertionPoint().x, def.insertionPoint().y, def.insertionPoint().z);
    w.dxfReal(40, def.height());
    w.dxfString(1, encodeTextValue(def.textString()));
    w.dxfReal(50, def.rotationDegrees());
    w.dxfString(7, "STANDARD");
    w.dxfString(100, "AcDbAttributeDefinition");
    w.dxfString(3, encodeName(def.promptString()));
    w.dxfString(2, encodeName(def.tagString()));
    w.dxfInt(70, def.mode());
}

// Layer and colour of a hand-written entity; the colour only when it is not the
// layer's, which keeps files of many marked points small.
void writeLayerAndColor(BufferWriter& w, const std::string& layer, int color)
{
    w.dxfString(8, layer);
    if (color != kColorByLayer)
        w.dxfInt(62, color);
}

// A reference followed by its attributes and the end of the sequence.
void writeReference(BufferWriter& w, const BlockReference& ref)
{
    const std::string layer = encodeName(ref.layer());
    w.entity("INSERT");
    w.dxfString(100, "AcDbEntity");
    writeLayerAndColor(w, layer, ref.color());
    w.dxfString(100, "AcDbBlockReference");
    if (ref.hasAttributes())
        w.dxfInt(66, 1);
    w.dxfString(2, encodeName(ref.name()));
    w.coord(10, ref.insertionPoint().x, ref.insertionPoint().y, ref.insertionPoint().z);
    w.dxfReal(41, ref.xScale());
    w.dxfReal(42, ref.yScale());
    w.dxfReal(43, 1.0);
    w.dxfReal(50, ref.rotationDegrees());
    if (!ref.hasAttributes())
        return;
    for (const AttributeReference* a : ref.getAttributes()) {
        w.entity("ATTRIB");
        w.dxfString(100, "AcDbEntity");
        writeLayerAndColor(w, layer, a->color());
        w.dxfString(100, "AcDbText");
        w.coord(10, a->insertionPoint().x, a->insertionPoint().y, a->insertionPoint().z);
        w.dxfReal(40, a->height());
        w.dxfString(1, encodeTextValue(a->textString()));
        w.dxfReal(50, a->rotationDegrees());
        w.dxfString(7, "STANDARD");
        w.dxfString(100, "AcDbAttribute");
        w.dxfString(2, encodeName(a->tagString()));
        w.dxfInt(70, 0);
    }
    w.entity("SEQEND");
    w.dxfString(100, "AcDbEntity");
    w.dxfString(8, layer);
}

// A curved edge of a hatch boundary, as read: an arc (72 = 2) by its centre, radius
// and angles, or an elliptic arc (72 = 3) by its centre, major axis, ratio and angles.
void writeHatchCurve(BufferWriter& w, const HatchCurve& c)
{
    w.dxfInt(72, c.circular ? 2 : 3);
    w.dxfReal(10, c.centre.x);
    w.dxfReal(20, c.centre.y);
    if (c.circular) {
        w.dxfReal(40, c.radius());
    } else {
        w.dxfReal(11, c.majorX);
        w.dxfReal(21, c.majorY);
        w.dxfReal(40, c.ratio);
    }
    w.dxfReal(50, c.start);
    w.dxfReal(51, c.end);
    w.dxfInt(73, c.ccw ? 1 : 0);
}

void writeHatch(DL_Dxf& dxf, BufferWriter& w, const Hatch& h)
{
    const auto& loops = h.loops();
    const bool solid = sameName(h.patternName(), "SOLID");
    dxf.writeHatch1(w,
                    DL_HatchData(static_cast<int>(loops.size()), solid, h.patternScale(),
                                 h.patternAngleDegrees(), encodeName(h.patternName())),
                    attributesOf(h));
    for (const auto& loop : loops) {
        const auto n = loop.vertices.size();
        DL_HatchLoopData loopData(static_cast<int>(n));
        // The boundary path type: external (1) for the outer loop, default (0) for a
        // hole, so that other programs keep the holes open.
        w.dxfInt(92, loop.outer ? 1 : 0);
        w.dxfInt(93, static_cast<int>(n));
        auto curve = loop.curves.begin();
        for (std::size_t i = 0; i < n; ++i) {
            if (curve != loop.curves.end() && curve->from == i) {
                writeHatchCurve(w, *curve++);
                continue;
            }
            const Point3& a = loop.vertices[i];
            const Point3& b = loop.vertices[(i + 1) % n];
            dxf.writeHatchEdge(w, DL_HatchEdgeData(a.x, a.y, b.x, b.y));
        }
        dxf.writeHatchLoop2(w, loopData);
    }
    dxf.writeHatch2(w,
                    DL_HatchData(static_cast<int>(loops.size()), solid, h.patternScale(),
                                 h.patternAngleDegrees(), encodeName(h.patternName())),
                    attributesOf(h));
}

void writeEntity(DL_Dxf& dxf, BufferWriter& w, const Entity& e)
{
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
        const auto& x = static_cast<const XlineEntity&>(e);
        const Point3& b = x.basePoint();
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
        writeTextEntity(w, static_cast<const TextEntity&>(e));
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
    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w.tableEnd();
    w.tableLayers(static_cast<int>(d.layers().count()));
    for (std::size_t i = 0; i < d.layers().count(); ++i) {
        const Layer& layer = d.layers().item(i);
        dxf.writeLayer(w, DL_LayerData(encodeName(layer.name), 0),
                       DL_Attributes("", layer.on ? layer.color : -layer.color, -3, "CONTINUOUS", 1.0));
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
    dxf.writeBlockRecord(w);
    for (std::size_t i = 0; i < d.blocks().count(); ++i)
        dxf.writeBlockRecord(w, encodeName(d.blocks().item(i).name()));
    w.tableEnd();
    w.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, BufferWriter& w, const Drawing& d)
{
    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(w, name);
    }
    for (std::size_t i = 0; i < d.blocks().count(); ++i) {
        const Block& block = d.blocks().item(i);
        bool hasAttributes = false;
        block.forEach([&](const Entity& e) { hasAttributes |= e.kind() == EntityKind::AttributeDefinition; });
        const std::string name = encodeName(block.name());
        dxf.writeBlock(w, DL_BlockData(name, hasAttributes ? 2 : 0, block.origin().x, block.origin().y,
                                       block.origin().z));
        block.forEach([&](const Entity& e) { writeEntity(dxf, w, e); });
        dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();
}

// The code/value pairs of a piece of the file's text.
std::vector<std::pair<std::string_view, std::string_view>> pairsOf(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    while (!text.empty()) {
        const auto codeEnd = text.find('\n');
        const auto valueEnd = text.find('\n', codeEnd + 1);
        if (codeEnd == std::string_view::npos || valueEnd == std::string_view::npos)
            break;
        std::string_view code = text.substr(0, codeEnd);
        while (!code.empty() && code.front() == ' ')
            code.remove_prefix(1);
        pairs.emplace_back(code, text.substr(codeEnd + 1, valueEnd - codeEnd - 1));
        text.remove_prefix(valueEnd + 1);
    }
    return pairs;
}

// The library writes the objects without their owners: each object gets the
// dictionary that lists it (the root dictionary, the first object, has none), so
// that no owner handle points nowhere.
void addObjectOwners(std::string& text)
{
    const std::string start = "  0\nSECTION\n  2\nOBJECTS\n";
    const std::size_t at = text.find(start);
    if (at == std::string::npos)
        return;
    const std::string_view objects = std::string_view(text).substr(at + start.size());
    const auto pairs = pairsOf(objects);
    std::map<std::string_view, std::string_view> owners;  // handle -> owner
    std::string_view current;
    bool first = true;
    for (const auto& [code, value] : pairs) {
        if (code == "5") {
            current = value;
            if (first)
                owners[value] = "0";
            first = false;
        } else if ((code == "350" || code == "360") && !current.empty()) {
            owners.emplace(value, current);
        }
    }
    std::string rewritten;
    rewritten.reserve(objects.size() + 16 * owners.size());
    for (const auto& [code, value] : pairs) {
        rewritten.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
        rewritten.append(code).append("\n").append(value).append("\n");
        if (code == "5")
            if (const auto owner = owners.find(value); owner != owners.end())
                rewritten.append("330\n").append(owner->second).append("\n");
    }
    text.replace(at + start.size(), std::string::npos, rewritten);
}

// The library writes $HANDSEED as FFFF whatever the handles: it must lie above every
// handle of the file, or a program that adds entities gives them handles in use.
void setHandleSeed(std::string& text, unsigned long long largestHandle)
{
    const std::string placeholder = "$HANDSEED\n  5\nFFFF\n";
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos)
        return;
    char hex[24];
    const auto [end, error] = std::to_chars(hex, hex + sizeof hex, largestHandle + 1, 16);
    std::string seed(hex, end);
    for (char& c : seed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text.replace(at, placeholder.size(), "$HANDSEED\n  5\n" + seed + "\n");
}

}  // namespace

std::string toDxfText(const Drawing& d)
{
    DL_Dxf dxf;
    // About 300 characters per entity, so that the text is rarely copied as it grows.
    BufferWriter w(DL_Codes::AC1015, 64 * 1024 + 320 * d.modelSpace().count());
    dxf.writeHeader(w);
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_1253");
    w.dxfString(9, "$CLAYER");
    w.dxfString(8, encodeName(d.activeLayer()));
    w.dxfString(9, "$PDMODE");
    w.dxfInt(70, d.pointMode());
    w.dxfString(9, "$PDSIZE");
    w.dxfReal(40, d.pointSize());
    for (const FileSetting& setting : d.fileSettings()) {
        w.dxfString(9, "$" + setting.variable);
        if (setting.code == 70)
            w.dxfInt(70, static_cast<int>(setting.value));
        else
            w.dxfReal(setting.code, setting.value);
    }
    w.sectionEnd();
    writeTables(dxf, w, d);
    writeBlocks(dxf, w, d);
    w.sectionEntities();
    d.modelSpace().forEach([&](const Entity& e) { writeEntity(dxf, w, e); });
    w.sectionEnd();
    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    const unsigned long long largestHandle = w.largestHandle();
    std::string text = std::move(w.text());
    addObjectOwners(text);
    setHandleSeed(text, largestHandle);
    return text;
}

files::FileResult saveDrawing(const Drawing& drawing, const std::string& path, const files::SaveOptions& options)
{
    const std::string text = toDxfText(drawing);
    return files::replaceFileSafely(QString::fromStdString(path),
                                    QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), options);
}

}  // namespace cad::dxf
