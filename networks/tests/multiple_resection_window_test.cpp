// The multiple resection window driven as a surveyor uses it: tables typed into the
// grid, the toolbar pressed, the result read from the boxes, the residual column and
// the point handed to the point menu; its messages, its bound on the iteration with
// the request for new approximate values, and its report sheets.

#include "networks/multiple_resection_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "networks/approx_values_dialog.h"
#include "point_adjustment_support.h"
#include "workbench/grid_helpers.h"
#include "testing/scripted_messages.h"

#include <QLabel>
#include <QPointer>

namespace {

// Background of the residual column, which the user cannot edit. CellBackColor is asked with the
// column first, so (5, r) is the residual cell of row r.
constexpr qint32 kShade = 0x00E0E0E0;

using mthΣυνορθώσεις::PointFitResult;
using mthΣυνορθώσεις::FitSteps;
using mthΣυνορθώσεις::ScopedFitSteps;

// Calculating by distances shows three decimals here, while by angles the box shows four, so the
// expected text depends on the mode.
const QString kCoordinatesBox = QStringLiteral("x= 476512.348\ny= 4204488.918");

// Four known points with the distances to the station.
const std::vector<QStringList> kByDistances{
    {"Τ1", "476380.125", "4204612.480", "180.974"},
    {"Τ2", "476655.902", "4204597.315", "179.877"},
    {"Τ3", "476690.430", "4204355.208", "222.697"},
    {"Τ4", "476402.777", "4204340.664", "184.345"},
};

// Five known points with the four angles at the station, clockwise from each point to
// the next; none beside the last point.
const std::vector<QStringList> kByAngles{
    {"Τ1", "476380.125", "4204612.480", "110.9837"},
    {"Τ2", "476655.902", "4204597.315", "82.1729"},
    {"Τ3", "476690.430", "4204355.208", "99.5184"},
    {"Τ4", "476402.777", "4204340.664", "53.8109"},
    {"Τ5", "476300.512", "4204470.003", ""},
};

// Published stations and the published 5001 (E, N).
const QStringList P11{"11", "91515.440", "2815.220"};
const QStringList P12{"12", "90661.580", "1475.280"};
const QStringList P13{"13", "84862.540", "3865.360"};
const QStringList P14{"14", "91164.160", "4415.080"};
// X holds the east and Y the north coordinate, in the same order as the columns of the table.
const PointRecord P5001{89562.497, 3587.525, ""};

// Points beyond the end of the observations get an empty cell. With four points and three angles
// the last point therefore has none, as the angle mode requires, while four distances fill every
// row. Surplus observations are ignored.
std::vector<QStringList> withObservations(const std::vector<QStringList>& points, const QStringList& observations)
{
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < points.size(); ++i)
        rows.push_back(points[i] + QStringList{i < static_cast<std::size_t>(observations.size())
                                                   ? observations[static_cast<int>(i)]
                                                   : QString()});
    return rows;
}

// The window is built from the services, which are declared before it, and is deleted in TearDown
// while they still exist. Waiting for it to be exposed lets the mouse and key events reach a
// visible grid.
class MultipleResection : public ::testing::Test {
protected:
    TestWindowServices services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { delete window.data(); }

    tabulon& grid() const { return *window->Grid(); }
    QString coordinates() const { return window->txtOutput(0)->toPlainText(); }
    QString statistics() const { return window->txtOutput(1)->toPlainText(); }
    // One entry per grid row, the empty input row included: four points give five texts, the last
    // of them empty.
    QStringList residuals() const { return columnTexts(grid(), 5); }

    // The mode is chosen first, but the order of the first two steps is not essential, because
    // switching the mode keeps what has been typed. Only the calculation has to come last.
    void calculateInMode(const QString& modeKey, const std::vector<QStringList>& rows)
    {
        press(*window, modeKey);
        typeRows(grid(), rows);
        press(*window, "calc");
    }

    messages::ScopedAssistant box{services.messages};
    QPointer<MultipleResectionWindow> window = new MultipleResectionWindow(services);
};

