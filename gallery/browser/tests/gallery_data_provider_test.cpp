/*
 * Checks the gallery's data layer, from the size arithmetic up to the loader thread. Most cases
 * feed changes straight into a provider through the static onServiceChange, with the provider
 * itself as the last argument, and then compare its names, pending list and thumbnails with what a
 * RecordingObserver heard. Pending names stay queued until start is called, which lets the cache
 * rules be checked without a second thread. The loading cases write a picture into a scratch
 * folder first and call stop before they end.
 */
#include "gallery/browser/cloud_gallery_data_provider.h"
#include "gallery/browser/fit_image_to_box.h"
#include "gallery/browser/gallery_change_queue.h"
#include "gallery/browser/gallery_order_dates.h"
#include "gallery/browser/tests/folder_cloud_service.h"
#include "gallery/browser/tests/gallery_test_support.h"

#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

using kyString::IString;

IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

ZnGalleryItemInfo dated(const std::string& name, int year)
{
    ZnGalleryItemInfo info;
    info.name = wide(name);
    info.orderDate = kyDate(year, 6, 1);
    return info;
}

// A provider whose works never need a drive; loads can be held open.
class LocalProvider : public ZnGalleryDataProvider {
public:
    int checkName(const IString&) override { return 0; }
    // A name is its own path here, so a test can use the full path of a scratch file as the work's
    // name.
    IString pathForName(const IString& name) override { return name; }
    bool deleteFile(const IString&) override { return false; }
    ilImageRef loadImage(const IString& name) override
    {
        // The loading thread reports through entered and then spins until released is set, so a
        // test can act while a load is certainly under way. A test that sets holdLoads must also
        // set released, or the load never returns.
        if (holdLoads) {
            entered = true;
            while (!released)
                std::this_thread::yield();
        }
        return ZnGalleryDataProvider::loadImage(name);
    }
    using ZnGalleryDataProvider::stopRequested;
    // Atomic because the test's thread and the loading thread share them without a lock.
    std::atomic<bool> holdLoads{false}, entered{false}, released{false};
};

TEST(FitImageToBox, KeepsTheAspectAndRoundsTheShorterSide)
{
    // The longer side becomes 256 and the other follows by rounding: 2000x100 gives 100 * 256 /
    // 2000 = 12.8, so 13. For 70000x1 the same sum is nearly 0, and the side is held at 1.
    struct Case {
        int w, h, fw, fh;
    } cases[] = {{300, 300, 256, 256}, {2000, 100, 256, 13}, {100, 2000, 13, 256},
                 {70000, 1, 256, 1},   {256, 100, 256, 100}, {1, 70000, 1, 256}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        fittedSize(c.w, c.h, 256, w, h);
        EXPECT_EQ(c.fw, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.fh, h) << c.w << "x" << c.h;
    }
}

TEST(FitImageToBox, AnImageOfTheFittedSizeIsAnsweredItselfAndOthersAreScaled)
{
    // The longer side is already 256, so the very same object must come back; the pointers are
    // compared, not the pixels.
    ilImageRef fits = testPicture(256, 40);
    EXPECT_EQ(fits.get(), fitImageToBox(fits.get(), 256).get());

    // 512 to 128 is a factor of 4, which takes the height from 64 to 16.
    ilImageRef flat = testPicture(512, 64, 7);
    ilImageRef fitted = fitImageToBox(flat.get(), 128);
    ASSERT_TRUE(fitted);
    EXPECT_NE(flat.get(), fitted.get());
    EXPECT_EQ(128, fitted->getWidth());
    EXPECT_EQ(16, fitted->getHeight());
    EXPECT_EQ(4, fitted->getCsize());
    // Alpha sits in the top byte, so this checks that scaling leaves the corner pixel opaque.
    EXPECT_EQ(0xFFu, firstPixel(fitted.get()) >> 24);

    ilImageRef line = fitImageToBox(testPicture(70000, 1).get(), 256);
    EXPECT_EQ(256, line->getWidth());
    EXPECT_EQ(1, line->getHeight());
}

