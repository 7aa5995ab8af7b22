/* A quadratic span's conic gathered into one description record: which
 * kind it is, the plane it lies in and the data of that kind. */
#include "geometry/ag_intersect.h"

#include <string.h>

/* Fills an AG_CONIC by letting the matching geometry function write straight into the sub-record
   of its kind and into the shared normal. describe_span adds the dimension, spline and node only
   after that function has succeeded. ag_bs_conic_desc is the entry that classifies the span first
   and then picks the filler, while the other functions serve callers that already expect one kind. */
static void describe_span(AG_SPLINE* bs, AG_CONIC* out)
{
    out->dim = bs->dim;
    out->bs = bs;
    out->node = bs->node;
}

int ag_conic_circle_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out)
{
    if (!out)
        return 0;
    AG_CONIC_CIRCLE* c = &out->kind.circle;
    if (!ag_conic_circle(bs, cd, c->centre, &c->radius, out->normal))
        return 0;
    describe_span(bs, out);
    return 1;
}

int ag_conic_parabola_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err)
{
    if (err)
        *err = 0;
    if (!out)
        return 0;
    AG_CONIC_PARABOLA* p = &out->kind.parabola;
    if (!ag_conic_parabola(bs, cd, p->focus, p->vertex, out->normal, err))
        return 0;
    describe_span(bs, out);
    return 1;
}

int ag_conic_ellipse_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err)
{
    if (err)
        *err = 0;
    if (!out)
        return 0;
    AG_CONIC_ELLIPSE* e = &out->kind.ellipse;
    if (!ag_conic_ellipse(bs, cd, e->centre, e->focus1, e->focus2, e->major_vertex, e->minor_vertex, &e->major,
                          &e->minor, out->normal, err))
        return 0;
    describe_span(bs, out);
    return 1;
}

int ag_conic_hyperbola_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err)
{
    if (err)
        *err = 0;
    if (!out)
        return 0;
    AG_CONIC_HYPERBOLA* h = &out->kind.hyperbola;
    if (!ag_conic_hyperbola(bs, cd, h->centre, h->focus, h->vertex, &h->semi_a, h->plus, h->minus, out->normal, err))
        return 0;
    describe_span(bs, out);
    return 1;
}

int ag_bs_conic_desc(AG_SPLINE* bs, AG_CONIC_DESC* out, int* err)
{
    if (err)
        *err = 0;
    if (!out)
        return 0;
    AG_CONIC_DATA cd;
    memset(&cd, 0, sizeof cd);
    /* The same cd goes on to the filler below; its bs and node match by then, so the span is not
       analysed a second time. */
    int type = ag_bs_conic_data(bs, &cd);
    int ok = 1;
    switch (type) {
    case AG_PARABOLA:
        ok = ag_conic_parabola_desc(bs, &cd, &out->conic, err);
        break;
    case AG_CIRCLE:
        ok = ag_conic_circle_desc(bs, &cd, &out->conic);
        break;
    case AG_ELLIPSE:
        ok = ag_conic_ellipse_desc(bs, &cd, &out->conic, err);
        break;
    case AG_HYPERBOLA:
        ok = ag_conic_hyperbola_desc(bs, &cd, &out->conic, err);
        break;
    default:
        /* No conic and a line are both valid answers without a sub-record, so out->conic keeps
           whatever it held. */
        ok = type == 0 || type == AG_LINE;
        break;
    }
    /* A span that was classified but whose geometry could not be derived is reported as type 0, so
       a nonzero type other than a line comes with filled data. */
    if (!ok)
        type = 0;
    out->type = type;
    return type;
}
