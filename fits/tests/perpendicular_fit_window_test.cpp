#include "fits/perpendicular_fit_window.h"

#include "core/line_fits.h"
#include "core/repeated_adjustment.h"
#include "fit_test_support.h"

#include <QPlainTextEdit>

namespace {

// The two walls of a building corner.
const Points kWall1 = {{"1", "2001.71", "3001.03"}, {"2", "2005.57", "3003.35"}, {"3", "2009.43", "3005.66"},
                       {"4", "2013.20", "3007.93"}};
const Points kWall2 = {{"5", "1999.08", "3001.54"}, {"6", "1996.97", "3005.06"}, {"7", "1995.00", "3008.31"}};

// Walls along the axes: set 1's first and last point on one Y.
const Points kAxisWall1 = {{"1", "12.000", "3.000"}, {"2", "15.500", "3.004"}, {"3", "19.000", "2.997"},
                           {"4", "23.000", "3.006"}, {"5", "27.000", "3.000"}};
const Points kAxisWall2 = {{"6", "10.003", "5.000"}, {"7", "9.996", "9.000"}, {"8", "10.002", "13.500"},
                           {"9", "9.998", "17.000"}};

Points moved(const Points& points, double dx, double dy)
{
    Points out;
    for (const Point& p : points)
        out.push_back({p[0], QString::number(p[1].toDouble() + dx, 'f', 2), QString::number(p[2].toDouble() + dy, 'f', 2)});
    return out;
}

Points axesExchanged(const Points& points)
{
    Points out;
    for (const Point& p : points)
        out.push_back({p[0], p[2], p[1]});
    return out;
}

class PerpendicularFit : public FitWindowTest<PerpendicularFitWindow> {
protected:
    void calculate(const Points& set1, const Points& set2)
    {
        press(window, "erase");
        typePoints(grid(0), set1);
        typePoints(grid(1), set2);
        press(window, "calc");
    }

