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

TEST(PackBits, EncoderAndDecoderRefuseToOverrun)
{
    const std::vector<std::uint8_t> row(100, 1);
    std::vector<std::uint8_t> out(1);
    EXPECT_EQ(packBitsRow(row.data(), row.size(), out.data(), out.size()), -1);
    EXPECT_TRUE(unpack(bytes({0x81, 1}), 127).empty()) << "128 bytes do not fit in 127";
    EXPECT_EQ(unpack(bytes({0x80, 0x80, 0x00, 9}), 4), bytes({9})) << "0x80 writes nothing";
}

TEST(PackBits, PythonDecoderAgreesOnOurRows)
{
    ScratchFolder folder;
    const std::string path = folder.file("rows.bin");
    std::string data;
    const auto put = [&](const std::vector<std::uint8_t>& v) {
        const std::uint32_t n = std::uint32_t(v.size());
        data.append(reinterpret_cast<const char*>(&n), 4);
        data.append(v.begin(), v.end());
    };
    for (const auto& row : randomRows()) {
        put(row);
        put(pack(row));
    }
    std::ofstream(path, std::ios::binary) << data;
    const ProgramRun run =
        runProgram({"/usr/bin/python3", std::string(QM_PSD_SCRIPTS) + "/check_psd.py", "packbits", path});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "400 rows agree\n");
}

}  // namespace
