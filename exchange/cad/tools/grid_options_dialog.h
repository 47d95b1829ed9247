#pragma once
// The options of the coordinate grid: the style (squares or crosses) and the map
// scale, whose tenth is the grid step. Shown modally by the CAD tools window's
// "grid" key; Grid_Style 0 means the user cancelled.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QRadioButton;

class GridOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridOptionsDialog(QWidget* parent = nullptr);

    std::int16_t Κλίμακα() const { return scale_; }
    // 0 cancelled, 1 squares, 2 crosses.
    std::int16_t Grid_Style() const { return style_; }

    void cmbScale_Click();

protected:
    void done(int result) override;

private:
    QRadioButton* optStyle_[2] = {};
    QComboBox* cmbScale_ = nullptr;
    QLabel* lblStep_ = nullptr;
    std::int16_t scale_ = 200;
    std::int16_t style_ = 0;
};
