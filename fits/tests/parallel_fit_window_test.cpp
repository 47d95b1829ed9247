/*
 * Tests the window that fits two parallel lines to two grids of points, either with the distance
 * between them free or with a distance given in a text box. The toolbar's "par" and "pard" choose
 * the variant, and switching clears the results but keeps the points and the distance. The
 * given-distance fit repeats a step that the tests can replace through the window's
 * Repeated_Steps, which is how the pass limit and a failing step are reached. The remaining tests
 * cover the side of the second line, steep lines, the order of messages, erasing, and a sheet
 * saved and loaded back.
 */
#include "fits/parallel_fit_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/repeated_adjustment.h"
#include "fit_test_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>

namespace {

// Two kerbs about 8 m apart; set 2 on the side of greater y.
const Points kKerb1 = {{"1", "1000.00", "500.00"}, {"2", "1030.00", "510.52"}, {"3", "1060.00", "521.04"},
                       {"4", "1090.00", "531.50"}};
const Points kKerb2 = {{"5", "1003.00", "509.52"}, {"6", "1033.00", "520.02"}, {"7", "1063.00", "530.53"},
                       {"8", "1093.00", "541.02"}, {"9", "1121.00", "550.83"}};

// The points with X and Y exchanged: the same kerbs, steep.
Points exchanged(const Points& points)
{
    // The typed texts change places, not parsed numbers, so the decimals stay as typed and both
    // forms can be compared digit for digit.
    Points out;
    for (const Point& p : points)
        out.push_back({p[0], p[2], p[1]});
    return out;
}

class ParallelFit : public FitWindowTest<ParallelFitWindow> {
protected:
    MorvexBox* txtd() { return window.findChild<MorvexBox*>(QStringLiteral("txtd")); }

    // Stops short of calculating, so that a test can choose the variant and type the distance
    // first. The erase is needed because typePoints adds below existing rows; it leaves the
    // variant and the distance alone.
    void typeSets(const Points& set1, const Points& set2)
    {
        press(window, "erase");
        typePoints(grid(0), set1);
        typePoints(grid(1), set2);
    }

