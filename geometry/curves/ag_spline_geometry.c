/* The spline's geometric and parametric methods beyond evaluation: its box
 * corners, the rigid and projective transforms of its control points, the
 * closest parameter and point-on test, and the parameter class. Every
 * change of geometry drops the property list, whose cached lengths and
 * evaluators would no longer match. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Number of control points from node0, or -1 when one is missing. */
static int cv_count_ok(AG_SPLINE* bs)
{
    /* Answers 1 when all spans + degree nodes exist and carry a control point, otherwise 0. The
       transforms test this before changing anything. */
    if (!bs || bs->dim <= 0)
        return 0;
    int n = bs->spans + bs->degree, k = 0;
    for (AG_CNODE* q = bs->node0; q && k < n; q = q->next, ++k)
        if (!q->Pw)
            return 0;
    return n > 0 && k == n;
}

/* Walks the control points without null checks, so cv_count_ok must have passed first. It declares
   q in the enclosing scope, which allows one use per block for a given name. */
#define FOR_EACH_CV(bs, q)     \
    AG_CNODE* q = (bs)->node0; \
    for (int k_ = 0; k_ < (bs)->spans + (bs)->degree; ++k_, q = q->next)

int ag_bs_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    int dim = ((AG_SPLINE*)ob)->dim;
    if (min)
        ag_v_copy(box->min, min, dim);
    if (max)
        ag_v_copy(box->max, max, dim);
    return 0;
}

/* Creates the box if the spline has none. A null corner is skipped and keeps the value it had. */
int ag_bs_set_box(void* ob, const double* min, const double* max)
{
    AG_SPLINE* bs = ob;
    if (!bs)
        return -1;
    if (!bs->box)
        bs->box = ag_box_new(bs->dim);
    if (!bs->box)
        return -1;
    if (min)
        ag_v_copy(min, bs->box->min, bs->dim);
    if (max)
        ag_v_copy(max, bs->box->max, bs->dim);
    return 0;
}

/* Reflects in the plane through p with normal n. Nothing divides by n·n, so n must have unit
   length. */
int ag_bs_mirror(void* ob, const double* p, const double* n)
{
    AG_SPLINE* bs = ob;
    if (!cv_count_ok(bs))
        return -1;
    ag_attr_clear(&bs->attributes);
    int dim = bs->dim;
    double pn = ag_v_dot(p, n, dim);
    FOR_EACH_CV(bs, q)
    {
        /* A homogeneous point stores w·x, so the plane's offset is multiplied by w too. For the
           plane x = 1, a point at 3 with w = 2 is stored as 6 and moves by 2·(2 - 6) = -8 to -2,
           which is -1 after division. */
        double w = bs->rat == -1 ? q->Pw[dim] : 1.0;
        ag_v_inc_scaled(2.0 * (w * pn - ag_v_dot(q->Pw, n, dim)), n, q->Pw, dim);
    }
    ag_bs_box_invalidate(bs);
    return 0;
}

int ag_bs_scale(void* ob, const double* p, double s)
{
    AG_SPLINE* bs = ob;
    if (!cv_count_ok(bs))
        return -1;
    ag_attr_clear(&bs->attributes);
    int dim = bs->dim;
    FOR_EACH_CV(bs, q)
    {
        double w = bs->rat == -1 ? q->Pw[dim] : 1.0;
        for (int j = 0; j < dim; ++j)
            q->Pw[j] = s * (q->Pw[j] - w * p[j]) + w * p[j];
    }
    /* A set box is scaled along with the points, which spares computing it again. */
    if (bs->box && ag_box_is_set(bs->box))
        (void)ag_box_scale(bs->box, p, s, dim); /* a set box has its corners */
    return 0;
}

int ag_bs_translate(void* ob, const double* v)
{
    AG_SPLINE* bs = ob;
    if (!cv_count_ok(bs))
        return -1;
    ag_attr_clear(&bs->attributes);
    int dim = bs->dim;
    FOR_EACH_CV(bs, q)
    {
        double w = bs->rat == -1 ? q->Pw[dim] : 1.0;
        /* The shift is weighted for homogeneous points, so that dividing by w gives x + v. */
        ag_v_inc_scaled(w, v, q->Pw, dim);
    }
    if (bs->box && ag_box_is_set(bs->box))
        (void)ag_box_translate(bs->box, v, dim); /* a set box has its corners */
    return 0;
}

/* rows is a square matrix of dim + 1 rows applied to column vectors, its last row producing the
   weight. The dimension is capped at 31 to fit the 32-entry buffers. */
