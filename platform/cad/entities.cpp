/*
 * Checks, changes, moves, turns and measures the entities of a drawing. Methods that can refuse a
 * value do so before writing it, then call Entity::changed(), which tells the container through
 * the entity's page; an entity that no page holds yet changes without telling anyone. Attributes
 * of a block reference have no page and report through the reference that owns them. A hatch
 * shares its data with snapshots, so its changes go through Hatch::edit(), which first makes a
 * copy when the data has been shared. Curved hatch edges rest on HatchCurve::pointAt(), used for
 * their boxes and for the points loopOutline() draws.
 */
#include "platform/cad/entities.h"

#include "platform/cad/drawing.h"

#include <QString>

namespace cad {

namespace {

bool isAscii(std::string_view s)
{
    // Read as unsigned char, because where plain char is signed a byte from 0x80 up would be
    // negative and pass the test. An empty text counts as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Only the difference between the two points matters: (5, 5) moved from (1, 0) to (4, 2) lands on
// (8, 7).
Point3 translated(const Point3& p, const Point3& from, const Point3& to)
{
    return {p.x + to.x - from.x, p.y + to.y - from.y, p.z + to.z - from.z};
}

// Called before any field is written, so a refused move leaves the entity where it was.
void requireMove(const Point3& from, const Point3& to)
{
    requireFinitePoint(from, "σημείο μετακίνησης");
    requireFinitePoint(to, "σημείο μετακίνησης");
}

// The angle is in radians; Hatch::rotate() converts it where its curves need degrees.
void requireRotation(const Point3& base, double angle)
{
    requireFinitePoint(base, "κέντρο περιστροφής");
    if (!std::isfinite(angle))
        throw DrawingError("Μη έγκυρη γωνία περιστροφής");
}

}  // namespace

// Two ASCII names are compared byte by byte without building strings; any other pair goes through
// Qt's Unicode case folding. foldedName() must fold by the same rules.
bool sameName(const std::string& a, const std::string& b)
{
    if (isAscii(a) && isAscii(b)) {
        // Lower-casing ASCII keeps the length, so names of different sizes cannot match.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
            if (lower(a[i]) != lower(b[i]))
                return false;
        }
        return true;
    }
    // A pair with one ASCII name comes here too, since a character outside ASCII can fold into it:
    // the Kelvin sign folds to a plain k.
    return QString::fromStdString(a).toCaseFolded() == QString::fromStdString(b).toCaseFolded();
}

// Names that sameName() matches give the same string here, so the result can serve as a lookup
// key. A change to the folding in one of the two has to be made in the other.
std::string foldedName(const std::string& name)
{
    if (!isAscii(name))
        return QString::fromStdString(name).toCaseFolded().toStdString();
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return folded;
}

// ---------------------------------------------------------------- Entity

std::string Entity::entityName() const
{
    switch (kind_) {
    case EntityKind::Point: return "AcDbPoint";
    case EntityKind::Line: return "AcDbLine";
    case EntityKind::Xline: return "AcDbXline";
    case EntityKind::Ray: return "AcDbRay";
    case EntityKind::Circle: return "AcDbCircle";
    case EntityKind::Text: return "AcDbText";
    case EntityKind::AttributeDefinition: return "AcDbAttributeDefinition";
    case EntityKind::BlockReference: return "AcDbBlockReference";
    case EntityKind::Hatch: return "AcDbHatch";
    }
    // The switch covers all nine kinds and has no default, which lets a compiler warn when a new
    // kind is left out. This line serves a value outside the enumerators.
    return {};
}

int Entity::entityType() const
{
    // Callers compare these numbers, and they do not follow the order of EntityKind, so a cast of
    // kind_ cannot replace the switch.
    switch (kind_) {
    case EntityKind::Point: return 22;
    case EntityKind::Line: return 19;
    case EntityKind::Xline: return 36;
    case EntityKind::Ray: return 27;
    case EntityKind::Circle: return 8;
    case EntityKind::Text: return 32;
    case EntityKind::AttributeDefinition: return 5;
    case EntityKind::BlockReference: return 7;
    case EntityKind::Hatch: return 17;
    }
    return 0;
}

// Two of the words differ from the kind's name: an attribute definition is ATTDEF and a block
// reference is INSERT.
std::string Entity::dxfName() const
{
    switch (kind_) {
    case EntityKind::Point: return "POINT";
    case EntityKind::Line: return "LINE";
    case EntityKind::Xline: return "XLINE";
    case EntityKind::Ray: return "RAY";
    case EntityKind::Circle: return "CIRCLE";
    case EntityKind::Text: return "TEXT";
    case EntityKind::AttributeDefinition: return "ATTDEF";
    case EntityKind::BlockReference: return "INSERT";
    case EntityKind::Hatch: return "HATCH";
    }
    return {};
}

// Null until a container has taken the entity in, so callers have to test the result. A newly
// constructed entity has no owner.
EntityContainer* Entity::owner() const
{
    return page_ ? page_->container : nullptr;
}

void Entity::setLayer(const std::string& name)
{
    if (EntityContainer* container = owner()) {
        // The layer's own name is stored rather than the caller's spelling of it. Without an owner
        // there is no layer table to ask, and the name is kept as given.
        const Layer& layer = container->drawing().layers().item(name);
        layer_ = layer.name;
    } else {
        layer_ = name;
    }
    changed();
}

void Entity::setColor(int color)
{
    // Both ends belong to the range: 0 stands for the block's colour and 256 for the layer's. -1
    // and 257 are refused.
    if (color < 0 || color > 256)
        throw DrawingError("Μη έγκυρος αριθμός χρώματος: " + std::to_string(color));
    color_ = color;
    changed();
}

void Entity::Delete()
{
    // Asked before erase(), so that if the drawing refuses the member by throwing, the entity
    // stays undeleted.
    if (EntityContainer* container = owner())
        container->drawing().requireNewerMember("Delete");
    erase();
}

// Marks the entity and frees nothing itself. A second call throws, so the container is told of an
// erasure once.
void Entity::erase()
{
    if (erased_)
        throw DrawingError("Το στοιχείο έχει ήδη διαγραφεί");
    // Set before the container is told, so that it already finds the entity erased. Nothing of the
    // entity is read after that call.
    erased_ = true;
    if (page_)
        page_->container->entityErased(*this);
}

// Called after the new value is written, so that the container finds the entity in its new state.
// It is handed the page, not the entity.
void Entity::changed()
{
    if (page_)
        page_->container->entityChanged(*page_);
}

// ---------------------------------------------------------------- Point

PointEntity::PointEntity(const Point3& at) : Entity(EntityKind::Point), at_(at)
{
    // A throw from a constructor leaves no object behind, so a point with infinite or NaN
    // coordinates does not come into being.
    requireFinitePoint(at, "σημείο");
}

void PointEntity::setCoordinates(const Point3& at)
{
    requireFinitePoint(at, "σημείο");
    at_ = at;
    changed();
}

Extents PointEntity::extents() const
{
    Extents e;
    e.add(at_.x, at_.y);
    return e;
}

void PointEntity::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    // Going through the setter checks the result as well: two finite points can lie so far apart
    // that the sum overflows.
    setCoordinates(translated(at_, from, to));
}

