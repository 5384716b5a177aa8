#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "output/size_lists.h"

namespace velmora {
namespace {

TEST(SizeLists, TestSizesAreCountsOfMegabytesInFixedOrder)
{
    ASSERT_EQ(std::size(kTestSizes), 13u);
    uint32_t previous = 0;
    for (const SizeChoice& choice : kTestSizes) {
        EXPECT_EQ(std::to_string(choice.value) + "MB", choice.text);
        EXPECT_GT(choice.value, previous);
        previous = choice.value;
    }
    EXPECT_STREQ(kTestSizes[11].text, "1000MB");
    EXPECT_STREQ(kTestSizes[12].text, "2000MB");
    EXPECT_STREQ(kTestSizes[kDefaultTestSizeIndex].text, "100MB");
    EXPECT_EQ(kTestSizes[kDefaultTestSizeIndex].value, 100u);
}

TEST(SizeLists, CopySizesAreCountsOfBytes)
{
    const char* const texts[] = {"1MB", "4MB", "10MB", "20MB", "40MB"};
    ASSERT_EQ(std::size(kCopySizes), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_STREQ(kCopySizes[i].text, texts[i]);
        EXPECT_EQ(std::to_string(kCopySizes[i].value / 1048576) + "MB", kCopySizes[i].text);
        EXPECT_EQ(kCopySizes[i].value % 1048576, 0u);
    }
    EXPECT_EQ(kCopySizes[kDefaultCopySizeIndex].value, 1048576u);
}

}  // namespace
}  // namespace velmora
