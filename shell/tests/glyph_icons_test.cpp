/*
 * Checks when icon tiles are drawn and at what size they are given out. Icons made with the same
 * TileCache share its tiles, and drawnCount tells how often a tile was really drawn. Making an
 * icon draws nothing; the first show does.
 */
#include "shell/glyph_icons.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GlyphIconsTest, EachGlyphAndSizeIsDrawnOnceWhenFirstShown)
{
    // A cache of the test's own, which no other test has drawn in.
    const auto tiles = std::make_shared<glyph_icons::TileCache>();
    const QString glyph = QStringLiteral("Ψ");
    const QIcon first = glyph_icons::glyphIcon(glyph, 24, tiles);
    const QIcon again = glyph_icons::glyphIcon(glyph, 24, tiles);
    const QIcon larger = glyph_icons::glyphIcon(glyph, 32, tiles);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.actualSize(QSize(64, 64)), QSize(24, 24));
    EXPECT_EQ(tiles->drawnCount(), 0) << "nothing is drawn until an icon is shown";

    const QImage shown = first.pixmap(24).toImage();
    QImage painted(24, 24, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    again.paint(&painter, painted.rect());
    painter.end();
    // Two icons were shown, one by pixmap and one by paint, yet the count is 1: equal glyph and
    // size lead to the same tile.
    EXPECT_EQ(tiles->drawnCount(), 1);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), painted);
    // A tile with a glyph on it: the frame's colour at the edge, another inside.
    EXPECT_NE(shown.pixelColor(12, 1), shown.pixelColor(0, 0));

    (void)larger.pixmap(32);
    EXPECT_EQ(tiles->drawnCount(), 2);
}

TEST(GlyphIconsTest, TilesShrinkToFitButAreNeverEnlargedAndLookDisabledWhenAsked)
{
    const QIcon icon = glyph_icons::glyphIcon(QStringLiteral("Ψs"));
    const struct {
        QSize asked;
        QSize given;
    } cases[] = {{{16, 16}, {16, 16}}, {{24, 24}, {24, 24}}, {{48, 48}, {24, 24}}, {{32, 16}, {16, 16}}};
    // The shorter side decides, up to the tile's own 24 pixels: 32x16 gives 16x16, and 48x48 stays
    // at 24x24.
    for (const auto& c : cases) {
        EXPECT_EQ(icon.actualSize(c.asked), c.given) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(icon.pixmap(c.asked).size(), c.given) << c.asked.width() << "x" << c.asked.height();
    }
    EXPECT_NE(icon.pixmap(24, QIcon::Disabled).toImage(), icon.pixmap(24).toImage());
}

}  // namespace
