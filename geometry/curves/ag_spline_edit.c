/* Spline editing: parameter shifts, reversal, copies, splitting and
 * extraction, re-ending (trimming or extending), extension to a point,
 * joining, weights, de Casteljau steps and Bezier segments. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

void ag_bs_set_start_param(double t, AG_SPLINE* bs)
{
    if (!bs)
        return;
    ag_attr_clear(&bs->attributes);
    double shift = t - ag_knot(bs->node0);
    const double* prev = NULL;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        if (q->t != prev)
            *q->t += shift;
        prev = q->t;
    }
}

int ag_bs_reverse(AG_SPLINE* bs)
{
    if (!bs)
        return -1;
    ag_attr_clear(&bs->attributes);
    if (bs->spans < 1)
        return -2;
    int p = bs->degree, s = bs->spans;
    AG_CNODE *lo = ag_bs_first_node(bs), *hi = ag_bs_last_node(bs);
    for (int i = 0; i < p + (s - 1) / 2; ++i, lo = lo->next, hi = hi->prev) {
        double* t = lo->t;
        lo->t = hi->t;
        hi->t = t;
    }
    const double* prev = NULL;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        if (q->t != prev)
            *q->t = -*q->t;
        prev = q->t;
    }
    lo = bs->node0;
    hi = ag_bs_last_node(bs);
    for (int i = 0; i < (s + p) / 2; ++i, lo = lo->next, hi = hi->prev) {
        double* pw = lo->Pw;
        lo->Pw = hi->Pw;
        hi->Pw = pw;
    }
    bs->node = bs->node0;
    return 0;
}

int ag_bs_reverse_keep_domain(AG_SPLINE* bs)
{
    if (!bs)
        return -1;
    double start = ag_knot(bs->node0);
    int r = ag_bs_reverse(bs);
    if (r == 0)
        ag_bs_set_start_param(start, bs);
    return r;
}

AG_SPLINE* ag_bs_copy(AG_SPLINE* bs, AG_SPLINE* next, AG_SPLINE* prev)
{
    if (!bs)
        return NULL;
    AG_SPLINE* c = ag_bs_copy_m(bs);
    if (!c)
        return NULL;
    c->form = ag_bs_form(bs);
    ag_bs_ring_insert(c, next, prev);
    return c;
}

AG_SPLINE* ag_bs_copy_data(AG_SPLINE* bs, AG_SPLINE* target)
{
    if (!bs)
        return NULL;
    const int made = !target;
    if (!target) {
        target = ag_bs_new(bs->degree, bs->rat, bs->ctype, bs->dim);
        if (!target)
            return NULL;
        if (!bs->box)
            ag_box_release_any(&target->box, target->dim);
    }
    ag_attr_clear(&target->attributes);
    if (target->box && target->dim != bs->dim)
        ag_box_release_any(&target->box, target->dim);
    int n = ag_bs_cv_size(bs), old = ag_bs_cv_size(target);
    if (n != old) {
        for (AG_CNODE* q = target->node0; q; q = q->next) {
            ag_cnode_free_cv(q, old);
            ag_cnode_set_cv(q, n, NULL);
        }
    }
    target->ctype = bs->ctype;
    target->rat = bs->rat;
    target->dim = bs->dim;
    target->form = bs->form;
    *target->node0->t = ag_knot(bs->node0);
    *target->noden->t = ag_knot(bs->noden);
    for (AG_CNODE *s = bs->node0, *d = target->node0; s && d; s = s->next, d = d->next)
        ag_v_copy(s->Pw, d->Pw, n);
    if (bs->box && target->box)
        ag_box_copy(bs->box, target->box, bs->dim);
    target->node = target->node0;
    /* A segment of an exactly evaluated spline keeps evaluating exactly, or
     * is not had. */
    if (ag_bs_has_evaluator(bs) && ag_bs_evaluator_copy(bs, target, 0) != 0) {
        if (made)
            ag_free(&target);
        return NULL;
    }
    return target;
}

