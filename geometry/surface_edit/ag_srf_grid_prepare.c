/* Grid preparation: the eleven steps that make a rectangular grid of
 * patches agree so that it can be joined into one surface, and the pair
 * version of the first seven. */
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_surface_prepare.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Brings a rectangular grid of patches, held as p[row][column], into agreement by changing each
   patch in place: degrees, rationality, intervals, knots, weights, edge points and crossing speed.
   ag_srf_grid_prepare checks the grid, then passes step numbers in rising order to run_step and
   stops at the first nonzero status, since later steps build on what earlier ones settled.
   ag_srf_pair_match sends two surfaces through steps 1 to 7 twice, first stacked as a column, then
   side by side as a row. The knot merging is also offered on its own, and the mean iso-curve
   length stands apart from the steps. */
static const double KNOT_TOL = 1e-10;
/* LAST_STEP caps a request for a range of steps. DEGREE_LIMIT is tested only when some patch has
   to be raised. */
enum { LAST_STEP = 11, DEGREE_LIMIT = 32 };

/* Either flag counts, and so does -1, the value that marks homogeneous points in scale_weights. */
static int is_rational(const AG_SURFACE* srf) { return srf->ratu || srf->ratv; }

static double lo_of(const AG_SURFACE* s, int along_u) { return **ag_snode_knot(s->node0, along_u); }
static double hi_of(const AG_SURFACE* s, int along_u) { return **ag_snode_knot(s->noden, along_u); }

/* ---- Knot merging --------------------------------------------------------------------------- */

static int merge_knots(AG_SURFACE* src, AG_SURFACE* dst, double tol, int along_u)
{
    /* Only src is checked for its end nodes. The walk covers the knots strictly between node0 and
       noden, so the end knots of src are never inserted. */
    if (!src || !dst || !src->node0 || !src->noden)
        return 0;
    int total = 0;
    double* end = *ag_snode_knot(src->noden, along_u);
    AG_SNODE* nd = ag_snode_next(src->node0, along_u);
    while (nd && *ag_snode_knot(nd, along_u) != end) {
        double* knot = *ag_snode_knot(nd, along_u);
        int m = 0;
        /* A run is recognised by the shared double, not by its value: nodes pointing at the same
           double count towards m, while equal values in separate doubles make separate runs. */
        for (; nd && *ag_snode_knot(nd, along_u) == knot; nd = ag_snode_next(nd, along_u))
            ++m;
        const int made = (along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v)(*knot, m, dst, tol);
        /* Knots from earlier runs stay in dst when a later one is refused. */
        if (made < 0)
            return -1;
        total += made;
    }
    return total;
}

int ag_srf_merge_knots_into_u(AG_SURFACE* src, AG_SURFACE* dst, double tol) { return merge_knots(src, dst, tol, 1); }
int ag_srf_merge_knots_into_v(AG_SURFACE* src, AG_SURFACE* dst, double tol) { return merge_knots(src, dst, tol, 0); }

/* ---- Mean iso-curve length -------------------------------------------------------------------- */

/* Two chords per span of length: start to middle to end; -1 when a point
 * cannot be evaluated. */
static double approx_length(AG_SPLINE* bs)
{
    double length = 0.0;
    for (AG_CNODE* nd = bs->node0; nd && nd != bs->noden; nd = nd->next) {
        double a = *nd->t, b = *nd->next->t;
        /* Repeated knots give spans of no length, which add nothing and need no evaluation. */
        if (!(b > a))
            continue;
        double P[3][AG_MAX_DIM];
        if (ag_eval_pt(a, bs, P[0]) < 0 || ag_eval_pt(0.5 * (a + b), bs, P[1]) < 0 || ag_eval_pt(b, bs, P[2]) < 0)
            return -1.0;
        length += ag_v_dist(P[0], P[1], bs->dim) + ag_v_dist(P[1], P[2], bs->dim);
    }
    return length;
}

