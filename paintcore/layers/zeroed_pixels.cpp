/*
 * Takes a zero-filled block from calloc and releases it with the matching free.
 */
#include "paintcore/layers/zeroed_pixels.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace paintcore {

ZeroedPixels::ZeroedPixels(size_t count)
{
    // Keeps the pointer null for an empty block, so a null from calloc below means failure.
    if (count == 0)
        return;
    void* block = std::calloc(count, sizeof(uint32_t));
    if (!block)
        throw std::bad_alloc();
    m_pixels.reset(static_cast<uint32_t*>(block));
    m_count = count;
}

void ZeroedPixels::swap(ZeroedPixels& other) noexcept
{
    m_pixels.swap(other.m_pixels);
    std::swap(m_count, other.m_count);
}

void ZeroedPixels::Free::operator()(uint32_t* pixels) const noexcept { std::free(pixels); }

}  // namespace paintcore
