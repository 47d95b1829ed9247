#include "platform/cad/drawing.h"
#include "platform/cad/pick_source.h"
#include "platform/cad/screen_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace entity_pick_test {

using namespace cad;

namespace {

// Point blocks as the program marks surveyed points: a point at the base and the
// point's code as an attribute of height 1 standing at (1, 1).
class CodeLabelPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Block& block = drawing.blocks().add("Σημείο", {0, 0, 0});
        block.addPoint({0, 0, 0});
        block.addAttribute(1.0, 0, "Κωδικός", {1, 1, 0}, "CODE", "1");
        p2 = &marked({0, 0}, 0.0, "P2");      // label over x 1..2.6, y 1..2
        p3 = &marked({2, 1.5}, 0.0, "P3");    // its mark inside the label of P2
        p10 = &marked({50, 0}, M_PI / 2, "P10");  // label turned upwards: x 48..49, y 1..3.4
        drawing.modelSpace().addLine({0, 10, 0}, {10, 10, 0});
    }

    BlockReference& marked(const Point3& at, double rotation, const std::string& code)
    {
        BlockReference& ref = drawing.modelSpace().insertBlock(at, "Σημείο", 1, 1, 1, rotation);
        ref.getAttributes()[0]->setTextString(code);
        return ref;
    }

    Drawing drawing;
    BlockReference* p2 = nullptr;
    BlockReference* p3 = nullptr;
    BlockReference* p10 = nullptr;
};

bool referencesOnly(const Entity& e) { return e.kind() == EntityKind::BlockReference; }

// What a pick gave: a point's code, "line", or "" for nothing.
std::string pickedName(const Entity* e)
{
    if (!e)
        return "";
    if (e->kind() == EntityKind::BlockReference)
        return static_cast<const BlockReference*>(e)->getAttributes()[0]->textString();
    return e->kind() == EntityKind::Line ? "line" : "?";
}

}  // namespace

TEST_F(CodeLabelPicks, AClickOnAPointsCodePicksItsBlockAndMarksComeFirst)
{
    const struct {
        const char* what;
        Point3 click;
        const char* picked;
    } cases[] = {
        {"on the cross", {0.05, 0, 0}, "P2"},
        {"inside the code", {1.8, 1.2, 0}, "P2"},
        {"just past the code's end, within the tolerance", {2.65, 1.2, 0}, "P2"},
        {"above the code, past the tolerance", {1.8, 2.3, 0}, ""},
        {"a mark inside another point's code", {2.02, 1.5, 0}, "P3"},
        {"inside a turned code", {48.5, 3, 0}, "P10"},
        {"where the code would stand unturned", {52, 1.5, 0}, ""},
        {"on the line", {5, 10.05, 0}, "line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pickedName(nearestEntity(drawing, c.click, 0.1, {})), c.picked) << c.what;
}

TEST_F(CodeLabelPicks, TheFilterDecidesForCodesAsForMarks)
{
    EXPECT_EQ(nearestEntity(drawing, {1.8, 1.2, 0}, 0.1, referencesOnly), p2);
    EXPECT_EQ(nearestEntity(drawing, {1.8, 1.2, 0}, 0.1, [](const Entity& e) { return e.kind() == EntityKind::Line; }),
              nullptr);
    // A window around the crosses alone leaves the codes out, so it takes no point;
    // one around crosses and codes takes them, as a crossing window touching a code does.
    EXPECT_TRUE(entitiesInWindow(drawing, {-1, -1, 0}, {2.5, 1.8, 0}, false, referencesOnly).empty());
    const auto both = entitiesInWindow(drawing, {-1, -1, 0}, {5, 4, 0}, false, referencesOnly);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], p2);
    EXPECT_EQ(both[1], p3);
    const auto touching = entitiesInWindow(drawing, {48.2, 2, 0}, {48.4, 2.2, 0}, true, referencesOnly);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], p10);
}

