/*
 * Keeps a drawing's entities in pages, its tables of blocks and layers, its selection sets and its
 * file variables, and refuses edits that would break the links between them. An added entity goes
 * into the container's last page, takes a handle and the active layer, and ends in the drawing's
 * noteChange(), as other edits do. Erasing marks and counts an entity; the next read by position
 * or count frees it, after the selection sets have let go of it. Blocks record which blocks they
 * use and are used by, which serves the nesting checks and the forgetting of kept boxes. Blocks
 * and layers are found through folded names, so those maps must follow each add, remove and
 * rename.
 */
#include "platform/cad/drawing.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

namespace cad {

// ---------------------------------------------------------------- EntityContainer

EntityContainer::~EntityContainer() = default;

// Frees the erased entities and joins neighbouring pages that have become small. It is const
// because reads trigger it: count(), item() and entities() all come through here, so a pointer to
// an erased entity may dangle after any of them.
void EntityContainer::compact() const
{
    // With nothing erased the pages stay as they are, even small ones, so repeated reads cost one
    // comparison.
    if (erasedCount_ == 0)
        return;
    // Selection sets hold plain pointers: they let go of erased entities first.
    drawing_.selectionSets().dropErased();
    // Pages are moved over in their old order and joined only with the one before, so the order of
    // the entities survives.
    std::vector<std::unique_ptr<EntityPage>> kept;
    kept.reserve(pages_.size());
    for (auto& page : pages_) {
        if (page->erased > 0) {
            std::erase_if(page->items, [](const auto& e) { return e->isErased(); });
            page->erased = 0;
        }
        // A page left without entities is dropped here, together with its EntityPage object.
        if (page->items.empty())
            continue;
        // Two neighbours merge when the sum fits one page: 40 entities in the last kept page and
        // 30 in this one need a limit of at least 70.
        if (!kept.empty() && kept.back()->items.size() + page->items.size() <= kPageEntities) {
            EntityPage& joined = *kept.back();
            for (auto& e : page->items) {
                // The entity must point at its new page before the old one is destroyed, since
                // entityErased() counts through page_.
                e->page_ = &joined;
                joined.items.push_back(std::move(e));
            }
            // The joined page now holds more than its last copy did. A page that merely lost
            // erased entities was marked when they were erased.
            joined.copyStale = true;
            continue;
        }
        kept.push_back(std::move(page));
    }
    pages_ = std::move(kept);
    erasedCount_ = 0;
    pageStartsStale_ = true;
}

// The position of each page's first entity, with the total as a last element: pages of 3, 5 and 2
// entities give 0, 3, 8, 10. An empty container gives a single 0, so back() can be read without a
// check.
const std::vector<std::size_t>& EntityContainer::pageStarts() const
{
    compact();
    if (pageStartsStale_) {
        pageStarts_.clear();
        pageStarts_.reserve(pages_.size() + 1);
        std::size_t start = 0;
        for (const auto& page : pages_) {
            pageStarts_.push_back(start);
            start += page->items.size();
        }
        pageStarts_.push_back(start);
        pageStartsStale_ = false;
    }
    return pageStarts_;
}

// The closing element of the starts is the number of entities left after compacting.
std::size_t EntityContainer::count() const
{
    return pageStarts().back();
}

// Finds the page by binary search. With starts 0, 3, 8, 10, index 3 has its upper bound at 8,
// element 2, so page 1 and slot 3 - 3 = 0 in it.
Entity* EntityContainer::item(std::size_t index) const
{
    const std::vector<std::size_t>& starts = pageStarts();
    // The total is one past the last valid index. The check also keeps the search below from
    // ending on the closing element, which has no page.
    if (index >= starts.back())
        throw DrawingError("Δεν υπάρχει στοιχείο με αριθμό " + std::to_string(index));
    // The last page that starts at or before the index.
    const std::size_t page = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), index) -
                                                      starts.begin()) - 1;
    return pages_[page]->items[index - starts[page]].get();
}

std::vector<Entity*> EntityContainer::entities() const
{
    std::vector<Entity*> list;
    // count() compacts before the walk, so the reserved size matches what is left.
    list.reserve(count());
    forEach([&](Entity& e) { list.push_back(&e); });
    return list;
}

// Gives the last page, or a new one when there is none or the last is full. Erased entities not
// yet removed still take up room here, and gaps in earlier pages are not refilled, which keeps
// entities in the order they were added.
EntityPage& EntityContainer::pageForNewEntity()
{
    if (pages_.empty() || pages_.back()->items.size() >= kPageEntities) {
        auto page = std::make_unique<EntityPage>();
        page->container = this;
        pages_.push_back(std::move(page));
    }
    // The caller is about to add an entity, which moves the total even when no page was made.
    pageStartsStale_ = true;
    return *pages_.back();
}

