#pragma once
// The entities of a drawing: points, lines, construction lines and rays, circles,
// texts, attribute definitions, block references with their attributes, and hatches.
//
// An entity lives in one container (the model space or a block definition) and is
// owned by it. Every change goes through a setter that checks its argument and tells
// the drawing that it has changed, so that the window redraws and the drawing counts
// as unsaved.

#include "platform/cad/drawing_types.h"
#include "platform/cad/hatch_pattern.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

class EntityContainer;
class Drawing;
class Block;
struct EntityPage;

enum class EntityKind { Point, Line, Xline, Ray, Circle, Text, AttributeDefinition, BlockReference, Hatch };

// Colour numbers of the 256-colour index: 0 takes the colour of the block reference,
// 256 the colour of the layer, 1 to 255 are fixed colours.
constexpr int kColorByBlock = 0;
constexpr int kColorByLayer = 256;

class Entity {
public:
    explicit Entity(EntityKind kind) : kind_(kind) {}
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    EntityKind kind() const { return kind_; }
    // The class name callers compare, such as "AcDbPoint".
    std::string entityName() const;
    // The type number callers compare: 22 a point, 19 a line, 7 a block reference...
    int entityType() const;
    // The type word of the file format and of selection filters: "POINT", "INSERT"...
    std::string dxfName() const;

    std::uint64_t handle() const { return handle_; }
    const std::string& layer() const { return layer_; }
    void setLayer(const std::string& name);
    int color() const { return color_; }
    void setColor(int color);

    // Removes the entity from its container. `erase` is the member of the older
    // member set; `Delete` of the newer one.
    void Delete();
    void erase();
    bool isErased() const { return erased_; }
    EntityContainer* owner() const;

    virtual Extents extents() const = 0;
    virtual void move(const Point3& from, const Point3& to) = 0;
    virtual void rotate(const Point3& base, double angle) = 0;

protected:
    void changed();

private:
    friend class EntityContainer;
    EntityKind kind_;
    std::uint64_t handle_ = 0;
    std::string layer_ = "0";
    int color_ = kColorByLayer;
    bool erased_ = false;
    EntityPage* page_ = nullptr;  // the page of the container that holds it
};

class PointEntity : public Entity {
public:
    explicit PointEntity(const Point3& at);
    const Point3& coordinates() const { return at_; }
    void setCoordinates(const Point3& at);
    Extents extents() const override;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    Point3 at_;
};

class LineEntity : public Entity {
public:
    LineEntity(const Point3& start, const Point3& end);
    const Point3& startPoint() const { return start_; }
    const Point3& endPoint() const { return end_; }
    void setStartPoint(const Point3& p);
    void setEndPoint(const Point3& p);
    double length() const;
    Extents extents() const override;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    Point3 start_;
    Point3 end_;
};

// A construction line (infinite both ways) or a ray (from its base point on), kept as
// a base point and a unit direction.
class XlineEntity : public Entity {
public:
    // Through two points; they must differ.
    XlineEntity(EntityKind kind, const Point3& base, const Point3& through);
    const Point3& basePoint() const { return base_; }
    const Point3& directionVector() const { return direction_; }
    // A second point one unit along the direction.
    Point3 secondPoint() const;
    Extents extents() const override;  // the base point alone
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    Point3 base_;
    Point3 direction_;
};

class CircleEntity : public Entity {
public:
    CircleEntity(const Point3& centre, double radius);
    const Point3& center() const { return centre_; }
    double radius() const { return radius_; }
    void setCenter(const Point3& p);
    void setRadius(double r);
    Extents extents() const override;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    Point3 centre_;
    double radius_;
};

// Horizontal alignment of a text: 0 left, 1 centre, 2 right, 4 middle.
enum TextAlignment { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignMiddle = 4 };

// The box a one-line text takes in the drawing, estimated without a font: a glyph
// about 0.8 of the height wide, from the baseline up to the height, turned with the
// text about the point it is placed by.
struct TextBox {
    Point3 anchor;
    double left = 0.0;  // where the box starts along the baseline, from the anchor
    double width = 0.0;
    double height = 0.0;
    double rotation = 0.0;  // radians

    static TextBox of(std::string_view text, const Point3& anchor, double height, double rotation, int alignment);
    Extents extents() const;
    // From a point to the box; 0 inside it.
    double distanceTo(const Point3& p) const;
};

