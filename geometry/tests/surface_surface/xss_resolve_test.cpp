// Resolving a span pair: which counts of boundary and special points are
// paired at once and which are left to subdivision, the pairing tests of
// two points, the matching of entering with leaving points, and the
// borrowing and giving back of partners from the undistributed loop.
#include <algorithm>
#include <string>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

using xss_test::ids;
using xss_test::seg_ids;
using Ids = std::vector<int>;
using SegIds = std::vector<std::vector<int>>;

class XssResolveTest : public KernelTest {
protected:
    // A: the plane z = 0 over [0, 1]^2 (u = x, v = y); B: the plane x = 0.5
    // (u = y, v = z + 0.5). They meet along x = 0.5, A's line u = 0.5.
    void SetUp() override
    {
        KernelTest::SetUp();
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, p[3] = {0.5, 0, -0.5};
        const double rect[4] = {0, 0, 1, 1};
        A = ag_srf_plane_rect(o, x, y, rect);
        B = ag_srf_plane_rect(p, y, z, rect);
        bispan.srfA = A;
        bispan.srfB = B;
        bispan.eps = 1e-6;
        pair = ag_xss_spanpair_get(&bispan, A->node0, B->node0);
        patchA = patch_of(A, &formsA);
        patchB = patch_of(B, &formsB);
    }
    void TearDown() override
    {
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&bispan);
        ag_srf_forms_free(&formsA);
        ag_srf_forms_free(&formsB);
        for (AG_SURFACE* s : {A, B}) {
            void* q = s;
            ag_free(&q);
        }
        KernelTest::TearDown();
    }
    static AG_SURFACE* patch_of(AG_SURFACE* s, AG_SRF_FORMS** forms)
    {
        int err = 0;
        ag_srf_find_span(0.5, 0.5, s);
        return ag_srf_forms_span_patch(s, forms, &err);
    }
    // A point of the crossing line at y (A (0.5, y), B (y, 0.5)) travelling
    // along +y, into *loop; the pair's own points carry the pair.
    AG_SSXD* on_line(AG_SSXD** loop, int V_id, int s_e_i, double y)
    {
        AG_SSXD* q = xss_test::point(loop, V_id, s_e_i, {0.5, y, 0}, {0, 1, 0});
        set_uv(q, {0.5, y}, {y, 0.5});
        q->A.dpV[1] = 1;
        q->B.dpV[0] = 1;
        q->spAspB = loop == &pair->ssxd ? pair : nullptr;
        return q;
    }
    // A point at V with tangent dV (A's (u, v) its x and y, B's the middle),
    // the pair's own points carrying the pair.
    AG_SSXD* at(AG_SSXD** loop, int V_id, int sei, std::vector<double> V, std::vector<double> dV, int tan)
    {
        AG_SSXD* q = xss_test::point(loop, V_id, sei, V, dV, tan);
        set_uv(q, {V[0], V[1]}, {0.5, 0.5});
        q->spAspB = loop == &pair->ssxd ? pair : nullptr;
        return q;
    }
    static void set_uv(AG_SSXD* q, std::vector<double> uvA, std::vector<double> uvB)
    {
        q->A.pV[0] = uvA[0], q->A.pV[1] = uvA[1];
        q->B.pV[0] = uvB[0], q->B.pV[1] = uvB[1];
    }
    int resolve(int depth, int maxdepth = 6)
    {
        return ag_spanpair_resolve(depth, maxdepth, &bispan, patchA, patchB, &pair->ssxd, 1e-6, pair, &psegs, &err);
    }
    AG_SURFACE *A = nullptr, *B = nullptr, *patchA = nullptr, *patchB = nullptr;
    AG_SRF_FORMS *formsA = nullptr, *formsB = nullptr;
    AG_XSS_BISPAN bispan = {};
    AG_SPANPAIR* pair = nullptr;
    AG_PSEG* psegs = nullptr;
    int err = 0;
};

TEST_F(XssResolveTest, FiveOrMorePointsAreAlwaysSubdivided)
{
    for (int n : {5, 6}) {
        for (int k = 0; k < n; ++k)
            on_line(&pair->ssxd, k + 1, k % 2 ? 1 : -1, 0.1 * k);
        EXPECT_EQ(resolve(6, 6), 0) << n;
        EXPECT_EQ(ids(pair->ssxd).size(), size_t(n));
        EXPECT_EQ(psegs, nullptr);
        ag_ssxd_loop_free(&pair->ssxd);
    }
}

