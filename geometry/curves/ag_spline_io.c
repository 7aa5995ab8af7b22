/* The spline's debug print, its binary stream form and drawing through the
 * kernel's draw hook. */
#include "geometry/curves/ag_spline_internal.h"

#include <stdarg.h>
#include <stdio.h>

/* Prints, stores, reloads and draws a spline by walking its node list, where equal consecutive
   knots share one double, so comparing pointers finds a run. The list has spans + 2 * degree - 1
   nodes, and the first degree - 1 of them, before node0, carry no control point. The stream holds
   six integers, then multiplicity and value per run, the control points and the box; reader and
   writer must keep that order in step. Drawing points bs->node at the span to convert and restores
   it afterwards. */
static void say(const char* text) { ag_call_print_fn(text); }

static void sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void sayf(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    say(line);
}

/* Values 1, 2, 3 come out as { 1, 2, 3 }. A count of zero gives {} even for a null pointer; a null
   pointer with a positive count prints NULL inside the braces. */
static void print_vector(const double* v, int n)
{
    say("{");
    if (n > 0) {
        if (!v) {
            say(" NULL ");
        } else {
            for (int i = 0; i < n; ++i)
                sayf(i + 1 < n ? " %g," : " %g ", v[i]);
        }
    }
    say("}");
}

/* The returned text closes the parenthesis that ag_bs_print opened and ends the line, so the two
   must change together. */
static const char* rat_text(int rat)
{
    switch (rat) {
    case -1:
        return "homogeneous rational)\n";
    case 0:
        return "not rational)\n";
    case 1:
        return "non-homogeneous rational)\n";
    default:
        return "Illegal value)\n";
    }
}

static const char* ctype_text(int ctype)
{
    switch (ctype) {
    case 0:
        return "nothing special";
    case AG_LINE:
        return "LINE";
    case AG_PARABOLA:
        return "PARABOLA";
    case AG_CIRCLE:
        return "CIRCLE";
    case AG_ELLIPSE:
        return "ELLIPSE";
    case AG_HYPERBOLA:
        return "HYPERBOLA";
    case AG_C2_CUBIC:
        return "C2_CUBIC";
    case AG_POWER:
        return "POWER";
    case AG_POWER01:
        return "POWER01";
    case AG_BEZIER:
        return "BEZIER";
    case AG_BEZIER01:
        return "BEZIER01";
    case AG_POWER_STD:
        return "POWER_STD";
    default:
        return "?UNKNOWN?";
    }
}

static const char* form_text(int form)
{
    switch (form) {
    case -2:
        return "invalid)\n";
    case 0:
        return "open)\n";
    case 1:
        return "closed)\n";
    case 2:
        return "closed with periodic control data)\n";
    default:
        return "Illegal value)\n";
    }
}

/* Level 1 stops after the header fields, level 2 adds the box, the knots and the first and last
   control points, and higher levels list all control points. A level of zero or less prints
   nothing; -1 means the node list is too short for degree and spans. */
int ag_bs_print(void* ob, int level)
{
    AG_SPLINE* bs = ob;
    if (!bs || level <= 0)
        return 0;
    sayf("dimension: %d\n", bs->dim);
    sayf("degree %d  spans %d\n", bs->degree, bs->spans);
    sayf("->rat %d (", bs->rat);
    say(rat_text(bs->rat));
    sayf("B-spline type: %d (%s)\n", bs->ctype, ctype_text(bs->ctype));
    sayf("->form %d  (", bs->form);
    say(form_text(bs->form));
    sayf("->prev %p  ->next %p\n", (void*)bs->prev, (void*)bs->next);
    if (level == 1)
        return 0;
    if (bs->box)
        ag_box_print(bs->box, bs->dim);
    if (!bs->node0)
        return 0;
    AG_CNODE* first = ag_cnode_step(bs->node0, -(bs->degree - 1));
    if (!first) {
        say("This bspline data structure contains errors.\n");
        return -1;
    }
    say("knot vector (multiplicity) value\n");
    int count = bs->spans + 2 * bs->degree - 1, seen = 0, item = 0;
    for (AG_CNODE* q = first; q;) {
        int m = 0;
        AG_CNODE* r = q;
        /* Compares addresses, not values: two separate doubles of equal value would print as two
           runs. */
        while (r && r->t == q->t)
            r = r->next, ++m;
        seen += m;
        ++item;
        sayf("(%d) %g", m, q->t ? *q->t : 0.0);
        say(item % 5 == 0 ? "\n" : "  ");
        q = r;
    }
    if (item % 5 != 0)
        say("\n");
    if (seen < count) {
        say("Not enough knots\n");
        return -1;
    }
    say("\nControl points:");
    int n = ag_bs_cv_size(bs), N = bs->spans + bs->degree;
    if (level == 2) {
        say(" ");
        print_vector(bs->node0->Pw, n);
        say(", ");
        if (N > 2)
            sayf("... ( %d control points ) ..., ", N - 2);
        /* noden lies spans nodes after node0, so degree - 1 more steps reach the last of the spans
           + degree control points. */
        AG_CNODE* last = ag_cnode_step(bs->noden, bs->degree - 1);
        if (last)
            print_vector(last->Pw, n);
        else
            say("{ NULL!? }");
        say("\n");
    } else {
        say("\n\n");
        int k = 0;
        for (AG_CNODE* q = bs->node0; q; q = q->next, ++k) {
            sayf("%3d: ", k);
            print_vector(q->Pw, n);
            say("\n");
        }
    }
    return 0;
}

