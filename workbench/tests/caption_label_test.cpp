// A caption padded to line its colon up keeps the colon in sight beside its box when
// the font is wider than the padding was measured in.

#include "workbench/caption_label.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Columns of the picture with ink (a pixel darker than mid grey) in a row band.
bool inkBetween(const QImage& img, int left, int right, int top, int bottom)
{
    for (int x = std::max(left, 0); x < std::min(right, img.width()); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

}  // namespace

TEST(CaptionLabel, PaddedColonEndsBeforeTheBoxThatCoversTheCaptionsEnd)
{
    QWidget window;
    window.resize(400, 60);
    auto* caption = new CaptionLabel(QStringLiteral("Απόσταση S                                        :"), &window);
    caption->setGeometry(8, 20, 200, 15);
    auto* box = new QLineEdit(&window);
    box->setGeometry(140, 16, 150, 22);  // over the caption's end, as the design places it
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_GT(caption->fontMetrics().horizontalAdvance(caption->text()), 132) << "the padding overflows";
    EXPECT_EQ(caption->roomForText(), 140 - 8 - 1);

    const QImage img = caption->grab().toImage();
    EXPECT_TRUE(inkBetween(img, 0, 20, 0, 15)) << "the words at the left";
    EXPECT_TRUE(inkBetween(img, caption->roomForText() - 6, caption->roomForText(), 0, 15)) << "the colon before the box";
    EXPECT_FALSE(inkBetween(img, 80, caption->roomForText() - 8, 0, 15)) << "nothing between";

    // Where the text fits, it is drawn as typed.
    caption->setText(QStringLiteral("Σημείο 1  :"));
    const QImage fitting = caption->grab().toImage();
    const int colonAt = caption->fontMetrics().horizontalAdvance(QStringLiteral("Σημείο 1  "));
    EXPECT_TRUE(inkBetween(fitting, colonAt, colonAt + 5, 0, 15));
    EXPECT_FALSE(inkBetween(fitting, colonAt + 8, caption->roomForText(), 0, 15));
}
