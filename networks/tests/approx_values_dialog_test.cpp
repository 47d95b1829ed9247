// The approximate-values dialog driven by keys and clicks: a typed point, a "#" code
// from the workbook, a refused entry and the Enter that closes its message, the ways
// out, and an "&" code picked in the drawing after the dialog has closed.

#include "networks/approx_values_dialog.h"

#include "core/point_text.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "point_adjustment_support.h"
#include "workbench/tests/test_window_services.h"
#include "testing/scripted_messages.h"
#include "testing/scoped_critical_box.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

namespace {

// The sink is declared first because the box and the dialog are both built on it and must be
// destroyed before it. The context has no point sources, so these tests use typed coordinates
// only.
class ApproxValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The refusal message carries the dialog's window title, which
        // RefusedEntryIsToldOnceAndTheEnterThatClosesTheBoxPressesNothing compares.
        dialog.setWindowTitle(QStringLiteral("Πολλαπλή Γωνιακή Οπισθοτομία"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QLineEdit* box() const { return dialog.txtValue()->textBox(); }

    messages::MessageSink sink;
    ScopedCriticalBox platformBox{sink};
    ApproxValuesDialog dialog{coreContextOf(ProgramSettingsRecord{}, sink)};
};

TEST_F(ApproxValues, StartsEmptyWithItsTexts)
{
    EXPECT_EQ(dialog.objectName(), "frmApproxValues");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCaption")->text(), "Προσεγγιστικές Τιμές");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "Δώστε νέες προσεγγιστικές τιμές για το άγνωστο σημείο :");
    EXPECT_EQ(dialog.txtValue()->Enter_Type(), 2);
    EXPECT_EQ(dialog.txtValue()->ToolTipText(), "π.χ. 32.4345,65.234 ή  #43 ή &76");
    EXPECT_EQ(dialog.cmdOk()->text(), "OK");
    EXPECT_EQ(dialog.cmdCancel()->text(), "Άκυρο");
    // QDialog presses a default or auto-default button on Enter by itself. With neither set, Enter
    // acts through the dialog's own key handling alone.
    EXPECT_FALSE(dialog.cmdOk()->autoDefault() || dialog.cmdOk()->isDefault());
    EXPECT_FALSE(dialog.cmdCancel()->autoDefault() || dialog.cmdCancel()->isDefault());
    EXPECT_EQ(dialog.X(), 0);
    EXPECT_EQ(dialog.Κωδ(), "");
}

TEST_F(ApproxValues, TypedPointIsHandedBackByOkOrEnter)
{
    // One dialog serves both rounds, so it is shown again and its text emptied; otherwise the
    // second entry would be added to the first.
    for (const bool byEnter : {false, true}) {
        dialog.show();
        dialog.txtValue()->setText({});
        typeText(box(), "1000.5,2000.25");
        if (byEnter)
            QTest::keyClick(box(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << byEnter;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.X(), 1000.5);
        EXPECT_EQ(dialog.Y(), 2000.25);
        EXPECT_EQ(dialog.Κωδ(), "");
    }
    EXPECT_TRUE(platformBox.requests().empty());
}

TEST_F(ApproxValues, RefusedEntryIsToldOnceAndTheEnterThatClosesTheBoxPressesNothing)
{
    // Three incomplete entries: nothing at all, one coordinate, and one coordinate with its comma
    // but no second number.
    for (const char* typed : {"", "1000.5", "1000.5,"}) {
        dialog.txtValue()->setText({});
        typeText(box(), typed);
        ASSERT_EQ(dialog.txtValue()->Text(), typed);
        // The box keeps its requests over the whole loop, so each round is judged by the increase
        // and not by the total.
        const std::size_t before = platformBox.requests().size();
        // Press and release are sent apart because the message opens and closes within the press;
        // the release then reaches the text box on its own, as it does at a real keyboard.
        QTest::keyPress(box(), Qt::Key_Return);
        ASSERT_EQ(platformBox.requests().size(), before + 1) << typed;
        EXPECT_EQ(platformBox.requests().back(),
                  (messages::CriticalBoxRequest{"Πολλαπλή Γωνιακή Οπισθοτομία", "Λάθος προσεγγιστικές τιμές",
                                                messages::PlatformBoxIcon::Information}));
        // The release of the Enter that closed the box arrives here: nothing happens.
        QTest::keyRelease(box(), Qt::Key_Return);
        EXPECT_EQ(platformBox.requests().size(), before + 1) << typed;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtValue()->Text(), typed);
    }
    // A second Enter presses OK again.
    QTest::keyClick(box(), Qt::Key_Return);
    // Three refusals from the loop and one from this Enter.
    EXPECT_EQ(platformBox.requests().size(), 4u);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ApproxValues, EscCancelAndTheCloseButtonAllGiveFalse)
{
    // Escape is tried from the text box and again with the focus on the Cancel button, since the
    // key reaches the dialog through a different widget each time.
    const std::function<void()> ways[] = {
        [this] { QTest::keyClick(box(), Qt::Key_Escape); },
        [this] { QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton); },
        [this] {
            dialog.cmdCancel()->setFocus();
            QTest::keyClick(dialog.cmdCancel(), Qt::Key_Escape);
        },
        [this] { dialog.close(); },
    };
    for (const auto& leave : ways) {
        dialog.show();
        // Something is typed first, so that leaving the dialog has an entry to discard.
        typeText(box(), "1,2");
        leave();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The text "False" in place of a code marks a dialog that was left without a point.
        EXPECT_EQ(dialog.Κωδ(), "False");
    }
}

class ApproxValuesFromWorkbook : public ExcelTest {};

TEST_F(ApproxValuesFromWorkbook, CodeFoundInTheActiveSheetGivesItsRow)
{
    point_sources::PointSources sources{&excel, nullptr, nullptr};
    // The sheet row holds the code in column 1, X in column 2 and Y in column 3.
    active().setValue(2, 1, QStringLiteral("Σ43"));
    active().setValue(2, 2, 476512.35);
    active().setValue(2, 3, 4204488.92);
    ApproxValuesDialog dialog(coreContextOf(settings, sink, &sources));
    dialog.show();
    typeText(dialog.txtValue()->textBox(), "#");
    // The Greek letter goes in as the text of a key event with an unknown key, because there is no
    // Latin key code for it.
    QTest::sendKeyEvent(QTest::Click, dialog.txtValue()->textBox(), Qt::Key_unknown, "Σ", Qt::NoModifier);
    typeText(dialog.txtValue()->textBox(), "43");
    QTest::keyClick(dialog.txtValue()->textBox(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.X(), 476512.35);
    EXPECT_EQ(dialog.Y(), 4204488.92);
    // The code comes back without the "#" that was typed before it.
    EXPECT_EQ(dialog.Κωδ(), "Σ43");
}

// Ask, as the resection calls it: the dialog runs modally and the answers come from
// a timer that works the dialog once it is up.
class ApproxValuesAsk : public ::testing::Test {
protected:
    // The services stand first because the box and the drawing are built on them.
    TestWindowServices services;
    QWidget owner;
    ScopedCriticalBox platformBox{services.messages};
    ScriptedDrawing drawing{services};
};

TEST_F(ApproxValuesAsk, CadCodeIsPickedOnceTheDialogHasClosed)
{
    // The scripted selection holds the point that a pick in the drawing will return, with its
    // coordinates and its code.
    drawing.selection = {{true, true, 476512.35, 4204488.92, "76"}};
    // The answers must be set up before Ask, which does not return until the modal dialog has been
    // worked.
    ApproxDialogAnswers user({"&76"});
    const std::optional<PointRecord> point =
        ApproxValuesDialog::Ask(&owner, QStringLiteral("Οπισθοτομία"), services.coreContext());
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, (PointRecord{476512.35, 4204488.92, "76"}));
    EXPECT_EQ(drawing.picks, 1);
    EXPECT_TRUE(platformBox.requests().empty());
}

TEST_F(ApproxValuesAsk, FailedPickIsToldAndAsksAgainWithTheTextAsTyped)
{
    drawing.selection = {};  // nothing selected
    messages::ScopedAssistant pickMessages(services.messages);
    // The first opening gets "&76"; the empty second answer leaves the dialog, which ends the
    // asking and makes Ask return nothing.
    ApproxDialogAnswers user({"&76", std::nullopt});
    EXPECT_FALSE(ApproxValuesDialog::Ask(&owner, QStringLiteral("Οπισθοτομία"), services.coreContext()));
    EXPECT_EQ(drawing.picks, 1);
    // The platform box has just the refusal; what the pick itself reports goes to the scripted
    // assistant above.
    ASSERT_EQ(platformBox.requests().size(), 1u);
    EXPECT_EQ(platformBox.requests()[0].text, "Λάθος προσεγγιστικές τιμές");
    // These are the texts met at each opening: empty at first, then the entry from before the
    // failed pick, so the user can correct it instead of typing it again.
    EXPECT_EQ(user.found, QStringList({"", "&76"}));
}

// Codes that look like the dialog's own answers are codes: a sheet point coded
// "False" is accepted, "#From AutoCAD" is looked up in the sheet, not picked.
TEST_F(ApproxValuesFromWorkbook, CodesLikeMarkersAreLookedUpAsCodes)
{
    point_sources::PointSources sources{&excel, nullptr, nullptr};
    active().setValue(2, 1, QStringLiteral("False"));
    active().setValue(2, 2, 1.5);
    active().setValue(2, 3, 2.5);
    active().setValue(3, 1, QStringLiteral("From AutoCAD"));
    active().setValue(3, 2, 3.5);
    active().setValue(3, 3, 4.5);
    QWidget owner;
    const struct {
        const char* typed;
        PointRecord expected;
    } cases[] = {{"#False", {1.5, 2.5, "False"}}, {"#From AutoCAD", {3.5, 4.5, "From AutoCAD"}}};
    // Each case opens a new dialog over the same sheet. The whole record is compared, so the code
    // must come back too: "#False" has to give row 2 with the code "False", not the answer of a
    // cancelled dialog.
    for (const auto& c : cases) {
        ApproxDialogAnswers user({c.typed});
        EXPECT_EQ(ApproxValuesDialog::Ask(&owner, QStringLiteral("Οπισθοτομία"),
                                          coreContextOf(settings, sink, &sources)),
                  c.expected)
            << c.typed;
    }
}

}  // namespace
