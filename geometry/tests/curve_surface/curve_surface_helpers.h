// Curves and surfaces for the curve/surface intersection tests, and a
// fixture that runs the intersection and reads the points back.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/kernel_fixture.h"

namespace xcs_test {

using V3 = std::vector<double>;

inline void free_ob(void* ob)
{
    void* p = ob;
    ag_free(&p);
}

inline std::vector<AG_CSXD*> points(const AG_XCS_HEADER* hdr)
{
    std::vector<AG_CSXD*> out;
    for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next)
        out.push_back(p);
    return out;
}

inline V3 srf_point(AG_SURFACE* srf, double u, double v)
{
    V3 S(3);
    ag_srf_eval_pt(u, v, srf, S.data());
    return S;
}

inline V3 crv_point(AG_CURVE* crv, double t)
{
    V3 C(3);
    ag_eval_pt(t, crv, C.data());
    return C;
}

inline double dist(const V3& a, const V3& b) { return std::sqrt(ag_v_dist2(a.data(), b.data(), 3)); }

}  // namespace xcs_test

// Owns the curve, the surface and the header of one intersection.
class CurveSurfaceTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcs_header_free(&hdr);
        for (AG_CURVE* c : curves)
            xcs_test::free_ob(c);
        for (AG_SURFACE* s : surfaces)
            xcs_test::free_ob(s);
        KernelTest::TearDown();
    }
    AG_CURVE* own(AG_CURVE* c)
    {
        curves.push_back(c);
        return c;
    }
    AG_SURFACE* own(AG_SURFACE* s)
    {
        surfaces.push_back(s);
        return s;
    }
    AG_CURVE* line(const xcs_test::V3& a, const xcs_test::V3& b) { return own(ag_crv_line(a.data(), b.data(), 3)); }
    AG_SURFACE* sphere(const xcs_test::V3& c, double r)
    {
        int code = 0;
        return own(ag_srf_sphere(c.data(), r, &code));
    }
    // Runs the intersection; the header stays for the test to read.
    std::vector<AG_CSXD*> intersect(AG_CURVE* crv, AG_SURFACE* srf, int* err_out = nullptr, double eps = 1e-6)
    {
        ag_xcs_header_free(&hdr);
        hdr = ag_xcs_header_new(crv, srf, eps, nullptr);
        int err = -1;
        ag_x_crv_srf(hdr, &err);
        if (err_out)
            *err_out = err;
        else
            EXPECT_EQ(err, 0);
        return xcs_test::points(hdr);
    }
    // Every point lies on the curve and on the surface within tol.
    void expect_on_both(double tol) const
    {
        for (AG_CSXD* p : xcs_test::points(hdr)) {
            auto C = xcs_test::crv_point(hdr->crv, p->t), S = xcs_test::srf_point(hdr->srf, p->uv[0], p->uv[1]);
            EXPECT_LT(xcs_test::dist(C, S), tol) << "t " << p->t;
            EXPECT_LT(p->dist, tol);
        }
    }
    std::vector<AG_CURVE*> curves;
    std::vector<AG_SURFACE*> surfaces;
    AG_XCS_HEADER* hdr = nullptr;
};
