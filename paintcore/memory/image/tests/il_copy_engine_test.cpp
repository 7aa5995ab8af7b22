// Channel matching, addressing, skip boxes and the memory-copy shortcut of
// the pixel copy engine.

#include "paintcore/memory/image/il_buffer_copier.h"
#include "paintcore/memory/image/il_copy_buffer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Runs ilCopyBuffer, and in one case ilBufferCopier directly, over small buffers and compares the
// destination with bytes worked out by hand or by a second path. A case wraps its memory or a
// pixel value in ilBufferDesc objects, sets a channel list, mirroring, transposition, clip box or
// skip box on them, and copies with the destination passed first. Destinations start out filled
// with a known value, so a slot that should stay untouched can be told from one that was written.
std::vector<uint8_t> sequence(size_t n, uint8_t start = 1)
{
    std::vector<uint8_t> v(n);
    // The cast wraps after 255, so a buffer of more than 256 bytes repeats its values.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(start + i);
    return v;
}

}  // namespace

// Each destination slot wants a channel number, and the engine looks for that number among the
// source's channels. The list {2, 0} therefore gives {30, 10}. With source list {3, 1}, byte 10 is
// called channel 3 and byte 20 channel 1, so a destination wanting {1, 3} receives {20, 10}.
TEST(CopyEngineChannels, ListsSelectReorderAndSkipSlots)
{
    struct Case {
        const char* name;
        std::vector<int32_t> dstList;  // empty: no list
        // Without a list, slot i wants channel dstFirst + i. A first channel of 3 asks for
        // channels 3 and 4, which a source of three channels lacks, so both slots stay 0xEE.
        int dstFirst;
        std::vector<int32_t> srcList;
        int srcCount;
        std::vector<uint8_t> expected;  // two destination slots, 0xEE = untouched
    };
    const Case cases[] = {
        {"destination list picks source channels", {2, 0}, 0, {}, 4, {30, 10}},
        {"channel 0 is matched like any other", {3, 0}, 0, {0, 1, 2, 3}, 4, {40, 10}},
        {"a -1 slot keeps its contents", {-1, 1}, 0, {}, 4, {0xEE, 20}},
        {"a channel the source lacks keeps its contents", {}, 3, {}, 3, {0xEE, 0xEE}},
        {"first channel shifts the slots", {}, 1, {}, 4, {20, 30}},
        {"source list names its slots", {1, 3}, 0, {3, 1}, 2, {20, 10}},
    };
    const uint8_t source[4] = {10, 20, 30, 40};
    for (const Case& c : cases) {
        uint8_t out[2] = {0xEE, 0xEE};
        // An empty list goes in as null, which selects consecutive channels; the number of entries
        // in a list is the channel count passed before it.
        ilBufferDesc s(const_cast<uint8_t*>(source), ilUInt8, ilInterleaved, c.srcCount,
                       c.srcList.empty() ? nullptr : c.srcList.data(), 1, 1, 1, 0, 0, 0, 0);
        ilBufferDesc d(out, ilUInt8, ilInterleaved, 2, c.dstList.empty() ? nullptr : c.dstList.data(), 1, 1, 1, 0, 0, 0,
                       c.dstFirst);
        ilCopyBuffer(d, s);
        EXPECT_EQ(out[0], c.expected[0]) << c.name;
        EXPECT_EQ(out[1], c.expected[1]) << c.name;
    }
}

TEST(CopyEngineChannels, OneChannelValueFillsEverySlot)
{
    const uint8_t seven = 7;
    ilPixel value(ilUInt8, 1, &seven);
    std::vector<uint8_t> out(2 * 2 * 4, 0);
    ilBufferDesc d(out.data(), ilUInt8, ilInterleaved, 4, nullptr, 2, 2, 1, 0, 0, 0, 0);
    // A descriptor made from a pixel serves that value at every position. Its single channel also
    // goes to all four slots, unlike the sources above, where a slot with no matching channel is
    // left alone.
    ilBufferDesc s(value, nullptr, nullptr, 0);
    ilCopyBuffer(d, s);
    for (uint8_t b : out)
        EXPECT_EQ(b, 7);
}

