/*
 * Turns a live drawing into a snapshot of flat, shared pages, and answers from such a snapshot an
 * item's layer name and box. Drawing::snapshot() hands back the last snapshot while it still holds
 * and otherwise runs one SnapshotMaker, which takes the layers first, then the blocks, then the
 * pages of the model space. That order matters: the model space's pages are measured through the
 * blocks already placed in the new snapshot. The copies to reuse are kept in the drawing itself,
 * in its pages and its blocks, together with the stamps that tell whether they still hold, so a
 * call on a const drawing writes to it all the same.
 */
#include "platform/cad/drawing_snapshot.h"

#include "platform/cad/drawing.h"

#include <string>

namespace cad {

// An item holds its layer as a number in the snapshot's table. A negative number, or one past the
// table's end, is answered with "0" instead of being looked up. The name is returned by reference,
// so it must not be used after the table is gone.
const std::string& DrawingSnapshot::layerName(const Item& item) const
{
    // Static because it is returned by reference; a local string would be gone by the time the
    // caller read it.
    static const std::string kLayerZero = "0";
    const std::vector<Layer>& table = layers();
    return item.layer >= 0 && static_cast<std::size_t>(item.layer) < table.size()
               ? table[static_cast<std::size_t>(item.layer)].name
               : kLayerZero;
}

// What a and b mean depends on the kind, as SnapshotMaker::copy() filled them, so the two switches
// must change together. The page must be the one the item came from, since index and the text
// spans count within it. For references the snapshot's blocks must already be filled.
Extents DrawingSnapshot::boxOf(const Page& page, const Item& item) const
{
    Extents box;
    switch (item.kind) {
    case EntityKind::Point:
    case EntityKind::Xline:
    // For an xline or a ray this is the base point alone; b is a direction and must not be added
    // as a point. That the line runs on past this box is told by the page's reach.
    case EntityKind::Ray: box.add(item.a.x, item.a.y); break;
    case EntityKind::Line:
        box.add(item.a.x, item.a.y);
        box.add(item.b.x, item.b.y);
        break;
    case EntityKind::Circle:
        // b.x is the radius: centre (10, 5) with radius 2 gives the corners (8, 3) and (12, 7).
        box.add(item.a.x - item.b.x, item.a.y - item.b.x);
        box.add(item.a.x + item.b.x, item.a.y + item.b.x);
        break;
    case EntityKind::Text: {
        const Text& t = page.texts[item.index];
        // For texts b holds no point: b.x is the height and b.y the rotation.
        box = TextBox::of(page.charactersOf(t.characters), item.a, item.b.x, item.b.y, t.alignment).extents();
        break;
    }
    case EntityKind::AttributeDefinition: {
        const Definition& def = page.definitions[item.index];
        box = TextBox::of(page.charactersOf(def.value), item.a, item.b.x, item.b.y, def.alignment).extents();
        break;
    }
    case EntityKind::BlockReference: {
        const Reference& ref = page.references[item.index];
        // Added first, so that a reference whose block was not found, or could not be placed,
        // still has a box at its insertion point.
        box.add(item.a.x, item.a.y);
        for (std::uint32_t i = 0; i < ref.attributeCount; ++i) {
            const Attribute& a = page.attributes[ref.firstAttribute + i];
            // Attributes are boxed from their own point, height and rotation, without the
            // reference's placement, which goes to the block's box alone.
            box.add(TextBox::of(page.charactersOf(a.characters), a.at, a.height, a.rotation, kAlignLeft).extents());
        }
        // A negative number stands for no block. Where applyWithinRange() gives no box, the block
        // adds nothing and the box keeps the insertion point and the attributes.
        if (ref.block >= 0)
            if (const std::optional<Extents> placed =
                    ref.placement.applyWithinRange(blocks[static_cast<std::size_t>(ref.block)]->box))
                box.add(*placed);
        break;
    }
    case EntityKind::Hatch: box = page.hatches[item.index].box; break;
    }
    return box;
}

// Makes the drawing's next snapshot from its last one: each page of entities, block,
// layer table and carried content that did not change since is taken over as it is,
// the rest is copied afresh. Runs on the thread that owns the drawing; it measures the
// boxes of blocks that have none kept, and leaves the entities as they are (erased ones
// are skipped, not freed).
class SnapshotMaker {
public:
    explicit SnapshotMaker(const Drawing& drawing) : d_(drawing) {}