void ag_bs_replace(AG_SPLINE* dst, AG_SPLINE** psrc)
{
    if (!dst || !psrc || !*psrc)
        return;
    AG_SPLINE* src = *psrc;
    ag_bs_free_nodes(dst);
    ag_box_free(&dst->box, dst->dim);
    ag_attr_clear(&dst->attributes);
    dst->ctype = src->ctype;
    dst->dim = src->dim;
    dst->degree = src->degree;
    dst->spans = src->spans;
    dst->rat = src->rat;
    dst->form = ag_bs_form(src);
    dst->node0 = src->node0;
    dst->noden = src->noden;
    dst->node = src->node;
    dst->box = src->box;
    src->node0 = src->noden = src->node = NULL;
    src->box = NULL;
    ag_bs_free((void**)psrc);
}

void ag_bs_swap_nodes(AG_SPLINE* a, AG_SPLINE* b)
{
    AG_SPLINE keep = *a;
    a->node0 = b->node0;
    a->noden = b->noden;
    a->node = b->node;
    a->spans = b->spans;
    a->degree = b->degree;
    a->rat = b->rat;
    a->ctype = b->ctype;
    a->form = b->form;
    b->node0 = keep.node0;
    b->noden = keep.noden;
    b->node = keep.node;
    b->spans = keep.spans;
    b->degree = keep.degree;
    b->rat = keep.rat;
    b->ctype = keep.ctype;
    b->form = keep.form;
    if (a->box)
        ag_bs_box_invalidate(a);
    if (b->box)
        ag_bs_box_invalidate(b);
}

/* Cuts a clamped spline at an inner t: 0 with *front the part before t
 * (not yet in bs's ring) and bs the part after, 1 when no full knot run
 * could be made at t (*front null), or -1 when memory ran out, with bs
 * as it was (-2 when it ran out inserting the knot, which has reported it).
 * Everything the cut needs is taken before the knot goes in. */
static int cut_clamped(AG_SPLINE* bs, double t, AG_SPLINE** front)
{
    int p = bs->degree;
    *front = NULL;
    double* knot = ag_alloc(sizeof(double));
    AG_CNODE* lead = NULL;
    int leads = 0;
    for (; knot && leads < p - 1; ++leads) {
        AG_CNODE* q = ag_cnode_new(lead, NULL, NULL, NULL);
        if (!q)
            break;
        lead = q;
    }
    AG_SPLINE* f = knot && leads == p - 1 ? ag_bs_new_header(bs->dim, NULL, NULL, bs->ctype, p, 0, bs->rat, 0) : NULL;
    int r = !f ? -1 : ag_bs_insert_knot(t, p + 1, bs, AG_PARAM_TOL) >= 0 ? 0 : -2;
    AG_CNODE* at = NULL;
    if (r == 0) {
        (void)ag_bs_find_span(t, bs); /* t was just inserted, so it lies in the domain */
        at = bs->node;
        if (fabs(t - ag_knot(at)) <= AG_PARAM_TOL) {
            while (at->prev && at->prev->t == at->t)
                at = at->prev;
        } else {
            at = at->next;
        }
        int m = 0;
        for (AG_CNODE* q = at; q && q->t == at->t; q = q->next)
            ++m;
        if (m < p + 1)
            r = 1;
    }
    if (r != 0) {
        while (lead) {
            AG_CNODE* q = lead->next;
            ag_dealloc((void**)&lead, sizeof(AG_CNODE));
            lead = q;
        }
        ag_dealloc((void**)&knot, sizeof(double));
        ag_bs_free((void**)&f);
        return r;
    }
    int E = 0;
    for (AG_CNODE* q = bs->node0; q != at; q = q->next)
        ++E;
    f->spans = E;
    f->node0 = f->node = bs->node0;
    f->noden = at;
    AG_CNODE* cut = ag_cnode_step(at, p);
    cut->prev->next = NULL;
    cut->prev = NULL;
    *knot = ag_knot(at);
    cut->t = knot;
    if (lead) {
        AG_CNODE* tail = lead;
        for (AG_CNODE* q = lead; q; q = q->next) {
            q->t = knot;
            tail = q;
        }
        tail->next = cut;
        cut->prev = tail;
    }
    bs->node0 = bs->node = cut;
    int spans = 0;
    for (AG_CNODE* q = cut; q != bs->noden; q = q->next)
        ++spans;
    bs->spans = spans;
    bs->form = f->form = -2;
    if (bs->box)
        ag_bs_box_invalidate(bs);
    *front = f;
    return 0;
}

