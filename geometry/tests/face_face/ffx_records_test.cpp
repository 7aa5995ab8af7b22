// Face/face vertex records: the pair ring in face-address order with its
// vertex rings, swapping sides, parameter ends, lookups over an edge list
// ordered by tedge address, and the snapping of records sharing an id.
#include <vector>

#include "geometry/ag_ffx.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using FfxRecords = KernelTest;

// A record with vid as its id on both sides, no tangent, no (u, v) and no tedges. Its point is (x,
// 2x, 0), so a test that checks P[1] as well as P[0] sees both coordinates handled.
AG_FFX_VERT* vert(int vid, double x)
{
    const double P[3] = {x, 2 * x, 0};
    return ag_ffx_vert_new(nullptr, vid, vid, P, nullptr, 2, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0, 0, 0);
}

// Pairs go in as (2, 0), (0, 1), (0, 0) and must stand in the ring as (0, 0), (0, 1), (2, 0):
// ordered by faceA, then faceB, the last linking back to the first.
TEST_F(FfxRecords, PairsStayInFaceOrderAndKeepVertexOrder)
{
    // One array, so addresses rise with the index and the expected order is fixed. The faces serve
    // only as keys and stay zeroed.
    AG_FACE f[3] = {};
    AG_FFX_PAIRS pairs = {nullptr, 0};
    AG_FFX_VERT* v1 = vert(1, 1);
    AG_FFX_VERT* v4 = vert(4, 4);
    AG_FFX_PAIR* p20 = ag_ffx_pair_add_vert(&f[2], &f[0], v1, &pairs);
    ag_ffx_pair_add_vert(&f[0], &f[1], vert(2, 2), &pairs);
    ag_ffx_pair_add_vert(&f[0], &f[0], vert(3, 3), &pairs);
    // The same two faces in the same order again: the existing node comes back and v4 goes in
    // behind v1, although its pair is no longer the newest.
    EXPECT_EQ(ag_ffx_pair_add_vert(&f[2], &f[0], v4, &pairs), p20);
    AG_FFX_PAIR* p = pairs.first;
    EXPECT_EQ(p->faceA, &f[0]);
    EXPECT_EQ(p->faceB, &f[0]);
    EXPECT_EQ(p->next->faceB, &f[1]);
    EXPECT_EQ(p->next->next, p20);
    EXPECT_EQ(p20->next, p);
    EXPECT_EQ(p20->verts, v1);
    EXPECT_EQ(v1->next, v4);
    EXPECT_EQ(v4->next, v1);
    ag_ffx_pairs_free(&pairs);
    EXPECT_EQ(pairs.first, nullptr);
    ag_ffx_pairs_free(&pairs);  // empty: nothing
}

TEST_F(FfxRecords, SwapExchangesSides)
{
    AG_TEDGE a{}, b{};
    const double P[3] = {1, 2, 3}, T[3] = {0, 0, 1}, uvA[2] = {0.1, 0.2}, uvB[2] = {0.3, 0.4};
    const double duvA[2] = {1, 0}, duvB[2] = {0, 1};
    for (int flip = 0; flip < 2; ++flip) {
        // Each field compared below differs between the two sides, so one left unswapped would
        // show.
        AG_FFX_VERT* v =
            ag_ffx_vert_new(nullptr, 5, 6, P, T, 2, 1, uvA, uvB, duvA, duvB, 0, 1, &a, &b, 0.5, 0.7, -1, 1);
        ag_ffx_vert_swap(v, flip);
        EXPECT_EQ(v->vidA, 6);
        EXPECT_EQ(v->vidB, 5);
        EXPECT_EQ(v->uvA[0], 0.3);
        EXPECT_EQ(v->uvB[1], 0.2);
        // After the swap duvA is the old duvB, (0, 1), and duvB the old duvA, (1, 0). A flip
        // negates both along with T.
        EXPECT_EQ(v->duvA[1], flip ? -1.0 : 1.0);
        EXPECT_EQ(v->duvB[0], flip ? -1.0 : 1.0);
        EXPECT_EQ(v->T[2], flip ? -1.0 : 1.0);
        EXPECT_EQ(v->revA, 1);
        EXPECT_EQ(v->teA, &b);
        EXPECT_EQ(v->tA, 0.7);
        EXPECT_EQ(v->bflagA, 1);
        // Goes from 2 to -2 in both runs: the swap alone turns the sign, whatever flip says.
        EXPECT_EQ(v->tanflag, -2);
        EXPECT_EQ(v->P[1], 2.0);
        // This record was never added to a pair, so no ag_ffx_pairs_free reaches it and the test
        // releases it itself.
        ag_dealloc(reinterpret_cast<void**>(&v), sizeof *v);
    }
}

