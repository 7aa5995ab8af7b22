#pragma once

// An image whose pixels lie in one contiguous buffer, laid out by its own
// attributes. It owns its buffer or works on a caller's, and can be built as
// a copy of another image, which stays its input and seed.

#include "paintcore/memory/image/il_sid_image.h"

class ilMemoryImg : public ilSIDImage {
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

    int readTile(int x, int y, int z, int nx, int ny, int nz, void* buffer, int bx, int by, int bz, int bnx,
                 int bny, int bnz, const ilTileConfig* config = nullptr) override;
    int writeTile(int x, int y, int z, int nx, int ny, int nz, const void* buffer, int bx, int by, int bz,
                  int bnx, int bny, int bnz, const ilTileConfig* config = nullptr) override;
    int copyTile(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                 const ilTileConfig* config, int intoThis) override;
    int fillTile(int x, int y, int z, int nx, int ny, int nz, const void* data,
                 const ilTileConfig* config = nullptr, const ilTile* keepBox = nullptr) override;
    int lockPages(ilPageRequest* requests, int flags, int count) override;
    void unlockPages(ilPageRequest*, int) override {}
    int commitToSeed() override;

    int readFromInput();
    int setBuffer(void* data);
    void setFollowInput(bool flag);
    void* getBuffer() { refresh(); return buffer; }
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
