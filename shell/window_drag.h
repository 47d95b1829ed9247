#pragma once
// Moving a window without a title bar by pressing on it and dragging. Where the
// platform can move the window itself it does; elsewhere the window follows the
// mouse from the point where it was pressed.

#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <QWindow>

class WindowDrag {
public:
    // Starts moving window from the pressed point (global coordinates).
    void start(QWidget* window, const QPointF& globalPos)
    {
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return;
        dragging_ = true;
        offset_ = globalPos.toPoint() - window->frameGeometry().topLeft();
    }

    // Moves window after the mouse; false when no drag of its own is under way.
    bool follow(QWidget* window, const QPointF& globalPos) const
    {
        if (!dragging_)
            return false;
        window->move(globalPos.toPoint() - offset_);
        return true;
    }

    void stop() { dragging_ = false; }

private:
    bool dragging_ = false;
    QPoint offset_;
};
