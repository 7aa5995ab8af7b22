/* The light intersection points kept in a ring sorted by s: ordered
 * insertion that drops a point already present or lying inside a
 * coincident stretch, and Newton steps to the closest points of two
 * splines. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

/* Keeps points in a ring ordered by rising s with the smallest at list->pt0, and refines parameter
   pairs by Newton steps. An insertion first brackets the new s between two neighbours, using a
   cursor that remembers the last place, then links the point in or frees it as a duplicate. A
   nonzero mark on a point means that the stretch from it to the next one is coincident. Insertion
   takes over the point it is given, so the caller must not rely on it afterwards. The two Newton
   functions work on splines alone and do not touch the ring. */
#define SAME_PT2 1e-12
#define SAME_PARAM 1e-10

/* The sign is reversed from the usual comparison: s of 2 against 1 gives -1, so the larger s ranks
   first. */
int ag_xcc_pt_cmp(const AG_XCC_PT* a, const AG_XCC_PT* b)
{
    if (a->s > b->s)
        return -1;
    return a->s < b->s ? 1 : 0;
}

AG_XCC_PT* ag_xcc_pt_seek_after(const AG_XCC_PT* pt, AG_XCC_PT** cursor, AG_XCC_PT* stop)
{
    /* Stops at the first s not below that of pt. In a ring 1, 3, 5 a point at 4 finds 5; one at 6
       wraps to the head, leaves the cursor on 5 and returns NULL. */
    while (pt->s > (*cursor)->s) {
        *cursor = (*cursor)->next;
        if (*cursor == stop) {
            *cursor = stop->prev;
            return NULL;
        }
    }
    return *cursor;
}

AG_XCC_PT* ag_xcc_pt_seek_before(AG_XCC_PT* stop, const AG_XCC_PT* pt, AG_XCC_PT** cursor)
{
    /* Stops at the first s not above that of pt. NULL means that pt lies before the head, where
       the cursor then remains. */
    while (pt->s < (*cursor)->s) {
        if (*cursor == stop)
            return NULL;
        *cursor = (*cursor)->prev;
    }
    return *cursor;
}

void ag_xcc_pt_bracket(AG_XCC_PT** cursor, AG_XCC_PT_LIST* list, const AG_XCC_PT* pt, AG_XCC_PT** before,
                       AG_XCC_PT** after)
{
    AG_XCC_PT* head = list->pt0;
    *before = *after = NULL;
    if (!head)
        return;
    if (!*cursor)
        *cursor = head;
    /* The second search starts where the first left the cursor. In a ring 1, 3, 5 with the cursor
       on 1, a point at 4 finds 5 after it and then steps back to 3. An equal s gives the same
       point on both sides. */
    if (pt->s > (*cursor)->s) {
        *after = ag_xcc_pt_seek_after(pt, cursor, head);
        *before = ag_xcc_pt_seek_before(head, pt, cursor);
    } else if (pt->s < (*cursor)->s) {
        *before = ag_xcc_pt_seek_before(head, pt, cursor);
        if (!*before)
            *cursor = head;
        *after = ag_xcc_pt_seek_after(pt, cursor, head);
    } else {
        *before = *after = *cursor;
    }
}

void ag_xcc_pt_bracket_head(AG_XCC_PT_LIST* list, const AG_XCC_PT* pt, AG_XCC_PT** before, AG_XCC_PT** after)
{
    AG_XCC_PT* cursor = list->pt0;
    ag_xcc_pt_bracket(&cursor, list, pt, before, after);
}

void ag_xcc_pt_remove(AG_XCC_PT* pt, AG_XCC_PT_LIST* list)
{
    /* The head must move on before the point is freed; a ring of one becomes an empty list. */
    if (list->pt0 == pt)
        list->pt0 = pt->next == pt ? NULL : pt->next;
    ag_xcc_pt_free(&pt);
}

static int same_point(const AG_XCC_PT* a, const AG_XCC_PT* b, int dim, int with_params)
{
    if (ag_v_dist2(a->P, b->P, dim) > SAME_PT2)
        return 0;
    /* Comparing the parameters keeps two points apart where a curve passes twice through one
       place. */
    return !with_params || (fabs(a->s - b->s) <= SAME_PARAM && fabs(a->t - b->t) <= SAME_PARAM);
}

