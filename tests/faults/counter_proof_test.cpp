// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The drive's counters against other I/O: a reader and a writer of the
// test's own (dd with direct I/O, each on a file of its own beside the image
// on the disk under the loop device) fill the disk's counters during the
// runner's tests. A figure that memory served is never "proven" by them; the
// reads through a stack of block devices stay proven by VELMORA's own count.
// A RAM block device is memory, whatever its counters show.

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A direct reader and a direct writer in a directory of the disk, each in a
// loop of dd runs on a file of its own, in a process group of their own that
// ends with the object; the files go with the directory.
class OtherIo {
public:
    explicit OtherIo(const std::string& directory)
    {
        const std::string readFile = directory + "/other-reads";
        const std::string writeFile = directory + "/other-writes";
        const ChildResult made = runCommand({"dd", "if=/dev/zero", "of=" + readFile, "bs=1M",
                                             "count=256", "oflag=direct", "status=none"});
        if (made.exitStatus != 0) {
            m_why = "dd failed: " + made.err;
            return;
        }
        loop("dd if=" + readFile + " of=/dev/null bs=1M iflag=direct status=none");
        loop("dd if=/dev/zero of=" + writeFile +
             " bs=1M count=256 oflag=direct conv=notrunc status=none");
        // Both are under way before a run reads the counters.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~OtherIo()
    {
        for (const auto& child : m_loops) {
            if (child->started()) ::kill(-child->pid(), SIGKILL);
        }
    }
    OtherIo(const OtherIo&) = delete;
    OtherIo& operator=(const OtherIo&) = delete;

    const std::string& why() const { return m_why; }

private:
    void loop(const std::string& command)
    {
        ChildOptions options;
        // The child leads a process group of its own (ChildProcess makes it a session's
        // leader), which the destructor ends; a test killed before then leaves no loop, since
        // each goes on only while the test's process lives.
        options.argv = {
            "/bin/sh", "-c",
            "while kill -0 " + std::to_string(getpid()) + " 2>/dev/null; do " + command + "; done"};
        m_loops.push_back(std::make_unique<ChildProcess>(options));
        if (!m_loops.back()->started()) m_why = "cannot start " + command;
    }

    std::vector<std::unique_ptr<ChildProcess>> m_loops;
    std::string m_why;
};

// Each test's entry of a run's JSON (and its storage line).
std::vector<test::json> entries(const std::vector<std::string>& args, std::string* error,
                                std::string* storage = nullptr)
{
    std::vector<std::string> all = args;
    all.push_back("--json");
    const ChildResult run = runRunner(all);
    const auto json = runnerJson(run, error);
    if (!json) {
        *error += run.err;
        return {};
    }
    if (run.exitStatus != 0) *error = "exit status " + std::to_string(run.exitStatus) + run.err;
    if (storage) *storage = json->at("storage").at("description").get<std::string>();
    return json->at("tests").get<std::vector<test::json>>();
}

std::string reasonOf(const test::json& entry)
{
    return entry.at("cache").at("reason").get<std::string>();
}

std::string verdictOf(const test::json& entry)
{
    return entry.at("cache").at("verdict").get<std::string>();
}

// "Read: the drive moved 0% ...", for a failure's message.
std::string said(const test::json& entry)
{
    return entry.at("name").get<std::string>() + ": " + reasonOf(entry);
}

// A classic and a queue-depth run on the drive.
std::vector<std::vector<std::string>> runsOn(const std::string& drive, const char* classic,
                                             const char* depth)
{
    return {{"--drive", drive, "--size", "100", "--tests", classic},
            {"--profile", "depth", "--drive", drive, "--size", "100", "--seconds", "1", "--warmup",
             "0", "--depth-tests", depth}};
}

// Whether the devices under a read test moved less than half its bytes, as
// they do where memory serves them and no other test's I/O is on the disk.
bool quietlyServedFromMemory(const test::json& entry)
{
    return entry.at("deviceBytesRead").is_number() &&
           entry.at("deviceBytesRead").get<double>() < entry.at("bytes").get<double>() / 2;
}

// A run in a quiet moment of the machine: other tests' I/O on the same disk
// fills its counters too; of three tries, the first quiet one is taken.
std::vector<test::json> quietEntries(const std::vector<std::string>& args, std::string* error)
{
    std::vector<test::json> found;
    for (int attempt = 0; attempt < 3; ++attempt) {
        found = entries(args, error);
        if (std::all_of(found.begin(), found.end(), quietlyServedFromMemory)) break;
    }
    return found;
}

// ntfs-3g (fuseblk, as desktops mount NTFS drives) serves repeated reads from
// memory: quiet, the disk's counters show it, "not bypassed: the drive moved
// 0%"; with other I/O on the disk the counters cannot tell, the stack's
// "unverified" stands, and no test of a classic or a queue-depth run is ever
// "proven".
TEST(FaultCounterProof, OtherIoNeverMakesAFigureOfNtfsProven)
{
    MountedFileSystem fs({FsKind::Ntfs, 512});
    if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());

