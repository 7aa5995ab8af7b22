/* The curve's comparison, debug print and binary stream layout: its
 * dimension, form and spline count, each spline as a nested object, and the
 * box. */
#include <stdarg.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

int ag_crv_compare(void* pa, void* pb)
{
    AG_CURVE *a = pa, *b = pb;
    if (a->dim != b->dim)
        return 1;
    if (ag_crv_form(a) != ag_crv_form(b))
        return 2;
    if (a->nbs != b->nbs)
        return 3;
    if (a->nbs < 0)
        return 4;
    AG_SPLINE *p = a->bs0, *q = b->bs0;
    for (int i = 0; i < a->nbs; ++i, p = p->next, q = q->next) {
        if (!p || !q)
            return 8;
        if (ag_compare(p, q) != 0) {
            if (i == 0)
                return 5;
            if (i == a->nbs - 1)
                return 6;
            a->bs = p;
            b->bs = q;
            return 7;
        }
    }
    return 0;
}

static void sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void sayf(const char* format, ...)
{
    char line[160];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ag_call_print_fn(line);
}

int ag_crv_print(void* ob, int level)
{
    AG_CURVE* crv = ob;
    if (!crv || level <= 0)
        return 0;
    sayf("curve pointer: %p\n", ob);
    sayf("->dim          %d\n", crv->dim);
    sayf("->form         %d\n", crv->form);
    sayf("->nbs          %d\n", crv->nbs);
    sayf("->bs0          %p\n", (void*)crv->bs0);
    sayf("->bs           %p\n", (void*)crv->bs);
    if (level == 1)
        return 0;
    if (crv->box)
        ag_box_print(crv->box, crv->dim);
    if (!crv->bs0)
        return -1;
    int result = 0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        if (!q)
            return -1;
        if (ag_print(q, level - 1) != 0)
            result = -1;
    }
    return result;
}

int ag_crv_write(void* ob, void* stream)
{
    AG_CURVE* crv = ob;
    int form = ag_crv_form(crv);
    if (crv->dim <= 0 || crv->nbs < 0 || !crv->bs0 || form < -1 || form > 2)
        return -1;
    int head[3] = {crv->dim, form, crv->nbs};
    if (ag_write_int32s(head, 3, stream) != 3)
        return -1;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        if (!q || ag_write(q, stream) != 0)
            return -1;
    }
    AG_BOX* box = crv->box && ag_box_is_set(crv->box) ? crv->box : NULL;
    return ag_box_write(box, box ? crv->dim : 0, stream);
}

int ag_crv_read(void* stream, void* ob)
{
    AG_CURVE* crv = ob;
    int head[3];
    if (ag_read_int32s(head, 3, stream) != 3)
        return -1;
    if (head[0] <= 0 || head[0] > AG_STREAM_MAX_DIM || head[1] < -2 || head[1] > 2 || head[2] <= 0)
        return -1;
    crv->dim = head[0];
    for (int i = 0; i < head[2]; ++i) {
        AG_SPLINE* bs = ag_read(stream);
        if (!bs)
            return -1;
        if (ag_type(bs) != AG_SPLINE_ID) {
            ag_free(&bs);
            return -1;
        }
        /* Appended as read: the stored parameters are kept. */
        if (crv->bs0)
            ag_bs_ring_splice(crv->bs0, bs);
        else
            crv->bs0 = bs;
        ++crv->nbs;
    }
    crv->bs = crv->bs0;
    crv->form = head[1];
    int n = 0;
    if (ag_read_int32s(&n, 1, stream) != 1 || n < 0)
        return -1;
    if (n > 0) {
        /* A box of another dimension than the curve's is refused. */
        if (n != crv->dim)
            return -1;
        crv->box = ag_box_new(n);
        if (!crv->box || ag_read_doubles(crv->box->min, n, stream) != n ||
            ag_read_doubles(crv->box->max, n, stream) != n)
            return -1;
    }
    return 0;
}