int ag_bs_split_at(AG_SPLINE* bs, double t, AG_SPLINE** front)
{
    *front = NULL;
    if (!bs || !bs->node0)
        return 0;
    ag_attr_clear(&bs->attributes);
    double a = ag_knot(bs->node0), b = ag_knot(bs->noden);
    if (bs->form == 2 && b > a) {
        while (t < a)
            t += b - a;
        while (t > b)
            t -= b - a;
    }
    if (fabs(t - a) <= AG_PARAM_TOL)
        t = a;
    else if (fabs(t - b) <= AG_PARAM_TOL)
        t = b;
    /* An unclamped spline is clamped and cut on a copy, so that a refusal
     * after the clamp leaves it as it was. */
    AG_SPLINE* work = ag_bs_clamped(bs) ? bs : ag_bs_copy(bs, NULL, NULL);
    int r = work ? 0 : -1;
    if (r == 0 && ag_bs_clamp_ends(work, 0) == AG_BS_CLAMP_REFUSED)
        r = -2; /* the clamp has reported it */
    AG_SPLINE* f = NULL;
    if (r == 0 && t > a && t < b)
        r = cut_clamped(work, t, &f);
    if (work != bs) {
        if (r >= 0)
            ag_bs_swap_nodes(bs, work);
        ag_bs_free((void**)&work);
    }
    if (r < 0) {
        /* Heard once: only a refusal no routine below has reported. */
        if (r == -1)
            ag_call_error_fn(AG_BS_SPLIT_ERR, 1, 904, 2, NULL);
        return AG_BS_SPLIT_REFUSED;
    }
    if (f) {
        ag_bs_ring_insert(f, bs, NULL);
        *front = f;
    } else if (r == 0 && t >= b) {
        *front = bs;
    }
    return 0;
}

AG_SPLINE* ag_bs_split(AG_SPLINE* bs, double t)
{
    AG_SPLINE* front;
    (void)ag_bs_split_at(bs, t, &front); /* a refusal leaves front null, which is this form's answer for it */
    return front;
}

AG_SPLINE* ag_bs_extract(double a, double b, AG_SPLINE* bs)
{
    if (!bs || b <= a)
        return NULL;
    AG_SPLINE* c = ag_bs_copy(bs, NULL, NULL);
    if (!c)
        return NULL;
    AG_SPLINE *front, *part;
    if (ag_bs_split_at(c, a, &front) != 0 || front == c) {
        ag_bs_free((void**)&c);
        return NULL;
    }
    if (front)
        ag_bs_free((void**)&front);
    if (ag_bs_split_at(c, b, &part) != 0 || !part) {
        ag_bs_free((void**)&c);
        return NULL;
    }
    if (part != c)
        ag_bs_free((void**)&c);
    return part;
}

/* Moves one end of the spline to t: p Boehm insertions of t that push the
 * old end knots outward. Knot k[i] and point v[j] are the nodes holding the
 * end's knots K[i - p] and points V[j - 1]; Vb holds (p + 1) rows of work. */
