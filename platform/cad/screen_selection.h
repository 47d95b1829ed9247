#pragma once
// A selection on screen while it runs: the entities picked by clicks and windows, in
// the order picked, each once, only those the acceptor takes.
//
// What was picked before is told by marks on the records of the drawing's snapshot, a
// few bits for each page that holds a picked record, rather than by a set of the
// entities: a window over a million entities marks them at the cost of walking their
// pages' bits, however often the user picks them again. When an edit gives the drawing
// a new snapshot during the selection, the marks of pages it shares with the last one
// stay, and those of pages it replaced go to the records that now hold their entities
// (an erased entity has none, and never comes back).
//
// What each pick adds is kept as the runs it was handed out as, so that the view can
// highlight the same runs without a copy; a page a window takes whole, none of it
// picked before, goes as a run of the page's own keys.

#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/pick_source.h"

#include <bitset>
#include <memory>
#include <vector>

namespace cad {

class Drawing;
class Entity;

class ScreenSelection {
public:
    using Added = EntityRuns;

    ScreenSelection(Drawing& drawing, EntityAcceptor accept);

    // Each returns the entities it added to the selection, in order (no runs when it
    // added none); an entity picked before is not added again.
    Added click(const Point3& at, double tolerance);
    Added window(const Point3& a, const Point3& b, bool crossing);

    // The entities picked, in the order picked.
    std::vector<Entity*> entities() const;
    std::size_t count() const { return count_; }
    // What the hit tests did since the selection began.
    const PickWork& work() const { return work_; }

private:
    struct PageMarks {
        std::bitset<kPageEntities> marked;
    };

    // The drawing's snapshot now, the marks moved onto it.
    const DrawingSnapshot& follow();
    PageMarks& marksOf(std::size_t page);
    // Adds the records of a page that a window takes but for those marked before and
    // those the acceptor refuses; true, adding nothing to the list, when it took the
    // page whole, none of it marked before.
    bool takeRecords(const DrawingSnapshot& s, std::size_t page, std::span<const std::uint32_t> records,
                     std::vector<Entity*>& added);
    Added keep(Added added);
    // Moves the marks from the snapshot they were made on to the next one.
    void moveMarks(const DrawingSnapshot& from, const DrawingSnapshot& to);

    Drawing& drawing_;
    EntityAcceptor accept_;
    EntityRuns picked_;  // what the picks added, in order
    std::size_t count_ = 0;
    PickWork work_;
    std::shared_ptr<const DrawingSnapshot> snapshot_;  // the snapshot the marks are on
    std::vector<std::unique_ptr<PageMarks>> marks_;    // for each of its pages; none where nothing is marked
};

}  // namespace cad
