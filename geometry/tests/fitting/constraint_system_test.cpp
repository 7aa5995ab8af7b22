// The constraint system over control points: making it over mixed objects,
// the structural states (fixed ends, borders, rings, spans freed around a
// parameter, closures), Greville points, conditions on rational objects
// checked on the true curve or surface, the direction-type conditions,
// fairness, and the alternative and parameter-tracking solves.
#include <cmath>
#include <vector>

#include "geometry/ag_kernel.h"
#include "geometry/ag_lsq_system.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using ConstraintSystem = KernelTest;
using Vec = std::vector<double>;

// Evaluates a curve or surface at p with derivative orders q, one order per parameter; the default
// asks for the position. Both vectors come in by value so that callers can pass braced lists and
// data() still yields writable pointers.
Vec eval(void* ob, Vec p, std::vector<int> q = {0, 0})
{
    // Sized by the object's dimension and zero-filled, so a failed evaluation records a test
    // failure here and the caller goes on with whatever out then holds.
    Vec out(ag_dim(ob));
    EXPECT_EQ(ag_eval_deriv(p.data(), ob, q.data(), out.data()), 0);
    return out;
}

// A wavy cubic of 4 spans on [0, 4]: 7 control points.
AG_SPLINE* wavy(int dim, int rational = 0)
{
    // The numbers of a point follow one another as x, y, then z for dim 3, then the weight if
    // rational. A cubic of 4 spans needs 4 + 3 = 7 points.
    std::vector<double> cps;
    for (int i = 0; i < 7; ++i) {
        cps.push_back(i);
        cps.push_back(std::sin(1.3 * i));
        if (dim == 3)
            cps.push_back(0.3 * std::cos(0.7 * i));
        // The weight lies between 0.6 and 1.4: positive, so the curve has no pole, and uneven, so
        // a condition that ignored the weights would miss its target.
        if (rational)
            cps.push_back(1.0 + 0.4 * std::sin(0.9 * i));
    }
    int err;
    return ag_bs_build(3, 4, nullptr, 0, cps.data(), dim, rational, &err);
}

// A bicubic patch of 2 x 3 spans (5 x 6 control points) over [0, 2] x
// [0, 3]; rational ones hold homogeneous points.
AG_SURFACE* patch(int rational = 0)
{
    std::vector<double> pts;
    // The u index i runs fastest in the array given to the builder. The linear control point
    // numbers used in the tests below run the other way, i * 6 + j, with v fastest.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i) {
            // The coordinates are multiplied by w before they are stored, as homogeneous points
            // need; w stays between 0.7 and 1.3. For a plain patch w is 1 and the same expression
            // gives the point itself.
            double w = rational ? 1.0 + 0.3 * std::cos(1.7 * i + 0.6 * j) : 1.0;
            pts.insert(pts.end(), {w * i, w * j, w * 0.5 * std::sin(1.1 * i) * std::cos(0.8 * j)});
            if (rational)
                pts.push_back(w);
        }
    int err;
    return ag_srf_build(3, 2, nullptr, 3, 3, nullptr, 0, 0, pts.data(), 3, rational, &err);
}

// Soft rows that hold the object where it is, at a grid of parameters.
void hold(AG_LSQ_SYSTEM* sys, int obj, void* ob)
{
    // The status of these rows is not checked. They give the solve more equations than unknowns,
    // so that a few hard conditions added later bend the object near its present shape instead of
    // leaving the system singular.
    int status;
    if (ag_type(ob) == AG_SPLINE_ID) {
        // 41 samples over [0, 4] against the 7 control points of a wavy spline. The target is the
        // curve's own value, so every residual starts at about zero.
        for (int i = 0; i <= 40; ++i) {
            double t = 0.1 * i;
            Vec P = eval(ob, {t});
            ag_fit_data_w(sys, P.data(), obj, &t, 1.0, &status);
        }
        return;
    }
    // 16 by 11 samples cover the patch up to its far corner, as 0.2 * 10 = 2 and 0.2 * 15 = 3,
    // against its 30 control points.
    for (int j = 0; j <= 15; ++j)
        for (int i = 0; i <= 10; ++i) {
            double uv[2] = {0.2 * i, 0.2 * j};
            Vec P = eval(ob, {uv[0], uv[1]});
            ag_fit_data_w(sys, P.data(), obj, uv, 1.0, &status);
        }
}

// The pointers lead into the spline's live nodes and are not copies: read after a solve they show
// the solved points, and they dangle once the spline is released. Code that needs the old values
// must copy them first.
std::vector<double*> cvs(AG_SPLINE* bs)
{
    std::vector<double*> out;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.push_back(q->Pw);
    return out;
}

