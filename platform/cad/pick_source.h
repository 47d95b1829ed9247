#pragma once
// What the drawing asks of whoever answers picks: the drawing window (the user clicks)
// or a test (scripted answers). Every pick can fail: std::nullopt means the user
// cancelled (Esc, Enter without a point, a right click, the window closed).

#include "platform/cad/drawing_types.h"

#include <deque>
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

// Scripted answers for tests, used in the order given. A pick with no answer left
// fails, as a cancel does.
class ScriptedPicks : public PickSource {
public:
    void addPoint(const Point3& p);
    void addCancel();
    // A selection that clicks near each point in turn (nearest entity within the
    // tolerance, drawing units), then presses Enter.
    void addClicks(std::vector<Point3> clicks, double tolerance = 0.5);
    // A selection by a window from one corner to the other; crossing takes what the
    // window touches, otherwise what lies wholly inside.
    void addWindow(const Point3& a, const Point3& b, bool crossing = false);

    std::optional<Point3> getPoint(const std::optional<Point3>& base, const std::string& prompt) override;
    std::optional<Point3> getCorner(const Point3& first, const std::string& prompt) override;
    std::optional<std::vector<Entity*>> selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                       const std::string& prompt) override;
    void prompt(const std::string& text) override;

    const std::vector<std::string>& prompts() const { return prompts_; }
    std::size_t remaining() const { return answers_.size(); }

private:
    struct Answer {
        enum Kind { Point, Cancel, Clicks, Window } kind = Cancel;
        Point3 point;
        Point3 corner;
        std::vector<Point3> clicks;
        double tolerance = 0.5;
        bool crossing = false;
    };
    std::optional<Answer> next();
    std::deque<Answer> answers_;
    std::vector<std::string> prompts_;
};

// The entity nearest to a point within a tolerance, among those accepted; nullptr
// when none is close enough. Shared by the window's clicks and the scripted clicks.
Entity* nearestEntity(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept);

// The entities of a window selection, in drawing order.
std::vector<Entity*> entitiesInWindow(Drawing& drawing, const Point3& a, const Point3& b, bool crossing,
                                      const EntityAcceptor& accept);

}  // namespace cad
