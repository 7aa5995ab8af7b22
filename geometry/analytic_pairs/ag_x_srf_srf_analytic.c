/* The entry of the closed-form surface/surface intersection: two special
 * surfaces that are the same get their overlap border; otherwise the pair
 * of kinds picks its constructor. Pairs without one (tori against anything
 * but a plane across the axis, a planar quadrilateral against a cylinder
 * or cone) answer 0, so the general intersection runs. */
#include "geometry/ag_analytic_families.h"

/* PLANE and PLNQUAD are both planar; other kinds outside 1..5 are not
 * special here (0). */
int ag_x_special_kind(AG_SURFACE* srf, int* err)
{
    /* The inner call reports into its own flag, which becomes AG_XSS_ERR_MEMORY for the caller. A
       null surface never reaches that call and answers kind 0 with no error. */
    int e = 0;
    int k = srf ? ag_srf_special_kind(srf, &e) : 0;
    *err = e ? AG_XSS_ERR_MEMORY : 0;
    if (e)
        return 0;
    return ag_srf_kind_is_analytic(k) ? k : 0;
}

/* A fetch error is rewritten to AG_XSS_ERR_MEMORY, like a failed kind query; err is written on
   each call, so an earlier error does not survive it. */
void* ag_x_special_record(AG_SURFACE* srf, int* err)
{
    int e = 0;
    void* data = ag_srf_special_get(srf, &e);
    *err = e ? AG_XSS_ERR_MEMORY : 0;
    return data;
}

static int planar(int k) { return k == AG_SRF_PLANE || k == AG_SRF_PLNQUAD; }

/* Answers -1 when either surface is not special, 0 when they differ and 1 when they are one
   surface within tol. Each family's own classifier decides, and the distance it measures goes to
   dist when the caller wants it. */
int ag_srf_srf_same(AG_SURFACE* A, AG_SURFACE* B, double tol, double* dist, int* err)
{
    /* B is looked up only after A gave a kind, so B's lookup cannot overwrite an error raised by
       A. */
    int ka = ag_x_special_kind(A, err), kb = ka ? ag_x_special_kind(B, err) : 0;
    if (!ka || !kb)
        return -1;
    /* Two planar kinds may differ and still be one plane, so a PLANE can match a PLNQUAD. Other
       kinds must be equal. */
    if (!(planar(ka) && planar(kb)) && ka != kb)
        return 0;
    double scratch = 0.0, point[3], dir[3];
    double* d = dist ? dist : &scratch;
    if (planar(ka))
        return ag_x_pln_pln_class(A, B, tol, point, dir, d, err) == 2;
    if (ka == AG_SRF_CONE)
        return ag_cone_cone_same(err, A, B, tol, d);
    if (ka == AG_SRF_TORUS)
        return ag_tor_tor_same(B, A, err, tol, d);
    const void* a = ag_x_special_record(A, err);
    const void* b = a ? ag_x_special_record(B, err) : NULL;
    if (!a || !b || *err)
        return 0;
    if (ka == AG_SRF_CYLINDER) {
        AG_PAIR_LINES lines;
        /* The classifiers answer a case number, and the coincident case has its own in each
           family: 2 for planes, 6 for cylinders, 4 for spheres. */
        return ag_x_cyl_cyl_class(a, b, tol, &lines, d) == 6;
    }
    AG_SPH_SPH_RESULT r;
    int same = ag_x_sph_sph_class(a, b, tol, &r) == 4;
    *d = r.dist;
    return same;
}

int ag_x_srf_srf_overlap(AG_XSS_3D_HEADER* hdr, double tol, int* err)
{
    if (!hdr)
        return 0;
    /* Kinds that cannot be one surface are told apart before the boxes. */
    int ka = ag_x_special_kind(hdr->srfA, err), kb = ka ? ag_x_special_kind(hdr->srfB, err) : 0;
    if (!ka || !kb || (!(planar(ka) && planar(kb)) && ka != kb) || !ag_srf_srf_may_meet(hdr->srfA, hdr->srfB, tol))
        return 0;
    double dist = 0.0;
    int same = ag_srf_srf_same(hdr->srfA, hdr->srfB, tol, &dist, err);
    /* The -1 of the sameness test counts as no overlap here, and an error suppresses the border as
       well. */
    return !*err && same > 0 ? ag_x_ss_overlap_bnd(hdr, tol, err) : 0;
}

