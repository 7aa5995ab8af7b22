/*
 * Puts smart images through random operations and compares what they give back with a known
 * buffer. Each round carries data from img1 to img2, into img3, which is seeded from img2, and
 * back to img1, then fills, trims and commits img3. A holds the bytes written and B the bytes last
 * read, both packed from index 0, so a check compares just their starts. Boxes, pixels and fill
 * values come from one generator, so adding or reordering a draw changes what a printed seed
 * replays.
 */
#include "paintcore/memory/smart/smart_image_self_test.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"

#include <x86intrin.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kAreaOrigin = -2157;
constexpr int kAreaSide = 5120;
constexpr int kMaxBox = 2157;

// The classic C generator's sequence and range (0 .. 32767), so that a seed
// printed in a verdict replays the same run anywhere.
class TestRandom {
public:
    void seed(uint32_t s) { state = s; }
    int next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From state 1 the
        // next state is 2745024, and bits 16 to 30 of it give 41.
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7fff);
    }

private:
    uint32_t state = 1;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

class SelfTest {
public:
    SelfTest(int channels, int iterations, uint32_t seed) : channels(channels), iterations(iterations), seedValue(seed)
    {}
    int run();

private:
    void fillRandom(std::vector<uint8_t>& buffer)
    {
        for (uint8_t& b : buffer)
            b = uint8_t(random.next());
    }
    // The modulus leaves at least 3 pixels before the area's far edge, so the size is never taken
    // modulo zero. With xp = 5117 the width is 1 to 3; the box always stays inside the area.
    Box randomBox()
    {
        const int xp = random.next() % (kAreaSide - 2);
        const int yp = random.next() % (kAreaSide - 2);
        Box b;
        b.w = random.next() % std::min(kAreaSide - xp, kMaxBox) + 1;
        b.h = random.next() % std::min(kAreaSide - yp, kMaxBox) + 1;
        b.x = xp + kAreaOrigin;
        b.y = yp + kAreaOrigin;
        return b;
    }
    // The extra 1 lets the box touch the far edge: for w = 2157 the offset runs from 0 to 2963,
    // and 2963 + 2157 = 5120.
    Box randomPosition(int w, int h)
    {
        Box b;
        b.w = w, b.h = h;
        b.x = random.next() % (kAreaSide + 1 - w) + kAreaOrigin;
        b.y = random.next() % (kAreaSide + 1 - h) + kAreaOrigin;
        return b;
    }
    // The buffer box equals the image box, so rows are packed at the box's own width and its first
    // pixel is a[0], wherever the box lies.
    void write(ilImage* image, const Box& b)
    {
        image->writeTile(b.x, b.y, 0, b.w, b.h, 1, a.data(), b.x, b.y, 0, b.w, b.h, 1);
    }
    void read(ilImage* image, const Box& b)
    {
        image->readTile(b.x, b.y, 0, b.w, b.h, 1, this->b.data(), b.x, b.y, 0, b.w, b.h, 1);
    }
    uint32_t pixelAt(ilImage* image, int x, int y)
    {
        // A one-channel read sets just the low byte, so the rest must already be zero to match an
        // expected value.
        uint32_t v = 0;
        image->readTile(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1);
        return v;
    }
    // A equals B over the pixels of the box that was read (s).
    void bufferCheck(const char* name, const Box& r, const Box& s)
    {
        if (std::memcmp(a.data(), b.data(), size_t(s.w) * size_t(s.h) * size_t(channels)) == 0)
            return;
        std::printf("\n **** SmartImage test Failed %s (%x) \n", name, b[0]);
        failed(r, s);
    }
    void pixelCheck(const char* name, uint32_t expected, uint32_t got, const Box& r, const Box& s)
    {
        if (expected == got)
            return;
        std::printf("\n **** SmartImage test Failed %s %08x, %08x\n", name, expected, got);
        failed(r, s);
    }
    // The count ends the loop in run() only after the current iteration, so one fault can be
    // reported by several checks.
    void failed(const Box& r, const Box& s)
    {
        std::printf(" **** %d, %d, %d, %d  -- %d, %d, %d, %d\n", r.x, r.y, r.w, r.h, s.x, s.y, s.w, s.h);
        std::fflush(stdout);
        ++failures;
    }

    int channels;
    int iterations;
    uint32_t seedValue;
    TestRandom random;
    std::vector<uint8_t> a, b;
    int failures = 0;
};

