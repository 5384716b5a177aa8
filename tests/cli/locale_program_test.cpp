// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's report, its result lines and its JSON are the same in every
// locale: only the figures (and the date) of two runs differ.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/cli_dirs.h"
#include "tests/cli/json_reader.h"
#include "tests/cli/program_run.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::json;
using test::ProgramResult;
using test::runProgram;

// The text with every run of digits replaced by '#' (a decimal point stays:
// "1.01" and "1,01" differ) and every run of blanks by one, so two runs compare by
// their fixed parts only: a table pads its figures to their columns.
std::string fixedText(const std::string& text)
{
    std::string fixed;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            if (fixed.empty() || fixed.back() != ' ') fixed += ' ';
            ++i;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            fixed += text[i++];
            continue;
        }
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        fixed += '#';
    }
    return fixed;
}

// Every member's path with its type, and every string's fixed text but a
// verdict's reason: what must not change with the locale. An array item shaped as the one before it
// adds nothing: how many buckets a latency histogram fills differs between
// two runs, as the figures do.
void jsonShape(const json& value, const std::string& path, std::vector<std::string>& out)
{
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) jsonShape(member, path + "/" + key, out);
    } else if (value.is_array()) {
        std::vector<std::string> previous;
        for (const json& item : value) {
            std::vector<std::string> shape;
            jsonShape(item, path + "[]", shape);
            if (shape != previous) out.insert(out.end(), shape.begin(), shape.end());
            previous = std::move(shape);
        }
    } else if (value.is_string() && path.ends_with("/cache/reason")) {
        // Why a verdict holds names what the drive's counters saw, which other
        // processes' I/O on the disk changes from one run to the next.
        out.push_back(path + " string");
    } else if (value.is_string()) {
        out.push_back(path + " = \"" + fixedText(value.get<std::string>()) + "\"");
    } else {
        out.push_back(path + (value.is_number()    ? " number"
                              : value.is_boolean() ? " bool"
                                                   : " null"));
    }
}

std::vector<std::string> jsonShapeOf(const std::string& text)
{
    std::string error;
    const std::optional<json> value = test::parseJson(text, &error);
    EXPECT_TRUE(value) << error << "\n" << text;
    std::vector<std::string> shape;
    if (value) jsonShape(*value, "", shape);
    return shape;
}

// The locale variables of this process for one scope; the runner inherits them.
class LocaleEnvironment {
public:
    LocaleEnvironment(const std::string& locPath, const char* locale)
    {
        for (const char* name : kNames) {
            const char* value = getenv(name);
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (!locPath.empty()) setenv("LOCPATH", locPath.c_str(), 1);
        setenv("LANG", locale, 1);
    }
    ~LocaleEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i]) {
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"LANG",       "LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                             "LC_NUMERIC", "LC_TIME",  "LOCPATH"};
    std::vector<std::optional<std::string>> m_saved;
};

struct LocaleRun {
    std::string report;
    std::string resultLines;
    std::vector<std::string> json;
    std::string depthTable;
    std::vector<std::string> depthJson;
};

LocaleRun runIn(const std::string& locPath, const char* locale, const std::string& drive)
{
    const LocaleEnvironment environment(locPath, locale);
    const std::vector<std::string> classic = {"--drive", drive,     "--size",
                                              "1",       "--tests", "write,read"};
    const std::vector<std::string> depth = {"--profile", "depth", "--drive",       drive,
                                            "--size",    "8",     "--seconds",     "1",
                                            "--warmup",  "0",     "--depth-tests", "seq1m-q1t1"};
    LocaleRun result;
    for (const auto& [args, text, json] :
         {std::tuple{classic, &result.report, &result.json},
          std::tuple{depth, &result.depthTable, &result.depthJson}}) {
        const ProgramResult run = runProgram(args);
        EXPECT_EQ(run.exitStatus, 0) << locale << ": " << run.err;
        *text = fixedText(run.out);
        if (args == classic) result.resultLines = fixedText(run.err);
        std::vector<std::string> withJson = args;
        withJson.push_back("--json");
        const ProgramResult jsonRun = runProgram(withJson);
        EXPECT_EQ(jsonRun.exitStatus, 0) << locale << ": " << jsonRun.err;
        *json = jsonShapeOf(jsonRun.out);
    }
    return result;
}

TEST(CliLocale, ReportResultLinesAndJsonAreTheSameInGermanAndJapanese)
{
    CliTempDir locales;
    CliTempDir drive;
    ASSERT_TRUE(locales.made() && drive.made());
    // The locales are made for this test, so they are in force even where the
    // system has only C.
    const struct {
        const char* name;
        const char* source;
    } cases[] = {{"de_DE.UTF-8", "de_DE"}, {"ja_JP.UTF-8", "ja_JP"}};
    for (const auto& c : cases) {
        const std::string command = "localedef -i " + std::string(c.source) + " -f UTF-8 " +
                                    locales.path() + "/" + c.name + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make " << c.name;
    }

    const LocaleRun plain = runIn("", "C", drive.path());
    ASSERT_FALSE(plain.report.empty());
    ASSERT_FALSE(plain.json.empty());
    ASSERT_FALSE(plain.depthTable.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocaleRun local = runIn(locales.path(), c.name, drive.path());
        EXPECT_EQ(local.report, plain.report);
        EXPECT_EQ(local.resultLines, plain.resultLines);
        EXPECT_EQ(local.json, plain.json);
        EXPECT_EQ(local.depthTable, plain.depthTable);
        EXPECT_EQ(local.depthJson, plain.depthJson);
    }
}

}  // namespace
}  // namespace velmora
