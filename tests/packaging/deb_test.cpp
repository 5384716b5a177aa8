// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "installed_files.h"
#include "run_command.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Package names of a Depends field, without versions.
std::vector<std::string> packageNames(const std::string& depends)
{
    std::vector<std::string> names;
    std::istringstream items(depends);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = trimmed(item);
        names.push_back(item.substr(0, item.find(' ')));
    }
    return names;
}

// `cpack -G DEB` of this build tree, into a scratch directory.
class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_out.made());
        ASSERT_FALSE(buildDir().empty()) << "VELMORA_BUILD_DIR is not set";
        const CommandResult cpack =
            runCommand({VELMORA_CPACK, "--config", buildDir() + "/CPackConfig.cmake", "-G", "DEB",
                        "-B", m_out.path()});
        ASSERT_EQ(cpack.exitStatus, 0) << cpack.output;
        const CommandResult arch = runCommand({"dpkg", "--print-architecture"});
        ASSERT_EQ(arch.exitStatus, 0);
        m_deb = m_out.path() + "/velmora_" VELMORA_VERSION "_" + trimmed(arch.output) + ".deb";
        ASSERT_TRUE(fs::exists(m_deb)) << "no " << m_deb;
    }

    std::string field(const char* name)
    {
        const CommandResult field = runCommand({"dpkg-deb", "-f", m_deb, name});
        EXPECT_EQ(field.exitStatus, 0) << field.output;
        return trimmed(field.output);
    }

    ScratchDir m_out;
    std::string m_deb;
};

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsr)
{
    const CommandResult list = runCommand({"dpkg-deb", "-c", m_deb});
    ASSERT_EQ(list.exitStatus, 0) << list.output;
    std::set<std::string> files;
    std::set<std::string> programs;
    std::istringstream lines(list.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '-') continue;  // regular files only
        const std::string path = line.substr(line.find("./") + 2);
        files.insert(path);
        if (line.rfind("-rwxr-xr-x root/root", 0) == 0) programs.insert(path);
    }
    std::set<std::string> expected;
    std::set<std::string> expectedPrograms;
    for (const InstalledFile& file : installedFiles()) {
        expected.insert(std::string("usr/") + file.path);
        if (file.kind == FileKind::Program)
            expectedPrograms.insert(std::string("usr/") + file.path);
    }
    EXPECT_EQ(files, expected) << list.output;
    EXPECT_EQ(programs, expectedPrograms) << list.output;

    // The programs are stripped and run from the unpacked package.
    const std::string unpacked = m_out.path() + "/unpacked";
    ASSERT_EQ(runCommand({"dpkg-deb", "-x", m_deb, unpacked}).exitStatus, 0);
    for (const char* program : {"velmora", "velmora-cli"}) {
        const std::string path = unpacked + "/usr/bin/" + program;
        const CommandResult sections = runCommand({"readelf", "-S", path});
        ASSERT_EQ(sections.exitStatus, 0) << sections.output;
        EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos)
            << program << " is not stripped";
    }
    const CommandResult help = runCommand({unpacked + "/usr/bin/velmora-cli", "--help"});
    EXPECT_EQ(help.exitStatus, 0) << help.output;
}

// The libraries' packages come from dpkg-shlibdeps (so they carry versions);
// what is loaded at run time is named by hand.
TEST_F(DebianPackage, DependsOnComputedLibrariesAndRuntimePackages)
{
    EXPECT_EQ(field("Package"), "velmora");
    EXPECT_EQ(field("Version"), VELMORA_VERSION);
    EXPECT_FALSE(field("Maintainer").empty());
    EXPECT_FALSE(field("Description").empty());

    const std::string depends = field("Depends");
    for (const char* computed :
         {"libqt6widgets6 (>= ", "libqt6gui6 (>= ", "libqt6core6 (>= ", "libqt6printsupport6 (>= ",
          "libqt6dbus6 (>= ", "libsystemd0 (>= ", "libc6 (>= ", "libstdc++6 (>= "}) {
        EXPECT_NE(depends.find(computed), std::string::npos) << computed << " in " << depends;
    }
    const std::vector<std::string> names = packageNames(depends);
    for (const char* runtime : {"qt6-qpa-plugins", "qt6-wayland", "fonts-ipafont-gothic"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), runtime), 1)
            << runtime << " in " << depends;
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a package named twice: " << depends;
}

