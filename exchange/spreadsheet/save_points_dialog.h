#pragma once
// frmSavePoints: asks which grid rows to save as point rows (all, or the current
// row only) and where (the active sheet, or a new sheet of a given name). Its
// answer() is empty until the user confirms (and after a cancel).

#include "core/messages.h"

#include <QDialog>

#include <optional>
#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace workbook_app {
class Application;
}

namespace ΕντολέςEXCEL {

// Where the user chose to save the points.
struct PointsDestination {
    std::string newSheet;         // "": the active sheet; otherwise the new sheet's name
    bool currentRowOnly = false;  // only the grid's current row, not all rows
};

// No Q_OBJECT: moc does not read Greek namespace names, and the dialog needs no
// signals or slots of its own.
class frmSavePoints : public QDialog {
public:
    // The workbook of app checks a new sheet's name before the dialog accepts it.
    // Its refusals go to the message sink.
    frmSavePoints(workbook_app::Application& app, const messages::MessageSink& sink, QWidget* parent = nullptr);

    const std::optional<PointsDestination>& answer() const { return answer_; }

    QRadioButton* option1(int index) const { return option1_[index]; }
    QRadioButton* option2(int index) const { return option2_[index]; }
    QLineEdit* Text1() const { return text1_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void reject() override;

private:
    void onSheetOption();
    void onOk();

    workbook_app::Application& app_;
    const messages::MessageSink& sink_;
    std::optional<PointsDestination> answer_;
    QRadioButton* option1_[2];
    QRadioButton* option2_[2];
    QLineEdit* text1_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

}  // namespace ΕντολέςEXCEL
