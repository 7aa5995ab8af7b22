// Special-surface records read back from the nets our constructors make:
// kind, axis, centres and radii, the arc spans of the circles, the side the
// normal faces, and the refusals when a net is not what its type says.
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceSpecialTest : public KernelTest {};

void expect_vec(const double* got, const double* want, double tol, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " coordinate " << i;
}

// +1 or -1 times the unit vector want.
void expect_axis(const double* got, const double* want) { EXPECT_NEAR(std::fabs(ag_v_dot(got, want, 3)), 1.0, 1e-12); }

TEST_F(SurfaceSpecialTest, QuadricsAreReadBackFromTheirNets)
{
    const double p[3] = {1, 2, 3}, q[3] = {1, 2, 7}, z[3] = {0, 0, 1}, c[3] = {0.5, -1, 2};
    int code = 0, err = -1;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    auto* cd = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(cd->n_arcs, 4);
    EXPECT_NEAR(cd->radius, 1.5, 1e-12);
    EXPECT_NEAR(cd->height, 4, 1e-12);
    expect_axis(cd->axis, z);
    EXPECT_NE(cd->sense, 0);
    EXPECT_EQ(ag_srf_special(cyl), AG_SRF_CYLINDER);
    EXPECT_EQ(ag_srf_special_get(cyl, &err), cd);  // cached

    AG_SURFACE* cone = ag_srf_cone(p, q, 3.0, 1.0, &code);
    auto* kd = (AG_CONE_DATA*)ag_srf_special_get(cone, &err);
    ASSERT_NE(kd, nullptr);
    EXPECT_NEAR(kd->radius0, 1, 1e-12);  // ordered small to large
    EXPECT_NEAR(kd->radius1, 3, 1e-12);
    expect_vec(kd->centre0, q, 1e-12, "small end");
    expect_vec(kd->centre1, p, 1e-12, "large end");
    const double down[3] = {0, 0, -1};
    expect_vec(kd->axis, down, 1e-12, "axis toward the large end");

    AG_SURFACE* sph = ag_srf_sphere(c, 2.0, &code);
    auto* sd = (AG_SPHERE_DATA*)ag_srf_special_get(sph, &err);
    ASSERT_NE(sd, nullptr);
    expect_vec(sd->centre, c, 1e-12, "sphere centre");
    EXPECT_NEAR(sd->radius, 2, 1e-12);
    const double x[3] = {1, 0, 0};
    expect_axis(sd->axis, x);
    EXPECT_NEAR(ag_v_dot(sd->ref_dir, sd->axis, 3), 0, 1e-12);

    double axis[3] = {0, 3, 4};
    AG_SURFACE* tor = ag_srf_torus(c, axis, 3.0, 0.5, &code);
    auto* td = (AG_TORUS_DATA*)ag_srf_special_get(tor, &err);
    ASSERT_NE(td, nullptr);
    expect_vec(td->centre, c, 1e-12, "torus centre");
    EXPECT_NEAR(td->major_radius, 3, 1e-12);
    EXPECT_NEAR(td->minor_radius, 0.5, 1e-12);
    ag_v_unit(axis, 3);
    expect_axis(td->axis, axis);

    for (AG_SURFACE* s : {cyl, cone, sph, tor})
        ag_srf_free((void**)&s);
}

TEST_F(SurfaceSpecialTest, RevolutionRecordFindsItsCircleAndClearsItsSideFlag)
{
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    int err = 0, code = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    AG_SURFACE* s = ag_srf_revolve(profile, o, z, 0, 0, &code);
    ASSERT_NE(s, nullptr);
    AG_SRF_REV_DATA d;
    std::memset(&d, 0xab, sizeof d);  // a record that held something before
    ASSERT_EQ(ag_srf_rev_data_make(s, &d), 1);
    EXPECT_EQ(d.sense, 0);
    EXPECT_EQ(d.kind, 2);  // the v columns are the circles
    EXPECT_EQ(d.n_arcs, 4);
    EXPECT_NEAR(d.radius, 3, 1e-12);
    const double c0[3] = {0, 0, 1};
    expect_vec(d.centre, c0, 1e-12, "circle centre");
    expect_axis(d.axis, z);
    // The views run over the surface's own points and knots.
    EXPECT_EQ(d.view_v.bs.degree, s->mv);
    EXPECT_EQ(d.view_v.bs.spans, s->nv);
    EXPECT_EQ(d.view_v.bs.node0->Pw, s->node0->Pw);
    EXPECT_EQ(d.view_v.bs.node0->t, s->node0->v);
    EXPECT_EQ(d.view_u.bs.noden->t, s->noden->u);
    // A record made outside the cache leaves its node arrays to its owner.
    ag_srf_rev_data_release(&d);
    ag_srf_free((void**)&s);
    ag_bs_free((void**)&profile);
}

