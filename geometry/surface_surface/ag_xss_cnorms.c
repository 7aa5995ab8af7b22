/* Common-normal points of every leaf pair: the candidates (the global set
 * of a special surface pair, or the general search of the span pair),
 * known ones dropped, touching ones turned into reference points and
 * branch points, and every one filed under its span pairs. */
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/surface_surface/ag_ssx_frames.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* The special pair's critical points as common-normal points, once. */
static void global_cnorms(AG_XSS_BISPAN* bispan, AG_XSS_GCNORM* g, int* count, int* err)
{
    AG_SSX_SPECIAL work = {bispan->srfA, bispan->srfB, 0, NULL};
    ag_ssx_special_cpts(&work, count, err);
    for (AG_SSX_PT* pt = work.cpts; pt && !*err; pt = RING_NEXT(pt, work.cpts)) {
        AG_CNORM* cn = ag_cnorm_add(&g->loop);
        if (!cn) {
            *err = 1;
            break;
        }
        cn->V_id = pt->i1;
        ag_v_copy(pt->P, cn->Va, 3);
        ag_v_copy(pt->Q, cn->Vb, 3);
        ag_v_copy(pt->nP, cn->Na, 3);
        ag_v_copy(pt->nQ, cn->Nb, 3);
        ag_v_copy(pt->uvPA, cn->pVa, 2);
        ag_v_copy(pt->uvQB, cn->pVb, 2);
        ag_v_copy(pt->uvPA, cn->uva, 2);
        ag_v_copy(pt->uvQB, cn->uvb, 2);
        cn->samedir = pt->same_side;
        cn->dist = pt->normal_offset;
        ag_cnorm_uvboxes(cn);
    }
    ag_ssx_pt_ring_free(&work.cpts);
    g->state = 1;
}

static int in_closed_span(const double* uv, const AG_SNODE* node)
{
    return uv[0] >= *node->u && uv[0] <= *node->unext->u && uv[1] >= *node->v && uv[1] <= *node->vnext->v;
}

int ag_cnorm_candidates_special(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err)
{
    AG_XSS_GCNORM* g = ag_xss_gcnorm_init(bispan);
    if (!g) {
        *err = 1;
        return 0;
    }
    if (g->state == 0)
        global_cnorms(bispan, g, count, err);
    int n = 0;
    for (AG_CNORM* cn = g->loop; cn && !*err; cn = RING_NEXT(cn, g->loop)) {
        if (!in_closed_span(cn->pVa, pair->owner->node) || !in_closed_span(cn->pVb, pair->node))
            continue;
        AG_CNORM* copy = ag_cnorm_add(loop);
        if (!copy) {
            *err = 1;
            break;
        }
        ag_cnorm_copy(cn, copy);
        ++n;
    }
    return n;
}

/* 1 when cn is known in the pair of the spans it lies in: the search
 * refines on the whole surfaces, so a pair's candidate may lie outside the
 * pair, and a touching point found there again from another pair would
 * start a second set of branches at one point. */
static int known_at_home(AG_CNORM* cn, AG_XSS_BISPAN* bispan, double tol, int* err)
{
    AG_SNODE *nodeA, *nodeB;
    int codeA, codeB;
    int located = ag_cnorm_locate(&nodeA, bispan, cn, &nodeB, &codeA, &codeB);
    if (located) {
        *err = located;
        return 0;
    }
    AG_SPANPAIR* home = ag_xss_spanpair_get(bispan, nodeA, nodeB);
    if (!home) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    return ag_cnorm_is_known(cn, home->cnorm, tol);
}

/* Samples along a segment where the surfaces' gap is measured: the gap
 * of smooth surfaces bends little between them. */
#define CHORD_SAMPLES 16

/* 1 when both surfaces lie within tol of every sample of the segment PQ:
 * they are one within tol from P to Q. 0 when not, -1 when a
 * closest-point search could not run. */
