// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/health/smartctl_health.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/platform/descriptor.h"

// Runs smartctl on a device, collects its JSON through a pipe and turns it into drive health
// figures. readSmartctlHealth owns the process: it spawns it, reads until the end or the deadline,
// reaps it and passes the text to healthFromSmartctl. That parser reads the NVMe log and the ATA
// table where present, then fills gaps from the general fields. Missing or mistyped keys become
// empty values through countIn and member, so a partial answer still gives the figures it has.
extern char** environ;

namespace velmora {

namespace {

using Json = nlohmann::json;

// Checked before each append, so the text may pass it by less than one read buffer.
constexpr size_t kOutputMaxBytes = 4u << 20;
// smartctl's exit status bits: the command line, the device's opening.
constexpr int kBadCommandLine = 1 << 0;
constexpr int kOpenFailed = 1 << 1;

// A missing key, a non-number or a negative gives none, and a fraction is cut: 12.7 becomes 12.
std::optional<uint64_t> countIn(const Json& object, const char* key)
{
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number() || it->get<double>() < 0) return std::nullopt;
    return it->is_number_unsigned() || it->is_number_integer()
               ? std::optional<uint64_t>(it->get<uint64_t>())
               : std::optional<uint64_t>(static_cast<uint64_t>(it->get<double>()));
}

// Returns a reference, to a shared null when the key is missing, so lookups can be chained without
// checks. The object passed in must outlive the result.
const Json& member(const Json& object, const char* key)
{
    static const Json kNone;
    if (!object.is_object()) return kNone;
    const auto it = object.find(key);
    return it == object.end() ? kNone : *it;
}

std::string firstMessage(const Json& output)
{
    const Json& messages = member(member(output, "smartctl"), "messages");
    if (!messages.is_array()) return {};
    for (const Json& message : messages) {
        const Json& text = member(message, "string");
        if (text.is_string()) return text.get<std::string>();
    }
    return {};
}

void readNvme(const Json& log, DriveHealth& health)
{
    health.protocol = "NVMe";
    const std::optional<uint64_t> warning = countIn(log, "critical_warning");
    if (warning) health.criticalWarnings = nvmeWarningWords(static_cast<unsigned>(*warning));
    if (const auto used = countIn(log, "percentage_used")) health.percentUsed = double(*used);
    health.availableSparePercent = countIn(log, "available_spare");
    health.spareThresholdPercent = countIn(log, "available_spare_threshold");
    // An NVMe data unit is 1000 blocks of 512 bytes, so 3 units make 1,536,000 bytes.
    constexpr uint64_t kUnitBytes = 512000;
    if (const auto units = countIn(log, "data_units_written"))
        health.dataWrittenBytes = *units * kUnitBytes;
    if (const auto units = countIn(log, "data_units_read"))
        health.dataReadBytes = *units * kUnitBytes;
    health.powerOnHours = countIn(log, "power_on_hours");
    health.powerCycles = countIn(log, "power_cycles");
    health.unsafeShutdowns = countIn(log, "unsafe_shutdowns");
    health.mediaErrors = countIn(log, "media_errors");
    health.errorLogEntries = countIn(log, "num_err_log_entries");
    if (const auto celsius = countIn(log, "temperature"))
        health.temperatureCelsius = double(*celsius);
}

void readAta(const Json& table, uint32_t sectorBytes, DriveHealth& health)
{
    std::vector<AtaAttribute> attributes;
    for (const Json& row : table) {
        AtaAttribute attribute;
        attribute.id = static_cast<unsigned>(countIn(row, "id").value_or(0));
        const Json& name = member(row, "name");
        if (name.is_string()) attribute.name = name.get<std::string>();
        attribute.value = static_cast<int>(countIn(row, "value").value_or(0));
        attribute.threshold = static_cast<int>(countIn(row, "thresh").value_or(0));
        // Stays empty when missing, unlike the numbers above, which fall back to 0.
        attribute.raw = countIn(member(row, "raw"), "value");
        attributes.push_back(attribute);
    }
    applyAtaAttributes(attributes, sectorBytes, health);
}

}  // namespace

