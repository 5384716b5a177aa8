// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program with one drive (the directory given) for the desktop tests of
// the windows of our own, driven by xdotool as a user drives them. The lists
// start on the shortest runs (1 MB, 1 s, 1 GiB); everything else the test
// does with the pointer and the keys. It tells on stdout what a user would
// see, one line each:
//
//   window: shown TITLE
//   window: hidden TITLE
//   window: at TITLE MEMBER X Y          a control's centre on its window's surface
//   window: entry TEXT X Y               a menu's entry's centre on the screen
//   window: progress TITLE VALUE MAX     the progress bar moved
//   window: painted TITLE MEMBER CAPTION an icon button was painted with this caption
//   window: resized TITLE W H chart W H  a window of our own and its chart
//   window: saved PATH                   a picture of the window, at each resize
//   window: box TITLE NAME: TEXT         a message box showed
//   window: run ended TITLE
//   window: samples N                    the sustained write's samples, at its end
//   window: summary TEXT                 its summary's first line naming the write cache
//   window: drive PATH                   the main window's drive list chose a drive
//
// The points are in the screen's pixels, as xdotool takes them, also where Qt
// scales the windows.
//
// With VELMORA_TEST_SHOTS set, each resize of a window of our own saves its
// picture into that directory; with VELMORA_TEST_DARK set, the windows show
// under a dark desktop palette (the Fusion style's, as a dark theme gives).

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#include "controls/icon_button.h"
#include "ui/bench_app.h"
#include "ui/bench_dialog.h"
#include "ui/capacity_dialog.h"
#include "ui/depth_dialog.h"
#include "ui/drive_list.h"
#include "ui/history_dialog.h"
#include "ui/sustained_dialog.h"

namespace {

void say(const QString& line)
{
    std::printf("window: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The members whose places a test clicks, in whichever window has them.
const char* const kPlaces[] = {"m_btnRead",    "m_btnDisk",    "m_btnCopyText", "m_btnTools",
                               "m_btnDepth",   "m_comboDrive", "m_btnDepthAll", "m_btnStop",
                               "m_btnStart",   "m_btnHistory", "m_listRuns",    "m_btnSustained",
                               "m_comboAmount"};

void sayPlaces(QWidget& window)
{
    for (const char* member : kPlaces) {
        QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(member));
        if (!control || control->window() != &window) continue;
        const QPoint centre =
            control->mapTo(&window, control->rect().center()) * window.devicePixelRatio();
        say(QStringLiteral("at %1 %2 %3 %4")
                .arg(window.windowTitle(), QString::fromLatin1(member))
                .arg(centre.x())
                .arg(centre.y()));
    }
}

void sayEntries(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        const QPoint centre =
            menu.mapToGlobal(menu.actionGeometry(action).center()) * menu.devicePixelRatio();
        say(QStringLiteral("entry %1 %2 %3").arg(action->text()).arg(centre.x()).arg(centre.y()));
    }
}

// Ties what each window shows to the lines above, once, when it first shows.
class Watch : public QObject {
public:
    explicit Watch(const QString& shots) : m_shots(shots) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (event->type() == QEvent::Show && widget->isWindow()) shown(*widget);
        if (event->type() == QEvent::Hide && widget->isWindow())
            say(QStringLiteral("hidden ") + widget->windowTitle());
        if (event->type() == QEvent::Resize && isOwnWindow(*widget)) resized(*widget);
        if (event->type() == QEvent::Paint && widget->objectName() == QLatin1String("m_btnStart"))
            if (auto* button = qobject_cast<velmora::IconButton*>(widget))
                say(QStringLiteral("painted %1 m_btnStart %2")
                        .arg(button->window()->windowTitle(), button->caption()));
        return false;
    }

private:
    static bool isOwnWindow(const QWidget& widget)
    {
        return qobject_cast<const velmora::DepthDialog*>(&widget) ||
               qobject_cast<const velmora::SustainedDialog*>(&widget) ||
               qobject_cast<const velmora::HistoryDialog*>(&widget) ||
               qobject_cast<const velmora::CapacityDialog*>(&widget);
    }

