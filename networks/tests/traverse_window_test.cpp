// frmΌδευση driven as a surveyor does: the stations asked, the known points, angles
// and sides typed, "calc", the codes kept in step, the points menu, and the report
// sheet on the embedded workbook.

#include "networks/traverse_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "workbench/tests/services_excel_test.h"
#include "network_window_support.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Drives a traverse window through its real widgets and checks the grids, the labels and the
// recorded messages. Text goes in through the cell editors, "calc" runs the adjustment, and a
// scoped assistant supplies the answers to questions and keeps the messages, so an empty request
// list means that nothing was reported. One fixture template runs on either recorded outputs or an
// embedded drawing, and a second fixture saves to and loads from a workbook. The station count has
// to be answered before typing, because it sizes the grids that these four constants index.
constexpr int kKnown = 0, kAngles = 1, kSides = 2, kSolution = 3;

// A traverse as typed: the four known points (code, X, Y), the station codes of the
// new stations, the angles and the sides.
struct Traverse {
    // Row order matters: back-sight, start station, end station, fore-sight. The window copies the
    // codes of rows 2 and 3 into the first and last rows of the angles.
    QStringList known[4];
    QStringList stations;
    // With n new stations there are n + 2 angles and n + 1 sides. The published traverse has 3
    // stations, 5 angles and 4 sides.
    QStringList angles;
    QStringList sides;
};

// The published traverse Τ15 → Τ21 with three new stations.
Traverse published()
{
    // Angles are in gon. The bearing Τ12 → Τ15 is 156.5624 and the angles add up to 888.8019,
    // which carries to 45.3643 at the far end after removing whole half-turns. The coordinates of
    // Τ21 and Τ22 give 45.3628, hence the expected misclosure of -15 cc.
    return {{{"Τ12", "476120.000", "4204860.000"},
             {"Τ15", "476250.000", "4204700.000"},
             {"Τ21", "476775.010", "4204705.333"},
             {"Τ22", "476900.000", "4204850.000"}},
            {"S1", "S2", "S3"},
            {"126.6428", "238.5382", "148.4337", "251.3369", "123.8503"},
            {"135.094", "140.609", "142.876", "142.698"}};
}

