#pragma once
// A drawing without widgets: the model space, layers, block definitions, named
// selection sets, drawing variables and the pick requests of its utility object.
//
// Every operation that cannot be done throws DrawingError with a message for the
// user; nothing is changed by a refused operation.

#include "platform/cad/carried_content.h"
#include "platform/cad/drawing_snapshot.h"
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
class EntityContainer;
class SnapshotMaker;

// A run of consecutive entities of a container, in their order: at most kPageEntities
// of them, erased ones included until the container is compacted. It keeps the copy
// that the drawing's last snapshot made of it, which serves the next snapshot for as
// long as no entity of the page changes.
struct EntityPage {
    EntityContainer* container = nullptr;
    std::vector<std::unique_ptr<Entity>> items;
    std::size_t erased = 0;
    std::shared_ptr<const DrawingSnapshot::Page> copy;
    bool copyStale = true;            // an entity was added, erased or changed since the copy
    std::uint64_t copyNumbering = 0;  // the drawing's numbering of layers and blocks the copy used
    // The extents of the page's live entities (those within the range of doubles), kept
    // with the copy of a model-space page, and the drawing's count of block boxes
    // forgotten when they were measured (references' boxes follow their blocks').
    Extents extents;
    std::uint64_t extentsBlockBoxes = 0;
    // How far the page's records reach, all of them: measured with the extents.
    DrawingSnapshot::PageReach reach;
};

// How deep references may nest: a reference of a block that holds a reference of
// another block... Deeper nesting, and a block that would come to hold itself, are
// refused, so that nothing that walks references runs away.
constexpr int kMaxBlockNesting = 32;

// An ordered list of entities: the model space or a block definition. The entities are
// kept in pages, so that a snapshot copies only the pages an edit touched and erased
// entities are dropped page by page.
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
        for (const auto& page : pages_)
            for (const auto& e : page->items)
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
    friend class SnapshotMaker;
    template <class T>
    T& adopt(std::unique_ptr<T> entity);
    // Checks that a reference of the block may go into this container.
    Block& referenceTarget(const std::string& blockName);
    BlockReference& adoptReference(std::unique_ptr<BlockReference> reference, Block& target);
    // The last page, or a new one when it is full.
    EntityPage& pageForNewEntity();
    void entityChanged(EntityPage& page);
    void entityErased(const Entity& entity);
    // Frees the erased entities, page by page; a page left empty goes, and one left
    // small joins the page before it where both fit in one.
    void compact() const;
    // Where each page starts in the order of the live entities, once compacted.
    const std::vector<std::size_t>& pageStarts() const;

    Drawing& drawing_;
    mutable std::vector<std::unique_ptr<EntityPage>> pages_;
    mutable std::size_t erasedCount_ = 0;
    mutable std::vector<std::size_t> pageStarts_;
    mutable bool pageStartsStale_ = true;
};

class Block : public EntityContainer {
public:
    Block(Drawing& drawing, std::string name, const Point3& origin)
        : EntityContainer(drawing), name_(std::move(name)), origin_(origin) {}
    const std::string& name() const { return name_; }
    const Point3& origin() const { return origin_; }
    // References place the block's content by its origin: every snapshot page that
    // holds one is made again.
    void setOrigin(const Point3& origin);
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
    friend class SnapshotMaker;
    // Drops the kept box of this block and of every block that holds it.
    void forgetExtents();
    std::string name_;
    Point3 origin_;
    std::size_t index_ = 0;  // in the block table
    mutable std::optional<Content> extents_;
    mutable bool measuring_ = false;
    // The copy the drawing's last snapshot made of the block (its pages apart), and
    // whether the block's content, box or origin changed since.
    mutable std::shared_ptr<const DrawingSnapshot::Block> copy_;
    mutable bool copyStale_ = true;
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
    // The position of a block in the table.
    static std::size_t indexOf(const Block& block) { return block.index_; }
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
    // The position of the layer of that name (ignoring case); -1 when missing.
    std::int32_t indexOf(const std::string& name) const;
    // A count that moves with every change of the table.
    std::uint64_t changeCount() const { return changes_; }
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
    void noteChange();
    Drawing& drawing_;
    std::vector<Layer> layers_;
    std::uint64_t changes_ = 0;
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
    // Adds entities given each at most once (a pick's), looking up only the members.
    void addDistinct(std::vector<Entity*> entities);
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
    CarriedContent& carried()
    {
        carriedTouched_ = true;  // the next snapshot copies it
        return carried_;
    }

    // An immutable copy of the drawing for painting and writing, to be read on any
    // thread. The one kept from the last call when nothing changed since; otherwise a
    // new one that shares with it every page of entities, block, layer table and
    // carried content that did not change, and is kept in its place. Called on the
    // thread that owns the drawing (a reader's thread may take the first before it
    // hands the drawing over).
    std::shared_ptr<const DrawingSnapshot> snapshot() const;
    // A work counter: the entities copied into snapshot pages since the drawing was
    // made, so that tests can bound what a snapshot after an edit copies.
    std::uint64_t entitiesCopiedToSnapshots() const { return snapshotCopies_; }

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
    friend class SnapshotMaker;
    friend class Block;
    friend class BlockTable;
    friend class LayerTable;
    // Layers or blocks were numbered afresh (one removed) or a block's origin moved,
    // which every snapshot page may depend on; a block's box was forgotten, which the
    // extents of pages of references depend on.
    void noteNumberingChange() { ++numbering_; }
    std::uint64_t numbering() const { return numbering_; }
    void noteBlockBoxForgotten() { ++blockBoxes_; }
    std::uint64_t blockBoxesForgotten() const { return blockBoxes_; }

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
    std::uint64_t numbering_ = 0;
    std::uint64_t blockBoxes_ = 0;
    mutable bool carriedTouched_ = true;
    // The last snapshot and the parts of it kept whole while they do not change.
    mutable std::shared_ptr<const DrawingSnapshot> kept_;
    mutable std::shared_ptr<const std::vector<DrawingSnapshot::Layer>> keptLayers_;
    mutable std::uint64_t keptLayersChange_ = 0;
    mutable std::shared_ptr<const CarriedContent> keptCarried_;
    mutable std::uint64_t snapshotCopies_ = 0;
};

}  // namespace cad
