#include "platform/cad/screen_selection.h"

#include "platform/cad/drawing.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace cad {

ScreenSelection::ScreenSelection(Drawing& drawing, EntityAcceptor accept)
    : drawing_(drawing), accept_(std::move(accept))
{
}

ScreenSelection::Added ScreenSelection::click(const Point3& at, double tolerance)
{
    const DrawingSnapshot& s = follow();
    // The nearest entity counts whether it was picked before or not: a click on one
    // picked before adds nothing, rather than the next nearest.
    const std::optional<RecordPlace> hit = nearestRecord(s, at, tolerance, accept_, &work_);
    if (!hit)
        return {};
    PageMarks& marks = marksOf(hit->page);
    if (marks.marked.test(hit->index))
        return {};
    marks.marked.set(hit->index);
    return keep({EntityRun::ofList(std::make_shared<const std::vector<Entity*>>(1, &entityAt(s, *hit)))});
}

ScreenSelection::Added ScreenSelection::window(const Point3& a, const Point3& b, bool crossing)
{
    const DrawingSnapshot& s = follow();
    // Entities taken one by one go to one list, with room for all the window may take
    // at once: a list that grows by steps would copy and touch fresh memory several
    // times over for a window over a big drawing. Pages taken whole go as they are.
    // Where each run starts in the list is kept until the list is done growing.
    struct Piece {
        std::size_t page = 0;
        bool whole = false;
        std::size_t from = 0, to = 0;  // in the list
    };
    std::vector<Piece> pieces;
    std::vector<Entity*> list;
    list.reserve(mostRecordsInWindow(s, a, b));
    recordsInWindow(
        s, a, b, crossing,
        [&](std::size_t page, std::span<const std::uint32_t> records) {
            const std::size_t from = list.size();
            if (takeRecords(s, page, records, list))
                pieces.push_back({page, true});
            else if (list.size() > from && !pieces.empty() && !pieces.back().whole)
                pieces.back().to = list.size();
            else if (list.size() > from)
                pieces.push_back({page, false, from, list.size()});
        },
        &work_);
    dropSpareRoom(list);
    const auto shared = std::make_shared<const std::vector<Entity*>>(std::move(list));
    Added added;
    added.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        if (piece.whole) {
            added.push_back(EntityRun::ofPage(s.model[piece.page]));
        } else {
            EntityRun run;
            run.owner = shared;
            run.entities = std::span<Entity* const>(*shared).subspan(piece.from, piece.to - piece.from);
            added.push_back(std::move(run));
        }
    }
    return keep(std::move(added));
}

bool ScreenSelection::takeRecords(const DrawingSnapshot& s, std::size_t page, std::span<const std::uint32_t> records,
                                  std::vector<Entity*>& added)
{
    PageMarks& marks = marksOf(page);
    // With no acceptor, a page taken whole and picked nowhere before is marked as a
    // whole and handed on as it is, without a look at its records.
    if (!accept_ && records.size() == s.model[page]->items.size() && marks.marked.none()) {
        if (records.size() == kPageEntities)
            marks.marked.set();
        else
            for (std::size_t i = 0; i < records.size(); ++i)
                marks.marked.set(i);
        return true;
    }
    const std::size_t from = added.size();
    for (const std::uint32_t i : records) {
        // What was picked before was accepted before: the acceptor is asked about the
        // rest.
        if (marks.marked.test(i))
            continue;
        Entity* e = &entityAt(s, {page, i});
        if (!accepted(accept_, *e, &work_))
            continue;
        marks.marked.set(i);
        added.push_back(e);
    }
    // A page the acceptor took whole goes as it is too: the list's room serves the
    // next page.
    if (added.size() - from == s.model[page]->items.size()) {
        added.resize(from);
        return true;
    }
    return false;
}

ScreenSelection::Added ScreenSelection::keep(Added added)
{
    for (const EntityRun& run : added)
        count_ += run.size();
    picked_.insert(picked_.end(), added.begin(), added.end());
    return added;
}

std::vector<Entity*> ScreenSelection::entities() const
{
    std::vector<Entity*> all;
    all.reserve(count_);
    for (const EntityRun& run : picked_)
        run.forEach([&](Entity* e) { all.push_back(e); });
    return all;
}

const DrawingSnapshot& ScreenSelection::follow()
{
    std::shared_ptr<const DrawingSnapshot> now = drawing_.snapshot();
    if (now != snapshot_) {
        if (snapshot_) {
            moveMarks(*snapshot_, *now);
        } else {
            marks_.clear();
            marks_.resize(now->model.size());
        }
        snapshot_ = std::move(now);
    }
    return *snapshot_;
}

ScreenSelection::PageMarks& ScreenSelection::marksOf(std::size_t page)
{
    if (!marks_[page])
        marks_[page] = std::make_unique<PageMarks>();
    return *marks_[page];
}

// A page object of one snapshot found in the next holds the same records as before.
// An entity of a page the next snapshot does not hold, if it is still in the drawing,
// is in a page the last one did not hold: there its record is marked again.
void ScreenSelection::moveMarks(const DrawingSnapshot& from, const DrawingSnapshot& to)
{
    std::vector<std::unique_ptr<PageMarks>> moved(to.model.size());
    bool anyMarks = false;
    for (const auto& m : marks_)
        anyMarks = anyMarks || m;
    if (anyMarks) {
        std::unordered_map<const DrawingSnapshot::Page*, std::size_t> placeInNext;
        placeInNext.reserve(to.model.size());
        for (std::size_t p = 0; p < to.model.size(); ++p)
            placeInNext.emplace(to.model[p].get(), p);
        std::vector<DrawingSnapshot::Key> orphaned;
        for (std::size_t p = 0; p < from.model.size(); ++p) {
            if (!marks_[p])
                continue;
            if (const auto found = placeInNext.find(from.model[p].get()); found != placeInNext.end()) {
                moved[found->second] = std::move(marks_[p]);
                continue;
            }
            const DrawingSnapshot::Page& page = *from.model[p];
            for (std::size_t i = 0; i < page.keys.size(); ++i)
                if (marks_[p]->marked.test(i))
                    orphaned.push_back(page.keys[i]);
        }
        if (!orphaned.empty()) {
            std::sort(orphaned.begin(), orphaned.end());
            std::unordered_set<const DrawingSnapshot::Page*> before;
            before.reserve(from.model.size());
            for (const auto& page : from.model)
                before.insert(page.get());
            for (std::size_t p = 0; p < to.model.size(); ++p) {
                const DrawingSnapshot::Page& page = *to.model[p];
                if (before.contains(&page))
                    continue;
                for (std::size_t i = 0; i < page.keys.size(); ++i) {
                    if (!std::binary_search(orphaned.begin(), orphaned.end(), page.keys[i]))
                        continue;
                    if (!moved[p])
                        moved[p] = std::make_unique<PageMarks>();
                    moved[p]->marked.set(i);
                }
            }
        }
    }
    marks_ = std::move(moved);
}

}  // namespace cad