    for (const std::vector<std::string>& args :
         runsOn(fs.mountPoint(), "read,rread", "rnd4k-q32t1-read,seq1m-q1t1-read")) {
        std::string error;
        const std::vector<test::json> quiet = quietEntries(args, &error);
        ASSERT_FALSE(quiet.empty()) << error;
        for (const test::json& entry : quiet) {
            EXPECT_FALSE(reasonOf(entry).starts_with("proven")) << said(entry);
            if (!quietlyServedFromMemory(entry)) {
                std::cout << "the disk stayed busy with other tests' I/O: " << said(entry) << '\n';
                continue;
            }
            EXPECT_EQ(verdictOf(entry), "not bypassed") << said(entry);
            EXPECT_TRUE(reasonOf(entry).starts_with("the drive moved ")) << said(entry);
        }
    }

    OtherIo other(fs.scratch());
    ASSERT_EQ(other.why(), "");
    for (const std::vector<std::string>& args :
         runsOn(fs.mountPoint(), "write,read,rread,rwrite",
                "rnd4k-q32t1,seq1m-q1t1-read,seq1m-q8t1-write")) {
        std::string error;
        const std::vector<test::json> noisy = entries(args, &error);
        ASSERT_FALSE(noisy.empty()) << error;
        for (const test::json& entry : noisy) {
            EXPECT_NE(verdictOf(entry), "bypassed") << said(entry);
            EXPECT_FALSE(reasonOf(entry).starts_with("proven")) << said(entry);
            EXPECT_TRUE(contains(reasonOf(entry), "FUSE file system")) << said(entry);
        }
    }
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// ext4 on a direct-I/O loop over an image on the disk, with the same other
// I/O: the reads stay proven, by the kernel's count of VELMORA's own reads
// (naming the virtual disk where the disk is one); the writes, which nothing
// counts for VELMORA alone here, cannot be told from the other writes, and
// the stack's "bypassed" stands.
TEST(FaultCounterProof, ReadsThroughBlockDevicesStayProvenByTheirOwnCountUnderOtherIo)
{
    MountedFileSystem fs({FsKind::Ext4, 512});
    if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    OtherIo other(fs.scratch());
    ASSERT_EQ(other.why(), "");

    for (const std::vector<std::string>& args :
         runsOn(fs.mountPoint(), "write,read,rread", "seq1m-q1t1-read,seq1m-q1t1-write")) {
        std::string error;
        std::string storage;
        const std::vector<test::json> noisy = entries(args, &error, &storage);
        ASSERT_FALSE(noisy.empty()) << error;
        bool onVirtualDisk = false;
        for (const char* transport : {"(virtio", "(Xen", "(NBD", "(RBD"})
            onVirtualDisk = onVirtualDisk || contains(storage, transport);
        const std::string proof =
            onVirtualDisk ? "proven: the virtual disk moved " : "proven: the drive moved ";
        const std::string own = "(VELMORA's own reads, counted in /proc/self/io)";
        for (const test::json& entry : noisy) {
            const std::string name = entry.at("name").get<std::string>();
            const std::string reason = reasonOf(entry);
            EXPECT_EQ(verdictOf(entry), "bypassed") << name << ": " << reason;
            if (contains(name, "Read")) {
                EXPECT_TRUE(reason.starts_with(proof)) << name << ": " << reason << "\n" << storage;
                EXPECT_TRUE(reason.ends_with(onVirtualDisk ? own + "; its host may cache" : own))
                    << name << ": " << reason;
            } else {
                EXPECT_EQ(reason.find("direct I/O on ext4; cannot tell: other I/O on the drive "
                                      "during the test ("),
                          0u)
                    << name << ": " << reason;
            }
        }
    }
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// A zram device of the test's own: an idle one the kernel has (or one it adds),
// sized, reset when the object goes.
class ZramDevice {
public:
    ZramDevice()
    {
        if (geteuid() != 0) {
            m_why = "a zram device needs root";
            return;
        }
        if (access("/sys/class/zram-control", F_OK) != 0) {
            const ChildResult loaded = runCommand({"modprobe", "zram"});
            if (access("/sys/class/zram-control", F_OK) != 0) {
                m_why = "the kernel has no zram (modprobe zram: " +
                        (loaded.exitStatus == 127 ? std::string("modprobe not found")
                                                  : loaded.err + loaded.out) +
                        ")";
                return;
            }
        }
        std::ifstream added("/sys/class/zram-control/hot_add");
        int number = -1;
        if (added >> number) {
            m_added = true;
        } else {
            number = idleDevice();
        }
        if (number < 0) {
            m_why = "no idle zram device, and /sys/class/zram-control/hot_add gives none";
            return;
        }
        m_name = "zram" + std::to_string(number);
        std::ofstream(sysPath("disksize")) << "300M";
        if (attribute("disksize") == "0") m_why = "cannot size /dev/" + m_name;
    }
    ~ZramDevice()
    {
        if (m_name.empty()) return;
        std::ofstream(sysPath("reset")) << "1";
        if (m_added) std::ofstream("/sys/class/zram-control/hot_remove") << m_name.substr(4);
    }
    ZramDevice(const ZramDevice&) = delete;
    ZramDevice& operator=(const ZramDevice&) = delete;

    const std::string& why() const { return m_why; }
    const std::string& name() const { return m_name; }

private:
    std::string sysPath(const std::string& attribute) const
    {
        return "/sys/block/" + m_name + "/" + attribute;
    }
    std::string attribute(const std::string& name) const
    {
        std::ifstream file(sysPath(name));
        std::string value;
        file >> value;
        return value;
    }
    // One no one uses: no size set, so nothing can be on it.
    static int idleDevice()
    {
        for (int number = 0; number < 16; ++number) {
            std::ifstream size("/sys/block/zram" + std::to_string(number) + "/disksize");
            std::string value;
            if (size >> value && value == "0") return number;
        }
        return -1;
    }

    std::string m_name;
    std::string m_why;
    bool m_added = false;
};

// ext4 on zram, a RAM block device: every test of a classic and a
// queue-depth run is "not bypassed", though the device's counters moved all
// its bytes, and the storage line says what it is.
TEST(FaultCounterProof, ARamBlockDeviceIsMemory)
{
    if (const std::string why = mountUnavailableReason(); !why.empty()) GTEST_SKIP() << why;
    const ZramDevice zram;
    if (!zram.why().empty()) GTEST_SKIP() << zram.why();
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string device = "/dev/" + zram.name();
    const std::string mountPoint = dir.path() + "/mnt";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    const ChildResult made = runCommand({"mkfs.ext4", "-q", "-F", "-m", "0", device});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    const ChildResult mounted = runCommand({"mount", device, mountPoint});
    ASSERT_EQ(mounted.exitStatus, 0) << mounted.err;
    const struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), 0); }
    } unmount{mountPoint};
    const std::string expected = zram.name() + " is a RAM block device: the data is in memory";
    for (const std::vector<std::string>& args :
         runsOn(mountPoint, "write,read", "seq1m-q1t1-read,seq1m-q1t1-write")) {
        std::vector<std::string> all = args;
        all.push_back("--json");
        const ChildResult run = runRunner(all);
        std::string error;
        const auto json = runnerJson(run, &error);
        if (!json) ADD_FAILURE() << error << run.err;
        if (!json) break;
        EXPECT_EQ(json->at("storage").at("description").get<std::string>(),
                  "ext4 on " + zram.name() + " (RAM)");
        for (const test::json& entry : json->at("tests")) {
            EXPECT_EQ(entry.at("cache").at("verdict").get<std::string>(), "not bypassed");
            EXPECT_EQ(entry.at("cache").at("reason").get<std::string>(), expected);
        }
    }
}

}  // namespace
}  // namespace velmora::faults