namespace {

// The rule of the hit tests as a plain walk over every live entity of the drawing,
// each measured through its own interface: what a click and a window are to take.
namespace plain_walk {

double distanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t =
        lengthSquared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToBox(const Point3& p, const Extents& e)
{
    if (e.isEmpty())
        return std::numeric_limits<double>::infinity();
    return std::hypot(std::max({e.minX - p.x, 0.0, p.x - e.maxX}), std::max({e.minY - p.y, 0.0, p.y - e.maxY}));
}

// To the line, circle or construction line itself, to a point or a reference's
// insertion point, to the box of a text or a hatch.
double distanceToEntity(const Entity& e, const Point3& p)
{
    switch (e.kind()) {
    case EntityKind::Point: {
        const Point3& at = static_cast<const PointEntity&>(e).coordinates();
        return std::hypot(p.x - at.x, p.y - at.y);
    }
    case EntityKind::Line: {
        const auto& line = static_cast<const LineEntity&>(e);
        return distanceToSegment(p, line.startPoint(), line.endPoint());
    }
    case EntityKind::Xline:
    case EntityKind::Ray: {
        const auto& x = static_cast<const XlineEntity&>(e);
        double t = (p.x - x.basePoint().x) * x.directionVector().x + (p.y - x.basePoint().y) * x.directionVector().y;
        if (e.kind() == EntityKind::Ray)
            t = std::max(t, 0.0);
        return std::hypot(p.x - (x.basePoint().x + t * x.directionVector().x),
                          p.y - (x.basePoint().y + t * x.directionVector().y));
    }
    case EntityKind::Circle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        return std::abs(std::hypot(p.x - c.center().x, p.y - c.center().y) - c.radius());
    }
    case EntityKind::BlockReference: {
        const Point3& at = static_cast<const BlockReference&>(e).insertionPoint();
        return std::hypot(p.x - at.x, p.y - at.y);
    }
    default: return distanceToBox(p, e.extents());
    }
}

double distanceToAttributes(const Entity& e, const Point3& p)
{
    double nearest = std::numeric_limits<double>::infinity();
    if (e.kind() == EntityKind::BlockReference)
        for (const AttributeReference* a : static_cast<const BlockReference&>(e).getAttributes())
            nearest = std::min(nearest, a->box().distanceTo(p));
    return nearest;
}

Entity* nearestBy(Drawing& d, const Point3& at, double tolerance, const EntityAcceptor& accept,
                  double (*distance)(const Entity&, const Point3&))
{
    Entity* best = nullptr;
    double bestDistance = tolerance;
    d.modelSpace().forEach([&](Entity& e) {
        if (accept && !accept(e))
            return;
        if (const double dd = distance(e, at); dd <= bestDistance) {
            bestDistance = dd;
            best = &e;
        }
    });
    return best;
}

Entity* nearest(Drawing& d, const Point3& at, double tolerance, const EntityAcceptor& accept)
{
    Entity* hit = nearestBy(d, at, tolerance, accept, distanceToEntity);
    return hit ? hit : nearestBy(d, at, tolerance, accept, distanceToAttributes);
}

std::vector<Entity*> inWindow(Drawing& d, const Point3& a, const Point3& b, bool crossing,
                              const EntityAcceptor& accept)
{
    Extents window;
    window.add(a.x, a.y);
    window.add(b.x, b.y);
    std::vector<Entity*> found;
    d.modelSpace().forEach([&](Entity& e) {
        if (accept && !accept(e))
            return;
        const bool infinite = e.kind() == EntityKind::Xline || e.kind() == EntityKind::Ray;
        if (crossing ? window.intersects(e.extents()) : !infinite && window.contains(e.extents()))
            found.push_back(&e);
    });
    return found;
}

}  // namespace plain_walk

constexpr double kEast = 480000.0;
constexpr double kNorth = 4200000.0;

