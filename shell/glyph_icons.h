#pragma once
// The program's menu and toolbar pictures: a short glyph drawn on a small tile, so
// that the program needs no picture files.

#include <QHash>
#include <QIcon>
#include <QPair>
#include <QPixmap>
#include <QString>

#include <memory>

namespace glyph_icons {

// The drawn tiles of glyph icons: each glyph and size is drawn once, when an icon of
// it is first shown, and kept while the cache lives.
class TileCache {
public:
    // The tile of that glyph and size, drawn now when it has not been yet.
    QIcon tile(const QString& glyph, int size);
    // How many tiles this cache has drawn.
    int drawnCount() const { return drawn_; }
    void clear() { tiles_.clear(); }

private:
    QHash<QPair<QString, int>, QIcon> tiles_;
    int drawn_ = 0;
};

// The program's own tiles; emptied when the application object goes, before the
// pictures it holds would outlive the display they belong to.
const std::shared_ptr<TileCache>& programTiles();

// An icon whose tile is drawn in `tiles` when the icon is first shown.
QIcon glyphIcon(const QString& glyph, int size = 24, std::shared_ptr<TileCache> tiles = programTiles());
// The splash picture with the program's name.
QPixmap splashPicture();
// The about box's logo: the program's name on a band of that size.
QPixmap logoBanner(const QSize& size);

}  // namespace glyph_icons
