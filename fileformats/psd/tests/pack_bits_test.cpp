// PackBits rows: the encoder's groups, its round trip through our decoder
// and through a decoder written in Python from the format's description.
#include "fileformats/psd/pack_bits.h"
#include "psd_test_support.h"

#include <random>

namespace {

std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& row)
{
    std::vector<std::uint8_t> out(row.size() * 2 + 2);
    const long n = packBitsRow(row.data(), row.size(), out.data(), out.size());
    out.resize(std::size_t(std::max(n, 0L)));
    return out;
}

std::vector<std::uint8_t> unpack(const std::vector<std::uint8_t>& packed, std::size_t capacity)
{
    std::vector<std::uint8_t> out(capacity);
    std::size_t written = 0;
    if (!unpackBitsRow(packed.data(), packed.size(), out.data(), out.size(), &written))
        return {};
    out.resize(written);
    return out;
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> v;
    for (int x : values)
        v.push_back(std::uint8_t(x));
    return v;
}

// Rows with long runs, two-byte runs between literals and long literals.
std::vector<std::vector<std::uint8_t>> randomRows()
{
    std::mt19937 random(11);
    std::vector<std::vector<std::uint8_t>> rows;
    for (int i = 0; i < 400; ++i) {
        std::vector<std::uint8_t> row;
        const std::size_t length = 1 + random() % 700;
        while (row.size() < length) {
            const std::uint8_t b = std::uint8_t(random() % 6);
            switch (random() % 4) {
            case 0:
                row.insert(row.end(), 1 + random() % 300, b);
                break;
            case 1:
                row.insert(row.end(), 2, b);
                break;
            default:
                for (unsigned k = random() % 200; k > 0; --k)
                    row.push_back(std::uint8_t(random()));
            }
        }
        row.resize(length);
        rows.push_back(row);
    }
    return rows;
}

// Rows of up to three segments, each a literal of distinct bytes or a run,
// at every length around the format's group limits (128 per group), and
// the same rows closed by one more byte: where a run's pairs meet a literal
// an encoder's bookkeeping goes wrong.
std::vector<std::vector<std::uint8_t>> segmentRows()
{
    const std::size_t lengths[] = {1, 2, 3, 4, 125, 126, 127, 128, 129, 130, 131, 254, 255, 256, 257, 258, 259, 386};
    struct Segment {
        bool run;
        std::size_t length;
    };
    std::vector<Segment> segments;
    for (std::size_t length : lengths) {
        segments.push_back({true, length});
        segments.push_back({false, length});
    }
    std::vector<std::vector<std::uint8_t>> rows;
    std::uint8_t next = 0;
    // Each segment's bytes differ from its neighbours', so segments never merge.
    const auto append = [&](std::vector<std::uint8_t>& row, const Segment& s) {
        for (std::size_t k = 0; k < s.length; ++k) {
            row.push_back(next);
            if (!s.run || k + 1 == s.length)
                next = std::uint8_t(next % 251 + 1);
        }
    };
    for (const Segment& a : segments)
        for (const Segment& b : segments)
            for (const Segment& c : segments) {
                std::vector<std::uint8_t> row;
                append(row, a);
                append(row, b);
                append(row, c);
                rows.push_back(row);
            }
    for (const Segment& a : segments)
        for (const Segment& b : segments) {
            std::vector<std::uint8_t> row;
            append(row, a);
            append(row, b);
            rows.push_back(row);
        }
    return rows;
}

