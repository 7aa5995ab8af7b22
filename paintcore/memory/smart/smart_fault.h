#pragma once

// The consistency latch of the smart-image code. A failed check never stops
// the program: the first one sets the latch, after which no page is evicted
// and budget changes are ignored, so that nothing more is moved around data
// that may already be damaged.

#include <cstdint>

// Set by the first failed consistency check; nothing clears it.
extern bool SidCheckFailed;
// -1 until the cache reads ORBEL_MB_SMARTIMAGE_CHECKING, then 0 or 1.
extern int SidCheckingMode;
// How smart images are recognised: by image kind (true) or class name.
extern bool SidUseNewImageId;

// Records a failed check; returns `ok` so callers can bail out on it.
inline bool sidCheck(bool ok)
{
    if (!ok && !SidCheckFailed)
        SidCheckFailed = true;
    return ok;
}

inline bool sidCheckingOn() { return SidCheckingMode == 1; }

// "Murabel: Invalid page -- Unrefed at %d (Sig - %8x)" and the latch.
void sidReportInvalidPage(int32_t stamp, uint32_t magic);
// A "SID: ..." diagnostic line for an error the caller reports as a status.
void sidReportError(const char* text);
