// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What the runner and the history take on trust from every registered
// kind's entry: a setting's JSON member is one the kind's JSON writes (the
// history's key is read from those members), and an option two kinds share
// takes its value alike in both (the command line is read before the kind is
// known).

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "kinds/kind_registry.h"
#include "tests/support/note_kind.h"
#include "tests/support/probe_kind/probe_kind.h"

namespace velmora::test {
namespace {

TEST(KindEntries, EverySettingsJsonMemberIsWrittenAndSharedOptionsReadAlike)
{
    const KindRegistration notes(kNoteKind);
    const KindRegistration probe(kProbeKind);
    SystemFiles files;
    SystemTick tick;
    const KindRunContext context{files, tick};
    std::map<std::string_view, std::string_view> valueNames;
    for (const RunKind* kind : registeredKinds()) {
        SCOPED_TRACE(std::string(kind->profile));
        const std::unique_ptr<KindSettings> settings = kind->defaults();
        const std::unique_ptr<KindRun> run = kind->makeRun(*settings, context);
        const nlohmann::ordered_json json =
            nlohmann::ordered_json::parse(runJson("/nowhere", run->end(), run->json()));
        EXPECT_EQ(json.contains("profile"), !kind->unnamedInJson);
        for (const KindSetting& setting : kind->settings) {
            EXPECT_TRUE(setting.apply) << setting.option;
            EXPECT_FALSE(setting.inKey && setting.jsonKey.empty()) << setting.option;
            if (!setting.jsonKey.empty()) {
                EXPECT_TRUE(json.contains(std::string(setting.jsonKey))) << setting.option;
            }
            const auto [known, added] = valueNames.emplace(setting.option, setting.valueName);
            EXPECT_TRUE(added || known->second == setting.valueName) << setting.option;
        }
    }
}

}  // namespace
}  // namespace velmora::test
