// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QSet>

#include "res/fonts.h"
#include "res/strings.h"

namespace velmora::test {
namespace {

// Checks the program's built-in strings, icons and fonts through their load functions. Known ids
// must give usable content and unknown ones an empty string or a null pixmap. Icons are turned
// into pixel counts and a colour set by a helper, which the icon test then holds against limits.
TEST(ResourceStrings, EveryIdInUseHasATextAndOtherIdsAreEmpty)
{
    for (int id : {kStringAboutMenu, kStringHintDrive, kStringHintSize, kStringHintCopySize}) {
        EXPECT_FALSE(loadResourceString(id).isEmpty()) << id;
    }
    for (int id : {0, 102, 1003, -1}) EXPECT_TRUE(loadResourceString(id).isEmpty()) << id;
}

// A picture's transparent and opaque pixels, and how many colours it uses.
struct IconFacts {
    int opaque = 0;
    int transparent = 0;
    QSet<QRgb> colours;
};

IconFacts inspect(const QPixmap& pixmap)
{
    IconFacts facts;
    // A fixed 32-bit format with alpha makes the transparency test independent of how the pixmap
    // is stored.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++facts.transparent;
            } else {
                // Partly transparent pixels count as opaque, and their alpha is part of the stored
                // colour. Smoothed edges would therefore use up the colour limit quickly.
                ++facts.opaque;
                facts.colours.insert(pixel);
            }
        }
    }
    return facts;
}

TEST(ResourceIcons, EveryIconLoadsAtItsDrawnSizesWithAMaskAndAtMostSixteenColours)
{
    const struct {
        int id;
        std::vector<int> sizesPx;
        QRgb mustUse;
    } cases[] = {
        {128, {16, 32, 48}, qRgb(255, 0, 0)},  // red indicator
        {130, {16, 32}, qRgb(255, 255, 0)},    // yellow lamp
        {131, {16, 32}, qRgb(0, 0, 128)},      // navy outline of the front sheet
        {132, {16, 32}, qRgb(255, 255, 0)},    // yellow question mark
        {133, {16, 32}, qRgb(0, 0, 128)},      // navy deepest slot of the queue
    };
    for (const auto& c : cases) {
        for (int sizePx : c.sizesPx) {
            const QPixmap icon = loadResourceIcon(c.id, sizePx);
            // Stops the test at a wrong size or a null icon, since the counts below assume a full
            // square.
            ASSERT_EQ(icon.size(), QSize(sizePx, sizePx)) << c.id << "@" << sizePx;
            const IconFacts facts = inspect(icon);
            EXPECT_GT(facts.transparent, 0) << c.id << "@" << sizePx;
            // More than a quarter must be drawn, for example over 64 of the 256 pixels at size 16.
            EXPECT_GT(facts.opaque, sizePx * sizePx / 4) << c.id << "@" << sizePx;
            EXPECT_LE(facts.colours.size(), 16) << c.id << "@" << sizePx;
            EXPECT_TRUE(facts.colours.contains(c.mustUse)) << c.id << "@" << sizePx;
        }
    }
}

TEST(ResourceIcons, OtherSizesAreScaledAndUnknownIdsAreNull)
{
    EXPECT_EQ(loadResourceIcon(130, 24).size(), QSize(24, 24));
    EXPECT_EQ(loadResourceIcon(128, 64).size(), QSize(64, 64));
    // Id 129 is absent from the table above, and a size of 0 gives a null pixmap even for a known
    // id.
    EXPECT_TRUE(loadResourceIcon(129, 16).isNull());
    EXPECT_TRUE(loadResourceIcon(130, 0).isNull());

    const QIcon app = loadAppIcon();
    EXPECT_EQ(app.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

TEST(ResourceFonts, GothicFacesAreInstalledAndUsed)
{
    // QFontInfo reports the font actually matched, not the one requested, so a substituted font
    // fails here.
    EXPECT_EQ(QFontInfo(gothicUiFont(9)).family(), "IPAPGothic");
    EXPECT_EQ(QFontInfo(gothicFixedFont()).family(), "IPAGothic");
}

}  // namespace
}  // namespace velmora::test