// The one way into a container for all the add functions. Page, handle and layer are set before
// the change is announced, so a listener called from noteChange() finds the entity complete.
template <class T>
T& EntityContainer::adopt(std::unique_ptr<T> entity)
{
    EntityPage& page = pageForNewEntity();
    entity->page_ = &page;
    entity->handle_ = drawing_.nextHandle();
    entity->layer_ = drawing_.activeLayer();
    // Taken before the pointer is moved into the page; the entity itself stays where it is on the
    // heap, so the reference holds afterwards.
    T& ref = *entity;
    page.items.push_back(std::move(entity));
    page.copyStale = true;
    contentChanged();
    drawing_.noteChange();
    return ref;
}

PointEntity& EntityContainer::addPoint(const Point3& at)
{
    return adopt(std::make_unique<PointEntity>(at));
}

LineEntity& EntityContainer::addLine(const Point3& start, const Point3& end)
{
    return adopt(std::make_unique<LineEntity>(start, end));
}

XlineEntity& EntityContainer::addXline(const Point3& first, const Point3& second)
{
    return adopt(std::make_unique<XlineEntity>(EntityKind::Xline, first, second));
}

XlineEntity& EntityContainer::addRay(const Point3& base, const Point3& through)
{
    return adopt(std::make_unique<XlineEntity>(EntityKind::Ray, base, through));
}

CircleEntity& EntityContainer::addCircle(const Point3& centre, double radius)
{
    return adopt(std::make_unique<CircleEntity>(centre, radius));
}

TextEntity& EntityContainer::addText(const std::string& text, const Point3& insertion, double height)
{
    return adopt(std::make_unique<TextEntity>(text, insertion, height));
}

AttributeDefinition& EntityContainer::addAttribute(double height, int mode, const std::string& prompt,
                                                   const Point3& insertion, const std::string& tag,
                                                   const std::string& value)
{
    return adopt(std::make_unique<AttributeDefinition>(height, mode, prompt, insertion, tag, value));
}

// Looks up the block to insert and throws when it is missing or the nesting would be refused. Both
// happen before any reference is made, so a refusal leaves the container unchanged. Model space is
// no block and cannot be part of a cycle, so it needs no check; while checks are deferred,
// checkDeferredNesting() does the work later.
Block& EntityContainer::referenceTarget(const std::string& blockName)
{
    Block& block = drawing_.blocks().item(blockName);
    if (Block* container = asBlock(); container && !drawing_.blocks().nestingChecksDeferred())
        drawing_.blocks().checkNesting(*container, block);
    return block;
}

// Counts the new reference between the two blocks. References in model space are not counted, as
// no block holds them; entityErased() takes the count back under the same condition.
BlockReference& EntityContainer::adoptReference(std::unique_ptr<BlockReference> reference, Block& target)
{
    BlockReference& adopted = adopt(std::move(reference));
    if (Block* container = asBlock())
        drawing_.blocks().noteReference(*container, target, +1);
    return adopted;
}

// Inserts a block and gives the reference an attribute for each attribute definition in it. The
// reference must exist first, as its own placement carries the definitions' points into the
// drawing.
BlockReference& EntityContainer::insertBlock(const Point3& at, const std::string& blockName, double xScale,
                                             double yScale, double zScale, double rotation)
{
    Block& block = referenceTarget(blockName);
    // Takes the block's own name, not the caller's spelling, which may differ and still be found.
    auto reference = std::make_unique<BlockReference>(block.name(), at, xScale, yScale, zScale, rotation);
    block.forEach([&](const Entity& e) {
        if (e.kind() != EntityKind::AttributeDefinition)
            return;
        const auto& def = static_cast<const AttributeDefinition&>(e);
        // Heights follow the size of the y scale without its sign: a definition 2.5 high under a y
        // scale of -2 gives an attribute 5 high. Rotations add up.
        reference->appendAttribute(def.tagString(), def.textString(),
                                   reference->toDrawing(def.insertionPoint(), block.origin()),
                                   def.height() * std::abs(yScale), def.rotation() + rotation, def.color());
    });
    return adoptReference(std::move(reference), block);
}

// As insertBlock(), but the block's attribute definitions are not turned into attributes of the
// reference.
BlockReference& EntityContainer::addReference(const Point3& at, const std::string& blockName, double xScale,
                                              double yScale, double zScale, double rotation)
{
    Block& block = referenceTarget(blockName);
    return adoptReference(std::make_unique<BlockReference>(block.name(), at, xScale, yScale, zScale, rotation),
                          block);
}

Hatch& EntityContainer::addHatch(int patternType, const std::string& patternName, bool associative)
{
    return adopt(std::make_unique<Hatch>(patternType, patternName, associative));
}

// Marks the entities one by one, so that each goes through its own bookkeeping of counts and block
// uses; the pages shrink at the next compact().
void EntityContainer::clear()
{
    for (auto& page : pages_)
        for (auto& e : page->items)
            if (!e->isErased())
                e->erase();
}

void EntityContainer::entityChanged(EntityPage& page)
{
    page.copyStale = true;
    contentChanged();
    drawing_.noteChange();
}

