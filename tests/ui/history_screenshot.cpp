// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The history window over a made-up history of a few weeks, two runs picked
// and Read charted, drawn into a PNG for looking at by eye:
//   QT_QPA_PLATFORM=offscreen history_screenshot docs/history-window.png light
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 history_screenshot out.png dark

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

#include "res/fonts.h"
#include "tests/history/run_fixtures.h"
#include "ui/history_dialog.h"

using namespace velmora;

namespace {

void keep(ResultStore& store, test::Json run, const char* startedAt)
{
    run["startedAt"] = startedAt;
    store.keep(*summarizeRun(run, nullptr), kFromWindow, "", run.dump());
}

// Classic runs that slow down after the third, a queue-depth run and a
// sustained write between them.
void fill(ResultStore& store)
{
    const std::pair<double, const char*> classic[] = {
        {412000, "2026-11-20T09:12:00Z"}, {405500, "2026-11-27T18:40:00Z"},
        {409800, "2026-12-03T08:05:00Z"}, {331000, "2026-12-10T21:30:00Z"},
        {322400, "2026-12-16T07:55:00Z"},
    };
    for (const auto& [read, at] : classic) keep(store, test::classicRunFixture(read), at);
    keep(store, test::depthRunFixture(512, 880), "2026-12-04T12:00:00Z");
    keep(store, test::sustainedRunFixture(), "2026-12-12T15:20:00Z");
}

void darkPalette()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette palette(QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(240, 240, 240));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    QApplication::setPalette(palette);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: history_screenshot OUT.png light|dark\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(gothicUiFont(9));
    if (QByteArray(argv[2]) == "dark") darkPalette();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("results.sqlite3")).toStdString();
    {
        ResultStore store(path);
        fill(store);
    }
    DriveItem drive;
    drive.rootPath = drive.mountPoint = "/media/ann";
    drive.kind = "Removable";
    HistoryDialog window(nullptr, HistoryDialogOptions{path});
    window.setDrive(&drive);
    while (window.isReading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto* runs = window.findChild<QTreeWidget*>(QStringLiteral("m_listRuns"));
    runs->topLevelItem(0)->setSelected(
        true);  // the newest classic run against one before the slowdown
    runs->topLevelItem(4)->setSelected(true);
    auto* figures = window.findChild<QComboBox*>(QStringLiteral("m_comboFigure"));
    figures->setCurrentIndex(figures->findText(QStringLiteral("Read KB/s")));
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
