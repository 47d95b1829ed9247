#include "surveying/forward_intersection_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "workbench/window_contract.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QCursor>
#include <QEvent>
#include <cmath>
#include <numbers>

namespace {

using Answers = std::vector<messages::AssistantResult>;

constexpr double kGrad = std::numbers::pi / 200;

// M by the sine rule, independent of the routine's cotangent formula: from A at the
// bearing of AB turned clockwise by α (M lies to the right of A→B), at the distance
// AB·sin β / sin(α + β).
PointRecord byTheSineRule(const PointRecord& A, const PointRecord& B, double α, double β)
{
    const double base = std::hypot(B.X - A.X, B.Y - A.Y);
    const double bearing = std::atan2(B.X - A.X, B.Y - A.Y) + α * kGrad;
    const double distance = base * std::sin(β * kGrad) / std::sin((α + β) * kGrad);
    return {A.X + distance * std::sin(bearing), A.Y + distance * std::cos(bearing), ""};
}

class ForwardIntersection : public ::testing::Test {
protected:
    TestWindowServices services;
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        designHeight = window->height();
    }
    void TearDown() override { delete window.data(); }

    // Types A, B and the three angle (or two distance) boxes and presses "calc".
    void calculate(const QString& A, const QString& B, const QString& α, const QString& β, const QString& γ = {})
    {
        typeInto(window->txtInput(0), A);
        typeInto(window->txtInput(1), B);
        typeInto(window->txtInput(2), α);
        typeInto(window->txtInput(3), β);
        if (window->txtInput(4)->isVisible())
            typeInto(window->txtInput(4), γ);
        press(*window, "calc");
    }

    QStringList result() const { return lines(window->txtOutput(0)); }
    QStringList closure() const { return lines(window->txtOutput(1)); }
    bool closureShown() const { return window->txtOutput(1)->isVisible(); }

    // What the caption hands over, answering the question of the distance mode (if
    // asked) with the button given; nothing when nothing was offered.
    std::optional<PopUpPointData> handedOver(int answer = 0, std::vector<messages::AssistantRequest>* asked = nullptr)
    {
        RecordedResultMenus menus(services);
        messages::ScopedAssistant box(services.messages, Answers{answer});
        clickOn(window->lblOutPut(0));
        if (asked)
            *asked = box.requests();
        if (menus.offers.empty())
            return std::nullopt;
        EXPECT_EQ(menus.offers.size(), 1u);
        EXPECT_EQ(menus.offers[0].menu, mnΠεριβάλλον::ResultMenu::Point);
        return std::get<PopUpPointData>(menus.offers[0].value);
    }

    QPointer<ForwardIntersectionWindow> window = new ForwardIntersectionWindow(services);
    int designHeight = 0;
};

