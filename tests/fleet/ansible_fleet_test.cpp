// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// contrib/ansible's playbook on a fleet of three hosts on this machine: an sshd
// of the test's own on each of 127.0.0.2, 127.0.0.3 and 127.0.0.4 (its own
// host and client keys and config, logging in as the test's user), each host
// with a drive of its own: slowfs over an ext4 image, the same storage for all
// three, so their runs compare, and the last one's writes paced to 20 MB/s.
// ansible-playbook installs the build's velmora-cli into each host's own bin
// directory, runs a one-second queue-depth write there, fetches the JSON and
// compares the fleet, which names the slow host. Check mode installs and runs
// nothing; a second install changes nothing; a host whose drive is too small
// gets no run while the others go on. Everything the runs write is in the
// test's scratch directory; ssh's connections, the sshd processes and what
// they started are ended, the file systems unmounted.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "json_reader.h"
#include "mounted_fs.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora::fleet {
namespace {

// A drive's path as the role names its result when a host has several drives:
// each run of other characters one underscore, none at the ends.
std::string fileNameOf(const std::string& path)
{
    std::string name;
    for (const char c : path) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

using faults::FsKind;
using faults::FsRequest;
using faults::MountedFileSystem;
using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;

const std::vector<std::string> kAddresses = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
const std::string kSlowAddress = "127.0.0.4";
constexpr char kPlaybook[] = VELMORA_SOURCE_DIR "/contrib/ansible/velmora.yml";
constexpr char kPrivilegeSeparationDir[] = "/run/sshd";

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::trunc);
    file << text;
    return static_cast<bool>(file.flush());
}

// The program's path on PATH or in the system's directories, "" if nowhere.
std::string programPath(const std::string& name)
{
    std::istringstream dirs(std::string(getenv("PATH") ? getenv("PATH") : "") + ":/usr/sbin:/sbin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool accepts(const std::string& address, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (fd >= 0) close(fd);
    return connected;
}

// Every process below pid (sshd's sessions and what they run), deepest last.
std::vector<pid_t> descendantsOf(pid_t pid)
{
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t child = static_cast<pid_t>(atoi(entry->d_name));
            if (child <= 0) continue;
            const std::string stat = fileText("/proc/" + std::string(entry->d_name) + "/stat");
            const size_t name = stat.rfind(')');  // the program's name may hold blanks
            int parent = 0;
            if (name != std::string::npos &&
                sscanf(stat.c_str() + name + 1, " %*c %d", &parent) == 1)
                children.emplace(parent, child);
        }
        closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> pending = {pid};
    while (!pending.empty()) {
        const pid_t next = pending.back();
        pending.pop_back();
        for (auto [it, end] = children.equal_range(next); it != end; ++it) {
            found.push_back(it->second);
            pending.push_back(it->second);
        }
    }
    return found;
}

// The hosts' counts from ansible-playbook's recap:
//   127.0.0.2   : ok=9    changed=1    unreachable=0    failed=0 ...
using Recap = std::map<std::string, std::map<std::string, int>>;

Recap recapOf(const std::string& output)
{
    Recap recap;
    const size_t start = output.rfind("PLAY RECAP");
    if (start == std::string::npos) return recap;
    std::istringstream lines(output.substr(start));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string host, colon, count;
        if (!(words >> host >> colon) || colon != ":") continue;
        while (words >> count) {
            const size_t equals = count.find('=');
            if (equals != std::string::npos)
                recap[host][count.substr(0, equals)] = atoi(count.c_str() + equals + 1);
        }
    }
    return recap;
}

// The line of text that starts with prefix, "" if none.
std::string lineStartingWith(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t\"");
        if (start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0)
            return line.substr(start);
    }
    return "";
}