TEST(GalleryChangeQueue, KeepsEveryNoticeInOrderAndEmptiesWhenTaken)
{
    ZnGalleryChangeQueue queue;
    // Equal notices are not merged: both for "a" must come out, ahead of "b".
    queue.append(u"a", 0);
    queue.append(u"a", 0);
    queue.append(u"b", 7);
    const auto taken = queue.takeAll();
    ASSERT_EQ(3u, taken.size());
    EXPECT_EQ(IString(u"a"), taken[1].first);
    EXPECT_EQ(7, taken[2].second);
    EXPECT_TRUE(queue.empty());
}

class ProviderNotices : public ::testing::Test {
protected:
    void SetUp() override { provider.addObserver(&observer); }
    // The tests use kind 0 for an added work, 1 for a changed one and 2 for a removed one. The
    // call runs on the test's own thread, so the cache can be examined as soon as it returns.
    void change(const std::string& name, int kind, int year = 2020)
    {
        ZnGalleryDataProvider::onServiceChange(wide(name), dated(name, year), kind, &provider);
    }
    // Outlives the provider, whose loader may still call it.
    RecordingObserver observer;
    // Members are destroyed in reverse order of declaration, so this must stay below the observer.
    LocalProvider provider;
};

TEST_F(ProviderNotices, EachKindChangesTheCacheAndTellsObserversAsItShould)
{
    change("gone", 2);
    EXPECT_TRUE(observer.notices().empty()) << "removal of an uncached work";

    // Adding a name twice gives two notices and two pending entries but one cached work.
    change("a", 0);
    change("a", 0);
    EXPECT_EQ((std::vector<RecordingObserver::Notice>{{"a", 0}, {"a", 0}}), observer.notices());
    EXPECT_EQ(1u, provider.sortedNames().size());
    EXPECT_EQ(2u, provider.pendingNames().size());

    // Both changes are queued, the one for an uncached name too, which takes pending from 2 to 4.
    change("unknown", 1);
    change("a", 1);
    EXPECT_EQ(2u, observer.notices().size()) << "a change is told once its thumbnail is loaded";
    EXPECT_EQ(4u, provider.pendingNames().size());

    // A kind beyond 0 to 2 reaches the observers unchanged.
    change("a", 9);
    EXPECT_EQ(RecordingObserver::Notice("a", 9), observer.notices().back());

    change("a", 2);
    EXPECT_EQ(RecordingObserver::Notice("a", 2), observer.notices().back());
    EXPECT_TRUE(provider.sortedNames().empty());
    EXPECT_FALSE(galleryOrderDates::has(u"a"));
    ZnGalleryThumbnail entry;
    EXPECT_FALSE(provider.thumbnailFor(u"a", entry));
}

TEST_F(ProviderNotices, NamesAreSortedNewestFirstAndUndatedLast)
{
    // Without dates the names decide: added as c, a, b, they are listed as a, b, c.
    LocalProvider undated;
    for (const char* name : {"c", "a", "b"})
        ZnGalleryDataProvider::onServiceChange(wide(name), ZnGalleryItemInfo::empty(), 0, &undated);
    EXPECT_EQ((std::vector<IString>{u"a", u"b", u"c"}), undated.sortedNames());

    change("old", 0, 2001);
    change("new", 0, 2024);
    change("mid", 0, 2010);
    EXPECT_EQ((std::vector<IString>{u"new", u"mid", u"old"}), provider.sortedNames());
    // A change carries a new date and moves the work: 2030 puts "old" ahead of "new" at 2024.
    change("old", 1, 2030);
    EXPECT_EQ(IString(u"old"), provider.sortedNames().front());
}

