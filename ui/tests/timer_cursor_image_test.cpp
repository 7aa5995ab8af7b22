// Timers, cursors (standard, file, image) and toolkit images.

#include "foundation/core/program_clock.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "ui/color.h"
#include "ui/cursor.h"
#include "ui/image.h"
#include "ui/timer.h"
#include "ui_test.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kyUI;
using kyUITest::UiTest;

namespace {

struct TimeoutCounter {
    void onTimeout(Timer*) { ++count; }
    int count = 0;
};

class TimerTest : public UiTest {
protected:
    // Time moves only when a test advances it. As a member it exists before SetUp runs and
    // outlives TearDown.
    kyOS::ScopedManualClock clock;
};

TEST_F(TimerTest, NegativeIntervalsBecomeZero)
{
    ky::RefPtr<Timer> timer(new Timer(-1));
    EXPECT_EQ(timer->interval(), 0);
    timer->setInterval(0.25);
    EXPECT_EQ(timer->interval(), 0.25);
}

TEST_F(TimerTest, OneShotFiresOncePerStart)
{
    ky::RefPtr<Timer> timer(new Timer(0.1));
    TimeoutCounter counter;
    timer->timeoutSignal.connect(kyRTB::bind(&counter, &TimeoutCounter::onTimeout));
    timer->start();
    // Five intervals pass, but a timer that doesn't repeat is stopped before it fires, so there is
    // one expiry until the next start.
    clock.advanceMilliseconds(500);
    EXPECT_EQ(factory->runDueTimers(), 1);
    EXPECT_EQ(counter.count, 1);
    timer->start();
    clock.advanceMilliseconds(100);
    factory->runDueTimers();
    EXPECT_EQ(counter.count, 2);
}

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalUntilStopped)
{
    ky::RefPtr<Timer> timer(new Timer(0.1));
    timer->setRepeating(true);
    TimeoutCounter counter;
    timer->timeoutSignal.connect(kyRTB::bind(&counter, &TimeoutCounter::onTimeout));
    timer->start();
    // 350 ms hold three whole intervals of 100 ms, and the leftover 50 ms fire nothing.
    clock.advanceMilliseconds(350);
    factory->runDueTimers();
    EXPECT_EQ(counter.count, 3);
    timer->stop();
    clock.advanceMilliseconds(350);
    factory->runDueTimers();
    EXPECT_EQ(counter.count, 3);
}

TEST_F(TimerTest, SuspendedTimersEmitNothing)
{
    ky::RefPtr<Timer> timer(new Timer(0.1));
    TimeoutCounter counter;
    timer->timeoutSignal.connect(kyRTB::bind(&counter, &TimeoutCounter::onTimeout));
    // The flag is shared by all timers in the process, so it has to be cleared again before the
    // test ends or later tests would get no signals.
    Timer::setTimersSuspended(true);
    timer->start();
    clock.advanceMilliseconds(100);
    // The native timer still expires and is counted; fire then drops the emission, which leaves
    // the counter at 0.
    EXPECT_EQ(factory->runDueTimers(), 1);
    Timer::setTimersSuspended(false);
    EXPECT_EQ(counter.count, 0);
}

class CursorTest : public UiTest {
protected:
    // Writes the bytes to TMPDIR, or to /tmp when that is unset, and notes the path so that
    // TearDown can delete the file.
    std::string writeFile(const char* name, const std::vector<unsigned char>& bytes)
    {
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!bytes.empty())  // an empty vector's data() may be null
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        paths.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const std::string& path : paths)
            std::remove(path.c_str());
        // The base version holds the leak checks, so an override has to call it.
        UiTest::TearDown();
    }
    std::vector<std::string> paths;
};

// A cursor resource header: reserved, type, count, then width, height,
// colour count, reserved, hot spot x and y.
std::vector<unsigned char> curHeader(int type, int width, int height, int x, int y)
{
    // Two-byte fields are stored low byte first with a zero high byte, so each argument must fit
    // in 0 to 255. The result is 14 bytes long.
    return {0,
            0,
            static_cast<unsigned char>(type),
            0,
            1,
            0,
            static_cast<unsigned char>(width),
            static_cast<unsigned char>(height),
            0,
            0,
            static_cast<unsigned char>(x),
            0,
            static_cast<unsigned char>(y),
            0};
}

// Takes the vector by value, so the caller's bytes stay whole. It must not be empty, as pop_back
// needs an element.
std::vector<unsigned char> shortened(std::vector<unsigned char> bytes)
{
    bytes.pop_back();
    return bytes;
}

