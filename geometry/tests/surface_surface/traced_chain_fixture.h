// Chains of tracer points on known intersections, as the surface/surface
// tracer leaves them: sampled along a parametrised curve, cut where the
// span pair changes into a leaving and an entering point at one place.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_work.h"
#include "geometry/tests/surface_local/surface_invert.h"
#include "geometry/tests/owning_fixture.h"

using PtTan = std::function<void(double t, double* P, double* T)>;

class TracedChainTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_pseg_loop_free(&segs);
        ag_xss_bispan_free(&work);
        OwningKernelTest::TearDown();
    }

    void surfaces(AG_SURFACE* A, AG_SURFACE* B)
    {
        work = {};
        work.srfA = A;
        work.srfB = B;
        work.eps = 1e-10;
        work.ftol = tol;
    }

    static AG_SNODE* span_of(AG_SURFACE* srf, const double* uv)
    {
        ag_srf_find_span(uv[0], uv[1], srf);
        return srf->node;
    }
    struct Sample {
        double P[3], T[3], uvA[2], uvB[2], dA[2], dB[2];
        AG_SNODE *spanA, *spanB;
    };
    Sample sample(const PtTan& f, double t)
    {
        Sample s;
        f(t, s.P, s.T);
        ag_v_unit(s.T, 3);
        invert_on_surface(work.srfA, s.P, s.T, s.uvA, s.dA);
        invert_on_surface(work.srfB, s.P, s.T, s.uvB, s.dB);
        s.spanA = span_of(work.srfA, s.uvA);
        s.spanB = span_of(work.srfB, s.uvB);
        return s;
    }
    AG_SSXD* add(AG_SSXD** loop, const Sample& s, AG_SNODE* a, AG_SNODE* b, int code)
    {
        AG_SSXD* p = ag_ssxd_add(loop);
        for (int i = 0; i < 3; ++i)
            p->V[i] = s.P[i], p->dV[i] = s.T[i];
        for (int i = 0; i < 2; ++i) {
            p->A.pV[i] = s.uvA[i], p->A.dpV[i] = s.dA[i];
            p->B.pV[i] = s.uvB[i], p->B.dpV[i] = s.dB[i];
        }
        p->spAspB = ag_xss_spanpair_get(&work, a, b);
        p->s_e_i = code;
        return p;
    }
    // A chain of n + 1 samples of f on [t0, t1]; where the span pair
    // changes, the crossing (found by bisection) becomes a leaving point of
    // the old pair followed by an entering point of the new one at the same
    // place, as the tracer leaves them. Counts the runs.
    AG_PSEG* chain(const PtTan& f, double t0, double t1, int n, int V0, int V1)
    {
        AG_SSXD* loop = nullptr;
        Sample prev = sample(f, t0);
        add(&loop, prev, prev.spanA, prev.spanB, -1);
        runs = 1;
        for (int i = 1; i <= n; ++i) {
            double t = t0 + (t1 - t0) * i / n;
            Sample s = sample(f, t);
            double lo = t - (t1 - t0) / n;
            while (s.spanA != prev.spanA || s.spanB != prev.spanB) {
                double a = lo, b = t;
                for (int k = 0; k < 60; ++k) {
                    double m = 0.5 * (a + b);
                    Sample sm = sample(f, m);
                    (sm.spanA == prev.spanA && sm.spanB == prev.spanB ? a : b) = m;
                }
                Sample at = sample(f, b), next = sample(f, b + 1e-9);
                add(&loop, at, prev.spanA, prev.spanB, 1);
                add(&loop, at, next.spanA, next.spanB, -1);
                ++runs;
                prev = next;
                lo = b;
            }
            add(&loop, s, s.spanA, s.spanB, i == n ? 1 : 0);
            prev = s;
        }
        loop->V_id = V0;
        loop->prev->V_id = V1;
        return ag_pseg_new(segs, loop, loop->prev, 1, 2, 3, 4);
    }
    // Largest distance from either surface over dense samples of crv.
    double off_surfaces(AG_CURVE* crv, int n)
    {
        double dom[2], worst = 0;
        ag_crv_get_domain(crv, dom);
        for (int i = 0; i <= n; ++i) {
            double X[3], S[3], uv[2] = {0, 0};
            ag_crv_pt_at(crv, dom[0] + (dom[1] - dom[0]) * i / n, X);
            for (AG_SURFACE* s : {work.srfA, work.srfB}) {
                int status = 0;
                ag_srf_closest_param(s, X, uv, &status);
                ag_srf_eval_pt(uv[0], uv[1], s, S);
                worst = std::max(worst, std::sqrt(ag_v_dist2(X, S, 3)));
            }
        }
        return worst;
    }
    static double dist(const double* a, const double* b) { return std::sqrt(ag_v_dist2(a, b, 3)); }

    AG_SURFACE* cylinder_z(double r)
    {
        int code = 0;
        double p[3] = {0, 0, -3}, q[3] = {0, 0, 3};
        return own(ag_srf_cylinder(p, q, r, &code));
    }
    // The angle of the surface's point at (u0, mid v) about z: chains start
    // past it so that their (u, v) run without a jump.
    static double seam_of(AG_SURFACE* srf)
    {
        double u[2], v[2], S[3];
        ag_srf_domain(srf, u, v);
        ag_srf_eval_pt(u[0], 0.5 * (v[0] + v[1]), srf, S);
        return std::atan2(S[1], S[0]);
    }

    double tol = 1e-6;
    int runs = 0;
    AG_XSS_BISPAN work = {};
    AG_PSEG* segs = nullptr;
};
