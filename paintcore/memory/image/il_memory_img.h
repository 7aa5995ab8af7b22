#pragma once

// An image whose pixels lie in one contiguous buffer, laid out by its own
// attributes. It owns its buffer or works on a caller's, and can be built as
// a copy of another image, which stays its input and seed.

#include "paintcore/memory/image/il_pixel_store_image.h"

class ilMemoryImg : public ilPixelStoreImage {
public:
    ilMemoryImg();
    ilMemoryImg(void* buffer, const ilSize& size, int type, int order);
    ilMemoryImg(const ilSize& size, int type, int order);
    ilMemoryImg(ilImage* source, bool followInput);
    ~ilMemoryImg() override;

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "Memory"; }
    void resetAttributes() override;

protected:
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) override;
    int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                       const ilTileConfig* config) override;
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;
    int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config, const ilTile* keepBox) override;

public:
    int lockPages(ilPageRequest* requests, int flags, int count) override;
    void unlockPages(ilPageRequest*, int) override {}
    int commitToSeed() override;

    int readFromInput();
    int setBuffer(void* data);
    void setFollowInput(bool flag);
    void* getBuffer()
    {
        refresh();
        return buffer;
    }
    bool ownsBuffer() const { return ownedBytes != 0; }

private:
    void initMemory(const ilSize& size, int type, int order);
    void freeOwnedBuffer();

    void* buffer = nullptr;
    ilPage* bufferPage = nullptr;
    int64_t ownedBytes = 0;
    bool followInput = false;
    ilImage* input = nullptr;
};
