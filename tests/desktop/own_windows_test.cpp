// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The windows of our own as a user meets them: on an X server of the test's
// own (Xvfb) with a window manager (openbox), opened from the main window's
// Tools button and driven by xdotool's pointer and keys, the program telling
// what it shows (tests/desktop/programs/own_windows.cpp).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/mounted_fs.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/virtual_display.h"

namespace velmora::test {
namespace {

const std::string kMain = "VELMORA";
const std::string kDepth = "VELMORA - Queue depth";
const std::string kSustained = "VELMORA - Sustained write";
const std::string kHistory = "VELMORA - History";
const std::string kCapacity = "VELMORA - Capacity check";
const std::string kHelp = "VELMORA - Help";

bool onPath(const std::string& program)
{
    return runCommand({"sh", "-c", "command -v " + program}).exitStatus == 0;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The size a "resized" line names and its chart's: W H chart CW CH.
struct Sizes {
    int width = 0, height = 0, chartWidth = 0, chartHeight = 0;
};

Sizes sizesOf(const std::string& line)
{
    const std::vector<std::string> words = wordsOf(line);
    const size_t n = words.size();
    if (n < 5) return {};
    return {std::stoi(words[n - 5]), std::stoi(words[n - 4]), std::stoi(words[n - 2]),
            std::stoi(words[n - 1])};
}

// A screen and Qt's scale on it; the sizes a user gives a window, in the
// window's own (unscaled) pixels.
struct Screen {
    const char* name;
    int width, height;
    int scale;
    int smallWidth, smallHeight, largeWidth, largeHeight;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

// A small laptop's screen at 100 %, and a 1920×1080 one at 200 % (the queue-depth
// window, its runs list wide enough for the ways of repeating, is 770 wide at least).
const Screen kLaptop{"1366x768 at 100 %", 1366, 768, 1, 800, 520, 1300, 700};
const Screen kScaled{"1920x1080 at 200 %", 1920, 1080, 2, 780, 500, 950, 530};

// The program on a screen under openbox, with a home of its own and one
// drive: the directory given.
class OwnWindowsTest : public ::testing::Test {
protected:
    virtual const Screen& screen() const { return kLaptop; }

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xclip", "openbox", "xprop"}) {
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/test installs it)";
        }
        ASSERT_TRUE(m_home.made());
        m_server = std::make_unique<VirtualDisplay>(std::to_string(screen().width) + "x" +
                                                    std::to_string(screen().height) + "x24");
        if (!m_server->ready()) GTEST_SKIP() << "Xvfb does not start here: " << m_server->err();
        setenv("DISPLAY", m_server->name().c_str(), 1);
        m_environment = {"DISPLAY=" + m_server->name(), "HOME=" + m_home.path(),
                         "XDG_CONFIG_HOME=" + m_home.path() + "/config",
                         "XDG_DATA_HOME=" + m_home.path() + "/data",
                         "XDG_CACHE_HOME=" + m_home.path() + "/cache",
                         "XDG_RUNTIME_DIR=" + m_home.path(), "QT_QPA_PLATFORM=xcb",
                         "QT_SCALE_FACTOR=" + std::to_string(screen().scale),
                         "ASAN_OPTIONS=detect_leaks=0",
                         // The runs are kept in the test's home, as a user's are.
                         "VELMORA_NO_HISTORY=0"};
        // VELMORA_TEST_SHOTS=DIR keeps each window's picture at each size.
        if (const char* shots = getenv("VELMORA_TEST_SHOTS"))
            m_environment.push_back(std::string("VELMORA_TEST_SHOTS=") + shots);
        m_windowManager = start({"openbox", "--sm-disable"});
        // openbox owns the screen once it names itself on the root window.
        for (int i = 0; i < 50 && !managed(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!managed()) GTEST_SKIP() << "openbox does not start here: " << m_windowManager->err();
    }

    static bool managed()
    {
        return runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
               std::string::npos;
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv)
    {
        ChildOptions options;
        options.argv = argv;
        options.extraEnv = m_environment;
        options.workingDirectory = m_home.path();
        return std::make_unique<ChildProcess>(options);
    }

    // The program on `drive`, its main window shown.
    void startWindows(const std::string& drive)
    {
        m_program = start({builtPath("tests/desktop/own_windows"), drive});
        m_seen = 0;
        ASSERT_FALSE(waitFor("at " + kMain + " m_btnTools").empty()) << m_program->err();
    }

    // Waits for a line, after those seen before, that starts "window: PREFIX";
    // "" at the limit.
    std::string waitFor(const std::string& prefix, int limitMs = 20000)
    {
        std::string found;
        m_program->pumpUntil(
            [&] {
                found = lineAfter(m_seen, prefix);
                return !found.empty();
            },
            limitMs);
        return found;
    }

    std::string lineAfter(size_t& from, const std::string& prefix) const
    {
        const std::string& out = m_program->out();
        const std::string wanted = "window: " + prefix;
        for (size_t end; (end = out.find('\n', from)) != std::string::npos;) {
            const std::string line = out.substr(from, end - from);
            from = end + 1;
            if (line.rfind(wanted, 0) == 0) return line.substr(8);
        }
        return "";
    }

    // Every line from here on that starts with the prefix, up to now.
    std::vector<std::string> linesSince(size_t from, const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (std::string line; !(line = lineAfter(from, prefix)).empty();) lines.push_back(line);
        return lines;
    }

    // Where the program last said a control of this window is, on its surface.
    std::pair<std::string, std::string> placeOf(const std::string& title, const std::string& member)
    {
        std::string line;
        for (const std::string& l : linesSince(0, "at " + title + " " + member)) line = l;
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() < 2) return {"0", "0"};
        return {words[words.size() - 2], words.back()};
    }

