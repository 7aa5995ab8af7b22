// (u, v) of points on planes, bilinear patches, quadrics and surfaces of
// revolution by their closed forms, and the search for other surfaces: the
// surface at the answer must be the point, and the special points (apex,
// poles, collapsed corners, domain ends) answer as the records say.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

using SurfaceInvert = KernelTest;

struct Case {
    const char* name;
    AG_SURFACE* srf;
    int stype;
};

std::vector<Case> special_surfaces(AG_SPLINE** profile)
{
    const double p[3] = {1, 2, 3}, q[3] = {2, 1, 7}, c[3] = {0.5, -1, 2}, axis[3] = {1, 2, 2};
    const double a[3] = {2, 0, 0.5}, b[3] = {0.3, 1.5, 0};
    const double quad[4][3] = {{0, 0, 1}, {2, 0, 1}, {3, 2, 1}, {0, 1, 1}};
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int code = 0, err = 0;
    *profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    return {{"plane", ag_srf_plane_3pt(p, a, b), AG_SRF_PLANE},
            {"bilinear", ag_srf_bilinear_4pt(quad[0], quad[1], quad[2], quad[3]), AG_SRF_PLNQUAD},
            {"cylinder", ag_srf_cylinder(p, q, 1.5, &code), AG_SRF_CYLINDER},
            {"cone", ag_srf_cone(p, q, 3.0, 1.0, &code), AG_SRF_CONE},
            {"cone with apex", ag_srf_cone(p, q, 0.0, 2.0, &code), AG_SRF_CONE},
            {"sphere", ag_srf_sphere(c, 2.0, &code), AG_SRF_SPHERE},
            {"torus", ag_srf_torus(c, axis, 3.0, 1.0, &code), AG_SRF_TORUS},
            {"revolution", ag_srf_revolve(*profile, o, z, 0, 0, &code), AG_SRF_REV}};
}

// A point past the end of the surface's straight direction (u for a
// plane, the axis of a cylinder) by the fraction f of the domain's length.
std::vector<double> beyond_end(AG_SURFACE* s, double f)
{
    double ur[2], vr[2], P[3], Q[3];
    ag_srf_domain(s, ur, vr);
    int err = 0;
    bool along_v = s->stype == AG_SRF_CYLINDER && ((AG_CYLINDER_DATA*)ag_srf_special_get(s, &err))->kind == 2;
    double um = 0.5 * (ur[0] + ur[1]), vm = 0.5 * (vr[0] + vr[1]);
    ag_srf_eval_pt(along_v ? um : ur[1], along_v ? vr[1] : vm, s, P);
    ag_srf_eval_pt(along_v ? um : ur[0], along_v ? vr[0] : vm, s, Q);
    std::vector<double> out(3);
    for (int k = 0; k < 3; ++k)
        out[k] = P[k] + f * (P[k] - Q[k]);
    return out;
}

void free_all(std::vector<Case>& cases, AG_SPLINE* profile)
{
    for (Case& k : cases)
        ag_srf_free((void**)&k.srf);
    ag_bs_free((void**)&profile);
}

TEST_F(SurfaceInvert, RandomPointsComeBackToThemselves)
{
    AG_SPLINE* profile = nullptr;
    std::vector<Case> cases = special_surfaces(&profile);
    std::mt19937 rng(119);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    for (Case& k : cases) {
        ASSERT_NE(k.srf, nullptr) << k.name;
        ASSERT_EQ(ag_srf_special(k.srf), k.stype) << k.name;
        double ur[2], vr[2];
        ag_srf_domain(k.srf, ur, vr);
        int misses = 0;
        for (int i = 0; i < 300; ++i) {
            // Domain corners and edges as well as inner points.
            double a = i < 4 ? double(i & 1) : f(rng), b = i < 4 ? double(i >> 1) : f(rng);
            double P[3], S[3], u = 0, v = 0;
            ag_srf_eval_pt(ur[0] + a * (ur[1] - ur[0]), vr[0] + b * (vr[1] - vr[0]), k.srf, P);
            double X[3] = {P[0], P[1], P[2]};
            int status = -1;
            if (!ag_srf_param_of_pt(k.srf, X, &u, &v, 1e-9, &status)) {
                ++misses;
                continue;
            }
            EXPECT_EQ(status, 0);
            EXPECT_GE(u, ur[0]);
            EXPECT_LE(u, ur[1]);
            EXPECT_GE(v, vr[0]);
            EXPECT_LE(v, vr[1]);
            ag_srf_eval_pt(u, v, k.srf, S);
            EXPECT_LT(ag_v_dist(S, P, 3), 1e-12) << k.name << " at " << a << ", " << b;
        }
        EXPECT_EQ(misses, 0) << k.name;
    }
    free_all(cases, profile);
}

