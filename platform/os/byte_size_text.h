#pragma once
// A byte count as the shell shows it: "512 bytes", "1.50 KB", "10.0 MB",
// "976 KB": three significant figures, truncated, never rounded up into
// the next unit.
#include "platform/w32/core/types.h"

#include <cstdint>

namespace w32 {

// buffer, or null when the text and its terminator do not fit in size units.
WCHAR* StrFormatByteSizeW(std::int64_t bytes, WCHAR* buffer, UINT size);

}  // namespace w32
