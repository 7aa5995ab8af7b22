// The transform of a smart image: the record and its setters, points and
// boxes through the transform, the filter it selects, and the renders.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/shader_triangle.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/kept_render_crew.h"
#include "paintcore/memory/smart_transform/shown_render.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The fill value for the four channel images below: a pixel that nothing wrote reads as 0, which
// the tests take as the sign that a render left it alone.
const uint8_t kClear[4] = {0, 0, 0, 0};

// A smart image of w x h random pixels at (0, 0), held by a reference.
struct Picture {
    Picture(int w, int h, unsigned seed) : width(w), height(h), pixels(static_cast<size_t>(w) * h)
    {
        std::mt19937 random(seed);
        // The engine's sequence is fixed by the standard, so a seed gives the same pixels in every
        // run. Alpha is random too, which means a copy that altered colour or alpha on the way
        // would show.
        for (uint32_t& p : pixels)
            p = static_cast<uint32_t>(random());
        image = new ilSmartImage(ilPixel(ilUInt8, 4, kClear));
        held = image;
        image->writeTile(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1);
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width, height;
    std::vector<uint32_t> pixels;
    // A plain pointer for the smart image's own calls; the reference in `held` keeps the image
    // alive, so the pointer is good for as long as the Picture is.
    ilSmartImage* image;
    ilImageRef held;
};

// The reference goes to the caller's holder and the returned pointer only borrows it: the holder
// must outlive every use of the pointer.
ilSmartImage* emptySmartImage(ilImageRef& holder)
{
    auto* image = new ilSmartImage(ilPixel(ilUInt8, 4, kClear));
    holder = image;
    return image;
}

// Reads the pixel as one 32 bit word, which fits images of four 8 bit channels; an image with
// another layout needs a read with its own layout, as in renderOnce.
uint32_t pixelAt(ilImage* image, int x, int y)
{
    uint32_t v = 0;
    image->readTile(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1);
    return v;
}

// Whole turns are taken off or added: 725 - 720 = 5 and -30 + 360 = 330. 360 itself stays 360 and
// counts as turned, while a tiny angle such as 0.0005 is stored as 0 and counts as unturned.
TEST(SmartImageTransform, AnglesAreBroughtIntoRange)
{
    struct {
        float given, stored;
        bool unrotated;
    } const cases[] = {{725, 5, false}, {-30, 330, false}, {360, 360, false}, {0.0005f, 0, true}, {90, 90, false}};
    for (const auto& c : cases) {
        ilImageRef holder;
        ilSmartImage* image = emptySmartImage(holder);
        image->setTransform(1, 1, c.given, 0, 0);
        EXPECT_FLOAT_EQ(image->transformRecord().angle, c.stored) << c.given;
        EXPECT_EQ(image->transformRecord().unrotated, c.unrotated) << c.given;
    }
}

TEST(SmartImageTransform, TheRecordStartsAtItsDefaultsAndKeepsWhatIsSet)
{
    ilImageRef holder;
    ilSmartImage* image = emptySmartImage(holder);
    // The starting values differ from the defaults, so a getter that wrote nothing would fail the
    // checks below.
    float sx = 0, sy = 0, tx = 9, ty = 9;
    image->getTransformScale(sx, sy);
    image->getTransformTranslation(tx, ty);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    EXPECT_EQ(tx, 0.0f);
    EXPECT_EQ(ty, 0.0f);
    EXPECT_EQ(image->getMinifyFilter(), 1);
    EXPECT_EQ(image->getMagnifyFilter(), 1);
    image->setTransform(2, 3, 45, 5, 6);
    EXPECT_FALSE(image->transformRecord().unrotated);
    // Setting the scale alone drops the 45 degree turn set above. Code that wants both must pass
    // them together to setTransform.
    image->setTransformScale(2, 3);
    EXPECT_TRUE(image->transformRecord().unrotated);
    image->setTransformTranslation(7, 8);
    image->getTransformTranslation(tx, ty);
    EXPECT_EQ(tx, 7.0f);
    EXPECT_EQ(ty, 8.0f);
}

// A turn of 90 degrees takes (x, y) to (-y, x). The box with x 10 to 40 and y 20 to 60 therefore
// becomes x -60 to -20 and y 10 to 40, which is 40 x 30 at (-60, 10). In the last row, half a turn
// about (10, 10) takes 0 to 10 into 20 to 10 on both axes, so the box lands at (10, 10).
TEST(SmartImageTransform, BoxesAndPointsGoThroughScaleRotationAndPivot)
{
    struct {
        float sx, sy, angle, px, py;
        int x, y, w, h;
        int wantW, wantH, wantX, wantY;
    } const boxes[] = {
        {1, 1, 0, 0, 0, 10, 20, 30, 40, 30, 40, 10, 20},   {2, 2, 0, 0, 0, 10, 20, 30, 40, 60, 80, 20, 40},
        {2, 2, 0, 50, 50, 10, 20, 30, 40, 60, 80, 20, 40},  // without a turn the pivot cancels
        {1, 1, 90, 0, 0, 10, 20, 30, 40, 40, 30, -60, 10}, {1, 1, 180, 10, 10, 0, 0, 10, 10, 10, 10, 10, 10},
    };
    for (const auto& b : boxes) {
        ilImageRef holder;
        ilSmartImage* image = emptySmartImage(holder);
        image->setTransform(b.sx, b.sy, b.angle, b.px, b.py);
        float fw = 0, fh = 0, fx = 0, fy = 0;
        image->getTransformedBoxF(b.x, b.y, b.w, b.h, fw, fh, fx, fy);
        // Compared with a tolerance because the sine and cosine of a quarter turn are not exact in
        // floating point.
        EXPECT_NEAR(fw, b.wantW, 1e-4) << b.angle;
        EXPECT_NEAR(fh, b.wantH, 1e-4) << b.angle;
        EXPECT_NEAR(fx, b.wantX, 1e-4) << b.angle;
        EXPECT_NEAR(fy, b.wantY, 1e-4) << b.angle;
        // Without a turn the float box is exact and the integer box equal.
        if (b.angle == 0) {
            int w = 0, h = 0, x = 0, y = 0;
            image->getTransformedBox(b.x, b.y, b.w, b.h, w, h, x, y);
            EXPECT_EQ(w, b.wantW);
            EXPECT_EQ(h, b.wantH);
            EXPECT_EQ(x, b.wantX);
            EXPECT_EQ(y, b.wantY);
        }
    }

    ilImageRef holder;
    ilSmartImage* image = emptySmartImage(holder);
    image->setTransform(1, 1, 90, 0, 0);
    const ilPointF turned = image->transformPoint(ilPointF{10, 0});
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 10, 1e-5);
    const ilPointF back = image->inverseTransformPoint(turned);
    EXPECT_NEAR(back.x, 10, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    // Relative to the pivot the point (10, 0) is (0, -10); turned by 90 degrees it is (10, 0), and
    // with the pivot added back (20, 10).
    image->setTransform(1, 1, 90, 10, 10);
    const ilPointF aboutPivot = image->transformPoint(ilPointF{10, 0});
    EXPECT_NEAR(aboutPivot.x, 20, 1e-4);
    EXPECT_NEAR(aboutPivot.y, 10, 1e-4);

    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-200, 200);
    // The two scales differ on purpose. An equal scale on both axes can be swapped with a rotation
    // without changing the result, so it would hide an inverse that undoes the two in the wrong
    // order.
    image->setTransform(1.7f, 0.6f, 33, 12, -40);
    for (int i = 0; i < 50; ++i) {
        const ilPointF p{any(random), any(random)};
        const ilPointF q = image->inverseTransformPoint(image->transformPoint(p));
        // Float coordinates of several hundred have steps of about 0.00003, and the way there and
        // back rounds several times, hence the wider tolerance.
        EXPECT_NEAR(q.x, p.x, 1e-3);
        EXPECT_NEAR(q.y, p.y, 1e-3);
    }
}

