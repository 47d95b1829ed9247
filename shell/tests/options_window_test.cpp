/*
 * Works the options dialog through its widgets and compares the settings record, the message
 * requests and the workbook with what a user would expect. A dialog fills its fields from the
 * shared record when it is built; Apply and OK check the fields and write them back, while Cancel
 * drops whatever was not applied. Preview writes a sample report into the workbook of the fixture,
 * with the main window hidden meanwhile. Modal dialogs block the test, so their answers are queued
 * before the click that opens them.
 */
#include "workbench/tests/test_window_services.h"
#include "core/program_settings.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "workbench/tests/services_excel_test.h"
#include "shell/cad_color_box.h"
#include "shell/desktop.h"
#include "shell/options_window.h"
#include "testing/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

using messages::ScopedAssistant;

// Compares value by value. A new member of ReportStyle has to be added here too, or the tests will
// not notice when it differs.
bool sameStyle(const ReportStyle& a, const ReportStyle& b)
{
    return a.bold == b.bold && a.bottomBorder == b.bottomBorder && a.italic == b.italic && a.centred == b.centred
           && a.fillColor == b.fillColor;
}

// Each test starts from the settings of an empty store and gives the program's
// settings back afterwards; the workbook of ExcelTest is open and attached.
class OptionsTest : public ServicesExcelTest {
protected:
    // A member, so that it outlives the dialogs, which the test bodies create as locals and which
    // are given this object.
    Desktop desktop;
    void SetUp() override
    {
        ExcelTest::SetUp();
    }
    void TearDown() override
    {
        ExcelTest::TearDown();
    }