int ag_bs_transform(void* ob, double** rows)
{
    AG_SPLINE* bs = ob;
    if (!cv_count_ok(bs) || !rows)
        return -1;
    int dim = bs->dim;
    if (dim > 31)
        return -1;
    int projective = 0;
    for (int j = 0; j < dim; ++j)
        if (rows[dim][j] != 0.0)
            projective = 1;
    double a = rows[dim][dim];
    if (!projective && a == 0.0)
        return -1;
    /* A projective map gives points differing weights, so a spline without weights must gain them
       first. This comes before the property list is cleared, so a refusal here leaves that list in
       place. */
    if (projective && !bs->rat && ag_bs_make_rational(bs) < 0)
        return -1;
    ag_attr_clear(&bs->attributes);
    int was_nonhom = bs->rat == 1;
    if (was_nonhom)
        (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
    int positive = 1;
    double x[32], y[32];
    FOR_EACH_CV(bs, q)
    {
        ag_v_copy(q->Pw, x, dim);
        x[dim] = bs->rat ? q->Pw[dim] : 1.0;
        for (int i = 0; i <= dim; ++i)
            y[i] = ag_v_dot(rows[i], x, dim + 1);
        if (bs->rat) {
            ag_v_copy(y, q->Pw, dim + 1);
            /* One weight that is zero or negative keeps the whole spline homogeneous, as the
               conversion back divides by the weights. */
            if (y[dim] <= 0.0)
                positive = 0;
        } else {
            /* Without weights the common factor a is divided out here; it is known to be nonzero. */
            ag_v_scale(1.0 / a, y, q->Pw, dim);
        }
    }
    if (was_nonhom && positive)
        (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    ag_bs_box_invalidate(bs);
    return 0;
}

/* The closest parameter, a one-span line's in closed form: 1, 0 none, or
 * AG_CLOSEST_REFUSED. */
static int closest_param(AG_SPLINE* bs, const double* P, double* t)
{
    if (!bs || !bs->node0 || !P || !t)
        return 0;
    if (bs->degree == 1 && bs->spans == 1 && bs->rat == 0) {
        int dim = bs->dim;
        const double *P0 = bs->node0->Pw, *P1 = bs->node0->next->Pw;
        double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
        double L = 0.0, a = 0.0, b = 0.0;
        for (int j = 0; j < dim; ++j) {
            double d = P1[j] - P0[j];
            L += d * d;
            a += (P[j] - P0[j]) * d;
            b += (P1[j] - P[j]) * d;
        }
        /* a / L is the fraction of the way from P0 to P1 and b / L the rest. From (0, 0) to (4, 0)
           with knots 2 and 6, P = (1, 3) gives 0.25 and 0.75, so t = 0.75·2 + 0.25·6 = 3. Beyond
           an end, or with zero length, an end knot is used. */
        if (L == 0.0 || a / L <= 0.0)
            *t = t0;
        else if (b / L <= 0.0)
            *t = t1;
        else
            *t = (b / L) * t0 + (a / L) * t1;
        return 1;
    }
    int flag = 0, r = ag_bs_closest_param(bs, P, t, &flag);
    /* A negative refusal passes through; otherwise 1 needs both a nonzero answer and a clear flag. */
    return r < 0 ? r : r && !flag;
}

/* Finding no parameter and being refused both become -1 here. */
int ag_bs_closest_param_m(void* ob, const double* P, double* t) { return closest_param(ob, P, t) == 1 ? 0 : -1; }

/* On the spline within tol: the box first, then the closest point. */
int ag_bs_pt_on(void* ob, const double* P, double tol, double* t)
{
    AG_SPLINE* bs = ob;
    AG_BOX* box = ag_box(bs);
    if (!box)
        return -1;
    /* Distances are compared squared, here and below. t is written only when the answer is 1. */
    if (!ag_box_pt_near(box, P, tol * tol, bs->dim))
        return 0;
    double s = 0.0;
    int r = closest_param(bs, P, &s);
    if (r <= 0)
        return r < 0 ? -1 : 0;
    double X[AG_MAX_DIM];
    if (bs->dim > AG_MAX_DIM || ag_eval_pt(s, bs, X) < 0)
        return -1;
    if (ag_v_dist2(X, P, bs->dim) > tol * tol)
        return 0;
    if (t)
        *t = s;
    return 1;
}

/* Answers 0 outside the domain, 3 just outside within the tolerance, 2 inside but within it of an
   end, 1 elsewhere, and -1 without a domain. A form above zero gives 1 for every t. */
int ag_bs_param_class(void* ob, double t)
{
    AG_SPLINE* bs = ob;
    if (ag_bs_form(bs) > 0)
        return 1;
    double d[2];
    if (ag_bs_domain(bs, d) != 0)
        return -1;
    /* The tolerance grows with the domain's length: for a length of 10 and a relative tolerance of
       0.001 it is 0.01, so on 0 to 10 the value -0.005 gives 3 and 0.005 gives 2. */
    double f = fabs((d[0] - d[1]) * ag_tol.param);
    if (t < d[0] - f || t > d[1] + f)
        return 0;
    if (t < d[0] || t > d[1])
        return 3;
    if (t <= d[0] + f || t >= d[1] - f)
        return 2;
    return 1;
}
