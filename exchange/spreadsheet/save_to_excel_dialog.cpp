/*
 * Runs the choice of a report sheet from start to finish and carries it out in the workbook before
 * closing. Show_Save_To_Excel() builds the dialog, lets prepare() list the sheets and propose a
 * free name, and only then shows it. onOk() adds a sheet, or activates, clears and perhaps renames
 * an existing one, and keeps the dialog open if a step is refused. The outcome travels in
 * cancelled_, which has to be set before accept() or reject(), because both end in done(), where
 * the answer is filled.
 */
#include "exchange/spreadsheet/save_to_excel_dialog.h"

#include "core/messages.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ΕντολέςEXCEL {
namespace {

// Gives the kind part of a sheet name: "Όδευση 12" gives "Όδευση", and a name without a blank,
// such as "Φύλλο1", comes back whole.
QString firstWord(const QString& name)
{
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}

}  // namespace

frmSaveToExcel::frmSaveToExcel(CommandSet& excel, const std::string& Όνομα_Φύλλου, QWidget* parent)
    : SheetDialog(excel, parent), kind_(QString::fromStdString(Όνομα_Φύλλου))
{
    setObjectName(QStringLiteral("frmSaveToExcel"));
    styleSheetDialog(*this, 5148, 1908);
    optNew_ = place(new QRadioButton(QStringLiteral(" σε νέο φύλλο με όνομα : "), this), "optSheet_0", 45, 45, 2325, 255);
    optExisting_ = place(new QRadioButton(QStringLiteral(" στο υπάρχων φύλλο :"), this), "optSheet_1", 2835, 75, 2505, 225);
    // The first option's text shows whole: it may take the room up to the second option.
    optNew_->resize(std::min(std::max(optNew_->width(), optNew_->sizeHint().width()), optExisting_->x() - optNew_->x()),
                    optNew_->height());
    txtSheetName_ = place(new QLineEdit(this), "txtSheetName", 345, 345, 2205, 285);
    txtSheetName_->setReadOnly(true);
    setBackground(txtSheetName_, kDialogYellow);
    cmbSheets_ = place(new QComboBox(this), "cmbSheets", 3135, 345, 1905, 315);
    cmbSheets_->setEditable(false);
    label1_ = place(new QLabel(QStringLiteral("Περιγραφή :"), this), "Label1", 105, 855, 1305, 195);
    txtDescription_ = place(new QLineEdit(this), "txtDescription", 1065, 795, 3975, 585);
    // The caption shows whole: the box starts a blank after its text and keeps its right edge.
    const int captionEnd = label1_->x() + label1_->sizeHint().width() + label1_->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    if (captionEnd > txtDescription_->x())
        txtDescription_->setGeometry(txtDescription_->geometry().adjusted(captionEnd - txtDescription_->x(), 0, 0, 0));
    lblDate_ = place(new QLabel(this), "lblDate", 135, 1515, 2505, 225);
    lblDate_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOkCancel(3060, 1440);
    optNew_->setChecked(true);

    // The dialog has no title bar, so a press on its surface or on these two labels has to move
    // it. The dialog owns the dragger and deletes it.
    auto* dragger = new DialogDragger(*this);
    dragger->watch(label1_);
    dragger->watch(lblDate_);

    // This has to come after the last control is made, since KeyPreview watches only the children
    // that exist when it is constructed.
    new KeyPreview(*this, [this] { onOk(); }, [this] { onCancel(); });
    connect(optNew_, &QRadioButton::toggled, this, [this] { onOptionChanged(); });
    connect(cmbSheets_, &QComboBox::activated, this, [this] { showPickedSheet(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { onCancel(); });
    centreOnMainWindow(excel, *this);
}

// Must run once before the dialog is shown: it fills the list, computes the free name and brings
// the workbook forward. On a failed listing it stops before touching any control.
bool frmSaveToExcel::prepare()
{
    const SheetList list = excel_.EXCEL_Sheets();
    if (!list.isArray())
        return false;
    for (const std::string& name : list.names)
        cmbSheets_->addItem(QString::fromStdString(name));
    // The listing puts the active sheet first, so index 0 picks the sheet the user was on. Setting
    // the index in code does not emit activated, hence the direct call that follows.
    cmbSheets_->setCurrentIndex(0);
    showPickedSheet();

    // The smallest free number of this kind; a name taken in another case is taken
    // too, since the workbook keeps names unique ignoring case.
    auto taken = [&](const QString& candidate) {
        for (const std::string& name : list.names)
            if (QString::fromStdString(name).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // With "Όδευση 1" and "όδευση 2" in the workbook, 1 and 2 are taken and n stops at 3. As many
    // names as the list holds can block at most that many numbers, so the bound ends the loop at
    // size + 1 at the latest.
    int n = 1;
    while (taken(kind_ + QLatin1Char(' ') + QString::number(n)) && n <= static_cast<int>(list.names.size()))
        ++n;
    txtSheetName_->setText(kind_ + QLatin1Char(' ') + QString::number(n));
    onOptionChanged();
    bringWorkbookForward(excel_);
    return true;
}

void frmSaveToExcel::onOptionChanged()
{
    const bool newSheet = optNew_->isChecked();
    cmbSheets_->setEnabled(!newSheet);
    if (newSheet) {
        txtDescription_->clear();
        lblDate_->setText(QString::fromStdString(Report_Time_Text()));
    }
}

void frmSaveToExcel::onOk()
{
    SheetCommandResult step;
    if (optNew_->isChecked()) {
        step = excel_.EXCEL_Sheet_Command(txtSheetName_->text().toStdString(), kAddAndName);
    } else {
        // Taken before the question, so that all commands below address the same sheet. Answering
        // no returns with the workbook unchanged and the dialog still open.
        const QString chosen = cmbSheets_->currentText();
        if (!excel_.Ask_Yes_No(this, QStringLiteral("Διαγραφή των περιεχομένων αυτού του φύλλου ;")))
            return;
        // The user may have switched sheets in the workbook window meanwhile: the
        // chosen sheet is made active again before it is cleared and written.
        step = excel_.EXCEL_Sheet_Command(chosen.toStdString(), kActivate);
        if (!step.refused())
            step = excel_.EXCEL_Sheet_Command(chosen.toStdString(), kClear);
        // For the kind "Όδευση", "Όδευση 12" keeps its name, while "Φύλλο1" takes the proposed
        // free one. The comparison counts case, and a kind word containing a blank would never
        // match.
        if (!step.refused() && firstWord(chosen) != kind_)
            step = excel_.EXCEL_Sheet_Command(chosen.toStdString(), kRename, txtSheetName_->text().toStdString());
    }
    if (step.refused()) {
        excel_.messages().Show_Assistant("", "Η αποθήκευση στο φύλλο δεν έγινε.|" + step.refusal, 5);
        return;
    }
    // Reached only when no step was refused; until here the flag keeps its starting value,
    // cancelled.
    cancelled_ = false;
    accept();
}

void frmSaveToExcel::onCancel()
{
    cancelled_ = true;
    reject();
}

void frmSaveToExcel::done(int result)
{
    // Accepting, cancelling and closing all pass through here, so the description is handed over
    // whichever way the dialog ends.
    answer_.SaveToSheet_Cancel = cancelled_;
    answer_.Description = txtDescription_->text().toStdString();
    QDialog::done(result);
}

SaveToSheetAnswer Show_Save_To_Excel(CommandSet& excel, const std::string& Όνομα_Φύλλου)
{
    frmSaveToExcel dialog(excel, Όνομα_Φύλλου, excel.Main_Window());
    if (!dialog.prepare())
        return {};  // the listing failed and has reported it: the save ends as cancelled
    execBesideWorkbook(dialog);
    return dialog.answer();
}

}  // namespace ΕντολέςEXCEL
