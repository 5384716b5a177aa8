// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// contrib/systemd's velmora-watch@ units: systemd-analyze verify takes them
// for the system's manager and a user's without a word; the command line
// their ExecStart gives, with the instance's settings file, runs velmora-cli
// on the drive, writes the metrics file, keeps the run and exits 3 once the
// run is worse than its baseline; and where a user's systemd runs, the same
// under systemd-run. On a machine without systemd as its init (a container)
// that last test skips and says so; the command line is then run as systemd
// would expand it (the unit's Environment=, its settings file, %i, %E, %S).

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;

const std::string kUnits = VELMORA_SOURCE_DIR "/contrib/systemd";
using Environment = std::map<std::string, std::string>;

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The [Service] section's settings, each key with its values in order.
std::multimap<std::string, std::string> serviceSettings(const std::string& unit)
{
    std::multimap<std::string, std::string> settings;
    std::istringstream lines(fileText(unit));
    bool inService = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('[')) inService = line == "[Service]";
        const size_t equals = line.find('=');
        if (!inService || line.starts_with('#') || equals == std::string::npos) continue;
        settings.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return settings;
}

std::string unquoted(const std::string& value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"'
               ? value.substr(1, value.size() - 2)
               : value;
}

// What systemd makes of a unit's specifiers for the instance.
std::string withSpecifiers(std::string text, const Environment& specifiers)
{
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        const auto it = specifiers.find(text.substr(at, 2));
        if (it == specifiers.end()) {
            ADD_FAILURE() << "a specifier the test does not know in " << text;
            continue;
        }
        text.replace(at, 2, it->second);
        at += it->second.size() - 1;
    }
    return text;
}

// The environment the service's command line sees: Environment= in order,
// then the settings file, which overrides them.
Environment serviceEnvironment(const std::multimap<std::string, std::string>& settings,
                               const Environment& specifiers)
{
    Environment environment;
    for (auto [it, end] = settings.equal_range("Environment"); it != end; ++it) {
        for (const std::string& assignment : wordsOf(withSpecifiers(it->second, specifiers))) {
            const size_t equals = assignment.find('=');
            environment[assignment.substr(0, equals)] = assignment.substr(equals + 1);
        }
    }
    const auto file = settings.find("EnvironmentFile");
    std::istringstream lines(fileText(withSpecifiers(file->second, specifiers)));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (line.empty() || line.starts_with('#') || equals == std::string::npos) continue;
        environment[line.substr(0, equals)] = unquoted(line.substr(equals + 1));
    }
    return environment;
}

// ExecStart as systemd expands it: "$NAME" alone is the value's words, "${NAME}"
// the value as one word; the program velmora-cli is the build's.
std::vector<std::string> commandLine(const std::string& execStart, const Environment& environment,
                                     const Environment& specifiers)
{
    std::vector<std::string> argv;
    for (std::string word : wordsOf(withSpecifiers(execStart, specifiers))) {
        if (word.starts_with('$') && !word.starts_with("${")) {
            for (const std::string& part : wordsOf(environment.at(word.substr(1))))
                argv.push_back(part);
            continue;
        }
        for (size_t at = word.find("${"); at != std::string::npos; at = word.find("${")) {
            const size_t close = word.find('}', at);
            word.replace(at, close + 1 - at, environment.at(word.substr(at + 2, close - at - 2)));
        }
        argv.push_back(word);
    }
    if (!argv.empty() && argv[0] == "velmora-cli") argv[0] = test::builtPath("cli/velmora-cli");
    return argv;
}

// A copy of the units of one manager with velmora-cli the build's, for
// systemd-analyze, which looks for a bare program in the system's directories only.
void copyUnits(const std::string& manager, const std::string& dir)
{
    std::filesystem::create_directories(dir);
    for (const std::string& name :
         {manager + "/velmora-watch@.service", std::string("velmora-watch@.timer")}) {
        std::string text = fileText(kUnits + "/" + name);
        const std::string bare = "ExecStart=velmora-cli ";
        if (const size_t at = text.find(bare); at != std::string::npos)
            text.replace(at, bare.size(), "ExecStart=" + test::builtPath("cli/velmora-cli") + " ");
        std::ofstream(dir + "/" + std::filesystem::path(name).filename().string()) << text;
    }
}