    // The window of the title, also while a run adds its step to it: "TITLE (4/12)".
    static std::string windowId(const std::string& title)
    {
        const ChildResult found =
            runCommand({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                        "^" + title + "( \\(.*\\))?$"});
        return found.out.substr(0, found.out.find('\n'));
    }

    void click(const std::string& title, const std::string& member)
    {
        const auto [x, y] = placeOf(title, member);
        const std::string window = windowId(title);
        ASSERT_FALSE(window.empty()) << title;
        // Brought to the front first, as a user clicks on it first.
        runCommand({"xdotool", "windowactivate", "--sync", window});
        runCommand({"xdotool", "mousemove", "--window", window, x, y, "click", "1"});
    }

    // The main window's Tools button, then the entry of its menu.
    void openFromTools(const std::string& entry)
    {
        m_program->pump(0);
        m_seen = m_program->out().size();
        click(kMain, "m_btnTools");
        const std::vector<std::string> words = wordsOf(waitFor("entry " + entry));
        ASSERT_GE(words.size(), 3u) << entry << m_program->out();
        runCommand({"xdotool", "mousemove", words[words.size() - 2], words.back(), "click", "1"});
    }

    void key(const std::string& title, const std::string& keys)
    {
        const std::string window = windowId(title);
        runCommand({"xdotool", "windowactivate", "--sync", window});
        runCommand({"xdotool", "key", "--clearmodifiers", keys});
    }

    // Sizes the window as a user dragging its corner does; what it became.
    Sizes resize(const std::string& title, int width, int height)
    {
        const size_t from = m_program->out().size();
        runCommand({"xdotool", "windowsize", windowId(title),
                    std::to_string(width * screen().scale),
                    std::to_string(height * screen().scale)});
        std::string last;
        m_program->pumpUntil(
            [&] {
                for (const std::string& line : linesSince(from, "resized " + title)) last = line;
                const Sizes now = sizesOf(last);
                return now.width == width && now.height == height;
            },
            5000);
        return sizesOf(last);
    }

    std::vector<std::string> copiedReportOfARunOn(const std::string& drive);

    std::string clipboard() const
    {
        return runCommand({"timeout", "10", "xclip", "-o", "-selection", "clipboard"}).out;
    }

