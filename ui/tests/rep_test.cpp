// Representations, colours and value arrays.

#include "ui/rep.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ui/color.h"
#include "ui/value_array.h"
#include "ui_test.h"

#include <memory>

using namespace kyUI;
using kyUITest::UiTest;

namespace {

class RepTest : public UiTest {
protected:
    ky::RefPtr<Image> image(int size) { return ky::RefPtr<Image>(Image::createImage(size, size, nullptr)); }
};

// Only slots 0 and 2 get an image. States 1 and 3 find an empty slot, so update takes slot 0
// instead. No colours were given at all, so the fallback for the colour is null too.
TEST_F(RepTest, StateZeroIsTheFallback)
{
    ky::RefPtr<GenericLayoutItemRep> rep(new GenericLayoutItemRep("button"));
    auto normal = image(2), pressed = image(3);
    rep->setStateImages(normal.get(), nullptr, pressed.get(), nullptr);
    for (int state : {1, 3}) {
        rep->setState(state);
        rep->update(nullptr);
        EXPECT_EQ(rep->image(), normal.get()) << state;
    }
    EXPECT_EQ(rep->color(), nullptr);
    rep->setState(2);
    rep->update(nullptr);
    EXPECT_EQ(rep->image(), pressed.get());
}

TEST_F(RepTest, RefreshHappensOnlyWhenDirty)
{
    ky::RefPtr<GenericLayoutItemRep> rep(new GenericLayoutItemRep("button"));
    auto normal = image(2), pressed = image(3);
    rep->setStateImages(normal.get(), nullptr, pressed.get(), nullptr);
    rep->update(nullptr);
    // Going to state 2 and back to 0 ends where it began, yet the rep stays dirty: the flag
    // records that a change happened and doesn't compare the end state.
    rep->setState(2);
    rep->setState(0);
    EXPECT_TRUE(rep->isDirty());
    // setImage changes just the current image. As the rep is still dirty, the next update
    // overwrites it with the image of state 0.
    rep->setImage(pressed.get());
    rep->update(nullptr);
    EXPECT_EQ(rep->image(), normal.get());
    rep->setImage(pressed.get());
    rep->update(nullptr);  // clean: the current image stays
    EXPECT_EQ(rep->image(), pressed.get());
}

TEST_F(RepTest, ResetKeepsStateColours)
{
    ky::RefPtr<GenericLayoutItemRep> rep(new GenericLayoutItemRep("button"));
    ky::RefPtr<Color> grey;
    makeColor(grey, 128, 128, 128, 255);
    auto normal = image(2);
    rep->setStateColors(grey.get(), nullptr, nullptr, nullptr);
    rep->setStateImages(normal.get(), nullptr, nullptr, nullptr);
    rep->update(nullptr);
    // The reset drops the current image and colour and the state images, but not the state
    // colours. It must also leave the rep dirty, since the next update brings grey back while the
    // image stays null.
    rep->reset();
    EXPECT_EQ(rep->image(), nullptr);
    EXPECT_EQ(rep->color(), nullptr);
    EXPECT_EQ(rep->stateImage(), nullptr);
    rep->update(nullptr);
    EXPECT_EQ(rep->color(), grey.get());
    EXPECT_EQ(rep->image(), nullptr);
}

TEST_F(RepTest, DisablingAndHiding)
{
    ky::RefPtr<WindowLayoutItemRep> rep(new WindowLayoutItemRep("plain"));
    rep->setState(2);
    // Enabling puts the state back to 0 whatever it was, here from 2.
    rep->setDisabled(false);
    EXPECT_EQ(rep->state(), 0);
    rep->setDisabled(true);
    EXPECT_TRUE(rep->isDisabled());
    // This update clears the dirty flag, so the checks below see only what setHidden does: hiding
    // a visible rep dirties it, while showing one that is already visible doesn't.
    rep->update(nullptr);
    rep->setHidden(false);
    EXPECT_FALSE(rep->isDirty());
    rep->setHidden(true);
    EXPECT_TRUE(rep->isDirty());
    EXPECT_FALSE(rep->isGeneric());
    ky::RefPtr<WindowNativeLayoutItemRep> native(new WindowNativeLayoutItemRep("native"));
    auto item = kyUITest::leaf("control");
    EXPECT_FALSE(item->hasNativeRep());
    item->setRep(native.get());
    EXPECT_TRUE(item->hasNativeRep());
}

TEST_F(RepTest, PaintCoreStateImagesAreWrapped)
{
    ky::RefPtr<GenericLayoutItemRep> rep(new GenericLayoutItemRep("icon"));
    // Three by three pixels, one plane, four interleaved byte channels.
    ilImageRef picture(new ilMBMemoryImg(ilSize(3, 3, 1, 4), ilUInt8, ilInterleaved));
    rep->setStateImages(picture.get(), nullptr, nullptr, nullptr);
    rep->setFillMode(GenericLayoutItemRep::Stretched);
    ASSERT_NE(rep->stateImage(), nullptr);
    // The wrapper must refer to the very same picture, not to a copy of its pixels.
    EXPECT_EQ(rep->stateImage()->image(), picture.get());
    EXPECT_TRUE(rep->isStretched());
}

TEST(Color, PixelBytesAreAlphaRedGreenBlue)
{
    ky::RefPtr<Color> color;
    makeColor(color, 200, 240, 250, 255);
    // Alpha sits in the top byte, so these components pack to 0xFFC8F0FA.
    const uint32_t pixel = color->toPixel();
    EXPECT_EQ(pixel >> 24, 255u);
    EXPECT_EQ((pixel >> 16) & 0xff, 200u);
    EXPECT_EQ((pixel >> 8) & 0xff, 240u);
    EXPECT_EQ(pixel & 0xff, 250u);
    int c[4];
    color->getComponents(c);
    EXPECT_EQ(c[3], 255);
}

TEST(ValueArray, WritesRoundAndClonesAreReadOnly)
{
    const int values[4] = {1, 2, 3, 4};
    IntValueArray array(values, 4);
    // The write rounds before storing: 2.5 + 0.5 is cut to 3.
    array.setDouble(0, 2.5);
    int out[4];
    array.getInts(out, 1.0);
    EXPECT_EQ(out[0], 3);
    // The read rounds as well: 3 * 0.5 + 0.5 = 2.
    array.getInts(out, 0.5);
    EXPECT_EQ(out[0], 2);
    // clone returns a raw pointer that the caller has to delete.
    std::unique_ptr<IValueArray> copy(array.clone());
    copy->getInts(out, 1.0);
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>({3, 2, 3, 4}));
    // The clone inherits the empty setInt, so element 1 stays 2.
    copy->setInt(1, 9);
    copy->getInts(out, 1.0);
    EXPECT_EQ(out[1], 2);
    double d[4];
    array.getDoubles(d, 0.5);
    EXPECT_EQ(d[3], 2.0);
}

}  // namespace
