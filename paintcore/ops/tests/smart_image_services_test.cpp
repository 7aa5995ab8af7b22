/*
 * Checks that the image services create smart images shaped like a given image, fill them, and can
 * return an area to that fill. One image is carried through creation, a pixel write and a clear,
 * so the later checks depend on the earlier steps.
 */
#include "paintcore/ops/smart_image_services.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_directory.h"
#include "paintcore/memory/smart/tests/image_pixel_access.h"

#include <gtest/gtest.h>

namespace {

using smart_test::pixelAt;
using smart_test::writeBox;

TEST(SmartImageServices, ThePaintOperationsGetSmartImages)
{
    paintcore::SmartImageServices& services = paintcore::GetSmartImageServices();
    // Only lends its size, type and channel count; it stays an ordinary memory image itself.
    ilImageRef like(new ilMemoryImg(ilSize(300, 200, 1, 4), ilUInt8, ilInterleaved));
    const uint32_t fillWord = 0x01020304u;
    ilImageRef made(services.createImage(like.get(), ilPixel(ilUInt8, 4, &fillWord)));
    ASSERT_TRUE(services.isSmartImage(made.get()));
    EXPECT_FALSE(services.isSmartImage(like.get()));
    EXPECT_EQ(services.dataBounds(made.get()), ilTile(0, 0, 0, 300, 200, 1));
    EXPECT_EQ(pixelAt(made.get(), 299, 199), fillWord);
    writeBox(made.get(), 10, 10, 5, 5, 7);
    // The clear covers the box written above. The page must end up solid again, not merely hold
    // pixels equal to the fill.
    services.clearToFill(made.get(), ilTile(0, 0, 0, 128, 128, 1));
    EXPECT_EQ(pixelAt(made.get(), 12, 12), fillWord);
    EXPECT_TRUE(static_cast<ilSmartImage*>(made.get())->pageDirectory().PageAt(0, 0, false)->isSolid());
    ilTile fixed;
    EXPECT_FALSE(services.fixedBounds(made.get(), fixed));
}

}  // namespace