void PointEntity::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    setCoordinates(rotatedAbout(at_, base, angle));
}

// ---------------------------------------------------------------- Line

LineEntity::LineEntity(const Point3& start, const Point3& end) : Entity(EntityKind::Line), start_(start), end_(end)
{
    requireFinitePoint(start, "αρχή γραμμής");
    requireFinitePoint(end, "τέλος γραμμής");
}

void LineEntity::setStartPoint(const Point3& p)
{
    requireFinitePoint(p, "αρχή γραμμής");
    start_ = p;
    changed();
}

void LineEntity::setEndPoint(const Point3& p)
{
    requireFinitePoint(p, "τέλος γραμμής");
    end_ = p;
    changed();
}

double LineEntity::length() const
{
    // Measured in the XY plane: from (0, 0, 0) to (3, 4, 12) the length is 5. hypot also avoids
    // the overflow that squaring large differences could cause.
    return std::hypot(end_.x - start_.x, end_.y - start_.y);
}

Extents LineEntity::extents() const
{
    Extents e;
    e.add(start_.x, start_.y);
    e.add(end_.x, end_.y);
    return e;
}

void LineEntity::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    // The fields are written directly, not through the setters, so that the container hears of one
    // change and not of a line with one end moved.
    start_ = translated(start_, from, to);
    end_ = translated(end_, from, to);
    changed();
}

void LineEntity::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    start_ = rotatedAbout(start_, base, angle);
    end_ = rotatedAbout(end_, base, angle);
    changed();
}

// ---------------------------------------------------------------- Xline / Ray

XlineEntity::XlineEntity(EntityKind kind, const Point3& base, const Point3& through) : Entity(kind), base_(base)
{
    requireFinitePoint(base, "σημείο βοηθητικής γραμμής");
    requireFinitePoint(through, "σημείο βοηθητικής γραμμής");
    const double dx = through.x - base.x;
    const double dy = through.y - base.y;
    const double length = std::hypot(dx, dy);
    // A zero length would make the division below give NaN, and points very far apart can give an
    // infinite one. Z plays no part, so two points that differ in Z alone count as the same.
    if (!std::isfinite(length) || length == 0.0)
        throw DrawingError("Τα δύο σημεία της βοηθητικής γραμμής συμπίπτουν");
    // Base (1, 1) and through (4, 5) are 5 apart, which gives the direction (0.6, 0.8, 0).
    direction_ = {dx / length, dy / length, 0.0};
}

Point3 XlineEntity::secondPoint() const
{
    return {base_.x + direction_.x, base_.y + direction_.y, base_.z};
}

// The line itself has no end, so its base point stands for it; otherwise one construction line
// would make the box of a whole drawing infinite.
Extents XlineEntity::extents() const
{
    Extents e;
    e.add(base_.x, base_.y);
    return e;
}

void XlineEntity::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    base_ = translated(base_, from, to);
    changed();
}

void XlineEntity::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    base_ = rotatedAbout(base_, base, angle);
    // The direction is a vector, so it turns about the origin. Turned about the base point it
    // would be shifted too and lose its unit length.
    direction_ = rotatedAbout(direction_, {}, angle);
    changed();
}

// ---------------------------------------------------------------- Circle

CircleEntity::CircleEntity(const Point3& centre, double radius)
    : Entity(EntityKind::Circle), centre_(centre), radius_(radius)
{
    requireFinitePoint(centre, "κέντρο κύκλου");
    requirePositive(radius, "ακτίνα κύκλου");
}

void CircleEntity::setCenter(const Point3& p)
{
    requireFinitePoint(p, "κέντρο κύκλου");
    centre_ = p;
    changed();
}

