// The blur over rows handed through a port against the blur of one buffer:
// the same bytes when the port writes each result row over its source row,
// and rows read and written in the order the port relies on.
#include "paintcore/convolution/box_blur_lines.h"
#include "paintcore/convolution/fast_box_blur.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace paintcore {
namespace {

// Rows of one buffer, each result row written over its source row; records
// any read or write out of the promised order.
class InPlaceRows : public BlurRowPort {
public:
    InPlaceRows(std::vector<uint8_t>& pixels, const PixelPlane& plane, int radius)
        : pixels(pixels), rowBytes(plane.RowBytes()), radius(radius)
    {}
    // Odd rows come in the scratch row, even ones where they lie.
    const uint8_t* Read(int y, uint8_t* scratch) override
    {
        if (y != nextRead)
            outOfOrder = true;
        nextRead = y + 1;
        const uint8_t* row = pixels.data() + size_t(y) * rowBytes;
        if (y % 2 == 0)
            return row;
        std::memcpy(scratch, row, rowBytes);
        return scratch;
    }
    void Write(int o, const uint8_t* row) override
    {
        if (o != nextWrite || (nextRead <= o + radius && nextRead < heightRead()))
            outOfOrder = true;
        nextWrite = o + 1;
        std::memcpy(pixels.data() + size_t(o) * rowBytes, row, rowBytes);
    }
    bool outOfOrder = false;

private:
    int heightRead() const { return int(pixels.size() / rowBytes); }
    std::vector<uint8_t>& pixels;
    size_t rowBytes;
    int radius;
    int nextRead = 0, nextWrite = 0;
};

TEST(FastBoxBlurRows, EqualsTheBufferBlurWrittenInPlace)
{
    struct Case {
        int width, height, channels, radius;
    };
    const Case cases[] = {{1, 1, 1, 1},   {130, 1, 1, 1},   {1, 130, 1, 1}, {257, 131, 1, 1},
                          {97, 64, 4, 3}, {40, 300, 1, 25}, {33, 7, 4, 12}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        const PixelPlane plane{c.width, c.height, c.channels};
        std::vector<uint8_t> source(plane.Bytes());
        // Solid stretches with edges, where the column pass reuses rows.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = (i / 53) % 3 == 0 ? uint8_t(random()) : (i / 211) % 2 ? 255 : 0;
        for (const BoxBlurLines* lines : {&PlainBoxBlurLines(), &BoxBlurLinesForCpu()}) {
            std::vector<uint8_t> expected(plane.Bytes());
            FastBoxBlur(*lines, plane, source.data(), expected.data(), c.radius);
            std::vector<uint8_t> pixels = source;
            InPlaceRows rows(pixels, plane, c.radius);
            FastBoxBlurRows(*lines, plane, c.radius, rows);
            EXPECT_EQ(pixels, expected) << c.width << "x" << c.height << "x" << c.channels << ", R " << c.radius;
            EXPECT_FALSE(rows.outOfOrder) << c.width << "x" << c.height << ", R " << c.radius;
        }
    }
}

}  // namespace
}  // namespace paintcore
