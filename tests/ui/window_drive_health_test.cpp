// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A window's run reads the drives under it as the runner's does, through the
// system's readers made on the run's worker: against a stand-in for udisks2
// on a bus of the test's own, the kept run carries the drive's identity and
// health; with no drive service to ask, the reason. "Drive information..."
// shows the drive as it is now, its warnings in words, copied and reached by
// the keyboard; "Save Card..." draws the last run's card.

#include <stdlib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "dialog_support.h"
#include "history/result_store.h"
#include "output/card_chunk.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/test_bus.h"
#include "ui/drive_panel.h"

namespace velmora::test {
namespace {

using Json = nlohmann::ordered_json;

// A disk no machine has, so that only the stand-in can answer for it.
constexpr const char* kDisk = "vdvelmora";

// Puts a whole disk named kDisk at the end of the chain localDiskStack gives, so a run finds a
// drive to ask about. The run tests then expect that disk first in the kept "drives" list.
StorageStack oneDiskStack(const std::string& directory)
{
    StorageStack stack = localDiskStack(directory);
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = kDisk;
    stack.chain.push_back(disk);
    return stack;
}

// What the system bus is for this process while the test runs, and as it was after.
class SystemBusAddress {
public:
    explicit SystemBusAddress(const std::string& address)
    {
        // The old value is copied into a string before setenv, because the pointer getenv returns
        // may stop being good once the variable changes.
        if (const char* was = getenv(kName)) m_was = was;
        setenv(kName, address.c_str(), 1);
    }
    ~SystemBusAddress()
    {
        // A variable that was not set is unset again instead of being left empty, so the process
        // ends up with the environment it had.
        if (m_was) setenv(kName, m_was->c_str(), 1);
        else unsetenv(kName);
    }
    // Not copied: each copy's destructor would put the old address back, perhaps while another was
    // still in use.
    SystemBusAddress(const SystemBusAddress&) = delete;
    SystemBusAddress& operator=(const SystemBusAddress&) = delete;

private:
    static constexpr const char* kName = "DBUS_SYSTEM_BUS_ADDRESS";
    // Empty optional: the variable was not set, which differs from set to an empty string.
    std::optional<std::string> m_was;
};

// The entry of that text in a window's menu.
QAction* entryOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    // Callers assert on the result before using it, so a renamed entry fails the test instead of
    // crashing it.
    return nullptr;
}

// Each test first settles what the system bus is, then makes the dialog, then looks at what was
// kept or shown. The probed stack and the history's path are set in the constructor, ahead of any
// makeDialog() call.
class WindowDriveHealthTest : public DialogFixture {
protected:
    WindowDriveHealthTest()
    {
        m_probeStack = oneDiskStack;
        // The history lies in this test's own scratch directory, so the only runs in it are the
        // ones the test makes.
        m_depthOptions.sustained.history.storePath = m_home.path() + "/results.sqlite3";
    }

    // The main window's 2K run on the scratch directory; the JSON it kept.
    std::optional<Json> runAndKeep()
    {
        makeDialog().show();
        QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
        // Both failures, a run that does not end and a history without exactly one run, come back
        // as nullopt, which the callers assert on.
        if (!waitForIdle()) return std::nullopt;
        // The store is opened only once the window is idle, and the runs are held by value after
        // this temporary store has closed.
        const std::vector<KeptRun> runs =
            ResultStore(m_depthOptions.sustained.history.storePath).runs();
        if (runs.size() != 1) return std::nullopt;
        return Json::parse(runs[0].json);
    }

    // A stand-in for udisks2 publishing `drive` on a bus of the test's own,
    // the process's system bus while it lives.
    struct DriveService {
        explicit DriveService(const std::string& home) : bus(home) {}
        TestBus bus;
        std::unique_ptr<ChildProcess> standIn;
        std::unique_ptr<SystemBusAddress> address;
    };
    std::unique_ptr<DriveService> serve(const Json& drive)
    {
        auto service = std::make_unique<DriveService>(m_home.path());
        if (!service->bus.problem().empty()) return service;
        const std::string description = m_home.path() + "/drives.json";
        std::ofstream(description) << Json{{"drives", {drive}}}.dump();
        ChildOptions options;
        options.argv = {builtPath("tests/cli/udisks2_stand_in"), description};
        options.extraEnv = {service->bus.addressAssignment()};
        service->standIn = std::make_unique<ChildProcess>(options);
        const bool ready = service->standIn->pumpUntil(
            [&] { return service->standIn->out().find("udisks2: ready") != std::string::npos; },
            10000);
        // EXPECT and not ASSERT, since gtest's fatal checks can only stand in a function that
        // returns void.
        EXPECT_TRUE(ready) << service->standIn->out() << service->standIn->err();
        const std::string assignment = service->bus.addressAssignment();
        // Cuts at the first '=' only, because the address has its own: "NAME=unix:path=/x" gives
        // "unix:path=/x".
        service->address =
            std::make_unique<SystemBusAddress>(assignment.substr(assignment.find('=') + 1));
        return service;
    }