TEST_F(MultipleResection, OpensByDistancesWithItsTableAndToolbar)
{
    EXPECT_EQ(window->objectName(), "frmΣυνορθώσειςΟπισθ");
    EXPECT_EQ(window->windowTitle(), "Πολλαπλή Πλευρική Οπισθοτομία");
    EXPECT_EQ(window->lblGrid()->text(), "Πίνακας σημείων-αποστάσεων");
    EXPECT_EQ(window->lblOutPut(0)->text(), "Σημείο Μ  :");
    QStringList keys;
    for (QAction* action : window->Toolbar1()->actions())
        keys << action->objectName();
    // The actions are compared in toolbar order, so moving a button fails here just as removing
    // one does.
    EXPECT_EQ(keys, QStringList({"calc", "opisthPle", "opisthGon", "save", "load", "erase", "help", "ok"}));
    EXPECT_TRUE(window->Button_Value("opisthPle"));
    EXPECT_FALSE(window->Button_Value("opisthGon"));
    const QStringList headers{"Κωδ.", "X (m)", "Y (m)", "S (m)", "Vs (cm)"};
    const int widths[] = {40, 100, 100, 70, 100};
    // Grid columns count from 1 and the two lists from 0, hence c - 1. Only column 5, the
    // residuals, refuses edits.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(grid().TextMatrix(0, c), headers[c - 1]);
        EXPECT_EQ(grid().ColWidth(c), widths[c - 1]);
        EXPECT_EQ(grid().ColAllowEdit(c), c != 5);
    }
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(grid().CellBackColor(5, 1), kShade);

    // The other mode reuses the same grid and changes the headings of the observation and residual
    // columns. The two mode buttons exclude each other.
    press(*window, "opisthGon");
    EXPECT_EQ(window->windowTitle(), "Πολλαπλή Γωνιακή Οπισθοτομία");
    EXPECT_EQ(window->lblGrid()->text(), "Πίνακας σημείων-γωνιών");
    EXPECT_EQ(grid().TextMatrix(0, 4), "ω   (n-1)");
    EXPECT_EQ(grid().TextMatrix(0, 5), "Vω (c)");
    EXPECT_FALSE(window->Button_Value("opisthPle"));
    EXPECT_TRUE(window->Button_Value("opisthGon"));
}

TEST_F(MultipleResection, ByDistancesShowsTheStationItsResidualsAndHandsItOver)
{
    calculateInMode("opisthPle", kByDistances);
    EXPECT_TRUE(box.requests().empty());
    // The first residual can be checked by hand: from Τ1 to the station is 132.2225 in x and
    // -123.562 in y, a distance of 180.9706 against the 180.974 typed. Adjusted minus observed is
    // -0.0034 m, shown in centimetres as -0.339.
    EXPECT_EQ(coordinates(), kCoordinatesBox);
    const QStringList stats = statistics().split('\n');
    ASSERT_EQ(stats.size(), 3);
    EXPECT_TRUE(stats[0].startsWith("σo² = "));
    EXPECT_TRUE(stats[1].startsWith("σx = "));
    EXPECT_TRUE(stats[2].startsWith("σy = "));
    // Centimetres to the three decimals typed.
    EXPECT_EQ(residuals(), QStringList({"-0.339", "0.569", "-0.498", "0.511", ""}));
    // The caption takes the look of a link only while there is a result to hand over; erasing or
    // switching the mode turns it back to plain.
    EXPECT_EQ(captionLook(window->lblOutPut(0)), Look::Link);

    const auto point = handedOver<PopUpPointData>(window->lblOutPut(0), mnΠεριβάλλον::ResultMenu::Point);
    EXPECT_NEAR(point.X, 476512.3475, 0.0005);
    EXPECT_NEAR(point.Y, 4204488.9180, 0.0005);
    EXPECT_EQ(point.Decimals, 3);
}

TEST_F(MultipleResection, ByAnglesShowsTheStationAndLeavesTheLastRowEmpty)
{
    calculateInMode("opisthGon", kByAngles);
    EXPECT_TRUE(box.requests().empty());
    // Five points have four angles between them, adding up to 346.4859 grads; the remaining
    // 53.5141 from Τ5 back to Τ1 is not asked for. The residual list thus ends with two empty
    // texts, one for Τ5 and one for the input row.
    EXPECT_EQ(coordinates(), "x= 476512.3471\ny= 4204488.9212");
    // Centigrads, adjusted minus observed, to 4 decimals.
    EXPECT_EQ(residuals(), QStringList({"-0.0857", "0.0741", "-0.1267", "0.0509", "", ""}));
}

