// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Saving a file the user names, on a real file system: a new file and one
// saved over keep their modes and get the bytes whole; a directory at the
// name or a missing directory gives the reason and leaves nothing. A full
// drive, a link and a FIFO at the name: the fault suite's --plot test.

#include "engine/platform/saved_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

std::string textOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SavedFile, ANewOrAnOldFileGetsTheBytesWholeAndKeepsItsMode)
{
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const mode_t umaskBefore = ::umask(022);
    const std::string fresh = dir.path() + "/fresh.png";
    EXPECT_EQ(saveFile(fresh, std::string("\x89PNG\0bytes", 10)), std::nullopt);
    EXPECT_EQ(textOf(fresh), std::string("\x89PNG\0bytes", 10));
    EXPECT_EQ(modeOf(fresh), 0644u);

    const std::string old = dir.path() + "/old.svg";
    std::ofstream(old) << "an older and longer picture";
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    EXPECT_EQ(saveFile(old, "<svg/>"), std::nullopt);
    EXPECT_EQ(textOf(old), "<svg/>");
    EXPECT_EQ(modeOf(old), 0640u);
    EXPECT_EQ(saveFile(old, ""), std::nullopt);
    EXPECT_EQ(textOf(old), "");
    ::umask(umaskBefore);
    EXPECT_EQ(dir.tree(), (std::vector<std::string>{"fresh.png", "old.svg"}));
}

TEST(SavedFile, WhereNoFileCanBeSavedTheReasonIsGivenAndNothingIsLeft)
{
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/folder.png"));
    std::ofstream(dir.path() + "/folder.png/inside") << "kept";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.path() + "/folder.png", "it is not a regular file"},
        {dir.path() + "/missing/chart.png", "No such file or directory"},
        {dir.path() + "/folder.png/inside/chart.png", "Not a directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(saveFile(c.path, "bytes"), c.reason) << c.path;
    EXPECT_EQ(textOf(dir.path() + "/folder.png/inside"), "kept");
    EXPECT_EQ(dir.tree(), (std::vector<std::string>{"folder.png", "folder.png/inside"}));
}

}  // namespace
}  // namespace velmora