    std::shared_ptr<const DrawingSnapshot> make()
    {
        auto s = std::make_shared<DrawingSnapshot>();
        // Set before any page is measured, since measureExtents() reads the blocks through it. It
        // owns nothing; s keeps the snapshot alive meanwhile.
        s_ = s.get();
        s->generation = d_.generation();
        s->layerTable = layers();
        s->activeLayer = d_.activeLayer();
        s->pointMode = d_.pointMode();
        s->pointSize = d_.pointSize();
        s->fileSettings = d_.fileSettings();
        // The flag is cleared after the copy is made, so if copying throws, the next snapshot
        // tries again. Earlier snapshots hold on to the content they were given.
        if (d_.carriedTouched_ || !d_.keptCarried_) {
            d_.keptCarried_ = std::make_shared<const CarriedContent>(d_.carried_);
            d_.carriedTouched_ = false;
        }
        s->carried = d_.keptCarried_;
        // Copied in the order of the table, because references find their block here by its number
        // in that table.
        const BlockTable& blocks = d_.blocks();
        s->blocks.reserve(blocks.count());
        for (std::size_t i = 0; i < blocks.count(); ++i)
            s->blocks.push_back(blockCopy(blocks.item(i)));
        s->model = pagesOf(d_.modelSpace(), true);
        s->modelReach.reserve(s->model.size());
        // This must follow pagesOf(), which brings the extents and reach of these pages up to
        // date. The reaches are pushed in the order of the pages, so modelReach[i] belongs to
        // model[i]. Erased entities still stand in the live page and are taken off the count: 10
        // items with 3 erased count as 7.
        for (const auto& page : d_.modelSpace().pages_) {
            s->modelCount += page->items.size() - page->erased;
            s->extents.add(page->extents);
            s->modelReach.push_back(page->reach);
        }
        return s;
    }

private:
    std::shared_ptr<const std::vector<DrawingSnapshot::Layer>> layers()
    {
        const LayerTable& table = d_.layers();
        // One copy serves successive snapshots until the table's change count moves. It keeps the
        // table's order, since items refer to layers by number.
        if (!d_.keptLayers_ || d_.keptLayersChange_ != table.changeCount()) {
            auto copy = std::make_shared<std::vector<DrawingSnapshot::Layer>>();
            copy->reserve(table.count());
            for (std::size_t i = 0; i < table.count(); ++i) {
                const Layer& layer = table.item(i);
                copy->push_back({layer.name, layer.color, layer.on, layer.plot});
            }
            d_.keptLayers_ = std::move(copy);
            d_.keptLayersChange_ = table.changeCount();
        }
        return d_.keptLayers_;
    }

    // The block's copy: the one kept while neither its pages nor its box, flags or
    // origin changed.
    std::shared_ptr<const DrawingSnapshot::Block> blockCopy(const Block& block)
    {
        // The pages are compared by pointer, so one page copied afresh makes a new block, which
        // still shares the pages that stayed. The kept block holds its old pages alive, so a new
        // page cannot turn up at an old one's address and pass for it.
        DrawingSnapshot::Pages pages = pagesOf(block, false);
        if (block.copy_ && !block.copyStale_ && block.copy_->pages == pages)
            return block.copy_;
        auto copy = std::make_shared<DrawingSnapshot::Block>();
        copy->name = block.name();
        copy->origin = block.origin();
        const Block::Content& content = block.content();
        copy->box = content.box;
        copy->points = content.points;
        copy->infiniteLines = content.infiniteLines;
        // Reads the pages before they are moved into the copy below; one page with a definition is
        // enough to set the flag.
        for (const auto& page : pages)
            copy->attributeDefinitions = copy->attributeDefinitions || !page->definitions.empty();
        copy->pages = std::move(pages);
        block.copy_ = copy;
        block.copyStale_ = false;
        return copy;
    }