// Presses the menu item with that objectName in the next pop-up menu (Esc when none).
void chooseInNextMenu(QObject* context, const QString& item, QString* shown = nullptr)
{
    // Call this before the click that opens the menu: a pop-up runs its own event loop, so the
    // click does not return until the menu closes. The zero timer fires inside that loop and works
    // the menu from there.
    QTimer::singleShot(0, context, [item, shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the caller's string stays untouched, so an empty name afterwards tells
        // that no menu appeared.
        if (!menu)
            return;
        if (shown)
            *shown = menu->objectName();
        for (QAction* action : menu->actions())
            if (action->objectName() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        // An item that is not found must still close the menu, otherwise its event loop would keep
        // the test waiting.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
}

// On services of the given kind: recorded outputs, or the embedded documents.
template <typename Services>
class TraverseTestOn : public ::testing::Test {
protected:
    // Declared before the window, because members are initialised in this order and the window is
    // constructed with these services. TearDown deletes the window while they still exist.
    Services services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The window may already have deleted itself, as it does when no stations are asked for. The
    // QPointer is then null and the delete does nothing.
    void TearDown() override { delete window.data(); }

public:
    // The assistant lives only for this call, so the scripted count answers this question and
    // leaves later messages to the caller's own assistant.
    void open(int n)
    {
        messages::ScopedAssistant user(services.messages, Answers{std::to_string(n)});
        window->AskForVertices();
    }
    tabulon& grid(int index) const { return *window->Grid(index); }

    void type(const Traverse& t)
    {
        // The count comes from the angles and not from the station codes, which may be left out:
        // five angles ask for 3 stations, nine ask for 7.
        open(static_cast<int>(t.angles.size()) - 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                typeCell(grid(kKnown), r + 1, c + 1, t.known[r][c]);
        // New stations start in row 2, since row 1 belongs to the start station and the last row
        // to the end station. For three stations the codes go into rows 2 to 4 of 5.
        for (int i = 0; i < t.stations.size(); ++i)
            typeCell(grid(kAngles), i + 2, 1, t.stations[i]);
        for (int i = 0; i < t.angles.size(); ++i)
            typeCell(grid(kAngles), i + 1, 2, t.angles[i]);
        for (int i = 0; i < t.sides.size(); ++i)
            typeCell(grid(kSides), i + 1, 2, t.sides[i]);
    }
    void chooseScale(const QString& scale)
    {
        QComboBox* combo = window->cmbScale();
        // A scale text that is not in the list gives index -1, which leaves the combo box without
        // a selection instead of failing here.
        combo->setCurrentIndex(combo->findText(scale));
    }
    std::vector<messages::AssistantRequest> calc()
    {
        // No answers are scripted, so this suits calculations whose messages need no particular
        // reply. The requests are returned by value and outlive the assistant.
        messages::ScopedAssistant box(services.messages);
        press(*window, "calc");
        return box.requests();
    }
    QString output(int i) const { return window->txtOutput(i)->toPlainText(); }
    QString limit(int i) const { return window->txtLimit(i)->toPlainText(); }

    QPointer<TraverseWindow> window = new TraverseWindow(services);
};

using TraverseTest = TraverseTestOn<TestWindowServices>;
using TraverseDrawing = TraverseTestOn<DocumentWindowServices>;

TEST_F(TraverseTest, AskedForOneStationItSizesTheGrids)
{
    messages::ScopedAssistant user(services.messages, Answers{std::string("1")});
    window->AskForVertices();
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].strButtons, "Ok|Άκυρο");
    EXPECT_EQ(user.requests()[0].strInputBox, "1|0|1");
    // One station gives n + 2 = 3 rows of angles and of solution and n + 1 = 2 sides, while the
    // known points stay at 4 rows.
    EXPECT_EQ(grid(kKnown).Rows(), 4);
    EXPECT_EQ(grid(kAngles).Rows(), 3);
    EXPECT_EQ(grid(kSides).Rows(), 2);
    EXPECT_EQ(grid(kSolution).Rows(), 3);
    // CellBackColor takes the column first and then the row, the reverse of TextMatrix. Column 3
    // holds the corrections, which the window computes, and is shaded grey.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid(kAngles).CellBackColor(3, r), 0x00E0E0E0);
    const QStringList headers[] = {{"Κωδ.", "X", "Y"}, {"Στάση", "θ", "δθ (cc)"}, {"Πλευρά", "S", "δS (cm)"},
                                   {"Κωδ.", "X", "Y"}};
    // Row 0 is the heading row; the helpers that read whole grids start at row 1 and leave it out.
    for (int g = 0; g < 4; ++g)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid(g).TextMatrix(0, c), headers[g][c - 1]);
    EXPECT_EQ(window->cmbScale()->currentText(), "1:200");
    EXPECT_EQ(window->txtOutput(0)->objectName(), "txtOutput(0)");
    EXPECT_EQ(window->txtLimit(1)->objectName(), "txtLimit(1)");
    EXPECT_EQ(window->SSTab1()->tabText(1), "     Λύση     ");
}

TEST_F(TraverseTest, NoStationsOrTooManyStations)
{
    {
        // Three replies in order: a count one above the limit of 32765, the button of the
        // resulting message, and a valid count. The question is therefore repeated after the
        // refusal, and 2 stations give 4 rows of angles.
        messages::ScopedAssistant user(services.messages, Answers{std::string("32766"), 0, std::string("2")});
        window->AskForVertices();
        ASSERT_EQ(user.requests().size(), 3u);
        EXPECT_EQ(user.requests()[1].AssistantType, 5);
        EXPECT_NE(user.requests()[1].strLabels.find("32765"), std::string::npos);
        EXPECT_EQ(grid(kAngles).Rows(), 4);
    }
    for (const char* answer : {"0", ""}) {
        QPointer<TraverseWindow> other = new TraverseWindow(services);
        messages::ScopedAssistant user(services.messages, Answers{std::string(answer)});
        other->AskForVertices();
        // No event loop is running here, so a deferred deletion has to be delivered by hand. The
        // first call handles ordinary posted events, and the second names the deferred-delete type
        // explicitly.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(other.isNull()) << answer;
    }
}

TEST_F(TraverseTest, PublishedTraverseThroughTheGrids)
{
    type(published());
    chooseScale("1:1000");
    EXPECT_TRUE(calc().empty());
    EXPECT_TRUE(window->Λύθηκε());
    // Each correction is rounded to a whole cc on its own, so the column adds up to -16 although
    // the misclosure shown is -15.
    EXPECT_EQ(columnTexts(grid(kAngles), 3), (QStringList{"-3", "5", "-11", "5", "-12"}));
    EXPECT_EQ(columnTexts(grid(kSides), 3), (QStringList{"-0.2", "-0.2", "-0.2", "-0.2"}));
    EXPECT_EQ(columnTexts(grid(kSides), 1), (QStringList{"Τ15 S1", "S1 S2", "S2 S3", "S3 Τ21"}));
    EXPECT_EQ(gridTexts(grid(kSolution)),
              (QStringList{"Τ15", "476250", "4204700", "S1", "476380.418", "4204735.228", "S2", "476512.904",
                           "4204688.132", "S3", "476640.384", "4204752.643", "Τ21", "476775.01", "4204705.333"}));
    EXPECT_EQ(output(0), "Wβ  : -15 cc");
    EXPECT_EQ(output(1), "δs   : 0.8 cm");
    // The angular limit grows with the square root of the number of angles: 200·√5 = 447 cc for
    // these five.
    EXPECT_EQ(limit(0), "Όριο : +/- 447 cc");
    EXPECT_EQ(limit(1), "Όριο : +/- 33.7 cm");
}

TEST_F(TraverseTest, ForeSightNearNorthAndTheToleranceTable)
{
    // C → D points 0.003 m west of north over 200 m, a bearing of about 399.9990 gon, while the
    // angles carry 100 gon to 0.0010. The difference must be taken across the full circle to give
    // -20 cc; plain subtraction would give nearly 400 gon.
    type({{{"A", "1000", "1000"}, {"B", "1100", "1000"}, {"C", "1300", "1000"}, {"D", "1299.997", "1200"}},
          {"P1"},
          {"170.4833", "259.0334", "70.4843"},
          {"111.803", "111.803"}});
    EXPECT_TRUE(calc().empty());
    EXPECT_EQ(output(0), "Wβ  : -20 cc");
    EXPECT_EQ(columnTexts(grid(kAngles), 3), (QStringList{"3", "-7", "-15"}));
    EXPECT_EQ(grid(kSolution).TextMatrix(2, 2), "1200");
    EXPECT_EQ(grid(kSolution).TextMatrix(2, 3), "1049.999");

    // The worked example of the tolerance table: nine angles and 400 m at 1:1000,
    // inclined terrain, secondary traverse: 8·√9 cc·100 and 0.04·√400 + 0.2 m.
    Traverse straight{{{"A", "1000", "900"}, {"B", "1000", "1000"}, {"C", "1000", "1400"}, {"D", "1000", "1500"}},
                      {},
                      QStringList(9, "200"),
                      QStringList(8, "50")};
    press(*window, "erase");
    // Nine angles ask for 7 stations whose codes stay blank, which shows that the calculation does
    // not require station codes.
    type(straight);
    chooseScale("1:1000");
    // Each label switches its setting on a click, so one click from the initial state gives a
    // secondary traverse and one gives inclined terrain.
    QTest::mouseClick(window->lblClass(), Qt::LeftButton);
    QTest::mouseClick(window->lblTerrain(), Qt::LeftButton);
    EXPECT_EQ(window->lblClass()->text(), "Δευτεύουσα Όδευση");
    EXPECT_EQ(window->lblTerrain()->text(), "Έδαφος : Κεκλιμένο");
    EXPECT_TRUE(calc().empty());
    EXPECT_EQ(limit(0), "Όριο : +/- 2400 cc");
    EXPECT_EQ(limit(1), "Όριο : +/- 100 cm");
    EXPECT_EQ(output(0), "Wβ  : 0 cc");

    // At this scale both limits come out as 0, yet the calculation still runs and reports nothing.
    chooseScale("1:10000");
    EXPECT_TRUE(calc().empty());
    EXPECT_EQ(limit(0), "Όριο : +/- 0 cc");
    EXPECT_EQ(limit(1), "Όριο : +/- 0 cm");
}

TEST_F(TraverseTest, MissingValuesAreNamedInOrderAndChangeNothing)
{
    struct Case {
        const char* what;
        // Takes the fixture by its own type, so the lambdas can use only its public members, such
        // as grid().
        std::function<void(TraverseTest&)> spoil;
        // Compared as a prefix, so a case may give only the start of a message. An empty text
        // accepts any message, and type 0 leaves the type unchecked.
        std::string labels;
        int messageType;
    };
    const Case cases[] = {
        {"a known point without Y", [](TraverseTest& t) { t.grid(kKnown).setTextMatrix(3, 3, ""); },
         "Το σημείο Τ21 δεν είναι έγκυρο.", 5},
        {"angle of row 2 and side of row 1 missing",
         [](TraverseTest& t) {
             // Two gaps at once fix the order of the checks: the side of row 1 is reported before
             // the angle of row 2. The cells are emptied through setTextMatrix because typeCell
             // returns without editing when the text is empty.
             t.grid(kAngles).setTextMatrix(2, 2, "");
             t.grid(kSides).setTextMatrix(1, 2, "");
         },
         "Δεν συμπληρώσατε την απόσταση στην 1η γραμμή.|", 7},
        {"angle of row 3 missing", [](TraverseTest& t) { t.grid(kAngles).setTextMatrix(3, 2, ""); },
         "Δεν συμπληρώσατε τη γωνία θλάσης στην 3η γραμμή.|", 7},
        {"an angle with a decimal comma", [](TraverseTest& t) { t.grid(kAngles).setTextMatrix(1, 2, "126,6428"); },
         "Δεν συμπληρώσατε τη γωνία θλάσης στην 1η γραμμή.|", 7},
        {"a side of 0", [](TraverseTest& t) { typeCell(t.grid(kSides), 2, 2, "0"); },
         "Η απόσταση στην 2η γραμμή. δεν είναι θετική.|Δώστε το μήκος της πλευράς σε μέτρα.", 5},
        {"the last angle missing", [](TraverseTest& t) { t.grid(kAngles).setTextMatrix(5, 2, ""); },
         "Παρακαλώ συμπληρώστε την γωνία θλάσης στην τελευταία γραμμή.", 4},
        // The adjustment's own message; it gives no result.
        {"back-sight on the start station",
         [](TraverseTest& t) {
             // Row 1 gets the coordinates of row 2, so the starting direction has zero length and
             // no bearing. The input checks accept the numbers, and the adjustment itself has to
             // refuse them.
             t.grid(kKnown).setTextMatrix(1, 2, "476250.000");
             t.grid(kKnown).setTextMatrix(1, 3, "4204700.000");
         },
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case spoiled and its results, so each case starts from the
        // complete traverse.
        press(*window, "erase");
        type(published());
        c.spoil(*this);
        // Read after the spoiling, so the comparison covers only what the failed calculation might
        // write, the solution grid included.
        QStringList before;
        for (int g = 0; g < 4; ++g)
            before << gridTexts(grid(g));
        const auto asked = calc();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].strLabels.substr(0, c.labels.size()), c.labels);
        if (c.messageType != 0) {
            EXPECT_EQ(asked[0].AssistantType, c.messageType);
        }
        QStringList after;
        for (int g = 0; g < 4; ++g)
            after << gridTexts(grid(g));
        EXPECT_EQ(after, before);
        EXPECT_FALSE(window->Λύθηκε());
    }
}

