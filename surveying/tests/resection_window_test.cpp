/*
 * Types three known points and the observed angles into a resection window, presses "calc", and
 * checks the station shown, the angle closure reported and the point handed to the result menu.
 * The fixture's calculate() fills the inputs, result() and closure() read the two output boxes,
 * and handedOver() clicks the result caption and catches what is offered. One window serves a
 * whole test, so a result stays in it for the next calculation; several tests solve the example
 * first to see what a later failure leaves standing.
 */
#include "surveying/resection_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "core/point_text.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <cmath>
#include <numbers>

namespace {

using Answers = std::vector<messages::AssistantResult>;

// A full turn is 400 grads or 2π radians, so dividing radians by π/200 gives grads.
constexpr double kGrad = std::numbers::pi / 200;

// The angle observed at M from the direction to `from` clockwise to the direction
// to `to`, in grads, from plain bearings: the check that M fits the observations.
double observedAt(const PopUpPointData& M, const PointRecord& from, const PointRecord& to)
{
    // ΔX goes first in atan2, which then measures clockwise from the Y axis as bearings do: due
    // east gives atan2(1, 0) = 100 grads.
    const auto bearing = [&](const PointRecord& p) { return std::atan2(p.X - M.X, p.Y - M.Y) / kGrad; };
    // The bearings lie between −200 and 200, so their difference can be negative, and fmod would
    // keep that sign. From 150 to −150: −300 + 800 = 500, which reduces to 100.
    return std::fmod(bearing(to) - bearing(from) + 800, 400);
}

// The same numbers are typed as text by the three-angle calculate(). Change both together, or
// observedAt() measures to other points than the window used.
const PointRecord kA{100.25, 300.5, ""};
const PointRecord kB{400.1, 100.2, ""};
const PointRecord kΓ{-100.3, 50.4, ""};

class Resection : public ::testing::Test {
protected:
    // Must stay above `window`, whose initialiser takes it: members are built in the order they
    // are declared.
    TestWindowServices services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Taken before a calculation can open the closure box, so it is the height the window has
        // to shrink back to.
        designHeight = window->height();
    }
    // The QPointer is null once a test has destroyed the window itself, and deleting null does
    // nothing.
    void TearDown() override { delete window.data(); }

    void calculate(const QString& A, const QString& B, const QString& Γ, const QString& α, const QString& β,
                   const QString& γ)
    {
        const QString typed[] = {A, B, Γ, α, β, γ};
        // Inputs 0 to 2 are the points, 3 to 5 the angles. Empty texts are typed as well, so that
        // an angle left out does not linger from the case before.
        for (int i = 0; i < 6; ++i)
            typeInto(window->txtInput(i), typed[i]);
        press(*window, "calc");
    }
    // The example's known points with the angles given.
    void calculate(const QString& α, const QString& β, const QString& γ)
    {
        calculate("100.25,300.5", "400.1,100.2", "-100.3,50.4", α, β, γ);
    }

    QStringList result() const { return lines(window->txtOutput(0)); }
    QStringList closure() const { return lines(window->txtOutput(1)); }
    bool closureShown() const { return window->txtOutput(1)->isVisible(); }

    // Empty when the click offers no menu. The recorder lives for this one click, so its first
    // offer is the one just made.
    std::optional<PopUpPointData> handedOver()
    {
        RecordedResultMenus menus(services);
        clickOn(window->lblOutPut(0));
        if (menus.offers.empty())
            return std::nullopt;
        return std::get<PopUpPointData>(menus.offers.at(0).value);
    }

    QPointer<ResectionWindow> window = new ResectionWindow(services);
    int designHeight = 0;
};

TEST_F(Resection, TheStationFitsTheObservedAnglesWithTheDecimalsOfTheKnownPoints)
{
    struct Case {
        const char *α, *β, *γ;
        QStringList closureBox;  // empty: hidden
        double usedα, usedβ;
    };
    // 161.5736 + 118.638 + 119.7884 = 400, so the first case has no misclosure and no box. A
    // missing angle is what the other two leave of 400: 400 − 161.5736 − 118.638 = 119.7884.
    const Case cases[] = {
        {"161.5736", "118.638", "119.7884", {}, 161.5736, 118.638},
        // w = −0.001 shared out, with the angles' four decimals plus one.
        {"161.5736",
         "118.638",
         "119.7894",
         {"Διόρθωση κλεισίματος γωνιών : -0.001", "Γωνία α : 161.57327", "Γωνία β : 118.63767",
          "Γωνία γ : 119.78907"},
         161.5736 - 0.001 / 3,
         118.638 - 0.001 / 3},
        {"161.5736", "118.638", "", {"Γωνία γ :  119.7884"}, 161.5736, 118.638},
        {"", "118.638", "119.7884", {"Γωνία α :  161.5736"}, 161.5736, 118.638},
    };
    for (const Case& c : cases) {
        calculate(c.α, c.β, c.γ);
        // Two decimals, the most among the coordinates, and no added decimal.
        EXPECT_EQ(result(), QStringList({"x= 120.33", "y= 150.47"})) << c.γ;
        EXPECT_EQ(closure(), c.closureBox) << c.γ;
        EXPECT_EQ(closureShown(), !c.closureBox.isEmpty()) << c.γ;
        EXPECT_EQ(window->Σημείο_Μ().Code, "M");
        const auto M = handedOver();
        ASSERT_TRUE(M);
        EXPECT_EQ(M->Decimals, 2);
        // The handed point sees B–Γ under α and Γ–A under β, to the angles' own decimals.
        EXPECT_NEAR(observedAt(*M, kB, kΓ), c.usedα, 5e-5) << c.γ;
        // Half a unit of the last typed decimal: β has three, α four. Rounding M to the two shown
        // decimals could turn a direction at these distances by 0.001 grads or more, so the handed
        // point has to be finer than the text.
        EXPECT_NEAR(observedAt(*M, kΓ, kA), c.usedβ, 5e-4) << c.γ;
    }

    // Known points without decimals: none in the result.
    calculate("100,300", "400,100", "-100,50", "161.5736", "118.638", "119.7884");
    ASSERT_EQ(result().size(), 2);
    EXPECT_FALSE(result()[0].contains('.')) << result()[0].toStdString();
    EXPECT_FALSE(result()[1].contains('.'));
    EXPECT_EQ(handedOver()->Decimals, 0);
}