    // The copies of a container's pages, made again where the page changed; with the
    // extents and the reach of each page of the model space, measured again where the
    // blocks its references place changed.
    DrawingSnapshot::Pages pagesOf(const EntityContainer& container, bool measure)
    {
        DrawingSnapshot::Pages pages;
        pages.reserve(container.pages_.size());
        for (const auto& page : container.pages_) {
            // A copy holds layers and blocks as numbers, so it is made again when the drawing's
            // numbering differs from the one it was made under, even if none of its entities
            // changed.
            if (page->copyStale || !page->copy || page->copyNumbering != d_.numbering()) {
                page->copy = copyOf(*page);
                page->copyStale = false;
                page->copyNumbering = d_.numbering();
                if (measure)
                    measureExtents(*page);
            } else if (measure && !page->copy->references.empty() &&
                       page->extentsBlockBoxes != d_.blockBoxesForgotten()) {
                // The copy itself still holds, as it stores block numbers and not boxes; only the
                // measurements are taken again. Pages without references skip this, since no
                // block's box goes into theirs.
                measureExtents(*page);
            }
            pages.push_back(page->copy);
        }
        return pages;
    }

    // The extents and the reach of a page, measured on its copy with the blocks of the
    // snapshot being made: the hit tests of picks measure each record the same way, so
    // that no record reaches past its page's box.
    void measureExtents(EntityPage& page)
    {
        page.extents = {};
        page.reach = {};
        const DrawingSnapshot::Page& copy = *page.copy;
        for (const DrawingSnapshot::Item& item : copy.items) {
            const Extents box = s_->boxOf(copy, item);
            // A box that is not finite is kept out of the extents, which make() joins into those
            // of the whole drawing, but it still goes into the reach.
            if (box.isFinite())
                page.extents.add(box);
            page.reach.box.add(box);
            // Both flags warn that the reach's box does not tell everything: a record with an
            // empty box adds nothing to it, and an xline or a ray adds just its base point.
            page.reach.boxless = page.reach.boxless || box.isEmpty();
            page.reach.infiniteLines =
                page.reach.infiniteLines || item.kind == EntityKind::Xline || item.kind == EntityKind::Ray;
        }
        page.extentsBlockBoxes = d_.blockBoxesForgotten();
    }

    std::shared_ptr<const DrawingSnapshot::Page> copyOf(const EntityPage& live)
    {
        auto page = std::make_shared<DrawingSnapshot::Page>();
        // Must come before the copying, and must skip the same erased entities, or the room would
        // not match what is stored.
        reserve(live, *page);
        for (const auto& e : live.items)
            if (!e->isErased())
                copy(*e, *page);
        // Counts the entities copied afresh; a page taken over as it is adds nothing.
        d_.snapshotCopies_ += page->items.size();
        return page;
    }

