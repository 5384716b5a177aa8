// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The kept files' mark: read back as written, with and without a mount ID;
// any other text is no mark; the mark the files themselves tell where the
// drive lost it; and the mount ID the system tells.

#include "engine/verify/kept_mark.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/platform/byte_units.h"
#include "engine/verify/sector_pattern.h"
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

// A first file of 2 MiB, its first MiB as a fake that wraps leaves it: this
// run's sectors of other places, three of an earlier run's, and the rest
// zeros; then one with nothing whole in its first MiB.
TEST(KeptMark, TheFilesTellTheSeedAndTheirSizeWhereTheMarkIsLost)
{
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    SystemFiles files;
    const std::string path = scratch.path() + "/VELMORA.000";
    std::vector<unsigned char> data(2 * kMiB, 0);
    SectorPattern(0x5EED).fill(data.data(), 100 * kSectorBytes, 64 * kMiB);
    SectorPattern(0x01D).fill(data.data() + 200 * kSectorBytes, 3 * kSectorBytes, 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    for (const bool more : {true, false}) {
        const std::optional<KeptMark> mark = keptMarkFromFiles(files, path, more);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->seed, 0x5EEDu);
        EXPECT_EQ(mark->fileBytes, 2 * kMiB);
        EXPECT_FALSE(mark->mount);
    }
    std::fill(data.begin(), data.begin() + static_cast<long>(kMiB), 0xFF);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    EXPECT_FALSE(keptMarkFromFiles(files, path, true));
    EXPECT_FALSE(keptMarkFromFiles(files, scratch.path() + "/VELMORA.001", false));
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
