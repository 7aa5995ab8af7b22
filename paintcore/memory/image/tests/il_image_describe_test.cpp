// The image description printer.

#include "paintcore/memory/image/il_image_describe.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"

#include <gtest/gtest.h>

#include <sstream>

// Prints descriptions into a string stream and compares the whole text, so tabs, spaces and line
// ends count as part of the format.
TEST(ImageDescribe, DescribesAMemoryImage)
{
    ilMemoryImg image(ilSize(4, 3, 1, 1), ilUInt8, ilInterleaved);
    std::ostringstream out;
    ilImageDescribe(&image, "mask", out);
    // No range or fill value was set, so the last two lines show the defaults for unsigned bytes.
    EXPECT_EQ(out.str(),
              "mask\n"
              "Dimensions (x,y,z,c):\t4, 3, 1, 1\n"
              "Page Size (x,y,z,c):\t4, 3, 1, 1\n"
              "Data type:\t\tunsigned char\n"
              "Dimension order:\tinterleaved\n"
              "Color model:\t\tgrey: minimum value black\n"
              "Coordinate space:\tlower-left (X varies fastest)\n"
              "Min/Max:\t\t-128 - 255\n"
              "Fill Value:\t\t128 \n");
}

TEST(ImageDescribe, BoxesPointsAndUnknownCodes)
{
    std::ostringstream out;
    ilTileDescribe(ilTile(1, 2, 3, 4, 5, 6), "box", out);
    // A null label prints no name and no leading tab, unlike the box above.
    ilPointDescribe(7, -8, nullptr, out);
    EXPECT_EQ(out.str(), "box\tTile (x,y,z,nx,ny,nz):\t1, 2, 3, 4, 5, 6\n(x,y):\t7, -8\n");
    EXPECT_STREQ(ilDataTypeName(3), "");
    EXPECT_STREQ(ilColorModelName(12), "unspecified");
    EXPECT_STREQ(ilCoordSpaceName(0), "unspecified");
}
