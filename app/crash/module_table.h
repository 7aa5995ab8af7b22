#pragma once
// The program's loaded modules with their loadable segments, taken once
// while the program is healthy, so that the crash path can name the module
// and offset of an address without asking the loader.
#include <cstddef>
#include <cstdint>

namespace kyDRX {

struct ModuleAddress {
    const char* path;      // the module file
    unsigned segment;      // one-based number of the loadable segment
    std::uint64_t offset;  // the address as the module's file sees it
};

class ModuleTable {
public:
    // Reads the loader's list; modules loaded later are unknown.
    void capture();
    // Signal-safe; false when no captured module holds the address.
    bool find(std::uintptr_t address, ModuleAddress& found) const;
    std::size_t size() const { return m_count; }

private:
    static constexpr std::size_t kModules = 256;
    static constexpr std::size_t kSegments = 8;
    static constexpr std::size_t kPathLength = 512;

    struct Segment {
        std::uintptr_t start, end;
    };
    struct Module {
        char path[kPathLength];
        std::uintptr_t base;
        Segment segments[kSegments];
        unsigned segmentCount;
    };

    Module m_modules[kModules] = {};
    std::size_t m_count = 0;
};

}  // namespace kyDRX