// A one-line text. A left-aligned text stands on its insertion point; any other
// alignment places it by its alignment point.
class TextEntity : public Entity {
public:
    TextEntity(const std::string& text, const Point3& insertion, double height);
    const std::string& textString() const { return text_; }
    void setTextString(const std::string& text);
    const Point3& insertionPoint() const { return insertion_; }
    void setInsertionPoint(const Point3& p);
    double height() const { return height_; }
    void setHeight(double h);
    double rotation() const { return rotation_.radians(); }
    void setRotation(double radians);
    double rotationDegrees() const { return rotation_.degrees(); }
    void setRotationDegrees(double degrees);
    int alignment() const { return alignment_; }
    // The newer member; the older member set has only the horizontal alignment.
    void setAlignment(int alignment);
    int horizontalAlignment() const { return alignment_; }
    void setHorizontalAlignment(int alignment);
    const Point3& textAlignmentPoint() const { return alignmentPoint_; }
    void setTextAlignmentPoint(const Point3& p);
    // The point the text is placed by: the insertion point when left-aligned.
    const Point3& anchor() const { return alignment_ == kAlignLeft ? insertion_ : alignmentPoint_; }
    Extents extents() const override;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

protected:
    TextEntity(EntityKind kind, const std::string& text, const Point3& insertion, double height);

private:
    std::string text_;
    Point3 insertion_;
    Point3 alignmentPoint_;
    double height_;
    Angle rotation_;
    int alignment_ = kAlignLeft;
};

// The attribute definition of a block: the tag, the prompt and the default value.
class AttributeDefinition : public TextEntity {
public:
    AttributeDefinition(double height, int mode, const std::string& prompt, const Point3& insertion,
                        const std::string& tag, const std::string& value);
    const std::string& tagString() const { return tag_; }
    const std::string& promptString() const { return prompt_; }
    int mode() const { return mode_; }

private:
    std::string tag_;
    std::string prompt_;
    int mode_;
};

class BlockReference;

// One attribute of a block reference: a tag and a text at a place of the drawing.
class AttributeReference {
public:
    AttributeReference(BlockReference* owner, std::string tag, std::string text, const Point3& at,
                       double height, double rotation, int color);
    const std::string& tagString() const { return tag_; }
    void setTagString(const std::string& tag);
    const std::string& textString() const { return text_; }
    void setTextString(const std::string& text);
    const Point3& insertionPoint() const { return at_; }
    double height() const { return height_; }
    double rotation() const { return rotation_.radians(); }
    double rotationDegrees() const { return rotation_.degrees(); }
    // The angle as a file gives it.
    void setRotationDegrees(double degrees);
    int color() const { return color_; }
    // Where its text stands: left-aligned on its insertion point.
    TextBox box() const;

private:
    friend class BlockReference;
    BlockReference* owner_;
    std::string tag_;
    std::string text_;
    Point3 at_;
    double height_;
    Angle rotation_;
    int color_;
};

class BlockReference : public Entity {
public:
    BlockReference(std::string name, const Point3& insertion, double xScale, double yScale,
                   double zScale, double rotation);
    const std::string& name() const { return name_; }
    const Point3& insertionPoint() const { return insertion_; }
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    double rotation() const { return rotation_.radians(); }
    double rotationDegrees() const { return rotation_.degrees(); }
    // The angle as a file gives it.
    void setRotationDegrees(double degrees);
    bool hasAttributes() const { return !attributes_.empty(); }
    // The attributes in the order of the block's attribute definitions.
    std::vector<AttributeReference*> getAttributes() const;
    // The same one by one, without a list.
    std::size_t attributeCount() const { return attributes_.size(); }
    const AttributeReference& attribute(std::size_t index) const { return *attributes_[index]; }
    AttributeReference& appendAttribute(std::string tag, std::string text, const Point3& at,
                                        double height, double rotation, int color);
    // A point of the block definition placed in the drawing.
    Point3 toDrawing(const Point3& inBlock, const Point3& blockBase) const;
    // Where the block's content lands: base point, scales, rotation, insertion point.
    Placement placement(const Point3& blockBase) const;
    // The insertion point, the attributes and the block's content placed.
    Extents extents() const override;
    // The block's content placed (empty for an empty or missing block); nullopt when it
    // lands past the range of doubles (a reference scaled 1e300 of a block holding one
    // scaled 1e300), which no view can show: extents() leaves it out.
    std::optional<Extents> placedContent() const;
    std::optional<Extents> placedContent(const Block* block) const;
    // The insertion point and the attributes alone.
    Extents ownExtents() const;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    friend class AttributeReference;
    void attributeChanged() { changed(); }
    std::string name_;
    Point3 insertion_;
    double xScale_;
    double yScale_;
    double zScale_;
    Angle rotation_;
    std::vector<std::unique_ptr<AttributeReference>> attributes_;
};

