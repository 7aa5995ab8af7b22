#include "foundation/strings/string_hash.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/string_hash_program.h"
#include "foundation/strings/string_hash_roads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace kyString;

TEST(StringHash, KnownValues)
{
    EXPECT_EQ(hashBytes("abc", 3), 0x81DF57C8u);
    EXPECT_EQ(hash(CString("abc")), 0x81DF57C8u);
    EXPECT_EQ(hash(IString(u"abc")), 0x111AD495u);
    EXPECT_EQ(hashCString("abc"), 0x02D99252u);
    EXPECT_EQ(hashBytes("", 0), 0u);
    EXPECT_EQ(hashCString(""), 0u);
    EXPECT_EQ(hashWords(nullptr, 0), 0u);
}

TEST(StringHash, FormsAgree)
{
    const char* text = "a longer text spanning several fifteen-byte blocks";
    int len = static_cast<int>(std::string(text).size());
    EXPECT_EQ(hashBytes(text, len), hashBytes(text, text + len));
    EXPECT_EQ(hashBytes(text, len), hash(CString(text)));
    // The UTF-16 form hashes each unit low byte first.
    const char16_t units[] = {u'\x0102', u'\x0304'};
    const unsigned char bytes[] = {0x02, 0x01, 0x04, 0x03};
    EXPECT_EQ(hashUnits(units, 2), hashBytes(bytes, 4));
}

TEST(StringHash, EveryByteAndPositionMatters)
{
    // Blocks of 15 with a partial last block: changing any byte of inputs of
    // every length up to two blocks changes the hash.
    for (int len = 1; len <= 31; ++len) {
        std::string base(static_cast<size_t>(len), 'q');
        std::uint32_t h = hashBytes(base.data(), len);
        for (int i = 0; i < len; ++i) {
            std::string changed = base;
            changed[static_cast<size_t>(i)] = 'r';
            EXPECT_NE(hashBytes(changed.data(), len), h) << "length " << len << " byte " << i;
        }
    }
    const unsigned a[] = {1, 2, 3}, b[] = {1, 2, 4};
    EXPECT_NE(hashWords(a, 3), hashWords(b, 3));
}

TEST(StringHash, UnrolledBlocksAgreeWithTheBlockProgram)
{
    // Random bytes at every start offset within a word and every length up
    // to 200: whole blocks, the two-block loop's odd block and every tail.
    std::mt19937 random(2027);
    std::vector<unsigned char> buffer(200 + 16);
    for (int len = 0; len <= 200; ++len) {
        for (int offset = 0; offset < 8; ++offset) {
            for (unsigned char& byte : buffer)
                byte = static_cast<unsigned char>(random());
            const unsigned char* data = buffer.data() + offset;
            EXPECT_EQ(hashBytes(data, len), hashBytesByProgram(data, len)) << "length " << len << " offset " << offset;
        }
    }
}

TEST(StringHash, UnitsHashAsTheirLowFirstBytes)
{
    std::mt19937 random(16);
    for (int count = 0; count <= 100; ++count) {
        std::vector<char16_t> units(static_cast<size_t>(count) + 1);
        std::vector<unsigned char> bytes;
        for (int i = 0; i < count; ++i) {
            units[static_cast<size_t>(i)] = static_cast<char16_t>(random());
            bytes.push_back(static_cast<unsigned char>(units[static_cast<size_t>(i)] & 0xFF));
            bytes.push_back(static_cast<unsigned char>(units[static_cast<size_t>(i)] >> 8));
        }
        EXPECT_EQ(hashUnits(units.data(), count), hashBytesByProgram(bytes.data(), 2 * count)) << "count " << count;
    }
}

struct ByteBlocksRoadCase {
    const char* name;
    std::uint32_t (*road)(const unsigned char*, int);
    bool (*available)();
};

bool always() { return true; }

const ByteBlocksRoadCase ByteBlocksRoads[] = {
    {"scalar", byteBlocksScalar, always},
    {"avx512", byteBlocksAvx512, processorHasAvx512Vbmi},
    {"avx512bw", byteBlocksAvx512Bw, processorHasAvx512Bw},
};

TEST(StringHash, EveryRoadAgreesWithTheBlockProgram)
{
    // Random bytes, so every byte value meets every position of every table,
    // at every start offset within a 64-byte line; block counts cover runs
    // shorter than one sixteen-block step, several steps with every remainder,
    // and an input of 4,095 bytes.
    std::mt19937 random(4096);
    std::vector<unsigned char> buffer(273 * 15 + 64);
    std::vector<int> counts;
    for (int blocks = 0; blocks <= 50; ++blocks)
        counts.push_back(blocks);
    counts.push_back(273);
    for (const ByteBlocksRoadCase& c : ByteBlocksRoads) {
        if (!c.available()) {
            std::printf("skipped road %s: the processor lacks it\n", c.name);
            continue;
        }
        for (int blocks : counts) {
            for (int offset = 0; offset < 64; ++offset) {
                for (unsigned char& byte : buffer)
                    byte = static_cast<unsigned char>(random());
                const unsigned char* data = buffer.data() + offset;
                ASSERT_EQ(c.road(data, blocks), hashBytesByProgram(data, 15 * blocks))
                    << c.name << " blocks " << blocks << " offset " << offset;
            }
        }
    }
}

TEST(StringHash, NoRoadReadsOutsideItsInput)
{
    // Inputs that start right after an unreadable page or end right before
    // one: a road that loads a byte outside its blocks faults here.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    unsigned char* first = static_cast<unsigned char*>(map) + page;
    unsigned char* last = first + page;
    std::mt19937 random(3);
    for (unsigned char* byte = first; byte < last; ++byte)
        *byte = static_cast<unsigned char>(random());
    ASSERT_EQ(mprotect(map, page, PROT_NONE), 0);
    ASSERT_EQ(mprotect(last, page, PROT_NONE), 0);
    const int mostBlocks = std::min(static_cast<int>(page / 15), 273);
    for (const ByteBlocksRoadCase& c : ByteBlocksRoads) {
        if (!c.available())
            continue;
        for (int blocks = 0; blocks <= mostBlocks; ++blocks) {
            const unsigned char* ending = last - 15 * blocks;
            EXPECT_EQ(c.road(first, blocks), hashBytesByProgram(first, 15 * blocks)) << c.name << " blocks " << blocks;
            EXPECT_EQ(c.road(ending, blocks), hashBytesByProgram(ending, 15 * blocks))
                << c.name << " blocks " << blocks;
        }
    }
    for (int len = 0; len <= 600; ++len)
        EXPECT_EQ(hashBytes(last - len, len), hashBytesByProgram(last - len, len)) << "length " << len;
    EXPECT_EQ(munmap(map, 3 * page), 0);
}

TEST(StringHash, LongInputsAgreeWithTheBlockProgram)
{
    // Through the chosen road, with a partial last block of every length.
    std::mt19937 random(77);
    std::vector<unsigned char> buffer(5000);
    for (unsigned char& byte : buffer)
        byte = static_cast<unsigned char>(random());
    for (int len = 4080; len <= 4096; ++len)
        EXPECT_EQ(hashBytes(buffer.data() + 1, len), hashBytesByProgram(buffer.data() + 1, len)) << "length " << len;
}