// The tags lintian may still give: each needs a fact the project does not have
// yet, and the "Installing" section of docs/installing-and-building.md names it with its reason. The
// maintainer's stand-in address draws none, so there are none, and no finding
// is overridden.
const std::set<std::string> kAcceptedTags = {};

// "E: velmora: tag-name extra words" -> "tag-name", for every tag of every level.
std::multiset<std::string> lintianTags(const std::string& output)
{
    static const std::regex line(R"(^[EWIPX]: velmora[^:]*: ([a-z0-9][a-z0-9+.-]*))");
    std::multiset<std::string> tags;
    std::istringstream lines(output);
    std::string text;
    std::smatch match;
    while (std::getline(lines, text)) {
        if (std::regex_search(text, match, line)) tags.insert(match[1]);
    }
    return tags;
}

TEST_F(DebianPackage, LintianGivesNoTagButTheAcceptedOnes)
{
    // A Debug build (the sanitizer stages) is not fortified: lintian judges
    // the package as it is made for users, from an optimised build.
    if (std::string(VELMORA_BUILD_TYPE) == "Debug")
        GTEST_SKIP() << "lintian judges optimised builds only";
    // lintian leaves a database file in its temporary directory: that is ours, removed with m_out.
    const std::string lintianTmp = m_out.path() + "/tmp";
    ASSERT_TRUE(fs::create_directory(lintianTmp));
    const CommandResult lintian =
        runCommand({"env", "TMPDIR=" + lintianTmp, "lintian", "--display-info", "--pedantic",
                    "--no-tag-display-limit", m_deb});
    ASSERT_NE(lintian.exitStatus, 127)
        << "lintian is missing (Debian lintian; scripts/test installs it)";
    const std::multiset<std::string> tags = lintianTags(lintian.output);
    for (const std::string& tag : tags) {
        EXPECT_TRUE(kAcceptedTags.count(tag)) << "lintian: " << tag << "\n" << lintian.output;
    }

    const std::string installing = readText(VELMORA_SOURCE_DIR "/docs/installing-and-building.md");
    for (const std::string& tag : kAcceptedTags) {
        EXPECT_NE(installing.find("`" + tag + "`"), std::string::npos)
            << tag << " is not explained in docs/installing-and-building.md";
    }
}

// The doc directory carries the licence in the machine-readable format and a
// changelog whose newest entry is this version.
TEST_F(DebianPackage, CarriesTheLicenceAndTheChangelogOfThisVersion)
{
    const std::string unpacked = m_out.path() + "/unpacked";
    ASSERT_EQ(runCommand({"dpkg-deb", "-x", m_deb, unpacked}).exitStatus, 0);
    const std::string doc = unpacked + "/usr/share/doc/velmora/";

    const std::string copyright = readText(doc + "copyright");
    EXPECT_EQ(copyright.rfind(
                  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
                  0),
              0u);
    for (const char* line :
         {"\nFiles: *\n", "\nCopyright: 2026 The VELMORA developers\n", "\nLicense: MIT\n"}) {
        EXPECT_NE(copyright.find(line), std::string::npos) << line;
    }

    const CommandResult changelog = runCommand({"gzip", "-dc", doc + "changelog.gz"});
    ASSERT_EQ(changelog.exitStatus, 0) << changelog.output;
    const std::string plain = m_out.path() + "/changelog";
    std::ofstream(plain) << changelog.output;
    for (const auto& [field, value] :
         {std::pair{"Source", "velmora"}, std::pair{"Version", VELMORA_VERSION}}) {
        const CommandResult parsed = runCommand({"dpkg-parsechangelog", "-l", plain, "-S", field});
        EXPECT_EQ(parsed.exitStatus, 0) << parsed.output;
        EXPECT_EQ(trimmed(parsed.output), value) << field;
    }
}

}  // namespace
}  // namespace velmora::test
