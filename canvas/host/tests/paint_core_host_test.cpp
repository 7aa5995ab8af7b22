// The application's host callbacks: the answers the paint core relies on,
// the views it creates through them, the swap-file names and the warp
// renderer's matching points.
#include "canvas/host/paint_core_host.h"

#include "canvas/view/layer_stack_view.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "windows/records/viewer_parms.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace {

TEST(PaintCoreHost, InstallingPutsTheApplicationsHostInPlaceOnce)
{
    installPaintCoreHostCallbacks();
    // The address is kept so that the second installation can be shown to leave the very same
    // object in place, not an equal new one.
    PaintCoreHostCallbacks* first = &PaintCoreHostCallbacks::current();
    EXPECT_NE(dynamic_cast<ZnPaintCoreHost*>(first), nullptr);
    installPaintCoreHostCallbacks();
    EXPECT_EQ(&PaintCoreHostCallbacks::current(), first);
}

TEST(PaintCoreHost, AnswersWithoutAnImageOrScreen)
{
    ZnPaintCoreHost host;
    // -1 has all 32 bits set, so read as unsigned it is 0xFFFFFFFF, with each of its four bytes at
    // 255.
    EXPECT_EQ(uint32_t(host.backgroundColor()), 0xFFFFFFFFu);
    int width = 0, height = 0;
    host.viewImageSize(nullptr, &width, &height);
    EXPECT_EQ(width, 2024);
    EXPECT_EQ(height, 2024);
    ilMBMemoryImg image(ilSize(30, 20, 1, 4), ilUInt8, ilInterleaved);
    host.viewImageSize(&image, &width, &height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    // Equal addresses show that the host hands out the image's own pixels and not a copy.
    EXPECT_EQ(host.viewImagePixels(&image), image.getBuffer());
    // The real size depends on the machine, so only a positive one is asked for; the fallback of
    // 1920 x 1280 passes too.
    host.screenSize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // ZnPaintCoreHost does not override this query, so the base class's answer is tested.
    EXPECT_TRUE(host.viewQuery20(nullptr));
    EXPECT_TRUE(host.reportMessage(-1, -1, 16, nullptr, u"You cannot undo any more actions.\n"));
}

TEST(PaintCoreHost, SwapFileNamesAreFreshFilesUnderTheTemporaryFolderStartingSID)
{
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    char* first = ZnPaintCoreHost::tempFileName();
    char* second = ZnPaintCoreHost::tempFileName();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(std::string(first).rfind(folder + "/SID", 0), 0u) << first;
    EXPECT_NE(std::string(first), std::string(second));
    // The file exists the moment it is named, so nobody else can take it.
    struct stat info {};
    EXPECT_EQ(stat(first, &info), 0);
    EXPECT_EQ(info.st_size, 0);
    // 0077 masks the group and other permissions. mkstemp makes files with mode 0600, and 0600 &
    // 0077 is 0.
    EXPECT_EQ(info.st_mode & 0077, 0u);
    // The files are removed before their names are freed, since unlink still needs the names.
    unlink(first);
    unlink(second);
    std::free(first);
    std::free(second);
}

TEST(PaintCoreHost, WarpShapesGetNoMatchingPointsSoTheRendererSkipsThem)
{
    ZnPaintCoreHost host;
    float dummy[2] = {1.0f, 2.0f};
    // The pointers start non-null and the count at 77, so a call that wrote nothing would fail the
    // checks below.
    float* a = dummy;
    float* b = dummy;
    int count = 77;
    host.matchStrokePaths(nullptr, nullptr, &a, &b, &count);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(count, 0);
    int points = 5;
    EXPECT_EQ(host.splinePoints(nullptr, &points), nullptr);
    EXPECT_EQ(points, 0);
}

class HostViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host must be in place before the paint core starts, because the core creates its
        // views through it.
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        image = new ilMBMemoryImg(ilSize(40, 30, 1, 4), ilUInt8, ilInterleaved);
        // This reference keeps the image alive for the whole test; releaseImage in TearDown is its
        // counterpart.
        image->ref();
        parms.viewImage = image;
        parms.height = 30;
    }
    void TearDown() override { parms.releaseImage(); }

    ilImage* image = nullptr;
    ViewerParms parms;
};

TEST_F(HostViews, ANewStackGetsALayerStackViewWithItsOwnCopyOfTheParameters)
{
    auto& manager = paintcore::PaintManager::Instance();
    const int stack = manager.CreateLayerStack(&parms);
    ASSERT_GE(stack, 0);
    auto* view = static_cast<ZnLayerStackView*>(manager.GetStackView(stack));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->stackIndex(), stack);
    EXPECT_EQ(view->viewImage(), image);
    // The addresses differ, so the view does not depend on the caller's record staying alive, and
    // the manager hands out the view's record, not the fixture's.
    EXPECT_NE(&view->viewerParms(), &parms);
    EXPECT_EQ(manager.GetStackViewerParms(stack), &view->viewerParms());
    // One reference comes from SetUp, so a count of 2 needs at least one more holder.
    EXPECT_GE(image->getRefCount(), 2) << "the view holds its own reference";
    EXPECT_EQ(PaintCoreHostCallbacks::current().viewImage(view), image);
    EXPECT_TRUE(PaintCoreHostCallbacks::current().isCurrentStackView(stack));
    EXPECT_FALSE(PaintCoreHostCallbacks::current().isCurrentStackView(stack + 1));
    // The manager is shared by the whole process, so the stack is removed here and not left for
    // later tests.
    manager.DeleteLayerStack(stack);
}

}  // namespace
