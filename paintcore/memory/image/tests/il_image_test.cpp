// The image base: setters, derivation, colour-model fixing, clipping,
// references and page copies.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"

#include <gtest/gtest.h>

namespace {

// The smallest concrete image: reads give a running counter.
class PlainImage : public ilImage {
public:
    PlainImage() = default;
    explicit PlainImage(const ilSize& size) : ilImage(size) {}
    // Counted in a static, because the object itself is gone by the time a test looks.
    ~PlainImage() override { ++destroyed; }
    // Leaves the buffer untouched and returns the status chosen by the test, so page tests can
    // force a failure or prove that no read took place.
    int readTileBoxes(const ilTile&, void*, const ilTile&, const ilTileConfig*) override
    {
        ++reads;
        return readStatus;
    }
    int writeTileBoxes(const ilTile&, const void*, const ilTile&, const ilTileConfig*) override { return 0; }
    // Opens setters to a test; a setter whose bit has not been allowed returns 29.
    void allow(uint32_t bits) { addSettable(bits); }
    // Assigns the fields directly, which avoids the setters and their check for settable
    // attributes.
    void setLayout(int type, int ord, int model)
    {
        dataType = type;
        order = ord;
        colorModel = model;
    }
    // The default page size is the whole image, so an image without a page size of its own is a
    // single page. The base version runs last, after these defaults are in place.
    void resetAttributes() override
    {
        status = 0;
        setDefaultMinMax(false);
        setDefaultPageSize(xsize, ysize, zsize, csize);
        fixColorModel();
        ilImage::resetAttributes();
    }
    int reads = 0;
    int readStatus = 0;
    static int destroyed;
};

int PlainImage::destroyed = 0;

}  // namespace

TEST(ImageBase, FreshImage)
{
    PlainImage image;
    // The count starts at 0, not 1; holders add to it, so two ilImageRef objects make it 2.
    EXPECT_EQ(image.getRefCount(), 0);
    EXPECT_EQ(image.getImageKind(), 6);
    EXPECT_STREQ(image.getClassName(), "Image");
    EXPECT_STREQ(image.getClassIdAt(1), "ilLink");
}

TEST(ImageBase, SetterRules)
{
    PlainImage image(ilSize(5, 5, 1, 1));
    image.setLayout(ilUInt8, ilInterleaved, 2);
    // Settles the initial attributes, so the checks of pending changes below see only what the
    // setters did.
    image.refresh();
    // Not settable: 29 and nothing changes.
    EXPECT_EQ(image.setXsize(9), 29);
    EXPECT_EQ(image.getXsize(), 5);
    image.allow(ilXsizeBit);
    // Equal value: 0, recorded as set, nothing pending.
    EXPECT_EQ(image.setXsize(5), 0);
    EXPECT_EQ(image.getAllChanges() & ilXsizeBit, ilXsizeBit);
    EXPECT_EQ(image.getPendingChanges(), 0u);
    // A new value is stored and marked.
    EXPECT_EQ(image.setXsize(7), 0);
    EXPECT_EQ(image.getPendingChanges() & ilXsizeBit, ilXsizeBit);
    EXPECT_EQ(image.getXsize(), 7);
    // Setting the size needs all four extents settable.
    EXPECT_EQ(image.setSize(ilSize(1, 1, 1, 1)), 29);
}

TEST(ImageBase, DefaultFillValueOfUnsignedBytesIs128)
{
    PlainImage image(ilSize(2, 2, 1, 3));
    image.setLayout(ilUInt8, ilInterleaved, 3);
    const ilPixel& fill = image.getFillValue();
    EXPECT_EQ(fill.getType(), ilUInt8);
    ASSERT_EQ(fill.getCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fill.getChannel(i), 128);
    EXPECT_EQ(image.getRangeMin(), -128);
    EXPECT_EQ(image.getRangeMax(), 255);
}

TEST(ImageBase, FixColorModel)
{
    struct Case {
        bool channelsSetExplicitly;
        int expectedStatus;
        int expectedChannels;
    };
    // Colour model 2 does not go with four channels. If the channel count was set explicitly, it
    // stays 4 and refresh reports 19; otherwise it gives way, becomes 1, and refresh returns 0.
    for (const Case& c : {Case{true, 19, 4}, Case{false, 0, 1}}) {
        ilMemoryImg image(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved);
        // The count is already 4, but setting an equal value still records it as set, and that
        // record is what separates the two cases.
        if (c.channelsSetExplicitly)
            image.setCsize(4);
        image.setColorModel(2);
        EXPECT_EQ(image.refresh(), c.expectedStatus);
        EXPECT_EQ(image.getCsize(), c.expectedChannels);
    }
}

