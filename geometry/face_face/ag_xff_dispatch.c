/* The new edges of one face pair: the closed-form constructor of the two
 * surfaces' special types, run on the swapped pair where only the other
 * order has one, then the end data and orientation of every new record. */
#include "geometry/ag_xff_boundary.h"
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"

#define EACH_VTX(v, first) for (AG_XFF_VTX* v = (first); v; v = v->next == (first) ? NULL : v->next)

void ag_xff_pair_swap(AG_XFF_PAIR* pair)
{
    AG_FACE* f = pair->faceA;
    pair->faceA = pair->faceB;
    pair->faceB = f;
    EACH_VTX(v, pair->verts)
    ag_ffx_vert_swap(v, 1);
}

int ag_xff_vtx_at_pole(const AG_XFF_PAIR* pair)
{
    EACH_VTX(v, pair->verts)
    {
        if (ag_srf_uv_pole_edges(pair->faceA->srf, v->uvA, NULL) ||
            ag_srf_uv_pole_edges(pair->faceB->srf, v->uvB, NULL))
            return 1;
    }
    return 0;
}

AG_XFF_VTX* ag_xff_vtx_find(int vid, int sign, const double* dir, const AG_XFF_VTX* ring, double angtol)
{
    EACH_VTX(v, (AG_XFF_VTX*)ring)
    {
        int same_sign = (sign < 0 && v->tanflag < 0) || (sign > 0 && v->tanflag > 0);
        if (v->vidA == vid && same_sign && ag_v_dot(v->T, dir, 3) > 1.0 - angtol)
            return v;
    }
    return NULL;
}

static int tedl_count(const AG_TEDL* ring)
{
    int n = 0;
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next)
        ++n;
    return n;
}

enum { XS_PLANE = 1, XS_CYL = 2, XS_CONE = 3, XS_SPH = 4 };
/* The kernel error a constructor reports when memory runs out. */
enum { NO_MEMORY = 6896 };

static int special_code(AG_SURFACE* srf, int* err)
{
    int s = ag_xff_special_kind(srf, err);
    if (s == AG_SRF_PLNQUAD)
        return XS_PLANE;
    return s >= XS_PLANE && s <= XS_SPH ? s : 0;
}

/* The constructor of (a, b) in its own order on pair: 1 when it counts as
 * used (the plane rows and columns and sphere/sphere always, the others
 * when they answer non-zero); -1 when the pair has none. */
static int run_direct(int a, int b, int* vid, AG_XFF_PAIR* pair, double tol, AG_TEDL** rA, AG_TEDL** rB, int* err)
{
    if (a == XS_PLANE && b == XS_PLANE) {
        ag_xff_plane_plane(pair, tol, rA, rB, err);
        return 1;
    }
    if (b == XS_PLANE) {
        if (a == XS_CYL)
            ag_xff_cyl_plane(pair, tol, rA, rB, err);
        else if (a == XS_CONE)
            ag_xff_cone_plane(vid, pair, tol, rA, rB, err);
        else
            ag_xff_sph_plane(vid, pair, tol, rA, rB, err);
        return 1;
    }
    if (a == XS_SPH && b == XS_SPH) {
        /* Its 0 comes only with *err set, which the caller reads. */
        (void)ag_xff_sph_sph(vid, pair, tol, rA, rB, err);
        return 1;
    }
    int r = -1;
    if (a == XS_CYL && b == XS_CYL)
        r = ag_xff_cyl_cyl(pair, rA, rB, err);
    else if (a == XS_CYL && b == XS_CONE)
        r = ag_xff_cyl_cone(pair, rA, rB, err);
    else if (a == XS_CONE && b == XS_CONE)
        r = ag_xff_cone_cone(pair, rA, rB, err);
    else if (a == XS_SPH && b == XS_CYL)
        r = ag_xff_sph_cyl(vid, pair, tol, rA, rB, err);
    else if (a == XS_SPH && b == XS_CONE)
        r = ag_xff_sph_cone(vid, pair, tol, rA, rB, err);
    return r < 0 ? -1 : r != 0;
}

/* Whether (a, b) is served by the constructor of (b, a). */
static int needs_swap(int a, int b)
{
    if (a == XS_PLANE)
        return b != XS_PLANE;
    return (a == XS_CYL && b == XS_SPH) || (a == XS_CONE && (b == XS_CYL || b == XS_SPH));
}

