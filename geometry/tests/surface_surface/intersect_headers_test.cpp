// The curve/surface, surface/surface and face/face headers, the tracer's
// rings, the marching code's point and pair-kind records, and the curve and
// surface lists that carry several results.
#include <string>
#include <vector>

#include "geometry/ag_intersect_headers.h"
#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using namespace intersect_test;

namespace {

// Puts the intersection header objects through the generic kernel calls and holds them to exact
// return codes, so renumbering a check or compare code breaks these tests. Drawing is verified by
// counting: the Headers fixture installs a hook that bumps a global counter for each point drawn,
// and Tracer adds two grid surfaces on top. Small builders make rings and lists that pass to the
// header taking them and go when it is freed. A typical test spoils one field, reads the code, and
// restores the field before the next step.
int points_drawn = 0;
int count_point(double*)
{
    ++points_drawn;
    return 0;
}

// The print hook is a plain function without a context argument, so the text gathers in a global;
// a test clears it before it starts capturing.
std::string printed;
void capture(const char* text) { printed += text; }

class Headers : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        points_drawn = 0;
        // The hook that was installed before is kept, and TearDown puts it back before the base
        // fixture closes, so counting does not leak into other tests.
        previous_hook = ag_set_point_draw_fn(count_point);
    }
    void TearDown() override
    {
        ag_set_point_draw_fn(previous_hook);
        KernelTest::TearDown();
    }
    ag_point_draw_fn previous_hook = nullptr;
};

// Builds n curve/surface points whose C and S lie gap apart along y. For i = 1 the parameter is
// 0.5, uv is (0.1, 0.2), C is (1, 0, 0) and S is (1, gap, 0). The first call gets a null ring and
// its result becomes the head; later calls join that ring.
AG_XCS_HEADER* xcs_with(int n, double gap)
{
    AG_XCS_HEADER* hdr = (AG_XCS_HEADER*)ag_create(AG_XCS_HEADER_ID);
    for (int i = 0; i < n; ++i) {
        double uv[2] = {0.1 * i, 0.2}, C[3] = {1.0 * i, 0, 0}, S[3] = {1.0 * i, gap, 0};
        AG_CSXD* p = ag_csxd_new(hdr->csxd0, 0.5 * i, uv, C, S);
        if (!hdr->csxd0)
            hdr->csxd0 = p;
    }
    return hdr;
}

TEST_F(Headers, CurveCurvePointsReachThePointDrawHook)
{
    AG_CURVE* a = segment({0, 0}, {1, 1});
    AG_CURVE* b = segment({0, 1}, {1, 0});
    AG_XCC_HEADER* hdr = ag_xcc_header_new(a, b, 1e-8, nullptr);
    double P[2] = {0.5, 0.5}, Q[2] = {0.5, 0.6};
    hdr->ccxd0 = ag_ccxd_new(nullptr, nullptr, 0.5, 0.5, P, P, 0, 0, 2);
    // Here B lies 0.1 from A, so both are drawn; the first point has A equal to B and draws once,
    // which makes 1 + 2 = 3.
    ag_ccxd_new(hdr->ccxd0, nullptr, 0.5, 0.5, P, Q, 0.1, 0, 2);
    EXPECT_EQ(ag_draw(hdr), 0);
    EXPECT_EQ(points_drawn, 3);  // A of both points, B where they miss
    ag_xcc_header_free(&hdr);
    free_curve(a);
    free_curve(b);
}

