#pragma once
// Scripted picks in the drawing, for tests, used in the order given. A pick with no
// answer left fails, as a cancel does.

#include "platform/cad/pick_source.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cad {

class ScriptedPicks : public PickSource {
public:
    void addPoint(const Point3& p)
    {
        Answer a;
        a.kind = Answer::Point;
        a.point = p;
        answers_.push_back(a);
    }
    void addCancel() { answers_.push_back(Answer{}); }
    // A selection that clicks near each point in turn (nearest entity within the
    // tolerance, drawing units), then presses Enter.
    void addClicks(std::vector<Point3> clicks, double tolerance = 0.5)
    {
        Answer a;
        a.kind = Answer::Clicks;
        a.clicks = std::move(clicks);
        a.tolerance = tolerance;
        answers_.push_back(std::move(a));
    }
    // A selection by a window from one corner to the other; crossing takes what the
    // window touches, otherwise what lies wholly inside.
    void addWindow(const Point3& first, const Point3& second, bool crossing = false)
    {
        Answer a;
        a.kind = Answer::Window;
        a.point = first;
        a.corner = second;
        a.crossing = crossing;
        answers_.push_back(a);
    }

    std::optional<Point3> getPoint(const std::optional<Point3>&, const std::string& text) override
    {
        prompts_.push_back(text);
        auto a = next();
        if (!a || a->kind != Answer::Point)
            return std::nullopt;
        return a->point;
    }
    std::optional<Point3> getCorner(const Point3&, const std::string& text) override
    {
        return getPoint(std::nullopt, text);
    }
    std::optional<std::vector<Entity*>> selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                       const std::string& text) override
    {
        prompts_.push_back(text);
        auto a = next();
        if (!a || (a->kind != Answer::Clicks && a->kind != Answer::Window))
            return std::nullopt;
        if (a->kind == Answer::Window)
            return entitiesInWindow(drawing, a->point, a->corner, a->crossing, accept);
        std::vector<Entity*> picked;
        for (const Point3& click : a->clicks) {
            Entity* e = nearestEntity(drawing, click, a->tolerance, accept);
            if (e && std::find(picked.begin(), picked.end(), e) == picked.end())
                picked.push_back(e);
        }
        return picked;
    }
    void prompt(const std::string& text) override { prompts_.push_back(text); }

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
    std::optional<Answer> next()
    {
        if (answers_.empty())
            return std::nullopt;
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<Answer> answers_;
    std::vector<std::string> prompts_;
};

}  // namespace cad
