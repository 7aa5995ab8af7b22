/*
 * Checks which pixel loop SoftPaintOps::composite_rect chooses for a given factor pair, channel
 * counts, coverage, write mask and style. Each test fills two identical sets of buffers, sends one
 * through composite_rect, runs the expected row loop or kernel directly on the other, and compares
 * the pixels. A table covers the choices that need only a short setup, and a fixture with a stamp
 * covers smudging, the opacity cap and the preserve mode. Where random rounding is involved, the
 * expected side must read the thread's dither state before the call under test.
 */
#include "paged_test_image.h"
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/blend_kernels_8.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "paintcore/ops/page_pixels.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stamp_style_spans.h"
#include "paintcore/ops/wet_blend_weights.h"
#include "stamp_doubles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr int W = 4, H = 2, N = W * H;

// One dispatch call on a 4 x 2 rectangle of 32-bit or 8-bit pixels, and the
// same pixels run through the row loop or kernel that the case expects.
struct Buffers {
    std::vector<uint32_t> dst32, src32, pickup32, mask32, reservoir32;
    std::vector<uint8_t> dst8, src8, cov, pickup8, mask8;
    Buffers()
    {
        // The fixed seed gives every Buffers object the same pixels, which is what makes the
        // actual and expected sets comparable. Each draw advances the seed, so adding or moving a
        // draw changes all values after it.
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 214013u + 2531011u;
            return seed;
        };
        for (int i = 0; i < N; ++i) {
            // Premultiplied words: colour bytes never above alpha.
            uint32_t a = 64 + (next() >> 24) % 192;
            uint32_t w = a << 24;
            for (int c = 0; c < 3; ++c)
                w |= ((next() >> 20) % (a + 1)) << (8 * c);
            dst32.push_back(w);
            // Source alpha stays within 32 to 231, and src8 below within 1 to 254. No case
            // therefore runs on a fully transparent or fully opaque source, for which the kernels
            // can settle a whole constant call without blending.
            uint32_t b = 32 + (next() >> 24) % 200;
            uint32_t s = b << 24;
            for (int c = 0; c < 3; ++c)
                s |= ((next() >> 20) % (b + 1)) << (8 * c);
            src32.push_back(s);
            // These words are used as drawn: unlike the two above, their colour bytes may exceed
            // the alpha.
            pickup32.push_back(next());
            mask32.push_back(next());
            reservoir32.push_back(next());
            dst8.push_back(uint8_t(next() >> 24));
            src8.push_back(uint8_t(1 + (next() >> 24) % 254));
            cov.push_back(uint8_t(next() >> 24));
            pickup8.push_back(uint8_t(next() >> 24));
            mask8.push_back(uint8_t(next() >> 24));
        }
    }
};

