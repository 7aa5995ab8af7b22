#include "paintcore/memory/smart/swap_run_code.h"

#include <cstring>

namespace {

struct CodeWriter {
    uint8_t* out;
    int length = 0;

    void repeat(uint8_t value, int count)
    {
        out[length++] = uint8_t(count);
        out[length++] = value;
    }
    void literal(const uint8_t* bytes, int count)
    {
        if (count <= 0)
            return;
        out[length++] = uint8_t(128 + count);
        std::memcpy(out + length, bytes, size_t(count));
        length += count;
    }
};

}  // namespace

int SwapRunCompress(const uint8_t* in, int n, uint8_t* out)
{
    CodeWriter code{out};
    bool repeatMode = false;
    int start = 0;  // first pending byte
    int taken = 0;  // bytes taken into the pending sequence so far
    while (taken < n) {
        // Give up early on pages that do not shrink: they are stored raw.
        if ((code.length > n / 2 && taken < n / 2) || code.length + 128 >= n)
            return n;
        ++taken;
        const int pending = taken - start;
        if (!repeatMode) {
            if (pending < 2)
                continue;
            if (in[taken - 1] == in[taken - 2]) {
                code.literal(in + start, pending - 2);
                start = taken - 2;
                repeatMode = true;
            } else if (pending == 127) {
                code.literal(in + start, pending);
                start = taken;
            }
        } else if (in[taken - 1] != in[start]) {
            code.repeat(in[start], pending - 1);
            start = taken - 1;
            repeatMode = false;
        } else if (pending == 129) {
            code.repeat(in[start], 128);
            start = taken - 1;
        }
    }
    if (taken > start) {
        if (repeatMode)
            code.repeat(in[start], taken - start);
        else
            code.literal(in + start, taken - start);
    }
    return code.length < n ? code.length : n;
}

int SwapRunDecompress(const uint8_t* code, int length, uint8_t* out, int capacity)
{
    int produced = 0;
    int i = 0;
    while (i < length) {
        const int c = code[i++];
        if (c <= 128) {
            if (i >= length)
                return -1;
            const uint8_t value = code[i++];
            if (produced + c > capacity)
                return -1;
            std::memset(out + produced, value, size_t(c));
            produced += c;
        } else {
            const int count = c - 128;
            if (i + count > length || produced + count > capacity)
                return -1;
            std::memcpy(out + produced, code + i, size_t(count));
            i += count;
            produced += count;
        }
    }
    return produced;
}
