/* Turning faces and loops round in parameter space: loops and edges
 * reversed, u and v swapped (with or without the surface), a face mirrored
 * in u or v, and flipped faces of a shell made plain again. The 3D curves
 * never move; a pedge that now runs the other way toggles revedge. */
#include "geometry/topology/ag_topo_internal.h"

void ag_topo_te_reverse(AG_TEDGE* te)
{
    double d[2];
    if (te->pedge && ag_domain(te->pedge, d) == 0) {
        ag_crv_reverse(te->pedge);
        ag_crv_set_start_param(-d[1], te->pedge);
    }
    te->revedge = !te->revedge;
    AG_TEDGE* n = te->next;
    te->next = te->prev;
    te->prev = n;
}

/* Every edge of the loop reversed, which also turns the ring round. */
static void reverse_ring(AG_BOUNDARY* bnd)
{
    AG_TEDGE* q = bnd->te0;
    int n = ag_topo_ring_count(q);
    for (int i = 0; i < n && q; ++i) {
        AG_TEDGE* next = q->next;
        ag_topo_te_reverse(q);
        q = next;
    }
}

int ag_bd_reverse(AG_BOUNDARY* bnd)
{
    if (!bnd || !bnd->te0)
        return 0;
    reverse_ring(bnd);
    bnd->btype = bnd->btype == 0 ? 1 : bnd->btype == 1 ? 0 : bnd->btype;
    ag_box_invalidate(bnd);
    return 1;
}

int ag_box_swap_uv(AG_BOX* box)
{
    if (!ag_box_is_set(box))
        return 0;
    double x = box->min[0];
    box->min[0] = box->min[1];
    box->min[1] = x;
    x = box->max[0];
    box->max[0] = box->max[1];
    box->max[1] = x;
    return 1;
}

/* c -> (a + b) - c in coordinate k of a set box. */
static void box_mirror(AG_BOX* box, int k, double a, double b)
{
    if (!ag_box_is_set(box))
        return;
    double lo = a + b - box->max[k];
    box->max[k] = a + b - box->min[k];
    box->min[k] = lo;
}

/* A change of the (u, v) coordinates: swap, or mirror coordinate k over
 * [a, b]. */
typedef struct uv_map {
    int swap, k;
    double a, b;
} uv_map;

static void map_box(AG_BOX* box, const uv_map* m)
{
    /* Its answer only says whether the box was set. */
    if (m->swap)
        (void)ag_box_swap_uv(box);
    else
        box_mirror(box, m->k, m->a, m->b);
}

/* Every control point and box of a 2D curve through the map; a
 * homogeneous point keeps its weight as the factor of the coordinates. */
static void map_pedge(AG_CURVE* pe, const uv_map* m)
{
    if (!pe || ag_type(pe) != AG_CURVE_ID)
        return;
    AG_SPLINE* bs = pe->bs0;
    for (int i = 0; i < pe->nbs && bs; ++i, bs = bs->next) {
        for (AG_CNODE* q = bs->node0; q; q = q->next) {
            double* P = q->Pw;
            if (!P)
                continue;
            if (m->swap) {
                double x = P[0];
                P[0] = P[1];
                P[1] = x;
            } else {
                double w = bs->rat == -1 ? P[bs->dim] : 1.0;
                P[m->k] = (m->a + m->b) * w - P[m->k];
            }
        }
        map_box(bs->box, m);
    }
    map_box(pe->box, m);
}

/* The map applied to every pedge and loop box of the face, every ring and
 * edge reversed (the map turns the loops' sense round), and the continuity
 * codes of the face and its twins left to be recomputed. */
static void map_face_loops(AG_FACE* face, const uv_map* m)
{
    AG_BOUNDARY* b = face->ob;
    for (int i = ag_topo_ring_count(b); i > 0 && b; --i, b = b->next) {
        AG_TEDGE* q = b->te0;
        for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next)
            map_pedge(q->pedge, m);
        map_box(b->box, m);
        if (b->te0)
            reverse_ring(b);
    }
    /* Answers 0 only for a null face. */
    (void)ag_face_reset_gcon(face, 0);
}

int ag_face_swap_uv(AG_FACE* face)
{
    if (!face)
        return 0;
    const uv_map swap = {1, 0, 0.0, 0.0};
    if (face->srf)
        ag_srf_swap_uv(face->srf);
    map_face_loops(face, &swap);
    return 1;
}

int ag_face_transpose(AG_FACE* face, int also_surface)
{
    if (!face)
        return 0;
    const uv_map swap = {1, 0, 0.0, 0.0};
    if (face->srf && also_surface)
        ag_srf_swap_uv(face->srf);
    map_face_loops(face, &swap);
    face->flipnorm = !face->flipnorm;
    return 1;
}

int ag_face_reverse_dir(AG_FACE* face, int direction, int also_surface)
{
    double u[2], v[2];
    if (!face || !face->srf || (direction != 0 && direction != 1) || ag_srf_domain(face->srf, u, v) != 0)
        return 0;
    const double* range = direction == 0 ? u : v;
    const uv_map mirror = {0, direction, range[0], range[1]};
    if (also_surface) {
        /* Reversed onto the negated range, then put back on the old one;
         * the mapping fails only on a surface without the domain just read. */
        if (direction == 0) {
            ag_srf_reverse_u(face->srf);
            (void)ag_srf_reparam_u(face->srf, u[0], u[1]);
        } else {
            ag_srf_reverse_v(face->srf);
            (void)ag_srf_reparam_v(face->srf, v[0], v[1]);
        }
    }
    face->flipnorm = !face->flipnorm;
    map_face_loops(face, &mirror);
    return 1;
}

int ag_shell_unflip_faces(AG_SHELL* shell)
{
    if (!shell)
        return 0;
    AG_FACE* f = shell->face0;
    for (int i = ag_topo_ring_count(f); i > 0 && f; --i, f = f->next) {
        if (!f->flipnorm)
            continue;
        /* Answers 0 only for a null face. */
        (void)ag_face_swap_uv(f);
        f->flipnorm = 0;
    }
    return 1;
}
