/*
 * Exercises the circle fit window through its toolbar, grid and radius box, and through the report
 * sheets it saves and loads. The interactive tests cover both radius modes, the clearing on a mode
 * switch, the messages and the end of the repetition on flat arcs. Where the points alone would
 * not bring about an outcome, a replaced fitting step forces it. Several tests run many cases in
 * one window, so the order of key presses matters and each new set of points starts with an erase.
 */
#include "fits/circle_fit_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/circle_fits.h"
#include "core/repeated_adjustment.h"
#include "fit_test_support.h"

#include <QPlainTextEdit>
#include <cmath>
#include <numbers>

namespace {

// A roundabout of radius about 15 m.
const Points kRoundabout = {{"1", "1502.35", "2514.81"}, {"2", "1513.85", "2505.74"}, {"3", "1512.14", "2491.18"},
                            {"4", "1497.65", "2485.19"}, {"5", "1485.73", "2495.36"}, {"6", "1488.60", "2509.74"}};

// Adds the circle's own helpers to the common fixture. circle() returns what the window hands
// over, and is empty while no result is held.
class CircleFit : public FitWindowTest<CircleFitWindow> {
protected:
    MorvexBox* txtR() { return window.findChild<MorvexBox*>(QStringLiteral("txtR")); }

    void typeCircle(const Points& points)
    {
        // Erasing first keeps rows of a longer earlier set from remaining below the new points,
        // which matters in the loops that reuse the window.
        press(window, "erase");
        typePoints(grid(), points);
    }

    std::optional<PopUpCircleData> circle() { return handedOver<PopUpCircleData>(); }
};

TEST_F(CircleFit, UnknownAndKnownRadius)
{
    // From the circle through points 1, 2 and 6, repeated until the centre and radius
    // settle (checked by hand with the same linearised steps).
    typeCircle(kRoundabout);
    // No mode is chosen before this, so the test also relies on the window opening with the radius
    // unknown.
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"x= 1499.999 , y= 2499.996", "R : 14.998"}));
    // A residual is the point's distance from the centre minus the radius. Point 1 lies 14.9994
    // from the centre, and 14.9994 − 14.9981 gives 0.001; a point inside the circle is negative.
    EXPECT_EQ(residuals(grid()), QStringList({"0.001", "-0.003", "0.006", "-0.007", "0.005", "-0.002"}));
    const QStringList unknown = statistics();
    // An assertion, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(unknown.size(), 4);
    EXPECT_TRUE(unknown[0].startsWith("σo²=")) << unknown[0].toStdString();
    EXPECT_TRUE(unknown[1].startsWith("σx=") && unknown[2].startsWith("σy=") && unknown[3].startsWith("σR="));
    auto handed = circle();
    ASSERT_TRUE(handed);
    EXPECT_NEAR(handed->X, 1499.99894, 1e-5);
    EXPECT_NEAR(handed->Radius, 14.99814, 1e-5);

    // The known radius: only the centre moves.
    press(window, "R_known");
    EXPECT_TRUE(txtR()->isVisible());
    typeInto(txtR(), "15.00");
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"x= 1499.999 , y= 2499.996", "R = 15"}));
    // The typed radius is about 0.002 greater than the fitted one while the centre hardly moves,
    // so each residual falls by 0.002.
    EXPECT_EQ(residuals(grid()), QStringList({"-0.001", "-0.005", "0.004", "-0.009", "0.003", "-0.004"}));
    // There is no σR, as the radius is not an unknown here. The squared residuals sum to about
    // 0.00015; divided by 6 − 2 = 4 that is about 0.00004, which shows as 0 with three decimals.
    EXPECT_EQ(statistics(), QStringList({"σo² = 0", "σx = 0.003", "σy = 0.004"}));
    handed = circle();
    ASSERT_TRUE(handed);
    EXPECT_NEAR(handed->Y, 2499.99604, 1e-5);
    // Compared exactly, since the typed radius must be handed on unchanged.
    EXPECT_EQ(handed->Radius, 15.0);
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_TRUE(assistant.requests().empty());
}

TEST_F(CircleFit, AModeSwitchClearsTheResultsAndKeepsThePoints)
{
    typeCircle(kRoundabout);
    press(window, "R_unknown");
    press(window, "calc");
    const int unknownHeight = window.height();
    press(window, "R_known");
    EXPECT_EQ(window.Mode(), 1);
    EXPECT_GT(window.height(), unknownHeight);
    EXPECT_TRUE(toolbarAction(window, "R_known")->isChecked());
    EXPECT_FALSE(toolbarAction(window, "R_unknown")->isChecked());
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
    // Six empty texts and not an empty list: the rows remain and just their residuals are cleared.
    EXPECT_EQ(residuals(grid()), QStringList({"", "", "", "", "", ""}));
    EXPECT_FALSE(circle());
    EXPECT_EQ(grid().TextMatrix(6, 3), "2509.74");
    // Pressed again, the mode's button stays pressed.
    press(window, "R_known");
    EXPECT_TRUE(toolbarAction(window, "R_known")->isChecked());
    press(window, "R_unknown");
    EXPECT_EQ(window.height(), unknownHeight);
    EXPECT_FALSE(txtR()->isVisible());
}