void CircleEntity::setRadius(double r)
{
    // A hatch outline can be made from a circle, and HatchCurve::hasShape() refuses a radius that
    // is not positive.
    requirePositive(r, "ακτίνα κύκλου");
    radius_ = r;
    changed();
}

Extents CircleEntity::extents() const
{
    Extents e;
    // Two opposite corners are enough: centre (10, 5) and radius 2 give (8, 3) and (12, 7).
    e.add(centre_.x - radius_, centre_.y - radius_);
    e.add(centre_.x + radius_, centre_.y + radius_);
    return e;
}

void CircleEntity::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    setCenter(translated(centre_, from, to));
}

void CircleEntity::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    setCenter(rotatedAbout(centre_, base, angle));
}

// ---------------------------------------------------------------- Text

TextEntity::TextEntity(const std::string& text, const Point3& insertion, double height)
    : TextEntity(EntityKind::Text, text, insertion, height)
{
}

// Attribute definitions are built through this constructor with a kind of their own. The alignment
// point starts at the insertion point, so a text whose alignment is changed before that point is
// set keeps its place.
TextEntity::TextEntity(EntityKind kind, const std::string& text, const Point3& insertion, double height)
    : Entity(kind), text_(text), insertion_(insertion), alignmentPoint_(insertion), height_(height)
{
    requireFinitePoint(insertion, "σημείο κειμένου");
    requirePositive(height, "ύψος κειμένου");
}

void TextEntity::setTextString(const std::string& text)
{
    text_ = text;
    changed();
}

void TextEntity::setInsertionPoint(const Point3& p)
{
    requireFinitePoint(p, "σημείο κειμένου");
    insertion_ = p;
    // While the text is left-aligned the alignment point follows, ready for a later change of
    // alignment. With any other alignment the text is placed by its alignment point, so this
    // setter does not shift its box.
    if (alignment_ == kAlignLeft)
        alignmentPoint_ = p;
    changed();
}

void TextEntity::setHeight(double h)
{
    requirePositive(h, "ύψος κειμένου");
    height_ = h;
    changed();
}

void TextEntity::setRotation(double radians)
{
    if (!std::isfinite(radians))
        throw DrawingError("Μη έγκυρη γωνία κειμένου");
    rotation_ = Angle::fromRadians(radians);
    changed();
}

void TextEntity::setRotationDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        throw DrawingError("Μη έγκυρη γωνία κειμένου");
    // The degrees go to Angle as given, without a conversion to radians here that could cost
    // digits.
    rotation_ = Angle::fromDegrees(degrees);
    changed();
}

void TextEntity::setAlignment(int alignment)
{
    // Only an owned text has a drawing to ask whether the newer member may be used. The check of
    // the number and the notice of the change are left to setHorizontalAlignment().
    if (owner())
        owner()->drawing().requireNewerMember("Alignment");
    setHorizontalAlignment(alignment);
}

void TextEntity::setHorizontalAlignment(int alignment)
{
    // The accepted numbers have a gap: 3 is refused although 4 is valid, so a plain range test
    // would not do.
    if (alignment != kAlignLeft && alignment != kAlignCenter && alignment != kAlignRight &&
        alignment != kAlignMiddle)
        throw DrawingError("Μη έγκυρη στοίχιση κειμένου: " + std::to_string(alignment));
    alignment_ = alignment;
    changed();
}

// On a left-aligned text a later setInsertionPoint() overwrites this point. Set the insertion
// point first, then this one.
void TextEntity::setTextAlignmentPoint(const Point3& p)
{
    requireFinitePoint(p, "σημείο στοίχισης κειμένου");
    alignmentPoint_ = p;
    changed();
}

namespace {

// The length of a text in UTF-16 code units, as a QString of it has: a plain ASCII text
// (most codes and heights of points) is measured without being converted.
std::size_t utf16Length(std::string_view text)
{
    // Counting bytes would make Greek texts too wide: Ω5 is three bytes in UTF-8 but two UTF-16
    // units.
    return isAscii(text) ? text.size()
                         : static_cast<std::size_t>(
                               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size());
}

}  // namespace

TextBox TextBox::of(std::string_view text, const Point3& anchor, double height, double rotation, int alignment)
{
    TextBox box;
    box.anchor = anchor;
    // Three characters of height 2.5 give 0.8 * 2.5 * 3 = 6. The box then starts at 0 when
    // left-aligned, at -3 when centred or middle, and at -6 when right-aligned.
    box.width = 0.8 * height * static_cast<double>(utf16Length(text));
    if (alignment == kAlignCenter || alignment == kAlignMiddle)
        box.left = -box.width / 2;
    else if (alignment == kAlignRight)
        box.left = -box.width;
    box.height = height;
    box.rotation = rotation;
    return box;
}

Extents TextBox::extents() const
{
    Extents e;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // The four corners are turned about the anchor, u running along the baseline and v up from it.
    // At 90 degrees the corner u = 6, v = 2 lands 2 to the left of the anchor and 6 above it.
    for (double u : {left, left + width})
        for (double v : {0.0, height})
            e.add(anchor.x + u * c - v * s, anchor.y + u * s + v * c);
    return e;
}

double TextBox::distanceTo(const Point3& p) const
{
    // The point in the text's own axes: along the baseline and up from it.
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double dx = p.x - anchor.x, dy = p.y - anchor.y;
    const double u = dx * c + dy * s;
    const double v = -dx * s + dy * c;
    // How far the point lies outside the box along each axis, 0 between its two sides. For a box
    // from 0 to 6 along the baseline and 2 high, the point u = 9, v = 6 is 3 and 4 outside, so its
    // distance is 5.
    const double outU = std::max({left - u, 0.0, u - (left + width)});
    const double outV = std::max({-v, 0.0, v - height});
    return std::hypot(outU, outV);
}