// A factor above 1 on either axis selects the magnify filter, so (3, 0.2) uses it although y
// shrinks, and (1, 1) uses the minify filter. The magnify setting 7 is neither 1 nor 2, and
// makeResampleFilter turns it into kind 0, nearest.
TEST(SmartImageTransform, TheFilterFollowsTheScaleFactors)
{
    ilImageRef holder;
    ilSmartImage* image = emptySmartImage(holder);
    image->setMinifyFilter(2);
    image->setMagnifyFilter(7);
    struct {
        float sx, sy;
        int kind;
    } const cases[] = {{1, 1, 2}, {0.5f, 1, 2}, {1, 1.5f, 0}, {3, 0.2f, 0}};
    for (const auto& c : cases) {
        image->setTransformScale(c.sx, c.sy);
        ky::RefPtr<paintcore::ResampleFilter> filter = image->makeResampleFilter();
        EXPECT_EQ(filter->GetKind(), c.kind) << c.sx << " " << c.sy;
        EXPECT_EQ(filter->GetEdgeMode(), 0);
    }
    image->setMagnifyFilter(1);
    image->setTransformScale(2, 2);
    EXPECT_EQ(image->makeResampleFilter()->GetKind(), 1);
}

TEST(SmartImageRender, IntoABufferRefusesNoBufferAndSkipsThinRectangles)
{
    Picture picture(8, 8, 1);
    // Filled with a value the picture's transparent result cannot be mistaken for, so the
    // comparison after the calls proves that the refused and the skipped renders wrote nothing.
    std::vector<uint32_t> buffer(64, 0x5a5a5a5au);
    EXPECT_EQ(picture.image->renderTransformedInto(0, 0, 8, 8, nullptr, 8, 8), 17);
    // A width or height below 1 is no error: the render answers 0 before it looks at the image.
    // The missing buffer above is tested first and answers 17.
    EXPECT_EQ(picture.image->renderTransformedInto(0, 0, 0.5f, 8, buffer.data(), 8, 8), 0);
    EXPECT_EQ(picture.image->renderTransformedInto(0, 0, 8, 0.5f, buffer.data(), 8, 8), 0);
    EXPECT_EQ(buffer, std::vector<uint32_t>(64, 0x5a5a5a5au));
    EXPECT_EQ(picture.image->renderTransformed(0, 0, 8, 8, nullptr, 8, 8), 17);

    // An image with no content: the covered pixels read as transparent.
    ilImageRef holder;
    ilSmartImage* empty = emptySmartImage(holder);
    EXPECT_EQ(empty->renderTransformedInto(0, 0, 8, 8, buffer.data(), 8, 8), 0);
    EXPECT_EQ(buffer, std::vector<uint32_t>(64, 0u));
}

