// The report-sheet save and load dialogs and the answers they return.

#include "excel_fixture.h"

#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "testing/scoped_critical_box.h"
#include "testing/test_scope.h"
#include "testing/scripted_messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace sheet_dialogs_test {

using namespace ΕντολέςEXCEL;

namespace {

// Scripts the platform's Yes/No question and records the critical notices shown
// through the sink.
class ScriptedBoxes {
public:
    // Answers are used in order. A question past the end of the list gets No but is still
    // recorded, so a test can see that one too many was asked. The hook captures this, so the
    // object must stay where it was made until its destructor clears the hook.
    ScriptedBoxes(CommandSet& excel, messages::MessageSink& sink, std::vector<bool> answers)
        : excel_(excel), answers_(std::move(answers)), notices_(sink)
    {
        excel_.Shell_Hooks().askYesNo = [this](QWidget*, const QString&, const QString& text) {
            questions.push_back(text);
            // With {true}, the first question gets Yes and a second one No; the size test keeps
            // next_ from reading past the list.
            const bool yes = next_ < answers_.size() && answers_[next_];
            ++next_;
            return yes;
        };
    }
    // The command set outlives this object, so a hook left in place would call into a destroyed
    // one.
    ~ScriptedBoxes() { excel_.Shell_Hooks().askYesNo = nullptr; }
    std::vector<QString> questions;
    // Title and text are joined by a bar, so a test can match a whole title by testing the start
    // up to the bar.
    std::vector<QString> notices() const
    {
        std::vector<QString> shown;
        for (const messages::CriticalBoxRequest& box : notices_.requests())
            shown.push_back(QString::fromStdString(box.title + "|" + box.text));
        return shown;
    }

private:
    CommandSet& excel_;
    std::vector<bool> answers_;
    size_t next_ = 0;
    ScopedCriticalBox notices_;
};

class SheetDialogTest : public ExcelTest {
protected:
    void TearDown() override
    {
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }
    // Puts the header where the dialogs look for it: the description in row 2, column 2 and the
    // date in row 1, column 7. The sheet index counts from 0, and the active sheet is not changed.
    void writeHeader(int sheet, const char* description, const char* date)
    {
        book().sheet(sheet).setValue(2, 2, QString::fromUtf8(description));
        book().sheet(sheet).setValue(1, 7, QString::fromUtf8(date));
    }
};

}  // namespace

// The proposed number is the first gap: with 1 and 3 taken it is 2, and with 1 and 2 taken it is
// 3.
TEST_F(SheetDialogTest, SaveOffersTheSmallestFreeNameOfTheKind)
{
    struct Case {
        std::initializer_list<const char*> sheets;
        const char* proposed;
    };
    const Case cases[] = {
        {{"Φύλλο1", "Όδευση 1", "Όδευση 3"}, "Όδευση 2"},
        {{"Όδευση 1", "Όδευση 2"}, "Όδευση 3"},
        {{"Όδευση 1", "Όδευση2"}, "Όδευση 2"},           // no blank: not the same name
        {{"ΌΔΕΥΣΗ 1"}, "Όδευση 2"},            // taken in another case
    };
    for (const Case& c : cases) {
        useSheets(c.sheets);
        frmSaveToExcel dialog(excel, "Όδευση");
        // The sheet list and the proposed name are read after prepare() has succeeded, so the
        // workbook has to be set up before it.
        ASSERT_TRUE(dialog.prepare());
        EXPECT_EQ(dialog.txtSheetName()->text(), QString::fromUtf8(c.proposed));
        // The list is filled even while it is disabled; the new-sheet option, which needs no
        // choice from it, is the one in force at the start.
        EXPECT_EQ(dialog.cmbSheets()->count(), static_cast<int>(c.sheets.size()));
        EXPECT_FALSE(dialog.cmbSheets()->isEnabled());
    }
}

