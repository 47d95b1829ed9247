#pragma once
// Units and colour values shared by the small controls.
//
// The controls' members keep their lengths in twips (1440 to the inch), the unit
// in which the program's windows give sizes to them; controls/common/twips.h
// turns them into pixels.
//
// Colours are 32-bit values 0x00BBGGRR; a value with the high bit set names a
// system colour by the index in its low byte, which maps onto a palette role.

#include "controls/common/twips.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>

namespace control_units {

// Places a widget at a position and size given in twips, as the pages give them.
inline void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                        twips::toPixels(height));
}

// The design's sizes assume a narrower font than the desktop's may be: these grow a
// placed widget to show its whole text, keeping its top-left corner, and return the
// new right (or bottom) edge, where the next widget may start.
inline int widenToText(QWidget* widget)
{
    const int needed = widget->sizeHint().width();
    if (widget->width() < needed)
        widget->resize(needed, widget->height());
    return widget->x() + widget->width();
}

// For a word-wrapped label: as high as its lines at its width.
inline int heightenToText(QWidget* widget)
{
    const int needed = widget->heightForWidth(widget->width());
    if (widget->height() < needed)
        widget->resize(widget->width(), needed);
    return widget->y() + widget->height();
}

// Moves a widget's left edge to `left` (when it lies further left), keeping its right edge.
inline void startNoEarlierThan(QWidget* widget, int left)
{
    if (widget->x() >= left)
        return;
    const int right = widget->x() + widget->width();
    widget->setGeometry(left, widget->y(), std::max(right - left, 1), widget->height());
}

inline constexpr quint32 kSystemColourFlag = 0x80000000u;
inline constexpr quint32 kWindowBackground = 0x80000005u;
inline constexpr quint32 kWindowText = 0x80000008u;
inline constexpr quint32 kButtonFace = 0x8000000Fu;
inline constexpr quint32 kButtonText = 0x80000012u;

// The colour a 32-bit colour value stands for, system colours taken from the palette.
inline QColor colourOf(quint32 value, const QPalette& palette)
{
    if (value & kSystemColourFlag) {
        switch (value & 0xFFu) {
        case 0x05: return palette.color(QPalette::Active, QPalette::Base);
        case 0x08: return palette.color(QPalette::Active, QPalette::Text);
        case 0x0F: return palette.color(QPalette::Active, QPalette::Button);
        case 0x12: return palette.color(QPalette::Active, QPalette::ButtonText);
        default: return palette.color(QPalette::Active, QPalette::Window);
        }
    }
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

}  // namespace control_units
