/*
 * Drives the two small windows that wait for the user with simulated keys and clicks, and reads
 * back whether they closed. The prompt window obeys Enter as long as its button is enabled, even
 * when the button cannot be seen. The return window closes by button, Enter or Esc and shows its
 * parent, the main window, again.
 */
#include "shell/prompt_window.h"
#include "shell/return_window.h"
#include "shell_test_support.h"

#include <QLabel>
#include <QPushButton>

namespace {

TEST(PromptWindow, EnterClosesWhileTheButtonIsEnabledEvenWhenHidden)
{
    QWidget main;
    main.resize(800, 600);
    auto* prompt = new frmΜηνύματα(&main);
    // The prompt deletes itself on closing, so it lives on the heap and is watched through a
    // QPointer, which turns null when it goes.
    QPointer<QDialog> alive(prompt);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setText("Επιλέξτε σημεία στο AutoCAD");
    prompt->show();
    EXPECT_TRUE(prompt->cmdOk()->isEnabled());
    EXPECT_GE(prompt->cmdOk()->x(), prompt->width()) << "the button lies outside the narrow window";
    QTest::keyClick(prompt, Qt::Key_Escape);
    EXPECT_TRUE(prompt->isVisible()) << "Esc does nothing";
    QTest::keyClick(prompt, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Deletion on close is deferred in Qt, so the prompt may be gone or merely hidden by now;
    // deleting a null pointer below does nothing.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    delete alive.data();
}

TEST(PromptWindow, OkButtonShownOrDisabled)
{
    frmΜηνύματα prompt;
    prompt.Εμφάνιση_OK(true);
    prompt.show();
    EXPECT_TRUE(prompt.cmdOk()->isEnabled());
    EXPECT_LE(prompt.cmdOk()->geometry().right(), prompt.width());
    const int wide = prompt.width();
    prompt.Εμφάνιση_OK(false);
    // Without the button the window shrinks, so its width tells the two layouts apart.
    EXPECT_LT(prompt.width(), wide);
    QTest::keyClick(&prompt, Qt::Key_Return);
    EXPECT_TRUE(prompt.isVisible()) << "Enter does nothing once the button is disabled";
    prompt.Εμφάνιση_OK(true);
    QTest::mouseClick(prompt.cmdOk(), Qt::LeftButton);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST(PromptWindow, TextTreatsTheAmpersandAsAccessKey)
{
    frmΜηνύματα prompt;
    // A doubled ampersand stands for one and a single one disappears: "&& Χ, &Υ" is shown as "& Χ,
    // Υ", while text() returns what was set.
    prompt.setText("Κωδ && Χ, &Υ\n(3 στήλες)");
    const auto* label = prompt.findChild<QLabel*>("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Κωδ & Χ, Υ\n(3 στήλες)");
    EXPECT_EQ(prompt.text(), "Κωδ && Χ, &Υ\n(3 στήλες)");
}

TEST(PromptWindow, CentredOverTheMainWindowAndOnTop)
{
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    frmΜηνύματα prompt(&main);
    // The middle of 800 by 600 is (400, 300). The prompt is never shown here, so it must already
    // be centred when constructed; 2 pixels allow for rounding.
    const QPoint centre = main.mapToGlobal(QPoint(400, 300));
    EXPECT_NEAR(prompt.geometry().center().x(), centre.x(), 2);
    EXPECT_NEAR(prompt.geometry().center().y(), centre.y(), 2);
    prompt.On_Top(true);
    EXPECT_TRUE(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ReturnWindow, OkEnterAndEscCloseItAndBringTheMainWindowBack)
{
    enum class Way { Button, Enter, Escape };
    for (Way way : {Way::Button, Way::Enter, Way::Escape}) {
        QWidget main;
        // With the main window hidden, only the closing of the other window can make it visible.
        main.hide();
        frmOK ok(&main);
        EXPECT_EQ(ok.windowTitle(), "Αποθήκευση");
        EXPECT_TRUE(ok.windowFlags() & Qt::WindowStaysOnTopHint);
        ok.show();
        switch (way) {
        case Way::Button: QTest::mouseClick(ok.cmdOk(), Qt::LeftButton); break;
        case Way::Enter: QTest::keyClick(&ok, Qt::Key_Return); break;
        case Way::Escape: QTest::keyClick(&ok, Qt::Key_Escape); break;
        }
        EXPECT_FALSE(ok.isVisible()) << static_cast<int>(way);
        EXPECT_TRUE(main.isVisible()) << static_cast<int>(way);
    }
}

TEST(ReturnWindow, ShownAgainItBringsTheMainWindowBackAgain)
{
    QWidget main;
    frmOK ok(&main);
    // The same window is used twice, so bringing the main window back must not be a one-time
    // action.
    for (int use = 1; use <= 2; ++use) {
        main.hide();
        ok.show();
        QTest::keyClick(&ok, Qt::Key_Escape);
        EXPECT_TRUE(main.isVisible()) << "use " << use;
    }
}

TEST(ReturnWindow, OtherKeysDoNothing)
{
    QWidget main;
    frmOK ok(&main);
    ok.show();
    QTest::keyClick(&ok, Qt::Key_A);
    QTest::keyClick(&ok, Qt::Key_Space);
    EXPECT_TRUE(ok.isVisible());
    EXPECT_FALSE(main.isVisible());
}

}  // namespace