std::optional<DriveHealth> healthFromSmartctl(const std::string& jsonText, std::string* why)
{
    // With exceptions off, broken text gives a discarded value, which fails the object test below.
    const Json output = Json::parse(jsonText, nullptr, false);
    if (!output.is_object()) {
        if (why) *why = "smartctl gave no JSON";
        return std::nullopt;
    }
    const int status =
        static_cast<int>(countIn(member(output, "smartctl"), "exit_status").value_or(0));
    // These may refer into output, which therefore has to stay alive and unchanged while they are
    // used.
    const Json& nvme = member(output, "nvme_smart_health_information_log");
    const Json& ata = member(member(output, "ata_smart_attributes"), "table");
    const Json& passed = member(member(output, "smart_status"), "passed");
    // Other status bits do not reject the answer: a status of 8 goes on, while 2 stops here. One
    // of the three health sections is enough.
    if ((status & (kBadCommandLine | kOpenFailed)) ||
        (!nvme.is_object() && !ata.is_array() && !passed.is_boolean())) {
        const std::string message = firstMessage(output);
        if (why) *why = message.empty() ? "smartctl read no health" : "smartctl: " + message;
        return std::nullopt;
    }
    DriveHealth health;
    health.source = "smartctl";
    const uint32_t sectorBytes =
        static_cast<uint32_t>(countIn(output, "logical_block_size").value_or(512));
    if (nvme.is_object()) readNvme(nvme, health);
    if (ata.is_array()) readAta(ata, sectorBytes, health);
    // Set after the tables, so the drive's overall verdict has the last word.
    if (passed.is_boolean())
        health.assessment =
            passed.get<bool>() ? HealthAssessment::Passed : HealthAssessment::Failing;
    // Only a gap is filled; hours from the log or the table stand.
    if (!health.powerOnHours)
        health.powerOnHours = countIn(member(output, "power_on_time"), "hours");
    const Json& temperature = member(output, "temperature");
    if (!health.temperatureCelsius) {
        if (const auto current = countIn(temperature, "current"))
            health.temperatureCelsius = double(*current);
    }
    return health;
}

std::optional<DriveHealth> readSmartctlHealth(const std::string& program, const std::string& device,
                                              std::string* why, int timeoutMs)
{
    int ends[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made onto its standard output
    // lacks the flag and survives.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        if (why) *why = std::string("cannot start smartctl: ") + std::strerror(errno);
        return std::nullopt;
    }
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string path = "/dev/" + device;
    const char* argv[] = {program.c_str(), "--json=c", "-a", path.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr,
                                     const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy must go, or the read below would not see the end of the output after the
    // child exits.
    writeEnd.reset();
    if (spawned != 0) {
        if (why)
            *why = spawned == ENOENT
                       ? "smartctl is not installed"
                       : std::string("cannot start smartctl: ") + std::strerror(spawned);
        return std::nullopt;
    }
    std::string output;
    // One deadline covers the whole run, and a steady clock is not moved by changes to the system
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                  std::chrono::steady_clock::now());
        pollfd ready{readEnd.fd(), POLLIN, 0};
        // The count is tested before poll because a negative timeout would make it wait without
        // limit.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) {
            timedOut = true;
            break;
        }
        char buffer[65536];
        const ssize_t got = read(readEnd.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Past the limit the data is dropped but still read, so that the child does not block on a
        // full pipe.
        if (output.size() < kOutputMaxBytes) output.append(buffer, static_cast<size_t>(got));
    }
    // Killing comes before waitpid, which would otherwise wait for a process that is still
    // running. Reaping it leaves no zombie.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        if (why) *why = "smartctl did not answer within " + std::to_string(timeoutMs / 1000) + " s";
        return std::nullopt;
    }
    // posix_spawnp leaves a program it could not run to the child: status 127.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && output.empty()) {
        if (why) *why = "smartctl is not installed";
        return std::nullopt;
    }
    // smartctl's other exit codes are not judged here; the parser takes the status from the JSON.
    return healthFromSmartctl(output, why);
}

}  // namespace velmora
