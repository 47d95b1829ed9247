#pragma once
// Colour values as the grid's callers give them: 32 bits, red in the low byte
// (0x00BBGGRR). A value with the high bit set names a system colour by its index in
// the low byte (0x8000000F button face, 0x80000012 button text); those come from the
// widget palette so that the grid follows the desktop's colours.

#include <QColor>
#include <QPalette>

namespace tabulon_colour {

constexpr qint32 ButtonFace = qint32(0x8000000Fu);
constexpr qint32 ButtonText = qint32(0x80000012u);

bool Is_System_Colour(qint32 colour);
QRgb To_Rgb(qint32 colour, const QPalette& palette);
// The 0x00BBGGRR value of a plain colour.
qint32 From_Rgb(QRgb rgb);

} // namespace tabulon_colour
