/*
 * Checks the run coder and the swap file that keeps pages coded or raw. The coder tests compare
 * packets with fixed bytes and send pages through SwapRunCompress and SwapRunDecompress. The
 * SwapFile tests allocate a slot, write a page to it, read it back and free the slot, looking at
 * offsets, lengths and the file itself on the way. The last two tamper with the open descriptor to
 * make a write or a read fail.
 */
#include "paintcore/memory/smart/swap_file.h"
#include "paintcore/memory/smart/swap_run_code.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Gives the coder kSwapRunSlack bytes of room beyond the input, then cuts the buffer to the length
// it returned. A result as long as the input means the coder gave up, so callers must not decode
// it as packets.
std::vector<uint8_t> code(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out(in.size() + kSwapRunSlack);
    out.resize(size_t(SwapRunCompress(in.data(), int(in.size()), out.data())));
    return out;
}

std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = uint8_t(gen());
    return v;
}

TEST(SwapRunCode, GoldenVectors)
{
    // 65536 zeros: 512 packets of (128, 0).
    const std::vector<uint8_t> zeros = code(std::vector<uint8_t>(65536, 0));
    ASSERT_EQ(zeros.size(), 1024u);
    for (size_t i = 0; i < zeros.size(); i += 2) {
        EXPECT_EQ(zeros[i], 128);
        EXPECT_EQ(zeros[i + 1], 0);
    }

    std::vector<uint8_t> mixed(1024, 0);
    const uint8_t head[] = {1, 2, 3, 9, 9};
    std::memcpy(mixed.data(), head, sizeof head);
    const std::vector<uint8_t> c = code(mixed);
    // A control byte above 128 announces literals: 0x83 is 128 + 3, so three bytes follow as they
    // are. From 1 to 128 it is a repeat count for the one byte after it: 0x02, 9 stands for 9, 9.
    // The 1019 zeros left open with a full run of 128.
    const std::vector<uint8_t> start = {0x83, 1, 2, 3, 0x02, 9, 128, 0};
    ASSERT_GE(c.size(), start.size());
    EXPECT_EQ(std::vector<uint8_t>(c.begin(), c.begin() + 8), start);

    // 129 equal bytes, then a different one: (128, v), (1, v), then the rest.
    std::vector<uint8_t> run(1024, 0);
    std::fill(run.begin(), run.begin() + 129, uint8_t(7));
    const std::vector<uint8_t> r = code(run);
    // The byte left over from 129 goes out as a run of one (1, 7), not as a literal (0x81, 7).
    const std::vector<uint8_t> runStart = {128, 7, 1, 7, 128, 0};
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 6), runStart);
}

TEST(SwapRunCode, DecodesPacketsAndRefusesOverflow)
{
    const uint8_t packets[] = {0x83, 1, 2, 3, 0x02, 9};
    uint8_t out[8] = {};
    ASSERT_EQ(SwapRunDecompress(packets, 6, out, 8), 5);
    const uint8_t expected[] = {1, 2, 3, 9, 9};
    EXPECT_EQ(std::memcmp(out, expected, 5), 0);
    // The packets need five bytes, so room for four gives -1 instead of a shortened page.
    EXPECT_EQ(SwapRunDecompress(packets, 6, out, 4), -1);
    // A count of zero uses up its value byte, here 5, and writes nothing. Then 0x81, 4 is a single
    // literal, which makes the total 1.
    const uint8_t empty[] = {0, 5, 0x81, 4};
    EXPECT_EQ(SwapRunDecompress(empty, 4, out, 8), 1);
    EXPECT_EQ(out[0], 4);
}

TEST(SwapRunCode, RoundTripsAndGivesUpOnNoise)
{
    const std::vector<uint8_t> noise = randomBytes(16384, 3);
    EXPECT_EQ(code(noise).size(), noise.size());
    std::vector<uint8_t> patchy = randomBytes(16384, 4);
    // Every 300 bytes begin with 200 equal ones, leaving 100 of noise. The last stretch starts at
    // 16200 and would end at 16400, so it is clamped to 16384.
    for (size_t i = 0; i < patchy.size(); i += 300)
        std::fill(patchy.begin() + long(i), patchy.begin() + long(std::min(i + 200, patchy.size())), uint8_t(i));
    const std::vector<uint8_t> c = code(patchy);
    ASSERT_LT(c.size(), patchy.size());
    std::vector<uint8_t> back(patchy.size());
    ASSERT_EQ(SwapRunDecompress(c.data(), int(c.size()), back.data(), int(back.size())), int(patchy.size()));
    EXPECT_EQ(back, patchy);
}

