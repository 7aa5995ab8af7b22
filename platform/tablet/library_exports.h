#pragma once
// What the tablet stand-ins' loaders share: a library's entry points by
// name, and library names matched without regard to case.
#include <cstddef>

namespace tablet {

struct LibraryExport {
    const char* name;
    void* function;
};

bool sameLibraryName(const char* a, const char* b);
// The entry point of that name in the table; null when it is not there or
// is the one the library was told to lack.
template <std::size_t N>
void* findExport(const LibraryExport (&table)[N], const char* name, const char* missing);
void* findExport(const LibraryExport* table, std::size_t count, const char* name, const char* missing);

template <std::size_t N>
void* findExport(const LibraryExport (&table)[N], const char* name, const char* missing)
{
    return findExport(table, N, name, missing);
}

}  // namespace tablet