TEST_F(CursorTest, CurFilesAreCheckedFromTheirHeader)
{
    // Each bad case breaks one rule. A hot spot must lie inside the picture: with width 32, x may
    // run from 0 to 31, so 32 fails. The short case has 13 of the 14 header bytes.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool valid;
    } cases[] = {
        {"good", curHeader(2, 32, 32, 4, 5), true},
        {"icon", curHeader(1, 32, 32, 4, 5), false},
        {"hotspot x at width", curHeader(2, 32, 32, 32, 5), false},
        {"hotspot y at height", curHeader(2, 32, 16, 0, 16), false},
        {"zero width", curHeader(2, 0, 16, 0, 0), false},
        {"short", shortened(curHeader(2, 32, 32, 4, 5)), false},
        {"empty", {}, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The upper-case extension also shows that its case is ignored; the index gives each case
        // a file of its own.
        const std::string path = writeFile(("c" + std::to_string(index++) + ".CUR").c_str(), c.bytes);
        ky::RefPtr<Cursor> cursor(new Cursor(u"c", kyString::IString(path.c_str()), Point(1, 1)));
        EXPECT_EQ(cursor->isValid(), c.valid) << c.what;
    }
    const std::string path = writeFile("good.cur", curHeader(2, 32, 24, 4, 5));
    ky::RefPtr<Cursor> cursor(new Cursor(u"c", kyString::IString(path.c_str()), Point(1, 1)));
    // The hot spot in the file wins over the Point(1, 1) passed to the constructor.
    EXPECT_EQ(cursor->hotSpot(), Point(4, 5));
    EXPECT_EQ(cursor->size(), Size(32, 24));
}

TEST_F(CursorTest, PictureFilesAreLeftToTheNativeSide)
{
    // For pictures the extension alone decides, and no file has to exist. It must end the path, so
    // a directory called none.png doesn't count, and tiff is accepted while tif isn't. A cur path
    // is refused here because there is no header to read.
    struct Case {
        const char16_t* path;
        bool valid;
    } cases[] = {{u"/none/a.PNG", true},
                 {u"/none/a.tiff", true},
                 {u"/none/a.tif", false},
                 {u"/none/a.cur", false},
                 {u"/none.png/a", false}};
    for (const Case& c : cases) {
        ky::RefPtr<Cursor> cursor(new Cursor(u"c", c.path, Point()));
        EXPECT_EQ(cursor->isValid(), c.valid) << kyString::IString(c.path).asUTF8();
        EXPECT_EQ(cursor->kind(), Cursor::FileKind);
    }
}

TEST_F(CursorTest, LoadAsksTheNativeSideOnce)
{
    ky::RefPtr<Cursor> cursor(new Cursor(3));
    EXPECT_FALSE(cursor->isValid());
    // activate loads the cursor on first need. The later load call then succeeds without asking
    // again, which is why the list holds a single "cursor load".
    EXPECT_TRUE(cursor->activate());
    cursor->restore();
    EXPECT_TRUE(cursor->load());
    EXPECT_EQ(factory->calls, std::vector<std::string>({"cursor load", "cursor activate", "cursor restore"}));
    factory->cursorsLoad = false;
    // The cast picks the constructor that takes an image. Such a cursor counts as valid before
    // loading, even with a null image, so the refusal shows up only in activate.
    ky::RefPtr<Cursor> refused(new Cursor(u"pic", static_cast<Image*>(nullptr), Point()));
    EXPECT_TRUE(refused->isValid());
    EXPECT_FALSE(refused->activate());
}

// Works only for images held in memory with four bytes per pixel and no padding between rows. The
// coordinates aren't checked. In an image 3 wide, (2, 1) is word 1 * 3 + 2 = 5.
uint32_t pixelAt(Image* image, int x, int y)
{
    const auto* words = static_cast<const uint32_t*>(static_cast<ilMemoryImg*>(image->image())->getBuffer());
    return words[y * image->pixelWidth() + x];
}

class ImageTest : public UiTest {};

TEST_F(ImageTest, TilingCoversTheAreaColumnByColumn)
{
    // A width of 25 gives columns at 0, 10 and 20, the last cut to 5; a height of 12 gives rows at
    // 0 and 10, the last cut to 2. That makes 3 * 2 = 6 tiles, with y varying fastest.
    const std::vector<Image::Tile> tiles = Image::tilePlan(Rectangle(0, 0, 25, 12), 10, 10);
    ASSERT_EQ(tiles.size(), 6u);
    const int expected[6][4] = {{0, 0, 10, 10},  {0, 10, 10, 2}, {10, 0, 10, 10},
                                {10, 10, 10, 2}, {20, 0, 5, 10}, {20, 10, 5, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].x, expected[i][0]);
        EXPECT_EQ(tiles[i].y, expected[i][1]);
        EXPECT_EQ(tiles[i].width, expected[i][2]);
        EXPECT_EQ(tiles[i].height, expected[i][3]);
    }
}