TEST_F(SurfaceInvert, PointsOffTheSurfaceOrOutsideTheDomainAreRefused)
{
    AG_SPLINE* profile = nullptr;
    std::vector<Case> cases = special_surfaces(&profile);
    for (Case& k : cases) {
        double ur[2], vr[2], P[3], Su[3], Sv[3], N[3], u = 0, v = 0;
        ag_srf_domain(k.srf, ur, vr);
        double um = 0.6 * ur[0] + 0.4 * ur[1], vm = 0.3 * vr[0] + 0.7 * vr[1];
        ag_srf_eval_normal(um, vm, k.srf, P, Su, Sv, N);
        ag_v_inc_scaled(0.01, N, P, 3);
        EXPECT_EQ(ag_srf_param_of_pt(k.srf, P, &u, &v, 1e-6, nullptr), 0) << k.name;
    }
    double u, v;
    // Beyond the end of a plane's u and of a cylinder's axis.
    for (int i : {0, 2}) {
        AG_SURFACE* s = cases[i].srf;
        EXPECT_EQ(ag_srf_param_of_pt(s, beyond_end(s, 0.1).data(), &u, &v, 1e-6, nullptr), 0) << cases[i].name;
    }
    free_all(cases, profile);
}

TEST_F(SurfaceInvert, SpecialPointsAnswerAsTheirRecordsSay)
{
    AG_SPLINE* profile = nullptr;
    std::vector<Case> cases = special_surfaces(&profile);
    int err = 0;
    double u = 7, v = 7;

    // The apex of a cone whose first base has radius 0: the other parameter
    // is the start of its domain.
    AG_SURFACE* cone = cases[4].srf;
    auto* kd = (AG_CONE_DATA*)ag_srf_special_get(cone, &err);
    ASSERT_NE(kd, nullptr);
    ASSERT_EQ(kd->radius0, 0.0);
    double ur[2], vr[2];
    ag_srf_domain(cone, ur, vr);
    ASSERT_EQ(ag_cone_param_of_pt(cone, kd->centre0, &u, &v, 1e-9, &err), 1);
    bool axis_v = kd->kind == 0 || kd->kind == 2;
    EXPECT_EQ(axis_v ? u : v, axis_v ? ur[0] : vr[0]);
    // The axis point of the cone without an apex lies off its surface.
    auto* k2 = (AG_CONE_DATA*)ag_srf_special_get(cases[3].srf, &err);
    EXPECT_EQ(ag_cone_param_of_pt(cases[3].srf, k2->centre0, &u, &v, 1e-9, &err), 0);

    // A sphere's poles: the other parameter is the start of the first arc of
    // the circle round the axis.
    AG_SURFACE* sph = cases[5].srf;
    auto* sd = (AG_SPHERE_DATA*)ag_srf_special_get(sph, &err);
    for (double side : {-1.0, 1.0}) {
        double pole[3];
        ag_v_add_scaled(sd->centre, side * sd->radius, sd->axis, pole, 3);
        u = v = 7;
        ASSERT_EQ(ag_sphere_param_of_pt(sph, pole, &u, &v, 1e-9, &err), 1) << side;
        EXPECT_EQ(sd->kind == 1 ? u : v, sd->kind == 1 ? sd->arcs_u[0].t0 : sd->arcs_v[0].t0);
        double S[3];
        ag_srf_eval_pt(u, v, sph, S);
        EXPECT_LT(ag_v_dist(S, pole, 3), 1e-12);
    }

    // A point a hair past the end of a plane's u or a cylinder's axis comes
    // back as exactly the domain's end.
    for (int i : {0, 2}) {
        AG_SURFACE* s = cases[i].srf;
        ag_srf_domain(s, ur, vr);
        bool along_v = i == 2 && ((AG_CYLINDER_DATA*)ag_srf_special_get(s, &err))->kind == 2;
        ASSERT_NE(ag_srf_param_of_pt(s, beyond_end(s, 1e-12).data(), &u, &v, 1e-9, nullptr), 0) << cases[i].name;
        EXPECT_EQ(along_v ? v : u, along_v ? vr[1] : ur[1]) << cases[i].name;
    }
    free_all(cases, profile);
}