// Builds systems over a spline and a surface, then over a spline and a bare function record, and
// checks how unknowns are numbered and which calls are refused.
TEST_F(ConstraintSystem, MakingOverMixedObjects)
{
    AG_SPLINE* bs = wavy(2);
    AG_SURFACE* s = patch();
    void* both[2] = {bs, s};
    int status = -1;
    // The third argument is the mode: 1 makes a whole control point one unknown, 0 makes each
    // coordinate an unknown of its own. A refused call returns null and tells the reason through
    // status.
    EXPECT_EQ(ag_fit_new(both, 2, 1, &status), nullptr);
    EXPECT_EQ(status, 2);  // dimensions 2 and 3 cannot share vector unknowns
    AG_LSQ_SYSTEM* sys = ag_fit_new(both, 2, 0, &status);
    ASSERT_NE(sys, nullptr);
    // Scalar unknowns: 7 points of 2 coordinates and 30 points of 3 make 14 + 90 = 104 slots, so
    // mixed dimensions can share a system in this mode.
    EXPECT_EQ(sys->nslots, 7 * 2 + 30 * 3);
    ag_fit_free(&sys, &status);

    // A caller's record without an owner is borrowed, never freed.
    int degree = 2, spans = 3;
    // Degree 2 over 3 spans gives 5 coefficients of dimension 2, the dimension of the spline,
    // which lets the two share vector unknowns.
    AG_LSQ_OBJ* rec = ag_fitfn_new_uniform(1, &degree, &spans, 2, &status);
    void* entries[2] = {bs, rec};
    const int kinds[2] = {AG_LSQ_ENTRY_OBJECT, AG_LSQ_ENTRY_RECORD};
    sys = ag_lsq_new_mixed(entries, kinds, 2, 1, &status);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(status, 0);
    // With vector unknowns a control point takes one slot, so the record's slots begin right after
    // the 7 of the spline; scalar unknowns would put them at 14.
    EXPECT_EQ(sys->start[1], 7);
    ag_fit_free(&sys, &status);
    // Reading the record after its system is gone shows that ag_fit_free left it alone; the test
    // releases it itself further down.
    EXPECT_EQ(rec->ncoef[0], 5);

    // An entry kind that is not known answers 1, while a count of zero or a mode other than 0 and
    // 1 answers 3.
    const int wrong[2] = {AG_LSQ_ENTRY_OBJECT, 3};
    EXPECT_EQ(ag_lsq_new_mixed(entries, wrong, 2, 0, &status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ag_lsq_new_mixed(entries, kinds, 0, 0, &status), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ag_lsq_new_mixed(entries, kinds, 2, 2, &status), nullptr);
    EXPECT_EQ(status, 3);

    ag_lsq_obj_free(&rec, &status);
    EXPECT_EQ(rec, nullptr);
    ag_bs_release(&bs);
    ag_srf_release(&s);
}

// The control points whose slots are fixed, by linear index.
std::vector<int> fixed_points(const AG_LSQ_SYSTEM* sys, int obj)
{
    // Walks the slots of one object a control point at a time and collects the points whose slots
    // all read AG_SLOT_FIXED, in ascending order, so callers can compare with a sorted list.
    std::vector<int> out;
    // Slots taken up by one control point: one with vector unknowns, otherwise one per coordinate.
    // With dimension 3, slots 6, 7 and 8 all belong to point 2.
    int per = sys->mode ? 1 : sys->fns[obj]->dim;
    for (int k = 0; k < sys->size[obj]; k += per) {
        bool all = true, any = false;
        for (int c = 0; c < per; ++c) {
            bool f = sys->status[sys->start[obj] + k + c] == AG_SLOT_FIXED;
            all = all && f;
            any = any || f;
        }
        // The two flags agree when the slots are all fixed or all not fixed, and differ as soon as
        // a point is fixed in part, which no caller here expects.
        EXPECT_EQ(all, any) << "a control point is fixed in some coordinates only";
        if (all)
            out.push_back(k / per);
    }
    return out;
}

// Checks which control points the fixing calls take, for a curve and for a surface in both modes,
// and that a refused call leaves the slot states unchanged.
TEST_F(ConstraintSystem, FixedEndsBordersAndRings)
{
    AG_SPLINE* bs = wavy(2);
    struct Ends {
        int first, last;
        std::vector<int> want;
    };
    // Counts are taken from either end: 2 and 1 fix points 0, 1 and 6. Counts that meet or
    // overlap, such as 3 + 4 = 7, fix the whole curve and are no error.
    const Ends ends[] = {{2, 1, {0, 1, 6}}, {0, 0, {}}, {3, 4, {0, 1, 2, 3, 4, 5, 6}}, {0, 7, {0, 1, 2, 3, 4, 5, 6}}};
    for (const Ends& e : ends) {
        int status = -1;
        // A new system per case, because fixed slots stay fixed and would carry over into the next
        // expectation.
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(bs, 0, &status);
        ag_lsq_fix_ends(sys, 0, e.first, e.last, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fixed_points(sys, 0), e.want) << e.first << " " << e.last;
        ag_fit_free(&sys, &status);
    }

    AG_SURFACE* s = patch();
    int status;
    AG_LSQ_SYSTEM* sys = ag_fit_new_one(s, 0, &status);
    // Depth of the border per direction: one row at either end of u (i = 0 and 4), two at either
    // end of v (j = 0, 1, 4 and 5).
    const int layers[2] = {1, 2};
    ag_lsq_fix_border(sys, 0, layers, 0, &status);
    std::vector<int> want;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j)
            if (i == 0 || i == 4 || j < 2 || j > 3)
                want.push_back(i * 6 + j);
    EXPECT_EQ(fixed_points(sys, 0), want);
    ag_fit_free(&sys, &status);

    // Vector unknowns this time, so fixed_points steps by one slot per point and must still yield
    // the same linear numbers.
    sys = ag_fit_new_one(s, 1, &status);
    ag_lsq_fix_boundary_ring(sys, 0, &status);
    EXPECT_EQ(status, 0);
    want.clear();
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j)
            if (i == 0 || i == 4 || j == 0 || j == 5)
                want.push_back(i * 6 + j);
    EXPECT_EQ(fixed_points(sys, 0), want);
    ag_fit_free(&sys, &status);

    sys = ag_fit_new_one(bs, 0, &status);
    ag_lsq_fix_boundary_ring(sys, 0, &status);
    EXPECT_EQ(status, 1);  // a curve has no ring
    // A closure over more rows than the degree is refused and ties nothing.
    ag_fit_wrap_tie(sys, 0, 0, 4, &status);
    EXPECT_EQ(status, 1);
    // Both refused calls, the ring on a curve and the closure of 4 rows on a cubic, must have left
    // every slot free.
    for (int k = 0; k < sys->nslots; ++k)
        EXPECT_EQ(sys->status[k], AG_SLOT_FREE);
    ag_fit_wrap_tie(sys, 0, 0, 3, &status);
    EXPECT_EQ(status, 0);
    // Slot 2 * 4 + 1 = 9 is the y coordinate of point 4, and the 1 it holds is also the slot
    // number of the y coordinate of point 0.
    EXPECT_EQ(sys->status[2 * 4 + 1], 1);  // point 4 follows point 0
    ag_fit_free(&sys, &status);
    ag_bs_release(&bs);
    ag_srf_release(&s);
}