    // The lines both captions hand over, to a press of any button.
    std::vector<PopUpLineData> handedLines()
    {
        std::vector<PopUpLineData> handed;
        for (int i = 0; i < 2; ++i)
            if (const auto line = handedOver<PopUpLineData>(i, Qt::MiddleButton))
                handed.push_back(*line);
        return handed;
    }
};

TEST_F(PerpendicularFit, RepeatsTheStepUntilTheSlopeSettles)
{
    int calls = 0;
    mthΣυνορθώσεις::ScopedFitSteps counted(window.Repeated_Steps(), [&](mthΣυνορθώσεις::FitSteps& s) {
        s.perpendicular = [&](const auto& x1, const auto& y1, const auto& x2, const auto& y2, double a0,
                              const CoreContext& context) {
            ++calls;
            return mthΣυνορθώσεις::Perpendicular_Fit(x1, y1, x2, y2, a0, context);
        };
    });
    calculate(kWall1, kWall2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(result(), QStringList({"y = 0.60086108x + 1798.28", "y = -1.66427819x + 6328.56"}));
    EXPECT_EQ(residuals(grid(0)), QStringList({"0.003", "0.003", "0.005", "0.001"}));
    EXPECT_EQ(residuals(grid(1)), QStringList({"0.002", "0.006", "0.008"}));
    // σβ are the intercepts' standard errors: 2 km from the axis the slope's error
    // weighs far more than the wall's position.
    EXPECT_EQ(statistics(), QStringList({"σo²=0", "σα=0.00074038", "σβ1=1.486", "σβ2=4.095"}));
    const std::vector<PopUpLineData> handed = handedLines();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_NEAR(handed[0].a * handed[1].a, -1, 1e-12);
    EXPECT_EQ(handed[0].Kind, 0);
    EXPECT_EQ(handed[1].Kind, 0);
    EXPECT_EQ(handed[1].Decimals, 3);

    // The same corner near the origin: the same slope and σα, the intercepts' errors
    // those of a corner by the axes.
    calculate(moved(kWall1, -2000, -3000), moved(kWall2, -2000, -3000));
    EXPECT_EQ(statistics(), QStringList({"σo²=0", "σα=0.00074038", "σβ1=0.007", "σβ2=0.009"}));
    EXPECT_EQ(result()[0], "y = 0.60086108x + 0");

    // With the repetition off, one pass from the first and last point's slope.
    services.ProgramSettings.Iterate_Adjustments = false;
    calls = 0;
    press(window, "calc");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(assistant.requests().empty());
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(PerpendicularFit, WallsAlongTheAxesKeepEachLineInItsOwnForm)
{
    // Fitted in axes turned by 50 grads (checked by hand in those axes) and turned back.
    calculate(kAxisWall1, kAxisWall2);
    EXPECT_EQ(result(), QStringList({"y = 0.0001112x + 2.999", "x = -0.0001112y + 10.001"}));
    EXPECT_EQ(residuals(grid(0)), QStringList({"0.0006", "0.003", "0.0044", "0.0042", "0.0023"}));
    EXPECT_EQ(residuals(grid(1)), QStringList({"0.0026", "0.004", "0.0025", "0.0011"}));
    std::vector<PopUpLineData> handed = handedLines();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].Kind, 0);
    EXPECT_EQ(handed[1].Kind, 1);
    EXPECT_EQ(handed[0].a, -handed[1].a);

    // Set 1 along the Y axis: x = a·y + b for it, y = a·x + b for the other.
    calculate(axesExchanged(kAxisWall1), axesExchanged(kAxisWall2));
    EXPECT_EQ(result(), QStringList({"x = 0.0001112y + 2.999", "y = -0.0001112x + 10.001"}));
    handed = handedLines();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].Kind, 1);
    EXPECT_EQ(handed[1].Kind, 0);
    EXPECT_TRUE(assistant.requests().empty()) << "no error report";
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(PerpendicularFit, MessagesInOrderAndEarlierResultsKept)
{
    // An invalid point of set 2 is reported although set 1 has too few points.
    calculate({{"1", "0", "0"}}, {{"2", "1", "1"}, {"", "", "2"}});
    ASSERT_EQ(assistant.requests().size(), 1u);
    EXPECT_EQ(assistant.requests()[0].strLabels, "Σφάλμα στην εισαγωγή των σημείων!|Το σημείο στη γραμμή 2 δεν είναι έγκυρο");
    EXPECT_EQ(assistant.requests()[0].AssistantType, 5);
    EXPECT_EQ(assistant.requests()[0].strButtons, "");
    EXPECT_TRUE(boxes.requests().empty());
    calculate({{"1", "0", "0"}}, {{"2", "1", "1"}, {"3", "1", "2"}, {"4", "1", "3"}});
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0],
              (messages::CriticalBoxRequest{"Σφάλμα - Εισαγωγή σημείων", "Χρειάζονται τουλάχιστον 3 σημεία για να γίνει η συνόρθωση"}));

    calculate(kWall1, kWall2);
    const QStringList shown = result();
    const QStringList distances = residuals(grid(1));
    {
        // A step whose slope keeps moving ends at the bound.
        mthΣυνορθώσεις::ScopedFitSteps restless(window.Repeated_Steps(), [](mthΣυνορθώσεις::FitSteps& s) {
            s.perpendicular = [](const auto&, const auto&, const auto&, const auto&, double a0, const CoreContext&) {
                mthΣυνορθώσεις::LinePairFitResult r;
                r.a1 = a0 * 1.001;
                return AdjustmentOutcome<mthΣυνορθώσεις::LinePairFitResult>(r);
            };
        });
        press(window, "calc");
    }
    EXPECT_EQ(boxes.requests().back(),
              (messages::CriticalBoxRequest{"ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη", "Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."}));
    {
        // A step that has reported its own failure: nothing more is said.
        mthΣυνορθώσεις::ScopedFitSteps failing(window.Repeated_Steps(), [](mthΣυνορθώσεις::FitSteps& s) {
            s.perpendicular = [](const auto&, const auto&, const auto&, const auto&, double, const CoreContext&) {
                return AdjustmentOutcome<mthΣυνορθώσεις::LinePairFitResult>();
            };
        });
        const std::size_t before = boxes.requests().size();
        press(window, "calc");
        EXPECT_EQ(boxes.requests().size(), before);
    }
    EXPECT_EQ(result(), shown);
    EXPECT_EQ(residuals(grid(1)), distances);
    EXPECT_EQ(captionLook(window.lblOutPut(1)), Look::Link);
}

using PerpendicularFitReports = FitWindowReports<PerpendicularFitWindow>;

TEST_F(PerpendicularFitReports, SheetAndItsLoad)
{
    typePoints(grid(0), kAxisWall1);
    typePoints(grid(1), kAxisWall2);
    window.Toolbar1_ButtonClick("calc");
    save(window);
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Καθ.Ευθ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση 2 Κάθετων Ευθειών");
    EXPECT_EQ(text(4, 4), "Εκτ.Σφαλμ.");
    EXPECT_EQ(text(5, 4), "0.0006");
    EXPECT_EQ(text(8, 9), "0.0011");
    // The longer grid: 5 points and the input row, so the results from row 11.
    EXPECT_EQ(text(11, 2), "a1");
    EXPECT_EQ(text(12, 1), "Εξίσωση1");
    EXPECT_EQ(text(12, 4), "0");
    EXPECT_EQ(text(12, 6), "Εξίσωση 2");
    EXPECT_EQ(text(12, 9), "1");
    EXPECT_EQ(text(14, 1), window.txtOutput(1)->toPlainText().section('\t', 0, 0).toStdString());
    EXPECT_EQ(text(17, 1), window.txtOutput(1)->toPlainText().section('\t', 3, 3).toStdString());

    load(window);
    EXPECT_EQ(column(grid(0), 2),
              QStringList({"12.000", "15.500", "19.000", "23.000", "27.000", ""}));
    EXPECT_EQ(residuals(grid(1)), QStringList({"", "", "", ""}));
    EXPECT_FALSE(window.Λύθηκε());
}

}  // namespace