Extents TextEntity::extents() const
{
    // Built from anchor() and not from the insertion point, which does not place a centred or
    // right-aligned text.
    return TextBox::of(text_, anchor(), height_, rotation_.radians(), alignment_).extents();
}

void TextEntity::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    // Both points move whichever one places the text, so a later change of alignment does not
    // bring back an old position.
    insertion_ = translated(insertion_, from, to);
    alignmentPoint_ = translated(alignmentPoint_, from, to);
    changed();
}

void TextEntity::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    insertion_ = rotatedAbout(insertion_, base, angle);
    alignmentPoint_ = rotatedAbout(alignmentPoint_, base, angle);
    // Without this the text would travel round the base point but still read in its old direction.
    rotation_ = rotation_.turnedBy(angle);
    changed();
}

// ---------------------------------------------------------------- Attribute definition

AttributeDefinition::AttributeDefinition(double height, int mode, const std::string& prompt,
                                         const Point3& insertion, const std::string& tag, const std::string& value)
    : TextEntity(EntityKind::AttributeDefinition, value, insertion, height), tag_(tag), prompt_(prompt), mode_(mode)
{
    // The base class is built first, with the default value as its text, so a bad insertion point
    // or height is reported before a bad tag. AttributeReference::setTagString() applies the same
    // rule to tags.
    if (tag.empty() || tag.find(' ') != std::string::npos)
        throw DrawingError("Μη έγκυρο όνομα χαρακτηριστικού: '" + tag + "'");
    if (mode < 0 || mode > 15)
        throw DrawingError("Μη έγκυρος τρόπος χαρακτηριστικού: " + std::to_string(mode));
}

// ---------------------------------------------------------------- Attributes of references

AttributeReference::AttributeReference(BlockReference* owner, std::string tag, std::string text, const Point3& at,
                                       double height, double rotation, int color)
    : owner_(owner), tag_(std::move(tag)), text_(std::move(text)), at_(at), height_(height),
      rotation_(Angle::fromRadians(rotation)), color_(color)
{
}

// An attribute stores no alignment, so its box starts at its insertion point.
TextBox AttributeReference::box() const
{
    return TextBox::of(text_, at_, height_, rotation_.radians(), kAlignLeft);
}

void AttributeReference::setRotationDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        throw DrawingError("Μη έγκυρη γωνία χαρακτηριστικού");
    rotation_ = Angle::fromDegrees(degrees);
    // The attribute has no page to report to, so the owning reference reports for it. The owner
    // pointer therefore has to be valid whenever a setter is called.
    owner_->attributeChanged();
}

void AttributeReference::setTagString(const std::string& tag)
{
    if (tag.empty() || tag.find(' ') != std::string::npos)
        throw DrawingError("Μη έγκυρο όνομα χαρακτηριστικού: '" + tag + "'");
    tag_ = tag;
    owner_->attributeChanged();
}

void AttributeReference::setTextString(const std::string& text)
{
    text_ = text;
    owner_->attributeChanged();
}

// ---------------------------------------------------------------- Block reference

BlockReference::BlockReference(std::string name, const Point3& insertion, double xScale, double yScale,
                               double zScale, double rotation)
    : Entity(EntityKind::BlockReference), name_(std::move(name)), insertion_(insertion), xScale_(xScale),
      yScale_(yScale), zScale_(zScale), rotation_(Angle::fromRadians(rotation))
{
    requireFinitePoint(insertion, "σημείο εισαγωγής");
    // Zero would flatten the block, so it is refused. Negative scales are accepted and mirror the
    // block.
    for (double scale : {xScale, yScale, zScale})
        if (!std::isfinite(scale) || scale == 0.0)
            throw DrawingError("Μη έγκυρη κλίμακα εισαγωγής block");
    if (!std::isfinite(rotation))
        throw DrawingError("Μη έγκυρη γωνία εισαγωγής block");
}

void BlockReference::setRotationDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        throw DrawingError("Μη έγκυρη γωνία εισαγωγής block");
    rotation_ = Angle::fromDegrees(degrees);
    changed();
}

// The reference keeps ownership, so the pointers last no longer than it does. An attribute
// appended later is missing from a list taken before.
std::vector<AttributeReference*> BlockReference::getAttributes() const
{
    std::vector<AttributeReference*> list;
    list.reserve(attributes_.size());
    for (const auto& a : attributes_)
        list.push_back(a.get());
    return list;
}

AttributeReference& BlockReference::appendAttribute(std::string tag, std::string text, const Point3& at,
                                                    double height, double rotation, int color)
{
    // Checked before the attribute is made, so a refused call leaves the list as it was.
    requireFinitePoint(at, "σημείο χαρακτηριστικού");
    requirePositive(height, "ύψος χαρακτηριστικού");
    // Every attribute has its own allocation, so the returned reference and earlier pointers
    // survive the growth of the vector. The back pointer stays right because entities cannot be
    // copied.
    attributes_.push_back(std::make_unique<AttributeReference>(this, std::move(tag), std::move(text), at, height,
                                                               rotation, color));
    changed();
    return *attributes_.back();
}

// Works out the whole placement on each call. For many points of one block, call placement() once
// and apply that.
Point3 BlockReference::toDrawing(const Point3& inBlock, const Point3& blockBase) const
{
    return placement(blockBase).apply(inBlock);
}

