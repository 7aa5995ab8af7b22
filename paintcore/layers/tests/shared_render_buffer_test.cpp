// The screen-sized buffer the stacks render into: every time it is made
// anew, it starts all clear and is told apart from the one before.

#include "paintcore/layers/shared_render_buffer.h"

#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

bool AllClear(const SharedRenderBuffer& buffer)
{
    return std::all_of(buffer.pixels.data(), buffer.pixels.data() + buffer.pixels.size(),
                       [](uint32_t pixel) { return pixel == 0; });
}

// Each size is made twice over a buffer drawn on all over and then let go, so
// that a block the heap hands out again carries old pixels unless it is
// cleared.
TEST(SharedRenderBuffer, EveryNewBufferStartsClearWhateverTheOldOnesHeld)
{
    FakePaintCoreHost host;
    SharedRenderBuffer& buffer = TheSharedRenderBuffer();
    const struct {
        int width, height;
    } sizes[] = {{100, 50}, {100, 50}, {64, 48}, {640, 400}, {640, 400}, {3, 1}, {1920, 1200}, {1920, 1200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        if (!buffer.pixels.empty())
            std::memset(buffer.pixels.data(), 0xa5, buffer.pixels.size() * sizeof(uint32_t));
        host.screenWidth = size.width;
        host.screenHeight = size.height;
        ForgetSharedRenderBufferSize();
        const uint64_t before = buffer.generation;
        RefreshSharedRenderBufferSize();
        ASSERT_EQ(buffer.pixels.size(), size_t(size.width) * size_t(size.height));
        EXPECT_EQ(buffer.width, size.width);
        EXPECT_EQ(buffer.height, size.height);
        EXPECT_EQ(buffer.generation, before + 1);
        EXPECT_TRUE(AllClear(buffer));
    }
    // The same size again keeps the buffer and what was drawn on it.
    buffer.pixels.data()[7] = 0xff0000ffu;
    const uint64_t kept = buffer.generation;
    RefreshSharedRenderBufferSize();
    EXPECT_EQ(buffer.generation, kept);
    EXPECT_EQ(buffer.pixels.data()[7], 0xff0000ffu);
    // No screen: no pixels.
    host.screenWidth = 0;
    RefreshSharedRenderBufferSize();
    EXPECT_TRUE(buffer.pixels.empty());
    EXPECT_EQ(buffer.width, 0);
}

}  // namespace
}  // namespace paintcore
