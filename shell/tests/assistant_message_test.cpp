/*
 * Checks the assistant message box by running its real modal loop and acting on it from inside.
 * The box blocks its caller, so what a test does to it is queued on a zero timer first and runs
 * once the loop turns. The fixture's tests share one box within a test and either block in
 * Assistant or call layOut, which fills the box without opening it. The later tests go through a
 * MessageSink with the box installed and find the window as the active modal widget.
 */
#include "shell/assistant_message.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/common/twips.h"
#include "controls/textbox/morvexbox.h"
#include "core/program_settings.h"
#include "shell_test_support.h"
#include "testing/test_scope.h"

using messages::AssistantResult;

namespace {

// Drives the box while its modal loop runs: each step runs once the box is shown.
class AssistantFixture : public ::testing::Test {
protected:
    QPushButton* command(int i) { return box.findChild<QPushButton*>(QStringLiteral("Command(%1)").arg(i)); }
    QLabel* label(int i) { return box.findChild<QLabel*>(QStringLiteral("Label(%1)").arg(i)); }
    MorvexBox* field() { return box.findChild<MorvexBox*>(QStringLiteral("MorvexBox1")); }
    QLineEdit* fieldText() { return field()->textBox(); }

    // Runs the steps one after the other inside the modal loop of the next call.
    void whileShown(std::vector<std::function<void()>> steps)
    {
        // The steps are kept in the fixture because this method returns before they run. The timer
        // cannot fire until events are processed, so it must be queued before the blocking call. A
        // later call replaces the steps of an earlier one.
        steps_ = std::move(steps);
        QTimer::singleShot(0, &box, [this] { runSteps(); });
    }

    AssistantResult ask(const std::string& buttons, const std::string& labels, const std::string& input = {})
    {
        return box.Assistant(buttons, labels, 4, input, -1, -1);
    }

