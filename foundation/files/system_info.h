#pragma once
// kyOS::SystemInfo: facts about the machine that the program asks for:
// memory sizes, processor counts, computer and user names. Costly answers
// are cached; available memory is always asked anew, since callers size
// their caches by it.
//
// Memory is what the process may use: the machine's memory, capped by the
// memory limit of the process's control group. Processors are those the
// process may run on. KY_NUM_CPUS and KY_NUM_PHYS_CPUS can lower the counts.
#include <cstdint>

namespace kyOS {

class SystemInfo {
public:
    static SystemInfo& instance();

    unsigned pageSize() const { return m_pageSize; }
    uint64_t totalPhysicalKB();
    uint64_t availablePhysicalKB();
    // The host name; "unknown" when the system gives none.
    const char* computerName();
    // $USERNAME, else $USER; null when neither is set (asked again next time).
    const char* userName();
    unsigned logicalCPUs();
    // Cores: logical processors divided by the hardware threads per core.
    unsigned physicalCPUs();

    SystemInfo(const SystemInfo&) = delete;
    SystemInfo& operator=(const SystemInfo&) = delete;

private:
    SystemInfo();
    ~SystemInfo();

    unsigned m_pageSize;
    uint64_t m_totalPhysicalKB = 0;
    char* m_computerName = nullptr;
    char* m_userName = nullptr;
    unsigned m_logicalCPUs = 0;
    unsigned m_physicalCPUs = 0;
};

// The process's address space in KB: its limit (the whole user address
// space when unlimited), and what of it is not yet mapped.
uint64_t totalVirtualKB();
uint64_t availableVirtualKB();

// The value of the environment variable when it is a number greater than 0
// and smaller than detected; otherwise detected.
unsigned envLimit(const char* name, unsigned detected);

}  // namespace kyOS
