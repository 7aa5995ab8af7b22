#pragma once
// What a brush-set archive may hold before anything is extracted: a brush
// set has a few dozen images, so the counts and sizes an archive declares
// are capped. The extractor itself never writes more than an entry declares.
#include "foundation/strings/istring.h"

#include <cstdint>

struct ZnArchiveLimits {
    std::uint64_t maxEntries = 1024;
    std::uint64_t maxTotalBytes = 256ull << 20;
};

// True when the archive can be opened and its declared entries stay within
// the limits; an archive without entries is within them.
bool archiveWithinLimits(const kyString::IString& archivePath, const ZnArchiveLimits& limits = ZnArchiveLimits());