// Records an erasure without removing anything: the page's count tells compact() which pages to
// filter, the container's whether to run at all.
void EntityContainer::entityErased(const Entity& entity)
{
    ++entity.page_->erased;
    entity.page_->copyStale = true;
    ++erasedCount_;
    // A block that can no longer be found by name is passed over, as there is no count left to
    // lower.
    if (Block* container = asBlock(); container && entity.kind() == EntityKind::BlockReference)
        if (Block* target = drawing_.blocks().find(static_cast<const BlockReference&>(entity).name()))
            drawing_.blocks().noteReference(*container, *target, -1);
    contentChanged();
    drawing_.noteChange();
}

// ---------------------------------------------------------------- Blocks

namespace {

std::string cycleMessage(const Block& container, const Block& inserted)
{
    if (&container == &inserted)
        return "Ένα block δεν μπορεί να περιέχει τον εαυτό του";
    return "Κυκλική αναφορά: το block '" + inserted.name() + "' περιέχει ήδη το '" + container.name() + "'";
}

std::string depthMessage(const Block& container, const Block& inserted)
{
    return "Οι αναφορές block φωλιάζουν βαθύτερα από " + std::to_string(kMaxBlockNesting) + " επίπεδα: το block '" +
           inserted.name() + "' δεν μπαίνει στο '" + container.name() + "'";
}

}  // namespace

// Gives the existing block when the name is taken, and then ignores the origin passed in. A new
// block is checked in full before it enters the list, so a throw leaves the table as it was.
Block& BlockTable::add(const std::string& name, const Point3& origin)
{
    if (Block* existing = find(name))
        return *existing;
    if (name.empty() || name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos)
        throw DrawingError("Μη έγκυρο όνομα block: '" + name + "'");
    requireFinitePoint(origin, "σημείο βάσης block");
    blocks_.push_back(std::make_unique<Block>(drawing_, name, origin));
    // The block knows its own position, which remove() uses instead of searching.
    blocks_.back()->index_ = blocks_.size() - 1;
    byName_.emplace(foldedName(name), blocks_.back().get());
    drawing_.noteChange();
    return *blocks_.back();
}

// Gives nullptr for an unknown name; item() is the variant that throws.
Block* BlockTable::find(const std::string& name) const
{
    const auto found = byName_.find(foldedName(name));
    return found == byName_.end() ? nullptr : found->second;
}

Block& BlockTable::item(const std::string& name) const
{
    if (Block* b = find(name))
        return *b;
    throw DrawingError("Δεν υπάρχει block με όνομα '" + name + "'");
}

Block& BlockTable::item(std::size_t index) const
{
    if (index >= blocks_.size())
        throw DrawingError("Δεν υπάρχει block με αριθμό " + std::to_string(index));
    return *blocks_[index];
}

// Removes a block that no reference names. Its links to the blocks it used must go first, or their
// usedBy_ would keep a pointer to a destroyed block.
void BlockTable::remove(const std::string& name)
{
    Block& block = item(name);
    if (drawing_.blockReferenced(block.name()))
        throw DrawingError("Το block '" + block.name() + "' χρησιμοποιείται στο σχέδιο");
    for (const auto& [used, count] : block.uses_)
        const_cast<Block*>(used)->usedBy_.erase(&block);
    // The name is read from the block, so this has to come before the block is destroyed in the
    // next step.
    byName_.erase(foldedName(block.name()));
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block.index_));
    // Blocks after the gap moved down by one: removing position 1 of 4 turns 2 and 3 into 1 and 2.
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        blocks_[i]->index_ = i;
    drawing_.noteNumberingChange();
    drawing_.noteChange();
}

// Throws when a reference to `inserted` within `container` would close a cycle or make a chain of
// blocks too long. Changes no links; noteReference() records the reference once it is in place.
void BlockTable::checkNesting(const Block& container, const Block& inserted) const
{
    ++nestingVisits_;
    if (&container == &inserted)
        throw DrawingError(cycleMessage(container, inserted));
    if (container.uses_.count(&inserted))
        return;  // a reference like the ones already there: nothing changes
    // A cycle: the inserted block already reaches the container.
    std::vector<const Block*> open{&inserted};
    // Blocks already met are not opened again, so blocks shared by many others do not multiply the
    // search.
    std::set<const Block*> seen{&inserted};
    while (!open.empty()) {
        const Block* b = open.back();
        open.pop_back();
        for (const auto& [used, count] : b->uses_) {
            ++nestingVisits_;
            if (used == &container)
                throw DrawingError(cycleMessage(container, inserted));
            if (seen.insert(used).second)
                open.push_back(used);
        }
    }
    // The most blocks on a chain of references down from (or up to) a block, the block
    // counted. The chains are short: no reference that lengthens one past the limit
    // is ever taken.
    const auto chain = [this](const Block& start, bool down) {
        // Keeps each block's result for this walk. Without it, blocks that each use two sharing
        // the next would double the work at every level. The recursion ends because the cycle
        // check has already passed.
        std::map<const Block*, int> known;
        std::function<int(const Block&)> walk = [&](const Block& b) {
            ++nestingVisits_;
            if (const auto found = known.find(&b); found != known.end())
                return found->second;
            int longest = 0;
            for (const auto& [next, count] : down ? b.uses_ : b.usedBy_)
                longest = std::max(longest, walk(*next));
            return known[&b] = longest + 1;
        };
        return walk(start);
    };
    // The longest chain through the new reference is the longest one ending at the container plus
    // the longest one starting at the inserted block: 3 blocks down to the container and 2 from
    // the inserted one make 5.
    if (chain(container, false) + chain(inserted, true) > kMaxBlockNesting)
        throw DrawingError(depthMessage(container, inserted));
}