TEST_F(SurfaceInvert, BilinearPatchProjectsAndKnowsItsCollapsedCorner)
{
    // A triangle as a patch: corners C and D coincide (code 4).
    const double A[3] = {0, 0, 0}, B[3] = {2, 0, 0}, C[3] = {1, 2, 0};
    AG_SURFACE* tri = ag_srf_bilinear_4pt(A, B, C, C);
    ASSERT_EQ(tri->stype, AG_SRF_PLNQUAD);
    double ur[2], vr[2], u, v;
    ag_srf_domain(tri, ur, vr);
    double P[3] = {1, 2, 0};
    EXPECT_EQ(ag_plnquad_param_of_pt(tri, P, &u, &v, 1e-9), 4);
    EXPECT_EQ(u, ur[0]);
    EXPECT_EQ(v, vr[1]);

    // A point above the patch is left on the patch plane, refused when the
    // height exceeds the tolerance and taken when it does not.
    double Q[3] = {1, 0.5, 0.25}, S[3];
    EXPECT_EQ(ag_plnquad_param_of_pt(tri, Q, &u, &v, 1e-3), 0);
    EXPECT_NEAR(Q[2], 0.0, 1e-15);
    EXPECT_EQ(ag_plnquad_param_of_pt(tri, Q, &u, &v, 1e-3), 1);
    ag_srf_eval_pt(u, v, tri, S);
    EXPECT_LT(ag_v_dist(S, Q, 3), 1e-12);
    ag_srf_free((void**)&tri);
}

TEST_F(SurfaceInvert, GeneralSurfacesGoToTheSearch)
{
    auto z = [](int i, int j) { return 0.1 * i * j - 0.05 * i * i; };
    AG_SURFACE* s = surface_test::grid_surface(3, 2, 3, 2, z);
    double ur[2], vr[2];
    ag_srf_domain(s, ur, vr);
    double P[3], S[3], u = ur[0], v = vr[0];
    double uw = 0.35 * ur[0] + 0.65 * ur[1], vw = 0.8 * vr[0] + 0.2 * vr[1];
    ag_srf_eval_pt(uw, vw, s, P);
    ASSERT_EQ(ag_srf_param_of_pt(s, P, &u, &v, 1e-9, nullptr), 1);
    ag_srf_eval_pt(u, v, s, S);
    EXPECT_LT(ag_v_dist(S, P, 3), 1e-10);

    // The in-domain variant moves the caller's point onto the surface when
    // it lands within the tolerance, and leaves it where it was otherwise.
    double X[3] = {P[0], P[1], P[2] + 1e-8};
    u = uw + 0.01;
    v = vw - 0.01;
    ASSERT_NE(ag_srf_param_of_pt_in(s, X, &u, &v, 1e-6, nullptr), 0);
    ag_srf_eval_pt(u, v, s, S);
    EXPECT_LT(ag_v_dist(S, X, 3), 1e-12);
    double Y[3] = {P[0], P[1], P[2] + 0.5}, Y0[3] = {Y[0], Y[1], Y[2]};
    EXPECT_EQ(ag_srf_param_of_pt_in(s, Y, &u, &v, 1e-6, nullptr), 0);
    EXPECT_EQ(ag_v_dist(Y, Y0, 3), 0.0);
    ag_srf_free((void**)&s);
}

