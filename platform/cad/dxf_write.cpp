#include "platform/cad/dxf_file.h"

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_snapshot.h"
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
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace cad::dxf {

namespace {

// The handles of the tables, and of the plot style that every layer names, as the
// library gives them to those it writes itself.
constexpr int kBlockRecordTable = 0x1;
constexpr int kLayerTable = 0x2;
constexpr int kStyleTable = 0x3;
constexpr int kLinetypeTable = 0x5;
constexpr int kViewTable = 0x6;
constexpr int kUcsTable = 0x7;
constexpr int kViewportTable = 0x8;
constexpr int kApplicationTable = 0x9;
constexpr int kPlotStylePlaceholder = 0xF;

// A writer that collects the file in memory, with numbers written without the
// locale: the shortest text that reads back as the same double.
class BufferWriter : public DL_WriterA {
public:
    // Texts go into the file in UTF-8 (release 2007 and later) or the Greek code page.
    BufferWriter(std::size_t expectedSize, bool utf8) : DL_WriterA("/dev/null", DL_Codes::AC1015), utf8_(utf8)
    {
        text_.reserve(expectedSize);
    }

    // A name or a text value as the file writes it. A text the file cannot hold is
    // noted (the first few of them, for the message that refuses the save).
    std::string name(const std::string& utf8) const { return noted(utf8, encodeName(utf8, target())); }
    std::string value(const std::string& utf8) const { return noted(utf8, encodeTextValue(utf8, target())); }
    const std::vector<std::string>& unwritable() const { return unwritable_; }
    // A carried pair that is a plain value (no reference), texts encoded as names.
    void carriedValue(const CarriedPair& pair) const
    {
        dxfString(pair.code, valueKind(pair.code) == ValueKind::Text ? name(pair.value) : pair.value);
    }

    // A handle that nothing else is given, for an entry written later.
    unsigned long reserveHandle() const { return m_handle++; }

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
    TextTarget target() const { return {utf8_, &lost_}; }
    std::string noted(const std::string& utf8, std::string encoded) const
    {
        if (lost_ && unwritable_.size() < kUnwritableListed &&
            std::find(unwritable_.begin(), unwritable_.end(), utf8) == unwritable_.end())
            unwritable_.push_back(utf8);
        lost_ = false;
        return encoded;
    }
    static constexpr std::size_t kUnwritableListed = 5;
    const bool utf8_;
    mutable bool lost_ = false;
    mutable std::vector<std::string> unwritable_;
    mutable std::string text_;
    mutable unsigned long long largestHandle_ = 0;
};

using Snapshot = DrawingSnapshot;

// What the writer reads of one entity: the snapshot, the page it lies in and its item.
struct EntityData {
    const Snapshot& s;
    const Snapshot::Page& page;
    const Snapshot::Item& item;

    const std::string& layer() const { return s.layerName(item); }
    std::string_view characters(const Snapshot::TextSpan& span) const { return page.charactersOf(span); }
    // The name of the block a reference places (every reference names a block of the
    // drawing: a block is not removed while it is referenced).
    const std::string& blockName(const Snapshot::Reference& ref) const
    {
        static const std::string kNone;
        return ref.block >= 0 ? s.blocks[static_cast<std::size_t>(ref.block)]->name : kNone;
    }
};

DL_Attributes attributesOf(const BufferWriter& w, const EntityData& e)
{
    return DL_Attributes(w.name(e.layer()), e.item.color, -1, "BYLAYER", 1.0);
}

// Texts are written here rather than by the library, which takes the angle in
// radians and would change its last digits on the way back to degrees.
void writeTextEntity(BufferWriter& w, const EntityData& e)
{
    const Snapshot::Text& t = e.page.texts[e.item.index];
    const Point3& p = t.insertion;
    const Point3& a = t.alignmentPoint;
    w.entity("TEXT");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributesOf(w, e));
    w.dxfString(100, "AcDbText");
    w.coord(10, p.x, p.y, p.z);
    w.dxfReal(40, e.item.b.x);
    w.dxfString(1, w.value(std::string(e.characters(t.characters))));
    w.dxfReal(50, t.rotationDegrees);
    w.dxfReal(41, 1.0);
    w.dxfString(7, "STANDARD");
    w.dxfInt(71, 0);
    w.dxfInt(72, t.alignment);
    w.coord(11, a.x, a.y, a.z);
    w.dxfString(100, "AcDbText");
    w.dxfInt(73, 0);
}

// Attribute definitions have no writer of their own in the library.
void writeAttributeDefinition(BufferWriter& w, const EntityData& e)
{
    const Snapshot::Definition& def = e.page.definitions[e.item.index];
    w.entity("ATTDEF");
    w.dxfString(100, "AcDbEntity");
    w.entityAttributes(attributesOf(w, e));
    w.dxfString(100, "AcDbText");
    w.coord(10, def.insertion.x, def.insertion.y, def.insertion.z);
    w.dxfReal(40, def.height);
    w.dxfString(1, w.value(std::string(e.characters(def.value))));
    w.dxfReal(50, def.rotationDegrees);
    w.dxfString(7, "STANDARD");
    w.dxfString(100, "AcDbAttributeDefinition");
    w.dxfString(3, w.name(std::string(e.characters(def.prompt))));
    w.dxfString(2, w.name(std::string(e.characters(def.tag))));
    w.dxfInt(70, def.mode);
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
void writeReference(BufferWriter& w, const EntityData& e)
{
    const Snapshot::Reference& ref = e.page.references[e.item.index];
    const bool hasAttributes = ref.attributeCount > 0;
    const std::string layer = w.name(e.layer());
    w.entity("INSERT");
    w.dxfString(100, "AcDbEntity");
    writeLayerAndColor(w, layer, e.item.color);
    w.dxfString(100, "AcDbBlockReference");
    if (hasAttributes)
        w.dxfInt(66, 1);
    w.dxfString(2, w.name(e.blockName(ref)));
    w.coord(10, ref.insertion.x, ref.insertion.y, ref.insertion.z);
    w.dxfReal(41, ref.xScale);
    w.dxfReal(42, ref.yScale);
    w.dxfReal(43, 1.0);
    w.dxfReal(50, ref.rotationDegrees);
    if (!hasAttributes)
        return;
    for (std::uint32_t i = 0; i < ref.attributeCount; ++i) {
        const Snapshot::Attribute& a = e.page.attributes[ref.firstAttribute + i];
        w.entity("ATTRIB");
        w.dxfString(100, "AcDbEntity");
        writeLayerAndColor(w, layer, a.color);
        w.dxfString(100, "AcDbText");
        w.coord(10, a.at.x, a.at.y, a.at.z);
        w.dxfReal(40, a.height);
        w.dxfString(1, w.value(std::string(e.characters(a.characters))));
        w.dxfReal(50, a.rotationDegrees);
        w.dxfString(7, "STANDARD");
        w.dxfString(100, "AcDbAttribute");
        w.dxfString(2, w.name(std::string(e.characters(a.tag))));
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

// The end of a hatch, after its loops: its style and, unless it is a solid fill, its
// pattern with the definition lines other programs draw it with; no seed points; and
// the pattern's origin as the format's own application data.
void writeHatchPattern(BufferWriter& w, const HatchData& h, bool solid)
{
    const HatchPattern& pattern = h.pattern;
    w.dxfInt(75, pattern.style);
    w.dxfInt(76, pattern.type);
    if (!solid) {
        w.dxfReal(52, h.patternAngle.degrees());
        w.dxfReal(41, h.patternScale);
        w.dxfInt(77, pattern.doubled ? 1 : 0);
        w.dxfInt(78, static_cast<int>(pattern.lines.size()));
        for (const HatchPatternLine& line : pattern.lines) {
            w.dxfReal(53, line.angle);
            w.dxfReal(43, line.baseX);
            w.dxfReal(44, line.baseY);
            w.dxfReal(45, line.offsetX);
            w.dxfReal(46, line.offsetY);
            w.dxfInt(79, static_cast<int>(line.dashes.size()));
            for (const double dash : line.dashes)
                w.dxfReal(49, dash);
        }
    }
    w.dxfInt(98, 0);
    w.dxfString(1001, "ACAD");
    w.dxfReal(1010, 0.0);
    w.dxfReal(1020, 0.0);
    w.dxfInt(1030, 0);
}

void writeHatch(DL_Dxf& dxf, BufferWriter& w, const EntityData& e)
{
    const HatchData& h = *e.page.hatches[e.item.index].data;
    const auto& loops = h.loops;
    const bool solid = sameName(h.patternName, "SOLID");
    dxf.writeHatch1(w,
                    DL_HatchData(static_cast<int>(loops.size()), solid, h.patternScale,
                                 h.patternAngle.degrees(), w.name(h.patternName)),
                    attributesOf(w, e));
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
    writeHatchPattern(w, h, solid);
}

void writeEntity(DL_Dxf& dxf, BufferWriter& w, const EntityData& e)
{
    const Point3& a = e.item.a;
    const Point3& b = e.item.b;
    switch (e.item.kind) {
    case EntityKind::Point: dxf.writePoint(w, DL_PointData(a.x, a.y, a.z), attributesOf(w, e)); break;
    case EntityKind::Line:
        dxf.writeLine(w, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), attributesOf(w, e));
        break;
    case EntityKind::Xline:
        dxf.writeXLine(w, DL_XLineData(a.x, a.y, a.z, b.x, b.y, b.z), attributesOf(w, e));
        break;
    case EntityKind::Ray: dxf.writeRay(w, DL_RayData(a.x, a.y, a.z, b.x, b.y, b.z), attributesOf(w, e)); break;
    case EntityKind::Circle: dxf.writeCircle(w, DL_CircleData(a.x, a.y, a.z, b.x), attributesOf(w, e)); break;
    case EntityKind::Text: writeTextEntity(w, e); break;
    case EntityKind::AttributeDefinition: writeAttributeDefinition(w, e); break;
    case EntityKind::BlockReference: writeReference(w, e); break;
    case EntityKind::Hatch: writeHatch(dxf, w, e); break;
    }
}

// Writes the entities of pages in order, looking at the cancel flag every few
// thousand of them; false once it is set.
class EntityWriter {
public:
    EntityWriter(DL_Dxf& dxf, BufferWriter& w, const Snapshot& s, const std::atomic<bool>* cancel)
        : dxf_(dxf), w_(w), s_(s), cancel_(cancel)
    {
    }

    bool write(const Snapshot::Pages& pages)
    {
        for (const auto& page : pages)
            for (const Snapshot::Item& item : page->items) {
                if (++sinceCheck_ >= kEntitiesBetweenChecks) {
                    sinceCheck_ = 0;
                    if (cancelled())
                        return false;
                }
                writeEntity(dxf_, w_, {s_, *page, item});
            }
        return true;
    }

    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

private:
    static constexpr std::size_t kEntitiesBetweenChecks = 4096;
    DL_Dxf& dxf_;
    BufferWriter& w_;
    const Snapshot& s_;
    const std::atomic<bool>* cancel_;
    std::size_t sinceCheck_ = 0;
};

// ---------------------------------------------------------------- tables

// The entries every file has, unless the drawing carries its own of the name: the
// linetypes by block, by layer and continuous, the standard text style, the format's
// own application name and the standard dimension style.
const std::vector<CarriedRecord>& standardEntries()
{
    auto pairs = [](std::initializer_list<std::pair<int, const char*>> list) {
        std::vector<CarriedPair> out;
        for (const auto& [code, value] : list)
            out.push_back({code, value, ""});
        return out;
    };
    const auto linetype = [&](const char* description) {
        return pairs({{70, "0"}, {3, description}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    };
    static const std::vector<CarriedRecord> entries = {
        // The view of a sheet of A4 across.
        {"VPORT", "*Active",
         pairs({{70, "0"},    {10, "0.0"},   {20, "0.0"},  {11, "1.0"},   {21, "1.0"},  {12, "286.3055555555555"},
                {22, "148.5"}, {13, "0.0"},  {23, "0.0"},  {14, "10.0"},  {24, "10.0"}, {15, "10.0"},
                {25, "10.0"}, {16, "0.0"},   {26, "0.0"},  {36, "1.0"},   {17, "0.0"},  {27, "0.0"},
                {37, "0.0"},  {40, "297.0"}, {41, "1.92798353909465"},    {42, "50.0"}, {43, "0.0"},
                {44, "0.0"},  {50, "0.0"},   {51, "0.0"},  {71, "0"},     {72, "100"},  {73, "1"},
                {74, "3"},    {75, "1"},     {76, "1"},    {77, "0"},     {78, "0"},    {281, "0"},
                {65, "1"},    {110, "0.0"},  {120, "0.0"}, {130, "0.0"},  {111, "1.0"}, {121, "0.0"},
                {131, "0.0"}, {112, "0.0"},  {122, "1.0"}, {132, "0.0"},  {79, "0"},    {146, "0.0"}})},
        {"LTYPE", "BYBLOCK", linetype("")},
        {"LTYPE", "BYLAYER", linetype("")},
        {"LTYPE", "CONTINUOUS", linetype("Solid line")},
        {"STYLE", "STANDARD",
         pairs({{70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""}})},
        {"APPID", "ACAD", pairs({{70, "0"}})},
        {"DIMSTYLE", "Standard", pairs({{70, "0"}})},
    };
    return entries;
}

// The subclass marker of a carried table's entries.
std::string_view subclassOf(const std::string& table)
{
    for (const CarriedTable& carried : kCarriedTables)
        if (carried.name == table)
            return carried.entrySubclass;
    return "";
}

// The table entries of a file with their handles, given before any table is written,
// so that an entry may refer to one written after it.
class TableEntries {
public:
    TableEntries(const BufferWriter& w, const Snapshot& s) : w_(w)
    {
        const auto& carried = s.carried->entries;
        std::set<std::string> carriedNames, applications;
        for (const CarriedRecord& entry : carried) {
            carriedNames.insert(key(entry.table, entry.name));
            for (const CarriedPair& pair : entry.pairs)
                if (pair.code == 1001)
                    applications.insert(foldedName(pair.value));
        }
        // Every application whose extended data an entry carries is registered.
        for (const CarriedRecord& entry : carried)
            if (entry.table == "APPID")
                applications.erase(foldedName(entry.name));
        applications.erase(foldedName("ACAD"));
        for (const CarriedRecord& entry : carried)
            for (const CarriedPair& pair : entry.pairs)
                if (pair.code == 1001 && applications.erase(foldedName(pair.value)))
                    registered_.push_back({"APPID", pair.value, {{70, "0", ""}}});
        // Table by table, the standard entries first: a drawing read back from its file
        // is written with the same handles.
        for (const CarriedTable& carriedTable : kCarriedTables) {
            const std::string table(carriedTable.name);
            for (const CarriedRecord& entry : standardEntries())
                if (entry.table == table && !carriedNames.count(key(entry.table, entry.name)))
                    add(entry);
            for (const std::vector<CarriedRecord>* list : {&carried, &std::as_const(registered_)})
                for (const CarriedRecord& entry : *list)
                    if (entry.table == table)
                        add(entry);
        }
        for (const Snapshot::Layer& layer : s.layers())
            handles_.emplace(key("LAYER", layer.name), w.reserveHandle());
        for (const auto& block : s.blocks)
            handles_.emplace(key("BLOCK_RECORD", block->name), w.reserveHandle());
    }

    // The entries of one table in the order they are written.
    const std::vector<const CarriedRecord*>& of(const std::string& table) const
    {
        static const std::vector<const CarriedRecord*> none;
        const auto found = byTable_.find(table);
        return found == byTable_.end() ? none : found->second;
    }
    unsigned long handle(const CarriedRecord& entry) const { return own_.at(&entry); }
    // The handle of the entry of that table and name; 0 when the file has none.
    unsigned long handle(const std::string& table, const std::string& name) const
    {
        const auto found = handles_.find(key(table, name));
        return found == handles_.end() ? 0 : found->second;
    }

    void write(const std::string& table, unsigned long tableHandle) const
    {
        for (const CarriedRecord* entry : of(table))
            writeEntry(*entry, tableHandle);
    }

private:
    static std::string key(const std::string& table, const std::string& name)
    {
        return table + "\n" + foldedName(name);
    }

    void add(const CarriedRecord& entry)
    {
        const unsigned long handle = w_.reserveHandle();
        own_.emplace(&entry, handle);
        handles_.emplace(key(entry.table, entry.name), handle);
        byTable_[entry.table].push_back(&entry);
    }

    // An entry with its subclass markers, whatever the release it was read from had.
    void writeEntry(const CarriedRecord& entry, unsigned long owner) const
    {
        w_.dxfString(0, entry.table);
        w_.dxfHex(entry.table == "DIMSTYLE" ? 105 : 5, static_cast<int>(handle(entry)));
        w_.dxfHex(330, static_cast<int>(owner));
        w_.dxfString(100, "AcDbSymbolTableRecord");
        w_.dxfString(100, std::string(subclassOf(entry.table)));
        w_.dxfString(2, w_.name(entry.name));
        for (const CarriedPair& pair : entry.pairs) {
            if (!pair.target.empty()) {
                // A reference to an entry the file no longer has is left out.
                if (const unsigned long target = handle(pair.target, pair.value))
                    w_.dxfHex(pair.code, static_cast<int>(target));
            } else {
                w_.carriedValue(pair);
            }
        }
    }

    const BufferWriter& w_;
    std::vector<CarriedRecord> registered_;
    std::map<const CarriedRecord*, unsigned long> own_;
    std::map<std::string, unsigned long> handles_;
    std::map<std::string, std::vector<const CarriedRecord*>> byTable_;
};

void writeTable(BufferWriter& w, const TableEntries& entries, const char* table, unsigned long handle)
{
    w.table(table, static_cast<int>(entries.of(table).size()), static_cast<int>(handle));
    entries.write(table, handle);
    w.tableEnd();
}

void writeLayer(BufferWriter& w, const TableEntries& entries, const Snapshot::Layer& layer)
{
    w.dxfString(0, "LAYER");
    w.dxfHex(5, static_cast<int>(entries.handle("LAYER", layer.name)));
    w.dxfHex(330, kLayerTable);
    w.dxfString(100, "AcDbSymbolTableRecord");
    w.dxfString(100, "AcDbLayerTableRecord");
    w.dxfString(2, w.name(layer.name));
    w.dxfInt(70, 0);
    w.dxfInt(62, layer.on ? layer.color : -layer.color);
    w.dxfString(6, "CONTINUOUS");
    if (!layer.plot)
        w.dxfInt(290, 0);
    w.dxfInt(370, -3);
    w.dxfHex(390, kPlotStylePlaceholder);
}

void writeTables(DL_Dxf& dxf, BufferWriter& w, const Snapshot& s)
{
    const TableEntries entries(w, s);
    w.sectionTables();
    writeTable(w, entries, "VPORT", kViewportTable);
    writeTable(w, entries, "LTYPE", kLinetypeTable);
    w.tableLayers(static_cast<int>(s.layers().size()));
    for (const Snapshot::Layer& layer : s.layers())
        writeLayer(w, entries, layer);
    w.tableEnd();
    writeTable(w, entries, "STYLE", kStyleTable);
    writeTable(w, entries, "VIEW", kViewTable);
    writeTable(w, entries, "UCS", kUcsTable);
    writeTable(w, entries, "APPID", kApplicationTable);
    // The dimension styles' table has a subclass of its own.
    w.dxfString(0, "TABLE");
    w.dxfString(2, "DIMSTYLE");
    const unsigned long dimensionStyles = w.handle();
    w.dxfString(100, "AcDbSymbolTable");
    w.dxfInt(70, static_cast<int>(entries.of("DIMSTYLE").size()));
    w.dxfString(100, "AcDbDimStyleTable");
    w.dxfInt(71, 0);
    entries.write("DIMSTYLE", dimensionStyles);
    w.tableEnd();
    dxf.writeBlockRecord(w);
    for (const auto& block : s.blocks) {
        const std::string& name = block->name;
        w.dxfString(0, "BLOCK_RECORD");
        w.dxfHex(5, static_cast<int>(entries.handle("BLOCK_RECORD", name)));
        w.dxfHex(330, kBlockRecordTable);
        w.dxfString(100, "AcDbSymbolTableRecord");
        w.dxfString(100, "AcDbBlockTableRecord");
        w.dxfString(2, w.name(name));
        w.dxfHex(340, 0);
    }
    w.tableEnd();
    w.sectionEnd();
}

bool writeBlocks(DL_Dxf& dxf, BufferWriter& w, EntityWriter& entities, const Snapshot& s)
{
    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(w, name);
    }
    for (const auto& block : s.blocks) {
        const std::string name = w.name(block->name);
        dxf.writeBlock(w, DL_BlockData(name, block->attributeDefinitions ? 2 : 0, block->origin.x, block->origin.y,
                                       block->origin.z));
        if (!entities.write(block->pages))
            return false;
        dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();
    return true;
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

// The release's name for the user.
std::string releaseName(const std::string& version)
{
    return version == "AC1018" ? "2004" : version == "AC1015" ? "2000" : version;
}

void writeHeader(BufferWriter& w, const Snapshot& s, const std::string& version)
{
    w.sectionHeader();
    w.dxfString(9, "$ACADVER");
    w.dxfString(1, version);
    w.dxfString(9, "$HANDSEED");
    w.dxfString(5, "FFFF");  // set by setHandleSeed once every handle is written
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_1253");
    w.dxfString(9, "$CLAYER");
    w.dxfString(8, w.name(s.activeLayer));
    w.dxfString(9, "$PDMODE");
    w.dxfInt(70, s.pointMode);
    w.dxfString(9, "$PDSIZE");
    w.dxfReal(40, s.pointSize);
    for (const FileSetting& setting : s.fileSettings) {
        w.dxfString(9, "$" + setting.variable);
        if (setting.code == 70)
            w.dxfInt(70, static_cast<int>(setting.value));
        else
            w.dxfReal(setting.code, setting.value);
    }
    for (const CarriedRecord& variable : s.carried->variables) {
        w.dxfString(9, w.name(variable.name));
        for (const CarriedPair& pair : variable.pairs)
            w.carriedValue(pair);
    }
    w.sectionEnd();
}

// The file's text; nullopt when the cancel flag was set on the way.
std::optional<std::string> writeDxf(const Snapshot& s, const std::string& version, std::vector<std::string>* unwritable,
                                    const std::atomic<bool>* cancel)
{
    DL_Dxf dxf;
    // About 300 characters per entity, so that the text is rarely copied as it grows.
    BufferWriter w(64 * 1024 + 320 * s.modelCount, version >= kUtf8FileVersion);
    EntityWriter entities(dxf, w, s, cancel);
    writeHeader(w, s, version);
    writeTables(dxf, w, s);
    if (!writeBlocks(dxf, w, entities, s))
        return std::nullopt;
    w.sectionEntities();
    if (!entities.write(s.model))
        return std::nullopt;
    w.sectionEnd();
    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    if (unwritable)
        *unwritable = w.unwritable();
    const unsigned long long largestHandle = w.largestHandle();
    std::string text = std::move(w.text());
    addObjectOwners(text);
    setHandleSeed(text, largestHandle);
    return text;
}

// The message that refuses a drawing whose texts its file's release cannot hold.
QString unwritableMessage(const Snapshot& s, const std::vector<std::string>& unwritable)
{
    QString message = QString::fromStdString(
        "Το σχέδιο δεν αποθηκεύτηκε: η έκδοση DXF " + releaseName(s.carried->version) +
        " του αρχείου δεν μπορεί να γράψει χαρακτήρες πέρα από το U+FFFF, που έχουν τα παρακάτω ονόματα ή "
        "κείμενα. Αλλάξτε τους χαρακτήρες αυτούς και αποθηκεύστε ξανά.");
    for (const std::string& name : unwritable) {
        QString shown = QString::fromStdString(name);
        if (shown.size() > 60)
            shown = shown.left(60) + QStringLiteral("…");
        message += QStringLiteral("\n«") + shown + QStringLiteral("»");
    }
    return message;
}

files::FileResult writeFile(const std::string& text, const std::string& path, const files::SaveOptions& options)
{
    return files::replaceFileSafely(QString::fromStdString(path),
                                    QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), options);
}

files::FileResult cancelled()
{
    return {false, QStringLiteral("Η αποθήκευση του σχεδίου διακόπηκε")};
}

}  // namespace

std::string toDxfText(const DrawingSnapshot& snapshot, std::vector<std::string>* unwritable,
                      const std::atomic<bool>* cancel)
{
    std::optional<std::string> text = writeDxf(snapshot, snapshot.carried->version, unwritable, cancel);
    return text ? std::move(*text) : std::string();
}

files::FileResult saveDrawing(const DrawingSnapshot& snapshot, const std::string& path,
                              const files::SaveOptions& options, const std::atomic<bool>* cancel)
{
    std::vector<std::string> unwritable;
    const std::optional<std::string> text = writeDxf(snapshot, snapshot.carried->version, &unwritable, cancel);
    if (!text || (cancel && *cancel))
        return cancelled();
    // Written with "?" in their place, two names could become one: nothing is written.
    if (!unwritable.empty())
        return {false, unwritableMessage(snapshot, unwritable)};
    return writeFile(*text, path, options);
}

files::FileResult saveRecoveryCopy(const DrawingSnapshot& snapshot, const std::string& path,
                                   const std::atomic<bool>* cancel)
{
    std::vector<std::string> unwritable;
    std::optional<std::string> text = writeDxf(snapshot, snapshot.carried->version, &unwritable, cancel);
    if (text && !unwritable.empty())
        text = writeDxf(snapshot, kUtf8FileVersion, nullptr, cancel);
    if (!text || (cancel && *cancel))
        return cancelled();
    // A copy given up while it is put on disk stops there too.
    files::SaveOptions options;
    options.cancel = cancel;
    return writeFile(*text, path, options);
}

std::string toDxfText(const Drawing& drawing, std::vector<std::string>* unwritable)
{
    return toDxfText(*drawing.snapshot(), unwritable);
}

files::FileResult saveDrawing(const Drawing& drawing, const std::string& path, const files::SaveOptions& options)
{
    return saveDrawing(*drawing.snapshot(), path, options);
}

files::FileResult saveRecoveryCopy(const Drawing& drawing, const std::string& path)
{
    return saveRecoveryCopy(*drawing.snapshot(), path);
}

}  // namespace cad::dxf