static int chord_in_contact(AG_SURFACE* A, AG_SURFACE* B, const double* P, const double* Q, double tol)
{
    for (int k = 0; k <= CHORD_SAMPLES; ++k) {
        double X[3], D[3], uv[2], S[3];
        ag_v_sub(Q, P, D, 3);
        ag_v_add_scaled(P, (double)k / CHORD_SAMPLES, D, X, 3);
        for (int side = 0; side < 2; ++side) {
            AG_SURFACE* srf = side ? B : A;
            int status = 0;
            /* A whole surface always has a closest point: none means the
             * search could not run. */
            if (!ag_srf_closest_param(srf, X, uv, &status) || ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
                return -1;
            if (!(ag_v_dist(X, S, 3) < tol))
                return 0;
        }
    }
    return 1;
}

/* How near a pole a common-normal candidate must stop to be taken to it. */
#define POLE_NEAR 1e-4

/* The point of srf's collapsed edge e at the running parameter of uv: 0,
 * or -1 when it cannot be evaluated (puv is set either way). */
static int pole_of(AG_SURFACE* srf, int e, const double* uv, double* puv, double* P)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    puv[0] = e == 1 ? u[1] : e == 3 ? u[0] : uv[0];
    puv[1] = e == 0 ? v[0] : e == 2 ? v[1] : uv[1];
    return ag_srf_eval_pt(puv[0], puv[1], srf, P) < 0 ? -1 : 0;
}

/* The search's Newton steps cannot settle on a pole, where a parameter
 * runs out: every pair around it stops at another point a little off.
 * A candidate that stops near a pole of either surface where the other
 * surface passes through the pole is moved onto it, so that the pairs
 * find one point there. So is a touching point farther off whose contact
 * reaches the pole (the surfaces one within tol all the way): a plane
 * tilted a little at a pole touches the sphere at the bottom of the
 * shallow cap it cuts, and the rings at the pole tell whether that cap
 * lies within the tolerance (one contact) or is to be traced round. */
static void settle_on_pole(AG_CNORM* cn, AG_XSS_BISPAN* bispan, double tol, int* err)
{
    for (int side = 0; side < 2; ++side) {
        AG_SURFACE* srf = side ? bispan->srfB : bispan->srfA;
        AG_SURFACE* other = side ? bispan->srfA : bispan->srfB;
        double* V = side ? cn->Vb : cn->Va;
        double* pV = side ? cn->pVb : cn->pVa;
        for (int e = 0; e < 4; ++e) {
            double puv[2], P[3], ouv[2], Q[3];
            int status = 0;
            if (!ag_srf_edge_singular(srf, e))
                continue;
            if (pole_of(srf, e, pV, puv, P) < 0) {
                ag_xss_refuse_untraced(AG_XSS_UNTRACED_POLE_CONTACT, err);
                return;
            }
            if (ag_v_dist(P, V, 3) > POLE_NEAR) {
                int one = fabs(cn->dist) <= tol ? chord_in_contact(srf, other, V, P, tol) : 0;
                if (one < 0) {
                    *err = AG_XSS_ERR_MEMORY;
                    return;
                }
                if (!one)
                    continue;
            }
            /* A whole surface always has a closest point: none means the
             * search could not run. */
            if (!ag_srf_closest_param(other, P, ouv, &status) || ag_srf_eval_pt(ouv[0], ouv[1], other, Q) < 0) {
                *err = AG_XSS_ERR_MEMORY;
                return;
            }
            if (ag_v_dist(P, Q, 3) > tol)
                continue;
            ag_v_copy(P, V, 3);
            ag_v_copy(puv, pV, 2);
            ag_v_copy(Q, side ? cn->Va : cn->Vb, 3);
            ag_v_copy(ouv, side ? cn->pVa : cn->pVb, 2);
            cn->dist = ag_v_dist(P, Q, 3);
            return;
        }
    }
}

/* Where the surfaces touch at a pole the frame there has no normal and
 * no second-order form, so the contact is told from the surface around
 * it: three rings of points a little way in from the collapsed edge, at
 * depths halving inward, their gaps to the other surface measured along
 * the pole's normal (the limit of the normals around it). Along each ray
 * from the pole the gap is a r + b r^2 to second order, a and b fitted
 * from the two outer rings and checked on the inner one. An isolated
 * touching point has b of one sign all round and no first-order part
 * that takes the gap through zero by more than the tolerance; a larger
 * one means the surfaces cross at the pole at an angle, and b changing
 * sign means branches running through it. */