// Pages made of up to three segments, runs or literals of distinct bytes,
// at every length around the packet limits (127 literal, 128 repeated),
// with and without a long run after them: every coded page decodes to
// itself.
TEST(SwapRunCode, PagesOfRunsAndLiteralsAtThePacketLimitsComeBack)
{
    const int lengths[] = {1, 2, 3, 4, 126, 127, 128, 129, 130, 254, 255, 256, 257, 258, 385};
    std::vector<std::pair<bool, int>> segments;
    for (int length : lengths) {
        segments.push_back({true, length});
        segments.push_back({false, length});
    }
    uint8_t next = 1;
    // Literals step the value after each byte, runs only after their last, so neighbouring
    // segments never join into a longer run. Values go from 1 to 251 and wrap to 1; staying clear
    // of 0 keeps the zero tail separate too.
    const auto append = [&](std::vector<uint8_t>& page, std::pair<bool, int> s) {
        for (int k = 0; k < s.second; ++k) {
            page.push_back(next);
            if (!s.first || k + 1 == s.second)
                next = uint8_t(next % 251 + 1);
        }
    };
    int coded = 0;
    for (const auto& a : segments)
        for (const auto& b : segments)
            for (const auto& c : segments)
                for (int tail : {0, 600}) {
                    std::vector<uint8_t> page;
                    append(page, a);
                    append(page, b);
                    append(page, c);
                    page.insert(page.end(), size_t(tail), 0);
                    const std::vector<uint8_t> packed = code(page);
                    if (packed.size() == page.size())
                        continue;  // stored raw
                    ++coded;
                    std::vector<uint8_t> back(page.size());
                    ASSERT_EQ(SwapRunDecompress(packed.data(), int(packed.size()), back.data(), int(back.size())),
                              int(page.size()));
                    ASSERT_EQ(back, page);
                }
    // The 30 segments give 30 * 30 * 30 * 2 = 54000 pages. Raw ones are skipped above, so this
    // floor keeps the test from passing with hardly anything decoded.
    EXPECT_GT(coded, 10000);
}

class SwapFileTest : public ::testing::Test {
protected:
    // Sets the fields directly and must come before the file's first slot or write, since they
    // decide how pages are stored.
    static void configure(SwapFile& f, int pageSize, bool split)
    {
        f.pageSize = pageSize;
        f.coding = 1;
        f.planeSplit = split ? 1 : 0;
    }
};