    ScratchDir m_home;
    ScratchDir m_drive;
    std::unique_ptr<VirtualDisplay> m_server;
    std::vector<std::string> m_environment;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::unique_ptr<ChildProcess> m_program;
    size_t m_seen = 0;
};

struct OwnWindow {
    const char* entry;  // in the Tools menu
    const std::string* title;
    const char* closeKey;
};

const OwnWindow kOwnWindows[] = {
    {"Queue depth...", &kDepth, "ctrl+w"},
    {"Sustained write...", &kSustained, "Escape"},
    {"History...", &kHistory, "ctrl+w"},
    {"Capacity check...", &kCapacity, "ctrl+w"},
};

class OwnWindowsOnScreens : public OwnWindowsTest, public ::testing::WithParamInterface<Screen> {
protected:
    const Screen& screen() const override { return GetParam(); }
};

// Each opens from Tools fitting the screen, grows and shrinks with its chart
// as the user sizes it, opens the help with F1 and goes with the key.
TEST_P(OwnWindowsOnScreens, EachOpensFromToolsFitsTheScreenAndItsChartFollowsItsSize)
{
    const Screen& on = screen();
    ASSERT_TRUE(m_drive.made());
    startWindows(m_drive.path());
    for (const OwnWindow& own : kOwnWindows) {
        SCOPED_TRACE(*own.title);
        openFromTools(own.entry);
        ASSERT_FALSE(waitFor("shown " + *own.title).empty()) << m_program->out();
        const Sizes first = sizesOf(waitFor("resized " + *own.title));
        EXPECT_LE(first.width * on.scale, on.width);
        EXPECT_LE(first.height * on.scale, on.height - 60) << "room for the title bar and a panel";

        const Sizes small = resize(*own.title, on.smallWidth, on.smallHeight);
        const Sizes large = resize(*own.title, on.largeWidth, on.largeHeight);
        EXPECT_EQ(small.width, on.smallWidth);
        EXPECT_EQ(small.height, on.smallHeight);
        EXPECT_EQ(large.width, on.largeWidth);
        EXPECT_EQ(large.height, on.largeHeight);
        // The History's chart has half the width beside its table.
        EXPECT_GE(large.chartWidth - small.chartWidth, (on.largeWidth - on.smallWidth) / 3)
            << "the chart takes the width";
        EXPECT_GT(large.chartHeight, small.chartHeight) << "and the height";

        key(*own.title, "F1");
        EXPECT_FALSE(waitFor("shown " + kHelp, 5000).empty()) << "F1";
        key(kHelp, "Escape");
        key(*own.title, own.closeKey);
        EXPECT_FALSE(waitFor("hidden " + *own.title, 5000).empty()) << own.closeKey;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OwnWindowsOnScreens, ::testing::Values(kLaptop, kScaled),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return info.param.scale == 1 ? std::string("Laptop100")
                                                          : std::string("FullHd200");
                         });

// A sustained write runs while the History opens beside it from the main
// window; a second run is refused with the reason. Start reads Stop at once,
// under the pointer, and Stop ends the write, which is kept marked stopped.
TEST_F(OwnWindowsTest, ASustainedWriteRunsWhileTheHistoryOpensAndASecondRunIsRefused)
{
    ASSERT_TRUE(m_drive.made());
    startWindows(m_drive.path());
    openFromTools("Sustained write...");
    ASSERT_FALSE(waitFor("at " + kSustained + " m_comboAmount").empty()) << m_program->out();
    click(kSustained, "m_comboAmount");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    runCommand({"xdotool", "key", "Down", "Return"});  // 4 GiB: long enough to do the rest

    const size_t atStart = m_program->out().size();
    click(kSustained, "m_btnStart");
    std::string label;
    m_program->pumpUntil(
        [&] {
            for (const std::string& line : linesSince(atStart, "painted " + kSustained))
                label = wordsOf(line).back();
            return label == "Stop";
        },
        1000);
    EXPECT_EQ(label, "Stop") << "with the pointer still on the button";

    openFromTools("History...");
    EXPECT_FALSE(waitFor("shown " + kHistory).empty()) << "the History opens during the write";
    click(kMain, "m_btnDisk");
    const std::string refused = waitFor("box ", 5000);
    EXPECT_NE(refused.find("runRefused"), std::string::npos) << m_program->out();
    runCommand({"xdotool", "key", "Return"});
    EXPECT_TRUE(linesSince(atStart, "run ended").empty()) << "the write went on meanwhile";

    click(kSustained, "m_btnStart");
    EXPECT_FALSE(waitFor("run ended " + kSustained, 30000).empty()) << m_program->err();

    // The stopped write is kept, and listed as stopped.
    const ChildResult listed = start({builtPath("cli/velmora-cli"), "--history"})->wait(60);
    EXPECT_NE(listed.out.find("stopped"), std::string::npos)
        << listed.out << listed.err << m_program->out();
}

// A 1 GiB write on this machine's disk: the bar moves and ends full, and the
// write gives the samples a finding needs, or says it was too short.
TEST_F(OwnWindowsTest, ASustainedWritesBarEndsFullAndItsSamplesSuffice)
{
    ASSERT_TRUE(m_drive.made());
    startWindows(m_drive.path());
    openFromTools("Sustained write...");
    ASSERT_FALSE(waitFor("at " + kSustained + " m_btnStart").empty()) << m_program->out();
    const size_t atStart = m_program->out().size();
    click(kSustained, "m_btnStart");
    ASSERT_FALSE(waitFor("run ended " + kSustained, 300000).empty()) << m_program->err();
    const std::vector<std::string> words = wordsOf(waitFor("samples "));
    ASSERT_EQ(words.size(), 2u);
    const std::string summary = waitFor("summary ", 1000);
    EXPECT_TRUE(std::stoi(words[1]) >= 30 || summary.find("too short") != std::string::npos)
        << words[1] << " samples; " << summary;

    std::vector<int> values;
    for (const std::string& line : linesSince(atStart, "progress " + kSustained)) {
        const std::vector<std::string> parts = wordsOf(line);
        values.push_back(std::stoi(parts[parts.size() - 2]));
        EXPECT_EQ(parts.back(), "1000");
    }
    ASSERT_GE(values.size(), 3u) << "the bar moves during the write";
    EXPECT_EQ(values.back(), 1000) << "and ends full";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// The main window's copied report after a ReadWrite run (the Write and Read
// tests) on the drive, as its lines.
std::vector<std::string> OwnWindowsTest::copiedReportOfARunOn(const std::string& drive)
{
    startWindows(drive);
    click(kMain, "m_btnDisk");
    if (waitFor("run ended " + kMain, 120000).empty()) return {"no run: " + m_program->err()};
    // The box after the run takes the keys once the window manager has given it the focus.
    if (const std::string box = waitFor("box ", 2000); !box.empty()) {
        for (int i = 0; i < 10 && waitFor("hidden " + kMain, 500).empty(); ++i)
            runCommand({"xdotool", "key", "Return"});
    }
    click(kMain, "m_btnCopyText");
    std::string copied;
    for (int i = 0; i < 50 && copied.rfind("***** VELMORA Ver ", 0) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        copied = clipboard();
    }
    if (copied.empty()) copied = m_program->out();
    m_program.reset();
    std::vector<std::string> lines;
    std::istringstream in(copied);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The copied report: its 13 lines from a drive past the cache (this
// machine's disk, ext4 on a loop device with direct I/O), and after them the
// tests the page cache under a plain mount -o loop served, with the verdict.
TEST_F(OwnWindowsTest, TheCopiedReportNamesTheTestsTheCacheServed)
{
    ASSERT_TRUE(m_drive.made());
    const std::vector<std::string> onDisk = copiedReportOfARunOn(m_drive.path());
    EXPECT_EQ(onDisk.size(), 13u) << joined(onDisk);

    struct Loop {
        const char* name;
        bool directLoop;
    };
    for (const Loop loop : {Loop{"ext4 on a loop device with direct I/O", true},
                            Loop{"ext4 on a plain mount -o loop", false}}) {
        SCOPED_TRACE(loop.name);
        faults::FsRequest request;
        request.directLoop = loop.directLoop;
        faults::MountedFileSystem fs(request);
        if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
        const std::vector<std::string> lines = copiedReportOfARunOn(fs.mountPoint());
        if (loop.directLoop) {
            EXPECT_EQ(lines.size(), 13u) << joined(lines);
            continue;
        }
        ASSERT_GT(lines.size(), 14u) << joined(lines);
        EXPECT_EQ(lines[13], "Cache verdicts other than bypassed:\r");
        EXPECT_NE(joined(lines).find("\n  Read: "), std::string::npos) << joined(lines);
    }
}

}  // namespace
}  // namespace velmora::test
