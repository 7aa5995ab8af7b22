#include "brushes/library/archive_limits.h"

#include "fileformats/zip/zip_item.h"

#include <minizip/unzip.h>

bool archiveWithinLimits(const kyString::IString& archivePath, const ZnArchiveLimits& limits)
{
    unzFile archive = unzOpen64(archivePath.asUTF8());
    if (!archive)
        return true;  // nothing the extractor can open: it extracts nothing
    bool ok = true;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK || global.number_entry > limits.maxEntries)
        ok = false;
    std::uint64_t total = 0;
    for (int result = ok ? unzGoToFirstFile(archive) : UNZ_END_OF_LIST_OF_FILE; ok && result == UNZ_OK;
         result = unzGoToNextFile(archive)) {
        // The sizes as the extractor reads them, 64-bit sizes of Zip64
        // entries included.
        kyZipItem::Item item;
        if (!kyZipItem::readCurrent(archive, item)) {
            ok = false;
            break;
        }
        const ZPOS64_T size = item.info.uncompressed_size;
        total += size;
        ok = size <= limits.maxTotalBytes && total <= limits.maxTotalBytes;
    }
    unzClose(archive);
    return ok;
}