TEST(ImageBase, ClipTile)
{
    PlainImage image(ilSize(10, 8, 1, 1));
    image.setLayout(ilUInt8, ilInterleaved, 2);
    int x = 2, y = 2, z = 0, nx = 3, ny = 3, nz = 1;
    EXPECT_EQ(image.clipTile(x, y, z, nx, ny, nz), 0);
    EXPECT_EQ(nx, 3);
    // Columns 8-12 are asked for and the image ends at column 9, so nx drops to 2 and 24 reports
    // that the box was cut.
    x = 8, nx = 5;
    EXPECT_EQ(image.clipTile(x, y, z, nx, ny, nz), 24);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(nx, 2);
    image.allow(ilPageBorderBit);
    image.setPageBorder(2, 2, 0);
    x = -4, nx = 20;
    // The last argument lets the box reach into the page border, so x may run from -2 to 11: start
    // -4 moves to -2 and the width becomes 10 + 2 + 2 = 14.
    EXPECT_EQ(image.clipTile(x, y, z, nx, ny, nz, true), 24);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(nx, 14);
}

TEST(ImageBase, WidthAndHeightFollowTheCoordinateSpace)
{
    PlainImage image(ilSize(10, 4, 1, 1));
    image.setLayout(ilUInt8, ilInterleaved, 2);
    image.allow(ilCoordSpaceBit);
    // In space 5 the width is taken from the y size and the height from the x size.
    image.setCoordSpace(5);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 10);
    ilSize size;
    // Seen from space 4, the image in space 5 has its extents exchanged, so x is the stored y
    // size, 4.
    image.getSizeIn(size, 4);
    EXPECT_EQ(size.x, 4);
}

TEST(ImageBase, ReferencesDeleteWithTheLastHolder)
{
    // The counter is static and other tests destroy images too, so it has to be reset here.
    PlainImage::destroyed = 0;
    {
        ilImageRef first(new PlainImage);
        ilImageRef second = first;
        EXPECT_EQ(first->getRefCount(), 2);
        second = second;  // self-assignment keeps the image
        EXPECT_EQ(first->getRefCount(), 2);
        // second still holds the image, so it must survive until the block ends.
        first = ilImageRef();
        EXPECT_EQ(PlainImage::destroyed, 0);
    }
    EXPECT_EQ(PlainImage::destroyed, 1);
}

TEST(ImageBase, LockPagesCopiesInsidePagesOnly)
{
    PlainImage image(ilSize(4, 4, 1, 2));
    image.setLayout(ilUInt8, ilInterleaved, 11);
    ilPageRequest requests[2];
    requests[1].c = 2;  // channel csize: outside
    // A request outside the image is not an error: its page stays null, its status is 0 and the
    // call as a whole still succeeds.
    EXPECT_EQ(image.lockPages(requests, 0, 2), 0);
    ASSERT_NE(requests[0].page, nullptr);
    EXPECT_TRUE(requests[0].page->isValid());
    EXPECT_EQ(requests[1].page, nullptr);
    EXPECT_EQ(requests[1].status, 0);
    image.unlockPages(requests, 2);

    // A page whose read fails must not be handed out: the result is null and the read's own
    // status, 18, is passed on.
    image.readStatus = 18;
    int status = 0;
    EXPECT_EQ(image.lockPage(0, 0, 0, 0, status, 0), nullptr);
    EXPECT_EQ(status, 18);
}

TEST(ImageBase, APageTooLargeToCountInBytesReportsNoMemory)
{
    // One page of 32768 x 32768 x 4 bytes: 4 GiB, beyond a page's byte count
    // (it used to wrap to an empty page that the read then wrote into).
    PlainImage image(ilSize(32768, 32768, 1, 4));
    image.setLayout(ilUInt8, ilInterleaved, 11);
    ilPageRequest request;
    EXPECT_EQ(image.lockPages(&request, 0, 1), ilNoMemory);
    EXPECT_EQ(request.status, ilNoMemory);
    EXPECT_EQ(request.page, nullptr);
    // The size has to be refused before readTileBoxes is called, since there is no buffer to read
    // into.
    EXPECT_EQ(image.reads, 0);
}

TEST(ImageBase, PageRangeLockCoversTheClippedBox)
{
    PlainImage image(ilSize(300, 200, 1, 4));
    image.setLayout(ilUInt8, ilInterleaved, 5);
    image.allow(ilPageSizeBit);
    // Pages start at x 0, 128 and 256 and at y 0 and 128 within 300 x 200, which makes 3 * 2 = 6.
    ASSERT_EQ(image.setPageSize(128, 128, 1, 4), 0);
    // The box reaches past the image: only its six pages are locked.
    ilPageRangeLock* lock = image.newPageIterator(-10, 0, 0, 400, 200, 1, nullptr, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->status, 0);
    ASSERT_EQ(lock->count, 6);
    // Requests run row by row with x fastest: entry 4 has column 4 % 3 = 1 and row 4 / 3 = 1, so
    // it starts at (128, 128).
    for (int i = 0; i < lock->count; ++i) {
        EXPECT_EQ(lock->requests[i].x, (i % 3) * 128);
        EXPECT_EQ(lock->requests[i].y, (i / 3) * 128);
        ASSERT_NE(lock->requests[i].page, nullptr);
        EXPECT_TRUE(lock->requests[i].page->isValid());
    }
    EXPECT_EQ(image.reads, 6);
    // The caller owns the returned lock and deletes it, after the last use of its pages.
    delete lock;
}
