// The compositor: which base picture it uses and what size it makes, the
// overlays blended centred in list order, and recomposing only when
// something changed.
#include "marking_menus/rondel/rondel_compositor.h"

#include "marking_menus/rondel/rondel_overlay.h"
#include "marking_menus/rondel/tests/rondel_pictures.h"

#include <gtest/gtest.h>

namespace {

// The lowest byte is red and the highest alpha, so 0xFF0000FF is opaque red and 0xFFFF0000 opaque
// blue.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000, kGrey = 0xFF808080;

// One picture for every state.
struct Solid : ZnMMRondelOverlay {
    // The base class gets no pictures; the loop then lets every entry of stateImages share one
    // picture, so changing between shown states cannot alter the pixels.
    Solid(int x, int y, int w, int h, uint32_t pixel) : ZnMMRondelOverlay(x, y, nullptr, nullptr, nullptr, nullptr)
    {
        ilImageRef picture(solidPicture(w, h, pixel));
        for (auto& image : stateImages)
            image = picture;
    }
};

// The lowest byte, 1 to 4, tells which base was used. The two nub pictures differ in size as well,
// so a size taken from the wrong one shows up.
struct Bases {
    ilImageRef full{solidPicture(20, 10, 0xFF000001)}, fullMirrored{solidPicture(20, 10, 0xFF000002)};
    ilImageRef nub{solidPicture(6, 4, 0xFF000003)}, nubMirrored{solidPicture(8, 5, 0xFF000004)};
};

TEST(RondelCompositor, TheBaseInUseAndThePictureSize)
{
    // Declared before the compositor and so destroyed after it: the raw pointers handed over here
    // stay valid for the compositor's whole life.
    Bases bases;
    ZnRondelCompositor compositor(bases.full.get(), bases.fullMirrored.get(), bases.nub.get(), bases.nubMirrored.get());
    struct Step {
        void (*change)(ZnRondelCompositor&);
        uint32_t base;
        int w, h;
    };
    // The steps build on each other: the nub step still has the mirroring of the step before it,
    // hence base 4, and the last one returns to the first state.
    const Step steps[] = {
        {[](ZnRondelCompositor&) {}, 0xFF000001, 20, 10},
        {[](ZnRondelCompositor& c) { c.setMirrored(true); }, 0xFF000002, 20, 10},
        {[](ZnRondelCompositor& c) { c.setNub(); }, 0xFF000004, 8, 5},
        {[](ZnRondelCompositor& c) { c.setMirrored(false); }, 0xFF000003, 6, 4},
        {[](ZnRondelCompositor& c) { c.setFull(); }, 0xFF000001, 20, 10},
    };
    for (const Step& step : steps) {
        step.change(compositor);
        ilImage* picture = compositor.image();
        EXPECT_EQ(picture->getWidth(), step.w);
        EXPECT_EQ(picture->getHeight(), step.h);
        // (1, 1) lies inside even the smallest base, 6 x 4, and with no overlays the base's pixel
        // comes through unchanged.
        EXPECT_EQ(pixelAt(picture, 1, 1), step.base);
    }
}

TEST(RondelCompositor, RecomposesOnlyAfterAChange)
{
    Bases bases;
    ZnRondelCompositor compositor(bases.full.get(), bases.fullMirrored.get(), bases.nub.get(), bases.nubMirrored.get());
    EXPECT_TRUE(compositor.isDirty());
    compositor.image();
    compositor.image();
    EXPECT_EQ(compositor.compositions(), 1);
    // These set what is already set, and the two calls below name an overlay that is not in the
    // list; none of the four may cost a composition.
    compositor.setFull();
    compositor.setMirrored(false);
    Solid never(0, 0, 2, 2, kRed);
    EXPECT_FALSE(compositor.removeOverlay(&never));
    EXPECT_FALSE(compositor.replaceOverlay(&never, &never));
    EXPECT_FALSE(compositor.isDirty());
    // A real change, followed by the second composition; the repeated setNub finds nothing to do.
    compositor.setNub();
    compositor.image();
    compositor.setNub();
    EXPECT_FALSE(compositor.isDirty());
    // An overlay's setters reach its compositor, the same value included.
    compositor.setFull();
    EXPECT_EQ(compositor.addOverlay(&never), 1);
    EXPECT_EQ(never.owner, &compositor);
    compositor.image();
    never.setValue(never.getValue());
    EXPECT_TRUE(compositor.isDirty());
    compositor.image();
    never.setPosition(3, 3);
    EXPECT_TRUE(compositor.isDirty());
    compositor.image();
    // The five are the first picture, the nub, the full one with the overlay added (two changes,
    // one composition), the value and the position.
    EXPECT_EQ(compositor.compositions(), 5);
}

TEST(RondelCompositor, OverlaysAreCentredAndDrawnInListOrder)
{
    Bases bases;
    ZnRondelCompositor compositor(bases.full.get(), bases.fullMirrored.get(), bases.nub.get(), bases.nubMirrored.get());
    // A 4 x 2 picture at (10, 5) covers x 8..11 and y 4..5; a 3 x 3 one at
    // (10, 5) covers x 9..11 and y 4..6.
    Solid a(10, 5, 4, 2, kRed), b(10, 5, 3, 3, kGreen), c(18, 8, 2, 2, kGrey), d(10, 5, 1, 1, kBlue);
    // B lies over A at x 9..11, y 4..5, so those pixels show which was drawn last. C covers x
    // 17..18, y 7..8, away from both.
    compositor.addOverlay(&a);
    compositor.addOverlay(&b);
    compositor.addOverlay(&c);
    ilImage* picture = compositor.image();
    EXPECT_EQ(pixelAt(picture, 8, 4), kRed);
    // One pixel left of A, and below at x 12 one pixel right of A and B: the base shows, which
    // pins the edges of the centred pictures.
    EXPECT_EQ(pixelAt(picture, 7, 4), 0xFF000001u);
    EXPECT_EQ(pixelAt(picture, 9, 4), kGreen);
    EXPECT_EQ(pixelAt(picture, 11, 6), kGreen);
    EXPECT_EQ(pixelAt(picture, 12, 5), 0xFF000001u);
    EXPECT_EQ(pixelAt(picture, 17, 7), kGrey);
    // B replaced by D keeps its place: A, D, C.
    EXPECT_TRUE(compositor.replaceOverlay(&b, &d));
    // With B gone, A shows again at (9, 4); D covers the single pixel (10, 5).
    picture = compositor.image();
    EXPECT_EQ(pixelAt(picture, 9, 4), kRed);
    EXPECT_EQ(pixelAt(picture, 10, 5), kBlue);
    EXPECT_EQ(compositor.overlayAt(1), &d);
    // A hidden overlay adds nothing; a removed one keeps its owner.
    a.setState(kRondelHidden);
    EXPECT_TRUE(compositor.removeOverlay(&c));
    picture = compositor.image();
    EXPECT_EQ(pixelAt(picture, 8, 4), 0xFF000001u);
    EXPECT_EQ(pixelAt(picture, 17, 7), 0xFF000001u);
    EXPECT_EQ(c.owner, &compositor);
}

}  // namespace
