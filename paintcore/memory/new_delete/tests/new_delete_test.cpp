// operator new and delete in every form, served by the manager on the tests'
// small table.

#include "paintcore/memory/new_delete/tests/manager_start.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

namespace {

// Tests the global operators against direct calls to the manager, so that the manager itself
// confirms who owns a block: PCoreMemFree returns true for what new gave, and PCoreMemAlloc hands
// out again the unit that delete released. The other tests cover what falls outside that pattern:
// large alignments, sizes that cannot be met, and a block older than the manager. That block,
// earlyBlock, is allocated during static initialisation and freed by the last test.
constexpr std::size_t kBlock = 100;

class NewDelete : public ::testing::Test {
protected:
    // The macro may expand to GTEST_SKIP, which returns from SetUp and keeps the test body from
    // running.
    void SetUp() override { QM_START_MEMORY_MANAGER_ON(PCoreMemTestTable()); }
};

bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

// Blocks that the test would keep, were they ever allocated; each goes back
// through the delete that matches its new.
[[maybe_unused]] void Keep(void* p) { ::operator delete(p); }
[[maybe_unused]] void KeepArray(void* p) { ::operator delete[](p); }
// The alignment must equal the one given to new, which is 256 in the test that uses this.
[[maybe_unused]] void KeepAligned256(void* p) { ::operator delete(p, std::align_val_t(256)); }

// Allocated by a static initialiser, before the manager starts.
std::size_t kEarlySize = 50000;
// kEarlySize already holds its constant here, and the same value goes to the sized delete later,
// which requires the size originally requested.
void* earlyBlock = ::operator new(kEarlySize);

TEST_F(NewDelete, EveryFormOfNewServesFromThePools)
{
    const std::align_val_t align64{64};
    // The order matters, because the alignment check below goes by index: 4 to 7 are the forms
    // that ask for 64 bytes. Form 8 is a new-expression for 12 * 8 = 96 bytes.
    const std::function<void*()> forms[] = {
        [] { return ::operator new(kBlock); },
        [] { return ::operator new[](kBlock); },
        [] { return ::operator new(kBlock, std::nothrow); },
        [] { return ::operator new[](kBlock, std::nothrow); },
        [=] { return ::operator new(kBlock, align64); },
        [=] { return ::operator new[](kBlock, align64); },
        [=] { return ::operator new(kBlock, align64, std::nothrow); },
        [=] { return ::operator new[](kBlock, align64, std::nothrow); },
        [] { return static_cast<void*>(new std::uint64_t[12]); },
    };
    int form = 0;
    for (const auto& allocate : forms) {
        void* p = allocate();
        ASSERT_NE(p, nullptr) << form;
        EXPECT_TRUE(AlignedTo(p, 64) || form < 4 || form == 8) << form;
        // This releases the block and also proves its origin, since the result is false for a
        // block from the run-time heap.
        EXPECT_TRUE(PCoreMemFree(p)) << form;
        ++form;
    }
}

TEST_F(NewDelete, EveryFormOfDeleteReturnsTheBlockToThePools)
{
    const std::align_val_t align64{64};
    const std::function<void(void*)> forms[] = {
        [](void* p) { ::operator delete(p); },
        [](void* p) { ::operator delete[](p); },
        [](void* p) { ::operator delete(p, kBlock); },
        [](void* p) { ::operator delete[](p, kBlock); },
        [](void* p) { ::operator delete(p, std::nothrow); },
        [](void* p) { ::operator delete[](p, std::nothrow); },
        [=](void* p) { ::operator delete(p, align64); },
        [=](void* p) { ::operator delete[](p, align64); },
        [=](void* p) { ::operator delete(p, kBlock, align64); },
        [=](void* p) { ::operator delete[](p, kBlock, align64); },
        [=](void* p) { ::operator delete(p, align64, std::nothrow); },
        [=](void* p) { ::operator delete[](p, align64, std::nothrow); },
    };
    int form = 0;
    for (const auto& release : forms) {
        void* p = PCoreMemAlloc(kBlock);
        release(p);
        // The unit went back to its free list and comes out first.
        void* again = PCoreMemAlloc(kBlock);
        // A delete that missed the pools would leave the unit in use, and the second request would
        // get a different address.
        EXPECT_EQ(again, p) << form;
        PCoreMemFree(again);
        ++form;
    }
}

TEST_F(NewDelete, AlignmentBeyondThePoolsComesFromTheHeap)
{
    // AllocateAligned raises the 100 bytes to the alignment and keeps the manager's block if its
    // address happens to fit, turning to posix_memalign otherwise. Only the alignment is checked
    // here, not which of the two served it.
    for (std::size_t alignment : {std::size_t(4096), std::size_t(65536), std::size_t(1) << 20}) {
        void* p = ::operator new(100, std::align_val_t(alignment));
        EXPECT_TRUE(AlignedTo(p, alignment)) << alignment;
        ::operator delete(p, std::align_val_t(alignment));
    }
}

TEST_F(NewDelete, ExhaustedMemoryThrowsOrGivesNullInTheNothrowForms)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer stops the process on requests this large";
#else
    // Being volatile, the size is read at run time, so the compiler can't draw conclusions from a
    // constant this large.
    volatile std::size_t huge = SIZE_MAX / 4;
    EXPECT_THROW(Keep(::operator new(huge)), std::bad_alloc);
    EXPECT_THROW(KeepArray(::operator new[](huge)), std::bad_alloc);
    EXPECT_THROW(KeepAligned256(::operator new(huge, std::align_val_t(256))), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](huge, std::align_val_t(256), std::nothrow), nullptr);

    // The new-handler runs before the exception.
    static int handlerCalls = 0;
    // The handler has to remove itself, because Allocate retries after each call. Here the first
    // attempt fails, the handler runs once, the second attempt fails, and with no handler left
    // bad_alloc is thrown. The counter is static because a new-handler is a plain function pointer
    // and its lambda can't capture.
    std::set_new_handler([] {
        ++handlerCalls;
        std::set_new_handler(nullptr);
    });
    EXPECT_THROW(Keep(::operator new(huge)), std::bad_alloc);
    EXPECT_EQ(handlerCalls, 1);
#endif
}

TEST_F(NewDelete, BlocksFromBeforeStartupGoBackToTheHeap)
{
    ::operator delete(nullptr);
    std::size_t used = PCoreMemUsedBytes();
    std::size_t heapInUse = mallinfo2().uordblks;
    ::operator delete(earlyBlock, kEarlySize);
    earlyBlock = nullptr;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The heap's total must drop by at least 50000 bytes; adding on the left avoids subtracting
    // unsigned values. A block of this size is below glibc's default mmap threshold, so it is
    // counted in uordblks.
    EXPECT_LE(mallinfo2().uordblks + kEarlySize, heapInUse);
#else
    (void)heapInUse;  // sanitizers keep their own accounts
#endif
    EXPECT_EQ(PCoreMemUsedBytes(), used);
}

}  // namespace
