// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The fourth kind (tests/support/probe_kind) in a window: the run on the
// worker, kept in the history from its entry, and the box after it; a window
// run the history does not know is said in that box, not dropped.

#include <sys/stat.h>

#include <QMessageBox>

#include <gtest/gtest.h>

#include "engine/platform/tick_source.h"
#include "history/result_store.h"
#include "kinds/kind_registry.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/probe_kind/probe_kind.h"
#include "tests/support/scratch_dir.h"
#include "ui/run_dialog.h"
#include "ui/window_history.h"

namespace velmora::test {
namespace {

// The least window a kind needs: its run on the worker, kept when it ends.
class ProbeDialog final : public RunDialog, public RunControls {
public:
    explicit ProbeDialog(std::string storePath)
        : RunDialog(nullptr, Qt::Dialog, RunOnClose::Stop), m_storePath(std::move(storePath))
    {
    }
    // Must stay in this destructor: the worker's lambda uses m_files, m_tick and m_settings, which
    // are destroyed right after this body and before the RunDialog base.
    ~ProbeDialog() override { endRunBeforeDestruction(); }

    void start(const std::string& driveRoot)
    {
        // The first lambda makes the outcome and the second receives it. driveRoot is captured by
        // value because the run can outlast this call and the caller's string.
        startOnWorker<ProbeOutcome>(
            [this, driveRoot] {
                const RunSetting setting{m_files, m_tick, cancelFlag(), localDiskStack};
                return runProbe(*this, driveRoot, setting, m_settings);
            },
            [this](ProbeOutcome& outcome) {
                // Uses the same m_settings the run was given, so the kept JSON describes the run
                // that was made.
                keepRunInHistory(m_storePath, outcome, ProbeJson(m_settings, outcome), "probed\n");
            });
    }

    // runProbe gets this object as its RunControls, so calls made from the worker are handed on to
    // RunDialog's own methods and touch no widget here.
    void enableControls(bool enable) override { enableControlsFromRun(enable); }
    void testStarting(const std::string& name, int number, int count) override
    {
        showTestStarting(name, number, count);
    }

protected:
    void setControlsEnabled(bool) override {}
    QString idleTitle() const override { return QStringLiteral("Probe"); }

private:
    const std::string m_storePath;
    const ProbeSettings m_settings;
    SystemFiles m_files;
    SystemTick m_tick;
};

struct ProbeWindow {
    ProbeWindow()
    {
        leftover = drive.path() + "/TRUSKEL.0000BEEF";
        // The && chain tries mkdir only once both directories exist; a failure leaves made false,
        // which each test asserts before it starts a run.
        made = drive.made() && history.made() && ::mkdir(leftover.c_str(), 0700) == 0;
        window.show();
    }

    // The box after a run: its whole text.
    QString runAndReadTheBox()
    {
        window.start(drive.path());
        window.waitForRunToEnd();
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("runFailures"));
        // Without a box the text is empty, which fails the tests' EXPECT_TRUE checks; the check
        // that "not kept" is absent would pass on it.
        if (!box) return {};
        const QString text = box->text() + QLatin1Char('\n') + box->informativeText();
        box->close();
        return text;
    }
    std::string storePath() const { return history.path() + "/results.sqlite3"; }

    // Order matters: window's initializer calls storePath(), which reads history. Destruction runs
    // in reverse, so the window ends its run while both directories' objects still exist.
    ScratchDir drive;
    ScratchDir history;
    std::string leftover;
    bool made = false;
    ProbeDialog window{storePath()};
};

TEST(ProbeKindBox, ItsRunIsKeptAndItsBoxComesUp)
{
    // Declared before the window so that it outlives it. The next test relies on the kind being
    // unknown again.
    const KindRegistration probe(kProbeKind);
    ProbeWindow w;
    ASSERT_TRUE(w.made);

    const QString box = w.runAndReadTheBox();

    EXPECT_TRUE(box.startsWith(QStringLiteral("Storage: ext4"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromStdString(w.leftover))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("not kept"))) << box.toStdString();
    ResultStore store(w.storePath(), HistoryAccess::Read);
    const std::vector<KeptRun> runs = store.runs();
    // Stops the test here on any other count, as runs[0] is read below.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].summary.kind, "probe");
    EXPECT_EQ(runs[0].source, kFromWindow);
    EXPECT_EQ(runs[0].report, "probed\n");
    EXPECT_EQ(runs[0].summary.figures.size(), 4u);
}

TEST(ProbeKindBox, ARunTheHistoryDoesNotKnowIsSaidInTheBox)
{
    // No KindRegistration here: the run itself goes through, and only keeping it fails.
    ProbeWindow w;
    ASSERT_TRUE(w.made);

    const QString box = w.runAndReadTheBox();

    EXPECT_TRUE(
        box.contains(QStringLiteral("this run was not kept: a run of an unknown kind \"probe\"")))
        << box.toStdString();
    // Looks in the store itself, since the box's words alone do not prove that nothing was
    // written.
    ResultStore store(w.storePath(), HistoryAccess::Read);
    EXPECT_TRUE(store.runs().empty());
}

}  // namespace
}  // namespace velmora::test
