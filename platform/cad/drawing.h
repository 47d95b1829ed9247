#pragma once
// A drawing without widgets: the model space, layers, block definitions, named
// selection sets, drawing variables and the pick requests of its utility object.
//
// Every operation that cannot be done throws DrawingError with a message for the
// user; nothing is changed by a refused operation.

#include "platform/cad/carried_content.h"
#include "platform/cad/entities.h"
#include "platform/cad/pick_source.h"
#include "platform/cad/selection_filter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace cad {

class Drawing;
class Block;

// How deep references may nest: a reference of a block that holds a reference of
// another block... Deeper nesting, and a block that would come to hold itself, are
// refused, so that nothing that walks references runs away.
constexpr int kMaxBlockNesting = 32;

// An ordered list of entities: the model space or a block definition.
class EntityContainer {
public:
    explicit EntityContainer(Drawing& drawing) : drawing_(drawing) {}
    virtual ~EntityContainer();
    EntityContainer(const EntityContainer&) = delete;
    EntityContainer& operator=(const EntityContainer&) = delete;

    std::size_t count() const;
    Entity* item(std::size_t index) const;  // throws when out of range
    // The live entities in order of addition.
    std::vector<Entity*> entities() const;
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        for (const auto& e : items_)
            if (!e->isErased())
                visit(*e);
    }

    PointEntity& addPoint(const Point3& at);
    LineEntity& addLine(const Point3& start, const Point3& end);
    XlineEntity& addXline(const Point3& first, const Point3& second);
    XlineEntity& addRay(const Point3& base, const Point3& through);
    CircleEntity& addCircle(const Point3& centre, double radius);
    TextEntity& addText(const std::string& text, const Point3& insertion, double height);
    AttributeDefinition& addAttribute(double height, int mode, const std::string& prompt,
                                      const Point3& insertion, const std::string& tag, const std::string& value);
    // A reference of a defined block; its attributes take the definitions' defaults.
    BlockReference& insertBlock(const Point3& at, const std::string& blockName, double xScale, double yScale,
                                double zScale, double rotation);
    // A reference without attributes, for a reader that adds them from a file.
    BlockReference& addReference(const Point3& at, const std::string& blockName, double xScale, double yScale,
                                 double zScale, double rotation);
    Hatch& addHatch(int patternType, const std::string& patternName, bool associative);

    // Erases every entity of the container.
    void clear();
    Drawing& drawing() const { return drawing_; }
    // The block definition this container is; nullptr for the model space.
    virtual Block* asBlock() { return nullptr; }

protected:
    // An entity was added, erased or changed.
    virtual void contentChanged() {}

private:
    friend class Entity;
    template <class T>
    T& adopt(std::unique_ptr<T> entity);
    // Checks that a reference of the block may go into this container.
    Block& referenceTarget(const std::string& blockName);
    BlockReference& adoptReference(std::unique_ptr<BlockReference> reference, Block& target);
    void entityErased(const Entity& entity);
    void compact() const;

    Drawing& drawing_;
    mutable std::vector<std::unique_ptr<Entity>> items_;
    mutable std::size_t erasedCount_ = 0;
};

class Block : public EntityContainer {
public:
    Block(Drawing& drawing, std::string name, const Point3& origin)
        : EntityContainer(drawing), name_(std::move(name)), origin_(origin) {}
    const std::string& name() const { return name_; }
    const Point3& origin() const { return origin_; }
    void setOrigin(const Point3& origin)
    {
        requireFinitePoint(origin, "σημείο βάσης block");
        origin_ = origin;
        forgetExtents();
    }
    Block* asBlock() override { return this; }

    // The box of the block's content in the block's own coordinates, nested references
    // placed in it; attribute definitions, which references show through their
    // attributes, are not in it. Measured once and kept until the content, or that of
    // a block it holds, changes: a reference transforms the box, so that blocks nested
    // many levels deep, each inserted many times, cost one measure per block.
    struct Content {
        Extents box;
        bool points = false;         // it holds points, whose marks have a size on screen
        bool infiniteLines = false;  // it holds construction lines or rays, which the box does not bound
    };
    const Content& content() const;
    const Extents& contentExtents() const { return content().box; }

protected:
    void contentChanged() override { forgetExtents(); }

private:
    friend class BlockTable;
    // Drops the kept box of this block and of every block that holds it.
    void forgetExtents();
    std::string name_;
    Point3 origin_;
    mutable std::optional<Content> extents_;
    mutable bool measuring_ = false;
    // The blocks this one holds references of, and those that hold references of
    // it, each with the number of live references.
    std::map<const Block*, int> uses_;
    std::map<const Block*, int> usedBy_;
};