static void reend(AG_SPLINE* bs, double t, AG_CNODE** k, AG_CNODE** v, double* Vb)
{
    int p = bs->degree, dim = bs->dim, hd = ag_bs_cv_size(bs);
    /* p is at most 64 here, so the knots always fit on the stack. */
    double Kb[2 * 64];
    double* K = Kb + p;
    for (int i = -p; i < p; ++i)
        K[i] = ag_knot(k[i + p]);
    for (int j = 0; j <= p; ++j) {
        double* row = Vb + (size_t)j * hd;
        ag_v_copy(v[j]->Pw, row, hd);
        if (bs->rat == 1)
            ag_v_scale(row[dim], row, row, dim);
    }
    double* V = Vb + hd; /* V[-1] is the first row */
    for (int pass = 0; pass < p; ++pass) {
        for (int j = p - 1; j >= 0; --j) {
            double a = (t - K[j - p]) / (K[j] - K[j - p]);
            ag_v_lin_comb(a, V + (size_t)j * hd, 1.0 - a, V + (size_t)(j - 1) * hd, V + (size_t)j * hd, hd);
            K[j] = K[j - 1];
        }
        K[0] = t;
    }
    for (int j = 0; j <= p; ++j) {
        double* row = Vb + (size_t)j * hd;
        if (bs->rat == 1 && row[dim] != 0.0)
            ag_v_scale(1.0 / row[dim], row, row, dim);
        ag_v_copy(row, v[j]->Pw, hd);
    }
}

enum { REEND_LOCAL = 65 * 8 };

/* The work rows of a re-ending: local when they fit, else from the kernel's
 * allocator (null, with AG_BS_TRIM_ERR through the error hook, when it
 * refuses). */
static double* reend_rows(const AG_SPLINE* bs, double* local)
{
    int size = (bs->degree + 1) * ag_bs_cv_size(bs);
    double* rows = size <= REEND_LOCAL ? local : ag_alloc_dbl(size);
    if (!rows)
        ag_call_error_fn(AG_BS_TRIM_ERR, 1, 904, 2, NULL);
    return rows;
}

static void reend_rows_free(const AG_SPLINE* bs, double** rows, double* local)
{
    if (*rows && *rows != local)
        ag_free_dbl(rows, (bs->degree + 1) * ag_bs_cv_size(bs));
}

static int end_movable(const AG_SPLINE* bs, double t)
{
    return bs && bs->noden && bs->degree <= 64 && t - ag_knot(bs->noden->prev) > AG_PARAM_TOL;
}

static int start_movable(const AG_SPLINE* bs, double t)
{
    return bs && bs->node0 && bs->degree <= 64 && ag_knot(bs->node0->next) - t > AG_PARAM_TOL;
}

static void move_end(AG_SPLINE* bs, double t, double* rows)
{
    int p = bs->degree;
    AG_CNODE *k[128], *v[65];
    AG_CNODE* q = ag_cnode_step(bs->noden, -p);
    for (int i = 0; i < 2 * p; ++i, q = q->next)
        k[i] = q;
    q = bs->noden->prev;
    for (int j = 0; j <= p; ++j, q = q->next)
        v[j] = q;
    reend(bs, t, k, v, rows);
    ag_bs_share_knot_run(bs->noden, 1);
    *bs->noden->t = t;
    ag_bs_geometry_changed(bs);
}

static void move_start(AG_SPLINE* bs, double t, double* rows)
{
    int p = bs->degree;
    AG_CNODE *k[128], *v[65];
    for (int i = -p; i < p; ++i)
        k[i + p] = ag_cnode_step(bs->node0, -i);
    for (int j = -1; j < p; ++j)
        v[j + 1] = ag_cnode_step(bs->node0, p - 1 - j);
    reend(bs, t, k, v, rows);
    ag_bs_share_knot_run(bs->node0, -1);
    *bs->node0->t = t;
    ag_bs_geometry_changed(bs);
}

int ag_bs_reend(AG_SPLINE* bs, int ends, double a, double b)
{
    double local[REEND_LOCAL], *rows = NULL;
    int moved = 0;
    if ((ends & 1) && start_movable(bs, a)) {
        if (!(rows = reend_rows(bs, local)))
            return -1;
        move_start(bs, a, rows);
        moved = 1;
    }
    /* Judged after the start moved, as a second trim would judge it; the
     * rows are held by then whenever the start moved, so only a spline
     * still as it was can be refused here. */
    if ((ends & 2) && end_movable(bs, b)) {
        if (!rows && !(rows = reend_rows(bs, local)))
            return -1;
        move_end(bs, b, rows);
        moved = 1;
    }
    reend_rows_free(bs, &rows, local);
    return moved;
}