TEST(SmartImageRender, TheIdentityCopiesPixelForPixelWithEveryFilter)
{
    for (int kind = 0; kind <= 2; ++kind) {
        Picture picture(150, 140, 2);  // over tile borders
        // At scale 1 the minify filter is the one selected, so setting it alone is enough to run
        // all three kinds.
        picture.image->setMinifyFilter(kind);
        std::vector<uint32_t> buffer(150 * 140, 0x5a5a5a5au);
        ASSERT_EQ(picture.image->renderTransformedInto(0, 0, 150, 140, buffer.data(), 150, 140), 0);
        EXPECT_EQ(buffer, picture.pixels) << "filter " << kind;
    }
}

TEST(SmartImageRender, ScaledCopyIntoASmartImage)
{
    Picture picture(40, 30, 4);
    picture.image->setTransformScale(2, 2);
    picture.image->setMagnifyFilter(0);
    ilImageRef holder;
    ilSmartImage* target = emptySmartImage(holder);
    ASSERT_EQ(picture.image->renderTransformed(0, 0, 40, 30, target, 80, 60), 0);
    // Only even target positions are checked. Target 2x shows source x exactly, while 2x + 1 maps
    // halfway between x and x + 1, where the nearest pixel is a matter of rounding.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixelAt(target, 2 * x, 2 * y), picture.at(x, y)) << x << "," << y;
}

TEST(SmartImageRender, ResampleIntoRendersWhatTheClipBoxSees)
{
    Picture picture(64, 64, 5);
    picture.image->setTransformScale(1, 1);
    ilImageRef holder;
    ilSmartImage* target = emptySmartImage(holder);
    // Starts at a value no correct call returns here. resampleInto sets it to the low corner of
    // the clipped outline, (10, 12), and moves the picture by that much, so target pixel (0, 0) is
    // picture pixel (10, 12).
    ilPoint origin{-1, -1};
    ASSERT_EQ(picture.image->resampleInto(target, ilTile(10, 12, 0, 20, 16, 1), ilPoint{}, ilPoint{}, origin), 0);
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 12);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(pixelAt(target, x, y), picture.at(x + 10, y + 12)) << x << "," << y;
}

