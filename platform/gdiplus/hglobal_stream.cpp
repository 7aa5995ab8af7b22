/*
 * Serves reads, writes and seeks from one movable memory block, which is locked only for the
 * duration of each copy. The stream keeps a position and a block handle but no size of its own:
 * the length is asked of the block each time. A write past the end replaces the block, so a handle
 * fetched earlier goes stale and should be fetched again after the last write.
 */
#include "platform/gdiplus/hglobal_stream.h"

#include "platform/gdiplus/large_pages.h"

#include <cstring>
#include <new>

namespace Gdiplus {

namespace {

class BlockStream final : public IStream {
public:
    BlockStream(w32::HGLOBAL block, bool deleteOnRelease) : m_block(block), m_deleteOnRelease(deleteOnRelease) {}

    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override
    {
        // The count is kept in a local because no member may be read after the delete.
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Read(void* target, std::uint32_t count, std::uint32_t* done) override
    {
        const std::uint64_t size = Size();
        // A read at or past the end yields zero bytes and still succeeds, so callers must look at
        // the count. With size 10, position 8 and count 5, two bytes are copied.
        std::uint64_t n = m_position < size ? size - m_position : 0;
        if (n > count)
            n = count;
        if (n) {
            auto* bytes = static_cast<std::uint8_t*>(w32::GlobalLock(m_block));
            std::memcpy(target, bytes + m_position, std::size_t(n));
            w32::GlobalUnlock(m_block);
        }
        m_position += n;
        if (done)
            *done = std::uint32_t(n);
        return S_OK;
    }

    HRESULT Write(const void* source, std::uint32_t count, std::uint32_t* done) override
    {
        // Clearing the count first means a failed growth reports nothing written; the position
        // stays put as well.
        if (done)
            *done = 0;
        const std::uint64_t end = m_position + count;
        if (end > Size() && !grow(end))
            return E_OUTOFMEMORY;
        if (count) {
            // The lock has to follow grow(), which may have put another handle in m_block.
            auto* bytes = static_cast<std::uint8_t*>(w32::GlobalLock(m_block));
            std::memcpy(bytes + m_position, source, count);
            w32::GlobalUnlock(m_block);
        }
        m_position = end;
        if (done)
            *done = count;
        return S_OK;
    }

    HRESULT Seek(std::int64_t move, StreamSeek origin, std::uint64_t* position) override
    {
        const std::int64_t base = origin == STREAM_SEEK_CUR   ? std::int64_t(m_position)
                                  : origin == STREAM_SEEK_END ? std::int64_t(Size())
                                                              : 0;
        // A target before the start is refused with the position unchanged. One past the end is
        // accepted and does not enlarge the block; only a write does.
        if (base + move < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = std::uint64_t(base + move);
        if (position)
            *position = m_position;
        return S_OK;
    }

    std::uint64_t Size() override { return w32::GlobalSize(m_block); }
    w32::HGLOBAL block() const { return m_block; }

private:
    ~BlockStream() override
    {
        if (m_deleteOnRelease)
            w32::GlobalFree(m_block);
    }

    // Moves the contents into a block of exactly the needed size (the
    // stream's size is the block's); the old block is freed. A new block is
    // on large pages before anything touches it: an encoder fills it from
    // end to end at once.
    bool grow(std::uint64_t needed)
    {
        w32::HGLOBAL larger = w32::GlobalAlloc(w32::GMEM_MOVEABLE, std::size_t(needed));
        if (!larger)
            return false;
        void* to = w32::GlobalLock(larger);
        if (!to) {
            w32::GlobalFree(larger);
            return false;
        }
        adviseLargePages(to, std::size_t(needed));
        // This is still the old block's size, as m_block changes only after the copy. Write calls
        // grow() only for more than that, so the contents fit.
        const std::uint64_t used = Size();
        if (used) {
            void* from = w32::GlobalLock(m_block);
            std::memcpy(to, from, std::size_t(used));
            w32::GlobalUnlock(m_block);
        }
        w32::GlobalUnlock(larger);
        // The old block is given up only once the new one is complete, so the failures above leave
        // the stream as it was.
        w32::GlobalFree(m_block);
        m_block = larger;
        return true;
    }

    w32::HGLOBAL m_block;
    bool m_deleteOnRelease;
    std::uint32_t m_references = 1;
    std::uint64_t m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(w32::HGLOBAL block, w32::BOOL deleteOnRelease, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDFUNCTION;
    *stream = nullptr;
    if (!block) {
        block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, 0);
        if (!block)
            return E_OUTOFMEMORY;
    }
    *stream = new (std::nothrow) BlockStream(block, deleteOnRelease != 0);
    return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT GetHGlobalFromStream(IStream* stream, w32::HGLOBAL* block)
{
    // The cast gives null for a null stream and for any other IStream class, so both are refused.
    // The handle answered still belongs to the stream's block and is not a copy.
    auto* own = dynamic_cast<BlockStream*>(stream);
    if (!own || !block)
        return STG_E_INVALIDFUNCTION;
    *block = own->block();
    return S_OK;
}

}  // namespace Gdiplus