// Fixes a whole object, frees the control points that act at one parameter, and compares the freed
// rows with the expected range and with what ag_lsq_basis_range reports.
TEST_F(ConstraintSystem, SpansFreedAroundAParameter)
{
    AG_SPLINE* bs = wavy(2);
    AG_SURFACE* s = patch();
    struct Case {
        void* ob;
        // A negative order is the derivative from the left. At the knot t = 1 of the cubic the
        // third derivative involves points 1 to 4 from the right and 0 to 3 from the left, while
        // the value involves only 1 to 3.
        int order;
        double t;
        int want_first, want_last;
    };
    // Derivatives of either sign count: at the clamped start the first
    // derivative moves points 0 and 1 in opposite directions.
    const Case cases[] = {
        {bs, 0, 1.5, 1, 4}, {bs, 0, 1.0, 1, 3}, {bs, 3, 1.0, 1, 4}, {bs, -3, 1.0, 0, 3},
        {bs, 1, 0.0, 0, 1}, {bs, 0, 4.0, 6, 6}, {s, 0, 0.5, 0, 3},  {s, -1, 1.0, 1, 3},
    };
    for (const Case& c : cases) {
        int status;
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(c.ob, 0, &status);
        // Everything has to be fixed first; on a system whose slots are still free, the call below
        // would leave nothing to tell freed rows from the rest.
        ag_fit_fix_fn(sys, 0);
        int n = ag_lsq_free_span(sys, 0, c.order, c.t, 1);
        // The result counts rows along the first direction, not slots: for the patch at 0.5 it is
        // 4, although 4 * 6 * 3 = 72 slots become free.
        EXPECT_EQ(n, c.want_last - c.want_first + 1) << c.order << " " << c.t;
        int first, last;
        ag_lsq_basis_range(sys->fns[0], c.t, c.order, 1, &first, &last, 0, &status);
        EXPECT_EQ(first, c.want_first) << c.order << " " << c.t;
        EXPECT_EQ(last, c.want_last) << c.order << " " << c.t;
        // Every index of the other direction is freed with them.
        int per_row = sys->fns[0]->nvar == 2 ? sys->fns[0]->ncoef[1] : 1;
        int dim = sys->fns[0]->dim;
        for (int k = 0; k < sys->nslots; ++k) {
            // From slot to row of the first direction: slot 40 of the patch is in point 40 / 3 =
            // 13, which lies in row 13 / 6 = 2. For a curve per_row is 1 and the row is the point
            // itself.
            int i = k / dim / per_row;
            EXPECT_EQ(sys->status[k], i >= first && i <= last ? AG_SLOT_FREE : AG_SLOT_FIXED) << k;
        }
        EXPECT_EQ(ag_lsq_free_span(sys, 0, 0, c.t, 0), 0);  // a count must be positive
        ag_fit_free(&sys, &status);
    }
    ag_bs_release(&bs);
    ag_srf_release(&s);
}

// Greville points are averages of neighbouring knots. Used as coefficients they make a B-spline
// reproduce its own parameter, so the first two components must return u and v.
TEST_F(ConstraintSystem, GrevillePointsMapParametersToThemselves)
{
    int status;
    const int degree[2] = {3, 2}, spans[2] = {4, 3};
    AG_LSQ_OBJ* f = ag_fitfn_new_uniform(2, degree, spans, 3, &status);
    ag_lsq_obj_set_greville(f);
    // The samples include both ends of the domain as well as interior values, one of them, u = 2,
    // on a knot.
    for (double u : {0.0, 0.7, 2.0, 3.9, 4.0})
        for (double v : {0.0, 1.3, 3.0}) {
            double x[2] = {u, v}, out[3];
            const int order[2] = {0, 0};
            ag_fitfn_eval(f, x, order, out, &status);
            EXPECT_NEAR(out[0], u, 1e-14);
            EXPECT_NEAR(out[1], v, 1e-14);
            EXPECT_EQ(out[2], 0.0);  // beyond the directions: untouched
        }
    ag_lsq_obj_free(&f, &status);
}