    // Answers the next modal dialog of type T.
    template <class T, class F>
    void answerNextDialog(QObject* context, F answer)
    {
        // Call this before the step that opens the dialog: that step blocks in the dialog's own
        // event loop, and the zero timer fires inside it. If no modal dialog of type T is active
        // at that moment, the cast gives null and the test fails. The timer is dropped if the
        // context object is destroyed first.
        QTimer::singleShot(0, context, [answer] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
    }

    // Replaces both hooks with recorders, so no window is really hidden and the order of the calls
    // can be compared.
    void recordMainWindow()
    {
        services.excel().Shell_Hooks().hideMainWindow = [this] { mainWindow.push_back("hide"); };
        services.excel().Shell_Hooks().showMainWindow = [this] { mainWindow.push_back("show"); };
    }

    std::vector<std::string> mainWindow;

private:
};

TEST_F(OptionsTest, LoadShowsTheSettingsAsStoredWithApplyOff)
{
    services.ProgramSettings.Height1 = -3.0f;
    services.ProgramSettings.Height2 = -3.0f;
    services.ProgramSettings.Πυκνότητα_Διαγράμμισης = 0.3;
    services.ProgramSettings.CodeColor = 42;
    services.ProgramSettings.StyleΑποτελέσματα.italic = true;
    // The lowest byte is red: 0x302010 is red 0x10, green 0x20, blue 0x30, as the colour label
    // shows below.
    services.ProgramSettings.StyleΛοιπά.fillColor = 0x302010;
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    EXPECT_EQ(options.objectName(), "frmΕπιλογές");
    EXPECT_EQ(options.windowTitle(), "Ρυθμίσεις");
    EXPECT_FALSE(options.isModal());
    EXPECT_EQ(options.txtPMPointHeight1()->text(), "3");   // only its size is used
    EXPECT_EQ(options.txtPMPointHeight2()->text(), "-3");  // negative: relative to the screen
    EXPECT_EQ(options.txtDensity()->text(), "0.3");
    EXPECT_EQ(options.txtOffset()->text(), "2");
    EXPECT_EQ(options.txtPMLayerName()->text(), "Points");
    EXPECT_EQ(options.txtCriticalAngle()->value(), 10);
    EXPECT_EQ(options.txtDigits()->value(), 3);
    EXPECT_TRUE(options.chkAutoUpdate()->isChecked());
    EXPECT_EQ(options.cmbAcadColor1()->colorIndex(), 42);
    EXPECT_EQ(options.cmbAcadColor2()->colorIndex(), 5);
    EXPECT_GE(options.cmbAcadColor2()->findData(42), 0);  // both boxes hold both stored colours
    // The boxes are numbered by value, then by style: index = 4 * value + style, with bold 0,
    // bottom border 1, italic 2 and centred 3. Box 10 is 4 * 2 + 2, the italic of style 2.
    EXPECT_TRUE(options.chkProperty(10)->isChecked());
    EXPECT_EQ(options.lblColors(3)->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    // Filling the fields must not count as an edit, although a change by the user turns Apply on.
    EXPECT_FALSE(options.cmdApply()->isEnabled());

    services.ProgramSettings.Height2 = 0.3f;
    // A second dialog is needed because the first one has already filled its fields from the old
    // value.
    frmOptions single(services.ProgramSettings, services.messages, services.excel(), desktop);
    EXPECT_EQ(single.txtPMPointHeight2()->text(), "0.3");  // not the float's "0.300000011920929"
}

TEST_F(OptionsTest, UntouchedOkKeepsTheSignOfThePointSize)
{
    services.ProgramSettings.Height1 = -3.0f;
    services.ProgramSettings.Height2 = -3.0f;
    const ProgramSettingsRecord before = services.ProgramSettings;
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    // OK writes the fields back even when nothing was edited. Height1 was shown as "3" and so
    // returns as 3, while Height2 was shown with its sign and keeps it.
    options.cmdOk()->click();
    EXPECT_EQ(services.ProgramSettings.Height2, -3.0f);
    EXPECT_EQ(services.ProgramSettings.Height1, 3.0f);
    EXPECT_EQ(services.ProgramSettings.Πυκνότητα_Διαγράμμισης, before.Πυκνότητα_Διαγράμμισης);
    EXPECT_EQ(services.ProgramSettings.CodeColor, before.CodeColor);
    for (int style = 0; style < 4; ++style)
        EXPECT_TRUE(sameStyle(services.ProgramSettings.style(style), before.style(style))) << style;
}

TEST_F(OptionsTest, EachCheckBoxHoldsOneValueOfOneStyle)
{
    struct Case {
        int index;
        int style;
        // A pointer to member, so one loop can set the expected value whichever of the flags a
        // case is about.
        bool ReportStyle::*value;
    };
    const Case cases[] = {
        {0, 0, &ReportStyle::bold},    {4, 0, &ReportStyle::bottomBorder}, {10, 2, &ReportStyle::italic},
        {13, 1, &ReportStyle::centred}, {7, 3, &ReportStyle::bottomBorder}, {15, 3, &ReportStyle::centred},
    };
    for (const auto& c : cases) {
        // Starts again from the defaults, otherwise the box clicked in the previous case would
        // still be set in its style.
        services.ProgramSettings = ProgramSettingsRecord{};
        frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
        EXPECT_EQ(options.chkProperty(c.index)->objectName(), QStringLiteral("chkProperty(%1)").arg(c.index));
        options.chkProperty(c.index)->click();
        EXPECT_TRUE(options.cmdApply()->isEnabled());
        options.cmdApply()->click();
        EXPECT_FALSE(options.cmdApply()->isEnabled());
        // All four styles are compared, so a click that also reached a neighbouring style would
        // fail here.
        for (int style = 0; style < 4; ++style) {
            ReportStyle expected;
            if (style == c.style)
                expected.*c.value = true;
            EXPECT_TRUE(sameStyle(services.ProgramSettings.style(style), expected)) << c.index << " style " << style;
        }
    }
}

TEST_F(OptionsTest, CancelAfterApplyKeepsWhatWasApplied)
{
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    options.show();
    options.txtPMLayerName()->setText("  A B ");
    options.txtDensity()->setText("0.75");
    options.cmdApply()->click();
    // Typed after Apply, so Cancel must discard this text and leave the applied name in the
    // record.
    options.txtPMLayerName()->setText("lost");
    options.cmdCancel()->click();
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(services.ProgramSettings.Layer, "  A B ");  // as typed, blanks included
    EXPECT_EQ(services.ProgramSettings.Πυκνότητα_Διαγράμμισης, 0.75);

    frmOptions again(services.ProgramSettings, services.messages, services.excel(), desktop);
    again.show();
    // The setting is on by default, so this click turns it off in the dialog alone. Escape must
    // leave the stored value on.
    again.chkAutoUpdate()->click();
    QTest::keyClick(again.txtOffset(), Qt::Key_Escape);  // Esc is "&Άκυρο"
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(services.ProgramSettings.AutoUpdate);
}

TEST_F(OptionsTest, AValueItsReadersCannotUseIsRefusedAndNothingIsApplied)
{
    struct Case {
        // Points to the getter of the field, since the line edit itself exists only once the
        // dialog of that case is built.
        QLineEdit* (frmOptions::*field)() const;
        const char* text;
        const char* fieldName;
    };
    // The refusals cover text that is no number, negative sizes, a width that is too large, and
    // blank names. 1e39 fits a double but exceeds the largest float, about 3.4e38, and the heights
    // are stored as floats.
    const Case cases[] = {
        {&frmOptions::txtDensity, "0,3", "Πυκνότητα γραμμών"},  // reads 0
        {&frmOptions::txtDensity, "abc", "Πυκνότητα γραμμών"},
        {&frmOptions::txtDensity, "-1", "Πυκνότητα γραμμών"},
        {&frmOptions::txtOffset, "-0.5", "Πλάτος Διαγράμμισης Κτιρίων"},
        {&frmOptions::txtOffset, "2e10", "Πλάτος Διαγράμμισης Κτιρίων"},
        {&frmOptions::txtPMLayerName, "", "Όνομα layer σημείων"},
        {&frmOptions::txtPMLayerName, "   ", "Όνομα layer σημείων"},
        {&frmOptions::txtPMPointHeight1, "1e39", "Ύψος κωδικού"},
        {&frmOptions::txtPMPointHeight2, "-1e39", "Ύψος σημείου"},
    };
    for (const auto& c : cases) {
        ScopedAssistant recorder(services.messages);
        frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
        options.show();
        // Must not be stored either: the critical angle is still 10 below, so one bad field holds
        // back the valid ones too.
        options.txtCriticalAngle()->setValue(50);  // a valid change in the same apply
        QLineEdit* field = (options.*c.field)();
        field->setText(QString::fromUtf8(c.text));
        options.cmdOk()->click();
        // One message per attempt, naming the field. The dialog then stays open with the page at
        // index 2 in front and Apply still on, so the user can correct the value.
        ASSERT_EQ(recorder.requests().size(), 1u) << c.text;
        EXPECT_EQ(recorder.requests()[0].AssistantType, 5);
        EXPECT_NE(recorder.requests()[0].strLabels.find(c.fieldName), std::string::npos) << c.text;
        EXPECT_TRUE(options.isVisible()) << c.text;
        EXPECT_EQ(options.tabs()->currentIndex(), 2);
        EXPECT_EQ(services.ProgramSettings.CriticalAngle, 10) << c.text;
        EXPECT_TRUE(options.cmdApply()->isEnabled());
    }
    // What the Part lets through: text without a number in a height is 0.
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    options.txtPMPointHeight1()->setText("abc");
    // Zero is the lowest width accepted, as -0.5 was refused above. The "abc" refused as a density
    // passes as a height and is stored as 0.
    options.txtOffset()->setText("0");
    EXPECT_TRUE(options.ApplySettings());
    EXPECT_EQ(services.ProgramSettings.Height1, 0.0f);
    EXPECT_EQ(services.ProgramSettings.Πλάτος_Διαγράμμισης, 0.0);
}

TEST_F(OptionsTest, AColourCellTakesTheChosenFillColour)
{
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    // The first round cancels the colour dialog, which must not count as a change.
    answerNextDialog<QColorDialog>(&options, [](QColorDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(options.lblColors(1), Qt::LeftButton);
    EXPECT_FALSE(options.cmdApply()->isEnabled());
    // click() does nothing on a disabled button, so Apply is switched on by hand to show that
    // applying after the cancel still writes the old colour.
    options.cmdApply()->setEnabled(true);
    options.cmdApply()->click();
    EXPECT_EQ(services.ProgramSettings.StyleΔεδομένα.fillColor, ReportStyle{}.fillColor);

    answerNextDialog<QColorDialog>(&options, [](QColorDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "CommonDialog1");
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::white));  // the cell's colour preselected
        dialog->setCurrentColor(QColor(QStringLiteral("#102030")));
        dialog->accept();
    });
    QTest::mouseClick(options.lblColors(1), Qt::LeftButton);
    EXPECT_TRUE(options.cmdApply()->isEnabled());
    options.cmdApply()->click();
    // #102030 is stored with red lowest: 0x10 + 0x20 * 256 + 0x30 * 65536 = 0x302010. The style
    // whose cell was not clicked keeps its default.
    EXPECT_EQ(services.ProgramSettings.StyleΔεδομένα.fillColor, 0x302010);
    EXPECT_EQ(services.ProgramSettings.StyleΑριθμόςΕυθείας.fillColor, ReportStyle{}.fillColor);
}

TEST_F(OptionsTest, ColourBoxesOfferAnyIndexAndKeepTheOldOneOnCancel)
{
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    CadColorBox* box = options.cmbAcadColor2();
    // The last row is the one that asks for a colour number instead of naming a colour.
    const int other = box->count() - 1;
    {
        ScopedAssistant answers(services.messages, {std::string("200")});
        box->setCurrentIndex(other);
        // Qt sends activated for a choice by the user and not for setCurrentIndex, so the test
        // emits it. The assistant must exist by then, as the question is asked during the signal.
        emit box->activated(other);
    }
    EXPECT_EQ(box->colorIndex(), 200);
    EXPECT_EQ(box->currentText(), "Χρώμα 200");
    EXPECT_TRUE(options.cmdApply()->isEnabled());
    // Answers that give no usable index must bring back 200 and its text, although the asking row
    // was current when the question came.
    for (const std::string& answer : {std::string(), std::string("300")}) {
        ScopedAssistant answers(services.messages, {answer});
        // Counted afresh, because taking in colour 200 may have changed the number of rows.
        const int row = box->count() - 1;
        box->setCurrentIndex(row);
        emit box->activated(row);
        EXPECT_EQ(box->colorIndex(), 200) << answer;
        EXPECT_EQ(box->currentText(), "Χρώμα 200") << answer;
    }
    options.cmdApply()->click();
    EXPECT_EQ(services.ProgramSettings.PointColor, 200);
    // The other box shares the list of colours but not the choice, so its setting stays at the
    // default.
    EXPECT_EQ(services.ProgramSettings.CodeColor, 1);
}

TEST_F(OptionsTest, PreviewWritesTheSampleReportInTheAppliedStyles)
{
    // Each style gets a mark of its own, so the format of a cell tells which style was used to
    // write it.
    services.ProgramSettings.StyleΑριθμόςΕυθείας.bold = true;
    services.ProgramSettings.StyleΔεδομένα.bottomBorder = true;
    services.ProgramSettings.StyleΑποτελέσματα.italic = true;
    services.ProgramSettings.StyleΛοιπά.centred = true;
    services.ProgramSettings.StyleΛοιπά.fillColor = 0x302010;
    recordMainWindow();
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    // Queued before the preview is started, since the click below does not return until the save
    // dialog has been answered.
    answerNextDialog<ΕντολέςEXCEL::frmSaveToExcel>(&options, [](ΕντολέςEXCEL::frmSaveToExcel* dialog) {
        dialog->cmdOk()->click();
    });
    options.cmdPreview()->click();
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
    EXPECT_TRUE(active().name().startsWith("Προεπισκόπηση"));

    // Expected text by row, while the sheet counts from 1. A short row stands for empty cells up
    // to the fourth column: with r = 0 and c = 1 the list has no entry, so cell (1, 2) must be
    // empty.
    const std::vector<std::vector<const char*>> rows = {
        {"Ευθεία 1"},
        {"Κωδ.", "X", "Y", "Εκτ.Σφαλμ."},
        {"1", "465.4871", "-299.639", "9.3476"},
        {"2", "457.1052", "-290.976", "8.9064"},
        {"3", "474.7792", "-292.604", "3.1241"},
        {},
        {"", "a", "b", "Τύπος"},
        {"Εξίσωση1", "0.0084944", "-329.798", "0"},
        {"σο = 119.69068"},
        {"σα = 6.11715"},
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            const char* expected = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
            EXPECT_EQ(text(r + 1, c + 1), expected) << "row " << r + 1 << " column " << c + 1;
        }
    // The title is in the line number style, the headings in the data style, except for the last
    // heading of each table, which is in the results style. The two closing lines use the
    // remaining style, and the plain figures carry no mark.
    EXPECT_TRUE(active().format(1, 1).bold);
    EXPECT_TRUE(active().format(2, 3).bottomBorder);
    EXPECT_TRUE(active().format(2, 4).italic);
    EXPECT_TRUE(active().format(7, 4).italic);
    EXPECT_FALSE(active().format(3, 2).bold || active().format(3, 2).italic || active().format(8, 1).italic);
    EXPECT_EQ(active().format(9, 1).align, workbook::HAlign::Centre);
    EXPECT_EQ(active().format(10, 1).fillColour, workbook::ColourNumber{0x302010});
}

TEST_F(OptionsTest, PreviewShowsTheMainWindowAgainAfterACancelAndWritesNothing)
{
    recordMainWindow();
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop);
    // Taken before the preview, so a sheet added and left behind after the cancel would show up in
    // the count.
    const int sheets = book().sheetCount();
    answerNextDialog<ΕντολέςEXCEL::frmSaveToExcel>(&options, [](ΕντολέςEXCEL::frmSaveToExcel* dialog) {
        dialog->cmdCancel()->click();
    });
    options.Preview();
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(book().sheetCount(), sheets);
    EXPECT_EQ(active().usedRows(), 0);

