#include "grid/tabulon_colour.h"

namespace tabulon_colour {

namespace {

// System colour indices of the platform, mapped to the nearest palette role.
QRgb systemColour(int index, const QPalette& p)
{
    switch (index) {
    case 0: return p.color(QPalette::Button).rgb();            // scroll bar
    case 1: return p.color(QPalette::Window).rgb();            // desktop
    case 2: return p.color(QPalette::Highlight).rgb();         // active caption
    case 3: return p.color(QPalette::Mid).rgb();               // inactive caption
    case 4: return p.color(QPalette::Window).rgb();            // menu
    case 5: return p.color(QPalette::Base).rgb();              // window
    case 6: return p.color(QPalette::Shadow).rgb();            // window frame
    case 7: return p.color(QPalette::WindowText).rgb();        // menu text
    case 8: return p.color(QPalette::Text).rgb();              // window text
    case 9: return p.color(QPalette::HighlightedText).rgb();   // caption text
    case 10:
    case 11: return p.color(QPalette::Window).rgb();           // borders
    case 12: return p.color(QPalette::Dark).rgb();             // application workspace
    case 13: return p.color(QPalette::Highlight).rgb();
    case 14: return p.color(QPalette::HighlightedText).rgb();
    case 15: return p.color(QPalette::Button).rgb();           // button face
    case 16: return p.color(QPalette::Dark).rgb();             // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text).rgb(); // grey text
    case 18: return p.color(QPalette::ButtonText).rgb();
    case 19: return p.color(QPalette::Text).rgb();             // inactive caption text
    case 20: return p.color(QPalette::Light).rgb();            // 3-D highlight
    case 21: return p.color(QPalette::Shadow).rgb();           // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight).rgb();         // 3-D light
    case 23: return p.color(QPalette::ToolTipText).rgb();
    case 24: return p.color(QPalette::ToolTipBase).rgb();
    default: return p.color(QPalette::Window).rgb();
    }
}

} // namespace

bool Is_System_Colour(qint32 colour)
{
    return (quint32(colour) & 0x80000000u) != 0;
}

QRgb To_Rgb(qint32 colour, const QPalette& palette)
{
    const quint32 v = quint32(colour);
    if (Is_System_Colour(colour))
        return systemColour(int(v & 0xFFu), palette);
    return qRgb(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 From_Rgb(QRgb rgb)
{
    return qint32(quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16));
}

} // namespace tabulon_colour