TEST_F(Resection, AnyMisclosureIsSharedOut)
{
    messages::ScopedAssistant box(services.messages);  // whether these angles resect is not the point
    // 400 − 450 = −50, a third of it to each angle: 150 − 16.67 = 133.33, shown with one decimal
    // because whole angles bring none of their own.
    calculate("150", "150", "150");
    EXPECT_EQ(closure(), QStringList({"Διόρθωση κλεισίματος γωνιών : -50", "Γωνία α : 133.3", "Γωνία β : 133.3",
                                      "Γωνία γ : 133.3"}));
}

TEST_F(Resection, ClosureBoxIsSettledByEachCalculationThatReachesIt)
{
    // With two angles given the box opens to show the third, and the window grows to hold it.
    calculate("161.5736", "118.638", "");
    ASSERT_TRUE(closureShown());
    const int grown = window->height();
    EXPECT_GT(grown, designHeight);
    EXPECT_GE(grown, window->txtOutput(1)->geometry().bottom());
    // "erase" empties the box but leaves it open, and the window its height.
    press(*window, "erase");
    EXPECT_TRUE(closureShown());
    EXPECT_TRUE(window->txtOutput(1)->toPlainText().isEmpty());
    EXPECT_EQ(window->height(), grown);
    // Erasing forgets the solution too, so the caption has no point left to offer.
    EXPECT_FALSE(window->Λύθηκε());
    EXPECT_FALSE(handedOver());
    // A zero misclosure hides it and the window shrinks back.
    calculate("161.5736", "118.638", "119.7884");
    EXPECT_FALSE(closureShown());
    EXPECT_EQ(window->height(), designHeight);
}

TEST_F(Resection, CalculationThatStopsKeepsThePreviousResultAndItsDecimals)
{
    // None of the cases below solves, so this one station is what the window must still hold after
    // each of them.
    calculate("161.5736", "118.638", "119.7884");
    const PointRecord kept = window->Σημείο_Μ();
    const QStringList shown = result();
    const std::string noSolution = "Το πρόβλημα δεν μπορεί να λυθεί|";

    struct Case {
        const char *A, *B, *Γ, *α, *β, *γ;
        std::vector<std::pair<int, std::string>> messages;  // type, beginning of the labels
    };
    // The message type tells the stops apart: 4 for missing input, 6 for no solution, 7 for points
    // that coincide.
    const Case cases[] = {
        {"100.25,300.5", "400.1,100.2", "-100.3,50.4", "161.5736", "", "",
         {{4, "Δεν δώσατε αρκετές γωνίες. Παρακαλώ συμπληρώστε σωστά τις δυο από τις τρεις."}}},
        {"100.25,300.5", "", "-100.3,50.4", "161.5736", "118.638", "", {{4, "Λάθος στα σημεία!"}}},
        // Known points on one line, with the example's angles.
        {"0,0", "10,0", "20,0", "161.5736", "118.638", "119.7884", {{6, noSolution}}},
        // An observed angle of 0.
        {"100.25,300.5", "400.1,100.2", "-100.3,50.4", "0", "200", "", {{6, noSolution}}},
        // Coincident known points: tested first, one message, no bearing asked.
        {"1.5,2.5", "1.5,2.5", "-100.3,50.4", "161.5736", "118.638", "119.7884",
         {{7, "Τα σημεία ταυτίζονται.|Τα γνωστά σημεία Α και B συμπίπτουν."}}},
        {"1.5,2.5", "400.1,100.2", "1.5,2.5", "161.5736", "118.638", "119.7884",
         {{7, "Τα σημεία ταυτίζονται.|Τα γνωστά σημεία Α και Γ συμπίπτουν."}}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count holds only that case's messages.
        messages::ScopedAssistant box(services.messages);
        calculate(c.A, c.B, c.Γ, c.α, c.β, c.γ);
        ASSERT_EQ(box.requests().size(), c.messages.size()) << c.A << " " << c.α;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(box.requests()[i].AssistantType, c.messages[i].first) << c.A;
            EXPECT_EQ(box.requests()[i].strLabels.substr(0, c.messages[i].second.size()), c.messages[i].second)
                << box.requests()[i].strLabels;
        }
        EXPECT_EQ(result(), shown) << c.A;
        EXPECT_EQ(window->Σημείο_Μ(), kept);
        EXPECT_TRUE(window->Λύθηκε());
        EXPECT_EQ(captionLook(window->lblOutPut(0)), Look::Link);
        const auto handed = handedOver();
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->X, kept.X);
        // "0,0" has no decimals and "1.5,2.5" one, so a count stored before the failure would show
        // here as 0 or 1 instead of 2.
        EXPECT_EQ(handed->Decimals, 2) << "the decimals of the result held, not those of " << c.A;
    }
}

