#pragma once
// A byte stream over a movable memory block, with the reference counting
// and calls its users make. The block grows as the stream is written past
// its end; a grown block is a new handle, which GetHGlobalFromStream answers.

#include "platform/w32/core/process.h"

#include <cstdint>

namespace Gdiplus {

using HRESULT = w32::HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);

enum StreamSeek { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

class IStream {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual HRESULT Read(void* target, std::uint32_t count, std::uint32_t* done) = 0;
    virtual HRESULT Write(const void* source, std::uint32_t count, std::uint32_t* done) = 0;
    virtual HRESULT Seek(std::int64_t move, StreamSeek origin, std::uint64_t* position) = 0;
    // The stream's size in bytes (what Stat reports as cbSize).
    virtual std::uint64_t Size() = 0;

protected:
    virtual ~IStream() = default;
};

// A null block makes a new empty one. With deleteOnRelease the block is
// freed with the last reference to the stream.
HRESULT CreateStreamOnHGlobal(w32::HGLOBAL block, w32::BOOL deleteOnRelease, IStream** stream);
HRESULT GetHGlobalFromStream(IStream* stream, w32::HGLOBAL* block);

}  // namespace Gdiplus
