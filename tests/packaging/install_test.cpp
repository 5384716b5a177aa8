// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "installed_files.h"
#include "run_command.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Installs the build tree into a scratch prefix and checks what arrives there. The fixture runs
// the installation anew for each test, and a failure in its SetUp keeps the test body from
// running. The tests then compare the tree with the list from installedFiles(), read file contents
// through the small parsers here, and run outside tools and the installed runner through
// runCommand. Exit status 127 is taken to mean that a tool is missing, which is reported apart
// from a finding of that tool.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string and no error, so it shows up as a failed
    // comparison in the caller.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads four bytes with the highest first: 00 00 01 00 gives 256. The cast keeps a byte of 0x80 or
// more from being sign-extended over the higher bits where char is signed. The caller must make
// sure that four bytes exist from this offset on.
uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(readFile(path));
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        // A group header switches collecting on or off, so keys of later groups, such as extra
        // actions, cannot overwrite those of the main entry.
        if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
        // The line is split at its first equals sign, so a value may contain more of them. Blanks
        // around the sign are not trimmed, and a repeated key keeps its last value.
        const size_t equals = line.find('=');
        if (inEntry && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// `cmake --install` of this build tree into a scratch prefix.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_prefix.made());
        ASSERT_FALSE(buildDir().empty()) << "VELMORA_BUILD_DIR is not set";
        // The prefix given here overrides the one configured in the build tree, so the
        // installation goes to the scratch directory.
        const CommandResult install =
            runCommand({VELMORA_CMAKE, "--install", buildDir(), "--prefix", m_prefix.path()});
        ASSERT_EQ(install.exitStatus, 0) << install.output;
    }

    // The argument must not begin with a slash: joining an absolute path with this operator
    // discards the prefix and would look at the real system.
    fs::path at(const std::string& relative) const { return fs::path(m_prefix.path()) / relative; }

    ScratchDir m_prefix;
};

TEST_F(InstallTree, HoldsTheProgramsDesktopEntryMetainfoIconsManPagesAndDocs)
{
    std::set<std::string> expected;
    for (const InstalledFile& file : installedFiles()) expected.insert(file.path);
    std::set<std::string> found;
    for (const std::string& path : m_prefix.tree()) {
        // Directories are passed over, since the list names files alone. The sets must be equal,
        // so a surplus file fails the test just as a missing one does.
        if (fs::is_regular_file(at(path))) found.insert(path);
    }
    EXPECT_EQ(found, expected);

    for (const InstalledFile& file : installedFiles()) {
        SCOPED_TRACE(file.path);
        const std::string bytes = readFile(at(file.path));
        struct stat info {};
        ASSERT_EQ(stat(at(file.path).c_str(), &info), 0);
        // True when owner, group and others may all execute: 0755 masked with 0111 leaves 0111,
        // while 0644 leaves 0.
        const bool executable = (info.st_mode & 0111) == 0111;
        switch (file.kind) {
        case FileKind::Program:
            // The literal is in two pieces because a hex escape takes in all hex digits that
            // follow it, and the E of ELF is one.
            EXPECT_EQ(bytes.substr(0, 4),
                      "\x7f"
                      "ELF");
            EXPECT_TRUE(executable);
            break;
        case FileKind::Png:
            // The size fields end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk
            // type, then 4 each for width and height. Stopping here on a shorter file keeps substr
            // from throwing and bigEndian32 from reading past the end.
            ASSERT_GE(bytes.size(), 24u);
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
            EXPECT_EQ(bytes.substr(12, 4), "IHDR");
            EXPECT_EQ(bigEndian32(bytes, 16), static_cast<uint32_t>(file.sizePx)) << "width";
            EXPECT_EQ(bigEndian32(bytes, 20), static_cast<uint32_t>(file.sizePx)) << "height";
            EXPECT_FALSE(executable);
            break;
        case FileKind::Gzip:
            EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b");
            EXPECT_FALSE(executable);
            break;
        case FileKind::DesktopEntry:
        case FileKind::Metainfo:
        case FileKind::Text: EXPECT_FALSE(executable); break;
        }
    }
}

