/*
 * Lets the user pick one of the sheets whose names start with the kind word. Show_Load_From_Excel
 * builds the dialog, prepare() fills the list, and the modal loop runs only if that succeeded. The
 * buttons and key handlers end in finish(), which records the choice, and done() then settles the
 * answer that the caller copies.
 */
#include "exchange/spreadsheet/load_from_excel_dialog.h"

#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ΕντολέςEXCEL {

frmLoadFromExcel::frmLoadFromExcel(CommandSet& excel, const std::string& Όνομα_Φύλλου, QWidget* parent)
    : SheetDialog(excel, parent), kind_(Όνομα_Φύλλου)
{
    setObjectName(QStringLiteral("frmLoadFromExcel"));
    styleSheetDialog(*this, 5304, 1596);
    auto* label1 = place(new QLabel(QStringLiteral("Φύλλο :"), this), "Label1", 180, 150, 975, 225);
    cmbSheets_ = place(new QComboBox(this), "cmbSheets", 1230, 90, 2235, 315);
    auto* label2 = place(new QLabel(QStringLiteral("Περιγραφή :"), this), "Label2", 180, 600, 1305, 195);
    txtDescription_ = place(new QLineEdit(this), "txtDescription", 1230, 540, 3975, 585);
    txtDescription_->setReadOnly(true);
    setBackground(txtDescription_, kDescriptionCyan);
    lblDate_ = place(new QLabel(this), "lblDate", 180, 1200, 2655, 225);
    lblDate_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOkCancel(3225, 1170);

    auto* dragger = new DialogDragger(*this);
    dragger->watch(label1);
    dragger->watch(label2);
    dragger->watch(lblDate_);
    // The two callbacks lead to the same finish() calls as the Ok and Cancel buttons, so keyboard
    // and mouse give the same answer.
    new KeyPreview(*this, [this] { finish(false); }, [this] { finish(true); });
    connect(cmbSheets_, &QComboBox::activated, this, [this] { showPickedSheet(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { finish(false); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { finish(true); });
    centreOnMainWindow(excel, *this);
}

bool frmLoadFromExcel::prepare()
{
    const SheetList list = excel_.EXCEL_Sheets(kind_);
    // Covers both an empty match and a failed listing; the user gets the same notice for either.
    if (!list.isArray()) {
        excel_.messages().Show_Critical(
            "ΣΦΑΛΜΑ - Δεν βρέθηκε",
            "Τα δεδομένα που ζητάτε δεν υπάρχουν στο τρέχων βιβλίο του EXCEL\n\n"
            "Τα δεδομένα αυτά θα πρέπει να βρίσκονται σε ένα φύλλο με όνομα της μορφής : " + kind_ +
                " xx\nόπου xx ένας ακέραιος αριθμός, όπως δηλαδή δημιουργούνται από την εντολή 'Αποθήκευση "
                "δεδομένων στο Excel'");
        // A default answer has LoadFromSheet_Cancel set to true, so this reset means cancelled.
        answer_ = {};
        return false;
    }
    for (const std::string& name : list.names)
        cmbSheets_->addItem(QString::fromStdString(name));
    // Setting the index from code does not emit activated, which only a user's pick does, so
    // showPickedSheet() has to be called directly.
    cmbSheets_->setCurrentIndex(0);
    showPickedSheet();
    bringWorkbookForward(excel_);
    showPickedSheet();
    return true;
}

void frmLoadFromExcel::finish(bool cancelled)
{
    // Must be set before done(), which derives the answer from it and would otherwise use the
    // earlier value.
    cancelled_ = cancelled;
    answer_.sheet.clear();
    if (!cancelled) {
        // The sheet chosen here is the one loaded, even if the user switched sheets
        // in the workbook window meanwhile.
        answer_.sheet = cmbSheets_->currentText().toStdString();
        excel_.EXCEL_Sheet_Command(answer_.sheet, kActivate);
    }
    done(cancelled ? Rejected : Accepted);
}

void frmLoadFromExcel::done(int result)
{
    // The answer is settled here and not only in finish(), so a close that bypasses finish() still
    // leaves flag and sheet name consistent: a cancelled answer never carries a name.
    answer_.LoadFromSheet_Cancel = cancelled_;
    if (cancelled_)
        answer_.sheet.clear();
    QDialog::done(result);
}

LoadFromSheetAnswer Show_Load_From_Excel(CommandSet& excel, const std::string& Όνομα_Φύλλου)
{
    frmLoadFromExcel dialog(excel, Όνομα_Φύλλου, excel.Main_Window());
    // Preparing before the modal loop means the dialog is never run with an empty list; the empty
    // answer returned here reads as a cancel.
    if (!dialog.prepare())
        return {};
    execBesideWorkbook(dialog);
    return dialog.answer();
}

}  // namespace ΕντολέςEXCEL