// Scales first, then turns, then shifts so that the block's base point lands on the insertion
// point. With base (1, 0), both scales 2, a turn of 90 degrees and insertion (10, 10): a = 0, b =
// 2, c = -2, d = 0, e = 10 and f = 8. The base goes to (10, 2 + 8) = (10, 10), and the block's
// point (2, 0) to (10, 12).
Placement BlockReference::placement(const Point3& blockBase) const
{
    const double c = std::cos(rotation_.radians());
    const double s = std::sin(rotation_.radians());
    Placement p;
    p.a = xScale_ * c;
    p.b = xScale_ * s;
    p.c = -yScale_ * s;
    p.d = yScale_ * c;
    p.e = insertion_.x - p.a * blockBase.x - p.c * blockBase.y;
    p.f = insertion_.y - p.b * blockBase.x - p.d * blockBase.y;
    p.zScale = zScale_;
    // The same idea for height, which the turn does not touch: the base point's Z lands on the Z
    // of the insertion point.
    p.zOffset = insertion_.z - zScale_ * blockBase.z;
    return p;
}

Extents BlockReference::extents() const
{
    Extents e = ownExtents();
    if (const std::optional<Extents> placed = placedContent())
        e.add(*placed);
    return e;
}

std::optional<Extents> BlockReference::placedContent() const
{
    EntityContainer* container = owner();
    // The block is looked up by name each time and no pointer is kept, so the reference follows
    // whatever block now bears the name. A reference without an owner is treated as one whose
    // block is missing.
    return placedContent(container ? container->drawing().blocks().find(name_) : nullptr);
}

std::optional<Extents> BlockReference::placedContent(const Block* block) const
{
    if (!block)
        return Extents{};
    // The box of the block is placed, not its entities one by one, so for a turned reference the
    // result can be larger than the content.
    return placement(block->origin()).applyWithinRange(block->contentExtents());
}

Extents BlockReference::ownExtents() const
{
    Extents e;
    // Keeps the box from being empty when there are no attributes and the block is empty or
    // missing.
    e.add(insertion_.x, insertion_.y);
    for (const auto& a : attributes_)
        e.add(a->box().extents());
    return e;
}

void BlockReference::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    insertion_ = translated(insertion_, from, to);
    // Attributes are kept in drawing coordinates, not relative to the block, so they have to be
    // carried along. Their fields are written directly to give one notice for the whole move.
    for (auto& a : attributes_)
        a->at_ = translated(a->at_, from, to);
    changed();
}

void BlockReference::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    insertion_ = rotatedAbout(insertion_, base, angle);
    rotation_ = rotation_.turnedBy(angle);
    for (auto& a : attributes_) {
        a->at_ = rotatedAbout(a->at_, base, angle);
        // An attribute's angle is its own and does not include the reference's, so it needs the
        // same turn.
        a->rotation_ = a->rotation_.turnedBy(angle);
    }
    changed();
}

// ---------------------------------------------------------------- Hatch

Hatch::Hatch(int patternType, std::string patternName, bool associative)
    : Entity(EntityKind::Hatch), data_(std::make_shared<HatchData>())
{
    if (patternType < 0 || patternType > 2)
        throw DrawingError("Μη έγκυρος τύπος διαγράμμισης: " + std::to_string(patternType));
    if (patternName.empty())
        throw DrawingError("Η διαγράμμιση χρειάζεται όνομα μοτίβου");
    data_->patternType = patternType;
    // Has to come before the next line, which moves the name away and would leave nothing reliable
    // to look up.
    data_->pattern = ownPattern(patternName);
    data_->patternName = std::move(patternName);
    data_->associative = associative;
}

std::shared_ptr<const HatchData> Hatch::share() const
{
    // Mutable, since sharing changes nothing a reader of the hatch can see. The hatch does not
    // learn when a snapshot lets go, so the next change makes a copy even if the snapshot is
    // already gone.
    shared_ = true;
    return data_;
}

// Callers work out and check new values from data_ before they call this, so a refused change
// neither copies nor alters anything. References into the old data, such as one from loops(), do
// not follow the hatch to its copy.
HatchData& Hatch::edit()
{
    // What a snapshot holds never changes: the hatch goes on with a copy of its own.
    if (shared_) {
        data_ = std::make_shared<HatchData>(*data_);
        // The copy belongs to the hatch alone, so further changes are made in place until the next
        // share().
        shared_ = false;
    }
    return *data_;
}

namespace {

// A pattern whose lines a change took past the range of doubles is refused, the hatch
// left as it was.
HatchPattern requireFinitePattern(HatchPattern pattern, const char* what)
{
    if (!pattern.isFinite())
        throw DrawingError(std::string("Μη έγκυρες γραμμές μοτίβου διαγράμμισης: ") + what);
    return pattern;
}

}  // namespace

void Hatch::setPatternScale(double scale)
{
    requirePositive(scale, "κλίμακα διαγράμμισης");
    // The stored lines are already at the present scale, so only the ratio is applied: from 2 to 5
    // they grow by 2.5. The divisor is not zero, because patternScale starts at 1 and is set here
    // after the check.
    HatchPattern pattern = requireFinitePattern(data_->pattern.scaled(scale / data_->patternScale), "κλίμακα");
    HatchData& data = edit();
    data.pattern = std::move(pattern);
    data.patternScale = scale;
    changed();
}

void Hatch::setPatternAngle(double radians)
{
    if (!std::isfinite(radians))
        throw DrawingError("Μη έγκυρη γωνία διαγράμμισης");
    turnPatternTo(Angle::fromRadians(radians));
}

