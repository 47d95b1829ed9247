/*
 * Checks the CAD drawing model through its public calls: entities, layers, blocks, selection sets,
 * hatches, variables and the placement of nested references. The tests build a Drawing in memory,
 * change it, then read the result back, and misuse is expected to surface as DrawingError.
 * Selection tests share the SmallDrawing fixture, whose five entities are spread over three
 * layers, so their expected counts and orders depend on its build order. On-screen selection takes
 * its input from scripted picks, queued before the selection that consumes them.
 */
#include "platform/cad/drawing.h"
#include "testing/scripted_picks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace drawing_model_test {

using namespace cad;

namespace {

// NaN compares false with everything, so a size test such as "radius <= 0" would let it through;
// that is why it gets cases of its own below, beside zero and negative sizes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Returns the entities' class names, not their handles, in the order the set holds them. Comparing
// the whole vector therefore checks order and repeats as well as membership.
std::vector<std::string> handlesOf(const SelectionSet& set)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < set.count(); ++i)
        names.push_back(set.item(i)->entityName());
    return names;
}

// A small drawing: a point and a line on "0", a reference of a block on "Points",
// a circle on "Πράσινο" and a plain point on "Points".
struct SmallDrawing {
    Drawing d;
    SmallDrawing()
    {
        // The definition has to exist before insertBlock names it below, since a reference to an
        // unknown block is refused.
        auto& block = d.blocks().add("DovuzeVizaz", {});
        block.addPoint({});
        block.addAttribute(3, 0, "Point Code : ", {-3, -3, 0}, "DIZORIZEVEDIVAZ", "1");
        d.modelSpace().addPoint({1, 1, 0});
        d.modelSpace().addLine({0, 0, 0}, {10, 0, 0});
        d.layers().add("Points");
        // New entities land on the layer active at the time, so the setActiveLayer calls between
        // the additions decide which layer filters match. Moving one changes the expected rows of
        // the selection tests.
        d.setActiveLayer("Points");
        d.modelSpace().insertBlock({5, 5, 0}, "DovuzeVizaz", 1, 1, 1, 0);
        d.layers().add("Πράσινο");
        d.setActiveLayer("Πράσινο");
        d.modelSpace().addCircle({20, 20, 0}, 2);
        // The lower-case spelling selects the existing "Points" layer, so this last point shares a
        // layer with the reference, not with the circle.
        d.setActiveLayer("points");
        d.modelSpace().addPoint({7, 7, 0});
    }
};

}  // namespace

TEST(DrawingModel, EntitiesCarryTheirNamesTypeNumbersAndLayer)
{
    Drawing d;
    struct Row {
        std::function<Entity&(EntityContainer&)> add;
        const char* className;
        int type;
        const char* word;
    };
    // The lambdas spell out "-> Entity&" because a deduced return type would drop the reference
    // and hand back a copy instead of the entity in the model.
    const std::vector<Row> rows = {
        {[](EntityContainer& m) -> Entity& { return m.addPoint({1, 2, 0}); }, "AcDbPoint", 22, "POINT"},
        {[](EntityContainer& m) -> Entity& { return m.addLine({0, 0, 0}, {1, 1, 0}); }, "AcDbLine", 19, "LINE"},
        {[](EntityContainer& m) -> Entity& { return m.addXline({0, 0, 0}, {1, 1, 0}); }, "AcDbXline", 36, "XLINE"},
        {[](EntityContainer& m) -> Entity& { return m.addRay({0, 0, 0}, {1, 1, 0}); }, "AcDbRay", 27, "RAY"},
        {[](EntityContainer& m) -> Entity& { return m.addCircle({0, 0, 0}, 2); }, "AcDbCircle", 8, "CIRCLE"},
        {[](EntityContainer& m) -> Entity& { return m.addText("Α1", {0, 0, 0}, 2); }, "AcDbText", 32, "TEXT"},
        {[](EntityContainer& m) -> Entity& { return m.addHatch(0, "ANSI31", false); }, "AcDbHatch", 17, "HATCH"},
    };
    for (const auto& row : rows) {
        Entity& e = row.add(d.modelSpace());
        EXPECT_EQ(e.entityName(), row.className);
        EXPECT_EQ(e.entityType(), row.type);
        EXPECT_EQ(e.dxfName(), row.word);
        EXPECT_EQ(e.layer(), "0");
        EXPECT_EQ(e.color(), kColorByLayer);
    }
    EXPECT_EQ(d.modelSpace().count(), rows.size());
    EXPECT_TRUE(d.isModified());
}