#define RING_POINTS 16
#define RING_DEPTH 1e-3

/* srf's point at the running parameter t (as a share of its range) and
 * the depth h (a share of the range across) in from its collapsed edge
 * e, and its unit normal (N may be null). 0, or -1 when either cannot be
 * had. */
static int ring_point(AG_SURFACE* srf, int e, double t, double h, double* R, double* N)
{
    double u[2], v[2], uv[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    const double* run = e % 2 ? v : u;
    const double* across = e % 2 ? u : v;
    double w = e == 0 || e == 3 ? across[0] + h * (across[1] - across[0]) : across[1] - h * (across[1] - across[0]);
    double r = run[0] + t * (run[1] - run[0]);
    uv[0] = e % 2 ? w : r;
    uv[1] = e % 2 ? r : w;
    if (!N)
        return ag_srf_eval_pt(uv[0], uv[1], srf, R) < 0 ? -1 : 0;
    return ag_srf_pt_normal(uv[0], uv[1], srf, R, N) == 0 && ag_v_unit(N, 3) ? 0 : -1;
}

/* The gaps from srf's ring at depth h to the other surface along N, and
 * the ring points' distances from the pole P. 0, or AG_XSS_ERR_MEMORY
 * when a point or its foot cannot be had. */
static int ring_gaps(AG_SURFACE* srf, int e, double h, AG_SURFACE* other, const double* N, const double* P,
                     double* gaps, double* radii)
{
    for (int k = 0; k < RING_POINTS; ++k) {
        double R[3], ouv[2], Q[3], d[3];
        int status = 0;
        /* A whole surface always has a closest point: none means the
         * search could not run. */
        if (ring_point(srf, e, (k + 0.5) / RING_POINTS, h, R, NULL) < 0 ||
            !ag_srf_closest_param(other, R, ouv, &status) || ag_srf_eval_pt(ouv[0], ouv[1], other, Q) < 0)
            return AG_XSS_ERR_MEMORY;
        ag_v_sub(R, Q, d, 3);
        gaps[k] = ag_v_dot(d, N, 3);
        radii[k] = ag_v_dist(R, P, 3);
    }
    return 0;
}

/* The pole's normal on srf: the mean of the unit normals around it. 1,
 * or 0 when one cannot be had or they cancel out. */
static int pole_normal(AG_SURFACE* srf, int e, double h, double* N)
{
    N[0] = N[1] = N[2] = 0.0;
    for (int k = 0; k < RING_POINTS; ++k) {
        double R[3], n[3];
        if (ring_point(srf, e, (k + 0.5) / RING_POINTS, h, R, n) < 0)
            return 0;
        ag_v_add(N, n, N, 3);
    }
    return ag_v_unit(N, 3);
}

/* How a contact at the pole P of srf (its collapsed edge e) lies: 1 an
 * isolated touching point, with *reach the distance from P within which
 * the gap stays below the kernel's distance tolerance (with room); 0 the
 * surfaces cross there at an angle (not a touching point); 2 branches
 * leave it (bs: the second-order part of the gap along each ray of the
 * ring, N the pole's normal); -1 it cannot be told; err
 * AG_XSS_ERR_MEMORY when a point cannot be had. */
static int pole_contact_kind(AG_SURFACE* srf, int e, const double* P, AG_SURFACE* other, double* reach, double* N,
                             double* bs, int* err)
{
    double gaps[3][RING_POINTS], radii[3][RING_POINTS];
    if (!pole_normal(srf, e, 0.5 * RING_DEPTH, N))
        return -1;
    for (int i = 0; i < 3 && !*err; ++i)
        *err = ring_gaps(srf, e, RING_DEPTH / (1 << i), other, N, P, gaps[i], radii[i]);
    if (*err)
        return -1;
    int angled = 0, sign = 0;
    double least = 0.0, nearest = 0.0;
    for (int k = 0; k < RING_POINTS; ++k) {
        const double r0 = radii[0][k], r1 = radii[1][k], r2 = radii[2][k];
        const double det = r0 * r1 * (r1 - r0);
        if (!(r2 > 0.0) || !(r1 > r2) || !(r0 > r1))
            return -1;
        /* a r + b r^2 through the outer two rings' gaps. */
        const double a = (gaps[0][k] * r1 * r1 - gaps[1][k] * r0 * r0) / det;
        const double b = (gaps[1][k] * r0 - gaps[0][k] * r1) / det;
        const double model = a * r2 + b * r2 * r2;
        if (fabs(gaps[2][k] - model) > 0.1 * (fabs(a) * r2 + fabs(b) * r2 * r2) + 1e-14)
            return -1;
        /* On the side where it runs against b the gap dips a^2 / 4b
         * through zero: deeper than the tolerance, the surfaces cross. */
        if (a * a > 4.0 * fabs(b) * ag_tol.dist)
            angled = 1;
        bs[k] = b;
        if (b == 0.0 || (sign && (b > 0.0) != (sign > 0)))
            sign = 2;
        else if (!sign)
            sign = b > 0.0 ? 1 : -1;
        if (k == 0 || fabs(b) < least)
            least = fabs(b);
        if (k == 0 || r0 < nearest)
            nearest = r0;
    }
    if (angled)
        return 0;
    if (sign == 2)
        return 2;
    *reach = 2.0 * sqrt(ag_tol.dist / least);
    /* Beyond a few rings the second-order form is not known to hold. */
    return *reach <= 4.0 * nearest ? 1 : -1;
}

/* The boundary crossings within reach of an isolated touching point P
 * dropped from the leaf pairs of a tree: there the surfaces lie within
 * the distance tolerance of each other, and the point answers them all;
 * seeded, they would start branches around it. */
static void drop_edge_pts_near(AG_XSS_BOX_NODE* root, const double* P, double reach)
{
    for (AG_XSS_BOX_NODE* leaf = root ? ag_box_tree_first_leaf(root) : NULL; leaf; leaf = ag_box_tree_next_leaf(leaf))
        for (AG_LEAF_PAIR* link = leaf->pairs; link; link = RING_NEXT(link, leaf->pairs))
            for (int e = 0; e < 4; ++e) {
                AG_CSXD* r = link->edge_pts[e];
                while (r) {
                    AG_CSXD* next = r->next == link->edge_pts[e] ? NULL : r->next;
                    if (ag_v_dist(r->C, P, 3) <= reach) {
                        if (r->next == r) {
                            link->edge_pts[e] = NULL;
                        } else {
                            r->prev->next = r->next;
                            r->next->prev = r->prev;
                            if (link->edge_pts[e] == r)
                                link->edge_pts[e] = r->next;
                        }
                        ag_dealloc((void**)&r, sizeof *r);
                    }
                    r = next;
                }
            }
}

/* The second-order part of the gap along the ray from the pole P at the
 * running share t, fitted through the two outer rings' depths, and the
 * ray's unit direction in the pole's tangent plane. 0, or
 * AG_XSS_ERR_MEMORY when a point or its foot cannot be had. */
static int ray_fit(AG_SURFACE* srf, int e, double t, AG_SURFACE* other, const double* N, const double* P, double* b,
                   double* dir)
{
    double g[2], r[2];
    for (int i = 0; i < 2; ++i) {
        double R[3], ouv[2], Q[3], d[3];
        int status = 0;
        if (ring_point(srf, e, t, RING_DEPTH / (1 << i), R, NULL) < 0 ||
            !ag_srf_closest_param(other, R, ouv, &status) || ag_srf_eval_pt(ouv[0], ouv[1], other, Q) < 0)
            return AG_XSS_ERR_MEMORY;
        ag_v_sub(R, Q, d, 3);
        g[i] = ag_v_dot(d, N, 3);
        r[i] = ag_v_dist(R, P, 3);
        if (i == 1) {
            ag_v_sub(R, P, dir, 3);
            ag_v_add_scaled(dir, -ag_v_dot(dir, N, 3), N, dir, 3);
            if (!ag_v_unit(dir, 3))
                return AG_XSS_ERR_MEMORY;
        }
    }
    *b = (g[1] * r[0] - g[0] * r[1]) / (r[0] * r[1] * (r[1] - r[0]));
    return 0;
}

enum { BRANCH_STEPS = 40 };

/* The running shares (in [0, 1)) where the fitted second-order part of
 * the gap changes sign round the ring, each bisected between the ring's
 * samples, with their rays; the count (at most 4), -1 for more, or err. */
static int branch_shares(AG_SURFACE* srf, int e, AG_SURFACE* other, const double* N, const double* P, const double* bs,
                         double* shares, double (*dirs)[3], int* err)
{
    const int closed = e % 2 ? srf->formv > 0 : srf->formu > 0;
    int n = 0;
    for (int k = 0; k + 1 < RING_POINTS || (closed && k < RING_POINTS); ++k) {
        const int k1 = (k + 1) % RING_POINTS;
        if ((bs[k] > 0.0) == (bs[k1] > 0.0))
            continue;
        if (n == 4)
            return -1;
        double lo = (k + 0.5) / RING_POINTS, hi = lo + 1.0 / RING_POINTS, blo = bs[k], b = 0.0;
        for (int i = 0; i < BRANCH_STEPS; ++i) {
            const double mid = 0.5 * (lo + hi);
            *err = ray_fit(srf, e, mid >= 1.0 ? mid - 1.0 : mid, other, N, P, &b, dirs[n]);
            if (*err)
                return 0;
            if ((b > 0.0) == (blo > 0.0))
                lo = mid, blo = b;
            else
                hi = mid;
        }
        const double t = 0.5 * (lo + hi);
        shares[n] = t >= 1.0 ? t - 1.0 : t;
        *err = ray_fit(srf, e, shares[n], other, N, P, &b, dirs[n]);
        if (*err)
            return 0;
        ++n;
    }
    return n;
}

/* Four branch points of a saddle contact at the pole P of srf (edge e):
 * the rays where the gap's second-order part changes sign, each told to
 * the direction pair of the part's form fitted round the ring (as the
 * tangency of regular points orders them). 1 with *branches; 0 when
 * they cannot be had that way; err AG_XSS_ERR_MEMORY. */
static int pole_branches(AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SURFACE* srf, AG_SURFACE* other, int e,
                         const double* N, const double* bs, AG_SSXD** branches, int* err)
{
    const int onA = srf == bispan->srfA;
    const double* P = onA ? cn->Va : cn->Vb;
    double* uvP = onA ? cn->pVa : cn->pVb;
    double* uvO = onA ? cn->pVb : cn->pVa;
    AG_SNODE_DERIV2 rec;
    AG_SNODE* grid = ag_snode_deriv2_init(&rec);
    if (!ag_frame_eval(other, uvO, 2, grid))
        return 0;
    AG_FRAME_VIEW fo = ag_frame_view(grid);
    double NO[3], nA[3], n[3], e1[3], e2[3];
    ag_v_cross(fo.Su, fo.Sv, NO);
    if (!ag_v_unit(NO, 3))
        return 0;
    ag_v_copy(onA ? N : NO, nA, 3);
    const int flip = ag_v_dot(N, NO, 3) < 0.0;
    if (!ag_v_ortho_frame(nA, n, e1, e2))
        return 0;
    /* The gap along N is srf's height over the other's; as A's over B's
     * along A's normal. */
    const double s = onA ? 1.0 : (flip ? 1.0 : -1.0);
    double M[3][4] = {{0}};
    for (int k = 0; k < RING_POINTS; ++k) {
        double R[3], d[3];
        if (ring_point(srf, e, (k + 0.5) / RING_POINTS, RING_DEPTH, R, NULL) < 0) {
            *err = AG_XSS_ERR_MEMORY;
            return 0;
        }
        ag_v_sub(R, P, d, 3);
        ag_v_add_scaled(d, -ag_v_dot(d, N, 3), N, d, 3);
        if (!ag_v_unit(d, 3))
            return 0;
        const double x = ag_v_dot(d, e2, 3), y = ag_v_dot(d, e1, 3), f[3] = {x * x, x * y, y * y};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                M[i][j] += f[i] * f[j];
            M[i][3] += f[i] * s * bs[k];
        }
    }
    double q[3];
    const double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                       M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                       M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    if (!(fabs(det) > 0.0))
        return 0;
    for (int c = 0; c < 3; ++c) {
        double A[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                A[i][j] = j == c ? M[i][3] : M[i][j];
        q[c] = (A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) - A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0])) /
               det;
    }
    double d1[3], d2[3];
    int bad = 0;
    if (ag_quad_form_branch_dirs(q[0], q[1], q[2], flip, e1, e2, d1, d2, &bad) != 2 || bad)
        return 0;
    double shares[4], dirs[4][3];
    if (branch_shares(srf, e, other, N, P, bs, shares, dirs, err) != 4 || *err)
        return 0;
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    const double* run = e % 2 ? v : u;
    /* Leaving the pole runs straight in from the collapsed edge. */
    const double in[4][2] = {{0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}, {1.0, 0.0}};
    AG_SSXD* loop = NULL;
    int per_class[2] = {0, 0};
    double sense[2] = {0.0, 0.0};
    for (int k = 0; k < 4 && !*err; ++k) {
        const int second = fabs(ag_v_dot(dirs[k], d2, 3)) > fabs(ag_v_dot(dirs[k], d1, 3));
        ++per_class[second];
        /* The two rays of one direction leave the pole opposite ways. */
        sense[second] += ag_v_dot(dirs[k], second ? d2 : d1, 3);
        AG_SSXD* p = ag_ssxd_add(&loop);
        if (!p) {
            *err = AG_XSS_ERR_MEMORY;
            break;
        }
        AG_SSXD_PT* pole = onA ? &p->A : &p->B;
        AG_SSXD_PT* reg = onA ? &p->B : &p->A;
        const double r = run[0] + shares[k] * (run[1] - run[0]);
        pole->pV[0] = e % 2 ? uvP[0] : r;
        pole->pV[1] = e % 2 ? r : uvP[1];
        ag_v_copy(in[e], pole->dpV, 2);
        pole->sing = 1;
        /* The pole and the other point lie on their surfaces: inside the domains, so their spans are found. */
        (void)ag_srf_find_span_side(pole->pV[0], pole->pV[1], in[e][0], in[e][1], srf);
        pole->node = srf->node;
        ag_v_copy(uvO, reg->pV, 2);
        ag_dir_uv_in_frame(grid, dirs[k], reg->dpV, 1, &bad);
        (void)ag_srf_find_span(uvO[0], uvO[1], other);
        reg->node = other->node;
        p->ss_tan = 1;
        p->V_id = cn->V_id;
        p->s_e_i = second ? -2 : 2;
        ag_v_mid(cn->Va, cn->Vb, p->V, 3);
        ag_v_copy(dirs[k], p->dV, 3);
    }
    if (*err || bad || per_class[0] != 2 || per_class[1] != 2 || fabs(sense[0]) > 0.5 || fabs(sense[1]) > 0.5) {
        ag_ssxd_loop_free(&loop);
        return 0;
    }
    *branches = loop;
    return 1;
}