// Two points of a two-point loop, the leaving one first in the loop: each
// way of pairing them files the entering point first; points of one
// direction are never paired.
TEST_F(XssResolveTest, TwoPointsArePairedEnteringFirst)
{
    struct Row {
        const char* name;
        int useAngle;
        std::vector<double> Vout, dVin, dVout, uvAout, uvBout;
        int s_e_i_in;
        int expected;
    };
    // Off the crossing line and off any iso-line: only the chord test can
    // pair them; the entering tangent makes a cosine below 0.25 with it.
    const std::vector<double> off = {0.9, 0.1, 0}, askew = {0.9, -0.6, 0};
    const Row rows[] = {
        // 5e-6 apart with tangents 0.99999 alike: at once.
        {"coincident", 1, {0.5, 5e-6, 0}, {0, 1, 0}, {0, 1, 1e-3}, {0.9, 0.1}, {0.1, 0.9}, -1, 1},
        // Along A's line u = 0.5, which lies on B: by orientation.
        {"along the crossing", 1, {0.5, 0.6, 0}, {0, 1, 0}, {0, 1, 0}, {0.5, 0.6}, {0.6, 0.5}, -1, 1},
        // The chord test alone at the depth limit, whatever the angles.
        {"chord at the depth limit", 0, off, askew, {0, 1, 0}, {0.9, 0.1}, {0.1, 0.9}, -1, 1},
        {"chord below the limit", 1, off, askew, {0, 1, 0}, {0.9, 0.1}, {0.1, 0.9}, -1, 0},
        {"one direction", 0, {0.5, 0.6, 0}, {0, 1, 0}, {0, 1, 0}, {0.5, 0.6}, {0.6, 0.5}, 1, 0},
    };
    for (const Row& r : rows) {
        AG_SSXD* out = on_line(&pair->ssxd, 2, 1, 0);
        AG_SSXD* in = on_line(&pair->ssxd, 1, r.s_e_i_in, 0);
        for (int i = 0; i < 3; ++i) {
            out->V[i] = r.Vout[i];
            out->dV[i] = r.dVout[i];
            in->dV[i] = r.dVin[i];
        }
        set_uv(out, r.uvAout, r.uvBout);
        EXPECT_EQ(ag_spanpair_pair_direct(r.useAngle, patchA, patchB, &pair->ssxd, &psegs, &err), r.expected) << r.name;
        EXPECT_EQ(err, 0) << r.name;
        if (r.expected) {
            EXPECT_EQ(seg_ids(psegs), (SegIds{{1, 2}})) << r.name;
            EXPECT_EQ(pair->ssxd, nullptr) << r.name;
        } else {
            EXPECT_EQ(psegs, nullptr) << r.name;
            EXPECT_EQ(ids(pair->ssxd), (Ids{2, 1})) << r.name;
        }
        ag_pseg_loop_free(&psegs);
        ag_ssxd_loop_free(&pair->ssxd);
    }
}

// Two crossings through the pair, listed E0 E1 L1 L0: each entering point
// is filed with the leaving point ahead of it along its own tangent, and
// the points are completed in the pair. Tangents of the second crossing
// lean, so that one candidate of each row leads the other clearly.
TEST_F(XssResolveTest, FourPointsAreMatchedByTheirChords)
{
    AG_SSXD* e0 = on_line(&pair->ssxd, 1, -1, 0);
    AG_SSXD* e1 = on_line(&pair->ssxd, 3, -1, 0);
    AG_SSXD* l1 = on_line(&pair->ssxd, 4, 1, 1);
    AG_SSXD* l0 = on_line(&pair->ssxd, 2, 1, 1);
    e0->V[0] = l0->V[0] = 0.2;
    e1->V[0] = l1->V[0] = 0.8;
    for (AG_SSXD* q : {e1, l1}) {
        q->dV[0] = 0.3;
        q->spAspB = nullptr;  // borrowed points, completed when filed
    }
    EXPECT_EQ(resolve(3), 1);
    EXPECT_EQ(err, 0);
    SegIds segs = seg_ids(psegs);
    std::sort(segs.begin(), segs.end());
    EXPECT_EQ(segs, (SegIds{{1, 2}, {3, 4}}));
    for (AG_SSXD* q : {e0, e1, l0, l1})
        EXPECT_EQ(q->spAspB, pair);
}

