// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Every file of the source tree says its licence and copyright, in its own
// header or, where its format has no comments, in .reuse/dep5.

#include <gtest/gtest.h>

#include "run_command.h"

namespace velmora::test {
namespace {

TEST(Licence, EveryFileOfTheSourceTreeCarriesItsLicence)
{
    const CommandResult lint = RunCommand({"reuse", "--root", VELMORA_SOURCE_DIR, "lint"});
    EXPECT_EQ(lint.exitStatus, 0) << lint.output;
}

}  // namespace
}  // namespace velmora::test