TEST(CopyEngineAddressing, MirrorYStoresRowsBackwards)
{
    // Source 2 x 3, one channel; destination mirrored in y.
    std::vector<uint8_t> src = sequence(6);
    std::vector<uint8_t> dst(6, 0);
    ilBufferDesc s(src.data(), ilUInt8, ilInterleaved, 1, nullptr, 2, 3, 1, 0, 0, 0, 0);
    ilBufferDesc d(dst.data(), ilUInt8, ilInterleaved, 1, nullptr, 2, 3, 1, 0, 0, 0, 0);
    // Mirror value 2 turns y round and 1, in the next test, turns x round. Rows 1 2, 3 4, 5 6 are
    // stored as 5 6, 3 4, 1 2, each row unchanged inside.
    d.setMirror(2);
    ilCopyBuffer(d, s);
    EXPECT_EQ(dst, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

TEST(CopyEngineAddressing, MirrorXStoresColumnsBackwards)
{
    std::vector<uint8_t> src = sequence(6);
    std::vector<uint8_t> dst(6, 0);
    ilBufferDesc s(src.data(), ilUInt8, ilInterleaved, 1, nullptr, 3, 2, 1, 0, 0, 0, 0);
    ilBufferDesc d(dst.data(), ilUInt8, ilInterleaved, 1, nullptr, 3, 2, 1, 0, 0, 0, 0);
    // Each row is reversed in place: 1 2 3 becomes 3 2 1, and the second row stays second.
    d.setMirror(1);
    ilCopyBuffer(d, s);
    EXPECT_EQ(dst, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
}

TEST(CopyEngineAddressing, TransposedSideStoresColumnsContiguously)
{
    // Two channels, 3 x 2 box; the transposed destination holds column by column.
    std::vector<uint8_t> src = sequence(12);  // (x, y) channel c at (y * 3 + x) * 2 + c
    std::vector<uint8_t> dst(12, 0);
    ilBufferDesc s(src.data(), ilUInt8, ilInterleaved, 2, nullptr, 3, 2, 1, 0, 0, 0, 0);
    ilBufferDesc d(dst.data(), ilUInt8, ilInterleaved, 2, nullptr, 3, 2, 1, 0, 0, 0, 0);
    // Only the destination is transposed, so pixel (x, y) lands at (x * 2 + y) * 2 + c. Pixel (1,
    // 0), source bytes 3 and 4 at offsets 2 and 3, moves to offsets 4 and 5.
    d.setTransposed(true);
    ilCopyBuffer(d, s);
    std::vector<uint8_t> expected;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            for (int c = 0; c < 2; ++c)
                expected.push_back(src[(y * 3 + x) * 2 + c]);
    EXPECT_EQ(dst, expected);
}

TEST(CopyEngineSkipBox, SingleValueFillsExactlyTheFrame)
{
    const uint8_t nine = 9;
    ilPixel value(ilUInt8, 1, &nine);
    struct Case {
        ilTile skip;
        int filled;  // pixels of the 6 x 5 x 2 region that receive the value
    };
    // The region holds 6 * 5 * 2 = 60 pixels. The first box lies wholly inside and removes 2 * 2 *
    // 1 = 4. The last begins at (4, 3, 1) and runs past the region, so only x 4-5, y 3-4 and z 1
    // count, which is again 4.
    const Case cases[] = {
        {ilTile(2, 1, 0, 2, 2, 1), 6 * 5 * 2 - 4},  // inside: a frame around it
        {ilTile(-5, -5, -5, 50, 50, 50), 0},        // contains the region
        {ilTile(0, 0, 0, 0, 0, 0), 60},             // empty: everything
        {ilTile(4, 3, 1, 10, 10, 10), 60 - 2 * 2},  // corner overlap
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(6 * 5 * 2, 0);
        ilBufferDesc d(out.data(), ilUInt8, ilSeparate, 1, nullptr, 6, 5, 2, 0, 0, 0, 0);
        // The skip box is passed by address; it lives in cases, so it outlasts the copy.
        ilBufferDesc s(value, &c.skip, nullptr, 0);
        ilCopyBuffer(d, s);
        int filled = 0;
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    const bool inSkip = !c.skip.empty() && x >= c.skip.x && x < c.skip.x + c.skip.nx && y >= c.skip.y &&
                                        y < c.skip.y + c.skip.ny && z >= c.skip.z && z < c.skip.z + c.skip.nz;
                    const uint8_t got = out[(z * 5 + y) * 6 + x];
                    EXPECT_EQ(got, inSkip ? 0 : 9) << x << "," << y << "," << z;
                    filled += got == 9;
                }
        EXPECT_EQ(filled, c.filled);
    }
}

TEST(CopyEngineRegion, MissedDestinationCopiesNothing)
{
    std::vector<uint8_t> src(4, 5), dst(4, 0);
    // The source covers y 10-11 and the destination y 0-1, so the two boxes share no pixel.
    ilBufferDesc s(src.data(), ilUInt8, ilInterleaved, 1, nullptr, 2, 2, 1, 0, 10, 0, 0);
    ilBufferDesc d(dst.data(), ilUInt8, ilInterleaved, 1, nullptr, 2, 2, 1, 0, 0, 0, 0);
    ilCopyBuffer(d, s);
    const uint8_t five = 5;
    ilPixel value(ilUInt8, 1, &five);
    ilBufferDesc single(value, nullptr, nullptr, 0);
    // A single value has no position that could miss, so here the clip box does: it starts at y 7,
    // beyond the destination's two rows.
    d.setClipBox(0, 7, 0, 2, 2, 1);
    ilCopyBuffer(d, single);
    EXPECT_EQ(dst, std::vector<uint8_t>(4, 0));
}

// The memory-copy shortcut must give the bytes of the element loop.
TEST(CopyEngineRawCopy, ShortcutEqualsPerTypeLoop)
{
    struct Side {
        int type, order, count;
        std::vector<int32_t> list;
    };
    struct Case {
        Side dst, src;
        ilTile box;
    };
    // Extent of both buffers in every case; box is the part that gets copied.
    const int W = 5, H = 4, D = 2;
    // The pairs vary what decides whether raw bytes may be moved: types of equal width but
    // different sign, boxes smaller than the buffer, reordered lists, different dimension orders
    // and slots marked -1.
    const Case cases[] = {
        {{ilUInt8, ilInterleaved, 4, {}}, {ilUInt8, ilInterleaved, 4, {}}, ilTile(0, 0, 0, W, H, D)},
        {{ilUInt8, ilInterleaved, 4, {}}, {ilInt8, ilInterleaved, 4, {}}, ilTile(1, 0, 0, W - 1, H, D)},
        {{ilUInt16, ilSequential, 3, {}}, {ilInt16, ilSequential, 3, {}}, ilTile(0, 1, 0, W, 2, 1)},
        {{ilUInt16, ilSequential, 3, {2, 0, 1}}, {ilUInt16, ilSequential, 3, {}}, ilTile(0, 0, 0, W, H, D)},
        {{ilInt32, ilSeparate, 2, {}}, {ilUInt32, ilSeparate, 2, {}}, ilTile(0, 0, 0, W, H, D)},
        {{ilInt32, ilSeparate, 2, {1, 0}}, {ilInt32, ilSeparate, 2, {}}, ilTile(0, 0, 0, W, H, D)},
        {{ilUInt8, ilSeparate, 3, {}}, {ilUInt8, ilSeparate, 3, {}}, ilTile(1, 1, 0, 3, 2, 2)},
        {{ilFloat32, ilSequential, 2, {}}, {ilFloat32, ilSeparate, 2, {}}, ilTile(0, 0, 1, W, H, 1)},
        {{ilFloat64, ilSeparate, 2, {-1, 1}}, {ilFloat64, ilSequential, 2, {}}, ilTile(0, 0, 0, W, H, D)},
        {{ilUInt8, ilInterleaved, 3, {0, -1, 2}}, {ilUInt8, ilInterleaved, 3, {0, -1, 2}}, ilTile(0, 0, 0, W, H, D)},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        // typeBytes is given the element count of the whole buffer, pixels times channels: 5 * 4 *
        // 2 * 4 = 160 in the first case.
        std::vector<uint8_t> src = sequence(static_cast<size_t>(typeBytes(c.src.type, W * H * D * c.src.count)), 3);
        const size_t dstBytes = static_cast<size_t>(typeBytes(c.dst.type, W * H * D * c.dst.count));
        // Both outputs start with the same marker, so bytes outside the box and in slots marked -1
        // have to agree as well.
        std::vector<uint8_t> viaShortcut(dstBytes, 0xAB), viaLoop(dstBytes, 0xAB);
        ilBufferDesc s(src.data(), c.src.type, c.src.order, c.src.count,
                       c.src.list.empty() ? nullptr : c.src.list.data(), W, H, D, 0, 0, 0, 0);
        ilBufferDesc d1(viaShortcut.data(), c.dst.type, c.dst.order, c.dst.count,
                        c.dst.list.empty() ? nullptr : c.dst.list.data(), W, H, D, 0, 0, 0, 0);
        // Copying the descriptor and replacing its data pointer gives the second run the same
        // layout over its own buffer.
        ilBufferDesc d2 = d1;
        d2.data = viaLoop.data();
        // The flag permits the memory-copy shortcut; the run with false uses the element loop and
        // serves as the reference.
        ilBufferCopier(d1, s).copyBox(c.box, true);
        ilBufferCopier(d2, s).copyBox(c.box, false);
        EXPECT_EQ(viaShortcut, viaLoop) << "case " << i;
        // Two copies that both did nothing would be equal, so the result must also differ from the
        // marker.
        EXPECT_NE(viaShortcut, std::vector<uint8_t>(dstBytes, 0xAB)) << "case " << i << " copied nothing";
    }
}

TEST(CopyEngineChannels, ValueSlotsBeyondThePixelStorageAreNotRead)
{
    // Six double channels do not fit the 32 bytes of a pixel: the first four
    // are copied, the other two slots keep their contents.
    ilPixel value(ilFloat64, 6);
    // Four doubles of 8 bytes fill the 32 bytes, so only channels 0-3 are set. setChannel takes
    // the value first and the channel second.
    for (int i = 0; i < 4; ++i)
        value.setChannel(i + 1, i);
    std::vector<double> out(6, -1.0);
    ilBufferDesc d(out.data(), ilFloat64, ilInterleaved, 6, nullptr, 1, 1, 1, 0, 0, 0, 0);
    ilBufferDesc s(value, nullptr, nullptr, 0);
    ilCopyBuffer(d, s);
    EXPECT_EQ(out, (std::vector<double>{1, 2, 3, 4, -1, -1}));
}
