/* Ray tests on closed shells through the edge/face intersection: a
 * straight edge is cast at a point inside a face and its hits on every
 * face are classified by the side of the face the ray comes from. A ray
 * that grazes a face, runs along it or hits a face's boundary says nothing
 * reliable; the test is then repeated towards the next face. */
#include <math.h>

#include "geometry/ag_shell_rays.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xef.h"

#define MAX_RETRIES 20
#define FACE_PT_TOL 1e-18

/* The kernel's distance tolerance. */
static double dist_tol(void) { return ag_tol.dist; }

static int n_faces(AG_SHELL* shell)
{
    AG_FACE* f = shell ? shell->face0 : NULL;
    int n = 0;
    if (f)
        do {
            ++n;
            f = f->next;
        } while (f && f != shell->face0);
    return n;
}

static AG_FACE* face_at(AG_SHELL* shell, int i)
{
    AG_FACE* f = shell->face0;
    for (; i > 0; --i)
        f = f->next;
    return f;
}

/* The index of the face whose box centre lies nearest to p (first on
 * ties). */
static int nearest_face(AG_SHELL* shell, const double* p)
{
    int best = 0, n = n_faces(shell);
    double best_d2 = HUGE_VAL;
    AG_FACE* f = shell->face0;
    for (int i = 0; i < n; ++i, f = f->next) {
        AG_BOX* b = ag_box(f);
        if (!b)
            continue;
        double c[3];
        ag_v_mid(b->min, b->max, c, 3);
        double d2 = ag_v_dist2(c, p, 3);
        if (d2 < best_d2) {
            best_d2 = d2;
            best = i;
        }
    }
    return best;
}

/* A point inside the face, its (u, v) and the face's outward unit normal
 * there; 0 when the face gives none. */
static int face_point(AG_FACE* face, double* Q, double* N)
{
    double u = 0, v = 0, Su[3], Sv[3];
    int err = 0;
    if (!face->srf || !ag_face_inner_pt(face, &u, &v, FACE_PT_TOL, &err) || err)
        return 0;
    if (ag_srf_eval_normal(u, v, face->srf, Q, Su, Sv, N) != 0)
        return 0;
    if (face->flipnorm)
        ag_v_neg(N, N, 3);
    return 1;
}

/* The straight edge from a to b. */
static AG_TEDGE* ray_new(const double* a, const double* b)
{
    double pts[6] = {a[0], a[1], a[2], b[0], b[1], b[2]}, knots[2] = {0.0, 1.0};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(1, 1, knots, 0, pts, 3, 0, &err);
    AG_CURVE* line = bs ? ag_crv_from_bs(bs) : NULL;
    if (!line) {
        ag_free(&bs);
        return NULL;
    }
    AG_TEDGE* te = ag_te_new(NULL, NULL, NULL, line, 0.0, 0, -1, 0, NULL, 0.0, NULL);
    if (!te)
        ag_free(&line);
    return te;
}

/* One hit of a ray: how far along it lies and how the ray meets the face
 * there: -1 coming from behind the face, 1 from in front, 0 nothing said,
 * 3 degenerate (along the face, on its boundary, tangential). */
typedef struct HIT {
    double d2;
    int cls;
} HIT;

static int contact_class(const AG_XEF_CONTACT* c)
{
    if (c->te)
        return 3;
    int s = c->side0;
    if (s == -1 || s == -2)
        return -1;
    if (s == 1 || s == 2)
        return 1;
    return s == 0 ? 0 : 3;
}

/* Calls fn for every hit of the ray on every face; 0 when the edge/face
 * intersection failed. */
static int each_hit(AG_TEDGE* ray, AG_SHELL* shell, double tol, const double* from,
                    void (*fn)(const HIT* hit, AG_FACE* face, void* user), void* user)
{
    int n = n_faces(shell);
    AG_FACE* f = shell->face0;
    for (int i = 0; i < n; ++i, f = f->next) {
        AG_XEF_PT* ring = NULL;
        int where = 0, err = 0;
        ag_x_te_face(ray, f, tol, &ring, &where, &err);
        if (err) {
            ag_xef_pt_ring_free(&ring);
            return 0;
        }
        AG_XEF_PT* p = ring;
        if (p)
            do {
                HIT hit = {ag_v_dist2(p->P, from, 3), 3};
                AG_XEF_CONTACT* c = p->contacts;
                if (c)
                    do {
                        int k = contact_class(c);
                        hit.cls = c == p->contacts ? k : (k == hit.cls ? k : 3);
                        c = c->next;
                    } while (c != p->contacts);
                if (where == 1)
                    hit.cls = 3; /* the ray runs within the surface */
                fn(&hit, f, user);
                p = p->next;
            } while (p != ring);
        ag_xef_pt_ring_free(&ring);
    }
    return 1;
}

/* ---- Point in shell ----------------------------------------------------------------- */

