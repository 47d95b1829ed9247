#pragma once
// What painting a drawing needs of it, copied into plain data that never changes: the
// layers, the point style, the model space's entities and each block's, with
// references resolved to the blocks they place and each block's box measured. Frames
// are painted from a snapshot off the interface thread while the interface thread
// goes on editing the drawing itself, which is never touched there.

#include "platform/cad/drawing_types.h"
#include "platform/cad/entities.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

class Drawing;

struct DrawingSnapshot {
    struct Layer {
        int color = 7;
        bool on = true;
    };

    // One entity. The numbers it keeps depend on its kind:
    //   point      a = the point
    //   line       a = start, b = end
    //   xline, ray a = base point, b = a point one unit along
    //   circle     a = centre, bx = radius
    //   text       a = the point it is placed by, bx = height, by = rotation (radians),
    //              index into texts
    //   reference, hatch   index into references or hatches
    struct Item {
        EntityKind kind = EntityKind::Point;
        std::int32_t color = kColorByLayer;
        std::int32_t layer = -1;  // in layers; -1 a layer the table does not have
        std::uint32_t index = 0;
        double ax = 0, ay = 0, bx = 0, by = 0;
    };

    // Characters of a text, in textBytes: all texts are kept in one string, so that
    // taking a snapshot of many texts does not allocate for each.
    struct TextSpan {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    struct Text {
        TextSpan characters;
        int alignment = kAlignLeft;
    };

    struct Attribute {
        TextSpan characters;
        double x = 0, y = 0, height = 0, rotation = 0;
        std::int32_t color = kColorByLayer;
    };

    struct Reference {
        std::int32_t block = -1;     // in blocks; -1 when the drawing has no block of its name
        Placement placement;         // where the block's content lands
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
    };

    struct Hatch {
        std::vector<HatchLoop> loops;
        Extents box;
        bool solid = false;
    };

    struct Block {
        std::vector<Item> items;
        Extents box;                 // of the content in the block's own coordinates
        bool points = false;         // it holds points, whose marks keep their size on screen
        bool infiniteLines = false;  // it holds construction lines or rays, which the box does not bound
    };

    std::vector<Layer> layers;
    int pointMode = 0;
    double pointSize = 0.0;
    std::vector<Item> model;
    // The entity each item of the model space was made from, as a key: a frame asks for
    // entities to be highlighted by these keys.
    std::vector<std::uintptr_t> modelKeys;
    std::vector<Block> blocks;
    std::vector<Reference> references;
    std::vector<Attribute> attributes;
    std::vector<Text> texts;
    std::string textBytes;  // UTF-8
    std::vector<Hatch> hatches;

    std::string_view charactersOf(const TextSpan& span) const
    {
        return std::string_view(textBytes).substr(span.offset, span.length);
    }

    // The key of an entity of the model space.
    static std::uintptr_t keyOf(const Entity* e) { return reinterpret_cast<std::uintptr_t>(e); }
};

// Copies what painting needs of the drawing. Run on the thread that edits the drawing;
// it measures the boxes of blocks that have none kept.
std::shared_ptr<const DrawingSnapshot> takeSnapshot(const Drawing& drawing);
// The same into a snapshot that nothing else reads any more, whose memory is used
// again: a large drawing's snapshot is taken again after each edit.
void takeSnapshot(const Drawing& drawing, DrawingSnapshot& into);

}  // namespace cad
