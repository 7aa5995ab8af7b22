/*
 * Tests the cloud data provider against a drive made from a scratch folder, so real files and a
 * real watcher thread drive it. A test typically writes pictures, starts the provider and waits on
 * the recording observer before it looks at the cache, because the loading runs beside the test.
 * Notice kind 0 tells of a new work, 1 of a loaded or changed one and 2 of a removed one.
 */
#include "gallery/browser/cloud_gallery_data_provider.h"
#include "gallery/browser/tests/folder_cloud_service.h"
#include "gallery/browser/tests/gallery_test_support.h"

#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace {

using kyString::IString;

IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

class CloudProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = std::make_unique<FolderCloudService>(folder.path);
        provider.setService(service.get());
        provider.addObserver(&observer);
        provider.refresh();
    }
    // Also runs after a failed ASSERT, so loading is stopped while the service and the observer
    // still exist.
    void TearDown() override { provider.stop(); }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. A
    // miss therefore yields a default entry, and callers check image before they use it.
    ZnGalleryThumbnail entryOf(const std::string& path)
    {
        ZnGalleryThumbnail entry;
        EXPECT_TRUE(provider.thumbnailFor(wide(path), entry)) << path;
        return entry;
    }

    // Members are destroyed in reverse order: the provider has to stay last, so that it goes
    // before the observer, service and folder it depends on.
    ScratchFolder folder;
    std::unique_ptr<FolderCloudService> service;
    RecordingObserver observer;
    ZnCloudGalleryDataProvider provider;
};

TEST_F(CloudProvider, FormatsComeFromTheDriveInItsOrder)
{
    // The drive fills its table with PNG first but returns TIFF first, so this fails if the order
    // is taken from the filling of the table.
    EXPECT_EQ((std::vector<IString>{u"TIFF", u"PNG"}), provider.formatKeys());
    EXPECT_EQ(IString(u".tif;.tiff"), provider.formats()[u"TIFF"].extensions);
}

TEST_F(CloudProvider, LargePicturesAreCachedReducedAndSmallOnesAsLoaded)
{
    // w and h are the work's size, cw and ch the cached size. The cases fit a limit on area, not
    // on side length: 512 x 128 is 65536 pixels, as many as 256 x 256, and stays whole, as does
    // 1000 x 10, while 300 x 300 is 90000 and shrinks. The longer side then becomes 256, so 2000 x
    // 100 gives 100 * 256 / 2000 = 12.8, rounded to 13.
    struct Case {
        const char* name;
        int w, h, cw, ch;
    } cases[] = {{"a.png", 512, 128, 512, 128},
                 {"b.png", 1000, 10, 1000, 10},
                 {"c.tif", 300, 300, 256, 256},
                 {"d.png", 2000, 100, 256, 13},
                 {"e.png", 100, 2000, 13, 256}};
    for (const auto& c : cases)
        ASSERT_TRUE(writePicture(folder.file(c.name), c.w, c.h));
    provider.start();
    for (const auto& c : cases) {
        ASSERT_TRUE(observer.waitFor(folder.file(c.name), 1)) << c.name;
        const ZnGalleryThumbnail entry = entryOf(folder.file(c.name));
        ASSERT_TRUE(entry.image) << c.name;
        EXPECT_EQ(c.cw, entry.image->getWidth()) << c.name;
        EXPECT_EQ(c.ch, entry.image->getHeight()) << c.name;
        // The info keeps the work's full size even where the cached picture was reduced.
        EXPECT_EQ(c.w, entry.info.width) << c.name;
        EXPECT_EQ(c.h, entry.info.height) << c.name;
        EXPECT_EQ(1, entry.info.layerCount) << c.name;
    }
    // One thumbnail file for each work, including the two that were not reduced.
    EXPECT_EQ(5, service->thumbnailsWritten.load());
}

TEST_F(CloudProvider, WrittenThumbnailsAreRgbaPngsThatAnOutsideReaderTakes)
{
    ASSERT_TRUE(writePicture(folder.file("wide.png"), 2000, 100));
    ASSERT_TRUE(writePicture(folder.file("small.tif"), 30, 20));
    provider.start();
    ASSERT_TRUE(observer.waitFor(folder.file("wide.png"), 1));
    ASSERT_TRUE(observer.waitFor(folder.file("small.tif"), 1));
    // A separate decoder checks the files, so a mistake shared by the program's own reader and
    // writer cannot hide. Image.open reads little more than the header; load() forces the pixels
    // to be decoded.
    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "for p in sys.argv[1:]:\n"
        "    i = Image.open(p); i.load()\n"
        "    print(i.format, i.mode, i.size[0], i.size[1])\n";
    // The script is wrapped in single quotes for the shell, so it must not contain one itself. The
    // test needs Python with Pillow at this path.
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + folder.file(".thumbs/wide.png") + "' '" +
                                folder.file(".thumbs/small.png") + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char text[256] = {};
    std::string seen;
    while (std::fgets(text, sizeof text, pipe))
        seen += text;
    ::pclose(pipe);
    EXPECT_EQ("PNG RGBA 256 13\nPNG RGBA 30 20\n", seen);
}

