// kyDataStream: big-endian reads and writes, the errors of reads past the
// end, growth, and whole-buffer compression.
#include "fileformats/gld/data_stream.h"
#include "foundation/containers/container_allocation.h"
#include "foundation/core/error.h"
#include "foundation/strings/istring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The bytes are copied into a block from kyContainer::allocate, which is handed to the stream and
// not released here. The caller owns the returned stream; the tests hold it in a unique_ptr.
kyDataStream* streamOf(const std::vector<std::uint8_t>& bytes)
{
    void* data = kyContainer::allocate(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    return new kyDataStream(data, bytes.size());
}

// Runs one read and returns the text of the error it throws, checking on the way that the code is
// 0. Without an error it returns a text that matches no expected message, so a read that wrongly
// succeeds fails the comparison.
std::string thrownMessage(const std::function<void()>& read)
{
    try {
        read();
    } catch (const kyUtil::Error& e) {
        EXPECT_EQ(e.code(), 0);
        return e.messageAsChar();
    }
    return "nothing thrown";
}

TEST(DataStream, ReadsPastTheEndThrowTheirOwnTextAndKeepThePosition)
{
    std::unique_ptr<kyDataStream> s(streamOf({1, 2, 3, 4, 5}));
    // Three bytes are left, one short of each four-byte read. For readUTF the bytes 3 and 4 form
    // the count 0x0304 = 772 with a single byte behind it, so the failure comes after the count
    // was read, and the position must still go back to 2.
    s->setPosition(2);
    std::uint32_t u = 0;
    std::int32_t i = 0;
    std::uint16_t us = 0;
    std::int16_t sh = 0;
    char c = 0;
    bool b = false;
    std::uint8_t by = 0;
    std::uint8_t buffer[8];
    std::uint32_t colours[2];
    std::string text;
    const struct {
        const char* message;
        std::function<void()> read;
    } cases[] = {
        {"kyDataStream::readUInt32, Out of range!", [&] { s->readUInt32(u); }},
        {"kyDataStream::readInt32, Out of range!", [&] { s->readInt32(i); }},
        {"kyDataStream::readBuffer, Out of range!", [&] { s->readBuffer(buffer, 4); }},
        {"kyDataStream::readColors, Out of range!", [&] { s->readColors(colours, 1); }},
        {"kyDataStream::readUTF, Out of range!", [&] { s->readUTF(text); }},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(thrownMessage(k.read), k.message);
        EXPECT_EQ(s->getPosition(), 2u);
    }
    // At the very end even the one-byte reads have nothing to take.
    s->setPosition(5);
    EXPECT_EQ(thrownMessage([&] { s->readUShort(us); }), "kyDataStream::readUShort, Out of range!");
    EXPECT_EQ(thrownMessage([&] { s->readShort(sh); }), "kyDataStream::readShort, Out of range!");
    EXPECT_EQ(thrownMessage([&] { s->readChar(c); }), "kyDataStream::readChar, Out of range!");
    EXPECT_EQ(thrownMessage([&] { s->readBool(b); }), "kyDataStream::readBool, Out of range!");
    EXPECT_EQ(thrownMessage([&] { s->readByte(by); }), "kyDataStream::readByte, Out of range!");
    EXPECT_EQ(s->getPosition(), 5u);
}

TEST(DataStream, NumbersAndTextsAreBigEndian)
{
    kyDataStream s;
    s.writeUInt32(0x01020304).writeShort(-2).writeByte(9).writeBool(true).writeUTF("abc");
    const std::uint32_t colours[2] = {0xAABBCCDD, 7};
    s.writeColors(colours, 2);
    // The short -2 is FF FE, and the text is its byte count 0, 3 followed by the letters without a
    // terminator: 4 + 2 + 1 + 1 + 5 + 8 = 21 bytes.
    const std::vector<std::uint8_t> expected = {1,   2,   3,    4,    0xFF, 0xFE, 9, 1, 0, 3, 'a',
                                                'b', 'c', 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 7};
    ASSERT_EQ(s.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(s.data(), s.data() + s.size()), expected);

    s.setPosition(0);
    std::int32_t i = 0;
    std::int16_t sh = 0;
    std::uint8_t by = 0;
    bool b = false;
    std::string text;
    std::uint32_t back[2] = {};
    s.readInt32(i).readShort(sh).readByte(by).readBool(b).readUTF(text).readColors(back, 2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(sh, -2);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(back[0], 0xAABBCCDDu);
    // Ending exactly at the size shows that the reads take as many bytes as the writes put down.
    EXPECT_EQ(s.getPosition(), s.size());
}

TEST(DataStream, TextCountsAreUnsigned)
{
    kyDataStream s;
    // 40000 is above 32767; taken as a signed 16-bit count it would be -25536.
    const std::string long_(40000, 'q');
    s.writeUTF(long_);
    s.setPosition(0);
    std::string back;
    s.readUTF(back);
    EXPECT_EQ(back, long_);
}

TEST(DataStream, GrowsByDoublingFrom4096AndIgnoresPositionsPastTheSize)
{
    kyDataStream s;
    EXPECT_EQ(s.capacity(), 0u);
    s.writeByte(1);
    EXPECT_EQ(s.capacity(), 4096u);
    const std::vector<std::uint8_t> more(5000, 2);
    s.writeBuffer(more.data(), more.size());
    // 1 + 5000 = 5001 bytes no longer fit in 4096, and one doubling is enough.
    EXPECT_EQ(s.capacity(), 8192u);
    EXPECT_EQ(s.size(), 5001u);
    // 6000 lies past the 5001 bytes held, though within the capacity, so the position stays where
    // the last write left it.
    s.setPosition(6000);
    EXPECT_EQ(s.getPosition(), 5001u);
    s.setPosition(10);
    EXPECT_EQ(s.getPosition(), 10u);
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.capacity(), 8192u);
}

TEST(DataStream, CompressThenUncompressGivesTheBytesBack)
{
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(3);
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.emplace_back(100);
    for (std::size_t i = 0; i < 100; ++i)
        inputs.back()[i] = std::uint8_t(i * 7);
    inputs.emplace_back(3u << 20);  // above 2 MiB, barely compressible
    for (auto& b : inputs.back())
        b = std::uint8_t(random());
    inputs.emplace_back(24u << 20, 0x5A);  // inflates far beyond its first guess
    for (const auto& input : inputs) {
        std::unique_ptr<kyDataStream> s(streamOf(input));
        // Compression has to cover the whole buffer wherever the position stands, and put the
        // position back to 0.
        s->setPosition(7);
        ASSERT_TRUE(s->compress());
        EXPECT_EQ(s->getPosition(), 0u);
        // Only a different size is asked for, not a smaller one, since the random input may grow
        // slightly when deflated.
        EXPECT_NE(s->size(), input.size());
        ASSERT_TRUE(s->uncompress());
        ASSERT_EQ(s->size(), input.size());
        EXPECT_EQ(std::memcmp(s->data(), input.data(), input.size()), 0);
    }
}

TEST(DataStream, UncompressRefusesGarbageAndStopsAtItsLimit)
{
    std::unique_ptr<kyDataStream> garbage(streamOf({1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(garbage->uncompress());
    EXPECT_EQ(garbage->size(), 6u) << "the stream is unchanged";
    EXPECT_EQ(garbage->data()[5], 6);

    std::unique_ptr<kyDataStream> bomb(streamOf(std::vector<std::uint8_t>(64u << 20, 0)));
    bomb->compress();
    const std::size_t packed = bomb->size();
    const std::size_t before = kyDataStream::uncompressLimit();
    // The limit is static and so shared with other streams; it is put back straight after the
    // call, before anything else can inflate under 8 MiB. The 64 MiB of zeros exceed it eightfold,
    // and the refusal must leave the packed bytes in place.
    kyDataStream::setUncompressLimit(8u << 20);
    EXPECT_FALSE(bomb->uncompress());
    kyDataStream::setUncompressLimit(before);
    EXPECT_EQ(bomb->size(), packed);
}

}  // namespace