TEST_F(SurfaceSpecialTest, PlanesTakeTheirFrameFromAUsableCorner)
{
    // A triangle-shaped plane: P00 and P10 coincide, so the edges come from
    // the opposite corner.
    const double P[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {3, 2, 0}};
    const double uk[2] = {0, 1}, vk[2] = {0, 1};
    AG_SURFACE* tri = ag_srf_from_arrays(3, AG_SRF_PLANE, 1, 1, 1, 1, 0, 0, 0, 0, &P[0][0], nullptr, 0, 0, uk, vk);
    AG_PLANE_DATA d;
    ASSERT_EQ(ag_plane_data_make(tri, &d), 1);
    const double du[3] = {3, 0, 0}, dv[3] = {3, 2, 0}, up[3] = {0, 0, 1};
    expect_vec(d.du, du, 0, "du from P01 to P11");
    expect_vec(d.dv, dv, 0, "dv from P10 to P11");
    expect_vec(d.normal, up, 1e-15, "normal");
    EXPECT_DOUBLE_EQ(d.det, d.uv * d.uv - d.uu * d.vv);
    ag_srf_free((void**)&tri);

    const double q[4][3] = {{0, 0, 1}, {2, 0, 1}, {3, 2, 1}, {0, 1, 1}};
    AG_SURFACE* quad = ag_srf_bilinear_4pt(q[0], q[1], q[2], q[3]);
    ASSERT_EQ(quad->stype, AG_SRF_PLNQUAD);
    ASSERT_EQ(ag_plane_data_make(quad, &d), 1);
    EXPECT_EQ(ag_v_len(d.du, 3) + ag_v_len(d.dv, 3) + std::fabs(d.det), 0);
    double mid[3];
    double u[2], v[2];
    ag_srf_domain(quad, u, v);
    ag_srf_eval_pt((u[0] + u[1]) / 2, (v[0] + v[1]) / 2, quad, mid);
    expect_vec(d.origin, mid, 1e-15, "origin at the domain centre");
    ag_srf_free((void**)&quad);
}

TEST_F(SurfaceSpecialTest, NetsThatBreakTheirTypeAreRefused)
{
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 4};
    int code = 0, err = 0;

    // Five arcs in the circle: the knot split turns one quarter into two.
    AG_SURFACE* five = ag_srf_cylinder(p, q, 1.0, &code);
    double u[2], v[2];
    ag_srf_domain(five, u, v);
    ASSERT_EQ(ag_srf_insert_knot_u(u[0] + 0.1 * (u[1] - u[0]), 2, five, 1e-10), 2);
    five->stype = AG_SRF_CYLINDER;
    EXPECT_EQ(ag_srf_special_get(five, &err), nullptr);
    EXPECT_EQ(ag_srf_special(five), 0);

    // The far circle pushed out: the middle lies off the nominal radius by
    // half the push, beyond the cylinder's tolerance of 1e-7 only for the
    // larger push.
    for (double push : {1e-7, 3e-7}) {
        AG_SURFACE* s = ag_srf_cylinder(p, q, 1.0, &code);
        for (AG_SNODE* nd = s->node0->vnext; nd; nd = nd->unext)
            for (int i = 0; i < 2; ++i)
                nd->Pw[i] *= 1 + push;
        AG_CYLINDER_DATA d;
        EXPECT_EQ(ag_cylinder_data_make(s, &d), push < 2e-7 ? 1 : 0) << push;
        ag_srf_free((void**)&s);
    }

    // A cone whose radii are equal is a cylinder, not a cone.
    AG_SURFACE* flat = ag_srf_cylinder(p, q, 1.0, &code);
    flat->stype = AG_SRF_CONE;
    AG_CONE_DATA kd;
    EXPECT_EQ(ag_cone_data_make(flat, &kd), 0);

    // The record follows the geometry: moved surfaces are read afresh.
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
    auto* before = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(before, nullptr);
    const double shift[3] = {5, 0, 0};
    ag_srf_translate(cyl, shift);
    auto* after = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->centre0[0], 5, 1e-12);

    for (AG_SURFACE* s : {five, flat, cyl})
        ag_srf_free((void**)&s);
}