static void link_after(AG_XCC_PT* pt, AG_XCC_PT* prev)
{
    pt->prev = prev;
    pt->next = prev->next;
    prev->next->prev = pt;
    prev->next = pt;
}

static void insert(AG_XCC_PT_LIST* list, AG_XCC_PT** cursor, AG_XCC_PT* pt, int dim, int with_params)
{
    pt->next = pt->prev = pt;
    if (!list->pt0) {
        list->pt0 = pt;
        if (cursor)
            *cursor = pt;
        return;
    }
    AG_XCC_PT *before, *after;
    if (cursor)
        ag_xcc_pt_bracket(cursor, list, pt, &before, &after);
    else
        ag_xcc_pt_bracket_head(list, pt, &before, &after);
    /* Needs a neighbour on both sides: beyond either end of the ring there is no stretch to lie
       in. */
    int inside = before && after && before->mark;
    if (inside || (before && same_point(pt, before, dim, with_params)) ||
        (after && same_point(pt, after, dim, with_params))) {
        ag_xcc_pt_free(&pt);
        return;
    }
    if (before) {
        link_after(pt, before);
    } else {
        /* Without a point before it, pt goes ahead of the head, and the head must follow to keep
           the smallest s first. */
        link_after(pt, after->prev);
        if (after == list->pt0)
            list->pt0 = pt;
    }
}

static int list_dim(const AG_XCC_PT_LIST* list) { return list->crvA ? list->crvA->dim : 3; }

void ag_xcc_pt_insert(AG_XCC_PT_LIST* list, AG_XCC_PT** cursor, AG_XCC_PT* pt)
{
    AG_XCC_PT* local = NULL;
    insert(list, cursor ? cursor : &local, pt, list_dim(list), 1);
}

/* Compares by position alone, so a point at the same place with other parameters is dropped if it
   is a neighbour. */
void ag_xcc_pt_insert_pt(AG_XCC_PT_LIST* list, AG_XCC_PT* pt, int n) { insert(list, NULL, pt, n, 0); }

#define MERGE_PT2 1e-12
#define MERGE_S 1e-8

/* Links the two-point chain pt -> pt->next behind prev. */
static void link_pair_after(AG_XCC_PT* pt, AG_XCC_PT* prev)
{
    AG_XCC_PT* e = pt->next;
    /* Read before prev->next changes. If prev is alone in the ring, next is prev itself and the
       pair closes back onto it. */
    AG_XCC_PT* next = prev->next;
    pt->prev = prev;
    prev->next = pt;
    e->next = next;
    next->prev = e;
}

/* Whether the optional confirming point lies on p. */
static int confirms(const double* Q, const AG_XCC_PT* p, int dim) { return Q && ag_v_dist2(Q, p->P, dim) <= MERGE_PT2; }

/* Two stretch ends found apart by rounding share one parameter. */
static void merge_s(AG_XCC_PT* a, AG_XCC_PT* b)
{
    /* For example 0.2 and 0.200000004 both become 0.200000002, while a gap of 1e-8 or more is left
       as it is. */
    if (fabs(a->s - b->s) < MERGE_S)
        a->s = b->s = 0.5 * (a->s + b->s);
}

/* Expects pt to lead a chain of exactly two points, the start and end of a stretch. Q may be NULL,
   in which case no joint is confirmed and touching stretches are fused. */