// Keeps both directions of the link in step, `change` being +1 or -1. A pair must vanish at zero,
// since checkNesting() takes its mere presence as proof of a live reference: of two references,
// erasing one leaves 1, erasing the second removes the pair.
void BlockTable::noteReference(Block& container, Block& inserted, int change)
{
    auto count = [change](std::map<const Block*, int>& counts, const Block* key) {
        if ((counts[key] += change) <= 0)
            counts.erase(key);
    };
    count(container.uses_, &inserted);
    count(inserted.usedBy_, &container);
}

// Checks all blocks at once after checks were put off, and turns the checks at insertion on again.
// References that close a cycle are refused first, then those too deep; each is erased and gets
// one message. The cost grows with blocks plus references, where a check per reference would
// search the same blocks repeatedly.
std::vector<std::string> BlockTable::checkDeferredNesting()
{
    nestingDeferred_ = false;
    const std::size_t n = blocks_.size();
    std::unordered_map<const Block*, std::size_t> position;
    position.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        position.emplace(blocks_[i].get(), i);
    // The references each block holds, with the position of the block each inserts;
    // a refused one is set to nullptr.
    struct Use {
        BlockReference* reference;
        std::size_t target;
    };
    std::vector<std::vector<Use>> uses(n);
    for (std::size_t i = 0; i < n; ++i) {
        ++nestingVisits_;
        blocks_[i]->forEach([&](Entity& e) {
            if (e.kind() != EntityKind::BlockReference)
                return;
            auto& reference = static_cast<BlockReference&>(e);
            // References to unknown blocks are left out and stay in the drawing, as they cannot
            // lengthen a chain.
            if (const Block* target = find(reference.name()))
                uses[i].push_back({&reference, position.at(target)});
        });
    }
    std::vector<BlockReference*> refused;
    std::vector<std::string> messages;
    const auto refuse = [&](Use& use, std::string message) {
        refused.push_back(use.reference);
        messages.push_back(std::move(message));
        use.reference = nullptr;
    };

    // A depth-first walk in the table's order: a reference of a block still open on
    // the walk closes a cycle. The order in which the walk leaves the blocks, reversed,
    // puts every block before those it holds.
    enum class Walk : char { New, Open, Done };
    std::vector<Walk> state(n, Walk::New);
    std::vector<std::size_t> left;
    left.reserve(n);
    // An explicit stack instead of recursion: before the depth check, a chain may be as long as
    // the table.
    std::vector<std::pair<std::size_t, std::size_t>> path;  // block, next of its uses
    for (std::size_t root = 0; root < n; ++root) {
        if (state[root] != Walk::New)
            continue;
        state[root] = Walk::Open;
        path.push_back({root, 0});
        while (!path.empty()) {
            const std::size_t b = path.back().first;
            // Block and position are copied out, and the position advanced, before a push that may
            // move the elements of `path`.
            const std::size_t next = path.back().second++;
            if (next == uses[b].size()) {
                state[b] = Walk::Done;
                left.push_back(b);
                path.pop_back();
                continue;
            }
            ++nestingVisits_;
            Use& use = uses[b][next];
            // If A holds B and B holds A, the walk from A opens B, finds A still open and refuses
            // B's reference; A's reference to B stays.
            if (state[use.target] == Walk::Open) {
                refuse(use, cycleMessage(*blocks_[b], *blocks_[use.target]));
            } else if (state[use.target] == Walk::New) {
                state[use.target] = Walk::Open;
                path.push_back({use.target, 0});
            }
        }
    }
    // The most blocks on a chain down to each block, the block counted, from the top.
    std::vector<int> level(n, 1);
    // A block's level is final when its turn comes, because all blocks holding it come before it
    // in this order.
    for (auto b = left.rbegin(); b != left.rend(); ++b)
        for (Use& use : uses[*b]) {
            if (!use.reference)
                continue;
            ++nestingVisits_;
            // A block at the limit cannot hold another one. The refused reference does not raise
            // its target's level, so what the target holds is judged by the references that
            // remain.
            if (level[*b] + 1 > kMaxBlockNesting)
                refuse(use, depthMessage(*blocks_[*b], *blocks_[use.target]));
            else
                level[use.target] = std::max(level[use.target], level[*b] + 1);
        }
    // Erasing waits until both passes are done, as they work on the references collected at the
    // start. Each erasure also lowers the use counts through entityErased().
    for (BlockReference* reference : refused)
        reference->erase();
    return messages;
}

// ---------------------------------------------------------------- Block extents