double ag_srf_mean_iso_length(AG_SURFACE* srf, int flag, int count)
{
    /* The dimension test protects the point buffers in approx_length, which hold AG_MAX_DIM
       coordinates. */
    if (!srf || !srf->node0 || !srf->noden || srf->dim > AG_MAX_DIM)
        return 0.0;
    if (count < 1)
        count = 1;
    int along_u = flag != 0;
    /* The curves lie strictly inside the range: for 0 to 4 and a count of 3, h is 1 and the
       parameters are 1, 2 and 3. */
    double a = lo_of(srf, along_u), h = (hi_of(srf, along_u) - a) / (count + 1);
    double sum = 0.0;
    AG_SPLINE* iso = NULL;
    for (int i = 1; i <= count; ++i) {
        AG_SPLINE* next = (along_u ? ag_srf_iso_bs_u : ag_srf_iso_bs_v)(a + i * h, srf, iso);
        if (!next)
            continue;
        iso = next;
        double length = approx_length(iso);
        if (length < 0.0) {
            /* A mean without one of its curves would be a length too short. */
            ag_free(&iso);
            return 0.0;
        }
        sum += length;
    }
    ag_free(&iso);
    return sum / count;
}

/* ---- The steps ------------------------------------------------------------------------------------ */

typedef struct {
    /* Rows come first: p[r][c] with r below n and c below count. The pointers stay the caller's,
       and the steps change only what they point to. */
    AG_SURFACE*** p;
    int count, n;
} PATCH_GRID;

/* The innermost loop runs once and exists only to declare s. A break in the body would therefore
   leave just the current patch, while a return leaves the step. */
#define FOR_EACH(g, s)                          \
    for (int r_ = 0; r_ < (g)->n; ++r_)         \
        for (int c_ = 0; c_ < (g)->count; ++c_) \
            for (AG_SURFACE* s = (g)->p[r_][c_]; s; s = NULL)

/* Clamped ends make the outer control lines lie on the patch edges, which the weight and edge
   steps take for granted. */
static void clamp_ends(const PATCH_GRID* g)
{
    /* The patches are in use, with their grids: all a clamp needs. */
    FOR_EACH(g, s)
    {
        (void)ag_srf_clamp_u(lo_of(s, 1), hi_of(s, 1), s);
        (void)ag_srf_clamp_v(lo_of(s, 0), hi_of(s, 0), s);
    }
}

/* The caller's record receives the raised surface's contents. */
static int raise_to(AG_SURFACE* s, int degree, int along_u)
{
    while ((along_u ? s->mu : s->mv) < degree) {
        AG_SURFACE* raised = along_u ? ag_srf_elevate_u(s) : ag_srf_elevate_v(s);
        if (!raised)
            return -1;
        /* The exchange keeps the address of s, so the grid's pointers remain valid. Afterwards
           raised holds the old contents, and freeing it releases those. */
        ag_srf_swap_data(s, raised);
        ag_free(&raised);
    }
    return 0;
}

static int common_degrees(const PATCH_GRID* g)
{
    int du = 0, dv = 0, same = 1;
    FOR_EACH(g, s)
    {
        du = s->mu > du ? s->mu : du;
        dv = s->mv > dv ? s->mv : dv;
    }
    FOR_EACH(g, s)
    same = same && s->mu == du && s->mv == dv;
    if (same)
        return 0;
    /* Tested before any patch is raised, so a refusal leaves the grid as it was. Patches that all
       share degree 40 have already passed above, while a mix of 32 and 3 is refused. */
    if (du >= DEGREE_LIMIT || dv >= DEGREE_LIMIT)
        return AG_PREP_DEGREE_LIMIT;
    FOR_EACH(g, s)
    if (raise_to(s, du, 1) != 0)
        return AG_PREP_RAISE_U;
    FOR_EACH(g, s)
    if (raise_to(s, dv, 0) != 0)
        return AG_PREP_RAISE_V;
    return 0;
}

static int common_rationality(const PATCH_GRID* g)
{
    int first = is_rational(g->p[0][0]), same = 1;
    FOR_EACH(g, s)
    same = same && is_rational(s) == first;
    /* A grid that is rational throughout is left in whatever form its points have, which is why
       scale_weights still looks for homogeneous ones. */
    if (same)
        return 0;
    FOR_EACH(g, s)
    {
        /* Weights appended as (x, 1); homogeneous points divided out. */
        if (!is_rational(s) && !ag_srf_make_rational(s))
            return AG_PREP_NO_MEMORY;
        (void)ag_srf_to_nonhomogeneous(s); /* answers s itself */
        s->ratu = s->ratv = 1;
    }
    return 0;
}

