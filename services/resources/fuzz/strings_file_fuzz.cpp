// Fuzz target: a mutated ".strings" resource goes the way the resource
// manager takes it: the bytes decoded as resource text, then read as a
// translation table. A refused text leaves the table empty, and a read one
// has no more entries than the reader counted.
#include "services/resources/resource_text.h"
#include "services/resources/strings_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kyString::IString text = decodeResourceText(data, size);
    kyStringTable table;
    const int count = parseStringsFile(text, table);
    if ((count < 0 && !table.empty()) || (count >= 0 && table.size() > std::size_t(count))) {
        std::fprintf(stderr, "strings fuzz: %d entries counted, %zu in the table\n", count, table.size());
        std::abort();
    }
    for (const auto& entry : table)
        entry.first.asUTF8(), entry.second.asUTF8();
    return 0;
}