class BlockTable {
public:
    explicit BlockTable(Drawing& drawing) : drawing_(drawing) {}
    // The definition of that name, added when there is none (then with the origin).
    Block& add(const std::string& name, const Point3& origin);
    Block& item(const std::string& name) const;  // throws when missing
    Block* find(const std::string& name) const;
    std::size_t count() const { return blocks_.size(); }
    Block& item(std::size_t index) const;
    // Throws when references of the block remain in the drawing.
    void remove(const std::string& name);

    // Throws unless a reference of `inserted` may go into `container`: a block may not
    // come to hold itself, however deep, nor references nest deeper than
    // kMaxBlockNesting.
    void checkNesting(const Block& container, const Block& inserted) const;
    // Counts a reference of `inserted` in `container` coming (+1) or going (-1).
    void noteReference(Block& container, Block& inserted, int change);

    // For a file reader: references go into blocks unchecked until
    // checkDeferredNesting, which checks the whole block graph in one pass (checking
    // each reference as it comes would walk the graph once per reference).
    void deferNestingChecks() { nestingDeferred_ = true; }
    bool nestingChecksDeferred() const { return nestingDeferred_; }
    // Erases every reference of a block in a block that closes a cycle or makes
    // references nest deeper than kMaxBlockNesting, and returns for each the message
    // checkNesting would have thrown; ends the deferral. Which references go does not
    // depend on the order of the blocks: a reference that closes a cycle is the one
    // a walk in the table's order meets last, and chains too long are cut below their
    // kMaxBlockNesting-th block from the top.
    std::vector<std::string> checkDeferredNesting();

    // Work counters, so that tests can bound the work of the checks and of measuring
    // blocks: blocks and references the nesting checks visited, blocks measured.
    std::uint64_t nestingVisits() const { return nestingVisits_; }
    std::uint64_t blockMeasures() const { return blockMeasures_; }

private:
    friend class Block;
    Drawing& drawing_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::unordered_map<std::string, Block*> byName_;  // by folded name
    bool nestingDeferred_ = false;
    mutable std::uint64_t nestingVisits_ = 0;
    mutable std::uint64_t blockMeasures_ = 0;
};

struct Layer {
    std::string name;
    int color = 7;
    bool on = true;
    bool plot = true;  // false: the layer is shown but not printed
};

class LayerTable {
public:
    explicit LayerTable(Drawing& drawing);
    std::size_t count() const { return layers_.size(); }
    const Layer& item(std::size_t index) const;
    // Looks a layer up ignoring case; throws when missing.
    const Layer& item(const std::string& name) const;
    const Layer* find(const std::string& name) const;
    // Adds a layer, or returns the one of that name (ignoring case).
    const Layer& add(const std::string& name);
    // Refuses layer "0", the active layer and a layer that entities use.
    void remove(const std::string& name);
    void rename(const std::string& name, const std::string& newName);
    void setColor(const std::string& name, int color);
    void setPlottable(const std::string& name, bool plot);

private:
    static void checkName(const std::string& name);
    Layer& editable(const Layer& layer) { return layers_[static_cast<std::size_t>(&layer - layers_.data())]; }
    void reindex();
    Drawing& drawing_;
    std::vector<Layer> layers_;
    std::unordered_map<std::string, std::size_t> byName_;  // position in layers_ by folded name
};

class SelectionSets;

// A named selection set; it keeps the order in which entities were selected.
class SelectionSet {
public:
    SelectionSet(Drawing& drawing, SelectionSets& sets, std::string name)
        : drawing_(drawing), sets_(sets), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Mode 5 selects everything that meets the filter.
    void select(int mode, const SelectionFilter& filter = {});
    // Lets the user pick; false when the selection was cancelled.
    bool selectOnScreen(const SelectionFilter& filter = {});
    std::size_t count() const;
    Entity* item(std::size_t index) const;  // throws when out of range
    void addItems(const std::vector<Entity*>& entities);
    void clear() { members_.clear(); }
    // Erases the set's entities from the drawing and empties the set.
    void erase();
    // Removes the set from the drawing's sets; the object is destroyed.
    void Delete();

private:
    friend class SelectionSets;
    void dropErased() const;
    Drawing& drawing_;
    SelectionSets& sets_;
    std::string name_;
    mutable std::vector<Entity*> members_;
};

class SelectionSets {
public:
    explicit SelectionSets(Drawing& drawing) : drawing_(drawing) {}
    // Throws when a set of that name exists.
    SelectionSet& add(const std::string& name);
    SelectionSet& item(const std::string& name) const;  // throws when missing
    SelectionSet* find(const std::string& name) const;
    std::size_t count() const { return sets_.size(); }
    void remove(const std::string& name);
    // Drops erased entities from every set; called before erased entities are freed.
    void dropErased();

private:
    Drawing& drawing_;
    std::vector<std::unique_ptr<SelectionSet>> sets_;
};