/* Step 4 (along_u: columns in u) or 5 (rows in v). */
static void parametrise(const PATCH_GRID* g, int along_u)
{
    int lines = along_u ? g->count : g->n, members = along_u ? g->n : g->count;
#define AT(l, m) (along_u ? g->p[m][l] : g->p[l][m])
    for (int l = 0; l < lines; ++l) {
        /* The first line starts at the mean of its starts, later lines
         * where the one before ends (in the first row or column). */
        double start = 0.0, span = 0.0;
        for (int m = 0; m < members; ++m) {
            start += lo_of(AT(l, m), along_u);
            span += hi_of(AT(l, m), along_u) - lo_of(AT(l, m), along_u);
        }
        /* Two patches in the first column with u ranges 0 to 2 and 1 to 5 give start 0.5 and span
           3, so both become 0.5 to 3.5 and the next column starts at 3.5. Lines must go in rising
           order, because this reads the end the previous line has just been given. */
        start = l == 0 ? start / members : hi_of(AT(l - 1, 0), along_u);
        span /= members;
        /* Patches in use, with their grids: all a reparametrisation needs. */
        for (int m = 0; m < members; ++m)
            (void)(along_u ? ag_srf_reparam_u : ag_srf_reparam_v)(AT(l, m), start, start + span);
    }
#undef AT
}

/* Step 6 (along_u: u knots shared down each column) or 7. */
static int common_knots(const PATCH_GRID* g, int along_u)
{
    int lines = along_u ? g->count : g->n, members = along_u ? g->n : g->count;
    const int refused = along_u ? AG_PREP_U_KNOTS : AG_PREP_V_KNOTS;
#define AT(l, m) (along_u ? g->p[m][l] : g->p[l][m])
    for (int l = 0; l < lines; ++l) {
        /* Two passes suffice: the first patch collects the knots of all the others, then hands the
           full set back. With inner knots 0.3, 0.5 and 0.7 in three patches, each ends with all
           three. This relies on the line already sharing one interval and one degree. */
        for (int m = 1; m < members; ++m)
            if (merge_knots(AT(l, m), AT(l, 0), KNOT_TOL, along_u) < 0)
                return refused;
        for (int m = 1; m < members; ++m)
            if (merge_knots(AT(l, 0), AT(l, m), KNOT_TOL, along_u) < 0)
                return refused;
    }
#undef AT
    return 0;
}

/* The mean ratio of a's weights along its edge line from ea to b's along
 * its line from eb (walking across, at most k points). */
static double weight_ratio(AG_SNODE* ea, AG_SNODE* eb, int walk_u, int k, int dim)
{
    double sum = 0.0;
    /* Pairs whose divisor is zero are left out; when none remains the answer is 1.0 and the patch
       is not scaled. */
    int used = 0;
    for (int i = 0; i < k && ea && eb; ++i, ea = ag_snode_next(ea, walk_u), eb = ag_snode_next(eb, walk_u))
        if (eb->Pw[dim] != 0.0) {
            sum += ea->Pw[dim] / eb->Pw[dim];
            ++used;
        }
    return used ? sum / k : 1.0;
}

static void scale_weights(AG_SURFACE* s, double w)
{
    /* Multiplying every weight by one factor keeps the shape. A homogeneous point (2, 4, 6, 1)
       scaled by 2 becomes (4, 8, 12, 2), still the place (2, 4, 6); in the other form only the
       weight may change. */
    int dim = s->dim, homogeneous = s->ratu == -1 || s->ratv == -1;
    for (AG_SNODE* row = s->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            /* Homogeneous points scale whole, or the surface would move. */
            for (int i = homogeneous ? 0 : dim; i <= dim; ++i)
                nd->Pw[i] *= w;
        }
    ag_srf_geometry_changed(s);
}

