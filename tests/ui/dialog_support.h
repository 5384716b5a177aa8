// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Helpers for the main dialog's tests: a drive entry for a scratch directory,
// control lookup by member name, event pumping, a window from the background
// menu, a count of a widget's paints and a gate that holds the run's worker
// at a chosen file call.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QThread>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/scratch_dir.h"
#include "ui/bench_dialog.h"

namespace velmora::test {

inline DriveItem driveAt(const std::string& rootPath, const std::string& kind = "Hard Disk",
                         bool holdsHome = false)
{
    DriveItem item;
    item.rootPath = rootPath;
    item.mountPoint = rootPath;
    item.kind = kind;
    item.fsType = "ext4";
    item.holdsHome = holdsHome;
    return item;
}

template <typename Widget>
Widget& control(BenchDialog& dialog, const char* memberName)
{
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(memberName));
    if (!widget) throw std::runtime_error(std::string("no control ") + memberName);
    return *widget;
}

// Keeps the event loop going until done() holds; false if it never did
// within the limit (a hang guard, not a timing check).
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// The band colour a score button has now.
inline QColor bandOf(ScoreButton& button)
{
    const QColor colour = button.setColor(Qt::white);
    button.setColor(colour);
    return colour;
}

// The window the background menu's `entry` opens over `dlg`, shown, with
// `amount` chosen in its amount list.
template <typename Window>
Window& openFromBackgroundMenu(BenchDialog& dlg, const QString& entry, const QString& amount)
{
    dlg.show();
    const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == entry) action->trigger();
    }
    auto* window = dlg.findChild<Window*>();
    if (!window) throw std::runtime_error("no window from " + entry.toStdString());
    auto* amountList = window->template findChild<QComboBox*>(QStringLiteral("m_comboAmount"));
    amountList->setCurrentIndex(amountList->findText(amount));
    return *window;
}

// Counts the paints a widget gets: whether what a setter changed is drawn.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Holds the worker where hold() is called until the test opens it.
class Gate {
public:
    void hold()
    {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool reached()
    {
        std::lock_guard lock(m_mutex);
        return m_reached;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Closed again for the next run; nobody may be held.
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_reached = false;
        m_open = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

// A dialog whose drive list holds a scratch directory, measuring with the
// real file layer (through FaultyFiles, so a test can hold or fail a call) and
// a clock that moves 100 ms at every reading, with one-second copy tests.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture()
    {
        m_tick.onRead = [](ManualTick& clock) { clock.advance(100); };
    }
    void TearDown() override
    {
        m_gate.open();
        m_dialog.reset();
    }

    BenchDialog& makeDialog(std::vector<DriveItem> drives, TestTable tests = classicTests())
    {
        BenchDialogOptions options;
        options.drives = std::move(drives);
        options.tests = tests;
        options.files = &m_files;
        options.tick = &m_tick;
        options.copySeconds = 1;
        options.probeStack = m_probeStack;
        options.depth = m_depthOptions;
        m_dialog = std::make_unique<BenchDialog>(std::move(options));
        return *m_dialog;
    }
    BenchDialog& makeDialog() { return makeDialog({driveAt(m_scratch.path())}); }

    template <typename Widget = QWidget>
    Widget& get(const char* memberName)
    {
        return control<Widget>(*m_dialog, memberName);
    }

    // Holds the worker when the copy test writes its first source file, that
    // is inside the first copy test, after the controls were disabled.
    void holdAtFirstCopy()
    {
        m_files.before = [this](Call call, const std::string&) {
            if (call == Call::WriteWholeFileBuffered) m_gate.hold();
        };
    }

    // Until the run has ended and its worker is joined; false on a hang.
    bool waitForIdle()
    {
        if (!pumpUntil([this] { return !m_dialog->isBusy(); })) return false;
        m_dialog->waitForRunToEnd();
        return true;
    }

    // What the dialog's runs are told lies under their directory; tests on
    // real mounts set nullptr for the system's answer.
    StorageStack (*m_probeStack)(const std::string&) = localDiskStack;
    DepthDialogOptions m_depthOptions;  // the queue-depth dialog's, as the classic one makes it
    ScratchDir m_scratch;
    SystemFiles m_systemFiles;
    FaultyFiles m_files{m_systemFiles};
    ManualTick m_tick;
    Gate m_gate;
    std::unique_ptr<BenchDialog> m_dialog;
};

}  // namespace velmora::test
