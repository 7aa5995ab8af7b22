/* Iso-parameter curves of a trimmed face: the surface's iso-curve at a
 * fixed u or v cut to the stretches between the line's crossings with the
 * face's loops. Two ways to the same pieces: from the crossing pairs
 * directly, and by splitting the whole iso-spline at a ring of
 * breakpoints that also knows where the line runs along a loop. */
#include <math.h>

#include "geometry/ag_surface_iso.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/topology/ag_topo_internal.h"

/* The domain of the surface in direction dir (0 u, 1 v). */
static void srf_range(AG_SURFACE* srf, int dir, double* r)
{
    double u[2], v[2];
    /* The face's own surface, known non-null: it has a domain. */
    (void)ag_srf_domain(srf, u, v);
    r[0] = dir == 0 ? u[0] : v[0];
    r[1] = dir == 0 ? u[1] : v[1];
}

/* The full iso-curve at x of the direction held fixed (0 u, 1 v). */
static AG_CURVE* full_iso(int fixed, double x, AG_SURFACE* srf)
{
    return fixed == 0 ? ag_srf_iso_crv_u(x, srf, NULL) : ag_srf_iso_crv_v(x, srf, NULL);
}

/* The stretch [lo, hi] of the iso-curve. Cutting a curve drops the exact
 * evaluator that the iso-curve of such a surface carries, so the piece's
 * splines get it again; null when either step fails. */
static AG_CURVE* iso_piece(AG_CURVE* iso, double lo, double hi)
{
    int err = 0;
    AG_CURVE* out = ag_crv_extract(iso, lo, hi, &err);
    AG_SPLINE* exact = iso && iso->bs0 && ag_bs_has_evaluator(iso->bs0) ? iso->bs0 : NULL;
    AG_SPLINE* bs = out && exact ? out->bs0 : NULL;
    for (int i = 0; bs && i < out->nbs; ++i, bs = bs->next)
        if (!ag_bs_has_evaluator(bs) && ag_bs_evaluator_copy(exact, bs, 0) != 0) {
            ag_free(&out);
            break;
        }
    return out;
}

/* Moves the splines of piece to the end of *out (made from the first
 * piece), keeping their parameters; piece is freed. */
static void append_piece(AG_CURVE** out, AG_CURVE* piece)
{
    if (!*out) {
        *out = piece;
        return;
    }
    ag_bs_ring_splice((*out)->bs0, piece->bs0);
    (*out)->nbs += piece->nbs;
    piece->bs0 = piece->bs = NULL;
    piece->nbs = 0;
    ag_free(&piece);
}

static AG_CURVE* finish(AG_CURVE* out)
{
    if (out) {
        out->form = -2;
        out->bs = out->bs0;
        ag_box_invalidate(out);
    }
    return out;
}

/* The line's crossings with the loops, or 0 with *status set. */
static int crossings(int fixed, double x, AG_BOUNDARY* bnds, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status)
{
    int st = 0;
    /* Both answer 0: what goes wrong comes back in st. */
    if (fixed == 0)
        (void)ag_bnds_isoline_u(x, bnds, cross, touch, &st);
    else
        (void)ag_bnds_isoline_v(x, bnds, cross, touch, &st);
    if (st) {
        *status = st;
        ag_free(cross);
        ag_free(touch);
        return 0;
    }
    return 1;
}