// Three sshd, one an address, sharing a throwaway host key, a client key and
// a port; each runs in the foreground (-D -e) as a child of the test and is
// ended, with every session it started, when the object goes.
class LoopbackHosts {
public:
    LoopbackHosts(const std::string& dir, const std::vector<std::string>& addresses) : m_dir(dir)
    {
        m_why = prepare();
        if (!m_why.empty()) return;
        // A port that is free on all three addresses: a few tries from a
        // random one below the kernel's range for outgoing connections.
        std::mt19937 random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
        for (int attempt = 0; attempt < 5 && !started(); ++attempt) {
            stop();
            m_port = 20000 + static_cast<int>(random() % 12000);
            m_why.clear();
            for (const std::string& address : addresses) {
                if (!start(address)) break;
            }
        }
    }

    ~LoopbackHosts()
    {
        stop();
        if (m_madePrivilegeSeparationDir) rmdir(kPrivilegeSeparationDir);
    }

    LoopbackHosts(const LoopbackHosts&) = delete;
    LoopbackHosts& operator=(const LoopbackHosts&) = delete;

    bool started() const { return m_why.empty() && !m_daemons.empty(); }
    const std::string& why() const { return m_why; }
    int port() const { return m_port; }
    std::string clientKey() const { return m_dir + "/client_key"; }

    // What the daemons have said (errors only).
    std::string log()
    {
        std::string all;
        for (auto& daemon : m_daemons) {
            daemon->pump(0);
            all += daemon->err();
        }
        return all;
    }

private:
    std::string prepare()
    {
        for (const char* program : {"sshd", "ssh-keygen", "ssh"}) {
            if (programPath(program).empty())
                return std::string(program) +
                       " not found (Debian packages openssh-server, openssh-client)";
        }
        for (const std::string key : {"host_key", "client_key"}) {
            const ChildResult made =
                test::runCommand({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C",
                                  "velmora-fleet-test", "-f", m_dir + "/" + key});
            if (made.exitStatus != 0) return "ssh-keygen failed: " + made.err;
        }
        if (!writeFile(m_dir + "/authorized_keys", fileText(clientKey() + ".pub")))
            return "cannot write authorized_keys";
        // sshd run as root wants its privilege separation directory, which
        // the ssh service makes at boot; one made here goes again afterwards.
        if (geteuid() == 0 && mkdir(kPrivilegeSeparationDir, 0755) == 0)
            m_madePrivilegeSeparationDir = true;
        return "";
    }

    bool start(const std::string& address)
    {
        const std::string config = m_dir + "/sshd_config-" + address;
        std::ostringstream text;
        text << "ListenAddress " << address << ":" << m_port << "\n"
             << "HostKey " << m_dir << "/host_key\n"
             << "AuthorizedKeysFile " << m_dir << "/authorized_keys\n"
             << "PidFile none\n"
             << "StrictModes no\n"
             << "UsePAM no\n"
             << "PubkeyAuthentication yes\n"
             << "PasswordAuthentication no\n"
             << "KbdInteractiveAuthentication no\n"
             << "PermitRootLogin prohibit-password\n"
             // No terminal, so no login is recorded in the system's utmp and wtmp.
             << "PermitTTY no\n"
             << "PrintMotd no\n"
             << "PrintLastLog no\n"
             << "Subsystem sftp internal-sftp\n"
             << "LogLevel ERROR\n";
        if (!writeFile(config, text.str())) {
            m_why = "cannot write " + config;
            return false;
        }
        ChildOptions options;
        options.argv = {programPath("sshd"), "-D", "-e", "-f", config};
        auto daemon = std::make_unique<ChildProcess>(options);
        ChildProcess& started = *daemon;
        m_daemons.push_back(std::move(daemon));
        const bool listening = started.pumpUntil([&] { return accepts(address, m_port); }, 5000);
        if (!listening)
            m_why = "sshd on " + address + ":" + std::to_string(m_port) +
                    " did not start: " + started.err();
        return listening;
    }

    void stop()
    {
        for (auto& daemon : m_daemons) {
            for (const pid_t session : descendantsOf(daemon->pid())) kill(session, SIGKILL);
            daemon->signal(SIGTERM);
            daemon->wait(10);
        }
        m_daemons.clear();
    }

