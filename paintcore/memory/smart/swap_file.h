#pragma once

// A private temporary file to which the smart-image cache moves the pixels
// of evicted pages. Pages are appended, run-length coded when that makes them
// smaller, and found again through their slot; the file lives only as long as
// the process.

#include <cstdint>

struct SwapSlot {
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    uint32_t magic;
    int64_t offset;
    int32_t pageSize;
    int32_t storedLength;  // equal to pageSize for a page stored raw
};

class SwapFile {
public:
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    static constexpr int kReadAttempts = 10;
    static constexpr int kWriteAttempts = 10;
    static constexpr int kReadAheadBytes = 2097152;

    SwapFile();
    ~SwapFile();
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    // The descriptor, opening the file first when needed; negative when no
    // file could be made.
    int Open();
    // A slot at the end of the file; null when no slot record can be had.
    SwapSlot* AllocSlot();
    void FreeSlot(SwapSlot* slot);
    // The stored length, or -1 when the page could not be written.
    int WritePage(SwapSlot* slot, const void* pixels);
    // The count of bytes produced (the page size on success).
    int ReadPage(SwapSlot* slot, void* pixels);
    // Closes and removes the file.
    void Delete();
    // Closes and removes the file only when no slot is live.
    void DeleteIfUnused();

    uint32_t magic;
    int descriptor;
    int32_t liveSlots;
    int32_t pageSize;
    int64_t endOffset;
    uint8_t isOpen;
    uint8_t planeSplit;
    uint8_t coding;
    char fileName[4096];

private:
    int readRecord(SwapSlot* slot, void* pixels);
};

// Empties the read-ahead buffer that both files share.
void SwapFileForgetReadAhead();
