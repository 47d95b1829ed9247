/*
 * Builds a fixed-size dialog with two independent choices, which rows to save and into which
 * sheet, and turns them into an optional answer for the caller. The constructor lays out the
 * controls, sets the starting choices and connects the buttons. OK runs onOk(), which either
 * stores an answer and accepts, or reports a bad sheet name and leaves the dialog open for another
 * try. No sheet is created here: the answer only carries the name. Each way of cancelling goes
 * through reject(), which empties the answer before closing.
 */
#include "exchange/spreadsheet/save_points_dialog.h"

#include "controls/common/control_units.h"
#include "core/messages.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_app.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ΕντολέςEXCEL {
namespace {

const char* const kBadNameMessage =
    "Λάθος όνομα φύλλου του Excel.|Το όνομα πρέπει να έχει λιγότερους από 31 χαρακτήρες και σε αυτές δεν "
    "πρέπει αν υπαρχουν οι εξής : / \\ ? * [ ]";

}  // namespace

frmSavePoints::frmSavePoints(workbook_app::Application& app, const messages::MessageSink& sink, QWidget* parent)
    : QDialog(parent), app_(app), sink_(sink)
{
    setObjectName(QStringLiteral("frmSavePoints"));
    setWindowTitle(QStringLiteral("Αποθήκευση Σημείων"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixels(4440), twips::toPixels(2364));
    useLayoutFont(*this);

    // Radio buttons exclude one another among siblings only, so each pair gets its own group box
    // as parent. The positions of the controls inside count from that box, not from the dialog.
    auto* frame1 = place(new QGroupBox(QStringLiteral(" Αποθήκευση ... "), this), "Frame1", 60, 0, 4335, 915);
    option1_[0] = place(new QRadioButton(QStringLiteral("Όλων των σημείων"), frame1), "Option1_0", 120, 240, 1935, 285);
    option1_[1] = place(new QRadioButton(QStringLiteral("Σημείου τρέχουσας γραμμής μόνο"), frame1), "Option1_1", 120,
                        570, 3075, 285);
    auto* frame2 = place(new QGroupBox(QStringLiteral(" Αποθήκευση ... "), this), "Frame2", 60, 930, 4335, 1005);
    option2_[0] = place(new QRadioButton(QStringLiteral("Στο τρέχων φύλλο"), frame2), "Option2_0", 150, 210, 3285, 375);
    option2_[1] = place(new QRadioButton(QStringLiteral("Σε νέο φύλλο με όνομα :"), frame2), "Option2_1", 150, 570,
                        2175, 375);
    text1_ = place(new QLineEdit(QStringLiteral("Φύλλο"), frame2), "Text1", 2370, 600, 1845, 285);
    cmdOk_ = place(new QPushButton(QStringLiteral("&OK"), this), "cmdOk", 1950, 1980, 1125, 345);
    cmdCancel_ = place(new QPushButton(QStringLiteral("&Ακύρωση"), this), "cmdCancel", 3150, 1980, 1215, 345);
    control_units::widenToText(option1_[0]);
    control_units::widenToText(option1_[1]);
    // The name box moves right if the widened caption of the second option would reach it, with 2
    // pixels left between them.
    control_units::startNoEarlierThan(text1_, control_units::widenToText(option2_[1]) + 2);
    option1_[0]->setChecked(true);
    option2_[1]->setChecked(true);
    cmdOk_->setDefault(true);  // Enter saves
    // A push button in a dialog is auto-default, so with the focus on Cancel, Enter would cancel.
    // Switched off, Enter keeps going to OK.
    cmdCancel_->setAutoDefault(false);

    // The pair is exclusive, so this one button toggles at each change in either direction and one
    // connection is enough.
    connect(option2_[0], &QRadioButton::toggled, this, [this] { onSheetOption(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { reject(); });
    // The starting options were checked before the connection existed, so the name box is brought
    // in step by hand.
    onSheetOption();
}

void frmSavePoints::onSheetOption()
{
    const bool newSheet = option2_[1]->isChecked();
    text1_->setEnabled(newSheet);
}

void frmSavePoints::onOk()
{
    const bool currentRowOnly = option1_[1]->isChecked();
    if (option2_[0]->isChecked()) {
        answer_ = PointsDestination{{}, currentRowOnly};
        accept();
        return;
    }
    // The whole name is checked here, before any sheet is added, so that a name the
    // workbook would refuse never leaves a stray sheet behind.
    const QString name = text1_->text();
    workbook::SheetNameProblem problem = workbook::SheetNameProblem::None;
    // An open workbook judges the name against its own rules and sheets. With none open only the
    // length is tested: 31 characters pass, while 32 or an empty name are refused.
    if (const workbook::Workbook* book = app_.workbook())
        problem = book->checkSheetName(name);
    else if (name.isEmpty() || name.size() > 31)
        problem = workbook::SheetNameProblem::Empty;
    if (problem == workbook::SheetNameProblem::Taken) {
        sink_.Show_Assistant("", "Λάθος όνομα φύλλου του Excel.|Υπάρχει ήδη φύλλο με αυτό το όνομα.", 5, {}, -1, -1);
        return;
    }
    if (problem != workbook::SheetNameProblem::None) {
        sink_.Show_Assistant("", kBadNameMessage, 5, {}, -1, -1);
        return;
    }
    answer_ = PointsDestination{name.toStdString(), currentRowOnly};
    accept();
}

// Cancel, Esc and the close box all end here.
void frmSavePoints::reject()
{
    // An answer kept from an earlier accepted showing must not be read as the result of this
    // cancelled one.
    answer_.reset();
    QDialog::reject();
}

}  // namespace ΕντολέςEXCEL