TEST_F(Headers, CurveSurfaceCheckCompareCopy)
{
    AG_XCS_HEADER* empty = (AG_XCS_HEADER*)ag_create(AG_XCS_HEADER_ID);
    EXPECT_EQ(empty->eps, 0.0);
    EXPECT_EQ(ag_check(empty), 0);  // no data points is valid here
    empty->eps = -1;
    EXPECT_EQ(ag_check(empty), 4);
    ag_free(&empty);

    AG_XCS_HEADER* hdr = xcs_with(3, 0.25);
    EXPECT_EQ(ag_check(hdr), 0);
    EXPECT_EQ(ag_count(hdr), 3);
    // The stored distance must agree with the points: C and S are 0.25 apart, so 0.3 is refused.
    // It is put back before the copy is taken.
    hdr->csxd0->next->dist = 0.3;
    EXPECT_EQ(ag_check(hdr), 5);
    hdr->csxd0->next->dist = 0.25;

    AG_XCS_HEADER* copy = (AG_XCS_HEADER*)ag_copy(hdr);
    EXPECT_EQ(ag_compare(hdr, copy), 0);
    copy->csxd0->prev->to = -2;
    EXPECT_EQ(ag_compare(hdr, copy), 500 + 17);
    copy->eps = 1;
    // Undoing the earlier change leaves eps as the sole difference, so the code 18 can be pinned
    // to it.
    copy->csxd0->prev->to = 0;
    EXPECT_EQ(ag_compare(hdr, copy), 500 + 18);
    AG_XCS_HEADER* two = xcs_with(2, 0.25);
    EXPECT_EQ(ag_compare(hdr, two), 500 + 3);

    EXPECT_EQ(ag_draw(hdr), 0);
    EXPECT_EQ(points_drawn, 6);  // C and S of each point
    ag_free(&two);
    ag_free(&copy);
    ag_free(&hdr);
}

TEST_F(Headers, HeadersRefuseStreams)
{
    AG_XCS_HEADER* hdr = xcs_with(1, 0);
    EXPECT_EQ(ag_write_mem(hdr), nullptr);
    // These types have no stream form, so the write yields null and there is no block to free.
    for (int id : {AG_XSS_3D_HEADER_ID, AG_XSS_HEADER_ID, AG_XFF_HEADER_ID}) {
        void* ob = ag_create(id);
        EXPECT_EQ(ag_write_mem(ob), nullptr) << ag_type_name(id);
        ag_free(&ob);
    }
    ag_free(&hdr);
}

// Va and Vb differ by 1e-9 in z, the same value that is passed as their distance.
AG_XSS_REFPT* refpts(int n)
{
    AG_XSS_REFPT* ring = nullptr;
    for (int i = 0; i < n; ++i) {
        double Va[3] = {1.0 * i, 0, 0}, Vb[3] = {1.0 * i, 0, 1e-9}, pVa[2] = {0.1, 0.2}, pVb[2] = {0.3, 0.4};
        AG_XSS_REFPT* r = ag_xss_refpt_new(ring, i, Va, Vb, pVa, pVb, 1e-9, 2);
        if (!ring)
            ring = r;
    }
    return ring;
}

// Each segment gets one 3D curve and two 2D curves created in the call itself. Nobody else holds
// them, so freeing the segment has to release all three.
AG_XSS_CSEG* csegs(int n)
{
    AG_XSS_CSEG* ring = nullptr;
    for (int i = 0; i < n; ++i) {
        AG_XSS_CSEG* s = ag_xss_cseg_new(ring, 0, 1, segment({0, 0, 0}, {1, 0, 0}), segment({0, 0}, {1, 0}),
                                         segment({0, 1}, {1, 1}), AG_XSS_CSEG_CODES{1, 1, 0, 1, 0, 1});
        if (!ring)
            ring = s;
    }
    return ring;
}

// The surfaces belong to the fixture, while headers merely point at them: two headers can share A
// and B, and both are still there to be freed after the headers are gone. They go before the base
// TearDown, as that is where leaked blocks are counted.
class Tracer : public Headers {
protected:
    void SetUp() override
    {
        Headers::SetUp();
        A = surface_test::grid_surface(2, 1, 2, 1);
        B = surface_test::grid_surface(2, 1, 2, 1);
    }
    void TearDown() override
    {
        ag_free(&A);
        ag_free(&B);
        Headers::TearDown();
    }
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
};

