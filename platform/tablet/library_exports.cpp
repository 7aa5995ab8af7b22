#include "platform/tablet/library_exports.h"

#include <cctype>
#include <cstring>

namespace tablet {

bool sameLibraryName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

void* findExport(const LibraryExport* table, std::size_t count, const char* name, const char* missing)
{
    if (!name || (missing && std::strcmp(missing, name) == 0))
        return nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0)
            return table[i].function;
    return nullptr;
}

}  // namespace tablet