TEST_F(SurfaceInvert, ConicSpansGiveTheirParameterNearTheEndsToo)
{
    // A quarter circle over [2, 3].
    const double h = std::sqrt(0.5);
    // Filled by hand, so not prepared; the prepared copy answers the same.
    AG_SRF_ARC_SPAN arc = {
        {{1, 0, 0, 1}, {h, h, 0, h}, {0, 1, 0, 1}}, 2.0, 3.0, {0, 0, 0}, 1.0, 0, {}, {}, {}, 0, 0, 0, 0, 0, 0};
    AG_SRF_ARC_SPAN prepared = arc;
    ag_arc_span_prepare(&prepared);
    for (double s : {0.0, 1e-9, 1e-6, 0.004, 0.3, 0.5, 0.97, 1 - 1e-7, 1.0}) {
        // The point of the rational span at s.
        double b0 = (1 - s) * (1 - s), b1 = 2 * s * (1 - s) * h, b2 = s * s, W = b0 + b1 + b2;
        double X[3] = {(b0 + b1) / W, (b1 + b2) / W, 0}, t = -1, tp = -2;
        ASSERT_EQ(ag_conic_param_of_pt(&arc, X, &t, 1e-9), 1) << s;
        EXPECT_NEAR(t, 2.0 + s, 2e-15) << s;
        ASSERT_EQ(ag_conic_param_of_pt(&prepared, X, &tp, 1e-9), 1) << s;
        EXPECT_EQ(tp, t) << s;
    }
    double off[3] = {0.5, 0.5, 0};  // inside the circle
    double t;
    EXPECT_EQ(ag_conic_param_of_pt(&arc, off, &t, 1e-9), 0);
    double beyond[3] = {-0.2, 0.98, 0};  // on the circle, past the span's end
    EXPECT_EQ(ag_conic_param_of_pt(&arc, beyond, &t, 1e-9), 0);
}

// A cylinder's inversion passes over the arcs a point clearly lies off:
// round the whole circle, at and beside every arc joint, on a slanted and
// an upright cylinder, the parameter is bit for bit the one trying every
// arc in turn gives.
TEST_F(SurfaceInvert, CylinderArcsPassedOverChangeNoParameter)
{
    const double p[3] = {1, 2, 3}, q[3] = {2, 1, 7}, o[3] = {0, 0, -2}, z[3] = {0, 0, 2};
    int code = 0, err = 0;
    AG_SURFACE* cyls[2] = {ag_srf_cylinder(p, q, 1.5, &code), ag_srf_cylinder(o, z, 1.0, &code)};
    for (AG_SURFACE* s : cyls) {
        ASSERT_NE(s, nullptr);
        const AG_CYLINDER_DATA* d = static_cast<const AG_CYLINDER_DATA*>(ag_srf_special_get(s, &err));
        ASSERT_NE(d, nullptr);
        std::vector<double> w;
        for (int k = 0; k <= 720; ++k)
            w.push_back(d->arcs[0].t0 + (d->arcs[d->n_arcs - 1].t1 - d->arcs[0].t0) * k / 720.0);
        for (int i = 0; i < d->n_arcs; ++i)
            for (double e : {-1e-9, 0.0, 1e-9})
                w.push_back(d->arcs[i].t1 + e);
        bool circle_in_v = d->kind == 1;
        double ur[2], vr[2];
        ag_srf_domain(s, ur, vr);
        for (double x : w) {
            double S[3], u = 0, v = 0, t = 0;
            double a0 = circle_in_v ? 0.3 * ur[0] + 0.7 * ur[1] : x, b0 = circle_in_v ? x : 0.3 * vr[0] + 0.7 * vr[1];
            ag_srf_eval_pt(a0, b0, s, S);
            int ours = ag_cyl_param_of_pt(s, S, &u, &v, 1e-9, &err);
            double D[3], Q[3];
            ag_v_sub(S, d->centre0, D, 3);
            ag_v_sub_scaled(S, ag_v_dot(D, d->axis, 3), d->axis, Q, 3);
            int every = ag_arcs_param_of_pt(d->arcs, d->n_arcs, Q, &t, 1e-9);
            ASSERT_EQ(ours, every) << x;
            if (ours) {
                EXPECT_EQ(circle_in_v ? v : u, t) << x;
            }
        }
        void* ob = s;
        ag_srf_free(&ob);
    }
}

}  // namespace