// Some 3 500 entities of every kind, on a national grid, in rows of 50 cells of 20 m,
// so that the pages of the model space lie each over a band of the drawing: lines,
// circles, texts turned and aligned, attribute definitions, labelled points turned,
// references of a manhole block scaled and turned, points, hatches (one without a
// boundary), a construction line and a ray.
class MixedDrawingPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Block& point = d.blocks().add("Σημείο", {0, 0, 0});
        point.addPoint({0, 0, 0});
        point.addAttribute(1.0, 0, "Κωδικός", {1, 1, 0}, "CODE", "1");
        Block& manhole = d.blocks().add("Φρεάτιο", {0, 0, 0});
        manhole.addCircle({5, 0, 0}, 3);
        manhole.addLine({0, 0, 0}, {5, 0, 0});
        auto& model = d.modelSpace();
        for (int i = 0; i < kEntities; ++i) {
            const double x = kEast + 20.0 * (i % 50), y = kNorth + 20.0 * (i / 50);
            if (i == 1700) {
                made.push_back(&model.addXline({x, y, 0}, {x + 3, y + 1, 0}));
                continue;
            }
            if (i == 2900) {
                made.push_back(&model.addRay({x, y, 0}, {x - 1, y - 2, 0}));
                continue;
            }
            made.push_back(&add(i, x, y));
        }
        // Two lines over one another, in the last page.
        overdrawn[0] = &model.addLine({kEast, kNorth + 1000, 0}, {kEast + 10, kNorth + 1000, 0});
        overdrawn[1] = &model.addLine({kEast, kNorth + 1000, 0}, {kEast + 10, kNorth + 1000, 0});
    }

    Entity& add(int i, double x, double y)
    {
        auto& model = d.modelSpace();
        static const int kAlignments[] = {kAlignLeft, kAlignCenter, kAlignRight, kAlignMiddle};
        switch (i % 10) {
        case 3: return model.addCircle({x + 8, y + 8, 0}, 1.0 + i % 5);
        case 4: {
            TextEntity& t = model.addText("Κ" + std::to_string(i), {x + 2, y + 2, 0}, 2.0);
            t.setRotation((i % 7) * 0.4);
            t.setHorizontalAlignment(kAlignments[i / 10 % 4]);
            t.setTextAlignmentPoint({x + 10, y + 10, 0});
            return t;
        }
        case 5: {
            BlockReference& ref = model.insertBlock({x + 3, y + 3, 0}, "Σημείο", 1, 1, 1, (i % 4) * M_PI / 3);
            ref.getAttributes()[0]->setTextString("Σ" + std::to_string(i));
            return ref;
        }
        case 6: return model.addPoint({x + 12, y + 4, 0});
        case 7: return model.insertBlock({x + 1, y + 12, 0}, "Φρεάτιο", 0.8, 0.8, 1, i * 0.1);
        case 8: {
            AttributeDefinition& def = model.addAttribute(1.5, 0, "Τιμή", {x + 4, y + 15, 0}, "TAG", "τιμή");
            def.setRotation(i % 3 * 0.7);
            def.setHorizontalAlignment(kAlignments[i / 10 % 4]);
            def.setTextAlignmentPoint({x + 6, y + 15, 0});
            return def;
        }
        case 9: {
            Hatch& h = model.addHatch(1, "SOLID", false);
            if (i != 2209)
                h.appendLoop({true, {{x + 14, y + 14, 0}, {x + 19, y + 14, 0}, {x + 19, y + 19, 0}}, {}});
            return h;
        }
        default: return model.addLine({x, y, 0}, {x + 15, y + 5.0 * (i % 3 - 1), 0});
        }
    }

    // Clicks over the whole drawing, at two tolerances and with two acceptors, and
    // windows of every size, both ways: each takes what the plain walk takes.
    void expectTheSameAsThePlainWalk(const char* state)
    {
        int hits = 0;
        for (int gx = 0; gx < 16; ++gx)
            for (int gy = 0; gy < 22; ++gy) {
                const Point3 at{kEast - 20 + gx * 67.3, kNorth - 20 + gy * 68.9, 0};
                for (const auto& [tolerance, accept] : {std::pair{0.5, EntityAcceptor{}}, std::pair{6.0, someKinds}}) {
                    Entity* expected = plain_walk::nearest(d, at, tolerance, accept);
                    ASSERT_EQ(nearestEntity(d, at, tolerance, accept, &work), expected)
                        << state << ": a click at " << gx << ", " << gy << " within " << tolerance;
                    hits += expected != nullptr;
                }
            }
        // And on a corner of the box of every 13th entity, and on each of two lines
        // drawn over another: the one drawn last is taken.
        for (std::size_t i = 0; i < made.size(); i += 13) {
            if (made[i]->isErased())
                continue;
            const Extents box = made[i]->extents();
            for (const double tolerance : {0.01, 2.0}) {
                const Point3 at{box.minX, box.minY, 0};
                Entity* expected = plain_walk::nearest(d, at, tolerance, {});
                ASSERT_EQ(nearestEntity(d, at, tolerance, {}, &work), expected) << state << ": entity " << i;
                hits += expected != nullptr;
            }
        }
        EXPECT_GT(hits, 300) << state;
        EXPECT_EQ(nearestEntity(d, {kEast + 3, kNorth + 1000.4, 0}, 0.5, {}, &work), overdrawn[1]) << state;
        EXPECT_EQ(plain_walk::nearest(d, {kEast + 3, kNorth + 1000.4, 0}, 0.5, {}), overdrawn[1]) << state;
        // Windows over everything, and over the band of the first page.
        for (const bool crossing : {false, true})
            for (const double top : {2000.0, 421.0}) {
                const Point3 a{kEast - 50, kNorth - 50, 0}, b{kEast + 1100, kNorth + top, 0};
                ASSERT_EQ(entitiesInWindow(d, a, b, crossing, {}, &work), plain_walk::inWindow(d, a, b, crossing, {}))
                    << state << ": a window up to " << top;
            }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> along(-100.0, 1100.0), across(-100.0, 1500.0), size(1.0, 400.0);
        for (int w = 0; w < 80; ++w) {
            const Point3 a{kEast + along(random), kNorth + across(random), 0};
            const double s = w % 10 == 0 ? 2000.0 : size(random);
            const Point3 b{a.x + s * (w % 2 ? 1 : -1), a.y + s * (w % 3 ? 1 : -0.6), 0};
            const bool crossing = w % 4 < 2;
            const EntityAcceptor& accept = w % 3 == 0 ? someKinds : EntityAcceptor{};
            ASSERT_EQ(entitiesInWindow(d, a, b, crossing, accept, &work), plain_walk::inWindow(d, a, b, crossing, accept))
                << state << ": window " << w;
        }
    }

    // Picks of a selection on screen, with edits between them, each compared with what
    // a list and a set of what it holds take from the plain walk's hits.
    void selectThroughEdits(const EntityAcceptor& accept, bool everythingFirst);

    static constexpr int kEntities = 3500;
    Drawing d;
    std::vector<Entity*> made;  // in the order made
    Entity* overdrawn[2] = {};
    PickWork work;
    // Takes no lines and one entity in three of the rest.
    const EntityAcceptor someKinds = [](const Entity& e) {
        return e.kind() != EntityKind::Line && e.handle() % 3 != 0;
    };
};

}  // namespace