TEST_F(ForwardIntersection, AnglesGiveThePointToTheRightOfAB)
{
    struct Case {
        const char *A, *B, *α, *β, *γ;
        QStringList shown;
        QStringList closureBox;  // empty: the box stays hidden
        double usedα, usedβ;
        int decimals;
    };
    const Case cases[] = {
        {"0,0", "10,0", "50", "50", "", {"x = 5", "y = -5"}, {"Γωνία γ :  100"}, 50, 50, 1},
        {"0,0", "10,0", "50", "70", "80", {"x = 6.6", "y = -6.6"}, {}, 50, 70, 1},
        // w = −1 is shared out; the boxes keep what was typed.
        {"0,0",
         "10,0",
         "50",
         "70",
         "81",
         {"x = 6.6", "y = -6.6"},
         {"Διόρθωση κλεισίματος γωνιών : -1", "Διορθωμένες γωνίες :", "Γωνία α : 49.7", "Γωνία β : 69.7",
          "Γωνία γ : 80.7"},
         50 - 1 / 3.0,
         70 - 1 / 3.0,
         1},
        {"0,0", "10,0", "50", "", "80", {"x = 6.6", "y = -6.6"}, {"Γωνία β :  70"}, 50, 70, 1},
        {"0,0", "10,0", "", "70", "80", {"x = 6.6", "y = -6.6"}, {"Γωνία α :  50"}, 50, 70, 1},
        // A negative third angle has no leading blank; M still comes from α and β.
        {"0,0", "10,0", "150", "70", "", {"x = 20.4", "y = 20.4"}, {"Γωνία γ : -20"}, 150, 70, 1},
        // No tolerance: any misclosure is shared out.
        {"0,0",
         "10,0",
         "60",
         "60",
         "90",
         {"x = 5", "y = -6.2"},
         {"Διόρθωση κλεισίματος γωνιών : -10", "Διορθωμένες γωνίες :", "Γωνία α : 56.7", "Γωνία β : 56.7",
          "Γωνία γ : 86.7"},
         60 - 10 / 3.0,
         60 - 10 / 3.0,
         1},
        {"1000.25,2000.5", "1100.75,1980.1", "60.1234", "55.4321", "", {"x = 1033.66", "y = 1926.897"},
         {"Γωνία γ :  84.4445"}, 60.1234, 55.4321, 3},
    };
    for (const Case& c : cases) {
        calculate(c.A, c.B, c.α, c.β, c.γ);
        EXPECT_EQ(result(), c.shown) << c.α << " " << c.β << " " << c.γ;
        EXPECT_EQ(closure(), c.closureBox) << c.α << " " << c.β << " " << c.γ;
        EXPECT_EQ(closureShown(), !c.closureBox.isEmpty()) << c.α << " " << c.β << " " << c.γ;
        EXPECT_EQ(window->txtInput(2)->Text(), c.α);
        EXPECT_EQ(window->Είδος_Λύσης(), ForwardIntersectionWindow::ByAngles);

        const PointRecord A = window->Δοσμένα_Σημεία()[0];
        const PointRecord B = window->Δοσμένα_Σημεία()[1];
        const PointRecord expected = byTheSineRule(A, B, c.usedα, c.usedβ);
        const auto handed = handedOver();
        ASSERT_TRUE(handed) << c.α;
        EXPECT_NEAR(handed->X, expected.X, 1e-9) << c.α << " " << c.β << " " << c.γ;
        EXPECT_NEAR(handed->Y, expected.Y, 1e-9) << c.α << " " << c.β << " " << c.γ;
        EXPECT_EQ(handed->Decimals, c.decimals);
        EXPECT_EQ(window->Σημείο_Μ().Code, "M");
    }
    EXPECT_EQ(window->Δοσμένα_Σημεία()[0].Code, "A");
    EXPECT_EQ(window->Δοσμένα_Σημεία()[1].Code, "B");
}

TEST_F(ForwardIntersection, DistancesGiveBothPointsAndTheUserChoosesOne)
{
    press(*window, "ple");
    calculate("100.5,200.25", "160.5,280.25", "50", "60");
    EXPECT_EQ(result(), QStringList({"x = 108.962", "y = 249.529 ή", "x = 145.438", "y = 222.171"}));
    EXPECT_EQ(window->Είδος_Λύσης(), ForwardIntersectionWindow::ByDistances);

    std::vector<messages::AssistantRequest> asked;
    const auto second = handedOver(1, &asked);  // "&2"
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].strButtons, "&1|&2");
    EXPECT_EQ(asked[0].AssistantType, 2);
    EXPECT_NE(asked[0].strLabels.find("1 : x= 108.962 , y= 249.529\r\n2 : x= 145.438 , y= 222.171"),
              std::string::npos)
        << asked[0].strLabels;
    ASSERT_TRUE(second);
    // On both circles, closed form.
    EXPECT_NEAR(std::hypot(second->X - 100.5, second->Y - 200.25), 50, 1e-9);
    EXPECT_NEAR(std::hypot(second->X - 160.5, second->Y - 280.25), 60, 1e-9);
    EXPECT_NEAR(second->X, 145.438, 5e-4);
    EXPECT_EQ(second->Decimals, 3);

    // The question comes at every hand-over; the first button gives the first point.
    const auto first = handedOver(0, &asked);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->Y, 249.529, 5e-4);
    EXPECT_EQ(window->Σημείο_Μ().Code, "M");

    // The point with the larger Y first; touching circles offer one point twice.
    calculate("0,0", "10,0", "10", "10");
    EXPECT_EQ(result(), QStringList({"x = 5", "y = 8.7 ή", "x = 5", "y = -8.7"}));
    calculate("0,0", "10,0", "5", "5");
    EXPECT_EQ(result(), QStringList({"x = 5", "y = 0 ή", "x = 5", "y = 0"}));
    handedOver(1, &asked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].strLabels.find("1 : x= 5 , y= 0\r\n2 : x= 5 , y= 0"), std::string::npos);
}

