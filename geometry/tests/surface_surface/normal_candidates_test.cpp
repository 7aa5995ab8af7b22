// Common-normal candidates of special surface pairs and the critical point
// records made from them: every candidate of a pair in general position
// lies on both surfaces on a line normal to both, the closest pair is among
// them, degenerate pairs give none, and the records are made once.
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

using V3 = std::vector<double>;

class NormalCandidatesTest : public OwningKernelTest {
protected:
    AG_SURFACE* sphere(const V3& c, double r)
    {
        int code = 0;
        return own(ag_srf_sphere(c.data(), r, &code));
    }
    AG_SURFACE* cylinder(const V3& p, const V3& q, double r)
    {
        int code = 0;
        return own(ag_srf_cylinder(p.data(), q.data(), r, &code));
    }
    AG_SURFACE* cone(const V3& p, const V3& q, double rp, double rq)
    {
        int code = 0;
        return own(ag_srf_cone(p.data(), q.data(), rp, rq, &code));
    }
    AG_SURFACE* torus(const V3& c, const V3& axis, double R, double r)
    {
        int code = 0;
        return own(ag_srf_torus(c.data(), axis.data(), R, r, &code));
    }
    AG_SURFACE* plane(const V3& p, const V3& a, const V3& b)
    {
        double rect[4] = {-20, -20, 20, 20};
        return own(ag_srf_plane_rect(p.data(), a.data(), b.data(), rect));
    }
    // The candidate pairs of (A, B).
    std::vector<std::pair<V3, V3>> candidates(AG_SURFACE* A, AG_SURFACE* B, int* err_out = nullptr)
    {
        AG_CP_LIST* LA = ag_cpl_new(nullptr, nullptr, 0, 3);
        AG_CP_LIST* LB = ag_cpl_new(nullptr, nullptr, 0, 3);
        int err = 0;
        ag_ssx_normal_candidates(A, B, LA, LB, &err);
        if (err_out)
            *err_out = err;
        else
            EXPECT_EQ(err, 0);
        EXPECT_EQ(LA->n, LB->n);
        std::vector<std::pair<V3, V3>> out;
        for (AG_CPOINT *a = LA->cp1, *b = LB->cp1; a && b; a = a->next, b = b->next)
            out.push_back({V3(a->P, a->P + 3), V3(b->P, b->P + 3)});
        for (AG_CP_LIST* l : {LA, LB}) {
            void* p = l;
            ag_free(&p);
        }
        return out;
    }
    // The unit normal of the (unbounded) special surface at P: the gradient
    // of its signed distance.
    static V3 normal_at(AG_SURFACE* s, const V3& P)
    {
        V3 g(3);
        int bad = 0;
        for (int i = 0; i < 3; ++i) {
            V3 a = P, b = P;
            a[i] += 1e-6;
            b[i] -= 1e-6;
            g[i] =
                (ag_srf_special_signed_dist(a.data(), s, &bad) - ag_srf_special_signed_dist(b.data(), s, &bad)) / 2e-6;
        }
        double l = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        for (double& x : g)
            x /= l;
        return g;
    }
    // 1 when P lies on A, Q on B and P - Q runs along both normals.
    static bool common_normal(AG_SURFACE* A, const V3& P, AG_SURFACE* B, const V3& Q, double tol)
    {
        int bad = 0;
        if (std::fabs(ag_srf_special_signed_dist(P.data(), A, &bad)) > tol ||
            std::fabs(ag_srf_special_signed_dist(Q.data(), B, &bad)) > tol || bad)
            return false;
        V3 d = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
        double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (l < 1e-9)
            return true;  // a touching point
        for (const V3& n : {normal_at(A, P), normal_at(B, Q)}) {
            double c[3];
            ag_v_cross(d.data(), n.data(), c);
            if (ag_v_len(c, 3) / l > 1e-6)
                return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(NormalCandidatesTest, EveryCandidateInGeneralPositionIsACommonNormal)
{
    V3 z = {0, 0, 1};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> a, b;
        size_t at_least;
    } cases[] = {
        {"sphere/sphere",
         [&] {
             return sphere({0, 0, 0}, 1);
         },
         [&] {
             return sphere({3, 1, 0.5}, 0.7);
         },
         4},
        {"sphere/cylinder",
         [&] {
             return sphere({2, 0.5, 1}, 0.5);
         },
         [&] {
             return cylinder({0, 0, -3}, {0, 0.3, 3}, 1);
         },
         4},
        {"sphere/plane",
         [&] {
             return sphere({0, 0, 2}, 1);
         },
         [&] {
             return plane({0, 0, 0}, {1, 0, 0.2}, {0, 1, 0});
         },
         2},
        {"torus/sphere",
         [&] {
             return torus({0, 0, 0}, z, 3, 1);
         },
         [&] {
             return sphere({4, 1, 2}, 0.5);
         },
         8},
        {"torus/plane",
         [&] {
             return torus({0, 0, 0}, z, 3, 1);
         },
         [&] {
             return plane({0, 0, -3}, {1, 0, 0.3}, {0, 1, 0});
         },
         4},
        {"cylinder/cylinder",
         [&] {
             return cylinder({0, 0, -3}, {0, 0, 3}, 1);
         },
         [&] {
             return cylinder({-3, 0.5, 3}, {3, 1.5, 2}, 0.5);
         },
         4},
        {"torus/cylinder",
         [&] {
             return torus({0, 0, 0}, z, 3, 1);
         },
         [&] {
             return cylinder({-6, 1, 0.5}, {6, 1.5, 2}, 0.5);
         },
         4},
        {"torus/torus",
         [&] {
             return torus({0, 0, 0}, z, 3, 1);
         },
         [&] {
             return torus({5, 1, 0.5}, {0.3, 1, 0.2}, 2, 0.5);
         },
         4},
        {"sphere/cone",
         [&] {
             return sphere({3, 0, 1.5}, 0.5);
         },
         [&] {
             return cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
         },
         2},
        {"torus/cone",
         [&] {
             return torus({0.5, 0, 6}, {0.2, 0, 1}, 3, 0.5);
         },
         [&] {
             return cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
         },
         2},
        {"cylinder/cone",
         [&] {
             return cylinder({-5, 2, -2}, {5, 3, 4}, 0.5);
         },
         [&] {
             return cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
         },
         2},
        {"cone/cone",
         [&] {
             return cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
         },
         [&] {
             return cone({4, 1, 1}, {1, 1.5, 3}, 0.3, 1.2);
         },
         2},
    };
    for (Case& c : cases) {
        AG_SURFACE *A = c.a(), *B = c.b();
        for (int order = 0; order < 2; ++order) {
            AG_SURFACE *S1 = order ? B : A, *S2 = order ? A : B;
            auto pairs = candidates(S1, S2);
            size_t good = 0;
            for (auto& p : pairs)
                good += common_normal(S1, p.first, S2, p.second, 1e-7);
            EXPECT_GE(good, c.at_least) << c.name << " order " << order << " of " << pairs.size();
            if (std::string(c.name).find("cone") == std::string::npos) {
                EXPECT_EQ(good, pairs.size()) << c.name << " order " << order;
            }
        }
    }
}

TEST_F(NormalCandidatesTest, ClosestPointsAreAmongTheCandidates)
{
    // Two spheres apart: their closest points; a tilted plane under a
    // torus: the torus's lowest point relative to the plane.
    AG_SURFACE* a = sphere({0, 0, 0}, 1);
    AG_SURFACE* b = sphere({4, 0, 0}, 2);
    bool found = false;
    for (auto& p : candidates(a, b))
        found |= std::hypot(p.first[0] - 1, std::hypot(p.first[1], p.first[2])) < 1e-12 &&
                 std::hypot(p.second[0] - 2, std::hypot(p.second[1], p.second[2])) < 1e-12;
    EXPECT_TRUE(found);
    AG_SURFACE* t = torus({0, 0, 0}, {0, 0, 1}, 3, 1);
    AG_SURFACE* pl = plane({0, 0, -5}, {1, 0, -0.3}, {0, 1, 0});
    // The plane's unit normal n (either sense): the torus point farthest
    // along -n is the core point (-3, 0, 0) (or (3, 0, 0)) minus n.
    double n[3] = {0.3, 0, 1}, m = std::sqrt(1.09);
    for (double& x : n)
        x /= m;
    int lowest = 0;
    for (auto& p : candidates(t, pl)) {
        for (double sx : {-3.0, 3.0})
            for (double sn : {-1.0, 1.0}) {
                V3 want = {sx + sn * n[0], sn * n[1], sn * n[2]};
                lowest += std::sqrt(ag_v_dist2(p.first.data(), want.data(), 3)) < 1e-12;
            }
    }
    EXPECT_EQ(lowest, 4);  // both core points, both offsets
}

TEST_F(NormalCandidatesTest, ClosestPairOfACylinderBesideAConeIsACandidate)
{
    // The cylinder's axis point nearest the cone (a 1D search on the cone's
    // signed distance) and its foot on the cone: a candidate pair holds
    // that foot, at the cylinder's radius from the axis point.
    AG_SURFACE* cyl = cylinder({4, -3, 1}, {4, 3, 2.5}, 0.3);
    AG_SURFACE* cn = cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
    V3 B = {4, -3, 1}, A = {0, 6, 1.5};
    double l = std::sqrt(36 + 2.25);
    for (double& x : A)
        x /= l;
    auto at = [&](double t) { return V3{B[0] + t * A[0], B[1] + t * A[1], B[2] + t * A[2]}; };
    int bad = 0;
    auto f = [&](double t) { return ag_srf_special_signed_dist(at(t).data(), cn, &bad); };
    double lo = 0, hi = l;
    for (int i = 0; i < 200; ++i) {  // golden-section search
        double a = hi - 0.618033988749895 * (hi - lo), b = lo + 0.618033988749895 * (hi - lo);
        if (std::fabs(f(a)) < std::fabs(f(b)))
            hi = b;
        else
            lo = a;
    }
    V3 X = at(0.5 * (lo + hi)), n = normal_at(cn, X);
    double d = f(0.5 * (lo + hi));
    V3 foot = {X[0] - d * n[0], X[1] - d * n[1], X[2] - d * n[2]};
    bool found = false;
    for (auto& p : candidates(cyl, cn))
        found |= std::sqrt(ag_v_dist2(p.second.data(), foot.data(), 3)) < 1e-5 &&
                 std::fabs(std::sqrt(ag_v_dist2(p.first.data(), X.data(), 3)) - 0.3) < 1e-5 &&
                 common_normal(cyl, p.first, cn, p.second, 1e-7);
    EXPECT_TRUE(found);
}

TEST_F(NormalCandidatesTest, DegeneratePairsGiveNoCandidates)
{
    V3 z = {0, 0, 1};
    EXPECT_TRUE(candidates(sphere({0, 0, 0}, 1), sphere({0, 0, 0}, 2)).empty());
    EXPECT_TRUE(candidates(sphere({0, 0, 1}, 2), cylinder({0, 0, -3}, {0, 0, 3}, 1)).empty());
    EXPECT_TRUE(candidates(cylinder({0, 0, -3}, {0, 0, 3}, 1), cylinder({3, 0, -3}, {3, 0, 3}, 1)).empty());
    EXPECT_TRUE(candidates(cylinder({0, 0, -3}, {0, 0, 3}, 1), cone({3, 0, 0}, {3, 0, 2}, 0.5, 1)).empty());
    EXPECT_TRUE(candidates(torus({0, 0, 0}, z, 3, 1), plane({0, 0, -2}, {1, 0, 0}, {0, 1, 0})).empty());
    // Pairs without a generator.
    EXPECT_TRUE(candidates(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), cylinder({0, 0, 1}, {0, 1, 2}, 1)).empty());
}

TEST_F(NormalCandidatesTest, TouchingCoreCirclesTakeTheDirectionAcrossTheirTangents)
{
    // Core circles of radius 3 about z (centre 0) and about x (centre
    // (0, 6, 0)) touch at (0, 3, 0), with tangents x and z: the normal
    // line runs along y there.
    AG_SURFACE* t1 = torus({0, 0, 0}, {0, 0, 1}, 3, 0.5);
    AG_SURFACE* t2 = torus({0, 6, 0}, {1, 0, 0}, 3, 0.5);
    int across = 0;
    for (auto& p : candidates(t1, t2))
        across += std::hypot(p.first[0], p.first[2]) < 1e-9 && std::fabs(std::fabs(p.first[1] - 3) - 0.5) < 1e-9 &&
                  std::hypot(p.second[0], p.second[2]) < 1e-9 && std::fabs(std::fabs(p.second[1] - 3) - 0.5) < 1e-9;
    EXPECT_EQ(across, 4);
}

TEST_F(NormalCandidatesTest, AxisPointSolversRefuseAVanishingLeadingCoefficient)
{
    double pts[6], B[3] = {0.3, -0.2, 0.5};
    // cot^2 a |Dxy|^2 = Dz^2: the cylinder axis along a generator direction.
    double s = std::sqrt(0.5), D[3] = {s, 0, s};
    EXPECT_EQ(ag_cone_cyl_axis_pts(1.0, pts, D, B), 0);
    double D2[3] = {1, 0, 0};
    EXPECT_EQ(ag_cone_cone_axis_pts(1.0, 1.0, 1.0, pts, D2, B), 0);
    // A regular case: the points satisfy the equation.
    double D3[3] = {0.6, 0.0, 0.8};
    int n = ag_cone_cyl_axis_pts(2.0, pts, D3, B);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        const double* P = pts + 3 * i;
        double dot = D3[0] * P[0] + D3[1] * P[1], pxy2 = P[0] * P[0] + P[1] * P[1];
        EXPECT_NEAR(4.0 * dot * dot, D3[2] * D3[2] * pxy2, 1e-12);
        EXPECT_TRUE(std::isfinite(P[0]));
    }
}