int ag_bs_trim_end(AG_SPLINE* bs, double t) { return ag_bs_reend(bs, 2, 0.0, t); }

int ag_bs_trim_start(AG_SPLINE* bs, double t) { return ag_bs_reend(bs, 1, t, 0.0); }

int ag_bs_trim(double a, double b, AG_SPLINE* bs) { return ag_bs_reend(bs, 3, a, b); }

int ag_bs_extend_to_pt(AG_SPLINE* bs, const double* X, int end)
{
    if (!bs || bs->dim > AG_MAX_DIM)
        return 0;
    int dim = bs->dim;
    double P[AG_MAX_DIM], D[AG_MAX_DIM];
    double te = end ? ag_knot(bs->noden) : ag_knot(bs->node0);
    int read = end ? ag_eval_d1_left(te, bs, P, D) : ag_eval_d1(te, bs, P, D);
    if (read < 0) {
        ag_call_error_fn(AG_BS_TRIM_ERR, 2, 0, 0, NULL);
        return -1;
    }
    double len = ag_v_len(D, dim);
    double step = len > 0 ? ag_v_dist(P, X, dim) / len : 0.0;
    /* Extended on a copy: without the knot at the old end, moving the end
     * point would change the curve before it. */
    AG_SPLINE* work = ag_bs_copy(bs, NULL, NULL);
    if (!work)
        return -1;
    int moved = end ? ag_bs_trim_end(work, te + step) : ag_bs_trim_start(work, te - step);
    if (moved < 0 || ag_bs_insert_knot_tol(te, 1, work) < 0) {
        ag_free(&work);
        return -1;
    }
    double* cv = end ? ag_bs_last_cv(work) : work->node0->Pw;
    double w = work->rat ? cv[dim] : 1.0;
    if (work->rat == -1)
        ag_v_scale(w, X, cv, dim);
    else
        ag_v_copy(X, cv, dim);
    ag_bs_swap_nodes(bs, work);
    ag_free(&work);
    ag_bs_geometry_changed(bs);
    return 1;
}

/* Weight of a rational spline at one end of its domain into *w: 0, or -1
 * when an unclamped end cannot be evaluated (its work memory refused, or a
 * dimension above AG_MAX_DIM). */
static int end_weight(AG_SPLINE* bs, int end, double* w)
{
    int dim = bs->dim;
    if (ag_bs_end_clamped(bs, end)) {
        *w = (end ? ag_bs_last_cv(bs) : bs->node0->Pw)[dim];
        return 0;
    }
    double P[AG_MAX_DIM + 1];
    if (dim > AG_MAX_DIM)
        return -1;
    AG_CNODE out = {NULL, NULL, P, NULL};
    AG_CNODE* node = bs->node;
    bs->node = end ? bs->noden->prev : bs->node0;
    int read = ag_bs_eval_homog(end ? ag_knot(bs->noden) : ag_knot(bs->node0), 0, bs, &out);
    bs->node = node;
    if (read < 0)
        return -1;
    *w = P[dim];
    return 0;
}

int ag_bs_join_factor(AG_SPLINE* a, AG_SPLINE* b, double* f)
{
    *f = 1.0;
    if (!a->rat || !b->rat)
        return 0;
    double wa, wb;
    if (end_weight(a, 1, &wa) < 0 || end_weight(b, 0, &wb) < 0) {
        ag_call_error_fn(AG_CRV_JOIN_ERR, 4, 0, 0, NULL);
        return -1;
    }
    if (wa != wb && wb != 0.0)
        *f = wa / wb;
    return 0;
}