/* Returns the box writer's result, or -1 at the first problem. A failure after the header has gone
   out leaves a partial record in the stream, since nothing is rewound. */
int ag_bs_write(void* ob, void* stream)
{
    AG_SPLINE* bs = ob;
    if (!bs || bs->dim <= 0 || bs->degree <= 0 || bs->spans <= 0)
        return -1;
    int form = ag_bs_form(bs);
    if (form < -1 || form > 2 || bs->rat < -1 || bs->rat > 1 || !bs->node0 || !bs->noden)
        return -1;
    AG_CNODE* first = ag_cnode_step(bs->node0, -(bs->degree - 1));
    if (!first)
        return -1;
    int head[6] = {bs->dim, bs->form, bs->ctype, bs->degree, bs->spans, bs->rat};
    if (ag_write_int32s(head, 6, stream) != 6)
        return -1;
    int count = bs->spans + 2 * bs->degree - 1, seen = 0;
    for (AG_CNODE* q = first; q;) {
        if (!q->t)
            return -1;
        int m = 0;
        AG_CNODE* r = q;
        while (r && r->t == q->t)
            r = r->next, ++m;
        if (m > bs->degree)
            return -1;
        if (ag_write_int32s(&m, 1, stream) != 1 || ag_write_doubles(q->t, 1, stream) != 1)
            return -1;
        seen += m;
        q = r;
    }
    if (seen != count)
        return -1;
    int n = ag_bs_cv_size(bs);
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (!q->Pw || ag_write_doubles(q->Pw, n, stream) != n)
            return -1;
    return ag_box_write(bs->box, bs->dim, stream);
}

/* Limits of what a stream may describe. The nodes are made as their knots
 * arrive, so a short stream stops after at most one run of nodes beyond
 * what it holds; the caps keep a run, and a node's point, small. */
enum { MAX_STREAM_DEGREE = 64, MAX_STREAM_SPANS = 1 << 22 };

/* Fills a spline the caller has already created. On -1 it stays partly filled, with the nodes and
   box made so far attached so that freeing the spline releases them. */
int ag_bs_read(void* stream, void* ob)
{
    AG_SPLINE* bs = ob;
    int head[6];
    if (!bs || ag_read_int32s(head, 6, stream) != 6)
        return -1;
    int dim = head[0], form = head[1], ctype = head[2], p = head[3], s = head[4], rat = head[5];
    if (dim <= 0 || dim > AG_STREAM_MAX_DIM || form < -2 || form > 2 || p <= 0 || p > MAX_STREAM_DEGREE || s <= 0 ||
        s > MAX_STREAM_SPANS || rat < -1 || rat > 1)
        return -1;
    bs->dim = dim;
    bs->form = form;
    bs->ctype = ctype;
    bs->degree = p;
    bs->spans = s;
    bs->rat = rat;
    /* Degree 3 with 2 spans has 7 knots: node0 settles at index 2 and noden at index 4, leaving 5
       nodes from node0 on for the control points. */
    int count = s + 2 * p - 1;
    AG_CNODE* last = NULL;
    int seen = 0;
    while (seen < count) {
        int m;
        double v;
        if (ag_read_int32s(&m, 1, stream) != 1 || ag_read_doubles(&v, 1, stream) != 1)
            return -1;
        /* Checked before making the run's nodes, so a run can neither be empty nor carry the list
           past count. */
        if (m <= 0 || m > p || seen + m > count)
            return -1;
        for (int i = 0; i < m; ++i, ++seen) {
            AG_CNODE* node = ag_cnode_new(NULL, last, NULL, NULL);
            if (!node)
                return -1;
            /* Any node of the list lets the spline's free find them all. */
            if (!bs->node0)
                bs->node0 = node;
            /* The first node of a run gets a new double and the rest point to it; equal but
               separate doubles would lose the multiplicity. */
            if (i == 0) {
                ag_cnode_set_knot(node, v);
                if (!node->t)
                    return -1;
            } else {
                node->t = last->t;
            }
            if (seen == p - 1)
                bs->node0 = bs->node = node;
            if (seen == p - 1 + s)
                bs->noden = node;
            last = node;
        }
    }
    AG_CNODE* q;
    int n = ag_bs_cv_size(bs);
    for (q = bs->node0; q; q = q->next) {
        ag_cnode_set_cv(q, n, NULL);
        if (!q->Pw || ag_read_doubles(q->Pw, n, stream) != n)
            return -1;
    }
    /* The box is read here rather than by the box reader so that a short read
   * fails the whole spline and a box of another dimension is refused. */
    int box_dim;
    if (ag_read_int32s(&box_dim, 1, stream) != 1)
        return -1;
    if (box_dim == 0)
        return 0;
    /* The box is attached before its corners are read, so after a short read ag_bs_free still
       finds it. */
    if (box_dim != dim || !(bs->box = ag_box_new(dim)))
        return -1;
    if (ag_read_doubles(bs->box->min, dim, stream) != dim || ag_read_doubles(bs->box->max, dim, stream) != dim)
        return -1;
    return 0;
}

