#pragma once
// The manager serves this whole test program once started, so it cannot be
// restarted on another table in the same process. CTest runs each test in a
// process of its own; a test that finds the manager on another table (all
// tests run in one process) is skipped.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pcore_mem_testing {

inline bool StartOn(const PCoreMemTable& table)
{
    PCoreMemStartupWithTable(table);
    const PCoreMemTable* active = PCoreMemActiveTable();
    return active != nullptr && std::memcmp(active, &table, sizeof table) == 0;
}

}  // namespace pcore_mem_testing

#define QM_START_MEMORY_MANAGER_ON(table)                                        \
    do {                                                                         \
        if (!pcore_mem_testing::StartOn(table))                                  \
            GTEST_SKIP() << "the manager runs on another table in this process"; \
    } while (false)