TEST_F(FfxRecords, AveragingCoversEveryIdPresent)
{
    AG_FACE f[2] = {};
    AG_FFX_PAIRS pairs = {nullptr, 0};
    // Ids 1 and 3 on both pairs (2 is missing), 4 alone.
    ag_ffx_pair_add_vert(&f[0], &f[1], vert(1, 1), &pairs);
    // (f1, f0) is a pair apart from (f0, f1), so records with equal ids have to be gathered across
    // pairs, not just within one vertex ring.
    ag_ffx_pair_add_vert(&f[1], &f[0], vert(1, 3), &pairs);
    AG_FFX_VERT* a3 = vert(3, 10);
    AG_FFX_VERT* b3 = vert(3, 20);
    AG_FFX_VERT* c3 = vert(3, 60);
    AG_FFX_VERT* v4 = vert(4, 7);
    ag_ffx_pair_add_vert(&f[0], &f[1], a3, &pairs);
    ag_ffx_pair_add_vert(&f[1], &f[0], b3, &pairs);
    ag_ffx_pair_add_vert(&f[1], &f[0], c3, &pairs);
    ag_ffx_pair_add_vert(&f[1], &f[0], v4, &pairs);
    ag_ffx_average_verts(&pairs);
    const AG_FFX_VERT* v1 = pairs.first->verts;
    // Id 1 stands at x = 1 and x = 3, mean 2; y is 2 and 6, mean 4.
    EXPECT_EQ(v1->P[0], 2.0);
    EXPECT_EQ(v1->P[1], 4.0);
    for (const AG_FFX_VERT* v : {a3, b3, c3}) {
        // Id 3 stands at 10, 20 and 60: 90 / 3 = 30, and twice that in y. Each record counts once,
        // even with two of them in the same pair.
        EXPECT_DOUBLE_EQ(v->P[0], 30.0);
        EXPECT_DOUBLE_EQ(v->P[1], 60.0);
    }
    // Compared exactly: records sharing an id must end with the same point to the last bit, not
    // merely close ones.
    EXPECT_EQ(a3->P[0], c3->P[0]);
    EXPECT_EQ(v4->P[0], 7.0);
    ag_ffx_pairs_free(&pairs);
    ag_ffx_average_verts(&pairs);  // empty holder: nothing
}

TEST_F(FfxRecords, ParameterEnds)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // The domain is [2, 5]. The answers are -1 at its start, 1 at its end and 0 between; 5e-11
    // away from an end still counts as that end, 1e-9 no longer does.
    AG_CURVE* crv = topo_test::line(a, b, 3, 2, 5);
    struct Row {
        double t;
        int end;
    } rows[] = {{2, -1}, {2 + 5e-11, -1}, {2 + 1e-9, 0}, {3.5, 0}, {5 - 5e-11, 1}, {5, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(ag_crv_param_end(r.t, crv), r.end) << r.t;
    EXPECT_EQ(ag_crv_param_end(0, nullptr), 2);
    // Without splines there is no domain to measure by: neither an end
    // nor between.
    const int nbs = crv->nbs;
    crv->nbs = 0;
    EXPECT_EQ(ag_crv_param_end(2, crv), AG_PARAM_END_UNKNOWN);
    // Put back because the curve is measured again below, as the tedge's 3D edge.
    crv->nbs = nbs;
    // A tedge without 3D edge measures on its pedge.
    const double p0[2] = {0, 0}, p1[2] = {1, 0};
    AG_TEDGE* te =
        ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, topo_test::line(p0, p1, 2, 0, 1), 0, nullptr);
    EXPECT_EQ(ag_te_param_end(1, te), 1);
    EXPECT_EQ(ag_te_param_end(0.5, te), 0);
    te->edge = crv;
    // 1 was the end on the pedge's [0, 1]; on [2, 5] it lies before the start and is answered as
    // the start.
    EXPECT_EQ(ag_te_param_end(1, te), -1);  // the 3D edge runs over [2, 5]
    EXPECT_EQ(ag_te_param_end(5, te), 1);
    ag_free(&te);
}