    ScratchDir m_home;
};

TEST_F(WindowDriveHealthTest, TheKeptRunHasTheDrivesIdentityAndHealthFromTheDriveService)
{
    TestBus bus(m_home.path());
    // A machine on which the test's bus cannot be started skips the test instead of failing it.
    if (!bus.problem().empty()) GTEST_SKIP() << bus.problem();
    // Each property is a D-Bus type letter and its value. SmartFailing is what the "failing"
    // assessment below rests on, and the 8 in the attribute's row is the count expected as
    // reallocatedSectors.
    const Json drive = {
        {"block", kDisk},
        {"drive",
         {{"Model", {"s", "WDC WD40EFRX-68N32N0"}},
          {"Serial", {"s", "WD-WCC7K1234567"}},
          {"Revision", {"s", "82.00A82"}},
          {"Size", {"t", uint64_t{4000787030016}}},
          {"RotationRate", {"i", 5400}}}},
        {"ata",
         {{"SmartSupported", {"b", true}},
          {"SmartEnabled", {"b", true}},
          {"SmartFailing", {"b", true}},
          {"SmartPowerOnSeconds", {"t", uint64_t{4321} * 3600}},
          {"SmartNumAttributesFailing", {"i", 1}},
          {"attributes", Json::array({{5, "reallocated-sector-count", 51, 5, 100, 10, 8, 3}})}}}};
    const std::string description = m_home.path() + "/drives.json";
    std::ofstream(description) << Json{{"drives", {drive}}}.dump();
    ChildOptions options;
    options.argv = {builtPath("tests/cli/udisks2_stand_in"), description};
    options.extraEnv = {bus.addressAssignment()};
    ChildProcess standIn(options);
    ASSERT_TRUE(standIn.pumpUntil(
        [&] { return standIn.out().find("udisks2: ready") != std::string::npos; }, 10000))
        << standIn.out() << standIn.err();
    const std::string assignment = bus.addressAssignment();
    const SystemBusAddress address(assignment.substr(assignment.find('=') + 1));

    const std::optional<Json> run = runAndKeep();
    ASSERT_TRUE(run);
    // at() throws on a missing key or an empty list, so a run kept without its drive fails here.
    const Json& kept = run->at("drives").at(0);
    EXPECT_EQ(kept.at("device"), kDisk);
    EXPECT_EQ(kept.at("model"), "WDC WD40EFRX-68N32N0");
    EXPECT_FALSE(kept.contains("serial")) << "a window keeps only the serial's hash";
    EXPECT_EQ(kept.at("serialHash").get<std::string>().size(), 16u);
    const Json& health = kept.at("health");
    EXPECT_EQ(health.at("source"), "udisks2");
    EXPECT_EQ(health.at("assessment"), "failing");
    EXPECT_EQ(health.at("reallocatedSectors"), 8);
    EXPECT_TRUE(run->contains("conditions"));
}

TEST_F(WindowDriveHealthTest, WithNoDriveServiceTheKeptRunSaysWhy)
{
    // Nothing listens at this path in the scratch directory, so connecting fails, whether or not
    // the machine has a drive service of its own.
    const SystemBusAddress address("unix:path=" + m_home.path() + "/no-bus-here");
    const std::optional<Json> run = runAndKeep();
    ASSERT_TRUE(run);
    const Json& health = run->at("drives").at(0).at("health");
    EXPECT_EQ(health.at("readable"), false);
    const std::string why = health.at("unreadable").get<std::string>();
    // rfind from position 0 can match only at the start, so this checks the prefix; the reason
    // after it may vary.
    EXPECT_EQ(why.rfind("health not readable as this user: ", 0), 0u) << why;
}

TEST_F(WindowDriveHealthTest, TheDrivePanelNamesTheWarningsCopiesAndTakesTheKeyboard)
{
    // The spare of 5 is below its threshold of 10 and there are 12 media errors, which gives the
    // two warnings looked for in the panel's text besides the failing assessment.
    const Json nvme = {{"block", kDisk},
                       {"drive",
                        {{"Model", {"s", "Stand-in NVMe 980"}},
                         {"Serial", {"s", "S5GXNF0R123456Z"}},
                         {"Revision", {"s", "2B2QEXM7"}},
                         {"Size", {"t", uint64_t{1000204886016}}},
                         {"RotationRate", {"i", 0}}}},
                       {"nvme",
                        {{"SmartCriticalWarning", {"as", Json{"spare"}}},
                         {"SmartPowerOnHours", {"t", 9876}},
                         {"SmartTemperature", {"q", 314}},
                         {"log",
                          {{"avail_spare", {"y", 5}},
                           {"spare_thresh", {"y", 10}},
                           {"percent_used", {"y", 3}},
                           {"total_data_written", {"t", uint64_t{512000000}}},
                           {"media_errors", {"t", 12}},
                           {"unsafe_shutdowns", {"t", 61}}}}}}};
    // Held to the end of the test, so the process's system bus stays the test's own while the
    // panel reads the drive.
    const std::unique_ptr<DriveService> service = serve(nvme);
    if (!service->bus.problem().empty()) GTEST_SKIP() << service->bus.problem();
    BenchDialog& dlg = makeDialog();
    dlg.show();
    const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
    QAction* entry = entryOf(*menu, QStringLiteral("Drive information..."));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    // The panel need not be there when trigger() returns: events are run until it exists, and then
    // until it is visible.
    ASSERT_TRUE(pumpUntil([&] { return dlg.findChild<DrivePanel*>() != nullptr; }, 30000));
    DrivePanel& panel = *dlg.findChild<DrivePanel*>();
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisible(); }, 5000));
    const QString text = panel.text();
    // The first phrase stops at "serial #", so the hash itself is not pinned here.
    for (const char* words :
         {"drive: vdvelmora: Stand-in NVMe 980, serial #",
          "health: FAILING; 3 % used; 5 % spare (threshold 10 %); ",
          "warnings: Assessment: failing; Spare below threshold; Media errors: 12",
          "storage: ", "conditions: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("S5GXNF0R123456Z"))) << "the serial only as its hash";

    // Tab from the text to Copy, Space copies; Escape closes.
    panel.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // keys below are sent to what it returns.
    QApplication::setActiveWindow(&panel);
    QWidget* textView = panel.findChild<QWidget*>(QStringLiteral("m_text"));
    textView->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Fatal, because Space goes to whichever widget has the focus; anywhere but on Copy the next
    // checks would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(),
              panel.findChild<QPushButton*>(QStringLiteral("m_btnCopy")));
    // Emptied first, so that text left from before cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(WindowDriveHealthTest, SaveCardDrawsTheLastRunsCardCarryingItsJson)
{
    // No drive service is needed here; the dead address keeps the machine's own out of the run.
    const SystemBusAddress address("unix:path=" + m_home.path() + "/no-bus-here");
    {
        // This menu is gone at the end of the block, before runAndKeep() calls makeDialog() again.
        const std::unique_ptr<QMenu> first = makeDialog().createContextMenu();
        QAction* before = entryOf(*first, QStringLiteral("Save Card..."));
        ASSERT_TRUE(before);
        EXPECT_FALSE(before->isEnabled()) << "no run to draw yet";
    }
    const std::optional<Json> run = runAndKeep();
    ASSERT_TRUE(run);
    // Taken from the fixture after the run, since runAndKeep() made its own dialog after the one
    // whose menu was looked at above.
    BenchDialog& dlg = *m_dialog;
    const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
    QAction* entry = entryOf(*menu, QStringLiteral("Save Card..."));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    // Looked for as soon as trigger() returns, so the file dialog must open without a blocking
    // loop of its own.
    auto* files = dlg.findChild<QFileDialog*>(QStringLiteral("saveCardDialog"));
    ASSERT_TRUE(files);
    const std::string path = m_home.path() + "/card.png";
    // Stands for the user choosing a file. The card is read below without running events, so it
    // must be written before these calls return.
    emit files->fileSelected(QString::fromStdString(path));
    files->reject();
    std::ifstream card(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(card)),
                            std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<std::string> carried = runJsonOfCard(bytes, error);
    ASSERT_TRUE(carried) << error;
    // Compared as parsed JSON, so spacing does not count, but in an ordered_json the order of the
    // keys does.
    EXPECT_EQ(Json::parse(*carried), *run);
}

}  // namespace
}  // namespace velmora::test
