// The window losing its display during a run, on a real X server (Xvfb):
// the server ends, or the window is killed the way xkill and a desktop's
// "Force Quit" do. The run stops, removes its files and the program ends
// with a failure status.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ProgramPath()
{
    const char* build = std::getenv("VELMORA_BUILD_DIR");
    return std::string(build ? build : ".") + "/tests/faults/display_loss_window";
}

// An X server of the test's own on the first free display from 70 on.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int number = 70;
        while (Exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
        m_name = ":" + std::to_string(number);
        m_server = std::make_unique<ChildProcess>(
            ChildOptions{{"/usr/bin/Xvfb", m_name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}});
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        m_server->PumpUntil([&] { return Exists(socket); }, 10000);
        m_ready = Exists(socket);
    }
    bool Ready() const { return m_ready; }
    const std::string& Name() const { return m_name; }
    void End() { m_server->Signal(SIGTERM); }

private:
    std::string m_name;
    std::unique_ptr<ChildProcess> m_server;
    bool m_ready = false;
};

// A work file of the run in root, once the run has made it.
bool RunIsWriting(const std::string& root)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (entry.path().filename().string().rfind("VELMORA.", 0) == 0) return true;
    }
    return false;
}

struct DisplayLoss {
    const char* name;
    void (*take)(VirtualDisplay& display, pid_t window);
};

const DisplayLoss kLosses[] = {
    {"the X server ends", [](VirtualDisplay& display, pid_t) { display.End(); }},
    {"the window is killed (xdotool windowkill)",
     [](VirtualDisplay& display, pid_t window) {
         test::RunCommand({"/bin/sh", "-c",
                           "DISPLAY=" + display.Name() + " xdotool search --pid " +
                               std::to_string(window) + " --name VELMORA windowkill"});
     }},
};

TEST(FaultWindowDisplay, LosingTheDisplayDuringARunRemovesItsFilesAndFails)
{
    if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/test installs them)";
    for (const DisplayLoss& loss : kLosses) {
        SCOPED_TRACE(loss.name);
        VirtualDisplay display;
        ASSERT_TRUE(display.Ready()) << "Xvfb did not start";
        test::ScratchDir root;
        ASSERT_TRUE(root.Made());
        const TreeState before = TreeState::Of(root.Path());
        ChildOptions options{{ProgramPath(), root.Path()}};
        options.extraEnv = {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"};
        ChildProcess window(options);
        ASSERT_TRUE(window.PumpUntil([&] { return RunIsWriting(root.Path()); }, 60000)) << window.Err();

        loss.take(display, window.Pid());
        const ChildResult result = window.Wait(120);

        EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy) << "\n" << result.err;
        EXPECT_NE(result.exitStatus, 0) << result.err;
        EXPECT_NE(result.err.find("velmora: the display went away during a run"), std::string::npos)
            << result.err;
        EXPECT_EQ(TreeDifference(before, TreeState::Of(root.Path())), "");
    }
}

}  // namespace
}  // namespace velmora::faults
