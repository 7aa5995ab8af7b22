// New face/face edge records: the header, the tolerance of a crossing
// vertex, edge pairs made from segments (twins, sides, tolerances, ring
// order), the merging of segments that continue one another, and reversing
// a ring pair.
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using XffRecords = KernelTest;

// A straight segment from (x0, 0, 0) to (x1, 0, 0) with (u, v) segments
// (x0, 0)-(x1, 0) on A and (x0, dyB)-(x1, dyB) on B, over [x0, x1].
AG_XFF_SEG* push_seg(AG_XFF_SEG** list, double x0, double x1, int id0, int id1, int tan0 = 0, int tan1 = 0,
                     double yB0 = 0, double yB1 = 0)
{
    const double p[3] = {x0, 0, 0}, q[3] = {x1, 0, 0}, a0[2] = {x0, 0}, a1[2] = {x1, 0}, b0[2] = {x0, yB0},
                 b1[2] = {x1, yB1};
    return ag_xff_seg_push(ag_bs_line_params(x0, x1, p, q, 3), ag_bs_line_params(x0, x1, a0, a1, 2),
                           ag_bs_line_params(x0, x1, b0, b1, 2), id0, id1, tan0, tan1, 1, -1, 0, 1e-6, 2e-6, 3e-6,
                           list);
}

int list_size(AG_XFF_SEG* s)
{
    int n = 0;
    for (; s; s = s->next)
        ++n;
    return n;
}

TEST_F(XffRecords, HeaderOwnsItsRings)
{
    AG_TEDL* a = ag_tedl_append(nullptr, nullptr, 1, 2, nullptr, 0, 0, 1, -1);
    ag_tedl_append(a, nullptr, 2, 3, nullptr, 0, 0, 1, -1);
    AG_XFF_HEADER* hdr = ag_xff_header_new(nullptr, nullptr, a, nullptr, 1e-6);
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(hdr->type, AG_XFF_HEADER_ID);
    EXPECT_EQ(hdr->ftol, 1e-6);
    EXPECT_EQ(hdr->nteAdp->next->V_id0, 2);
    EXPECT_EQ(hdr->nteAdp->prev->V_id0, 2);
    ag_xff_header_free(&hdr);
    EXPECT_EQ(hdr, nullptr);
}

TEST_F(XffRecords, VertexToleranceTakesTheLargestEdgeTolerance)
{
    AG_TEDGE a{}, b{};
    a.e_tol = 2e-6;
    a.pe_tol = 5e-7;
    b.pe_tol = 3e-5;
    AG_XFF_VTX v{};
    EXPECT_EQ(ag_xff_vertex_tol(nullptr), 1e-6);
    EXPECT_EQ(ag_xff_vertex_tol(&v), 1e-6);
    v.teA = &a;
    EXPECT_EQ(ag_xff_vertex_tol(&v), 2e-6);
    v.teB = &b;
    EXPECT_EQ(ag_xff_vertex_tol(&v), 3e-5);
}

TEST_F(XffRecords, AppendAndFreeKeepTheRing)
{
    AG_TEDL* head = ag_tedl_append(nullptr, nullptr, 1, 2, nullptr, 0, 0, 1, -1);
    AG_TEDL* second = ag_tedl_append(head, nullptr, 2, 3, nullptr, 0, 0, 1, -1);
    AG_TEDL* third = ag_tedl_append(head, second, 3, 4, nullptr, 0, 0, 1, -1);
    EXPECT_EQ(head->next, second);
    EXPECT_EQ(second->next, third);
    EXPECT_EQ(third->next, head);
    EXPECT_EQ(head->prev, third);
    EXPECT_EQ(ag_tedl_free(7, &second), 7);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(head->next, third);
    EXPECT_EQ(third->prev, head);
    EXPECT_EQ(ag_tedl_free(5, nullptr), 5);
    ag_tedl_ring_free(&head);
}

TEST_F(XffRecords, SegmentsBecomeTwinEdgePairs)
{
    AG_XFF_SEG* list = nullptr;
    push_seg(&list, 0, 1, 1, 2);
    push_seg(&list, 5, 6, 7, 8);  // now the list's head
    xff_checks::FacePair fp(static_cast<AG_FACE*>(nullptr), nullptr);
    ag_xff_segs_to_tedls(list, &fp.ringA, &fp.ringB);
    ASSERT_EQ(fp.count(), 2);
    // The last converted segment heads both rings.
    EXPECT_EQ(fp.ringA->V_id0, 1);
    EXPECT_EQ(fp.ringB->V_id0, 1);
    EXPECT_EQ(fp.ringA->next->V_id1, 8);
    for (AG_TEDL *a = fp.ringA, *b = fp.ringB; a; a = a->next == fp.ringA ? nullptr : a->next, b = b->next) {
        EXPECT_EQ(a->te->twin, b->te);
        EXPECT_EQ(b->te->twin, a->te);
        EXPECT_NE(a->te->edge, nullptr);
        EXPECT_EQ(b->te->edge, nullptr);
        EXPECT_EQ(a->lhs, 1);
        EXPECT_EQ(a->rhs, -1);
        EXPECT_EQ(b->lhs, -1);
        EXPECT_EQ(b->rhs, 1);
        EXPECT_EQ(a->te->e_tol, 1e-6);
        EXPECT_EQ(b->te->e_tol, 1e-6);
        EXPECT_EQ(a->te->pe_tol, 2e-6);
        EXPECT_EQ(b->te->pe_tol, 3e-6);
        EXPECT_EQ(a->te->next, a->te);
        EXPECT_EQ(a->ote0, nullptr);
        EXPECT_EQ(a->eonf1, 0);
    }
}