ChildResult runWith(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    ChildOptions options;
    options.argv = argv;
    options.extraEnv = env;
    ChildProcess child(options);
    return child.wait(300);
}

TEST(WatchUnits, SystemdAnalyzeVerifiesThemForBothManagers)
{
    if (access("/usr/bin/systemd-analyze", X_OK) != 0)
        GTEST_SKIP() << "no systemd-analyze (Debian systemd)";
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    std::error_code error;  // the page's link, made by the first manager's round
    for (const std::string manager : {"system", "user"}) {
        SCOPED_TRACE(manager);
        // The unit runs velmora-cli from the search path, where the package
        // and the Ansible role put it.
        EXPECT_EQ(serviceSettings(kUnits + "/" + manager + "/velmora-watch@.service")
                      .find("ExecStart")
                      ->second.rfind("velmora-cli ", 0),
                  0u);
        const std::string dir = scratch.path() + "/" + manager;
        copyUnits(manager, dir);
        std::vector<std::string> argv = {"/usr/bin/systemd-analyze"};
        if (manager == "user") argv.push_back("--user");
        argv.insert(argv.end(), {"verify", dir + "/velmora-watch@srv.service",
                                 dir + "/velmora-watch@srv.timer"});
        std::filesystem::create_directories(scratch.path() + "/runtime");
        // Documentation=man:velmora-cli(1) is looked up with man: the source's page.
        const std::string man = scratch.path() + "/man/man1";
        std::filesystem::create_directories(man);
        std::filesystem::create_symlink(VELMORA_SOURCE_DIR "/packaging/velmora-cli.1",
                                        man + "/velmora-cli.1", error);
        const ChildResult verified =
            runWith(argv, {"XDG_RUNTIME_DIR=" + scratch.path() + "/runtime",
                           "HOME=" + scratch.path(), "MANPATH=" + scratch.path() + "/man"});
        EXPECT_EQ(verified.exitStatus, 0) << verified.err;
        // systemd-analyze warns of an unknown setting and still exits 0.
        EXPECT_EQ(verified.out + verified.err, "");
    }
}

// The settings file of an instance with the drive, a short depth run and,
// where given, the comparison.
void writeSettings(const std::string& path, const std::string& drive, const std::string& more)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "# a watched drive\nVELMORA_DRIVE=\"" << drive << "\"\n"
                        << "VELMORA_OPTIONS=--size 10 --seconds 1 --warmup 0 --depth-tests "
                           "rnd4k-q32t1-read\n"
                        << more;
}

