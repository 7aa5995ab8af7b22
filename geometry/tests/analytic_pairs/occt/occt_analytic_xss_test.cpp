// The special-pair surface/surface intersection against OpenCASCADE's
// GeomAPI_IntSS on the same analytic surfaces, for randomised pairs of
// every solved kind pair: each point of our curves lies on the reference
// curves, each reference point on both of our (bounded) patches lies on
// ours, the straight and conic kinds agree where the reference gives
// lines and conics, and both find something or both nothing.
#include <gtest/gtest.h>
#include <GeomAPI_IntSS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/tests/analytic_pairs/occt/occt_analytic_surfaces.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using V = std::vector<double>;
using Poly = std::vector<V>;

double seg_dist(const V& p, const V& a, const V& b)
{
    double ab[3], ap[3];
    for (int i = 0; i < 3; ++i) {
        ab[i] = b[i] - a[i];
        ap[i] = p[i] - a[i];
    }
    double l = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double t = l > 0 ? std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l, 0.0, 1.0) : 0.0;
    double d = 0;
    for (int i = 0; i < 3; ++i)
        d += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
    return std::sqrt(d);
}

// Distance from p to the nearest of the reference's dense polylines.
double dist_to(const V& p, const std::vector<Poly>& lines)
{
    double best = 1e300;
    for (const Poly& l : lines)
        for (size_t i = 0; i + 1 < l.size(); ++i)
            best = std::min(best, seg_dist(p, l[i], l[i + 1]));
    return best;
}

class OcctSpecialXssTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        rng.seed(114);
    }
    void TearDown() override
    {
        ag_xss3d_header_free(&hdr);
        for (void* s : srfs)
            ag_free(&s);
        srfs.clear();
        KernelTest::TearDown();
    }
    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    V dir()
    {
        for (;;) {
            V d = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
            double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (l > 0.2 && l <= 1)
                return {d[0] / l, d[1] / l, d[2] / l};
        }
    }
    AG_SURFACE* keep(AG_SURFACE* s)
    {
        EXPECT_NE(s, nullptr);
        srfs.push_back(s);
        return s;
    }
    // A random surface of the kind about the origin, a few units across.
    AG_SURFACE* make(int kind)
    {
        int code = 0;
        V c = {uni(-0.5, 0.5), uni(-0.5, 0.5), uni(-0.5, 0.5)}, d = dir();
        V p = {c[0] - 3 * d[0], c[1] - 3 * d[1], c[2] - 3 * d[2]},
          q = {c[0] + 3 * d[0], c[1] + 3 * d[1], c[2] + 3 * d[2]};
        switch (kind) {
        case AG_SRF_PLANE: {
            double u[3], a[3], b[3], rect[4] = {0, 0, 1, 1};
            ag_v_ortho_frame(d.data(), u, a, b);
            V o = {c[0] - 4 * (a[0] + b[0]), c[1] - 4 * (a[1] + b[1]), c[2] - 4 * (a[2] + b[2])};
            V ea = {8 * a[0], 8 * a[1], 8 * a[2]}, eb = {8 * b[0], 8 * b[1], 8 * b[2]};
            return keep(ag_srf_plane_rect(o.data(), ea.data(), eb.data(), rect));
        }
        case AG_SRF_CYLINDER:
            return keep(ag_srf_cylinder(p.data(), q.data(), uni(0.5, 1.5), &code));
        case AG_SRF_CONE: {
            double r0 = uni(0.2, 0.6);
            return keep(ag_srf_cone(p.data(), q.data(), r0, r0 + uni(0.5, 1.5), &code));
        }
        default:
            return keep(ag_srf_sphere(c.data(), uni(0.8, 2), &code));
        }
    }
    // Our result as polylines (one per spline), with its kinds.
    std::vector<Poly> ours(int* straight, int* conic)
    {
        std::vector<Poly> out;
        *straight = *conic = 0;
        for (AG_CRVS* l = hdr->x_crvs ? hdr->x_crvs->crvs0 : nullptr; l; l = l->next) {
            if (!l->crv)
                continue;
            AG_SPLINE* bs = l->crv->bs0;
            for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next) {
                *straight += bs->degree == 1;
                *conic += bs->degree == 2 && bs->rat;
                double t0 = *bs->node0->t, t1 = *bs->noden->t;
                Poly poly;
                for (int i = 0; i <= 300; ++i) {
                    double P[3];
                    ag_eval_pt(t0 + (t1 - t0) * i / 300, bs, P);
                    poly.push_back({P[0], P[1], P[2]});
                }
                out.push_back(poly);
            }
        }
        return out;
    }
    // The exact distance from P to the nearest of our result splines.
    double dist_to_ours(const V& P)
    {
        double best = 1e300;
        for (AG_CRVS* l = hdr->x_crvs ? hdr->x_crvs->crvs0 : nullptr; l; l = l->next) {
            AG_SPLINE* bs = l->crv ? l->crv->bs0 : nullptr;
            for (int k = 0; bs && k < l->crv->nbs; ++k, bs = bs->next) {
                double t = 0, Q[3];
                int flag = 0;
                ag_bs_closest_param(bs, P.data(), &t, &flag);
                ag_eval_pt(t, bs, Q);
                best = std::min(best, ag_v_dist(P.data(), Q, 3));
            }
        }
        return best;
    }
    double off(const V& P)
    {
        double w = 0;
        for (AG_SURFACE* s : {hdr->srfA, hdr->srfB}) {
            int bad = 0;
            w = std::max(w, std::fabs(ag_srf_special_signed_dist(P.data(), s, &bad)));
        }
        return w;
    }
    bool on_patch(AG_SURFACE* s, const V& P, double tol = 1e-7)
    {
        double u, v, d;
        int err = 0;
        return ag_srf_special_project(s, P.data(), &u, &v, tol, &d, &err) && !err;
    }
    // Runs one pair both ways against the reference: false when the
    // reference could not answer.
    bool compare(AG_SURFACE* A, AG_SURFACE* B, int* ref_lines, int* ref_conics, int* our_lines, int* our_conics)
    {
        GeomAPI_IntSS ref(occt_special::theirs_of(A), occt_special::theirs_of(B), 1e-7);
        if (!ref.IsDone())
            return false;
        std::vector<Poly> theirs;
        *ref_lines = *ref_conics = 0;
        for (int i = 1; i <= ref.NbLines(); ++i) {
            Handle(Geom_Curve) c = ref.Line(i);
            GeomAdaptor_Curve ad(c);
            GeomAbs_CurveType t = ad.GetType();
            *ref_lines += t == GeomAbs_Line;
            *ref_conics +=
                t == GeomAbs_Circle || t == GeomAbs_Ellipse || t == GeomAbs_Hyperbola || t == GeomAbs_Parabola;
            // Unbounded lines and conics are cut to the region of our patches.
            double a = c->FirstParameter(), b = c->LastParameter();
            if (a < -1e10 || b > 1e10) {
                a = std::max(a, -8.0);
                b = std::min(b, 8.0);
            }
            Poly poly;
            for (int k = 0; k <= 1500; ++k) {
                gp_Pnt p = c->Value(a + (b - a) * k / 1500);
                poly.push_back({p.X(), p.Y(), p.Z()});
            }
            theirs.push_back(poly);
        }
        for (int swap : {0, 1}) {
            ag_xss3d_header_free(&hdr);
            hdr = ag_xss3d_header_new(swap ? B : A, swap ? A : B, nullptr, nullptr, nullptr, 1e-9);
            int err = -1;
            EXPECT_EQ(ag_x_srf_srf_special(hdr, 1e-6, &err), 1);
            EXPECT_EQ(err, 0);
            std::vector<Poly> mine = ours(our_lines, our_conics);
            double worst_ours = 0, worst_theirs = 0;
            int inside = 0;
            for (const Poly& l : mine)
                for (size_t k = 0; k < l.size(); k += 60) {
                    double best = dist_to(l[k], theirs);
                    gp_Pnt P(l[k][0], l[k][1], l[k][2]);
                    if (best > 2e-4 &&
                        std::printf("ours at (%.6f %.6f %.6f) is %.3g from the reference, %.3g from our surfaces\n",
                                    P.X(), P.Y(), P.Z(), best, off(l[k])))
                        best = on_patch(A, l[k], 1e-9) && on_patch(B, l[k], 1e-9)
                                   ? 0
                                   : best;  // the reference's walk strays
                    worst_ours = std::max(worst_ours, best);
                }
            for (const Poly& l : theirs)
                for (size_t k = 0; k < l.size(); k += 10)
                    if (on_patch(A, l[k]) && on_patch(B, l[k]) && inside++ % 40 == 0) {
                        double d = dist_to_ours(l[k]);
                        if (d > 1e-5)
                            std::printf("reference (%.6f %.6f %.6f) on both patches is %.3g from ours\n", l[k][0],
                                        l[k][1], l[k][2], d);
                        worst_theirs = std::max(worst_theirs, d);
                    }
            EXPECT_LT(worst_ours, 2e-4);  // the reference as a polyline of 1500 chords
            EXPECT_LT(worst_theirs, 1e-5);
            // Reference points on both patches need a curve of ours (ours
            // lying on the reference is checked above).
            EXPECT_TRUE(inside == 0 || !mine.empty()) << inside;
        }
        return true;
    }
    void family(int ka, int kb, const char* name, int cases);
    std::mt19937 rng;
    std::vector<void*> srfs;
    AG_XSS_3D_HEADER* hdr = nullptr;
};