TEST_F(ForwardIntersection, ResultMenuOpensAtTheCaptionAfterTheQuestion)
{
    press(*window, "ple");
    calculate("0,0", "10,0", "10", "10");
    QWidget* caption = window->lblOutPut(0);
    const QPoint atCaption = caption->mapToGlobal(QPoint(2, 2));
    QPoint menuAt;
    services.resultMenus = [&](mnΠεριβάλλον::ResultMenu, const PopUpValue&, const QPoint& at) { menuAt = at; };
    messages::ScopedAssistant box(services.messages, [](const messages::AssistantRequest&) -> messages::AssistantResult {
        QCursor::setPos(QPoint(700, 500));  // the user answers on the question's button
        return 1;
    });
    QTest::mouseMove(caption, QPoint(2, 2));
    ASSERT_EQ(QCursor::pos(), atCaption);
    clickOn(caption);
    EXPECT_EQ(menuAt, atCaption);
}

TEST_F(ForwardIntersection, ModeKeysSwitchCaptionsOnlyAndTheResultKeepsItsMode)
{
    EXPECT_TRUE(window->Button_Value("gon"));
    typeInto(window->txtInput(4), "80");
    calculate("0,0", "10,0", "50", "70", "81");
    ASSERT_TRUE(closureShown());

    press(*window, "ple");
    EXPECT_FALSE(window->Button_Value("gon")) << "one button group";
    EXPECT_TRUE(window->Button_Value("ple"));
    EXPECT_EQ(window->lblInput(2)->text(), "Απόσταση α :");
    EXPECT_EQ(window->lblInput(3)->text(), "Απόσταση β :");
    EXPECT_FALSE(window->txtInput(4)->isVisible());
    EXPECT_FALSE(window->lblInput(4)->isVisible());
    EXPECT_TRUE(window->txtInput(4)->Text().isEmpty());
    EXPECT_FALSE(closureShown());
    EXPECT_EQ(window->height(), designHeight);
    // The inputs and the angle result stay, and it is handed over without a question.
    EXPECT_EQ(window->txtInput(2)->Text(), "50");
    EXPECT_EQ(result(), QStringList({"x = 6.6", "y = -6.6"}));
    std::vector<messages::AssistantRequest> asked;
    EXPECT_TRUE(handedOver(0, &asked));
    EXPECT_TRUE(asked.empty());

    // A distance result asks its question also after a switch back to angles.
    calculate("0,0", "10,0", "10", "10");
    press(*window, "gon");
    EXPECT_EQ(window->lblInput(2)->text(), "Γωνία α    :");
    EXPECT_TRUE(window->txtInput(4)->isVisible());
    EXPECT_EQ(result().size(), 4);
    handedOver(0, &asked);
    EXPECT_EQ(asked.size(), 1u);

    // Pressing the pressed button keeps it pressed.
    press(*window, "gon");
    EXPECT_TRUE(window->Button_Value("gon"));
}