    // Room for exactly what the page's entities take, so that a copy holds no spare
    // room: a snapshot is to cost no more memory than the drawing.
    static void reserve(const EntityPage& live, DrawingSnapshot::Page& page)
    {
        // These counts mirror what copy() and keep() store. A string stored there but not counted
        // here would make textBytes grow while filling and could leave spare room. A definition
        // with the text "12", the tag "NO" and the prompt "Size" takes 8 bytes.
        std::size_t items = 0, texts = 0, definitions = 0, references = 0, attributes = 0, hatches = 0, bytes = 0;
        for (const auto& e : live.items) {
            if (e->isErased())
                continue;
            ++items;
            switch (e->kind()) {
            case EntityKind::Text:
                ++texts;
                bytes += static_cast<const TextEntity&>(*e).textString().size();
                break;
            case EntityKind::AttributeDefinition: {
                const auto& def = static_cast<const AttributeDefinition&>(*e);
                ++definitions;
                bytes += def.textString().size() + def.tagString().size() + def.promptString().size();
                break;
            }
            case EntityKind::BlockReference: {
                const auto& ref = static_cast<const BlockReference&>(*e);
                ++references;
                attributes += ref.attributeCount();
                for (std::size_t i = 0; i < ref.attributeCount(); ++i)
                    bytes += ref.attribute(i).textString().size() + ref.attribute(i).tagString().size();
                break;
            }
            case EntityKind::Hatch: ++hatches; break;
            default: break;
            }
        }
        page.items.reserve(items);
        page.keys.reserve(items);
        page.texts.reserve(texts);
        page.definitions.reserve(definitions);
        page.references.reserve(references);
        page.attributes.reserve(attributes);
        page.hatches.reserve(hatches);
        page.textBytes.reserve(bytes);
    }

    // The number of the entity's layer; consecutive entities mostly share one.
    std::int32_t layerOf(const Entity& e)
    {
        // layerLooked_ marks the first call, when the remembered name is still empty and would
        // match an entity whose layer name is empty too.
        if (!layerLooked_ || e.layer() != lastLayerName_) {
            lastLayerName_ = e.layer();
            lastLayer_ = d_.layers().indexOf(e.layer());
            layerLooked_ = true;
        }
        return lastLayer_;
    }

    // The block a reference names; consecutive references mostly name one.
    const Block* blockOf(const Entity& e)
    {
        const std::string& name = static_cast<const BlockReference&>(e).name();
        // A name that was not found is remembered as null as well, so a run of references to a
        // missing block costs one search.
        if (!blockLooked_ || name != lastBlockName_) {
            lastBlockName_ = name;
            lastBlock_ = d_.blocks().find(name);
            blockLooked_ = true;
        }
        return lastBlock_;
    }

    // Geometry that fits goes into the item's a and b; the rest goes into the page's array for the
    // kind, at item.index. The index is taken before the push, so it is the new record's place:
    // with two texts already there, the next gets 2.
    void copy(const Entity& e, DrawingSnapshot::Page& page)
    {
        DrawingSnapshot::Item item;
        item.kind = e.kind();
        item.color = e.color();
        item.layer = layerOf(e);
        switch (e.kind()) {
        case EntityKind::Point: item.a = static_cast<const PointEntity&>(e).coordinates(); break;
        case EntityKind::Line: {
            const auto& line = static_cast<const LineEntity&>(e);
            item.a = line.startPoint();
            item.b = line.endPoint();
            break;
        }
        case EntityKind::Xline:
        case EntityKind::Ray: {
            const auto& x = static_cast<const XlineEntity&>(e);
            item.a = x.basePoint();
            item.b = x.directionVector();
            break;
        }
        case EntityKind::Circle: {
            const auto& c = static_cast<const CircleEntity&>(e);
            item.a = c.center();
            item.b.x = c.radius();
            break;
        }
        case EntityKind::Text: {
            const auto& t = static_cast<const TextEntity&>(e);
            item.a = t.anchor();
            item.b.x = t.height();
            item.b.y = t.rotation();
            item.index = static_cast<std::uint32_t>(page.texts.size());
            page.texts.push_back({keep(page, t.textString()), t.alignment(), t.insertionPoint(),
                                  t.textAlignmentPoint(), t.rotationDegrees()});
            break;
        }
        case EntityKind::AttributeDefinition: {
            const auto& def = static_cast<const AttributeDefinition&>(e);
            item.a = def.anchor();
            item.b.x = def.height();
            item.b.y = def.rotation();
            item.index = static_cast<std::uint32_t>(page.definitions.size());
            page.definitions.push_back({keep(page, def.textString()), keep(page, def.tagString()),
                                        keep(page, def.promptString()), def.mode(), def.alignment(),
                                        def.insertionPoint(), def.height(), def.rotationDegrees()});
            break;
        }
        case EntityKind::BlockReference:
            item.a = static_cast<const BlockReference&>(e).insertionPoint();
            item.index = static_cast<std::uint32_t>(page.references.size());
            page.references.push_back(reference(static_cast<const BlockReference&>(e), page));
            break;
        case EntityKind::Hatch: {
            const auto& h = static_cast<const cad::Hatch&>(e);
            item.index = static_cast<std::uint32_t>(page.hatches.size());
            // The extents are stored with the record, so boxOf() has nothing to measure for a
            // hatch. SOLID is the DXF name of the pattern for a plain fill.
            page.hatches.push_back({h.share(), h.extents(), h.patternName() == "SOLID"});
            break;
        }
        }
        page.items.push_back(item);
        // Pushed together with the item, so that keys[i] belongs to items[i].
        page.keys.push_back(DrawingSnapshot::keyOf(&e));
    }