    // One box serves the whole test, so what one call leaves behind is there for the next; several
    // tests depend on this to catch stale answers and controls.
    frmAssistantMessage box;

private:
    // Goes through the steps in a single timer callback, without returning to the modal loop
    // between them. A step that answers the box hides it, and the steps after it are then skipped.
    void runSteps()
    {
        for (auto& step : steps_) {
            if (!box.isVisible())
                return;
            step();
        }
        if (box.isVisible())  // a test that forgot to end the box must not hang
            box.reject();
    }
    std::vector<std::function<void()>> steps_;
};

int px(double twipValue) { return twips::toPixels(twipValue); }

// The labels hold HTML, so the text is read back through a document, which drops the tags and
// decodes the entities. toPlainText also turns non-breaking spaces into ordinary ones, so a run of
// spaces compares equal either way.
QString shownText(QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

}  // namespace

TEST_F(AssistantFixture, EmptyButtonTextGivesOneCentredOk)
{
    // Filled while the box is open, since isVisible is false for the buttons of a hidden box.
    // Starting at false makes the check of button 0 fail if the step did not run.
    bool visibleButtons[3] = {};
    whileShown({[&] {
                    for (int i = 0; i < 3; ++i)
                        visibleButtons[i] = command(i)->isVisible();
                },
                [&] { QTest::mouseClick(command(0), Qt::LeftButton); }});
    EXPECT_EQ(box.Assistant("", "Τίτλος|Κείμενο", 7, "", -1, -1), AssistantResult(0));
    EXPECT_TRUE(visibleButtons[0]);
    EXPECT_FALSE(visibleButtons[1]);
    EXPECT_FALSE(visibleButtons[2]);
    EXPECT_EQ(command(0)->text(), "Ok");
    EXPECT_FALSE(box.isVisible());

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QRectF g = box.twipsGeometry();
    EXPECT_DOUBLE_EQ(g.width(), 4800);
    // Centred on the whole screen: at 15 twips to the pixel a screen 800 pixels wide is 12000
    // twips, which puts the left edge at (12000 - 4800) / 2 = 3600.
    EXPECT_DOUBLE_EQ(g.left(), (twips::fromPixels(screen.width()) - g.width()) / 2);
    EXPECT_DOUBLE_EQ(g.top(), (twips::fromPixels(screen.height()) - g.height()) / 2);
    EXPECT_EQ(command(0)->x(), px(3240));
}

TEST_F(AssistantFixture, ButtonIndexIsTheAnswer)
{
    whileShown({[&] { QTest::mouseClick(command(1), Qt::LeftButton); }});
    EXPECT_EQ(ask("Ξανά|Άκυρο", "a|b"), AssistantResult(1));

    whileShown({[&] { QTest::mouseClick(command(2), Qt::LeftButton); }});
    EXPECT_EQ(ask("Ναι|Όχι|Άκυρο", "a|b"), AssistantResult(2));

    // Enter presses the focused button only; the first button has the focus.
    whileShown({[&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }});
    EXPECT_EQ(ask("Ναι|Όχι", "a|b"), AssistantResult(0));
    whileShown({[&] { command(1)->setFocus(); },
                [&] { QTest::keyClick(command(1), Qt::Key_Enter); }});
    EXPECT_EQ(ask("Ναι|Όχι", "a|b"), AssistantResult(1));

    // An empty first caption becomes "Ok"; a hidden middle button leaves its gap.
    box.layOut({"|Άκυρο", "a", 2, "", -1, -1});
    EXPECT_EQ(command(0)->text(), "Ok");
    EXPECT_EQ(command(1)->text(), "Άκυρο");
    box.layOut({"A||C", "a", 2, "", -1, -1});
    // isHidden tells the button's own state; isVisible would be false for each button here, as
    // layOut does not open the box.
    EXPECT_TRUE(command(1)->isHidden());
    // The tops go 225, 630, 1035, in steps of 405, so the third button stays at 225 + 2 * 405 with
    // the second one hidden.
    EXPECT_EQ(command(2)->y(), px(1035));
}

TEST_F(AssistantFixture, LabelsAndAccessKeys)
{
    box.layOut({"", "Μόνο τίτλος", 4, "", -1, -1});
    EXPECT_EQ(shownText(label(0)), "Μόνο τίτλος");
    EXPECT_EQ(shownText(label(1)), "");
    EXPECT_TRUE(label(0)->font().bold());
    EXPECT_FALSE(label(1)->font().bold());

    // A doubled ampersand is a literal one, so "&&32" shows as "&32"; a single one underlines the
    // letter after it. The \r\n counts as one line break, and the three spaces must survive HTML,
    // which would otherwise fold them.
    box.layOut({"", "Α&&Β|π.χ. &&32\r\n1. X,Y   ή &x", 4, "", -1, -1});
    EXPECT_EQ(shownText(label(0)), "Α&Β");
    EXPECT_EQ(shownText(label(1)), "π.χ. &32\n1. X,Y   ή x");
    EXPECT_TRUE(label(1)->text().contains("<u>x</u>"));
}

TEST_F(AssistantFixture, InputFieldProtocol)
{
    // Typing 12 and Enter returns the text.
    whileShown({[&] { QTest::keyClicks(fieldText(), "12"); },
                [&] { QTest::keyClick(fieldText(), Qt::Key_Return); }});
    // The input items are separated by bars: the entry type, 1 or 0 for negatives, 1 or 0 for
    // whole numbers, and the initial text, which may be left out. The answer is the string "12",
    // not the index of "Ok".
    EXPECT_EQ(ask("Ok|Ακύρωση", "Πόσες στάσεις;", "1|0|1"), AssistantResult(std::string("12")));

    // The initial text comes from the request; "Ok" on an empty field keeps the box
    // open, "Ακύρωση" gives the empty text.
    bool stayedOpen = false;
    QString initialText = "unset";
    whileShown({[&] { initialText = field()->Text(); },
                [&] { QTest::mouseClick(command(0), Qt::LeftButton); },
                [&] { stayedOpen = box.isVisible(); },
                [&] { QTest::mouseClick(command(1), Qt::LeftButton); }});
    EXPECT_EQ(ask("Ok|Ακύρωση", "Πόσες στάσεις;", "1|0|1"), AssistantResult(std::string()));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(initialText, "");

    // The field's settings come from the request's items.
    box.layOut({"Ok|Ακύρωση", "x", 2, "2.6|1|0|4343.32,-6532.21", -1, -1});
    // 2.6 is rounded to 3; cutting it off would give 2.
    EXPECT_EQ(field()->Enter_Type(), 3);
    EXPECT_TRUE(field()->Negatives());
    EXPECT_FALSE(field()->Whole_Number());
    EXPECT_EQ(field()->Text(), "4343.32,-6532.21");
    box.layOut({"Ok|Ακύρωση", "x", 2, "abc|x|1", -1, -1});
    // Text that is not a number counts as 0: "abc" gives type 0 and "x" gives no negatives, while
    // the 1 after them is still read.
    EXPECT_EQ(field()->Enter_Type(), 0);
    EXPECT_FALSE(field()->Negatives());
    EXPECT_TRUE(field()->Whole_Number());
}

TEST_F(AssistantFixture, ClosingWithoutAButtonGivesTheCancelAnswer)
{
    // An earlier answer is not handed out again.
    whileShown({[&] { QTest::keyClicks(fieldText(), "7"); },
                [&] { QTest::keyClick(fieldText(), Qt::Key_Return); }});
    EXPECT_EQ(ask("Ok|Ακύρωση", "a", "1|0|1"), AssistantResult(std::string("7")));

    whileShown({[&] { QTest::keyClicks(fieldText(), "9"); },
                [&] { QTest::keyClick(fieldText(), Qt::Key_Escape); }});
    // Neither the 9 in the field nor the 7 of the call before comes back. With an input field the
    // cancel answer is an empty string rather than an index.
    EXPECT_EQ(ask("Ok|Ακύρωση", "a", "1|0|1"), AssistantResult(std::string()));

    whileShown({[&] { QTest::mouseClick(command(0), Qt::LeftButton); }});
    EXPECT_EQ(ask("Ναι|Όχι|Άκυρο", "a"), AssistantResult(0));
    whileShown({[&] { QTest::keyClick(&box, Qt::Key_Escape); }});
    // Esc gives the index of the last caption, 2 of three. The click just before left 0 as the
    // answer, so a stale one would show.
    EXPECT_EQ(ask("Ναι|Όχι|Άκυρο", "a"), AssistantResult(2));
    whileShown({[&] { box.close(); }});
    EXPECT_EQ(ask("Ξανά|Άκυρο", "a"), AssistantResult(1));
}

TEST_F(AssistantFixture, LayoutFollowsTheContents)
{
    box.layOut({"A|B|C", "t|x", 2, "", -1, -1});
    box.layOut({"Ok|Ακύρωση", "t|x", 2, "1|0|1", -1, -1});
    EXPECT_TRUE(command(2)->isHidden());
    // The field lies under the second button: top 630, height 375 and a gap of 30 make 1035, the
    // place of the third button.
    EXPECT_EQ(field()->y(), px(630 + 375 + 30));
    EXPECT_EQ(field()->x(), px(3240));
    const double labelsNeed = twips::fromPixels(label(0)->height() + label(1)->height()) + 210;
    // The taller of the two columns decides, plus 200: the controls need 1035 + 300 = 1335, so the
    // box is about 1535 twips high or more. The tolerance of 15 is one pixel.
    EXPECT_NEAR(box.twipsGeometry().height(), std::max(1035.0 + 300, labelsNeed) + 200, 15);

    // A long text makes the text label and the box taller; the buttons keep their tops.
    const double shortHeight = box.twipsGeometry().height();
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += "λέξη ";
    box.layOut({"Ok|Ακύρωση", "t|" + longText.toStdString(), 2, "", 150, 300});
    EXPECT_GT(box.twipsGeometry().height(), shortHeight);
    EXPECT_GE(box.height(), label(1)->geometry().bottom());
    EXPECT_EQ(command(0)->y(), px(225));
    EXPECT_EQ(command(1)->y(), px(630));
    // Non-negative coordinates place the box there.
    EXPECT_EQ(box.twipsGeometry().topLeft(), QPointF(150, 300));
    EXPECT_EQ(box.pos(), QPoint(10, 20));
}

TEST_F(AssistantFixture, PlaysTheTypeAsItsSound)
{
    std::vector<int> played;
    box.setSoundPlayer([&](int type) { played.push_back(type); });
    whileShown({[&] { QTest::mouseClick(command(0), Qt::LeftButton); }});
    box.Assistant("", "a|b", 6, "", -1, -1);
    {
        box.setAssistantSounds(false);
        whileShown({[&] { QTest::mouseClick(command(0), Qt::LeftButton); }});
        box.Assistant("", "a|b", 5, "", -1, -1);
    }
    // One entry: type 6 was played once, and type 5 not at all, as the sounds were off by then.
    EXPECT_EQ(played, std::vector<int>{6});
}

TEST_F(AssistantFixture, DraggingTheLabelMovesTheBox)
{
    QPoint before;
    QPoint after;
    whileShown({[&] {
                    before = box.pos();
                    QTest::mousePress(label(0), Qt::LeftButton, {}, QPoint(5, 5));
                    // Where the platform cannot move the window itself, the box
                    // follows the mouse; the move is sent directly, as QTest's
                    // moves do not reach a window on the offscreen platform.
                    const QPoint start = label(0)->mapToGlobal(QPoint(5, 5));
                    const QPoint end = start + QPoint(40, 20);
                    // A move has no button of its own, so that argument is NoButton and the held
                    // left button goes into the next one. The point is given both in the box's
                    // coordinates and on the screen.
                    QMouseEvent move(QEvent::MouseMove, box.mapFromGlobal(end), end, Qt::NoButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&box, &move);
                    QTest::mouseRelease(&box, Qt::LeftButton);
                    after = box.pos();
                },
                [&] { QTest::mouseClick(command(0), Qt::LeftButton); }});
    ask("", "Σύρε με|κείμενο");
    EXPECT_EQ(after - before, QPoint(40, 20));
}

TEST(AssistantMessageBox, InstalledAsTheOneEntryPoint)
{
    messages::MessageSink sink;
    AssistantMessageBox messageBox;
    // Declared last, so it is destroyed first, while the box and the sink it was given still
    // exist.
    ScopedAssistantMessageBox installed(messageBox, sink);
    std::vector<std::string> buttonTexts;
    // Queued before the blocking call below, so the callback runs in the box's modal loop. The
    // test has no pointer to the window and takes the active modal one.
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        auto* shown = qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        auto* no = shown->findChild<QPushButton*>("Command(1)");
        buttonTexts.push_back(no->text().toStdString());
        QTest::mouseClick(no, Qt::LeftButton);
    });
    EXPECT_EQ(sink.Show_Assistant("Ναι|Όχι", "Ερώτηση|;", 2), AssistantResult(1));
    EXPECT_EQ(buttonTexts, std::vector<std::string>{"Όχι"});

    // The one box is reused and only hidden between calls.
    frmAssistantMessage* first = nullptr;
    for (int call = 0; call < 2; ++call) {
        QTimer::singleShot(0, zarmeti_test::scope(), [&] {
            auto* shown = qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            if (!first)
                first = shown;
            EXPECT_EQ(shown, first);
            shown->reject();
        });
        EXPECT_EQ(sink.Show_Assistant("", "x", 4), AssistantResult(0));
    }
}