TEST(SmartImageRender, ResampleIntoWithAClipBoxBesideTheOutlineDrawsNothing)
{
    Picture picture(32, 32, 6);
    // Turned by 30 degrees about its centre, the 32 x 32 outline reaches from about -6 to 38 on
    // both axes. The clip box at 500 misses it, the clipped polygon has fewer than three points,
    // and the call ends with 0 before any drawing.
    picture.image->setTransform(1, 1, 30, 16, 16);
    ilImageRef holder;
    ilSmartImage* target = emptySmartImage(holder);
    const ilTile before = target->getBounds();
    ilPoint origin{7, 7};
    EXPECT_EQ(picture.image->resampleInto(nullptr, ilTile(0, 0, 0, 8, 8, 1), ilPoint{}, ilPoint{}, origin), 17);
    EXPECT_EQ(picture.image->resampleInto(target, ilTile(500, 500, 0, 20, 20, 1), ilPoint{}, ilPoint{}, origin), 0);
    // Unchanged bounds show that the target was not touched at all; reading a transparent pixel
    // alone could not tell that from a transparent pixel having been drawn.
    EXPECT_EQ(target->getBounds(), before);
    EXPECT_EQ(pixelAt(target, 0, 0), 0u);
}

// The thumbnail of a uniform opaque image: which rows the fit covers, and
// the scale the image is left with (the halving's, or the fit's when there
// was no halving).
TEST(SmartImageRender, RenderToFitHalvesWhileBothHalvesStayLarger)
{
    // 1000 x 800 is halved to 500 x 400 and 250 x 200, then stops because a height of 100 is not
    // larger than the target's 100. The image keeps scale 0.25, and the halved copy is fitted by
    // min(100 / 250, 100 / 200) = 0.4, covering 200 * 0.4 = 80 rows. 1000 x 10 is not halved,
    // since 5 is not larger than 100, so the image itself gets min(0.1, 10) = 0.1 and covers one
    // row.
    struct {
        int width, height;
        float scaleLeft;
        int coveredRows;
    } const cases[] = {{1000, 800, 0.25f, 80}, {1000, 10, 0.1f, 1}};
    const uint32_t colour = 0xff3366ccu, sentinel = 0x01020304u;
    for (const auto& c : cases) {
        ilImageRef holder;
        ilSmartImage* image = emptySmartImage(holder);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height, colour);
        image->writeTile(0, 0, 0, c.width, c.height, 1, pixels.data(), 0, 0, 0, c.width, c.height, 1);
        // Set to 0 so that the check for 1 further down shows renderToFit replacing the caller's
        // filter, a side effect that stays after the call.
        image->setMinifyFilter(0);
        ilImageRef thumbHolder(new ilMBMemoryImg(ilSize(100, 100, 1, 4), ilUInt8, ilInterleaved));
        auto* thumb = static_cast<ilMBMemoryImg*>(thumbHolder.get());
        auto* words = static_cast<uint32_t*>(thumb->getBuffer());
        std::fill(words, words + 100 * 100, sentinel);
        ASSERT_EQ(image->renderToFit(thumb), 0);
        float sx = 0, sy = 0;
        image->getTransformScale(sx, sy);
        EXPECT_FLOAT_EQ(sx, c.scaleLeft) << c.width << "x" << c.height;
        EXPECT_EQ(image->getMinifyFilter(), 1);
        // The middle and the last pixel of the covered rows must have the colour, and the row just
        // below must still hold the sentinel: the fit leaves the rest of the thumbnail as it was,
        // neither cleared nor stretched over.
        EXPECT_EQ(words[(c.coveredRows / 2) * 100 + 50], colour) << c.width << "x" << c.height;
        EXPECT_EQ(words[(c.coveredRows - 1) * 100 + 99], colour) << c.width << "x" << c.height;
        EXPECT_EQ(words[c.coveredRows * 100 + 50], sentinel) << c.width << "x" << c.height;
    }
}

}  // namespace