TEST_F(Tracer, EqualHeadersCompareEqualAndRingLengthsDecide)
{
    AG_XSS_HEADER* x = ag_xss_header_new(A, B, 1e-6, 1e-4, nullptr, csegs(2), refpts(3));
    AG_XSS_HEADER* y = ag_xss_header_new(A, B, 1e-6, 1e-4, nullptr, csegs(2), refpts(3));
    EXPECT_EQ(ag_check(x), 0);
    EXPECT_EQ(ag_compare(x, y), 0);
    EXPECT_EQ(ag_count(x), 2);
    EXPECT_EQ(ag_copy(x), nullptr);
    ag_xss_cseg_new(y->cseg0, 0, 1, segment({0, 0, 0}, {1, 0, 0}), segment({0, 0}, {1, 0}), segment({0, 1}, {1, 1}),
                    AG_XSS_CSEG_CODES{1, 1, 0, 1, 0, 1});
    EXPECT_EQ(ag_compare(x, y), 500 + 5);
    // A new segment joins at the tail, so the head's prev is the one just added.
    AG_XSS_CSEG* third = y->cseg0->prev;
    ag_xss_cseg_free(&third);  // back to two
    EXPECT_EQ(ag_compare(x, y), 0);
    y->refpt0->next->ptype = 3;
    EXPECT_EQ(ag_compare(x, y), 500 + 25);
    EXPECT_EQ(ag_draw(x), 0);
    EXPECT_EQ(points_drawn, 3);  // one per reference point, at the middle
    x->eps = -1;
    EXPECT_EQ(ag_check(x), 4);
    // eps is still -1 here, so getting 3 instead of 4 shows that the missing surface is tested
    // before the tolerance. Clearing the pointer loses nothing, since the fixture still holds B.
    x->srfB = nullptr;
    EXPECT_EQ(ag_check(x), 3);
    ag_xss_header_free(&x);
    ag_xss_header_free(&y);
    EXPECT_EQ(x, nullptr);
}

TEST_F(Tracer, FreeingTheOnlyCurveSegmentLeavesNothingBehind)
{
    AG_XSS_CSEG* ring = csegs(1);
    ag_xss_cseg_free(&ring);
    EXPECT_EQ(ring, nullptr);
    AG_XSS_CSEG* three = csegs(3);
    AG_XSS_CSEG* middle = three->next;
    ag_xss_cseg_free(&middle);
    // With the middle one unlinked, the two left must be each other's next and prev, so two steps
    // either way return to the start.
    EXPECT_EQ(three->next->next, three);
    EXPECT_EQ(three->prev->prev, three);
    ag_xss_cseg_ring_free(&three);
    AG_SSX_ITEM* items = (AG_SSX_ITEM*)ag_ring_insert_new(nullptr, nullptr, sizeof(AG_SSX_ITEM));
    ag_ring_insert_new(items, nullptr, sizeof(AG_SSX_ITEM));
    // The point segment takes over the ring of two items; the test never frees items itself, and
    // the pointer is dead after the ring free below.
    AG_XSS_PSEG* psegs = ag_xss_pseg_new(nullptr, items, nullptr, 1, 2, nullptr, nullptr);
    ag_xss_pseg_ring_free(&psegs);
    EXPECT_EQ(psegs, nullptr);
}