    // No workbook and the user gives up: nothing is hidden or written.
    mainWindow.clear();
    // Detaches the open workbook so that Preview has to ask. The record of calls was cleared
    // first, so what it holds at the end comes from this second preview alone.
    app().adopt(nullptr);
    services.excel().EXCEL_Release();
    ScopedAssistant giveUp(services.messages, {1});
    // The question comes before the main window is hidden, so giving up must leave no call to
    // either hook.
    options.Preview();
    EXPECT_TRUE(mainWindow.empty());
}

TEST_F(OptionsTest, PreviewBringsTheDialogBackInFrontOfTheMainWindow)
{
    // The main window comes back over the dialog, as the shell shows it: in front and active.
    QWidget main;
    // These hooks move a real widget, unlike the recorders. They hold a reference to a local, so
    // they may run only while this test does.
    services.excel().Shell_Hooks().hideMainWindow = [&main] { main.hide(); };
    services.excel().Shell_Hooks().showMainWindow = [&main] {
        main.show();
        main.raise();
        main.activateWindow();
    };
    main.show();
    // The main window is the parent here, as the order of the two windows on the screen is what is
    // being tested.
    frmOptions options(services.ProgramSettings, services.messages, services.excel(), desktop, &main);
    options.show();
    // The dialog must be active before the first preview, so that the later wait shows it was
    // brought back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    // Both ways out of the save dialog are tried, because the main window is shown again after
    // either one.
    for (const bool cancel : {false, true}) {
        answerNextDialog<ΕντολέςEXCEL::frmSaveToExcel>(&options, [cancel](ΕντολέςEXCEL::frmSaveToExcel* dialog) {
            (cancel ? dialog->cmdCancel() : dialog->cmdOk())->click();
        });
        options.cmdPreview()->click();
        // Waits instead of testing at once, since the window system may grant activation some time
        // after it was requested.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&options)) << "cancelled " << cancel;
        EXPECT_TRUE(main.isVisible());
    }
}

}  // namespace

// A resizable dialog gets a window manager's resize handle drawn under its buttons.
TEST_F(OptionsTest, DialogHasAFixedSize)
{
    frmOptions dialog(services.ProgramSettings, services.messages, services.excel(), desktop);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Equal minimum and maximum sizes leave nothing to resize. They are read once the dialog is
    // exposed, when its layout has been applied, and the actual size must match them.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
}