int SelfTest::run()
{
    if (seedValue == 0) {
        random.seed(uint32_t(__rdtsc()));
        const uint32_t r1 = uint32_t(random.next()), r2 = uint32_t(random.next()), r3 = uint32_t(random.next());
        // The three 15-bit draws overlap and reach up to bit 30. The generator is then seeded
        // again from the result, because that is the value the verdict prints.
        seedValue = r1 ^ (r2 << 12) ^ (r3 << 16);
    }
    random.seed(seedValue);
    const char* label = channels == 4 ? "4 Channel" : "1 Channel";
    std::printf("\nTesting %s SmartImages -- for %d iterations;\n", label, iterations);
    const int savedChecking = SidCheckingMode;
    const size_t bytes = size_t(kMaxBox) * kMaxBox * size_t(channels);
    a.assign(bytes, 165);
    b.assign(bytes, 181);
    fillRandom(a);
    const ilPixel fill(ilUInt8, channels, nullptr);
    // These two live through all iterations, so later rounds work over the content left by earlier
    // ones; img3 is made anew each time.
    ilImageRef img1(new ilSmartImage(fill));
    ilImageRef img2(new ilSmartImage(fill));
    std::printf("\n");
    int j = 0, fillRounds = 0;
    while (failures == 0 && j < iterations) {
        // The last eight iterations run in the stricter mode, 92 to 99 of 100. With fewer than
        // eight in total the mode is never switched here.
        if (j == iterations - 8)
            SidCheckingMode = 1;
        Box r1 = randomBox();
        Box r2 = randomPosition(r1.w, r1.h);
        if (SidCheckingMode == 1)
            std::printf("\r(%04d) SmartImage Testing %4d, %4d, %3d, %3d (Paranoid Mode)", j, r1.x, r1.y, r1.w, r1.h);
        else
            std::printf("\r(%04d) SmartImage Testing %4d, %4d, %3d, %3d                ", j, r1.x, r1.y, r1.w, r1.h);
        if (j % 8 == 0 || SidCheckingMode == 1)
            std::fflush(stdout);
        const int old = j++;
        // Iterations 31, 63 and so on change the data; B is overwritten too, so it no longer holds
        // the old bytes.
        if (old % 32 == 31) {
            fillRandom(a);
            std::fill(b.begin(), b.end(), uint8_t(channels == 4 ? 90 : 170));
        }

        write(img1.get(), r1);
        img2->copyRegion(r2.x, r2.y, 0, r2.w, r2.h, 1, img1.get(), r1.x, r1.y, 0, nullptr, 1);
        read(img2.get(), r2);
        bufferCheck("T1", r1, r2);
        ilImageRef img3(new ilSmartImage(img2.get()));
        read(img3.get(), r2);
        bufferCheck("T2", r1, r2);

        r1 = randomBox();
        r2 = randomPosition(r1.w, r1.h);
        write(img3.get(), r1);
        img1->copyRegion(r2.x, r2.y, 0, r2.w, r2.h, 1, img3.get(), r1.x, r1.y, 0, nullptr, 1);
        read(img1.get(), r2);
        bufferCheck("T3", r1, r2);

        r1 = randomBox();
        uint32_t v;
        if (channels == 4) {
            // Drawn in a statement of its own because C++ leaves the order of the operands of |
            // open, and a replay needs it fixed.
            const uint32_t low = uint32_t(random.next());
            v = low | uint32_t(random.next()) << 16;
        } else {
            v = uint32_t(random.next()) & 0xff;
        }
        Box c;
        const int dx = random.next() % 64 + 1;
        const int dy = random.next() % 64 + 1;
        c.x = r1.x + dx;
        c.y = r1.y + dy;
        // Leaves a border of r1 around c on every side, for the fill to show in. With r1.w = 100,
        // dx = 10 and a draw of 20, c is 69 wide with 10 columns before it and 21 after. A small
        // r1 gives 0, and the round skips the fill checks.
        c.w = std::max(r1.w - (random.next() % 64) - dx - 1, 0);
        c.h = std::max(r1.h - (random.next() % 64) - dy - 1, 0);
        if (c.w > 0 && c.h > 0) {
            ++fillRounds;
            write(img3.get(), r1);
            // Packed at c's width, so the fill must keep these pixels and not those of the wider
            // write before it. T5 reads r1's corner, which is outside c as dx and dy are at least
            // 1.
            img3->writeTile(c.x, c.y, 0, c.w, c.h, 1, a.data(), c.x, c.y, 0, c.w, c.h, 1);
            const ilTile keep(c.x, c.y, 0, c.w, c.h, 1);
            img3->fillTile(r1.x, r1.y, 0, r1.w, r1.h, 1, &v, nullptr, &keep);
            read(img3.get(), c);
            bufferCheck("T4", r1, c);
            pixelCheck("T5", v, pixelAt(img3.get(), r1.x, r1.y), r1, c);

            auto* smart3 = static_cast<ilSmartImage*>(img3.get());
            // After the trim, pixels outside c must read as 0. T6 looks 256 columns past c, beyond
            // r1 as well, since r1 ends at most 64 columns after c.
            smart3->setValidBox(keep, false);
            const int p512x = c.x + c.w + 512, p512y = c.x + c.h + 512;
            img3->writeTile(p512x, p512y, 0, 1, 1, 1, &v, p512x, p512y, 0, 1, 1, 1);
            pixelCheck("T6", 0, pixelAt(img3.get(), c.x + c.w + 256, c.x + c.h + 256), r1, c);
            pixelCheck("T7", v, pixelAt(img3.get(), p512x, p512y), r1, c);

            // img2 is the seed of img3, so it must now show the same pixels, while img3 itself
            // must read as before.
            smart3->commitToSeed();
            read(img2.get(), c);
            bufferCheck("T8", r1, c);
            pixelCheck("T9", v, pixelAt(img2.get(), p512x, p512y), r1, c);
            read(img3.get(), c);
            bufferCheck("T10", r1, c);
            pixelCheck("T11", v, pixelAt(img3.get(), p512x, p512y), r1, c);
        }
    }
    // The mode is shared with code outside the test, so it is restored on failure as well.
    SidCheckingMode = savedChecking;
    if (failures != 0)
        std::printf("\n%s SmartImage test FAILED on iteration %d, Seed = %08x\n\n", label, j, seedValue);
    else
        std::printf("\n%s SmartImage test PASSED. (%08X, %d, %d, %d, %d)\n\n", label, seedValue, j, fillRounds, 8, 8);
    return failures;
}

}  // namespace

int SmartImageSelfTest4(int iterations, uint32_t seed) { return SelfTest(4, iterations, seed).run(); }

int SmartImageSelfTest1(int iterations, uint32_t seed) { return SelfTest(1, iterations, seed).run(); }

int RunSmartImageSelfTests()
{
    // Both tests run even if one fails, as the sum evaluates both calls.
    const int failures = SmartImageSelfTest4() + SmartImageSelfTest1();
    if (failures != 0)
        sidCheck(false);
    return failures;
}
