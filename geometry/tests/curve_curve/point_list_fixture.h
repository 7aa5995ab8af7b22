// A fixture for the closed-form cases: the light point list they fill, and
// the splines a test makes, released after it.
#pragma once

#include <vector>

#include "geometry/ag_intersect.h"
#include "geometry/tests/kernel_fixture.h"

class PointListTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        list = ag_xcc_pt_list_new(nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        ag_xcc_pt_list_free(&list);
        for (AG_SPLINE* bs : splines)
            ag_bs_release(&bs);
        KernelTest::TearDown();
    }
    AG_SPLINE* keep(AG_SPLINE* bs)
    {
        splines.push_back(bs);
        return bs;
    }
    int count() const
    {
        int n = 0;
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next)
            ++n;
        return n;
    }
    std::vector<AG_SPLINE*> splines;
    AG_XCC_PT_LIST* list = nullptr;
};
