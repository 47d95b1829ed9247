#include "platform/cad/drawing_snapshot.h"

#include "platform/cad/drawing.h"

#include <string>
#include <unordered_map>

namespace cad {

namespace {

// Fills a snapshot from a drawing: blocks are numbered first, so that references
// resolve to a block's number whatever order the table holds them in.
class SnapshotBuilder {
public:
    SnapshotBuilder(const Drawing& drawing, DrawingSnapshot& snapshot) : drawing_(drawing), s_(snapshot) {}

    void build()
    {
        clear();
        const LayerTable& layers = drawing_.layers();
        s_.layers.reserve(layers.count());
        for (std::size_t i = 0; i < layers.count(); ++i) {
            const Layer& layer = layers.item(i);
            s_.layers.push_back({layer.color, layer.on});
            layerIndex_.emplace(layer.name, static_cast<std::int32_t>(i));
        }
        s_.pointMode = drawing_.pointMode();
        s_.pointSize = drawing_.pointSize();
        const BlockTable& blocks = drawing_.blocks();
        for (std::size_t i = 0; i < blocks.count(); ++i)
            blockIndex_.emplace(&blocks.item(i), static_cast<std::int32_t>(i));
        s_.blocks.resize(blocks.count());  // the blocks kept keep the room of their items
        for (std::size_t i = 0; i < blocks.count(); ++i)
            copyBlock(blocks.item(i), s_.blocks[i]);
        const std::size_t modelCount = countOf(drawing_.modelSpace());
        s_.model.reserve(modelCount);
        s_.modelKeys.reserve(modelCount);
        drawing_.modelSpace().forEach([&](const Entity& e) {
            if (copy(e, s_.model))
                s_.modelKeys.push_back(DrawingSnapshot::keyOf(&e));
        });
    }

private:
    // Empties the snapshot, keeping the room its lists have.
    void clear()
    {
        s_.layers.clear();
        s_.model.clear();
        s_.modelKeys.clear();
        for (DrawingSnapshot::Block& block : s_.blocks)
            block.items.clear();
        s_.references.clear();
        s_.attributes.clear();
        s_.texts.clear();
        s_.textBytes.clear();
        s_.hatches.clear();
    }

    // The live entities of a container, counted without the compaction that count()
    // does: the snapshot leaves the drawing as it is.
    static std::size_t countOf(const EntityContainer& container)
    {
        std::size_t n = 0;
        container.forEach([&](const Entity&) { ++n; });
        return n;
    }

    void copyBlock(const Block& block, DrawingSnapshot::Block& into)
    {
        const Block::Content& content = block.content();
        into.box = content.box;
        into.points = content.points;
        into.infiniteLines = content.infiniteLines;
        into.items.reserve(countOf(block));
        block.forEach([&](const Entity& e) { copy(e, into.items); });
    }

    // The number of the entity's layer; consecutive entities mostly share one.
    std::int32_t layerOf(const Entity& e)
    {
        if (e.layer() != lastLayerName_) {
            const auto found = layerIndex_.find(e.layer());
            lastLayerName_ = e.layer();
            lastLayer_ = found == layerIndex_.end() ? -1 : found->second;
        }
        return lastLayer_;
    }

    // Appends what painting the entity needs; false for what is never painted itself.
    bool copy(const Entity& e, std::vector<DrawingSnapshot::Item>& items)
    {
        if (e.kind() == EntityKind::AttributeDefinition)
            return false;  // shown through the attributes of references
        DrawingSnapshot::Item item;
        item.kind = e.kind();
        item.color = e.color();
        item.layer = layerOf(e);
        switch (e.kind()) {
        case EntityKind::Point: setA(item, static_cast<const PointEntity&>(e).coordinates()); break;
        case EntityKind::Line: {
            const auto& line = static_cast<const LineEntity&>(e);
            setA(item, line.startPoint());
            setB(item, line.endPoint());
            break;
        }
        case EntityKind::Xline:
        case EntityKind::Ray: {
            const auto& x = static_cast<const XlineEntity&>(e);
            setA(item, x.basePoint());
            setB(item, x.secondPoint());
            break;
        }
        case EntityKind::Circle: {
            const auto& c = static_cast<const CircleEntity&>(e);
            setA(item, c.center());
            item.bx = c.radius();
            break;
        }
        case EntityKind::Text: {
            const auto& t = static_cast<const TextEntity&>(e);
            setA(item, t.anchor());
            item.bx = t.height();
            item.by = t.rotation();
            item.index = static_cast<std::uint32_t>(s_.texts.size());
            s_.texts.push_back({keep(t.textString()), t.alignment()});
            break;
        }
        case EntityKind::BlockReference:
            item.index = static_cast<std::uint32_t>(s_.references.size());
            s_.references.push_back(reference(static_cast<const BlockReference&>(e)));
            break;
        case EntityKind::Hatch: {
            const auto& h = static_cast<const cad::Hatch&>(e);
            item.index = static_cast<std::uint32_t>(s_.hatches.size());
            s_.hatches.push_back({h.loops(), h.extents(), h.patternName() == "SOLID"});
            break;
        }
        case EntityKind::AttributeDefinition: break;
        }
        items.push_back(item);
        return true;
    }

    DrawingSnapshot::Reference reference(const BlockReference& ref)
    {
        DrawingSnapshot::Reference r;
        if (const Block* block = drawing_.blocks().find(ref.name())) {
            r.block = blockIndex_.at(block);
            r.placement = ref.placement(block->origin());
        }
        r.firstAttribute = static_cast<std::uint32_t>(s_.attributes.size());
        if (ref.hasAttributes())
            for (const AttributeReference* a : ref.getAttributes()) {
                const Point3& at = a->insertionPoint();
                s_.attributes.push_back({keep(a->textString()), at.x, at.y, a->height(), a->rotation(), a->color()});
            }
        r.attributeCount = static_cast<std::uint32_t>(s_.attributes.size()) - r.firstAttribute;
        return r;
    }

    DrawingSnapshot::TextSpan keep(const std::string& characters)
    {
        const DrawingSnapshot::TextSpan span{s_.textBytes.size(), characters.size()};
        s_.textBytes += characters;
        return span;
    }

    static void setA(DrawingSnapshot::Item& item, const Point3& p)
    {
        item.ax = p.x;
        item.ay = p.y;
    }
    static void setB(DrawingSnapshot::Item& item, const Point3& p)
    {
        item.bx = p.x;
        item.by = p.y;
    }

    const Drawing& drawing_;
    DrawingSnapshot& s_;
    std::unordered_map<std::string, std::int32_t> layerIndex_;
    std::unordered_map<const Block*, std::int32_t> blockIndex_;
    std::string lastLayerName_;
    std::int32_t lastLayer_ = -1;
};

}  // namespace

std::shared_ptr<const DrawingSnapshot> takeSnapshot(const Drawing& drawing)
{
    auto snapshot = std::make_shared<DrawingSnapshot>();
    takeSnapshot(drawing, *snapshot);
    return snapshot;
}

void takeSnapshot(const Drawing& drawing, DrawingSnapshot& into)
{
    SnapshotBuilder(drawing, into).build();
}

}  // namespace cad
