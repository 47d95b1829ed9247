#pragma once
// What the drawing asks of whoever answers picks: the drawing window (the user clicks)
// or a test (scripted answers). Every pick can fail: std::nullopt means the user
// cancelled (Esc, Enter without a point, a right click, the window closed).
//
// The hit tests of clicks and windows read the drawing's snapshot (Drawing::snapshot(),
// which costs nothing when the drawing did not change since the last one), page by
// page: a page whose box cannot hold a hit is passed over, one wholly inside a window
// is taken whole, and only pages on the window's edge, or near a click, have their
// records tested one by one, in the page's contiguous arrays. The entities come from
// the records' keys, their addresses, which the drawing's current snapshot holds only
// of its live entities.

#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cad {

class Drawing;
class Entity;

using EntityAcceptor = std::function<bool(const Entity&)>;

class PickSource {
public:
    virtual ~PickSource() = default;
    // A point, with a rubber line from the base point when one is given.
    virtual std::optional<Point3> getPoint(const std::optional<Point3>& base, const std::string& prompt) = 0;
    // The opposite corner of a rectangle from the first corner.
    virtual std::optional<Point3> getCorner(const Point3& first, const std::string& prompt) = 0;
    // Entities picked one by one or by a window, in the order picked, each at most
    // once, only those that `accept` takes (an empty acceptor takes every entity). Enter or a right click ends the selection
    // with what was picked; Esc or closing the window cancels it (nullopt).
    virtual std::optional<std::vector<Entity*>> selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                               const std::string& prompt) = 0;
    // A line of text on the command line.
    virtual void prompt(const std::string& text) = 0;
};

// What hit tests did, so that tests can bound their work: pages passed over by their
// box, pages taken whole, records tested one by one, and entities of the drawing
// visited to ask the acceptor about them.
struct PickWork {
    std::uint64_t pagesPassed = 0;
    std::uint64_t pagesTakenWhole = 0;
    std::uint64_t recordsTested = 0;
    std::uint64_t entitiesAsked = 0;
};

// The entity nearest to a point within a tolerance, among those accepted; the one
// drawn last where two are as near. Where none is that close, the reference whose
// attribute text (its box, with the text's height and turn) lies within the tolerance.
// nullptr when neither is. Shared by the window's clicks and the scripted clicks.
Entity* nearestEntity(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept,
                      PickWork* work = nullptr);

// The entities of a window selection, in drawing order. A reference counts with its
// attribute texts, as a click on one of them picks it: a window takes it when its mark,
// content and texts lie inside, a crossing window when it touches any of them.
// Construction lines and rays count by their base point, and only in a crossing window.
std::vector<Entity*> entitiesInWindow(Drawing& drawing, const Point3& a, const Point3& b, bool crossing,
                                      const EntityAcceptor& accept, PickWork* work = nullptr);

// A record of a snapshot's model space: its page and its place in the page.
struct RecordPlace {
    std::size_t page = 0;
    std::size_t index = 0;
    friend bool operator==(const RecordPlace&, const RecordPlace&) = default;
};

// The entity a record of the drawing's current snapshot was made from.
Entity& entityAt(const DrawingSnapshot& snapshot, const RecordPlace& place);

// Whether the acceptor takes the entity (no acceptor takes every one), counting the
// question in `work`.
bool accepted(const EntityAcceptor& accept, const Entity& e, PickWork* work);

// Gives back the room a list was given for all that a window's pages could hold, where
// it took far fewer.
void dropSpareRoom(std::vector<Entity*>& list);

// nearestEntity on a snapshot of the model space, which must be the drawing's current
// one (the acceptor is asked about the entities its keys name).
std::optional<RecordPlace> nearestRecord(const DrawingSnapshot& snapshot, const Point3& at, double tolerance,
                                         const EntityAcceptor& accept, PickWork* work = nullptr);

// At most how many records recordsInWindow hands over: those of the pages the window
// touches.
std::size_t mostRecordsInWindow(const DrawingSnapshot& snapshot, const Point3& a, const Point3& b);

// Hands `take` the records whose box the window takes, page by page in drawing order,
// with no acceptor asked: the caller asks it about those it keeps.
using RecordsTaken = std::function<void(std::size_t page, std::span<const std::uint32_t> records)>;
void recordsInWindow(const DrawingSnapshot& snapshot, const Point3& a, const Point3& b, bool crossing,
                     const RecordsTaken& take, PickWork* work = nullptr);

}  // namespace cad