// A curved edge of a hatch boundary, kept as files give it: an arc of a circle or of
// an ellipse. The point at parameter t (degrees) lies at the angle t on the ellipse,
// at -t for a clockwise edge; the edge runs from `start` up to `end` (a whole turn
// where they meet). A whole circle or ellipse keeps the angles its file gives it
// (0 to 360, 90 to 450): other programs read equal angles as an empty arc.
struct HatchCurve {
    std::size_t from = 0;  // the vertex the edge leaves; it ends at the loop's next vertex
    Point3 centre;
    // The end of the major axis, from the centre; a circle's radius along X.
    double majorX = 1.0, majorY = 0.0;
    double ratio = 1.0;               // the minor axis over the major one, in (0, 1]
    double start = 0.0, end = 360.0;  // degrees, each less than two turns from 0
    bool ccw = true;
    bool circular = true;  // an arc of a circle (ratio 1), written as one

    // Brings angles two turns or more from 0 (which files may give, 1e300 among them)
    // below a turn by remainder, so that they cost what any angle costs and the points
    // along the edge keep their digits; smaller ones stay as they are. A run of whole
    // turns stays one whole turn.
    void bringAnglesNearZero();
    Point3 pointAt(double degrees) const;
    // The run from start to end, in (0, 360] degrees.
    double sweep() const;
    Point3 startPoint() const { return pointAt(start); }
    double radius() const { return std::hypot(majorX, majorY); }
    // The numbers give a curve: a finite centre, a major axis of finite positive
    // length, a ratio in (0, 1] and finite angles.
    bool hasShape() const;
    // The box of the edge itself, not of its whole circle.
    Extents extents() const;
};

// A closed boundary of a hatch: straight edges from vertex to vertex, and the curved
// edges that leave some of the vertices.
struct HatchLoop {
    bool outer = true;
    std::vector<Point3> vertices;    // where each edge starts; the last edge ends at the first
    std::vector<HatchCurve> curves;  // by ascending `from`, at most one per vertex
};

// The points of a loop for drawing: its vertices and, along each curved edge, as many
// more as keep the chords within `tolerance` (drawing units) of the curve; at most
// about `maxPoints` in all, however many the tolerance would take.
std::vector<Point3> loopOutline(const HatchLoop& loop, double tolerance, std::size_t maxPoints);

// What a hatch is: its pattern and its loops, in one value that snapshots share.
struct HatchData {
    int patternType = 1;
    std::string patternName;
    bool associative = false;
    double patternScale = 1.0;
    Angle patternAngle;
    HatchPattern pattern;
    std::vector<HatchLoop> loops;
};

// A hatch: an outer loop and any inner loops, each a closed boundary of straight and
// curved edges, filled with a line pattern. The pattern's lines follow the hatch: a
// change of its pattern scale or angle, a move or a turn changes them with it.
class Hatch : public Entity {
public:
    using Loop = HatchLoop;
    // With the program's own pattern for the name (ownPattern).
    Hatch(int patternType, std::string patternName, bool associative);
    int patternType() const { return data_->patternType; }
    const std::string& patternName() const { return data_->patternName; }
    bool associative() const { return data_->associative; }
    double patternScale() const { return data_->patternScale; }
    void setPatternScale(double scale);
    double patternAngle() const { return data_->patternAngle.radians(); }
    void setPatternAngle(double radians);
    double patternAngleDegrees() const { return data_->patternAngle.degrees(); }
    void setPatternAngleDegrees(double degrees);
    const HatchPattern& pattern() const { return data_->pattern; }
    // The pattern as a file gives it, its lines at the hatch's present scale and angle.
    void setPattern(HatchPattern pattern);
    // A loop from the outline entities (lines joined end to end, or one circle, which
    // becomes one curved edge).
    void appendOuterLoop(const std::vector<Entity*>& outline);
    void appendInnerLoop(const std::vector<Entity*>& outline);
    // Used by the file reader: at least three vertices, or a curved edge.
    void appendLoop(Loop loop);
    // Checks that the hatch has an outer loop.
    void evaluate();
    const std::vector<Loop>& loops() const { return data_->loops; }
    // The hatch's data for a snapshot, which keeps it as it is now: the hatch's next
    // change is made to a copy. Called on the thread that edits the drawing.
    std::shared_ptr<const HatchData> share() const;
    Extents extents() const override;
    void move(const Point3& from, const Point3& to) override;
    void rotate(const Point3& base, double angle) override;

private:
    // The data to change: a copy of it when a snapshot holds it.
    HatchData& edit();
    // Sets the pattern's angle, its definition lines turned with it.
    void turnPatternTo(Angle angle);
    std::shared_ptr<HatchData> data_;
    mutable bool shared_ = false;
};

}  // namespace cad
