// A coordinate more or less on every spline of a curve, and the plane that
// holds a spline's or a curve's control points, turned for closed ones.
#include "geometry/ag_curve.h"
#include "geometry/ag_proximity.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace spline_test;

using CurveCoords = KernelTest;

// One degree 1 spline for each pair of neighbouring points, so n points give n - 1 splines. The
// dimension is read from the first point, so the list must not be empty; a repeated point gives a
// segment of no length.
AG_CURVE* polyline_curve(const Points& pts)
{
    AG_CURVE* crv = ag_crv_new((int)pts[0].size());
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        ag_crv_append_bs(crv, make(1, {0, 1}, {pts[i], pts[i + 1]}));
    return crv;
}

TEST_F(CurveCoords, AddAndDropACoordinateOnEverySpline)
{
    AG_CURVE* crv = ag_crv_new(2);
    ag_crv_append_bs(crv, cubic());
    ag_crv_append_bs(crv, make(1, {0, 1}, {{6, 2}, {7, 5}}));
    AG_CURVE* orig = ag_crv_copy(crv, nullptr);
    // The box has to exist before the coordinate is added: the checks further down are about
    // extending a stored box, not about computing a new one.
    ASSERT_NE(ag_crv_box(crv), nullptr);
    EXPECT_EQ(ag_crv_add_coord(crv, 5.0), crv);
    EXPECT_EQ(crv->dim, 3);
    AG_SPLINE* q = crv->bs0;
    // The splines form a ring, so they are counted by nbs; the control points inside a spline are
    // a list that ends in null.
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        EXPECT_EQ(q->dim, 3);
        for (AG_CNODE* n = q->node0; n; n = n->next)
            EXPECT_EQ(n->Pw[2], 5.0);
    }
    ASSERT_NE(crv->box, nullptr);
    EXPECT_EQ(crv->box->min[2], 5.0);
    EXPECT_EQ(crv->box->max[2], 5.0);
    EXPECT_EQ(crv->box->max[1], 5.0) << "the old corners are kept";
    EXPECT_EQ(ag_check(crv), 0);
    EXPECT_EQ(ag_crv_drop_coord(crv, 2), 0);
    EXPECT_EQ(crv->dim, 2);
    EXPECT_EQ(ag_crv_compare(crv, orig), 0);
    EXPECT_EQ(ag_check(crv), 0);
    // Dropping x keeps (y, z) in that order.
    ag_crv_add_coord(crv, -1.0);
    // The second control point was (x, 2, -1); without x the remaining values move down one place
    // to (2, -1). The curve is then two-dimensional again, which makes index 2 out of range in the
    // next call.
    EXPECT_EQ(ag_crv_drop_coord(crv, 0), 0);
    EXPECT_EQ(crv->bs0->node0->next->Pw[0], 2.0);
    EXPECT_EQ(crv->bs0->node0->next->Pw[1], -1.0);
    EXPECT_EQ(ag_crv_drop_coord(crv, 2), -1);
    EXPECT_EQ(ag_crv_drop_coord(nullptr, 0), -1);
    EXPECT_EQ(ag_crv_add_coord(nullptr, 0.0), nullptr);
    ag_free(&crv);
    ag_free(&orig);
}

// Every control point's values and each spline's dimension and weight
// flag, in order.
std::vector<double> curve_values(AG_CURVE* crv)
{
    std::vector<double> out = {double(crv->dim)};
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        out.push_back(q->dim);
        out.push_back(q->rat);
        // A control point holds its weight after the coordinates only when the spline is rational,
        // so one value more is read just in that case.
        int n = q->dim + (q->rat ? 1 : 0);
        for (AG_CNODE* c = q->node0; c; c = c->next)
            out.insert(out.end(), c->Pw, c->Pw + n);
    }
    return out;
}