namespace {

// A picture with every kind of page: random pixels, a page never written
// (the fill value), a page of one colour and a page of one colour but for a
// pixel, at a size that ends inside the last pages.
ilImageRef mixedPages(int w, int h, int channels, unsigned seed)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef held(new ilSmartImage(ilPixel(ilUInt8, channels, clear)));
    std::mt19937 random(seed);
    std::vector<uint8_t> noise(static_cast<size_t>(w) * h * channels);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    // The channel count in the layout lets the same four byte arrays serve both kinds of image:
    // with one channel the first byte of each is the value.
    const ilTileConfig layout(ilUInt8, ilInterleaved, channels);
    EXPECT_EQ(held->writeTile(ilTile(0, 0, 0, w, h, 1), noise.data(), ilTile(0, 0, 0, w, h, 1), &layout), 0);
    const uint8_t clearPage[4] = {0, 0, 0, 0}, colour[4] = {0x30, 0x60, 0x90, 0xc0}, odd[4] = {1, 2, 3, 4};
    // The fills go over the noise on the 128 pixel page grid: the page at (128, 0) is cleared,
    // those at (0, 128) and (128, 128) get one colour, and the single pixel at (200, 140) falls
    // inside the last of them. The page at (0, 0) stays random.
    EXPECT_EQ(held->fillTile(ilTile(128, 0, 0, 128, 128, 1), clearPage, &layout, nullptr), 0);
    EXPECT_EQ(held->fillTile(ilTile(0, 128, 0, 128, 128, 1), colour, &layout, nullptr), 0);
    EXPECT_EQ(held->fillTile(ilTile(128, 128, 0, 128, 128, 1), colour, &layout, nullptr), 0);
    EXPECT_EQ(held->fillTile(ilTile(200, 140, 0, 1, 1, 1), odd, &layout, nullptr), 0);
    // Compacting has to follow the fills: it turns pages of one value into solid ones, so the
    // renders meet solid pages as well as pages that hold pixels.
    static_cast<ilSmartImage*>(held.get())->compactPages();
    return held;
}

// Everything a render leaves behind that a caller could notice. Pixels alone are not enough,
// because two targets can read alike while their pages carry a different alpha class.
struct Rendered {
    ilTile bounds;
    std::vector<uint8_t> pixels;
    // Per page: the alpha class, then whether it compacts to one value.
    std::vector<int> pages;
};

// Renders the source's whole valid box into a new target, or with `shown` just the tiles that box
// meets, and records the result. The transform, the filters and the static switches are the
// caller's to set beforehand.
Rendered renderOnce(ilSmartImage& source, int channels, const ilTile* shown, bool prefilled)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef held(new ilSmartImage(ilPixel(ilUInt8, channels, clear)));
    auto* target = static_cast<ilSmartImage*>(held.get());
    const ilTileConfig layout(ilUInt8, ilInterleaved, channels);
    if (prefilled) {
        // Pages of the target's own before: one colour over some, pixels of
        // their own in others.
        const uint8_t colour[4] = {0x11, 0x22, 0x33, 0x44}, dot[4] = {9, 8, 7, 6};
        EXPECT_EQ(target->fillTile(ilTile(-100, -100, 0, 700, 300, 1), colour, &layout, nullptr), 0);
        // The spots run down a diagonal from (-90, -80) to (417, 349). The colour ends at y = 200,
        // so the later spots lie on pages that are otherwise still unwritten.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(target->fillTile(ilTile(i * 13 - 90, i * 11 - 80, 0, 3, 2, 1), dot, &layout, nullptr), 0);
    }
    const ilTile box = source.getBounds();
    const float x = float(box.x), y = float(box.y), w = float(box.nx), h = float(box.ny);
    const int status = shown ? renderTransformedShown(source, x, y, w, h, target, *shown)
                             : source.renderTransformed(x, y, w, h, target, 0, 0);
    EXPECT_EQ(status, 0);
    Rendered out{target->getBounds(), {}, {}};
    out.pixels.assign(static_cast<size_t>(out.bounds.nx) * out.bounds.ny * channels, 0xa5);
    EXPECT_EQ(target->readTile(out.bounds, out.pixels.data(), out.bounds, &layout), 0);
    // What the pages say of themselves: held in place by nobody, the alpha
    // class they were left with, and whether compacting makes them solid.
    SmartPageDirectory& pages = target->pageDirectory();
    // Rounds down to a page corner for negative coordinates too: -100 gives -128, where plain
    // division would give 0 and miss the page that holds the left or top edge.
    const auto down = [](int c) { return c >= 0 ? c / 128 * 128 : -((-c + 127) / 128) * 128; };
    std::vector<std::pair<int, int>> places;
    for (int py = down(out.bounds.y); py < out.bounds.y + out.bounds.ny; py += 128)
        for (int px = down(out.bounds.x); px < out.bounds.x + out.bounds.nx; px += 128)
            places.emplace_back(px, py);
    for (const auto& [px, py] : places) {
        SmartPage* page = pages.PageAt(px, py, false)->page;
        EXPECT_FALSE(page->isPinned()) << px << "," << py;
        // -1 stands for a page without an alpha class to ask for: a one channel image, or a page
        // not held in memory as pixels. It keeps the entries of two renders in step.
        out.pages.push_back(channels == 4 && page->state == PageInMemory ? page->AlphaClassOf(nullptr, false) : -1);
    }
    // Compacting changes the pages' state, so it comes after the pixels and alpha classes are
    // taken. The flags are appended behind all the classes, which gives two entries for each page.
    target->compactPages();
    for (const auto& [px, py] : places)
        out.pages.push_back(pages.PageAt(px, py, false)->isSolid() ? 1 : 0);
    return out;
}

}  // namespace

