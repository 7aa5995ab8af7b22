#include "brushes/library/archive_limits.h"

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
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        total += info.uncompressed_size;
        ok = info.uncompressed_size <= limits.maxTotalBytes && total <= limits.maxTotalBytes;
    }
    unzClose(archive);
    return ok;
}
