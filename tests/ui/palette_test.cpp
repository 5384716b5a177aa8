// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Every text of both windows stands out from what it is drawn on, under a
// light and a dark desktop palette: rendered, and read back pixel by pixel.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <map>

#include "controls/icon_button.h"
#include "controls/score_button.h"
#include "depth_dialog_support.h"
#include "ui/window_palette.h"

namespace velmora::test {
namespace {

double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Within `area` of `image`: the commonest colour is the surface, and the text
// is the pixel that stands out most from it.
double textContrast(const QImage& image, QRect area)
{
    std::map<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.empty()) return 0;
    QRgb surface = counts.begin()->first;
    for (const auto& [rgb, count] : counts)
        if (count > counts[surface]) surface = rgb;
    double best = 1;
    for (const auto& entry : counts) best = std::max(best, contrast(entry.first, surface));
    return best;
}

// Where each text-bearing control draws its text, in the window's coordinates.
std::map<std::string, QRect> textAreas(QWidget& window)
{
    std::map<std::string, QRect> areas;
    auto place = [&](QWidget* widget, QRect local) {
        if (widget->window() != &window) return;  // a window of its own: the queue-depth one
        areas[widget->objectName().toStdString()] =
            QRect(widget->mapTo(&window, local.topLeft()), local.size());
    };
    for (QRadioButton* radio : window.findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        place(radio,
              radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio));
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) place(label, label->rect());
    }
    for (IconButton* button : window.findChildren<IconButton*>())
        place(button, button->rect().adjusted(IconButton::kCaptionLeftPx, 2, -2, -2));
    for (ScoreButton* button : window.findChildren<ScoreButton*>())
        place(button, QRect(2, 2, button->width() - 4, 11));  // the caption band
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        place(list, list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, list));
    }
    return areas;
}

QPalette darkDesktopPalette()
{
    QPalette palette(QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(240, 240, 240));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    return palette;
}

class PaletteTest : public DepthDialogFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        m_desktop = QApplication::palette();
        if (GetParam()) QApplication::setPalette(darkDesktopPalette());
    }
    void TearDown() override
    {
        DepthDialogFixture::TearDown();
        QApplication::setPalette(m_desktop);
    }

    QPalette m_desktop;
};

TEST_P(PaletteTest, EveryTextStandsOutFromItsSurface)
{
    DepthDialog& depth = openDepth();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&depth));
    ASSERT_EQ(windowColoursFor(QApplication::palette()).dark, GetParam());
    for (QWidget* window : {static_cast<QWidget*>(m_dialog.get()), static_cast<QWidget*>(&depth)}) {
        const QImage image = window->grab().toImage();
        const std::map<std::string, QRect> areas = textAreas(*window);
        ASSERT_GT(areas.size(), 8u);
        for (const auto& [name, area] : areas) {
            // WCAG's least contrast for large text; white on white is 1.
            EXPECT_GE(textContrast(image, area), 3.0)
                << window->objectName().toStdString() << " " << name;
        }
    }
}

// The desktop turning dark, and light again, while both windows are open:
// they follow, every text still standing out, the surfaces the set's own.
TEST_P(PaletteTest, WindowsFollowADesktopThatSwitchesWhileTheyAreOpen)
{
    DepthDialog& depth = openDepth();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&depth));
    const bool dark = !GetParam();
    QApplication::setPalette(dark ? darkDesktopPalette() : m_desktop);
    QCoreApplication::processEvents();
    const WindowColours expected = windowColoursFor(QApplication::palette());
    ASSERT_EQ(expected.dark, dark);
    for (QWidget* window : {static_cast<QWidget*>(m_dialog.get()), static_cast<QWidget*>(&depth)}) {
        const QImage image = window->grab().toImage();
        EXPECT_EQ(image.pixel(window->width() - 3, window->height() - 3) | 0xFF000000u,
                  expected.background.rgb() | 0xFF000000u)
            << window->objectName().toStdString();
        for (const auto& [name, area] : textAreas(*window))
            EXPECT_GE(textContrast(image, area), 3.0)
                << window->objectName().toStdString() << " " << name;
    }
    const QImage all = depth.scoreButton(kScoreDepthAll).grab().toImage();
    EXPECT_EQ(QColor(all.pixel(20, 7)), expected.scores(true).composite);
}

INSTANTIATE_TEST_SUITE_P(Desktop, PaletteTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("Dark") : std::string("Light");
                         });

}  // namespace
}  // namespace velmora::test