/* The box test comes first, so pairs that cannot meet cost no classification. A caller that has
   already made that test goes straight to ag_x_srf_srf_special_met. */
int ag_x_srf_srf_special(AG_XSS_3D_HEADER* hdr, double tol, int* err)
{
    *err = 0;
    if (!hdr || !ag_srf_srf_may_meet(hdr->srfA, hdr->srfB, tol))
        return 0;
    return ag_x_srf_srf_special_met(hdr, tol, err);
}

int ag_x_srf_srf_special_met(AG_XSS_3D_HEADER* hdr, double tol, int* err)
{
    *err = 0;
    if (!hdr)
        return 0;
    int ka = ag_x_special_kind(hdr->srfA, err), kb = ka ? ag_x_special_kind(hdr->srfB, err) : 0;
    if (!ka || !kb)
        return 0;
    /* Coincidence is tested with a fixed 1e-6, whatever tol the caller gave. It must precede the
       constructors, which would otherwise be handed two copies of one surface. */
    int r = ag_x_srf_srf_overlap(hdr, 1e-6, err);
    if (r || *err)
        return r;
    enum { PLANE = AG_SRF_PLANE, CYL = AG_SRF_CYLINDER, CONE = AG_SRF_CONE, SPH = AG_SRF_SPHERE, TOR = AG_SRF_TORUS };
    if (planar(ka) && planar(kb))
        return ag_x_pln_pln(hdr, err);
    /* The flag tells the constructor which header surface is which: 1 when the kind named first in
       its name is srfA, 0 when it is srfB. */
    if (planar(ka) && kb == SPH)
        return ag_x_pln_sph(hdr, 1, err);
    if (ka == SPH && planar(kb))
        return ag_x_pln_sph(hdr, 0, err);
    if (planar(ka) && kb == TOR)
        return ag_x_pln_torus(hdr, 1, tol, err);
    if (ka == TOR && planar(kb))
        return ag_x_pln_torus(hdr, 0, tol, err);
    /* Kinds below 8 give each ordered pair its own key: kinds 2 and 3 make 19, while 3 and 2 make
       26. The order has to survive because it sets the flag passed on. */
    switch (ka * 8 + kb) {
    case PLANE * 8 + CYL:
        return ag_x_pln_cyl(hdr, 1, err);
    case CYL * 8 + PLANE:
        return ag_x_pln_cyl(hdr, 0, err);
    case PLANE * 8 + CONE:
        return ag_x_pln_cone(hdr, 1, err);
    case CONE * 8 + PLANE:
        return ag_x_pln_cone(hdr, 0, err);
    case CYL * 8 + CYL:
        r = ag_x_cyl_cyl(hdr, err);
        /* The second constructor gets its turn only when the first found nothing and raised no
           error. */
        return r || *err ? r : ag_x_cyl_cyl_equal(hdr, err);
    case CYL * 8 + SPH:
        return ag_x_cyl_sph(hdr, 1, err);
    case SPH * 8 + CYL:
        return ag_x_cyl_sph(hdr, 0, err);
    /* The flag runs the other way for this pair: 1 means that the cone, not the cylinder, is srfA. */
    case CYL * 8 + CONE:
        return ag_x_cyl_cone(hdr, 0, err);
    case CONE * 8 + CYL:
        return ag_x_cyl_cone(hdr, 1, err);
    case CONE * 8 + CONE:
        return ag_x_cone_cone(hdr, err);
    case CONE * 8 + SPH:
        return ag_x_cone_sph(hdr, 1, err);
    case SPH * 8 + CONE:
        return ag_x_cone_sph(hdr, 0, err);
    case SPH * 8 + SPH:
        return ag_x_sph_sph(hdr, err);
    /* Answering 0 with err clear is what sends the caller on to the general intersection. */
    default:
        return 0;
    }
}
