// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A window's run reads the drives under it as the runner's does, through the
// system's readers made on the run's worker: against a stand-in for udisks2
// on a bus of the test's own, the kept run carries the drive's identity and
// health; with no drive service to ask, the reason.

#include <stdlib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>

#include <QTest>

#include "dialog_support.h"
#include "history/result_store.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/test_bus.h"

namespace velmora::test {
namespace {

using Json = nlohmann::ordered_json;

// A disk no machine has, so that only the stand-in can answer for it.
constexpr const char* kDisk = "vdvelmora";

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
        if (const char* was = getenv(kName)) m_was = was;
        setenv(kName, address.c_str(), 1);
    }
    ~SystemBusAddress()
    {
        if (m_was) setenv(kName, m_was->c_str(), 1);
        else unsetenv(kName);
    }
    SystemBusAddress(const SystemBusAddress&) = delete;
    SystemBusAddress& operator=(const SystemBusAddress&) = delete;

private:
    static constexpr const char* kName = "DBUS_SYSTEM_BUS_ADDRESS";
    std::optional<std::string> m_was;
};

class WindowDriveHealthTest : public DialogFixture {
protected:
    WindowDriveHealthTest()
    {
        m_probeStack = oneDiskStack;
        m_depthOptions.sustained.history.storePath = m_home.path() + "/results.sqlite3";
    }

    // The main window's 2K run on the scratch directory; the JSON it kept.
    std::optional<Json> runAndKeep()
    {
        makeDialog().show();
        QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
        if (!waitForIdle()) return std::nullopt;
        const std::vector<KeptRun> runs =
            ResultStore(m_depthOptions.sustained.history.storePath).runs();
        if (runs.size() != 1) return std::nullopt;
        return Json::parse(runs[0].json);
    }

    ScratchDir m_home;
};

TEST_F(WindowDriveHealthTest, TheKeptRunHasTheDrivesIdentityAndHealthFromTheDriveService)
{
    TestBus bus(m_home.path());
    if (!bus.problem().empty()) GTEST_SKIP() << bus.problem();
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
    const SystemBusAddress address("unix:path=" + m_home.path() + "/no-bus-here");
    const std::optional<Json> run = runAndKeep();
    ASSERT_TRUE(run);
    const Json& health = run->at("drives").at(0).at("health");
    EXPECT_EQ(health.at("readable"), false);
    const std::string why = health.at("unreadable").get<std::string>();
    EXPECT_EQ(why.rfind("health not readable as this user: ", 0), 0u) << why;
}

}  // namespace
}  // namespace velmora::test
