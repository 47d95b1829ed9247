// frmΧωροσταθμικό driven as a surveyor does: the number of vertices asked, the pairs
// and benchmarks typed into the grids, "calc", "erase", and the report sheet.

#include "networks/levelling_window.h"
#include "workbench/tests/test_window_services.h"

#include "controls/splitter/splitter.h"
#include "core/messages.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "workbench/tests/services_excel_test.h"
#include "network_window_support.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QPointer>

namespace {

// Columns of the pair grid, then of the point grid on the next line. Both count from 1, and row 0
// holds the headings.
constexpr int kLabel = 1, kDifference = 2, kLength = 3, kResidual = 4;
constexpr int kCode = 1, kHeight = 2, kMark = 3, kSigma = 4;

// Drives one window through its grids and toolbar. A test calls open() first, since that builds
// the rows the typing helpers look for, then types and runs calc(). The window is created after
// the services it uses and deleted in TearDown before they go; the QPointer turns null if the
// window has already closed itself, and deleting null does nothing.
class LevellingTest : public ::testing::Test {
protected:
    TestWindowServices services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { delete window.data(); }

public:
    // Answers the question for N with the text.
    void open(const std::string& answer)
    {
        // The script must be in place before the question is asked, and it ends with this method,
        // so a later calc() can set up its own.
        messages::ScopedAssistant user(services.messages, Answers{answer});
        window->AskForVertices();
    }
    tabulon& pairs() const { return *window->Grid(); }
    tabulon& points() const { return *window->GridRep(); }

    int pairRow(int i, int j) const
    {
        // Labels have the smaller vertex first, so (1, 2) is found and (2, 1) is not. 0 means not
        // found and cannot be mistaken for a pair, because row 0 is the heading.
        const QString label = QStringLiteral(" %1 %2").arg(i).arg(j);
        for (int r = 1; r <= pairs().Rows(); ++r)
            if (pairs().TextMatrix(r, kLabel) == label)
                return r;
        return 0;
    }
    void typePair(int i, int j, const QString& difference, const QString& length = {})
    {
        const int row = pairRow(i, j);
        // A failed ASSERT leaves this helper only; the test that called it carries on.
        ASSERT_GT(row, 0);
        typeCell(pairs(), row, kDifference, difference);
        typeCell(pairs(), row, kLength, length);
    }
    void typeBenchmark(int vertex, const QString& height)
    {
        // Vertex v stands in row v of the point grid, so the number serves as the row.
        typeCell(points(), vertex, kHeight, height);
        // The mark is toggled, so a second call for the same vertex would take it off again.
        toggleCell(points(), vertex, kMark);
    }
    // Runs "calc" with the message box scripted; returns what it was asked.
    std::vector<messages::AssistantRequest> calc()
    {
        // No answers are scripted: the messages are just recorded. The list is returned by value
        // because the script ends here.
        messages::ScopedAssistant box(services.messages);
        press(*window, "calc");
        return box.requests();
    }
    // The published weighted loop: A–D as vertices 1–4, lengths as weights.
    void typePublishedLoop()
    {
        // The grids are opened here for four vertices, so a test using this must not open them
        // itself.
        open("4");
        typeBenchmark(1, "437.596");
        typePair(1, 2, "10.509", "36");
        typePair(1, 3, "15.881", "144");
        typePair(1, 4, "7.348", "9");
        typePair(2, 3, "5.360", "16");
        typePair(2, 4, "-3.167", "16");
        typePair(3, 4, "-8.523", "25");
    }

