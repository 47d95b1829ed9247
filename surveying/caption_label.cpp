/*
 * Makes a plain text label answer the mouse: a release reports MouseUp with button, modifiers and
 * position in twips, and then Click if the left button was pressed and released on the label.
 */
#include "surveying/caption_label.h"

#include "controls/common/twips.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    // The values add up, so Shift with Alt gives 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Captions show their text as typed: "&" is no access-key marker here.
    setTextFormat(Qt::PlainText);
}

void CaptionLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    QLabel::mousePressEvent(event);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the label cancels the click, though MouseUp is still emitted.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    // A receiver of either signal may delete this label. The guarded pointer then turns null, and
    // the handler returns before touching the object again.
    const QPointer<CaptionLabel> alive(this);
    emit MouseUp(buttonNumber(event->button()), shiftMask(event->modifiers()),
                 static_cast<float>(twips::fromPixels(qRound(event->position().x()))),
                 static_cast<float>(twips::fromPixels(qRound(event->position().y()))));
    if (!alive)
        return;
    if (click && event->button() == Qt::LeftButton) {
        emit Click();
        if (!alive)
            return;
    }
    QLabel::mouseReleaseEvent(event);
}
