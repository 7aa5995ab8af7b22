// The curve/curve header as a kernel class: its checks, comparison, copy,
// freeing and the refusal to stream.
#include <cstdio>

#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

// The two curves are the diagonals of the unit square. They belong to the fixture and headers only
// borrow them, so each test frees its own headers before TearDown() frees the curves.
class XccHeaderTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        a = segment({0, 0}, {1, 1});
        b = segment({0, 1}, {1, 0});
    }
    void TearDown() override
    {
        free_curve(a);
        free_curve(b);
        KernelTest::TearDown();
    }
    // Point i gets s = 0.1 i and t = 1 - 0.1 i, so i = 2 gives 0.2 and 0.8. One position serves
    // for both curves, as these tests need distinct ring entries rather than true crossings.
    AG_XCC_HEADER* with_points(int n, double eps = 1e-8)
    {
        AG_XCC_HEADER* hdr = ag_xcc_header_new(a, b, eps, nullptr);
        for (int i = 0; i < n; ++i) {
            double P[2] = {0.1 * i, 0.1 * i};
            AG_CCXD* p = ag_ccxd_new(hdr->ccxd0, nullptr, 0.1 * i, 1 - 0.1 * i, P, P, 0, 0, 2);
            if (!hdr->ccxd0)
                hdr->ccxd0 = p;
        }
        return hdr;
    }
    AG_CURVE* a = nullptr;
    AG_CURVE* b = nullptr;
};

TEST_F(XccHeaderTest, CheckNamesTheFirstMissingPart)
{
    AG_XCC_HEADER* hdr = (AG_XCC_HEADER*)ag_create(AG_XCC_HEADER_ID);
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(hdr->eps, -1.0);
    // The parts are filled in one by one, and the code moves on with them: 2 without crvA, 3
    // without crvB, 4 without a ring.
    EXPECT_EQ(ag_check(hdr), 2);
    hdr->crvA = a;
    EXPECT_EQ(ag_check(hdr), 3);
    hdr->crvB = b;
    EXPECT_EQ(ag_check(hdr), 4);
    ag_xcc_header_free(&hdr);
    AG_XCC_HEADER* full = with_points(1);
    EXPECT_EQ(ag_check(full), 0);
    EXPECT_EQ(ag_count(full), 0);
    EXPECT_EQ(ag_mem_size(full), (int)(sizeof(AG_XCC_HEADER) + sizeof(AG_CCXD)));
    ag_xcc_header_free(&full);
    EXPECT_EQ(full, nullptr);
}

TEST_F(XccHeaderTest, CompareReportsTheFirstDifference)
{
    AG_XCC_HEADER* two = with_points(2);
    AG_XCC_HEADER* three = with_points(3);
    // The code depends on the argument order: 504 when the first ring is the shorter, 503 when it
    // is the longer.
    EXPECT_EQ(ag_compare(two, three), 504);
    EXPECT_EQ(ag_compare(three, two), 503);
    AG_XCC_HEADER* copy = (AG_XCC_HEADER*)ag_copy(three);
    ASSERT_NE(copy, nullptr);
    // The copy shares the curves but has its own points, and its eps is -1 although the source was
    // made with 1e-8; the comparison below still answers 0.
    EXPECT_EQ(copy->eps, -1.0);
    EXPECT_EQ(copy->crvA, a);
    EXPECT_EQ(ring_size(copy), 3);
    EXPECT_EQ(ag_compare(three, copy), 0);
    copy->ccxd0->next->to = 1;
    EXPECT_EQ(ag_compare(three, copy), 516);
    // The changed side is still in place, so 506 instead of 516 shows that t is compared before
    // it.
    copy->ccxd0->next->t += 1e-3;
    EXPECT_EQ(ag_compare(three, copy), 506);
    ag_xcc_header_free(&two);
    ag_xcc_header_free(&three);
    ag_xcc_header_free(&copy);
}

TEST_F(XccHeaderTest, IsNeverStreamedAndFreesOnlyItsRing)
{
    AG_XCC_HEADER* hdr = with_points(3);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ag_write(hdr, f), -2);
    std::fclose(f);
    ag_xcc_header_free(&hdr);
    // The curves outlive the header.
    EXPECT_EQ(ag_check(a), 0);
    EXPECT_EQ(ag_check(b), 0);
}

}  // namespace
