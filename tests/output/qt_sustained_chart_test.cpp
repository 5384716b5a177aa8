// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sustained write's chart, rendered into images and read back pixel by
// pixel: the speeds either side of the cache's end, its mark, the
// temperatures only where there are some, both palettes and scales; and the
// picture files.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "engine/platform/byte_units.h"
#include "output/qt_sustained_chart.h"
#include "output/sustained_summary.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

// 30 intervals of 100 MiB, 1000 MB/s up to 1000 MiB and 280 or 320 MB/s after;
// with a sensor, Composite 45 → 103 °C against a warning at 80 °C.
SustainedRunOutcome outcomeOf(bool sensor)
{
    SustainedRunOutcome outcome;
    for (size_t i = 0; i < 30; ++i) {
        SustainedSample s;
        s.endMs = static_cast<int64_t>(i + 1) * 200;
        s.bytesWritten = (i + 1) * 100 * kMiB;
        s.mbPerSec = i < 10 ? 1000 : (i % 2 ? 280 : 320);
        if (sensor) s.celsius[0] = 45 + 2.0 * static_cast<double>(i);
        outcome.samples.push_back(s);
    }
    if (sensor) outcome.sensors.push_back({"nvme0n1 Composite", "", 80, 85});
    outcome.findings = findWriteCache(outcome.samples, {80});
    return outcome;
}

QImage render(const SustainedRunOutcome& outcome, bool dark, qreal scale)
{
    QImage image(QSize(800, 400) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintSustainedChart(painter, QRectF(0, 0, 800, 400), outcome, chartColours(dark));
    return image;
}

bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           90;
}

// The pixel is `colour` laid over `background` with a coverage of at least
// 0.4, as an antialiased line's edge is.
bool tinted(QRgb pixel, QColor colour, QColor background)
{
    for (double coverage = 0.4; coverage <= 1.0001; coverage += 0.05) {
        const auto mix = [&](int c, int b) { return b + coverage * (c - b); };
        const double off = std::abs(qRed(pixel) - mix(colour.red(), background.red())) +
                           std::abs(qGreen(pixel) - mix(colour.green(), background.green())) +
                           std::abs(qBlue(pixel) - mix(colour.blue(), background.blue()));
        if (off < 30) return true;
    }
    return false;
}

// Pixels of `colour` over the chart's background in the device rectangle
// (logical × scale).
int count(const QImage& image, QRectF logical, QColor colour, QColor background)
{
    const qreal scale = image.devicePixelRatio();
    const QRect area =
        QRectF(logical.topLeft() * scale, logical.size() * scale).toRect() & image.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += tinted(image.pixel(x, y), colour, background);
    return found;
}

TEST(SustainedChart, SpeedsCacheEndAndTemperaturesInBothPalettesAndScales)
{
    const SustainedRunOutcome outcome = outcomeOf(true);
    ASSERT_TRUE(outcome.findings.cacheEndInterval.has_value());
    for (const bool dark : {false, true}) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
            const ChartColours colours = chartColours(dark);
            const QImage image = render(outcome, dark, scale);
            EXPECT_TRUE(near(image.pixel(1, image.height() - 2), colours.background));
            // The plot: x 64..748 for 0..2.93 GiB, y 34..360 for 0..1100 MB/s.
            const auto xOf = [](double gib) { return 64 + (748 - 64) * gib / (3000.0 / 1024); };
            const auto yOf = [](double mbPerSec) { return 360 - (360 - 34) * mbPerSec / 1100; };
            // The write: at 1000 MB/s before the cache's end, about 300 after it.
            EXPECT_GT(count(image, QRectF(xOf(0.2), yOf(1000) - 3, 100, 6), colours.write,
                            colours.background),
                      50);
            EXPECT_EQ(count(image, QRectF(xOf(0.2), yOf(300) - 12, 100, 24), colours.write,
                            colours.background),
                      0);
            EXPECT_GT(count(image, QRectF(xOf(1.5), yOf(300) - 12, 100, 24), colours.write,
                            colours.background),
                      50);
            // The cache's end: a dashed line down the plot at 1000 MiB, under the
            // write's own step from 1000 to 300 MB/s there.
            EXPECT_GT(count(image, QRectF(xOf(1000.0 / 1024) - 2, yOf(300) + 5, 4, 80),
                            colours.cacheEnd, colours.background),
                      20 * scale);
            EXPECT_EQ(count(image, QRectF(xOf(0.5) - 2, 80, 4, 200), colours.cacheEnd,
                            colours.background),
                      0);
            // The temperatures, their axis on the right.
            EXPECT_GT(count(image, QRectF(64, 34, 684, 326), colours.temperature,
                            colours.background),
                      100);
        }
    }
    // No sensor: no temperature drawn, and the plot reaches further right.
    const QImage cool = render(outcomeOf(false), false, 1);
    EXPECT_EQ(count(cool, QRectF(0, 30, 800, 340), chartColours(false).temperature,
                    chartColours(false).background),
              0);
}

// In a chart as low as the capacity window's, a read-back at its fastest
// all along stays under the note at the plot's top, which it crossed.
TEST(SustainedChart, TheNoteAtThePlotsTopStaysClearOfTheCurves)
{
    SustainedRunOutcome outcome;
    for (size_t i = 0; i < 3; ++i) {
        SustainedSample s;
        s.endMs = static_cast<int64_t>(i + 1) * 200;
        s.bytesWritten = (i + 1) * 100 * kMiB;
        s.mbPerSec = 500;
        outcome.samples.push_back(s);
        s.mbPerSec = 2000;
        outcome.readSamples.push_back(s);
    }
    outcome.findings = findWriteCache(outcome.samples, {});
    ASSERT_TRUE(outcome.findings.tooFewIntervals);
    const ChartColours colours = chartColours(false);
    QImage image(700, 240, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintSustainedChart(painter, QRectF(0, 0, 700, 240), outcome, colours);
    }
    const QRectF note(64 + 6, 34 + 4, 700 - 64 - 24 - 12, kChartTextPx + 6);
    EXPECT_GT(count(image, note, colours.cacheEnd, colours.background), 20);
    EXPECT_EQ(count(image, note, colours.read, colours.background), 0);
    EXPECT_GT(count(image, QRectF(64, 34, 700 - 64 - 24, 240 - 34 - 40), colours.read,
                    colours.background),
              300);
}

