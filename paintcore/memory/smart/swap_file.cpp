/*
 * Stores pages in a temporary file, optionally split into byte planes and run-coded. AllocSlot()
 * places a slot at the end of the file and WritePage() moves that end on, so a slot has to be
 * written before the next is allocated; ReadPage() brings the page back through readRecord(). The
 * files share one set of work buffers and one read-ahead region, which is tagged with its file and
 * forgotten when a write or a delete makes it stale.
 */
#include "paintcore/memory/smart/swap_file.h"

#include "foundation/files/temp_files.h"
#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/swap_run_code.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kBigPage = 65536;

// Working buffers shared by both files: one page is moved at a time.
struct SwapBuffers {
    uint8_t planes[kBigPage];
    uint8_t code[kBigPage + kSwapRunSlack];
    std::unique_ptr<uint8_t[]> readAhead;
    // The read-ahead buffer holds regionCount bytes of regionFile from offset regionStart; a count
    // of 0 means nothing is held.
    const SwapFile* regionFile = nullptr;
    int64_t regionStart = 0;
    int64_t regionCount = 0;
};

SwapBuffers& buffers()
{
    // Not freed at exit, so a SwapFile destroyed late can still reach it.
    static SwapBuffers* shared = new SwapBuffers;
    return *shared;
}

uint8_t* readAheadBuffer()
{
    SwapBuffers& b = buffers();
    if (!b.readAhead)
        b.readAhead.reset(new (std::nothrow) uint8_t[SwapFile::kReadAheadBytes]);
    return b.readAhead.get();
}

// The whole record must lie inside the region: with bytes 1000 to 1499 held, 100 bytes at 1400
// qualify and 101 do not.
bool regionHolds(const SwapFile* file, int64_t offset, int64_t length)
{
    const SwapBuffers& b = buffers();
    return b.regionFile == file && b.regionCount > 0 && b.regionStart <= offset &&
           offset + length <= b.regionStart + b.regionCount;
}

bool regionOverlaps(const SwapFile* file, int64_t offset, int64_t length)
{
    const SwapBuffers& b = buffers();
    return b.regionFile == file && b.regionCount > 0 && offset < b.regionStart + b.regionCount &&
           b.regionStart < offset + length;
}

// Byte k of pixel i goes to plane k at position i.
void splitPlanes(const uint8_t* pixels, int bytes, uint8_t* planes)
{
    // For a 65536-byte page a plane is 16384 bytes, so byte 2 of pixel 1 lands at 2 * 16384 + 1 =
    // 32769. Bytes of one channel then lie together, which can give the run coder longer runs.
    const int count = bytes / 4;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            planes[k * count + i] = pixels[i * 4 + k];
}

void joinPlanes(const uint8_t* planes, int bytes, uint8_t* pixels)
{
    const int count = bytes / 4;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            pixels[i * 4 + k] = planes[k * count + i];
}

// mkstemp under the temporary folder gives a fresh name, created 0600, that
// no other user can guess or pre-create.
int makeTempFile(const char* folder, const char* prefix, char* name, size_t room)
{
    if (!folder || !*folder)
        return -1;
    const int needed = std::snprintf(name, room, "%s/%sXXXXXX", folder, prefix);
    if (needed < 0 || size_t(needed) >= room)
        return -1;
    errno = 0;
    return mkstemp(name);
}

}  // namespace

void SwapFileForgetReadAhead()
{
    buffers().regionFile = nullptr;
    buffers().regionCount = 0;
}

SwapFile::SwapFile()
    : magic(kMagic), descriptor(-1), liveSlots(0), pageSize(0), endOffset(0), isOpen(0), planeSplit(0), coding(0)
{
    fileName[0] = 0;
}

SwapFile::~SwapFile() { Delete(); }

// Tries three folders in turn. After a failure isOpen stays 0, so the next call tries again.
int SwapFile::Open()
{
    if (isOpen)
        return descriptor;
    const kyOS::Filename tmp = kyOS::tempDirectory();
    descriptor = makeTempFile(tmp.path().asUTF8(), "SID", fileName, sizeof fileName);
    if (descriptor < 0)
        descriptor = makeTempFile("/tmp", "SID", fileName, sizeof fileName);
    if (descriptor < 0)
        descriptor = makeTempFile("/var/tmp", "SIDTMP", fileName, sizeof fileName);
    if (descriptor < 0) {
        std::printf("SwapFile::Open: (%s) Error: %s\n", fileName, std::strerror(errno));
        return descriptor;
    }
    isOpen = 1;
    return descriptor;
}

SwapSlot* SwapFile::AllocSlot()
{
    Open();
    void* record = AllocSwapSlotRecord();
    if (!record) {
        sidReportError("no swap slot record left");
        return nullptr;
    }
    auto* slot = static_cast<SwapSlot*>(record);
    slot->magic = SwapSlot::kMagic;
    slot->offset = endOffset;
    slot->pageSize = pageSize;
    slot->storedLength = pageSize;
    ++liveSlots;
    return slot;
}