AG_SPLINE* ag_bs_join(AG_SPLINE* a, AG_SPLINE** pb)
{
    if (!a || !pb)
        return NULL;
    if (!*pb)
        return a;
    /* Read before anything moves, so a failure leaves both as they were. */
    double f;
    if (ag_bs_join_factor(a, *pb, &f) < 0)
        return NULL;
    ag_bs_join_scaled(a, pb, f);
    return a;
}

void ag_bs_join_scaled(AG_SPLINE* a, AG_SPLINE** pb, double f)
{
    AG_SPLINE* b = *pb;
    double ea = ag_knot(a->noden);
    if (fabs(ag_knot(b->node0) - ea) > AG_PARAM_TOL)
        ag_bs_set_start_param(ea, b);
    else
        *b->node0->t = ea;
    if (f != 1.0) {
        for (AG_CNODE* q = b->node0; q; q = q->next) {
            if (b->rat == 1)
                q->Pw[b->dim] *= f;
            else
                ag_v_scale(f, q->Pw, q->Pw, b->dim + 1);
        }
    }
    int n = ag_bs_cv_size(b);
    AG_CNODE *last = ag_bs_last_node(a), *after = b->node0->next;
    AG_CNODE* q = ag_bs_first_node(b);
    after->prev = NULL;
    b->node0->next = NULL;
    while (q) {
        AG_CNODE* next = q->next;
        if (q->t != after->t && !(next && next->t == q->t))
            ag_cnode_free_knot(q);
        q->t = NULL;
        ag_cnode_free_cv(q, n);
        ag_dealloc((void**)&q, sizeof(AG_CNODE));
        q = next;
    }
    last->next = after;
    after->prev = last;
    a->noden = b->noden;
    a->spans += b->spans + a->degree - 1;
    if (a->box && b->box && ag_box_is_set(a->box) && ag_box_is_set(b->box))
        ag_box_union(a->box, b->box, a->box, a->dim);
    else if (a->box)
        ag_bs_box_invalidate(a);
    b->node0 = b->noden = b->node = NULL;
    ag_bs_free((void**)pb);
    a->ctype = 0;
    ag_attr_clear(&a->attributes);
    a->form = -2;
}

int ag_bs_join_form(AG_SPLINE* a, AG_SPLINE** pb)
{
    if (!a || !pb || !*pb)
        return 0;
    AG_SPLINE* joined = ag_bs_join(a, pb);
    return joined ? ag_bs_form(joined) : AG_BS_JOIN_REFUSED;
}

int ag_bs_join_if_continuous(AG_SPLINE* a, AG_SPLINE** pb)
{
    if (!a || !pb || !*pb || a->dim != (*pb)->dim || a->dim > AG_MAX_DIM)
        return -2;
    AG_SPLINE* b = *pb;
    double pa[AG_MAX_DIM], pbv[AG_MAX_DIM];
    if (ag_bs_end_pt(a, 1, pa) < 0 || ag_bs_end_pt(b, 0, pbv) < 0)
        return -3; /* not to be taken for ends that do not meet */
    if (ag_v_dist2(pa, pbv, a->dim) > ag_tol.dist2 || ag_bs_form(a) != 0 || ag_bs_form(b) != 0)
        return -2;
    if (a->degree != b->degree || a->rat != b->rat)
        return -1;
    return ag_bs_join_form(a, pb);
}

int ag_bs_make_rational(AG_SPLINE* bs)
{
    if (!bs || bs->rat)
        return 0;
    int dim = bs->dim, count = 0, c = 0;
    double** pts = ag_bs_fresh_points(bs, dim + 1, &count);
    if (!pts)
        return -1;
    for (AG_CNODE* q = bs->node0; q && c < count; q = q->next, ++c) {
        double* old = q->Pw;
        q->Pw = pts[c];
        pts[c] = NULL;
        ag_v_copy(old, q->Pw, dim);
        q->Pw[dim] = 1.0;
        ag_free_dbl(&old, dim);
    }
    ag_bs_fresh_points_free(&pts, count, dim + 1);
    bs->rat = 1;
    ag_attr_clear(&bs->attributes);
    return 1;
}

/* The node of control point p, walking from the start; null when the
 * spline has fewer than p + 1 control points. */