// One row of the table: the inputs of a composite_rect call and the loop that must give the same
// pixels. constant becomes source pitch 0, while coverage and pickup decide between a buffer and a
// null pointer.
struct Case {
    const char* name;
    int src, dst;  // factor pair
    int dstChannels, srcChannels;
    bool constant, coverage, pickup;
    uint32_t writeMask;
    std::function<void(SoftPaintOps&)> setup;
    // Runs the expected loop on the buffers (dither state as before the call).
    std::function<void(Buffers&, DitherState&)> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Hands f the start of each destination row and the row index, so that a case can step its other
// buffers by r * W.
void rows32(Buffers& b, const std::function<void(uint32_t*, int)>& f)
{
    for (int r = 0; r < H; ++r)
        f(b.dst32.data() + r * W, r);
}

struct Dispatch : ::testing::TestWithParam<Case> {};

TEST_P(Dispatch, RunsTheExpectedLoop)
{
    const Case& c = GetParam();
    PagedTestImage target(W, H, c.dstChannels, W, H);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(c.src, c.dst);
    if (c.setup)
        c.setup(ops);
    Buffers actual, expected;
    // This is a copy, taken before composite_rect runs. The expected loop gets the counter that
    // the dispatcher is about to use, and whatever it changes stays out of the thread's own state.
    DitherState before = threadDither();
    c.expected(expected, before);
    const void* src = c.srcChannels == 4 ? static_cast<const void*>(actual.src32.data()) : actual.src8.data();
    void* dst = c.dstChannels == 4 ? static_cast<void*>(actual.dst32.data()) : actual.dst8.data();
    void* pickup = nullptr;
    if (c.pickup)
        pickup = c.dstChannels == 4 ? static_cast<void*>(actual.pickup32.data()) : actual.pickup8.data();
    // The mask has the element size of the destination, not of the source, and is passed only when
    // the setup turned mask blending on.
    const void* mask = ops.get_mask_blend()
                           ? (c.dstChannels == 4 ? static_cast<const void*>(actual.mask32.data()) : actual.mask8.data())
                           : nullptr;
    ops.composite_rect(0, 0, W, H, dst, W, c.dstChannels, c.writeMask, src, c.constant ? 0 : W, c.srcChannels, 0, 0,
                       c.coverage ? actual.cov.data() : nullptr, W, 0, 0, pickup, mask);
    // Both destination sets are compared whatever the channel count, so an 8-bit case also fails
    // if it writes to the 32-bit pixels.
    EXPECT_EQ(actual.dst32, expected.dst32);
    EXPECT_EQ(actual.dst8, expected.dst8);
    EXPECT_EQ(actual.pickup32, expected.pickup32);
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// which limits what may stand in the name column.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

const uint32_t kAll = 0xffffffffu;
// These are the packed forms of the floats in withTransform: 0.5 becomes 0x7f (127.5 rounded
// down), 1 becomes 0xff, and the offset 0.0627451 * 255 = 16 becomes 0x10 in bits 16 to 23. Change
// both places together.
const uint32_t kTransformM = 0x7fff7fffu, kTransformO = 0x00100000u;

// Applied after the blend in the cases that use it, because the transform works on the finished
// destination row and not on the source.
void transformRows(Buffers& b)
{
    rows32(b, [&](uint32_t* d, int) { SpanColorTransform(d, W, kTransformM, kTransformO); });
}

auto withTransform = [](SoftPaintOps& ops) { ops.set_color_transform(1, 0.5f, 1, 0.5f, 0, 0, 0.0627451f, 0); };

// Lives at file scope because table cases and fixture tests hand out its address, so it must
// outlast every SoftPaintOps they create.
PagedTestImage sampleStandIn(W, H, 1, W, H);

auto markerStyle = [](SoftPaintOps& ops) {
    ops.set_stamp_blend_style(MarkerStyle);
    ops.set_sample_image(&sampleStandIn);
};

// The columns follow Case, with the destination's channel count before the source's. A nullptr
// setup becomes an empty std::function, which the test checks before calling it.
const Case kCases[] =
    {
        {"MarkerUnderCoverage", One, OneMinusSrcAlpha, 4, 4, false, true, true, kAll, markerStyle,
         [](Buffers& b, DitherState&) {
             // Nothing in the setup chooses 0.5f, so it has to match the value a new SoftPaintOps
             // starts with. The pickup row is passed as well, and the test compares it afterwards.
             rows32(b, [&](uint32_t* d, int r) {
                 CompositingRowsForCpu().marker(d, b.pickup32.data() + r * W, b.src32.data() + r * W,
                                                b.cov.data() + r * W, 0.5f, W);
             });
         }},
        // The fill pass of a rectangle copy brings no coverage: the style path
        // is not taken and the constant colour is composited by the pair.
        {"MarkerWithoutCoverageTakesTheConstantPath", One, OneMinusSrcAlpha, 4, 4, true, false, true, kAll, markerStyle,
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanOverNormalConst(d, b.src32[0], W); }); }},
        {"MarkerWithoutPickupTakesThePairPath", One, OneMinusSrcAlpha, 4, 4, false, true, false, kAll, markerStyle,
         [](Buffers& b, DitherState& d) {
             // The style is set but there is no pickup buffer to work with, so the factor pair
             // decides, and over under coverage belongs to the kernel.
             BlendKernel32x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst32.data(), W, kAll, b.src32.data(), W, 0,
                                  0, b.cov.data(), W, 0, 0);
         }},
        {"PartialWriteMaskGoesToTheKernel", One, OneMinusSrcAlpha, 4, 4, false, false, false, 0xff00ffffu, nullptr,
         [](Buffers& b, DitherState& d) {
             // The row loops take no write mask. Clearing one byte of it is therefore enough to
             // send a pair that has its own row loop to the kernel.
             BlendKernel32x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst32.data(), W, 0xff00ffffu,
                                  b.src32.data(), W, 0, 0, nullptr, W, 0, 0);
         }},
        {"MaskBlend32", One, OneMinusSrcAlpha, 4, 1, false, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_mask_blend(true); },
         [](Buffers& b, DitherState&) {
             // Mask blending goes before the factor pair: the over pair is set here, yet the
             // separate mask row and the one-channel source decide the result.
             rows32(b,
                    [&](uint32_t* d, int r) { SpanMaskBlend32(d, b.mask32.data() + r * W, b.src8.data() + r * W, W); });
         }},
        {"MaskBlend8Const", One, OneMinusSrcAlpha, 1, 1, true, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_mask_blend(true); },
         [](Buffers& b, DitherState&) {
             for (int r = 0; r < H; ++r)
                 SpanMaskBlendConst(b.dst8.data() + r * W, b.mask8.data() + r * W, b.src8[0], W);
         }},
        {"InvalidMaskBlendFallsToTheKernel", One, OneMinusSrcAlpha, 4, 4, false, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_mask_blend(true); },
         [](Buffers& b, DitherState& d) {
             // Mask blending is switched on and a mask is passed, but a four-channel source does
             // not fit it. The call must go on as if the mode were off.
             BlendKernel32x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst32.data(), W, kAll, b.src32.data(), W, 0,
                                  0, nullptr, W, 0, 0);
         }},
        {"CoverageLerpFromASourceRow", SrcAlpha, OneMinusSrcAlpha, 4, 4, false, true, false, kAll,
         [](SoftPaintOps&) { stampFlatColour = 0; },
         [](Buffers& b, DitherState& d) {
             // The rounding amount is one byte copied into all four channels: counter 2 reverses
             // to 0x40, which gives 0x40404040.
             const uint32_t g = BitReverse8(d.ditherCounter) & 0xff;
             rows32(b, [&](uint32_t* p, int r) {
                 SpanCoverageLerp(p, b.src32.data() + r * W, b.cov.data() + r * W, W, g * 0x01010101u);
             });
         }},
        {"CoverageLerpOfTheFirstPixelWhileFlat", SrcAlpha, OneMinusSrcAlpha, 4, 4, false, true, false, kAll,
         [](SoftPaintOps&) { stampFlatColour = 1; },
         [](Buffers& b, DitherState& d) {
             // The source has a full row pitch here, yet with the flat flag set its first pixel
             // must serve the whole rectangle. The flag is global and outlives a case, so both
             // lerp cases set it themselves.
             const uint32_t g = BitReverse8(d.ditherCounter) & 0xff;
             rows32(b, [&](uint32_t* p, int r) {
                 SpanCoverageLerpConst(p, b.src32[0], b.cov.data() + r * W, W, g * 0x01010101u);
             });
         }},
        {"CopyThenColourTransform", One, Zero, 4, 4, false, false, false, kAll, withTransform,
         [](Buffers& b, DitherState&) {
             // The rows lie back to back on both sides, so assigning the whole vector equals
             // copying row by row.
             b.dst32 = b.src32;
             transformRows(b);
         }},
        {"CopyUnderCoverageGoesToTheKernel", One, Zero, 4, 4, false, true, false, kAll, nullptr,
         [](Buffers& b, DitherState& d) {
             // Coverage alone moves the copy from the plain row loop to the kernel.
             BlendKernel32x32Rect({One, Zero}, d, 0, 0, W, H, b.dst32.data(), W, kAll, b.src32.data(), W, 0, 0,
                                  b.cov.data(), W, 0, 0);
         }},
        {"OverNormalRow", One, OneMinusSrcAlpha, 4, 4, false, false, false, kAll, withTransform,
         [](Buffers& b, DitherState&) {
             rows32(b, [&](uint32_t* d, int r) { SpanOverNormal(d, b.src32.data() + r * W, W); });
             transformRows(b);
         }},
        {"OverNormalConst", One, OneMinusSrcAlpha, 4, 4, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanOverNormalConst(d, b.src32[0], W); }); }},
        {"MultiplyRow", One, OneMinusSrcAlpha, 4, 4, false, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_layer_blend_mode(int(LayerBlendMode::Multiply)); },
         [](Buffers& b, DitherState&) {
             // The layer mode replaces the row loop while the factor pair stays the same. A mode
             // that is not known, such as 9 further down, must leave the pixels untouched instead
             // of falling back to normal blending.
             rows32(b, [&](uint32_t* d, int r) { SpanMultiply(d, b.src32.data() + r * W, W); });
         }},
        {"ScreenConst", One, OneMinusSrcAlpha, 4, 4, true, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_layer_blend_mode(int(LayerBlendMode::Screen)); },
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanScreenConst(d, b.src32[0], W); }); }},
        {"UnknownLayerModeWritesNothing", One, OneMinusSrcAlpha, 4, 4, false, false, false, kAll,
         [](SoftPaintOps& ops) { ops.set_layer_blend_mode(9); }, [](Buffers&, DitherState&) {}},
        {"OverUnderCoverageGoesToTheKernel", One, OneMinusSrcAlpha, 4, 4, false, true, false, kAll, nullptr,
         [](Buffers& b, DitherState& d) {
             BlendKernel32x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst32.data(), W, kAll, b.src32.data(), W, 0,
                                  0, b.cov.data(), W, 0, 0);
         }},
        {"BehindConst", OneMinusDstAlpha, One, 4, 4, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanBehindConst(d, b.src32[0], W); }); }},
        {"BehindRow", OneMinusDstAlpha, One, 4, 4, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             // The reverse of over: the destination keeps its full weight, and the source is
             // scaled by what the destination's alpha leaves free.
             rows32(b, [&](uint32_t* d, int r) { SpanBehind(d, b.src32.data() + r * W, W); });
         }},
        {"RecolorConst", DstAlpha, Zero, 4, 4, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanRecolorConst32(d, b.src32[0], W); }); }},
        {"KeepInsideRow", Zero, SrcAlpha, 4, 4, false, true, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             // Coverage is passed in this case but does not appear in the expected loop: for this
             // pair the dispatcher has to ignore it.
             rows32(b, [&](uint32_t* d, int r) { SpanKeepInside32(d, b.src32.data() + r * W, W); });
         }},
        {"KeepInsideConst", Zero, SrcAlpha, 4, 4, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             // The constant form wants the alpha in all four bytes, so an alpha of 0x80 is passed
             // as 0x80808080. The colour of the source plays no part.
             rows32(b, [&](uint32_t* d, int) { SpanKeepInsideConst32(d, (b.src32[0] >> 24) * 0x01010101u, W); });
         }},
        {"EraseByMaskRow", Zero, OneMinusSrcAlpha, 4, 1, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             rows32(b, [&](uint32_t* d, int r) { SpanEraseByMask(d, b.src8.data() + r * W, W); });
         }},
        {"EraseByMaskConst", Zero, OneMinusSrcAlpha, 4, 1, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) { rows32(b, [&](uint32_t* d, int) { SpanEraseByMaskConst(d, b.src8[0], W); }); }},
        {"KeepInsideByMaskRow", Zero, SrcAlpha, 4, 1, false, false, false, kAll, nullptr,
         [](Buffers& b,
            DitherState&) { rows32(b, [&](uint32_t* d, int r) { SpanKeepInside32x8(d, b.src8.data() + r * W, W); }); }},
        {"OneChannelSourceOverGoesToTheKernel", One, OneMinusSrcAlpha, 4, 1, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState& d) {
             // One-channel sources have row loops for erasing and keeping inside, tested above,
             // but over has to go to the kernel that takes the byte as alpha.
             BlendKernel32x8Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst32.data(), W, kAll, b.src8.data(), W, 0,
                                 0, nullptr, W, 0, 0);
         }},
        {"CoverageIntoAnEightBitTarget", SrcAlpha, OneMinusSrcAlpha, 1, 4, true, true, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             // An 8-bit target needs only the alpha of the constant word. Unlike the 32-bit
             // coverage lerp, this loop takes no rounding amount.
             for (int r = 0; r < H; ++r)
                 SpanCoverageAlpha8(b.dst8.data() + r * W, b.src32[0] >> 24, b.cov.data() + r * W, W);
         }},
        {"EightBitKeepInsideRow", Zero, SrcAlpha, 1, 1, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             for (int r = 0; r < H; ++r)
                 SpanKeepInside8(b.dst8.data() + r * W, b.src8.data() + r * W, W);
         }},
        {"EightBitOverConst", One, OneMinusSrcAlpha, 1, 1, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             for (int r = 0; r < H; ++r)
                 SpanOver8Const(b.dst8.data() + r * W, b.src8[0], W);
         }},
        {"EightBitInvertRow", OneMinusDstAlpha, Zero, 1, 1, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             // The destination factor is Zero, yet the old byte still counts, because its inverse
             // scales the source.
             for (int r = 0; r < H; ++r)
                 SpanInvert8(b.dst8.data() + r * W, b.src8.data() + r * W, W);
         }},
        {"EightBitEraseRow", Zero, OneMinusSrcAlpha, 1, 1, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState&) {
             for (int r = 0; r < H; ++r)
                 SpanErase8(b.dst8.data() + r * W, b.src8.data() + r * W, W);
         }},
        {"EightBitEraseConstGoesToTheKernel", Zero, OneMinusSrcAlpha, 1, 1, true, false, false, kAll, nullptr,
         [](Buffers& b, DitherState& d) {
             // Only the constant form of the 8-bit erase goes to the kernel, while the row form
             // above has its own loop. Source pitch 0 is handed on so that the first byte serves
             // every pixel.
             BlendKernel8x8Rect({Zero, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst8.data(), W, kAll, b.src8.data(), 0, 0, 0,
                                nullptr, W, 0, 0);
         }},
        {"EightBitFromFourChannelsGoesToTheKernel", One, OneMinusSrcAlpha, 1, 4, false, false, false, kAll, nullptr,
         [](Buffers& b, DitherState& d) {
             BlendKernel8x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, W, H, b.dst8.data(), W, kAll, b.src32.data(), W, 0,
                                 0, nullptr, W, 0, 0);
         }},
};