TEST_F(NormalCandidatesTest, CriticalPointsAreMadeOnceAndCopiedPerPatchPair)
{
    AG_SSX_SPECIAL work = {sphere({0, 0, 0}, 1), sphere({3, 0, 0}, 1), 0, nullptr};
    int id = 10, err = 0;
    ag_ssx_special_cpts(&work, &id, &err);
    ASSERT_EQ(err, 0);
    ASSERT_NE(work.cpts, nullptr);
    int n = 0;
    AG_SSX_PT* pt = work.cpts;
    do {
        ++n;
        EXPECT_EQ(pt->i1, 10 + n);
        EXPECT_GE(pt->normal_offset, 0.0);
        EXPECT_NEAR(std::fabs(ag_v_dot(pt->nP, pt->nQ, 3)), 1.0, 1e-9);
        pt = pt->next;
    } while (pt != work.cpts);
    EXPECT_EQ(n, 4);
    // The closest pair: distance 1, normals facing each other.
    bool closest = false;
    pt = work.cpts;
    do {
        closest |= std::fabs(pt->normal_offset - 1.0) < 1e-9 && pt->same_side == 0;
        pt = pt->next;
    } while (pt != work.cpts);
    EXPECT_TRUE(closest);
    // Asked again (through the patch query of the first patches): nothing
    // new, copies of the records inside both.
    const AG_SNODE *pa = work.srfA->node0, *pb = work.srfB->node0;
    int inside = 0;
    pt = work.cpts;
    do {
        inside += *pa->u <= pt->uvPA[0] && pt->uvPA[0] <= *pa->unext->u && *pa->v <= pt->uvPA[1] &&
                  pt->uvPA[1] <= *pa->vnext->v && *pb->u <= pt->uvQB[0] && pt->uvQB[0] <= *pb->unext->u &&
                  *pb->v <= pt->uvQB[1] && pt->uvQB[1] <= *pb->vnext->v;
        pt = pt->next;
    } while (pt != work.cpts);
    AG_SSX_PT* copies = nullptr;
    EXPECT_EQ(ag_ssx_special_cpts_in(&work, pa, pb, &copies, &id, &err), inside);
    EXPECT_EQ(id, 14);
    ag_ssx_pt_ring_free(&copies);
    // The whole domain as one rectangle: every record, as independent copies.
    AG_SNODE ca[3], cb[3];
    double u0[2], v0[2], u1[2], v1[2];
    ag_srf_domain(work.srfA, u0, v0);
    ag_srf_domain(work.srfB, u1, v1);
    double kuA[2] = {u0[0], u0[1]}, kvA[2] = {v0[0], v0[1]}, kuB[2] = {u1[0], u1[1]}, kvB[2] = {v1[0], v1[1]};
    ca[0].u = &kuA[0], ca[0].v = &kvA[0], ca[1].u = &kuA[1], ca[2].v = &kvA[1];
    ca[0].unext = &ca[1], ca[0].vnext = &ca[2];
    cb[0].u = &kuB[0], cb[0].v = &kvB[0], cb[1].u = &kuB[1], cb[2].v = &kvB[1];
    cb[0].unext = &cb[1], cb[0].vnext = &cb[2];
    EXPECT_EQ(ag_ssx_special_cpts_in(&work, &ca[0], &cb[0], &copies, &id, &err), 4);
    ASSERT_NE(copies, nullptr);
    EXPECT_NE(copies, work.cpts);
    copies->P[0] = 99;
    EXPECT_NE(work.cpts->P[0], 99);
    ag_ssx_pt_ring_free(&copies);
    ag_ssx_pt_ring_free(&work.cpts);

    // Concentric spheres: no candidates, an empty ring.
    AG_SSX_SPECIAL same = {sphere({0, 0, 0}, 1), sphere({0, 0, 0}, 2), 0, nullptr};
    ag_ssx_special_cpts(&same, &id, &err);
    EXPECT_EQ(same.cpts, nullptr);
    EXPECT_EQ(same.computed, 1);
}

