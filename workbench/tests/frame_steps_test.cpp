// The frame's fixed steps around a window's own parts: the keys it dispatches, the
// erase that tells the window whether a result was held, the layout after the
// toolbar's, the opening flag kept until the window shows, and the drawing pick that
// a window closed meanwhile does not outlive.

#include "workbench/computation_window.h"
#include "workbench/tests/test_window_services.h"

#include "controls/textbox/morvexbox.h"

#include "window_test_support.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

namespace {

using window_contract::OpeningFlag;

// A window that writes down which of its parts the frame called and what it found
// then. The record lives outside the window, so that it can be read after the
// window is gone.
class StepsWindow : public ComputationWindow {
public:
    StepsWindow(TestWindowServices& services, std::vector<std::string>& record)
        : ComputationWindow(services, {QStringLiteral("frmΒήματα"), QStringLiteral("Βήματα"),
                             QStringLiteral("Manual\\Manual_Test.htm"), 4000, 3000, true}),
          record_(record)
    {
        Add_Toolbar({Key::calc(), {QStringLiteral("save"), QStringLiteral("Αποθήκευση")},
                     {QStringLiteral("load"), QStringLiteral("Λήψη")}, {QStringLiteral("own"), QStringLiteral("Δικό")},
                     Key::erase(), Key::help(), Key::ok()},
                    504);
        Add_Input(Entry::Coordinates, {100, 600, 2000, 300});
        Add_Output({100, 1000, 2000, 300});
    }

    using ComputationWindow::Accept_Result;
    using ComputationWindow::Pending_Opening_Flag;

protected:
    // Reads the point box, resolving "&" points in the drawing, and only then writes
    // anything of its own.
    void Calculate() override
    {
        // The pick inside Resolve_CAD_Points can end with this window deleted. A false result must
        // therefore lead straight out, before record_ or a text box is touched, because the object
        // may no longer exist.
        auto points = Parse_Points({txtInput(0)});
        if (!points || !Resolve_CAD_Points(*points))
            return;
        // std::to_string writes a double with six decimals, so a picked X of 12.5 is recorded as
        // "computed 12.500000".
        record_.push_back("computed " + std::to_string((*points)[0].X));
        txtOutput(0)->setPlainText(QStringLiteral("x"));
    }
    void Erase_Window(bool hadResult) override
    {
        // Read on entry, so it shows the state the frame hands over: both boxes must already be
        // empty when this part is called.
        const bool emptied = txtInput(0)->Text().isEmpty() && txtOutput(0)->toPlainText().isEmpty();
        // hadResult and Λύθηκε() are recorded separately because they differ after a held result:
        // the frame has already cleared its own state by now, and only the argument still tells
        // that there was one.
        record_.push_back(std::string("erase had=") + (hadResult ? "1" : "0") + " emptied=" + (emptied ? "1" : "0") +
                          " solved=" + (Λύθηκε() ? "1" : "0"));
    }
    void Save_Sheet() override { record_.push_back("save"); }
    void Load_Sheet() override { record_.push_back("load"); }
    bool Toolbar_Key(const QString& key) override
    {
        // Recorded before the answer is known, so a key this window does not take leaves a trace
        // as well.
        record_.push_back("key " + key.toStdString());
        return key == QLatin1String("own");
    }
    void Lay_Out() override
    {
        // The two widths agree only if the toolbar was resized before this call; the opposite
        // order would record "behind".
        record_.push_back(std::string("layout toolbar=") + (Toolbar1()->width() == width() ? "full" : "behind"));
    }
    bool Takes_Opening_Flag(OpeningFlag flag) const override
    {
        // One flag is taken and the others are turned down, so that both answers of
        // Set_Opening_Flag can be tested.
        return flag == OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική;
    }
    void Apply_Opening_Flag(OpeningFlag flag) override
    {
        record_.push_back("flag " + window_contract::Flag_Name(flag).toStdString());
    }

private:
    std::vector<std::string>& record_;
};

// A window that reads its first point, stops while its "go" box is empty (as a
// window stops on a missing number), then reads its second point and picks.
class TwoPointWindow : public ComputationWindow {
public:
    TwoPointWindow(TestWindowServices& services, std::vector<std::string>& record)
        : ComputationWindow(services, {QStringLiteral("frmΔύοΣημεία"), QStringLiteral("Δύο σημεία"),
                             QStringLiteral("Manual\\Manual_Test.htm"), 4000, 3000, true}),
          record_(record)
    {
        Add_Toolbar({Key::calc(), Key::erase(), Key::ok()}, 504);
        Add_Input(Entry::Coordinates, {100, 600, 2000, 300});
        Add_Input(Entry::Coordinates, {100, 1000, 2000, 300});
        // The "go" box. Its text is never parsed, only tested for being empty.
        Add_Input(Entry::Coordinates, {100, 1400, 2000, 300});
    }

protected:
    void Calculate() override
    {
        auto points = Parse_Points({txtInput(0)});
        // The stop comes after the first box was parsed and before any pick, so an "&" code has
        // been read by then but not resolved.
        if (!points || txtInput(2)->Text().isEmpty())
            return;
        // Carries on with the points of the same calculation, so that one pick serves both boxes:
        // "&11" and "&12" lead to a single prompt for 11, 12.
        const auto second = Parse_More_Points({txtInput(1)});
        if (!second)
            return;
        points->push_back(second->front());
        if (!Resolve_CAD_Points(*points))
            return;
        // A typed point has an empty Code, and the cast drops the decimals: "&21" picked at 21
        // with "3,4" typed gives "21@21 @3".
        record_.push_back((*points)[0].Code + "@" + std::to_string(static_cast<int>((*points)[0].X)) + " "
                          + (*points)[1].Code + "@" + std::to_string(static_cast<int>((*points)[1].X)));
    }
    void Erase_Window(bool) override {}

private:
    std::vector<std::string>& record_;
};

// A scripted drawing that does something while the user picks.
class DrawingDuringPick : public ScriptedDrawing {
public:
    using ScriptedDrawing::ScriptedDrawing;
    std::vector<point_sources::PickedObject> ACAD_Select_Points() override
    {
        // Runs before the selection is returned, so the caller gets its points only after the
        // window was closed or deleted. An unset function is skipped, since calling it would
        // throw.
        if (duringPick)
            duringPick();
        return ScriptedDrawing::ACAD_Select_Points();
    }
    std::function<void()> duringPick;
};

class FrameSteps : public ::testing::Test {
protected:
    // QPointer does not own the window, so it is deleted here, while services and record still
    // exist. If a test has already deleted it, the pointer is null and the delete does nothing.
    void TearDown() override { delete window.data(); }

