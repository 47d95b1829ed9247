/*
 * Types expressions into the calculator window and reads back its entry box, its output box and
 * its history list. An expression that evaluates goes into the history and comes back in
 * parentheses, ready to be continued; one that fails sends a message to the sink and changes
 * neither the output nor the history. The scoped recorders collect those messages, so a test can
 * count them or show that there were none.
 */
#include "core/messages.h"
#include "shell/calculator_window.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QStringList history(const frmCalculator& calculator)
{
    QStringList entries;
    for (int row = 0; row < calculator.List()->count(); ++row)
        entries << calculator.List()->item(row)->text();
    return entries;
}

// setText replaces the continued expression left by the entry before, so each call stands on its
// own; typed keys would be added to it.
void enter(frmCalculator& calculator, const QString& expression)
{
    calculator.txtEquation()->setText(expression);
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Return);
}

TEST(Calculator, StartsWithTrueHistoryAndPlaceholders)
{
    messages::MessageSink sink;
    frmCalculator calculator(sink);
    EXPECT_EQ(calculator.objectName(), "frmCalculator");
    EXPECT_EQ(calculator.windowTitle(), "Πράξεις");
    EXPECT_EQ(calculator.txtEquation()->text(), "[ Πράξη ]");
    EXPECT_EQ(calculator.txtOutPut()->text(), "= [ Αποτέλεσμα ]");
    EXPECT_EQ(history(calculator), QStringList({"(5+2) =7", "cos(0) =1", "log(100) =4.6052"}));
    EXPECT_EQ(calculator.List()->currentRow(), 0);
    // isHidden, because isVisible would be false anyway in a window that is not shown.
    EXPECT_TRUE(calculator.List()->isHidden());
}

TEST(Calculator, EnterEvaluatesAndTheNextExpressionContinuesTheLast)
{
    messages::MessageSink sink;
    messages::ScopedAssistant noMessage(sink);
    frmCalculator calculator(sink);
    enter(calculator, "(3+54)*21");
    EXPECT_EQ(calculator.txtOutPut()->text(), " = 1197");
    EXPECT_EQ(history(calculator).back(), "(3+54)*21 = 1197");
    EXPECT_EQ(calculator.List()->currentRow(), 3);
    // The parentheses make what is typed next apply to the whole expression: 57 * 21 = 1197, and
    // *2 then gives 2394. Without them 1+2 continued by *2 would give 5 instead of 6.
    EXPECT_EQ(calculator.txtEquation()->text(), "((3+54)*21)");
    // The end of the 11 characters, so the keys below are appended.
    EXPECT_EQ(calculator.txtEquation()->cursorPosition(), 11);

    QTest::keyClicks(calculator.txtEquation(), "*2");
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Enter);
    EXPECT_EQ(calculator.txtOutPut()->text(), " = 2394");
    EXPECT_EQ(history(calculator).back(), "((3+54)*21)*2 = 2394");

    enter(calculator, "atn(1)");
    EXPECT_EQ(calculator.txtOutPut()->text(), " = 0.785398163397448");  // pi/4, 15 digits, unrounded
    EXPECT_TRUE(noMessage.requests().empty());
}

TEST(Calculator, ALongResultShowsItsLeadingDigits)
{
    messages::MessageSink sink;
    messages::ScopedAssistant noMessage(sink);
    frmCalculator calculator(sink);
    // Shown because the box's width and the cursor's rectangle depend on a laid-out window.
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    enter(calculator, "1/(3*10^10)");
    QLineEdit* box = calculator.txtOutPut();
    // If the text fitted the box, the checks below would hold without proving anything.
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width()) << "longer than the box";
    // The start of the text is in view: the cursor, where the view follows, is at it.
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), box->fontMetrics().averageCharWidth() * 2);
}

TEST(Calculator, AFailedExpressionShowsOneMessageAndChangesNothing)
{
    messages::MessageSink sink;
    for (const char* text : {"1/0", "3+", "1,5", "abc", ""}) {
        messages::ScopedAssistant recorder(sink);
        frmCalculator calculator(sink);
        // A good result first, so that an output left alone (" = 4") differs from one set back to
        // its placeholder.
        enter(calculator, "2+2");
        const QStringList before = history(calculator);
        enter(calculator, text);
        ASSERT_EQ(recorder.requests().size(), 1u) << text;
        EXPECT_EQ(recorder.requests()[0].AssistantType, 7);
        EXPECT_EQ(recorder.requests()[0].strLabels, "Δεν συντάξατε σωστά την πράξη.");
        EXPECT_EQ(recorder.requests()[0].strButtons, "");  // one "Ok"
        EXPECT_EQ(calculator.txtOutPut()->text(), " = 4");
        // The failed text stays as typed, without parentheses around it.
        EXPECT_EQ(calculator.txtEquation()->text(), QString::fromUtf8(text));
        EXPECT_EQ(history(calculator), before);
    }
}