// With each request refused in turn, a coordinate added or dropped on a
// curve, or weights put on a spline, is done on every control point or
// reported with the curve exactly as it was (a refusal once wrote through
// a missing point array).
TEST_F(CurveCoords, RefusedMemoryLeavesTheCurveAsItWasOrChangesItWhole)
{
    enum { Add, Drop, Rational };
    for (int step : {Add, Drop, Rational}) {
        SCOPED_TRACE(step == Add ? "add" : step == Drop ? "drop" : "rational");
        AG_CURVE* crv = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                crv = ag_crv_new(2);
                ag_crv_append_bs(crv, cubic());
                ag_crv_append_bs(crv, make(1, {0, 1}, {{6, 2}, {7, 5}}));
            },
            [&](int* err) {
                std::vector<double> before = curve_values(crv);
                // The three calls report success differently: adding answers the curve, dropping
                // 0, making rational 1. All are brought to 0 for done and 1 for refused, which is
                // why the predicate at the end can accept any code.
                if (step == Add)
                    *err = ag_crv_add_coord(crv, 5.0) ? 0 : 1;
                else if (step == Drop)
                    *err = ag_crv_drop_coord(crv, 0) == 0 ? 0 : 1;
                else
                    *err = ag_bs_make_rational(crv->bs0) == 1 ? 0 : 1;
                std::vector<double> after = curve_values(crv);
                if (*err) {
                    EXPECT_EQ(after, before);
                }
                // Checked whether or not the call was refused: a curve left as it was must be as
                // consistent as a changed one.
                EXPECT_EQ(ag_check(crv), 0);
                return after;
            },
            [&] { ag_free(&crv); }, [](int) { return true; });
    }
}

// A counter-clockwise outline whose first corner turns clockwise: the
// first three control points alone give the normal +z.
const Points kNotch = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {3, -1, 0}, {3, 3, 0}, {0, 3, 0}};

// Closing repeats the first point at the end and sets the form by hand. A degree 1 spline here
// takes one knot per control point, so the knots are simply 0, 1, 2 and so on.
AG_SPLINE* notch_spline(bool closed)
{
    Points pts = kNotch;
    if (closed)
        pts.push_back(pts[0]);
    std::vector<double> knots;
    for (size_t i = 0; i < pts.size(); ++i)
        knots.push_back((double)i);
    AG_SPLINE* bs = make(1, knots, pts);
    bs->form = closed ? 1 : 0;
    return bs;
}

TEST_F(CurveCoords, ClosedSplineNormalIsTurnedByOrientation)
{
    AG_SPLINE *open = notch_spline(false), *closed = notch_spline(true);
    double N[3], M[3];
    // The open spline's normal comes from its first corner: edges (1, 0) and (0, -1) turn
    // clockwise and give +z. The closed outline runs counter-clockwise as a whole, so its normal
    // is turned to -z, and about that normal its orientation is -1.
    EXPECT_EQ(ag_bs_plane_normal(open, N), 1);
    EXPECT_EQ(N[2], 1.0);
    EXPECT_EQ(ag_bs_plane_normal(closed, M), 1);
    EXPECT_EQ(M[2], -1.0);
    EXPECT_EQ(ag_bs_orientation(closed, M), -1);
    for (AG_SPLINE* s : {open, closed})
        ag_free(&s);
}

TEST_F(CurveCoords, CurvePlaneNormal)
{
    double N[3];
    // A result of 1 means a plane was found, 0 that the points leave it, -1 that they lie on a
    // line; z is compared only for 1. The repeated first point shows that a segment of no length
    // does not decide the plane.
    struct Case {
        const char* name;
        Points pts;
        int result;
        double z;
    } cases[] = {
        {"open left turn", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, -1.0},
        {"repeated first point", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, -1.0},
        {"closed counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1, -1.0},
        {"closed clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, 1, 1.0},
        {"open notch", kNotch, 1, 1.0},
        {"closed notch", {kNotch[0], kNotch[1], kNotch[2], kNotch[3], kNotch[4], kNotch[5], kNotch[0]}, 1, -1.0},
        {"leaves the plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 0, 0.0},
        {"on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, -1, 0.0},
    };
    for (const Case& c : cases) {
        AG_CURVE* crv = polyline_curve(c.pts);
        EXPECT_EQ(ag_crv_plane_normal(crv, N), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(N[0], 0.0) << c.name;
            EXPECT_EQ(N[1], 0.0) << c.name;
            EXPECT_EQ(N[2], c.z) << c.name;
            // Only a closed curve has a sense of rotation. Whichever way the outline runs, the
            // normal is chosen so that the orientation about it is -1.
            if (ag_crv_form(crv) > 0) {
                EXPECT_EQ(ag_crv_orientation(crv, N), -1) << c.name;
            }
        }
        ag_free(&crv);
    }
    AG_CURVE* flat = polyline_curve({{0, 0}, {1, 3}});
    // N[2] is given another value first, so the 1.0 below must have been written by the call. For
    // a plane curve the answer is +z even when it is a single straight segment.
    N[2] = 7.0;
    EXPECT_EQ(ag_crv_plane_normal(flat, N), 1);
    EXPECT_EQ(N[2], 1.0);
    EXPECT_EQ(ag_crv_plane_normal(nullptr, N), 0);
    ag_free(&flat);
}

}  // namespace
