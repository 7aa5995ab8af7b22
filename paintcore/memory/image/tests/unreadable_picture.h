#pragma once
// A picture whose pixels can never be read, as a swapped-out image whose
// pages cannot come back: every copy from it fails.

#include "paintcore/memory/image/il_mb_memory_img.h"

class UnreadablePicture : public ilMBMemoryImg {
public:
    explicit UnreadablePicture(int width = 3, int height = 2)
        : ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved)
    {
    }

protected:
    int readTileBoxes(const ilTile&, void*, const ilTile&, const ilTileConfig*) override { return ilNoMemory; }
};
