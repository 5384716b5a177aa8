// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/openmetrics/metric_family.h"

#include <cctype>
#include <string_view>

namespace velmora {

namespace {

// Each value is a position in the vector figureFamilies() returns, so both must list the families
// in the same order. An entry added or moved in one alone would send figures to the wrong family.
enum FamilyIndex : size_t {
    kThroughput,
    kIops,
    kFileOperations,
    kLatency,
    kWriteCache,
    kVerifySectors,
    kVerifyUsable
};

// How the figures of one test in one family are told apart.
enum class Part {
    Figure,       // figure="kbPerSec": the JSON member
    Quantile,     // quantile="0.99" from "p99LatencyUs", as a summary's quantiles are labelled
    SectorClass,  // class="corrupted" from "corruptedSectors"
};

// rowOf takes the first row that fits, so a row with an empty figure hides any later row of its
// unit. Both "bytes" rows therefore name their figure, and a "bytes" figure with another name gets
// no metric.
struct FigureRow {
    std::string_view unit;
    std::string_view figure;  // empty: every figure of the unit
    FamilyIndex family;
    double times;  // the figure times `times` over `per` is in the family's unit
    // A divisor of its own keeps the factors exact: 60 and 1e6 are whole numbers in a double,
    // while 1/60 and 1e-6 would be rounded before they are used.
    double per;
    Part part;
};

// KB/s are 1024 bytes a second, MB/s 10^6 (see the runner's help).
constexpr FigureRow kRows[] = {
    {"KB/s", "", kThroughput, 1024, 1, Part::Figure},
    {"MB/s", "", kThroughput, 1e6, 1, Part::Figure},
    {"IOPS", "", kIops, 1, 1, Part::Figure},
    {"ops/min", "", kFileOperations, 1, 60, Part::Figure},
    {"µs", "", kLatency, 1, 1e6, Part::Quantile},
    {"bytes", "cacheBytes", kWriteCache, 1, 1, Part::Figure},
    {"sectors", "", kVerifySectors, 1, 1, Part::SectorClass},
    {"bytes", "usableBytes", kVerifyUsable, 1, 1, Part::Figure},
};

// "0.99" from "p99LatencyUs", "0.5" from "p50…"; nullopt for a name that is no percentile.
std::optional<std::string> quantileOf(std::string_view name)
{
    // A lone "p" has no digits to read, so two characters are the least that can name a
    // percentile.
    if (name.size() < 2 || name[0] != 'p') return std::nullopt;
    size_t end = 1;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    // Turns down a "p" without digits after it, such as "peak", and digits that run on into a
    // lower-case letter, such as "p99th". "p99LatencyUs" passes because an upper-case letter ends
    // the number, and "p99" because the name ends there.
    if (end == 1 || (end < name.size() && std::islower(static_cast<unsigned char>(name[end]))))
        return std::nullopt;
    // The digits become the decimals after "0.", so "p999" gives 0.999. Trailing zeros are dropped
    // to give one spelling, "50" becoming "5", but one digit is kept.
    std::string digits(name.substr(1, end - 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return "0." + digits;
}

// "corrupted" from "corruptedSectors".
std::string sectorClassOf(std::string_view name)
{
    constexpr std::string_view kSuffix = "Sectors";
    // The strict comparison leaves a name that is just "Sectors" whole, as cutting it would give
    // an empty label value. A name without the suffix is used as it is.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
    return std::string(name);
}

// The pointer goes into the constant table, so it stays valid after the call; null means that no
// row takes the figure.
const FigureRow* rowOf(const RunFigure& figure)
{
    for (const FigureRow& row : kRows) {
        if (row.unit == figure.unit && (row.figure.empty() || row.figure == figure.figure))
            return &row;
    }
    return nullptr;
}

}  // namespace

const std::vector<MetricFamily>& figureFamilies()
{
    // Built once, on the first call, and constant from then on. The addresses of its elements
    // serve as keys: samplesOf files samples under them and openMetricsText looks them up again,
    // which would fail if each call returned a fresh copy.
    static const std::vector<MetricFamily> families = {
        {"velmora_throughput_bytes_per_second", "gauge", "bytes_per_second",
         "A test's speed in bytes a second (KB/s figures are 1024 bytes a second, MB/s 10^6)."},
        {"velmora_iops", "gauge", "", "A test's transfers completed a second."},
        {"velmora_file_operations_per_second", "gauge", "",
         "A copy test's copy-and-delete operations a second."},
        {"velmora_latency_seconds", "summary", "seconds",
         "A test's completion latency at the quantile; _count and _sum are its timed transfers."},
        {"velmora_write_cache_bytes", "gauge", "bytes",
         "What the sustained write wrote before the drive's write cache ran out."},
        {"velmora_verify_sectors", "gauge", "",
         "The capacity check's sectors of each class it found on reading them back."},
        {"velmora_verify_usable_bytes", "gauge", "bytes",
         "What the capacity check read back intact (for a drive that wraps, where it wraps)."},
    };
    return families;
}

std::optional<FigureMetric> figureMetric(const RunFigure& figure)
{
    const FigureRow* row = rowOf(figure);
    if (!row) return std::nullopt;
    FigureMetric metric;
    metric.family = &figureFamilies()[row->family];
    // 120 ops/min become 120 * 1 / 60 = 2 a second, 2 KB/s become 2048 bytes a second and 250 µs
    // become 0.00025 s.
    metric.value = figure.value * row->times / row->per;
    switch (row->part) {
    case Part::Figure:
        metric.partLabel = "figure";
        metric.partValue = figure.figure;
        break;
    case Part::Quantile: {
        const std::optional<std::string> quantile = quantileOf(figure.figure);
        // The latency row matches on the unit alone, so figures in µs that are no percentile come
        // this far. The metric filled in up to here is dropped.
        if (!quantile) return std::nullopt;
        metric.partLabel = "quantile";
        metric.partValue = *quantile;
        break;
    }
    case Part::SectorClass:
        metric.partLabel = "class";
        metric.partValue = sectorClassOf(figure.figure);
        break;
    }
    return metric;
}

}  // namespace velmora
