// Seams and poles of (u, v) points: seam partners (exact and near, where
// the near test depends on the surface points coinciding), direction codes,
// snapping onto edges and poles with the tolerance shrunk on an open surface
// whose ends nearly meet, the code combination rules, and the choice of
// seam side for curve ends, from samples inside and by reconciliation.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class UvSeamTest : public OwningKernelTest {
protected:
    AG_SURFACE* cylinder(double r)
    {
        int code = 0;
        double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
        return own(ag_srf_cylinder(o, z, r, &code));
    }
    AG_SRF_PROJ ctx_of(AG_SURFACE* s)
    {
        AG_SRF_PROJ ctx;
        EXPECT_EQ(ag_srf_proj_init(&ctx, s), 0);
        return ctx;
    }
};

}  // namespace

TEST_F(UvSeamTest, PartnersOnExactAndNearSeams)
{
    AG_SURFACE *wide = cylinder(1.0), *thin = cylinder(1e-4);
    AG_SRF_PROJ w = ctx_of(wide), t = ctx_of(thin);
    ASSERT_EQ(wide->formu, 1);
    ASSERT_EQ(wide->formv, 0);
    double L = w.umax - w.umin;
    struct Case {
        AG_SRF_PROJ* ctx;
        double u;
        int on, fu;
        double partner_u;
    } cases[] = {
        {&w, w.umin + 5e-11, 1, 1, w.umax},
        {&w, w.umax - 5e-11, 1, 2, w.umin},
        {&w, w.umin + 0.0005 * L, 0, 0, 0},                       // 3e-3 apart in space
        {&t, t.umin + 0.0005 * (t.umax - t.umin), 1, 1, t.umax},  // 3e-7 apart: within 2 tol
        {&w, 0.5 * L, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double uv[2] = {c.u, 1.0}, partner[2] = {-1, -1};
        int fu = -1, fv = -1;
        EXPECT_EQ(ag_uv_seam_partner(c.ctx, uv, partner, &fu, &fv), c.on) << c.u;
        EXPECT_EQ(fu, c.fu) << c.u;
        EXPECT_EQ(fv, 0);
        if (c.on) {
            EXPECT_EQ(partner[0], c.partner_u);
            EXPECT_EQ(partner[1], 1.0);  // the other coordinate is kept
        }
    }
    // A plane has no seams at all.
    double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    AG_SRF_PROJ p = ctx_of(own(ag_srf_plane_rect(o, a, b, rect)));
    double corner[2] = {p.umin, p.vmin};
    EXPECT_EQ(ag_uv_seam_partner(&p, corner, nullptr, nullptr, nullptr), 0);
}

TEST_F(UvSeamTest, DirectionCodesAtASeam)
{
    AG_SRF_PROJ c = ctx_of(cylinder(1.0));
    double at_min[2] = {c.umin, 1.0}, at_max[2] = {c.umax, 1.0}, inside[2] = {1.0, 1.0};
    struct Case {
        const double* uv;
        double du, dv;
        int cu;
    } cases[] = {{at_min, 0.005, 1, 3},  {at_min, 0.6, 0.8, 1}, {at_min, -0.6, 0.8, 2},
                 {at_max, -0.6, 0.8, 1}, {at_max, 0.6, 0.8, 2}, {inside, 1, 0, 0}};
    for (const Case& k : cases) {
        double duv[2] = {k.du, k.dv};
        int cu = -1, cv = -1;
        ag_uv_seam_dir(&c, k.uv, duv, &cu, &cv);
        EXPECT_EQ(cu, k.cu) << k.uv[0] << " " << k.du;
        EXPECT_EQ(cv, 0);
    }
}

TEST_F(UvSeamTest, SnappingOntoEdgesAndPoles)
{
    // An open band of eight flat panels around the z axis whose two u ends
    // are 5e-6 apart: with tol 1e-6 the snapping tolerance shrinks to 5e-7.
    const double gap = 5e-6;
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= 8; ++i) {
            double a = i * (2 * M_PI - gap) / 8;
            pts.insert(pts.end(), {std::cos(a), std::sin(a), (double)j});
        }
    int err = 0, code = 0;
    AG_SURFACE* open = own(ag_srf_build(1, 8, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err));
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->formu | open->formv, 0);
    double d[4];
    ag_domain(open, d);
    const int around = 0;
    for (double off : {4e-7, 6e-7}) {
        double uv[2] = {0.5 * (d[0] + d[2]), 0.5 * (d[1] + d[3])};
        uv[around] = d[around] + 1e-3 * (d[around + 2] - d[around]);
        double S[3], P[3];
        ag_eval_srf_pt(around == 0 ? d[0] : uv[0], around == 0 ? uv[1] : d[1], open, S);
        // A point off the edge's point by off along the axis.
        ag_v_copy(S, P, 3);
        P[2] += off;
        double before[2] = {uv[0], uv[1]};
        int changed = ag_uv_snap_edges(1e-6, 0, P, uv, around == 0, around == 1, nullptr, open);
        EXPECT_EQ(changed, off < 5e-7 ? 1 : 0) << off;
        if (changed)
            EXPECT_EQ(uv[around], d[around]);
        else
            EXPECT_EQ(uv[around], before[around]);
    }
    // Near a sphere's pole the code names the pole edge.
    double c[3] = {0, 0, 0};
    AG_SURFACE* sphere = own(ag_srf_sphere(c, 1.0, &code));
    ag_domain(sphere, d);
    double uv[2] = {1.0, d[3] - 1e-9}, P[3];
    ag_eval_srf_pt(1.0, d[3], sphere, P);
    int pole = -1;
    EXPECT_EQ(ag_uv_snap_edges(1e-6, 0, P, uv, 1, 1, &pole, sphere), 1);
    EXPECT_EQ(pole, 2);
    EXPECT_EQ(uv[1], d[3]);
    EXPECT_EQ(uv[0], 1.0);
}

