/* Splitting faces by curves: the pieces of the curve inside each face made
 * new edges that split it, and a point inside a closed plane curve found
 * by splitting a plane face with it. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/construct/ag_x_crv_face.h"

#include <math.h>

/* Cuts faces along a curve, and uses the same cut to place a point relative to a closed plane
   curve. A single split turns the stretches of the curve on the face into a ring of tedges, hands
   it to ag_face_split_by_tedls and frees it afterwards. The walk over several faces repeats this
   on a ring that grows as it goes, and the plane-curve search runs it on a temporary flat face.
   Faces are split in place: the given face stays as one piece and the new ones follow it through
   next. */
int ag_face_split_by_crv(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, int clip, double tol, int trim, int* nfaces,
                         int* nseams, int* err)
{
    (void)trim;
    if (nfaces)
        *nfaces = 0;
    if (nseams)
        *nseams = 0;
    if (err)
        *err = 0;
    /* One of the two curves is enough. When both are given and either has form -1, their spline
       counts must agree, so 3 splines against 2 are refused before the face is touched. */
    if (!face || (!pcrv && !crv3) ||
        (crv3 && pcrv && (ag_crv_form(pcrv) == -1 || ag_crv_form(crv3) == -1) &&
         ag_crv_count_bs(crv3) != ag_crv_count_bs(pcrv)))
        return -1;
    int e = 0;
    AG_TEDL* ring = ag_x_crv_face_pieces(face, pcrv, crv3, tol, crv3 ? 1 : 0, &e);
    if (!ring)
        return -1;
    int result = ag_face_split_by_tedls(face, tol, ring, clip, nfaces, nseams, err);
    ag_tedl_ring_free(&ring);
    return result;
}

int ag_face_split_by_crv_clip(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                              int* nseams, int* err)
{
    return ag_face_split_by_crv(face, crv3, pcrv, 1, tol, trim, nfaces, nseams, err);
}

/* Returns the number of new faces, -1 when no face accepted the split, or -2 as soon as one split
   reports an error, with both counts left at zero. */
int ag_faces_split_by_crv(AG_FACE* first, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                          int* nseams, int* err)
{
    if (nfaces)
        *nfaces = 0;
    if (nseams)
        *nseams = 0;
    if (err)
        *err = 0;
    if (!first)
        return -1;
    /* The faces of the ring as it stands; new ones come in after each. */
    int n = 0;
    AG_FACE* f = first;
    do {
        ++n;
        f = f->next;
    } while (f && f != first);
    int any = 0, total = 0, seams = 0;
    f = first;
    for (int i = 0; i < n && f; ++i) {
        int made = 0, pairs = 0, e = 0;
        int r = ag_face_split_by_crv(f, crv3, pcrv, 0, tol, trim, &made, &pairs, &e);
        if (e) {
            if (err)
                *err = e;
            return -2;
        }
        if (r >= 0) {
            any = 1;
            total += made;
            seams += pairs;
        }
        /* With made = 2 this takes three steps, two over the new faces and one to the next
           original face. Fewer steps would spend the n turns on fresh pieces and miss later faces. */
        for (int k = 0; k <= made; ++k)
            f = f->next; /* past the faces split off this one */
    }
    if (nfaces)
        *nfaces = total;
    if (nseams)
        *nseams = seams;
    return any ? total : -1;
}

/* The smallest u of the face's outer loop. */
static double loop_min_u(AG_FACE* f)
{
    double m = HUGE_VAL;
    AG_TEDGE* te = f->ob ? f->ob->te0 : NULL;
    if (te)
        do {
            AG_BOX* b = te->pedge ? ag_crv_box(te->pedge) : NULL;
            if (b && b->min[0] < m)
                m = b->min[0];
            te = te->next;
        } while (te != f->ob->te0);
    return m;
}

int ag_crv2d_interior_pt(AG_CURVE* crv, double* pt)
{
    AG_BOX* box = crv && pt && ag_crv_dim(crv) == 2 ? ag_crv_box(crv) : NULL;
    if (!box)
        return 2;
    double dx = box->max[0] - box->min[0], dy = box->max[1] - box->min[1];
    /* A curve box of 4 by 2 at the origin gives a = 2, so the plane spans -2..6 by -2..4 and the
       curve stays clear of its border. */
    double a = 0.5 * fmax(dx, dy);
    /* Written as negated comparisons so that a NaN extent is refused along with a flat box. */
    if (!(dx > 0.0) || !(dy > 0.0))
        return 2;
    /* A plane z = 0 parametrised by x and y over the enlarged box. */
    const double uk[2] = {box->min[0] - a, box->max[0] + a}, vk[2] = {box->min[1] - a, box->max[1] + a};
    double P[12];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            double* q = P + 3 * (2 * j + i);
            q[0] = uk[i];
            q[1] = vk[j];
            q[2] = 0.0;
        }
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(1, 1, uk, 1, 1, vk, 0, 0, P, 3, 0, &err);
    AG_FACE* face = srf ? ag_face_new(NULL, NULL, NULL, srf, 0, 0, ag_srf_boundary(srf, 1)) : NULL;
    AG_CURVE* c3 = ag_copy(crv);
    if (c3)
        ag_crv_add_coord(c3, 0.0);
    int result = 2;
    int made = 0, seams = 0;
    if (face && c3 && ag_face_split_by_crv(face, c3, crv, 1, fmin(dx, dy) / 1000.0, 0, &made, &seams, &err) >= 0 &&
        made == 1) {
        AG_FACE* other = face->next;
        /* The outer piece keeps the plane's border, which starts a further left than the curve, so
           the piece with the larger smallest u is the one inside. */
        int first_inside = loop_min_u(face) > loop_min_u(other);
        double u = 0.0, v = 0.0;
        int e = 0;
        double tol = first_inside ? 0.2 * fmax(dx, dy) : fmin(dx, dy);
        if (ag_face_inner_pt(face, &u, &v, tol, &e) && !e) {
            pt[0] = u;
            pt[1] = v;
            result = first_inside ? 1 : 0;
        }
    }
    if (c3)
        ag_free(&c3);
    /* The surface is freed by itself only when no face was made to hold it. */
    if (!face && srf)
        ag_free(&srf);
    /* The next face is read before the current one is freed; a face that is its own next is the
       last of the ring. */
    while (face) {
        AG_FACE* next = face->next != face ? face->next : NULL;
        ag_free(&face);
        face = next;
    }
    return result;
}
