// Seeding the span pairs from the edge points stored with the leaf pairs:
// ordinary crossings become entry and exit points of the span pairs on
// both sides of their edge, special points become inactive points of every
// span pair around them, and crossings at an inactive vertex become its
// points in the undistributed loop.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

class XssSeedTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xss_bispan_free(&bispan);
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
        KernelTest::TearDown();
    }
    // A: z = 0 over [0, 1]^2 (x = u, y = v); B: the plane x = bx with
    // y = u + dy, z = v - dz; both of 2 x 2 spans.
    void make(double bx, double dy, double dz)
    {
        A = grid([](double u, double v) { return std::vector<double>{u, v, 0}; });
        B = grid([=](double u, double v) { return std::vector<double>{bx, u + dy, v - dz}; });
        pair_up();
    }
    // The bispan of A and B with their box trees.
    void pair_up()
    {
        bispan.srfA = A;
        bispan.srfB = B;
        bispan.eps = 1e-6;
        int err = 0;
        ag_srf_box_trees(A, B, 0, 1e-6, &bispan.treeA, &bispan.treeB, &err);
        ASSERT_EQ(err, 0);
    }
    template <class F>
    static AG_SURFACE* grid(F at)
    {
        AG_SURFACE* s = xss_test::grid_2x2(at);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The leaf of `tree` whose span holds (u, v) at its low corner side.
    static AG_XSS_BOX_NODE* leaf_at(AG_XSS_BOX_NODE* tree, double u, double v)
    {
        for (AG_XSS_BOX_NODE* l = ag_box_tree_first_leaf(tree); l; l = ag_box_tree_next_leaf(l))
            if (ag_snode_uv_in_span(u, v, 0.0, l->node) && u < *l->node->unext->u && v < *l->node->vnext->v)
                return l;
        return nullptr;
    }
    // The partner entry of leaf for the other surface's span at (u, v).
    static AG_LEAF_PAIR* link_to(AG_XSS_BOX_NODE* leaf, double u, double v)
    {
        for (AG_LEAF_PAIR* lp = leaf->pairs; lp; lp = lp->next == leaf->pairs ? nullptr : lp->next)
            if (ag_snode_uv_in_span(u, v, 0.0, lp->partner->node))
                return lp;
        return nullptr;
    }
    // An edge point on edge e of A's leaf at (lu, lv) (B's with onB), at
    // parameter t of the edge, on the other surface at uvB, point P (both C
    // and S), moved off the other surface by off.
    AG_CSXD* edge_pt(double lu, double lv, int e, double t, std::vector<double> uvB, std::vector<double> P,
                     double off = 0, int t_knot = 0, bool onB = false)
    {
        AG_XSS_BOX_NODE* leaf = leaf_at(onB ? bispan.treeB : bispan.treeA, lu, lv);
        EXPECT_NE(leaf, nullptr);
        AG_LEAF_PAIR* lp = leaf ? link_to(leaf, uvB[0], uvB[1]) : nullptr;
        EXPECT_NE(lp, nullptr);
        if (!lp)
            return nullptr;
        double C[3] = {P[0], P[1], P[2] + off};
        AG_CSXD* r = ag_csxd_new(lp->edge_pts[e], t, uvB.data(), C, P.data());
        if (!lp->edge_pts[e])
            lp->edge_pts[e] = r;
        r->md_C_to_su = r->md_C_to_sv = r->md_S_to_C = 1;
        r->at_t_knot = r->at_u_knot = r->at_v_knot = t_knot;
        return r;
    }
    std::vector<AG_SPANPAIR*> pairs() const
    {
        std::vector<AG_SPANPAIR*> out;
        for (AG_SPANA* a = bispan.nodeA; a; a = a->next == bispan.nodeA ? nullptr : a->next)
            for (AG_SPANPAIR* p = a->pairs; p; p = p->next == a->pairs ? nullptr : p->next)
                out.push_back(p);
        return out;
    }
    template <class T>
    static int ring_size(const T* ring)
    {
        int n = 0;
        for (const T* p = ring; p; p = p->next == ring ? nullptr : p->next)
            ++n;
        return n;
    }
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
    AG_XSS_BISPAN bispan = {};
};