TEST_F(UvSeamTest, CombinedCodesFollowTheirRules)
{
    struct Case {
        int cu, cv, at_start, code, coord;
    } cases[] = {
        {0, 0, 1, 0, 0}, {3, 3, 1, 3, 1}, {0, 3, 1, 3, 2}, {1, 2, 1, 2, 2},  // the wrong side (2) wins at the start
        {2, 1, 0, 1, 2},                                                     // and 1 at the finish
        {1, 2, 0, 1, 1}, {2, 0, 1, 2, 1}, {0, 1, 0, 1, 2}, {3, 0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        int code = -1, coord = -1;
        ag_seam_codes_combine(c.cv, c.cu, c.at_start, &code, &coord);
        EXPECT_EQ(code, c.code) << c.cu << " " << c.cv << " " << c.at_start;
        EXPECT_EQ(coord, c.coord) << c.cu << " " << c.cv << " " << c.at_start;
    }
    int start[2] = {1, 2}, end[2] = {2, 1}, codes[2], coords[2];
    ag_seam_codes_combine2(start, end, codes, coords);
    EXPECT_EQ(codes[0], 2);
    EXPECT_EQ(coords[0], 2);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(coords[1], 2);
}

TEST_F(UvSeamTest, EndsTakeTheSeamSideTheCurveRunsInto)
{
    AG_SURFACE* cyl = cylinder(1.0);
    AG_SRF_PROJ c = ctx_of(cyl);
    double S0[3], S1[3], S2[3];
    ag_eval_srf_pt(c.umin, 0.5, cyl, S0);
    ag_eval_srf_pt(c.umax - 0.8, 1.0, cyl, S1);  // across the seam from umin
    ag_eval_srf_pt(c.umin + 0.8, 1.0, cyl, S2);
    for (int side = 0; side < 2; ++side) {
        AG_CURVE* crv = own(ag_crv_line(S0, side ? S1 : S2, 3));
        c.crv = crv;
        double uv[2] = {c.umin, 0.5};
        EXPECT_EQ(ag_uv_end_side_from_inside(&c, 1, 0.0, 1.0, uv), side ? 1 : 0);
        EXPECT_EQ(uv[0], side ? c.umax : c.umin);
        double near[2] = {c.umin, 0.5};
        EXPECT_EQ(ag_uv_end_side_near(&c, 0.0, 0.5, 1.0, 0, near), side ? 1 : 0);
        EXPECT_EQ(near[0], uv[0]);
    }
}

TEST_F(UvSeamTest, CurveAlongTheSeamTakesTheSideOfItsDirection)
{
    AG_SURFACE* cyl = cylinder(1.0);
    AG_SRF_PROJ c = ctx_of(cyl);
    for (int up = 0; up < 2; ++up) {
        double v0 = up ? 0.2 : 1.8, v1 = up ? 1.8 : 0.2;
        AG_UV_ENDS e = {};
        e.ctx = &c;
        e.uv0[0] = c.umin, e.uv0[1] = v0;
        e.uvm[0] = c.umax, e.uvm[1] = 1.0;
        e.uv1[0] = c.umin, e.uv1[1] = v1;
        e.duv0[1] = e.duv1[1] = up ? 1.0 : -1.0;
        e.t0 = 0, e.tm = 0.5, e.t1 = 1;
        e.code0 = e.codem = e.code1 = 3;
        EXPECT_EQ(ag_uv_ends_reconcile(&e), 2);
        double u = up ? c.umax : c.umin;
        EXPECT_EQ(e.uv0[0], u);
        EXPECT_EQ(e.uvm[0], u);
        EXPECT_EQ(e.uv1[0], u);
    }
    // With the start given, the other two follow its side.
    AG_UV_ENDS e = {};
    e.ctx = &c;
    e.given0 = 1;
    e.uv0[0] = c.umax, e.uv0[1] = 0.2;
    e.uvm[0] = c.umin, e.uvm[1] = 1.0;
    e.uv1[0] = c.umin, e.uv1[1] = 1.8;
    e.duv0[1] = e.duv1[1] = 1.0;
    e.code0 = e.codem = e.code1 = 3;
    EXPECT_EQ(ag_uv_ends_reconcile(&e), 2);
    EXPECT_EQ(e.uvm[0], c.umax);
    EXPECT_EQ(e.uv1[0], c.umax);
    EXPECT_EQ(e.code1, 3);
    // Both given: nothing changes.
    e.given1 = 1;
    e.uv1[0] = c.umin;
    EXPECT_EQ(ag_uv_ends_reconcile(&e), 2);
    EXPECT_EQ(e.uv1[0], c.umin);
}

TEST_F(UvSeamTest, CornerFixesCopySeamSides)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    AG_SURFACE* torus = own(ag_srf_torus(o, z, 3.0, 1.0, &code));
    AG_SRF_PROJ c = ctx_of(torus);
    ASSERT_TRUE(torus->formu && torus->formv);
    // The start in the corner flagged (1, 1): the end flagged (2, 1) moves
    // its v to the start's and its u stays unless its flag matches.
    double start[2] = {c.umin, c.vmin}, end[2] = {c.umax, c.vmax};
    ag_uv_corner_fix_end(&c, end, start, 2, 2, 1, 1);
    EXPECT_EQ(end[1], c.vmin);
    EXPECT_EQ(end[0], c.umax);
    double end2[2] = {c.umin, 1.0};
    ag_uv_corner_fix_end(&c, end2, start, 1, 0, 1, 1);
    EXPECT_EQ(end2[0], c.umax);  // to the partner's side
    // Mixed flags: the coordinate set stays on the flagged side.
    double s2[2] = {c.umax, c.vmax}, e2[2] = {c.umin, 2.0};
    ag_uv_corner_fix_start(&c, s2, e2, 2, 2, 1, 2);
    EXPECT_EQ(s2[1], c.vmax);
    EXPECT_EQ(s2[0], c.umax);
}
