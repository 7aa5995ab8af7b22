// The kernel fixture with a list of objects (surfaces, curves) that a test
// makes and the fixture frees before the allocation count is checked.
#pragma once

#include <vector>

#include "geometry/tests/kernel_fixture.h"

class OwningKernelTest : public KernelTest {
protected:
    void TearDown() override
    {
        for (void* ob : owned_)
            ag_free(&ob);
        owned_.clear();
        KernelTest::TearDown();
    }
    // Takes ob into the list (null is passed through and not kept).
    template <class T>
    T* own(T* ob)
    {
        EXPECT_NE(ob, nullptr);
        if (ob)
            owned_.push_back(ob);
        return ob;
    }

private:
    std::vector<void*> owned_;
};