// The chart's GiB are the text summary's, also halfway between two hundredths,
// where printf rounds to even and Qt's own number formatting rounds up.
TEST(SustainedChart, GivesTheSummarysGiB)
{
    const struct {
        const char* name;
        uint64_t cacheEndBytes;  // 0: the speed never fell
        size_t intervals;        // of the write at one speed
        const char* summaryLine;
        const char* chartLabel;
    } cases[] = {
        {"cache end at 128 MiB, 0.125 GiB", 128 * kMiB, 30, "Write cache        0.12 GiB",
         "cache end: 0.12 GiB"},
        {"cache end at 1000 MiB", 1000 * kMiB, 30, "Write cache        0.98 GiB",
         "cache end: 0.98 GiB"},
        {"640 MiB at one speed, 0.625 GiB", 0, 30, "no cache exhaustion within 0.62 GiB",
         "no cache exhaustion within 0.62 GiB"},
        // Fewer than the 30 samples a finding needs: no claim either way.
        {"640 MiB in one interval", 0, 1,
         "Write cache        too short to find a cache: 1 samples\n",
         "too short to find a cache: 1 samples"},
        {"640 MiB in 29 intervals", 0, 29, "too short to find a cache: 29 samples",
         "too short to find a cache: 29 samples"},
        {"640 MiB in 30 intervals", 0, 30, "no cache exhaustion within 0.62 GiB",
         "no cache exhaustion within 0.62 GiB"},
    };
    test::ScratchDir dir;
    const std::string svg = dir.path() + "/chart.svg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SustainedRunOutcome outcome = outcomeOf(false);
        if (c.cacheEndBytes) {
            outcome.findings.cacheBytes = c.cacheEndBytes;
        } else {
            outcome.samples.resize(c.intervals);
            for (size_t i = 0; i < outcome.samples.size(); ++i) {
                outcome.samples[i].bytesWritten = (i + 1) * 640 * kMiB / outcome.samples.size();
                outcome.samples[i].mbPerSec = 500;
            }
            outcome.findings = findWriteCache(outcome.samples, {});
            ASSERT_FALSE(outcome.findings.cacheEndInterval);
        }
        EXPECT_NE(sustainedSummaryText(outcome).find(c.summaryLine), std::string::npos)
            << sustainedSummaryText(outcome);
        ASSERT_EQ(saveSustainedChart(svg, outcome, QSize(640, 320), 1, false), std::nullopt);
        QFile file(QString::fromStdString(svg));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(c.chartLabel));
    }
}

// Before a run the chart has its axes and nothing found: no claim of a
// cache, nor of its absence.
TEST(SustainedChart, NoFindingBeforeARun)
{
    test::ScratchDir dir;
    const std::string svg = dir.path() + "/empty.svg";
    ASSERT_EQ(saveSustainedChart(svg, SustainedRunOutcome{}, QSize(640, 320), 1, false),
              std::nullopt);
    QFile file(QString::fromStdString(svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("GiB written"));
    for (const char* finding : {"cache exhaustion", "cache end", "too short"})
        EXPECT_FALSE(text.contains(finding)) << finding;
}

// The picture files: PNG at the scale asked, SVG with the labels as text; a
// place that cannot be written gives the reason and leaves nothing.
TEST(SustainedChart, PictureFiles)
{
    test::ScratchDir dir;
    const SustainedRunOutcome outcome = outcomeOf(true);
    const std::string png = dir.path() + "/chart.png";
    EXPECT_EQ(saveSustainedChart(png, outcome, QSize(640, 320), 2, false), std::nullopt);
    EXPECT_EQ(QImage(QString::fromStdString(png)).size().width(), 1280);
    EXPECT_GT(QImage(QString::fromStdString(png)).size().height(), 640) << "a line under it";

    const std::string svg = dir.path() + "/chart.svg";
    EXPECT_EQ(saveSustainedChart(svg, outcome, QSize(640, 320), 1, true), std::nullopt);
    QFile file(QString::fromStdString(svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("cache end: 0.98 GiB")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("GiB written"));

    // The picture names the drive and the date the run started.
    SustainedRunOutcome named = outcome;
    named.driveRoot = "/media/ann/USB";
    named.startedAt = std::chrono::system_clock::from_time_t(1767225600);  // 2026-01-01 00:00 UTC
    ASSERT_EQ(saveSustainedChart(svg, named, QSize(640, 320), 1, false), std::nullopt);
    QFile captioned(QString::fromStdString(svg));
    ASSERT_TRUE(captioned.open(QIODevice::ReadOnly));
    const QByteArray captionText = captioned.readAll();
    EXPECT_TRUE(captionText.contains("/media/ann/USB  " +
                                     QDateTime::fromSecsSinceEpoch(1767225600)
                                         .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                         .toUtf8()))
        << captionText.left(600).toStdString();

    const std::optional<QString> error =
        saveSustainedChart(dir.path() + "/missing/chart.png", outcome, QSize(640, 320), 1, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(dir.tree(), (std::vector<std::string>{"chart.png", "chart.svg"}));
}

}  // namespace
}  // namespace velmora
