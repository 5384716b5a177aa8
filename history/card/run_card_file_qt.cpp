// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The card drawn offscreen where the process has no window (the runner).

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QByteArray>

#include "engine/platform/saved_file.h"
#include "history/run_card.h"
#include "history/run_card_file.h"
#include "kinds/run_kind.h"
#include "output/card_chunk.h"
#include "output/qt_offscreen_app.h"
#include "output/qt_result_card.h"

namespace velmora {

// Turns a run's JSON text into a PNG result card and writes it to `path`, with the same text
// embedded so the picture carries its run. Each step that fails returns its own message early;
// otherwise saveFile's result is the answer.
std::optional<std::string> saveRunCard(const std::string& path, const std::string& runJsonText,
                                       CardLook look)
{
    // Parsing without exceptions turns malformed text into a discarded value, so the refusal comes
    // from resultCardOf.
    const Json run = Json::parse(runJsonText, nullptr, false);
    std::string error;
    const RunKind* kind = nullptr;
    const std::optional<ResultCard> card = resultCardOf(run, kind, error);
    if (!card) return "no card: " + error;
    // The application object has to outlive the drawing below, hence the named local.
    const std::unique_ptr<QGuiApplication> app = offscreenAppIfNone();
    CardChartPainter chart;
    if (kind && kind->paintCardChart)
        chart = [&run, kind](QPainter& painter, const QRectF& area, bool dark) {
            kind->paintCardChart(painter, area, run, dark);
        };
    const QImage image = resultCardImage(*card, chart, look.scale, look.dark);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return "the picture could not be made";
    return saveFile(path,
                    withRunChunk(std::string_view(png.constData(), static_cast<size_t>(png.size())),
                                 runJsonText));
}

}  // namespace velmora