// Randomised pairs of the two kinds against the reference.
void OcctSpecialXssTest::family(int ka, int kb, const char* name, int cases)
{
    int done = 0, met = 0;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(std::string(name) + " #" + std::to_string(i));
        AG_SURFACE* A = make(ka);
        AG_SURFACE* B = make(kb);
        int rl, rc, ol, oc;
        if (!compare(A, B, &rl, &rc, &ol, &oc))
            continue;
        ++done;
        met += !hdr->x_crvs || !hdr->x_crvs->crvs0 || !hdr->x_crvs->crvs0->crv ? 0 : 1;
        // Where the reference gives conics the plane families give conic
        // arcs and no straight piece.
        if (ka == AG_SRF_PLANE && kb != AG_SRF_SPHERE && rc > 0 && rl == 0) {
            EXPECT_EQ(ol, 0);
        }
    }
    std::printf("%s: %d of %d answered by the reference, %d meeting\n", name, done, cases, met);
    EXPECT_GE(done, cases - 2) << name;
}

TEST_F(OcctSpecialXssTest, PlaneCylinder) { family(AG_SRF_PLANE, AG_SRF_CYLINDER, "plane/cylinder", 8); }
TEST_F(OcctSpecialXssTest, PlaneCone) { family(AG_SRF_PLANE, AG_SRF_CONE, "plane/cone", 8); }
TEST_F(OcctSpecialXssTest, PlaneSphere) { family(AG_SRF_PLANE, AG_SRF_SPHERE, "plane/sphere", 8); }
// The reference marches these pairs, slowly: a few cases each.
TEST_F(OcctSpecialXssTest, ConeSphere) { family(AG_SRF_CONE, AG_SRF_SPHERE, "cone/sphere", 3); }
TEST_F(OcctSpecialXssTest, CylinderCone) { family(AG_SRF_CYLINDER, AG_SRF_CONE, "cylinder/cone", 3); }
TEST_F(OcctSpecialXssTest, ConeCone) { family(AG_SRF_CONE, AG_SRF_CONE, "cone/cone", 3); }

TEST_F(OcctSpecialXssTest, PlaneThroughAConeApexGivesTheReferenceLines)
{
    int code = 0;
    V p = {0, 0, 0}, q = {0, 0, 3};
    AG_SURFACE* cn = keep(ag_srf_cone(p.data(), q.data(), 0.5, 2, &code));
    double o[3] = {0, -10, -11}, a[3] = {0, 20, 0}, b[3] = {0, 0, 20}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* pln = keep(ag_srf_plane_rect(o, a, b, rect));
    int rl, rc, ol, oc;
    ASSERT_TRUE(compare(pln, cn, &rl, &rc, &ol, &oc));
    EXPECT_GE(rl, 2);  // the reference may halve each line at the apex
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ol, 2);
    EXPECT_EQ(oc, 0);
}