    QPointer<LevellingWindow> window = new LevellingWindow(services);
};

TEST_F(LevellingTest, AskedForFourVerticesItBuildsSixPairRowsAndFourPoints)
{
    messages::ScopedAssistant user(services.messages, Answers{std::string("4")});
    window->AskForVertices();
    ASSERT_EQ(user.requests().size(), 1u);
    const auto& asked = user.requests()[0];
    EXPECT_EQ(asked.strButtons, "Ok|Ακύρωση");
    EXPECT_EQ(asked.AssistantType, 2);
    EXPECT_EQ(asked.strInputBox, "1|0|1");
    EXPECT_EQ(asked.strLabels.substr(0, asked.strLabels.find('|')), "Πόσες κορυφές έχει το δίκτυο ;");

    // The first vertex runs slowest and the second is always the larger, which gives 4 · 3 / 2 = 6
    // rows.
    EXPECT_EQ(columnTexts(pairs(), kLabel), (QStringList{" 1 2", " 1 3", " 1 4", " 2 3", " 2 4", " 3 4"}));
    EXPECT_EQ(columnTexts(points(), kCode), (QStringList{"1", "2", "3", "4"}));
    const QStringList pairHeaders{"", "ΔΗ (m)", "[ L (km) ]", "δΔΗ (cm)"};
    const QStringList pointHeaders{"Σημ", "H (m)", "Αφετ.", "σ"};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(pairs().TextMatrix(0, c), pairHeaders[c - 1]);
        EXPECT_EQ(points().TextMatrix(0, c), pointHeaders[c - 1]);
    }
    EXPECT_EQ(points().ColMask(kMark), 4);
    EXPECT_FALSE(pairs().ColAllowEdit(kResidual));
    // CellBackColor takes the column first and the row second, the reverse of TextMatrix.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(points().CellBackColor(kSigma, r), 0x00E0E0E0);
    EXPECT_EQ(pairs().BorderStyle(), 6);
    EXPECT_EQ(window->Splitter1()->Control1(), &pairs());
    EXPECT_EQ(window->Splitter1()->Control2(), &points());
}

TEST_F(LevellingTest, VertexCountsAtTheEdges)
{
    struct Case {
        Answers answers;
        int vertices;  // 0: the window closes
        int limitMessages;
    };
    // One vertex has no pairs and 256 is the largest count taken. For 257 the limit message comes,
    // the 0 answers it, and the question returns and gets "3". A count of 0 and an empty answer
    // both close the window.
    const Case cases[] = {
        {{std::string("1")}, 1, 0},
        {{std::string("256")}, 256, 0},
        {{std::string("257"), 0, std::string("3")}, 3, 1},  // Ok to the limit, asked again
        {{std::string("0")}, 0, 0},
        {{std::string("")}, 0, 0},  // "Ακύρωση"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertices);
        QPointer<LevellingWindow> w = new LevellingWindow(services);
        w->show();
        messages::ScopedAssistant user(services.messages, c.answers);
        w->AskForVertices();
        int limits = 0;
        // Messages of type 5 are counted as limit messages; the question for the count has type 2,
        // as the test above shows.
        for (const auto& request : user.requests())
            if (request.AssistantType == 5) {
                ++limits;
                EXPECT_NE(request.strLabels.find("256"), std::string::npos);
            }
        EXPECT_EQ(limits, c.limitMessages);
        // A window that closes itself may be deleted later through a DeferredDelete event, which
        // processEvents does not deliver for events posted at this loop level. They are sent
        // explicitly, and once more for deletions that the first rounds have posted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.vertices == 0) {
            // The QPointer is null only if the window has really been destroyed, not merely
            // hidden.
            EXPECT_TRUE(w.isNull());
            continue;
        }
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->GridRep()->Rows(), c.vertices);
        EXPECT_EQ(w->Grid()->Rows(), c.vertices * (c.vertices - 1) / 2);
        if (c.vertices == 256) {
            // 256 · 255 / 2 = 32640, so this is the last row and its label must be the last pair.
            EXPECT_EQ(w->Grid()->TextMatrix(32640, kLabel), " 255 256");
        }
        delete w.data();
    }
}