INSTANTIATE_TEST_SUITE_P(Table, Dispatch, ::testing::ValuesIn(kCases), caseName);

}  // namespace

namespace {

// Shared setup for the paths that need a stamp. target is declared before ops because ops keeps
// working on it and members are destroyed in reverse order.
struct StylePaths : ::testing::Test {
    PagedTestImage target{W, H, 4, W, H};
    RecordingRenderers renderers;
    ilImageRef flatSource{new PagedTestImage(1, 1, 4, 1, 1)};
    FakeStamp* stamp = new FakeStamp;
    SoftPaintOps ops{&target};
    Buffers actual, expected;

    void SetUp() override
    {
        // The fixture holds its own reference, so the stamp stays alive for the test body whatever
        // ops does with it.
        stamp->Ref();
        stamp->source = flatSource.get();
        renderers.sepWidth = W;
        renderers.sepHeight = H;
        ops.set_stamp(stamp, nullptr);
        ops.set_sample_image(&sampleStandIn);
        ops.set_blend_factors(SrcAlpha, OneMinusSrcAlpha);
    }
    void TearDown() override
    {
        // The stamp is taken out of ops before the fixture gives up its reference. ops is
        // destroyed only after TearDown and must not be left with a stamp that is gone.
        ops.set_stamp(nullptr, nullptr);
        stamp->Unref();
    }
    // Coverage and pickup are always passed, since the style paths depend on them. A test that
    // must go without coverage has to call composite_rect itself.
    void run(bool constant)
    {
        ops.composite_rect(0, 0, W, H, actual.dst32.data(), W, 4, kAll, actual.src32.data(), constant ? 0 : W, 4, 0, 0,
                           actual.cov.data(), W, 0, 0, actual.pickup32.data(), nullptr);
        EXPECT_EQ(actual.dst32, expected.dst32);
        EXPECT_EQ(actual.pickup32, expected.pickup32);
    }
};

TEST_F(StylePaths, SmudgeBlendsWithTheReservoir)
{
    ops.set_stamp_blend_style(SmudgeStyle);
    // This creates the reservoir. The assertion stops the test if there is none, because the call
    // would then take the pair path checked in the next test.
    ops.prepare_stamp_buffers();
    ASSERT_NE(ops.get_reservoir_image(), nullptr);
    std::vector<uint32_t> reservoir(N, 0);
    rows32(expected, [&](uint32_t* d, int r) {
        // A new reservoir counts as all zero, hence the zeroed vector. The 0.8f is not set by the
        // test, so it must agree with the default strength.
        SpanWetBlend(d, expected.pickup32.data() + r * W, expected.src32.data() + r * W, reservoir.data() + r * W,
                     expected.cov.data() + r * W, WetBlendWeight(0.8f), W);
    });
    run(false);
    // The source rows also go into the wet blend, so the test pins what they hold afterwards.
    EXPECT_EQ(actual.src32, expected.src32);
}

TEST_F(StylePaths, SmudgeWithoutAReservoirLargeEnoughTakesThePairPath)
{
    ops.set_stamp_blend_style(SmudgeStyle);  // no preparation: no reservoir
    // With the flag at 0 the fallback has to read a source pixel for every destination pixel
    // instead of repeating the first.
    stampFlatColour = 0;
    const uint32_t g = BitReverse8(threadDither().ditherCounter) & 0xff;
    rows32(expected, [&](uint32_t* d, int r) {
        SpanCoverageLerp(d, expected.src32.data() + r * W, expected.cov.data() + r * W, W, g * 0x01010101u);
    });
    run(false);
    // The flag is global, so it is set back to 1 for later tests. The checks in run do not abort,
    // so this line is reached even when they fail.
    stampFlatColour = 1;
}

TEST_F(StylePaths, OpacityCapUsesSixteenBitCoverage)
{
    stamp->useRange = true;
    stamp->maxOpacity = 0.5f;
    const uint32_t g = BitReverse8(threadDither().ditherCounter) & 0xff;
    // The cap of 0.5 arrives as 128, half of 256. Here the rounding amount is passed as a single
    // byte value, not spread over four channels, and the pickup row takes part beside the
    // destination.
    rows32(expected, [&](uint32_t* d, int r) {
        SpanCoverageLerp16(d, expected.pickup32.data() + r * W, expected.src32[0], expected.cov.data() + r * W, W, 128,
                           g);
    });
    run(true);
    EXPECT_TRUE(threadDither().ditherUsed);
}

TEST_F(StylePaths, PreserveModeKeepsTheAlpha)
{
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    ops.set_preserve_mode(1);
    // The merge needs the pixels from before the blend, so both copies are made before the loop
    // below overwrites them.
    const std::vector<uint32_t> saved = expected.dst32;
    const std::vector<uint32_t> savedPickup = expected.pickup32;
    rows32(expected, [&](uint32_t* d, int r) { SpanOverNormal(d, expected.src32.data() + r * W, W); });
    // The expected result takes two steps: an ordinary over on the whole rectangle, then a merge
    // that works from the blended and the saved pixels.
    PreserveMerge(0, 0, W, H, W, W, expected.dst32.data(), expected.pickup32.data(), saved.data(), savedPickup.data());
    // Called directly because run would add coverage, and over under coverage takes the kernel
    // instead of the row loop expected here.
    ops.composite_rect(0, 0, W, H, actual.dst32.data(), W, 4, kAll, actual.src32.data(), W, 4, 0, 0, nullptr, W, 0, 0,
                       actual.pickup32.data(), nullptr);
    EXPECT_EQ(actual.dst32, expected.dst32);
    // Checked on its own as well, so the rule does not rest on PreserveMerge alone: colours may
    // change, but each alpha must equal the one from before the call.
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(actual.dst32[i] >> 24, saved[i] >> 24);
}

}  // namespace