TEST_F(SurfaceSpecialTest, ViewsAreTheSurfacesRowsAndColumns)
{
    // A bicubic with 2 x 3 spans: the view of its bottom row is the
    // surface's edge v = v0, the view of a column its knots and points.
    AG_SURFACE* srf = surface_test::grid_surface(
        3, 2, 3, 3, [](int i, int j) { return 0.3 * i * j - 0.1 * j * j + 0.2 * i * i * (i - 2); });
    srf->node = srf->node0;
    ASSERT_EQ(ag_srf_n_nodes_dir(srf, 1), 2 + 2 * 3 - 1);
    ASSERT_EQ(ag_srf_n_nodes_dir(srf, 2), 3 + 2 * 3 - 1);
    AG_CNODE nodes[16];
    AG_SPLINE_VIEW view;
    view.nodes = nodes;
    view.capacity = 16;
    ag_srf_iso_view(1, srf, srf->node0->unext, &view);
    EXPECT_EQ(view.bs.type, AG_SPLINE_ID);
    EXPECT_EQ(view.bs.degree, 3);
    EXPECT_EQ(view.bs.spans, 2);
    EXPECT_EQ(view.bs.node0->Pw, srf->node0->Pw);  // from the row's start
    EXPECT_EQ(view.bs.node0->t, srf->node0->u);
    EXPECT_EQ(view.bs.noden->t, srf->noden->u);
    EXPECT_EQ(view.bs.node, view.bs.node0);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    for (double a : {0.0, 0.3, 0.5, 0.9, 1.0}) {
        double t = u[0] + a * (u[1] - u[0]), C[3], S[3];
        ASSERT_GE(ag_eval_pt(t, &view.bs, C), 0);
        ag_srf_eval_pt(t, v[0], srf, S);
        EXPECT_NEAR(ag_v_dist(C, S, 3), 0.0, 1e-14) << a;
    }
    // The box is the hull of the row's points.
    EXPECT_EQ(view.box_min[0], 0.0);
    EXPECT_EQ(view.box_max[0], 4.0);
    EXPECT_EQ(view.box_max[1], 0.0);
    EXPECT_EQ(view.box_max[2], 0.2 * 4 * 4 * 2);
    // A polynomial row has no arc spans.
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
    EXPECT_EQ(ag_view_conic_spans(arcs, &view), 0);
    ag_srf_free((void**)&srf);

    // The circle of a cylinder: four arcs about its axis.
    const double p[3] = {1, 2, 3}, q[3] = {1, 2, 7};
    int code = 0;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    cyl->node = cyl->node0;
    int dir = cyl->mu == 1 ? 2 : 1;  // along the circle
    AG_CNODE cn[16];
    AG_SPLINE_VIEW cv;
    cv.nodes = cn;
    cv.capacity = 16;
    ASSERT_LE(ag_srf_n_nodes_dir(cyl, dir), 16);
    ag_srf_iso_view(dir, cyl, cyl->node0, &cv);
    ASSERT_EQ(ag_view_conic_spans(arcs, &cv), 4);
    for (int k = 0; k < 4; ++k) {
        expect_vec(arcs[k].centre, p, 1e-12, "arc centre");
        EXPECT_NEAR(arcs[k].radius, 1.5, 1e-12);
    }
    EXPECT_NEAR(ag_box_max_extent(3, cv.box_min, cv.box_max), 3.0, 1e-12);
    ag_srf_free((void**)&cyl);

    const double lo[3] = {0, 1, 2}, hi[3] = {-1, 3, 2.5};
    EXPECT_EQ(ag_box_max_extent(3, lo, hi), 2.0);
    EXPECT_EQ(ag_box_max_extent(1, lo, hi), 0.0);  // never below 0
}

TEST_F(SurfaceSpecialTest, FilledRecordsAreTheCallersAndCachedOnesFreeTheirViews)
{
    const double p[3] = {1, 2, 3}, q[3] = {1, 2, 7}, o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int code = 0, err = 0;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    AG_SPECIAL_DATA holder;
    ASSERT_EQ(ag_srf_special_fill(cyl, &holder), 1);
    EXPECT_EQ(holder.stype, AG_SRF_CYLINDER);
    EXPECT_NEAR(holder.data.cylinder.radius, 1.5, 1e-12);
    EXPECT_EQ(ag_attr_get(&cyl->attr, AG_ATTR_CYLINDER_DATA), nullptr);  // nothing cached

    AG_SURFACE* patch = surface_test::grid_surface(3, 1, 3, 1);
    EXPECT_EQ(ag_srf_special_fill(patch, &holder), 0);
    EXPECT_EQ(holder.stype, 0);
    EXPECT_EQ(ag_srf_special_fill(nullptr, &holder), 0);

    // A revolution record made in the cache goes with the surface (and with
    // a change of its geometry), node arrays and all: the fixture counts.
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    AG_SURFACE* rev = ag_srf_revolve(profile, o, z, 0, 0, &code);
    ASSERT_EQ(ag_srf_special(rev), AG_SRF_REV);
    ASSERT_NE(ag_attr_get(&rev->attr, AG_ATTR_SRF_REV_DATA), nullptr);
    ag_srf_reparam_u(rev, 0.0, 2.0);  // clears the cache
    EXPECT_EQ(ag_attr_get(&rev->attr, AG_ATTR_SRF_REV_DATA), nullptr);
    ASSERT_EQ(ag_srf_special(rev), AG_SRF_REV);
    ASSERT_EQ(ag_srf_special_fill(rev, &holder), 1);
    ag_srf_rev_data_release(&holder.data.rev);
    for (AG_SURFACE* s : {cyl, patch, rev})
        ag_srf_free((void**)&s);
    ag_bs_free((void**)&profile);
}

