/*
 * Answers questions about memory, processors and names from /proc, /sys, system calls and the
 * environment. Total memory, names and processor counts are worked out on the first request and
 * kept in the single SystemInfo object, where 0 or null means not yet known. Both physical memory
 * figures combine /proc/meminfo with the control group limit. The core count builds on the logical
 * count, so whatever lowers the latter carries over. The address space functions stand apart and
 * keep no state.
 */
#include "foundation/files/system_info.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace kyOS {

namespace {

constexpr uint64_t NoLimit = std::numeric_limits<uint64_t>::max();

// A "Key:   value kB" line of a /proc file, in KB; 0 when missing.
uint64_t procValueKB(const char* file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(in, line)) {
        // The colon must follow directly, so a longer key that merely starts with this one does
        // not match. For "VmSize:   10240 kB" strtoull skips the blanks, stops at " kB" and gives
        // 10240.
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
            return std::strtoull(line.c_str() + keyLength + 1, nullptr, 10);
    }
    return 0;
}

// A file holding one number of bytes; NoLimit when missing or "max".
uint64_t bytesIn(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text == "max")
        return NoLimit;
    return std::strtoull(text.c_str(), nullptr, 10);
}

// The tightest memory limit of the process's control group and the groups
// above it, with the usage of the group that sets it (both in bytes).
std::pair<uint64_t, uint64_t> cgroupMemory()
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    uint64_t limit = NoLimit, usage = 0;
    while (std::getline(in, line)) {
        // "id:controllers:path"; "0::path" is the unified hierarchy.
        size_t first = line.find(':');
        // When the first colon is missing, first + 1 wraps to 0 and this search is harmless; both
        // results are tested before use.
        size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        // "4:cpu,memory:/a/b" gives controllers "cpu,memory" and path "/a/b". The path is all that
        // follows the second colon, so it may hold colons itself.
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string base, limitFile, usageFile;
        if (controllers.empty()) {
            base = "/sys/fs/cgroup";
            limitFile = "memory.max";
            usageFile = "memory.current";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            // The commas put around both texts make this a match on a whole controller name,
            // wherever it stands in the list.
            base = "/sys/fs/cgroup/memory";
            limitFile = "memory.limit_in_bytes";
            usageFile = "memory.usage_in_bytes";
        } else {
            continue;
        }
        // A limit on a parent group binds its children too, so "/a/b" is followed by "/a" and then
        // "/", the last one read.
        for (;;) {
            const std::string dir = base + (path == "/" ? "" : path) + "/";
            uint64_t l = bytesIn(dir + limitFile);
            // A missing limit file reads as NoLimit and can never win here. On a tie the group
            // nearer the process stays, together with its usage.
            if (l < limit) {
                limit = l;
                usage = bytesIn(dir + usageFile);
                if (usage == NoLimit)
                    usage = 0;
            }
            if (path.empty() || path == "/")
                break;
            size_t cut = path.rfind('/');
            path = cut == 0 ? "/" : path.substr(0, cut);
        }
    }
    return {limit, usage};
}

char* copyOf(const char* text)
{
    char* out = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(out, text);
    return out;
}

// Fills set with the processors this process may run on and returns their number, or 0 when the
// system call fails; logicalCPUs() and threadsPerCore() each have a fallback for 0.
unsigned affinityCount(cpu_set_t& set)
{
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// Hardware threads per core among the processors the process may use.
unsigned threadsPerCore()
{
    cpu_set_t set;
    const unsigned logical = affinityCount(set);
    // Core ids repeat from one package to the next, so a core is identified by the pair. Eight
    // logical processors with four different pairs give 2 threads per core.
    std::set<std::pair<long, long>> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set))
            continue;
        const std::string topology = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        // A topology file that cannot be opened leaves its -1 in place. Without a core id the
        // function settles for one thread per core.
        long package = -1, core = -1;
        std::ifstream(topology + "physical_package_id") >> package;
        std::ifstream(topology + "core_id") >> core;
        if (core < 0)
            return 1;
        cores.insert({package, core});
    }
    if (cores.empty() || logical == 0)
        return 1;
    return logical / static_cast<unsigned>(cores.size());
}

}  // namespace

