// The overlay list of a layer-stack view: z order, what each change
// invalidates, faded copies and the item queries.
#include "canvas/view/lsv_base.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Writes down every box the base asks to invalidate.
class RecordingView : public ZnLSVBase {
public:
    struct Invalidation {
        ilTile box;
        bool paintNow;
    };
    // Only notes the request and never calls the base, so nothing is painted and the tests read
    // the boxes back in call order.
    void invalidateBox(const ilTile& box, bool paintNow) override { record.push_back({box, paintNow}); }
    std::vector<Invalidation> record;

protected:
    // A fixed size, 100 by 80, that differs from every image used here, so a whole-view box can't
    // be mistaken for an item's.
    ilTile viewImageBounds() const override { return ilTile(0, 0, 0, 100, 80, 1); }
};

// Four interleaved 8-bit channels make a pixel exactly one 32-bit word, which lets the buffer be
// filled with w * h words. The lowest byte is red, so 0xFF0000FF is opaque red.
ilImageRef solidImage(int w, int h, std::uint32_t word)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image.get())->getBuffer());
    for (int i = 0; i < w * h; ++i)
        words[i] = word;
    return image;
}

// The cast is unchecked: the image must really be an ilMBMemoryImg holding at least one four-byte
// pixel.
std::uint32_t firstWord(ilImage* image)
{
    return *static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer());
}

TEST(OverlayList, ZOrderStartsAtTheSmallestIntAndNewItemsGoOnTop)
{
    RecordingView view;
    ilImageRef a = solidImage(4, 4, 0xFF0000FF), b = solidImage(4, 4, 0xFF00FF00), c = solidImage(4, 4, 0);
    ZnOverlayItem* first = view.addOverlayImage(a.get(), 0, 0, false, 1.0f, false);
    ZnOverlayItem* second = view.addOverlayImage(b.get(), 0, 0, false, 1.0f, false);
    EXPECT_EQ(first->z, INT_MIN);
    EXPECT_EQ(second->z, INT_MIN + 1);
    // The result tells whether z changed, so asking for 10 a second time gives false.
    EXPECT_TRUE(view.setOverlayItemZ(first, 10, false));
    EXPECT_FALSE(view.setOverlayItemZ(first, 10, false));
    // A new item goes one above the largest z in the list, here 10 + 1, not one above the item
    // added last, which is still at INT_MIN + 1.
    EXPECT_EQ(view.addOverlayImage(c.get(), 0, 0, false, 1.0f, false)->z, 11);
    // Index 0 is the lowest z.
    ilImage* drawn = nullptr;
    int x, y, z;
    float opacity;
    ilTile bounds;
    ASSERT_TRUE(view.overlayAt(0, &drawn, &x, &y, &bounds, &opacity, &z));
    // The list follows z, not the order of adding: b at INT_MIN + 1 now comes before a at 10.
    EXPECT_EQ(drawn, b.get());
    ASSERT_TRUE(view.overlayAt(2, &drawn, &x, &y, &bounds, &opacity, &z));
    EXPECT_EQ(z, 11);
    // Three items give the indices 0 to 2; the first index past the end is refused.
    EXPECT_FALSE(view.overlayAt(3, &drawn, &x, &y, &bounds, &opacity, &z));
    EXPECT_EQ(view.addOverlayImage(nullptr, 0, 0, false, 1.0f, false), nullptr);
}

// The Rondel sits at the largest z; an overlay added after it stays in the
// pass above the picture, drawn after the items it ties with.
TEST(OverlayList, AnItemAddedAboveTheLargestZStaysOnTop)
{
    RecordingView view;
    ilImageRef top = solidImage(4, 4, 0xFF0000FF), later = solidImage(4, 4, 0xFF00FF00);
    ZnOverlayItem* rondel = view.addOverlayImage(top.get(), 0, 0, false, 1.0f, false);
    ASSERT_TRUE(view.setOverlayItemZ(rondel, INT_MAX, false));
    // One above INT_MAX would overflow an int, so the new item shares the largest z, and index 1
    // below shows that a tie keeps the order of adding.
    EXPECT_EQ(view.addOverlayImage(later.get(), 0, 0, false, 1.0f, false)->z, INT_MAX);
    ilImage* drawn = nullptr;
    int x, y, z;
    float opacity;
    ilTile bounds;
    ASSERT_TRUE(view.overlayAt(1, &drawn, &x, &y, &bounds, &opacity, &z));
    EXPECT_EQ(drawn, later.get());
}