TEST_F(InstallTree, DesktopEntryValidatesAndNamesTheInstalledProgramAndIcon)
{
    const fs::path entry = at("share/applications/io.github.velmora.Velmora.desktop");
    const CommandResult validate = runCommand({"desktop-file-validate", entry.string()});
    ASSERT_NE(validate.exitStatus, 127)
        << "desktop-file-validate is missing (Debian desktop-file-utils)";
    EXPECT_EQ(validate.exitStatus, 0) << validate.output;
    EXPECT_EQ(validate.output.find("error:"), std::string::npos) << validate.output;

    const std::map<std::string, std::string> keys = desktopEntry(entry);
    const std::pair<const char*, const char*> fixed[] = {
        {"Type", "Application"}, {"Name", "VELMORA"},   {"Exec", "velmora"},
        {"Icon", "velmora"},     {"Terminal", "false"}, {"Categories", "System;Utility;"},
    };
    for (const auto& [key, value] : fixed) {
        // The key is checked first because at() throws on a missing one, which would end the test
        // without naming the key.
        ASSERT_TRUE(keys.count(key)) << key;
        EXPECT_EQ(keys.at(key), value) << key;
    }
    ASSERT_TRUE(keys.count("Comment"));
    EXPECT_FALSE(keys.at("Comment").empty());

    // Exec can serve as a file name because the loop above requires the bare program name, without
    // a path or arguments.
    EXPECT_TRUE(fs::exists(at("bin/" + keys.at("Exec"))));
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
        EXPECT_TRUE(fs::exists(at(std::string("share/icons/hicolor/") + size + "/apps/" +
                                  keys.at("Icon") + ".png")))
            << size;
    }
}

// The texts of every <tag>...</tag> in an XML document, in order.
std::vector<std::string> elementTexts(const std::string& xml, const std::string& tag)
{
    // The optional group accepts attributes only after a blank, so searching for id does not match
    // a longer tag that starts with it. The tag goes into the pattern unescaped and must hold no
    // regex characters. Elements with child elements do not match, and the text is returned with
    // its blanks and entities as written.
    const std::regex element("<" + tag + "(?: [^>]*)?>([^<]*)</" + tag + ">");
    std::vector<std::string> texts;
    // The iterator refers to both the text and the pattern, so the pattern must be a named object
    // that outlives the loop.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
         it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1]);
    return texts;
}

// The software centre's record: valid as AppStream, and naming the installed
// menu entry, both programs, this version and the screenshot in docs/.
TEST_F(InstallTree, MetainfoValidatesAndNamesTheEntryProgramsReleaseAndScreenshot)
{
    const std::string id = "io.github.velmora.Velmora";
    const fs::path metainfo = at("share/metainfo/" + id + ".metainfo.xml");
    // The first command checks the metainfo file by itself, the second the installed tree around
    // it. Both are told to stay off the network, so the result does not depend on a connection.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"appstreamcli", "validate", "--no-net", "--strict",
                                   metainfo.string()},
          std::vector<std::string>{"appstreamcli", "validate-tree", "--no-net", m_prefix.path()}}) {
        const CommandResult validate = runCommand(command);
        ASSERT_NE(validate.exitStatus, 127) << "appstreamcli is missing (Debian appstream)";
        EXPECT_EQ(validate.exitStatus, 0) << command[1] << ":\n" << validate.output;
    }

    const std::string xml = readFile(metainfo);
    EXPECT_EQ(elementTexts(xml, "id"), std::vector<std::string>{id});
    const std::vector<std::string> launchables = elementTexts(xml, "launchable");
    ASSERT_EQ(launchables.size(), 1u);
    EXPECT_EQ(launchables[0], id + ".desktop");
    EXPECT_TRUE(fs::exists(at("share/applications/" + launchables[0]))) << launchables[0];

    const std::vector<std::string> binaries = elementTexts(xml, "binary");
    EXPECT_EQ(std::set<std::string>(binaries.begin(), binaries.end()),
              (std::set<std::string>{"velmora", "velmora-cli"}));
    for (const std::string& binary : binaries)
        EXPECT_TRUE(fs::exists(at("bin/" + binary))) << binary;

    std::smatch release;
    // The search stops at the first release element, so the newest release must stand first in the
    // file. The raw string needs its own delimiter because the pattern contains a bracket followed
    // by a quote, which would end a plain one.
    ASSERT_TRUE(std::regex_search(xml, release, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(release[1], VELMORA_VERSION) << "the newest release";
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos);

    const std::vector<std::string> images = elementTexts(xml, "image");
    ASSERT_EQ(images.size(), 1u);
    const std::string picture = "/docs/screenshot.png";
    // The sizes are unsigned, so a shorter text would make the subtraction below wrap and substr
    // throw.
    ASSERT_GT(images[0].size(), picture.size());
    EXPECT_EQ(images[0].substr(images[0].size() - picture.size()), picture);
    EXPECT_TRUE(fs::exists(VELMORA_SOURCE_DIR + picture));
}

