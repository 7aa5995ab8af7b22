/*
 * Copies the loader's view of the program into fixed arrays inside the table, then answers lookups
 * by a linear scan of them. Until capture has run, find sees an empty table and reports nothing
 * found.
 */
#include "app/crash/module_table.h"

#include <link.h>
#include <unistd.h>

#include <cstring>

namespace kyDRX {

void ModuleTable::capture()
{
    m_count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* context) {
            auto* table = static_cast<ModuleTable*>(context);
            // A non-zero return ends the walk, so modules beyond the table's capacity are left
            // out.
            if (table->m_count == kModules)
                return 1;
            Module& module = table->m_modules[table->m_count];
            module.base = info->dlpi_addr;
            module.segmentCount = 0;
            for (int i = 0; i < info->dlpi_phnum && module.segmentCount < kSegments; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_LOAD)
                    continue;
                const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
                module.segments[module.segmentCount++] = Segment{start, start + header.p_memsz};
            }
            const char* name = info->dlpi_name;
            if (!name || !*name) {
                // The program itself.
                const ssize_t length = ::readlink("/proc/self/exe", module.path, kPathLength - 1);
                // readlink writes no terminator and returns -1 on failure, which leaves an empty
                // path here.
                module.path[length > 0 ? length : 0] = '\0';
            } else {
                std::strncpy(module.path, name, kPathLength - 1);
                module.path[kPathLength - 1] = '\0';
            }
            // A module without a loadable segment is not counted, so the next one overwrites its
            // slot.
            if (module.segmentCount)
                ++table->m_count;
            return 0;
        },
        this);
}

bool ModuleTable::find(std::uintptr_t address, ModuleAddress& found) const
{
    for (std::size_t m = 0; m < m_count; ++m) {
        const Module& module = m_modules[m];
        for (unsigned s = 0; s < module.segmentCount; ++s) {
            if (address >= module.segments[s].start && address < module.segments[s].end) {
                // The path points into this table, so a new capture changes what it shows. With
                // base 0x5000 and a segment from 0x6000 to 0x7000, address 0x6010 gives offset
                // 0x1010, while 0x7000 is already outside.
                found = ModuleAddress{module.path, s + 1, address - module.base};
                return true;
            }
        }
    }
    return false;
}

}  // namespace kyDRX
