// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The kept files' mark: read back as written, with and without a mount ID;
// any other text is no mark; and the mount ID the system tells.

#include "engine/verify/kept_mark.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

TEST(KeptMark, AMarkReadsBackAsItWasWritten)
{
    for (const std::optional<MountId> mount :
         {std::optional<MountId>({412, false}), std::optional<MountId>({2147483731, true}),
          std::optional<MountId>()}) {
        const KeptMark mark{0x0123456789ABCDEFull, uint64_t{1} << 30, mount};
        const std::string text = keptMarkText(mark);
        const std::optional<KeptMark> parsed = parseKeptMark(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->seed, mark.seed);
        EXPECT_EQ(parsed->fileBytes, mark.fileBytes);
        EXPECT_EQ(parsed->mount, mount);
    }
    EXPECT_EQ(keptMarkText({0xAB, 1048576, MountId{7, false}}),
              "VELMORA capacity check, kept to be verified\nseed 00000000000000AB\n"
              "file-bytes 1048576\nmount 7\n");
    EXPECT_EQ(keptMarkText({0xAB, 1048576, MountId{2147483731, true}}),
              "VELMORA capacity check, kept to be verified\nseed 00000000000000AB\n"
              "file-bytes 1048576\nmount-unique 2147483731\n");
}

TEST(KeptMark, AnyOtherTextIsNoMark)
{
    const char* const texts[] = {
        "",
        "VELMORA capacity check\nseed 00000000000000AB\nfile-bytes 1048576\n",
        "VELMORA capacity check, kept to be verified\nfile-bytes 1048576\n",
        "VELMORA capacity check, kept to be verified\nseed 00000000000000AB\n",
        "VELMORA capacity check, kept to be verified\nseed XYZ\nfile-bytes 1048576\n",
        "VELMORA capacity check, kept to be verified\nseed AB\nfile-bytes 0\n",
        "VELMORA capacity check, kept to be verified\nseed AB\nfile-bytes -5\n",
        "VELMORA capacity check, kept to be verified\nseed AB\nfile-bytes 1048576\ncolour red\n",
        "VELMORA capacity check, kept to be verified\nseed AB\nfile-bytes 1048576\nmount\n",
    };
    for (const char* text : texts) EXPECT_FALSE(parseKeptMark(text)) << text;
}

TEST(KeptMark, TheMountIdIsTheSameWithinAMountAndNoneForNothing)
{
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::optional<MountId> here = mountIdOf(scratch.path());
    if (!here) GTEST_SKIP() << "this kernel tells no mount IDs (statx STATX_MNT_ID, Linux 5.8)";
    EXPECT_EQ(mountIdOf("/tmp"), here);
    EXPECT_FALSE(mountIdOf(scratch.path() + "/missing"));
}

}  // namespace
}  // namespace velmora
