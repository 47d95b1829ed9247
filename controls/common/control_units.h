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

namespace control_units {

// Places a widget at a position and size given in twips, as the pages give them.
inline void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                        twips::toPixels(height));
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
