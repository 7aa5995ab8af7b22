#pragma once

// An image whose every pixel, anywhere, is its fill value. Writing into it is
// refused; copying it into another image fills that image with the value.

#include "paintcore/memory/image/il_image.h"

#include <cstddef>
#include <cstdint>

class ilConstImg : public ilImage {
public:
    ilConstImg();
    explicit ilConstImg(const ilPixel& value);

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "Constant"; }
    void resetAttributes() override;

    int readTile(int x, int y, int z, int nx, int ny, int nz, void* buffer, int bx, int by, int bz, int bnx,
                 int bny, int bnz, const ilTileConfig* config = nullptr) override;
    int writeTile(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                  const ilTileConfig* = nullptr) override
    {
        return ilNotSettable;
    }
    int copyTile(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                 const ilTileConfig* config, int intoThis) override;

private:
    void init(const ilPixel& value);
};

// Stores a 32-bit value into `count` consecutive words.
void fillWords(void* buffer, uint32_t value, size_t count);