// Point and derivative conditions on rational objects hold on the true
// curve or surface, and the weights are kept.
TEST_F(ConstraintSystem, RationalConditionsHoldOnTheTrueShape)
{
    // One condition on the position at p0 and one on the derivative of orders q1 at p1, where a
    // negative order means the derivative from the left. Cases that share an object run one after
    // another on the shape the last one left.
    struct Case {
        const char* name;
        void* ob;
        int mode;
        Vec p0, p1;
        std::vector<int> q1;
    };
    AG_SPLINE* plain = wavy(2, 1);  // weights beside the points
    AG_SPLINE* homog = wavy(3, 1);
    ag_bs_to_homogeneous(homog);
    AG_SURFACE* s = patch(1);  // homogeneous points
    ASSERT_EQ(plain->rat, 1);
    // For dimension 2 the weight follows x and y, at index 2. The values are copied now because
    // the solves write into the same nodes.
    Vec weights;
    for (AG_CNODE* q = plain->node0; q; q = q->next)
        weights.push_back(q->Pw[2]);
    ASSERT_EQ(homog->rat, -1);
    const Case cases[] = {
        {"weights beside", plain, 0, {1.3}, {2.6}, {1}},
        {"weights beside, vector unknowns", plain, 1, {1.3}, {3.0}, {-2}},
        {"homogeneous", homog, 0, {0.4}, {2.0}, {-1}},
        {"homogeneous surface", s, 0, {0.7, 1.9}, {1.2, 0.4}, {1, 1}},
        {"homogeneous surface, vector unknowns", s, 1, {1.0, 2.0}, {1.5, 2.5}, {0, -2}},
    };
    for (const Case& c : cases) {
        int status, dim = ag_dim(c.ob);
        std::vector<int> q0(c.q1.size(), 0);
        // The targets start from the object's present value and derivative, so they stay near its
        // shape whatever an earlier case did to it.
        Vec P = eval(c.ob, c.p0, q0), D = eval(c.ob, c.p1, c.q1);
        // Both targets are moved off the present shape, the position by 0.05, 0.10, 0.15 and the
        // derivative by -0.2, -0.3, -0.4. Otherwise the held shape would meet the conditions
        // already and an ignored condition would pass.
        for (int k = 0; k < dim; ++k) {
            P[k] += 0.05 * (k + 1);
            D[k] -= 0.1 * (k + 2);
        }
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(c.ob, c.mode, &status);
        // The order used throughout these tests: slot states are set on a new system, then it is
        // built, then rows are added, then it is solved.
        ag_fit_build_system(sys, &status);
        hold(sys, 0, c.ob);
        ag_fit_interp_eq(sys, P.data(), 0, c.p0.data(), &status);
        EXPECT_EQ(status, 0) << c.name;
        ag_fit_value_eq(sys, 1.0, D.data(), 0, c.p1.data(), c.q1.data(), &status);
        EXPECT_EQ(status, 0) << c.name;
        ag_fit_solve(sys, &status);
        EXPECT_EQ(status, 0) << c.name;
        // The solve has already written the new points into the object, so the system can go
        // before the object is evaluated.
        ag_fit_free(&sys, &status);
        Vec gotP = eval(c.ob, c.p0, q0), gotD = eval(c.ob, c.p1, c.q1);
        for (int k = 0; k < dim; ++k) {
            EXPECT_NEAR(gotP[k], P[k], 1e-11) << c.name;
            EXPECT_NEAR(gotD[k], D[k], 1e-10) << c.name;
        }
    }
    Vec after;
    for (AG_CNODE* q = plain->node0; q; q = q->next)
        after.push_back(q->Pw[2]);
    // Compared exactly, without a tolerance: the solves may move the points but must not rewrite
    // the weights.
    EXPECT_EQ(after, weights);
    ag_bs_release(&plain);
    ag_bs_release(&homog);
    ag_srf_release(&s);
}

// How many hard rows each direction-type condition adds, and that with
// vector unknowns every one refuses with -1 and adds nothing.
TEST_F(ConstraintSystem, DirectionConditionsNeedScalarUnknowns)
{
    // Runs each condition with scalar and with vector unknowns. These conditions combine different
    // coordinates of a point in one equation, which an unknown that stands for the whole point
    // cannot express.
    AG_SURFACE* s = patch();
    const double p[2] = {0.6, 1.4}, v[3] = {0.0, 3.0, 4.0}, a[2] = {1.0, 2.0}, d[3] = {1.0, 0.0, 1.0};
    const int q[2] = {1, 0};
    const int cv[2] = {3, 17};
    const double c[2] = {1.0, -1.0};
    const int objs[2] = {0, 0};
    struct Case {
        const char* name;
        int rows;  // in scalar mode
        // One signature for all conditions, so the loop can pass the same arguments to each; a
        // lambda leaves unnamed those it does not use. They capture nothing, which is what lets
        // them convert to plain function pointers.
        void (*add)(AG_LSQ_SYSTEM*, const double*, const double*, const int*, const double*, const double*, int*);
    };
    const Case cases[] = {
        {"dir", 2,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double* v, const int* q, const double*, const double*, int* st) {
             ag_fit_parallel_eq(sys, 0, p, q, v, st);
         }},
        {"normal", 2,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double* v, const int*, const double*, const double*, int* st) {
             ag_fit_perp_partials_eq(sys, 0, p, v, st);
         }},
        {"perp", 1,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double* v, const int* q, const double*, const double*, int* st) {
             ag_lsq_perp(sys, 0, p, q, v, st);
         }},
        {"tangent", 2,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double*, const int*, const double* a, const double* d, int* st) {
             ag_lsq_tangent(sys, 0, p, a, d, st);
         }},
        {"tangent dual", 2,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double* v, const int*, const double*, const double* d, int* st) {
             ag_lsq_tangent_dual(sys, 0, p, d, v, st);
         }},
        {"coordinate", 1,
         [](AG_LSQ_SYSTEM* sys, const double* p, const double*, const int* q, const double*, const double*, int* st) {
             ag_lsq_eq_deriv_coord(sys, 2.0, 1, 0.5, 0, p, q, st);
         }},
    };
    for (const Case& k : cases)
        for (int mode : {0, 1}) {
            int status;
            AG_LSQ_SYSTEM* sys = ag_fit_new_one(s, mode, &status);
            ag_fit_build_system(sys, &status);
            k.add(sys, p, v, q, a, d, &status);
            EXPECT_EQ(status, mode ? -1 : 0) << k.name;
            // Looking at the row count as well as the status shows that a refusal came before any
            // row was added, not halfway through.
            EXPECT_EQ(ag_lsq_nhard(sys), mode ? 0 : k.rows) << k.name;
            ag_fit_free(&sys, &status);
        }
    // Soft forms refuse as well, and control-point rows take one equation
    // per coordinate, or one in all with vector unknowns.
    for (int mode : {0, 1}) {
        int status;
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(s, mode, &status);
        ag_fit_build_system(sys, &status);
        const int before = sys->lsq->soft_rows;
        ag_fit_parallel_w(sys, 0, p, q, v, 1.0, &status);
        EXPECT_EQ(status, mode ? -1 : 0);
        ag_lsq_normal_soft(sys, 0, p, v, 1.0, &status);
        EXPECT_EQ(status, mode ? -1 : 0);
        ag_lsq_perp_soft(sys, 0, p, q, v, 1.0, &status);
        EXPECT_EQ(status, mode ? -1 : 0);
        // The soft parallel condition adds 3 rows where its hard form adds 2; the normal and
        // perpendicular ones add 2 and 1 in either form.
        EXPECT_EQ(sys->lsq->soft_rows - before, mode ? 0 : 3 + 2 + 1);
        ag_lsq_eq_cvs(sys, 2, c, objs, cv, nullptr, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ag_lsq_nhard(sys), mode ? 1 : 3);
        ag_fit_free(&sys, &status);
    }
    ag_srf_release(&s);
}

