#include "shell/glyph_icons.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace glyph_icons {
namespace {

int tilesDrawnSoFar = 0;

QPixmap drawTile(const QString& glyph, int size)
{
    ++tilesDrawnSoFar;
    QPixmap tile(size, size);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 70, 120));
    painter.setBrush(QColor(225, 235, 250));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(glyph.size() > 2 ? size * 3 / 8 : size / 2);
    painter.setFont(font);
    painter.setPen(QColor(20, 40, 90));
    painter.drawText(tile.rect(), Qt::AlignCenter, glyph);
    return tile;
}

// Each glyph and size is drawn once, when a menu or toolbar first shows it: the main
// window builds dozens of icons, most in menus not yet open at its first paint.
// Drawing, sizing and the disabled look are those of an icon of the drawn tile.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString glyph, int size) : glyph_(std::move(glyph)), size_(size) {}

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_, size_); }
    QString key() const override { return QStringLiteral("glyph"); }
    bool isNull() override { return size_ <= 0; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(size_, size_)}; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // A tile is never enlarged, and shrinks to fit, as an icon of a picture does.
        return QSize(size_, size_).scaled(size.boundedTo(QSize(size_, size_)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap(size, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    QIcon drawn() const
    {
        QHash<QPair<QString, int>, QIcon>& tiles = drawnTiles();
        const QPair<QString, int> key(glyph_, size_);
        auto found = tiles.find(key);
        if (found == tiles.end())
            found = tiles.insert(key, QIcon(drawTile(glyph_, size_)));
        return *found;
    }

    // The pictures go with the application object, not after it.
    static QHash<QPair<QString, int>, QIcon>& drawnTiles()
    {
        static QHash<QPair<QString, int>, QIcon> tiles;
        static const bool clearedAtExit = [] {
            qAddPostRoutine([] { drawnTiles().clear(); });
            return true;
        }();
        Q_UNUSED(clearedAtExit);
        return tiles;
    }

    QString glyph_;
    int size_;
};

}  // namespace

QIcon glyphIcon(const QString& glyph, int size)
{
    return QIcon(new GlyphIconEngine(glyph, size));
}

int tilesDrawn()
{
    return tilesDrawnSoFar;
}

QPixmap splashPicture()
{
    QPixmap picture(420, 240);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(30, 60, 110));
    sky.setColorAt(1, QColor(120, 160, 210));
    painter.fillRect(picture.rect(), sky);
    // A survey grid of crisp one-pixel lines, filled as thin bands: smoothed lines cost
    // several milliseconds on the start's path.
    const QColor gridColour(255, 255, 255, 90);
    for (int x = 0; x < picture.width(); x += 30)
        painter.fillRect(x, 0, 1, picture.height(), gridColour);
    for (int y = 0; y < picture.height(); y += 30)
        painter.fillRect(0, y, picture.width(), 1, gridColour);
    painter.setRenderHint(QPainter::Antialiasing);  // for the text
    QFont title = painter.font();
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(0, 40, 0, -60), Qt::AlignCenter, QStringLiteral("Ζαρμέτη"));
    QFont subtitle = painter.font();
    subtitle.setPixelSize(15);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.drawText(picture.rect().adjusted(0, 130, 0, -20), Qt::AlignCenter,
                     QStringLiteral("Τοπογραφικοί υπολογισμοί και συνορθώσεις"));
    return picture;
}

QPixmap logoBanner(const QSize& size)
{
    QPixmap banner(size);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, banner.width(), 0);
    band.setColorAt(0, QColor(30, 60, 110));
    band.setColorAt(1, Qt::white);
    painter.fillRect(banner.rect(), band);
    QFont title = painter.font();
    title.setPixelSize(std::max(8, banner.height() * 2 / 3));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(banner.rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ζαρμέτη"));
    return banner;
}

}  // namespace glyph_icons
