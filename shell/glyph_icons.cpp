#include "shell/glyph_icons.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace glyph_icons {
namespace {

QPixmap drawTile(const QString& glyph, int size)
{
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
    GlyphIconEngine(QString glyph, int size, std::shared_ptr<TileCache> tiles)
        : glyph_(std::move(glyph)), size_(size), tiles_(std::move(tiles)) {}

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_, size_, tiles_); }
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
    QIcon drawn() const { return tiles_->tile(glyph_, size_); }

    QString glyph_;
    int size_;
    std::shared_ptr<TileCache> tiles_;
};

}  // namespace

QIcon TileCache::tile(const QString& glyph, int size)
{
    const QPair<QString, int> key(glyph, size);
    auto found = tiles_.find(key);
    if (found == tiles_.end()) {
        found = tiles_.insert(key, QIcon(drawTile(glyph, size)));
        ++drawn_;
    }
    return *found;
}

const std::shared_ptr<TileCache>& programTiles()
{
    static const std::shared_ptr<TileCache> tiles = [] {
        qAddPostRoutine([] { programTiles()->clear(); });
        return std::make_shared<TileCache>();
    }();
    return tiles;
}

QIcon glyphIcon(const QString& glyph, int size, std::shared_ptr<TileCache> tiles)
{
    return QIcon(new GlyphIconEngine(glyph, size, std::move(tiles)));
}

namespace {

// The splash's sky: a vertical blend from dark to light blue under a survey grid of
// one-pixel lines, white at 35 % over the sky. Written pixel by pixel: painted
// gradients and translucent fills cost several milliseconds on the start's path.
QImage skyWithGrid(int width, int height)
{
    constexpr int kGridStep = 30;
    constexpr int kGridAlpha = 90;  // of 255
    const QColor top(30, 60, 110);
    const QColor bottom(120, 160, 210);
    const auto blend = [](int from, int to, double share) { return static_cast<int>(from + (to - from) * share + 0.5); };
    const double line = kGridAlpha / 255.0;
    QImage sky(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const double t = (y + 0.5) / height;
        const int r = blend(top.red(), bottom.red(), t);
        const int g = blend(top.green(), bottom.green(), t);
        const int b = blend(top.blue(), bottom.blue(), t);
        const QRgb skyPixel = qRgb(r, g, b);
        const QRgb linePixel = qRgb(blend(r, 255, line), blend(g, 255, line), blend(b, 255, line));
        auto* row = reinterpret_cast<QRgb*>(sky.scanLine(y));
        const bool gridRow = y % kGridStep == 0;
        for (int x = 0; x < width; ++x)
            row[x] = gridRow || x % kGridStep == 0 ? linePixel : skyPixel;
    }
    return sky;
}

}  // namespace

QPixmap splashPicture()
{
    QImage picture = skyWithGrid(420, 240);
    QPainter painter(&picture);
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
    painter.end();
    return QPixmap::fromImage(std::move(picture));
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
