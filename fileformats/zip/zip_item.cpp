#include "fileformats/zip/zip_item.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace kyZipItem {

namespace {

constexpr unsigned long kEncryptedFlag = 0x1;
constexpr ZPOS64_T kZip64Marker = 0xFFFFFFFFu;
constexpr unsigned kZip64ExtraId = 0x0001;

std::uint64_t little(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// A size that does not fit 32 bits is written as 0xFFFFFFFF, its value
// following in the Zip64 extra field (uncompressed size first, then the
// compressed one, each only when marked). The packaged minizip looks for
// the mark by comparing with (unsigned long)-1, which is 2^64 - 1 where
// long has 64 bits, so it never takes the 64-bit value. Info-ZIP's
// "zip -fz" marks the uncompressed size of every entry, which then reads
// as 4 GiB long and never matches what it inflates to. minizip itself
// needs only the compressed size, which only an entry of 4 GiB or more
// marks, and it skips the local header's sizes when they are marked.
void applyZip64Sizes(unz_file_info64& info, const unsigned char* extra, size_t length)
{
    for (size_t at = 0; at + 4 <= length;) {
        const unsigned id = static_cast<unsigned>(little(extra + at, 2));
        const size_t size = static_cast<size_t>(little(extra + at + 2, 2));
        const unsigned char* data = extra + at + 4;
        if (at + 4 + size > length)
            return;
        if (id == kZip64ExtraId) {
            size_t used = 0;
            if (info.uncompressed_size == kZip64Marker && used + 8 <= size) {
                info.uncompressed_size = little(data + used, 8);
                used += 8;
            }
            if (info.compressed_size == kZip64Marker && used + 8 <= size)
                info.compressed_size = little(data + used, 8);
            return;
        }
        at += 4 + size;
    }
}

const char* methodName(unsigned long method)
{
    switch (method) {
    case 9:
        return "Deflate64";
    case 12:
        return "bzip2";
    case 14:
        return "LZMA";
    case 93:
        return "Zstandard";
    case 95:
        return "XZ";
    case 98:
        return "PPMd";
    default:
        return nullptr;
    }
}

}  // namespace

bool readCurrent(unzFile archive, Item& item)
{
    std::vector<char> name(0xFFFF + 1);
    std::vector<unsigned char> extra(0xFFFF);
    if (unzGetCurrentFileInfo64(archive, &item.info, name.data(), name.size() - 1, extra.data(), extra.size(), nullptr,
                                0) != UNZ_OK)
        return false;
    item.name.assign(name.data(), item.info.size_filename);
    applyZip64Sizes(item.info, extra.data(), item.info.size_file_extra);
    return true;
}

std::string unsupportedReason(const Item& item)
{
    const std::string name = "entry '" + quotedName(item.name) + "'";
    if (item.info.flag & kEncryptedFlag)
        return "not supported: encrypted " + name;
    const unsigned long method = item.info.compression_method;
    if (method == 0 || method == Z_DEFLATED)
        return std::string();
    if (const char* known = methodName(method))
        return std::string("not supported: ") + known + " " + name;
    return "not supported: compression method " + std::to_string(method) + " " + name;
}

std::string quotedName(const std::string& name)
{
    std::string quoted = name;
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return quoted;
}

}  // namespace kyZipItem
