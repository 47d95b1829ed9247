#include "platform/cad/drawing.h"
#include "platform/cad/pick_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

}  // namespace entity_pick_test