const Block::Content& Block::content() const
{
    // The box of the block's contents and whether it holds points or infinite lines, measured on
    // first use and kept until forgetExtents(). Inner blocks are measured and kept on the way, so
    // a block used in many places is measured once.
    if (extents_)
        return *extents_;
    static const Content kNothing;
    if (measuring_)
        return kNothing;  // a block that holds itself, which the nesting checks refuse
    measuring_ = true;
    const BlockTable& blocks = drawing().blocks();
    ++blocks.blockMeasures_;
    Content measured;
    forEach([&](const Entity& e) {
        switch (e.kind()) {
        // Attribute definitions add nothing to the box; their values appear as attributes of the
        // references.
        case EntityKind::AttributeDefinition: return;
        case EntityKind::Point: measured.points = true; break;
        case EntityKind::Xline:
        case EntityKind::Ray: measured.infiniteLines = true; break;
        case EntityKind::BlockReference:
            if (const Block* inner = blocks.find(static_cast<const BlockReference&>(e).name())) {
                // The two flags pass upwards, so a point several blocks down still marks the
                // outermost block.
                const Content& held = inner->content();
                measured.points = measured.points || held.points;
                measured.infiniteLines = measured.infiniteLines || held.infiniteLines;
            }
            break;
        default: break;
        }
        // A reference's box is its own (insertion point, attributes) and the kept box
        // of its block, placed. A box past the range of doubles is left out.
        if (const Extents box = e.extents(); box.isFinite())
            measured.box.add(box);
    });
    measuring_ = false;
    // Stored only after the walk, so a nested call during it meets measuring_ and not a
    // half-finished box.
    extents_ = measured;
    return *extents_;
}

void Block::setOrigin(const Point3& origin)
{
    // Checked before anything is assigned, so a refused origin leaves the block unchanged.
    requireFinitePoint(origin, "σημείο βάσης block");
    origin_ = origin;
    // References place their block relative to its origin, so the boxes of the blocks holding this
    // one go stale as well.
    forgetExtents();
    drawing().noteNumberingChange();
    drawing().noteChange();
}

void Block::forgetExtents()
{
    // Set ahead of the walk, because the contents changed even where no box was kept and the walk
    // ends at once.
    copyStale_ = true;
    // Where a block keeps no box, neither does any block that holds it (measuring a
    // block measures what it holds first): the walk ends there. A block whose box goes
    // has its copy made again, and so do the extents of pages of references.
    std::vector<Block*> open{this};
    while (!open.empty()) {
        Block* b = open.back();
        open.pop_back();
        // This also ends repeated visits: when two blocks hold this one and a third holds both,
        // the third is reached twice but has lost its box by the second time.
        if (!b->extents_ && !b->measuring_)
            continue;
        b->extents_.reset();
        b->copyStale_ = true;
        drawing().noteBlockBoxForgotten();
        for (const auto& [user, count] : b->usedBy_)
            open.push_back(const_cast<Block*>(user));
    }
}

// ---------------------------------------------------------------- Layers

LayerTable::LayerTable(Drawing& drawing) : drawing_(drawing)
{
    // Layer "0" exists from the start, and remove() and rename() refuse it. The drawing is itself
    // still being constructed here, so noteChange() is not called.
    layers_.push_back({"0", 7, true});
    reindex();
}

// Counts changes of the layers apart from those of the drawing, then reports to the drawing too.
void LayerTable::noteChange()
{
    ++changes_;
    drawing_.noteChange();
}

// The layer's position, or -1 when there is none. Positions shift when an earlier layer is
// removed.
std::int32_t LayerTable::indexOf(const std::string& name) const
{
    const auto found = byName_.find(foldedName(name));
    return found == byName_.end() ? -1 : static_cast<std::int32_t>(found->second);
}

void LayerTable::reindex()
{
    byName_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i)
        byName_.emplace(foldedName(layers_[i].name), i);
}

const Layer& LayerTable::item(std::size_t index) const
{
    if (index >= layers_.size())
        throw DrawingError("Δεν υπάρχει layer με αριθμό " + std::to_string(index));
    return layers_[index];
}

const Layer* LayerTable::find(const std::string& name) const
{
    const auto found = byName_.find(foldedName(name));
    return found == byName_.end() ? nullptr : &layers_[found->second];
}

const Layer& LayerTable::item(const std::string& name) const
{
    if (const Layer* layer = find(name))
        return *layer;
    throw DrawingError("Δεν υπάρχει layer με όνομα '" + name + "'");
}

void LayerTable::checkName(const std::string& name)
{
    if (name.empty() || name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos)
        throw DrawingError("Μη έγκυρο όνομα layer: '" + name + "'");
}

// Gives the existing layer for a name already taken, otherwise a new one in colour 7, switched on.
// The layers lie side by side in memory, so the reference may not outlast the next add or remove.
const Layer& LayerTable::add(const std::string& name)
{
    if (const Layer* existing = find(name))
        return *existing;
    checkName(name);
    layers_.push_back({name, 7, true});
    byName_.emplace(foldedName(name), layers_.size() - 1);
    noteChange();
    return layers_.back();
}