/* One span drawn as a Bezier segment of points (x, y, z, w). */
static int draw_span(AG_SPLINE* bs, double** hom, double* pts, int p)
{
    int dim = bs->dim, hd = ag_bs_cv_size(bs);
    double* ptr[66];
    if (ag_bs_span_bezier_cvs(bs, hom, 1) != 0)
        return 0;
    /* The rows hold (w·x, w) for rational splines, x otherwise. */
    if (bs->rat == 1)
        for (int i = 0; i <= p; ++i)
            ag_v_scale(hom[i][dim], hom[i], hom[i], dim);
    double a = ag_knot(bs->node), b = ag_knot(bs->node->next);
    int count = p + 1;
    for (int i = 0; i <= p; ++i) {
        double* pt = pts + 4 * i;
        ag_v_zero(pt, 4);
        /* Coordinates beyond the third are dropped and missing ones stay zero: a planar rational
           row (wx, wy, w) becomes (wx, wy, 0, w). */
        for (int k = 0; k < dim && k < 3; ++k)
            pt[k] = hom[i][k];
        pt[3] = bs->rat ? hom[i][dim] : 1.0;
    }
    (void)hd;
    if (dim == 1) {
        if (bs->rat) {
            /* Raise by one degree so that the parameter can ride as t·w. */
            double raised[4 * 66];
            /* Raised point k mixes old points k - 1 and k by l = k / (p + 1). For degree 1 on [0,
               1] with weights 1 and 2, the weights become 1, 1.5, 2 and the x entries 0, 0.5, 2,
               which divide to parameters 0, 1/3 and 1. */
            for (int k = 0; k <= p + 1; ++k) {
                double l = (double)k / (p + 1);
                const double *lo = k > 0 ? pts + 4 * (k - 1) : NULL, *hi = k <= p ? pts + 4 * k : NULL;
                double* r = raised + 4 * k;
                ag_v_zero(r, 4);
                if (lo)
                    ag_v_inc_scaled(l, lo, r, 4);
                if (hi)
                    ag_v_inc_scaled(1.0 - l, hi, r, 4);
                r[1] = r[0];
                r[0] = (hi ? (1.0 - l) * a * hi[3] : 0.0) + (lo ? l * b * lo[3] : 0.0);
            }
            ag_v_copy(raised, pts, 4 * (p + 2));
            count = p + 2;
        } else {
            for (int i = 0; i <= p; ++i) {
                /* The value moves to y before x is overwritten. Evenly spaced x entries make x
                   follow the parameter: degree 3 on [2, 5] gives 2, 3, 4, 5. */
                pts[4 * i + 1] = pts[4 * i];
                pts[4 * i] = a + (b - a) * i / p;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        ptr[i] = pts + 4 * i;
    /* The points sit in a buffer that the next span reuses and ag_bs_draw frees, so they are valid
       just during the hook call. */
    return ag_call_draw_fn(count, ptr) != 0;
}

int ag_bs_draw(void* ob)
{
    AG_SPLINE* bs = ob;
    if (!bs || bs->dim <= 0 || bs->degree <= 0 || bs->spans <= 0 || bs->degree > 64)
        return -1;
    /* The setter hands back the hook it replaces, so clearing it and putting it straight back
       reads the present one. */
    ag_draw_fn hook = ag_set_draw_fn(NULL);
    ag_set_draw_fn(hook);
    if (!hook)
        return -1;
    int p = bs->degree, hd = ag_bs_cv_size(bs), failed = 0;
    /* One block holds p + 1 rows of hd doubles, then p + 2 points of 4, the extra point being room
       for the degree raise. Degree 3 with hd 3 takes 12 + 20 = 32, and the free below must pass
       the same size. */
    double* store = ag_alloc_dbl((p + 1) * hd + 4 * (p + 2));
    double* hom[65];
    if (!store)
        return -1;
    for (int i = 0; i <= p; ++i)
        hom[i] = store + (size_t)i * hd;
    double* pts = store + (size_t)(p + 1) * hd;
    AG_CNODE* saved = bs->node;
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next) {
        /* Neighbours sharing one knot bound a span of no length, which has nothing to draw. */
        if (q->t == q->next->t)
            continue;
        bs->node = q;
        failed |= draw_span(bs, hom, pts, p);
    }
    bs->node = saved;
    ag_free_dbl(&store, (p + 1) * hd + 4 * (p + 2));
    return failed ? -1 : 0;
}
