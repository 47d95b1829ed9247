#pragma once
// An immutable copy of a drawing in plain data: everything painting a frame and writing
// the drawing's file read of it (layers, drawing variables, the file's carried content,
// blocks with their origin and content, the model space), with references resolved to
// the blocks they place and each block's box measured.
//
// The model space and each block's content are held in pages of at most
// kPageEntities entities. A drawing keeps its latest snapshot (Drawing::snapshot()),
// and the next one shares with it every page, block, layer table and carried content
// that did not change: an edit costs the copy of the pages it touched. A snapshot
// never changes once made, so frames are painted and files written from one off the
// interface thread while that thread goes on editing the drawing itself.

#include "platform/cad/carried_content.h"
#include "platform/cad/drawing_types.h"
#include "platform/cad/entities.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// The most entities a page of a container holds: a page is what an edit copies.
constexpr std::size_t kPageEntities = 1024;

struct DrawingSnapshot {
    // An entity's key: its address, which frames compare and never follow. Taking the
    // keys of a million entities costs no visit to any of them.
    using Key = std::uintptr_t;

    struct Layer {
        std::string name;
        int color = 7;
        bool on = true;
        bool plot = true;
    };

    // One entity. What its two points hold depends on its kind:
    //   point      a = the point
    //   line       a = start, b = end
    //   xline, ray a = base point, b = the unit direction
    //   circle     a = centre, b.x = radius
    //   text, attribute definition
    //              a = the point it is placed by, b.x = height, b.y = rotation (radians);
    //              index into texts or definitions
    //   reference  a = the insertion point; index into references
    //   hatch      index into hatches
    struct Item {
        EntityKind kind = EntityKind::Point;
        std::int32_t color = kColorByLayer;
        std::int32_t layer = -1;  // in layers; -1 a layer the table does not have
        std::uint32_t index = 0;
        Point3 a;
        Point3 b;
    };

    // Characters of a text in its page's textBytes: a page's texts are kept in one
    // string, so that copying a page of many texts does not allocate for each.
    struct TextSpan {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    struct Text {
        TextSpan characters;
        int alignment = kAlignLeft;
        Point3 insertion;
        Point3 alignmentPoint;
        double rotationDegrees = 0.0;
    };

    // An attribute definition, which frames do not paint (references show it through
    // their attributes) and files keep.
    struct Definition {
        TextSpan value;
        TextSpan tag;
        TextSpan prompt;
        int mode = 0;
        int alignment = kAlignLeft;
        Point3 insertion;
        double height = 0.0;
        double rotationDegrees = 0.0;
    };

    struct Attribute {
        TextSpan characters;
        TextSpan tag;
        Point3 at;
        double height = 0.0;
        double rotation = 0.0;  // radians
        double rotationDegrees = 0.0;
        std::int32_t color = kColorByLayer;
    };

    struct Reference {
        std::int32_t block = -1;  // in blocks; -1 when the drawing has no block of its name
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        Placement placement;  // where the block's content lands
        Point3 insertion;
        double xScale = 1.0;
        double yScale = 1.0;
        double rotationDegrees = 0.0;
    };

    struct Hatch {
        std::shared_ptr<const HatchData> data;  // shared with the drawing's hatch until it changes
        Extents box;
        bool solid = false;
    };

    // Up to kPageEntities consecutive entities of a container, in order.
    struct Page {
        std::vector<Item> items;
        // The entity each item was made from, as a key (keyOf): frames highlight by them.
        std::vector<Key> keys;
        std::vector<Text> texts;
        std::vector<Definition> definitions;
        std::vector<Reference> references;
        std::vector<Attribute> attributes;
        std::vector<Hatch> hatches;
        std::string textBytes;  // UTF-8

        std::string_view charactersOf(const TextSpan& span) const
        {
            return std::string_view(textBytes).substr(span.offset, span.length);
        }
    };
    using Pages = std::vector<std::shared_ptr<const Page>>;

    // How far the records of a page of the model space reach, for the hit tests of
    // picks: a box that holds the box (boxOf) of every record, boxes past the range of
    // doubles too, and what no box says: whether the page holds construction lines or
    // rays, which run past any box, and records of no box at all.
    struct PageReach {
        Extents box;
        bool infiniteLines = false;
        bool boxless = false;
    };

    struct Block {
        std::string name;
        Point3 origin;
        Extents box;                        // of the content in the block's own coordinates
        bool points = false;                // it holds points, whose marks keep their size on screen
        bool infiniteLines = false;         // it holds construction lines or rays, which the box does not bound
        bool attributeDefinitions = false;  // it holds attribute definitions
        Pages pages;
    };

    // The drawing's change counter (Drawing::generation()) when the snapshot was taken.
    std::uint64_t generation = 0;
    std::shared_ptr<const std::vector<Layer>> layerTable;
    std::string activeLayer;
    int pointMode = 0;
    double pointSize = 0.0;
    std::vector<FileSetting> fileSettings;
    std::shared_ptr<const CarriedContent> carried;
    std::vector<std::shared_ptr<const Block>> blocks;
    Pages model;
    std::size_t modelCount = 0;  // entities of the model space
    std::vector<PageReach> modelReach;  // of each page of the model space, in order
    // The extents of the model space as Drawing::extents() gives them: entities whose
    // box lies past the range of doubles are left out.
    Extents extents;

    // The box of a record of the model space, as Entity::extents() gives it of the
    // entity: a reference's insertion point, attribute texts and block content placed
    // (where that lands within the range of doubles), a construction line's base point,
    // a text's estimated box; empty for a hatch without boundaries.
    Extents boxOf(const Page& page, const Item& item) const;

    const std::vector<Layer>& layers() const { return *layerTable; }
    // The name of an item's layer; "0" for a layer the table does not have.
    const std::string& layerName(const Item& item) const;

    static Key keyOf(const Entity* e) { return reinterpret_cast<Key>(e); }
    // The entity a key of the drawing's current snapshot names.
    static Entity* entityOf(Key key) { return reinterpret_cast<Entity*>(key); }
};

// Entities of the model space handed on without a copy: a list of them, or a run of
// the keys of a snapshot page's records (a window that takes a page whole shares the
// page's keys). `owner` keeps what the spans point into.
struct EntityRun {
    std::shared_ptr<const void> owner;
    std::span<Entity* const> entities;
    std::span<const DrawingSnapshot::Key> keys;

    static EntityRun ofList(std::shared_ptr<const std::vector<Entity*>> list)
    {
        EntityRun run;
        run.entities = *list;
        run.owner = std::move(list);
        return run;
    }
    static EntityRun ofPage(std::shared_ptr<const DrawingSnapshot::Page> page)
    {
        EntityRun run;
        run.keys = page->keys;
        run.owner = std::move(page);
        return run;
    }
    std::size_t size() const { return entities.size() + keys.size(); }
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        for (Entity* e : entities)
            visit(e);
        for (const DrawingSnapshot::Key key : keys)
            visit(DrawingSnapshot::entityOf(key));
    }
};
using EntityRuns = std::vector<EntityRun>;

}  // namespace cad
