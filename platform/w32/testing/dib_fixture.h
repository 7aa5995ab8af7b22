/*
 * Gives a drawing test a bitmap and a device context to draw into, and lets it check the result by
 * reading memory directly. The constructor creates the section, then the context, then selects one
 * into the other; the destructor undoes this in reverse. The readers hide the row order, so one
 * test can run on top-down and bottom-up bitmaps with the same coordinates.
 */
#pragma once
// A 32-bit DIB section selected into a memory context, with its pixel
// memory open to the test, and pixel readers in picture coordinates.

#include "platform/w32/w32.h"

#include <cstdint>
#include <cstring>

struct TestDib {
    int width = 0, height = 0;
    bool topDown = true;
    int bitsPerPixel = 32;
    w32::HBITMAP bitmap = nullptr;
    w32::HDC dc = nullptr;
    // Kept because a bitmap must be out of the context before it is deleted.
    w32::HGDIOBJ previous = nullptr;
    unsigned char* bits = nullptr;

    TestDib(int w, int h, bool topDown_ = true, int bpp = 32)
        : width(w), height(h), topDown(topDown_), bitsPerPixel(bpp)
    {
        w32::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(w32::BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height asks GDI for top-down rows.
        info.bmiHeader.biHeight = topDown ? -h : h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<w32::WORD>(bpp);
        void* memory = nullptr;
        bitmap = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<unsigned char*>(memory);
        dc = w32::CreateCompatibleDC(nullptr);
        previous = w32::SelectObject(dc, bitmap);
    }
    ~TestDib()
    {
        w32::SelectObject(dc, previous);
        w32::DeleteDC(dc);
        w32::DeleteObject(bitmap);
    }
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    // DIB rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, which round up
    // to 96, or 12 bytes.
    int stride() const { return ((width * bitsPerPixel + 31) / 32) * 4; }
    // In a bottom-up bitmap of height 4, picture row 0 is the last one in memory, row 3.
    unsigned char* row(int y) const { return bits + (topDown ? y : height - 1 - y) * stride(); }
    // The 32-bit word at (x, y): blue low, alpha high.
    std::uint32_t at(int x, int y) const
    {
        // memcpy reads the word without aliasing bytes as an integer. The 4-byte step suits 32-bit
        // bitmaps, and x and y must lie inside the picture.
        std::uint32_t v;
        std::memcpy(&v, row(y) + 4 * x, 4);
        return v;
    }
    void set(int x, int y, std::uint32_t v) const { std::memcpy(row(y) + 4 * x, &v, 4); }
    void fill(std::uint32_t v) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, v);
    }
};