static AG_CNODE* node_at(AG_SPLINE* bs, int p)
{
    AG_CNODE* q = bs->node0;
    for (int i = 0; q && i < p; ++i)
        q = q->next;
    return q;
}

/* The steps walk the node chain itself, so no buffer bounds the degree. */
int ag_bez_blend_start(AG_SPLINE* bs, double x)
{
    if (!bs || !node_at(bs, bs->degree))
        return -1;
    int p = bs->degree, n = ag_bs_cv_size(bs);
    for (int i = 0; i < p; ++i) {
        AG_CNODE* q = bs->node0;
        for (int k = 0; k < p - i; ++k, q = q->next)
            ag_v_lin_comb(x, q->next->Pw, 1.0 - x, q->Pw, q->Pw, n);
    }
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return 0;
}

int ag_bez_blend_end(AG_SPLINE* bs, double x)
{
    AG_CNODE* last = bs ? node_at(bs, bs->degree) : NULL;
    if (!last)
        return -1;
    int p = bs->degree, n = ag_bs_cv_size(bs);
    for (int i = 0; i < p; ++i) {
        AG_CNODE* q = last;
        for (int k = p; k > i; --k, q = q->prev)
            ag_v_lin_comb(x, q->Pw, 1.0 - x, q->prev->Pw, q->Pw, n);
    }
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return 0;
}

static int bez_set_end(AG_SPLINE* bs, double t, int end)
{
    if (!bs || bs->spans != 1 || !node_at(bs, bs->degree))
        return -1;
    double a = ag_knot(bs->node0), b = ag_knot(bs->noden);
    /* An empty domain gives no fraction to move by. */
    if (a == b)
        return -1;
    double x = (t - a) / (b - a);
    int rat = bs->rat;
    (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
    *(end ? bs->noden : bs->node0)->t = t;
    /* Cannot fail: the control points were counted above. */
    (void)(end ? ag_bez_blend_end(bs, x) : ag_bez_blend_start(bs, x));
    if (rat == 1)
        (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    return 0;
}

int ag_bez_set_start(AG_SPLINE* bs, double t) { return bez_set_end(bs, t, 0); }
int ag_bez_set_end(AG_SPLINE* bs, double t) { return bez_set_end(bs, t, 1); }

void ag_bs_average_joint(AG_SPLINE* a, AG_SPLINE* b)
{
    if (!a || !b)
        return;
    double *pa = ag_bs_last_cv(a), *pb = b->node0->Pw;
    ag_v_mid(pa, pb, pa, a->dim);
    ag_v_copy(pa, pb, a->dim);
    if (a->box)
        ag_bs_box_invalidate(a);
    if (b->box)
        ag_bs_box_invalidate(b);
}

int ag_bs_to_bezier_segments(AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    /* Cut on a copy: a refusal midway leaves the spline as it was. */
    AG_SPLINE* work = ag_bs_copy(bs, NULL, NULL);
    if (!work)
        return 1;
    if (ag_bs_trim(ag_knot(work->node0), ag_knot(work->noden), work) < 0) {
        ag_free(&work);
        return 1;
    }
    int count = 0;
    for (AG_CNODE* q = work->node0->next; q && q != work->noden; q = q->next)
        if (q->t != q->prev->t)
            ++count;
    double local[64];
    double* knots = count <= 64 ? local : ag_alloc_dbl(count);
    int ok = knots != NULL;
    int i = 0;
    for (AG_CNODE* q = work->node0->next; ok && q && q != work->noden; q = q->next)
        if (q->t != q->prev->t)
            knots[i++] = ag_knot(q);
    for (i = 0; ok && i < count; ++i)
        ok = ag_bs_insert_knot(knots[i], work->degree, work, AG_PARAM_TOL) >= 0;
    if (knots != local)
        ag_free_dbl(&knots, count);
    if (ok)
        ag_bs_swap_nodes(bs, work);
    ag_free(&work);
    return ok ? 0 : 1;
}