static int matching_weights(const PATCH_GRID* g)
{
    if (!is_rational(g->p[0][0]))
        return 0;
    /* A mixed grid can get here when this step is asked for alone, without step 3. */
    FOR_EACH(g, s)
    if (!is_rational(s))
        return AG_PREP_NOT_RATIONAL;
    /* Row order matters: the left neighbour, or the patch below for the first column, already has
       its final weights when a patch is matched to it. */
    for (int r = 0; r < g->n; ++r)
        for (int c = 0; c < g->count; ++c) {
            AG_SURFACE* s = g->p[r][c];
            int dim = s->dim;
            double w = 1.0;
            if (c > 0) {
                AG_SURFACE* left = g->p[r][c - 1];
                /* Control points start at node0 and number nu + mu across, so with nu 2 and mu 3
                   the last column is 4 steps on. */
                w = weight_ratio(ag_snode_step_u(left->node0, left->nu + left->mu - 1), s->node0, 0,
                                 left->nv + left->mv, dim);
            } else if (r > 0) {
                AG_SURFACE* below = g->p[r - 1][0];
                w = weight_ratio(ag_snode_step_v(below->node0, below->nv + below->mv - 1), s->node0, 1,
                                 below->nu + below->mu, dim);
            } else if (s->node0->Pw[dim] < 0.0) {
                /* The corner patch has no neighbour to follow; a negative first weight flips the
                   sign of all its weights, and the others then follow it. */
                w = -1.0;
            }
            if (w != 1.0)
                scale_weights(s, w);
        }
    return 0;
}

/* The two control lines become their midpoint, point by point (never
 * beyond the shorter line or the smaller point). */
static void average_lines(AG_SURFACE* sa, AG_SNODE* a, AG_SURFACE* sb, AG_SNODE* b, int walk_u, int len)
{
    if (ag_srf_cv_size(sa) < len)
        len = ag_srf_cv_size(sa);
    if (ag_srf_cv_size(sb) < len)
        len = ag_srf_cv_size(sb);
    for (; a && b; a = ag_snode_next(a, walk_u), b = ag_snode_next(b, walk_u))
        for (int i = 0; i < len; ++i)
            a->Pw[i] = b->Pw[i] = 0.5 * (a->Pw[i] + b->Pw[i]);
}

static void shared_edges(const PATCH_GRID* g)
{
    /* The weight is averaged along with the coordinates when there is one. */
    int len = g->p[0][0]->dim + (is_rational(g->p[0][0]) ? 1 : 0);
    for (int r = 1; r < g->n; ++r)
        for (int c = 0; c < g->count; ++c) {
            AG_SURFACE* below = g->p[r - 1][c];
            average_lines(below, ag_snode_step_v(below->node0, below->nv + below->mv - 1), g->p[r][c],
                          g->p[r][c]->node0, 1, len);
        }
    /* Doing rows first and columns second makes the four points at an inner corner equal. Values 0
       and 2 on the left and 4 and 6 on the right become 1, 1 and 5, 5, and then all 3. */
    for (int c = 1; c < g->count; ++c)
        for (int r = 0; r < g->n; ++r) {
            AG_SURFACE* left = g->p[r][c - 1];
            average_lines(left, ag_snode_step_u(left->node0, left->nu + left->mu - 1), g->p[r][c], g->p[r][c]->node0, 0,
                          len);
        }
}

/* Step 10 (along_u) or 11: each boundary along the middle row (column)
 * gets equal derivative lengths by mapping the next column (row). */
static int matched_speed(const PATCH_GRID* g, int along_u)
{
    /* With three rows the middle one is row 1; with two it is also row 1. Speeds are compared on
       that line only, but the whole next column or row is mapped. */
    int boundaries = (along_u ? g->count : g->n) - 1, mid = along_u ? g->n / 2 : g->count / 2;
    int members = along_u ? g->n : g->count;
    for (int k = 0; k < boundaries; ++k) {
        AG_SURFACE* a = along_u ? g->p[mid][k] : g->p[k][mid];
        AG_SURFACE* b = along_u ? g->p[mid][k + 1] : g->p[k + 1][mid];
        double ma = 0.5 * (lo_of(a, !along_u) + hi_of(a, !along_u));
        double mb = 0.5 * (lo_of(b, !along_u) + hi_of(b, !along_u));
        double P[AG_MAX_DIM], Du[2][AG_MAX_DIM], Dv[2][AG_MAX_DIM];
        double a_end = hi_of(a, along_u), b_start = lo_of(b, along_u);
        if (a->dim > AG_MAX_DIM || b->dim > AG_MAX_DIM)
            return along_u ? AG_PREP_U_SPEED : AG_PREP_V_SPEED;
        if (ag_srf_eval_d1(along_u ? a_end : ma, along_u ? ma : a_end, a, P, Du[0], Dv[0]) < 0 ||
            ag_srf_eval_d1(along_u ? b_start : mb, along_u ? mb : b_start, b, P, Du[1], Dv[1]) < 0) {
            /* The evaluation does not report its failures: heard here. */
            ag_call_error_fn(AG_PREP_ERR, along_u ? 10 : 11, 904, 2, NULL);
            return AG_PREP_NOT_EVALUATED;
        }
        double S = ag_v_len(along_u ? Du[0] : Dv[0], a->dim), R = ag_v_len(along_u ? Du[1] : Dv[1], b->dim);
        /* Refuses vanishing derivatives and lengths about a million times apart: S = 1 with R =
           100000 passes, R = 2000000 does not. */
        if (S < AG_EPS || R < AG_EPS || (R * R + S * S) * 1e-6 > R * S)
            return along_u ? AG_PREP_U_SPEED : AG_PREP_V_SPEED;
        /* Stretching an interval divides the derivative by the same factor. With a span of 1, R =
           6 and S = 2 the new length is 3, and the derivative falls to 6 / 3 = 2, matching S. */
        double length = (hi_of(b, along_u) - b_start) * R / S;
        for (int m = 0; m < members; ++m) /* patches in use, with their grids */
            (void)ag_srf_reparam(along_u ? g->p[m][k + 1] : g->p[k + 1][m], along_u ? 0 : 1, a_end, a_end + length);
    }
    return 0;
}