// Both vectors need three entries. A zero result is how the next test recognises parallel vectors.
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vec& a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Puts five kinds of hard condition on one patch, solves once, and checks each on the resulting
// surface through its geometric meaning instead of through the rows.
TEST_F(ConstraintSystem, SurfaceConditionsHoldAfterTheSolve)
{
    AG_SURFACE* s = patch();
    int status;
    AG_LSQ_SYSTEM* sys = ag_fit_new_one(s, 0, &status);
    ag_fit_build_system(sys, &status);
    hold(sys, 0, s);
    // The pair a weighs the partials: S_u + 2 S_v at p1 is to be parallel to d.
    const double p1[2] = {0.6, 1.4}, a[2] = {1.0, 2.0}, d[3] = {1.0, 0.5, 1.0};
    const double p2[2] = {1.5, 0.5}, d2[3] = {0.0, 0.0, 1.0}, v2[3] = {1.0, 1.0, 0.2};
    const double p3[2] = {0.3, 2.6}, v3[3] = {0.2, -0.1, 1.0};
    const double p4[2] = {1.7, 2.2};
    const int q3[2] = {0, 1}, q4[2] = {1, 0};
    ag_lsq_tangent(sys, 0, p1, a, d, &status);
    EXPECT_EQ(status, 0);
    ag_lsq_tangent_dual(sys, 0, p2, d2, v2, &status);
    EXPECT_EQ(status, 0);
    ag_lsq_perp(sys, 0, p3, q3, v3, &status);
    EXPECT_EQ(status, 0);
    // Twice the z component of S_u at p4 is to be 1, so that component ends at 0.5.
    ag_lsq_eq_deriv_coord(sys, 2.0, 2, 1.0, 0, p4, q4, &status);
    EXPECT_EQ(status, 0);
    // Control point (1, 1) held 0.5 in x beyond point (3, 4).
    const int cv[2] = {1 * 6 + 1, 3 * 6 + 4};
    const int objs[2] = {0, 0};
    const double c[2] = {1.0, -1.0}, r[3] = {0.5, 0.0, 0.0};
    ag_lsq_eq_cvs(sys, 2, c, objs, cv, r, &status);
    EXPECT_EQ(status, 0);
    ag_fit_solve(sys, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&sys, &status);

    Vec Su = eval(s, {p1[0], p1[1]}, {1, 0}), Sv = eval(s, {p1[0], p1[1]}, {0, 1});
    // The combination is formed from the solved partials with the same weights 1 and 2; its cross
    // product with d must vanish in all three components.
    Vec along = {Su[0] + 2 * Sv[0], Su[1] + 2 * Sv[1], Su[2] + 2 * Sv[2]};
    for (double x : cross(along, {d[0], d[1], d[2]}))
        EXPECT_NEAR(x, 0.0, 1e-11);
    // d along z: the frame across it spans x and y, so v2 . S_u and
    // v2 . S_v both vanish.
    EXPECT_NEAR(dot(eval(s, {p2[0], p2[1]}, {1, 0}), v2), 0.0, 1e-11);
    EXPECT_NEAR(dot(eval(s, {p2[0], p2[1]}, {0, 1}), v2), 0.0, 1e-11);
    EXPECT_NEAR(dot(eval(s, {p3[0], p3[1]}, {0, 1}), v3), 0.0, 1e-11);
    EXPECT_NEAR(2.0 * eval(s, {p4[0], p4[1]}, {1, 0})[2], 1.0, 1e-11);
    std::vector<double*> pts;
    // Walks u on the outside and v on the inside, so that pts is indexed by the same i * 6 + j as
    // cv.
    for (AG_SNODE* col = s->node0; col; col = col->unext)
        for (AG_SNODE* q = col; q; q = q->vnext)
            pts.push_back(q->Pw);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pts[cv[0]][k] - pts[cv[1]][k], r[k], 1e-12);
    ag_srf_release(&s);
}