TEST_F(NormalCandidatesTest, CandidatesOffATrimmedPatchAreDropped)
{
    // A sphere patch over half its longitudes against a sphere on the side
    // it covers: the far-side candidates are not on the patch.
    int code = 0;
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    AG_SURFACE* half = own(ag_srf_sphere_patch(c, 1.0, axis, ref, 0.0, M_PI, 0, M_PI, &code));
    V3 side;
    for (V3 d : {V3{1, 0, 0}, V3{-1, 0, 0}, V3{0, 1, 0}, V3{0, -1, 0}}) {
        double u, v, far[3] = {-d[0], -d[1], -d[2]};
        int e = 0;
        if (ag_special_pt_params(half, d.data(), &u, &v, 1e-7, &e) &&
            !ag_special_pt_params(half, far, &u, &v, 1e-7, &e)) {
            side = d;
            break;
        }
    }
    ASSERT_EQ(side.size(), 3u);
    AG_SSX_SPECIAL work = {half, sphere({3 * side[0], 3 * side[1], 0}, 1), 0, nullptr};
    int id = 0, err = 0;
    ag_ssx_special_cpts(&work, &id, &err);
    EXPECT_EQ(err, 0);
    int n = 0;
    if (AG_SSX_PT* pt = work.cpts) {
        do {
            ++n;
            EXPECT_GT(pt->P[0] * side[0] + pt->P[1] * side[1], 0.0);
            pt = pt->next;
        } while (pt != work.cpts);
    }
    EXPECT_EQ(n, 2);
    ag_ssx_pt_ring_free(&work.cpts);
}
