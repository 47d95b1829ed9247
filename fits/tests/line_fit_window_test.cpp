/*
 * Drives the line fit window as a user does, typing points into its grid and pressing the toolbar
 * buttons, then reads back the equation, the statistics, the residual column and the line that the
 * result caption hands to its menu. The fixture's calculate erases before it types, because typed
 * points are added below those already in the grid. The message tests count boxes in a recorder
 * that belongs to the fixture's services, so a second window built on the same services reports
 * there too. The report tests save to the embedded workbook and load the points back.
 */
#include "fits/line_fit_window.h"
#include "workbench/tests/test_window_services.h"

#include "fit_test_support.h"

#include <QPlainTextEdit>

namespace {

class LineFit : public FitWindowTest<LineFitWindow> {
protected:
    QString equation() const { return window.txtOutput(0)->toPlainText(); }

    void calculate(const Points& points)
    {
        // typePoints starts at the grid's last row, the empty input row, so without the erase the
        // new points would join those of the previous case.
        press(window, "erase");
        typePoints(grid(), points);
        press(window, "calc");
    }

    // The line the caption hands to the line menu; fails when nothing is offered.
    PopUpLineData line()
    {
        const auto handed = handedOver<PopUpLineData>(0, Qt::RightButton);
        EXPECT_TRUE(handed);
        // EXPECT_TRUE does not stop the test, so an empty offer must still yield a line: value_or
        // gives a default one instead of reading an empty optional.
        return handed.value_or(PopUpLineData{});
    }
};

// By hand: mean X 1050, mean Y 517.5, Sxy = 2448.6 and Sxx = 7000, so a = 0.3498 and b = 517.5 −
// 0.3498·1050 = 150.21.
const Points kKerb = {{"1", "1000.00", "500.02"}, {"2", "1020.00", "507.01"}, {"3", "1040.00", "513.97"},
                      {"4", "1060.00", "521.01"}, {"5", "1080.00", "528.00"}, {"6", "1100.00", "534.99"}};

TEST_F(LineFit, FitsTheLineInTheFormItsSteepnessAsks)
{
    struct Case {
        Points points;
        QString equation;
        QStringList residuals;
        double a, b;
        int kind, decimals;
    };
    // Residuals are unsigned distances at right angles to the line. For the kerb's point 3 the
    // line gives 514.002 against 513.97, and 0.032 / √(1 + 0.3498²) = 0.0302, shown as 0.03 with
    // no trailing zero. Kind is 0 for y = a·x + b and 1 for x = a·y + b.
    const Case cases[] = {
        {kKerb, "y = 0.3498x + 150.21", {"0.009", "0.004", "0.03", "0.011", "0.006", "0"}, 0.3498, 150.21, 0, 3},
        // Steeper than 90 grads: x = a·y + b.
        {{{"A", "300.12", "100.35"}, {"B", "301.95", "130.40"}, {"C", "303.31", "160.28"}, {"D", "305.22", "190.51"},
          {"E", "306.70", "220.33"}},
         "x = 0.05475779y + 294.68", {"0.053", "0.131", "0.145", "0.11", "0.043"}, 0.05475779400636671,
         294.67827354402294, 1, 3},
        // Equal X: no line along y, so x = 50 with every point on it.
        {{{"", "50.00", "10.0"}, {"", "50.00", "20.0"}, {"", "50.00", "35.5"}}, "x = 50", {"0", "0", "0"}, 0, 50, 1, 2},
        {{{"", "200.00", "300.00"}, {"", "225.00", "301.01"}, {"", "250.00", "301.99"}, {"", "275.00", "303.00"}},
         "y = 0.03992x + 292.02", {"0.003", "0.009", "0.009", "0.003"}, 0.03992, 292.019, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation.toStdString());
        calculate(c.points);
        EXPECT_EQ(equation(), c.equation);
        EXPECT_EQ(residuals(grid()), c.residuals);
        // The equation rounds b to two decimals but the hand-over does not: the last case shows
        // 292.02 and hands over 292.019.
        const PopUpLineData handed = line();
        EXPECT_NEAR(handed.a, c.a, 1e-9);
        EXPECT_NEAR(handed.b, c.b, 1e-6);
        EXPECT_EQ(handed.Kind, c.kind);
        EXPECT_EQ(handed.Decimals, c.decimals);
    }
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(LineFit, StatisticsCarryTheOutputDecimalsAndσaEightMore)
{
    // Ordinary least squares in y, by hand: s² = Σe²/(n − 2), σa = √(s²/Sxx),
    // σb = √(s²·(1/n + x̄²/Sxx)), σo² = s²/(1 + a²).
    calculate(kKerb);
    // For the kerb Σe² = 0.00132, so s² = 0.00033 and σa = √(0.00033/7000) = 0.00021712, shown to
    // eight decimals. σo² = 0.00033/1.1224 = 0.0003 becomes 0 at three.
    EXPECT_EQ(statistics(), QStringList({"σo² =0", "σa=0.00021712", "σb=0.228"}));
    calculate({{"A", "300.12", "100.35"}, {"B", "301.95", "130.40"}, {"C", "303.31", "160.28"},
               {"D", "305.22", "190.51"}, {"E", "306.70", "220.33"}});
    EXPECT_EQ(statistics(), QStringList({"σo² =0.018", "σa=0.00142654", "σb=0.237"}));
}

TEST_F(LineFit, InputMessagesComeInOrderAndChangeNothing)
{
    calculate(kKerb);
    const QString shown = equation();
    const QStringList kept = residuals(grid());

    struct Case {
        Points points;
        messages::CriticalBoxRequest box;
    };
    // An invalid point is reported before the count is checked: the second case has too few points
    // as well. The box names the point by its code, or by its row when the code is empty. Three
    // equal points pass both checks and fail only in the fit.
    const Case cases[] = {
        {{{"Σ12", "1", "2"}, {"", "", "4"}, {"", "5", "6"}},
         {"Σφάλμα - Εισαγωγή σημείων", "Το σημείο στη γραμμή 2 δεν είναι έγκυρο"}},
        {{{"Σ1", "1", "2"}, {"Σ12", "3", ""}}, {"Σφάλμα - Εισαγωγή σημείων", "Το σημείο Σ12 δεν είναι έγκυρο"}},
        {{{"1", "1", "2"}, {"2", "3", "4"}},
         {"Σφάλμα - Εισαγωγή σημείων", "Χρειάζονται τουλάχιστον 3 σημεία για να γίνει η συνόρθωση"}},
        {{}, {"Σφάλμα - Εισαγωγή σημείων", "Χρειάζονται τουλάχιστον 3 σημεία για να γίνει η συνόρθωση"}},
        {{{"1", "7", "7"}, {"2", "7", "7"}, {"3", "7", "7"}},
         {"ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη",
          "Η συνόρθωση αυτών των σημείων δεν μπορεί να γίνει. Παρακαλώ επικοινωνήστε με τον προγραμματιστή για την "
          "ζαρμέτη του προβλήματος."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.text);
        // Typed into a copy of the window's grid state: the points of the earlier
        // calculation stay in a window of their own.
        LineFitWindow other{services};
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        typePoints(*other.findChild<tabulon*>(QStringLiteral("Grid(0)")), c.points);
        // The boxes of the earlier cases are still in the recorder, so the count is taken just
        // before the button is pressed.
        const std::size_t before = boxes.requests().size();
        press(other, "calc");
        ASSERT_EQ(boxes.requests().size(), before + 1);
        EXPECT_EQ(boxes.requests().back(), c.box);
        EXPECT_TRUE(other.txtOutput(0)->toPlainText().isEmpty());
        EXPECT_FALSE(other.Λύθηκε());
    }

    // A failure after a result keeps the result, its residuals and its hand-over.
    typePoints(grid(), {{"7", "1120.00", "abc"}});
    press(window, "calc");
    EXPECT_EQ(equation(), shown);
    // The seventh point makes row 7 a data row, so residuals returns seven texts; only the first
    // six belong to the kept result.
    EXPECT_EQ(residuals(grid()).mid(0, 6), kept);
    const PopUpLineData handed = line();
    EXPECT_NEAR(handed.a, 0.3498, 1e-9);
    EXPECT_EQ(handed.Decimals, 3);
}

TEST_F(LineFit, EraseEmptiesEverythingAndTheCaptionOffersNothing)
{
    calculate(kKerb);
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Link);
    press(window, "erase");
    EXPECT_EQ(grid().Rows(), 1);
    // CellBackColor takes the column first, then the row, the reverse of TextMatrix.
    EXPECT_EQ(grid().CellBackColor(4, 1), FitWindow::kResidualShade);
    EXPECT_TRUE(equation().isEmpty());
    EXPECT_TRUE(window.txtOutput(1)->toPlainText().isEmpty());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    EXPECT_FALSE(handedOver<PopUpLineData>());

    // The grid adds its input row with the residual cell shaded.
    typePoints(grid(), {{"1", "1", "2"}});
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().CellBackColor(4, 2), FitWindow::kResidualShade);
}

using LineFitReports = FitWindowReports<LineFitWindow>;

TEST_F(LineFitReports, SavesPointsAndResultsAndLoadsThePointsBack)
{
    typePoints(grid(), kKerb);
    // Before a calculation: the header and the three point columns only.
    save(window);
    // Each save adds a sheet with the next number; the second one below ends in 2.
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Ευθ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση Ευθείας σε σημεία");
    EXPECT_EQ(text(3, 3), "Y");
    EXPECT_EQ(text(3, 4), "");
    EXPECT_EQ(text(4, 2), "1000.00");
    EXPECT_EQ(text(11, 1), "");

    press(window, "calc");
    save(window);
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Ευθ. 2"));
    EXPECT_EQ(text(3, 4), "Εκτ.Σφαλμ.");
    EXPECT_EQ(text(6, 4), "0.03");
    // Six points fill rows 4 to 9 and the input row 10: results from row 11.
    EXPECT_EQ(text(11, 2), "a");
    EXPECT_EQ(text(11, 4), "Τύπος");
    EXPECT_EQ(text(12, 1), "Εξίσωση");
    // std::get throws if the cell holds text, so this also checks that the slope is stored as a
    // number.
    EXPECT_NEAR(std::get<double>(active().value(12, 2)), 0.3498, 1e-12);
    EXPECT_EQ(text(12, 4), "0");
    EXPECT_EQ(text(13, 1), "");
    EXPECT_EQ(text(14, 1), "σo² =0");
    EXPECT_EQ(text(15, 1), "σa=0.00021712");
    EXPECT_EQ(text(16, 1), "σb=0.228");

    load(window);
    EXPECT_EQ(column(grid(), 1), QStringList({"1", "2", "3", "4", "5", "6", ""}));
    EXPECT_EQ(column(grid(), 3).front(), "500.02");
    // Loading brings back the points only. The residuals are blank and the window counts as not
    // solved, although the second sheet has a residual column.
    EXPECT_EQ(residuals(grid()), QStringList({"", "", "", "", "", ""}));
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
}

}  // namespace
