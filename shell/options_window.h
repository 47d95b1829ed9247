#pragma once
// frmΕπιλογές ("Ρυθμίσεις"): changes, in memory, the settings of the line-form
// switch, the update option, the spreadsheet report styles and the marking of points
// in the drawing. One modeless window; every opening refills it from the program's
// settings. "&Ok" and "&Εφαρμογή" apply every field at once or, when a field holds a
// value its readers cannot use, nothing (a message names the field). The settings
// reach the store when the program ends.

#include <QDialog>

#include <array>
#include <cstdint>

namespace ΕντολέςEXCEL {
class CommandSet;
}
namespace messages {
class MessageSink;
}
struct ProgramSettingsRecord;

class CadColorBox;
class Desktop;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // The window changes the settings in force, shows its messages through the sink
    // and writes its sample report through the spreadsheet command set.
    frmOptions(ProgramSettingsRecord& settings, const messages::MessageSink& messages, ΕντολέςEXCEL::CommandSet& excel,
               Desktop& desktop, QWidget* parent = nullptr);

    // Copies every control into the program's settings; false (and nothing changed)
    // when a field was refused.
    bool ApplySettings();
    // Opens the colour dialog for the fill colour of report style `style` (0..3).
    void pickFillColor(int style);
    // Writes the sample report into a sheet of the workbook.
    void Preview();

    // The text a height is shown with: the shortest decimal text of the stored
    // single-precision value ("0.3", not "0.300000011920929").
    static QString heightText(float height);
    // Fill colours as the settings keep them: red + 256·green + 65536·blue.
    static QColor fillColour(std::int64_t number);
    static std::int64_t fillNumber(const QColor& colour);

    QTabWidget* tabs() const { return tabs_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdApply() const { return cmdApply_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdHelp() const { return cmdHelp_; }
    QPushButton* cmdPreview() const { return cmdPreview_; }
    QSpinBox* txtCriticalAngle() const { return txtCriticalAngle_; }
    QSpinBox* txtDigits() const { return txtDigits_; }
    QCheckBox* chkAutoUpdate() const { return chkAutoUpdate_; }
    // Index style + 4·value (value 0 bold, 1 bottom border, 2 italic, 3 centred).
    QCheckBox* chkProperty(int index) const { return chkProperty_.at(static_cast<std::size_t>(index)); }
    QLabel* lblColors(int style) const { return lblColors_.at(static_cast<std::size_t>(style)); }
    QLineEdit* txtPMLayerName() const { return txtPMLayerName_; }
    QLineEdit* txtPMPointHeight1() const { return txtPMPointHeight1_; }
    QLineEdit* txtPMPointHeight2() const { return txtPMPointHeight2_; }
    QLineEdit* txtOffset() const { return txtOffset_; }
    QLineEdit* txtDensity() const { return txtDensity_; }
    CadColorBox* cmbAcadColor1() const { return cmbAcadColor1_; }
    CadColorBox* cmbAcadColor2() const { return cmbAcadColor2_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramSettingsRecord& settings_;
    const messages::MessageSink& messages_;
    ΕντολέςEXCEL::CommandSet& excel_;
    Desktop& desktop_;
    QWidget* buildGeneralTab();
    QWidget* buildStylesTab();
    QWidget* buildDrawingTab();
    void buildButtons();
    void Form_Load();
    void followChanges();
    void showFillColour(int style);
    void enableApply();
    void writePreviewBlocks(ΕντολέςEXCEL::CommandSet& excel);

    QTabWidget* tabs_;
    QPushButton* cmdOk_;
    QPushButton* cmdApply_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
    QPushButton* cmdPreview_ = nullptr;
    QSpinBox* txtCriticalAngle_ = nullptr;
    QCheckBox* chkAutoUpdate_ = nullptr;
    std::array<QCheckBox*, 16> chkProperty_{};
    std::array<QLabel*, 4> lblColors_{};
    std::array<std::int64_t, 4> fill_{};
    QSpinBox* txtDigits_ = nullptr;
    QLineEdit* txtPMLayerName_ = nullptr;
    QLineEdit* txtPMPointHeight1_ = nullptr;
    QLineEdit* txtPMPointHeight2_ = nullptr;
    CadColorBox* cmbAcadColor1_ = nullptr;
    CadColorBox* cmbAcadColor2_ = nullptr;
    QLineEdit* txtOffset_ = nullptr;
    QLineEdit* txtDensity_ = nullptr;
};