    PopUpLineData line(int caption)
    {
        const auto handed = handedOver<PopUpLineData>(caption);
        EXPECT_TRUE(handed);
        return handed.value_or(PopUpLineData{});
    }
};

TEST_F(ParallelFit, FreeDistanceThenTheGivenOne)
{
    // The shared slope from both sets: Sxy = 1575.3 + 3067.708 = 4643.008 and Sxx = 4500 + 8763.2
    // = 13263.2, so a = 0.35006695.
    typeSets(kKerb1, kKerb2);
    press(window, "calc");
    // Pooled least squares in y, by hand: a = ΣSxy/ΣSxx, each line through its centroid.
    EXPECT_EQ(result(), QStringList({"y = 0.35006695x + 149.95", "y = 0.35006695x + 158.4"}));
    EXPECT_EQ(statistics(), QStringList({"σo² = 0", "σα=0.00012076", "σβ1=0.126", "σβ2=0.128"}));
    EXPECT_EQ(residuals(grid(0)), QStringList({"0.011", "0.006", "0.023", "0.017"}));
    EXPECT_EQ(residuals(grid(1)), QStringList({"0", "0.002", "0.006", "0.006", "0.002"}));
    EXPECT_FALSE(txtd()->isVisible());
    // The free fit writes the distance it found into the box even while the box is hidden:
    // (158.403 − 149.945) / √(1 + 0.35007²) = 8.458 / 1.0595 = 7.983.
    EXPECT_EQ(txtd()->Text(), "7.983");
    // Kept for comparison: the window grows when the distance box appears.
    const int freeHeight = window.height();

    // The other variant: its results are not these; the points and the distance stay.
    press(window, "pard");
    EXPECT_EQ(window.Variant(), 1);
    EXPECT_TRUE(toolbarAction(window, "pard")->isChecked());
    EXPECT_FALSE(toolbarAction(window, "par")->isChecked());
    EXPECT_GT(window.height(), freeHeight);
    EXPECT_TRUE(txtd()->isVisible());
    EXPECT_EQ(txtd()->Text(), "7.983");
    EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
    EXPECT_EQ(residuals(grid(0)), QStringList({"", "", "", ""}));
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    EXPECT_EQ(grid(1).TextMatrix(5, 2), "1121.00");

    // D = 8: the least-squares pair at that distance (checked by a profile search of
    // the slope by hand), repeated until a and b1 settle.
    typeInto(txtd(), "8");
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"y = 0.35000918x + 150", "y = 0.35000918x + 158.47"}));
    const QStringList given = statistics();
    // One text fewer than in the free fit: with the distance fixed, b2 follows from b1 and the
    // slope, so there is a single σβ. The ASSERT guards the indexing below.
    ASSERT_EQ(given.size(), 3);
    EXPECT_TRUE(given[0].startsWith("σo² = "));
    EXPECT_EQ(given[1], "σα=0.00013654");
    EXPECT_TRUE(given[2].startsWith("σβ1="));
    const PopUpLineData line1 = line(0), line2 = line(1);
    EXPECT_NEAR(line1.a, 0.35000917917463104, 1e-9);
    EXPECT_EQ(line1.a, line2.a);
    // The distance is measured at right angles to the lines, so the intercepts lie further apart
    // than 8: 8·√(0.35000918² + 1) = 8.476, which is 158.47 − 150 after rounding.
    EXPECT_NEAR(line2.b - line1.b, 8 * std::hypot(line1.a, 1.0), 1e-9);
    EXPECT_EQ(line2.Kind, 0);
    EXPECT_EQ(line2.Decimals, 3);
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(ParallelFit, TheSideOfTheGivenDistanceComesFromThePoints)
{
    // Set 2 below set 1: the same two lines, in the other order.
    typeSets(kKerb2, kKerb1);
    press(window, "pard");
    typeInto(txtd(), "8");
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"y = 0.35000918x + 158.47", "y = 0.35000918x + 150"}));
    // A distance typed with a sign is a distance all the same.
    typeInto(txtd(), "-8");
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"y = 0.35000918x + 158.47", "y = 0.35000918x + 150"}));
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(ParallelFit, SteepKerbsComeOutAsXOfY)
{
    // Kerbs within 10 grads of the X axis, then the same kerbs with X and Y exchanged,
    // within 10 grads of the Y axis: the same numbers in the form x = a·y + b.
    const Points flat1 = {{"1", "0.00", "100.00"}, {"2", "20.00", "101.02"}, {"3", "40.00", "101.98"},
                          {"4", "60.00", "103.01"}};
    const Points flat2 = {{"5", "5.00", "110.24"}, {"6", "30.00", "111.52"}, {"7", "55.00", "112.73"}};
    QStringList shown[2];
    for (int variant = 0; variant < 2; ++variant) {
        // The flat pass must come first, because the steep pass takes its expected texts from what
        // the flat one stored in shown.
        for (const bool steep : {false, true}) {
            typeSets(steep ? exchanged(flat1) : flat1, steep ? exchanged(flat2) : flat2);
            press(window, variant == 0 ? "par" : "pard");
            typeInto(txtd(), "10");
            press(window, "calc");
            if (!steep) {
                shown[variant] = result();
                ASSERT_EQ(shown[variant].size(), 2);
                EXPECT_TRUE(shown[variant][0].startsWith("y = 0.0")) << shown[variant][0].toStdString();
                EXPECT_EQ(line(1).Kind, 0);
                continue;
            }
            QStringList expected = shown[variant];
            // Swaps the two letters by way of a capital X; replacing x by y directly would leave
            // no way to tell them apart. "y = 0.05x + 100" becomes "y = 0.05X + 100", then "x =
            // 0.05X + 100", then "x = 0.05y + 100".
            for (QString& line : expected)
                line.replace('x', 'X').replace('y', 'x').replace('X', 'y');
            EXPECT_EQ(result(), expected);
            EXPECT_EQ(line(0).Kind, 1);
            EXPECT_EQ(line(1).Kind, 1);
        }
    }
}

TEST_F(ParallelFit, MessagesInOrderAndEarlierResultsKept)
{
    const messages::CriticalBoxRequest tooFew{"Σφάλμα - Εισαγωγή σημείων",
                                    "Χρειάζονται τουλάχιστον 3 σημεία για να γίνει η συνόρθωση"};
    // Too few in set 1, an invalid point in set 2: the invalid point first.
    typeSets({{"1", "0", "0"}, {"2", "1", "1"}}, {{"3", "0", "5"}, {"", "1", ""}, {"", "2", "7"}});
    press(window, "calc");
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0],
              (messages::CriticalBoxRequest{"Σφάλμα - Εισαγωγή σημείων - Ευθεία 2",
                                  "Ευθεία 2: Το σημείο στη γραμμή 2 δεν είναι έγκυρο"}));
    // Gives the invalid point its missing Y (row 2, column 3), so that only the short set 1 is
    // left to complain about.
    grid(1).setTextMatrix(2, 3, "6");
    press(window, "calc");
    EXPECT_EQ(boxes.requests().back(), tooFew);

    typeSets(kKerb1, kKerb2);
    press(window, "pard");
    txtd()->setText({});
    press(window, "calc");
    EXPECT_EQ(boxes.requests().back().title, "ΣΦΑΛΜΑ - Απόσταση Μεταξύ");
    typeInto(txtd(), "8");
    press(window, "calc");
    const QStringList shown = result();
    const QStringList distances = residuals(grid(0));
    // Without this, two empty results would compare equal at the end and prove nothing.
    ASSERT_EQ(shown.size(), 2);

    // A step that never settles ends at the bound; one without a solution at once.
    // Neither touches what was shown.
    int passes = 0;
    {
        // The replaced step adds 0.001 to the slope on each pass and leaves b1 alone, so the slope
        // never settles and only the pass limit can end the loop.
        mthΣυνορθώσεις::ScopedFitSteps steps(window.Repeated_Steps(), [&](mthΣυνορθώσεις::FitSteps& s) {
            s.parallelAtDistance = [&](const auto&, const auto&, const auto&, const auto&, double a0, double b0,
                                       double, const CoreContext&) {
                ++passes;
                mthΣυνορθώσεις::LinePairFitResult r;
                r.a1 = a0 + 0.001;
                r.b1 = b0;
                return AdjustmentOutcome<mthΣυνορθώσεις::LinePairFitResult>(r);
            };
        });
        press(window, "calc");
    }
    // The limit is exactly 1000 calls of the step; a different limit in the window's repetition
    // would show up here.
    EXPECT_EQ(passes, 1000);
    EXPECT_EQ(boxes.requests().back(),
              (messages::CriticalBoxRequest{"ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη", "Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."}));
    {
        mthΣυνορθώσεις::ScopedFitSteps steps(window.Repeated_Steps(), [](mthΣυνορθώσεις::FitSteps& s) {
            s.parallelAtDistance = [](const auto&, const auto&, const auto&, const auto&, double, double, double,
                                      const CoreContext&) {
                // A step that returns a FitFailure ends the repetition with the box for an
                // impossible fit, not the one for missing convergence.
                return AdjustmentOutcome<mthΣυνορθώσεις::LinePairFitResult>(FitFailure{});
            };
        });
        press(window, "calc");
    }
    EXPECT_EQ(boxes.requests().back().title, "ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη");
    EXPECT_TRUE(boxes.requests().back().text.starts_with("Η συνόρθωση αυτών των σημείων δεν μπορεί να γίνει."));
    // Both failures came after a good result, so its lines, its solved state and its residuals
    // must still stand.
    EXPECT_EQ(result(), shown);
    EXPECT_TRUE(window.Λύθηκε());
    EXPECT_EQ(residuals(grid(0)), distances);
}