/* The swapped run: the constructor of (b, a) on the swapped pair with the
 * rings exchanged, its edge pairs reversed, the pair restored. On error
 * only the plane/cylinder cell still reverses; the cylinder/sphere,
 * cone/cylinder and cone/sphere cells then answer 0. */
static int run_swapped(int a, int b, int* vid, AG_XFF_PAIR* pair, double tol, AG_TEDL** rA, AG_TEDL** rB, int* err)
{
    ag_xff_pair_swap(pair);
    int used = run_direct(b, a, vid, pair, tol, rB, rA, err);
    int plane_cyl = a == XS_PLANE && b == XS_CYL;
    /* Its answer is the last tangency flag moved, not a status. */
    if (!*err || plane_cyl)
        (void)ag_tedl_pairs_reverse(*rA, *rB);
    ag_xff_pair_swap(pair);
    if (*err && a != XS_PLANE)
        return 0;
    return used;
}

int ag_xff_pair_edges(int* count, AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    AG_TEDL* newA = NULL;
    AG_TEDL* newB = NULL;
    int same = ag_xff_same_srf_edges(pair, tol, &newA, &newB, err);
    /* Surfaces that continue each other may still cross away from the
     * boundary they share. Its failure is told in *err, read below. */
    if (same == 2 && !*err)
        (void)ag_xff_continued_crossings(count, pair, tol, &newA, &newB, err);
    if (*err) {
        /* Pieces made before the refusal go with it. */
        ag_tedl_ring_free(&newA);
        ag_tedl_ring_free(&newB);
        return 0;
    }
    /* A record that cannot be made ends the pair: a special pair taken for
     * a general one would be answered by another route than its own. */
    int a = special_code(pair->faceA->srf, err);
    int b = *err ? 0 : special_code(pair->faceB->srf, err);
    if (*err)
        return 0;
    /* A vertex at a pole has no (u, v) of its own that a closed form
     * could carry on from; the sphere's constructors (with a plane, a
     * cylinder, a cone or a sphere) take none from their vertices there:
     * they fit the (u, v) curves of arcs leaving a pole from the pole and
     * split the circles at the poles, where the general route's (u, v)
     * fit of an arc ending at the pole fails and refuses the pair. */
    if (a == XS_SPH || b == XS_SPH)
        ;
    else if (a == XS_CONE && ag_xff_vtx_at_pole(pair))
        a = b = 0;
    else if (b == XS_CONE && ag_xff_vtx_at_pole(pair))
        b = 0;
    int used = 0;
    if (!same && a && b)
        used = needs_swap(a, b) ? run_swapped(a, b, count, pair, tol, &newA, &newB, err)
                                : run_direct(a, b, count, pair, tol, &newA, &newB, err);
    if (used < 0)
        used = 0;
    int general = !used && !same;
    if (used && pair->verts && *err != NO_MEMORY && (*err || !newA)) {
        /* The constructor gave up on a pair that has crossings: its
         * curves are general ones. Memory it could not have ends the pair
         * instead: the general route would answer in its stead with no
         * more memory to spare. */
        *err = 0;
        ag_tedl_ring_free(&newA);
        ag_tedl_ring_free(&newB);
        used = 0;
        general = 1;
    } else if (*err) {
        ag_tedl_splice(ringA, newA);
        ag_tedl_splice(ringB, newB);
        return used;
    }
    if (general) {
        ag_xff_pair_general(count, pair, tol, &newA, &newB, err);
        if (*err) {
            ag_tedl_splice(ringA, newA);
            ag_tedl_splice(ringB, newB);
            return 0;
        }
    }
    /* Reversing answers the last tangency flag moved, not a status. */
    if (used)
        ag_xff_orient_special(a, b, newA, newB, pair->faceA, pair->faceB);
    else if (!same && pair->faceA->flipnorm != pair->faceB->flipnorm)
        (void)ag_tedl_pairs_reverse(newA, newB);
    ag_tedl_set_ends(pair, newA, newB);
    ag_tedl_orient(pair, newA, newB);
    /* Stretches of old edges lying on the other face that no curve above
     * covers become edges of their own. Failure is told in *err; the
     * pairs are counted from the ring. */
    if (!same)
        (void)ag_xff_boundary_edges(pair, tol, &newB, err, &newA);
    int n = tedl_count(newA);
    ag_tedl_splice(ringA, newA);
    ag_tedl_splice(ringB, newB);
    return n;
}