// Renders read the source's pages in place and draw the result straight
// into the target's pages; copying every page in and every tile out, as
// renders once did, gives the same pixels and pages on every road through
// the render.
TEST(SmartImageRender, PagesReadAndDrawnInPlaceRenderAsCopiedPagesDo)
{
    struct {
        int width, height, channels;
        float scale, angle;
        int filter;
        bool partial, prefilled;
    } const cases[] = {
        {300, 260, 4, 1.0f, 30.0f, 1, false, false},  {300, 260, 4, 0.7f, 12.5f, 2, false, true},
        {520, 400, 4, 1.6f, 200.0f, 1, false, false}, {256, 256, 4, 1.0f, 90.0f, 1, false, true},
        {300, 260, 4, 0.4f, 0.0f, 2, false, false},   {520, 400, 4, 1.0f, 30.0f, 1, true, true},
        {512, 384, 4, 1.0f, 0.0f, 1, false, true},    {700, 300, 4, 2.2f, 63.0f, 0, false, false},
        {300, 260, 1, 1.0f, 45.0f, 1, false, true},   {300, 260, 1, 2.5f, 330.0f, 2, true, false},
    };
    // Reading in place, drawing in place.
    const bool roads[][2] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels << " scale " << c.scale
                                        << " angle " << c.angle << " filter " << c.filter);
        // One source serves all four renders of a case, so a render that changed it through pages
        // read in place would spoil the later ones and show up as a difference.
        ilImageRef held = mixedPages(c.width, c.height, c.channels, 7);
        auto& source = *static_cast<ilSmartImage*>(held.get());
        source.setMinifyFilter(c.filter);
        source.setMagnifyFilter(c.filter);
        source.setTransform(c.scale, c.scale, c.angle, c.width / 2.0f, c.height / 2.0f);
        const ilTile shown(40, 60, 0, 200, 150, 1);
        const ilTile* area = c.partial ? &shown : nullptr;
        // With both switches off, pages are copied in and tiles copied out; that render is the
        // reference. The setters return the value before, which is put back at the end of each
        // case because the switches are shared by everything in the process.
        const bool borrowed = ilKYTiledImage::setBorrowsSmartPages(false);
        const bool lent = ilKYTiledImage::setLendsSmartPages(false);
        const Rendered copied = renderOnce(source, c.channels, area, c.prefilled);
        for (const auto& road : roads) {
            SCOPED_TRACE(testing::Message() << "read in place " << road[0] << ", drawn in place " << road[1]);
            ilKYTiledImage::setBorrowsSmartPages(road[0]);
            ilKYTiledImage::setLendsSmartPages(road[1]);
            const Rendered other = renderOnce(source, c.channels, area, c.prefilled);
            EXPECT_EQ(other.bounds, copied.bounds);
            EXPECT_TRUE(other.pixels == copied.pixels);
            EXPECT_EQ(other.pages, copied.pages);
        }
        ilKYTiledImage::setBorrowsSmartPages(borrowed);
        ilKYTiledImage::setLendsSmartPages(lent);
        // The source reads as it did.
        EXPECT_EQ(source.getBounds(), ilTile(0, 0, 0, c.width, c.height, 1));
    }
}

