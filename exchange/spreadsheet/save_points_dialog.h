#pragma once
// frmSavePoints: asks which grid rows to save as point rows (all, or the current
// row only) and where (the active sheet, or a new sheet of a given name). Answers
// through EXCEL_Points_Sheet ("" the active sheet, a new sheet's name, or
// "/Canceled/") and EXCEL_Points_Current_Row.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ΕντολέςEXCEL {

// No Q_OBJECT: moc does not read Greek namespace names, and the dialog needs no
// signals or slots of its own.
class frmSavePoints : public QDialog {
public:
    explicit frmSavePoints(QWidget* parent = nullptr);

    QRadioButton* option1(int index) const { return option1_[index]; }
    QRadioButton* option2(int index) const { return option2_[index]; }
    QLineEdit* Text1() const { return text1_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void reject() override;

private:
    void onSheetOption();
    void onOk();

    QRadioButton* option1_[2];
    QRadioButton* option2_[2];
    QLineEdit* text1_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

}  // namespace ΕντολέςEXCEL
