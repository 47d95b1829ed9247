#include "surveying/polygon_areas_window.h"
#include "workbench/tests/test_window_services.h"

#include "controls/common/twips.h"
#include "core/messages.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "grid/tabulon.h"
#include "workbench/tests/grid_window_test_support.h"
#include "workbench/grid_helpers.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>

namespace {

using Rows = std::vector<std::array<const char*, 3>>;

// The window and typing into its grid as the user does: a cell is chosen, its text
// typed and Enter pressed; the grid adds the next input row itself.
class AreasWindowTest {
protected:
    // The window on the services of the fixture, made before this part of it.
    explicit AreasWindowTest(TestWindowServices& services) : window(new PolygonAreasWindow(services))
    {
        window->show();
        QApplication::setActiveWindow(window);
        exposed = QTest::qWaitForWindowExposed(window);
    }
    ~AreasWindowTest() { delete window.data(); }
    AreasWindowTest(const AreasWindowTest&) = delete;
    AreasWindowTest& operator=(const AreasWindowTest&) = delete;

    tabulon& grid() const { return *window->Grid(); }
    QLineEdit* editor() const { return grid().findChild<QLineEdit*>(QStringLiteral("txtEdit")); }

    void typeCell(int row, int col, const char* text)
    {
        grid().setRow(row);
        grid().setCol(col);
        grid().setFocus();
        for (const char* c = text; *c; ++c) {
            QWidget* target = editor()->isVisible() ? static_cast<QWidget*>(editor()) : &grid();
            QTest::keyClick(target, *c);
        }
        if (editor()->isVisible())
            QTest::keyClick(editor(), Qt::Key_Return);
    }
    // Erases the window and types the rows from row 1.
    void typeRows(const Rows& rows)
    {
        press(*window, "erase");
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                typeCell(static_cast<int>(r) + 1, c + 1, rows[r][static_cast<std::size_t>(c)]);
    }
    QString area() const { return window->txtOutput(0)->toPlainText(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }

    QPointer<PolygonAreasWindow> window;
    bool exposed = false;
};

class PolygonAreas : public ServicesFirst, public ::testing::Test, public AreasWindowTest {
protected:
    PolygonAreas() : AreasWindowTest(services) {}
    void SetUp() override { ASSERT_TRUE(exposed); }
};

TEST_F(PolygonAreas, AreaFromRectangularCoordinatesInEitherOrder)
{
    struct Case {
        Rows rows;
        const char* area;
    };
    const Case cases[] = {
        // ½·10.5·4.25 = 22.3125: a tie at three decimals goes to the even neighbour.
        {{{"1", "0", "0"}, {"2", "10.5", "0"}, {"3", "0", "4.25"}}, "22.312"},
        {{{"3", "0", "4.25"}, {"2", "10.5", "0"}, {"1", "0", "0"}}, "22.312"},
        {{{"A", "1000.12", "2000.5"}, {"B", "1050.3", "2010.25"}, {"C", "1040", "2060.75"}, {"D", "995.5", "2040"}},
         "2244.065"},
        {{{"D", "995.5", "2040"}, {"C", "1040", "2060.75"}, {"B", "1050.3", "2010.25"}, {"A", "1000.12", "2000.5"}},
         "2244.065"},
        // A 3 × 4 rectangle with whole coordinates: no decimals but the added one.
        {{{"", "0", "0"}, {"", "3", "0"}, {"", "3", "4"}, {"", "0", "4"}}, "12"},
    };
    for (const Case& c : cases) {
        typeRows(c.rows);
        ASSERT_EQ(grid().Rows(), static_cast<int>(c.rows.size()) + 1) << "the empty input row waits below";
        press(*window, "calc");
        EXPECT_EQ(area(), c.area) << c.rows[0][1];
        EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), PolygonAreasWindow::Rectangular);
    }
    EXPECT_EQ(window->Δεκαδικά_Εμβαδού(), 1);
}