namespace {

// A random picture turned, scaled and pivoted at random, with its filter
// and, for some, a shown box of the preview's render.
struct RandomRender {
    // `shown` counts only when `partial` is set; `seed` is for the picture's noise and is separate
    // from the seed that produced the list.
    int width, height, channels, filter;
    float scale, angle, pivotX, pivotY;
    bool partial, prefilled;
    ilTile shown;
    unsigned seed;
};

// All values come from one engine in a fixed order, so a seed and an index name the same render on
// every run of a build. An extra draw in the loop changes all renders after it.
std::vector<RandomRender> randomRenders(unsigned seed, int count)
{
    std::mt19937 random(seed);
    const auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto upTo = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<RandomRender> renders;
    for (int i = 0; i < count; ++i) {
        RandomRender r{};
        r.width = upTo(140, 700);
        r.height = upTo(140, 600);
        r.channels = upTo(0, 3) == 0 ? 1 : 4;
        r.filter = upTo(0, 2);
        r.scale = between(0.3f, 2.5f);
        // Goes past a full turn in both directions, so the angle also has to be brought into range
        // before it is used.
        r.angle = between(-400.0f, 400.0f);
        r.pivotX = between(-100.0f, float(r.width) + 100.0f);
        r.pivotY = between(-100.0f, float(r.height) + 100.0f);
        r.partial = upTo(0, 2) == 0;
        r.prefilled = upTo(0, 1) == 0;
        // The box may start left of or above the target, or miss the picture altogether: a picture
        // 140 wide at scale 0.3 is about 42 wide, far from a box at 300. Such a render answers 0
        // and writes nothing, which must hold on both kinds of threads.
        r.shown = ilTile(upTo(-50, 300), upTo(-50, 300), 0, upTo(1, 400), upTo(1, 300), 1);
        r.seed = static_cast<unsigned>(random());
        renders.push_back(r);
    }
    return renders;
}

// Builds the source afresh from the seed on every call. Two calls with the same value thus differ
// in nothing but what the caller changed in between, such as who has the kept threads.
Rendered renderRandom(const RandomRender& r)
{
    ilImageRef held = mixedPages(r.width, r.height, r.channels, r.seed);
    auto& source = *static_cast<ilSmartImage*>(held.get());
    source.setMinifyFilter(r.filter);
    source.setMagnifyFilter(r.filter);
    source.setTransform(r.scale, r.scale, r.angle, r.pivotX, r.pivotY);
    return renderOnce(source, r.channels, r.partial ? &r.shown : nullptr, r.prefilled);
}

}  // namespace

// Renders draw on threads kept from one render to the next; threads started
// for each render, as before, give the same pixels and pages.
TEST(SmartImageRender, KeptThreadsRenderAsThreadsOfTheRenderDo)
{
    for (const RandomRender& r : randomRenders(11, 14)) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height << "x" << r.channels << " scale " << r.scale
                                        << " angle " << r.angle << " pivot " << r.pivotX << "," << r.pivotY
                                        << " filter " << r.filter << " partial " << r.partial);
        // While this is false, KeptRenderCrew hands out null and the shader starts threads for the
        // render. The flag is shared by the whole process, so the value found here is put back
        // before the next round.
        const bool before = KeptRenderCrew::setShared(false);
        const Rendered own = renderRandom(r);
        KeptRenderCrew::setShared(true);
        const Rendered kept = renderRandom(r);
        KeptRenderCrew::setShared(before);
        EXPECT_EQ(kept.bounds, own.bounds);
        EXPECT_TRUE(kept.pixels == own.pixels);
        EXPECT_EQ(kept.pages, own.pages);
    }
}

// A render that finds the kept threads taken draws on threads of its own,
// the same picture; the threads are free again once the render that had
// them ends.
TEST(SmartImageRender, ARenderFindingTheKeptThreadsTakenDrawsOnItsOwn)
{
    const std::vector<RandomRender> renders = randomRenders(23, 4);
    for (const RandomRender& r : renders) {
        // Drawn while nobody else has the kept threads, as the picture to compare with.
        const Rendered kept = renderRandom(r);
        {
            // Holds the kept threads for the whole block, so the render inside finds the flag
            // taken and gets null. It does not wait, which matters here: this same thread holds
            // them and a wait would never end.
            const KeptRenderCrew busy;
            ASSERT_NE(busy.get(), nullptr);
            // The temporary gets nothing, and its destructor must leave the flag alone. If it
            // cleared the flag, the render on the next line would get the kept threads while
            // `busy` still has them.
            EXPECT_EQ(KeptRenderCrew().get(), nullptr);
            const Rendered own = renderRandom(r);
            EXPECT_EQ(own.bounds, kept.bounds);
            EXPECT_TRUE(own.pixels == kept.pixels);
            EXPECT_EQ(own.pages, kept.pages);
        }
        // The end of the block has released the threads. This temporary takes them and gives them
        // back at the end of the statement, so the next round finds them free.
        EXPECT_NE(KeptRenderCrew().get(), nullptr);
    }
}