TEST_F(XssSeedTest, ACrossingOnAnInnerEdgeEntersOneSpanAndLeavesTheOther)
{
    // The line x = 0.3, z = 0 runs along -y (nB x nA); it crosses A's inner
    // edge v = 0.5 at B's (0.4, 0.3), inside B's first span.
    make(0.3, 0.1, 0.3);
    edge_pt(0.1, 0.1, 2, 0.3, {0.4, 0.3}, {0.3, 0.5, 0});
    int count = 0, err = 0;
    ag_xss_seed(&bispan, &count, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, 1);
    std::vector<std::pair<double, int>> got;  // (A span's low v, s_e_i)
    for (AG_SPANPAIR* sp : pairs())
        for (AG_SSXD* p = sp->ssxd; p; p = p->next == sp->ssxd ? nullptr : p->next) {
            EXPECT_EQ(p->V_id, 1);
            EXPECT_EQ(p->spAspB, sp);
            EXPECT_NEAR(p->dV[1], -1, 1e-12);
            EXPECT_EQ(p->A.node, sp->owner->node);
            EXPECT_NEAR(p->A.pV[0], 0.3, 1e-15);
            EXPECT_NEAR(p->A.pV[1], 0.5, 1e-15);
            got.push_back({*p->A.node->v, p->s_e_i});
        }
    // Entering the lower span through its top, leaving the upper one
    // through its bottom.
    ASSERT_EQ(got.size(), 2u);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got[0], std::make_pair(0.0, -1));
    EXPECT_EQ(got[1], std::make_pair(0.5, 1));
    EXPECT_EQ(bispan.undistributed, nullptr);
}

TEST_F(XssSeedTest, OnTheBoundaryTheCodesAreTwo)
{
    // The same line leaves A through its edge v = 0 (y = 0), at B's (0, 0.3)
    // on B's boundary edge u = 0 too: seeded from A's edge.
    make(0.3, 0.0, 0.3);
    edge_pt(0.1, 0.1, 0, 0.3, {0.0, 0.3}, {0.3, 0.0, 0});
    int count = 0, err = 0;
    ag_xss_seed(&bispan, &count, &err);
    std::vector<int> codes;
    for (AG_SPANPAIR* sp : pairs())
        for (AG_SSXD* p = sp->ssxd; p; p = p->next == sp->ssxd ? nullptr : p->next)
            codes.push_back(p->s_e_i);
    EXPECT_EQ(codes, std::vector<int>{2});
}

TEST_F(XssSeedTest, PointsOffTheSurfaceOrNotNearestAreNotSeeded)
{
    struct Case {
        double off;
        int flag;  // which nearest-point flag is cleared, -1 none
    } cases[] = {{2e-7, -1}, {-2e-7, -1}, {0, 0}, {0, 1}, {0, 2}};
    for (const Case& c : cases) {
        make(0.3, 0.1, 0.3);
        AG_CSXD* r = edge_pt(0.1, 0.1, 2, 0.3, {0.4, 0.3}, {0.3, 0.5, 0}, c.off);
        ASSERT_NE(r, nullptr);
        int* flags[3] = {&r->md_C_to_su, &r->md_C_to_sv, &r->md_S_to_C};
        if (c.flag >= 0)
            *flags[c.flag] = 0;
        int count = 0, err = 0;
        ag_xss_seed(&bispan, &count, &err);
        EXPECT_EQ(count, 0) << c.off << " " << c.flag;
        for (AG_SPANPAIR* sp : pairs())
            EXPECT_EQ(sp->ssxd, nullptr);
        ag_xss_bispan_free(&bispan);
        for (AG_SURFACE** s : {&A, &B}) {
            void* p = *s;
            ag_free(&p);
            *s = nullptr;
        }
        bispan = {};
    }
}

TEST_F(XssSeedTest, ACornerOfBothSurfacesGivesInactivePointsInSixteenSpanPairs)
{
    // (0.5, 0.5, 0) is an inner corner of A and of B.
    make(0.5, 0.0, 0.5);
    edge_pt(0.1, 0.1, 2, 0.5, {0.5, 0.5}, {0.5, 0.5, 0}, 0, 1);
    // A second point of the same class within 1e-6: no second vertex.
    edge_pt(0.1, 0.1, 2, 0.5, {0.5, 0.5}, {0.5, 0.5 + 5e-7, 0}, 0, 1);
    int count = 0, err = 0;
    ag_xss_seed(&bispan, &count, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, 1);
    int with_ipt = 0;
    for (AG_SPANPAIR* sp : pairs()) {
        if (!sp->ipt)
            continue;
        ++with_ipt;
        EXPECT_EQ(ring_size(sp->ipt), 1);
        EXPECT_EQ(sp->ipt->V_id, 1);
        EXPECT_EQ(sp->ipt->type, 1);
        EXPECT_GE(sp->ipt->cornerA, 0);
        EXPECT_GE(sp->ipt->cornerB, 0);
        EXPECT_EQ(sp->ipt->singA, 0);
        EXPECT_EQ(sp->ssxd, nullptr);
    }
    EXPECT_EQ(with_ipt, 16);
    // Both crossings meet the vertex: one entering and one leaving point
    // at it in the undistributed loop, made once.
    std::vector<int> codes;
    for (AG_SSXD* p = bispan.undistributed; p; p = p->next == bispan.undistributed ? nullptr : p->next) {
        EXPECT_EQ(p->V_id, 1);
        EXPECT_NEAR(p->V[0], 0.5, 1e-9);
        EXPECT_NEAR(p->V[1], 0.5, 1e-6);
        codes.push_back(p->s_e_i);
    }
    EXPECT_EQ(codes, (std::vector<int>{-1, 1}));
}