TEST_F(LevellingTest, PublishedWeightedLoopThroughTheGrids)
{
    typePublishedLoop();
    EXPECT_TRUE(calc().empty());
    EXPECT_TRUE(window->Λύθηκε());
    // The input has three decimals and the computed heights show one more; the benchmark keeps its
    // text as typed.
    EXPECT_EQ(columnTexts(points(), kHeight), (QStringList{"437.596", "448.1087", "453.4685", "444.9436"}));
    // After a calculation the unmarked vertices read "0"; before it their cells are empty.
    EXPECT_EQ(columnTexts(points(), kMark), (QStringList{"1", "0", "0", "0"}));
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "σ : 0.0007");
    // Residuals are the typed minus the adjusted difference, in centimetres. For pair 1 2 the
    // adjusted one is 448.1087 − 437.596 = 10.5127, and 10.509 − 10.5127 = −0.0037 m, shown as
    // −0.4.
    EXPECT_EQ(columnTexts(pairs(), kResidual), (QStringList{"-0.4", "0.9", "0", "0", "-0.2", "0.2"}));
}

TEST_F(LevellingTest, PublishedUnweightedNetworkFromTheMeansOfItsRuns)
{
    // Each pair levelled twice, once each way; the mean of the two runs per pair
    // gives the published least-squares heights (all pairs weigh alike).
    open("4");
    // Four of the six pairs are typed and form one loop. Going 1, 2, 3, 4 gives −0.722 − 1.3385 +
    // 0.845 = −1.2155 against −1.228 directly, a misclosure of 0.0125. Equal weights give each
    // pair a quarter, 0.003125, so vertex 2 becomes 1000 − 0.722 − 0.003125 = 999.274875.
    typeBenchmark(1, "1000.000");
    typePair(1, 2, "-0.722");
    typePair(1, 4, "-1.228");
    typePair(2, 3, "-1.3385");
    typePair(3, 4, "0.845");
    EXPECT_TRUE(calc().empty());
    const double published[] = {999.274875, 997.933250, 998.775125};
    for (int v = 2; v <= 4; ++v) {
        const QString text = points().TextMatrix(v, kHeight);
        // The longest input, −1.3385, sets the decimals for all heights.
        EXPECT_EQ(text.section('.', 1).size(), 5) << "4 decimals typed, 1 added: " << text.toStdString();
        // The tolerance is half a unit of the fifth decimal, the most that rounding for display
        // can change.
        EXPECT_NEAR(text.toDouble(), published[v - 2], 0.5e-5) << v;
    }
}

TEST_F(LevellingTest, ThreeVerticesNeedAThirdObservation)
{
    open("3");
    typeBenchmark(1, "100.000");
    typePair(1, 2, "1.234");
    typePair(2, 3, "0.5");
    const auto asked = calc();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].AssistantType, 6);
    // The minimum is one more than the number of unknown vertices: two unknowns need three
    // observations, and two were typed.
    EXPECT_EQ(asked[0].strLabels, "Για να γίνει αυτή η συνόρθωση χρειάζεστε τουλάχιστον 3 παρατηρήσεις.|Έχετε 1 "
                                  "χωροσταθμ. αφετηρία και 2 άγνωστες κορυφές");
    EXPECT_FALSE(window->Λύθηκε());

    // This closes the loop: 1.234 + 0.5 − 1.730 = 0.004 m, so each pair takes 0.00133. Vertex 3
    // becomes 100 + 1.730 + 0.00133 = 101.7313.
    typePair(1, 3, "1.730");
    EXPECT_TRUE(calc().empty());
    // Heights with 3 + 1 decimals: 2 = 101.235 adjusted by a third of the misclosure.
    EXPECT_EQ(points().TextMatrix(2, kHeight), "101.2327");
    EXPECT_EQ(points().TextMatrix(3, kHeight), "101.7313");
    EXPECT_EQ(columnTexts(points(), kMark), (QStringList{"1", "0", "0"}));
    // Each residual is a third of the misclosure, 0.13 cm shown as 0.1. The sign is negative for
    // pair 1 3, which spans the loop the other way.
    EXPECT_EQ(columnTexts(pairs(), kResidual), (QStringList{"0.1", "-0.1", "0.1"}));
}