// With no data rows, second-order fairness alone decides the free points. Second differences
// vanish on affine data, so the exact minimum is known and can be compared point by point.
TEST_F(ConstraintSystem, FairnessStraightensBetweenFixedEnds)
{
    for (int chord : {0, 1}) {
        AG_SPLINE* bs = wavy(2);
        // These pointers follow the solve. That is why the chord lengths below are computed before
        // it, from the wavy points.
        std::vector<double*> P = cvs(bs);
        // Chord parameters from the points as they were.
        std::vector<double> s(P.size(), 0.0);
        // The added 1e-6 keeps the parameters strictly increasing even where two neighbouring
        // points coincide.
        for (size_t i = 1; i < P.size(); ++i)
            s[i] = s[i - 1] + std::hypot(P[i][0] - P[i - 1][0], P[i][1] - P[i - 1][1]) + 1e-6;
        int status;
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(bs, 0, &status);
        // One fixed point at each end leaves 5 free points, matched by the 5 second differences of
        // 7 points, so a straight line brings every residual to zero.
        ag_lsq_fix_ends(sys, 0, 1, 1, &status);
        ag_fit_build_system(sys, &status);
        ag_lsq_fair(sys, 0, 1.0, 2, chord, &status);
        EXPECT_EQ(status, 0);
        ag_fit_solve(sys, &status);
        EXPECT_EQ(status, 0);
        ag_fit_free(&sys, &status);
        const double* A = P.front();
        const double* B = P.back();
        for (size_t i = 1; i + 1 < P.size(); ++i) {
            // Share of the way from the first point to the last: by accumulated chord length, or
            // by index, where point 3 of 0 to 6 lies at 0.5.
            double f = chord ? s[i] / s.back() : double(i) / (P.size() - 1);
            EXPECT_NEAR(P[i][0], A[0] + f * (B[0] - A[0]), 1e-9) << chord << " " << i;
            EXPECT_NEAR(P[i][1], A[1] + f * (B[1] - A[1]), 1e-9) << chord << " " << i;
        }
        ag_bs_release(&bs);
    }

    // On a surface the three stencil families leave an affine interior
    // between affine boundary points.
    AG_SURFACE* srf = patch();
    std::vector<std::vector<double*>> grid;
    for (AG_SNODE* col = srf->node0; col; col = col->unext) {
        grid.emplace_back();
        for (AG_SNODE* q = col; q; q = q->vnext)
            grid.back().push_back(q->Pw);
    }
    auto affine = [](int i, int j, int k) { return k == 0 ? 1.0 + i : k == 1 ? 0.5 * i + j : 0.2 * i - 0.3 * j; };
    // The boundary gets an affine function of i and j, a different one per coordinate, and the
    // interior gets unrelated sine values, so that the solve has to move the interior points to
    // pass.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 3; ++k)
                grid[i][j][k] = (i == 0 || i == 4 || j == 0 || j == 5) ? affine(i, j, k) : std::sin(i * j + k);
    int status;
    AG_LSQ_SYSTEM* sys = ag_fit_new_one(srf, 1, &status);
    ag_lsq_fix_boundary_ring(sys, 0, &status);
    ag_fit_build_system(sys, &status);
    ag_lsq_fair(sys, 0, 3.0, 2, 0, &status);
    EXPECT_LE(status, 2);  // stencils along the fixed ring are empty rows, 1 or 2 by rounding
    ag_fit_solve(sys, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&sys, &status);
    for (int i = 1; i < 4; ++i)
        for (int j = 1; j < 5; ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(grid[i][j][k], affine(i, j, k), 1e-10) << i << " " << j;

    // Too few control points for the stencil, a zero weight: nothing.
    sys = ag_fit_new_one(srf, 0, &status);
    ag_fit_build_system(sys, &status);
    // Rows are counted as a difference, which keeps the checks independent of rows already in the
    // system.
    int before = sys->lsq->soft_rows;
    ag_lsq_fair(sys, 0, 1.0, 5, 0, &status);            // 5 points along u, 6 along v
    // A stencil of order 5 spans 6 points. The 5 points along u hold none, the 6 along v hold one
    // in each of 5 rows, and 3 coordinates make 15. Order 6 would need 7 points and fits neither
    // way.
    EXPECT_EQ(sys->lsq->soft_rows - before, 5 * 3);     // along v only, per coordinate
    before = sys->lsq->soft_rows;
    ag_lsq_fair(sys, 0, 1.0, 6, 0, &status);
    EXPECT_EQ(sys->lsq->soft_rows - before, 0);
    ag_lsq_fair(sys, 0, 0.0, 2, 0, &status);
    EXPECT_EQ(sys->lsq->soft_rows - before, 0);
    ag_fit_free(&sys, &status);
    ag_srf_release(&srf);
}

// The first-pivot solve agrees with the scaled one, and the tracked solve
// reports how the points move with a parameter: the same as solving again
// with the parameter fixed at a value.
TEST_F(ConstraintSystem, AlternativeAndTrackedSolves)
{
    const double P[2] = {2.0, 0.3}, t_hard = 2.2, V[2] = {0.4, -0.7};
    // Sets up the same fitting problem on a given spline and returns it unsolved; the caller
    // solves and frees it. With cvar 0 point 3 is an ordinary unknown, with 1 it is a constraint
    // variable, with 2 it is fixed at V.
    auto problem = [&](AG_SPLINE* bs, int mode, int cvar) {
        int status;
        AG_LSQ_SYSTEM* sys = ag_fit_new_one(bs, mode, &status);
        ag_lsq_fix_ends(sys, 0, 1, 0, &status);
        int index = 3;
        if (cvar == 1)
            ag_fit_cvar_coef(sys, 0, &index);
        if (cvar == 2) {
            ag_fit_fix_coef(sys, 0, &index);
            // V goes into the point before the system is built and rows are added, so the fixed
            // point has its value by the time the rows are made.
            ag_v_copy(V, cvs(bs)[3], 2);
        }
        ag_fit_build_system(sys, &status);
        // 17 soft rows on (t, cos t) over the whole domain outnumber the 6 points that are not
        // fixed, and the hard point at 2.2 pulls the curve off them.
        for (int i = 0; i <= 16; ++i) {
            double t = 0.25 * i, Q[2] = {t, std::cos(t)};
            ag_fit_data_w(sys, Q, 0, &t, 1.0, &status);
        }
        ag_fit_interp_eq(sys, P, 0, &t_hard, &status);
        return sys;
    };
    AG_SPLINE* a = wavy(2);
    AG_SPLINE* b = wavy(2);
    int status;
    AG_LSQ_SYSTEM* sa = problem(a, 0, 0);
    AG_LSQ_SYSTEM* sb = problem(b, 0, 0);
    ag_fit_solve(sa, &status);
    EXPECT_EQ(status, 0);
    ag_lsq_solve_alt(sb, &status);
    EXPECT_EQ(status, 0);
    // Both systems came from identical splines, so their solved points must agree up to rounding
    // although the pivots are chosen differently.
    for (size_t i = 0; i < cvs(a).size(); ++i)
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(cvs(a)[i][k], cvs(b)[i][k], 1e-12);
    ag_fit_free(&sa, &status);
    ag_fit_free(&sb, &status);

    for (int mode : {0, 1}) {
        AG_SPLINE* tracked = wavy(2);
        AG_SPLINE* fixed = wavy(2);
        AG_LSQ_SYSTEM* st = problem(tracked, mode, 1);
        AG_LSQ_SYSTEM* sf = problem(fixed, mode, 2);
        AG_LSQ_DEPEND* dep = nullptr;
        ag_lsq_solve_depend(st, &dep, &status);
        EXPECT_EQ(status, 0);
        ag_fit_solve(sf, &status);
        EXPECT_EQ(status, 0);
        ASSERT_NE(dep, nullptr);
        EXPECT_EQ(dep->mode, mode);
        // Point 3 counts as one parameter of dimension 2 with vector unknowns, and as two
        // parameters of dimension 1 with scalar ones.
        EXPECT_EQ(dep->p, mode ? 1 : 2);
        EXPECT_EQ(dep->dim, mode ? 2 : 1);
        std::vector<double*> T = cvs(tracked), F = cvs(fixed);
        EXPECT_EQ(T[3][0], 0.0);  // the parameter's own point, at zero
        EXPECT_EQ(T[0][0], 0.0);  // fixed: kept
        // Expected: the solution at zero plus coefficient times V.
        std::vector<Vec> moved(T.size());
        for (size_t i = 0; i < T.size(); ++i)
            moved[i] = {T[i][0], T[i][1]};
        int entries = 0;
        for (int c = 0; c < dep->p; ++c)
            for (int k = 0; k < dep->count[c]; ++k, ++entries) {
                // A target is an address inside the tracked spline, so the point it belongs to is
                // found by comparing pointers.
                double* at = dep->target[c][k];
                for (size_t i = 0; i < T.size(); ++i)
                    for (int j = 0; j < 2; ++j) {
                        // With vector unknowns the target is the start of a point and one
                        // coefficient moves both coordinates. The test on j keeps the inner loop
                        // from adding the movement twice.
                        if (mode == 1 && at == T[i] && j == 0)
                            for (int e = 0; e < 2; ++e)
                                moved[i][e] += dep->coef[c][k] * V[e];
                        // With scalar unknowns the target is one coordinate, and parameter c is
                        // coordinate c of point 3, hence V[c].
                        if (mode == 0 && at == T[i] + j)
                            moved[i][j] += dep->coef[c][k] * V[c];
                    }
            }
        // Guards against an empty dependence, in which the loops above would run without comparing
        // anything.
        EXPECT_GT(entries, 0);
        for (size_t i = 0; i < T.size(); ++i) {
            // Point 3 is the parameter itself: zero in the tracked spline and V in the fixed one,
            // so it is left out of the comparison.
            if (i == 3)
                continue;
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(moved[i][j], F[i][j], 1e-10) << mode << " " << i;
        }
        ag_lsq_depend_free(&dep);
        ag_fit_free(&st, &status);
        ag_fit_free(&sf, &status);
        ag_bs_release(&tracked);
        ag_bs_release(&fixed);
    }

    // Without parameters there is no dependence; a failed solve writes
    // nothing.
    AG_LSQ_SYSTEM* s = problem(a, 0, 0);
    // Making and freeing an empty dependence leaves the pointer null, which is how the solve below
    // receives it.
    AG_LSQ_DEPEND* dep = ag_lsq_depend_new();
    ag_lsq_depend_free(&dep);
    ag_lsq_solve_depend(s, &dep, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dep, nullptr);
    ag_fit_free(&s, &status);
    // Copies of the coordinates, because the pointers from cvs would show any later change and the
    // comparison would then be of a point with itself.
    std::vector<Vec> before;
    for (double* q : cvs(a))
        before.push_back({q[0], q[1]});
    for (int alt : {0, 1}) {
        s = ag_fit_new_one(a, 1, &status);
        ag_fit_build_system(s, &status);  // no rows: singular
        if (alt)
            ag_lsq_solve_alt(s, &status);
        else
            ag_lsq_solve_depend(s, &dep, &status);
        EXPECT_NE(status, 0);
        EXPECT_EQ(dep, nullptr);
        ag_fit_free(&s, &status);
    }
    // Compared exactly: a failed solve must leave the points as they were, not merely close to
    // them.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Vec({cvs(a)[i][0], cvs(a)[i][1]}), before[i]);
    ag_bs_release(&a);
    ag_bs_release(&b);
}

// Every request refused in turn while a condition is added and the system
// solved: a term whose memory is refused (a constraint variable's entry, a
// rational surface's basis) ends the condition with AG_ROW_REFUSED, and a
// condition that answers 0 gives the whole solution. Before, such a term
// closed its row with 1, which reads as an empty row that is dropped.
TEST_F(ConstraintSystem, ARefusedTermEndsItsConditionWithTheRefusal)
{
    using Build = void (*)(AG_LSQ_SYSTEM*, int*);
    struct Case {
        const char* name;
        int surface;  // else a spline with a constraint variable at point 3
        // Adds one condition to a system that is already built and reports through the int. It
        // captures nothing, so the data it uses must be static or its own.
        Build build;
        // Nonzero: only requests of this size are refused, here the rational
        // surface row's basis block (32 doubles), as the projection before
        // the rows has refusals of its own, which answer 1.
        size_t only = 0;
    };
    // Static storage lets the captureless lambdas below use these arrays by name.
    static const double T[2] = {1.0, 0.4}, r[2] = {0.2, -0.1}, coefs[2] = {1.0, -1.0};
    static const int objs[2] = {0, 0}, cv[2] = {3, 4}, first[1] = {1};
    static const double uv[2] = {0.7, 1.9}, n[3] = {0.0, 0.6, 0.8}, a[2] = {1.0, 0.5}, d[3] = {1.0, 0.2, 0.1};
    const Case cases[] = {
        {"soft data rows", 0,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             double t = 2.6, P[2] = {2.5, 0.3};
             ag_fit_data_w(sys, P, 0, &t, 1.0, st);
         }},
        {"hard interpolation", 0,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             double t = 2.2, P[2] = {2.0, 0.3};
             ag_fit_interp_eq(sys, P, 0, &t, st);
         }},
        {"tangent", 0, [](AG_LSQ_SYSTEM* sys, int* st) { ag_fit_tangent_eq(sys, 0, 2.5, T, st); }},
        {"control-point rows", 0,
         [](AG_LSQ_SYSTEM* sys, int* st) { ag_lsq_eq_cvs_soft(sys, 2, coefs, objs, cv, r, 1.0, st); }},
        {"fairness", 0, [](AG_LSQ_SYSTEM* sys, int* st) { ag_lsq_fair(sys, 0, 0.1, 2, 0, st); }},
        {"perpendicular derivative", 0,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             double t = 3.1;
             ag_lsq_perp(sys, 0, &t, first, T, st);
         }},
        {"curve smoothing", 0, [](AG_LSQ_SYSTEM* sys, int* st) { ag_fit_crv_smooth(sys, 0, 0.01, st); }},
        {"rational surface data rows", 1,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             double P[3] = {0.7, 1.9, 0.2};
             ag_fit_data_w(sys, P, 0, uv, 1.0, st);
         }},
        {"rational surface interpolation", 1,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             double P[3] = {0.7, 1.9, 0.2};
             ag_fit_interp_eq(sys, P, 0, uv, st);
         }},
        {"rational surface normal rows", 1, [](AG_LSQ_SYSTEM* sys, int* st) { ag_fit_normal_w(sys, 0, uv, n, 1.0, st); }},
        {"rational surface tangent", 1, [](AG_LSQ_SYSTEM* sys, int* st) { ag_lsq_tangent(sys, 0, uv, a, d, st); }},
        {"rational surface onto itself", 1,
         [](AG_LSQ_SYSTEM* sys, int* st) {
             ag_fit_onto_srf_normal_w(sys, 0, uv, static_cast<AG_SURFACE*>(sys->fns[0]->owner), 1.0, 1.0, st);
         },
         32 * sizeof(double)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object and its system are shared by the three lambdas: make fills them, run works on
        // them and drop releases them.
        void* ob = nullptr;
        AG_LSQ_SYSTEM* sys = nullptr;
        auto make = [&] {
            int status, point = 3;
            // A rational patch or a plain planar spline. The spline's point 3 becomes a constraint
            // variable before the system is built, so terms on it need an entry of their own.
            ob = c.surface ? static_cast<void*>(patch(1)) : static_cast<void*>(wavy(2));
            sys = ag_fit_new_one(ob, 0, &status);
            if (!c.surface)
                ag_fit_cvar_coef(sys, 0, &point);
            ag_fit_build_system(sys, &status);
            if (c.surface) {
                hold(sys, 0, ob);
                // The basis tables are made again under the refusals.
                ag_basis_work_release(&sys->lsq->basis);
                return;
            }
            // The other points held where they are, by rows that leave the
            // variable's row unused until the condition comes.
            const double one = 1.0;
            const int spline = 0;
            // One row with coefficient 1 per remaining point, its right side being the point's
            // present coordinates.
            for (int k = 0; k < ag_fitfn_ncoef(sys->fns[0]); ++k)
                if (k != point)
                    ag_lsq_eq_cvs_soft(sys, 1, &one, &spline, &k, sys->fns[0]->coef[k], 1.0, &status);
        };
        // Adds the condition and solves, then returns one flat list of results to compare as a
        // whole. On an error it sets err and returns an empty list.
        auto run = [&](int* err) {
            int status = 0;
            c.build(sys, &status);
            // A condition that reports an error ends the run here, so a system with an incomplete
            // condition is never solved.
            if (status) {
                *err = status;
                return Vec{};
            }
            AG_LSQ_DEPEND* dep = nullptr;
            ag_lsq_solve_depend(sys, &dep, &status);
            if (status) {
                *err = -1;  // the solve's own refusal
                return Vec{};
            }
            Vec got;
            // The result holds the coordinates of all control points, followed by the dependence
            // coefficients.
            const AG_LSQ_OBJ* f = sys->fns[0];
            for (int i = 0; i < ag_fitfn_ncoef(f); ++i)
                got.insert(got.end(), f->coef[i], f->coef[i] + f->dim);
            // The surface cases have no constraint variable and so no dependence, which the test
            // for null allows for.
            for (int p = 0; dep && p < dep->p; ++p)
                got.insert(got.end(), dep->coef[p], dep->coef[p] + dep->count[p]);
            ag_lsq_depend_free(&dep);
            return got;
        };
        auto drop = [&] {
            int status;
            // The system goes before the object it was made over.
            ag_fit_free(&sys, &status);
            if (c.surface) {
                AG_SURFACE* s = static_cast<AG_SURFACE*>(ob);
                ag_srf_release(&s);
            } else {
                AG_SPLINE* bs = static_cast<AG_SPLINE*>(ob);
                ag_bs_release(&bs);
            }
        };
        // Set anew for each case, so the size chosen for one does not remain in force for the
        // next; zero goes with the allocator that is not bound to a size.
        kernel_test::refused_sizes() = {c.only};
        long refusals = 0;
        // The accepted errors are AG_ROW_REFUSED from the condition and the -1 that run sets for a
        // failed solve. A condition that answers 1, the code for an empty row, therefore fails the
        // test.
        kernel_test::expect_error_or_whole(
            make, run, drop, [](int err) { return err == AG_ROW_REFUSED || err == -1; }, 0.0,
            c.only ? kernel_test::sized_refusing_alloc : kernel_test::refusing_alloc, &refusals);
        // Without at least one refusal the case would have shown nothing about refused memory, so
        // a count of zero is a failure.
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace
