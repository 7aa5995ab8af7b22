// A fixture for the special-pair surface/surface entries: it owns the
// surfaces and the header, lists what an entry wrote, and measures how far
// dense samples of the result curves lie from both surfaces.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"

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
    // The closed-form entry on A and B with every allocation of a whole run
    // refused in turn: each run ends with an error or with the whole answer
    // (its curves, overlap border and points), and keeps nothing it made.
    // With fresh, each run meets copies of A and B that hold no special
    // records yet, so making those records is swept too.
    void refusal_sweep(AG_SURFACE* A, AG_SURFACE* B, bool fresh = false)
    {
        struct Run {
            int r;
            long requests, live;
        };
        AG_SURFACE* copies[2] = {nullptr, nullptr};
        auto drop = [&] {
            ag_xss3d_header_free(&hdr);
            for (AG_SURFACE*& c : copies) {
                if (c) {
                    ASSERT_EQ(ag_srf_free(reinterpret_cast<void**>(&c)), 0);
                }
            }
        };
        // The header (and the copies) are made before the refusal is armed:
        // only the entry's own requests are swept.
        auto run = [&](long refuse, int* err) {
            drop();
            const long live = kernel_test::live_allocations();
            if (fresh) {
                copies[0] = static_cast<AG_SURFACE*>(ag_srf_copy(A));
                copies[1] = static_cast<AG_SURFACE*>(ag_srf_copy(B));
            }
            header(fresh ? copies[0] : A, fresh ? copies[1] : B);
            const long before = kernel_test::total_allocations();
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refuse;
            const int r = ag_x_srf_srf_special_met(hdr, 1e-6, err);
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            return Run{r, kernel_test::total_allocations() - before, live};
        };
        int err = 0;
        run(-1, &err);  // without fresh, the surfaces' own records are made once, here
        const Run whole = run(-1, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(whole.r, 1);
        ASSERT_TRUE(!fresh || (copies[0] && copies[1]));
        const size_t crvs = curves().size(), ov = overlaps().size();
        const int splines = n_splines(), points = n_pts();
        ASSERT_GT(whole.requests, 0);
        for (long n = 0; n < whole.requests; ++n) {
            SCOPED_TRACE(testing::Message() << "refusal " << n);
            const Run got = run(n, &err);
            if (!err) {
                EXPECT_EQ(got.r, 1) << "answered without an error";
                EXPECT_EQ(curves().size(), crvs) << "answered without an error";
                EXPECT_EQ(overlaps().size(), ov) << "answered without an error";
                EXPECT_EQ(n_splines(), splines) << "answered without an error";
                EXPECT_EQ(n_pts(), points) << "answered without an error";
            }
            drop();
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), got.live) << "err " << err;
            }
        }
        drop();
    }
    AG_XSS_3D_HEADER* hdr = nullptr;
};