TEST_F(TraverseTest, StationCodesFollowTheEdits)
{
    open(1);
    typeCell(grid(kKnown), 2, 1, "B");
    typeCell(grid(kKnown), 3, 1, "C");
    typeCell(grid(kAngles), 2, 1, "P1");
    // The label of side r joins the codes of stations r and r + 1, so P1 appears in both rows and
    // a new end code changes only the second.
    EXPECT_EQ(columnTexts(grid(kSides), 1), (QStringList{"B P1", "P1 C"}));
    EXPECT_EQ(columnTexts(grid(kAngles), 1), (QStringList{"B", "P1", "C"}));
    typeCell(grid(kKnown), 1, 1, "A");  // any known code rewrites the copies
    typeCell(grid(kKnown), 3, 1, "Γ");
    EXPECT_EQ(columnTexts(grid(kAngles), 1), (QStringList{"B", "P1", "Γ"}));
    EXPECT_EQ(grid(kSides).TextMatrix(2, 1), "P1 Γ");

    // A station code of a known point: warned, restored, and still edited.
    {
        messages::ScopedAssistant box(services.messages);
        grid(kAngles).setTextMatrix(1, 1, "x");
        typeCell(grid(kAngles), 1, 1, "Q");
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(box.requests()[0].strLabels, "Το σημείο αυτό είναι τριγωνομετρικό|Ο κωδικός του δίνεται στον 1ο πίνακα");
        EXPECT_EQ(box.requests()[0].AssistantType, 6);
        EXPECT_EQ(grid(kAngles).TextMatrix(1, 1), "Q");
    }
    // The side labels are not typed: warned, and no edit opens.
    messages::ScopedAssistant box(services.messages);
    // typeCell cannot be used here: it asserts that an editor opens, and this cell must not open
    // one.
    grid(kSides).setFocus();
    grid(kSides).setRow(1);
    grid(kSides).setCol(1);
    QTest::keyClicks(&grid(kSides), "Z");
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].strLabels, "Κωδικός σημείου στάσης ;|Παρακαλώ δώστε τους κωδικούς των σημείων στάσης "
                                           "μόνο στον πίνακα των γωνιών θλάσης");
    EXPECT_EQ(grid(kSides).TextMatrix(1, 1), "B P1");
}