// The hit tests read the snapshot page by page, passing pages over and taking them
// whole, and take exactly what a walk over every entity takes, in its order: also
// after entities are erased and moved, texts rewritten, a block that references place
// grows (which changes the boxes of pages no edit copied) and a construction line is
// added, each just after the last pick took its snapshot.
TEST_F(MixedDrawingPicks, ClicksAndWindowsTakeWhatAWalkOverEveryEntityTakes)
{
    expectTheSameAsThePlainWalk("as made");
    for (std::size_t i = 0; i < made.size(); i += 7)
        made[i]->erase();
    for (std::size_t i = 3; i < made.size(); i += 11)
        if (!made[i]->isErased())
            made[i]->move({0, 0, 0}, {37.0, -23.0, 0});
    expectTheSameAsThePlainWalk("erased and moved");
    d.blocks().item("Φρεάτιο").addCircle({120, 0, 0}, 4);
    for (std::size_t i = 4; i < made.size(); i += 130)
        if (!made[i]->isErased())
            static_cast<TextEntity*>(made[i])->setTextString("ένα πολύ μεγαλύτερο κείμενο");
    d.modelSpace().addXline({kEast + 500, kNorth + 700, 0}, {kEast + 501, kNorth + 700, 0});
    expectTheSameAsThePlainWalk("a block grown, texts rewritten");
    EXPECT_GT(work.pagesPassed, 0u);
    EXPECT_GT(work.pagesTakenWhole, 0u);
}