TEST_F(MultipleResection, PublishedStationGivesThePublishedPointInEveryModeAndLabelling)
{
    // Observed from 5001 (distances to the millimetre, angles to 0.1 cc); the first
    // three points run clockwise in the first order, counter-clockwise in the second.
    struct Case {
        const char* mode;
        std::vector<QStringList> points;
        QStringList observations;
    };
    // The third case lists the points backwards, so its angles are the second case's in reverse
    // order, each taken from 400: 400 - 134.3031 = 265.6969, 400 - 45.4818 = 354.5182 and 400 -
    // 54.3349 = 345.6651. Angles above 200 grads must therefore lead to the same point.
    const Case cases[] = {
        {"opisthPle", {P14, P11, P12, P13}, {"1802.823", "2100.105", "2381.084", "4708.162"}},
        {"opisthGon", {P14, P11, P12, P13}, {"54.3349", "45.4818", "134.3031"}},
        {"opisthGon", {P13, P12, P11, P14}, {"265.6969", "354.5182", "345.6651"}},
    };
    for (const Case& c : cases) {
        // Erasing first keeps the previous case's rows and result from standing in for those of a
        // calculation that failed.
        press(*window, "erase");
        calculateInMode(c.mode, withObservations(c.points, c.observations));
        const std::string where = std::string(c.mode) + " from " + c.points[0][0].toStdString();
        EXPECT_TRUE(box.requests().empty()) << where;
        ASSERT_TRUE(window->Λύθηκε()) << where;
        EXPECT_NEAR(window->Result_Point().X, P5001.X, 0.001) << where;
        EXPECT_NEAR(window->Result_Point().Y, P5001.Y, 0.001) << where;
    }
}