TEST_F(CircleFit, MessagesInOrderAndEarlierResultsKept)
{
    const std::string title = "Σφάλμα - Εισαγωγή σημείων";
    const std::string known = "ΣΦΑΛΜΑ - Γνωστή Ακτίνα";
    struct Case {
        Points points;
        const char* radius;  // nullptr: unknown radius
        messages::CriticalBoxRequest box;
    };
    // The order of the checks is part of what is tested. The first case has only two points and
    // still expects the message about the invalid one. The third has points 1, 2 and last on y = x
    // with point 3 off it, because the starting circle uses just those three.
    const Case cases[] = {
        {{{"1", "0", "0"}, {"Κ7", "", "1"}}, nullptr, {title, "Το σημείο Κ7 δεν είναι έγκυρο"}},
        // The count before the radius.
        {{{"1", "0", "0"}, {"2", "1", "1"}, {"3", "2", "0"}}, "",
         {title, "Χρειάζονται τουλάχιστον 4 σημεία για να γίνει η συνόρθωση"}},
        {{{"1", "0", "0"}, {"2", "1", "1"}, {"3", "5", "0"}, {"4", "2", "2"}}, nullptr,
         {"ΣΦΑΛΜΑ - Προσεγγιστικές Τιμές", "Το 1ο,2ο και τελευταίο σημείο είναι συνευεθειακά."}},
        {kRoundabout, "", {known, ""}},
        {kRoundabout, "0", {known, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.text);
        typeCircle(c.points);
        // The mode is set for each case, since the window keeps the one from the case before.
        press(window, c.radius ? "R_known" : "R_unknown");
        if (c.radius)
            typeInto(txtR(), c.radius);
        press(window, "calc");
        ASSERT_FALSE(boxes.requests().empty());
        EXPECT_EQ(boxes.requests().back().title, c.box.title);
        // An empty expected text means that only the title is compared.
        if (!c.box.text.empty()) {
            EXPECT_EQ(boxes.requests().back().text, c.box.text);
        }
        EXPECT_FALSE(window.Λύθηκε());
    }

    // After a result: a step that never settles, and one without a solution, change
    // nothing of it.
    typeCircle(kRoundabout);
    press(window, "R_unknown");
    press(window, "calc");
    const QStringList shown = result();
    {
        mthΣυνορθώσεις::ScopedFitSteps restless(window.Repeated_Steps(), [](mthΣυνορθώσεις::FitSteps& s) {
            s.circleUnknownRadius = [](const auto&, const auto&, double x, double y, double r,
                                       const CoreContext&) {
                mthΣυνορθώσεις::CircleFitResult_R_UnKnown step;
                // Each step moves the centre by another 0.01, so two successive results never
                // agree and the repetition has to give up.
                step.Xc = x + 0.01;
                step.Yc = y;
                step.R = r;
                // One residual for each of the six points, and far from the real 0.001, so showing
                // them by mistake would fail the check of the residuals below.
                step.residuals.assign(6, 0.5);
                return AdjustmentOutcome<mthΣυνορθώσεις::CircleFitResult_R_UnKnown>(step);
            };
        });
        press(window, "calc");
    }
    EXPECT_EQ(boxes.requests().back(),
              (messages::CriticalBoxRequest{"ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη", "Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."}));
    {
        mthΣυνορθώσεις::ScopedFitSteps singular(window.Repeated_Steps(), [](mthΣυνορθώσεις::FitSteps& s) {
            s.circleUnknownRadius = [](const auto&, const auto&, double, double, double, const CoreContext&) {
                return AdjustmentOutcome<mthΣυνορθώσεις::CircleFitResult_R_UnKnown>(FitFailure{});
            };
        });
        press(window, "calc");
    }
    EXPECT_TRUE(boxes.requests().back().text.starts_with("Η συνόρθωση αυτών των σημείων δεν μπορεί να γίνει."));
    EXPECT_EQ(result(), shown);
    EXPECT_EQ(residuals(grid()).front(), "0.001");
    // The earlier circle must still be handed over, not merely remain on display.
    EXPECT_TRUE(circle());
}

TEST_F(CircleFit, AFlatArcAtGridCoordinatesEnds)
{
    // Arcs of a few grads of radii of kilometres, in a national grid: the repetition
    // ends, with a circle or with the window's message, never hangs.
    for (const auto& [radius, grads] : {std::pair{2000.0, 4.0}, std::pair{20000.0, 2.0}, std::pair{200000.0, 0.5}}) {
        SCOPED_TRACE(radius);
        Points arc;
        for (int k = 0; k < 7; ++k) {
            // Dividing by 6 spreads the seven points evenly over the whole angle. For a radius of
            // 2000 and 4 grads the arc is about 126 m long.
            const double t = 0.5 + k * grads * std::numbers::pi / 200 / 6;
            // Shifts the points alternately 3 mm outward and 2 mm inward, so that they do not lie
            // exactly on one circle.
            const double wobble = (k % 2 ? 0.003 : -0.002);
            arc.push_back({QString::number(k + 1), QString::number(501234.5 + (radius + wobble) * std::cos(t), 'f', 2),
                           QString::number(4197000.0 + (radius + wobble) * std::sin(t), 'f', 2)});
        }
        typeCircle(arc);
        // The recorded boxes add up over the three arcs, so each pass compares with the count
        // before its own calculation.
        const std::size_t before = boxes.requests().size();
        press(window, "calc");
        if (window.Λύθηκε()) {
            EXPECT_EQ(boxes.requests().size(), before);
            EXPECT_NEAR(window.Radius(), radius, radius * 0.05);
        } else {
            // A calculation that ends without a circle must say so exactly once.
            ASSERT_EQ(boxes.requests().size(), before + 1);
            EXPECT_EQ(boxes.requests().back().title, "ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη");
        }
    }
}

using CircleFitReports = FitWindowReports<CircleFitWindow>;

TEST_F(CircleFitReports, KnownRadiusSheetAndItsLoad)
{
    typePoints(grid(), kRoundabout);
    window.Toolbar1_ButtonClick("R_known");
    window.findChild<MorvexBox*>("txtR")->setText("15.00");
    window.Toolbar1_ButtonClick("calc");
    save(window);
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Κυκλ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση Κύκλου με γνωστή ακτίνα");
    EXPECT_EQ(text(3, 4), "Εκτ.Σφαλμ.");
    // The points start in row 4, so row 7 holds point 4 and its residual.
    EXPECT_EQ(text(7, 4), "-0.009");
    // Six points and the input row fill rows 4 to 10: the radius row 11.
    EXPECT_EQ(text(11, 1), "R");
    EXPECT_EQ(text(11, 2), "15.00");
    EXPECT_EQ(text(11, 3), "Γνωστή");
    EXPECT_EQ(text(13, 2), "Xc");
    // Stays blank with a known radius; the sheet of the unknown radius has the heading R in this
    // cell.
    EXPECT_EQ(text(13, 4), "");
    EXPECT_EQ(text(14, 1), "Κύκλος");
    // The cell holds the number itself with its further decimals, not the three-decimal text shown
    // in the window.
    EXPECT_NEAR(std::get<double>(active().value(14, 2)), 1499.99892, 1e-5);
    EXPECT_EQ(text(16, 1), "σo² = 0");
    EXPECT_EQ(text(18, 1), "σy = 0.004");

    // Switched away first, so that mode 1 after the load can only come from the sheet.
    window.Toolbar1_ButtonClick("R_unknown");
    load(window);
    EXPECT_EQ(window.Mode(), 1);
    EXPECT_EQ(window.findChild<MorvexBox*>("txtR")->Text(), "15.00");
    // The last, empty entry is the input row below the six points.
    EXPECT_EQ(column(grid(), 1), QStringList({"1", "2", "3", "4", "5", "6", ""}));
    // Loading brings back the points and the radius but no result.
    EXPECT_FALSE(window.Λύθηκε());

    // A sheet of the unknown radius loads in its mode.
    window.Toolbar1_ButtonClick("R_unknown");
    window.Toolbar1_ButtonClick("calc");
    save(window);
    EXPECT_EQ(text(1, 1), "Συνόρθωση Κύκλου με άγνωστη ακτίνα");
    // The radius row is blank in this mode, yet the headings below stay in row 13, so both kinds
    // of sheet keep the same layout.
    EXPECT_EQ(text(11, 1), "");
    EXPECT_EQ(text(13, 5 - 1), "R");
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Κυκλ. 2"));
    window.Toolbar1_ButtonClick("R_known");
    load(window, "Συν.Κυκλ. 2");
    EXPECT_EQ(window.Mode(), 0);
}

}  // namespace
