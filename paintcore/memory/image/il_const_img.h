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

protected:
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) override;
    int writeTileBoxes(const ilTile&, const void*, const ilTile&, const ilTileConfig*) override
    {
        return ilNotSettable;
    }
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;

private:
    void init(const ilPixel& value);
};

// Stores a 32-bit value into `count` consecutive words.
void fillWords(void* buffer, uint32_t value, size_t count);