void ag_xcc_pt_insert_pair(AG_XCC_PT_LIST* list, AG_XCC_PT** cursor, AG_XCC_PT* pt, const double* Q)
{
    AG_XCC_PT* local = NULL;
    if (!cursor)
        cursor = &local;
    AG_XCC_PT* e = pt->next;
    /* The chain stands as a ring of its own until it is linked in. */
    e->next = pt;
    pt->prev = e;
    if (!list->pt0) {
        list->pt0 = pt;
        *cursor = pt;
        return;
    }
    int dim = list_dim(list);
    AG_XCC_PT *before, *after, *a = NULL;
    ag_xcc_pt_bracket(cursor, list, pt, &before, &after);
    if (after && same_point(pt, after, dim, 0))
        a = after;
    else if (before && same_point(pt, before, dim, 0))
        a = before;
    if (!a) {
        if (before) {
            link_pair_after(pt, before);
        } else {
            link_pair_after(pt, after->prev);
            if (after == list->pt0)
                list->pt0 = pt;
        }
    } else if (a != list->pt0 && a->prev->mark) {
        /* a ends a stretch that the new one continues. */
        if (confirms(Q, a, dim)) {
            /* A confirmed joint keeps both points, the end of the old stretch and the start of the
               new one, at a common s. */
            merge_s(a, pt);
            link_pair_after(pt, a);
        } else {
            /* An unconfirmed joint disappears: with pt and a both gone, the marked point before
               them leads straight to e, and two stretches become one. The pair is linked first so
               that e is already in the ring. */
            link_pair_after(pt, a);
            ag_xcc_pt_free(&pt);
            ag_xcc_pt_remove(a, list);
        }
    } else {
        /* Here pt takes the place of a. Linking comes first because a may be the head, perhaps the
           only point, and the removal then passes the head on to pt. */
        link_pair_after(pt, a);
        ag_xcc_pt_remove(a, list);
    }
    *cursor = e;
    AG_XCC_PT* g = e->next;
    /* Nothing is left to settle if the ring wraps round or the next point lies clearly beyond e at
       another place. */
    if (g == list->pt0 || (g->s > e->s && !same_point(g, e, dim, 0)))
        return;
    if (g->mark) {
        /* The next stretch starts where the new one ends. */
        if (confirms(Q, g, dim)) {
            merge_s(g, e);
            return;
        }
        *cursor = e->prev;
        ag_xcc_pt_remove(e, list);
    }
    /* Reached with or without a mark on g. An unmarked g is replaced by e; for a marked one e has
       gone too, so the new stretch runs on to the end of the next. */
    ag_xcc_pt_remove(g, list);
}

void ag_xcc_pt_append(AG_XCC_PT_LIST* list, double ta, double tb, const double* P, int dim, int swap)
{
    /* No order is checked and no duplicate sought here, so the caller has to supply points in
       order of s. If no point can be made, the list stays as it was. */
    AG_XCC_PT* p = ag_xcc_pt_new(list->pt0, NULL, swap ? tb : ta, swap ? ta : tb, P, dim);
    if (p && !list->pt0)
        list->pt0 = p;
}

static double clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

/* Returns -1 if an evaluation fails, leaving the outputs unset, 1 if the last evaluated points
   coincide and 0 if they are apart. */
int ag_bs_bs_closest_newton(AG_SPLINE* bsA, AG_SPLINE* bsB, int max_iter, double s_min, double s_max, double t_min,
                            double t_max, double s, double t, double* s_out, double* t_out)
{
    int n = bsA->dim;
    double P[3] = {0, 0, 0}, dP[3] = {0, 0, 0}, Q[3] = {0, 0, 0}, dQ[3] = {0, 0, 0};
    double oldP[3] = {0, 0, 0}, oldQ[3] = {0, 0, 0}, step = 0, old_step = 0;
    for (int it = 0; it < max_iter; ++it) {
        if (ag_eval_d1(s, bsA, P, dP) < 0 || ag_eval_d1(t, bsB, Q, dQ) < 0)
            return -1;
        /* Both points have settled and the steps stopped shrinking fast. */
        if (it > 0 && ag_v_dist2(P, oldP, n) <= 0.25e-12 && ag_v_dist2(Q, oldQ, n) <= 0.25e-12 &&
            4.0 * step >= old_step)
            break;
        ag_v_copy(P, oldP, 3);
        ag_v_copy(Q, oldQ, 3);
        double w[3] = {0, 0, 0};
        ag_v_sub(Q, P, w, n);
        /* The step makes the gap between the linearised curves perpendicular to both tangents.
           With dP = (1,0), dQ = (0,1) and w = (2,3), det is -1, s grows by 2 and t falls by 3,
           which brings both points together. */
        double qp = ag_v_dot(dQ, dP, n), pp = ag_v_dot(dP, dP, n), qq = ag_v_dot(dQ, dQ, n);
        double wp = ag_v_dot(w, dP, n), wq = ag_v_dot(w, dQ, n);
        double det = qp * qp - pp * qq;
        /* Parallel tangents: the linearised conditions say nothing. */
        if (fabs(det) <= AG_EPS * (fabs(qp * qp) + fabs(pp * qq)))
            break;
        double ns = clamp(s + (qp * wq - wp * qq) / det, s_min, s_max);
        double nt = clamp(t + (pp * wq - wp * qp) / det, t_min, t_max);
        old_step = step;
        step = fabs(nt - t) + fabs(ns - s);
        s = ns;
        t = nt;
    }
    *s_out = s;
    *t_out = t;
    return ag_v_dist2(P, Q, n) <= 1e-12;
}

