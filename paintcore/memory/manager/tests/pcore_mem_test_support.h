#pragma once
// Shared pieces of the memory manager's tests: a stand-in for the smart-image
// cache and a way to read the manager's dump.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_page_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pcore_mem_testing {

// Holds pages as the smart-image cache would: evacuation swaps them out (frees
// them), reclaiming hands one over.
class FakePageCache : public PCoreMemPageCache {
public:
    struct Evacuation {
        void* start;
        void* end;
        int count;
    };

    std::vector<void*> pages;
    std::vector<Evacuation> evacuations;

    void EvacuateRange(void* start, void* end, int count) override
    {
        evacuations.push_back({start, end, count});
        auto at = [](void* p) { return reinterpret_cast<std::uintptr_t>(p); };
        for (auto it = pages.begin(); it != pages.end() && count > 0;) {
            if (at(*it) >= at(start) && at(*it) < at(end)) {
                PCoreMemFreeEx(*it, false);
                it = pages.erase(it);
                --count;
            } else {
                ++it;
            }
        }
    }
    void* ReclaimPageMemory() override { return nullptr; }
    void* ReclaimBigPage() override
    {
        if (pages.empty())
            return nullptr;
        void* page = pages.back();
        pages.pop_back();
        return page;
    }
    int InMemoryPageCount() const override { return static_cast<int>(pages.size()); }
    int SwapObjectCount() const override { return 7; }

    // Makes this the cache that the manager reaches.
    void Install()
    {
        current() = this;
        PCoreMemSetPageCache([](bool) -> PCoreMemPageCache* { return current(); });
    }
    ~FakePageCache() override
    {
        if (current() == this)
            current() = nullptr;
    }

private:
    static FakePageCache*& current()
    {
        static FakePageCache* cache = nullptr;
        return cache;
    }
};

inline std::string Dump()
{
    testing::internal::CaptureStdout();
    PCoreMemDump();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

inline bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace pcore_mem_testing
