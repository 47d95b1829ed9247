// Reading DXF files into the drawing model.
//
// Every code/value pair of the file passes through the reader first. The library
// reads the plain entities (points, lines, construction lines, rays, circles,
// texts); the reader itself reads the header variables, the layer table, block
// headers, references with their attributes, attribute definitions and hatches. The
// library never sees anything else: entities the drawing does not keep (whose
// counts of vertices or knots it would set memory aside for), tables other than
// layers, objects. A value that is not what its group code stands for is refused
// before anyone uses it. What the drawing cannot keep is counted in the load report.

#include "platform/cad/dxf_file.h"

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_codec.h"
#include "platform/cad/dxf_hatch_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>

#include <atomic>
#include <cstring>

#include <cctype>
#include <climits>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <sstream>
#include <string_view>

namespace cad::dxf {

namespace {

using namespace std::string_view_literals;

constexpr double kDegToRad = M_PI / 180.0;
// Ends the library's entity when what follows is read by the reader or left out.
constexpr const char* kLibraryPause = "ZARMETI_READER";

// Words of the load report: content left out although its entity type is kept.
constexpr const char* kPaperSpace = "στοιχεία στον χώρο χαρτιού";
constexpr const char* kLostBlockContent = "στοιχεία ανώνυμων μπλοκ ή διατάξεων χαρτιού";
constexpr const char* kExternalBlock = "μπλοκ εξωτερικής αναφοράς (xref, χωρίς περιεχόμενο)";
constexpr const char* kReferenceArray = "INSERT (πίνακας αναφορών, κρατήθηκε μόνο η πρώτη)";
constexpr const char* kOtherPlane = "στοιχεία σε άλλο επίπεδο (όχι στην κάτοψη)";
constexpr const char* kCutFile = "το αρχείο τελειώνει πριν από το τέλος του σχεδίου (EOF)";
constexpr const char* kSplineHatch = "HATCH (περίγραμμα με καμπύλη spline)";
constexpr const char* kHatchWithoutBoundary = "HATCH (χωρίς περίγραμμα)";
constexpr const char* kPatternCut =
    "μοτίβα διαγράμμισης με περισσότερες από 1000 γραμμές ή 100 παύλες ανά γραμμή (κρατήθηκαν οι πρώτες)";
static_assert(kMaxPatternLines == 1000 && kMaxPatternDashes == 100, "the bounds kPatternCut names");
// Properties of kept entities and layers that the drawing does not keep.
constexpr const char* kLinetype = "τύπος γραμμής στοιχείων (linetype)";
constexpr const char* kLineweight = "πάχος γραμμής στοιχείων (lineweight)";
constexpr const char* kThickness = "πάχος εξώθησης στοιχείων (thickness)";
constexpr const char* kHatchElevation = "υψόμετρο διαγραμμίσεων (elevation)";
constexpr const char* kTrueColor = "χρώματα RGB (true color)";
constexpr const char* kTransparency = "διαφάνεια στοιχείων";
constexpr const char* kInvisibleEntity = "αόρατα στοιχεία (θα εμφανίζονται)";
constexpr const char* kExtendedData = "εκτεταμένα δεδομένα εφαρμογών (XDATA)";
constexpr const char* kTextStyle = "στυλ κειμένου (text style)";
constexpr const char* kWidthFactor = "συντελεστής πλάτους κειμένου (width factor)";
constexpr const char* kOblique = "πλάγια γραφή κειμένου (oblique angle)";
constexpr const char* kTextAlignment = "στοίχιση κειμένου που δεν διατηρείται";
constexpr const char* kTextMirrored = "κείμενα ανεστραμμένα ή κατοπτρισμένα";
constexpr const char* kTextFormatting = "υπογράμμιση ή επιγράμμιση κειμένου (%%u, %%o, %%k)";
constexpr const char* kInvisibleAttribute = "αόρατα χαρακτηριστικά (θα εμφανίζονται)";
constexpr const char* kLayerLinetype = "τύπος γραμμής layers (linetype)";
constexpr const char* kLayerLineweight = "πάχος γραμμής layers (lineweight)";
constexpr const char* kFrozenLayer = "παγωμένα layers (frozen, θα εμφανίζονται)";
constexpr const char* kLockedLayer = "κλειδωμένα layers (locked)";
constexpr const char* kGroup = "ομάδες στοιχείων (GROUP)";
// Texts kept with U+FFFD in place of what stands for no character.
constexpr const char* kUnreadableText =
    "κείμενα ή ονόματα με χαρακτήρες που δεν διαβάζονται (μισό ζεύγους UTF-16 χωρίς το άλλο ή byte χωρίς "
    "χαρακτήρα· γράφονται ως «�»)";
// Entities kept whose box lies past the range of doubles (a reference scaled 1e300 of
// a block holding one scaled 1e300).
constexpr const char* kBeyondRange =
    "στοιχεία με διαστάσεις πέρα από το εύρος των αριθμών (μένουν έξω από την έκταση του σχεδίου)";
// Header variables of releases before 2000 that release 2000, which such files are
// written in, no longer has.
constexpr std::string_view kVariablesBefore2000[] = {"$DRAGMODE", "$OSMODE", "$COORDS", "$ATTDIA", "$ATTREQ"};
// Where the report already holds kMaxReportKinds kinds, further kinds count together.
constexpr std::size_t kMaxReportKinds = 1000;
constexpr const char* kOtherKinds = "άλλα είδη στοιχείων";

// A name as the report quotes it: its first 40 characters, controls as blanks.
std::string quoted(const std::string& name)
{
    constexpr qsizetype kShown = 40;
    QString shown = QString::fromStdString(name);
    const bool cut = shown.size() > kShown;
    if (cut)
        shown.truncate(shown.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return "«" + shown.toStdString() + (cut ? "…»" : "»");
}

// Entries of a table whose names are the same but for case name one entry, as the
// format has it: the file's first is kept, and those after it are merged into it,
// each table by the same rule, and listed for the load report.
class NameMerges {
public:
    // True for the first entry of the name in the table.
    bool first(const std::string& table, const std::string& name)
    {
        const auto [at, added] = entries_.try_emplace(table + "\n" + foldedName(name), Entry{table, name, {}, 0});
        if (added)
            return true;
        Entry& kept = at->second;
        if (kept.merged.size() < kListed)
            kept.merged.push_back(name);
        ++kept.count;
        return false;
    }

    // Calls `note` with a line for each entry others were merged into and their number.
    template <class Note>
    void report(Note&& note) const
    {
        for (const auto& [key, kept] : entries_) {
            if (kept.count == 0)
                continue;
            std::string merged;
            for (const std::string& name : kept.merged)
                merged += (merged.empty() ? "" : ", ") + quoted(name);
            if (kept.count > static_cast<int>(kept.merged.size()))
                merged += ", …";
            note(kept.table + " " + quoted(kept.name) +
                     ": ίδιο όνομα χωρίς διάκριση πεζών-κεφαλαίων, κρατήθηκε το πρώτο και ενώθηκαν σε αυτό τα " +
                     merged,
                 kept.count);
        }
    }

private:
    static constexpr std::size_t kListed = 5;
    struct Entry {
        std::string table;
        std::string name;                 // of the entry kept
        std::vector<std::string> merged;  // the first few merged into it
        int count = 0;                    // how many were
    };
    std::map<std::string, Entry> entries_;  // by table and folded name
};

// Header variables that are not carried: those the reader reads itself, the handle
// seed (the writer gives it anew), the extents (which follow from the drawing and would
// be wrong once it changes) and $HANDLING (release 2000 and later always have handles).
bool isReadVariable(std::string_view variable)
{
    return variable == "$ACADVER"sv || variable == "$DWGCODEPAGE"sv || variable == "$CLAYER"sv ||
           variable == "$PDMODE"sv || variable == "$PDSIZE"sv || variable == "$HANDSEED"sv ||
           variable == "$EXTMIN"sv || variable == "$EXTMAX"sv || variable == "$HANDLING"sv;
}

// The tables whose entries the drawing carries without reading them.
bool isCarriedTable(std::string_view word)
{
    return std::any_of(std::begin(kCarriedTables), std::end(kCarriedTables),
                       [&](const CarriedTable& table) { return table.name == word; });
}

// Group codes whose value is the handle of another object.
bool isHandleReference(int code)
{
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
           code == 1005;
}

// A handle in one form whatever its case and leading zeros.
std::string handleKey(std::string_view handle)
{
    while (!handle.empty() && (handle.front() == ' ' || handle.front() == '0'))
        handle.remove_prefix(1);
    while (!handle.empty() && handle.back() == ' ')
        handle.remove_suffix(1);
    std::string key(handle);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The release a file is written back in: its own from 2000 on, 2000 for older ones
// (and 2018, the latest known, for any later one).
std::string writtenVersion(const std::string& read)
{
    static constexpr std::string_view kWritten[] = {"AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
    for (const std::string_view version : kWritten)
        if (read == version)
            return read;
    if (read.size() == 6 && read.compare(0, 2, "AC") == 0 && read > "AC1032")
        return "AC1032";
    return kDefaultFileVersion;
}

std::string badValue(int code)
{
    return "μη έγκυρες τιμές (κωδικός " + std::to_string(code) + ", αγνοήθηκαν)";
}

bool isTextEntity(std::string_view word) { return word == "TEXT"sv || word == "ATTRIB"sv || word == "ATTDEF"sv; }

// The entities the library reads for the reader.
bool isLibraryEntity(std::string_view word)
{
    return word == "POINT"sv || word == "LINE"sv || word == "XLINE"sv || word == "RAY"sv || word == "CIRCLE"sv ||
           word == "TEXT"sv;
}

// Circles, texts, references and hatches are given in the coordinates of their own
// plane; the model reads them as plan coordinates, which holds only for the plan's
// normal (0, 0, 1).
bool isPlanNormal(const double* n) { return std::abs(n[0]) < 1e-9 && std::abs(n[1]) < 1e-9 && n[2] > 0.0; }

// The contents of blocks whose name starts with "*" are not kept: paper-space layouts
// and anonymous blocks are lost with them, and are reported; dimension graphics (*D)
// and hatch graphics of old files (*X) belong to entities that are reported or kept
// themselves.
bool isLostBlock(const std::string& name)
{
    if (name.size() < 2 || name[0] != '*')
        return false;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return kind != 'D' && kind != 'X';
}

// Header variables of units and angles that the drawing keeps for the file, with the
// group code of their value.
std::optional<int> keptSettingCode(std::string_view variable)
{
    static constexpr std::pair<std::string_view, int> kKept[] = {
        {"$LUNITS", 70}, {"$LUPREC", 70}, {"$AUNITS", 70}, {"$AUPREC", 70}, {"$ANGBASE", 50}, {"$ANGDIR", 70}};
    for (const auto& [name, code] : kKept)
        if (name == variable)
            return code;
    return std::nullopt;
}

// A whole number already known to lie within its group code's type.
int whole(double number) { return static_cast<int>(number); }

// What every entity the reader reads itself has: layer, colour, space and plane.
struct Common {
    std::string layer = "0";
    int color = kColorByLayer;
    bool paperSpace = false;
    double normal[3] = {0.0, 0.0, 1.0};

    // True when the pair was one of these.
    bool take(int code, const std::string& value, double number)
    {
        switch (code) {
        case 8: layer = value; return true;
        case 62: color = whole(number); return true;
        case 67: paperSpace = whole(number) != 0; return true;
        case 210: normal[0] = number; return true;
        case 220: normal[1] = number; return true;
        case 230: normal[2] = number; return true;
        default: return false;
        }
    }
};

// A reference, an attribute of one, or an attribute definition.
struct TextLike {
    Common common;
    std::string name, text, prompt;  // block name or tag; value; prompt of a definition
    Point3 at;
    double height = 1.0, xScale = 1.0, yScale = 1.0, zScale = 1.0, rotation = 0.0;  // rotation in degrees
    int flags = 0;  // attribute flags; columns of a reference array
    int rows = 1;
};

class DrawingReader : public DL_CreationAdapter {
public:
    DrawingReader(Drawing& d, LoadReport& report) : d_(d), report_(report)
    {
        // The library sets up its reading state in its own entry point: an empty run
        // through it does that before the pairs come one by one.
        std::istringstream empty;
        dxf_.in(empty, this);
        encoding_.unreadable = &unreadable_;
        // References into blocks are checked together once the file is read.
        d_.blocks().deferNestingChecks();
    }

    // Every pair of the file, in order.
    void pair(int code, const std::string& value)
    {
        if (code == 0) {
            next(value);
            return;
        }
        if (code == 999 || route_ == Route::Skip)
            return;  // comments, and what is not read
        if (expectSectionName_ && code == 2) {
            expectSectionName_ = false;
            section_ = value;
            inEntities_ = section_ == "ENTITIES"sv || section_ == "BLOCKS"sv;
            feed(code, value);
            route_ = section_ == "HEADER"sv ? Route::Header : Route::Skip;
            return;
        }
        // Each number is read once, as the type its code stands for.
        double number = 0.0;
        if (const ValueKind kind = code < 1000 ? valueKind(code) : ValueKind::Text; kind != ValueKind::Text) {
            std::optional<double> parsed;
            if (kind == ValueKind::Real)
                parsed = parseReal(value);
            else if (const auto whole = parseInteger(value, kind))
                parsed = static_cast<double>(*whole);
            if (!parsed) {
                lose(badValue(code));
                return;
            }
            number = *parsed;
        }
        if (code == 100 || code == 101) {
            // Newer releases append parts of their own to an entity (an attribute's
            // record, the text object of a multi-line attribute), where the same codes
            // mean other things: they are not read.
            subclass_ = code == 101 ? std::string("Embedded Object") : value;
            foreignPart_ = code == 101 || subclass_ == "AcDbXrecord"sv;
            return;
        }
        if (code < 1000 && foreignPart_)
            return;
        observe(code, value, number);
        switch (route_) {
        case Route::Library:
            if (code == 8)
                rawLayer_ = value;
            else if (code == 1)
                rawText_ = value;  // the library cuts long texts short
            else if (code == 50)
                rawAngle_ = number;
            if (libraryNeeds(code, number))
                feed(code, value);
            break;
        case Route::Header: headerPair(code, value, number); break;
        case Route::Own: ownPair(code, value, number); break;
        case Route::Skip: break;
        }
    }

    // After the last pair.
    void finish(bool sawEnd)
    {
        next("EOF");
        finishCarried();
        for (const std::string& refused : d_.blocks().checkDeferredNesting())
            lose(std::string("μη έγκυρα στοιχεία (") + refused + ")");
        lose(kBeyondRange, static_cast<int>(std::min<std::size_t>(d_.entitiesBeyondRange(), INT_MAX)));
        merges_.report([&](const std::string& line, int count) { lose(line, count); });
        // The active layer followed the entities read; it is the file's, or "0".
        d_.setActiveLayer("0");
        if (!activeLayer_.empty()) {
            const std::string name = text(activeLayer_);
            if (d_.layers().find(name))
                guard([&] { d_.setActiveLayer(name); });
        }
        commitUnreadable();
        // A file cut short has lost what followed; a save over it must not look complete.
        if (!sawEnd)
            lose(kCutFile);
    }

    bool sawSection() const { return sawSection_; }

    // ---- the library's entities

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
        if (inPlan(getExtrusion()->getDirection(), attributes.isInPaperSpace()))
            add([&](EntityContainer& into) -> Entity& { return into.addCircle({c.cx, c.cy, c.cz}, c.radius); });
    }
    void addText(const DL_TextData& t) override
    {
        if (!inPlan(getExtrusion()->getDirection(), attributes.isInPaperSpace()))
            return;
        add([&](EntityContainer& c) -> Entity& {
            TextEntity& e = c.addText(textValue(rawText_), {t.ipx, t.ipy, t.ipz}, t.height);
            e.setRotationDegrees(rawAngle_);  // as the file gives it; the library's is in radians
            // Aligned (3), fitted (5) and unknown alignments are kept left-aligned; reported.
            const int h = t.hJustification;
            const int alignment = h == kAlignCenter || h == kAlignRight || h == kAlignMiddle ? h : kAlignLeft;
            if (alignment != kAlignLeft) {
                e.setHorizontalAlignment(alignment);
                // The Z of the alignment point is optional (2D writers leave it out;
                // the library then gives NaN): the point lies in the text's plane, at
                // the insertion point's elevation.
                e.setTextAlignmentPoint({t.apx, t.apy, std::isnan(t.apz) ? t.ipz : t.apz});
            }
            return e;
        });
    }

private:
    enum class Route { Skip, Library, Header, Own };
    enum class Own { None, Layer, BlockRecord, TableEntry, Block, EndBlock, Insert, Attrib, Seqend, Attdef, Hatch };

    // ---------------------------------------------------------------- routing

    // A "0" pair: the object before it ends and the next one begins.
    void next(const std::string& word)
    {
        finishOwn();
        // The library ends its entity at the next "0" it sees: this word, when it
        // goes to the library, or a pause. Its callbacks add the entity; what the
        // entity lost counts only when it was kept.
        const bool toLibrary = word == "SECTION"sv || word == "ENDSEC"sv || word == "EOF"sv ||
                               (inEntitySection() && isLibraryEntity(word) && !skipping_);
        if (toLibrary)
            feed(0, word);
        else if (libraryBusy_)
            feed(0, kLibraryPause);
        libraryBusy_ = toLibrary && isLibraryEntity(word);
        commitLosses();
        commitUnreadable();
        // Attributes follow their reference directly.
        if (word != "ATTRIB"sv)
            reference_ = nullptr;

        word_ = word;
        subclass_.clear();
        foreignPart_ = false;
        acadData_ = false;
        route_ = Route::Skip;
        own_ = Own::None;
        rawLayer_ = "0";
        rawText_.clear();
        rawAngle_ = 0.0;
        if (word == "SECTION"sv) {
            expectSectionName_ = true;
            sawSection_ = true;
            route_ = Route::Library;
            return;
        }
        if (word == "ENDSEC"sv || word == "EOF"sv) {
            section_.clear();
            inEntities_ = false;
            return;
        }
        if (section_ == "TABLES"sv) {
            if (word == "LAYER"sv)
                startOwn(Own::Layer);
            else if (word == "BLOCK_RECORD"sv)
                startOwn(Own::BlockRecord);
            else if (isCarriedTable(word))
                startOwn(Own::TableEntry);
        } else if (section_ == "OBJECTS"sv && word == "GROUP"sv) {
            lose(kGroup);
        } else if (section_ == "BLOCKS"sv && word == "BLOCK"sv) {
            startOwn(Own::Block);
        } else if (section_ == "BLOCKS"sv && word == "ENDBLK"sv) {
            startOwn(Own::EndBlock);
        } else if (inEntitySection()) {
            startEntity(word);
        }
    }

    void startEntity(const std::string& word)
    {
        if (skipping_) {
            if (lostBlock_)
                lose(kLostBlockContent);
            return;
        }
        if (isLibraryEntity(word)) {
            route_ = Route::Library;
        } else if (word == "INSERT"sv) {
            startOwn(Own::Insert);
        } else if (word == "ATTRIB"sv) {
            startOwn(Own::Attrib);
        } else if (word == "SEQEND"sv) {
            startOwn(Own::Seqend);
        } else if (word == "ATTDEF"sv) {
            startOwn(Own::Attdef);
        } else if (word == "HATCH"sv) {
            startOwn(Own::Hatch);
        } else if (word != "VERTEX"sv) {  // the vertices of a polyline go with it
            lose(word);  // a kind of entity the drawing does not keep
        }
    }

    void startOwn(Own kind)
    {
        route_ = Route::Own;
        own_ = kind;
        item_ = TextLike{};
        layer_ = LayerRecord{};
        entry_ = CarriedRecord{};
        entry_.table = word_;  // set by next() before
        entryHandle_.clear();
        entryNamed_ = false;
        inGroup_ = false;
        blockHeader_ = BlockHeader{};
        hatchCommon_ = Common{};
        hatch_.reset();
        if (kind == Own::Hatch)
            hatch_.emplace();
    }

    bool inEntitySection() const { return inEntities_; }

    // Hands a pair to the library as its own reading loop would, without the stream
    // and the line copies of that loop.
    void feed(int code, const std::string& value) { dxf_.processDXFGroup(this, code, value); }

    // Whether the library needs a pair of its entity. It parses each number it is given
    // through a stream of the standard library, which costs more than all the rest of
    // reading a plain entity: it is given only what it makes the entity of (points,
    // sizes, alignment, colour, space, plane), and not what it takes by default when
    // the pair is missing (a zero coordinate, radius or alignment, the plan's normal).
    // The reader takes the layer, the text and its angle itself. A text's height has
    // another default, and its alignment point none.
    bool libraryNeeds(int code, double number) const
    {
        const bool zero = number == 0.0 && !std::signbit(number);
        const bool text = word_ == "TEXT"sv;
        switch (code) {
        case 10: case 20: case 30: case 67: case 210: case 220: return !zero;
        case 11: case 21: case 31: case 40: return text || !zero;
        case 62: return number != kColorByLayer;
        case 72: case 73: return text && !zero;
        case 230: return number != 1.0;
        default: return false;
        }
    }

    // ---------------------------------------------------------------- what is lost

    // Notes what the current entity or layer has that the drawing will not keep.
    void observe(int code, const std::string& value, double number)
    {
        if (code >= 1000) {
            // Data of applications, the format's own "ACAD" among them: none of it is
            // kept. Under "ACAD", a hatch's pattern origin at 0,0 (which writers put on
            // every hatch, this program too) loses nothing; anything else there (a
            // text attached to an entity, another origin) is counted.
            if (code == 1001) {
                acadData_ = value == "ACAD";
                note(!acadData_, kExtendedData);
            } else if (acadData_) {
                const bool zeroOrigin = word_ == "HATCH"sv && (code == 1010 || code == 1020 || code == 1030) &&
                                        parseReal(value) == 0.0;
                note(!zeroOrigin, kExtendedData);
            }
            return;
        }
        if (word_ == "LAYER"sv) {
            observeLayer(code, value, number);
            return;
        }
        if (!inEntitySection())
            return;
        // Which part of the entity a code is in: the text part (which R12 files do not
        // mark) or the attribute's own part. Asked only for the codes that need it.
        const auto textPart = [&] { return isTextEntity(word_) && (subclass_.empty() || subclass_ == "AcDbText"); };
        const auto attributePart = [&] {
            return (word_ == "ATTRIB"sv || word_ == "ATTDEF"sv) &&
                   (subclass_.empty() || subclass_ == "AcDbAttribute" || subclass_ == "AcDbAttributeDefinition");
        };
        switch (code) {
        case 6: note(!sameName(value, "BYLAYER"), kLinetype); break;
        case 370: note(whole(number) > 0, kLineweight); break;
        case 39: note(number != 0.0, kThickness); break;
        // A hatch's only Z is that of its elevation point; its boundary lies in the plan.
        case 30: note(word_ == "HATCH"sv && number != 0.0, kHatchElevation); break;
        case 60: note(whole(number) != 0, kInvisibleEntity); break;
        case 420: case 430: note(true, kTrueColor); break;
        case 440: note(whole(number) != 0, kTransparency); break;
        case 7: note(textPart() && !sameName(value, "STANDARD"), kTextStyle); break;
        case 41: note(textPart() && std::abs(number - 1.0) > 1e-9, kWidthFactor); break;
        case 51: note(textPart() && number != 0.0, kOblique); break;
        case 71: note(textPart() && whole(number) != 0, kTextMirrored); break;
        case 72: {
            // Texts keep left, centre, right and middle; attributes only left.
            const int h = whole(number);
            note(textPart() && (word_ == "TEXT"sv ? (h == 3 || h == 5 || h > 5) : h != 0), kTextAlignment);
            break;
        }
        case 73: note(word_ == "TEXT"sv && textPart() && whole(number) != 0, kTextAlignment); break;
        case 74: note(attributePart() && whole(number) != 0, kTextAlignment); break;
        case 70: note(word_ == "ATTRIB"sv && attributePart() && (whole(number) & 1) != 0, kInvisibleAttribute); break;
        default: break;
        }
    }

    void observeLayer(int code, const std::string& value, double number)
    {
        switch (code) {
        case 6: note(!sameName(value, "CONTINUOUS"), kLayerLinetype); break;
        case 370: note(whole(number) > 0, kLayerLineweight); break;
        case 420: case 430: note(true, kTrueColor); break;
        case 70:
            note((whole(number) & 1) != 0, kFrozenLayer);
            note((whole(number) & 4) != 0, kLockedLayer);
            break;
        default: break;
        }
    }

    void note(bool lost, const char* what)
    {
        if (lost)
            pending_.insert(what);
    }

    // A text of the object just ended (or of the header) held what stands for no character.
    void commitUnreadable()
    {
        if (unreadable_)
            lose(kUnreadableText);
        unreadable_ = false;
    }

    // The losses of the object just ended count when it was kept.
    void commitLosses()
    {
        if (kept_)
            for (const char* what : pending_)
                lose(what);
        pending_.clear();
        kept_ = false;
    }

    // ---------------------------------------------------------------- header

    void headerPair(int code, const std::string& value, double number)
    {
        if (code == 9) {
            variable_ = value;
            return;
        }
        if (variable_ == "$ACADVER" && code == 1) {
            encoding_.utf8 = value >= kUtf8FileVersion;  // release 2007 and later write UTF-8
            fileVersion_ = value;
        } else if (variable_ == "$DWGCODEPAGE" && code == 3)
            encoding_.greek = value.find("1253") != std::string::npos;
        else if (variable_ == "$CLAYER" && code == 8)
            activeLayer_ = value;
        else if (variable_ == "$PDMODE" && code == 70)
            guard([&] { d_.setVariable("PDMODE", whole(number)); });
        else if (variable_ == "$PDSIZE" && code == 40)
            guard([&] { d_.setVariable("PDSIZE", number); });
        else if (keptSettingCode(variable_) == code)
            guard([&] { d_.keepFileSetting({variable_.substr(1), code, number}); });
        else if (!variable_.empty() && !isReadVariable(variable_) && !keptSettingCode(variable_))
            carryVariablePair(code, value);
    }

    // A pair of a header variable the drawing does not read. A variable given twice
    // keeps its last value. One that holds a handle refers to an object that is not
    // carried (a plot or visual style, a material): it is left out.
    void carryVariablePair(int code, const std::string& value)
    {
        auto [at, added] = variableIndex_.emplace(variable_, variables_.size());
        if (added) {
            variables_.push_back({"", variable_, {}});
        } else if (lastVariable_ != variable_) {
            variables_[at->second].pairs.clear();
            variablesWithHandles_.erase(variable_);
        }
        lastVariable_ = variable_;
        if (code == 5 || code == 105 || isHandleReference(code))
            variablesWithHandles_.insert(variable_);
        variables_[at->second].pairs.push_back({code, carriedValue(code, value), ""});
    }

    // A value as it is kept: numbers without the blanks around them; texts as read,
    // decoded once the file's encoding is known.
    static std::string carriedValue(int code, const std::string& value)
    {
        if (valueKind(code) == ValueKind::Text)
            return value;
        std::string_view trimmed = value;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        return std::string(trimmed);
    }

    // ---------------------------------------------------------------- own objects

    struct LayerRecord {
        std::string name;
        int color = 7;
        bool plot = true;
    };
    struct BlockHeader {
        std::string name;
        Point3 base;
        int flags = 0;
    };

    void ownPair(int code, const std::string& value, double number)
    {
        switch (own_) {
        case Own::Layer:
            if (code == 2)
                layer_.name = value;
            else if (code == 62)
                layer_.color = whole(number);
            else if (code == 290)
                layer_.plot = whole(number) != 0;
            else if (code == 5)
                entryHandle_ = value;
            break;
        case Own::BlockRecord:
            if (code == 2)
                entry_.name = value;
            else if (code == 5)
                entryHandle_ = value;
            break;
        case Own::TableEntry: tableEntryPair(code, value); break;
        case Own::Block:
            if (code == 2)
                blockHeader_.name = value;
            else if (code == 70)
                blockHeader_.flags = whole(number);
            else if (code == 10)
                blockHeader_.base.x = number;
            else if (code == 20)
                blockHeader_.base.y = number;
            else if (code == 30)
                blockHeader_.base.z = number;
            break;
        case Own::Insert:
        case Own::Attrib:
        case Own::Attdef: textLikePair(code, value, number); break;
        case Own::Hatch:
            if (!hatchCommon_.take(code, value, number))
                hatch_->pair(code, value);
            break;
        case Own::EndBlock:
        case Own::Seqend:
        case Own::None: break;
        }
    }

    // A pair of a table entry that is carried: its name, handle and owner are taken
    // apart; the groups of reactors and extension dictionaries (102), which point to
    // objects that are not carried, are left out.
    void tableEntryPair(int code, const std::string& value)
    {
        if (code == 102) {
            inGroup_ = !value.empty() && value.front() == '{';
            return;
        }
        if (inGroup_)
            return;
        const bool dimensionStyle = entry_.table == "DIMSTYLE"sv;
        if (code == 2 && !entryNamed_) {
            entry_.name = value;
            entryNamed_ = true;
        } else if (code == (dimensionStyle ? 105 : 5)) {
            entryHandle_ = value;
        } else if (code == 330) {
            // the owner: the table, given anew
        } else if (dimensionStyle && code >= 5 && code <= 7) {
            // Arrow blocks by name, as releases before 2000 give them: by handle later.
            if (!value.empty())
                entry_.pairs.push_back({code + 337, text(value), "BLOCK_RECORD"});
        } else if (isHandleReference(code)) {
            entry_.pairs.push_back({code, value, kUnresolved});
        } else {
            entry_.pairs.push_back({code, carriedValue(code, value), ""});
        }
    }

    void textLikePair(int code, const std::string& value, double number)
    {
        TextLike& t = item_;
        if (t.common.take(code, value, number))
            return;
        switch (code) {
        case 1: t.text = value; break;
        case 2: t.name = value; break;
        case 3: t.prompt = value; break;
        case 10: t.at.x = number; break;
        case 20: t.at.y = number; break;
        case 30: t.at.z = number; break;
        case 40: t.height = number; break;
        case 41: t.xScale = number; break;
        case 42: t.yScale = number; break;
        case 43: t.zScale = number; break;
        case 50: t.rotation = number; break;
        case 70: t.flags = whole(number); break;
        case 71: t.rows = whole(number); break;
        default: break;
        }
    }

    void finishOwn()
    {
        switch (own_) {
        case Own::Layer: finishLayer(); break;
        case Own::BlockRecord: nameHandle("BLOCK_RECORD", text(entry_.name)); break;
        case Own::TableEntry: finishTableEntry(); break;
        case Own::Block: finishBlockHeader(); break;
        case Own::EndBlock:
            block_ = nullptr;
            skipping_ = false;
            lostBlock_ = false;
            break;
        case Own::Insert: finishReference(); break;
        case Own::Attrib: finishAttribute(); break;
        case Own::Attdef: finishAttributeDefinition(); break;
        case Own::Hatch: finishHatch(); break;
        case Own::Seqend:
        case Own::None: break;
        }
        own_ = Own::None;
    }

    void finishLayer()
    {
        guard([&] {
            const std::string name = text(layer_.name);
            nameHandle("LAYER", name);
            if (!merges_.first("LAYER", name))
                return;
            d_.layers().add(name);
            if (layer_.color != 0 && std::abs(layer_.color) <= 255)
                d_.layers().setColor(name, layer_.color);
            if (!layer_.plot)
                d_.layers().setPlottable(name, false);
            kept_ = true;
        });
    }

    // Notes the table and name of the entry whose handle was just read, for the
    // references of carried entries.
    void nameHandle(const char* table, const std::string& name)
    {
        if (!entryHandle_.empty())
            handleNames_.insert_or_assign(handleKey(entryHandle_), std::make_pair(std::string(table), name));
    }

    void finishTableEntry()
    {
        for (CarriedPair& pair : entry_.pairs)
            if (pair.target.empty() && valueKind(pair.code) == ValueKind::Text)
                pair.value = text(pair.value);
        entry_.name = text(entry_.name);
        nameHandle(entry_.table.c_str(), entry_.name);
        // Viewports are not merged: a split view has several of one name; nor are
        // nameless entries (shape files of text styles).
        if (entry_.table == "VPORT"sv || entry_.name.empty() || merges_.first(entry_.table, entry_.name))
            entries_.push_back(std::move(entry_));
    }

    // At the end of the file: references between carried entries become the table and
    // name of the entry referred to (those to objects that are not carried are left
    // out), header texts are decoded, and what the release written cannot hold is
    // reported.
    void finishCarried()
    {
        for (CarriedRecord& entry : entries_) {
            for (CarriedPair& pair : entry.pairs) {
                if (pair.target != kUnresolved)
                    continue;
                if (const auto named = handleNames_.find(handleKey(pair.value)); named != handleNames_.end()) {
                    pair.target = named->second.first;
                    pair.value = named->second.second;
                }
            }
            std::erase_if(entry.pairs, [](const CarriedPair& pair) { return pair.target == kUnresolved; });
        }
        std::erase_if(variables_, [&](const CarriedRecord& v) { return variablesWithHandles_.count(v.name) > 0; });
        CarriedContent& carried = d_.carried();
        carried.version = writtenVersion(fileVersion_);
        if (fileVersion_ < "AC1015") {
            std::string names;
            int count = 0;
            std::erase_if(variables_, [&](const CarriedRecord& v) {
                const bool gone = std::find(std::begin(kVariablesBefore2000), std::end(kVariablesBefore2000),
                                            v.name) != std::end(kVariablesBefore2000);
                if (gone) {
                    names += (count++ ? ", " : "") + v.name;
                }
                return gone;
            });
            if (count > 0)
                report_.dropped["ρυθμίσεις σχεδίου που η έκδοση DXF 2000 δεν έχει (" + names + ")"] += count;
        }
        for (CarriedRecord& variable : variables_)
            for (CarriedPair& pair : variable.pairs)
                if (valueKind(pair.code) == ValueKind::Text)
                    pair.value = text(pair.value);
        carried.variables = std::move(variables_);
        carried.entries = std::move(entries_);
    }

    void finishBlockHeader()
    {
        const std::string name = text(blockHeader_.name);
        block_ = nullptr;
        skipping_ = !name.empty() && name[0] == '*';
        lostBlock_ = isLostBlock(name);
        if (skipping_)
            return;
        // A later definition of a name defined already: its content is not read.
        if (!merges_.first("BLOCK", name)) {
            skipping_ = true;
            return;
        }
        // The content of an external reference is in another file.
        if ((blockHeader_.flags & 4) != 0)
            lose(kExternalBlock);
        // A definition the drawing refuses (an invalid name or base point) is reported,
        // and its content is left out with it rather than read into the model space.
        skipping_ = true;
        guard([&] {
            const bool existed = d_.blocks().find(name) != nullptr;
            block_ = &d_.blocks().add(name, blockHeader_.base);
            if (existed && block_->count() == 0)
                block_->setOrigin(blockHeader_.base);
            skipping_ = false;
        });
    }

    void finishReference()
    {
        reference_ = nullptr;
        const TextLike& t = item_;
        if (!inPlan(t.common.normal, t.common.paperSpace))
            return;
        // The model keeps one reference where the file has an array of them.
        if (t.flags > 1 || t.rows > 1)
            pending_.insert(kReferenceArray);
        addWith(t.common, [&](EntityContainer& c) -> Entity& {
            const std::string name = text(t.name);
            if (!d_.blocks().find(name))
                d_.blocks().add(name, {});
            BlockReference& ref = c.addReference(t.at, name, t.xScale, t.yScale, t.zScale == 0.0 ? 1.0 : t.zScale,
                                                 t.rotation * kDegToRad);
            ref.setRotationDegrees(t.rotation);
            reference_ = &ref;
            return ref;
        });
    }

    void finishAttribute()
    {
        const TextLike& t = item_;
        if (!reference_ || t.common.paperSpace)
            return;
        guard([&] {
            reference_
                ->appendAttribute(text(t.name), textValue(t.text), t.at, t.height, t.rotation * kDegToRad,
                                  t.common.color)
                .setRotationDegrees(t.rotation);
            kept_ = true;
        });
    }

    void finishAttributeDefinition()
    {
        const TextLike& t = item_;
        if (!inPlan(t.common.normal, t.common.paperSpace))
            return;
        addWith(t.common, [&](EntityContainer& c) -> Entity& {
            AttributeDefinition& def =
                c.addAttribute(t.height, t.flags, text(t.prompt), t.at, text(t.name), textValue(t.text));
            def.setRotationDegrees(t.rotation);
            return def;
        });
    }

    void finishHatch()
    {
        HatchReader& h = *hatch_;
        h.finish();
        const Common& common = hatchCommon_;
        if (!inPlan(common.normal, common.paperSpace))
            return;
        if (h.splineLoops() > 0)
            lose(kSplineHatch);
        if (h.loops().empty()) {
            lose(kHatchWithoutBoundary);
            return;
        }
        if (h.patternCut() && !h.solid())
            pending_.insert(kPatternCut);
        addWith(common, [&](EntityContainer& c) -> Entity& {
            Hatch& hatch = c.addHatch(h.pattern().type, h.solid() ? "SOLID" : text(h.patternName()), false);
            // The file's pattern lines are already at its scale and angle: the
            // program's own, which would follow them, go first.
            hatch.setPattern({});
            if (std::isfinite(h.patternScale()) && h.patternScale() > 0.0)
                hatch.setPatternScale(h.patternScale());
            hatch.setPatternAngleDegrees(h.patternAngle());
            hatch.setPattern(h.pattern());
            // The paths' external flags tell the outer loops from the holes; where they
            // tell nothing (no loop flagged, or every loop flagged as older writers
            // did), the first loop is the outer one.
            const auto& external = h.externalFlags();
            const auto flagged = std::count(external.begin(), external.end(), true);
            const bool byFlags = flagged > 0 && flagged < static_cast<std::ptrdiff_t>(external.size());
            std::vector<HatchLoop> loops = h.takeLoops();
            for (std::size_t i = 0; i < loops.size(); ++i) {
                loops[i].outer = byFlags ? bool(external[i]) : i == 0;
                hatch.appendLoop(std::move(loops[i]));
            }
            return hatch;
        });
    }

    // ---------------------------------------------------------------- adding

    // Entities in another plane would land elsewhere than they are: left out, reported.
    bool inPlan(const double* normal, bool paperSpace)
    {
        if (skipping_ || paperSpace || isPlanNormal(normal))
            return true;
        lose(kOtherPlane);
        return false;
    }

    std::string text(const std::string& raw) const { return decodeName(raw, encoding_); }
    std::string textValue(const std::string& raw)
    {
        bool formattingDropped = false;
        std::string value = decodeTextValue(raw, encoding_, formattingDropped);
        if (formattingDropped)
            pending_.insert(kTextFormatting);
        return value;
    }

    // Counts one thing left out. A file cannot grow the report beyond a bound by
    // naming ever new kinds: past it, they count as one.
    void lose(const std::string& what, int count = 1)
    {
        if (count <= 0)
            return;
        auto& dropped = report_.dropped;
        if (const auto found = dropped.find(what); found != dropped.end())
            found->second += count;
        else if (dropped.size() < kMaxReportKinds)
            dropped.emplace(what, count);
        else
            dropped[kOtherKinds] += count;
    }

    template <class F>
    void guard(F&& f)
    {
        try {
            f();
        } catch (const DrawingError& e) {
            lose(std::string("μη έγκυρα στοιχεία (") + e.what() + ")");
        }
    }

    // Adds an entity of the library to the current block or the model space.
    template <class Make>
    void add(Make&& make)
    {
        Common common;
        common.layer = rawLayer_;
        common.color = attributes.getColor();
        common.paperSpace = attributes.isInPaperSpace();
        addWith(common, make);
    }

    template <class Make>
    void addWith(const Common& common, Make&& make)
    {
        if (skipping_)
            return;
        if (common.paperSpace) {
            lose(kPaperSpace);
            return;
        }
        guard([&] {
            EntityContainer& into = block_ ? static_cast<EntityContainer&>(*block_) : d_.modelSpace();
            // New entities take the active layer: it follows the entities' layers, so
            // that a layer is looked up once per change of layer, not once per entity.
            const std::string& layer = layerNamed(common.layer.empty() ? std::string("0") : common.layer);
            if (d_.activeLayer() != layer)
                d_.setActiveLayer(layer);
            Entity& e = make(into);
            if (e.layer() != layer)
                e.setLayer(layer);
            if (common.color >= 0 && common.color <= 256 && common.color != e.color())
                e.setColor(common.color);
            kept_ = true;
        });
    }

    // The layer of a name as the file writes it, made when it is new. Most entities
    // of a file share a few layers: each name is decoded and looked up once.
    const std::string& layerNamed(const std::string& raw)
    {
        auto known = layerNames_.find(raw);
        if (known == layerNames_.end())
            known = layerNames_.emplace(raw, d_.layers().add(text(raw)).name).first;
        return known->second;
    }

    Drawing& d_;
    LoadReport& report_;
    DL_Dxf dxf_;

    std::string section_;
    bool inEntities_ = false;  // in the section of entities or of blocks
    bool expectSectionName_ = false;
    bool sawSection_ = false;
    std::string word_;  // the current object's type
    std::string subclass_;  // the part of it being read (group 100)
    bool foreignPart_ = false;  // a part whose codes mean other things
    bool acadData_ = false;     // in extended data under the application name "ACAD"
    Route route_ = Route::Skip;
    Own own_ = Own::None;
    bool libraryBusy_ = false;  // the library holds an entity it has not ended yet

    TextEncoding encoding_;
    bool unreadable_ = false;  // a text decoded since the last object ended had U+FFFD put in
    std::string fileVersion_;  // $ACADVER
    std::string variable_;  // the header variable being read
    std::string lastVariable_;  // the variable of the last pair carried

    // What is carried, and the handles of the table entries for the references.
    static constexpr const char* kUnresolved = "#";  // the target of a reference before the end
    std::vector<CarriedRecord> variables_;
    std::map<std::string, std::size_t> variableIndex_;
    std::set<std::string> variablesWithHandles_;
    std::vector<CarriedRecord> entries_;
    NameMerges merges_;
    std::unordered_map<std::string, std::pair<std::string, std::string>> handleNames_;
    std::string activeLayer_;

    // The object being read.
    std::string rawLayer_ = "0";
    std::string rawText_;
    double rawAngle_ = 0.0;  // degrees
    TextLike item_;
    LayerRecord layer_;
    CarriedRecord entry_;       // a table entry that is carried
    std::string entryHandle_;   // the handle of a table entry
    bool entryNamed_ = false;   // its name was read
    bool inGroup_ = false;      // in a group of code 102
    BlockHeader blockHeader_;
    Common hatchCommon_;
    std::optional<HatchReader> hatch_;
    std::set<const char*> pending_;  // what it has that the drawing does not keep
    bool kept_ = false;              // it went into the drawing

    Block* block_ = nullptr;   // the block whose entities are being read
    bool skipping_ = false;    // in a block whose content is not kept
    bool lostBlock_ = false;   // ... and whose loss is reported
    BlockReference* reference_ = nullptr;  // the reference whose attributes follow

    std::unordered_map<std::string, std::string> layerNames_;  // by the names as written
};

// The lines of a DXF text: in memory, or read from a file a piece at a time, so that a
// file of hundreds of megabytes is never held whole (nor copied) while the drawing is
// built from it.
class LineSource {
public:
    explicit LineSource(std::string_view text) : data_(text.data()), end_(text.size()), total_(text.size()) {}
    LineSource(QIODevice& file, std::uint64_t size) : file_(&file), total_(size) {}

    // The next line without its line end (a "\n", with any "\r" before it); false at
    // the end of the text, or when the file cannot be read further (failed()). The
    // view holds until the next call.
    bool next(std::string_view& line)
    {
        for (;;) {
            const void* found = pos_ < end_ ? std::memchr(data_ + pos_, '\n', end_ - pos_) : nullptr;
            if (found) {
                const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
                line = take(stop);
                pos_ = stop + 1;
                return true;
            }
            if (!file_ || atEnd_) {
                if (pos_ >= end_)
                    return false;
                line = take(end_);
                pos_ = end_;
                return true;
            }
            readMore();
        }
    }
    bool next(std::string& line)
    {
        std::string_view view;
        if (!next(view))
            return false;
        line.assign(view);
        return true;
    }

    // How much of the text the lines given so far took, from 0 to 1.
    double shareConsumed() const
    {
        return total_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(passed_ + pos_) / static_cast<double>(total_));
    }
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t kPiece = 1 << 20;

    std::string_view take(std::size_t stop) const
    {
        while (stop > pos_ && data_[stop - 1] == '\r')
            --stop;
        return std::string_view(data_ + pos_, stop - pos_);
    }

    // Keeps the unread part of the buffer, at its front, and reads the next piece after
    // it; a line longer than the buffer doubles it.
    void readMore()
    {
        const std::size_t unread = end_ - pos_;
        if (buffer_.empty())
            buffer_.resize(kPiece);
        else if (pos_ > 0)
            std::memmove(buffer_.data(), buffer_.data() + pos_, unread);
        passed_ += pos_;
        pos_ = 0;
        end_ = unread;
        if (end_ == buffer_.size())
            buffer_.resize(2 * buffer_.size());
        const qint64 read = file_->read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
        if (read > 0)
            end_ += static_cast<std::size_t>(read);
        else
            atEnd_ = true;
        failed_ = read < 0;
        data_ = buffer_.data();
    }

    QIODevice* file_ = nullptr;
    std::vector<char> buffer_;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;  // where the next line starts, in data_
    std::size_t end_ = 0;  // the end of what data_ holds
    std::uint64_t passed_ = 0;  // bytes of the text before data_
    std::uint64_t total_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// A group code: a whole number, blanks around it allowed.
std::optional<int> groupCode(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    int code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (line.empty() || error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return code;
}

}  // namespace

namespace {

// How many pairs are read between two looks at the cancel flag and two reports of
// progress: a few milliseconds of reading at the most.
constexpr unsigned kPairsBetweenLooks = 4096;

bool readPairs(Drawing& drawing, LineSource& lines, const std::string& name, LoadReport& report,
               const ReadControl& control)
{
    DrawingReader reader(drawing, report);
    std::string_view codeLine;
    std::string value;
    bool sawEnd = false;
    unsigned untilLook = kPairsBetweenLooks;
    try {
        while (lines.next(codeLine)) {
            // Read before the next line takes the view's place.
            const auto code = groupCode(codeLine);
            if (!lines.next(value))
                break;
            if (!code) {
                report.error = "Το αρχείο δεν είναι αρχείο DXF ή είναι κατεστραμμένο: " + name;
                return false;
            }
            if (*code == 0 && value == "EOF") {
                sawEnd = true;
                break;
            }
            reader.pair(*code, value);
            if (--untilLook == 0) {
                untilLook = kPairsBetweenLooks;
                if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
                    report.cancelled = true;
                    report.error = "Η ανάγνωση του σχεδίου διακόπηκε: " + name;
                    break;
                }
                if (control.progress)
                    control.progress(lines.shareConsumed());
            }
        }
        if (lines.failed()) {
            report.error = "Το αρχείο δεν διαβάστηκε ως το τέλος του: " + name;
            return false;
        }
        if (report.cancelled) {
            drawing.blocks().checkDeferredNesting();
            return false;
        }
        reader.finish(sawEnd);
    } catch (const std::exception& e) {
        report.error = e.what();
        // What was read stays a drawing whose references can be walked.
        if (drawing.blocks().nestingChecksDeferred())
            drawing.blocks().checkDeferredNesting();
        return false;
    }
    if (!reader.sawSection()) {
        report.error = "Το αρχείο δεν είναι αρχείο DXF: " + name;
        return false;
    }
    drawing.setModified(false);
    if (control.progress)
        control.progress(1.0);
    return true;
}

}  // namespace

bool loadDrawing(Drawing& drawing, const std::string& path, LoadReport& report, const ReadControl& control)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        report.error = "Το αρχείο δεν ανοίγει: " + path + " (" + file.errorString().toStdString() + ")";
        return false;
    }
    LineSource lines(file, static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0)));
    const bool read = readPairs(drawing, lines, path, report, control);
    if (lines.failed())
        report.error += " (" + file.errorString().toStdString() + ")";
    return read;
}

bool readDrawing(Drawing& drawing, const std::string& content, const std::string& name, LoadReport& report,
                 const ReadControl& control)
{
    LineSource lines(content);
    return readPairs(drawing, lines, name, report, control);
}

std::vector<std::string> droppedLines(const LoadReport& report, std::size_t limit)
{
    // The largest losses first, so that a cut list still shows what matters most.
    std::vector<std::pair<std::string, int>> kinds(report.dropped.begin(), report.dropped.end());
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kinds.size() && i < limit; ++i)
        lines.push_back(kinds[i].first + ": " + std::to_string(kinds[i].second));
    if (kinds.size() > limit)
        lines.push_back("… και άλλα " + std::to_string(kinds.size() - limit) + " είδη");
    return lines;
}

std::string droppedSummary(const LoadReport& report)
{
    std::string text;
    for (const std::string& line : droppedLines(report))
        text += line + "\n";
    return text;
}

}  // namespace cad::dxf