typedef struct NEAREST {
    double best, on2;
    int cls, on;
} NEAREST;

static void keep_nearest(const HIT* hit, AG_FACE* face, void* user)
{
    (void)face;
    NEAREST* n = user;
    if (hit->d2 <= n->on2)
        n->on = 1;
    if (hit->d2 < n->best) {
        n->best = hit->d2;
        n->cls = hit->cls;
    }
}

int ag_pt_in_shell(const double* p, AG_SHELL* shell, double tol)
{
    if (!p || !shell)
        return -2;
    int n = n_faces(shell);
    if (n == 0 || ag_shell_count_free_te(shell, 1) > 0)
        return 0;
    AG_BOX* box = ag_box(shell);
    if (!box)
        return -2;
    if (!ag_box_pt_near(box, p, tol * tol, 3))
        return 0;
    double D = dist_tol();
    int start = nearest_face(shell, p);
    for (int attempt = 0, k = 0; attempt <= MAX_RETRIES && k < n; ++attempt, ++k) {
        double Q[3], N[3];
        /* The first face from here on that has an inner point. */
        while (k < n && !face_point(face_at(shell, (start + k) % n), Q, N))
            ++k;
        if (k >= n)
            break;
        AG_TEDGE* ray = ray_new(p, Q);
        if (!ray)
            return -2;
        NEAREST hits = {ag_v_dist2(p, Q, 3) + 2.0 * tol, D * D, 3, 0};
        int ok = each_hit(ray, shell, tol, p, keep_nearest, &hits);
        ag_free(&ray);
        if (!ok)
            return -2;
        if (hits.on)
            return -1;
        if (hits.cls == 3 || hits.cls == 0)
            continue; /* degenerate: towards the next face */
        int inside = hits.cls < 0;
        return shell->outer < 0 ? !inside : inside;
    }
    return -2;
}

/* ---- Outer flag --------------------------------------------------------------------- */

typedef struct COUNT {
    double skip2;
    int count, degenerate;
} COUNT;

static void count_hit(const HIT* hit, AG_FACE* face, void* user)
{
    (void)face;
    COUNT* c = user;
    if (hit->d2 <= c->skip2)
        return; /* the ray's own start */
    if (hit->cls == 3 || hit->cls == 0)
        c->degenerate = 1;
    ++c->count;
}

int ag_shell_set_outer(AG_SHELL* shell)
{
    int n = n_faces(shell);
    if (n == 0) {
        if (shell)
            shell->outer = 0;
        return 0;
    }
    if (ag_shell_count_free_te(shell, 1) > 0) {
        shell->outer = 0;
        return 1;
    }
    if (shell->outer != 0)
        return 0;
    AG_BOX* box = ag_box(shell);
    if (!box)
        return 0;
    double D = dist_tol(), len = 1.2 * ag_v_dist(box->min, box->max, 3);
    int start = nearest_face(shell, box->max);
    for (int attempt = 0, k = 0; attempt <= MAX_RETRIES && k < n; ++attempt, ++k) {
        double Q[3], N[3], E[3];
        while (k < n && !face_point(face_at(shell, (start + k) % n), Q, N))
            ++k;
        if (k >= n)
            break;
        ag_v_add_scaled(Q, len, N, E, 3);
        AG_TEDGE* ray = ray_new(Q, E);
        if (!ray)
            return 0;
        COUNT hits = {100.0 * D * D, 0, 0};
        int ok = each_hit(ray, shell, 10.0 * D, Q, count_hit, &hits);
        ag_free(&ray);
        if (!ok)
            return 0;
        if (hits.degenerate)
            continue;
        /* Along the outward normal a ray leaves an outer shell's solid an
         * even number of times. */
        shell->outer = hits.count % 2 == 0 ? 1 : -1;
        return 1;
    }
    shell->outer = 2;
    return 1;
}

/* ---- Shell in shell ----------------------------------------------------------------- */

/* Whether shell `of`'s start point lies inside `in`: 1 or 0, -1 when the
 * point cannot be had or told. */
static int start_pt_inside(AG_SHELL* of, AG_SHELL* in, double tol)
{
    double P[3];
    if (!ag_shell_start_pt(of, P))
        return -1;
    int where = ag_pt_in_shell(P, in, tol);
    return where == -2 ? -1 : where == 1;
}

int ag_shell_in_shell(AG_SHELL* a, AG_SHELL* b, double tol)
{
    AG_BOX *ba = a ? ag_box(a) : NULL, *bb = b ? ag_box(b) : NULL;
    if (!ba || !bb)
        return -1;
    if (!ag_box_overlap(ba, bb, tol, 3))
        return 0;
    int a_in_b = start_pt_inside(a, b, tol);
    if (a_in_b != 0)
        return a_in_b < 0 ? -1 : 2;
    int b_in_a = start_pt_inside(b, a, tol);
    if (b_in_a != 0)
        return b_in_a < 0 ? -1 : 1;
    return 0;
}