    // A reference whose block is not found is still recorded, with its insertion point, scales,
    // rotation and attributes; its block number and placement stay at their defaults.
    DrawingSnapshot::Reference reference(const BlockReference& ref, DrawingSnapshot::Page& page)
    {
        DrawingSnapshot::Reference r;
        if (const Block* block = blockOf(ref)) {
            r.block = static_cast<std::int32_t>(BlockTable::indexOf(*block));
            r.placement = ref.placement(block->origin());
        }
        r.insertion = ref.insertionPoint();
        r.xScale = ref.xScale();
        r.yScale = ref.yScale();
        r.rotationDegrees = ref.rotationDegrees();
        // A reference's attributes stand in one unbroken run of the page's array. With 5 there
        // already, a reference with 3 gets firstAttribute 5 and attributeCount 3, which covers 5
        // to 7.
        r.firstAttribute = static_cast<std::uint32_t>(page.attributes.size());
        for (std::size_t i = 0; i < ref.attributeCount(); ++i) {
            const AttributeReference& a = ref.attribute(i);
            page.attributes.push_back({keep(page, a.textString()), keep(page, a.tagString()), a.insertionPoint(),
                                       a.height(), a.rotation(), a.rotationDegrees(), a.color()});
        }
        r.attributeCount = static_cast<std::uint32_t>(page.attributes.size()) - r.firstAttribute;
        return r;
    }

    // Appends the characters and returns where they stand as offset and length, which stay right
    // when textBytes moves to new memory. "AB" and then "CDE" in an empty page give {0, 2} and {2,
    // 3}.
    static DrawingSnapshot::TextSpan keep(DrawingSnapshot::Page& page, const std::string& characters)
    {
        const DrawingSnapshot::TextSpan span{page.textBytes.size(), characters.size()};
        page.textBytes += characters;
        return span;
    }

    const Drawing& d_;
    DrawingSnapshot* s_ = nullptr;  // the snapshot being made
    // The last layer and block looked up, with no check for later changes to the drawing, which is
    // why a maker serves one snapshot and is dropped.
    std::string lastLayerName_;
    std::int32_t lastLayer_ = -1;
    bool layerLooked_ = false;
    std::string lastBlockName_;
    const Block* lastBlock_ = nullptr;
    bool blockLooked_ = false;
};

std::shared_ptr<const DrawingSnapshot> Drawing::snapshot() const
{
    // Carried content is asked about on its own, so touching it brings a new snapshot even at the
    // same generation.
    if (kept_ && kept_->generation == generation_ && !carriedTouched_)
        return kept_;
    // kept_ is replaced once the new snapshot is whole; if making it throws, the former one stays.
    // Snapshots handed out earlier live on with their holders.
    kept_ = SnapshotMaker(*this).make();
    return kept_;
}

}  // namespace cad