TEST_F(ParallelFit, EraseKeepsTheVariantAndTheDistance)
{
    typeSets(kKerb1, kKerb2);
    press(window, "pard");
    typeInto(txtd(), "8");
    press(window, "calc");
    press(window, "erase");
    EXPECT_EQ(grid(0).Rows(), 1);
    EXPECT_EQ(grid(1).Rows(), 1);
    EXPECT_TRUE(result().isEmpty());
    EXPECT_EQ(window.Variant(), 1);
    EXPECT_EQ(txtd()->Text(), "8");
    EXPECT_FALSE(window.Λύθηκε());
}

using ParallelFitReports = FitWindowReports<ParallelFitWindow>;

TEST_F(ParallelFitReports, GivenDistanceSheetAndItsLoad)
{
    typePoints(grid(0), kKerb1);
    typePoints(grid(1), kKerb2);
    // The variant has to be chosen before the calculation, since a switch afterwards would clear
    // the results to be saved.
    window.Toolbar1_ButtonClick("pard");
    window.findChild<MorvexBox*>("txtd")->setText("8");
    window.Toolbar1_ButtonClick("calc");
    save(window);
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Παρ.Ευθ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση 2 παράλληλων ευθειών");
    EXPECT_EQ(text(3, 1), "Ευθεία");
    EXPECT_EQ(text(3, 7), "2");
    EXPECT_EQ(text(4, 4), "Εκτ.Σφαλμ.");
    EXPECT_EQ(text(4, 9), "Εκτ.Σφαλμ.");
    // Set 2 starts in column 6 and points start in row 5 under two header rows, so the fifth
    // point, coded 9, is in row 9.
    EXPECT_EQ(text(9, 6), "9");
    // The longer grid has 5 points and its input row: M = 6.
    EXPECT_EQ(text(11, 1), "Απόσταση");
    EXPECT_EQ(text(11, 2), "8");
    EXPECT_EQ(text(12, 2), "a1");
    EXPECT_EQ(text(12, 7), "a2");
    EXPECT_EQ(text(13, 1), "Εξίσωση1");
    EXPECT_EQ(text(13, 6), "Εξίσωση 2");
    EXPECT_EQ(text(14, 1), "");
    // The statistics box separates its items with tabs, and the sheet puts each in a row of its
    // own from row 15. There are three here, so row 18 stays empty.
    EXPECT_EQ(text(15, 1), window.txtOutput(1)->toPlainText().section('\t', 0, 0).toStdString());
    EXPECT_TRUE(text(16, 1).starts_with("σα="));
    EXPECT_TRUE(text(17, 1).starts_with("σβ1="));
    EXPECT_EQ(text(18, 1), "");

    // Moves the window away from what was saved, so that variant 1 and distance 8 after the load
    // can only have come from the sheet.
    window.Toolbar1_ButtonClick("par");
    window.findChild<MorvexBox*>("txtd")->setText("3");
    load(window);
    EXPECT_EQ(window.Variant(), 1);
    EXPECT_EQ(window.findChild<MorvexBox*>("txtd")->Text(), "8");
    // The last, empty text is the grid's input row, which is there again after the load.
    EXPECT_EQ(column(grid(1), 1), QStringList({"5", "6", "7", "8", "9", ""}));
    EXPECT_FALSE(window.Λύθηκε());
}

}  // namespace