    // The record from now on.
    std::vector<std::string> taken()
    {
        // The swap leaves record empty, so calling taken() and ignoring the result discards the
        // steps so far.
        std::vector<std::string> out;
        out.swap(record);
        return out;
    }

    TestWindowServices services;
    std::vector<std::string> record;
    // Built from services and record, which have to be declared before it.
    QPointer<StepsWindow> window = new StepsWindow(services, record);
};

using Record = std::vector<std::string>;

TEST_F(FrameSteps, SaveAndLoadReachTheSheetPartsAndOtherKeysTheWindowsOwn)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Drops what opening the window recorded, such as its layout, so that each key is compared
    // with its own steps alone.
    taken();
    const struct {
        const char* key;
        Record expected;
    } cases[] = {
        {"save", {"save"}},
        {"load", {"load"}},
        {"own", {"key own"}},
    };
    for (const auto& c : cases) {
        press(*window, c.key);
        EXPECT_EQ(taken(), c.expected) << c.key;
    }
    // The toolbar has no button for this key, so the handler is called directly.
    window->Toolbar1_ButtonClick(QStringLiteral("unknown"));
    EXPECT_EQ(taken(), Record{"key unknown"});
}

TEST_F(FrameSteps, EraseEmptiesTheBoxesFirstAndTellsTheWindowWhetherAResultWasHeld)
{
    typeInto(window->txtInput(0), QStringLiteral("1,2"));
    window->txtOutput(0)->setPlainText(QStringLiteral("x"));
    window->Toolbar1_ButtonClick(QStringLiteral("erase"));
    // Text in the output box does not count as a held result; had stays 0 until Accept_Result has
    // been called.
    EXPECT_EQ(taken(), Record{"erase had=0 emptied=1 solved=0"});

    window->Accept_Result(3);
    typeInto(window->txtInput(0), QStringLiteral("1,2"));
    window->Toolbar1_ButtonClick(QStringLiteral("erase"));
    EXPECT_EQ(taken(), Record{"erase had=1 emptied=1 solved=0"});
    EXPECT_FALSE(window->Λύθηκε());
}

TEST_F(FrameSteps, TheWindowLaysItsControlsOutAfterTheToolbarHasFollowedTheWidth)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    taken();
    window->resize(window->width() + 90, window->height() + 40);
    EXPECT_EQ(taken(), Record{"layout toolbar=full"});
}

TEST_F(FrameSteps, AnOpeningFlagWaitsForTheShowAndIsAppliedOnce)
{
    // None is accepted although Takes_Opening_Flag returns false for it. The refused flag after it
    // must leave nothing pending.
    EXPECT_TRUE(window->Set_Opening_Flag(OpeningFlag::None));
    EXPECT_FALSE(window->Set_Opening_Flag(OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή));
    EXPECT_EQ(window->Pending_Opening_Flag(), OpeningFlag::None);
    EXPECT_TRUE(window->Set_Opening_Flag(OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική));
    EXPECT_EQ(window->Pending_Opening_Flag(), OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική);
    EXPECT_TRUE(taken().empty()) << "nothing before the window shows";

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    // The second show would apply the flag again if the first had not cleared it.
    window->hide();
    window->show();
    Record seen = taken();
    // rfind from position 0 matches at the start only, so layout steps are dropped and just the
    // "flag" entries are compared.
    std::erase_if(seen, [](const std::string& step) { return step.rfind("flag", 0) != 0; });
    EXPECT_EQ(seen, Record{"flag ΆνοιγμαΕμπρΜεΠλευρική"});
    EXPECT_EQ(window->Pending_Opening_Flag(), OpeningFlag::None);

    // A visible window applies it at once.
    EXPECT_TRUE(window->Set_Opening_Flag(OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική));
    EXPECT_EQ(taken(), Record{"flag ΆνοιγμαΕμπρΜεΠλευρική"});
}

