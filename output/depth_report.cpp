// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/depth_report.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/platform/printable_text.h"
#include "output/version.h"

namespace velmora {

namespace {

constexpr size_t kFigureWidth = 11;

struct Column {
    const char* title;
    int decimals;
    double DepthFigures::*figure;
};

constexpr std::array kColumns{
    Column{"MB/s", 2, &DepthFigures::mbPerSec},
    Column{"IOPS", 2, &DepthFigures::iops},
    Column{"mean µs", 1, &DepthFigures::meanLatencyUs},
    Column{"p50 µs", 1, &DepthFigures::p50LatencyUs},
    Column{"p99 µs", 1, &DepthFigures::p99LatencyUs},
    Column{"p99.9 µs", 1, &DepthFigures::p999LatencyUs},
};

// std::to_chars ignores the locale: the decimal point is always a point.
std::string Fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text.data(), end) : std::string("-");
}

// Characters, not bytes: "µs" is two wide.
size_t WidthOf(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string PadLeft(const std::string& text, size_t width)
{
    const size_t shown = WidthOf(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string PadRight(const std::string& text, size_t width)
{
    const size_t shown = WidthOf(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

void AppendLine(std::string& out, const std::string& line)
{
    out += line;
    out += "\r\n";
}

std::string TableRow(const std::string& test, size_t testWidth,
                     const std::optional<DepthFigures>& figures)
{
    std::string row = PadRight(test, testWidth);
    for (const Column& column : kColumns) {
        row += ' ';
        row += PadLeft(figures ? Fixed((*figures).*column.figure, column.decimals) : "-", kFigureWidth);
    }
    return row;
}

std::string TableHeading(size_t testWidth)
{
    std::string heading = PadRight("Test", testWidth);
    for (const Column& column : kColumns) heading += ' ' + PadLeft(column.title, kFigureWidth);
    return heading;
}

}  // namespace

std::string BuildDepthReport(const DepthReportHeader& header, const std::vector<DepthReportLine>& lines)
{
    size_t testWidth = 4;
    for (const DepthReportLine& line : lines) testWidth = std::max(testWidth, WidthOf(line.test));

    std::string out;
    AppendLine(out, std::string("***** ") + kProgramTitle + " Ver " + kVersionText + " Queue depth *****");
    AppendLine(out, "Drive    " + withControlsEscaped(header.driveRoot));
    AppendLine(out, "Size     " + header.sizeText);
    AppendLine(out, "Seconds  " + header.secondsText);
    AppendLine(out, "Engine   " + header.engine);
    AppendLine(out, "Buffers  " + header.bufferMemory);
    AppendLine(out, "Seed     " + header.seed);
    AppendLine(out, "Date     " + header.date);
    AppendLine(out, "MB/s: 10^6 bytes per second; µs: microseconds from submission to completion");
    AppendLine(out, "");
    AppendLine(out, TableHeading(testWidth));
    for (const DepthReportLine& line : lines) AppendLine(out, TableRow(line.test, testWidth, line.figures));
    return out;
}

}  // namespace velmora