TEST_F(CloudProvider, WritingAThumbnailLeavesTheUsersJpegQualityForTheirSave)
{
    kyImageFileManager::get().setJpegQuality(30);
    ASSERT_TRUE(writePicture(folder.file("q.tif"), 300, 300));
    // Set again after the picture is written, so the quality is known to be 30 when the provider
    // starts, whatever writePicture did to it.
    kyImageFileManager::get().setJpegQuality(30);
    provider.start();
    ASSERT_TRUE(observer.waitFor(folder.file("q.tif"), 1));
    EXPECT_EQ(1, service->thumbnailsWritten.load());
    EXPECT_TRUE(kyImageFileManager::get().useQuality);
    EXPECT_EQ(30, kyImageFileManager::get().quality);
    // The manager is shared by the whole process, so the quality is cleared for the tests that
    // follow.
    kyImageFileManager::get().clearJpegQuality();
}

TEST_F(CloudProvider, ACurrentThumbnailFileIsShownInsteadOfTheWork)
{
    const std::string work = folder.file("w.png");
    ASSERT_TRUE(writePicture(work, 64, 64, 1));
    // Written after the work, so its modification time is not older and the drive calls it
    // current. The different size shows which file was loaded.
    ASSERT_TRUE(writePicture(folder.file(".thumbs/w.png"), 16, 8, 99));
    provider.start();
    ASSERT_TRUE(observer.waitFor(work, 1));
    const ZnGalleryThumbnail entry = entryOf(work);
    ASSERT_TRUE(entry.image);
    EXPECT_EQ(16, entry.image->getWidth()) << "the thumbnail file, not the 64 x 64 work";
    EXPECT_EQ(64, entry.info.width) << "numbers come from the work";
    EXPECT_EQ(0, service->thumbnailsWritten.load());
}

TEST_F(CloudProvider, FollowsTheFolderThroughAdditionsChangesAndRemovals)
{
    // Started on an empty folder, so the work is found by the watcher and not by the first
    // listing.
    provider.start();
    const std::string work = folder.file("new.png");
    ASSERT_TRUE(writePicture(work, 40, 20));
    ASSERT_TRUE(observer.waitFor(work, 0));
    ASSERT_TRUE(observer.waitFor(work, 1));
    // The folder may be seen while the file is still being written: its
    // numbers follow once the write is whole.
    EXPECT_TRUE(eventually([&] { return entryOf(work).info.width == 40; })) << entryOf(work).info.width;

    ASSERT_TRUE(writePicture(work, 50, 20));
    // A notice of kind 1 for this path has already been recorded, so the new width is polled for
    // instead.
    ASSERT_TRUE(eventually([&] { return entryOf(work).info.width == 50; }));

    ASSERT_EQ(0, ::unlink(work.c_str()));
    ASSERT_TRUE(observer.waitFor(work, 2));
    ZnGalleryThumbnail entry;
    EXPECT_FALSE(provider.thumbnailFor(wide(work), entry));

    provider.stop();
    EXPECT_TRUE(provider.sortedNames().empty());
}

TEST_F(CloudProvider, StoppingEmptiesTheCacheAndAStartLoadsItAgain)
{
    ASSERT_TRUE(writePicture(folder.file("a.png"), 10, 10));
    provider.start();
    ASSERT_TRUE(observer.waitFor(folder.file("a.png"), 1));
    provider.stop();
    EXPECT_TRUE(provider.sortedNames().empty());
    provider.start();
    // Polled for the same reason: the notice from the first start is still recorded and would
    // prove nothing about the second.
    ASSERT_TRUE(eventually([&] { return provider.sortedNames().size() == 1; }));
}

TEST_F(CloudProvider, DeleteReportsTheDrivesAnswer)
{
    const std::string work = folder.file("d.png");
    ASSERT_TRUE(writePicture(work, 10, 10));
    provider.start();
    ASSERT_TRUE(observer.waitFor(work, 1));

    service->refuseDeletes = true;
    EXPECT_FALSE(provider.deleteFile(wide(work)));
    // A refused delete must leave the entry cached and send no removal notice.
    EXPECT_EQ(1u, provider.sortedNames().size());
    EXPECT_NE(2, observer.notices().back().second);

    service->refuseDeletes = false;
    EXPECT_TRUE(provider.deleteFile(wide(work)));
    EXPECT_TRUE(provider.sortedNames().empty());
    // The removal may be told by the drive's watcher, which saw the file go,
    // an instant after the answer: it is told once, whoever tells it.
    ASSERT_TRUE(observer.waitFor(work, 2));
    const auto notices = observer.notices();
    EXPECT_EQ(1, std::count(notices.begin(), notices.end(), RecordingObserver::Notice(work, 2)));
    EXPECT_EQ(-1, ::access(work.c_str(), F_OK));
}

TEST_F(CloudProvider, NameChecksAndPathsAreTheDrives)
{
    // The provider is never started here: the answers come from the drive and need no loaded
    // cache.
    ASSERT_TRUE(writePicture(folder.file("taken.png"), 4, 4));
    EXPECT_EQ(0, provider.checkName(u"free.png"));
    EXPECT_EQ(1, provider.checkName(u"a/b.png"));
    EXPECT_EQ(2, provider.checkName(u"taken.png"));
    EXPECT_EQ(wide(folder.file("x.tif")), provider.pathForName(u"x.tif"));
    service->available = false;
    EXPECT_FALSE(provider.isAvailable());
}

}  // namespace