TEST_F(TraverseTest, EditingAMeasurementAfterTheCalculationClearsTheSolution)
{
    type(published());
    ASSERT_TRUE(calc().empty());
    typeCell(grid(kAngles), 2, 2, "238.5382");  // the same value: the solution stays
    EXPECT_TRUE(window->Λύθηκε());
    typeCell(grid(kAngles), 2, 1, "N1");  // a code: the solution stays
    EXPECT_TRUE(window->Λύθηκε());
    // The side was 142.876, so this is a real change of a measured value, unlike the two edits
    // above.
    typeCell(grid(kSides), 3, 2, "142.9");
    EXPECT_FALSE(window->Λύθηκε());
    EXPECT_EQ(columnTexts(grid(kAngles), 3), QStringList(5, QString()));
    EXPECT_EQ(columnTexts(grid(kSides), 3), QStringList(4, QString()));
    EXPECT_EQ(gridTexts(grid(kSolution)), QStringList(15, QString()));
    EXPECT_TRUE(output(0).isEmpty());
    EXPECT_TRUE(limit(1).isEmpty());
    // Only computed cells are emptied; the new side and the other typed lengths remain.
    EXPECT_EQ(columnTexts(grid(kSides), 2), (QStringList{"135.094", "140.609", "142.9", "142.698"}));
}