// A selection on screen takes each entity once, in the order first picked, as a list
// with a set of what it holds takes them: through many picks that take the same
// entities again, entities erased and moved during the selection (which gives the
// drawing new snapshot pages under its marks), pages joined when the drawing is
// compacted, and entities added.
void MixedDrawingPicks::selectThroughEdits(const EntityAcceptor& accept, bool everythingFirst)
{
    ScreenSelection selection(d, accept);
    std::vector<Entity*> expected;
    std::set<const Entity*> held;
    const auto expectTheSame = [&](std::vector<Entity*> plain, std::vector<Entity*> added, const std::string& what) {
        std::erase_if(plain, [&](Entity* e) { return !held.insert(e).second; });
        expected.insert(expected.end(), plain.begin(), plain.end());
        ASSERT_EQ(added, plain) << what;
        ASSERT_EQ(selection.entities(), expected) << what;
        ASSERT_EQ(selection.count(), expected.size()) << what;
    };
    std::size_t pagesShared = 0;  // runs of a page's own keys
    const auto listOf = [&](const ScreenSelection::Added& added) {
        std::vector<Entity*> list;
        for (const EntityRun& run : added) {
            run.forEach([&](Entity* e) { list.push_back(e); });
            pagesShared += !run.keys.empty();
        }
        return list;
    };
    const auto window = [&](const Point3& a, const Point3& b, bool crossing, const std::string& what) {
        expectTheSame(plain_walk::inWindow(d, a, b, crossing, accept), listOf(selection.window(a, b, crossing)), what);
    };
    const auto click = [&](const Point3& at, const std::string& what) {
        Entity* hit = plain_walk::nearest(d, at, 3.0, accept);
        expectTheSame(hit ? std::vector<Entity*>{hit} : std::vector<Entity*>{}, listOf(selection.click(at, 3.0)),
                      what);
    };
    // Windows and clicks along the drawing, each followed by a move of an entity picked
    // or not, and a window over everything.
    const auto picks = [&](const std::string& when) {
        if (everythingFirst)
            for (const bool crossing : {false, true})
                window({kEast - 50, kNorth - 50, 0}, {kEast + 1100, kNorth + 2000, 0}, crossing,
                       when + ", everything first");
        for (int k = 0; k < 12; ++k) {
            const Point3 a{kEast + 90.0 * k - 30, kNorth + 110.0 * k - 30, 0};
            window(a, {a.x + 260, a.y + 300, 0}, k % 2 == 1, when + ", window " + std::to_string(k));
            click({a.x + 33, a.y + 47, 0}, when + ", click " + std::to_string(k));
            click({kEast + 3, kNorth + 1000.2, 0}, when + ", a click on the overdrawn lines");
            Entity* moved = expected[expected.size() * static_cast<std::size_t>(k) / 12];
            if (k % 3 == 0)
                moved = made[static_cast<std::size_t>(k) * 251 % made.size()];
            if (held.contains(moved) || k % 3 == 0)
                if (!moved->isErased())
                    moved->move({0, 0, 0}, {3.0, 2.0, 0});
        }
        for (const bool crossing : {false, true})
            window({kEast - 50, kNorth - 50, 0}, {kEast + 1100, kNorth + 2000, 0}, crossing, when + ", everything");
    };
    ASSERT_NO_FATAL_FAILURE(picks("first"));
    ASSERT_NO_FATAL_FAILURE(picks("again"));
    for (std::size_t i = 0; i < made.size(); i += 5)
        if (!made[i]->isErased())
            made[i]->erase();
    ASSERT_NO_FATAL_FAILURE(picks("some erased"));
    // Compacted: the pages that lost entities are joined, and the erased entities
    // freed; the selection keeps their addresses as it did, but a new entity that
    // comes to stand at one of them is a new entity.
    for (auto it = held.begin(); it != held.end();)
        it = (*it)->isErased() ? held.erase(it) : std::next(it);
    std::erase_if(made, [](const Entity* e) { return e->isErased(); });
    (void)d.modelSpace().item(0);
    for (int i = 0; i < 600; ++i)
        d.modelSpace().addCircle({kEast + 1.5 * i, kNorth + 1430, 0}, 1.0);
    ASSERT_NO_FATAL_FAILURE(picks("compacted, entities added"));
    EXPECT_EQ(pagesShared > 0, everythingFirst);
}

