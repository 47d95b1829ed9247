#pragma once
// Gives the keyboard focus back, when a modal box closes, to the control that had it
// when the box opened. Qt leaves that to the window activation that follows the
// close, which the window manager may send to another window (the main window, not
// the workspace window whose box the user was typing in), and then Enter does nothing
// until the user clicks.
//
//     {
//         const FocusReturn focusBack;   // remembers the focused control
//         box.exec();
//     }                                  // the control and its window have it again

#include <QApplication>
#include <QPointer>
#include <QWidget>

class FocusReturn {
public:
    FocusReturn() : widget_(QApplication::focusWidget()) {}
    ~FocusReturn()
    {
        QWidget* widget = widget_.data();
        if (!widget || !widget->isVisible() || !widget->isEnabled())
            return;
        if (QWidget* window = widget->window(); !window->isActiveWindow())
            window->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> widget_;
};
