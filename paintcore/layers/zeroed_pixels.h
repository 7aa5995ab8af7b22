#pragma once

// A block of pixels that starts all zero. It is taken from calloc rather
// than written with zeros: a screen-sized block comes straight from the
// system as pages it zeroes when each is first touched, so making one costs
// no pass over its memory and the pages nothing draws on are never touched.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace paintcore {

class ZeroedPixels {
public:
    ZeroedPixels() = default;
    // Throws std::bad_alloc when the block cannot be had.
    explicit ZeroedPixels(size_t count);

    uint32_t* data() { return m_pixels.get(); }
    const uint32_t* data() const { return m_pixels.get(); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void swap(ZeroedPixels& other) noexcept;

private:
    struct Free {
        void operator()(uint32_t* pixels) const noexcept;
    };
    std::unique_ptr<uint32_t[], Free> m_pixels;
    size_t m_count = 0;
};

}  // namespace paintcore
