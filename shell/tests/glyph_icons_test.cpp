#include "shell/glyph_icons.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Glyphs no window of the program uses, so that no other test has drawn them.
TEST(GlyphIconsTest, EachGlyphAndSizeIsDrawnOnceWhenFirstShown)
{
    // The tiles stay drawn for the whole program: a repeated run of this test takes a
    // glyph that no earlier run has drawn.
    static int runs = 0;
    const QString glyph = QStringLiteral("Ψ") + QString::number(runs++);
    const int before = glyph_icons::tilesDrawn();
    const QIcon first = glyph_icons::glyphIcon(glyph);
    const QIcon again = glyph_icons::glyphIcon(glyph);
    const QIcon larger = glyph_icons::glyphIcon(glyph, 32);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.actualSize(QSize(64, 64)), QSize(24, 24));
    EXPECT_EQ(glyph_icons::tilesDrawn(), before) << "nothing is drawn until an icon is shown";

    const QImage shown = first.pixmap(24).toImage();
    QImage painted(24, 24, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    again.paint(&painter, painted.rect());
    painter.end();
    EXPECT_EQ(glyph_icons::tilesDrawn(), before + 1);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), painted);
    // A tile with a glyph on it: the frame's colour at the edge, another inside.
    EXPECT_NE(shown.pixelColor(12, 1), shown.pixelColor(0, 0));

    (void)larger.pixmap(32);
    EXPECT_EQ(glyph_icons::tilesDrawn(), before + 2);
}

TEST(GlyphIconsTest, TilesShrinkToFitButAreNeverEnlargedAndLookDisabledWhenAsked)
{
    const QIcon icon = glyph_icons::glyphIcon(QStringLiteral("Ψs"));
    const struct {
        QSize asked;
        QSize given;
    } cases[] = {{{16, 16}, {16, 16}}, {{24, 24}, {24, 24}}, {{48, 48}, {24, 24}}, {{32, 16}, {16, 16}}};
    for (const auto& c : cases) {
        EXPECT_EQ(icon.actualSize(c.asked), c.given) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(icon.pixmap(c.asked).size(), c.given) << c.asked.width() << "x" << c.asked.height();
    }
    EXPECT_NE(icon.pixmap(24, QIcon::Disabled).toImage(), icon.pixmap(24).toImage());
}

}  // namespace