// Each input error is one message of the window, in the order of the checks, and
// leaves the grids and the output as they were.
TEST_F(LevellingTest, InputErrorsStopWithTheirMessageAndChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(LevellingTest&)> type;
        std::string labelsStart;
        int messageType;
    };
    // Several cases also lack a benchmark and still expect the message about a pair, which shows
    // that the pair rows are checked before the benchmarks.
    const Case cases[] = {
        {"no benchmark", [](LevellingTest& t) { t.typePair(1, 2, "1"); }, "Δεν έχετε ορίσει καμιά χωροσταθμική αφετηρία.|", 5},
        {"length without a height difference, pair (2, 3)",
         [](LevellingTest& t) { t.typePair(2, 3, "", "0.5"); },
         "Δώσατε ένα χωροσταθμικό μήκος μεταξύ των σημείων  2 3 αλλά δεν δώσατε", 5},
        {"a length only in the second row",
         [](LevellingTest& t) {
             // The first row has no length and so settles that none are used; the length in the
             // second row then contradicts it.
             t.typePair(1, 2, "1");
             t.typePair(1, 3, "2", "0.4");
         },
         "Παρακαλώ δώστε όλες τις χωροσταθμικές αποστάσεις ή καμιά από αυτές.|", 5},
        {"a 0 length in the row that fixes the mode",
         [](LevellingTest& t) {
             // A length of 0 counts as none here, so the 0.4 in the next row makes the input
             // mixed.
             t.typePair(1, 2, "1", "0");
             t.typePair(1, 3, "2", "0.4");
         },
         "Παρακαλώ δώστε όλες τις χωροσταθμικές αποστάσεις ή καμιά από αυτές.|", 5},
        {"a negative length",
         [](LevellingTest& t) {
             // The benchmark, three observations and a length in every row leave the negative sign
             // as the one thing to object to.
             t.typeBenchmark(1, "10");
             t.typePair(1, 2, "1", "0.2");
             t.typePair(1, 3, "2", "-0.4");
             t.typePair(2, 3, "1", "0.3");
         },
         "Αρνητική απόσταση;", 2},
        {"a height difference of two points", [](LevellingTest& t) { t.typePair(1, 3, "1.2.3"); },
         "Η υψομετρική διαφορά του ζεύγους 1 3 δεν είναι αριθμός.|", 5},
        {"a decimal comma from a sheet",
         [](LevellingTest& t) { t.pairs().setTextMatrix(t.pairRow(2, 3), kDifference, "152,347"); },
         "Η υψομετρική διαφορά του ζεύγους 2 3 δεν είναι αριθμός.|", 5},
        {"a length that is no number",
         [](LevellingTest& t) {
             t.typePair(1, 2, "1", "0.2");
             // The texts are put straight into the grid, as loading a sheet would do, and not
             // typed through its editor.
             t.pairs().setTextMatrix(t.pairRow(1, 3), kDifference, "2");
             t.pairs().setTextMatrix(t.pairRow(1, 3), kLength, "0,4");
         },
         "Το χωροσταθμικό μήκος του ζεύγους 1 3 δεν είναι αριθμός.|", 5},
        {"a benchmark height that is no number",
         [](LevellingTest& t) {
             // One benchmark and three observations meet the minimum for two unknowns, so the
             // height text is what stops the calculation.
             t.typeBenchmark(2, "12,5");
             t.typePair(1, 2, "1");
             t.typePair(1, 3, "1");
             t.typePair(2, 3, "1");
         },
         "Το υψόμετρο της αφετηρίας 2 δεν είναι αριθμός.|", 5},
        {"every vertex a benchmark",
         [](LevellingTest& t) {
             for (int v = 1; v <= 3; ++v)
                 t.typeBenchmark(v, "1");
             // With no unknown vertex the minimum is one observation. This one meets it, so the
             // count check is passed and the check for all points known is reached.
             t.typePair(1, 2, "0");
         },
         "Έχετε δηλώσει όλα τα σημεία γνωστά (repers)|", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("3");
        c.type(*this);
        // The texts are taken after typing and before calc(), so any cell the refused calculation
        // touches shows as a difference.
        const QStringList pairTexts = gridTexts(pairs()), pointTexts = gridTexts(points());
        const auto asked = calc();
        ASSERT_EQ(asked.size(), 1u);
        // Only the start is compared, since some messages go on with further text.
        EXPECT_EQ(asked[0].strLabels.substr(0, std::string(c.labelsStart).size()), c.labelsStart);
        EXPECT_EQ(asked[0].AssistantType, c.messageType);
        EXPECT_EQ(gridTexts(pairs()), pairTexts);
        EXPECT_EQ(gridTexts(points()), pointTexts);
        EXPECT_TRUE(window->txtOutput(0)->toPlainText().isEmpty());
        EXPECT_FALSE(window->Λύθηκε());
        // Without a result "erase" clears the input too, so nothing typed here can reach the next
        // case.
        window->Toolbar1_ButtonClick("erase");
    }
}