// The pick requests of a drawing, answered by the application's pick source.
class Utility {
public:
    explicit Utility(Drawing& drawing) : drawing_(drawing) {}
    std::optional<Point3> getPoint(const std::optional<Point3>& base, const std::string& prompt);
    std::optional<Point3> getCorner(const Point3& first, const std::string& prompt);
    // Not in the older member set.
    void prompt(const std::string& text);

private:
    Drawing& drawing_;
};

using VariableValue = std::variant<int, double, std::string>;

// A setting of the drawing's file that the drawing does not use itself but keeps, to
// write it back as it was read: the units and precision of lengths and angles, the
// direction of zero angle and whether angles run clockwise.
struct FileSetting {
    std::string variable;  // without its "$"
    int code = 70;         // the group code of its value: 70 a whole number, 50 an angle in degrees
    double value = 0.0;
};

class Drawing {
public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    EntityContainer& modelSpace() { return modelSpace_; }
    const EntityContainer& modelSpace() const { return modelSpace_; }
    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }
    BlockTable& blocks() { return blocks_; }
    const BlockTable& blocks() const { return blocks_; }
    SelectionSets& selectionSets() { return selectionSets_; }
    Utility& utility() { return utility_; }

    const std::string& activeLayer() const { return activeLayer_; }
    void setActiveLayer(const std::string& name);

    // PDMODE (point style) and PDSIZE (point size; negative: a share of the view).
    void setVariable(const std::string& name, const VariableValue& value);
    VariableValue getVariable(const std::string& name) const;
    int pointMode() const { return pdMode_; }
    double pointSize() const { return pdSize_; }

    // The file's settings, in the order first kept; keeping one again replaces its value.
    const std::vector<FileSetting>& fileSettings() const { return fileSettings_; }
    void keepFileSetting(const FileSetting& setting);
    // The rest of the file's header and tables, kept to be written back as read.
    const CarriedContent& carried() const { return carried_; }
    CarriedContent& carried() { return carried_; }

    // The extents of the model space; construction lines count by their base point.
    // An entity whose box lies past the range of doubles is left out, so that the
    // extents stay finite whatever the drawing holds.
    Extents extents() const;
    // The entities of the model space and of the blocks that the extents leave out for
    // that: a reference whose block content lands past the range (scaled 1e300 to a
    // block holding one scaled 1e300), a circle of radius 1e308 at 1e308.
    std::size_t entitiesBeyondRange() const;

    // Tells the window to redraw.
    void update();
    void regen(bool allViewports = true);

    // Changes: a counter that grows with every change, and the unsaved flag.
    std::uint64_t generation() const { return generation_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    void noteChange();
    void setUpdateListener(std::function<void()> listener) { updateListener_ = std::move(listener); }
    // Called after every change, on the thread that makes it.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

    // The older member set (version "14.0"): no Prompt, no Delete of entities.
    bool olderMemberSet() const { return olderMembers_; }
    void setOlderMemberSet(bool older) { olderMembers_ = older; }
    void requireNewerMember(const char* member) const;

    // Who answers picks; without one every pick fails.
    void setPickSource(PickSource* source) { picks_ = source; }
    PickSource* pickSource() const { return picks_; }

    std::uint64_t nextHandle() { return ++lastHandle_; }
    // sameName for the drawing's tables and lookups, counted: the count lets tests
    // bound the work of the lookups.
    bool namesMatch(const std::string& a, const std::string& b) const;
    std::uint64_t nameComparisons() const { return nameComparisons_; }
    // True when a model-space or block entity uses the layer.
    bool layerInUse(const std::string& name) const;
    bool blockReferenced(const std::string& name) const;

private:
    LayerTable layers_;
    BlockTable blocks_;
    EntityContainer modelSpace_;
    SelectionSets selectionSets_;
    Utility utility_;
    std::string activeLayer_ = "0";
    int pdMode_ = 0;
    double pdSize_ = 0.0;
    std::vector<FileSetting> fileSettings_;
    CarriedContent carried_;
    std::uint64_t generation_ = 0;
    std::uint64_t lastHandle_ = 0x100;
    mutable std::uint64_t nameComparisons_ = 0;
    bool modified_ = false;
    bool olderMembers_ = false;
    PickSource* picks_ = nullptr;
    std::function<void()> updateListener_;
    std::function<void()> changeListener_;
};

}  // namespace cad
