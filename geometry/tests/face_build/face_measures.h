// Area and enclosed volume of shells of trimmed faces on any surface, by
// quadrature over each face's trimmed (u, v) domain: a double integral of
// f over the domain is the loop integral of F dv, F(u, v) the integral of
// f from the surface's u start to u (Green), so only the loops' (u, v)
// curves are walked. The integrands are |Su x Sv| for the area and
// S . (Su x Sv) / 3 for the volume (the divergence of x / 3 is 1).
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_topology.h"

namespace face_measures {

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
inline const double* gauss_x()
{
    static const double x[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                                0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
    return x;
}

inline const double* gauss_w()
{
    static const double w[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                                0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
    return w;
}

struct Integrand {
    AG_SURFACE* srf;
    std::vector<double> ubreaks;  // the surface's u knots: f is smooth between them
    double sign;                  // -1 for a flipped face
};

// f = (|Su x Sv|, S . (Su x Sv) / 3) at (u, v).
inline void integrand(const Integrand& I, double u, double v, double* f)
{
    double S[3], Su[3], Sv[3], N[3];
    ag_srf_eval_d1(u, v, I.srf, S, Su, Sv);
    ag_v_cross(Su, Sv, N);
    f[0] = ag_v_len(N, 3);
    f[1] = I.sign * ag_v_dot(S, N, 3) / 3.0;
}

// F(u, v): the integral of f from the surface's u start to u, four Gauss
// rules per stretch between u knots.
inline void inner(const Integrand& I, double u, double v, double* F)
{
    F[0] = F[1] = 0;
    for (size_t k = 0; k + 1 < I.ubreaks.size() && I.ubreaks[k] < u; ++k) {
        double a = I.ubreaks[k], b = std::fmin(I.ubreaks[k + 1], u);
        for (int part = 0; part < 4; ++part) {
            double p = a + (b - a) * part / 4, q = a + (b - a) * (part + 1) / 4, h = 0.5 * (q - p);
            for (int i = 0; i < 8; ++i) {
                double f[2];
                integrand(I, p + h + h * gauss_x()[i], v, f);
                F[0] += h * gauss_w()[i] * f[0];
                F[1] += h * gauss_w()[i] * f[1];
            }
        }
    }
}

// The Gauss rule of F dv over [a, b] of the (u, v) spline.
inline void loop_rule(const Integrand& I, AG_SPLINE* bs, double a, double b, double* out)
{
    out[0] = out[1] = 0;
    double h = 0.5 * (b - a);
    for (int i = 0; i < 8; ++i) {
        double uv[2], d[2], F[2];
        ag_eval_d1(a + h + h * gauss_x()[i], bs, uv, d);
        inner(I, uv[0], uv[1], F);
        out[0] += h * gauss_w()[i] * F[0] * d[1];
        out[1] += h * gauss_w()[i] * F[1] * d[1];
    }
}

// Halves [a, b] until the rule over the halves agrees with the whole
// (F has kinks where the curve crosses a u knot).
inline void loop_adaptive(const Integrand& I, AG_SPLINE* bs, double a, double b, const double* whole, int depth,
                          double* out)
{
    double m = 0.5 * (a + b), left[2], right[2];
    loop_rule(I, bs, a, m, left);
    loop_rule(I, bs, m, b, right);
    double diff = std::fabs(left[0] + right[0] - whole[0]) + std::fabs(left[1] + right[1] - whole[1]);
    if (diff < 1e-13 || depth > 24) {
        out[0] += left[0] + right[0];
        out[1] += left[1] + right[1];
        return;
    }
    loop_adaptive(I, bs, a, m, left, depth + 1, out);
    loop_adaptive(I, bs, m, b, right, depth + 1, out);
}

// Area and the face's share of the enclosed volume.
inline void face(AG_FACE* f, double* area, double* volume)
{
    Integrand I{f->srf, {}, f->flipnorm ? -1.0 : 1.0};
    int nu = 0, nv = 0;
    ag_n_spans2(f->srf, &nu, &nv);
    std::vector<double> ub(nu + 1), vb(nv + 1);
    ag_breaks2(f->srf, ub.data(), vb.data());
    I.ubreaks = ub;
    double sum[2] = {0, 0};
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            AG_SPLINE* bs = te->pedge->bs0;
            for (int i = 0; i < te->pedge->nbs; ++i, bs = bs->next) {
                std::vector<double> br(ag_n_spans(bs) + 1);
                int n = ag_breaks(bs, br.data());
                for (int k = 0; k + 1 < n; ++k) {
                    double whole[2];
                    loop_rule(I, bs, br[k], br[k + 1], whole);
                    loop_adaptive(I, bs, br[k], br[k + 1], whole, 0, sum);
                }
            }
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    *area = sum[0];
    *volume = sum[1];
}

inline void shell(AG_SHELL* s, double* area, double* volume)
{
    *area = *volume = 0;
    AG_FACE* f = s->face0;
    do {
        double a, v;
        face(f, &a, &v);
        *area += a;
        *volume += v;
        f = f->next;
    } while (f != s->face0);
}

}  // namespace face_measures
