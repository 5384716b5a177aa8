// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/openmetrics/openmetrics_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>
#include <map>

#include "output/json/latency_json.h"
#include "output/openmetrics/metric_family.h"

namespace velmora {

namespace {

// Labels are held in a vector, not a map: they print in the order they were added, and
// writeSummary counts on the last one being the quantile.
struct Label {
    std::string name;
    std::string value;
};
using Labels = std::vector<Label>;

// One figure of one test in its family.
struct Sample {
    // Kept beside the labels so that writeSummary can group samples and find the test's histogram
    // without searching them.
    std::string test;
    Labels labels;
    double value = 0;
};

// 15 digits: what the figures hold, without the noise of their conversion
// (4816.896 µs is 0.004816896 s, not 0.004816895999999999).
std::string numberText(double value)
{
    // With 15 digits the longest text is 22 characters, sign and exponent included, so 32 are
    // enough. to_chars writes no terminating zero, which is why the string is built from both
    // ends. It also ignores the locale, so the decimal sign stays a point.
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return error == std::errc() ? std::string(text, end) : std::string("NaN");
}

std::string labelsText(const Labels& labels)
{
    std::string text = "{";
    for (const Label& label : labels) {
        // Only the opening brace is there before the first label, so a longer text means that a
        // comma is due. No labels at all give "{}".
        if (text.size() > 1) text += ',';
        text += label.name + "=\"" + escapedLabelValue(label.value) + '"';
    }
    return text + '}';
}

void writeHead(std::string& out, const MetricFamily& family)
{
    // The help text goes out unescaped, so a family's help must stay on one line.
    out += "# HELP " + family.name + ' ' + family.help + '\n';
    out += "# TYPE " + family.name + ' ' + family.type + '\n';
    if (!family.unit.empty()) out += "# UNIT " + family.name + ' ' + family.unit + '\n';
}

void writeSample(std::string& out, const std::string& name, const Labels& labels, double value)
{
    out += name + labelsText(labels) + ' ' + numberText(value) + '\n';
}

// A missing member and one that is not a string, such as a null "startedAt", both give an empty
// text.
std::string textOf(const Json& run, const char* key)
{
    const auto it = run.find(key);
    return it != run.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "2026-12-17T13:19:08Z" in seconds since 1970; nullopt for anything else.
std::optional<int64_t> secondsOf(const std::string& utc)
{
    // Zeroed first, because strptime sets just the fields its format names.
    std::tm parts{};
    const char* end = ::strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    // strptime stops where the format ends, so text left over, as in "2026-12-17T13:19:08Zx", has
    // to be turned down here.
    if (!end || *end != '\0') return std::nullopt;
    // timegm takes the fields as UTC; mktime would shift them by the machine's time zone.
    return static_cast<int64_t>(::timegm(&parts));
}

// A summary's quantiles of each test, then their _sum and _count where the
// test's histogram of timed transfers is in the run.
void writeSummary(std::string& out, const MetricFamily& family, const std::vector<Sample>& samples,
                  const Json& run)
{
    const std::map<std::string, LatencyHistogram> histograms = latencyHistogramsOf(run);
    for (size_t i = 0; i < samples.size(); ++i) {
        writeSample(out, family.name, samples[i].labels, samples[i].value);
        // A test ends where the next sample names another one. With p50 and p99 of one test
        // followed by p50 of the next, the first test's _sum and _count come right after its p99.
        // This needs a test's samples to be adjacent, as samplesOf leaves them when the summary
        // has them so.
        const bool lastOfTest = i + 1 == samples.size() || samples[i + 1].test != samples[i].test;
        const auto histogram = histograms.find(samples[i].test);
        if (!lastOfTest || histogram == histograms.end()) continue;
        Labels labels = samples[i].labels;
        labels.pop_back();  // the quantile
        // The histogram sums nanoseconds and the family is in seconds: 2500000000 is written as
        // 2.5.
        writeSample(out, family.name + "_sum", labels,
                    static_cast<double>(histogram->second.sumNs()) / 1e9);
        writeSample(out, family.name + "_count", labels,
                    static_cast<double>(histogram->second.count()));
    }
}

void writeFamily(std::string& out, const MetricFamily& family, const std::vector<Sample>& samples,
                 const Json& run)
{
    if (samples.empty()) return;
    writeHead(out, family);
    // A summary needs its _sum and _count lines as well; the other families have one line for each
    // sample.
    if (family.type == "summary") {
        writeSummary(out, family, samples, run);
        return;
    }
    for (const Sample& sample : samples) writeSample(out, family.name, sample.labels, sample.value);
}

// Each family's samples, the figures of a test together in the order the
// summary has them.
std::map<const MetricFamily*, std::vector<Sample>> samplesOf(const RunSummary& summary,
                                                             const Labels& runLabels)
{
    // The map is sorted by address, which says nothing about the order of output. That comes from
    // openMetricsText walking figureFamilies().
    std::map<const MetricFamily*, std::vector<Sample>> samples;
    for (const RunFigure& figure : summary.figures) {
        const std::optional<FigureMetric> metric = figureMetric(figure);
        if (!metric) continue;
        Labels labels = runLabels;
        labels.push_back({"test", figure.test});
        labels.push_back({"model", summary.storage.model});
        labels.push_back({"cache_verdict", figure.verdict});
        // Must stay the last label added: writeSummary removes the last one to get the labels of
        // _sum and _count.
        labels.push_back({metric->partLabel, metric->partValue});
        samples[metric->family].push_back({figure.test, std::move(labels), metric->value});
    }
    return samples;
}

void writeRunFamilies(std::string& out, const Labels& runLabels, bool success, int64_t seconds)
{
    // These two families are not in figureFamilies(), since they come from the run itself and not
    // from a figure. They are written even when there is no summary.
    writeHead(out, {"velmora_run_success", "gauge", "",
                    "1 when every selected test of the run ran without error, else 0."});
    writeSample(out, "velmora_run_success", runLabels, success ? 1 : 0);
    writeHead(out, {"velmora_run_timestamp_seconds", "gauge", "seconds",
                    "When the run started (ended, if it never started), in seconds since 1970."});
    // A present-day time has ten digits, within the 15 numberText keeps, so it prints in full
    // without an exponent.
    writeSample(out, "velmora_run_timestamp_seconds", runLabels, static_cast<double>(seconds));
}

}  // namespace

std::string escapedLabelValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    // One pass over the input, so the backslashes it adds are not escaped again, as they could be
    // by replacing one character after another. Other bytes, those of longer UTF-8 sequences
    // included, pass unchanged.
    for (const char c : value) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '"') escaped += "\\\"";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    return escaped;
}

std::string openMetricsText(const Json& run, bool success, int64_t endedAtSeconds)
{
    // The drive as the JSON's text has it: valid UTF-8, as a label must be.
    const std::string kind = run.contains("profile") ? textOf(run, "profile") : "classic";
    // Every sample of the run begins with these two labels.
    const Labels runLabels = {{"drive", textOf(run, "drive")}, {"kind", kind}};
    std::string out;
    writeRunFamilies(out, runLabels, success,
                     secondsOf(textOf(run, "startedAt")).value_or(endedAtSeconds));
    if (const std::optional<RunSummary> summary = summarizeRun(run, nullptr)) {
        const auto samples = samplesOf(*summary, runLabels);
        for (const MetricFamily& family : figureFamilies()) {
            // Looking up by address works because samplesOf took its keys from this same vector. A
            // family without samples is skipped, head and all.
            const auto it = samples.find(&family);
            if (it != samples.end()) writeFamily(out, family, it->second, run);
        }
    }
    // OpenMetrics wants this as the very last line, so nothing may be appended after it.
    return out + "# EOF\n";
}

}  // namespace velmora
