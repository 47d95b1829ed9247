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

std::vector<Entity*> ScreenSelection::click(const Point3& at, double tolerance)
{
    const DrawingSnapshot& s = follow();
    // The nearest entity counts whether it was picked before or not: a click on one
    // picked before adds nothing, rather than the next nearest.
    const std::optional<RecordPlace> hit = nearestRecord(s, at, tolerance, accept_, &work_);
    if (!hit || isMarked(hit->page, hit->index))
        return {};
    mark(hit->page, hit->index);
    Entity* e = &entityAt(s, *hit);
    picked_.push_back(e);
    return {e};
}

std::vector<Entity*> ScreenSelection::window(const Point3& a, const Point3& b, bool crossing)
{
    const DrawingSnapshot& s = follow();
    std::vector<Entity*> added;
    recordsInWindow(
        s, a, b, crossing,
        [&](std::size_t page, std::span<const std::uint32_t> records) {
            for (const std::uint32_t i : records) {
                // What was picked before was accepted before: the acceptor is asked
                // about the rest.
                if (isMarked(page, i))
                    continue;
                Entity& e = entityAt(s, {page, i});
                if (accept_) {
                    ++work_.entitiesAsked;
                    if (!accept_(e))
                        continue;
                }
                mark(page, i);
                added.push_back(&e);
            }
        },
        &work_);
    picked_.insert(picked_.end(), added.begin(), added.end());
    return added;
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

bool ScreenSelection::isMarked(std::size_t page, std::size_t index) const
{
    return marks_[page] && marks_[page]->marked.test(index);
}

void ScreenSelection::mark(std::size_t page, std::size_t index)
{
    if (!marks_[page])
        marks_[page] = std::make_unique<PageMarks>();
    marks_[page]->marked.set(index);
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