TEST_F(PolygonAreas, AreaFromPolarCoordinatesWithTheDecimalsOfTheDirections)
{
    press(*window, "polar");
    struct Case {
        Rows rows;
        const char* area;
        int decimals;
    };
    const Case cases[] = {
        // A square whose diagonals are 20: 4 · ½ · 10 · 10.
        {{{"1", "10", "0"}, {"2", "10", "100"}, {"3", "10", "200"}, {"4", "10", "300"}}, "200", 1},
        {{{"1", "10", "0"}, {"2", "10", "100"}, {"3", "10", "200"}}, "100", 1},
        // ½(12.34·15.1·sin 120.5g + 15.1·9.8·sin 139.75g − 9.8·12.34·sin 260.25g) = 197.46494
        {{{"1", "12.34", "0"}, {"2", "15.1", "120.5"}, {"3", "9.8", "260.25"}}, "197.465", 3},
        // 10.25² = 105.0625: the distances' decimals do not count.
        {{{"1", "10.25", "0"}, {"2", "10.25", "100"}, {"3", "10.25", "200"}}, "105.1", 1},
    };
    for (const Case& c : cases) {
        typeRows(c.rows);
        press(*window, "calc");
        EXPECT_EQ(area(), c.area) << c.rows[0][1];
        EXPECT_EQ(window->Δεκαδικά_Εμβαδού(), c.decimals) << c.rows[0][1];
        EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), PolygonAreasWindow::Polar);
    }
}

TEST_F(PolygonAreas, BadInputIsSaidAndTheShownAreaStays)
{
    typeRows({{"1", "0", "0"}, {"2", "10.5", "0"}, {"3", "0", "4.25"}});
    press(*window, "calc");
    ASSERT_EQ(area(), "22.312");

    struct Case {
        Rows rows;
        bool polar;
        std::string labels;
    };
    const std::string notAPolygon = "Τα σημεία που δώσατε δεν ορίζουν πολύγωνο !|Παρακαλώ, δώστε τουλάχιστον 3 σημεία";
    const Case cases[] = {
        {{}, false, notAPolygon},
        {{{"1", "0", "0"}, {"2", "1", "1"}}, false, notAPolygon},
        {{{"1", "0", "0"}, {"P5", "", "1"}, {"3", "1", "0"}}, false,
         "Το σημείο P5 δεν είναι έγκυρο !|Συμπλωρώστε στην 2η στήλη το Χ και στην 3η το Υ (υποδιαστολή είναι η "
         "τελεία)."},
        // Only the first bad row is named; a row without a code by its number.
        {{{"1", "0", "0"}, {"", "1", "-"}, {"P7", "", ""}}, false, "Το σημείο στη γραμμή 2 δεν είναι έγκυρο !|"},
        {{{"1", "10", "0"}, {"S2", "10", "1.2.3"}, {"3", "10", "200"}}, true,
         "Οι πολικές συντεταγμένες του σημείου S2 δεν είναι σωστές !|"},
        // A code that would split the message's labels is shown as typed.
        {{{"1", "0", "0"}, {"A|B", "", "1"}, {"3", "1", "0"}}, false, "Το σημείο A¦B δεν είναι έγκυρο !|"},
    };
    for (const Case& c : cases) {
        typeRows(c.rows);
        press(*window, c.polar ? "polar" : "ortho");
        messages::ScopedAssistant box(services.messages);
        press(*window, "calc");
        ASSERT_EQ(box.requests().size(), 1u) << c.labels;
        EXPECT_EQ(box.requests()[0].AssistantType, 6);
        EXPECT_EQ(box.requests()[0].strButtons, "&Ok");
        EXPECT_EQ(box.requests()[0].strLabels.substr(0, c.labels.size()), c.labels);
        // The typed rows were erased, not the shown area's record.
        EXPECT_EQ(window->Δεκαδικά_Εμβαδού(), 3) << c.labels;
    }
}

