// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Draws the main window in a language, with sample figures and the drive
// list's hint, and the queue-depth window below it, into one PNG, for looking
// at a translation, a palette or a scale by eye:
//   QT_QPA_PLATFORM=offscreen ui_screenshot de docs/screenshot-de.png
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 ui_screenshot en out.png dark /media/ann/My Passport Ultra 4TB
// "dark" draws under a dark desktop palette with the Fusion style, as a dark
// desktop theme sets them; a path after it is the drive selected.

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

#include <algorithm>

#include "controls/hint_window.h"
#include "controls/score_button.h"
#include "res/fonts.h"
#include "ui/bench_dialog.h"
#include "ui/depth_dialog.h"
#include "ui/ui_translation.h"

using namespace velmora;

namespace {

// A dark desktop theme's palette: light text on dark grey.
QPalette darkDesktopPalette()
{
    QPalette palette(QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Text, QColor(240, 240, 240));
    palette.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    return palette;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: ui_screenshot LANGUAGE OUT.png [light|dark [DRIVE]]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(gothicUiFont(9));
    if (argc >= 4 && QByteArray(argv[3]) == "dark") {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(darkDesktopPalette());
    }
    UiTranslation translation;
    translation.install({QString::fromLocal8Bit(argv[1])});

    DriveItem drive;
    drive.rootPath = drive.mountPoint = argc == 5 ? argv[4] : "/home/ann";
    drive.kind = "Hard Disk";
    drive.fsType = "ext4";
    drive.holdsHome = true;
    BenchDialogOptions options;
    options.drives = std::vector<DriveItem>{drive};
    BenchDialog dialog(std::move(options));
    int32_t figure = 412345;
    for (ScoreButton* button :
         dialog.findChildren<ScoreButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->objectName() != QLatin1String("m_btnAll")) button->setValue(figure);
        figure = figure * 7 / 10;
    }
    dialog.show();
    QApplication::processEvents();

    auto* tip = dialog.findChild<HintWindow*>(QString(), Qt::FindDirectChildrenOnly);
    auto* list = dialog.findChild<QWidget*>(QStringLiteral("m_comboDrive"));
    const QPointF inside(20, 12);
    QEnterEvent enter(inside, list->mapTo(&dialog, inside), list->mapToGlobal(inside));
    tip->relayEvent(list, &enter);
    tip->show();
    QApplication::processEvents();

    DepthDialog depth(&dialog, {});
    depth.setDrive(&drive);
    // Sample figures, from a fast sequential read down to a USB stick's small writes.
    double mbPerSec = 3512.4;
    for (const TestRow& row : depthTests()) {
        if (row.unit == ScoreUnit::None || !row.depth.byDefault) continue;
        DepthTestRecord record;
        record.score = row.score;
        record.figures.mbPerSec = mbPerSec;
        depth.testFinished(record);
        mbPerSec /= 2.3;
    }
    depth.show();
    QApplication::processEvents();

    const QPixmap main = dialog.grab();
    const QPixmap hint = tip->grab();
    const QPixmap queue = depth.grab();
    const QPoint hintAt = tip->mapToGlobal(QPoint(0, 0)) - dialog.mapToGlobal(QPoint(0, 0));
    // Grabs are in device pixels: at 150 % each is half as large again as the window.
    const qreal ratio = main.devicePixelRatio();
    QPixmap sheet(
        std::max({main.deviceIndependentSize().width(), queue.deviceIndependentSize().width(),
                  hintAt.x() + hint.deviceIndependentSize().width()}) *
            ratio,
        (main.deviceIndependentSize().height() + 8 + queue.deviceIndependentSize().height()) *
            ratio);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawPixmap(0, 0, main);
    // The hint is a window of its own: drawn where it shows over the main one.
    painter.drawPixmap(hintAt, hint);
    painter.drawPixmap(QPointF(0, main.deviceIndependentSize().height() + 8), queue);
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