// Every option that `velmora-cli --help` names is described in its man page.
TEST_F(InstallTree, ManPageDescribesEveryOptionOfTheInstalledRunner)
{
    const CommandResult help = runCommand({at("bin/velmora-cli").string(), "--help"});
    ASSERT_EQ(help.exitStatus, 0) << help.output;
    const CommandResult page =
        runCommand({"gzip", "-dc", at("share/man/man1/velmora-cli.1.gz").string()});
    ASSERT_EQ(page.exitStatus, 0) << page.output;

    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    // If the help text changed its form and no option matched, the loop below would pass without
    // checking anything. This lower limit prevents that.
    ASSERT_GE(options.size(), 7u) << help.output;
    for (const std::string& name : options) {
        // Man page source writes a literal hyphen as a backslash and a minus, so --list-drives is
        // looked for as \-\-list\-drives.
        const std::string roff =
            "\\-\\-" + std::regex_replace(name.substr(2), std::regex("-"), "\\-");
        EXPECT_NE(page.output.find(roff), std::string::npos) << name;
    }
    for (const char* section : {".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES"}) {
        EXPECT_NE(page.output.find(section), std::string::npos) << section;
    }
    // This forbids the character anywhere in the page, so its text cannot contain an at sign for
    // another purpose either.
    EXPECT_EQ(page.output.find('@'), std::string::npos) << "an unreplaced @VARIABLE@";
}

// man renders both installed pages without a word from groff (`man --warnings`
// turns on its warnings, as lintian does).
TEST_F(InstallTree, ManPagesRenderWithoutWarnings)
{
    for (const char* page : {"velmora.1.gz", "velmora-cli.1.gz"}) {
        SCOPED_TRACE(page);
        const std::string path = at(std::string("share/man/man1/") + page).string();
        // The order of the redirections matters: errors go to the captured output first, then the
        // rendered page is dropped. Reversed, both would be lost and the test would pass on any
        // warning. The path arrives as $0 and not inside the script, so the shell does not
        // interpret its characters. The fixed width and locale keep the result independent of the
        // caller's terminal.
        const CommandResult man = runCommand({"/bin/sh", "-c",
                                              "MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 "
                                              "-l -Tutf8 -Z \"$0\" 2>&1 >/dev/null",
                                              path});
        EXPECT_EQ(man.exitStatus, 0) << man.output;
        EXPECT_EQ(man.output, "") << "man (Debian man-db) says:\n" << man.output;
    }
}

TEST_F(InstallTree, InstalledRunnerListsDrives)
{
    const CommandResult drives = runCommand({at("bin/velmora-cli").string(), "--list-drives"});
    EXPECT_EQ(drives.exitStatus, 0) << drives.output;
    // The drives differ between machines, so the test looks just for the mark of the default entry
    // and not for names.
    EXPECT_NE(drives.output.find("* "), std::string::npos) << "a default entry:\n" << drives.output;
}

}  // namespace
}  // namespace velmora::test