static AG_CURVE* face_isocurve(int fixed, double x, AG_SURFACE* srf, AG_BOUNDARY* bnds, int* status)
{
    *status = 0;
    double r[2];
    if (!srf)
        return NULL;
    srf_range(srf, fixed, r);
    if (x < r[0] - AG_PARAM_TOL || x > r[1] + AG_PARAM_TOL)
        return NULL;
    x = fmin(r[1], fmax(r[0], x));
    AG_CP_LIST *cross = NULL, *touch = NULL;
    if (!crossings(fixed, x, bnds, &cross, &touch, status))
        return NULL;
    AG_CURVE *iso = cross ? full_iso(fixed, x, srf) : NULL, *out = NULL;
    if (cross && !iso)
        *status = 1;
    for (AG_CPOINT* a = cross && iso ? cross->cp1 : NULL; a && a->next; a = a->next->next) {
        double lo = a->P[0], hi = a->next->P[0];
        if (hi - lo < AG_PARAM_TOL)
            continue;
        AG_CURVE* piece = iso_piece(iso, lo, hi);
        if (!piece) {
            *status = 1;
            ag_free(&out);
            break;
        }
        append_piece(&out, piece);
        if (a->next == cross->cpn)
            break;
    }
    ag_free(&iso);
    ag_free(&cross);
    ag_free(&touch);
    return finish(out);
}

AG_CURVE* ag_face_isocurve_u(double u, AG_SURFACE* srf, AG_BOUNDARY* bnds, int* status)
{
    int dummy;
    return face_isocurve(0, u, srf, bnds, status ? status : &dummy);
}

AG_CURVE* ag_face_isocurve_v(double v, AG_SURFACE* srf, AG_BOUNDARY* bnds, int* status)
{
    int dummy;
    return face_isocurve(1, v, srf, bnds, status ? status : &dummy);
}

void* ag_face_isocurve_m(void* ob, double x, int direction)
{
    AG_FACE* face = ob;
    int status = 0;
    AG_CURVE* c = direction == 1 ? ag_face_isocurve_u(x, face->srf, face->ob, &status)
                                 : ag_face_isocurve_v(x, face->srf, face->ob, &status);
    if (status)
        ag_free(&c);
    return c;
}

/* ---- Breakpoints ------------------------------------------------------------------- */

AG_BRK* ag_brk_insert(double value, int before, int after, AG_BRK** head, AG_BRK* at)
{
    AG_BRK* b = ag_alloc(sizeof *b);
    if (!b)
        return NULL;
    b->value = value;
    b->before = before;
    b->after = after;
    if (!*head) {
        b->next = b->prev = b;
        *head = b;
        return b;
    }
    /* In order: before the first larger value (at the end when none),
     * starting the search at `at` when given. */
    AG_BRK* q = at ? at : *head;
    while (q->value <= value && q->next != *head)
        q = q->next;
    if (q->value <= value) {
        b->prev = q;
        b->next = q->next;
    } else {
        b->next = q;
        b->prev = q->prev;
        if (q == *head)
            *head = b;
    }
    b->prev->next = b;
    b->next->prev = b;
    return b;
}

void ag_brk_free(AG_BRK** head)
{
    AG_BRK* b = head ? *head : NULL;
    if (!b)
        return;
    b->prev->next = NULL;
    while (b) {
        AG_BRK* next = b->next;
        ag_dealloc((void**)&b, sizeof *b);
        b = next;
    }
    *head = NULL;
}

/* The breakpoint within AG_PARAM_TOL of v, else a new one there. */
static AG_BRK* brk_at(double v, AG_BRK** head, int* failed)
{
    AG_BRK* q = *head;
    if (q)
        do {
            if (fabs(q->value - v) <= AG_PARAM_TOL)
                return q;
            q = q->next;
        } while (q != *head);
    AG_BRK* b = ag_brk_insert(v, -1, -1, head, NULL);
    if (!b)
        *failed = 1;
    else if (b->prev != b && b->prev->value < v) {
        /* A new point inside a stretch has that stretch's state. */
        b->before = b->after = b->prev->after;
    }
    return b;
}

void ag_brk_merge_touch(AG_BRK** head, AG_CPOINT* first)
{
    int failed = 0;
    double va = first->P[0], vb = first->next ? first->next->P[0] : va;
    AG_BRK* a = brk_at(va, head, &failed);
    AG_BRK* b = failed ? NULL : brk_at(vb, head, &failed);
    if (failed)
        return;
    /* Along the loop counts as inside. */
    a->after = 0;
    for (AG_BRK* q = a->next; q != b && q != *head; q = q->next)
        q->before = q->after = 0;
    b->before = 0;
}