TEST(AssistantMessageBox, MessageWhileTheBoxIsOpenGetsABoxOfItsOwn)
{
    messages::MessageSink sink;
    AssistantMessageBox messageBox;
    ScopedAssistantMessageBox installed(messageBox, sink);
    AssistantResult inner;
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        auto* outer = qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
        ASSERT_NE(outer, nullptr);
        // Queued before the nested call, which blocks inside this callback. By the time it runs,
        // the active modal widget is the second box.
        QTimer::singleShot(0, zarmeti_test::scope(), [&, outer] {
            auto* nested = qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
            ASSERT_NE(nested, nullptr);
            EXPECT_NE(nested, outer);
            QTest::mouseClick(nested->findChild<QPushButton*>("Command(0)"), Qt::LeftButton);
        });
        inner = sink.Show_Assistant("", "Σφάλμα", 7);
        // The open box keeps its own buttons and gives its own answer.
        EXPECT_EQ(outer->findChild<QPushButton*>("Command(1)")->text(), "Όχι");
        QTest::mouseClick(outer->findChild<QPushButton*>("Command(1)"), Qt::LeftButton);
    });
    EXPECT_EQ(sink.Show_Assistant("Ναι|Όχι", "Ερώτηση", 2), AssistantResult(1));
    EXPECT_EQ(inner, AssistantResult(0));
}