TEST_F(Tracer, ResultHeaderOwnsItsListsAndCopies)
{
    // Unlike the tracer's header, a result header without surfaces is valid.
    AG_XSS_3D_HEADER* bare = (AG_XSS_3D_HEADER*)ag_create(AG_XSS_3D_HEADER_ID);
    EXPECT_EQ(ag_check(bare), 0);
    ag_free(&bare);

    AG_XSS_3D_HEADER* hdr = (AG_XSS_3D_HEADER*)ag_create(AG_XSS_3D_HEADER_ID);
    hdr->srfA = A;
    hdr->srfB = B;
    hdr->ftol = 1e-4;
    hdr->x_crvs = ag_crvs_list_new(segment({0, 0, 0}, {1, 0, 0}));
    ag_crvs_list_append(hdr->x_crvs, segment({0, 1, 0}, {1, 1, 0}));
    hdr->x_pts = ag_cpl_new(nullptr, nullptr, 0, 3);
    const double P[3] = {2, 2, 2};
    ag_cp_append_pt(hdr->x_pts, P, 3);
    EXPECT_EQ(ag_check(hdr), 0);
    // The count is of curves, not points: there are two curves and one point. Children are
    // numbered from 0, so child 1 is the second curve.
    EXPECT_EQ(ag_count(hdr), 2);
    EXPECT_EQ(ag_child(hdr, 1), hdr->x_crvs->crvs0->next->crv);
    AG_XSS_3D_HEADER* copy = (AG_XSS_3D_HEADER*)ag_copy(hdr);
    EXPECT_EQ(ag_compare(hdr, copy), 0);
    copy->ftol = 1;
    EXPECT_EQ(ag_compare(hdr, copy), 500 + 6);
    hdr->ftol = -1;
    EXPECT_EQ(ag_check(hdr), 7);
    ag_free(&copy);
    ag_free(&hdr);
}

TEST_F(Headers, FaceFaceHeaderPrintsEdgeAddressesAndFreesItsEdges)
{
    AG_XFF_HEADER* hdr = (AG_XFF_HEADER*)ag_create(AG_XFF_HEADER_ID);
    EXPECT_EQ(ag_check(hdr), 2);  // a missing face fails
    EXPECT_EQ(ag_copy(hdr), nullptr);
    // Comparison is unsupported for this type, even of a header with itself.
    EXPECT_EQ(ag_compare(hdr, hdr), -2);
    // Any kernel object stands in for a trimming edge: the header only
    // prints, draws and frees it through the generic calls.
    AG_TEDGE* te = (AG_TEDGE*)ag_point_from_coords(3, nullptr);
    hdr->nteAdp = ag_tedl_new(nullptr, te);
    hdr->nteAdp->V_id1 = 7;
    printed.clear();
    ag_print_fn previous = ag_set_print_fn(capture);
    ag_print(hdr, 2);
    // The earlier print function returns before any expectation runs, so captured is just the
    // header's own output.
    ag_set_print_fn(previous);
    char line[64];
    // The address changes from run to run, so the expected line is formatted with the same pointer
    // value.
    std::snprintf(line, sizeof line, "                ->te = %p\n", (void*)te);
    EXPECT_NE(printed.find(line), std::string::npos);
    EXPECT_NE(printed.find("V_id1 =    7\n"), std::string::npos);
    EXPECT_NE(printed.find("Number new face A tedges:  1\n"), std::string::npos);
    EXPECT_EQ(ag_draw(hdr), 0);
    EXPECT_EQ(points_drawn, 1);
    ag_free(&hdr);  // frees the edge: the fixture counts the blocks
}