// Segments pushed in reverse so that the list runs from the first piece.
TEST_F(XffRecords, ContinuingSegmentsMergeIntoOne)
{
    AG_XFF_SEG* list = nullptr;
    push_seg(&list, 2, 3, 3, 4);
    push_seg(&list, 0, 1, 1, 2);
    push_seg(&list, 1, 2, 2, 3);
    list = ag_xff_segs_merge_all(list);
    ASSERT_EQ(list_size(list), 1);
    EXPECT_EQ(list->V_id0, 1);
    EXPECT_EQ(list->V_id1, 4);
    double P[3], uv[2];
    ag_bs_end_pt(list->bs, 1, P);
    EXPECT_EQ(P[0], 3.0);
    ag_bs_end_pt(list->pbsB, 0, uv);
    EXPECT_EQ(uv[0], 0.0);
    ag_xff_segs_free(&list);
}

TEST_F(XffRecords, SegmentsStaySeparateAtATangencyOrAGapOnFaceB)
{
    struct Case {
        int tan1_first, tan0_second;
        double gapB;
        int merged;
    } cases[] = {
        {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2e-10, 0}, {0, 0, 5e-11, 1},
    };
    for (const Case& c : cases) {
        AG_XFF_SEG* list = nullptr;
        push_seg(&list, 1, 2, 2, 3, c.tan0_second, 0, c.gapB, c.gapB);
        push_seg(&list, 0, 1, 1, 2, 0, c.tan1_first);
        list = ag_xff_segs_merge_all(list);
        EXPECT_EQ(list_size(list), c.merged ? 1 : 2) << c.tan1_first << " " << c.tan0_second << " " << c.gapB;
        ag_xff_segs_free(&list);
    }
}

// Two segments that continue one another, each curve a rational quadratic
// in more coordinates than a weight at its unclamped ends can be read in:
// the pair stays two segments, every spline as it was, heard once.
TEST_F(XffRecords, SegmentsWhoseJointWeightsCannotBeReadStayApart)
{
    auto curve = [](double t0) {
        const double knots[4] = {t0 - 1, t0, t0 + 1, t0 + 2};
        std::vector<double> cps;
        for (int i = 0; i < 3; ++i) {
            cps.insert(cps.end(), AG_MAX_DIM + 1, t0 + i);
            cps.push_back(1.0 + 0.5 * i);
        }
        return ag_bs_build(2, 1, knots, 0, cps.data(), AG_MAX_DIM + 1, 1, nullptr);
    };
    auto pcurve = [](double x0, double x1) {
        const double a[2] = {x0, 0}, b[2] = {x1, 0};
        return ag_bs_line_params(x0, x1, a, b, 2);
    };
    AG_XFF_SEG* list = nullptr;
    ag_xff_seg_push(curve(1), pcurve(1, 2), pcurve(1, 2), 2, 3, 0, 0, 1, -1, 0, 1e-6, 2e-6, 3e-6, &list);
    ag_xff_seg_push(curve(0), pcurve(0, 1), pcurve(0, 1), 1, 2, 0, 0, 1, -1, 0, 1e-6, 2e-6, 3e-6, &list);
    ASSERT_EQ(list_size(list), 2);
    std::vector<std::pair<AG_SPLINE*, AG_SPLINE*>> kept;  // each spline and a copy of it
    for (AG_XFF_SEG* s = list; s; s = s->next)
        for (AG_SPLINE* bs : {s->bs, s->pbsA, s->pbsB})
            kept.push_back({bs, (AG_SPLINE*)ag_copy(bs)});
    heard_errors::Recording hook;
    list = ag_xff_segs_merge_all(list);
    ASSERT_EQ(list_size(list), 2);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_JOIN_ERR, 4}}));
    for (auto& [bs, copy] : kept) {
        EXPECT_EQ(ag_compare(bs, copy), 0);
        ag_free(&copy);
    }
    ag_xff_segs_free(&list);
}

TEST_F(XffRecords, ReversingAPairSwapsEndsAndTurnsTheCurveOnce)
{
    AG_XFF_SEG* list = nullptr;
    push_seg(&list, 0, 1, 1, 2, 0, 3);
    xff_checks::FacePair fp(static_cast<AG_FACE*>(nullptr), nullptr);
    ag_xff_segs_to_tedls(list, &fp.ringA, &fp.ringB);
    EXPECT_EQ(ag_tedl_pairs_reverse(fp.ringA, fp.ringB), 0);
    for (AG_TEDL* e : {fp.ringA, fp.ringB}) {
        EXPECT_EQ(e->V_id0, 2);
        EXPECT_EQ(e->V_id1, 1);
        EXPECT_EQ(e->ff_tan0, 3);
        EXPECT_EQ(e->ff_tan1, 0);
    }
    double P[3], uv[2];
    ag_crv_end_pt(static_cast<AG_CURVE*>(fp.ringA->te->edge), 0, P);
    EXPECT_EQ(P[0], 1.0);
    ag_crv_end_pt(fp.ringB->te->pedge, 0, uv);
    EXPECT_EQ(uv[0], 1.0);
}

