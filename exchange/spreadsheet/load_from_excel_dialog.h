#pragma once
// frmLoadFromExcel: chooses the report sheet of the window's kind from which a
// computation window loads. Lists the sheets whose names begin with the kind word
// in Mailbox().Όνομα_Φύλλου and answers through LoadFromSheet_Cancel; the chosen
// sheet is left active.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ΕντολέςEXCEL {

// No Q_OBJECT: moc does not read Greek namespace names, and the dialog needs no
// signals or slots of its own.
class frmLoadFromExcel : public QDialog {
public:
    explicit frmLoadFromExcel(QWidget* parent = nullptr);

    // Fills the dialog (the activation step). False when no sheet of the kind
    // exists or the listing failed: the error notice has been shown and the load
    // is answered as cancelled.
    bool prepare();

    QComboBox* cmbSheets() const { return cmbSheets_; }
    QLineEdit* txtDescription() const { return txtDescription_; }
    QLabel* lblDate() const { return lblDate_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onSheetPicked();
    void finish(bool cancelled);

    QComboBox* cmbSheets_;
    QLineEdit* txtDescription_;
    QLabel* lblDate_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    bool cancelled_ = true;
};

// Shows frmLoadFromExcel modally for the kind word in Mailbox().Όνομα_Φύλλου.
void Show_Load_From_Excel();

}  // namespace ΕντολέςEXCEL
