#include "paintcore/memory/smart/smart_image_self_test.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/tests/smart_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Under ThreadSanitizer a hundred iterations take two to four minutes, most
// of it in the checking mode's full comparisons; twenty still page the
// images out and back through the small budget.
#if defined(__SANITIZE_THREAD__)
constexpr int kIterations = 20;
#else
constexpr int kIterations = 100;
#endif

TEST(SmartImageSelfTest, PassesWithA32MegabyteBudget)
{
    smart_test::useSmallBudget();
    SmartImageCache* cache = SmartImageCache::Instance();
    ASSERT_EQ(cache->maxCacheBytes(), 32u << 20);
    EXPECT_EQ(SmartImageSelfTest4(kIterations, 0x1234567u), 0);
    EXPECT_EQ(SmartImageSelfTest1(kIterations, 0x89abcdeu), 0);
    EXPECT_FALSE(SidCheckFailed);
    EXPECT_GT(cache->missCount(), 0) << "the budget never forced a page out and back";
}

TEST(SmartImageSelfTest, PassesWithCheckingSwitchedOn)
{
    setenv("ORBEL_MB_SMARTIMAGE_CHECKING", "1", 1);
    smart_test::useSmallBudget();
    SmartImageCache::Instance();
    ASSERT_EQ(SidCheckingMode, 1);
    EXPECT_EQ(SmartImageSelfTest4(kIterations, 0x2468aceu), 0);
    EXPECT_EQ(SmartImageSelfTest1(kIterations, 0x13579bdu), 0);
    EXPECT_FALSE(SidCheckFailed);
}

}  // namespace