AG_BRK* ag_brk_list(AG_CP_LIST* cross, AG_CP_LIST* touch, const double* domain)
{
    AG_BRK* head = NULL;
    int k = 0;
    for (AG_CPOINT* c = cross ? cross->cp1 : NULL; c; c = c == cross->cpn ? NULL : c->next, ++k)
        if (!ag_brk_insert(c->P[0], k % 2 ? 1 : -1, k % 2 ? -1 : 1, &head, head ? head->prev : NULL)) {
            ag_brk_free(&head);
            return NULL;
        }
    for (AG_CPOINT* t = touch ? touch->cp1 : NULL; t && t->next; t = t->next->next) {
        ag_brk_merge_touch(&head, t);
        if (t->next == touch->cpn)
            break;
    }
    if (!head || head->value > domain[0] + AG_PARAM_TOL) {
        if (!ag_brk_insert(domain[0], 2, head ? head->before : -1, &head, NULL)) {
            ag_brk_free(&head);
            return NULL;
        }
    } else {
        head->before = 2;
        head->value = domain[0];
    }
    AG_BRK* last = head->prev;
    if (last->value < domain[1] - AG_PARAM_TOL) {
        if (!ag_brk_insert(domain[1], last->after, 2, &head, last)) {
            ag_brk_free(&head);
            return NULL;
        }
    } else {
        last->after = 2;
        last->value = domain[1];
    }
    return head;
}

AG_CURVE* ag_brk_cut_spline(AG_BRK* head, AG_CURVE** iso, int* status)
{
    AG_CURVE* out = NULL;
    AG_BRK* b = head;
    if (b)
        do {
            if (b->after == 1 || b->after == 0) {
                /* An inside stretch runs to the next breakpoint that leaves
                 * it. */
                AG_BRK* e = b->next;
                while (e != head && (e->after == 1 || e->after == 0))
                    e = e->next;
                if (e == head)
                    e = head->prev;
                if (e->value - b->value >= AG_PARAM_TOL) {
                    AG_CURVE* piece = iso_piece(*iso, b->value, e->value);
                    if (!piece) {
                        *status = 1;
                        ag_free(&out);
                        break;
                    }
                    append_piece(&out, piece);
                }
                if (e == head->prev)
                    break;
                b = e;
            }
            if (b->after == 2)
                break;
            b = b->next;
        } while (b != head);
    ag_free(iso);
    return finish(out);
}

AG_CURVE* ag_face_isocurve_cut(const AG_ISOCURVE_CUT* in)
{
    int dummy;
    int* status = in->status ? in->status : &dummy;
    *status = 0;
    int fixed = in->direction ? 1 : 0;
    double r[2];
    if (!in->srf)
        return NULL;
    srf_range(in->srf, fixed, r);
    if (in->x < r[0] - AG_PARAM_TOL || in->x > r[1] + AG_PARAM_TOL)
        return NULL;
    double x = fmin(r[1], fmax(r[0], in->x)), dom[2];
    AG_CURVE* iso = full_iso(fixed, x, in->srf);
    if (!iso || ag_crv_get_domain(iso, dom) != 0) {
        *status = 1;
        ag_free(&iso);
        return NULL;
    }
    AG_CP_LIST *cross = NULL, *touch = NULL;
    if (!crossings(fixed, x, in->boundaries, &cross, &touch, status)) {
        ag_free(&iso);
        return NULL;
    }
    AG_BRK* ring = ag_brk_list(cross, touch, dom);
    if (!ring)
        *status = 1;
    AG_CURVE* out = ring ? ag_brk_cut_spline(ring, &iso, status) : NULL;
    ag_free(&iso);
    ag_brk_free(&ring);
    ag_free(&cross);
    ag_free(&touch);
    return out;
}