TEST_F(FrameSteps, AWindowClosedOrDeletedDuringThePickComputesNothing)
{
    const point_sources::PickedObject picked{false, true, 12.5, 7.25, ""};
    {
        DrawingDuringPick drawing{services};
        drawing.selection = {picked};
        typeInto(window->txtInput(0), QStringLiteral("&5"));
        window->Toolbar1_ButtonClick(QStringLiteral("calc"));
        EXPECT_EQ(drawing.picks, 1);
        // The baseline for the cases below: the same input does compute when nothing happens
        // during the pick, so an empty record there comes from the closing or deleting.
        EXPECT_EQ(taken(), Record{"computed 12.500000"}) << "the pick itself resolves";
    }
    const struct {
        const char* what;
        std::function<void(StepsWindow*, QMdiSubWindow*)> duringPick;
    } cases[] = {
        {"window closed", [](StepsWindow* w, QMdiSubWindow*) { w->close(); }},
        {"sub-window closed", [](StepsWindow*, QMdiSubWindow* sub) { sub->close(); }},
        {"window deleted", [](StepsWindow* w, QMdiSubWindow*) { delete w; }},
        {"sub-window deleted", [](StepsWindow*, QMdiSubWindow* sub) { delete sub; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared first in the loop body and so destroyed last; it deletes whatever the case has
        // left of the sub-window and its window.
        QMdiArea area;
        auto* shown = new StepsWindow(services, record);
        QMdiSubWindow* sub = area.addSubWindow(shown);
        sub->show();
        // Turns null when the window is deleted. After the click shown may dangle, so the output
        // box is reached through this pointer only.
        const QPointer<StepsWindow> alive(shown);
        DrawingDuringPick drawing{services};
        drawing.selection = {picked};
        drawing.duringPick = [&] { c.duringPick(shown, sub); };
        typeInto(shown->txtInput(0), QStringLiteral("&5"));
        taken();
        shown->Toolbar1_ButtonClick(QStringLiteral("calc"));
        EXPECT_EQ(drawing.picks, 1);
        EXPECT_EQ(taken(), Record{});
        if (alive) {
            EXPECT_EQ(alive->txtOutput(0)->toPlainText(), QString());
        }
    }
}

TEST_F(FrameSteps, TwoWindowsPickOnlyTheirOwnCodes)
{
    // Shared by both windows, so it also shows the order in which their calculations finished.
    std::vector<std::string> picked;
    TwoPointWindow first(services, picked);
    TwoPointWindow second(services, picked);
    ScriptedDrawing drawing{services};
    const auto calculate = [](TwoPointWindow& w, const char* a, const char* b, const char* go) {
        typeInto(w.txtInput(0), QString::fromUtf8(a));
        typeInto(w.txtInput(1), QString::fromUtf8(b));
        typeInto(w.txtInput(2), QString::fromUtf8(go));
        w.Toolbar1_ButtonClick(QStringLiteral("calc"));
    };

    // The first window reads "&11" and stops before its pick.
    calculate(first, "&11", "&12", "");
    EXPECT_EQ(drawing.picks, 0);
    // The second window picks its own code only.
    drawing.selection = {{false, true, 21, 0, ""}};
    calculate(second, "&21", "3,4", "1");
    // The first window, completed, picks its two codes, in the order read.
    drawing.selection = {{false, true, 11, 0, ""}, {false, true, 12, 0, ""}};
    calculate(first, "&11", "&12", "1");
    // A window that read "&" codes and then stopped leaves nothing for its next pick
    // of typed points.
    calculate(second, "&22", "5,6", "");
    calculate(second, "7,8", "9,10", "1");

    // Five calculations but two picks: two stopped at the empty "go" box, and the last had only
    // typed points, which need no drawing.
    EXPECT_EQ(drawing.picks, 2);
    EXPECT_EQ(drawing.prompts,
              (std::vector<std::string>{"Επιλέξτε σημεία 21 με τη σειρά που δίνονται και πατήστε ENTER.",
                                        "Επιλέξτε σημεία 11, 12 με τη σειρά που δίνονται και πατήστε ENTER."}));
    EXPECT_EQ(picked, (std::vector<std::string>{"21@21 @3", "11@11 12@12", "@7 @9"}));
}

}  // namespace
