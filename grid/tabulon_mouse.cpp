// The mouse on the surface: the grid's own handling of a press, move, release and
// double click, then the event of the same name for the host. Selection by mouse,
// column sizing and check-box toggling are still to come.

#include "grid/tabulon.h"

#include <QMouseEvent>

qint16 tabulon::buttonCode(Qt::MouseButtons b)
{
    return qint16(((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0)
                  | ((b & Qt::MiddleButton) ? 4 : 0));
}

// The grid handles the mouse first, then tells the host with the event of the same name.
template <typename Handler, typename Event>
void tabulon::handleMouse(QMouseEvent* e, Qt::MouseButtons buttons, Handler handler, Event hostEvent)
{
    qint16 button = buttonCode(buttons);
    qint16 shift = shiftCode(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    (this->*handler)(button, shift, x, y);
    emit(this->*hostEvent)(button, shift, x, y);
}

void tabulon::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    handleMouse(e, e->button(), &tabulon::DoMouseDown, &tabulon::MouseDown);
}

void tabulon::mouseMoveEvent(QMouseEvent* e)
{
    handleMouse(e, e->buttons(), &tabulon::DoMouseMove, &tabulon::MouseMove);
}

void tabulon::mouseReleaseEvent(QMouseEvent* e)
{
    handleMouse(e, e->button(), &tabulon::DoMouseUp, &tabulon::MouseUp);
}

// A double click opens the editor on a data cell; no DblClick event is raised.
void tabulon::mouseDoubleClickEvent(QMouseEvent*)
{
    DoDblClick();
}

void tabulon::DoMouseDown(qint16 Button, qint16 Shift, float X, float Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
}

void tabulon::DoMouseMove(qint16 Button, qint16 Shift, float X, float Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
}

void tabulon::DoMouseUp(qint16 Button, qint16 Shift, float X, float Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
}

void tabulon::DoDblClick()
{
    if (m_row >= 1 && m_col >= 1 && m_col <= m_cols && m_colMask[size_t(m_col)] != 4 && !m_headerClick)
        BeginEdit(32);
}

void tabulon::BuildColBoundaries()
{
}