// Page memory refused from the k-th request on, for every k in turn: each
// road through the render answers ilNoMemory, never success, until it can
// draw the whole picture, and then draws what an unrefused render draws.
TEST(SmartImageRender, RefusedPagesAreTheStatusOfEveryRoadThroughTheRender)
{
    ilImageRef held = mixedPages(300, 260, 4, 7);
    auto& source = *static_cast<ilSmartImage*>(held.get());
    // With the source's pages pinned, a refused request cannot be met by evicting one of them, so
    // a refusal reaches the render as a real shortage.
    const std::vector<SmartPage*> pinned = PinResidentPages(source);
    ASSERT_FALSE(pinned.empty());
    source.setMinifyFilter(1);
    source.setMagnifyFilter(1);
    source.setTransform(1.2f, 1.2f, 30, 150, 130);
    const ilTile box = source.getBounds();
    const ilTile shown(40, 60, 0, 200, 150, 1);
    // The three roads are the whole picture, the part a view shows, and the outline cut by a clip
    // box. They prepare their triangles differently and then meet in the same drawing code.
    const auto render = [&](int road, ilSmartImage* target) {
        ilPoint origin{};
        switch (road) {
        case 0:
            return source.renderTransformed(0, 0, float(box.nx), float(box.ny), target, 0, 0);
        case 1:
            return renderTransformedShown(source, 0, 0, float(box.nx), float(box.ny), target, shown);
        default:
            return source.resampleInto(target, ilTile(-50, -40, 0, 260, 230, 1), ilPoint{}, ilPoint{}, origin);
        }
    };
    // The bounds go with the pixels, since two targets could hold the same words at different
    // places.
    const auto pixelsOf = [](ilSmartImage* image) {
        const ilTile bounds = image->getBounds();
        std::vector<uint32_t> words(static_cast<size_t>(bounds.nx) * bounds.ny);
        EXPECT_EQ(image->readTile(bounds, words.data(), bounds, nullptr), 0);
        return std::make_pair(bounds, words);
    };
    for (int road = 0; road < 3; ++road) {
        SCOPED_TRACE(testing::Message() << "road " << road);
        ilImageRef referenceHolder;
        ilSmartImage* reference = emptySmartImage(referenceHolder);
        ASSERT_EQ(render(road, reference), 0);
        const auto expected = pixelsOf(reference);
        // Lets go of the reference target before the refusals begin; its unpinned pages could
        // otherwise be evicted to supply the render under test.
        referenceHolder = nullptr;
        int refusals = 0;
        // k counts the page requests that succeed before the refusals start. Raising it one at a
        // time moves the first refusal through each request of the render in turn, until there are
        // enough for the whole picture.
        for (int k = 0;; ++k) {
            // Ends the test if a render keeps failing however much memory it gets, instead of
            // looping forever.
            ASSERT_LT(k, 100000);
            ilImageRef holder;
            // A new target for each k, because a failed render may leave part of the picture
            // behind, and that could hide a hole in a later one.
            ilSmartImage* target = emptySmartImage(holder);
            SmartPageMemoryFailAfter(k, 1 << 30);
            const int status = render(road, target);
            // Refusals are switched off before anything is checked: reading the pixels may need
            // pages itself, and a failed assertion leaves the test at once, which would let the
            // refusals reach the tests after it.
            SmartPageMemoryFailAfter(0, 0);
            if (status == 0) {
                // Success is accepted only with the complete picture, so a render that lost a page
                // and still answered 0 is caught here.
                EXPECT_TRUE(pixelsOf(target) == expected) << "after " << k << " pages";
                break;
            }
            ASSERT_EQ(status, ilNoMemory) << "after " << k << " pages";
            ++refusals;
        }
        // Without at least one refusal the loop would have passed at k = 0 and shown nothing about
        // how a shortage is reported.
        EXPECT_GT(refusals, 0);
    }
    // Gives back one hold for each page that PinResidentPages pinned, while `held` still keeps the
    // source and its pages alive.
    for (SmartPage* page : pinned)
        page->Unpin();
}
