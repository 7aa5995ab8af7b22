#pragma once
// Shared pieces of the imaging tests: the library started for one test, a
// patterned picture, a stream that refuses to grow past a limit, UTF-16
// paths in the test's temporary folder.

#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace gdiplus_test {

class Started : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&m_token, &input, nullptr));
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    Gdiplus::ULONG_PTR m_token = 0;
};

// A stream over a vector that refuses to hold more than `limit` bytes.
class CappedStream final : public Gdiplus::IStream {
public:
    explicit CappedStream(std::size_t limit) : m_limit(limit) {}
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    Gdiplus::HRESULT Read(void*, std::uint32_t, std::uint32_t* done) override
    {
        *done = 0;
        return Gdiplus::S_OK;
    }
    Gdiplus::HRESULT Write(const void* source, std::uint32_t count, std::uint32_t* done) override
    {
        *done = 0;
        if (m_position + count > m_limit)
            return Gdiplus::E_OUTOFMEMORY;
        if (m_position + count > bytes.size())
            bytes.resize(m_position + count);
        std::memcpy(bytes.data() + m_position, source, count);
        m_position += count;
        *done = count;
        return Gdiplus::S_OK;
    }
    Gdiplus::HRESULT Seek(std::int64_t move, Gdiplus::StreamSeek origin, std::uint64_t* position) override
    {
        m_position = std::size_t((origin == Gdiplus::STREAM_SEEK_CUR ? std::int64_t(m_position) : 0) + move);
        if (position)
            *position = m_position;
        return Gdiplus::S_OK;
    }
    std::uint64_t Size() override { return bytes.size(); }

    std::vector<std::uint8_t> bytes;

private:
    std::size_t m_limit;
    std::size_t m_position = 0;
};

inline std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

inline std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Straight B, G, R, A words with every byte varying; alpha 255 when opaque.
inline std::vector<std::uint32_t> patternWords(int width, int height, bool opaque)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = opaque ? 255 : std::uint32_t(x * 37 + y * 11) % 256;
            words.push_back((a << 24) | (std::uint32_t(x * 29 % 256) << 16) | (std::uint32_t(y * 53 % 256) << 8) |
                            std::uint32_t(x * y * 7 % 256));
        }
    return words;
}

// Copies words into a new bitmap through a straight write lock.
inline Gdiplus::Bitmap* bitmapWith(int width, int height, const std::vector<std::uint32_t>& words)
{
    auto* bitmap = new Gdiplus::Bitmap(width, height);
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, width, height);
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return bitmap;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            static_cast<std::uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] = words[std::size_t(y * width + x)];
    bitmap->UnlockBits(&data);
    return bitmap;
}

inline std::vector<std::uint32_t> wordsOf(Gdiplus::Bitmap& bitmap, Gdiplus::PixelFormat format)
{
    std::vector<std::uint32_t> words;
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, int(bitmap.GetWidth()), int(bitmap.GetHeight()));
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return words;
    for (unsigned y = 0; y < data.Height; ++y)
        for (unsigned x = 0; x < data.Width; ++x)
            words.push_back(static_cast<const std::uint32_t*>(data.Scan0)[y * unsigned(data.Stride) / 4 + x]);
    bitmap.UnlockBits(&data);
    return words;
}

// The command that runs the PIL script with `arguments`, in tempFolder().
inline std::string pil(const std::string& arguments)
{
    return std::string("cd \"") + tempFolder() + "\" && /usr/bin/python3 " QM_PIL_CASES " " + arguments;
}

// Writes the words as the PIL script's expected-pixel file (R, G, B, A).
inline void writeExpected(const std::string& path, int width, int height, const std::vector<std::uint32_t>& words)
{
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t size[2] = {std::uint32_t(width), std::uint32_t(height)};
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    for (std::uint32_t w : words) {
        const char rgba[4] = {char(w >> 16), char(w >> 8), char(w), char(w >> 24)};
        out.write(rgba, 4);
    }
}

}  // namespace gdiplus_test