TEST_F(PolygonAreas, KindChangesCaptionAndHeadersOnly)
{
    typeRows({{"1", "10", "0"}, {"2", "10", "100"}, {"3", "20", "50"}});
    press(*window, "calc");
    EXPECT_EQ(area(), "500");  // ½ · 100 · 10
    EXPECT_EQ(window->windowTitle(), "Εμβαδό - Ορθογώνιες Συντεταγμένες");

    press(*window, "polar");
    EXPECT_EQ(window->windowTitle(), "Εμβαδό - Πολικές Συντεταγμένες");
    EXPECT_EQ(cell(0, 1), "Κωδ.");
    EXPECT_EQ(cell(0, 2), "S");
    EXPECT_EQ(cell(0, 3), "θ");
    EXPECT_EQ(cell(2, 3), "100");
    EXPECT_TRUE(area().isEmpty()) << "the area of the numbers read as X and Y is dropped";
    EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), 0);
    press(*window, "calc");
    // ½ |10·10·sin 100g + 10·20·sin(−50g) + 20·10·sin(−50g)| = 100·√2 − 50
    EXPECT_EQ(area(), "91.4") << "the same numbers read as polar coordinates";

    press(*window, "ortho");
    EXPECT_EQ(cell(0, 2), "X");
    EXPECT_EQ(cell(0, 3), "Y");
    EXPECT_EQ(window->Είδος_Συντεταγμένων(), PolygonAreasWindow::Rectangular);

    // "erase" keeps the kind and the headers.
    press(*window, "polar");
    press(*window, "erase");
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(grid().Cols(), 3);
    EXPECT_TRUE(cell(1, 2).isEmpty());
    EXPECT_TRUE(area().isEmpty());
    EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), 0);
    EXPECT_EQ(cell(0, 3), "θ");
    EXPECT_EQ(window->Είδος_Συντεταγμένων(), PolygonAreasWindow::Polar);

    // Keys of other windows do nothing.
    window->Toolbar1_ButtonClick("refresh");
    EXPECT_EQ(window->Είδος_Συντεταγμένων(), PolygonAreasWindow::Polar);
}

TEST_F(PolygonAreas, RightButtonHandsTheClickedRowAndTheChosenItemToTheGridCommand)
{
    typeRows({{"1", "0", "0"}, {"2", "10.5", "0"}, {"3", "0", "4.25"}});
    int shown = 0;
    services.gridMenu = [&](const QPoint&) {
        ++shown;
        return 1;  // "&Εισαγωγή Γραμμής"
    };
    const QPoint onRow2 = cellCentre(grid(), 2, 2);
    QTest::mousePress(grid().viewport(), Qt::RightButton, {}, onRow2);
    QTest::mouseRelease(grid().viewport(), Qt::RightButton, {}, onRow2);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(grid().Rows(), 5);
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_TRUE(cell(2, 1).isEmpty()) << "inserted at the clicked row";
    EXPECT_EQ(cell(3, 1), "2");
    EXPECT_EQ(cell(4, 1), "3");

    // The left button offers no menu.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, onRow2);
    EXPECT_EQ(shown, 1);
}

TEST_F(PolygonAreas, SizedByTheUserNoSmallerThanItsLeast)
{
    window->resize(2000, 2000);
    EXPECT_GE(window->width(), twips::toPixels(4380));
    EXPECT_GE(window->height(), twips::toPixels(3580));
    window->resize(900, 700);
    QCoreApplication::processEvents();
    const QWidget* frame = window->findChild<QWidget*>("Frame1");
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->geometry().bottom(), window->height());
    EXPECT_LT(grid().geometry().bottom(), frame->y());
    EXPECT_EQ(grid().x() * 2 + grid().width(), window->width());
    EXPECT_TRUE(frame->geometry().contains(window->txtOutput(0)->geometry().translated(frame->pos())));
}

// Report sheets on the embedded workbook, the sheet dialogs answered as the user does.
class PolygonAreaReports : public ReportSheetTest, public AreasWindowTest {
protected:
    PolygonAreaReports() : AreasWindowTest(services) {}

    // Presses the key and answers its sheet dialog with Ok (or Cancel).
    void pressAnswering(const QString& key, bool ok = true, const QString& description = {})
    {
        answerNextSheetDialog(window, ok, description);
        press(*window, key);
    }
};