// The variable can only lower the count: with 8 detected, "4" gives 4, while "16", "0" and "abc"
// (which atoi reads as 0) give 8.
unsigned envLimit(const char* name, unsigned detected)
{
    const char* value = std::getenv(name);
    if (!value)
        return detected;
    int wanted = std::atoi(value);
    return wanted > 0 && static_cast<unsigned>(wanted) < detected ? static_cast<unsigned>(wanted) : detected;
}

SystemInfo& SystemInfo::instance()
{
    static SystemInfo info;
    return info;
}

SystemInfo::SystemInfo() : m_pageSize(static_cast<unsigned>(::sysconf(_SC_PAGESIZE))) {}

SystemInfo::~SystemInfo()
{
    std::free(m_computerName);
    std::free(m_userName);
}

uint64_t SystemInfo::totalPhysicalKB()
{
    if (m_totalPhysicalKB == 0) {
        uint64_t total = procValueKB("/proc/meminfo", "MemTotal");
        uint64_t limit = cgroupMemory().first;
        // A control group without a real limit may report a huge number instead of "max"; the
        // comparison with the machine's memory discards it.
        if (limit != NoLimit && limit / 1024 < total)
            total = limit / 1024;
        m_totalPhysicalKB = total;
    }
    return m_totalPhysicalKB;
}

uint64_t SystemInfo::availablePhysicalKB()
{
    uint64_t available = procValueKB("/proc/meminfo", "MemAvailable");
    std::pair<uint64_t, uint64_t> group = cgroupMemory();
    if (group.first != NoLimit) {
        // Usage can reach or pass the limit, where the unsigned subtraction would wrap, so that
        // case counts as 0. A limit of 1 GiB with 768 MiB used leaves 262144 KB.
        uint64_t left = group.first > group.second ? (group.first - group.second) / 1024 : 0;
        if (left < available)
            available = left;
    }
    return available;
}

const char* SystemInfo::computerName()
{
    if (!m_computerName) {
        char name[256] = {};
        // One byte less is offered than the buffer holds, so a name that was cut short still ends
        // in a zero.
        m_computerName = copyOf(::gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "unknown");
    }
    return m_computerName;
}

const char* SystemInfo::userName()
{
    if (!m_userName) {
        const char* name = std::getenv("USERNAME");
        if (!name)
            name = std::getenv("USER");
        if (name)
            m_userName = copyOf(name);
    }
    // The text belongs to this object, which frees it in its destructor; callers must not free it.
    return m_userName;
}

unsigned SystemInfo::logicalCPUs()
{
    if (m_logicalCPUs == 0) {
        cpu_set_t set;
        unsigned detected = affinityCount(set);
        if (detected == 0)
            detected = static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN));
        m_logicalCPUs = envLimit("KY_NUM_CPUS", detected > 0 ? detected : 1);
    }
    return m_logicalCPUs;
}

unsigned SystemInfo::physicalCPUs()
{
    if (m_physicalCPUs == 0) {
        // logicalCPUs() already includes KY_NUM_CPUS: a setting of 4 with two threads per core
        // gives 2 cores. A setting of 1 would divide to 0, which the next line raises to 1.
        unsigned cores = logicalCPUs() / threadsPerCore();
        m_physicalCPUs = envLimit("KY_NUM_PHYS_CPUS", cores > 0 ? cores : 1);
    }
    return m_physicalCPUs;
}

uint64_t totalVirtualKB()
{
    struct rlimit limit;
    // x86-64 and AArch64 give user space 47 bits of address.
    const uint64_t userSpace = uint64_t(1) << 47;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < userSpace)
        return limit.rlim_cur / 1024;
    return userSpace / 1024;
}

uint64_t availableVirtualKB()
{
    uint64_t total = totalVirtualKB();
    uint64_t used = procValueKB("/proc/self/status", "VmSize");
    // Both values are unsigned, so usage at or above the total must give 0 rather than wrap.
    return used < total ? total - used : 0;
}

}  // namespace kyOS