    std::string m_dir;
    std::string m_why;
    int m_port = 0;
    bool m_madePrivilegeSeparationDir = false;
    std::vector<std::unique_ptr<ChildProcess>> m_daemons;
};

struct PlaybookRun {
    ChildResult result;
    Recap recap;
    std::string output() const { return result.out + result.err; }
};

class AnsibleFleet : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (programPath("ansible-playbook").empty())
            GTEST_SKIP() << "ansible-playbook not found (Debian package ansible-core)";
        ASSERT_TRUE(m_scratch.made());
        for (const std::string& address : kAddresses) {
            FsRequest request{.kind = FsKind::Slowed, .slowOperations = ""};
            if (address == kSlowAddress) request.pace = "write=20@0";
            m_drives.push_back(std::make_unique<MountedFileSystem>(request));
            if (!m_drives.back()->mounted()) GTEST_SKIP() << m_drives.back()->why();
        }
        m_hosts = std::make_unique<LoopbackHosts>(m_scratch.path(), kAddresses);
        if (!m_hosts->started()) GTEST_SKIP() << m_hosts->why();
        for (const char* dir : {"/home", "/ansible", "/ansible/tmp", "/ansible/cp", "/remote-tmp"})
            ASSERT_EQ(mkdir((m_scratch.path() + dir).c_str(), 0700), 0) << dir;
        for (const std::string& address : kAddresses) {
            ASSERT_EQ(mkdir((m_scratch.path() + "/" + address).c_str(), 0700), 0) << address;
            ASSERT_EQ(mkdir(hostTmpDir(address).c_str(), 0700), 0) << address;
        }
        ASSERT_TRUE(writeFile(m_scratch.path() + "/ansible.cfg", "[defaults]\nnocows = True\n"));
    }

    // ssh's control masters, which Ansible left for its next run, end
    // before the sshd they are connected to.
    void TearDown() override
    {
        for (const std::string& socket : test::ScratchDir::treeOf(controlDir()))
            test::runCommand({"ssh", "-F", "/dev/null", "-o",
                              "ControlPath=" + controlDir() + "/" + socket, "-O", "exit",
                              "fleet-host"});
    }

    std::string controlDir() const { return m_scratch.path() + "/ansible/cp"; }
    std::string binDir(const std::string& address) const
    {
        return m_scratch.path() + "/" + address + "/bin";
    }
    std::string hostTmpDir(const std::string& address) const
    {
        return m_scratch.path() + "/" + address + "/tmp";
    }

    // An inventory of the three hosts, each drive its own unless `drives`
    // names others for a host, the results going to resultsDir.
    std::string inventory(const std::string& name, const std::string& resultsDir,
                          const std::map<std::string, std::vector<std::string>>& drives = {}) const
    {
        const passwd* user = getpwuid(geteuid());
        std::ostringstream text;
        text << "[velmora]\n";
        for (size_t i = 0; i < kAddresses.size(); ++i) {
            const std::string& address = kAddresses[i];
            const auto other = drives.find(address);
            if (other == drives.end()) {
                text << address << " velmora_drive=" << m_drives[i]->mountPoint();
            } else {
                // Quoted whole, or the inventory's splitting takes the
                // inner quotes and the list is read as a string.
                text << address << " velmora_drives='[";
                for (size_t d = 0; d < other->second.size(); ++d)
                    text << (d ? ", " : "") << '"' << other->second[d] << '"';
                text << "]'";
            }
            text << " velmora_bin_dir=" << binDir(address)
                 << " velmora_host_tmp_dir=" << hostTmpDir(address) << "\n";
        }
        text << "\n[velmora:vars]\n"
             << "ansible_port=" << m_hosts->port() << "\n"
             << "ansible_user=" << (user ? user->pw_name : "root") << "\n"
             << "ansible_ssh_private_key_file=" << m_hosts->clientKey() << "\n"
             << "ansible_python_interpreter=/usr/bin/python3\n"
             << "\n[all:vars]\n"
             << "velmora_binary=" << test::builtPath("cli/velmora-cli") << "\n"
             << "velmora_install_become=false\n"
             << "velmora_controller_cli=" << test::builtPath("cli/velmora-cli") << "\n"
             << "velmora_results_dir=" << resultsDir << "\n"
             << "velmora_profile=depth\n"
             << "velmora_size=8\n"
             << "velmora_seconds=1\n"
             << "velmora_warmup=0\n"
             << "velmora_depth_tests=seq1m-q8t1-write\n";
        const std::string path = m_scratch.path() + "/" + name;
        EXPECT_TRUE(writeFile(path, text.str()));
        return path;
    }

    // ansible-playbook with the inventory and extra arguments; nothing of its
    // own (home, temporary files, known hosts, ssh control sockets) outside
    // the scratch directory, on the controller or the hosts.
    PlaybookRun playbook(const std::string& inventoryPath, const std::vector<std::string>& extra)
    {
        const std::string& dir = m_scratch.path();
        ChildOptions options;
        options.argv = {"ansible-playbook", "-i", inventoryPath, kPlaybook};
        options.argv.insert(options.argv.end(), extra.begin(), extra.end());
        options.workingDirectory = dir;
        options.extraEnv = {
            "HOME=" + dir + "/home",
            "XDG_DATA_HOME=" + dir + "/home/.local/share",
            "ANSIBLE_CONFIG=" + dir + "/ansible.cfg",
            "ANSIBLE_HOME=" + dir + "/ansible",
            "ANSIBLE_LOCAL_TEMP=" + dir + "/ansible/tmp",
            "ANSIBLE_REMOTE_TEMP=" + dir + "/remote-tmp",
            "ANSIBLE_SSH_CONTROL_PATH_DIR=" + controlDir(),
            // One connection a host, kept for the next runs (half the time
            // of a connection per task); TearDown ends them.
            "ANSIBLE_SSH_ARGS=-F /dev/null -o ControlMaster=auto -o ControlPersist=30s -o "
            "IdentitiesOnly=yes "
            "-o UserKnownHostsFile=/dev/null -o GlobalKnownHostsFile=/dev/null -o "
            "StrictHostKeyChecking=no "
            "-o LogLevel=ERROR",
            "ANSIBLE_HOST_KEY_CHECKING=False",
            "ANSIBLE_SSH_USETTY=False",
            "ANSIBLE_PIPELINING=True",
            "ANSIBLE_RETRY_FILES_ENABLED=False",
            "ANSIBLE_NOCOLOR=1",
            "ANSIBLE_FORKS=3",
            "LC_ALL=C.UTF-8",
            "VELMORA_NO_HISTORY=1",
        };
        ChildProcess child(options);
        PlaybookRun run{child.wait(120), {}};
        run.recap = recapOf(run.result.out);
        m_hosts->log();  // keeps the daemons' pipes drained
        return run;
    }

    // A host's counts in the recap; a host missing from it is a failure.
    static std::map<std::string, int> countsOf(const PlaybookRun& run, const std::string& host)
    {
        const auto found = run.recap.find(host);
        if (found != run.recap.end()) return found->second;
        ADD_FAILURE() << host << " is not in the recap:\n" << run.output();
        return {{"failed", -1}, {"changed", -1}, {"unreachable", -1}};
    }

    test::ScratchDir m_scratch;  // first made, last removed
    std::vector<std::unique_ptr<MountedFileSystem>> m_drives;
    std::unique_ptr<LoopbackHosts> m_hosts;
};