TEST(OverlayList, AddingAndRemovingInvalidateTheItemsBoundsOnlyWhenAsked)
{
    RecordingView view;
    ilImageRef image = solidImage(8, 6, 0xFFFFFFFF);
    view.addOverlayImage(image.get(), 5, 7, true, 1.0f, true);
    ASSERT_EQ(view.record.size(), 1u);
    EXPECT_EQ(view.record[0].box, ilTile(5, 7, 0, 8, 6, 1));
    EXPECT_TRUE(view.record[0].paintNow);
    EXPECT_TRUE(view.hasOverlayImage(image.get()));
    // The removal succeeds but leaves the record at its one entry from the add.
    EXPECT_TRUE(view.removeOverlayImage(image.get(), false, false));
    EXPECT_EQ(view.record.size(), 1u);
    // The image has already left the list, so nothing is found and the call gives false.
    EXPECT_FALSE(view.removeOverlayImage(image.get(), false, true));
    EXPECT_FALSE(view.hasOverlayImage(nullptr));
}

TEST(OverlayList, AMoveInvalidatesBothPlacesGrownByTwoUnlessNothingMoved)
{
    paintcore::PaintManager::Instance().Startup();
    RecordingView view;
    ilImageRef image = solidImage(10, 10, 0xFFFFFFFF);
    view.addOverlayImage(image.get(), 0, 0, false, 1.0f, false);
    // The same place without an immediate paint counts as no move: false is returned and nothing
    // is recorded.
    EXPECT_FALSE(view.moveOverlayImage(image.get(), 0, 0, false));
    EXPECT_TRUE(view.record.empty());
    // With the last argument true, the same box is invalidated even though the position is
    // unchanged. Two pixels on each side turn 10 by 10 at 0, 0 into 14 by 14 at -2, -2.
    EXPECT_TRUE(view.moveOverlayImage(image.get(), 0, 0, true));
    ASSERT_EQ(view.record.size(), 1u);
    EXPECT_EQ(view.record[0].box, ilTile(-2, -2, 0, 14, 14, 1));
    EXPECT_TRUE(view.record[0].paintNow);
    EXPECT_TRUE(view.moveOverlayImage(image.get(), 20, 5, false));
    // One box covers both places: 0, 0 to 10, 10 and 20, 5 to 30, 15 join to 30 by 15, and two
    // more pixels on each side give 34 by 19.
    EXPECT_EQ(view.record[1].box, ilTile(-2, -2, 0, 34, 19, 1));
    EXPECT_FALSE(view.record[1].paintNow);
}

TEST(OverlayList, OpacityFadesThroughACopyBetweenTheTwoLimits)
{
    RecordingView view;
    ilImageRef image = solidImage(2, 2, 0xFFC86432);
    ZnOverlayItem* item = view.addOverlayImage(image.get(), 0, 0, false, 1.0f, false);
    EXPECT_FALSE(view.setOverlayItemOpacity(item, 1.0f, false));
    ASSERT_TRUE(view.setOverlayItemOpacity(item, 0.5f, false));
    ASSERT_TRUE(item->faded);
    // 0.5 gives the alpha byte 142: every channel scaled by 142 / 255.
    const std::uint32_t faded = firstWord(item->faded.get());
    const std::uint32_t source = 0xFFC86432;
    // Alpha is scaled along with the colours, as premultiplied pixels need: the bytes 0x32, 0x64,
    // 0xC8 and 0xFF become about 28, 56, 111 and 142. The tolerance of one allows for rounding.
    for (int shift = 0; shift < 32; shift += 8) {
        const int expected = int(((source >> shift) & 0xFF) * 142 / 255.0 + 0.5);
        EXPECT_NEAR(int((faded >> shift) & 0xFF), expected, 1) << shift;
    }
    ilImage* drawn = nullptr;
    int x, y, z;
    float opacity;
    ilTile bounds;
    view.overlayAt(0, &drawn, &x, &y, &bounds, &opacity, &z);
    EXPECT_EQ(drawn, item->faded.get());
    // The fade is already in the copy's pixels, so full opacity is reported; reporting 0.5 here
    // would fade the item twice.
    EXPECT_EQ(opacity, 1.0f);
    // 0.1 drops the copy made for 0.5. The item then has none, so the pass with 1.0 shows that
    // full opacity doesn't make a new one.
    for (float hidden : {0.1f, 1.0f}) {
        view.setOverlayItemOpacity(item, hidden, true);
        EXPECT_FALSE(item->faded) << hidden;
    }
}

