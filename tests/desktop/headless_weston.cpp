// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "headless_weston.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/built_path.h"

namespace velmora::test {

namespace {

// Runs a weston process in a runtime directory of its own and drives the seat module loaded into
// it. Commands go in as lines through a FIFO, and answers come back as "seat: ..." lines on
// weston's standard output. That output only grows, so m_read marks how much is used up: a
// command's answer is searched for from there, and an older one cannot pass for it. Check that
// problem() is empty before sending commands.
constexpr char kSocketName[] = "velmora-wayland";

}  // namespace

std::string testSeatModule()
{
    return test::builtPath("tests/desktop/velmora_test_seat.so");
}

HeadlessWeston::HeadlessWeston(const std::string& directory)
    : m_runtimeDir(directory + "/runtime"), m_fifo(directory + "/runtime/seat")
{
    // mkdir also fails when the directory already exists, so each object needs a fresh parent
    // directory. On this return m_weston stays null, which the destructor allows for.
    if (::mkdir(m_runtimeDir.c_str(), 0700) != 0 || ::mkfifo(m_fifo.c_str(), 0600) != 0) {
        m_problem = "cannot make " + m_runtimeDir;
        return;
    }
    ChildOptions options;
    options.argv = {"/usr/bin/weston",
                    "--backend=headless-backend.so",
                    std::string("--socket=") + kSocketName,
                    "--idle-time=0",
                    "--width=1024",
                    "--height=768",
                    "--modules=" + testSeatModule()};
    options.extraEnv = {"XDG_RUNTIME_DIR=" + m_runtimeDir, "VELMORA_TEST_SEAT_FIFO=" + m_fifo,
                        "WAYLAND_DISPLAY=", "DISPLAY="};
    m_weston = std::make_unique<ChildProcess>(options);
    const std::string socket = m_runtimeDir + "/" + kSocketName;
    // The socket alone is not enough: commands need the module too, which prints its ready line.
    if (!m_weston->pumpUntil(
            [&] {
                return test::pathExists(socket) &&
                       m_weston->out().find("seat: ready\n") != std::string::npos;
            },
            20000))
        m_problem = "weston did not start:\n" + m_weston->out() + m_weston->err();
    m_read = m_weston->out().size();
}

HeadlessWeston::~HeadlessWeston()
{
    if (!m_weston) return;
    m_weston->signal(SIGTERM);
    m_weston->wait(20);
}

std::vector<std::string> HeadlessWeston::clientEnvironment() const
{
    // Under AddressSanitizer: what Qt's Wayland plugin keeps until exit is not
    // these tests' subject.
    return {"XDG_RUNTIME_DIR=" + m_runtimeDir, std::string("WAYLAND_DISPLAY=") + kSocketName,
            "QT_QPA_PLATFORM=wayland", "DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"};
}

// Writes a command for the seat module and reads up to its last answer line.
bool HeadlessWeston::command(const std::string& line, const std::string& answerEnd)
{
    // Without O_NONBLOCK, opening a FIFO that nobody reads would block; with it the open fails at
    // once, as after kill().
    const int fifo = ::open(m_fifo.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fifo < 0) return false;
    const std::string text = line + "\n";
    const bool written =
        ::write(fifo, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fifo);
    // m_read stays put here, so that views() can still cut its answer out of the output.
    const bool answered =
        written &&
        m_weston->pumpUntil(
            [&] { return m_weston->out().find(answerEnd, m_read) != std::string::npos; }, 10000);
    return answered;
}

void HeadlessWeston::movePointer(int x, int y)
{
    const std::string position = std::to_string(x) + " " + std::to_string(y);
    command("move " + position, "seat: moved " + position + "\n");
    m_read = m_weston->out().size();
}

void HeadlessWeston::click()
{
    command("click", "seat: clicked\n");
    m_read = m_weston->out().size();
}

std::vector<ShownView> HeadlessWeston::views()
{
    std::vector<ShownView> views;
    if (!command("views", "seat: end\n")) return views;
    std::istringstream lines(m_weston->out().substr(m_read));
    // Moved only after the answer is copied, since substr needs the old mark.
    m_read = m_weston->out().size();
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string seat;
        std::string kind;
        ShownView view;
        // A line with fewer fields, such as "seat: end", fails to parse and is skipped. The "-"
        // for no app ID keeps the field count whole.
        if (words >> seat >> kind >> view.x >> view.y >> view.width >> view.height >> view.role >>
                view.appId &&
            kind == "view")
            views.push_back(view);
    }
    return views;
}

void HeadlessWeston::kill()
{
    m_weston->signal(SIGKILL);
    m_weston->wait(20);
}

}  // namespace velmora::test