TEST_F(PolygonAreaReports, SavedSheetHoldsHeaderPointsAndAreaAndLoadsBack)
{
    typeRows({{"1", "0", "0"}, {"2", "10.5", "0"}, {"3", "0", "4.25"}});
    press(*window, "calc");
    pressAnswering("save", true, "Οικόπεδο 12");
    EXPECT_EQ(active().name(), QStringLiteral("Εμβαδό 1"));
    EXPECT_EQ(text(1, 1), "Εμβαδό Πολυγώνου");
    EXPECT_EQ(text(2, 1), "Περιγραφή :");
    EXPECT_EQ(text(2, 2), "Οικόπεδο 12");
    EXPECT_EQ(text(3, 1), "Κωδ.");
    EXPECT_EQ(text(3, 2), "X");
    EXPECT_EQ(text(3, 3), "Y");
    EXPECT_EQ(text(4, 1), "1");
    EXPECT_EQ(text(5, 2), "10.5");
    EXPECT_EQ(text(6, 3), "4.25");
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(text(7, c), "") << "the grid's empty input row";
    EXPECT_EQ(text(8, 1), "E");
    EXPECT_EQ(text(9, 1), "22.312");
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "return"}));

    // Loaded into a window in polar mode: the numbers come under "S" and "θ", and no
    // area is shown until "calc".
    press(*window, "polar");
    typeRows({{"9", "9", "9"}});
    pressAnswering("load");
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(cell(2, 2), "10.5");
    EXPECT_EQ(cell(3, 3), "4.25");
    EXPECT_TRUE(cell(4, 1).isEmpty() && cell(4, 2).isEmpty() && cell(4, 3).isEmpty());
    EXPECT_EQ(cell(0, 2), "S");
    EXPECT_EQ(cell(0, 3), "θ");
    EXPECT_TRUE(area().isEmpty());
    EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), 0);
    EXPECT_EQ(window->Είδος_Συντεταγμένων(), PolygonAreasWindow::Polar);
}

TEST_F(PolygonAreaReports, AnEditOfThePointsDropsTheAreaAndNoneIsSaved)
{
    typeRows({{"1", "0", "0"}, {"2", "10.5", "0"}, {"3", "0", "4.25"}});
    press(*window, "calc");
    ASSERT_EQ(area(), "22.312");
    // A code names a point and leaves the area as it is.
    typeCell(1, 1, "7");
    EXPECT_EQ(area(), "22.312");

    // Row 2 deleted through the grid menu: two points are left, and no area.
    {
        services.gridMenu = [](const QPoint&) { return 2; };  // "&Διαγραφή Γραμμής"
        const QPoint onRow2 = cellCentre(grid(), 2, 2);
        QTest::mousePress(grid().viewport(), Qt::RightButton, {}, onRow2);
        QTest::mouseRelease(grid().viewport(), Qt::RightButton, {}, onRow2);
    }
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_TRUE(area().isEmpty());
    EXPECT_EQ(window->Υπολογισμένο_Εμβαδό(), 0);
    pressAnswering("save");
    EXPECT_EQ(text(5, 3), "4.25");
    EXPECT_EQ(text(7, 1), "") << "no area beside the points left";
    EXPECT_EQ(text(8, 1), "");

    // A third point again, and a changed coordinate drops the new area too.
    typeCell(3, 1, "4");
    typeCell(3, 2, "3");
    typeCell(3, 3, "3");
    press(*window, "calc");
    ASSERT_EQ(area(), "6.375");  // ½ · 4.25 · 3
    typeCell(3, 3, "8");
    EXPECT_TRUE(area().isEmpty());
}

TEST_F(PolygonAreaReports, WithoutAnAreaTheSheetEndsAtTheGridAndACancelChangesNothing)
{
    press(*window, "polar");
    typeRows({{"1", "10", "0"}, {"2", "10", "100"}, {"3", "10", "200"}});
    pressAnswering("save");
    EXPECT_EQ(text(3, 2), "S");
    EXPECT_EQ(text(3, 3), "θ");
    EXPECT_EQ(text(6, 3), "200");
    EXPECT_EQ(text(8, 1), "") << "no area, no result block";
    EXPECT_EQ(text(9, 1), "");

    mainWindow.clear();
    pressAnswering("load", false);
    EXPECT_EQ(grid().Rows(), 4) << "a cancelled load leaves the grid";
    EXPECT_EQ(cell(2, 3), "100");
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
}

}  // namespace