// Refuses layer "0", the active layer and layers in use. The use check comes last because it may
// look at every entity of the drawing.
void LayerTable::remove(const std::string& name)
{
    const Layer& layer = item(name);
    if (layer.name == "0")
        throw DrawingError("Το layer '0' δεν διαγράφεται");
    if (drawing_.namesMatch(layer.name, drawing_.activeLayer()))
        throw DrawingError("Το ενεργό layer '" + layer.name + "' δεν διαγράφεται");
    if (drawing_.layerInUse(layer.name))
        throw DrawingError("Το layer '" + layer.name + "' έχει στοιχεία και δεν διαγράφεται");
    // Removing is rare: the positions after the removed layer are indexed afresh.
    layers_.erase(layers_.begin() + (&layer - layers_.data()));
    reindex();
    drawing_.noteNumberingChange();
    noteChange();
}

// Renames the layer in the table first, then in the entities and as the active layer. The order
// matters: setActiveLayer() looks the new name up in the table.
void LayerTable::rename(const std::string& name, const std::string& newName)
{
    const Layer& layer = item(name);
    if (layer.name == "0")
        throw DrawingError("Το layer '0' δεν μετονομάζεται");
    checkName(newName);
    // A new name that differs only in ways folding ignores finds this same layer and is allowed.
    if (const Layer* other = find(newName); other && other != &layer)
        throw DrawingError("Υπάρχει ήδη layer με όνομα '" + newName + "'");
    // A copy, since the layer's own name is overwritten below while the old one is still needed
    // for comparing.
    const std::string oldName = layer.name;
    const std::size_t position = static_cast<std::size_t>(&layer - layers_.data());
    // Erased before the new key goes in: if both names fold to the same key, emplace() would find
    // it taken and the erase would then remove it.
    byName_.erase(foldedName(oldName));
    byName_.emplace(foldedName(newName), position);
    editable(layer).name = newName;
    // Entities and the active layer follow the new name.
    auto follow = [&](const EntityContainer& container) {
        container.forEach([&](Entity& e) {
            if (e.layer() == oldName)
                e.setLayer(newName);
        });
    };
    follow(drawing_.modelSpace());
    for (std::size_t i = 0; i < drawing_.blocks().count(); ++i)
        follow(drawing_.blocks().item(i));
    if (drawing_.activeLayer() == oldName)
        drawing_.setActiveLayer(newName);
    noteChange();
}

void LayerTable::setColor(const std::string& name, int color)
{
    // The sign carries the on/off state: 3 stores colour 3 and switches the layer on, -3 stores 3
    // and switches it off. Zero has no sign to read and is refused.
    if (color == 0 || color == 256 || color < -255 || color > 255)
        throw DrawingError("Μη έγκυρο χρώμα layer: " + std::to_string(color));
    const Layer& layer = item(name);
    Layer& changed = editable(layer);
    changed.color = std::abs(color);
    changed.on = color > 0;
    noteChange();
}

void LayerTable::setPlottable(const std::string& name, bool plot)
{
    editable(item(name)).plot = plot;
    noteChange();
}

// ---------------------------------------------------------------- Selection sets

void SelectionSet::select(int mode, const SelectionFilter& filter)
{
    if (mode != 5)
        throw DrawingError("Υποστηρίζεται μόνο η επιλογή όλων (5)");
    // Runs before the search, so a wrong filter throws with the set untouched. Matches are added
    // to the members already there.
    validateFilter(filter);
    std::vector<Entity*> found;
    drawing_.modelSpace().forEach([&](Entity& e) {
        if (matchesFilter(e, filter))
            found.push_back(&e);
    });
    addItems(found);
}

// False when there is no pick source or it gives no result. A pick that yields an empty list still
// counts as done and gives true.
bool SelectionSet::selectOnScreen(const SelectionFilter& filter)
{
    validateFilter(filter);
    PickSource* picks = drawing_.pickSource();
    if (!picks)
        return false;
    // No filter, no acceptor: a window then takes the pages wholly inside it as they are.
    EntityAcceptor accept;
    if (!filter.empty())
        accept = [&](const Entity& e) { return matchesFilter(e, filter); };
    auto picked = picks->selectOnScreen(drawing_, accept, "Επιλέξτε αντικείμενα:");
    if (!picked)
        return false;
    std::vector<Entity*> accepted;
    accepted.reserve(picked->size());
    // The picked list is checked again here, so null, erased or non-matching entries do not reach
    // the set, whatever the source returns.
    for (Entity* e : *picked)
        if (e && !e->isErased() && matchesFilter(*e, filter))
            accepted.push_back(e);
    addDistinct(std::move(accepted));
    return true;
}

// Adds entities that must be distinct among themselves: an empty set takes the list as it is, and
// otherwise each is compared with the earlier members alone.
void SelectionSet::addDistinct(std::vector<Entity*> entities)
{
    dropErased();
    if (members_.empty()) {
        members_ = std::move(entities);
        return;
    }
    // A set of the members alone: a window over a million entities into a small set
    // builds no set of the million.
    const std::unordered_set<const Entity*> present(members_.begin(), members_.end());
    for (Entity* e : entities)
        if (!present.contains(e))
            members_.push_back(e);
}

