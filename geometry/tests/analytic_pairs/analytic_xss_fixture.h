// A fixture for the special-pair surface/surface entries: it owns the
// surfaces and the header, lists what an entry wrote, and measures how far
// dense samples of the result curves lie from both surfaces.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

class SpecialXssTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss3d_header_free(&hdr);
        OwningKernelTest::TearDown();
    }
    AG_XSS_3D_HEADER* header(AG_SURFACE* A, AG_SURFACE* B)
    {
        ag_xss3d_header_free(&hdr);
        hdr = ag_xss3d_header_new(A, B, nullptr, nullptr, nullptr, 1e-10);
        return hdr;
    }
    AG_SURFACE* plane(const std::vector<double>& p, const std::vector<double>& a, const std::vector<double>& b)
    {
        double rect[4] = {0, 0, 1, 1};
        return own(ag_srf_plane_rect(p.data(), a.data(), b.data(), rect));
    }
    AG_SURFACE* cylinder(const std::vector<double>& p, const std::vector<double>& q, double r)
    {
        int code = 0;
        return own(ag_srf_cylinder(p.data(), q.data(), r, &code));
    }
    AG_SURFACE* cone(const std::vector<double>& p, const std::vector<double>& q, double rp, double rq)
    {
        int code = 0;
        return own(ag_srf_cone(p.data(), q.data(), rp, rq, &code));
    }
    AG_SURFACE* sphere(const std::vector<double>& c, double r)
    {
        int code = 0;
        return own(ag_srf_sphere(c.data(), r, &code));
    }
    static std::vector<AG_CURVE*> list(const AG_CRVS_LIST* l)
    {
        std::vector<AG_CURVE*> out;
        for (AG_CRVS* c = l ? l->crvs0 : nullptr; c; c = c->next)
            if (c->crv)
                out.push_back(c->crv);
        return out;
    }
    std::vector<AG_CURVE*> curves() const { return list(hdr ? hdr->x_crvs : nullptr); }
    std::vector<AG_CURVE*> overlaps() const { return list(hdr ? hdr->x_crvs_ov : nullptr); }
    int n_splines() const
    {
        int n = 0;
        for (AG_CURVE* c : curves())
            n += c->nbs;
        return n;
    }
    int n_pts() const { return hdr && hdr->x_pts ? hdr->x_pts->n : 0; }
    std::vector<std::vector<double>> pts() const
    {
        std::vector<std::vector<double>> out;
        for (AG_CPOINT* c = hdr && hdr->x_pts ? hdr->x_pts->cp1 : nullptr; c; c = c->next)
            out.push_back({c->P[0], c->P[1], c->P[2]});
        return out;
    }
    // n + 1 samples of every spline of every result curve (their pieces
    // need not join, so each is sampled over its own knots).
    std::vector<std::vector<double>> samples(int n = 400) const
    {
        std::vector<std::vector<double>> out;
        for (AG_CURVE* c : curves()) {
            AG_SPLINE* bs = c->bs0;
            for (int k = 0; k < c->nbs; ++k, bs = bs->next) {
                double t0 = *bs->node0->t, t1 = *bs->noden->t;
                for (int i = 0; i <= n; ++i) {
                    double P[3];
                    ag_eval_pt(t0 + (t1 - t0) * i / n, bs, P);
                    out.push_back({P[0], P[1], P[2]});
                }
            }
        }
        return out;
    }
    // The largest distance from either surface of n samples per spline of
    // every result curve (and of the isolated points).
    double off_surfaces(int n = 400) const
    {
        double worst = 0;
        auto check = [&](const double* P) {
            for (AG_SURFACE* s : {hdr->srfA, hdr->srfB}) {
                int bad = 0;
                worst = std::max(worst, std::fabs(ag_srf_special_signed_dist(P, s, &bad)));
                if (bad)
                    worst = 1e300;
            }
        };
        for (const auto& P : samples(n))
            check(P.data());
        for (const auto& P : pts())
            check(P.data());
        return worst;
    }
    AG_XSS_3D_HEADER* hdr = nullptr;
};