TEST(Calculator, HistoryKeepsTheLastThirty)
{
    messages::MessageSink sink;
    messages::ScopedAssistant noMessage(sink);
    frmCalculator calculator(sink);
    for (int i = 1; i <= 27; ++i)
        enter(calculator, QString::number(i));
    // 3 entries from the start and 27 new ones make 30, so nothing is dropped yet; the 28th pushes
    // out "(5+2) =7".
    EXPECT_EQ(calculator.List()->count(), 30);
    EXPECT_EQ(history(calculator).front(), "(5+2) =7");
    enter(calculator, "28");
    EXPECT_EQ(calculator.List()->count(), 30);
    EXPECT_EQ(history(calculator).front(), "cos(0) =1");
    EXPECT_EQ(history(calculator).back(), "28 = 28");
    EXPECT_EQ(calculator.List()->currentRow(), 29);
}

TEST(Calculator, UpAndDownRecallTheExpressionOfAnEntry)
{
    messages::MessageSink sink;
    frmCalculator calculator(sink);
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Up);  // on the first entry: stays there
    EXPECT_EQ(calculator.List()->currentRow(), 0);
    // Only the part before " =" is recalled, and it is recalled although the row did not change.
    EXPECT_EQ(calculator.txtEquation()->text(), "(5+2)");
    EXPECT_EQ(calculator.txtEquation()->cursorPosition(), 0);
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Down);
    EXPECT_EQ(calculator.txtEquation()->text(), "cos(0)");
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Down);
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Down);  // on the last entry: stays there
    EXPECT_EQ(calculator.List()->currentRow(), 2);
    EXPECT_EQ(calculator.txtEquation()->text(), "log(100)");
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Up);
    EXPECT_EQ(calculator.txtEquation()->text(), "cos(0)");
}

TEST(Calculator, EscClearsTheEntryButKeepsTheHistory)
{
    messages::MessageSink sink;
    messages::ScopedAssistant noMessage(sink);
    frmCalculator calculator(sink);
    enter(calculator, "6*7");
    QTest::keyClick(calculator.txtEquation(), Qt::Key_Escape);
    // Empty, not the placeholder it started with; only the output gets its placeholder back.
    EXPECT_EQ(calculator.txtEquation()->text(), "");
    EXPECT_EQ(calculator.txtOutPut()->text(), "= [ Αποτέλεσμα ]");
    EXPECT_EQ(history(calculator).size(), 4);
}

TEST(Calculator, OpensItsHistoryInAFixedWorkspaceFrame)
{
    messages::MessageSink sink;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // On the heap, since the sub-window takes it over and goes with the area. The sink is declared
    // before the area and so outlives the calculator.
    auto* calculator = new frmCalculator(sink);
    QMdiSubWindow* frame = area.addSubWindow(calculator);
    frame->show();
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize closed = frame->size();
    // Equal limits keep the frame at one size; on expanding both must be raised together, or the
    // list would be cut off.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_GE(closed.width(), calculator->width());

    calculator->optExpand()->click();
    EXPECT_TRUE(calculator->isExpanded());
    EXPECT_TRUE(calculator->List()->isVisible());
    EXPECT_GT(frame->width(), closed.width());
    EXPECT_GT(frame->height(), closed.height());
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    QListWidget* list = calculator->List();
    // The list's far corner in the frame's coordinates: the frame has to grow enough to hold it.
    EXPECT_TRUE(frame->rect().contains(list->mapTo(frame, list->rect().bottomRight())));
    const QSize open = frame->size();
    calculator->optExpand()->click();  // nothing shrinks it again
    EXPECT_TRUE(calculator->optExpand()->isChecked());
    EXPECT_EQ(frame->size(), open);

    // A click on an entry recalls it.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(calculator->txtEquation()->text(), "cos(0)");
}

}  // namespace