TEST_F(TraverseTest, ThePointsMenuNeedsASolutionOnTheButtonAndOnTheGrid)
{
    type(published());
    // The solution grid and the points button are on the second tab, which has to be in front
    // before they are clicked.
    window->SSTab1()->setCurrentIndex(1);
    for (int computed = 0; computed < 2; ++computed) {
        SCOPED_TRACE(computed);
        if (computed) {
            ASSERT_TRUE(calc().empty());
        }
        for (bool onGrid : {false, true}) {
            messages::ScopedAssistant box(services.messages);
            QString shown;
            chooseInNextMenu(window, QString(), &shown);
            // The press alone brings up the menu on the grid. The release is sent after the
            // checks, so that the viewport does not keep a button held down.
            if (onGrid)
                QTest::mousePress(grid(kSolution).viewport(), Qt::RightButton, {}, QPoint(20, 30));
            else
                QTest::mouseClick(window->cmdPoints(), Qt::LeftButton);
            if (computed) {
                EXPECT_EQ(shown, "mnuPointsMenu");
                EXPECT_TRUE(box.requests().empty());
            } else {
                EXPECT_TRUE(shown.isEmpty());
                ASSERT_EQ(box.requests().size(), 1u);
                EXPECT_EQ(box.requests()[0].AssistantType, 4);
                const std::string notYet = "Ο υπολογισμός δεν έγινε ακόμα.|";
                EXPECT_EQ(box.requests()[0].strLabels.substr(0, notYet.size()), notYet);
            }
            if (onGrid)
                QTest::mouseRelease(grid(kSolution).viewport(), Qt::RightButton, {}, QPoint(20, 30));
        }
    }
}