static int run_step(const PATCH_GRID* g, int step)
{
    switch (step) {
    case 1:
        clamp_ends(g);
        return 0;
    case 2:
        return common_degrees(g);
    case 3:
        return common_rationality(g);
    case 4:
    case 5:
        parametrise(g, step == 4);
        return 0;
    case 6:
    case 7:
        return common_knots(g, step == 6);
    case 8:
        return matching_weights(g);
    case 9:
        shared_edges(g);
        return 0;
    case 10:
    case 11:
        return matched_speed(g, step == 10);
    default:
        return 0;
    }
}

void ag_srf_grid_prepare(AG_SURFACE*** p, int count, int n, int step, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    *status = 0;
    if (!p || count < 1 || n < 1)
        return;
    /* The whole grid is checked before any step runs; a missing row, patch or node0 means nothing
       is changed and the status stays 0. */
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < count; ++c)
            if (!p[r] || !p[r][c] || !p[r][c]->node0)
                return;
    PATCH_GRID g = {p, count, n};
    int first = step, last = step;
    /* A positive step runs alone and a negative one runs everything up to it: -7 means 1 to 7, and
       -20 is cut to 1 to 11. Zero or anything above 11 does nothing. */
    if (step < 0) {
        first = 1;
        last = -step < LAST_STEP ? -step : LAST_STEP;
    } else if (step == 0 || step > LAST_STEP) {
        return;
    }
    /* Steps completed before a failure are not undone. */
    for (int s = first; s <= last && *status == 0; ++s)
        *status = run_step(&g, s);
}

int ag_srf_pair_match(AG_SURFACE** pa, AG_SURFACE** pb, int* failed)
{
    int dummy;
    if (!failed)
        failed = &dummy;
    *failed = 0;
    if (!pa || !pb || !*pa || !*pb)
        return -1;
    AG_SURFACE* a = *pa;
    AG_SURFACE* b = *pb;
    /* row0 serves both grids: with a count of 1 only its first entry is read, putting a below b,
       and with a count of 2 it puts them side by side. */
    AG_SURFACE* row0[2] = {a, b};
    AG_SURFACE* row1[1] = {b};
    AG_SURFACE** column[2] = {row0, row1};
    AG_SURFACE** row[1] = {row0};
    int status = 0;
    /* Patches in a column share u intervals and u knots, those in a row share v, so it takes both
       passes to make the pair agree in both directions. */
    ag_srf_grid_prepare(column, 1, 2, -7, &status);
    if (status) {
        *failed = 1;
    } else {
        ag_srf_grid_prepare(row, 2, 1, -7, &status);
        if (status)
            *failed = 2;
    }
    /* The row pass leaves b's u interval starting where a's ends, so b is mapped back onto a's
       ranges below. This happens after a failure too. */
    ag_srf_box_invalidate(a);
    ag_srf_box_invalidate(b);
    /* b is in use, with its grid: all a reparametrisation needs. */
    (void)ag_srf_reparam_u(b, lo_of(a, 1), hi_of(a, 1));
    (void)ag_srf_reparam_v(b, lo_of(a, 0), hi_of(a, 0));
    return *failed ? -1 : 0;
}
