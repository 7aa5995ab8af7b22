#include "fileformats/psd/pack_bits.h"

#include <cstring>

namespace {

// The encoder's output with the bookkeeping of the open literal and the last
// run, which the four states need.
struct PackedRow {
    std::uint8_t* out;
    std::size_t capacity;
    std::size_t size = 0;
    std::size_t literalAt = 0;  // index of the open literal's count byte
    std::size_t lastRunAt = 0;  // index of the last run's count byte
    bool overflow = false;

    bool room()
    {
        if (capacity - size < 2)
            overflow = true;
        return !overflow;
    }
    void pair(std::uint8_t a, std::uint8_t b)
    {
        if (!room())
            return;
        out[size++] = a;
        out[size++] = b;
    }
    // A run of r > 1 bytes; runs of 128 first.
    void run(std::uint8_t b, std::size_t r)
    {
        while (r > 128) {
            lastRunAt = size;
            pair(0x81, b);
            r -= 128;
        }
        if (r > 1) {
            lastRunAt = size;
            pair(std::uint8_t(1 - int(r)), b);
        } else if (r == 1) {
            // The remainder of a long run: a one-byte literal.
            lastRunAt = size;
            pair(0, b);
        }
    }
    // Index just past the open literal's bytes.
    std::size_t literalEnd() const { return literalAt + std::size_t(out[literalAt]) + 2; }
    void openLiteral(std::uint8_t b)
    {
        literalAt = size;
        pair(0, b);
    }
    void appendLiteral(std::uint8_t b)
    {
        if (size >= capacity) {
            overflow = true;
            return;
        }
        out[size++] = b;
        ++out[literalAt];
    }
};

enum class State { Start, Literal, Run, LiteralAfterRun };

}  // namespace

long packBitsRow(const std::uint8_t* source, std::size_t n, std::uint8_t* destination, std::size_t capacity)
{
    PackedRow row{destination, capacity};
    State state = State::Start;
    std::size_t i = 0;
    while (i < n && !row.overflow) {
        const std::uint8_t b = source[i];
        std::size_t r = 1;
        while (i + r < n && source[i + r] == b)
            ++r;
        bool handled = false;
        while (!handled && !row.overflow) {
            handled = true;
            switch (state) {
            case State::Start:
                if (r > 1) {
                    row.run(b, r);
                    state = State::Run;
                } else {
                    row.openLiteral(b);
                    state = State::Literal;
                }
                break;
            case State::Literal:
                if (r > 1) {
                    row.run(b, r);
                    state = State::LiteralAfterRun;
                } else {
                    row.appendLiteral(b);
                    if (row.out[row.literalAt] == 127)
                        state = State::Start;
                }
                break;
            case State::Run:
                if (r > 1) {
                    row.run(b, r);
                } else {
                    row.openLiteral(b);
                    state = State::Literal;
                }
                break;
            case State::LiteralAfterRun:
                // A two-byte run right after a literal costs as much inside
                // the literal as outside it, and the literal can then go on.
                // Only a run whose one pair directly follows the literal's
                // bytes may be folded: a longer run's first pairs lie between.
                if (r == 1 && row.out[row.lastRunAt] == 0xFF && row.out[row.literalAt] < 126 &&
                    row.lastRunAt + 2 == row.size && row.literalEnd() == row.lastRunAt) {
                    const std::uint8_t runByte = row.out[row.lastRunAt + 1];
                    row.out[row.lastRunAt] = runByte;
                    row.size = row.lastRunAt + 1;
                    row.out[row.size++] = runByte;
                    row.out[row.literalAt] = std::uint8_t(row.out[row.literalAt] + 2);
                    state = row.out[row.literalAt] == 127 ? State::Start : State::Literal;
                } else {
                    state = State::Run;
                }
                handled = false;
                break;
            }
        }
        i += r;
    }
    if (!row.overflow && row.size % 2 != 0) {
        if (row.size >= capacity)
            return -1;
        destination[row.size++] = 0x80;
    }
    return row.overflow ? -1 : long(row.size);
}

bool unpackBitsRow(const std::uint8_t* source, std::size_t size, std::uint8_t* destination, std::size_t capacity,
                   std::size_t* written)
{
    std::size_t at = 0;
    std::size_t out = *written;
    while (at < size) {
        const std::uint8_t h = source[at++];
        if (h < 128) {
            const std::size_t count = std::size_t(h) + 1;
            if (count > size - at)
                break;
            if (count > capacity - out)
                return false;
            std::memcpy(destination + out, source + at, count);
            out += count;
            at += count;
        } else if (h > 128) {
            const std::size_t count = 257 - std::size_t(h);
            if (at >= size)
                break;
            if (count > capacity - out)
                return false;
            std::memset(destination + out, source[at++], count);
            out += count;
        }
    }
    *written = out;
    return true;
}