TEST(PackBits, PacksTheKnownRows)
{
    const struct {
        std::vector<std::uint8_t> row, packed;
    } cases[] = {
        {bytes({'A', 'A', 'A', 'B'}), bytes({0xFE, 'A', 0x00, 'B'})},
        {bytes({'A', 'B'}), bytes({0x01, 'A', 'B', 0x80})},
        {std::vector<std::uint8_t>(130, 7), bytes({0x81, 7, 0xFF, 7})},
        {std::vector<std::uint8_t>(129, 7), bytes({0x81, 7, 0x00, 7})},
        // A two-byte run after a literal is folded into it.
        {bytes({1, 2, 2, 3}), bytes({0x03, 1, 2, 2, 3, 0x80})},
        // A run of 130 after a literal is two pairs; the one byte after it
        // must not fold the second pair into the literal across the first.
        {[] {
             std::vector<std::uint8_t> row = bytes({1, 2});
             row.insert(row.end(), 130, 0);
             row.push_back(3);
             return row;
         }(),
         bytes({0x01, 1, 2, 0x81, 0, 0xFF, 0, 0x00, 3, 0x80})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pack(c.row), c.packed);
}

TEST(PackBits, EveryRowComesBackAndEveryPackedRowIsEven)
{
    for (const auto& row : randomRows()) {
        const std::vector<std::uint8_t> packed = pack(row);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed.size() % 2, 0u);
        EXPECT_EQ(unpack(packed, row.size()), row);
    }
    // Literal groups never pass 128 bytes.
    std::vector<std::uint8_t> literal(1000);
    for (std::size_t i = 0; i < literal.size(); ++i)
        literal[i] = std::uint8_t(i * 7);
    const std::vector<std::uint8_t> packed = pack(literal);
    EXPECT_EQ(packed[0], 127);
    EXPECT_EQ(unpack(packed, literal.size()), literal);
}

TEST(PackBits, EveryShortRowOverThreeSymbolsComesBack)
{
    for (std::size_t length = 0; length <= 10; ++length) {
        std::vector<std::uint8_t> row(length, 0);
        for (;;) {
            const std::vector<std::uint8_t> packed = pack(row);
            ASSERT_EQ(packed.size() % 2, 0u);
            ASSERT_EQ(unpack(packed, length), row);
            std::size_t digit = 0;
            while (digit < length && row[digit] == 2)
                row[digit++] = 0;
            if (digit == length)
                break;
            ++row[digit];
        }
    }
}

TEST(PackBits, RowsOfRunsAndLiteralsAtTheGroupLimitsComeBack)
{
    for (const auto& row : segmentRows()) {
        const std::vector<std::uint8_t> packed = pack(row);
        ASSERT_EQ(packed.size() % 2, 0u);
        ASSERT_EQ(unpack(packed, row.size()), row) << "a row of " << row.size() << " bytes";
    }
}

TEST(PackBits, EncoderAndDecoderRefuseToOverrun)
{
    const std::vector<std::uint8_t> row(100, 1);
    std::vector<std::uint8_t> out(1);
    EXPECT_EQ(packBitsRow(row.data(), row.size(), out.data(), out.size()), -1);
    EXPECT_TRUE(unpack(bytes({0x81, 1}), 127).empty()) << "128 bytes do not fit in 127";
    EXPECT_EQ(unpack(bytes({0x80, 0x80, 0x00, 9}), 4), bytes({9})) << "0x80 writes nothing";
}

// PIL's PackBits decoder (the one its TIFF reader uses) and psd-tools'
// read our rows.
TEST(PackBits, OutsideDecodersAgreeOnOurRows)
{
    ScratchFolder folder;
    const std::string path = folder.file("rows.bin");
    std::string data;
    const auto put = [&](const std::vector<std::uint8_t>& v) {
        const std::uint32_t n = std::uint32_t(v.size());
        data.append(reinterpret_cast<const char*>(&n), 4);
        data.append(v.begin(), v.end());
    };
    std::size_t count = 0;
    for (const auto& row : randomRows()) {
        put(row);
        put(pack(row));
        ++count;
    }
    // Every 37th of the rows at the group limits: each shape's neighbours.
    const auto limits = segmentRows();
    for (std::size_t i = 0; i < limits.size(); i += 37) {
        put(limits[i]);
        put(pack(limits[i]));
        ++count;
    }
    std::ofstream(path, std::ios::binary) << data;
    const ProgramRun run =
        runProgram({"/usr/bin/python3", std::string(QM_PSD_SCRIPTS) + "/check_psd.py", "packbits", path});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, std::to_string(count) + " rows agree\n");
}

}  // namespace
