#include "windows/records/pen_event.h"
#include "windows/records/viewer_parms.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/shell/win_dib.h"

#include <gtest/gtest.h>

namespace {

TEST(PenEvent, ADefaultSampleHasScaleOneAndScaledPositionsZero)
{
    ZnPenEvent event;
    EXPECT_EQ(event.scale(), 1.0f);
    EXPECT_EQ(event.scaledX(), 0.0f);
    EXPECT_EQ(event.scaledY(), 0.0f);
    EXPECT_EQ(event.pressure(), 0.0f);
    EXPECT_EQ(event.source(), 0);
}

TEST(PenEvent, ScaledAccessorsApplyTheSampleScale)
{
    ZnPenEvent event(3, 4, 0.5f, 2, ZnPenEvent::kPen, 2.0f);
    EXPECT_EQ(event.x(), 3.0f);
    EXPECT_EQ(event.scaledX(), 6.0f);
    EXPECT_EQ(event.scaledY(), 8.0f);
    ZnPenEvent copy = event;
    EXPECT_EQ(copy.modifiers(), 2);
    EXPECT_EQ(copy.pressure(), 0.5f);
}

TEST(ViewerParms, PaintBoxTurnsAWindowRectangleIntoABoxWithYUp)
{
    ViewerParms parms;
    parms.height = 100;
    EXPECT_EQ(parms.paintBox(0, 0, 10, 10), ilTile(0, 90, 0, 10, 10, 1));
    EXPECT_EQ(parms.paintBox(5, 20, 25, 60), ilTile(5, 40, 0, 20, 40, 1));
}

TEST(ViewerParms, SizeComesFromTheDibOrIsZero)
{
    ViewerParms parms;
    int width = -1, height = -1;
    parms.getSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    void* bits = nullptr;
    kyWinDIB dib(32, 7, 5, &bits);
    parms.dib = &dib;
    parms.getSize(width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
}

TEST(ViewerParms, ReleaseImageDropsTheHeldReferenceAndAnswersTheField)
{
    ViewerParms parms;
    EXPECT_EQ(parms.releaseImage(), &parms.viewImage);
    EXPECT_EQ(parms.viewImage, nullptr);

    auto* image = new ilMBMemoryImg(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved);
    image->ref();
    image->ref();
    parms.viewImage = image;
    EXPECT_EQ(parms.releaseImage(), &parms.viewImage);
    EXPECT_EQ(parms.viewImage, nullptr);
    EXPECT_EQ(image->getRefCount(), 1);
    image->unref();
}

}  // namespace
