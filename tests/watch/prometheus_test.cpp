// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// velmora-cli --openmetrics read back through Prometheus: Debian's
// prometheus-node-exporter serves a directory of the test's own with its
// textfile collector, and prometheus scrapes it every second with the rules
// of contrib/prometheus loaded, both on free loopback ports, their data in the
// test's scratch directory. A classic, a queue-depth and a sustained run on a
// drive whose path holds a quote, a backslash and a newline: every figure of
// their JSON is in Prometheus with its labels and value, the latency's
// transfers as the histogram counts them, each run's success and start, and
// the recording rules' series. Both servers are ended and reaped.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "history/run_summary.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using test::ChildOptions;
using test::ChildProcess;

constexpr char kPrometheus[] = "/usr/bin/prometheus";
constexpr char kNodeExporter[] = "/usr/bin/prometheus-node-exporter";

// A port nothing listens on now (the kernel's choice for port 0).
int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

std::string percentEncoded(const std::string& text)
{
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

// The body of GET path on 127.0.0.1:port, "" unless it answered 200.
std::string httpGet(int port, const std::string& path)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[65536];
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                response.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    const size_t body = response.find("\r\n\r\n");
    if (response.rfind("HTTP/1.0 200", 0) != 0 && response.rfind("HTTP/1.1 200", 0) != 0) return "";
    return body == std::string::npos ? "" : response.substr(body + 4);
}

// A server of the test's own, ended with SIGTERM (and reaped) when it goes.
class Server {
public:
    Server(std::vector<std::string> argv, int port) : m_port(port)
    {
        ChildOptions options;
        options.argv = std::move(argv);
        m_child = std::make_unique<ChildProcess>(options);
    }
    ~Server()
    {
        if (!m_child->started()) return;
        m_child->signal(SIGTERM);
        m_child->wait(30);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Waits (reading its output, so that it never blocks on it) until path answers.
    bool answers(const std::string& path, int limitSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!httpGet(m_port, path).empty()) return true;
            m_child->pump(200);
        }
        return false;
    }
    void pump() { m_child->pump(0); }
    std::string log() const { return m_child->err(); }
    int port() const { return m_port; }

private:
    int m_port;
    std::unique_ptr<ChildProcess> m_child;
};

// What the text format says each figure of a run's JSON becomes, written out
// here on its own (the code's table is output/openmetrics/metric_family.cpp).
struct ExpectedMetric {
    const char* family;
    double scale;
    const char* part;       // the label that tells the test's figures apart
    const char* partValue;  // "" for the figure's own name
};
const std::map<std::string, ExpectedMetric> kExpected = {
    {"kbPerSec", {"velmora_throughput_bytes_per_second", 1024, "figure", ""}},
    {"opsPerMin", {"velmora_file_operations_per_second", 1.0 / 60, "figure", ""}},
    {"mbPerSec", {"velmora_throughput_bytes_per_second", 1e6, "figure", ""}},
    {"inCacheMbPerSec", {"velmora_throughput_bytes_per_second", 1e6, "figure", ""}},
    {"afterCacheMbPerSec", {"velmora_throughput_bytes_per_second", 1e6, "figure", ""}},
    {"slowestPercentMbPerSec", {"velmora_throughput_bytes_per_second", 1e6, "figure", ""}},
    {"iops", {"velmora_iops", 1, "figure", ""}},
    {"p50LatencyUs", {"velmora_latency_seconds", 1e-6, "quantile", "0.5"}},
    {"p99LatencyUs", {"velmora_latency_seconds", 1e-6, "quantile", "0.99"}},
    {"cacheBytes", {"velmora_write_cache_bytes", 1, "figure", ""}},
};