/* The collapsed edge of either surface whose pole cn sits on exactly (as
 * settle_on_pole leaves it): 1 with *srf, *other and *e, else 0. */
static int on_a_pole(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SURFACE** srf, AG_SURFACE** other, int* e)
{
    for (int side = 0; side < 2; ++side) {
        AG_SURFACE* s = side ? bispan->srfB : bispan->srfA;
        const double* pV = side ? cn->pVb : cn->pVa;
        for (int k = 0; k < 4; ++k) {
            double puv[2], P[3];
            if (!ag_srf_edge_singular(s, k))
                continue;
            (void)pole_of(s, k, pV, puv, P); /* only puv is read here */
            if (puv[0] == pV[0] && puv[1] == pV[1]) {
                *srf = s;
                *other = side ? bispan->srfA : bispan->srfB;
                *e = k;
                return 1;
            }
        }
    }
    return 0;
}

/* ag_cnorm_tangency, told from the rings where cn touches at a pole: 1
 * an isolated touching point; 2 a saddle, its four branch points in
 * *branches; err AG_XSS_ERR_UNTRACED (reported) when its kind or its
 * branches cannot be told; -1 when cn is not a contact at a pole (the
 * surfaces crossing there at an angle are left to the tracer). */
static int pole_tangency(AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SSXD** branches, int* err)
{
    AG_SURFACE *srf, *other;
    int e;
    double reach = 0.0, N[3], bs[RING_POINTS];
    if (!(fabs(cn->dist) <= ag_tol.dist) || !on_a_pole(cn, bispan, &srf, &other, &e))
        return -1;
    const double* P = srf == bispan->srfA ? cn->Va : cn->Vb;
    int kind = pole_contact_kind(srf, e, P, other, &reach, N, bs, err);
    if (*err)
        return 0;
    if (kind == 1) {
        drop_edge_pts_near(bispan->treeA, P, reach);
        drop_edge_pts_near(bispan->treeB, P, reach);
        return 1;
    }
    if (kind == 0)
        return -1;
    if (kind == 2 && fabs(cn->dist) < 0.1 * ag_tol.dist &&
        pole_branches(bispan, cn, srf, other, e, N, bs, branches, err))
        return 2;
    if (!*err)
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_POLE_CONTACT, err);
    return 0;
}