// A plane across a torus's axis, from the middle to above the top circle,
// against the reference's closed form: as many circles, ours on theirs to
// 1e-12 (the distance from the axis and the height of every sample), either
// way round. Just above the top circle, within our tolerance (1e-6), we
// answer the circle the plane touches the torus along and the reference
// nothing: its band of tangency lies below the top circle only.
TEST_F(OcctSpecialXssTest, LevelPlanesAcrossATorusGiveTheReferenceCircles)
{
    int code = 0;
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 0.4;
    AG_SURFACE* T = keep(ag_srf_torus(c, axis, 1.0, r, &code));
    for (double z :
         {0.0, 0.2, r - 1e-3, r - 1e-5, r - 1e-7, r - 1e-9, r - 1e-13, r, r + 1e-9, r + 1e-3, -(r - 1e-9), -r}) {
        SCOPED_TRACE(z - r);
        const double o[3] = {-4, -4, z}, a[3] = {8, 0, 0}, b[3] = {0, 8, 0}, rect[4] = {0, 0, 1, 1};
        AG_SURFACE* P = keep(ag_srf_plane_rect(o, a, b, rect));
        GeomAPI_IntSS ref(occt_special::theirs_of(P), occt_special::theirs_of(T), 1e-7);
        ASSERT_TRUE(ref.IsDone());
        std::vector<gp_Circ> theirs;
        for (int i = 1; i <= ref.NbLines(); ++i) {
            GeomAdaptor_Curve ad(ref.Line(i));
            ASSERT_EQ(ad.GetType(), GeomAbs_Circle);
            theirs.push_back(ad.Circle());
        }
        const bool touching_above = z > r && z - r < 1e-6;
        for (int swap : {0, 1}) {
            ag_xss3d_header_free(&hdr);
            hdr = ag_xss3d_header_new(swap ? T : P, swap ? P : T, nullptr, nullptr, nullptr, 1e-9);
            int err = -1;
            // A plane clear of the torus's box is not asked about (0).
            const int handled = ag_x_srf_srf_special(hdr, 1e-6, &err);
            if (touching_above || !theirs.empty()) {
                ASSERT_EQ(handled, 1);
            }
            ASSERT_EQ(err, 0);
            // Each curve of ours as the samples of its splines.
            std::vector<Poly> mine;
            for (AG_CRVS* l = hdr->x_crvs ? hdr->x_crvs->crvs0 : nullptr; l; l = l->next) {
                mine.emplace_back();
                AG_SPLINE* bs = l->crv->bs0;
                for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next)
                    for (int i = 0; i <= 100; ++i) {
                        double Q[3], t0 = *bs->node0->t, t1 = *bs->noden->t;
                        ag_eval_pt(t0 + (t1 - t0) * i / 100, bs, Q);
                        mine.back().push_back({Q[0], Q[1], Q[2]});
                    }
            }
            if (touching_above) {
                EXPECT_TRUE(theirs.empty());
                ASSERT_EQ(mine.size(), 1u);
                for (const V& Q : mine[0]) {
                    EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-12);
                    EXPECT_NEAR(Q[2], r, 1e-12);
                }
                continue;
            }
            ASSERT_EQ(mine.size(), theirs.size()) << swap;
            // Each curve of ours on its own one of their circles.
            std::vector<int> matched(theirs.size(), 0);
            for (const Poly& l : mine) {
                for (size_t k = 0; k < theirs.size(); ++k) {
                    gp_Pnt C = theirs[k].Location();
                    double worst = 0;
                    for (const V& Q : l)
                        worst = std::max({worst, std::fabs(std::hypot(Q[0] - C.X(), Q[1] - C.Y()) - theirs[k].Radius()),
                                          std::fabs(Q[2] - C.Z())});
                    matched[k] += worst < 1e-12;
                }
            }
            for (size_t k = 0; k < theirs.size(); ++k)
                EXPECT_EQ(matched[k], 1) << "reference circle of radius " << theirs[k].Radius() << " swap " << swap;
        }
    }
}

// Two cylinders of one radius whose axes cross meet in two ellipses that
// cross each other where the cylinders touch; the whole of both curves
// comes back, at right angles and oblique, through the driver as well.
TEST_F(OcctSpecialXssTest, EqualCylindersWithCrossingAxesGiveTwoEllipses)
{
    for (double deg : {90.0, 60.0, 30.0}) {
        SCOPED_TRACE(deg);
        int code = 0;
        double a = deg * M_PI / 180.0;
        V p = {0, 0, -5}, q = {0, 0, 5}, d = {std::sin(a), 0, std::cos(a)};
        V p2 = {-5 * d[0], 0, -5 * d[2]}, q2 = {5 * d[0], 0, 5 * d[2]};
        AG_SURFACE* A = keep(ag_srf_cylinder(p.data(), q.data(), 1.0, &code));
        AG_SURFACE* B = keep(ag_srf_cylinder(p2.data(), q2.data(), 1.0, &code));
        int rl, rc, ol, oc;
        ASSERT_TRUE(compare(A, B, &rl, &rc, &ol, &oc));
        EXPECT_EQ(ol, 0);
        // Through the driver: the ellipses' length, r / sin(a/2) and
        // r / cos(a/2) their major semi-axes.
        ag_xss3d_header_free(&hdr);
        hdr = ag_xss3d_header_new(A, B, nullptr, nullptr, nullptr, 1e-9);
        int err = -1;
        ag_x_srf_srf(hdr, 1e-6, 0, 0, &err);
        ASSERT_EQ(err, 0);
        double length = 0;
        std::vector<Poly> mine = ours(&ol, &oc);
        for (const Poly& l : mine)
            for (size_t k = 0; k + 1 < l.size(); ++k)
                length += std::sqrt(std::pow(l[k + 1][0] - l[k][0], 2) + std::pow(l[k + 1][1] - l[k][1], 2) +
                                    std::pow(l[k + 1][2] - l[k][2], 2));
        auto perimeter = [](double big) {
            double h = std::pow((big - 1) / (big + 1), 2);  // Ramanujan's second form, b = 1
            return M_PI * (big + 1) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
        };
        double want = perimeter(1 / std::sin(a / 2)) + perimeter(1 / std::cos(a / 2));
        EXPECT_NEAR(length, want, 1e-3 * want);
    }
}

}  // namespace