    void shown(QWidget& window)
    {
        say(QStringLiteral("shown ") + window.windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(&window))
            say(QStringLiteral("box %1 %2: %3")
                    .arg(box->windowTitle(), box->objectName(),
                         (box->text() + QLatin1Char(' ') + box->informativeText() +
                          QLatin1Char(' ') + box->detailedText())
                             .simplified()));
        if (auto* menu = qobject_cast<QMenu*>(&window))
            QTimer::singleShot(0, menu, [menu] { sayEntries(*menu); });
        else QTimer::singleShot(0, &window, [&window] { sayPlaces(window); });
        if (m_tied.contains(&window)) return;
        m_tied << &window;
        for (QProgressBar* bar : window.findChildren<QProgressBar*>()) {
            connect(bar, &QProgressBar::valueChanged, bar, [bar](int value) {
                say(QStringLiteral("progress %1 %2 %3")
                        .arg(bar->window()->windowTitle())
                        .arg(value)
                        .arg(bar->maximum()));
            });
        }
        if (auto* run = qobject_cast<velmora::RunDialog*>(&window)) {
            connect(run, &velmora::RunDialog::runEnded, run, [run] {
                say(QStringLiteral("run ended ") + run->windowTitle());
                if (auto* sustained = qobject_cast<velmora::SustainedDialog*>(run))
                    saySustainedEnd(*sustained);
            });
        }
        startOnTheShortest(window);
    }

    static void saySustainedEnd(velmora::SustainedDialog& sustained)
    {
        say(QStringLiteral("samples %1").arg(sustained.timeline().samples.size()));
        const auto* summary = sustained.findChild<QLabel*>(QStringLiteral("m_labelSummary"));
        if (!summary) return;
        for (const QString& line : summary->text().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Write cache")))
                say(QStringLiteral("summary ") + line.simplified());
    }

    static void startOnTheShortest(QWidget& window)
    {
        const std::pair<const char*, const char*> lists[] = {
            {"m_comboSize", "1MB"}, {"m_comboSeconds", "1s"}, {"m_comboAmount", "1 GiB"}};
        for (const auto& [member, text] : lists) {
            auto* list = window.findChild<QComboBox*>(QString::fromLatin1(member));
            if (!list || list->window() != &window) continue;
            const int index = list->findText(QString::fromLatin1(text));
            list->setCurrentIndex(index >= 0 ? index : 0);
        }
    }

    // Once the window's layout has followed its new size.
    void resized(QWidget& window)
    {
        QTimer::singleShot(0, &window, [this, &window] { sayResized(window); });
    }

    void sayResized(QWidget& window)
    {
        const QWidget* chart = window.findChild<QWidget*>(QStringLiteral("m_chart"));
        say(QStringLiteral("resized %1 %2 %3 chart %4 %5")
                .arg(window.windowTitle())
                .arg(window.width())
                .arg(window.height())
                .arg(chart ? chart->width() : 0)
                .arg(chart ? chart->height() : 0));
        if (m_shots.isEmpty() || !window.isVisible()) return;
        const QString path =
            QDir(m_shots).filePath(QStringLiteral("%1-%2x%3.png")
                                       .arg(QString::fromLatin1(window.metaObject()->className())
                                                .section(QStringLiteral("::"), -1))
                                       .arg(window.width())
                                       .arg(window.height()));
        QTimer::singleShot(100, &window, [&window, path] {
            if (window.grab().save(path)) say(QStringLiteral("saved ") + path);
        });
    }

    QString m_shots;
    QList<QWidget*> m_tied;
};

velmora::BenchDialogOptions oneDrive(const char* path)
{
    velmora::BenchDialogOptions options;
    velmora::DriveItem drive;
    drive.rootPath = path;
    drive.mountPoint = path;
    drive.kind = "Folder";
    options.drives = std::vector<velmora::DriveItem>{drive};
    options.depth.warmupSeconds = 0;
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    int qtArgc = 1;  // Qt sees the program's path only
    velmora::BenchApp app(qtArgc, argv);
    if (qEnvironmentVariableIsSet("VELMORA_TEST_DARK")) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark(QColor(53, 53, 53));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                dark.setColor(group, role, QColor(240, 240, 240));
            dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        }
        // A theme's disabled texts: dimmer than the others.
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
        dark.setColor(QPalette::Disabled, QPalette::Base, QColor(45, 45, 45));
        QApplication::setPalette(dark);
    }
    Watch watch(qEnvironmentVariable("VELMORA_TEST_SHOTS"));
    app.installEventFilter(&watch);
    return app.initInstance(oneDrive(argv[1]), [](velmora::BenchDialog& dialog) {
        auto* drives = dialog.findChild<velmora::DriveList*>(QStringLiteral("m_comboDrive"));
        QObject::connect(drives, &QComboBox::currentIndexChanged, drives, [drives] {
            if (const velmora::DriveItem* drive = drives->currentDrive())
                say(QStringLiteral("drive ") + QString::fromStdString(drive->rootPath));
        });
    });
}