void Hatch::setPatternAngleDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        throw DrawingError("Μη έγκυρη γωνία διαγράμμισης");
    turnPatternTo(Angle::fromDegrees(degrees));
}

// Both angle setters end here. The stored lines already stand at the present angle, so they turn
// by the difference: from 30 to 45 degrees by 15.
void Hatch::turnPatternTo(Angle angle)
{
    // The definition lines turn with the angle, so that they stay what the file meant.
    HatchPattern pattern =
        requireFinitePattern(data_->pattern.turned(angle.radians() - data_->patternAngle.radians()), "γωνία");
    HatchData& data = edit();
    data.pattern = std::move(pattern);
    data.patternAngle = angle;
    changed();
}

// Leaves the recorded scale and angle alone and takes the lines as already matching them. Set
// scale and angle before this call; set afterwards, they would scale and turn the given lines
// again.
void Hatch::setPattern(HatchPattern pattern)
{
    if (pattern.style < 0 || pattern.style > 2 || pattern.type < 0 || pattern.type > 2 ||
        pattern.lines.size() > kMaxPatternLines ||
        std::any_of(pattern.lines.begin(), pattern.lines.end(),
                    [](const HatchPatternLine& line) { return line.dashes.size() > kMaxPatternDashes; }))
        throw DrawingError("Μη έγκυρο μοτίβο διαγράμμισης");
    // Since C++17 the right side of an assignment is evaluated first, so a pattern that is not
    // finite throws before edit() makes a copy.
    edit().pattern = requireFinitePattern(std::move(pattern), "αριθμοί");
    changed();
}

