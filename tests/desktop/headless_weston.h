// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A headless weston of the test's own, with its own XDG_RUNTIME_DIR, and the
// suite's seat module, whose pointer the test moves and clicks. It ends with
// the object (or earlier, killed as a crash would end it).

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace velmora::test {

// A surface on the compositor's screen, as the seat module lists it.
struct ShownView {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string role;   // "xdg_toplevel", "xdg_popup", ...
    std::string appId;  // "-" for none
};

class HeadlessWeston {
public:
    explicit HeadlessWeston(const std::string& directory);
    ~HeadlessWeston();
    HeadlessWeston(const HeadlessWeston&) = delete;
    HeadlessWeston& operator=(const HeadlessWeston&) = delete;

    // Empty when it runs; else why it cannot.
    const std::string& problem() const { return m_problem; }
    // What a client needs to connect to it, and only to it.
    std::vector<std::string> clientEnvironment() const;

    void movePointer(int x, int y);
    void click();
    std::vector<ShownView> views();
    void kill();

private:
    bool command(const std::string& line, const std::string& answerEnd);

    std::string m_runtimeDir;
    std::string m_fifo;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_weston;
    size_t m_read = 0;  // how much of its output has been answered
};

std::string testSeatModule();

}  // namespace velmora::test