void SelectionSet::addItems(const std::vector<Entity*>& entities)
{
    dropErased();
    // A set of members, so that a window over many entities stays linear.
    std::unordered_set<const Entity*> present(members_.begin(), members_.end());
    // Inserting while going through the list also catches repeats inside it: b, b adds b once,
    // where addDistinct() would add it twice.
    for (Entity* e : entities)
        if (present.insert(e).second)
            members_.push_back(e);
}

// Must run while the erased entities still exist, since it asks each one; compact() therefore
// calls it before freeing them. The order of the remaining members is kept.
void SelectionSet::dropErased() const
{
    members_.erase(std::remove_if(members_.begin(), members_.end(), [](Entity* e) { return e->isErased(); }),
                   members_.end());
}

std::size_t SelectionSet::count() const
{
    dropErased();
    return members_.size();
}

Entity* SelectionSet::item(std::size_t index) const
{
    dropErased();
    if (index >= members_.size())
        throw DrawingError("Δεν υπάρχει στοιχείο με αριθμό " + std::to_string(index) + " στην επιλογή");
    return members_[index];
}

// The entities are marked, not freed, so the plain pointers hold through the loop; the set is then
// emptied but remains in the drawing.
void SelectionSet::erase()
{
    dropErased();
    for (Entity* e : members_)
        e->erase();
    members_.clear();
}

// The call destroys this very object, so nothing may follow it here.
void SelectionSet::Delete()
{
    sets_.remove(name_);
}

SelectionSet* SelectionSets::find(const std::string& name) const
{
    for (const auto& s : sets_)
        if (drawing_.namesMatch(s->name(), name))
            return s.get();
    return nullptr;
}

// A name already taken is an error here, unlike for blocks and layers, where the existing one is
// returned.
SelectionSet& SelectionSets::add(const std::string& name)
{
    if (name.empty())
        throw DrawingError("Μη έγκυρο όνομα επιλογής");
    if (find(name))
        throw DrawingError("Υπάρχει ήδη επιλογή με όνομα '" + name + "'");
    sets_.push_back(std::make_unique<SelectionSet>(drawing_, *this, name));
    return *sets_.back();
}

SelectionSet& SelectionSets::item(const std::string& name) const
{
    if (SelectionSet* s = find(name))
        return *s;
    throw DrawingError("Δεν υπάρχει επιλογή με όνομα '" + name + "'");
}

void SelectionSets::remove(const std::string& name)
{
    SelectionSet& set = item(name);
    // Compares addresses, not names: `name` may belong to the set being destroyed.
    sets_.erase(std::find_if(sets_.begin(), sets_.end(), [&](const auto& s) { return s.get() == &set; }));
}

void SelectionSets::dropErased()
{
    for (auto& s : sets_)
        s->dropErased();
}

// ---------------------------------------------------------------- Utility

std::optional<Point3> Utility::getPoint(const std::optional<Point3>& base, const std::string& prompt)
{
    // A wrong base point throws even when there is no pick source. Without a source the answer is
    // empty.
    if (base)
        requireFinitePoint(*base, "σημείο βάσης");
    PickSource* picks = drawing_.pickSource();
    return picks ? picks->getPoint(base, prompt) : std::nullopt;
}

std::optional<Point3> Utility::getCorner(const Point3& first, const std::string& prompt)
{
    requireFinitePoint(first, "πρώτη γωνία");
    PickSource* picks = drawing_.pickSource();
    return picks ? picks->getCorner(first, prompt) : std::nullopt;
}

void Utility::prompt(const std::string& text)
{
    drawing_.requireNewerMember("Prompt");
    if (PickSource* picks = drawing_.pickSource())
        picks->prompt(text);
}

// ---------------------------------------------------------------- Drawing

Drawing::Drawing()
    : layers_(*this), blocks_(*this), modelSpace_(*this), selectionSets_(*this), utility_(*this)
{
}

Drawing::~Drawing() = default;

void Drawing::setActiveLayer(const std::string& name)
{
    // Stores the table's spelling of the name, which is what rename() compares with exactly. An
    // unknown layer throws and leaves the active one in place.
    activeLayer_ = layers_.item(name).name;
    noteChange();
}

namespace {

// Changes the letters a to z alone ('p', 112, becomes 80, 'P'); bytes of other UTF-8 characters
// pass unchanged.
std::string upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return u;
}

bool validPointMode(int mode)
{
    // The low four bits choose a shape from 0 to 4; of the higher bits, 0x20 and 0x40 are allowed.
    // So 34 (0x22) passes, 5 fails by its shape and 16 by its bit. Negative numbers fail through
    // their sign bit.
    const int shape = mode & 0x0F;
    return shape <= 4 && (mode & ~0x6F) == 0;
}

}  // namespace

