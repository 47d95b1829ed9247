// The multiple intersection window driven as a surveyor uses it: points typed into
// the point table, the angle table following their codes, angles typed, the toolbar
// pressed; its messages, the bound on the iteration and its report sheet.

#include "networks/multiple_intersection_window.h"
#include "workbench/tests/test_window_services.h"

#include "controls/splitter/splitter.h"
#include "core/messages.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "point_adjustment_support.h"
#include "workbench/grid_helpers.h"
#include "testing/scripted_messages.h"

#include <QPointer>

namespace {

using mthΣυνορθώσεις::FitSteps;
using mthΣυνορθώσεις::ScopedFitSteps;

// CellBackColor takes the column before the row, the reverse of TextMatrix, so the check after
// loading asks for (3, 6): the residual column at the sixth angle.
constexpr qint32 kIntersectionShade = 0x00E0E0E0;

const std::vector<QStringList> kPoints{
    {"Τ1", "476420.310", "4204520.872"},
    {"Τ2", "476395.604", "4204905.117"},
    {"Τ3", "476810.295", "4204980.663"},
};
const QStringList kIntersectionAngles{"5.4937", "43.3758", "55.0891", "52.2965", "38.5807", "5.166"};
const QString kIntersectionCoordinates = QStringLiteral("x= 476589.996\ny= 4204760.0022");

// The code column of the angle table is filled by the window and refuses edits, so the first cell
// stays empty and the angle lands in column 2.
std::vector<QStringList> angleRows(const QStringList& angles)
{
    std::vector<QStringList> rows;
    for (const QString& angle : angles)
        rows.push_back({QString(), angle});
    return rows;
}

// The coordinates are fillers that put every point at (1, 1). They serve where only the codes
// matter; a table made this way gives the calculation no geometry to work with.
std::vector<QStringList> codesOnly(const QStringList& codes)
{
    std::vector<QStringList> rows;
    for (const QString& code : codes)
        rows.push_back({code, "1", "1"});
    return rows;
}

// The members are built in the order they are declared: the services come first because both the
// message recorder and the window are constructed from them. The window is deleted in TearDown,
// while the services still exist.
class MultipleIntersection : public ::testing::Test {
protected:
    TestWindowServices services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The QPointer turns null if the window has already been destroyed, and deleting null does
    // nothing, so a window that goes away during a test is not deleted twice.
    void TearDown() override { delete window.data(); }

    tabulon& points() const { return *window->Grid(0); }
    tabulon& angles() const { return *window->Grid(1); }
    QString coordinates() const { return window->txtOutput(0)->toPlainText(); }

    // Types the points, then the angles into the table their codes made.
    void typeTables(const std::vector<QStringList>& pointRows, const QStringList& angleTexts)
    {
        // The points must go first: the angle table has no rows to type into until the codes of at
        // least three points have made them.
        typeRows(points(), pointRows);
        typeRows(angles(), angleRows(angleTexts));
    }