TEST_F(MixedDrawingPicks, ASelectionTakesEachEntityOnceThroughEditsMadeDuringIt)
{
    selectThroughEdits(someKinds, false);
}

// With no acceptor, or one that takes all a page holds, pages a window takes whole go
// to the selection as they are.
TEST_F(MixedDrawingPicks, ASelectionWithNoFilterTakesEachEntityOnceThroughEditsMadeDuringIt)
{
    selectThroughEdits({}, true);
}

TEST_F(MixedDrawingPicks, ASelectionWithAFilterSharesThePagesItTakesWhole)
{
    selectThroughEdits([](const Entity& e) { return e.kind() != EntityKind::Ray; }, true);
}

// A click and a window over a part of a drawing test the records of the few pages
// near them and ask the acceptor about what they take: the same work in a drawing of
// some 10 000 entities as in one of 200 000, whatever its kind.
TEST(PickWorkBound, AClickAndAWindowWorkOnWhatLiesNearThemWhateverTheDrawingsSize)
{
    constexpr int kSmall = 10 * static_cast<int>(kPageEntities) + 100;
    constexpr int kLarge = 200 * static_cast<int>(kPageEntities) + 100;
    const struct {
        const char* kind;
        std::function<void(Drawing&, int)> build;
        Point3 click;
        Point3 corner1, corner2;
    } drawings[] = {
        {"lines, 100 a row",
         [](Drawing& d, int count) {
             for (int i = 0; i < count; ++i)
                 d.modelSpace().addLine({double(i % 100), double(i / 100), 0}, {i % 100 + 0.5, double(i / 100), 0});
         },
         {40.2, 30.05, 0}, {10.2, 20.5, 0}, {30.7, 40.5, 0}},  // lines 11 to 30 of rows 21 to 40
        {"labelled points, 100 a row; the click on a code",
         [](Drawing& d, int count) {
             Block& block = d.blocks().add("Σημείο", {});
             block.addPoint({});
             block.addAttribute(0.2, 0, "Κωδικός", {0.1, 0.1, 0}, "CODE", "");
             for (int i = 0; i < count; ++i)
                 d.modelSpace()
                     .insertBlock({double(i % 100), double(i / 100), 0}, "Σημείο", 1, 1, 1, 0)
                     .getAttributes()[0]
                     ->setTextString("Σ" + std::to_string(i));
         },
         // Codes 0.8 long and 0.2 high from 0.1 past each point: points 11 to 30 of rows 21 to 40.
         {40.4, 30.2, 0}, {10.5, 20.5, 0}, {31.2, 40.6, 0}},
    };
    const EntityAcceptor all = [](const Entity&) { return true; };
    for (const auto& drawing : drawings) {
        PickWork clicks[2], windows[2];
        std::size_t taken[2] = {};
        for (const int size : {kSmall, kLarge}) {
            Drawing d;
            drawing.build(d, size);
            (void)d.snapshot();  // as the view takes it when the drawing is opened
            const bool large = size == kLarge;
            ASSERT_NE(nearestEntity(d, drawing.click, 0.1, all, &clicks[large]), nullptr) << drawing.kind;
            taken[large] = entitiesInWindow(d, drawing.corner1, drawing.corner2, false, all, &windows[large]).size();
        }
        EXPECT_EQ(taken[0], 20u * 20u) << drawing.kind;
        EXPECT_EQ(taken[1], taken[0]) << drawing.kind;
        for (const auto* work : {clicks, windows}) {
            EXPECT_EQ(work[0].recordsTested, work[1].recordsTested) << drawing.kind;
            EXPECT_EQ(work[0].entitiesAsked, work[1].entitiesAsked) << drawing.kind;
            // Two pages near the click, for marks and again for codes; three along the window.
            EXPECT_LE(work[1].recordsTested, 4 * kPageEntities) << drawing.kind;
        }
        EXPECT_EQ(windows[1].entitiesAsked, taken[1]) << drawing.kind;
    }
}

}  // namespace entity_pick_test