TEST(WatchUnits, TheServicesCommandLineRunsKeepsWritesAndFailsOnARegression)
{
    const struct {
        std::string manager;
        const char* metricsDefault;  // with %i "srv" and %S the test's state directory
    } managers[] = {
        {"system", "/var/lib/prometheus/node-exporter/velmora-srv.prom"},
        {"user", "STATE/velmora/srv.prom"},
    };
    for (const auto& m : managers) {
        SCOPED_TRACE(m.manager);
        test::ScratchDir scratch;
        ASSERT_TRUE(scratch.made());
        const std::string drive = scratch.path() + "/a drive";
        const std::string state = scratch.path() + "/state";
        const std::string config = scratch.path() + "/config";
        ASSERT_TRUE(std::filesystem::create_directories(drive));
        // StateDirectory=velmora: made by systemd before the start.
        ASSERT_TRUE(std::filesystem::create_directories(state + "/velmora"));
        const Environment specifiers = {{"%i", "srv"}, {"%E", config}, {"%S", state}, {"%%", "%"}};
        const auto settings = serviceSettings(kUnits + "/" + m.manager + "/velmora-watch@.service");
        const std::string settingsFile = config + "/velmora/watch/srv.conf";

        writeSettings(settingsFile, drive, "");
        Environment environment = serviceEnvironment(settings, specifiers);
        std::string metricsDefault = m.metricsDefault;
        if (metricsDefault.starts_with("STATE")) metricsDefault.replace(0, 5, state);
        EXPECT_EQ(environment.at("VELMORA_METRICS"), metricsDefault);
        EXPECT_EQ(environment.at("VELMORA_KIND"), "depth");
        // The system's runs are kept in /var/lib/velmora (here: the test's state).
        const std::string data = environment.count("XDG_DATA_HOME")
                                     ? environment.at("XDG_DATA_HOME")
                                     : scratch.path() + "/data";
        if (m.manager == "system") {
            EXPECT_EQ(data, state);
        }
        const std::vector<std::string> env = {"XDG_DATA_HOME=" + data, "VELMORA_NO_HISTORY=0"};
        const std::string metrics = state + "/velmora/srv.prom";
        writeSettings(settingsFile, drive, "VELMORA_METRICS=" + metrics + "\n");

        environment = serviceEnvironment(settings, specifiers);
        const std::vector<std::string> argv =
            commandLine(settings.find("ExecStart")->second, environment, specifiers);
        const ChildResult first = runWith(argv, env);
        ASSERT_EQ(first.exitStatus, 0) << first.err;
        const std::string written = fileText(metrics);
        EXPECT_NE(written.find("velmora_run_success{drive=\"" + drive + "\",kind=\"depth\"} 1"),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("velmora_iops{"), std::string::npos) << written;
        const ChildResult kept = runWith({argv[0], "--show", "1", "--json"}, env);
        ASSERT_EQ(kept.exitStatus, 0) << kept.err;

        // A baseline four times as fast: the run is a regression, the unit fails.
        Json faster = Json::parse(kept.out);
        for (Json& test : faster.at("tests")) {
            test.at("mbPerSec") = test.at("mbPerSec").get<double>() * 4;
            test.at("iops") = test.at("iops").get<double>() * 4;
        }
        const std::string baseline = scratch.path() + "/faster.json";
        std::ofstream(baseline) << faster.dump();
        writeSettings(settingsFile, drive,
                      "VELMORA_METRICS=" + metrics + "\nVELMORA_COMPARE=--baseline " + baseline +
                          " --threshold 10\n");
        const ChildResult slower =
            runWith(commandLine(settings.find("ExecStart")->second,
                                serviceEnvironment(settings, specifiers), specifiers),
                    env);
        EXPECT_EQ(slower.exitStatus, 3) << slower.err;
        EXPECT_NE(slower.err.find("% !"), std::string::npos) << slower.err;
        EXPECT_NE(fileText(metrics), written);
        EXPECT_NE(runWith({argv[0], "--history"}, env).out.find("#2"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(drive));
    }
}

// contrib/ansible's role with velmora_watch, on this machine through
// Ansible's local connection: the system's units as contrib/systemd has them,
// a settings file per drive that the service reads as written, and no timer
// enabled where no systemd runs; a second play changes nothing.
TEST(WatchUnits, TheAnsibleRoleInstallsTheWatch)
{
    if (access("/usr/bin/ansible-playbook", X_OK) != 0)
        GTEST_SKIP() << "no ansible-playbook (Debian ansible-core)";
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string units = scratch.path() + "/units";
    const std::string config = scratch.path() + "/config";
    ASSERT_TRUE(std::filesystem::create_directories(units));  // as /etc/systemd/system is
    const Json vars = {{"velmora_hosts", "localhost"},
                       {"velmora_watch", true},
                       {"velmora_install_become", false},
                       {"velmora_watch_unit_dir", units},
                       {"velmora_watch_config_dir", config + "/velmora/watch"},
                       {"velmora_drives", {"/srv/a b", "/"}},
                       {"velmora_watch_options", {"--size", "256"}},
                       {"velmora_watch_baseline", "12"}};
    ChildOptions options;
    options.argv = {"/usr/bin/ansible-playbook",
                    "-i",
                    "localhost,",
                    "-c",
                    "local",
                    VELMORA_SOURCE_DIR "/contrib/ansible/velmora.yml",
                    "--tags",
                    "watch",
                    "-e",
                    vars.dump()};
    // Ansible's homes and temporary files in the scratch directory: the local
    // connection's remote temporary directory is the user's otherwise.
    options.extraEnv = {"HOME=" + scratch.path(),
                        "ANSIBLE_HOME=" + scratch.path() + "/ansible",
                        "ANSIBLE_LOCAL_TEMP=" + scratch.path() + "/ansible/tmp",
                        "ANSIBLE_REMOTE_TEMP=" + scratch.path() + "/remote-tmp",
                        "ANSIBLE_RETRY_FILES_ENABLED=False",
                        "ANSIBLE_NOCOLOR=1"};
    const bool systemd = test::pathExists("/run/systemd/system");
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again" : "first");
        ChildProcess play(options);
        const ChildResult result = play.wait(300);
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
        EXPECT_NE(result.out.find(again ? "changed=0" : "changed=3"), std::string::npos)
            << result.out;
        if (!systemd) {
            EXPECT_NE(result.out.find("No systemd runs on localhost"), std::string::npos)
                << result.out;
        }
    }
    EXPECT_EQ(fileText(units + "/velmora-watch@.service"),
              fileText(kUnits + "/system/velmora-watch@.service"));
    EXPECT_EQ(fileText(units + "/velmora-watch@.timer"),
              fileText(kUnits + "/velmora-watch@.timer"));
    const auto settings = serviceSettings(units + "/velmora-watch@.service");
    for (const auto& [name, drive] : {std::pair{"srv_a_b", "/srv/a b"}, std::pair{"root", "/"}}) {
        const Environment environment =
            serviceEnvironment(settings,
                               {{"%i", name}, {"%E", config}, {"%S", scratch.path()}, {"%%", "%"}});
        EXPECT_EQ(environment.at("VELMORA_DRIVE"), drive);
        EXPECT_EQ(environment.at("VELMORA_OPTIONS"), "--size 256");
        EXPECT_EQ(environment.at("VELMORA_COMPARE"), "--baseline 12 --threshold 10");
        EXPECT_EQ(environment.at("VELMORA_METRICS"),
                  std::string("/var/lib/prometheus/node-exporter/velmora-") + name + ".prom");
    }
}