TEST_F(LevellingTest, OneVertexAskedForAtLeastOneObservation)
{
    open("1");
    // A single vertex has no pair to type, so the minimum of one observation can never be met. The
    // vertex is also the only one and a benchmark, yet the count message comes, so that check
    // stands before the one for all points known.
    EXPECT_EQ(pairs().Rows(), 0);
    typeBenchmark(1, "5");
    const auto asked = calc();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].strLabels, "Για να γίνει αυτή η συνόρθωση χρειάζεστε τουλάχιστον 1 παρατηρήσεις.|Έχετε 1 "
                                  "χωροσταθμ. αφετηρία και 0 άγνωστες κορυφές");
}

TEST_F(LevellingTest, AnAdjustmentWithoutResultChangesNothing)
{
    // Vertices 5 and 6 are tied to each other only: the normal equations are singular.
    open("6");
    typeBenchmark(1, "100");
    // Seven observations for five unknowns exceed the minimum of six, so the input checks pass and
    // the failure comes from solving the equations.
    const char* differences[][3] = {{"1", "2", "1"}, {"1", "3", "2"}, {"1", "4", "3"},
                                    {"2", "3", "1"}, {"2", "4", "2"}, {"3", "4", "1"}, {"5", "6", "0.5"}};
    for (const auto& d : differences)
        typePair(QString(d[0]).toInt(), QString(d[1]).toInt(), d[2]);
    const QStringList pairTexts = gridTexts(pairs()), pointTexts = gridTexts(points());
    const auto asked = calc();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].AssistantType, 7);
    // The sentence is searched for anywhere in the labels because its position in them is not what
    // is tested.
    EXPECT_NE(asked[0].strLabels.find("Δεν είναι δυνατή η συνόρθωση του χωροσταθμικού δικτύου"), std::string::npos);
    EXPECT_EQ(gridTexts(pairs()), pairTexts);
    EXPECT_EQ(gridTexts(points()), pointTexts);
    EXPECT_FALSE(window->Λύθηκε());
}

TEST_F(LevellingTest, EraseAfterAComputationGivesTheInputBackWithItsMarks)
{
    typePublishedLoop();
    ASSERT_TRUE(calc().empty());
    // Taken after the calculation: "erase" has to leave these two columns as they stand now.
    const QStringList typedPairs = columnTexts(pairs(), kDifference) + columnTexts(pairs(), kLength);
    // With a result held, the first "erase" takes away the computed heights, the residuals and the
    // output, and keeps what was typed.
    press(*window, "erase");
    EXPECT_FALSE(window->Λύθηκε());
    EXPECT_EQ(columnTexts(points(), kHeight), (QStringList{"437.596", "", "", ""}));
    // The "0" marks that the calculation wrote are emptied again; the benchmark's "1" stays.
    EXPECT_EQ(columnTexts(points(), kMark), (QStringList{"1", "", "", ""}));
    EXPECT_EQ(columnTexts(pairs(), kDifference) + columnTexts(pairs(), kLength), typedPairs);
    EXPECT_EQ(columnTexts(pairs(), kResidual), QStringList(6, QString()));
    EXPECT_TRUE(window->txtOutput(0)->toPlainText().isEmpty());

    // The benchmark is still one: "calc" computes the same again.
    EXPECT_TRUE(calc().empty());
    EXPECT_EQ(points().TextMatrix(2, kHeight), "448.1087");

    // Without a result, "erase" clears everything for the same N.
    press(*window, "erase");
    // The first press drops the result, and the second finds none and so clears the input.
    press(*window, "erase");
    // The texts run row by row, four to a vertex: code, height, mark and σ. The codes stay,
    // because they belong to the grid and not to the input.
    EXPECT_EQ(gridTexts(points()), (QStringList{"1", "", "", "", "2", "", "", "", "3", "", "", "", "4", "", "", ""}));
    EXPECT_EQ(columnTexts(pairs(), kDifference), QStringList(6, QString()));
    EXPECT_EQ(pairs().Rows(), 6);
}

