/* The cheap exact route of a spline/spline intersection: when one of the
 * two is a line or a circle, the other is walked span by span and each
 * Bezier segment meets the line or each arc in closed form. */
#include "geometry/ag_intersect.h"

enum { OTHER, LINE, CIRCLE };

static int kind_of(const AG_SPLINE* bs)
{
    if (bs->degree == 1 && bs->spans == 1 && bs->rat == 0)
        return LINE;
    if (bs->ctype == AG_LINE)
        return LINE;
    return bs->ctype == AG_CIRCLE ? CIRCLE : OTHER;
}

typedef void (*leaf_fn)(AG_SPLINE* seg, AG_SPLINE* other, AG_XCC_HEADER* hdr, int swapped, int* err);

static void line_leaf(AG_SPLINE* seg, AG_SPLINE* line, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    if (seg->degree == 1 && seg->rat == 0) {
        /* The segment is the first spline of the line/line routine. */
        ag_x_line_line(seg, line, hdr, swapped, err);
        return;
    }
    ag_x_bez_line(seg, line, hdr, swapped, err);
}

static void arc_leaf(AG_SPLINE* seg, AG_SPLINE* arc, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    ag_x_bez_arc(seg, arc, hdr, swapped, err);
}

static void circle_leaf(AG_SPLINE* arc, AG_SPLINE* bs, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    ag_x_arc_bs_spans(arc, bs, hdr, swapped, err);
}

/* Walks the Bezier segments of bs, handing each with other to the leaf. */
static void walk(AG_SPLINE* bs, AG_SPLINE* other, AG_XCC_HEADER* hdr, int swapped, int* err, leaf_fn leaf)
{
    *err = 0;
    int dim = bs->dim;
    AG_BOX *box = ag_box(bs), *other_box = ag_box(other);
    if (!box || !other_box) {
        *err = 1;
        return;
    }
    if (!ag_box_overlap(box, other_box, hdr->eps, dim))
        return;
    int direct = bs->spans == 1 && ag_bs_end_clamped(bs, 0) && ag_bs_end_clamped(bs, 1);
    AG_CNODE* saved = bs->node;
    AG_SPLINE* scratch = NULL;
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next) {
        while (q->next && q->next != bs->noden && q->t == q->next->t)
            q = q->next;
        if (!q->next || *q->t == *q->next->t)
            continue;
        bs->node = q;
        AG_SPLINE* seg = bs;
        if (!direct) {
            AG_SPLINE* made = ag_bs_span_bezier(bs, scratch);
            if (!made) {
                *err = 1; /* a segment left out would lose its crossings */
                break;
            }
            scratch = made;
            /* It answers its argument, which is not null here. */
            (void)ag_bs_to_nonhomogeneous(scratch);
            /* Boxes are cached per spline; the reused segment needs a new one. */
            ag_box_invalidate(scratch);
            seg = scratch;
        }
        seg->ctype = bs->ctype;
        AG_BOX* seg_box = ag_box(seg);
        if (!seg_box) {
            *err = 1;
            break;
        }
        if (!ag_box_overlap(seg_box, other_box, hdr->eps, dim))
            continue;
        int leaf_err = 0;
        leaf(seg, other, hdr, swapped, &leaf_err);
        if (leaf_err)
            *err = 1;
        if (direct)
            break;
    }
    bs->node = saved;
    if (scratch)
        ag_bs_release(&scratch);
}

void ag_x_bs_line_spans(AG_SPLINE* bs, AG_SPLINE* line, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    walk(bs, line, hdr, swapped, err, line_leaf);
}

void ag_x_arc_bs_spans(AG_SPLINE* arc, AG_SPLINE* bs, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    /* The leaf takes the segment first, the arc second. */
    walk(bs, arc, hdr, swapped, err, arc_leaf);
}

void ag_x_circle_bs_spans(AG_SPLINE* bs, AG_SPLINE* circle, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    walk(circle, bs, hdr, swapped, err, circle_leaf);
}

int ag_x_bs_bs_special(AG_XCC_HEADER* hdr, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!hdr || !hdr->crvA || !hdr->crvB || !hdr->crvA->bs || !hdr->crvB->bs)
        return 0;
    AG_SPLINE *A = hdr->crvA->bs, *B = hdr->crvB->bs;
    int ka = kind_of(A), kb = kind_of(B);
    if (ka == LINE && kb == LINE)
        ag_x_line_line(A, B, hdr, 0, err);
    else if (ka == LINE)
        ag_x_bs_line_spans(B, A, hdr, 1, err);
    else if (kb == LINE)
        ag_x_bs_line_spans(A, B, hdr, 0, err);
    else if (ka == CIRCLE)
        ag_x_circle_bs_spans(B, A, hdr, 1, err);
    else if (kb == CIRCLE)
        ag_x_circle_bs_spans(A, B, hdr, 0, err);
    else
        return 0;
    return 1;
}