// Where a user's systemd runs: the service's settings through systemd-run,
// which starts it as a transient unit of the user's manager.
TEST(WatchUnits, AUserManagerRunsTheServiceWhereOneRuns)
{
    if (!test::pathExists("/run/systemd/system")) {
        GTEST_SKIP() << "no systemd runs here (PID 1 is "
                     << wordsOf(fileText("/proc/1/comm")).front()
                     << "): the service's command line is run as systemd expands it instead";
    }
    if (runWith({"systemctl", "--user", "show-environment"}, {}).exitStatus != 0)
        GTEST_SKIP() << "no systemd user manager answers for this user";
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string drive = scratch.path() + "/drive";
    const std::string metrics = scratch.path() + "/srv.prom";
    const std::string settingsFile = scratch.path() + "/srv.conf";
    ASSERT_TRUE(std::filesystem::create_directories(drive));
    writeSettings(settingsFile, drive, "VELMORA_METRICS=" + metrics + "\n");

    const auto settings = serviceSettings(kUnits + "/user/velmora-watch@.service");
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--wait",
                                     "--pipe",
                                     "--quiet",
                                     "--setenv=XDG_DATA_HOME=" + scratch.path() + "/data",
                                     "--setenv=VELMORA_NO_HISTORY=0"};
    for (const auto& [key, value] : settings) {
        if (key == "ExecStart" || key == "Type" || key == "StateDirectory") continue;
        argv.push_back("--property=" + key + "=" +
                       (key == "EnvironmentFile" ? settingsFile : value));
    }
    argv.push_back("--");
    for (const std::string& word : wordsOf(settings.find("ExecStart")->second))
        argv.push_back(word == "velmora-cli" ? test::builtPath("cli/velmora-cli") : word);
    const ChildResult run = runWith(argv, {});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(fileText(metrics).find("velmora_run_success{"), std::string::npos);
    EXPECT_NE(runWith({test::builtPath("cli/velmora-cli"), "--history"},
                      {"XDG_DATA_HOME=" + scratch.path() + "/data", "VELMORA_NO_HISTORY=0"})
                  .out.find("#1"),
              std::string::npos);
}

}  // namespace
}  // namespace velmora