void ag_cnorm_classify(AG_CNORM* cands, AG_SPANPAIR* pair, AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr, double tol,
                       int* err)
{
    for (AG_CNORM* cn = cands; cn && !*err; cn = RING_NEXT(cn, cands)) {
        settle_on_pole(cn, bispan, tol, err);
        if (*err)
            break;
        if (ag_cnorm_is_known(cn, pair->cnorm, tol) || known_at_home(cn, bispan, tol, err) || *err)
            continue;
        AG_SSXD* branches = NULL;
        int t = pole_tangency(bispan, cn, &branches, err);
        if (t < 0)
            t = ag_cnorm_tangency(bispan, cn, &branches, err);
        if (*err)
            break;
        if ((t == 1 || t == 2) && hdr) {
            AG_XSS_REFPT* r = ag_xss_refpt_new(hdr->refpt0, cn->V_id, cn->Va, cn->Vb, cn->pVa, cn->pVb, cn->dist,
                                               cn->samedir == 1 ? 1 : -1);
            if (!r) {
                /* The touching point would be missing from the answer. */
                ag_ssxd_loop_free(&branches);
                *err = AG_XSS_ERR_MEMORY;
                break;
            }
            if (!hdr->refpt0)
                hdr->refpt0 = r;
        }
        /* Splicing cannot fail; the head stays in the pointer passed. */
        if (t == 2)
            (void)ag_ssxd_loop_append(&bispan->undistributed, branches);
        int filed = ag_cnorm_distribute(cn, bispan);
        if (filed) {
            *err = filed;
            break;
        }
    }
}