TEST_F(ProviderNotices, ClearingTheCacheForgetsOnlyItsOwnDates)
{
    // Both providers record their dates in the same place, so clearing one has to pick out its own
    // names.
    LocalProvider other;
    ZnGalleryDataProvider::onServiceChange(u"theirs", dated("theirs", 2020), 0, &other);
    change("ours", 0);
    provider.clearCache();
    EXPECT_TRUE(provider.sortedNames().empty());
    EXPECT_FALSE(galleryOrderDates::has(u"ours"));
    EXPECT_TRUE(galleryOrderDates::has(u"theirs"));
}

TEST_F(ProviderNotices, StopDuringALoadDropsItAndEmptiesPending)
{
    ScratchFolder folder;
    const std::string work = folder.file("held.png");
    ASSERT_TRUE(writePicture(work, 40, 30));
    // Must be set before the loader starts, or the load could slip through unheld.
    provider.holdLoads = true;
    provider.start();
    change(work, 0);
    while (!provider.entered)
        std::this_thread::yield();
    // Stop runs on its own thread so that this one stays free to let the load go. Waiting for
    // stopRequested before setting released makes sure that the load finishes after the stop was
    // asked for.
    std::thread stopper([this] { provider.stop(); });
    while (!provider.stopRequested())
        std::this_thread::yield();
    provider.released = true;
    stopper.join();

    EXPECT_FALSE(provider.isLoaderRunning());
    EXPECT_TRUE(provider.pendingNames().empty());
    ZnGalleryThumbnail entry;
    // The work itself stays cached; it just has no image, and no notice of kind 1 was sent for it.
    ASSERT_TRUE(provider.thumbnailFor(wide(work), entry));
    EXPECT_FALSE(entry.image) << "the interrupted load stores nothing";
    EXPECT_EQ((std::vector<RecordingObserver::Notice>{{work, 0}}), observer.notices());
}

TEST_F(ProviderNotices, AnUnreadableWorkWaitsForAChangeInsteadOfBeingRetried)
{
    ScratchFolder folder;
    const std::string work = folder.file("broken.png");
    std::FILE* out = std::fopen(work.c_str(), "wb");
    std::fputs("not a picture", out);
    std::fclose(out);
    provider.start();
    change(work, 0);
    // The loader drops it after one try, so pending empties without a load.
    ASSERT_TRUE(eventually([&] { return provider.pendingNames().empty(); }));
    EXPECT_EQ(1u, observer.notices().size());
    // The file is made readable before the change is sent, since the change is what queues the
    // work again.
    ASSERT_TRUE(writePicture(work, 20, 10));
    change(work, 1);
    ASSERT_TRUE(observer.waitFor(work, 1));
    ZnGalleryThumbnail entry;
    ASSERT_TRUE(provider.thumbnailFor(wide(work), entry));
    EXPECT_EQ(20, entry.info.width);
    EXPECT_EQ(1, entry.info.layerCount);
    provider.stop();
}

TEST(ProviderStartStop, RepeatedStartsStopsAndNoticesFromAnotherThreadStayConsistent)
{
    ScratchFolder folder;
    const std::string work = folder.file("w.png");
    ASSERT_TRUE(writePicture(work, 8, 8));
    RecordingObserver observer;
    LocalProvider provider;
    provider.addObserver(&observer);
    std::atomic<bool> done{false};
    // The kinds cycle through add, change and remove while the year runs from 2000 to 2019, racing
    // with the starts, stops and reads below.
    std::thread drive([&] {
        for (int i = 0; !done; ++i)
            ZnGalleryDataProvider::onServiceChange(wide(work), dated(work, 2000 + i % 20), i % 3, &provider);
    });
    for (int i = 0; i < 20; ++i) {
        provider.start();
        ZnGalleryThumbnail entry;
        // The answer is ignored because the other thread may have just removed the work.
        provider.thumbnailFor(wide(work), entry);
        provider.sortedNames();
        provider.stop();
        EXPECT_FALSE(provider.isLoaderRunning());
    }
    // The thread uses the provider and other locals by reference, so it has to be joined before
    // they go out of scope.
    done = true;
    drive.join();
}

}  // namespace