TEST_F(Resection, DrawingPointsArePickedInTheOrderTyped)
{
    ScriptedDrawing drawing{services};
    // The second object brings no code, yet its point ends up named "78": it takes the code typed
    // in its place.
    drawing.selection = {{true, true, kB.X, kB.Y, "76"}, {false, true, kΓ.X, kΓ.Y, ""}};
    calculate("100.25,300.5", "&76", "&78", "161.5736", "118.638", "119.7884");
    ASSERT_EQ(drawing.picks, 1);
    ASSERT_EQ(drawing.prompts.size(), 1u);
    EXPECT_NE(drawing.prompts[0].find("76, 78 "), std::string::npos) << drawing.prompts[0];
    EXPECT_EQ(result(), QStringList({"x= 120.33", "y= 150.47"}));
    EXPECT_EQ(window->Δοσμένα_Σημεία()[0], (PointRecord{100.25, 300.5, ""}));
    EXPECT_EQ(window->Δοσμένα_Σημεία()[1], (PointRecord{kB.X, kB.Y, "76"}));
    EXPECT_EQ(window->Δοσμένα_Σημεία()[2], (PointRecord{kΓ.X, kΓ.Y, "78"}));
}

TEST_F(Resection, FailedPickEndsTheCalculation)
{
    calculate("161.5736", "118.638", "119.7884");
    const QStringList shown = result();
    ScriptedDrawing drawing{services};

    // Too few angles: nothing is picked.
    {
        messages::ScopedAssistant box(services.messages);
        calculate("100.25,300.5", "&76", "&78", "161.5736", "", "");
        EXPECT_EQ(drawing.picks, 0);
    }
    // One object for two codes: the pick says so and the calculation ends.
    {
        messages::ScopedAssistant box(services.messages);
        drawing.selection = {{true, true, kB.X, kB.Y, "76"}};
        calculate("100.25,300.5", "&76", "&78", "161.5736", "118.638", "119.7884");
        // The counter runs through the whole test. The block above left it at 0, so the 1 is this
        // pick alone.
        EXPECT_EQ(drawing.picks, 1);
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_TRUE(QString::fromStdString(box.requests()[0].strLabels).startsWith("Δεν επιλέξατε αρκετά σημεία"));
        EXPECT_EQ(result(), shown);
    }
    // No drawing and the user gives up: no computation.
    {
        drawing.attaches = false;
        calculate("100.25,300.5", "&76", "&78", "161.5736", "118.638", "119.7884");
        EXPECT_EQ(result(), shown);
        EXPECT_EQ(handedOver()->Decimals, 2);
    }
}

TEST_F(Resection, WindowClosedDuringThePickIsLeftAlone)
{
    // Destroys the window in the middle of its own calculation, while "calc" is still waiting for
    // the pick.
    class ClosingDrawing : public ScriptedDrawing {
    public:
        ClosingDrawing(TestWindowServices& services, QPointer<ResectionWindow>& window)
            : ScriptedDrawing(services), window_(window)
        {
        }
        std::vector<point_sources::PickedObject> ACAD_Select_Points() override
        {
            delete window_.data();
            // A usable point is returned, so the pick itself gives the calculation no reason to
            // stop; it has to notice that its window is gone.
            return {{true, true, kB.X, kB.Y, "76"}};
        }

    private:
        // Refers to the fixture's own pointer, so the test and TearDown() both see it turn null.
        QPointer<ResectionWindow>& window_;
    };
    ClosingDrawing drawing(services, window);
    typeInto(window->txtInput(0), "100.25,300.5");
    typeInto(window->txtInput(1), "&76");
    typeInto(window->txtInput(2), "-100.3,50.4");
    typeInto(window->txtInput(3), "161.5736");
    typeInto(window->txtInput(4), "118.638");
    // The window is destroyed before the call returns, so `raw` must not be used after it.
    ResectionWindow* raw = window;
    raw->Toolbar1_ButtonClick("calc");
    EXPECT_TRUE(window.isNull());
}

}  // namespace