TEST(OverlayList, AReplacedImageLosesItsFadedCopyAndIsFadedAtDrawTime)
{
    RecordingView view;
    ilImageRef image = solidImage(4, 4, 0xFFFFFFFF), other = solidImage(6, 2, 0xFF000000);
    ZnOverlayItem* item = view.addOverlayImage(image.get(), 0, 0, false, 1.0f, false);
    view.setOverlayItemOpacity(item, 0.5f, false);
    // Empties the record so that the last entry checked below can only come from the replacement.
    view.record.clear();
    EXPECT_FALSE(view.replaceOverlayImage(image.get(), nullptr, false));
    EXPECT_TRUE(view.replaceOverlayImage(image.get(), other.get(), false));
    EXPECT_FALSE(item->faded);
    // The box covers the old 4 by 4 image and the new 6 by 2 one, so what the old image leaves
    // uncovered is redrawn too.
    EXPECT_EQ(view.record.back().box, ilTile(0, 0, 0, 6, 4, 1));
    ilImage* drawn = nullptr;
    int x, y, z;
    float opacity;
    ilTile bounds;
    view.overlayAt(0, &drawn, &x, &y, &bounds, &opacity, &z);
    EXPECT_EQ(drawn, other.get());
    // Without a copy the plain image is handed out with the item's own opacity, and whoever draws
    // it has to apply the fade.
    EXPECT_EQ(opacity, 0.5f);
}

TEST(OverlayList, ExplicitBoundsReplaceTheImagesOwn)
{
    RecordingView view;
    ilImageRef image = solidImage(4, 4, 0xFFFFFFFF);
    ZnOverlayItem* item = view.addOverlayImage(image.get(), 3, 3, false, 1.0f, false);
    // The image alone would give 4 by 4 at 3, 3; the box set here is used as it stands and need
    // not match the image's size or position.
    view.setOverlayItemBounds(item, ilTile(0, 0, 0, 50, 40, 1), false);
    EXPECT_EQ(item->bounds(), ilTile(0, 0, 0, 50, 40, 1));
    EXPECT_EQ(view.record.back().box, ilTile(0, 0, 0, 50, 40, 1));
}

TEST(OverlayList, TheDebugDisplayInvalidatesTheWholeViewWhenItChanges)
{
    RecordingView view;
    // The display starts switched off, so this call changes nothing and records nothing.
    view.setDebugDisplay(false);
    EXPECT_TRUE(view.record.empty());
    view.setDebugDisplay(true);
    ASSERT_EQ(view.record.size(), 1u);
    EXPECT_EQ(view.record[0].box, ilTile(0, 0, 0, 100, 80, 1));
}

TEST(OverlayList, TheFrameRateLabelSitsTopRightAndIsRenderedOnlyForANewValue)
{
    RecordingView view;
    const ilTile box(0, 0, 0, 300, 200, 1);
    ilImageRef below = solidImage(4, 4, 0xFF0000FF);
    view.addOverlayImage(below.get(), 0, 0, false, 1.0f, false);
    view.showFPS(true, 42, box);
    ASSERT_TRUE(view.showsFPS());
    ilImage* label = view.fpsLabel();
    // The label is an ordinary entry in the overlay list, so it counts here and takes the next z
    // above the item before it.
    ASSERT_EQ(view.overlayCount(), 2);
    ilImage* drawn = nullptr;
    int x = 0, y = 0, z = 0, labelZ = 0;
    float opacity = 0;
    ilTile bounds;
    view.overlayAt(1, &drawn, &x, &y, &bounds, &opacity, &labelZ);
    EXPECT_EQ(drawn, label);
    EXPECT_EQ(x, 300 - label->getXsize());
    // Rows count up from the bottom, so the top edge of the box is at 200 and the label hangs down
    // from it by its own height.
    EXPECT_EQ(y, 200 - label->getYsize());
    EXPECT_EQ(opacity, 1.0f);
    EXPECT_TRUE(view.record.empty()) << "the label refreshes nothing itself";

    // A later item lies above; the same value leaves the label where it is,
    // a new one renders it again on top, in the same image.
    ilImageRef above = solidImage(4, 4, 0xFF00FF00);
    view.addOverlayImage(above.get(), 0, 0, false, 1.0f, false);
    view.showFPS(true, 42, box);
    view.overlayAt(1, &drawn, &x, &y, &bounds, &opacity, &z);
    EXPECT_EQ(drawn, label);
    EXPECT_EQ(z, labelZ);
    // The new value lifts the label from index 1 to index 2, past the item added after it, while
    // the image pointer stays the same.
    view.showFPS(true, 7, box);
    view.overlayAt(2, &drawn, &x, &y, &bounds, &opacity, &z);
    EXPECT_EQ(drawn, label);
    EXPECT_GT(z, labelZ);

    view.showFPS(false, 0, box);
    EXPECT_FALSE(view.showsFPS());
    // Hiding takes the label out of the list and leaves the two plain items.
    EXPECT_EQ(view.overlayCount(), 2);
}

}  // namespace