TEST_F(MultipleResection, RefusesATableWithTheMessageOfItsFirstFaultAndKeepsIt)
{
    struct Case {
        const char* mode;
        std::vector<QStringList> rows;
        std::string message;
        int type;
    };
    // The faulty tables are copies of good ones with one thing changed. Indices count from 0 and
    // the messages from 1, so the angle removed at index 1 is reported for row 2 and the distance
    // at index 3 for row 4.
    auto byAngles = kByAngles;
    byAngles[4][3] = "10";  // an angle beside the last point
    auto missingAngle = kByAngles;
    missingAngle[1][3] = "";
    auto missingDistance = kByDistances;
    missingDistance[3][3] = "";
    auto invalidPoint = kByDistances;
    invalidPoint[2][1] = "4766.90.4";
    auto threePoints = kByDistances;
    threePoints.pop_back();
    // Τ1 and Τ2 are about 276.19 m apart, and two radii of 10 m reach only 20 m of that, so the
    // circles have no common point to serve as approximate position.
    auto apart = kByDistances;  // circles about the first two points that do not meet
    apart[0][3] = "10";
    apart[1][3] = "10";
    // Τ3 is moved to twice the step from Τ1 to Τ2: 275.777 becomes 551.554 in x, and -15.165
    // becomes -30.332 in y. The last figure is 2 mm from the exact double, so the refusal does not
    // wait for perfect alignment.
    auto inLine = kByAngles;  // the first three points on one line
    inLine[2][1] = "476931.679";
    inLine[2][2] = "4204582.148";
    const Case cases[] = {
        {"opisthPle", {}, "Χρειάζονται τουλάχιστον 4 σημεία για να γίνει συνόρθωση.", 6},
        {"opisthGon", {}, "Χρειάζονται τουλάχιστον 4 σημεία για να γίνει συνόρθωση.", 6},
        {"opisthGon", byAngles,
         "Η τελευταία γωνία που δόθηκε είναι περιττή.|(Σημείωση : η 1η γωνία είναι με αρχή το 1ο και τέλος το 2ο "
         "σημείο, η 2η γωνία με αρχή το 2ο και τέλος το 3ο,... και η γωνία στην προτελευταία γραμμή είναι αυτή με "
         "αρχή το προτελευταίο και τέλος το τελευταίο σημείο. Δεν χρειάζεται γωνία δίπλα στο τελευταίο σημείο.)",
         5},
        {"opisthGon", missingAngle, "Οι συνταγμένες ή γωνία στη γραμμή 2 δεν είναι έγκυρη.", 7},
        {"opisthPle", missingDistance, "Οι συνταγμένες ή απόσταση στη γραμμή 4 δεν είναι έγκυρη.", 7},
        {"opisthPle", threePoints, "Χρειάζονται τουλάχιστον 4 σημεία για να γίνει συνόρθωση.", 6},
        {"opisthPle", invalidPoint,
         "Το σημείο Τ3 δεν είναι έγκυρο.|Παρακαλώ δώστε x στη 2η στήλη και y στην 3η. Χρησιμοποιείστε ως "
         "υποδιαστολή την τελεία. Αν θέλετε να εισάγεται σημεία με τους από το Excel ή το AutoCAD κάντε δεξί "
         "κλικ στον πίνακα.",
         5},
        {"opisthPle", apart, "Το πρόβλημα δεν λύνεται !|Δεν είναι δυνατό να υπολογισθούν οι προσεγγιστικές τιμές.", 6},
        {"opisthGon", inLine, "Το πρόβλημα δεν λύνεται !|Δεν είναι δυνατό να προσδιοριστούν προσεγγιστικές τιμές.",
         6},
    };
    for (const Case& c : cases) {
        press(*window, "erase");
        press(*window, c.mode);
        typeRows(grid(), c.rows);
        // Taken after typing and before the calculation, so that it records the table with its
        // fault and shows that a refusal neither corrects nor clears a cell.
        const QStringList typed = gridTexts(grid());
        messages::ScopedAssistant user(services.messages);
        press(*window, "calc");
        // Exactly one message is expected, and the next line reads the first request, so the loop
        // must not go on when there is none.
        ASSERT_EQ(user.requests().size(), 1u) << c.message;
        EXPECT_EQ(user.requests()[0].strLabels, c.message);
        EXPECT_EQ(user.requests()[0].AssistantType, c.type) << c.message;
        EXPECT_EQ(gridTexts(grid()), typed) << c.message;
        EXPECT_FALSE(window->Λύθηκε()) << c.message;
        EXPECT_TRUE(coordinates().isEmpty()) << c.message;
    }
}

TEST_F(MultipleResection, SwitchingTheModeTakesTheResultsAwayAndKeepsTheTable)
{
    calculateInMode("opisthPle", kByDistances);
    ASSERT_TRUE(window->Λύθηκε());
    const QStringList typed = columnTexts(grid(), 4);
    // Pressing the button of the current mode must not count as a switch, or a stray click would
    // discard the result.
    press(*window, "opisthPle");  // the mode it is in: nothing changes
    EXPECT_TRUE(window->Λύθηκε());
    press(*window, "opisthGon");
    EXPECT_FALSE(window->Λύθηκε());
    EXPECT_TRUE(coordinates().isEmpty());
    EXPECT_TRUE(statistics().isEmpty());
    // Five empty texts: the four points and the input row. The observations in column 4 survive,
    // although they now stand under the heading for angles.
    EXPECT_EQ(residuals(), QStringList(5, QString()));
    EXPECT_EQ(captionLook(window->lblOutPut(0)), Look::Plain);
    EXPECT_EQ(columnTexts(grid(), 4), typed);
    EXPECT_EQ(grid().CellBackColor(5, 2), kShade);
}