namespace {

bool samePlace(const Point3& a, const Point3& b)
{
    // The tolerance grows with the coordinates, as the rounding of doubles does: 1e-9 near the
    // origin, 0.0005 at 500000. Z is not compared.
    const double tolerance = 1e-9 * std::max({1.0, std::abs(a.x), std::abs(a.y)});
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Joins lines end to end into a closed polygon; a single circle becomes one curved
// edge, a whole turn from its point at 0°.
Hatch::Loop loopFromOutline(const std::vector<Entity*>& outline, bool outer)
{
    Hatch::Loop loop;
    loop.outer = outer;
    if (outline.size() == 1 && outline[0] && outline[0]->kind() == EntityKind::Circle) {
        const auto& circle = static_cast<const CircleEntity&>(*outline[0]);
        HatchCurve turn;
        turn.centre = {circle.center().x, circle.center().y, 0.0};
        turn.majorX = circle.radius();
        turn.start = 0.0;
        turn.end = 360.0;
        // The one vertex is both start and end of the edge: centre (10, 5) and radius 2 give (12,
        // 5). The curve's from is left at 0, which is this vertex.
        loop.vertices.push_back(turn.startPoint());
        loop.curves.push_back(turn);
        return loop;
    }
    std::vector<const LineEntity*> lines;
    for (Entity* e : outline) {
        // Tested before the cast below, which is valid for lines only.
        if (!e || e->isErased() || e->kind() != EntityKind::Line)
            throw DrawingError("Το περίγραμμα διαγράμμισης δέχεται μόνο γραμμές ή έναν κύκλο");
        lines.push_back(static_cast<const LineEntity*>(e));
    }
    if (lines.size() < 3)
        throw DrawingError("Το περίγραμμα διαγράμμισης χρειάζεται τουλάχιστον τρεις γραμμές");
    // Walk from the first line, taking each time the unused line that starts or ends
    // where the walk stands.
    std::vector<bool> used(lines.size(), false);
    // The first line sets the direction of the walk; the others may come in any order and either
    // way round. With lines AB, CB and CA the walk starts at A and stands at B, takes CB backwards
    // to C, then CA to A, and the vertices are A, B, C.
    used[0] = true;
    loop.vertices.push_back(lines[0]->startPoint());
    Point3 at = lines[0]->endPoint();
    for (std::size_t step = 1; step < lines.size(); ++step) {
        bool found = false;
        for (std::size_t i = 0; i < lines.size() && !found; ++i) {
            if (used[i])
                continue;
            if (samePlace(lines[i]->startPoint(), at)) {
                // The point where the walk stands becomes the vertex, so ends that differ within
                // the tolerance are joined into one.
                loop.vertices.push_back(at);
                at = lines[i]->endPoint();
                found = used[i] = true;
            } else if (samePlace(lines[i]->endPoint(), at)) {
                loop.vertices.push_back(at);
                at = lines[i]->startPoint();
                found = used[i] = true;
            }
        }
        if (!found)
            throw DrawingError("Το περίγραμμα διαγράμμισης δεν είναι συνεχές");
    }
    // The closing point is compared but not stored, because a loop's last edge ends at its first
    // vertex by definition.
    if (!samePlace(at, loop.vertices.front()))
        throw DrawingError("Το περίγραμμα διαγράμμισης δεν είναι κλειστό");
    return loop;
}

}  // namespace

void Hatch::appendOuterLoop(const std::vector<Entity*>& outline)
{
    appendLoop(loopFromOutline(outline, true));
}

void Hatch::appendInnerLoop(const std::vector<Entity*>& outline)
{
    if (loops().empty())
        throw DrawingError("Η διαγράμμιση χρειάζεται πρώτα εξωτερικό περίγραμμα");
    appendLoop(loopFromOutline(outline, false));
}

void Hatch::appendLoop(Loop loop)
{
    // Straight edges need three vertices to enclose anything. A loop with a curve may have fewer:
    // a circle has one.
    if (loop.vertices.empty() || (loop.vertices.size() < 3 && loop.curves.empty()))
        throw DrawingError("Ένα περίγραμμα διαγράμμισης χρειάζεται τουλάχιστον τρεις κορυφές");
    for (const auto& v : loop.vertices)
        requireFinitePoint(v, "κορυφή διαγράμμισης");
    for (std::size_t i = 0; i < loop.curves.size(); ++i) {
        const HatchCurve& c = loop.curves[i];
        requireFinitePoint(c.centre, "κέντρο τόξου διαγράμμισης");
        // The vertex numbers have to rise strictly, since loopOutline() walks the curves once
        // beside the vertices: 0, 2 passes, while 2, 2 and 2, 1 are refused. hasShape() keeps the
        // radius that pointAt() divides by above zero. A circular edge needs the ratio 1 because
        // rotate() turns its angles and not its axis.
        if (c.from >= loop.vertices.size() || (i > 0 && c.from <= loop.curves[i - 1].from) || !c.hasShape() ||
            (c.circular && c.ratio != 1.0))
            throw DrawingError("Μη έγκυρο τόξο περιγράμματος διαγράμμισης");
    }
    edit().loops.push_back(std::move(loop));
    changed();
}

// Computes nothing: it checks that the first loop is an outer one and reports a change.
void Hatch::evaluate()
{
    if (loops().empty() || !loops().front().outer)
        throw DrawingError("Η διαγράμμιση δεν έχει εξωτερικό περίγραμμα");
    changed();
}

Extents Hatch::extents() const
{
    Extents e;
    for (const auto& loop : loops()) {
        for (const auto& v : loop.vertices)
            e.add(v.x, v.y);
        // A curved edge can bulge past the vertices at its ends, so its own box is added.
        for (const auto& c : loop.curves)
            e.add(c.extents());
    }
    return e;
}

void Hatch::move(const Point3& from, const Point3& to)
{
    requireMove(from, to);
    // The pattern's lines move with the boundary, so that they keep their place inside it. The
    // result is checked before edit(), so a refusal leaves the hatch whole.
    HatchPattern pattern = requireFinitePattern(data_->pattern.moved(to.x - from.x, to.y - from.y), "μετακίνηση");
    HatchData& data = edit();
    data.pattern = std::move(pattern);
    for (auto& loop : data.loops) {
        for (auto& v : loop.vertices)
            v = translated(v, from, to);
        // Moving the centre is enough: the major axis is measured from it and the angles from the
        // axis.
        for (auto& c : loop.curves)
            c.centre = translated(c.centre, from, to);
    }
    changed();
}

void Hatch::rotate(const Point3& base, double angle)
{
    requireRotation(base, angle);
    HatchPattern pattern = requireFinitePattern(data_->pattern.turned(angle, base.x, base.y), "περιστροφή");
    HatchData& data = edit();
    data.pattern = std::move(pattern);
    for (auto& loop : data.loops) {
        for (auto& v : loop.vertices)
            v = rotatedAbout(v, base, angle);
        for (auto& c : loop.curves) {
            c.centre = rotatedAbout(c.centre, base, angle);
            if (c.circular) {
                // A circle's arc keeps its axis along X and turns its angles; those of a
                // clockwise edge are mirrored.
                const double turn = (c.ccw ? angle : -angle) * (180.0 / M_PI);
                // A clockwise edge starting at 30 degrees lies at -30 on the circle. Turned by 90
                // it should lie at 60, and 30 - 90 = -60, which pointAt() negates, gives that.
                c.start += turn;
                c.end += turn;
                // Repeated turns would let the angles grow without end. Both are changed before
                // this, so that they are reduced as a pair.
                c.bringAnglesNearZero();
            } else {
                // The axis is a vector, so it turns about the origin. The angles are measured from
                // it and stay as they are.
                const Point3 axis = rotatedAbout({c.majorX, c.majorY, 0.0}, {}, angle);
                c.majorX = axis.x;
                c.majorY = axis.y;
            }
        }
    }
    // The lines were already turned above, so the angle is recorded directly; turnPatternTo()
    // would turn them a second time.
    data.patternAngle = data.patternAngle.turnedBy(angle);
    changed();
}

// ---------------------------------------------------------------- Hatch curves

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;
// The most chords one curved edge is drawn with, however large it shows.
constexpr double kMaxChordsPerCurve = 4096.0;

// Where `degrees` lies past `start` on the run, in [0, 360).
double offsetOnRun(double degrees, double start)
{
    // fmod keeps the sign of the difference, hence the step below: 10 degrees on a run from 350
    // gives -340, then 20.
    double offset = std::fmod(degrees - start, 360.0);
    if (offset < 0.0)
        offset += 360.0;
    return offset;
}

}  // namespace

void HatchCurve::bringAnglesNearZero()
{
    constexpr double kKeptAngle = 720.0;
    if (std::abs(start) < kKeptAngle && std::abs(end) < kKeptAngle)
        return;
    // Angles that differ by whole turns stay a whole turn apart.
    const bool differ = start != end;
    // A run from 810 to 1170 comes down to 90 and 90. As the two differed, the end becomes 450,
    // and the run still reads as a whole turn.
    start = std::fmod(start, 360.0);
    const double reducedEnd = std::fmod(end, 360.0);
    end = reducedEnd == start && differ ? start + 360.0 : reducedEnd;
}