TEST_F(Tracer, PairKindsAndMarchingPoints)
{
    const struct {
        int a, b, kind;
    } cases[] = {{AG_SRF_PLANE, AG_SRF_PLANE, -1},    {AG_SRF_PLANE, AG_SRF_SPHERE, 0},
                 {AG_SRF_SPHERE, AG_SRF_PLANE, 0},    {AG_SRF_CYLINDER, AG_SRF_CONE, 0},
                 {AG_SRF_CONE, AG_SRF_PLANE, -1},     {AG_SRF_TORUS, AG_SRF_PLNQUAD, 0},
                 {AG_SRF_CYLINDER, AG_SRF_PLANE, -1}, {AG_SRF_REV, AG_SRF_SPHERE, -1}};
    for (const auto& c : cases) {
        // Overwriting stype on plain grid surfaces is enough, because the expected kind follows
        // from the two type codes.
        A->stype = c.a;
        B->stype = c.b;
        AG_SSX_PAIR pair = {A, B, nullptr};
        AG_SSX_KIND* kind = ag_ssx_pair_kind(&pair);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->kind, c.kind) << c.a << " with " << c.b;
        // Changing a type after the first query must not matter: the record is kept in the pair
        // and the same pointer comes back. A pair whose surfaces change therefore keeps its old
        // kind until it is freed.
        B->stype = AG_SRF_SPHERE;
        EXPECT_EQ(ag_ssx_pair_kind(&pair), kind);  // made once
        ag_ssx_pair_free(&pair.kind);
    }

    const double P[3] = {0, 0, 0}, Q[3] = {0, 0, -2}, nP[3] = {0, 0, 1}, nQ[3] = {0, 0, -1};
    const double uv1[2] = {0.1, 0.2}, uv2[2] = {0.3, 0.4};
    AG_SSX_PT_DATA data = {P, Q, nP, nQ, {uv1, uv2, nullptr, nullptr}};
    AG_SSX_PT* ring = ag_ssx_pt_new(nullptr, 1, 2, &data);
    // The normals point opposite ways, so same_side is 0. Q - P is (0, 0, -2), and along nP = (0,
    // 0, 1) that gives the offset -2.
    EXPECT_EQ(ring->same_side, 0);
    EXPECT_EQ(ring->normal_offset, -2);
    AG_SSX_PT* added = ag_ssx_pt_add(&ring);
    EXPECT_EQ(ring->prev, added);
    // A point added without data starts with -1 in these fields, which the copy below replaces.
    EXPECT_EQ(added->i1, -1);
    EXPECT_EQ(added->normal_offset, -1);
    // The source comes first and the destination second. The box maximum 0.4 checked below is the
    // second coordinate of uv2.
    ag_ssx_pt_copy(ring, added);
    ASSERT_NE(added->box2, nullptr);
    EXPECT_EQ(added->box2->max[1], 0.4);
    EXPECT_EQ(added->normal_offset, -2);
    AG_SSX_KIND owner = {1, ring};
    // The free releases the record as well as its ring, so the record must come from the kernel
    // allocator; the stack copy could not be passed.
    AG_SSX_KIND* pkind = (AG_SSX_KIND*)ag_alloc(sizeof(AG_SSX_KIND));
    *pkind = owner;
    ag_ssx_pair_free(&pkind);  // frees the ring with its boxes
}

// ---- Curve and surface lists ----------------------------------------------

AG_CRVS_LIST* three_segments()
{
    AG_CRVS_LIST* list = ag_crvs_list_new(segment({0, 0}, {1, 0}));
    ag_crvs_list_append(list, segment({0, 1}, {1, 1}));
    ag_crvs_list_append(list, segment({0, 2}, {1, 2}));
    return list;
}

TEST_F(Headers, CurveListChecksTable)
{
    AG_CRVS_LIST* empty = ag_crvs_list_new(nullptr);
    EXPECT_EQ(ag_check(empty), 0);
    AG_CRVS node = {nullptr, nullptr, nullptr};
    // An empty list must have no cursor. The node lives on the stack, so it is detached again
    // before the list is freed.
    empty->crvs = &node;
    EXPECT_EQ(ag_check(empty), 4);
    empty->crvs = nullptr;
    ag_free(&empty);

    AG_CRVS_LIST* list = three_segments();
    EXPECT_EQ(list->crvs, nullptr);  // appending to a curve list leaves the cursor
    EXPECT_EQ(ag_check(list), 0);
    // The chain really holds three curves: a count of 2 leaves one over, 4 runs past the end, and
    // -1 is refused outright.
    const struct {
        int n, message;
    } cases[] = {{2, 8}, {4, 5}, {-1, 2}};
    for (const auto& c : cases) {
        list->n = c.n;
        EXPECT_EQ(ag_check(list), c.message) << "n = " << c.n;
    }
    // The true count is restored first, so that the failure comes from a cursor that is not in the
    // chain.
    list->n = 3;
    list->crvs = &node;
    EXPECT_EQ(ag_check(list), 9);
    list->crvs = nullptr;
    // Child indices wrap around the count: with three members, -1 is the last and 4 is 4 - 3 = 1,
    // the second.
    EXPECT_EQ(ag_child(list, -1), list->crvs0->next->next->crv);
    EXPECT_EQ(ag_child(list, 4), list->crvs0->next->crv);
    ag_free(&list);
}