TEST_F(MultipleResection, AngleCommandOpensItInTheAngleModeOnce)
{
    // A window of its own is needed because the flag must be set before the first showing, and
    // SetUp has already shown the fixture's.
    MultipleResectionWindow flagged{services};
    EXPECT_TRUE(flagged.Set_Opening_Flag(window_contract::OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή));
    // A flag meant for the intersection window is turned down with false and leaves the accepted
    // one in force.
    EXPECT_FALSE(flagged.Set_Opening_Flag(window_contract::OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική));
    EXPECT_TRUE(flagged.ΆνοιγμαΠολΟπισθΜεγωνιακή());
    // Setting the flag only records the wish. The mode changes when the window is shown, which
    // also clears the flag.
    EXPECT_EQ(flagged.mode(), MultipleResectionWindow::ByDistances);
    flagged.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flagged));
    EXPECT_FALSE(flagged.ΆνοιγμαΠολΟπισθΜεγωνιακή());
    EXPECT_EQ(flagged.mode(), MultipleResectionWindow::ByAngles);
    EXPECT_EQ(flagged.windowTitle(), "Πολλαπλή Γωνιακή Οπισθοτομία");
    EXPECT_TRUE(flagged.Button_Value("opisthGon"));
    // Once taken, the flag does not come back at the next activation.
    press(flagged, "opisthPle");
    // Showing the window again repeats the moment at which the flag was read. Had it been kept,
    // the user's return to distances would be overridden here.
    flagged.hide();
    flagged.show();
    EXPECT_EQ(flagged.mode(), MultipleResectionWindow::ByDistances);
}

TEST_F(MultipleResection, HelpFollowsTheMode)
{
    QStringList pages;
    // The hook records the page instead of opening it. It refers to the local list, so help must
    // not be asked for once this list is gone.
    services.helpShown = [&](const QString& page) { pages << page; };
    press(*window, "help");
    press(*window, "opisthGon");
    press(*window, "help");
    EXPECT_EQ(pages, QStringList({"Manual\\Manual_SynOpisth_Ple.htm", "Manual\\Manual_SynOpisth_Gon.htm"}));
}

TEST_F(MultipleResection, RowsAddedByTypingOrByTheGridMenuAreShaded)
{
    // Typing into the only row makes a fresh input row below it, which gives two rows. The
    // insertion from the menu then makes three, and the residual cells of all three must be
    // shaded.
    typeRows(grid(), {{"Α"}});
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().CellBackColor(5, 2), kShade);
    int menus = 0;
    services.gridMenu = [&](const QPoint&) {
        ++menus;
        return 1;  // "&Εισαγωγή Γραμμής"
    };
    // A left click at the same place comes first, to show that the count of menus goes up because
    // of the right button.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(menus, 0);
    QTest::mousePress(grid().viewport(), Qt::RightButton, {}, QPoint(20, 30));
    QTest::mouseRelease(grid().viewport(), Qt::RightButton, {}, QPoint(20, 30));
    EXPECT_EQ(menus, 1);
    ASSERT_EQ(grid().Rows(), 3);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid().CellBackColor(5, r), kShade) << r;
}

// ---- The iteration -----------------------------------------------------------------------------

TEST_F(MultipleResection, StepThatNeverSettlesStopsAtTheBoundKeepingTheEarlierResult)
{
    // A good calculation comes first, so that there are coordinates and residuals which the
    // endless one could wrongly overwrite.
    calculateInMode("opisthPle", kByDistances);
    const QStringList before = residuals();
    int calls = 0;
    {
        // The replaced step holds only within this block; its destructor ends the replacement
        // before the earlier result is checked.
        ScopedFitSteps steps(window->Repeated_Steps(),
                             [&](FitSteps& s) { s.resectionByDistances = RestlessStep{&calls}; });
        messages::ScopedAssistant user(services.messages);
        press(*window, "calc");
        EXPECT_EQ(calls, 1000);
        EXPECT_EQ(shown(user), (std::vector<std::pair<std::string, int>>{
                                   {"Το πρόβλημα δεν λύνεται !|Δεν προέκυψε σύγκλιση κατά την επαναληπτική "
                                    "διαδικασία.",
                                    6}}));
    }
    EXPECT_EQ(coordinates(), kCoordinatesBox);
    EXPECT_EQ(residuals(), before);
    EXPECT_TRUE(window->Λύθηκε());
}