// Ok itself changes the workbook: it adds the proposed sheet, makes it active and selects its
// first cell. The caller gets back the description and whether to go on.
TEST_F(SheetDialogTest, SaveToANewSheetAddsItAndHandsOverTheDescription)
{
    useSheets({"Φύλλο1", "Όδευση 1"});
    // The active sheet has a header of its own, which must not find its way into the fields for a
    // new sheet.
    writeHeader(0, "παλιά", "10:00:00 - 01/01/2020");
    frmSaveToExcel dialog(excel, "Όδευση");
    ASSERT_TRUE(dialog.prepare());
    EXPECT_TRUE(dialog.answer().SaveToSheet_Cancel) << "cancelled until answered";
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmSaveToExcel"));
    EXPECT_TRUE(dialog.txtDescription()->text().isEmpty());  // the new-sheet option empties it
    // The time varies from run to run, so the test looks for the separator between time and date.
    EXPECT_TRUE(dialog.lblDate()->text().contains(QStringLiteral(" - ")));
    dialog.txtDescription()->setText(QStringLiteral("Όδευση Α-Β"));
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    EXPECT_FALSE(dialog.answer().SaveToSheet_Cancel);
    EXPECT_EQ(dialog.answer().Description, "Όδευση Α-Β");
    EXPECT_EQ(active().name(), QStringLiteral("Όδευση 2"));
    EXPECT_EQ(active().activeCell(), (workbook::CellAddress{1, 1}));
}

// Any sheet may be chosen as the target. One of another kind takes the first free name of the kind
// being saved, while one that already belongs to it keeps its name.
TEST_F(SheetDialogTest, SaveIntoAnExistingSheetClearsItAndRenamesOtherKinds)
{
    struct Case {
        const char* chosen;
        const char* nameAfter;
    };
    // Saving over "Συν.Ευθ. 4" gives "Όδευση 1", since 7 is the sole number taken. The bare
    // "Όδευση" counts as the same kind even without a number.
    const Case cases[] = {
        {"Συν.Ευθ. 4", "Όδευση 1"},
        {"Όδευση 7", "Όδευση 7"},
        {"Όδευση", "Όδευση"},
    };
    for (const Case& c : cases) {
        // Built again for each case, because the previous one cleared a sheet and may have renamed
        // it.
        useSheets({"Φύλλο1", "Συν.Ευθ. 4", "Όδευση 7", "Όδευση"});
        const int index = book().indexOf(QString::fromUtf8(c.chosen));
        writeHeader(index, "περιγραφή φύλλου", "09:30:00 - 02/02/2021");
        // A value well below the header shows that the whole sheet is cleared.
        book().sheet(index).setValue(10, 1, 5.0);
        ScriptedBoxes boxes(excel, sink, {true});
        frmSaveToExcel dialog(excel, "Όδευση");
        ASSERT_TRUE(dialog.prepare());
        dialog.optSheet1()->click();
        EXPECT_TRUE(dialog.cmbSheets()->isEnabled());
        dialog.cmbSheets()->setCurrentIndex(dialog.cmbSheets()->findText(QString::fromUtf8(c.chosen)));
        // Qt sends activated when a user picks an entry, not when setCurrentIndex is called, so
        // the test sends it itself to make the dialog show the sheet's header.
        emit dialog.cmbSheets()->activated(dialog.cmbSheets()->currentIndex());
        EXPECT_EQ(dialog.txtDescription()->text(), QStringLiteral("περιγραφή φύλλου"));
        EXPECT_EQ(dialog.lblDate()->text(), QStringLiteral("09:30:00 - 02/02/2021"));
        QTest::keyClick(&dialog, Qt::Key_Return);  // Enter acts as Ok
        ASSERT_EQ(boxes.questions.size(), 1u);
        EXPECT_EQ(boxes.questions[0], QStringLiteral("Διαγραφή των περιεχομένων αυτού του φύλλου ;"));
        EXPECT_FALSE(dialog.answer().SaveToSheet_Cancel);
        // Clearing the sheet removes its header too, so the description reaches the caller through
        // the answer, to be written again.
        EXPECT_EQ(dialog.answer().Description, "περιγραφή φύλλου");
        EXPECT_EQ(active().name(), QString::fromUtf8(c.nameAfter)) << c.chosen;
        EXPECT_EQ(active().usedRows(), 0) << c.chosen;
        EXPECT_EQ(active().activeCell(), (workbook::CellAddress{1, 1}));
    }
}

