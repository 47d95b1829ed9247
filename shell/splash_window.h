#pragma once
// frmSplash: the picture shown while the program starts. It closes itself after
// 1800 ms or at the first key that produces a character (a printable key, Enter,
// Esc or Backspace), plays its closing sound and gives the main window its input
// back. Until then the main window takes no input and the splash holds the keyboard.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class Desktop;
class frmMain;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // Disables the main window, which loads it (reads the settings, builds the menus).
    // The closing sound plays through the desktop.
    frmSplash(Desktop& desktop, frmMain* mainWindow);

    static constexpr int kShowMilliseconds = 1800;
    static constexpr int kClosingSound = 10;

    QTimer* timer() const { return timer_; }
    // True for the keys that close the splash: those that produce a character.
    static bool closesOnKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();

    Desktop& desktop_;
    // The main window may go first (an end before the splash has closed).
    QPointer<frmMain> mainWindow_;
    QTimer* timer_;
    QLabel* version_;
    bool unloaded_ = false;
};
