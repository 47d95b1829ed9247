#pragma once
// frmΜηνύματα: a small floating window without a title bar that shows a one- or
// two-line instruction while the user works in the spreadsheet or the drawing, with
// an "&Ok" button when the caller waits for the user to say the work is done.
//
// The caller sets the text (and may move the window), then shows it modal when it
// waits for "&Ok" and modeless otherwise, and closes it itself in the modeless case.
// Enter closes it while the button is enabled (it is when the window is made, even
// while it lies outside the narrow window); other keys, Esc included, do nothing.
// The window can be dragged by any of its parts.

#include <QDialog>

#include "shell/window_drag.h"

class QLabel;
class QPushButton;

// moc does not read a class name outside ASCII: the window has no signals or slots of
// its own, so it goes without Q_OBJECT.
class frmΜηνύματα : public QDialog {
public:
    // Placed over the middle of the main window's area (or of the screen).
    explicit frmΜηνύματα(QWidget* mainWindow = nullptr);

    // Widens the window to show the Ok button and enables it, or narrows the window
    // and disables the button.
    void Εμφάνιση_OK(bool show);
    // Keeps the window on top; false does nothing.
    void On_Top(bool on);
    // The instruction; "&" marks an access key as in every label ("&&" shows "&").
    void setText(const QString& text);
    QString text() const;

    QPushButton* cmdOk() const { return ok_; }

    static constexpr int kNarrowTwips = 3780;
    static constexpr int kWideTwips = 4920;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QPushButton* ok_;
    QString text_;
    WindowDrag drag_;
};