TEST_F(Headers, CurveListStreamsCopiesAndBoxes)
{
    AG_CRVS_LIST* list = three_segments();
    AG_MEM_BLOCK* block = ag_write_mem(list);
    ASSERT_NE(block, nullptr);
    AG_CRVS_LIST* back = (AG_CRVS_LIST*)ag_read_mem(block);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(list, back), 0);
    // Without the closing 0 the stream fails.
    AG_MEM_BLOCK cut = {block->count - 4, block->data};
    // The shortened block borrows the data of the full one, so the full block is freed after this
    // read and the short one not at all.
    EXPECT_EQ(ag_read_mem(&cut), nullptr);
    ag_mem_block_free(&block);

    list->n = 5;  // more than the chain holds: the members there are copied
    AG_CRVS_LIST* copy = (AG_CRVS_LIST*)ag_copy(list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->n, 3);
    // The count goes back to 3 because the comparison would otherwise see 5 against 3.
    list->n = 3;
    EXPECT_EQ(ag_compare(list, copy), 0);
    EXPECT_EQ(ag_dim(list), 2);
    EXPECT_EQ(ag_box_invalidate(list), -1);
    ag_free(&copy);
    ag_free(&back);
    ag_free(&list);
}

TEST_F(Headers, CurveListBoxGathersMembersOfEveryDimension)
{
    // Splines are curve-like members with boxes of their own; the 3D one
    // adds the third coordinate.
    AG_CRVS_LIST* list = ag_crvs_list_new((AG_CURVE*)spline_test::make(1, {0, 1}, {{0, 0}, {1, 2}}));
    ag_crvs_list_append(list, (AG_CURVE*)spline_test::make(1, {0, 1}, {{-1, 1, 5}, {0, 1, 6}}));
    double lo[3], hi[3];
    ASSERT_EQ(ag_get_box(list, lo, hi), 0);
    // The box is the union of both members: x from -1 in the 3D spline, y up to 2 in the 2D one,
    // and z from 5 to 6 from the 3D spline alone.
    EXPECT_EQ(lo[0], -1);
    EXPECT_EQ(hi[1], 2);
    EXPECT_EQ(lo[2], 5);
    EXPECT_EQ(hi[2], 6);
    ag_free(&list);
}

TEST_F(Tracer, SurfaceListIsTheCurveListsTwin)
{
    AG_SRFS_LIST* list = ag_srfs_list_new(surface_test::grid_surface(2, 1, 2, 1));
    EXPECT_EQ(list->srfs, list->srfs0);  // the surface list sets its cursor
    ag_srfs_list_append(list, surface_test::grid_surface(3, 1, 2, 2));
    EXPECT_EQ(ag_check(list), 0);
    EXPECT_EQ(ag_count(list), 2);
    AG_MEM_BLOCK* block = ag_write_mem(list);
    ASSERT_NE(block, nullptr);
    AG_SRFS_LIST* back = (AG_SRFS_LIST*)ag_read_mem(block);
    // The block is released before the list read from it is used, so that list must own its data.
    ag_mem_block_free(&block);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(list, back), 0);
    back->srfs0->next->next = back->srfs0;
    back->srfs0->next->next = nullptr;
    // Two surfaces with a count of 1 give the same code 8 as a curve list whose chain is longer
    // than its count.
    list->n = 1;
    EXPECT_EQ(ag_check(list), 8);
    list->n = 2;
    ag_free(&back);
    ag_free(&list);
}

}  // namespace