// A traced piece (x from i to i + 1) as a pair of records of its own.
void piece_pair(int i, AG_TEDL** na, AG_TEDL** nb)
{
    const double p[3] = {double(i), 0, 0}, q[3] = {i + 1.0, 0, 0}, a0[2] = {double(i), 0}, a1[2] = {i + 1.0, 0},
                 b0[2] = {double(i), 1}, b1[2] = {i + 1.0, 1};
    AG_XFF_SEG* seg = nullptr;
    ag_xff_seg_push(ag_bs_line_params(0, 1, p, q, 3), ag_bs_line_params(0, 1, a0, a1, 2),
                    ag_bs_line_params(0, 1, b0, b1, 2), i + 1, i + 2, 0, i == 2 ? 5 : 0, 1, -1, 0, 1e-6 * (i + 1),
                    2e-6 * (3 - i), 1e-7, &seg);
    ag_xff_segs_to_tedls(seg, na, nb);
}

// Each request of a join refused in turn: the pair joined whole, or -1
// heard once with the new records freed (before, a curve left unjoined
// answered nothing).
TEST_F(XffRecords, ARefusedJoinIsHeardOnceOrWhole)
{
    AG_TEDL *ringA = nullptr, *ringB = nullptr, *na = nullptr, *nb = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            piece_pair(0, &ringA, &ringB);
            piece_pair(1, &na, &nb);
        },
        [&](int* err) {
            heard_errors::Recording heard;
            *err = ag_tedl_pair_join(&ringA, &na, &ringB, &nb);
            EXPECT_EQ(heard_errors::list().size(), *err ? 1u : 0u);
            EXPECT_EQ(na, nullptr);
            EXPECT_EQ(nb, nullptr);
            std::vector<double> got;
            if (*err)
                return got;
            for (AG_CURVE* c : {static_cast<AG_CURVE*>(ringA->te->edge), ringA->te->pedge, ringB->te->pedge}) {
                got.push_back(c->nbs);
                double d[2];
                ag_crv_get_domain(c, d);
                got.insert(got.end(), d, d + 2);
            }
            return got;
        },
        [&] {
            ag_tedl_ring_free(&ringA);
            ag_tedl_ring_free(&ringB);
        },
        [](int e) { return e == -1; });
}

// Three traced pieces, each a pair of its own, joined one after the other
// into one edge pair and tidied.
TEST_F(XffRecords, PiecesJoinIntoOneEdgePair)
{
    xff_checks::FacePair fp(static_cast<AG_FACE*>(nullptr), nullptr);
    for (int i = 0; i < 3; ++i) {
        AG_TEDL *na = nullptr, *nb = nullptr;
        piece_pair(i, &na, &nb);
        EXPECT_EQ(ag_tedl_pair_join(&fp.ringA, &na, &fp.ringB, &nb), 0);
        EXPECT_EQ(na, nullptr);
    }
    ASSERT_EQ(fp.count(), 1);
    EXPECT_EQ(fp.ringA->V_id0, 1);
    EXPECT_EQ(fp.ringA->V_id1, 4);
    EXPECT_EQ(fp.ringB->V_id1, 4);
    EXPECT_EQ(fp.ringA->ff_tan1, 5);
    EXPECT_EQ(fp.ringA->te->e_tol, 3e-6);
    EXPECT_EQ(fp.ringA->te->pe_tol, 6e-6);
    EXPECT_EQ(ag_tedl_pairs_finish(fp.ringB, fp.ringA), 0);
    AG_CURVE* edge = static_cast<AG_CURVE*>(fp.ringA->te->edge);
    for (AG_CURVE* c : {edge, fp.ringA->te->pedge, fp.ringB->te->pedge})
        EXPECT_EQ(c->nbs, 1);
    double dom[2];
    ag_crv_get_domain(edge, dom);
    EXPECT_EQ(dom[0], 0.0);
    // The three curves run together: each (u, v) maps to the 3D point's x.
    for (int i = 0; i <= 30; ++i) {
        const double t = dom[0] + (dom[1] - dom[0]) * i / 30;
        double P[3], a[2], b[2];
        ag_eval_pt(t, edge, P);
        ag_eval_pt(t, fp.ringA->te->pedge, a);
        ag_eval_pt(t, fp.ringB->te->pedge, b);
        EXPECT_NEAR(a[0], P[0], 1e-12);
        EXPECT_NEAR(b[0], P[0], 1e-12);
        EXPECT_EQ(b[1], 1.0);
    }
    double E[3];
    ag_crv_end_pt(edge, 1, E);
    EXPECT_EQ(E[0], 3.0);
}

}  // namespace