TEST(DrawingModel, RefusesNonFiniteCoordinatesAndNonPositiveSizes)
{
    Drawing d;
    auto& m = d.modelSpace();
    // The calls are wrapped so that each runs inside its own EXPECT_THROW. The ray's two points
    // differ in Z alone and are still refused, so a direction needs a difference in X or Y. In the
    // setColor and setHeight cases the entity is added first and the setter throws afterwards,
    // which leaves one point and one text behind.
    const std::vector<std::function<void()>> refused = {
        [&] { m.addPoint({kNaN, 0, 0}); },
        [&] { m.addLine({0, 0, 0}, {kInf, 0, 0}); },
        [&] { m.addCircle({0, 0, 0}, 0); },
        [&] { m.addCircle({0, 0, 0}, -1); },
        [&] { m.addCircle({0, 0, 0}, kNaN); },
        [&] { m.addText("a", {0, 0, 0}, 0); },
        [&] { m.addText("a", {0, kNaN, 0}, 1); },
        [&] { m.addXline({3, 4, 0}, {3, 4, 0}); },
        [&] { m.addRay({3, 4, 0}, {3, 4, 5}); },
        [&] { m.addPoint({0, 0, 0}).setColor(257); },
        [&] { m.addText("a", {0, 0, 0}, 1).setHeight(-2); },
        [&] { d.setVariable("PDSIZE", kNaN); },
        [&] { d.setVariable("PDMODE", 5); },
        [&] { d.setVariable("NOSUCHVAR", 1); },
        [&] { m.insertBlock({0, 0, 0}, "missing", 1, 1, 1, 0); },
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_THROW(refused[i](), DrawingError) << "case " << i;
    // Only the two entities made before a refused setter remain.
    EXPECT_EQ(m.count(), 2u);
}

TEST(DrawingModel, ConstructionLineKeepsBaseAndUnitDirection)
{
    Drawing d;
    // The second point lies 1e6 units along X, so the expected direction of (1, 0) shows that the
    // vector is normalised and not stored as a difference.
    auto& x = d.modelSpace().addXline({0, 5, 0}, {1e6, 5, 0});
    EXPECT_EQ(x.basePoint(), (Point3{0, 5, 0}));
    EXPECT_DOUBLE_EQ(x.directionVector().x, 1.0);
    EXPECT_DOUBLE_EQ(x.directionVector().y, 0.0);
}

TEST(DrawingModel, TextMovesRotatesAndAligns)
{
    Drawing d;
    auto& t = d.modelSpace().addText("Ω", {1, 0, 0}, 2);
    // A move takes two points and applies their difference: (1, 0) plus (1, 1) gives (2, 1).
    t.move({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(t.insertionPoint(), (Point3{2, 1, 0}));
    // Turning about the text's own insertion point changes its angle but not its place. Angles are
    // in radians.
    t.rotate({2, 1, 0}, M_PI / 2);
    EXPECT_NEAR(t.rotation(), M_PI / 2, 1e-15);
    t.setAlignment(kAlignRight);
    t.setTextAlignmentPoint({5, 5, 0});
    // With right alignment the anchor is the alignment point (5, 5), no longer the insertion
    // point.
    EXPECT_EQ(t.anchor(), (Point3{5, 5, 0}));
    EXPECT_THROW(t.setAlignment(9), DrawingError);
}

TEST(DrawingModel, InsertedReferenceTakesAttributesFromTheDefinition)
{
    Drawing d;
    auto& block = d.blocks().add("B", {});
    block.addPoint({});
    block.addAttribute(2.5, 0, "Code: ", {-3, -3, 0}, "TAG1", "1");
    block.addAttribute(1, 0, "Other: ", {1, 0, 0}, "TAG2", "x");
    // The block is found by "b" ignoring case, while name() below reports the definition's
    // spelling, "B".
    auto& ref = d.modelSpace().insertBlock({100, 200, 0}, "b", 1, 1, 1, 0);
    const auto attributes = ref.getAttributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0]->tagString(), "TAG1");
    EXPECT_EQ(attributes[0]->textString(), "1");
    // The definition's offset is added to the insertion point at scale 1 and no rotation: 100 - 3
    // = 97 and 200 - 3 = 197.
    EXPECT_EQ(attributes[0]->insertionPoint(), (Point3{97, 197, 0}));
    EXPECT_DOUBLE_EQ(attributes[0]->height(), 2.5);
    EXPECT_EQ(attributes[1]->tagString(), "TAG2");
    attributes[0]->setTextString("Σ12");
    // A second getAttributes call sees the new text, so the pointers lead to the reference's own
    // attributes and not to copies.
    EXPECT_EQ(ref.getAttributes()[0]->textString(), "Σ12");
    EXPECT_EQ(ref.name(), "B");
    // Adding a definition of an existing name returns the existing one.
    EXPECT_EQ(&d.blocks().add("B", {5, 5, 0}), &block);
    EXPECT_THROW(d.blocks().remove("B"), DrawingError);  // still referenced
    // An erased reference no longer counts as a use of the block, which is what lets the removal
    // below succeed.
    ref.erase();
    EXPECT_NO_THROW(d.blocks().remove("B"));
}

TEST(DrawingModel, LayerRules)
{
    Drawing d;
    d.layers().add("Points");
    EXPECT_EQ(&d.layers().add("POINTS"), &d.layers().item("points"));  // ignoring case
    // A new drawing already has layer "0", so adding "Points" under two spellings makes two layers
    // in total.
    EXPECT_EQ(d.layers().count(), 2u);
    d.layers().add("Άξονες");
    // The stored name ends in the final sigma "ς" and the query in "Σ", whose plain lower case is
    // "σ". Lower-casing character by character would miss this match.
    EXPECT_EQ(d.layers().item("ΆΞΟΝΕΣ").name, "Άξονες");
    d.setActiveLayer("points");
    EXPECT_EQ(d.activeLayer(), "Points");
    EXPECT_THROW(d.layers().remove("Points"), DrawingError);  // active
    EXPECT_THROW(d.layers().remove("0"), DrawingError);
    EXPECT_THROW(d.layers().add("a*b"), DrawingError);
    EXPECT_THROW(d.layers().item("none"), DrawingError);
    d.modelSpace().addPoint({1, 1, 0});
    // Making "0" active leaves the point as the sole reason the next removal is refused.
    d.setActiveLayer("0");
    EXPECT_THROW(d.layers().remove("Points"), DrawingError);  // in use
    d.layers().rename("Points", "Σημεία");
    // The rename reaches entities already on the layer, so the point does not keep a name that is
    // gone.
    EXPECT_EQ(d.modelSpace().item(0)->layer(), "Σημεία");
    EXPECT_THROW(d.layers().rename("Σημεία", "Άξονες"), DrawingError);
    d.modelSpace().item(0)->erase();
    d.layers().remove("Σημεία");
    // For an absent layer find returns null, where item throws as checked above.
    EXPECT_EQ(d.layers().find("Σημεία"), nullptr);
}

TEST(DrawingModel, FilteredSelectionsKeepDrawingOrder)
{
    SmallDrawing s;
    struct Row {
        const char* name;
        SelectionFilter filter;
        std::vector<std::string> expected;
    };
    // Filters pair a DXF group code with a value: 0 for the type, 2 for the block name, 8 for the
    // layer, and -4 for the group brackets. Conditions side by side must all hold. In the row with
    // an OR group and a layer, the group passes three entities, and the layer then drops the point
    // at (1, 1), which is on "0".
    const std::vector<Row> rows = {
        {"everything", {}, {"AcDbPoint", "AcDbLine", "AcDbBlockReference", "AcDbCircle", "AcDbPoint"}},
        {"points by type, any case", {{0, "Point"}}, {"AcDbPoint", "AcDbPoint"}},
        {"points or point blocks",
         {{-4, "<OR"}, {0, "Point"}, {2, "DovuzeVizaz"}, {-4, "OR>"}},
         {"AcDbPoint", "AcDbBlockReference", "AcDbPoint"}},
        {"OR group and a layer",
         {{-4, "<OR"}, {0, "Point"}, {2, "dovuzevizaz"}, {-4, "OR>"}, {8, "POINTS"}},
         {"AcDbBlockReference", "AcDbPoint"}},
        {"Greek layer ignoring case", {{8, "ΠΡΆΣΙΝΟ"}}, {"AcDbCircle"}},
        {"no wildcards", {{8, "P*"}}, {}},
        {"no partial names", {{0, "Poin"}}, {}},
        {"AND group", {{-4, "<AND"}, {0, "POINT"}, {8, "0"}, {-4, "AND>"}}, {"AcDbPoint"}},
    };
    for (const auto& row : rows) {
        const std::string name = std::string("S") + row.name;
        auto& set = s.d.selectionSets().add(name);
        set.select(5, row.filter);
        EXPECT_EQ(handlesOf(set), row.expected) << row.name;
        // Delete removes the set from the collection and leaves its entities in the drawing, so
        // later rows still find them.
        set.Delete();
    }
    EXPECT_EQ(s.d.selectionSets().count(), 0u);
}

TEST(DrawingModel, BadFiltersAndSetNamesAreRefused)
{
    SmallDrawing s;
    auto& set = s.d.selectionSets().add("SS1");
    EXPECT_THROW(s.d.selectionSets().add("ss1"), DrawingError);
    // In order: a group left open, a close without an open, an unsupported operator, an
    // unsupported group code, and a group closed by the wrong bracket.
    const std::vector<SelectionFilter> bad = {
        {{-4, "<OR"}, {0, "Point"}},
        {{0, "Point"}, {-4, "OR>"}},
        {{-4, "<XOR"}, {0, "Point"}, {-4, "XOR>"}},
        {{62, "1"}},
        {{-4, "<OR"}, {0, "Point"}, {-4, "AND>"}},
    };
    for (const auto& filter : bad)
        EXPECT_THROW(set.select(5, filter), DrawingError);
    EXPECT_EQ(set.count(), 0u);
}

TEST(DrawingModel, ErasingASetsEntitiesRemovesThemFromModelAndSets)
{
    SmallDrawing s;
    auto& all = s.d.selectionSets().add("ALL");
    all.select(5);
    auto& onLayer = s.d.selectionSets().add("ZuzozeDer1");
    onLayer.select(5, {{8, "Points"}});
    // The two are the block reference and the point at (7, 7).
    ASSERT_EQ(onLayer.count(), 2u);
    onLayer.erase();
    EXPECT_EQ(s.d.modelSpace().count(), 3u);
    // Erasing through one set also shrinks the other, from 5 to 3, so no set keeps an erased
    // entity.
    EXPECT_EQ(all.count(), 3u);
    EXPECT_EQ(onLayer.count(), 0u);
    EXPECT_THROW(all.item(3), DrawingError);
}

TEST(DrawingModel, ScriptedOnScreenSelectionKeepsPickOrderAndFilters)
{
    SmallDrawing s;
    ScriptedPicks picks;
    s.d.setPickSource(&picks);
    // Click the second point, the circle (filtered out), the reference, the first
    // point and the reference again.
    picks.addClicks({{7, 7, 0}, {22, 20, 0}, {5, 5, 0}, {1, 1, 0}, {5.1, 5, 0}});
    auto& set = s.d.selectionSets().add("SS1");
    // Five clicks give three members: the click at (22, 20) hits the circle's rim, which the
    // filter rejects, and the one at (5.1, 5) hits the reference a second time.
    ASSERT_TRUE(set.selectOnScreen({{-4, "<OR"}, {0, "Point"}, {2, "DovuzeVizaz"}, {-4, "OR>"}}));
    ASSERT_EQ(set.count(), 3u);
    EXPECT_EQ(static_cast<PointEntity*>(set.item(0))->coordinates(), (Point3{7, 7, 0}));
    EXPECT_EQ(set.item(1)->entityType(), 7);
    EXPECT_EQ(static_cast<PointEntity*>(set.item(2))->coordinates(), (Point3{1, 1, 0}));
    // A cancelled selection adds nothing.
    picks.addCancel();
    auto& other = s.d.selectionSets().add("SS2");
    EXPECT_FALSE(other.selectOnScreen());
    EXPECT_EQ(other.count(), 0u);
    // A crossing window takes what it touches.
    picks.addWindow({-1, -1, 0}, {1.5, 1.5, 0}, true);
    // The line runs on to x = 10, so it is taken for crossing the window, not for lying inside it.
    // The reference stays out: its insertion point is (5, 5) and its attribute starts at (2, 2),
    // past the corner at 1.5.
    ASSERT_TRUE(other.selectOnScreen());
    EXPECT_EQ(other.count(), 2u);  // the first point and the line
    // A window over everything into a set that holds some: each entity once, the
    // members first in their order.
    picks.addWindow({-10, -10, 0}, {30, 30, 0}, false);
    ASSERT_TRUE(set.selectOnScreen());
    // No filter applies this time, so the line and the circle join the three members, in drawing
    // order.
    ASSERT_EQ(set.count(), 5u);
    EXPECT_EQ(static_cast<PointEntity*>(set.item(0))->coordinates(), (Point3{7, 7, 0}));
    EXPECT_EQ(set.item(1)->entityType(), 7);
    EXPECT_EQ(static_cast<PointEntity*>(set.item(2))->coordinates(), (Point3{1, 1, 0}));
    EXPECT_EQ(set.item(3)->entityType(), 19);  // the line
    EXPECT_EQ(set.item(4)->entityType(), 8);   // the circle
}

TEST(DrawingModel, OlderMemberSetLacksPromptAndDelete)
{
    Drawing d;
    auto& p = d.modelSpace().addPoint({});
    d.setOlderMemberSet(true);
    // The refused Delete leaves the point in the model, and erase, which this mode keeps, removes
    // it at the end.
    EXPECT_THROW(p.Delete(), DrawingError);
    EXPECT_THROW(d.utility().prompt("x"), DrawingError);
    auto& t = d.modelSpace().addText("4500", {0, 0, 0}, 1);
    EXPECT_THROW(t.setAlignment(kAlignRight), DrawingError);
    // The older call writes the same alignment that alignment() reads.
    t.setHorizontalAlignment(kAlignRight);
    EXPECT_EQ(t.alignment(), kAlignRight);
    t.erase();
    p.erase();
    EXPECT_EQ(d.modelSpace().count(), 0u);
}

TEST(DrawingModel, HatchLoopsFromLinesAndCircles)
{
    Drawing d;
    auto& m = d.modelSpace();
    // The second line is drawn against the direction of the outline, so joining them has to accept
    // an edge from either end.
    std::vector<Entity*> square = {&m.addLine({0, 0, 0}, {10, 0, 0}), &m.addLine({10, 10, 0}, {10, 0, 0}),
                                   &m.addLine({10, 10, 0}, {0, 10, 0}), &m.addLine({0, 10, 0}, {0, 0, 0})};
    auto& hatch = m.addHatch(0, "ANSI31", false);
    // A hatch without loops has nothing to fill and cannot be evaluated.
    EXPECT_THROW(hatch.evaluate(), DrawingError);
    hatch.appendOuterLoop(square);
    hatch.appendInnerLoop({&m.addCircle({5, 5, 0}, 1)});
    hatch.setPatternScale(0.3);
    EXPECT_NO_THROW(hatch.evaluate());
    ASSERT_EQ(hatch.loops().size(), 2u);
    // Shared corners are stored once and the start is not repeated at the end: four lines, four
    // vertices.
    EXPECT_EQ(hatch.loops()[0].vertices.size(), 4u);
    EXPECT_FALSE(hatch.loops()[1].outer);
    // An open outline is refused.
    square.pop_back();
    // The replacement stops at (0, 1), one unit short of the first line's start at (0, 0).
    square.push_back(&m.addLine({0, 10, 0}, {0, 1, 0}));
    EXPECT_THROW(m.addHatch(0, "ANSI31", false).appendOuterLoop(square), DrawingError);
}

TEST(DrawingModel, VariablesAndExtents)
{
    SmallDrawing s;
    s.d.setVariable("pdmode", 3);
    s.d.setVariable("PDSIZE", -3.0);
    // std::get throws if the variant holds another type, so this also checks that PDMODE is kept
    // as an int and PDSIZE as a double.
    EXPECT_EQ(std::get<int>(s.d.getVariable("PDMODE")), 3);
    EXPECT_DOUBLE_EQ(std::get<double>(s.d.getVariable("PDSIZE")), -3.0);
    const Extents e = s.d.extents();
    EXPECT_DOUBLE_EQ(e.minX, 0);
    // The circle sets the upper limits: centre 20 plus radius 2 in both X and Y.
    EXPECT_DOUBLE_EQ(e.maxX, 22);
    EXPECT_DOUBLE_EQ(e.maxY, 22);
}

// A block may not come to hold itself through others, and references may not nest
// deeper than the bound, whichever way the chain is built; a reference erased no longer
// counts.
TEST(DrawingModel, BlockReferencesFormNoCyclesAndNestBoundedly)
{
    Drawing d;
    Block& a = d.blocks().add("A", {});
    Block& b = d.blocks().add("B", {});
    Block& c = d.blocks().add("C", {});
    a.addReference({0, 0, 0}, "B", 1, 1, 1, 0);
    BlockReference& bc = b.insertBlock({0, 0, 0}, "C", 1, 1, 1, 0);
    // A holds B and B holds C, so this reference would close the ring C, A, B, C. The next case is
    // the shortest ring, a block in itself, named in another case.
    EXPECT_THROW(c.addReference({0, 0, 0}, "A", 1, 1, 1, 0), DrawingError);
    EXPECT_THROW(c.insertBlock({0, 0, 0}, "c", 1, 1, 1, 0), DrawingError);
    EXPECT_EQ(c.count(), 0u);
    a.addReference({1, 0, 0}, "B", 1, 1, 1, 0);  // a second one like the first
    bc.erase();
    EXPECT_NO_THROW(c.addReference({0, 0, 0}, "B", 1, 1, 1, 0));  // B no longer holds C

    // A chain built from the bottom up and one from the top down both stop at the bound.
    for (const bool upwards : {true, false}) {
        Drawing chain;
        for (int i = 0; i <= kMaxBlockNesting; ++i)
            chain.blocks().add("L" + std::to_string(i), {});
        int refused = 0;
        for (int step = 0; step < kMaxBlockNesting; ++step) {
            // In both orders the last of the links is the one refused. Built upwards, the depth
            // lies below the inserted block; built downwards, the inserted block is still empty
            // and the depth lies above its holder. A check that looked in one direction would miss
            // one of the two.
            const int i = upwards ? kMaxBlockNesting - 1 - step : step;
            try {
                chain.blocks().item("L" + std::to_string(i)).addReference({}, "L" + std::to_string(i + 1), 1, 1, 1, 0);
            } catch (const DrawingError&) {
                ++refused;
            }
        }
        EXPECT_EQ(refused, 1) << (upwards ? "upwards" : "downwards");  // 33 blocks make one level too many
    }
}

// A reference's box holds its block's content where the reference puts it, nested
// references included: worked out by hand below.
TEST(DrawingModel, NestedReferencesArePlacedByEachReferenceInTurn)
{
    Drawing d;
    // B: a line from its base point (1, 0) to (2, 0), one unit long.
    d.blocks().add("B", {1, 0, 0}).addLine({1, 0, 0}, {2, 0, 0});
    // A holds B at (10, 0), scaled by 2: the line lies from (10, 0) to (12, 0) in A.
    d.blocks().add("A", {}).addReference({10, 0, 0}, "B", 2, 2, 1, 0);
    // The model holds A at (100, 0), turned a quarter: (x, y) of A lands at (100 - y, x).
    BlockReference& ref = d.modelSpace().addReference({100, 0, 0}, "A", 1, 1, 1, M_PI / 2);
    const Extents e = ref.extents();
    EXPECT_NEAR(e.minX, 100.0, 1e-9);  // the insertion point
    EXPECT_NEAR(e.maxX, 100.0, 1e-9);
    // The line itself covers y from 10 to 12; the 0 comes from the insertion point, which the box
    // includes.
    EXPECT_NEAR(e.minY, 0.0, 1e-9);
    EXPECT_NEAR(e.maxY, 12.0, 1e-9);
    const auto& inA = static_cast<const BlockReference&>(*d.blocks().item("A").item(0));
    // Each placement is given the base point of the block it places: (1, 0) for B, the origin for
    // A. The point (2, 0) of B goes to 10 + 2 * (2 - 1) = 12 on A's X axis, and the quarter turn
    // then takes (12, 0) to (100, 12).
    const Placement inner = inA.placement({1, 0, 0}).within(ref.placement({}));
    const Point3 end = inner.apply(Point3{2, 0, 0});
    EXPECT_NEAR(end.x, 100.0, 1e-9);
    EXPECT_NEAR(end.y, 12.0, 1e-9);
    // Rotations add up and scales multiply along the chain: 0 plus a quarter turn, and 2 times 1.
    EXPECT_NEAR(inner.rotation(), M_PI / 2, 1e-12);
    EXPECT_NEAR(inner.scale(), 2.0, 1e-12);
}

}  // namespace drawing_model_test