void SwapFile::FreeSlot(SwapSlot* slot)
{
    if (!slot)
        return;
    slot->magic = 0xdeadbeefu;
    FreeSwapSlotRecord(slot);
    // Space is not reused slot by slot; only when the last slot goes does writing start again from
    // offset 0.
    if (--liveSlots <= 0) {
        liveSlots = 0;
        endOffset = 0;
    }
}

// Returns the bytes stored, or -1 after kWriteAttempts failures. Each attempt writes at the same
// offset, since endOffset moves only on success.
int SwapFile::WritePage(SwapSlot* slot, const void* pixels)
{
    SwapBuffers& b = buffers();
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        errno = 0;
        Open();
        if (SidCheckFailed)
            std::printf("SID: Paging Out %d\n", int(SidCheckFailed));
        const uint8_t* data = static_cast<const uint8_t*>(pixels);
        int expected = pageSize;
        if (coding) {
            const uint8_t* input = data;
            if (planeSplit) {
                splitPlanes(data, pageSize, b.planes);
                input = b.planes;
            }
            const int length = SwapRunCompress(input, pageSize, b.code);
            // Coded data is kept only when shorter than the page, so a storedLength equal to
            // pageSize marks a raw page for readRecord().
            if (length < pageSize) {
                data = b.code;
                expected = length;
            }
        }
        const ssize_t written = descriptor >= 0 ? pwrite(descriptor, data, size_t(expected), off_t(slot->offset)) : -1;
        slot->storedLength = int32_t(written);
        // Offsets are used again once the file has emptied, so the region may hold older bytes
        // from here. Checked even after a failed write, which may have changed part of the file.
        if (regionOverlaps(this, slot->offset, expected))
            SwapFileForgetReadAhead();
        if (written == expected) {
            endOffset += expected;
            return expected;
        }
        std::printf(
            "An error has been encountered while writing to\nan Image Swap File. The error is:\n%s\n"
            "Try to free up some disk space,\nand Press Yes to retry -- or to abort, press No\n"
            "Saving your canvas is recommended after this situation.\n",
            std::strerror(errno));
    }
    return -1;
}

int SwapFile::readRecord(SwapSlot* slot, void* pixels)
{
    SwapBuffers& b = buffers();
    const int length = slot->storedLength;
    if (!coding || length == pageSize) {
        if (descriptor < 0)
            return -1;
        return int(pread(descriptor, pixels, size_t(pageSize), off_t(slot->offset)));
    }
    if (length <= 0 || length > pageSize)
        return -1;
    if (regionHolds(this, slot->offset, length)) {
        std::memcpy(b.code, readAheadBuffer() + (slot->offset - b.regionStart), size_t(length));
    } else {
        uint8_t* ahead = readAheadBuffer();
        if (!ahead || descriptor < 0)
            return -1;
        // Reads on past this record towards the end of the file: at offset 4000 with the end at
        // 10000, up to 6000 bytes come in, and a record at 5500 can then be served from memory.
        const int64_t want = std::min<int64_t>(kReadAheadBytes, std::max<int64_t>(endOffset - slot->offset, length));
        const ssize_t got = pread(descriptor, ahead, size_t(want), off_t(slot->offset));
        b.regionFile = this;
        b.regionStart = slot->offset;
        b.regionCount = got > 0 ? got : 0;
        if (got < length)
            return got < 0 ? -1 : int(got);
        std::memcpy(b.code, ahead, size_t(length));
    }
    uint8_t* target = planeSplit ? b.planes : static_cast<uint8_t*>(pixels);
    const int produced = SwapRunDecompress(b.code, length, target, pageSize);
    // Planes are joined only when a full page came out; a short result leaves the caller's buffer
    // untouched.
    if (produced == pageSize && planeSplit)
        joinPlanes(b.planes, pageSize, static_cast<uint8_t*>(pixels));
    return produced;
}

// Success is a result equal to pageSize; when the attempts run out, the last result is returned as
// it is.
int SwapFile::ReadPage(SwapSlot* slot, void* pixels)
{
    int result = -1;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        errno = 0;
        if (attempt == 0)
            Open();
        result = readRecord(slot, pixels);
        if (result == pageSize)
            return result;
        std::printf(
            "An error has been encountered while reading from\nan Image Swap File. The error is:\n%s\n"
            "BytesRead = %d, ObjectSize = %d, FilePos = %d\n,written = %d\n"
            "Press Yes to retry -- or to abort, press No\n"
            "Saving your canvas is recommended after this situation.\n",
            std::strerror(errno), result, pageSize, int(slot->offset), slot->storedLength);
        // A failed read may have left stale bytes in the shared buffer.
        if (buffers().regionFile == this)
            SwapFileForgetReadAhead();
    }
    return result;
}

void SwapFile::Delete()
{
    if (!isOpen)
        return;
    // The region is known by file address and offset, so kept bytes could match a file opened
    // later at this address.
    if (buffers().regionFile == this)
        SwapFileForgetReadAhead();
    close(descriptor);
    unlink(fileName);
    descriptor = -1;
    isOpen = 0;
}

void SwapFile::DeleteIfUnused()
{
    // Live slots still refer to offsets in the file, so it must stay.
    if (liveSlots == 0)
        Delete();
}
