/*
 * Manages one block for a box of samples, allocated here or handed over by the caller. Size
 * changes go through ensure(), which recomputes the byte counts, then keeps or replaces the block;
 * replacing loses the contents.
 */
#include "paintcore/memory/image/il_tile_buffer.h"

#include "paintcore/memory/image/il_data_type.h"

#include <cstdlib>
#include <new>

ilTileBuffer::ilTileBuffer(int type, int nx, int ny, int nz, int nc)
    : dataType(type), xCount(nx), yCount(ny), zCount(nz), channelCount(nc)
{
    ensure();
}

ilTileBuffer::ilTileBuffer(void* block, int type, int nx, int ny, int nz, int nc)
    : dataType(type), xCount(nx), yCount(ny), zCount(nz), channelCount(nc), data(block), callersBlock(block != nullptr)
{
    // Capacity comes from the dimensions alone, so the block must really be that large.
    capacity = typeBytes(type, nx * ny * nz * nc);
    ensure();
}

ilTileBuffer::~ilTileBuffer() { release(); }

void ilTileBuffer::release()
{
    delete[] ownBlock;
    ownBlock = nullptr;
    // data also points at ownBlock when allocated here, so only a caller's block may go to free.
    if (callersBlock)
        std::free(data);
    callersBlock = false;
    data = nullptr;
}

bool ilTileBuffer::ensure()
{
    sampleBytes = typeBytes(dataType, 1);
    rowBytes = typeBytes(dataType, xCount);
    planeBytes = typeBytes(dataType, xCount * yCount);
    volumeBytes = typeBytes(dataType, xCount * yCount * zCount);
    const int64_t full = typeBytes(dataType, xCount * yCount * zCount * channelCount);
    const bool ownsNothing = ownBlock == nullptr;
    // An own block of 10000 bytes stays for a need of 6000 (4000 spare) but is replaced for 5000;
    // a caller's block stays however much is spare.
    if (data && capacity >= full && (capacity - full < slack || ownsNothing))
        return true;
    release();
    capacity = full;
    ownBlock = new (std::nothrow) uint8_t[full > 0 ? static_cast<size_t>(full) : 1];
    data = ownBlock;
    return data != nullptr;
}

bool ilTileBuffer::resize(int nx, int ny, int nz, int nc)
{
    xCount = nx, yCount = ny, zCount = nz, channelCount = nc;
    return ensure();
}

bool ilTileBuffer::setXcount(int nx)
{
    xCount = nx;
    return ensure();
}