void ag_xss_cnorms(AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr, double eps, ag_cnorm_candidates_fn general, int* count,
                   int* err)
{
    *err = 0;
    double tol = eps > 1e-6 ? eps : 1e-6;
    if (bispan->eps > tol)
        tol = bispan->eps;
    AG_XSS_GCNORM* g = ag_xss_gcnorm_init(bispan);
    if (!g) {
        *err = 1;
        return;
    }
    AG_XSS_BOX_NODE* root = bispan->treeA;
    for (AG_XSS_BOX_NODE* leaf = root ? ag_box_tree_first_leaf(root) : NULL; leaf; leaf = ag_box_tree_next_leaf(leaf)) {
        if (ag_call_user_hook()) {
            *err = -1;
            return;
        }
        for (AG_LEAF_PAIR* link = leaf->pairs; link; link = RING_NEXT(link, leaf->pairs)) {
            AG_SPANPAIR* pair = ag_xss_spanpair_get(bispan, leaf->node, link->partner->node);
            if (!pair) {
                *err = 1;
                return;
            }
            AG_CNORM* cands = NULL;
            /* The copies are in cands; err says failure. */
            if (g->state != -1)
                (void)ag_cnorm_candidates_special(bispan, pair, &cands, count, err);
            else if (general)
                general(bispan, pair, &cands, count, err);
            if (!*err)
                ag_cnorm_classify(cands, pair, bispan, hdr, tol, err);
            ag_cnorm_loop_free(&cands);
            if (*err)
                return;
        }
    }
}