TEST_F(ForwardIntersection, OpeningFlagStartsByDistancesOnceAtTheFirstActivation)
{
    ForwardIntersectionWindow flagged{services};
    EXPECT_FALSE(window_contract::Open_With_Flag(&flagged, window_contract::OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή));
    EXPECT_TRUE(window_contract::Open_With_Flag(&flagged, window_contract::OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική));
    EXPECT_TRUE(flagged.ΆνοιγμαΕμπρΜεΠλευρική());
    EXPECT_TRUE(flagged.Button_Value("gon")) << "read at activation, not when set";

    flagged.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flagged));
    EXPECT_FALSE(flagged.ΆνοιγμαΕμπρΜεΠλευρική());
    EXPECT_TRUE(flagged.Button_Value("ple"));
    EXPECT_FALSE(flagged.Button_Value("gon"));
    EXPECT_EQ(flagged.lblInput(2)->text(), "Απόσταση α :");
    EXPECT_FALSE(flagged.txtInput(4)->isVisible());

    // Later activations leave the mode the user chose.
    QTest::mouseClick(flagged.Toolbar1()->widgetForAction(toolbarAction(flagged, "gon")), Qt::LeftButton);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&flagged, &activate);
    flagged.hide();
    flagged.show();
    EXPECT_TRUE(flagged.Button_Value("gon"));
    EXPECT_EQ(flagged.lblInput(2)->text(), "Γωνία α    :");

    // Without the flag the window opens by angles.
    EXPECT_TRUE(window->Button_Value("gon"));
    EXPECT_EQ(window->lblInput(2)->text(), "Γωνία α    :");
}

TEST_F(ForwardIntersection, ClosureBoxGrowsTheWindowOnceAndShrinksItBack)
{
    calculate("0,0", "10,0", "50", "50");
    ASSERT_TRUE(closureShown());
    const int grown = window->height();
    EXPECT_GT(grown, designHeight);
    EXPECT_GE(grown, window->txtOutput(1)->geometry().bottom()) << "the box comes into view";
    calculate("0,0", "10,0", "50", "60");
    EXPECT_EQ(window->height(), grown) << "shown twice, grown once";
    EXPECT_EQ(closure(), QStringList({"Γωνία γ :  90"}));
    calculate("0,0", "10,0", "50", "70", "80");
    EXPECT_FALSE(closureShown());
    EXPECT_EQ(window->height(), designHeight);

    // "erase" hides it; the mode stays.
    calculate("0,0", "10,0", "50", "50");
    press(*window, "ple");
    press(*window, "gon");
    calculate("0,0", "10,0", "50", "50");
    ASSERT_TRUE(closureShown());
    press(*window, "erase");
    EXPECT_FALSE(closureShown());
    EXPECT_EQ(window->height(), designHeight);
    EXPECT_TRUE(window->txtOutput(0)->toPlainText().isEmpty());
    EXPECT_EQ(window->Είδος_Λύσης(), ForwardIntersectionWindow::NoSolution);
    EXPECT_FALSE(handedOver()) << "nothing to hand over after erase";
    EXPECT_TRUE(window->Button_Value("gon"));
}

