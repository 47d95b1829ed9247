#pragma once
// What the drawing asks of whoever answers picks: the drawing window (the user clicks)
// or a test (scripted answers). Every pick can fail: std::nullopt means the user
// cancelled (Esc, Enter without a point, a right click, the window closed).

#include "platform/cad/drawing_types.h"

#include <functional>
#include <optional>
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
    // once, only those that `accept` takes. Enter or a right click ends the selection
    // with what was picked; Esc or closing the window cancels it (nullopt).
    virtual std::optional<std::vector<Entity*>> selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                               const std::string& prompt) = 0;
    // A line of text on the command line.
    virtual void prompt(const std::string& text) = 0;
};

// The entity nearest to a point within a tolerance, among those accepted; where none
// is that close, the reference whose attribute text (its box, with the text's height
// and turn) lies within the tolerance. nullptr when neither is. Shared by the window's
// clicks and the scripted clicks.
Entity* nearestEntity(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept);

// The entities of a window selection, in drawing order. A reference counts with its
// attribute texts, as a click on one of them picks it: a window takes it when its mark,
// content and texts lie inside, a crossing window when it touches any of them.
std::vector<Entity*> entitiesInWindow(Drawing& drawing, const Point3& a, const Point3& b, bool crossing,
                                      const EntityAcceptor& accept);

}  // namespace cad
