#include "foundation/files/system_info.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

using kyOS::SystemInfo;

namespace {

uint64_t memTotalKB()
{
    return std::strtoull(commandOutput("awk '/^MemTotal:/ {print $2}' /proc/meminfo").c_str(), nullptr, 10);
}

unsigned systemProcessorCount()
{
    return static_cast<unsigned>(std::atoi(commandOutput("env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc").c_str()));
}

}  // namespace

TEST(SystemInfo, EnvironmentCanOnlyLowerACount)
{
    struct Case {
        const char* value;  // null: unset
        unsigned expected;
    };
    const Case cases[] = {
        {nullptr, 8}, {"0", 8}, {"-3", 8}, {"many", 8}, {"8", 8}, {"9", 8}, {"1", 1}, {"7", 7}, {"3x", 3},
    };
    for (const Case& c : cases) {
        if (c.value)
            ::setenv("KY_TEST_LIMIT", c.value, 1);
        else
            ::unsetenv("KY_TEST_LIMIT");
        EXPECT_EQ(kyOS::envLimit("KY_TEST_LIMIT", 8), c.expected) << (c.value ? c.value : "unset");
    }
}

TEST(SystemInfo, ProcessorsAreThoseTheProcessMayUse)
{
    ::unsetenv("KY_NUM_CPUS");
    ::unsetenv("KY_NUM_PHYS_CPUS");
    SystemInfo& info = SystemInfo::instance();
    EXPECT_EQ(info.logicalCPUs(), systemProcessorCount());
    EXPECT_GE(info.physicalCPUs(), 1u);
    EXPECT_LE(info.physicalCPUs(), info.logicalCPUs());
}

TEST(SystemInfo, ProcessorCountsFollowTheirVariables)
{
    ::setenv("KY_NUM_CPUS", "1", 1);
    ::setenv("KY_NUM_PHYS_CPUS", "1", 1);
    SystemInfo& info = SystemInfo::instance();
    EXPECT_EQ(info.logicalCPUs(), 1u);
    // Fewer logical processors than threads per core still leave one core.
    EXPECT_EQ(info.physicalCPUs(), 1u);
}

TEST(SystemInfo, MemoryAndNames)
{
    SystemInfo& info = SystemInfo::instance();
    EXPECT_EQ(info.pageSize(), static_cast<unsigned>(::sysconf(_SC_PAGESIZE)));
    const uint64_t total = info.totalPhysicalKB();
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, memTotalKB());
    EXPECT_LE(info.availablePhysicalKB(), total);
    EXPECT_GT(kyOS::totalVirtualKB(), 0u);
    EXPECT_LT(kyOS::availableVirtualKB(), kyOS::totalVirtualKB());

    std::string host = readText("/proc/sys/kernel/hostname");
    while (!host.empty() && host.back() == '\n')
        host.pop_back();
    EXPECT_EQ(info.computerName(), host);

    ::unsetenv("USERNAME");
    ::unsetenv("USER");
    EXPECT_EQ(info.userName(), nullptr);
    ::setenv("USER", "fallback", 1);
    ::setenv("USERNAME", "first", 1);
    EXPECT_STREQ(info.userName(), "first");
    ::unsetenv("USERNAME");
    EXPECT_STREQ(info.userName(), "first");  // kept once known
}
