#pragma once
// The program's menu and toolbar pictures: a short glyph drawn on a small tile, so
// that the program needs no picture files.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace glyph_icons {

// The tile is drawn when the icon is first shown, once for each glyph and size.
QIcon glyphIcon(const QString& glyph, int size = 24);
// How many tiles have been drawn so far.
int tilesDrawn();
// The splash picture with the program's name.
QPixmap splashPicture();
// The about box's logo: the program's name on a band of that size.
QPixmap logoBanner(const QSize& size);

}  // namespace glyph_icons
