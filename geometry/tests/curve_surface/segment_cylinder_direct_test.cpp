// A clear segment through a cylinder is answered by a short road into the
// empty header: its crossings made straight from the cylinder's foot
// points, and their sides from the distances the clear-case test knows.
// That answer must be the one the general steps give, bit for bit: the
// point maker over the crossings, the side coding, the thinning and the
// marks at the curve's ends, run here one after the other. Segments run
// through the inside, near the surface, at its ends and along its axis, on
// upright and tilted cylinders of either sense, with tight and loose
// tolerances.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "geometry/ag_surface.h"
#include "geometry/tests/curve_surface/curve_surface_helpers.h"

using namespace xcs_test;

namespace {

class SegmentCylinderDirect : public CurveSurfaceTest {
protected:
    // The general steps over the clear case's crossings: 1 with the
    // header, 0 when the segment is not a clear case answered straight.
    int general_steps(AG_CURVE* seg, AG_SURFACE* cyl, double eps, AG_XCS_HEADER** out)
    {
        AG_XCS_HEADER* h = ag_xcs_header_new(seg, cyl, eps, nullptr);
        double roots[8], stat[8], crossings[8];
        int nr = 0, ns = 0, on[8], nc = 0, err = 0;
        AG_XCS_SIDE_DISTS dists;
        AG_SPLINE* bs = seg->bs0;
        if (!ag_xcs_segment_cyl_clear(bs, h, roots, &nr, on, stat, &ns, &dists)) {
            ag_xcs_header_free(&h);
            return 0;
        }
        for (int i = 0; i < nr; ++i)
            if (on[i])
                crossings[nc++] = roots[i];
        if (nc == 2 && std::fabs(crossings[1] - crossings[0]) <= 3e-10) {
            ag_xcs_header_free(&h);
            return 0;
        }
        std::sort(roots, roots + nr);
        if (nc > 0) {
            ag_xcs_points_from_params(bs, h, nc, crossings, 0, nullptr, &err);
            EXPECT_EQ(err, 0);
        }
        ag_xcs_classify_sides_known(h->csxd0, eps, bs, cyl, roots, nr, stat, ns, &dists, &err);
        EXPECT_EQ(err, 0);
        ag_xcs_thin_span(bs, cyl, &h->csxd0, eps);
        ag_xcs_mark_curve_ends(h);
        *out = h;
        return 1;
    }
    // Every field of the entry's answer against the general steps', bit
    // for bit; 1 when the segment was a clear case.
    int expect_identical(AG_CURVE* seg, AG_SURFACE* cyl, double eps, const std::string& what)
    {
        AG_XCS_HEADER* ref = nullptr;
        if (!general_steps(seg, cyl, eps, &ref))
            return 0;
        int err = -1;
        auto ours = intersect(seg, cyl, &err, eps);
        EXPECT_EQ(err, 0) << what;
        auto theirs = points(ref);
        EXPECT_EQ(ours.size(), theirs.size()) << what;
        for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
            const AG_CSXD *a = ours[i], *b = theirs[i];
            // From t to dist, the doubles lie one after the other.
            EXPECT_EQ(std::memcmp(&a->t, &b->t, (&a->dist - &a->t + 1) * sizeof(double)), 0)
                << what << " point " << i << ": t " << a->t << " / " << b->t;
            const int fa[] = {a->at_t_knot, a->at_u_knot, a->at_v_knot, a->md_C_to_su, a->md_C_to_sv,
                              a->md_S_to_C, a->parallel,  a->from,      a->to};
            const int fb[] = {b->at_t_knot, b->at_u_knot, b->at_v_knot, b->md_C_to_su, b->md_C_to_sv,
                              b->md_S_to_C, b->parallel,  b->from,      b->to};
            EXPECT_TRUE(std::equal(fa, fa + 9, fb))
                << what << " point " << i << ": sides " << a->from << a->to << " / " << b->from << b->to;
        }
        ag_xcs_header_free(&ref);
        return 1;
    }
};

TEST_F(SegmentCylinderDirect, ClearSegmentsGetTheGeneralStepsAnswerBitForBit)
{
    std::mt19937 rng(20270102);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int clear = 0, total = 0;
    for (int c = 0; c < 8; ++c) {
        double ax[3] = {c < 2 ? 0.0 : 0.5 * u(rng), c < 2 ? 0.0 : 0.5 * u(rng), 1.0};
        ag_v_unit(ax, 3);
        const double r = c % 4 == 0 ? 1.0 : 0.3 + (u(rng) + 1);
        double p[3] = {-2 * ax[0], -2 * ax[1], -2 * ax[2]}, q[3] = {2 * ax[0], 2 * ax[1], 2 * ax[2]};
        // Built from the other end, or with its normal turned inwards.
        if (c % 4 == 1)
            std::swap_ranges(p, p + 3, q);
        int code = 0;
        AG_SURFACE* cyl = own(ag_srf_cylinder(p, q, r, &code));
        ASSERT_NE(cyl, nullptr);
        if (c % 2 == 0)
            ag_srf_reverse_u(cyl);
        double e0[3], e1[3], e2[3];
        ag_v_ortho_frame(ax, e0, e1, e2);
        for (int i = 0; i < 400; ++i) {
            double X[3], d[3] = {u(rng), u(rng), u(rng)};
            if (i % 4 == 0) {
                // Through the inside, past the ends now and then.
                const double a = 0.6 * r * u(rng), b = 0.6 * r * u(rng), z = 2.5 * u(rng);
                for (int k = 0; k < 3; ++k)
                    X[k] = a * e1[k] + b * e2[k] + z * ax[k];
            } else {
                // Through a point from 1e-12 to 1e-2 of the radius off the
                // surface, in or out.
                const double th = 3.2 * u(rng), z = 2.3 * u(rng);
                const double rr = r * (1 + std::pow(10.0, -2 - 10 * (u(rng) + 1) / 2) * u(rng));
                for (int k = 0; k < 3; ++k)
                    X[k] = rr * (std::cos(th) * e1[k] + std::sin(th) * e2[k]) + z * ax[k];
            }
            // Nearly along the axis.
            if (i % 9 == 0)
                for (int k = 0; k < 3; ++k)
                    d[k] = ax[k] + 0.01 * u(rng) * d[k];
            ag_v_unit(d, 3);
            // Some start or end at the point near the surface.
            const double back = i % 3 == 0 ? 0.0 : 0.05 + 2.5 * (u(rng) + 1);
            const double ahead = i % 11 == 0 ? 0.0 : 0.05 + 2.5 * (u(rng) + 1);
            double P[3], Q[3];
            for (int k = 0; k < 3; ++k)
                P[k] = X[k] - back * d[k], Q[k] = X[k] + (back == 0.0 && ahead == 0.0 ? 1.0 : ahead) * d[k];
            AG_CURVE* seg = line({P[0], P[1], P[2]}, {Q[0], Q[1], Q[2]});
            clear += expect_identical(seg, cyl, i % 13 == 0 ? 1e-3 : 1e-6,
                                      "cylinder " + std::to_string(c) + ", segment " + std::to_string(i));
            ++total;
        }
    }
    // Most segments are clear cases; the rest go the span route.
    EXPECT_GT(clear, total / 2);
    EXPECT_LT(clear, total);
}

}  // namespace
