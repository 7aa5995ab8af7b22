#pragma once

// A reusable temporary buffer for one box of samples. It keeps its block
// across reuse unless the block is too small or wastes at least the slack.

#include <cstddef>
#include <cstdint>

class ilTileBuffer {
public:
    ilTileBuffer() = default;
    ilTileBuffer(int type, int nx, int ny, int nz, int nc);
    // Over a caller's block taken with malloc: the buffer frees it with free.
    ilTileBuffer(void* data, int type, int nx, int ny, int nz, int nc);
    ~ilTileBuffer();
    ilTileBuffer(const ilTileBuffer&) = delete;
    ilTileBuffer& operator=(const ilTileBuffer&) = delete;

    // Recomputes the sizes and makes sure the block holds the whole box;
    // false when no block could be had.
    bool ensure();
    bool resize(int nx, int ny, int nz, int nc);
    bool setXcount(int nx);

    void* getData() const { return data; }
    int64_t getCapacity() const { return capacity; }
    int64_t getVolumeBytes() const { return volumeBytes; }
    int64_t getRowBytes() const { return rowBytes; }

private:
    void release();

    int64_t capacity = 0;
    int32_t dataType = 2;
    int32_t xCount = 16384, yCount = 1, zCount = 1, channelCount = 1;
    int64_t sampleBytes = 0, rowBytes = 0, planeBytes = 0, volumeBytes = 0;
    uint8_t* ownBlock = nullptr;
    int64_t slack = 4096;
    void* data = nullptr;
    bool callersBlock = false;
};