// Every span along the pole takes its points, however many the edge has.
TEST_F(XssSeedTest, ACrossingAtAPoleGivesPointsAlongItsBranches)
{
    for (int extra : {0, 70}) {
        SCOPED_TRACE(testing::Message() << extra << " spans added along the pole");
        // A: the unit sphere; B: a plane through one of its poles and its axis
        // in 2 x 2 spans, its inner corner at the pole.
        double c[3] = {0, 0, 0};
        int code = 0;
        A = ag_srf_sphere(c, 1.0, &code);
        ASSERT_NE(A, nullptr);
        int pole = -1;
        for (int e = 0; e < 4 && pole < 0; ++e)
            if (ag_srf_edge_singular(A, e))
                pole = e;
        ASSERT_GE(pole, 0);
        ASSERT_EQ(xss_test::add_spans_along(A, pole, extra), extra);
        double u[2], v[2];
        ag_srf_domain(A, u, v);
        std::vector<double> uvA = {pole == 1   ? u[1]
                                   : pole == 3 ? u[0]
                                               : 0.5 * (u[0] + u[1]),
                                   pole == 0   ? v[0]
                                   : pole == 2 ? v[1]
                                               : 0.5 * (v[0] + v[1])};
        std::vector<double> P(3);
        ag_srf_eval_pt(uvA[0], uvA[1], A, P.data());
        double axis[3], e1[3], e2[3];
        ag_v_ortho_frame(P.data(), axis, e1, e2);
        B = grid([&](double s, double t) {
            std::vector<double> Q(3);
            for (int k = 0; k < 3; ++k)
                Q[k] = P[k] + (s - 0.5) * e1[k] + (t - 0.5) * axis[k];
            return Q;
        });
        pair_up();
        int err = 0;
        // B's edge v = 0.5 of its first span at its knot t = 0.5 meets A's pole.
        AG_CSXD* r = edge_pt(0.1, 0.1, 2, 0.5, uvA, P, 0, 0, true);
        ASSERT_NE(r, nullptr);
        r->at_t_knot = 1;
        (pole % 2 ? r->at_u_knot : r->at_v_knot) = 1;
        int count = 0;
        ag_xss_seed(&bispan, &count, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(count, 1);
        // Inactive points in the pairs of every span along the pole with every
        // span of B around its corner, at the middle of the pole edge.
        int spans = 0;
        for (AG_SNODE* sp = ag_srf_edge_first_span(A, pole); sp; sp = ag_snode_next_span(A, sp, pole))
            ++spans;
        ASSERT_GE(spans, extra ? 64 + 2 : 2);
        int ipts = 0;
        for (AG_SPANPAIR* sp : pairs())
            for (AG_IPT* ip = sp->ipt; ip; ip = ip->next == sp->ipt ? nullptr : ip->next) {
                ++ipts;
                EXPECT_EQ(ip->edgeA, pole);
                EXPECT_EQ(ip->cornerA, -1);
                EXPECT_EQ(ip->singA, 1);
                EXPECT_GE(ip->cornerB, 0);
                EXPECT_EQ(ip->type, 2);
            }
        EXPECT_EQ(ipts, 4 * spans);
        // The crossing at that vertex: points along the two branches through the
        // pole (the great circle in B, along e1), entering and leaving.
        int entering = 0, leaving = 0;
        for (AG_SSXD* p = bispan.undistributed; p; p = p->next == bispan.undistributed ? nullptr : p->next) {
            EXPECT_EQ(p->V_id, 1);
            EXPECT_EQ(p->A.sing, 1);
            EXPECT_NEAR(std::fabs(ag_v_dot(p->dV, e1, 3)), 1, 1e-9);
            entering += p->s_e_i == -2;
            leaving += p->s_e_i == 2;
        }
        EXPECT_GT(entering, 0);
        EXPECT_GT(leaving, 0);
        ag_xss_bispan_free(&bispan);
        bispan = {};
        for (AG_SURFACE** s : {&A, &B}) {
            void* p = *s;
            ag_free(&p);
            *s = nullptr;
        }
    }
}

TEST_F(XssSeedTest, TheUserHookStopsSeeding)
{
    make(0.3, 0.1, 0.3);
    edge_pt(0.1, 0.1, 2, 0.3, {0.4, 0.3}, {0.3, 0.5, 0});
    ag_user_hook_fn previous = ag_set_user_hook([]() -> void* { return (void*)1; });
    int count = 0, err = 0;
    ag_xss_seed(&bispan, &count, &err);
    ag_set_user_hook(previous);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(count, 0);
}

}  // namespace
