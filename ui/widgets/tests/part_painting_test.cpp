// A stretched part picture takes, at every target pixel, the source pixel
// its position scales down to, composited over the target.

#include "ui/widgets/part_painting.h"

#include "paintcore/memory/image/il_image.h"
#include "ui/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using kyUI::Image;
using kyUI::Rectangle;

namespace {

std::vector<uint32_t> pixelsOf(Image* image, int w, int h)
{
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    image->image()->readTile(0, 0, 0, w, h, 1, words.data(), 0, 0, 0, w, h, 1);
    return words;
}

TEST(PartPainting, StretchTakesTheNearestSourcePixelEverywhere)
{
    struct Case { int sw, sh, w, h, x, y; };
    const Case cases[] = {
        {3, 2, 7, 5, 0, 0},   // both ways up
        {1, 4, 9, 13, 2, 1},  // a one-column strip, as scroll bar tracks are
        {6, 6, 6, 17, 1, 3},  // same width: rows copied
        {8, 5, 3, 2, 0, 0},   // both ways down
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> source(static_cast<size_t>(c.sw) * c.sh);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = 0xff000000u | uint32_t(i * 37 + 11);  // opaque, each its own
        ky::RefPtr<Image> from(Image::createImage(c.sw, c.sh, source.data()));
        const int tw = c.w + c.x + 2, th = c.h + c.y + 2;
        std::vector<uint32_t> ground(static_cast<size_t>(tw) * th, 0u);
        ky::RefPtr<Image> target(Image::createImage(tw, th, ground.data()));
        ASSERT_TRUE(kyUI::drawImageStretched(target.get(), from.get(), Rectangle(c.x, c.y, c.w, c.h)));
        const std::vector<uint32_t> got = pixelsOf(target.get(), tw, th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                const uint32_t want =
                    inside ? source[static_cast<size_t>((y - c.y) * c.sh / c.h * c.sw + (x - c.x) * c.sw / c.w)] : 0u;
                ASSERT_EQ(got[static_cast<size_t>(y * tw + x)], want)
                    << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

}  // namespace
