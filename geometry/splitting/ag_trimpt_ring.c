/* Crossing records of a trimming curve and their rings ordered along the
 * parameter-space curve: making, copying and freeing records, inserting
 * isolated records and overlap pairs with tolerances, and merging one
 * edge's ring into the face's. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/splitting/ag_trimpt.h"

#include <math.h>
#include <string.h>

static void put(double* dst, const double* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src ? src[i] : 0.0;
}

static void unlink_rec(AG_TRIMPT* r)
{
    r->prev->next = r->next;
    r->next->prev = r->prev;
    r->next = r->prev = r;
}

/* r linked in just before at (at may be null: r stays alone). */
static void link_before(AG_TRIMPT* r, AG_TRIMPT* at)
{
    if (!at) {
        r->next = r->prev = r;
        return;
    }
    r->next = at;
    r->prev = at->prev;
    at->prev->next = r;
    at->prev = r;
}

static void free_rec(AG_TRIMPT* r) { ag_dealloc((void**)&r, sizeof *r); }

/* Unlinks r from the ring at *head (advancing the head past it) and frees
 * it. */
static void drop(AG_TRIMPT* r, AG_TRIMPT** head)
{
    if (*head == r)
        *head = r->next == r ? NULL : r->next;
    unlink_rec(r);
    free_rec(r);
}

/* Replaces old by r in the ring (head moved along) and frees old. */
static void replace(AG_TRIMPT* old, AG_TRIMPT* r, AG_TRIMPT** head)
{
    if (old->next == old) {
        r->next = r->prev = r;
    } else {
        link_before(r, old);
        unlink_rec(old);
    }
    if (*head == old)
        *head = r;
    free_rec(old);
}

static int is_curve_end(int code) { return code == 5 || code == -5; }

AG_TRIMPT* ag_trimpt_new(AG_TRIMPT** head, AG_FACE* face, AG_TEDGE* te, double t, const double* P, double pt,
                         const double* uv, double te_t, const double* te_P, double pe_t, const double* pe_uv,
                         double tw_t, const double* tw_uv, double d3, double d2, int before, int after, int from2d)
{
    if (!head)
        return NULL;
    AG_TRIMPT* r = ag_alloc(sizeof *r);
    if (!r)
        return NULL;
    r->face = face;
    r->te = te;
    r->t = t;
    put(r->P, P, 3);
    r->pt = pt;
    put(r->uv, uv, 2);
    r->te_t = te_t;
    put(r->te_P, te_P, 3);
    r->pe_t = pe_t;
    put(r->pe_uv, pe_uv, 2);
    r->tw_t = tw_t;
    put(r->tw_uv, tw_uv, 2);
    r->d3 = d3;
    r->d2 = d2;
    r->before = before;
    r->after = after;
    r->from2d = from2d;
    link_before(r, *head);
    if (!*head)
        *head = r;
    return r;
}

void ag_trimpt_ring_free(AG_TRIMPT** head)
{
    if (!head)
        return;
    while (*head)
        drop(*head, head);
}

AG_TRIMPT* ag_trimpt_copy(const AG_TRIMPT* rec, AG_TRIMPT** head)
{
    if (!rec || !head)
        return NULL;
    AG_TRIMPT* r = ag_alloc(sizeof *r);
    if (!r)
        return NULL;
    memcpy(r, rec, sizeof *r);
    link_before(r, *head);
    if (!*head)
        *head = r;
    return r;
}

AG_TRIMPT* ag_trimpt_ring_copy(const AG_TRIMPT* ring)
{
    AG_TRIMPT* out = NULL;
    if (ring) {
        const AG_TRIMPT* r = ring;
        do {
            /* A ring short of a record would pass for the whole. */
            if (!ag_trimpt_copy(r, &out)) {
                ag_trimpt_ring_free(&out);
                return NULL;
            }
            r = r->next;
        } while (r != ring);
    }
    return out;
}

/* A better record replacing one of the ring keeps the ring's sides except
 * where it marks a curve end itself. */
static void take_ring_sides(AG_TRIMPT* keep, const AG_TRIMPT* lost)
{
    if (!is_curve_end(keep->before))
        keep->before = lost->before;
    if (!is_curve_end(keep->after))
        keep->after = lost->after;
}