// The report sheet on the embedded workbook.
class LevellingSheet : public ServicesExcelTest {
protected:
    void SetUp() override
    {
        // The workbook is set up before the window is shown, and TearDown goes the other way
        // round: the window is deleted while the workbook still exists.
        ExcelTest::SetUp();
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }
    LevellingWindow& open(const std::string& n)
    {
        messages::ScopedAssistant user(services.messages, Answers{n});
        window->AskForVertices();
        return *window;
    }
    void save()
    {
        // The confirmation is arranged before the click, because "save" opens its dialog inside
        // that call.
        confirmNextSheetDialog(window);
        window->Toolbar1_ButtonClick("save");
    }
    std::vector<messages::AssistantRequest> load(LevellingWindow& into)
    {
        messages::ScopedAssistant box(services.messages);
        // The target window is passed in, so a sheet saved from one window can be loaded into
        // another.
        confirmNextSheetDialog(&into);
        into.Toolbar1_ButtonClick("load");
        return box.requests();
    }

    QPointer<LevellingWindow> window = new LevellingWindow(services);
};

TEST_F(LevellingSheet, AComputedNetworkIsSavedAndLoadedBackWithItsPairLabels)
{
    tabulon& pairs = *open("4").Grid();
    tabulon& points = *window->GridRep();
    typeCell(points, 1, kHeight, "437.596");
    toggleCell(points, 1, kMark);
    const char* typed[][3] = {{"10.509", "36"}, {"15.881", "144"}, {"7.348", "9"},
                              {"5.360", "16"}, {"-3.167", "16"}, {"-8.523", "25"}};
    // Row r holds the r-th pair in label order, 1 2 up to 3 4, so this is the same network that
    // LevellingTest types.
    for (int r = 1; r <= 6; ++r) {
        typeCell(pairs, r, kDifference, typed[r - 1][0]);
        typeCell(pairs, r, kLength, typed[r - 1][1]);
    }
    {
        // The block ends the script before save() opens its dialog.
        messages::ScopedAssistant none(services.messages);
        window->Toolbar1_ButtonClick("calc");
    }
    save();
    EXPECT_EQ(active().name(), QStringLiteral("Χωροστ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση Χωροσταθμικού Δικτύου");
    EXPECT_EQ(text(3, 1), "Αριθμός Σημείων");
    EXPECT_EQ(text(3, 3), "4");
    EXPECT_EQ(text(4, 1), "Μετρήσεις");
    EXPECT_EQ(text(5, 2), "ΔH (m)");
    EXPECT_EQ(text(5, 4), "δΔΗ (cm)");
    EXPECT_EQ(text(4, 6), "Υψόμετρα");
    EXPECT_EQ(text(5, 8), "Αφετ.");
    // Pairs start in sheet row 6 with label, difference, length and residual in columns 1 to 4;
    // heights start in the same row from column 6. Pair 3 4 is therefore in row 11 and vertex 2 in
    // row 7.
    EXPECT_EQ(text(6, 1), " 1 2");
    EXPECT_EQ(text(6, 2), "10.509");
    EXPECT_EQ(text(11, 4), "0.2");
    EXPECT_EQ(text(7, 7), "448.1087");
    EXPECT_EQ(text(6, 8), "1");
    EXPECT_EQ(text(7, 8), "0");
    EXPECT_EQ(text(13, 1), "σ : 0.0007");

    // Into a fresh window that was opened for another N: labels matched, only the
    // benchmark marked, the results computed again by "calc".
    QPointer<LevellingWindow> other = new LevellingWindow(services);
    other->show();
    {
        // Opening for two vertices gives the window one pair row, so the load has to rebuild both
        // grids for the count in the sheet.
        messages::ScopedAssistant user(services.messages, Answers{std::string("2")});
        other->AskForVertices();
    }
    EXPECT_TRUE(load(*other).empty());
    EXPECT_EQ(other->N(), 4);
    EXPECT_EQ(columnTexts(*other->Grid(), kLabel), columnTexts(pairs, kLabel));
    // "5.360" must keep its last zero through the sheet, because the decimals of the input texts
    // decide how many the results show.
    EXPECT_EQ(columnTexts(*other->Grid(), kDifference),
              (QStringList{"10.509", "15.881", "7.348", "5.360", "-3.167", "-8.523"}));
    // The sheet holds "0" for the other vertices, but they come back empty, as in a network just
    // typed.
    EXPECT_EQ(columnTexts(*other->GridRep(), kMark), (QStringList{"1", "", "", ""}));
    // Computed heights are not taken as input; just the benchmark's height is loaded.
    EXPECT_EQ(columnTexts(*other->GridRep(), kHeight), (QStringList{"437.596", "", "", ""}));
    EXPECT_FALSE(other->Λύθηκε());
    {
        messages::ScopedAssistant none(services.messages);
        other->Toolbar1_ButtonClick("calc");
        EXPECT_TRUE(none.requests().empty());
    }
    // The same height as before the round trip, so everything the calculation needs has come
    // through the sheet.
    EXPECT_EQ(other->GridRep()->TextMatrix(3, kHeight), "453.4685");
    delete other.data();
}

TEST_F(LevellingSheet, ASheetWithABadCountIsRefusedBeforeAnythingIsErased)
{
    tabulon& pairs = *open("3").Grid();
    typeCell(pairs, 1, kDifference, "1.5");
    // A count above the limit, a word and an empty cell: each is refused with the message that
    // names 256.
    for (const auto& count : {workbook::CellValue(300.0), workbook::CellValue(QStringLiteral("τρία")),
                              workbook::CellValue()}) {
        // Each round starts from a new sheet that holds nothing but the count.
        useSheets({"Χωροστ. 1"});
        ASSERT_TRUE(services.excel().EXCEL_Connect());
        active().setValue(3, 3, count);
        const auto asked = load(*window);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].AssistantType, 5);
        EXPECT_NE(asked[0].strLabels.find("256"), std::string::npos);
        // The old count and the typed difference are still there, so the count was checked before
        // the grids were rebuilt.
        EXPECT_EQ(window->N(), 3);
        EXPECT_EQ(pairs.TextMatrix(1, kDifference), "1.5");
    }
}

TEST_F(LevellingSheet, HeightRowsBeyondTheCountAreIgnored)
{
    useSheets({"Χωροστ. 1"});
    ASSERT_TRUE(services.excel().EXCEL_Connect());
    // The count says two vertices, while rows 6 to 9 below hold four heights, 60, 70, 80 and 90;
    // the last two must not be read.
    active().setValue(3, 3, 2.0);
    active().setValue(6, 1, QStringLiteral(" 1 2"));
    active().setValue(6, 2, 0.25);
    for (int i = 6; i <= 9; ++i) {
        active().setValue(i, 6, double(i - 5));
        active().setValue(i, 7, 10.0 * i);
        active().setValue(i, 8, 1.0);
    }
    // The window starts larger than the sheet, so the load has to shrink the grids from five
    // vertices to two.
    open("5");
    EXPECT_TRUE(load(*window).empty());
    EXPECT_EQ(window->GridRep()->Rows(), 2);
    EXPECT_EQ(columnTexts(*window->GridRep(), kHeight), (QStringList{"60", "70"}));
    EXPECT_EQ(window->Grid()->TextMatrix(1, kDifference), "0.25");
}

}  // namespace