namespace {

// Points round a closed cylinder, across its seam (at 90 degrees), and one
// off it: the (u, v) run on past the seam without a jump, and the point off
// the surface is counted and left as it was.
TEST_F(SurfaceInvert, PointsAcrossTheSeamKeepTheirParametersContinuous)
{
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, 2};
    int code = 0;
    AG_SURFACE* srf = ag_srf_cylinder(o, top, 1.0, &code);
    ASSERT_NE(srf, nullptr);
    ASSERT_GT(srf->formu, 0);
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 3);
    const int n = 13;
    for (int k = 0; k < n; ++k) {
        double a = (30.0 + 10.0 * k) * M_PI / 180.0, P[3] = {std::cos(a), std::sin(a), 0.5 + 0.05 * k};
        ag_cp_append_pt(list, P, 3);
    }
    const double off[3] = {3, 3, 3};
    ag_cp_append_pt(list, off, 3);
    int failed = -1, warned = -1;
    ASSERT_EQ(ag_srf_params_of_pts(srf, list, &failed, &warned), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(warned, 0);
    double U[2], V[2];
    ag_srf_domain(srf, U, V);
    std::vector<double> u;
    for (AG_CPOINT* cp = list->cp1; cp; cp = cp == list->cpn ? nullptr : cp->next)
        u.push_back(cp->P[0]);
    ASSERT_EQ(u.size(), size_t(n + 1));
    EXPECT_EQ(u[n], 3.0);  // off the surface: unchanged
    const double period = U[1] - U[0];
    int crossed = 0;
    for (int k = 1; k < n; ++k) {
        EXPECT_GT(u[k] - u[k - 1], 0.0) << k;
        EXPECT_LT(u[k] - u[k - 1], 0.1 * period) << k;
        crossed += std::fmod(u[k] - U[0] + 4 * period, period) < std::fmod(u[k - 1] - U[0] + 4 * period, period);
    }
    EXPECT_EQ(crossed, 1);  // the run does cross the seam
    // Wrapped back into the domain, every answer is its point again.
    AG_CPOINT* cp = list->cp1;
    for (int k = 0; k < n; ++k, cp = cp->next) {
        double w = U[0] + std::fmod(cp->P[0] - U[0] + 4 * period, period), S[3];
        ag_srf_eval_pt(w, cp->P[1], srf, S);
        double a = (30.0 + 10.0 * k) * M_PI / 180.0, P[3] = {std::cos(a), std::sin(a), 0.5 + 0.05 * k};
        EXPECT_LT(std::sqrt(ag_v_dist2(S, P, 3)), 1e-9) << k;
        EXPECT_EQ(cp->P[2], 0.0);
    }
    EXPECT_EQ(ag_srf_params_of_pts(nullptr, list, &failed, &warned), -1);
    void* p = list;
    ag_free(&p);
    p = srf;
    ag_srf_free(&p);
}

// A revolution record handed in for another surface is made again for
// this one; with each of that making's requests refused in turn the answer
// is status 1, never "not on the surface".
TEST_F(SurfaceInvert, ARevolutionRecordThatCannotBeRemadeSaysSo)
{
    AG_SPLINE* profile = nullptr;
    std::vector<Case> cases = special_surfaces(&profile);
    AG_SURFACE* rev = cases.back().srf;
    ASSERT_EQ(cases.back().stype, AG_SRF_REV);
    AG_SURFACE* other = surface_test::copy_of(rev);
    double uv[2], P[3];
    surface_test::domain_point(rev, 0.3, 0.6, uv);
    ASSERT_GE(ag_srf_eval_pt(uv[0], uv[1], rev, P), 0);
    auto run = [&](long refuse, double* u, double* v, int* status) {
        AG_SRF_REV_DATA d;
        EXPECT_EQ(ag_srf_rev_data_make(other, &d), 1);
        ag_set_mem_fns(surface_test::refusing_alloc, kernel_test::counting_free);
        surface_test::refuse_at() = refuse;
        *status = -1;
        int r = ag_srf_rev_param_of_pt(rev, P, u, v, 1e-9, &d, status);
        surface_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        ag_srf_rev_data_release(&d);
        return r;
    };
    double u = 0, v = 0;
    int status = 0;
    EXPECT_EQ(run(-1, &u, &v, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(u, uv[0], 1e-9);
    EXPECT_NEAR(v, uv[1], 1e-9);
    for (long n = 0; n < 2; ++n) {  // the remade record's two views
        EXPECT_EQ(run(n, &u, &v, &status), 0) << "refusal " << n;
        EXPECT_EQ(status, 1) << "refusal " << n;
    }
    ag_srf_free((void**)&other);
    free_all(cases, profile);
}

}  // namespace
