#pragma once
// The progress window of a point transfer: a borderless strip with the transfer's
// title, a progress bar and an Ok button enabled when the transfer has ended. Tag
// names the source: "Excel" (sheet to drawing) or "Acad" (drawing to sheet). Esc,
// Enter and Ok close it.

#include "exchange/command_sets_fwd.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow(ΕντολέςEXCEL::CommandSet& excel, ΕντολέςACAD::CommandSet& acad, QWidget* parent = nullptr);

    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    QLabel* Label1() const { return label1_; }
    QProgressBar* ProgressBar() const { return bar_; }
    QPushButton* cmdOk() const { return cmdOk_; }

    // Above every window, the application of the transfer's source in front of the
    // others, and this window restored in front of it. restoreDrawing brings the
    // drawing forward for a transfer from the sheet.
    void Rearrange_Windows();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ΕντολέςEXCEL::CommandSet& excel_;
    ΕντολέςACAD::CommandSet& acad_;
    QString tag_;
    QLabel* label1_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
};