// Variable names are matched without regard to case. PDMODE takes an integer only, PDSIZE an
// integer or a double. A refused value throws before anything is stored. CLAYER can be read
// through getVariable() but is not set here.
void Drawing::setVariable(const std::string& name, const VariableValue& value)
{
    const std::string key = upper(name);
    if (key == "PDMODE") {
        int mode = 0;
        if (const int* i = std::get_if<int>(&value))
            mode = *i;
        else
            throw DrawingError("Η μεταβλητή PDMODE θέλει ακέραιο αριθμό");
        if (!validPointMode(mode))
            throw DrawingError("Μη έγκυρη τιμή της PDMODE: " + std::to_string(mode));
        pdMode_ = mode;
    } else if (key == "PDSIZE") {
        double size = 0.0;
        if (const double* d = std::get_if<double>(&value))
            size = *d;
        else if (const int* i = std::get_if<int>(&value))
            size = *i;
        else
            throw DrawingError("Η μεταβλητή PDSIZE θέλει αριθμό");
        // Refuses infinities and NaN; negative sizes are accepted.
        if (!std::isfinite(size))
            throw DrawingError("Μη έγκυρη τιμή της PDSIZE");
        pdSize_ = size;
    } else {
        throw DrawingError("Άγνωστη μεταβλητή σχεδίου: " + name);
    }
    noteChange();
}

// Holds one value per variable: a repeated one replaces the earlier value in its old place, so the
// order of first appearance is kept.
void Drawing::keepFileSetting(const FileSetting& setting)
{
    const auto same = std::find_if(fileSettings_.begin(), fileSettings_.end(),
                                   [&](const FileSetting& kept) { return kept.variable == setting.variable; });
    if (same != fileSettings_.end())
        *same = setting;
    else
        fileSettings_.push_back(setting);
    noteChange();
}

VariableValue Drawing::getVariable(const std::string& name) const
{
    const std::string key = upper(name);
    if (key == "PDMODE")
        return pdMode_;
    if (key == "PDSIZE")
        return pdSize_;
    if (key == "CLAYER")
        return activeLayer_;
    throw DrawingError("Άγνωστη μεταβλητή σχεδίου: " + name);
}

// The box around model space. Entities whose box is not finite are left out, as one of them would
// spoil the whole result; entitiesBeyondRange() counts such entities.
Extents Drawing::extents() const
{
    Extents e;
    modelSpace_.forEach([&](const Entity& entity) {
        if (const Extents box = entity.extents(); box.isFinite())
            e.add(box);
    });
    return e;
}

// Looks at model space and at the contents of each block, so an entity in a block counts once
// however often the block is inserted.
std::size_t Drawing::entitiesBeyondRange() const
{
    std::size_t beyond = 0;
    const auto count = [&](const EntityContainer& container) {
        container.forEach([&](const Entity& e) {
            const Extents box = e.extents();
            const bool placedBeyond = e.kind() == EntityKind::BlockReference &&
                                      !static_cast<const BlockReference&>(e).placedContent();
            // One entity adds at most one, even when both conditions hold. Empty boxes are
            // excluded because they do not mean a position out of range.
            if (placedBeyond || (!box.isEmpty() && !box.isFinite()))
                ++beyond;
        });
    };
    count(modelSpace_);
    for (std::size_t i = 0; i < blocks_.count(); ++i)
        count(blocks_.item(i));
    return beyond;
}

void Drawing::update()
{
    if (updateListener_)
        updateListener_();
}

void Drawing::regen(bool)
{
    update();
}

// The end point of edits to entities, tables and variables. The listener runs within the call, so
// callers finish their own bookkeeping first.
void Drawing::noteChange()
{
    ++generation_;
    modified_ = true;
    if (changeListener_)
        changeListener_();
}

// Throws when the drawing is set to offer the older set of members; otherwise does nothing.
void Drawing::requireNewerMember(const char* member) const
{
    if (olderMembers_)
        throw DrawingError(std::string("Η έκδοση 14.0 δεν έχει το μέλος ") + member);
}

bool Drawing::namesMatch(const std::string& a, const std::string& b) const
{
    ++nameComparisons_;
    return sameName(a, b);
}

bool Drawing::layerInUse(const std::string& name) const
{
    bool used = false;
    auto look = [&](const EntityContainer& c) {
        // The walk over a container cannot stop early, but once a match is found the names are no
        // longer compared, and the loop over the blocks below ends.
        c.forEach([&](const Entity& e) { used = used || namesMatch(e.layer(), name); });
    };
    look(modelSpace_);
    for (std::size_t i = 0; i < blocks_.count() && !used; ++i)
        look(blocks_.item(i));
    return used;
}

// Looks through the entities by name instead of using the blocks' use counts, because those leave
// out references in model space.
bool Drawing::blockReferenced(const std::string& name) const
{
    bool used = false;
    auto look = [&](const EntityContainer& c) {
        c.forEach([&](const Entity& e) {
            used = used || (e.kind() == EntityKind::BlockReference &&
                            namesMatch(static_cast<const BlockReference&>(e).name(), name));
        });
    };
    look(modelSpace_);
    for (std::size_t i = 0; i < blocks_.count() && !used; ++i)
        look(blocks_.item(i));
    return used;
}

}  // namespace cad