TEST_F(MultipleResection, StepWithoutResultEndsTheCommandWithItsOwnReportOnly)
{
    calculateInMode("opisthPle", kByDistances);
    struct Case {
        // A step receives the number of the pass, counted from 1, and the point from which that
        // pass starts, so a case can succeed at first and fail later.
        std::function<AdjustmentOutcome<PointFitResult>(int pass, const PointRecord& start)> step;
        std::vector<std::pair<std::string, int>> messages;
    };
    const Case cases[] = {
        // Already reported by the routine: nothing more to say.
        {[](int, const PointRecord&) { return AdjustmentOutcome<PointFitResult>{}; }, {}},
        // No solution at a later pass: the window's own message.
        {[](int pass, const PointRecord& start) {
             // The first pass moves x by 5 m, too far to count as settled, so a second pass is
             // made and meets the failure. An empty outcome, as in the case before, stays silent,
             // whereas a FitFailure brings the window's message.
             if (pass > 1)
                 return AdjustmentOutcome<PointFitResult>{FitFailure{}};
             return AdjustmentOutcome<PointFitResult>{PointFitResult{start.X + 5, start.Y, 0, 0, 0, {}}};
         },
         {{"Το πρόβλημα δεν λύνεται.", 6}}},
    };
    for (const Case& c : cases) {
        int pass = 0;
        // The replacement refers to the pass counter and to the current case. Both belong to this
        // turn of the loop, as does the replacement itself, so no step outlives what it uses.
        ScopedFitSteps steps(window->Repeated_Steps(), [&](FitSteps& s) {
            s.resectionByDistances = [&](const auto&, const auto&, const auto&, const PointRecord& start,
                                         const CoreContext&) {
                return c.step(++pass, start);
            };
        });
        messages::ScopedAssistant user(services.messages);
        press(*window, "calc");
        EXPECT_EQ(shown(user), c.messages);
        EXPECT_EQ(coordinates(), kCoordinatesBox);
        EXPECT_EQ(residuals().front(), "-0.339");
    }
}

using MultipleResectionRequest = MultipleResection;

TEST_F(MultipleResectionRequest, AfterAThousandPassesAsksAndACancelEndsSilently)
{
    calculateInMode("opisthGon", kByAngles);
    const QString before = coordinates();
    int calls = 0;
    ScopedFitSteps steps(window->Repeated_Steps(), [&](FitSteps& s) { s.resectionByAngles = RestlessStep{&calls}; });
    // The single answer without a value stands for Cancel. By angles the window asks for a new
    // approximate point at the bound, where by distances it only reports the failure.
    ApproxDialogAnswers user({std::nullopt});
    press(*window, "calc");
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(user.captions, QStringList({"Πολλαπλή Γωνιακή Οπισθοτομία"}));
    EXPECT_TRUE(box.requests().empty());
    EXPECT_EQ(coordinates(), before);
    EXPECT_EQ(residuals().front(), "-0.0857");
}

TEST_F(MultipleResectionRequest, GoesOnFromTheGivenPointAndAsksAgainAfterAnotherThousand)
{
    // The table is typed before the mode is chosen, which works because the switch leaves the
    // typed cells alone.
    typeRows(grid(), kByAngles);
    press(*window, "opisthGon");
    // Settles only from the point the user gives the second time.
    int calls = 0;
    const PointRecord settling{476512.35, 4204488.92, ""};
    ScopedFitSteps steps(window->Repeated_Steps(), [&](FitSteps& s) {
        s.resectionByAngles = [&](const auto& X, const auto& Y, const auto& ω, const PointRecord& start,
                                  const CoreContext& context) {
            // Giving back its own starting point makes the shift zero, which ends the iteration.
            // Exact comparison of the doubles works here because the second answer spells the same
            // decimals as the two constants.
            if (start.X == settling.X && start.Y == settling.Y) {
                ++calls;
                return AdjustmentOutcome<PointFitResult>{PointFitResult{start.X, start.Y, 0.01, 0.002, 0.003,
                                                                        std::vector<double>(ω.size(), 0.5)}};
            }
            return RestlessStep{&calls}(X, Y, ω, start, context);
        };
    });
    // The first answer is a point from which the step still never settles, so that the window has
    // to ask a second time.
    ApproxDialogAnswers user({QStringLiteral("1000,2000"), QStringLiteral("476512.35,4204488.92")});
    press(*window, "calc");
    EXPECT_EQ(user.captions.size(), 2);
    // A thousand passes from the computed start, a thousand from 1000,2000 and one from the
    // settling point. The count would stay lower if the bound were not started afresh after an
    // answer.
    EXPECT_EQ(calls, 2001);
    EXPECT_EQ(coordinates(), "x= 476512.35\ny= 4204488.92");
    EXPECT_EQ(residuals(), QStringList({"0.5", "0.5", "0.5", "0.5", "", ""}));
}