/* Newton on Q being the foot of P, f1 = (Q - P).Q' = 0, and on the
 * tangents being parallel, f2 = -P'.b = 0, with b = Q' x (P' x Q') (in 2D
 * Q' turned a quarter), so that a touch is found where the closest-point
 * system is singular. */
int ag_bs_bs_touch_newton(AG_SPLINE* bsA, AG_SPLINE* bsB, int max_iter, double s_min, double s_max, double t_min,
                          double t_max, double s, double t, double* s_out, double* t_out)
{
    int n = bsA->dim;
    double P[3] = {0, 0, 0}, dP[3] = {0, 0, 0}, ddP[3] = {0, 0, 0};
    double Q[3] = {0, 0, 0}, dQ[3] = {0, 0, 0}, ddQ[3] = {0, 0, 0};
    double oldP[3] = {0, 0, 0}, oldQ[3] = {0, 0, 0}, step = 0, old_step = 0;
    for (int it = 0; it < max_iter; ++it) {
        if (ag_eval_d2(s, bsA, P, dP, ddP) < 0 || ag_eval_d2(t, bsB, Q, dQ, ddQ) < 0)
            return -1;
        if (it > 0 && ag_v_dist2(P, oldP, n) <= 0.25e-12 && ag_v_dist2(Q, oldQ, n) <= 0.25e-12 &&
            4.0 * step >= old_step)
            break;
        ag_v_copy(P, oldP, 3);
        ag_v_copy(Q, oldQ, 3);
        double w[3] = {0, 0, 0}, a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        ag_v_sub(Q, P, w, n);
        /* In 3D f2 is minus the squared length of dP x dQ, in 2D minus their plane cross product.
           For dP = (1,0), a dQ of (0,1) gives b = (1,0) and f2 = -1, while (2,0) gives 0. */
        if (n == 3) {
            double u[3];
            ag_v_cross(dP, dQ, u);
            ag_v_cross(dP, u, a);
            ag_v_cross(dQ, u, b);
        } else {
            a[0] = dP[1], a[1] = -dP[0];
            b[0] = dQ[1], b[1] = -dQ[0];
        }
        double f1 = ag_v_dot(w, dQ, n), f2 = -ag_v_dot(dP, b, n);
        /* The first row holds the slopes of f1 in s and t, the second row serves f2, and the steps
           below solve the system by Cramer's rule. */
        double j11 = -ag_v_dot(dP, dQ, n), j12 = ag_v_dot(ddQ, w, n) + ag_v_dot(dQ, dQ, n);
        double j21 = -ag_v_dot(ddP, b, n), j22 = ag_v_dot(ddQ, a, n);
        double det = j11 * j22 - j12 * j21;
        if (fabs(det) <= AG_EPS * (fabs(j11 * j22) + fabs(j12 * j21)))
            break;
        double ns = clamp(s + (-f1 * j22 + f2 * j12) / det, s_min, s_max);
        double nt = clamp(t + (-f2 * j11 + f1 * j21) / det, t_min, t_max);
        old_step = step;
        step = fabs(nt - t) + fabs(ns - s);
        s = ns;
        t = nt;
    }
    *s_out = s;
    *t_out = t;
    /* Tells a true touch, 1, from a place where the tangents are parallel but the curves stay
       apart, 0. */
    return ag_v_dist2(P, Q, n) <= 1e-12;
}