bool HatchCurve::hasShape() const
{
    const double length = radius();
    // Comparisons with NaN are false, so a ratio that is NaN fails here without a test of its own.
    return isFinitePoint(centre) && std::isfinite(length) && length > 0.0 && ratio > 0.0 && ratio <= 1.0 &&
           std::isfinite(start) && std::isfinite(end);
}

// Needs a radius above zero, which hasShape() checks. u runs along the major axis and v along the
// minor one, and both are then turned to the axis's direction. With the major axis (0, 2), ratio
// 0.5 and 90 degrees counter-clockwise, u = 0 and v = 1, which gives the point 1 to the left of
// the centre.
Point3 HatchCurve::pointAt(double degrees) const
{
    const double angle = (ccw ? degrees : -degrees) * kRadiansPerDegree;
    const double length = radius();
    const double u = length * std::cos(angle);
    const double v = length * ratio * std::sin(angle);
    const double c = majorX / length;
    const double s = majorY / length;
    return {centre.x + u * c - v * s, centre.y + u * s + v * c, centre.z};
}

double HatchCurve::sweep() const
{
    // By remainder, so that angles of any size cost the same.
    double run = std::fmod(std::fmod(end, 360.0) - std::fmod(start, 360.0), 360.0);
    // From 350 to 10 the remainder is -340, so the run is 20. From 0 to 360, or 90 to 450, it is
    // 0, which counts as a whole turn.
    if (run <= 0.0)
        run += 360.0;
    return run;
}

Extents HatchCurve::extents() const
{
    Extents box;
    const Point3 a = startPoint();
    const Point3 b = pointAt(start + sweep());
    box.add(a.x, a.y);
    box.add(b.x, b.y);
    // The angles on the ellipse where X or Y is largest or smallest, and their
    // opposites: those the run passes count too.
    const double length = radius();
    const double c = majorX / length;
    const double s = majorY / length;
    // These are the zeros of the derivatives of X and of Y in pointAt(). For a circle with its
    // axis along X they are 0 and 90 degrees, with the opposites 180 and 270.
    for (const double extreme : {std::atan2(-ratio * s, c), std::atan2(ratio * c, s)})
        for (const double angle : {extreme, extreme + M_PI}) {
            // pointAt() negates the degrees of a clockwise edge, so they are negated here to reach
            // the same point.
            const double degrees = (ccw ? angle : -angle) / kRadiansPerDegree;
            // On a run from 45 to 135 degrees the top at 90 lies 45 past the start and counts; the
            // point at 0 lies 315 past it, beyond the run of 90, and does not.
            if (offsetOnRun(degrees, start) <= sweep()) {
                const Point3 p = pointAt(degrees);
                box.add(p.x, p.y);
            }
        }
    return box;
}

std::vector<Point3> loopOutline(const HatchLoop& loop, double tolerance, std::size_t maxPoints)
{
    // Chords per curved edge: a chord of a circle of radius r over the angle a stands
    // r (1 - cos(a / 2)) off it, at most the tolerance.
    std::vector<double> chords(loop.curves.size(), 1.0);
    double inner = 0.0;  // the points inside the curves, before any cut
    for (std::size_t i = 0; i < loop.curves.size(); ++i) {
        const HatchCurve& c = loop.curves[i];
        const double r = c.radius();
        // Stays at the most when the step comes out as 0, which happens when the tolerance is so
        // small beside the radius that 1 - tolerance / r rounds to 1.
        double n = kMaxChordsPerCurve;
        // A curve no larger than the tolerance needs one chord. The test also keeps the argument
        // of acos from falling below 0 for the curves that go on.
        if (!(r > tolerance))
            n = 1.0;
        else if (const double step = 2.0 * std::acos(1.0 - tolerance / r); step > 0.0)
            n = std::ceil(c.sweep() * kRadiansPerDegree / step);
        // With radius 10 and tolerance 0.1 a step is about 0.283 radians, so a whole turn takes 23
        // chords, with 22 points between its ends.
        chords[i] = std::clamp(n, 1.0, kMaxChordsPerCurve);
        inner += chords[i] - 1.0;
    }
    // Compared before subtracting, because the sizes are unsigned and a loop with more vertices
    // than maxPoints would wrap round to a huge number.
    const double room = maxPoints > loop.vertices.size() ? double(maxPoints - loop.vertices.size()) : 0.0;
    // Every curve gives up the same part: if two want 22 and 66 points and there is room for 44,
    // they get 11 and 33. The vertices are all kept.
    const double share = inner > room ? room / inner : 1.0;
    std::vector<Point3> points;
    points.reserve(loop.vertices.size() + static_cast<std::size_t>(std::min(inner, room)));
    std::size_t next = 0;
    for (std::size_t v = 0; v < loop.vertices.size(); ++v) {
        points.push_back(loop.vertices[v]);
        // One index is enough because appendLoop() lets curves in by ascending vertex.
        if (next >= loop.curves.size() || loop.curves[next].from != v)
            continue;
        const HatchCurve& c = loop.curves[next];
        // Rounded down, so that the curves together stay within the room left.
        const int n = 1 + static_cast<int>(std::floor((chords[next] - 1.0) * share));
        const double run = c.sweep();
        // The ends are left out, being vertices of the loop. Four chords of a whole turn from 0
        // add the points at 90, 180 and 270 degrees; a single chord adds none.
        for (int k = 1; k < n; ++k)
            points.push_back(c.pointAt(c.start + run * k / n));
        ++next;
    }
    return points;
}

}  // namespace cad