// No to the question is not a cancel: the sheet keeps its value, no sheet is added, and the user
// can choose again.
TEST_F(SheetDialogTest, DecliningTheClearingQuestionKeepsTheDialogOpen)
{
    useSheets({"Φύλλο1", "Όδευση 1"});
    book().sheet(1).setValue(5, 5, 1.0);
    ScriptedBoxes boxes(excel, sink, {false});
    frmSaveToExcel dialog(excel, "Όδευση");
    ASSERT_TRUE(dialog.prepare());
    // Shown first, or the visibility test after Ok would say nothing about whether the dialog
    // stayed open.
    dialog.show();
    dialog.optSheet1()->click();
    dialog.cmbSheets()->setCurrentIndex(1);
    emit dialog.cmbSheets()->activated(1);
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(book().sheet(1).value(5, 5), workbook::CellValue(1.0));
    EXPECT_EQ(book().sheetCount(), 2);

    // Back to the new-sheet option: the description is emptied, the time shown again.
    dialog.txtDescription()->setText(QStringLiteral("κάτι"));
    dialog.optSheet0()->click();
    EXPECT_TRUE(dialog.txtDescription()->text().isEmpty());
    EXPECT_TRUE(dialog.lblDate()->text().contains(QStringLiteral(" - ")));
    EXPECT_FALSE(dialog.cmbSheets()->isEnabled());
}