TEST_F(AnsibleFleet, EachHostIsMeasuredTheSlowOneIsNamedAndAnInstallIsDoneOnce)
{
    const std::string results = m_scratch.path() + "/results";
    const std::string hosts = inventory("inventory", results);
    const std::string builtCli = test::builtPath("cli/velmora-cli");

    // Check mode: each host reached, nothing installed, run or written.
    const PlaybookRun dry = playbook(hosts, {"--check"});
    ASSERT_EQ(dry.result.exitStatus, 0) << dry.output() << m_hosts->log();
    for (const std::string& address : kAddresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(countsOf(dry, address)["unreachable"], 0) << dry.output();
        EXPECT_EQ(countsOf(dry, address)["failed"], 0) << dry.output();
        EXPECT_FALSE(test::pathExists(binDir(address) + "/velmora-cli"));
    }
    EXPECT_FALSE(test::pathExists(results));
    EXPECT_NE(
        dry.output().find(
            "Nothing to compare: 0 result(s) of 0 host(s) in this run (check mode runs nothing)"),
        std::string::npos)
        << dry.output();

    // The real run: installed, measured, fetched, compared.
    const PlaybookRun run = playbook(hosts, {});
    ASSERT_EQ(run.result.exitStatus, 0) << run.output() << m_hosts->log();
    std::map<std::string, double> speeds;
    struct stat built {};
    ASSERT_EQ(stat(builtCli.c_str(), &built), 0);
    for (size_t i = 0; i < kAddresses.size(); ++i) {
        const std::string& address = kAddresses[i];
        SCOPED_TRACE(address);
        EXPECT_EQ(countsOf(run, address)["failed"], 0) << run.output();
        struct stat installed {};
        ASSERT_EQ(stat((binDir(address) + "/velmora-cli").c_str(), &installed), 0) << run.output();
        EXPECT_EQ(installed.st_size, built.st_size);
        EXPECT_TRUE(installed.st_mode & S_IXUSR);
        const std::string resultPath = results + "/" + address + "/depth.json";
        const std::string text = fileText(resultPath);
        std::string error;
        const auto json = test::parseJson(text, &error);
        ASSERT_TRUE(json) << resultPath << ": " << error << "\n" << run.output();
        // velmora-cli's own text, not Ansible's rewriting of it.
        EXPECT_EQ(text.rfind("{\"format\":", 0), 0u) << text.substr(0, 200);
        EXPECT_EQ(json->at("profile"), "depth");
        EXPECT_EQ(json->at("drive"), m_drives[i]->mountPoint());
        ASSERT_EQ(json->at("tests").size(), 1u);
        const auto& test = json->at("tests")[0];
        EXPECT_EQ(test.at("test"), "seq1m-q8t1-write");
        EXPECT_GT(test.at("mbPerSec").get<double>(), 0);
        speeds[address] = test.at("mbPerSec").get<double>();
    }
    // The pace holds: the slow host wrote at about 20 MB/s, well behind the others.
    for (const std::string& address : kAddresses) {
        if (address != kSlowAddress) {
            EXPECT_GT(speeds[address], 2 * speeds[kSlowAddress]) << address;
        }
    }

    // The comparison the playbook showed, and the same by hand: the slow host
    // is the only one named, and the exit status says so.
    EXPECT_NE(run.output().find("velmora-cli --compare exited 3 (a slow host)"), std::string::npos)
        << run.output();
    ChildOptions byHand;
    byHand.argv = {builtCli, "--compare"};
    for (const std::string& address : kAddresses) byHand.argv.push_back(address + "/depth.json");
    byHand.extraEnv = {"VELMORA_NO_HISTORY=1", "HOME=" + m_scratch.path() + "/home",
                       "XDG_DATA_HOME=" + m_scratch.path() + "/home/.local/share"};
    byHand.workingDirectory = results;
    const ChildResult compared = ChildProcess(byHand).wait(60);
    EXPECT_EQ(compared.exitStatus, 3) << compared.out << compared.err;
    for (const auto& [where, output] :
         {std::pair{"the playbook", run.output()}, {"by hand", compared.out}}) {
        SCOPED_TRACE(where);
        const std::string slowHosts = lineStartingWith(output, "Slow hosts:");
        EXPECT_NE(slowHosts.find(kSlowAddress + "/depth.json"), std::string::npos) << output;
        for (const std::string& address : kAddresses) {
            if (address != kSlowAddress) {
                EXPECT_EQ(slowHosts.find(address + "/"), std::string::npos) << output;
            }
        }
    }

    // Installing again changes nothing on any host.
    const PlaybookRun again = playbook(hosts, {"--tags", "install"});
    ASSERT_EQ(again.result.exitStatus, 0) << again.output();
    for (const std::string& address : kAddresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(countsOf(again, address)["changed"], 0) << again.output();
        EXPECT_EQ(countsOf(again, address)["failed"], 0) << again.output();
    }

    // A host with three drives, the first without room for the work file
    // beside the 64 MiB a run keeps free: that drive gets no run, the host's
    // other drives, x-y and x.y (one name once made a file name), are measured
    // after it and compared with the other hosts, and the host then fails with
    // velmora-cli's reason.
    MountedFileSystem small(FsRequest{.kind = FsKind::Tmpfs, .sizeMiB = 32});
    ASSERT_TRUE(small.mounted()) << small.why();
    const std::string partResults = m_scratch.path() + "/results-part";
    const std::string slowDrive = m_drives[kAddresses.size() - 1]->mountPoint();
    const std::vector<std::string> alike = {slowDrive + "/x-y", slowDrive + "/x.y"};
    for (const std::string& drive : alike) ASSERT_EQ(mkdir(drive.c_str(), 0755), 0) << drive;
    const PlaybookRun part =
        playbook(inventory("inventory-part", partResults,
                           {{kSlowAddress, {small.mountPoint(), alike[0], alike[1]}}}),
                 {"--tags", "run"});
    EXPECT_EQ(part.result.exitStatus, 2) << part.output();  // ansible-playbook: a host failed
    EXPECT_EQ(countsOf(part, kSlowAddress)["failed"], 1) << part.output();
    EXPECT_NE(part.output().find("No run: too little free space on " + small.mountPoint()),
              std::string::npos)
        << part.output();
    EXPECT_NE(part.output().find("Not enough free space in " + small.mountPoint()),
              std::string::npos)
        << part.output();
    // Several drives: a file per drive, named by its path and the start of
    // the path's hash, each holding that drive's run, each compared.
    const std::vector<std::string> kept =
        test::ScratchDir::treeOf(partResults + "/" + kSlowAddress);
    ASSERT_EQ(kept.size(), 2u) << part.output();
    std::vector<std::string> measured;
    for (const std::string& name : kept) {
        SCOPED_TRACE(name);
        const std::string stem = "depth-" + fileNameOf(alike[0]) + "-";
        EXPECT_EQ(name.rfind(stem, 0), 0u);
        EXPECT_EQ(name.size(), stem.size() + 8 + 5);
        std::string error;
        const auto json =
            test::parseJson(fileText(partResults + "/" + kSlowAddress + "/" + name), &error);
        ASSERT_TRUE(json) << error;
        measured.push_back(json->at("drive").get<std::string>());
        EXPECT_NE(part.output().find(kSlowAddress + "/" + name), std::string::npos)
            << part.output();
    }
    std::sort(measured.begin(), measured.end());
    EXPECT_EQ(measured, (std::vector<std::string>{alike[0], alike[1]}));
    EXPECT_EQ(fileNameOf(alike[0]), fileNameOf(alike[1]));
    for (const std::string& address : kAddresses) {
        if (address == kSlowAddress) continue;
        EXPECT_EQ(countsOf(part, address)["failed"], 0) << address << "\n" << part.output();
        EXPECT_TRUE(test::pathExists(partResults + "/" + address + "/depth.json")) << address;
        EXPECT_NE(part.output().find(address + "/depth.json"), std::string::npos) << part.output();
    }
    EXPECT_NE(part.output().find("velmora-cli --compare exited"), std::string::npos)
        << part.output();

    // The hosts' files for the JSON are gone, the failed host's too.
    for (const std::string& address : kAddresses) {
        EXPECT_EQ(test::ScratchDir::treeOf(hostTmpDir(address)), std::vector<std::string>{})
            << address;
    }
}

}  // namespace
}  // namespace velmora::fleet