    // Chooses the item of the grid menu on a row of the point table.
    void gridMenu(int row, int item)
    {
        // The answer has to be in place before the button goes down, since the menu is asked for
        // during the mouse events. It stays installed afterwards, so a later right click gets the
        // same item until another answer is set. Item 1 inserts a row before the clicked one, item
        // 2 deletes the clicked row.
        services.gridMenu = [item](const QPoint&) { return item; };
        const QPoint at = cellCentre(points(), row, 1);
        QTest::mousePress(points().viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(points().viewport(), Qt::RightButton, {}, at);
    }

    messages::ScopedAssistant box{services.messages};
    QPointer<MultipleIntersectionWindow> window = new MultipleIntersectionWindow(services);
};

TEST_F(MultipleIntersection, OpensWithAnEmptyPointTableAndADisabledAngleTable)
{
    EXPECT_EQ(window->objectName(), "frmΣυνορθώσειςΕμπροσθ");
    EXPECT_EQ(points().objectName(), "Grid(0)");
    EXPECT_EQ(angles().objectName(), "Grid(1)");
    EXPECT_EQ(window->Splitter1()->Label1_Caption(), "Σημεία");
    EXPECT_EQ(window->Splitter1()->Label2_Caption(), "Γωνίες");
    // The single empty row is the input row. Once points are typed it stays below the last of
    // them, so column texts of this table end with an empty entry.
    EXPECT_EQ(columnTexts(points(), 1), QStringList({""}));
    EXPECT_EQ(angles().Rows(), 0);
    EXPECT_FALSE(angles().isEnabled());
    EXPECT_EQ(QStringList({angles().TextMatrix(0, 1), angles().TextMatrix(0, 2), angles().TextMatrix(0, 3)}),
              QStringList({"Κωδ.", "ω (grad)", "v (c)"}));
    // Codes and residuals are written by the window, the observed angles alone by the user.
    EXPECT_FALSE(angles().ColAllowEdit(1));
    EXPECT_TRUE(angles().ColAllowEdit(2));
    EXPECT_FALSE(angles().ColAllowEdit(3));
}

TEST_F(MultipleIntersection, ShowsThePointAndTheResidualOfEveryAngle)
{
    typeTables(kPoints, kIntersectionAngles);
    // The rows go round the points in table order, two at each: from the previous point to M, then
    // from M to the next. The order wraps, so Τ1 has Τ3 as its previous point and Τ3 has Τ1 as its
    // next.
    EXPECT_EQ(columnTexts(angles(), 1),
              QStringList({"Τ3 Τ1 M", "M Τ1 Τ2", "Τ1 Τ2 M", "M Τ2 Τ3", "Τ2 Τ3 M", "M Τ3 Τ1"}));
    press(*window, "calc");
    EXPECT_TRUE(box.requests().empty());
    EXPECT_EQ(coordinates(), kIntersectionCoordinates);
    EXPECT_EQ(window->txtOutput(1)->toPlainText().count(QLatin1Char('\n')), 2);
    // Hundredths of a grad. They add up to -0.18, which cancels the 0.0018 grad by which the typed
    // angles exceed the 200 of a triangle.
    EXPECT_EQ(columnTexts(angles(), 3), QStringList({"0.02", "0.01", "-0.07", "-0.08", "-0.02", "-0.04"}));
    EXPECT_EQ(columnTexts(angles(), 2), kIntersectionAngles);

    RecordedResultMenus menus(services);
    clickOn(window->lblOutPut(0), Qt::RightButton);
    ASSERT_EQ(menus.offers.size(), 1u);
    const auto* point = std::get_if<PopUpPointData>(&menus.offers[0].value);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->X, 476589.996, 0.0005);
    EXPECT_EQ(point->Decimals, 4);
}

TEST_F(MultipleIntersection, PublishedStationsGiveThePublishedPoint)
{
    // Four points need eight angles. Their pairs close a quadrilateral: 150.1215 + 111.2308 +
    // 30.4274 + 108.2204 = 400.0001 grads. The result is read from Result_Point, so the comparison
    // does not depend on how the box rounds.
    typeTables({{"11", "91515.440", "2815.220"},
                {"12", "90661.580", "1475.280"},
                {"13", "84862.540", "3865.360"},
                {"14", "91164.160", "4415.080"}},
               {"62.2661", "87.8554", "66.6628", "44.568", "21.1289", "9.2985", "24.8213", "83.3991"});
    press(*window, "calc");
    EXPECT_TRUE(box.requests().empty());
    EXPECT_NEAR(window->Result_Point().X, 89562.497, 0.001);
    EXPECT_NEAR(window->Result_Point().Y, 3587.525, 0.001);
}

TEST_F(MultipleIntersection, AngleTableFollowsTheCodesAndKeepsEachAngleWithItsStations)
{
    typeRows(points(), codesOnly({"A", "B"}));
    EXPECT_EQ(angles().Rows(), 0) << "two points make no angle table";
    typeRows(points(), codesOnly({"A", "B", "C"}));
    EXPECT_TRUE(angles().isEnabled());
    EXPECT_EQ(columnTexts(angles(), 1), QStringList({"C A M", "M A B", "A B M", "M B C", "B C M", "M C A"}));
    typeRows(angles(), angleRows({"1", "2", "3", "4", "5", "6"}));

    // A rename keeps the angles where they are.
    typeCell(points(), 2, 1, "D");
    EXPECT_EQ(columnTexts(angles(), 1), QStringList({"C A M", "M A D", "A D M", "M D C", "D C M", "M C A"}));
    EXPECT_EQ(columnTexts(angles(), 2), QStringList({"1", "2", "3", "4", "5", "6"}));

    // A fourth point: the angles of A and C towards their new neighbour E keep the
    // values typed for C and A until they are retyped; the new ones start empty.
    const QStringList withE{"E A M", "M A D", "A D M", "M D C", "D C M", "M C E", "C E M", "M E A"};
    // Row 4 is the empty input row, so typing a code there appends a point. The first angle at A
    // and the second at C change their far end from each other to E but keep 1 and 6.
    typeCell(points(), 4, 1, "E");
    EXPECT_EQ(columnTexts(angles(), 1), withE);
    EXPECT_EQ(columnTexts(angles(), 2), QStringList({"1", "2", "3", "4", "5", "6", "", ""}));
    // Deleting it again brings every angle back under its own code.
    gridMenu(4, 2);  // "&Διαγραφή Γραμμής" on E
    EXPECT_EQ(columnTexts(angles(), 1), QStringList({"C A M", "M A D", "A D M", "M D C", "D C M", "M C A"}));
    EXPECT_EQ(columnTexts(angles(), 2), QStringList({"1", "2", "3", "4", "5", "6"}));
    typeCell(points(), 4, 1, "E");
    EXPECT_EQ(columnTexts(angles(), 1), withE);
    typeRows(angles(), angleRows({"11", "2", "3", "4", "5", "16", "17", "18"}));

    // A point deleted through the grid menu takes its own angles along; its
    // neighbours' angles towards it stay at their stations, towards the new neighbour.
    gridMenu(2, 2);  // "&Διαγραφή Γραμμής" on D
    // D was the station of the third and fourth angles, so 3 and 4 disappear with it. The angles 2
    // at A and 5 at C now run towards each other instead of towards D.
    EXPECT_EQ(columnTexts(points(), 1), QStringList({"A", "C", "E", ""}));
    EXPECT_EQ(columnTexts(angles(), 1), QStringList({"E A M", "M A C", "A C M", "M C E", "C E M", "M E A"}));
    EXPECT_EQ(columnTexts(angles(), 2), QStringList({"11", "2", "5", "16", "17", "18"}));

    // One inserted: a point without a code yet; no angle moves to another station.
    gridMenu(1, 1);  // "&Εισαγωγή Γραμμής" before A
    // The missing code is an empty string between blanks, which is why "E  M" has two blanks and "
    // A M" starts with one. The new point's two empty angles come first because it is now row 1.
    EXPECT_EQ(columnTexts(angles(), 1),
              QStringList({"E  M", "M  A", " A M", "M A C", "A C M", "M C E", "C E M", "M E "}));
    EXPECT_EQ(columnTexts(angles(), 2), QStringList({"", "", "11", "2", "5", "16", "17", "18"}));

    // With fewer than three points the angle table stays as it was.
    gridMenu(1, 2);
    // The first deletion removes the row without a code and leaves A, C and E. The snapshot is
    // taken there, before deleting A leaves two points, so the angle table still shows A's angles
    // afterwards.
    const QStringList before = gridTexts(angles());
    gridMenu(1, 2);
    EXPECT_EQ(columnTexts(points(), 1), QStringList({"C", "E", ""}));
    EXPECT_EQ(gridTexts(angles()), before);
}

TEST_F(MultipleIntersection, RightButtonOnTheAngleTableOpensNoMenu)
{
    typeTables(kPoints, kIntersectionAngles);
    int menus = 0;
    // The hook would answer with a choice if a menu did open, so the row count below also shows
    // that no command was carried out on the table.
    services.gridMenu = [&](const QPoint&) {
        ++menus;
        return 3;
    };
    QTest::mousePress(angles().viewport(), Qt::RightButton, {}, QPoint(10, 30));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(angles().Rows(), 6);
}

TEST_F(MultipleIntersection, RefusesTheTablesWithTheMessagesInOrderAndKeepsThem)
{
    struct Case {
        std::string what;
        std::function<void()> setUp;
        std::vector<std::pair<std::string, int>> messages;
    };
    const std::string codeMessage =
        "Παρακαλώ συμπληρώστε τους κωδικούς των σημείων (γραμμή : 2|ώστε να οριστούν (αυτόματα) οι κωδικοί των "
        "γωνιών.";
    const std::string invalidFirst =
        "Το σημείο Τ1 δεν είναι έγκυρο.|Παρακαλώ δώστε x στη 2η στήλη και y στην 3η. Χρησιμοποιείστε ως "
        "υποδιαστολή την τελεία. Αν θέλετε να εισάγεται σημεία με τους από το Excel ή το AutoCAD κάντε δεξί κλικ "
        "στον πίνακα.";
    const Case cases[] = {
        {"no code", [this] { points().setTextMatrix(2, 1, ""); }, {{codeMessage, 7}}},
        {"no code after an invalid point",
         [this] {
             // An invalid point is reported without ending the checks, so the missing code in row
             // 2 still gets its message and two are expected, in that order.
             points().setTextMatrix(1, 2, "");
             points().setTextMatrix(2, 1, "");
         },
         {{invalidFirst, 5}, {codeMessage, 7}}},
        {"two points", [this] { gridMenu(3, 2); },
         {{"Χρειάζονται τουλάχιστον 3 σημεία για να γίνει συνόρθωση.", 6}}},
        {"empty angle", [this] { angles().setTextMatrix(3, 2, ""); },
         {{"Παρακαλώ συμπληρώστε όλες τις γωνίες.|Γωνία Τ1 Τ2 M .", 6}}},
        {"not wholly a number", [this] { angles().setTextMatrix(4, 2, "52.29.65"); },
         {{"Παρακαλώ συμπληρώστε όλες τις γωνίες.|Γωνία M Τ2 Τ3 .", 6}}},
        {"zero angle", [this] { typeCell(angles(), 5, 2, "0.000"); },
         {{"Δεν επιτρέπονται μηδενικές γωνίες", 6}}},
        {"the first two points in line with M",
         [this] {
             // These are the angles M Τ1 Τ2 and Τ1 Τ2 M. At 100 grads each they add up to 200, so
             // the rays from Τ1 and Τ2 are parallel and have no intersection to start from. The
             // usual values add up to 98.4649 and leave 101.5351 at M.
             angles().setTextMatrix(2, 2, "100");
             angles().setTextMatrix(3, 2, "100");
         },
         {{"ΠΡΟΣΟΧΗ !|Υπάρχει αλληλοσκόπευση μεταξύ των δυο πρώτων σημείων.", 6}}},
    };
    for (const Case& c : cases) {
        press(*window, "erase");
        typeTables(kPoints, kIntersectionAngles);
        c.setUp();
        // The snapshots follow setUp because it alters the tables itself; what must stay unchanged
        // is the faulty table the user would see.
        const QStringList pointCells = gridTexts(points());
        const QStringList angleCells = gridTexts(angles());
        messages::ScopedAssistant user(services.messages);
        press(*window, "calc");
        EXPECT_EQ(shown(user), c.messages) << c.what;
        EXPECT_EQ(gridTexts(points()), pointCells) << c.what;
        EXPECT_EQ(gridTexts(angles()), angleCells) << c.what;
        EXPECT_FALSE(window->Λύθηκε()) << c.what;
    }
}

TEST_F(MultipleIntersection, StepThatNeverSettlesStopsAtTheBoundKeepingTheEarlierResult)
{
    typeTables(kPoints, kIntersectionAngles);
    press(*window, "calc");
    int calls = 0;
    // The counter is declared before the replaced step because the step writes to it through a
    // pointer. The calculation made beforehand gives the failed one an earlier result to preserve.
    ScopedFitSteps steps(window->Repeated_Steps(),
                         [&](FitSteps& s) { s.intersectionByAngles = RestlessStep{&calls}; });
    messages::ScopedAssistant user(services.messages);
    press(*window, "calc");
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(shown(user),
              (std::vector<std::pair<std::string, int>>{
                  {"Το πρόβλημα δεν λύνεται !|Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία.", 6}}));
    EXPECT_EQ(coordinates(), kIntersectionCoordinates);
    EXPECT_EQ(angles().TextMatrix(1, 3), "0.02");
}

TEST_F(MultipleIntersection, EraseEmptiesBothTablesAndTheResult)
{
    typeTables(kPoints, kIntersectionAngles);
    press(*window, "calc");
    press(*window, "erase");
    EXPECT_EQ(points().Rows(), 1);
    EXPECT_EQ(angles().Rows(), 0);
    EXPECT_FALSE(angles().isEnabled());
    EXPECT_TRUE(coordinates().isEmpty());
    EXPECT_FALSE(window->Λύθηκε());
    EXPECT_EQ(captionLook(window->lblOutPut(0)), Look::Plain);
}

using MultipleIntersectionSheets = WindowSheets<MultipleIntersectionWindow>;

TEST_F(MultipleIntersectionSheets, BothTablesAndTheResultAreKeptAndTheResidualsComeBack)
{
    typeRows(*window.Grid(0), kPoints);
    typeRows(*window.Grid(1), angleRows(kIntersectionAngles));
    press(window, "calc");
    ASSERT_TRUE(window.Λύθηκε());
    const QStringList pointCells = gridTexts(*window.Grid(0));
    const QStringList angleCells = gridTexts(*window.Grid(1));
    // Taken before the erase further down, which empties the boxes.
    const QStringList stats = window.txtOutput(1)->toPlainText().split('\n');

    save();
    EXPECT_EQ(active().name(), QStringLiteral("Γωνιακή.Εμπροσθ. 1"));
    EXPECT_EQ(text(1, 1), "Συνόρθωση πολλαπλής Εμπροσθοτομίας (με γωνίες)");
    EXPECT_EQ(text(3, 5), "Κωδ.Γων.");
    EXPECT_EQ(text(3, 6), "Γωνία");
    EXPECT_EQ(text(3, 7), "Εκτ.Σφαλμ.");
    EXPECT_EQ(text(6, 1), "Τ3");
    // The angles have their own columns beside the points, both starting in row 4: the third point
    // is in row 6 and the sixth angle in row 9. The result block follows the longer table, with
    // its heading in row 12.
    EXPECT_EQ(text(9, 5), "M Τ3 Τ1");
    EXPECT_EQ(text(9, 6), "5.166");
    EXPECT_EQ(text(9, 7), "-0.04");
    EXPECT_EQ(text(12, 2), "X");
    EXPECT_EQ(text(13, 1), "M");
    EXPECT_EQ(QString::fromStdString(text(14, 1)), stats[0]);
    EXPECT_EQ(QString::fromStdString(text(16, 1)), stats[2]);

    press(window, "erase");
    load();
    EXPECT_EQ(gridTexts(*window.Grid(0)), pointCells);
    // The residuals are part of this comparison: they return as cell texts although the window
    // holds no result after loading.
    EXPECT_EQ(gridTexts(*window.Grid(1)), angleCells);
    EXPECT_TRUE(window.Grid(1)->isEnabled());
    EXPECT_EQ(window.Grid(1)->CellBackColor(3, 6), kIntersectionShade);
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
}

}  // namespace