TEST_F(FfxRecords, LookupsOverAnEdgeList)
{
    AG_FACE* face = topo_test::cube_shell()->face0;
    AG_SHELL* shell = face->owner;
    std::vector<AG_TEDGE*> all = topo_test::shell_tedges(shell);
    // Two tedges owning their curves and twins without, in address order.
    std::vector<AG_TEDGE*> keys;
    for (AG_TEDGE* te : all)
        if (te->edge && keys.size() < 2)
            keys.push_back(te);
    // The nodes are appended in the order of keys, so sorting here is what puts the list in
    // address order.
    if (keys[0] > keys[1])
        std::swap(keys[0], keys[1]);
    AG_XEF_SET* set = ag_xef_set_new(nullptr);
    for (AG_TEDGE* k : keys) {
        AG_XEF_TENODE* n = ag_xef_tenode_new(set->first, k, nullptr);
        if (!set->first)
            set->first = n;
        // Each node gets points at x = 0, 1, 2 with t = 0, 0.5, 1. The first becomes the ring's
        // head, so its prev is the last point, t = 1.
        for (int i = 0; i < 3; ++i) {
            const double P[3] = {double(i), 0, 0};
            AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, face, nullptr, nullptr, nullptr, nullptr, 1e11);
            AG_XEF_PT* p = ag_xef_pt_new(n->pts, 0, P, nullptr, i * 0.5, 0, 0, 0, c);
            if (!n->pts)
                n->pts = p;
        }
    }
    EXPECT_EQ(ag_ffx_edge_find(keys[1], set)->key, keys[1]);
    ASSERT_NE(keys[0]->twin, nullptr);
    EXPECT_EQ(ag_ffx_edge_find(keys[0]->twin, set)->key, keys[0]);  // twin without a curve
    AG_TEDGE* other = nullptr;
    // Must own a curve, so that the null below means absent from the list and not a tedge lacking
    // an edge.
    for (AG_TEDGE* te : all)
        if (te->edge && te != keys[0] && te != keys[1])
            other = te;
    EXPECT_EQ(ag_ffx_edge_find(other, set), nullptr);

    // End points in loop order follow flipnorm == revedge.
    AG_XEF_TENODE* n0 = ag_ffx_edge_find(keys[0], set);
    EXPECT_EQ(ag_ffx_te_end_pt(1, keys[0], set), n0->pts);
    EXPECT_EQ(ag_ffx_te_end_pt(0, keys[0], set), n0->pts->prev);
    EXPECT_EQ(ag_ffx_te_end_pt(1, keys[0]->twin, set), n0->pts->prev);  // the twin runs against it

    // Ids near a point: only points without one, within 1e-6.
    n0->pts->next->cls = 9;
    // 5e-7 from the middle points at x = 1, so within reach, and about 1 from the others. The
    // middle point of keys[0] already has id 9 and keeps it; that of keys[1] takes 4.
    const double P[3] = {1 + 5e-7, 0, 0};
    ag_ffx_set_vid_near(set, 4, P);
    EXPECT_EQ(n0->pts->next->cls, 9);
    EXPECT_EQ(ag_ffx_edge_find(keys[1], set)->pts->next->cls, 4);
    EXPECT_EQ(n0->pts->cls, 0);

    // The same edge/edge crossing seen from the other list.
    AG_XEF_SET* other_set = ag_xef_set_new(nullptr);
    AG_XEF_TENODE* on = ag_xef_tenode_new(nullptr, other, nullptr);
    other_set->first = on;
    // The origin, while X lies at (1, 0, 0): the match below is found by tedges and parameters,
    // not by position.
    const double Q[3] = {0, 0, 0};
    AG_XEF_CONTACT* c0 = ag_xef_contact_new(nullptr, face, nullptr, nullptr, nullptr, nullptr, 0.3);
    AG_XEF_CONTACT* c1 = ag_xef_contact_new(c0, face, nullptr, nullptr, nullptr, keys[0], 0.5 + 5e-8);
    on->pts = ag_xef_pt_new(nullptr, 0, Q, nullptr, 0.25, 0, 0, 0, c0);
    AG_XEF_PT* X = n0->pts->next;  // t = 0.5 on keys[0]
    X->contacts->te = other;
    X->contacts->te_t = 0.25;
    c0->te_t = 0.5 + 5e-8;  // its first contact's parameter must match X's t
    EXPECT_EQ(ag_ffx_match_pt(keys[0], X, other_set), on->pts);
    // The match also reorders the contacts: c1, the one naming keys[0], now heads the ring in
    // place of c0.
    EXPECT_EQ(on->pts->contacts, c1);
    // The point on other has t = 0.25, so 0.26 no longer fits. The contact parameter 0.5 + 5e-8
    // still fits X's 0.5, which leaves this as the sole reason for the null.
    X->contacts->te_t = 0.26;
    EXPECT_EQ(ag_ffx_match_pt(keys[0], X, other_set), nullptr);

    // The lists hold pointers to the shell's tedges and face, so they go before the shell.
    ag_xef_set_free(&other_set);
    ag_xef_set_free(&set);
    ag_free(&shell);
}

}  // namespace