TEST_F(TraverseDrawing, StationsAreMarkedExactlyUnderADecimalComma)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // default is changed.
    const QLocale saved;
    // Number formatting in this locale writes 476380,418. Coordinates passed on as localised text
    // could lose their decimals or be misread, which the exact comparison below would show.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    cad::Application& drawing = services.drawing;
    // Starts from an empty drawing, because the entity count below is exact.
    drawing.shutDown();
    drawing.newDrawing();
    type(published());
    ASSERT_TRUE(calc().empty());
    window->SSTab1()->setCurrentIndex(1);
    {
        messages::ScopedAssistant none(services.messages);
        chooseInNextMenu(window, QStringLiteral("mnuPoints(1)"));
        QTest::mouseClick(window->cmdPoints(), Qt::LeftButton);
        EXPECT_TRUE(none.requests().empty());
    }
    QLocale::setDefault(saved);
    const auto entities = drawing.activeDocument()->modelSpace().entities();
    // The start and end stations are marked along with the three new ones, in the order of the
    // solution rows.
    ASSERT_EQ(entities.size(), 5u);
    const double expected[][2] = {{476250, 4204700},
                                  {476380.418, 4204735.228},
                                  {476512.904, 4204688.132},
                                  {476640.384, 4204752.643},
                                  {476775.01, 4204705.333}};
    const char* codes[] = {"Τ15", "S1", "S2", "S3", "Τ21"};
    for (int i = 0; i < 5; ++i) {
        const auto& block = static_cast<const cad::BlockReference&>(*entities[static_cast<std::size_t>(i)]);
        // Compared exactly and not within a tolerance: the marks carry the millimetre values shown
        // in the solution grid, at height 0.
        EXPECT_EQ(block.insertionPoint(), (cad::Point3{expected[i][0], expected[i][1], 0}));
        EXPECT_EQ(ΕντολέςACAD::ACAD_Point_Block_Code(block), codes[i]);
    }
    EXPECT_EQ(services.acad().ACAD_App(), nullptr) << "released after marking";
    drawing.shutDown();
}

TEST_F(TraverseTest, EraseKeepsTheStationCountAndPutsTheScaleBack)
{
    type(published());
    chooseScale("1:2000");
    QTest::mouseClick(window->lblClass(), Qt::LeftButton);
    ASSERT_TRUE(calc().empty());
    press(*window, "erase");
    EXPECT_FALSE(window->Λύθηκε());
    const int rows[] = {4, 5, 4, 5};
    for (int g = 0; g < 4; ++g) {
        // Erasing empties the cells, typed known points included, but keeps the rows for three
        // stations: 4 known points, 5 angles, 4 sides and 5 solution rows.
        EXPECT_EQ(grid(g).Rows(), rows[g]);
        EXPECT_EQ(gridTexts(grid(g)), QStringList(rows[g] * 3, QString()));
    }
    EXPECT_EQ(window->cmbScale()->currentText(), "1:200");
    // The class chosen by the click survives the erase, while the scale returns to its initial
    // value.
    EXPECT_EQ(window->lblClass()->text(), "Δευτεύουσα Όδευση");
    EXPECT_TRUE(output(0).isEmpty());
    EXPECT_TRUE(limit(0).isEmpty());
}