// ---- Report sheets ----------------------------------------------------------------------------

using MultipleResectionSheets = WindowSheets<MultipleResectionWindow>;

TEST_F(MultipleResectionSheets, EachModeKeepsItsTableUnderItsKindAndLoadsItBack)
{
    struct Case {
        const char* mode;
        std::vector<QStringList> rows;
        const char* sheet;
        const char* title;
        const char* observation;
    };
    // The last column is the heading of the observations in the sheet, which differs from the one
    // in the grid: S without its unit, and θ where the grid has ω.
    const Case cases[] = {
        {"opisthPle", kByDistances, "Πλευρική.Οπισθ. 1", "Συνόρθωση πολλαπλής Πλευρικής Οπισθοτομίας", "S"},
        {"opisthGon", kByAngles, "Γωνιακή.Οπισθ. 1", "Συνόρθωση πολλαπλής Γωνιακής Οπισθοτομίας", "θ"},
    };
    for (const Case& c : cases) {
        press(window, "erase");
        press(window, c.mode);
        typeRows(*window.Grid(), c.rows);
        press(window, "calc");
        ASSERT_TRUE(window.Λύθηκε()) << c.mode;
        // Keeps the residuals too; they are blanked in the expected table later, since a loaded
        // table has none.
        const QStringList table = gridTexts(*window.Grid());
        const QStringList stats = window.txtOutput(1)->toPlainText().split('\n');
        save();
        EXPECT_EQ(active().name(), QString::fromUtf8(c.sheet));
        EXPECT_EQ(text(1, 1), c.title);
        EXPECT_EQ(text(3, 4), c.observation);
        EXPECT_EQ(text(3, 5), "Εκτ.Σφαλμ.");
        const int rows = static_cast<int>(c.rows.size());
        EXPECT_EQ(text(4, 1), "Τ1");
        EXPECT_EQ(text(4, 2), "476380.125");
        EXPECT_EQ(text(4, 5), window.Grid()->TextMatrix(1, 5).toStdString());
        // The block under the table (its empty input row included).
        const int block = 4 + rows + 1;
        // The points start in row 4 and are followed by the empty input row. Four points put this
        // block in row 9, five in row 10: the headings first, then M, and the three lines of
        // statistics from the third row after the headings.
        EXPECT_EQ(text(block, 2), "X");
        EXPECT_EQ(text(block + 1, 1), "M");
        // The cell holds a number and not text, and it must equal the result itself, not the
        // rounded value shown in the box.
        EXPECT_DOUBLE_EQ(std::get<double>(active().value(block + 1, 2)), window.Result_Point().X);
        EXPECT_EQ(QString::fromStdString(text(block + 3, 1)), stats[0]);
        EXPECT_EQ(QString::fromStdString(text(block + 5, 1)), stats[2]);

        // Emptying the window first ensures that what is compared below was read from the sheet.
        press(window, "erase");
        load();
        // The table comes back without its residuals; no result is held.
        QStringList expected = table;
        // The cell texts form one flat list, five to a row, so the residual of row r, counted from
        // 0, is at 5 * r + 4: 4, 9, 14 and so on. The loop includes r = rows, the input row.
        for (int r = 0; r <= rows; ++r)
            expected[5 * r + 4] = QString();
        EXPECT_EQ(gridTexts(*window.Grid()), expected) << c.mode;
        EXPECT_FALSE(window.Λύθηκε());
        EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
        EXPECT_EQ(window.Grid()->CellBackColor(5, rows + 1), kShade);
    }
}

TEST_F(MultipleResectionSheets, WithoutAResultOnlyTheTableIsSaved)
{
    // Nothing is calculated before saving, so the residual heading in column 5 is missing as well
    // as the result.
    typeRows(*window.Grid(), kByDistances);
    save();
    EXPECT_EQ(text(3, 4), "S");
    EXPECT_EQ(text(3, 5), "");
    EXPECT_EQ(text(7, 4), "184.345");
    // With four points the result block would start in row 4 + 4 + 1 = 9, and its X heading would
    // be in this cell.
    EXPECT_EQ(text(9, 2), "");
}

}  // namespace