AG_TRIMPT* ag_trimpt_insert(AG_TRIMPT* x, AG_TRIMPT** head, double tol)
{
    if (!head)
        return NULL;
    if (!x)
        return *head;
    x->next = x->prev = x;
    AG_TRIMPT* first = *head;
    if (!first) {
        *head = x;
        return x;
    }
    if (x->pt < first->pt - tol) {
        link_before(x, first);
        *head = x;
        return x;
    }
    if (fabs(x->pt - first->pt) <= tol) {
        if (x->d2 >= first->d2) {
            if (is_curve_end(x->before))
                first->before = x->before;
            if (is_curve_end(x->after))
                first->after = x->after;
            free_rec(x);
        } else {
            if (first->after == 0)
                x->after = 0;
            if (is_curve_end(first->before))
                x->before = first->before;
            replace(first, x, head);
        }
        return *head;
    }
    AG_TRIMPT* r = first->next;
    while (r != first && r->pt + tol < x->pt)
        r = r->next;
    if (r == first) { /* beyond every record */
        link_before(x, first);
        return *head;
    }
    if (fabs(x->pt - r->pt) <= tol) {
        if (r->d2 > x->d2) {
            take_ring_sides(x, r);
            replace(r, x, head);
        } else {
            if (is_curve_end(x->before))
                r->before = x->before;
            if (is_curve_end(x->after))
                r->after = x->after;
            free_rec(x);
        }
    } else if (r->before != 0) {
        link_before(x, r);
    } else { /* inside an overlap that ends at r */
        free_rec(x);
    }
    return *head;
}

AG_TRIMPT* ag_trimpt_merge_overlap(AG_TRIMPT** pair, AG_TRIMPT** head, double tol0, double tol1)
{
    if (!head)
        return NULL;
    if (!pair || !*pair)
        return *head;
    AG_TRIMPT* s = *pair;
    AG_TRIMPT* e = s->next != s ? s->next : NULL;
    *pair = NULL;
    if (!*head) {
        *head = s;
        return s;
    }
    if (e)
        unlink_rec(e);
    unlink_rec(s);
    double end_pt = e ? e->pt : s->pt;

    /* f: the last record well before the start; h: the first well beyond
     * the end. The ring is sorted, so the records between them are the ones
     * the overlap covers. */
    AG_TRIMPT* r = *head;
    int n = 0, i_f = -1, i_h = -1;
    do {
        if (r->pt + tol0 < s->pt)
            i_f = n;
        if (i_h < 0 && r->pt - tol1 > end_pt)
            i_h = n;
        ++n;
        r = r->next;
    } while (r != *head);
    if (i_h < 0)
        i_h = n;
    AG_TRIMPT* f = NULL;
    AG_TRIMPT* h = NULL;
    AG_TRIMPT* first = *head;
    r = first;
    for (int i = 0; i < n; ++i) {
        AG_TRIMPT* nx = r->next;
        if (i == i_f)
            f = r;
        else if (i == i_h)
            h = r;
        else if (i > i_f && i < i_h) {
            unlink_rec(r);
            free_rec(r);
        }
        r = nx;
    }

    if (f && f->after == 0) { /* an overlap from f runs on across the start */
        free_rec(s);
        s = NULL;
    }
    if (e && h && h->before == 0) { /* the end falls inside an overlap ending at h */
        free_rec(e);
        e = NULL;
    }
    AG_TRIMPT* lead = s ? s : e;
    AG_TRIMPT* at = f ? f->next : h;
    if (at) {
        if (s)
            link_before(s, at);
        if (e)
            link_before(e, at);
    } else if (s && e) {
        s->next = s->prev = e;
        e->next = e->prev = s;
    }
    *head = f ? first : (lead ? lead : h);
    return *head;
}

void ag_trimpt_merge(AG_TRIMPT** add, AG_TRIMPT** acc, AG_CURVE* pcrv, AG_SURFACE* srf, double tol)
{
    if (!add || !acc || !*add)
        return;
    if (!*acc) {
        *acc = *add;
        *add = NULL;
        return;
    }
    while (*add) {
        AG_TRIMPT* r = *add;
        if (r->after != 0) {
            *add = r->next == r ? NULL : r->next;
            unlink_rec(r);
            /* Both answer the head they leave in *acc. */
            (void)ag_trimpt_insert(r, acc, ag_pcrv_param_tol_at(r->pt, tol, pcrv, srf));
        } else if (r->next == r) {
            drop(r, add);
        } else {
            AG_TRIMPT* e = r->next;
            *add = e->next == r ? NULL : e->next;
            unlink_rec(r);
            unlink_rec(e);
            link_before(e, r);
            AG_TRIMPT* pair = r;
            double tol0 = ag_pcrv_param_tol_at(r->pt, tol, pcrv, srf);
            double tol1 = ag_pcrv_param_tol_at(e->pt, tol, pcrv, srf);
            (void)ag_trimpt_merge_overlap(&pair, acc, tol0, tol1);
        }
    }
}

double ag_pcrv_param_tol_at(double pt, double tol, AG_CURVE* pcrv, AG_SURFACE* srf)
{
    double c[3] = {0, 0, 0}, d[3] = {0, 0, 0}, S[3], Su[3], Sv[3];
    if (!pcrv || !srf || ag_crv_pt_at(pcrv, pt, c) != 0 || ag_crv_tangent_at(pcrv, pt, d) != 0 ||
        ag_srf_eval_d1(c[0], c[1], srf, S, Su, Sv) < 0)
        return 100.0;
    double v2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        double vi = Su[i] * d[0] + Sv[i] * d[1];
        v2 += vi * vi;
    }
    double speed = sqrt(v2);
    return tol <= 100.0 * speed ? tol / speed : 100.0;
}