// The report sheet on the embedded workbook.
class TraverseSheet : public ServicesExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        // The window goes first, while the services and the workbook still exist; the workbook
        // window is then hidden before the base class ends its own set-up. If a test has replaced
        // the window, this deletes the replacement.
        delete window.data();
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }
    void open(int n)
    {
        messages::ScopedAssistant user(services.messages, Answers{std::to_string(n)});
        window->AskForVertices();
    }
    void typeTraverse(const Traverse& t)
    {
        open(static_cast<int>(t.angles.size()) - 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                typeCell(*window->Grid(kKnown), r + 1, c + 1, t.known[r][c]);
        for (int i = 0; i < t.stations.size(); ++i)
            typeCell(*window->Grid(kAngles), i + 2, 1, t.stations[i]);
        for (int i = 0; i < t.angles.size(); ++i)
            typeCell(*window->Grid(kAngles), i + 1, 2, t.angles[i]);
        for (int i = 0; i < t.sides.size(); ++i)
            typeCell(*window->Grid(kSides), i + 1, 2, t.sides[i]);
    }
    std::vector<messages::AssistantRequest> command(const char* key)
    {
        messages::ScopedAssistant box(services.messages);
        // Armed before the command, because the sheet dialog is modal and holds the call until it
        // closes. The same helper serves both saving and loading.
        confirmNextSheetDialog(window);
        window->Toolbar1_ButtonClick(key);
        return box.requests();
    }

    QPointer<TraverseWindow> window = new TraverseWindow(services);
};

TEST_F(TraverseSheet, ASolvedTraverseIsSavedAndItsInputsLoadedBack)
{
    typeTraverse(published());
    {
        messages::ScopedAssistant none(services.messages);
        press(*window, "calc");
        ASSERT_TRUE(window->Λύθηκε());
    }
    EXPECT_TRUE(command("save").empty());
    EXPECT_EQ(active().name(), QStringLiteral("Όδευση 1"));
    // The sheet keeps the count in row 3, headings in rows 4 and 5 and data from row 6: known
    // points from column 1, angles from column 5, sides from column 9. Five angles end in row 10,
    // so the solution title stands in row 12, its rows are 14 to 18, and the misclosures follow in
    // rows 20 and 21.
    EXPECT_EQ(text(1, 1), "Συνόρθωση Όδευσης");
    EXPECT_EQ(text(3, 1), "Αριθμ.Κορυφών");
    EXPECT_EQ(text(3, 2), "3");
    EXPECT_EQ(text(4, 1), "Συντετ/νες Τριγων/κών");
    EXPECT_EQ(text(9, 1), "Τ22");
    EXPECT_EQ(text(6, 2), "476120.000");  // as typed
    EXPECT_EQ(text(4, 5), "Γωνιομετρήσεις");
    EXPECT_EQ(text(5, 7), "δθ");
    EXPECT_EQ(text(10, 5), "Τ21");
    EXPECT_EQ(text(10, 7), "-12");
    EXPECT_EQ(text(4, 9), "Πλευρομετρήσεις");
    EXPECT_EQ(text(5, 11), "δS");
    EXPECT_EQ(text(9, 9), "S3 Τ21");
    EXPECT_EQ(text(12, 1), "Λύση - Στάσεις");
    EXPECT_EQ(text(13, 2), "X");
    EXPECT_EQ(text(15, 1), "S1");
    EXPECT_EQ(text(15, 2), "476380.418");
    EXPECT_EQ(text(18, 1), "Τ21");
    EXPECT_EQ(text(19, 1), "");
    EXPECT_EQ(text(20, 1), "Wβ  : -15 cc");
    EXPECT_EQ(text(21, 1), "δs   : 0.8 cm");

    // Loaded into a window opened for one station: the inputs of three, no solution.
    QPointer<TraverseWindow> saved = window;
    window = new TraverseWindow(services);
    window->show();
    open(1);
    EXPECT_TRUE(command("load").empty());
    EXPECT_EQ(window->n(), 3);
    const int rows[] = {4, 5, 4, 5};
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(window->Grid(g)->Rows(), rows[g]) << g;
    EXPECT_EQ(columnTexts(*window->Grid(kSides), 1), (QStringList{"Τ15 S1", "S1 S2", "S2 S3", "S3 Τ21"}));
    EXPECT_EQ(columnTexts(*window->Grid(kAngles), 2), published().angles);
    // The sheet does contain corrections and a solution, but loading leaves them out, so results
    // shown in the window come from a calculation made there.
    EXPECT_EQ(columnTexts(*window->Grid(kAngles), 3), QStringList(5, QString()));
    // Row 4 did not exist while the window was sized for one station, so this checks that added
    // rows get the shading too.
    EXPECT_EQ(window->Grid(kSides)->CellBackColor(3, 4), 0x00E0E0E0);
    EXPECT_EQ(gridTexts(*window->Grid(kSolution)), QStringList(15, QString()));
    EXPECT_FALSE(window->Λύθηκε());
    {
        messages::ScopedAssistant box(services.messages);
        window->SSTab1()->setCurrentIndex(1);
        QTest::mouseClick(window->cmdPoints(), Qt::LeftButton);
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(box.requests()[0].AssistantType, 4);
    }
    {
        messages::ScopedAssistant none(services.messages);
        press(*window, "calc");
        EXPECT_TRUE(none.requests().empty());
    }
    // Recalculating from the loaded inputs gives the same Y for S2 as the typed traverse, so
    // saving and loading kept the needed precision.
    EXPECT_EQ(window->Grid(kSolution)->TextMatrix(3, 3), "4204688.132");
    // TearDown deletes only the window now held by the fixture, so the first one has to be deleted
    // here.
    delete saved.data();
}

