/* Cleaning up a spline's parametrisation, and making the splines of one
 * curve, or of several curves, alike: one degree, rationality and knot
 * vector per position, joints at the same parameters, tangent-continuous
 * neighbours merged. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_internal.h"
#include "geometry/ag_spline_repr.h"

/* The first node whose knot lies strictly between v and the end knot, or
 * null when there is none. */
static AG_CNODE *interior_knot_after(const AG_SPLINE *bs, double v) {
  double end = ag_knot(bs->noden);
  for (AG_CNODE *q = bs->node0->next; q && q != bs->noden; q = q->next) {
    double k = ag_knot(q);
    if (k > v && k < end) return q;
  }
  return NULL;
}

/* At every interior knot where the spline is at most C0, the parameter
 * after it is stretched so that the speed on the right equals the speed on
 * the left: stretching by f divides the right speed by f, so f is right
 * speed over left speed. The domain keeps its ends. */
static void match_joint_speeds(AG_SPLINE *bs) {
  int dim = bs->dim;
  if (dim > 16) return;
  double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
  for (AG_CNODE *q = interior_knot_after(bs, t0); q; q = interior_knot_after(bs, ag_knot(q))) {
    if (ag_knot_mult(q) < bs->degree) continue;
    double k = ag_knot(q), P[16], L[16], R[16];
    ag_eval_d1_left(k, bs, P, L);
    ag_eval_d1(k, bs, P, R);
    double l = ag_v_len(L, dim), r = ag_v_len(R, dim);
    if (!(l > 0) || !(r > 0)) continue;
    double f = r / l;
    if (!(fabs(ag_knot(bs->noden) - k) * fabs(1.0 - f) > ag_tol.param)) continue;
    const double *prev = q->t;
    for (AG_CNODE *v = q->next; v; v = v->next) {
      if (v->t != prev) *v->t = k + f * (*v->t - k);
      prev = v->t;
    }
  }
  if (fabs(ag_knot(bs->noden) - t1) > ag_tol.param) ag_bs_reparam(bs, t0, t1);
  ag_attr_clear(&bs->attributes);
}

/* Removes each interior knot as often as its multiplicity allows within
 * tol, stopping at a knot's first refusal. */
static void remove_knots_within(AG_SPLINE *bs, double tol) {
  double v = ag_knot(bs->node0);
  for (AG_CNODE *q = interior_knot_after(bs, v); q; q = interior_knot_after(bs, v)) {
    double u = ag_knot(q);
    for (int m = ag_knot_mult(q); m > 0 && q && ag_knot(q) == u; --m) {
      bs->node = q;
      if (!ag_bs_remove_knot_tol(bs, tol, AG_REMOVE_WITHIN_TOL)) break;
      q = interior_knot_after(bs, v);
    }
    v = u;
  }
  bs->node = bs->node0;
}

void ag_bs_normalize_params(AG_SPLINE *bs, int by_length, int joints, int remove_knots,
                            double tol) {
  if (!bs || !bs->node0) return;
  if (by_length) {
    double L = ag_bs_polygon_length(bs);
    if (L <= 0.0) return;
    ag_bs_reparam(bs, 0.0, L);
  }
  if (joints) match_joint_speeds(bs);
  if (remove_knots) remove_knots_within(bs, tol);
  bs->form = -2;
  ag_bs_set_ctype(bs);
}

/* Gives a and b one degree and one rationality; 1 when a degree could not
 * be raised. */
static int same_degree_and_weights(AG_SPLINE *a, AG_SPLINE *b) {
  if (a->degree < b->degree && ag_bs_raise_degree_to(a, b->degree) != 0) return 1;
  if (b->degree < a->degree && ag_bs_raise_degree_to(b, a->degree) != 0) return 1;
  if (a->rat || b->rat) {
    ag_bs_make_rational(a);
    ag_bs_make_rational(b);
  }
  return 0;
}

void ag_crv_merge_g1(AG_CURVE *crv) {
  if (!crv || !crv->bs0 || crv->nbs < 2) return;
  AG_SPLINE *s = crv->bs0;
  while (crv->nbs >= 2 && s->next != crv->bs0) {
    AG_SPLINE *r = s->next;
    if (!ag_bs_g1_joint(s, r) || same_degree_and_weights(s, r) != 0) {
      s = r;
      continue;
    }
    ag_bs_join_form(s, &r); /* r leaves the ring and is freed */
    --crv->nbs;
  }
  crv->bs = crv->bs0;
  crv->form = -2;
  ag_box_invalidate(crv);
}

int ag_crv_bs_compatible(AG_CURVE *crv, double tol) {
  if (!crv || !crv->bs0 || crv->nbs < 2) return 0;
  AG_SPLINE *first = crv->bs0;
  double a = ag_knot(first->node0), b = ag_knot(first->noden);
  int changed = 0;
  for (AG_SPLINE *q = first->next; q != first; q = q->next) {
    if (ag_bs_same_knots(first, q)) continue;
    ag_bs_reparam(q, a, b);
    if (ag_bs_same_knots(first, q)) continue;
    if (ag_bs_make_compatible(first, 0.0, q, tol) != 0) return 1;
    ++changed;
  }
  /* Knots merged into the first spline later must reach the earlier ones. */
  if (changed > 1 || (changed == 1 && crv->nbs > 2))
    for (AG_SPLINE *q = first->next; q != first; q = q->next)
      if (!ag_bs_same_knots(first, q) && ag_bs_make_compatible(first, 0.0, q, tol) != 0) return 1;
  return 0;
}

int ag_crvs_make_compatible(int n, AG_CURVE **crvs) {
  int r = ag_crvs_common_breaks(n, crvs);
  if (r != 0 || n < 2) return r;
  double d[2];
  ag_crv_get_domain(crvs[0], d);
  double tol = 0.5 * 1e-10 * fmax(1.0, d[1] - d[0]);
  AG_CURVE *last = crvs[n - 1];
  AG_SPLINE *s = last->bs0;
  int failed = 0;
  /* Each curve's walk goes round its own ring once, ending at its start. */
  for (int j = 0; j < last->nbs; ++j, s = s->next) {
    for (int i = n - 2; i >= 0; --i) {
      AG_SPLINE *q = crvs[i]->bs;
      if (j == 0) q = crvs[i]->bs = crvs[i]->bs0;
      if (ag_bs_make_compatible(s, tol, q, tol) != 0) failed = 1;
    }
    /* Knots that later pairings added to s reach the earlier partners. */
    for (int i = n - 2; i >= 0; --i) {
      if (ag_bs_make_compatible(s, tol, crvs[i]->bs, tol) != 0) failed = 1;
      crvs[i]->bs = crvs[i]->bs->next;
    }
  }
  for (int i = 0; i < n; ++i) {
    crvs[i]->bs = crvs[i]->bs0;
    ag_box_invalidate(crvs[i]);
  }
  return failed;
}
