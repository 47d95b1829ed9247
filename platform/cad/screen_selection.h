#pragma once
// A selection on screen while it runs: the entities picked by clicks and windows, in
// the order picked, each once, only those the acceptor takes.
//
// What was picked before is told by marks on the records of the drawing's snapshot, a
// few bits for each page that holds a picked record, rather than by a set of the
// entities: a window over a million entities marks them at the cost of walking their
// pages' bits, however often the user picks them again. When an edit gives the drawing
// a new snapshot during the selection, the marks of pages it shares with the last one
// stay, and those of pages it replaced go to the records that now hold their entities.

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
    ScreenSelection(Drawing& drawing, EntityAcceptor accept);

    // Each returns the entities it added to the selection, in order; an entity picked
    // before is not added again.
    std::vector<Entity*> click(const Point3& at, double tolerance);
    std::vector<Entity*> window(const Point3& a, const Point3& b, bool crossing);

    const std::vector<Entity*>& entities() const { return picked_; }
    // What the hit tests did since the selection began.
    const PickWork& work() const { return work_; }

private:
    struct PageMarks {
        std::bitset<kPageEntities> marked;
    };

    // The drawing's snapshot now, the marks moved onto it.
    const DrawingSnapshot& follow();
    bool isMarked(std::size_t page, std::size_t index) const;
    void mark(std::size_t page, std::size_t index);
    // Moves the marks from the snapshot they were made on to the next one.
    void moveMarks(const DrawingSnapshot& from, const DrawingSnapshot& to);

    Drawing& drawing_;
    EntityAcceptor accept_;
    std::vector<Entity*> picked_;
    PickWork work_;
    std::shared_ptr<const DrawingSnapshot> snapshot_;  // the snapshot the marks are on
    std::vector<std::unique_ptr<PageMarks>> marks_;    // for each of its pages; none where nothing is marked
};

}  // namespace cad