TEST_F(TraverseSheet, SavedBeforeACalculationItHasNoSolution)
{
    typeTraverse(published());
    EXPECT_TRUE(command("save").empty());
    // Without a solution even the headings of the correction columns are left blank, as is the
    // title of the solution block.
    EXPECT_EQ(text(5, 7), "");
    EXPECT_EQ(text(5, 11), "");
    EXPECT_EQ(text(6, 7), "");
    EXPECT_EQ(text(12, 1), "");
}

TEST_F(TraverseSheet, AShortSheetIsPaddedAndABadCountRefused)
{
    useSheets({"Όδευση 1"});
    ASSERT_TRUE(services.excel().EXCEL_Connect());
    // The sheet claims 3 stations but supplies only two known points, two angles and one side. The
    // count decides the grid sizes, and the rows that are not supplied stay empty.
    active().setValue(3, 2, 3.0);
    const char* known[][3] = {{"A", "0", "0"}, {"B", "0", "100"}};
    // Coordinates are stored as text here while angles and sides are stored as numbers; loading
    // accepts both.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            active().setValue(6 + r, 1 + c, QString::fromUtf8(known[r][c]));
    active().setValue(6, 5, QStringLiteral("B"));
    active().setValue(6, 6, 100.0);
    active().setValue(7, 5, QStringLiteral("P1"));
    active().setValue(7, 6, 200.0);
    active().setValue(6, 9, QStringLiteral("B P1"));
    active().setValue(6, 10, 50.0);
    open(1);
    EXPECT_TRUE(command("load").empty());
    EXPECT_EQ(window->Grid(kKnown)->Rows(), 4);
    EXPECT_EQ(window->Grid(kAngles)->Rows(), 5);
    EXPECT_EQ(window->Grid(kSides)->Rows(), 4);
    EXPECT_EQ(window->Grid(kSolution)->Rows(), 5);
    {
        messages::ScopedAssistant box(services.messages);
        press(*window, "calc");
        ASSERT_EQ(box.requests().size(), 1u);
        // The third known point has no code, so the message names it by its row. A point that has
        // a code is named by the code, as with Τ21 in the missing-values test.
        const std::string named = "Το σημείο στη γραμμή 3 δεν είναι έγκυρο.|";
        EXPECT_EQ(box.requests()[0].strLabels.substr(0, named.size()), named);
    }

    // Zero stations, one more than the limit of 32765, and a text that is not a whole number.
    for (const auto& count : {workbook::CellValue(0.0), workbook::CellValue(32766.0),
                              workbook::CellValue(QStringLiteral("2,5"))}) {
        active().setValue(3, 2, count);
        const auto asked = command("load");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].AssistantType, 5);
        // The count is refused before the window changes: it still has 3 stations, and B still has
        // its Y of 100 from the earlier load.
        EXPECT_EQ(window->n(), 3);
        EXPECT_EQ(window->Grid(kKnown)->TextMatrix(2, 3), "100");
    }
}

}  // namespace
