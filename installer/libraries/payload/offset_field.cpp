#include "installer/libraries/payload/offset_field.h"

#include <cstdlib>
#include <cstring>

namespace payload {

// Writable and marked used, so that neither the compiler folds its contents
// into the readers nor the linker drops it.
__attribute__((used)) char g_payloadOffsetField[kOffsetFieldBytes] = "__iNtErNaLoFfSeT:0";

const char* ownOffsetText() { return const_cast<const char*>(static_cast<volatile char*>(g_payloadOffsetField)); }

long ownTrailerOffset()
{
    char text[kOffsetFieldBytes + 1] = {};
    for (int i = 0; i < kOffsetFieldBytes; ++i)
        text[i] = static_cast<volatile char*>(g_payloadOffsetField)[i];
    const char* colon = std::strrchr(text, ':');
    return colon ? std::strtol(colon + 1, nullptr, 10) : 0;
}

}  // namespace payload