TEST(AssistantMessageBox, FocusReturnsToTheControlThatHadIt)
{
    // A window of the workspace with two boxes, the second one focused, as when a
    // calculation's message is answered.
    QMainWindow main;
    auto* workspace = new QMdiArea(&main);
    main.setCentralWidget(workspace);
    auto* window = new QWidget;
    new QLineEdit(window);  // the first box, where a focus chain would start
    auto* second = new QLineEdit(window);
    second->move(0, 30);
    workspace->addSubWindow(window)->show();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    second->setFocus();
    ASSERT_TRUE(second->hasFocus());

    messages::MessageSink sink;
    // Created after main and so destroyed before it, while its owner still exists.
    AssistantMessageBox messageBox;
    messageBox.setOwner(&main);
    ScopedAssistantMessageBox installed(messageBox, sink);
    for (const char* answer : {"button", "Esc"}) {
        QTimer::singleShot(0, zarmeti_test::scope(), [answer] {
            auto* shown = qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            // The box takes the focus while it is open.
            shown->findChild<QPushButton*>("Command(0)")->setFocus();
            if (std::string(answer) == "button")
                QTest::mouseClick(shown->findChild<QPushButton*>("Command(0)"), Qt::LeftButton);
            else
                QTest::keyClick(shown, Qt::Key_Escape);
        });
        sink.Show_Assistant("", "Δεν συμπληρώσατε σωστά την Ευθεία 2.|Δώστε τα στοιχεία της ευθείας.", 5);
        // The window comes back active as the window system answers.
        EXPECT_TRUE(QTest::qWaitFor([second] { return QApplication::focusWidget() == second; })) << answer;
    }
}