TEST_F(ForwardIntersection, CalculationThatStopsKeepsThePreviousResultAndItsDecimals)
{
    const QString base[] = {"1000.25,2000.5", "1100.75,1980.1", "60.1234", "55.4321"};
    const QStringList shown{"x = 1033.66", "y = 1926.897"};
    const std::string undetermined =
        "Το ζητούμενο σημείο δεν μπορεί να προσδιοριστεί με τα δεδομένα που δώσατε (Απροσδιοριστία).";

    struct Case {
        const char *A, *B, *α, *β;
        bool byDistances;
        std::vector<std::pair<int, std::string>> messages;  // type, title
    };
    const Case cases[] = {
        {"1.5", "10,0", "50", "50", false, {{5, "Τα δεδομένα που δώσατε για τα σημεία δεν είναι σωστά."}}},
        {"0,0", "10,0", "50", "", false, {{4, "Για τον προσδιορισμό του σημείου χρειάζονται τουλάχιστον δυο γωνίες"}}},
        // No intersection by angles (α + β the half circle, or an angle of 0): said
        // now, not passed over with the old point looking new.
        {"0,0", "10,0", "120", "80", false, {{4, undetermined}}},
        {"0,0", "10,0", "0", "80", false, {{4, undetermined}}},
        // Coincident A and B by angles: said, and M is not A.
        {"3.25,4.5", "3.25,4.5", "50", "50", false, {{7, "Τα σημεία ταυτίζονται."}}},
        {"0,0", "10,0", "50", "", true, {{0, "Απαιτούνται δυο αποστάσεις για τον προσδιορισμό του ζητούμενου σημείου."}}},
        {"0,0", "10,0", "3", "3", true, {{4, undetermined}}},
        // Coincident by distances: the routine's message, then the window's.
        {"3.25,4.5", "3.25,4.5", "3", "3", true, {{7, "Τα σημεία ταυτίζονται."}, {4, undetermined}}},
    };
    for (const Case& c : cases) {
        press(*window, "gon");
        calculate(base[0], base[1], base[2], base[3]);
        ASSERT_EQ(result(), shown);
        const PointRecord kept = window->Σημείο_Μ();
        press(*window, c.byDistances ? "ple" : "gon");

        messages::ScopedAssistant box(services.messages);
        calculate(c.A, c.B, c.α, c.β);
        ASSERT_EQ(box.requests().size(), c.messages.size()) << c.A << " " << c.α;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(box.requests()[i].AssistantType, c.messages[i].first) << c.A << " " << c.α;
            EXPECT_EQ(box.requests()[i].strLabels.substr(0, c.messages[i].second.size()), c.messages[i].second)
                << c.A << " " << c.α;
        }
        EXPECT_EQ(result(), shown) << c.A << " " << c.α;
        EXPECT_EQ(window->Είδος_Λύσης(), ForwardIntersectionWindow::ByAngles);
        EXPECT_EQ(window->Σημείο_Μ(), kept);
        EXPECT_EQ(captionLook(window->lblOutPut(0)), Look::Link);
        // By angles the box was open before and stays open: a stop before the angle
        // step leaves its visibility, a later one leaves what the angle step showed.
        EXPECT_EQ(closureShown(), !c.byDistances) << c.A << " " << c.α;
        const auto handed = handedOver();
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->X, kept.X);
        EXPECT_EQ(handed->Decimals, 3) << "the decimals of the result held";
    }
}

TEST_F(ForwardIntersection, ClosureTextIsEmptiedAtTheStartOfEveryCalculation)
{
    calculate("0,0", "10,0", "50", "50");
    ASSERT_TRUE(closureShown());
    messages::ScopedAssistant box(services.messages);
    calculate("", "10,0", "50", "50");  // the point stops it
    EXPECT_TRUE(window->txtOutput(1)->toPlainText().isEmpty());
    EXPECT_TRUE(closureShown()) << "its visibility is not settled by a stopped calculation";
}

TEST_F(ForwardIntersection, DrawingPointsArePickedBeforeTheComputation)
{
    ScriptedDrawing drawing{services};
    drawing.selection = {{true, true, 10, 0, "B7"}};
    calculate("0,0", "&7", "50", "50");
    EXPECT_EQ(drawing.picks, 1);
    EXPECT_EQ(result(), QStringList({"x = 5", "y = -5"}));
    EXPECT_EQ(window->Δοσμένα_Σημεία()[1].Code, "B7");
}

TEST_F(ForwardIntersection, WindowClosedDuringTheQuestionOffersNothing)
{
    press(*window, "ple");
    calculate("0,0", "10,0", "10", "10");
    RecordedResultMenus menus(services);
    messages::ScopedAssistant box(services.messages, [this](const messages::AssistantRequest&) -> messages::AssistantResult {
        window->close();  // deleted on close, by the loop the question runs
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 0;
    });
    clickOn(window->lblOutPut(0));
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menus.offers.empty());
}

}  // namespace