// Two candidates of a row whose cosines lie within the margin of each other
// are both dropped: nothing is filed and the loop stays as it was.
TEST_F(XssResolveTest, ACloseRunnerUpDropsBothCandidates)
{
    const double xs[4] = {0.45, 0.55, 0.45, 0.55};
    const int sei[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
        on_line(&pair->ssxd, k + 1, sei[k], k < 2 ? 0 : 1)->V[0] = xs[k];
    EXPECT_EQ(ag_spanpair_match_points(2, 0, &bispan, pair, patchA, patchB, &pair->ssxd, &psegs, &err), 0);
    EXPECT_EQ(psegs, nullptr);
    EXPECT_EQ(ids(pair->ssxd), (Ids{1, 2, 3, 4}));
    EXPECT_TRUE(xss_test::ring_consistent(pair->ssxd));
}

// One point in the pair: its partner is borrowed from the undistributed
// loop at an inactive point of the partner's vertex inside both patches;
// when the pair cannot be made the partner goes back (to the loop's end).
TEST_F(XssResolveTest, AOnePointPairBorrowsItsPartnerAndGivesItBack)
{
    auto ipt = [&](int V_id, double y) {
        double V[3] = {0.5, y, 0}, uvA[2] = {0.5, y}, uvB[2] = {y, 0.5};
        return ag_ipt_new(V, V, &bispan, V_id, uvA, uvB, -1, -1, -1, -1, 3, pair);
    };
    struct Row {
        const char* name;
        int ipt_vid;
        bool off_line;  // the partner off the crossing: no pairing test passes
        int expected;
        Ids undistributed;
    };
    const Row rows[] = {
        {"partner at the inactive point", 7, false, 1, {8}},
        {"no inactive point of its vertex", 9, false, 0, {7, 8}},
        {"pairing fails", 7, true, 0, {8, 7}},
    };
    for (const Row& r : rows) {
        AG_SSXD* p = on_line(&pair->ssxd, 1, -1, 0);
        AG_SSXD* q = on_line(&bispan.undistributed, 7, 1, 0.6);
        on_line(&bispan.undistributed, 8, -1, 0.3);
        if (r.off_line) {
            q->V[0] = 0.9, q->V[1] = 0.1;
            set_uv(q, {0.9, 0.1}, {0.1, 0.9});
        }
        ipt(r.ipt_vid, 0.6);
        EXPECT_EQ(resolve(1), r.expected) << r.name;
        EXPECT_EQ(err, 0) << r.name;
        EXPECT_EQ(ids(bispan.undistributed), r.undistributed) << r.name;
        if (r.expected) {
            EXPECT_EQ(seg_ids(psegs), (SegIds{{1, 7}})) << r.name;
            EXPECT_EQ(q->spAspB, pair) << r.name;
        } else {
            EXPECT_EQ(ids(pair->ssxd), (Ids{1})) << r.name;
            EXPECT_EQ(q->spAspB, nullptr) << r.name;
            EXPECT_TRUE(xss_test::ring_consistent(bispan.undistributed)) << r.name;
        }
        (void)p;
        ag_pseg_loop_free(&psegs);
        ag_ssxd_loop_free(&pair->ssxd);
        ag_ssxd_loop_free(&bispan.undistributed);
        ag_ipt_loop_free(&pair->ipt);
    }
}

// Four boundary points of two crossings that run through a touching point
// inside the pair: its four branch points (tangential, one vertex) are
// borrowed and each regular point is matched with a branch point along its
// own direction; with a branch point missing, the borrowed ones go back.
TEST_F(XssResolveTest, FourPointsThroughATouchingPointBorrowItsBranches)
{
    for (int branches : {4, 3}) {
        at(&pair->ssxd, 1, -1, {0.5, 0, 0}, {0, 1, 0}, 0);
        at(&pair->ssxd, 2, 1, {0.5, 1, 0}, {0, 1, 0}, 0);
        at(&pair->ssxd, 3, -1, {0, 0.5, 0}, {1, 0, 0}, 0);
        at(&pair->ssxd, 4, 1, {1, 0.5, 0}, {1, 0, 0}, 0);
        const std::vector<double> centre = {0.5, 0.5, 0};
        at(&bispan.undistributed, 9, 2, centre, {0, 1, 0}, 1);
        at(&bispan.undistributed, 9, -2, centre, {0, 1, 0}, 1);
        at(&bispan.undistributed, 9, 2, centre, {1, 0, 0}, 1);
        if (branches == 4)
            at(&bispan.undistributed, 9, -2, centre, {1, 0, 0}, 1);
        AG_CNORM* cn = ag_cnorm_add(&pair->cnorm);
        cn->V_id = 9;
        cn->dist = 0;
        cn->pVa[0] = cn->pVa[1] = cn->pVb[0] = cn->pVb[1] = 0.5;
        const int r = resolve(1);
        EXPECT_EQ(err, 0);
        if (branches == 4) {
            EXPECT_EQ(r, 1);
            SegIds segs = seg_ids(psegs);
            std::sort(segs.begin(), segs.end());
            EXPECT_EQ(segs, (SegIds{{1, 9}, {3, 9}, {9, 2}, {9, 4}}));
            EXPECT_EQ(bispan.undistributed, nullptr);
            for (AG_PSEG* g = psegs; g; g = g->next == psegs ? nullptr : g->next)
                for (AG_SSXD* q : {g->ssxd0, g->ssxd0->next})
                    EXPECT_EQ(q->spAspB, pair);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(psegs, nullptr);
            EXPECT_EQ(ids(bispan.undistributed), (Ids{9, 9, 9}));
            EXPECT_EQ(ids(pair->ssxd), (Ids{1, 2, 3, 4}));
        }
        ag_pseg_loop_free(&psegs);
        ag_ssxd_loop_free(&pair->ssxd);
        ag_ssxd_loop_free(&bispan.undistributed);
        ag_cnorm_loop_free(&pair->cnorm);
    }
}

// Two boundary points of a crossing through a touching point: each borrows
// its partner among the touching point's branch points and the four are
// matched; a branch point the pairing did not use stays undistributed.
TEST_F(XssResolveTest, TwoPointsThroughATouchingPointBorrowAPartnerEach)
{
    at(&pair->ssxd, 1, -1, {0.5, 0, 0}, {0, 1, 0}, 0);
    at(&pair->ssxd, 2, 1, {0.5, 1, 0}, {0, 1, 0}, 0);
    const std::vector<double> centre = {0.5, 0.5, 0};
    at(&bispan.undistributed, 9, 2, centre, {0, 1, 0}, 1);
    at(&bispan.undistributed, 9, -2, centre, {0, 1, 0}, 1);
    at(&bispan.undistributed, 8, 2, {0.9, 0.9, 0}, {1, 0, 0}, 1);
    AG_CNORM* cn = ag_cnorm_add(&pair->cnorm);
    cn->V_id = 9;
    cn->dist = 0;
    cn->pVa[0] = cn->pVa[1] = cn->pVb[0] = cn->pVb[1] = 0.5;
    EXPECT_EQ(resolve(1), 1);
    EXPECT_EQ(err, 0);
    SegIds segs = seg_ids(psegs);
    std::sort(segs.begin(), segs.end());
    EXPECT_EQ(segs, (SegIds{{1, 9}, {9, 2}}));
    EXPECT_EQ(ids(bispan.undistributed), (Ids{8}));
}

// A pair without points: patches that cannot meet need nothing; below the
// first level a common normal whose surfaces stand 0.01 apart inside both
// patches asks for subdivision, one at 1e-4 does not.
TEST_F(XssResolveTest, APairWithoutPointsIsResolvedUnlessALoopMayHide)
{
    const double q[3] = {5, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* far = ag_srf_plane_rect(q, y, z, rect);
    AG_SRF_FORMS* farForms = nullptr;
    AG_SURFACE* farPatch = patch_of(far, &farForms);
    EXPECT_EQ(ag_spanpair_resolve_none(2, &bispan, patchA, farPatch, 1e-6, pair, &psegs, &err), 1);
    ag_srf_forms_free(&farForms);
    void* f = far;
    ag_free(&f);

    struct Row {
        double dist;
        int expected;
    };
    for (const Row r : {Row{0.01, 0}, Row{1e-4, 1}, Row{-0.01, 0}}) {
        AG_CNORM* cn = ag_cnorm_add(&pair->cnorm);
        cn->V_id = 5;
        cn->dist = r.dist;
        cn->pVa[0] = 0.5, cn->pVa[1] = 0.4;
        cn->pVb[0] = 0.4, cn->pVb[1] = 0.5;
        EXPECT_EQ(resolve(2), r.expected) << r.dist;
        EXPECT_EQ(err, 0);
        ag_cnorm_loop_free(&pair->cnorm);
    }
}

// The normal cones of two patches: crossing planes stand apart; parallel
// planes, and a plane under a bowl whose normals run through the vertical,
// meet.
TEST_F(XssResolveTest, NormalConesOfPatchPairs)
{
    const double o[3] = {0, 0, 2}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* above = ag_srf_plane_rect(o, x, y, rect);
    // z = 1 + (x - 1/2)^2 + (y - 1/2)^2 as a biquadratic Bezier patch.
    const double b[3] = {0.25, -0.25, 0.25};
    std::vector<double> pts;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            pts.insert(pts.end(), {0.5 * i, 0.5 * j, 1 + b[i] + b[j]});
    int e = 0;
    AG_SURFACE* bowl = ag_srf_build(2, 1, nullptr, 2, 1, nullptr, 0, 0, pts.data(), 3, 0, &e);
    ASSERT_NE(bowl, nullptr);
    AG_SRF_FORMS *fa = nullptr, *fb = nullptr;
    patch_of(above, &fa);
    patch_of(bowl, &fb);
    EXPECT_EQ(ag_forms_pair_spread_test(formsA, formsB), 0);
    EXPECT_EQ(ag_forms_pair_spread_test(formsA, fa), 1);
    EXPECT_EQ(ag_forms_pair_spread_test(formsA, fb), 1);
    for (AG_SRF_FORMS** pf : {&fa, &fb})
        ag_srf_forms_free(pf);
    for (AG_SURFACE* s : {above, bowl}) {
        void* q = s;
        ag_free(&q);
    }
}

}  // namespace