// The plane frame of a plane surface at its first corner.
struct PlaneFrame {
    double uv[2] = {0, 0}, P[3], Su[3], Sv[3], N[3];
    AG_SNODE nodes[3];
    AG_SSX_REC rec;
    explicit PlaneFrame(AG_SURFACE* s)
    {
        ag_ssx_rec_set(s, uv, P, Su, Sv, N, ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], nullptr, nullptr, nullptr),
                       nullptr, &rec);
        ag_ssx_rec_plane(&rec);
    }
};

TEST_F(SurfaceSpecialTest, PointsAndSplinesOnAPlaneGoToItsParameters)
{
    const double p[3] = {1, 1, 2}, q[3] = {4, 1, 6}, r[3] = {1, 3, 2};
    AG_SURFACE* plane = ag_srf_plane_3pt(p, q, r);
    ASSERT_NE(plane, nullptr);
    PlaneFrame f(plane);
    double u[2], v[2];
    ag_srf_domain(plane, u, v);
    const double want[2] = {u[0] + 0.3 * (u[1] - u[0]), v[0] + 0.8 * (v[1] - v[0])};
    double X[3];
    ag_srf_eval_pt(want[0], want[1], plane, X);
    f.rec.P = X;
    int err = 0;
    ag_plane_pt_uv(&f.rec, &err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(f.uv[0], want[0], 1e-14);
    EXPECT_NEAR(f.uv[1], want[1], 1e-14);

    // Splines on the plane: polynomial, rational (x, w) and homogeneous.
    for (int rat : {0, 1, -1}) {
        const double t3[4][3] = {{1.5, 1.2, 2.666666666666667},
                                 {2, 2.5, 3.333333333333333},
                                 {3, 1.5, 4.666666666666667},
                                 {3.5, 2.8, 5.333333333333333}};
        double cps[4][4];
        const double w[4] = {1, 2, 0.5, 1.5};
        for (int i = 0; i < 4; ++i) {
            double wi = rat ? w[i] : 1.0;
            for (int k = 0; k < 3; ++k)
                cps[i][k] = rat == -1 ? t3[i][k] * wi : t3[i][k];
            cps[i][3] = wi;
        }
        // The points as given lie on the plane z = 2 + 4 (x - 1) / 3.
        int e = 0;
        std::vector<double> flat;
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < (rat ? 4 : 3); ++k)
                flat.push_back(cps[i][k]);
        AG_SPLINE* bs = ag_bs_build(3, 1, nullptr, 0, flat.data(), 3, rat ? 1 : 0, &e);
        ASSERT_NE(bs, nullptr);
        if (rat == -1)
            bs->rat = -1;  // the same numbers, now read as homogeneous
        double* keepP = f.rec.P;
        AG_SPLINE* uvs = ag_plane_bs_uv(bs, &f.rec, &err);
        ASSERT_NE(uvs, nullptr) << rat;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(f.rec.P, keepP);
        EXPECT_EQ(uvs->dim, 2);
        for (double t : {0.0, 0.25, 0.6, 1.0}) {
            double C[3], UV[2], S[3];
            ag_eval_pt(t, bs, C);
            ag_eval_pt(t, uvs, UV);
            ag_srf_eval_pt(UV[0], UV[1], plane, S);
            EXPECT_NEAR(ag_v_dist(C, S, 3), 0.0, 1e-12) << rat << " " << t;
        }
        ag_bs_free((void**)&uvs);
        ag_bs_free((void**)&bs);
    }

    // Parallel edges: error 6095, uv unchanged.
    const double a[3] = {1, 0, 0};
    double Sa[3] = {1, 0, 0}, Sb[3] = {2, 0, 0};
    f.rec.Su = Sa;
    f.rec.Sv = Sb;
    f.rec.P = const_cast<double*>(a);
    f.uv[0] = 7;
    ag_plane_pt_uv(&f.rec, &err);
    EXPECT_EQ(err, 6095);
    EXPECT_EQ(f.uv[0], 7.0);
    // A spline that cannot be mapped gives null and keeps nothing (the
    // fixture counts the blocks).
    AG_SPLINE* line = ag_bs_line(p, q, 3);
    err = 0;
    EXPECT_EQ(ag_plane_bs_uv(line, &f.rec, &err), nullptr);
    EXPECT_EQ(err, 6095);
    ag_bs_free((void**)&line);
    ag_srf_free((void**)&plane);
}

}  // namespace