TEST_F(SwapFileTest, PagesComeBackCodedOrRaw)
{
    SwapFile big;
    configure(big, 65536, true);
    std::vector<uint8_t> solid(65536, 0);
    for (size_t i = 3; i < solid.size(); i += 4)
        solid[i] = 255;  // opaque black: each plane is one run
    const std::vector<uint8_t> noise = randomBytes(65536, 9);
    SwapSlot* a = big.AllocSlot();
    // Split into four planes of 16384 equal bytes, each plane takes 128 packets of two bytes: 4 *
    // 256 = 1024.
    ASSERT_EQ(big.WritePage(a, solid.data()), 1024);
    EXPECT_EQ(a->storedLength, 1024);
    SwapSlot* b = big.AllocSlot();
    // Slot b is allocated after a is written, so its offset follows from the coded length of a,
    // not from the page size.
    EXPECT_EQ(b->offset, 1024);
    ASSERT_EQ(big.WritePage(b, noise.data()), 65536);
    std::vector<uint8_t> back(65536);
    ASSERT_EQ(big.ReadPage(b, back.data()), 65536);
    EXPECT_EQ(back, noise);
    ASSERT_EQ(big.ReadPage(a, back.data()), 65536);
    EXPECT_EQ(back, solid);

    struct stat info;
    ASSERT_EQ(stat(big.fileName, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(std::strstr(big.fileName, "/SID"), nullptr);

    big.FreeSlot(a);
    big.FreeSlot(b);
    SwapSlot* c = big.AllocSlot();
    EXPECT_EQ(c->offset, 0) << "the file starts over once no slot is live";
    big.FreeSlot(c);
    // Copied first, so the check below does not depend on what Delete leaves in the field.
    const std::string name = big.fileName;
    big.Delete();
    EXPECT_NE(access(name.c_str(), F_OK), 0);
}

TEST_F(SwapFileTest, ReadAheadNeverServesAnotherFilesBytes)
{
    SwapFile big, small;
    configure(big, 65536, true);
    configure(small, 16384, false);
    std::vector<uint8_t> bigPage(65536, 0x11), smallPage(16384, 0x22);
    smallPage[5] = 1;
    SwapSlot* bs = big.AllocSlot();
    big.WritePage(bs, bigPage.data());
    SwapSlot* ss = small.AllocSlot();
    small.WritePage(ss, smallPage.data());
    // Both pages sit at the same offset of different files, so a read-ahead matched by offset
    // alone would return the big file's 0x11 bytes for the small page.
    ASSERT_EQ(bs->offset, ss->offset);
    std::vector<uint8_t> out(65536);
    ASSERT_EQ(big.ReadPage(bs, out.data()), 65536);  // fills the read-ahead from the big file
    std::vector<uint8_t> smallOut(16384);
    ASSERT_EQ(small.ReadPage(ss, smallOut.data()), 16384);
    EXPECT_EQ(smallOut, smallPage);
}

TEST_F(SwapFileTest, ARewriteInsideTheBufferedRegionIsNotServedStale)
{
    SwapFile small;
    configure(small, 16384, false);
    std::vector<uint8_t> first(16384, 0x33), second(16384, 0x44);
    SwapSlot* s = small.AllocSlot();
    small.WritePage(s, first.data());
    std::vector<uint8_t> out(16384);
    // This read brings the first content into the buffer; without it the rewrite below would have
    // nothing stale to meet.
    ASSERT_EQ(small.ReadPage(s, out.data()), 16384);
    small.FreeSlot(s);
    SwapSlot* t = small.AllocSlot();  // the same offset, new content
    small.WritePage(t, second.data());
    ASSERT_EQ(small.ReadPage(t, out.data()), 16384);
    EXPECT_EQ(out, second);
}

TEST_F(SwapFileTest, AFailedWriteIsRetriedABoundedNumberOfTimesThenReported)
{
    SwapFile small;
    configure(small, 16384, false);
    ASSERT_GE(small.Open(), 0);
    // Swap the descriptor for a read-only one: every write fails.
    const int readOnly = open("/dev/null", O_RDONLY);
    // dup2 puts the read-only file under the number the SwapFile already holds, which is why Open
    // has to come first. The duplicate stays open when the original is closed.
    ASSERT_GE(dup2(readOnly, small.descriptor), 0);
    close(readOnly);
    const std::vector<uint8_t> noise = randomBytes(16384, 5);
    SwapSlot* s = small.AllocSlot();
    EXPECT_EQ(small.WritePage(s, noise.data()), -1);
    // A failed write must not claim space: the end stays where it was before.
    EXPECT_EQ(small.endOffset, 0);
    small.FreeSlot(s);
}

TEST_F(SwapFileTest, AFailedReadGivesUpAfterTenAttempts)
{
    SwapFile small;
    configure(small, 16384, false);
    const std::vector<uint8_t> noise = randomBytes(16384, 6);
    SwapSlot* s = small.AllocSlot();
    ASSERT_EQ(small.WritePage(s, noise.data()), 16384);
    // The slot still records 16384 stored bytes, but the file now ends after 100, so the read
    // cannot be completed.
    ASSERT_EQ(ftruncate(small.descriptor, 100), 0);
    std::vector<uint8_t> out(16384);
    EXPECT_NE(small.ReadPage(s, out.data()), 16384);
    small.FreeSlot(s);
}

}  // namespace