// Both ways out return the typed description with the cancel flag set, so a caller must test the
// flag and not whether the description is empty.
TEST_F(SheetDialogTest, EscAndClosingCancelTheSaveButHandOverTheDescription)
{
    {
        frmSaveToExcel dialog(excel, "Συν.Ευθ.");
        ASSERT_TRUE(dialog.prepare());
        dialog.txtDescription()->setText(QStringLiteral("πρόχειρο"));
        // The key goes to the text field, so this also checks that the field lets Esc through to
        // the dialog.
        QTest::keyClick(dialog.txtDescription(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.answer().SaveToSheet_Cancel);
        EXPECT_EQ(dialog.answer().Description, "πρόχειρο");
    }
    {
        frmSaveToExcel dialog(excel, "Συν.Ευθ.");
        ASSERT_TRUE(dialog.prepare());
        dialog.show();
        dialog.txtDescription()->setText(QStringLiteral("κλείσιμο"));
        dialog.close();
        EXPECT_TRUE(dialog.answer().SaveToSheet_Cancel);
        EXPECT_EQ(dialog.answer().Description, "κλείσιμο");
    }
    EXPECT_EQ(book().sheetCount(), 1);
}

// Sheets are listed by how their names begin, so "Συν.Ευθ.Παλιό" counts although no number
// follows; three of the five sheets qualify.
TEST_F(SheetDialogTest, LoadListsTheSheetsOfTheKindAndShowsTheirHeaders)
{
    useSheets({"Φύλλο1", "Συν.Ευθ. 1", "Όδευση 1", "Συν.Ευθ. 2", "Συν.Ευθ.Παλιό"});
    // Workbook index 3 is "Συν.Ευθ. 2", which is entry 1 of the filtered list; the two indexes
    // must not be mixed.
    writeHeader(3, "δεύτερη ευθεία", "11:00:00 - 03/03/2022");
    frmLoadFromExcel dialog(excel, "Συν.Ευθ.");
    ASSERT_TRUE(dialog.prepare());
    ASSERT_EQ(dialog.cmbSheets()->count(), 3);
    EXPECT_EQ(dialog.cmbSheets()->itemText(2), QStringLiteral("Συν.Ευθ.Παλιό"));
    // Preparing the dialog already activates the first listed sheet; "Φύλλο1" was the active one
    // before.
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Ευθ. 1"));
    dialog.cmbSheets()->setCurrentIndex(1);
    emit dialog.cmbSheets()->activated(1);
    EXPECT_EQ(dialog.txtDescription()->text(), QStringLiteral("δεύτερη ευθεία"));
    EXPECT_EQ(dialog.lblDate()->text(), QStringLiteral("11:00:00 - 03/03/2022"));
    EXPECT_TRUE(dialog.txtDescription()->isReadOnly());
    book().activate(0);  // the user looks at another sheet meanwhile
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    EXPECT_FALSE(dialog.answer().LoadFromSheet_Cancel);
    EXPECT_EQ(dialog.answer().sheet, "Συν.Ευθ. 2");
    // Ok activates the chosen sheet again, so what is read next comes from it and not from the
    // sheet the user moved to.
    EXPECT_EQ(active().name(), QStringLiteral("Συν.Ευθ. 2"));

    frmLoadFromExcel again(excel, "Συν.Ευθ.");
    ASSERT_TRUE(again.prepare());
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(again.answer().LoadFromSheet_Cancel);
    EXPECT_TRUE(again.answer().sheet.empty());
}

// Both failures end as a cancelled load, so a caller has a single flag to test.
TEST_F(SheetDialogTest, LoadWithoutASheetOfTheKindExplainsAndCancels)
{
    useSheets({"Φύλλο1", "Όδευση 1"});
    ScriptedBoxes boxes(excel, sink, {});
    EXPECT_TRUE(Show_Load_From_Excel(excel, "Συν.Ευθ.").LoadFromSheet_Cancel);
    ASSERT_EQ(boxes.notices().size(), 1u);
    EXPECT_TRUE(boxes.notices()[0].startsWith(QStringLiteral("ΣΦΑΛΜΑ - Δεν βρέθηκε|")));
    EXPECT_TRUE(boxes.notices()[0].contains(QStringLiteral("της μορφής : Συν.Ευθ. xx")));

    // No workbook open: the listing reports, the load dialog explains, the load is cancelled.
    app().adopt(nullptr);
    messages::ScopedAssistant report(sink);
    EXPECT_TRUE(Show_Load_From_Excel(excel, "Συν.Ευθ.").LoadFromSheet_Cancel);
    // Counted before the save is tried, so that the number covers the load alone.
    EXPECT_EQ(report.requests().size(), 1u);
    const SaveToSheetAnswer save = Show_Save_To_Excel(excel, "Συν.Ευθ.");
    EXPECT_TRUE(save.SaveToSheet_Cancel);
    EXPECT_TRUE(save.Description.empty());
}

// Runs the save and the load as a report window would, a Begin call paired with its End call, with
// one list recording the window hooks across both.
TEST_F(SheetDialogTest, ReportSaveAndLoadSequences)
{
    std::vector<std::string> mainWindow;
    excel.Shell_Hooks().hideMainWindow = [&] { mainWindow.push_back("hide"); };
    excel.Shell_Hooks().showMainWindow = [&] { mainWindow.push_back("show"); };
    excel.Shell_Hooks().showReturnWindow = [&] { mainWindow.push_back("return"); };

    // Queued before Begin_Report_Save, which doesn't return until its dialog is answered.
    QTimer::singleShot(0, zarmeti_test::scope(), [] {
        auto* dialog = dynamic_cast<frmSaveToExcel*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);  // the workbook window stays usable
        dialog->txtDescription()->setText(QStringLiteral("πρώτη όδευση"));
        dialog->cmdOk()->click();
    });
    ASSERT_TRUE(excel.Begin_Report_Save(ReportKind::Όδευση, "Συνόρθωση όδευσης"));
    EXPECT_EQ(active().name(), QStringLiteral("Όδευση 1"));
    EXPECT_EQ(active().text(2, 2), QStringLiteral("πρώτη όδευση"));
    // The description is already in the header, and the active cell waits below it for the
    // report's body.
    EXPECT_EQ(active().activeCell(), (workbook::CellAddress{3, 1}));
    excel.End_Report_Save();

    // Leaves the report sheet, so the name check after the load proves that the load activated it.
    book().activate(0);
    QTimer::singleShot(0, zarmeti_test::scope(), [] {
        auto* dialog = dynamic_cast<frmLoadFromExcel*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmdOk()->click();
    });
    EXPECT_TRUE(excel.Begin_Report_Load(ReportKind::Όδευση));
    EXPECT_EQ(active().name(), QStringLiteral("Όδευση 1"));
    excel.End_Report_Load();
    // The save gives "hide" and "return", the load "hide" and "show": a save ends at the return
    // window, a load at the main one.
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "return", "hide", "show"}));
}

}  // namespace sheet_dialogs_test
