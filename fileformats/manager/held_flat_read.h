#pragma once
// An open that first reads a file on trial and then reads it again into the
// document decodes a flat picture twice. While a hold lives, the flat
// picture an open decodes is kept, and the next open of the same file,
// unchanged since (its size and modification time), takes it with the
// format and document information the read gave instead of decoding it
// again. Only the latest read is kept; what is still kept when the last
// hold ends is let go.
#include "fileformats/document/image_file_io.h"
#include "foundation/files/filename.h"

#include <sys/types.h>

#include <ctime>
#include <string>

class kyImageFileInfo;

class kyFlatReadHold {
public:
    kyFlatReadHold();
    ~kyFlatReadHold();
    kyFlatReadHold(const kyFlatReadHold&) = delete;
    kyFlatReadHold& operator=(const kyFlatReadHold&) = delete;
};

namespace held_flat_read {

// What tells that a file changed: its size and modification time.
struct FileStamp {
    bool known = false;
    off_t size = 0;
    struct timespec modified {};

    bool operator==(const FileStamp& other) const;
};
FileStamp stampOf(const kyOS::Filename& path);

// Keeps the picture as read from the file as stamped before the read, while
// a hold lives (else nothing).
void keep(const kyOS::Filename& path, const FileStamp& stamp, const ilImageRef& image, const std::string& formatName,
          const kyImageFileInfo* info);
// The kept picture of this file when the file has not changed since, its
// format and information given to the caller (info may be null); it is no
// longer kept. Null when there is none.
ilImageRef take(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info);

}  // namespace held_flat_read