class PrometheusReadBack : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {kPrometheus, kNodeExporter})
            if (access(program, X_OK) != 0)
                GTEST_SKIP() << program
                             << " is not installed (Debian prometheus, prometheus-node-exporter)";
        ASSERT_TRUE(m_scratch.made());
        m_textfiles = m_scratch.path() + "/textfiles";
        m_drive = m_scratch.path() + "/a \"drive\" \\ with a\nnewline";
        ASSERT_TRUE(std::filesystem::create_directory(m_textfiles));
        ASSERT_TRUE(std::filesystem::create_directory(m_drive));
    }

    // The server, on a port found free; tried again where another process took it first.
    std::unique_ptr<Server> start(const std::function<std::vector<std::string>(int)>& argv,
                                  const std::string& readyPath)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int port = freePort();
            auto server = std::make_unique<Server>(argv(port), port);
            if (server->answers(readyPath, 30)) return server;
            ADD_FAILURE() << "no answer on port " << port << ":\n" << server->log();
        }
        return nullptr;
    }

    // Runs velmora-cli into the textfile directory; its JSON.
    Json run(const std::string& kind, const std::vector<std::string>& settings)
    {
        ChildOptions options;
        options.argv = {test::builtPath("cli/velmora-cli"),
                        "--profile",
                        kind,
                        "--drive",
                        m_drive,
                        "--json",
                        "--openmetrics",
                        m_textfiles + "/" + kind + ".prom"};
        options.argv.insert(options.argv.end(), settings.begin(), settings.end());
        options.extraEnv = {"VELMORA_NO_HISTORY=1"};
        ChildProcess child(options);
        const test::ChildResult result = child.wait(180);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return Json::parse(result.out, nullptr, false);
    }

    // The instant vector of a query.
    Json query(const Server& prometheus, const std::string& promql)
    {
        const std::string body =
            httpGet(prometheus.port(), "/api/v1/query?query=" + percentEncoded(promql));
        const Json answer = Json::parse(body, nullptr, false);
        if (answer.is_discarded() || answer.value("status", "") != "success") return Json::array();
        return answer.at("data").at("result");
    }

    test::ScratchDir m_scratch;
    std::string m_textfiles;
    std::string m_drive;
};

std::string labelOf(const Json& series, const char* name)
{
    const Json& metric = series.at("metric");
    return metric.contains(name) ? metric.at(name).get<std::string>() : std::string();
}

double valueOf(const Json& series)
{
    return std::strtod(series.at("value").at(1).get<std::string>().c_str(), nullptr);
}

int64_t secondsOf(const std::string& utc)
{
    std::tm parts{};
    strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return static_cast<int64_t>(timegm(&parts));
}

