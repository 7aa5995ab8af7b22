#pragma once
// One item of an archive open for reading, as its central directory
// declares it, and whether the extractor can take it.
#include <minizip/unzip.h>

#include <string>

namespace kyZipItem {

struct Item {
    std::string name;  // as stored, UTF-8 or the archive's own code page
    unz_file_info64 info;
};

// The archive's current item with the 64-bit sizes of its Zip64 extra field
// in info; false when minizip cannot read the entry.
bool readCurrent(unzFile archive, Item& item);

// Empty when the item's kind can be extracted (stored or deflated, not
// encrypted); otherwise why not, in the form "not supported: encrypted
// entry 'name'" ("bzip2 entry", "LZMA entry", ...).
std::string unsupportedReason(const Item& item);

// The name as a message may quote it: control characters become '?'.
std::string quotedName(const std::string& name);

}  // namespace kyZipItem