TEST_F(ImageTest, TileFillAndDrawComposite)
{
    ky::RefPtr<Image> target(Image::createImage(30, 14, nullptr));
    ky::RefPtr<Image> source(Image::createImage(10, 10, nullptr));
    EXPECT_EQ(target->pixelWidth(), 30);
    ky::RefPtr<Color> red, blue;
    makeColor(red, 255, 0, 0, 255);
    makeColor(blue, 0, 0, 255, 255);
    ky::RefPtr<Color> clear;
    makeColor(clear, 0, 0, 0, 0);
    // The zero pixels expected outside the tiled area below rest on this fill.
    EXPECT_TRUE(Image::fill(target.get(), clear.get(), true));
    EXPECT_TRUE(Image::fill(source.get(), red.get(), true));
    EXPECT_EQ(pixelAt(source.get(), 9, 9), red->toPixel());
    EXPECT_TRUE(Image::tileImage(target.get(), source.get(), Rectangle(0, 0, 25, 12)));
    EXPECT_EQ(pixelAt(target.get(), 24, 11), red->toPixel());
    // The area ends at x = 25 and y = 12, both exclusive, so (24, 11) is the last tiled pixel.
    EXPECT_EQ(pixelAt(target.get(), 25, 11), 0u);
    EXPECT_EQ(pixelAt(target.get(), 24, 12), 0u);
    // The rectangle lands on whole pixels: 0.4 becomes 0, 2.6 becomes 3 and 1.4 becomes 1, so x =
    // 0 to 2 of the first row turn blue.
    EXPECT_TRUE(Image::fillRect(target.get(), blue.get(), Rectangle(0.4, 0.4, 2.6, 1.4), false));
    EXPECT_EQ(pixelAt(target.get(), 2, 0), blue->toPixel());
    EXPECT_EQ(pixelAt(target.get(), 3, 0), red->toPixel());
    // The source would reach x = 35, so the part beyond the target's width of 30 is clipped.
    EXPECT_TRUE(Image::drawImage(target.get(), source.get(), 25, 0));
    EXPECT_EQ(pixelAt(target.get(), 29, 9), red->toPixel());
}

TEST_F(ImageTest, AColourOverAMemoryImageIsTheBlendersOver)
{
    // Clear, see-through, opaque and part-covering colours over random
    // pixels, in rectangles inside, across and outside the image's edges.
    std::mt19937 random(143);
    const int kWidth = 37, kHeight = 23;
    const uint32_t colours[] = {0u, 0x00FF8040u, 0xFF102030u, 0x01FFFFFFu, 0xC8283C5Au, 0x80808080u, 0xFEFEFEFEu};
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint32_t> start(size_t(kWidth) * kHeight);
        for (uint32_t& word : start)
            word = uint32_t(random());
        // The first seven trials take the listed colours in order. After that every third trial
        // reuses one, such as trial 9 with entry 9 % 7 = 2, and the rest are random.
        const uint32_t colour = trial < 7 ? colours[trial] : (trial % 3 == 0 ? colours[trial % 7] : uint32_t(random()));
        ky::RefPtr<Color> ink;
        makeColor(ink, int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255), int(colour >> 24));
        // The remainder is unsigned, so it is converted to int before the subtraction; otherwise
        // small values would wrap instead of going negative. x starts between -12 and 47.75
        // against a width of 37, which gives rectangles off either side.
        const double x = double(int(random() % 60) - 12) + (random() % 4) * 0.25;
        const double y = double(int(random() % 40) - 8) + (random() % 4) * 0.25;
        const double w = double(random() % 45) + (random() % 4) * 0.25, h = double(random() % 30) + (random() % 4) * 0.25;

        // Both images draw straight into these vectors, which is what lets the vectors be compared
        // afterwards. They are declared before the images so that they outlive them.
        std::vector<uint32_t> fast = start, blended = start;
        ky::RefPtr<Image> target(Image::createImage(kWidth, kHeight, fast.data()));
        ASSERT_TRUE(Image::fillRect(target.get(), ink.get(), Rectangle(x, y, w, h), false));
        ky::RefPtr<Image> reference(Image::createImage(kWidth, kHeight, blended.data()));
        // The reference result: the blender's own Over on the same starting pixels.
        paintcore::ImageBlender blender(reference->image());
        blender.SetBlendType(paintcore::ImageBlender::Over);
        const uint32_t pixel = ink->toPixel();
        // The blender takes whole pixels, so position and size are rounded separately here, and
        // fillRect has to arrive at the same ones.
        auto round = [](double v) { return int(v + 0.5); };
        blender.FillRect(round(x), round(y), round(w), round(h), &pixel);
        ASSERT_EQ(fast, blended) << "colour " << std::hex << colour << std::dec << " at " << x << ", " << y << " size "
                                 << w << " x " << h;
    }
}

TEST_F(ImageTest, ImagesWithoutPixels)
{
    // Without a picture the pixel width is -1, and drawing such an image succeeds and has nothing
    // to do.
    ky::RefPtr<Image> empty(new Image(nullptr, 1.0f));
    EXPECT_EQ(empty->pixelWidth(), -1);
    ky::RefPtr<Image> target(Image::createImage(4, 4, nullptr));
    EXPECT_TRUE(Image::drawImage(target.get(), empty.get(), 0, 0));
    // The size is in units of the scale: 4 pixels at scale 2 give a width of 2.
    ky::RefPtr<Image> doubled(new Image(target->image(), 2.0f));
    EXPECT_EQ(doubled->width(), 2);
    std::vector<uint32_t> pixels(6, 0x01020304u);
    ky::RefPtr<Image> wrapped(Image::createImage(3, 2, pixels.data()));
    EXPECT_EQ(pixelAt(wrapped.get(), 2, 1), 0x01020304u);
}

}  // namespace
