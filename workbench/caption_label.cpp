/*
 * Draws a caption and turns mouse releases on it into the signals that the windows connect to. A
 * press only sets a flag; the release reads and clears that flag before it emits anything, then
 * hands the event to QLabel if the label still exists. Painting is left to QLabel unless a caption
 * with a padded colon is too wide for its room, which is measured against the sibling widgets at
 * each paint.
 */
#include "workbench/caption_label.h"

#include "controls/common/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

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
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// "Απόσταση S        :": spaces that line the colon up with the other captions'.
const QRegularExpression& paddedColon()
{
    // Two or more blanks before the colon count as padding. "Απόσταση S        :" gives "Απόσταση
    // S" and ":" as its two captures, while "S :" with one blank does not match.
    static const QRegularExpression form(QStringLiteral("^(.*\\S) {2,}(:)\\s*$"));
    return form;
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
    // Qt sends the release to the label that took the press, even when the pointer has left it.
    // MouseUp is raised in that case too, Click is not.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    // The slots run inside emit and may delete the label, so no member is touched after a signal
    // until this pointer has been asked.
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

int CaptionLabel::roomForText() const
{
    int room = contentsRect().width();
    const QWidget* parent = parentWidget();
    if (!parent)
        return room;
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w == this || w->isWindow() || w->isHidden() || qobject_cast<const QLabel*>(w))
            continue;
        // A box further right that overlaps the label ends the room one pixel before it: label at
        // x 10, 120 wide, box at x 100 gives 100 - 10 - 1 = 89.
        if (w->geometry().intersects(geometry()) && w->x() > x())
            room = std::min(room, w->x() - x() - 1);
    }
    return room;
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRegularExpressionMatch padded = paddedColon().match(text());
    const int room = roomForText();
    if (!padded.hasMatch() || fontMetrics().horizontalAdvance(text()) <= room) {
        QLabel::paintEvent(event);
        return;
    }
    // The padding was measured in a narrower font: the words stay at the left and the
    // colon closes the room the caption has, in sight beside its box.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    QRect area = contentsRect();
    area.setWidth(room);
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    painter.drawText(area, Qt::AlignLeft | vertical | Qt::TextSingleLine, padded.captured(1));
    painter.drawText(area, Qt::AlignRight | vertical | Qt::TextSingleLine, padded.captured(2));
}