TEST_F(PrometheusReadBack, EveryFigureOfEachKindArrivesWithItsLabels)
{
    const std::string data = m_scratch.path() + "/prometheus";
    const std::string config = m_scratch.path() + "/prometheus.yml";
    const std::unique_ptr<Server> exporter = start(
        [this](int port) {
            return std::vector<std::string>{
                kNodeExporter, "--web.listen-address=127.0.0.1:" + std::to_string(port),
                "--collector.disable-defaults", "--collector.textfile",
                "--collector.textfile.directory=" + m_textfiles};
        },
        "/metrics");
    ASSERT_TRUE(exporter);
    std::ofstream(config) << "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                          << "rule_files:\n  - " VELMORA_SOURCE_DIR
                             "/contrib/prometheus/velmora.rules.yml\n"
                          << "scrape_configs:\n  - job_name: node\n    static_configs:\n"
                          << "      - targets: ['127.0.0.1:" << exporter->port() << "']\n";
    const std::unique_ptr<Server> prometheus = start(
        [&](int port) {
            return std::vector<std::string>{
                kPrometheus, "--config.file=" + config, "--storage.tsdb.path=" + data,
                "--web.listen-address=127.0.0.1:" + std::to_string(port), "--log.level=warn"};
        },
        "/-/ready");
    ASSERT_TRUE(prometheus);

    const std::map<std::string, Json> runs = {
        {"classic", run("classic", {"--size", "10", "--tests", "write,read,2k"})},
        {"depth", run("depth", {"--size", "10", "--seconds", "1", "--warmup", "0"})},
        {"sustained", run("sustained", {"--gigabytes", "1", "--interval-ms", "100"})},
    };
    // What promtool, Prometheus' own linter, says of each file: nothing.
    for (const auto& [kind, json] : runs) {
        const test::ChildResult lint =
            test::runCommand({"sh", "-c", "promtool check metrics < \"$1\"", "sh",
                              m_textfiles + "/" + kind + ".prom"});
        EXPECT_EQ(lint.exitStatus, 0) << kind << ": " << lint.out << lint.err;
        EXPECT_EQ(lint.out + lint.err, "") << kind;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (query(*prometheus, "velmora_run_success").size() < runs.size() &&
           std::chrono::steady_clock::now() < end) {
        exporter->pump();
        prometheus->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    for (const auto& [kind, json] : runs) {
        SCOPED_TRACE(kind);
        ASSERT_FALSE(json.is_discarded());
        const std::optional<RunSummary> summary = summarizeRun(json, nullptr);
        ASSERT_TRUE(summary);
        const std::string selector = "{kind=\"" + kind + "\",job=\"node\"}";
        const Json success = query(*prometheus, "velmora_run_success" + selector);
        ASSERT_EQ(success.size(), 1u) << success.dump();
        EXPECT_EQ(labelOf(success[0], "drive"), m_drive);
        EXPECT_EQ(valueOf(success[0]), 1);
        const Json started = query(*prometheus, "velmora_run_timestamp_seconds" + selector);
        ASSERT_EQ(started.size(), 1u) << started.dump();
        EXPECT_EQ(valueOf(started[0]), secondsOf(json.at("startedAt").get<std::string>()));

        std::map<std::string, size_t> perFamily;
        for (const RunFigure& figure : summary->figures) {
            SCOPED_TRACE(figure.test + " " + figure.figure);
            const auto expected = kExpected.find(figure.figure);
            ASSERT_NE(expected, kExpected.end()) << "a figure without a metric";
            const ExpectedMetric& metric = expected->second;
            ++perFamily[metric.family];
            const std::string part = *metric.partValue ? metric.partValue : figure.figure;
            const Json found =
                query(*prometheus, std::string(metric.family) + "{kind=\"" + kind + "\",test=\"" +
                                       figure.test + "\"," + metric.part + "=\"" + part + "\"}");
            ASSERT_EQ(found.size(), 1u) << found.dump();
            EXPECT_EQ(labelOf(found[0], "drive"), m_drive);
            EXPECT_EQ(labelOf(found[0], "model"), summary->storage.model);
            EXPECT_EQ(labelOf(found[0], "cache_verdict"), figure.verdict);
            const double want = figure.value * metric.scale;
            EXPECT_NEAR(valueOf(found[0]), want, std::abs(want) * 1e-9);
        }
        // Nothing more than the figures in each family.
        for (const auto& [family, count] : perFamily)
            EXPECT_EQ(query(*prometheus, family + selector).size(), count) << family;
    }

    // The latency's transfers, as each test's histogram counts them.
    for (const Json& test : runs.at("depth").at("tests")) {
        const Json count = query(*prometheus, "velmora_latency_seconds_count{test=\"" +
                                                  test.at("test").get<std::string>() + "\"}");
        ASSERT_EQ(count.size(), 1u) << count.dump();
        EXPECT_EQ(valueOf(count[0]), test.at("latencyHistogram").at("count").get<double>());
    }

    // The rules' series come from the figures: one per figure where higher is better.
    size_t higherIsBetter = 0;
    for (const auto& [kind, json] : runs) {
        const std::optional<RunSummary> summary = summarizeRun(json, nullptr);
        for (const RunFigure& figure : summary->figures)
            higherIsBetter += figure.higherIsBetter && figure.figure != "cacheBytes";
    }
    const auto rulesEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (query(*prometheus, "velmora:figure:median30d").size() < higherIsBetter &&
           std::chrono::steady_clock::now() < rulesEnd) {
        prometheus->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(query(*prometheus, "velmora:figure:median30d").size(), higherIsBetter);
    EXPECT_EQ(query(*prometheus, "ALERTS").size(), 0u) << query(*prometheus, "ALERTS").dump();
}

}  // namespace
}  // namespace velmora
