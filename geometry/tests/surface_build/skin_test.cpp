// Skinned surfaces through section splines: each section an iso-curve,
// collapsed apex columns, flat and periodic ends, periodic sections, two
// sections, second-row splines and the adaptive form's column tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "geometry/ag_curve_fit.h"

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_construct.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/refusing_alloc.h"

using namespace surface_build_test;

namespace {

class Skin : public KernelTest {};

// Section j: a cubic at height z_j whose shape changes with j.
AG_SPLINE* section(int j)
{
    // Heights 0, 1.7, 4.8, 9.3 and 15.2 for j = 0 to 4 are spaced unevenly, so chord-length and
    // uniform knots across the sections differ. The knots along each section are the same for
    // every j, which makes the sections compatible as they stand.
    double z = j * j * 0.7 + j, s = 1 + 0.3 * j;
    return spline(3, {{0, 0, z}, {s, 0.5 * j, z}, {2, -s, z + 0.2 * j}, {3, 0.3 * j, z}, {4 + 0.1 * j, 0, z - 0.1 * j}},
                  {0, 0, 0, 1, 2, 2, 2});
}

// Owns the splines and keeps them linked for its lifetime, so s[0] can be passed as the head of
// the chain. The destructor undoes the links first and then frees each spline, so a test must not
// free them itself.
struct Sections {
    std::vector<AG_SPLINE*> s;
    explicit Sections(std::vector<AG_SPLINE*> v) : s(std::move(v)) { chain(s); }
    ~Sections()
    {
        unchain(s);
        for (AG_SPLINE* b : s)
            ag_free(&b);
    }
};

// Distinct v knots in rising order, read up the first column. The walk starts at node0, the first
// node with a control point, so knots lying before it are left out. End knots 4,4,4 come back as a
// single 4.
std::vector<double> v_knots(AG_SURFACE* S)
{
    std::vector<double> k;
    for (AG_SNODE* nd = S->node0; nd; nd = nd->vnext)
        if (k.empty() || *nd->v != k.back())
            k.push_back(*nd->v);
    return k;
}

// Every section is the iso-curve at one of the v knots, in order, to 1e-10
// at dense samples.
void expect_interpolates(AG_SURFACE* S, const std::vector<AG_SPLINE*>& s)
{
    std::vector<double> k = v_knots(S);
    ASSERT_GE(k.size(), s.size());
    // Never reset between sections, so a match must lie above the previous one; this is what
    // enforces the order.
    size_t next = 0;
    for (size_t j = 0; j < s.size(); ++j) {
        // One probe point at 63% of the section's domain finds the candidate knot cheaply; the
        // dense samples below then confirm it.
        double a = lo(s[j]), b = hi(s[j]), m = 0.37 * a + 0.63 * b;
        // Knots that carry no section are stepped over, which the adaptive skin needs, since it
        // adds knots of its own.
        while (next < k.size() && dist(at(S, m, k[next]), at(s[j], m)) > 1e-10)
            ++next;
        // A fatal assertion leaves only this helper; the calling test goes on with its remaining
        // checks.
        ASSERT_LT(next, k.size()) << "section " << j << " is no iso-curve";
        for (int i = 0; i <= 80; ++i) {
            double u = a + (b - a) * i / 80;
            EXPECT_LT(dist(at(S, u, k[next]), at(s[j], u)), 1e-10) << "section " << j << " u " << u;
        }
        // Moves past the matched knot, so two sections cannot both claim it.
        ++next;
    }
}

TEST_F(Skin, EverySectionIsAnIsoCurve)
{
    Sections sec({section(0), section(1), section(2), section(3), section(4)});
    for (int uniform : {0, 1})
        for (int code : {0, 1}) {
            // Starting from -1 makes the later check for 0 prove that the skin wrote the error
            // code.
            int err = -1;
            Own<AG_SURFACE> S(ag_srf_skin(5, sec.s[0], 1e-10, nullptr, nullptr, code, code, uniform, &err));
            ASSERT_NE(S.get(), nullptr);
            EXPECT_EQ(err, 0);
            // Five sections give four cubic spans across, whatever the end code. Degree 3 and two
            // spans along u are taken over from the sections.
            EXPECT_EQ(S->mv, 3);
            EXPECT_EQ(S->nv, 4);
            EXPECT_EQ(S->mu, 3);
            EXPECT_EQ(S->nu, 2);
            expect_interpolates(S.get(), sec.s);
            // Uniform spacing puts section j at exactly v = j, so the knots are compared without
            // tolerance.
            if (uniform) {
                std::vector<double> k = v_knots(S.get());
                for (int j = 0; j < 5; ++j)
                    EXPECT_EQ(k[j], j);
            }
        }
}

TEST_F(Skin, TwoSectionsGiveOneCubicSpanAcross)
{
    Sections sec({section(0), section(2)});
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_skin(2, sec.s[0], 1e-10, nullptr, nullptr, 0, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    // Two points per column would fix only a straight line, yet the surface must still be cubic
    // across, with a single span.
    EXPECT_EQ(S->mv, 3);
    EXPECT_EQ(S->nv, 1);
    expect_interpolates(S.get(), sec.s);
}

TEST_F(Skin, ConeLikeSectionsCollapseTheirApexColumn)
{
    std::vector<AG_SPLINE*> v;
    for (int j = 0; j < 4; ++j) {
        AG_SPLINE* b = section(j);
        // The end knots are clamped, so moving the first control point moves the start of the
        // curve itself. The first column then consists of four equal points and has chord length
        // zero.
        ag_v3_set(b->node0->Pw, 0, 0, -1);  // all start at one apex
        v.push_back(b);
    }
    Sections sec(v);
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_skin(4, sec.s[0], 1e-10, nullptr, nullptr, 0, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    // Exact equality: the whole column must be the apex itself, since even rounding noise would
    // open the tip.
    for (AG_SNODE* nd = S->node0; nd; nd = nd->vnext)
        EXPECT_EQ(Pt(nd->Pw, nd->Pw + 3), Pt({0, 0, -1}));
    expect_interpolates(S.get(), sec.s);
}

TEST_F(Skin, FlatStartHasNoDerivativeAcross)
{
    Sections sec({section(0), section(1), section(2), section(3)});
    int err = 0;
    // Flat is asked for at the start only; the far end keeps code 0.
    Own<AG_SURFACE> S(ag_srf_skin(4, sec.s[0], 1e-10, nullptr, nullptr, AG_SKIN_FLAT, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    expect_interpolates(S.get(), sec.s);
    double v0 = v_knots(S.get())[0];
    for (int i = 0; i <= 20; ++i) {
        double P[3], Su[3], Sv[3];
        // u runs from 0 to 2, the sections' domain, and the v derivative has to vanish along the
        // entire first section.
        ag_eval_srf_d1(0.1 * i, v0, S.get(), P, Su, Sv);
        EXPECT_LT(ag_v_len(Sv, 3), 1e-12);
    }
}

TEST_F(Skin, SecondRowSplinesSetTheEndTangentPlanes)
{
    Sections sec({section(0), section(1), section(2)});
    Own<AG_SPLINE> start(section(0));
    Own<AG_SPLINE> end(section(2));
    // At a clamped end the cross derivative is proportional to the difference of the two outer
    // rows. Here that is (0, 0, 0.5) in every column at the start, and the last row minus its
    // neighbour, (0, -0.2, 0.7), at the end.
    Pt up = {0, 0, 0.5}, down = {0, 0.2, -0.7};
    ag_translate(start.get(), up.data());
    ag_translate(end.get(), down.data());
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_skin(3, sec.s[0], 1e-10, start.get(), end.get(), 0, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    expect_interpolates(S.get(), sec.s);
    AG_CNODE* q = start->node0;
    AG_CNODE* r = end->node0;
    // Walks the columns and the control points of both extra splines in step, which works because
    // all of them have the same number of control points.
    for (AG_SNODE* col = S->node0; col; col = col->unext, q = q->next, r = r->next) {
        // The second row is expected to be the given spline's control points themselves, so they
        // are compared exactly.
        EXPECT_EQ(Pt(col->vnext->Pw, col->vnext->Pw + 3), Pt(q->Pw, q->Pw + 3));
        AG_SNODE* top = col;
        while (top->vnext)
            top = top->vnext;
        // The row just below the top one, reached by climbing to the last node of the column and
        // stepping back once.
        EXPECT_EQ(Pt(top->vprev->Pw, top->vprev->Pw + 3), Pt(r->Pw, r->Pw + 3));
    }
    // The caller's spline must come back with its node pointer at its first control point.
    EXPECT_EQ(start->node, start->node0);
}

TEST_F(Skin, PeriodicSectionsGiveASurfacePeriodicInU)
{
    // Periodic cubics: knots continued beyond both ends, last three control
    // points repeating the first three.
    std::vector<AG_SPLINE*> v;
    for (int j = 0; j < 4; ++j) {
        double r = 1 + 0.25 * j, z = j;
        std::vector<Pt> cp;
        for (int i = 0; i < 6; ++i) {
            double a = 2 * M_PI * (i % 6) / 6;
            cp.push_back({r * std::cos(a), r * std::sin(a), z + 0.1 * std::sin(2 * a)});
        }
        for (int i = 0; i < 3; ++i)
            cp.push_back(cp[i]);
        // Nine control points take eleven knots, here -2 to 8 in unit steps. The domain runs from
        // 0 to 6, one unit for each of the six different control points.
        AG_SPLINE* b = spline(3, cp, {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        // Marks the spline as periodic; the surface is expected to report the same form in u.
        b->form = 2;
        v.push_back(b);
    }
    Sections sec(v);
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_skin(4, sec.s[0], 1e-10, nullptr, nullptr, 0, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->formu, 2);
    std::vector<AG_SNODE*> cols;
    for (AG_SNODE* c = S->node0; c; c = c->unext)
        cols.push_back(c);
    // Six different columns plus three repeated ones. Columns i and 6 + i must agree exactly,
    // since the smooth closing at the seam rests on that repetition.
    ASSERT_EQ(cols.size(), 9u);
    for (int i = 0; i < 3; ++i)
        for (AG_SNODE *a = cols[i], *b = cols[6 + i]; a && b; a = a->vnext, b = b->vnext)
            EXPECT_EQ(Pt(a->Pw, a->Pw + 3), Pt(b->Pw, b->Pw + 3));
    expect_interpolates(S.get(), sec.s);
    // Periodic in u: the surface closes smoothly at the seam.
    double u[2], vv[2];
    domain(S.get(), u, vv);
    for (int j = 0; j <= 10; ++j) {
        double v0 = vv[0] + (vv[1] - vv[0]) * j / 10;
        double P0[3], Su0[3], Sv0[3], P1[3], Su1[3], Sv1[3];
        ag_eval_srf_d1(u[0], v0, S.get(), P0, Su0, Sv0);
        // Evaluated a hair inside the upper end so that the last span is used. The surface moves
        // far less than the 1e-9 and 1e-8 allowances over that step.
        ag_eval_srf_d1(u[1] - 1e-12, v0, S.get(), P1, Su1, Sv1);
        EXPECT_LT(dist(Pt(P0, P0 + 3), Pt(P1, P1 + 3)), 1e-9);
        EXPECT_LT(dist(Pt(Su0, Su0 + 3), Pt(Su1, Su1 + 3)), 1e-8);
    }
}

// Five sections round the x axis, the last repeating the first: periodic
// columns.
std::vector<AG_SPLINE*> ring_sections()
{
    std::vector<AG_SPLINE*> v;
    for (int j = 0; j < 5; ++j) {
        // j % 4 gives the fifth section the same angle 0 as the first, so the two agree bit for
        // bit. Using 2 * pi directly would leave a rounding error in the sine.
        double a = 2 * M_PI * (j % 4) / 4;
        AG_SPLINE* b = section(0);
        double rot[3] = {std::cos(a), std::sin(a), 0};
        for (AG_CNODE* q = b->node0; q; q = q->next) {
            // The shift by 3 carries the section away from the x axis before it is turned. Both
            // old coordinates are read first, because the next two statements overwrite them.
            double y = q->Pw[1], z = q->Pw[2] + 3;
            q->Pw[1] = y * rot[0] - z * rot[1];
            q->Pw[2] = y * rot[1] + z * rot[0];
        }
        v.push_back(b);
    }
    return v;
}

TEST_F(Skin, PeriodicAcrossTheSections)
{
    Sections sec(ring_sections());
    int err = 0;
    // The count of 5 includes the closing section that repeats the first, and the periodic code is
    // given at both ends.
    Own<AG_SURFACE> S(ag_srf_skin(5, sec.s[0], 1e-10, nullptr, nullptr, AG_SKIN_PERIODIC, AG_SKIN_PERIODIC, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(S->formv, 2);
    // The fifth section is the first again, so four checks cover every different curve.
    expect_interpolates(S.get(), std::vector<AG_SPLINE*>(sec.s.begin(), sec.s.begin() + 4));
}

TEST_F(Skin, Refusals)
{
    Sections one({section(0)});
    int err = 0;
    // One section is too few and a null chain has nothing to skin; both must answer null.
    EXPECT_EQ(ag_srf_skin(1, one.s[0], 1e-10, nullptr, nullptr, 0, 0, 0, &err), nullptr);
    EXPECT_EQ(ag_srf_skin(3, nullptr, 1e-10, nullptr, nullptr, 0, 0, 0, &err), nullptr);
    // Splines that cannot share a knot vector.
    Own<AG_SPLINE> a(section(0));
    Own<AG_SPLINE> b(spline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    AG_SPLINE* pair[2] = {a.get(), b.get()};
    AG_SPLINE* out[2] = {nullptr, nullptr};
    // Code 1 covers input that cannot be combined at all: degree 3 beside degree 2, and on the
    // next line a single spline.
    EXPECT_EQ(ag_bs_array_make_compatible(2, pair, 1e-10, out), 1);
    EXPECT_EQ(ag_bs_array_make_compatible(1, pair, 1e-10, out), 1);
    // Its interior knot 1 is double while the other spline has it once. Degrees and domains agree,
    // so this reaches the separate answer 2 for a multiplicity conflict.
    Own<AG_SPLINE> twice(
        spline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}}, {0, 0, 0, 1, 1, 2, 2, 2}));
    AG_SPLINE* rep[2] = {a.get(), twice.get()};
    EXPECT_EQ(ag_bs_array_make_compatible(2, rep, 1e-10, out), 2);
}

TEST_F(Skin, CompatibleCopiesShareEveryKnot)
{
    Own<AG_SPLINE> a(spline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, {0, 0, 0, 1, 2, 2, 2}));
    Own<AG_SPLINE> b(spline(3, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}, {4, 0, 1}}, {0, 0, 0, 3, 4, 4, 4}));
    AG_SPLINE* in[2] = {a.get(), b.get()};
    AG_SPLINE* out[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_bs_array_make_compatible(2, in, 1e-10, out), 0);
    // On success the copies belong to the caller, so they are wrapped at once; the originals keep
    // their own owners.
    Own<AG_SPLINE> oa(out[0]), ob(out[1]);
    // The second spline's domain 0 to 4 is scaled to the first one's 0 to 2, which takes its knot
    // 3 to 1.5. Merged with the knot 1 this gives 0, 1, 1.5, 2, or three spans.
    EXPECT_EQ(oa->spans, 3);
    EXPECT_EQ(ob->spans, 3);
    EXPECT_EQ(lo(ob.get()), 0);
    EXPECT_EQ(hi(ob.get()), 2);
    for (int i = 0; i <= 20; ++i) {
        EXPECT_LT(dist(at(oa.get(), 0.1 * i), at(a.get(), 0.1 * i)), 1e-13);
        // Scaling halves the second spline's parameter, so its copy at 0.1 * i must meet the
        // original at 0.2 * i.
        EXPECT_LT(dist(at(ob.get(), 0.1 * i), at(b.get(), 0.2 * i)), 1e-13);
    }
}

// Sections whose columns are spaced very differently: a column's own
// chord-length interpolant and one on the averaged knots differ.
std::vector<AG_SPLINE*> uneven_sections()
{
    std::vector<AG_SPLINE*> v;
    const double z[] = {0, 0.2, 3, 3.3, 7};
    for (int j = 0; j < 5; ++j) {
        // The alternating spread makes the middle columns zigzag in y while the first only climbs.
        // From section 0 to 1 the first column covers 0.2 of its length 7, about 3%, but the
        // second covers about 1.51 of 10.2, about 15%. No single set of averaged knots suits both.
        double spread = j % 2 ? 2.0 : 0.5;
        v.push_back(spline(3, {{0, 0, z[j]}, {1, spread, z[j]}, {2, -spread, z[j] * 0.5}, {3, 0, z[j] * 1.5}},
                           {0, 0, 0, 1, 1, 1}));
    }
    return v;
}

TEST_F(Skin, AdaptiveSkinWithoutToleranceTestsNothing)
{
    Sections sec(uneven_sections());
    int err = -1;
    // With tolerance 0 no column is tested, so the result keeps one span per gap between sections.
    Own<AG_SURFACE> S(ag_srf_skin_tol_chord(5, sec.s[0], 0, nullptr, nullptr, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(S->nv, 4);
    expect_interpolates(S.get(), sec.s);
    // The same as the one-pass skin on chord-length knots.
    Own<AG_SURFACE> T(ag_srf_skin(5, sec.s[0], 1e-10, nullptr, nullptr, 0, 0, 0, &err));
    std::vector<double> ks = v_knots(S.get()), kt = v_knots(T.get());
    ASSERT_EQ(ks.size(), kt.size());
    for (size_t i = 0; i < ks.size(); ++i)
        EXPECT_NEAR(ks[i], kt[i], 1e-12);
}

TEST_F(Skin, AdaptiveSkinFollowsTheColumnsWithinTheirTolerance)
{
    Sections sec(uneven_sections());
    int err = -1;
    const double f = 0.002;
    Own<AG_SURFACE> S(ag_srf_skin_tol_chord(5, sec.s[0], f, nullptr, nullptr, 0, 0, &err));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_GT(S->nv, 4) << "points and knots were added across the sections";
    expect_interpolates(S.get(), sec.s);
    // Each column of the final net follows the column's own chord-length
    // interpolant: every sample of that interpolant lies near the
    // surface's column spline.
    Own<AG_SURFACE> loose(ag_srf_skin_tol_chord(5, sec.s[0], 0, nullptr, nullptr, 0, 0, &err));
    double worst_tight = 0, worst_loose = 0;
    for (int i = 0; i < 4; ++i) {
        // Control point i of each section, in section order: the points which column i has to
        // follow.
        std::vector<Pt> pts;
        for (AG_SPLINE* b : sec.s)
            pts.push_back(cvs(b)[i]);
        Own<AG_SPLINE> ref(nullptr);
        {
            // The list is made with five points, one per section, and filled in place. It is
            // needed only while the interpolant is built, so it is freed right after.
            AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 5, 3);
            int k = 0;
            for (AG_CPOINT* p = list->cp1; p; p = p->next, ++k)
                ag_v_copy(pts[k].data(), p->P, 3);
            int e = 0;
            ref.reset(ag_bs_interp_cubic(list, nullptr, 0, nullptr, 0, 0, &e));
            ag_free(&list);
        }
        // Rebuilds column i as a spline of its own. Control points are read from node0, but knots
        // from the corner node, because the knot list begins before the first control point and
        // the spline needs those leading knots as well.
        auto column = [&](AG_SURFACE* srf) {
            AG_SNODE* c = srf->node0;
            for (int k = 0; k < i; ++k)
                c = c->unext;
            std::vector<Pt> cp;
            for (AG_SNODE* nd = c; nd; nd = nd->vnext)
                cp.push_back(Pt(nd->Pw, nd->Pw + 3));
            std::vector<double> kn;
            for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = nd->vnext)
                kn.push_back(*nd->v);
            return spline(3, cp, kn);
        };
        Own<AG_SPLINE> tight(column(S.get())), wide(column(loose.get()));
        for (int k = 0; k <= 100; ++k) {
            // The reference has its own parametrisation, so its samples are compared with the
            // nearest point of the column and not at equal parameters.
            Pt R = at(ref.get(), lo(ref.get()) + (hi(ref.get()) - lo(ref.get())) * k / 100);
            double t = 0;
            int flag;
            ag_bs_closest_param(tight.get(), R.data(), &t, &flag);
            worst_tight = std::max(worst_tight, dist(at(tight.get(), t), R));
            ag_bs_closest_param(wide.get(), R.data(), &t, &flag);
            worst_loose = std::max(worst_loose, dist(at(wide.get(), t), R));
        }
    }
    std::printf("column deviation: averaged knots %.3g, adaptive %.3g (%d spans across)\n", worst_loose, worst_tight,
                S->nv);
    // The adaptive skin must at least halve the error of the averaged knots, and also stay below
    // 0.002 * 7 = 0.014.
    EXPECT_LT(worst_tight, 0.5 * worst_loose);
    EXPECT_LT(worst_tight, f * 7);
}

// Degrees, span counts, then every node's (u, v) and control point.
std::vector<double> surface_values(const AG_SURFACE* S)
{
    // Flattens the surface into plain numbers so that two results can be compared entry by entry;
    // a surface with more spans differs already in these first four.
    std::vector<double> out = {(double)S->mu, (double)S->mv, (double)S->nu, (double)S->nv};
    const int n = ag_srf_cv_size(S);
    // Starts at the corner so that the leading knots are recorded too. The nodes there may have no
    // control point, hence the test of Pw below.
    for (AG_SNODE* row = ag_srf_corner(S); row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            out.push_back(*nd->u);
            out.push_back(*nd->v);
            if (nd->Pw)
                out.insert(out.end(), nd->Pw, nd->Pw + n);
        }
    return out;
}

// Sections on knots of their own, made compatible before the skin.
std::vector<AG_SPLINE*> unlike_sections()
{
    // Scaled to the first domain, 0 to 2, the interior knots are 1, 1.5 and 0.5. All three differ,
    // so every section has to receive knots from the other two.
    return {spline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, {0, 0, 0, 1, 2, 2, 2}),
            spline(3, {{0, 0, 1}, {1, 2, 1}, {2, 0, 1.5}, {3, 1, 1}, {4, 0, 1}}, {0, 0, 0, 3, 4, 4, 4}),
            spline(3, {{0, 1, 2}, {1, 1, 2}, {2, 0, 2}, {3, 2, 2}, {4, 1, 2}}, {0, 0, 0, 0.5, 2, 2, 2})};
}

// With each request refused in turn, skinning answers the whole surface or
// an error, the sections untouched either way: the adaptive skin (it
// inserts knots across its columns; it once went on without the knot it
// could not insert, and took a span it could not convert for one that
// strays, answering a surface with more spans and no error), sections on
// knots of their own (merged, then the columns' knots built and averaged),
// uniform column knots, and periodic columns (their end knots and cyclic
// solves), plain and adaptive.
TEST_F(Skin, ARefusedKnotGivesTheWholeSurfaceOrAnError)
{
    // One case: a maker of fresh sections and the skin call to run on them. The sections are made
    // anew for each attempt, so a spoiled set cannot carry over.
    struct Row {
        const char* name;
        std::vector<AG_SPLINE*> (*sections)();
        std::function<AG_SURFACE*(int n, AG_SPLINE* first, int* err)> skin;
    };
    const Row rows[] = {
        {"adaptive", uneven_sections,
         [](int n, AG_SPLINE* first, int* err) {
             return ag_srf_skin_tol_chord(n, first, 0.002, nullptr, nullptr, 0, 0, err);
         }},
        {"sections on their own knots", unlike_sections,
         [](int n, AG_SPLINE* first, int* err) { return ag_srf_skin(n, first, 1e-10, nullptr, nullptr, 0, 0, 0, err); }},
        {"uniform column knots", unlike_sections,
         [](int n, AG_SPLINE* first, int* err) { return ag_srf_skin(n, first, 1e-10, nullptr, nullptr, 0, 0, 1, err); }},
        {"adaptive, uniform reference knots", uneven_sections,
         [](int n, AG_SPLINE* first, int* err) {
             return ag_srf_skin_tol(n, first, 0.002, nullptr, nullptr, 0, 0, 1, err);
         }},
        {"periodic across the sections", ring_sections,
         [](int n, AG_SPLINE* first, int* err) {
             return ag_srf_skin(n, first, 1e-10, nullptr, nullptr, AG_SKIN_PERIODIC, AG_SKIN_PERIODIC, 0, err);
         }},
        {"adaptive, periodic across the sections", ring_sections,
         [](int n, AG_SPLINE* first, int* err) {
             return ag_srf_skin_tol_chord(n, first, 0.002, nullptr, nullptr, AG_SKIN_PERIODIC, AG_SKIN_PERIODIC, err);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Shared by the three lambdas below: the first creates the sections, the second skins them
        // and the third deletes them and clears the pointer.
        Sections* sec = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] { sec = new Sections(row.sections()); },
            [&](int* err) {
                // Snapshots of all section control points, taken around the call and compared
                // exactly, whether the skin succeeded or not.
                std::vector<double> before, after;
                for (AG_SPLINE* b : sec->s) {
                    const std::vector<Pt> p = cvs(b);
                    for (const Pt& q : p)
                        before.insert(before.end(), q.begin(), q.end());
                }
                Own<AG_SURFACE> S(row.skin((int)sec->s.size(), sec->s[0], err));
                // A null surface with no error would otherwise pass unnoticed. It is turned into
                // -1, which the predicate below rejects because it accepts positive codes only.
                if (!S.get() && !*err)
                    *err = -1;
                for (AG_SPLINE* b : sec->s) {
                    const std::vector<Pt> p = cvs(b);
                    for (const Pt& q : p)
                        after.insert(after.end(), q.begin(), q.end());
                }
                EXPECT_EQ(after, before) << "the sections changed";
                // Failure is reported as an empty vector, which no real surface can produce, since
                // its first four entries are always written.
                return S.get() ? surface_values(S.get()) : std::vector<double>();
            },
            [&] {
                delete sec;
                sec = nullptr;
            },
            [](int e) { return e > 0; }, 0.0, kernel_test::refusing_alloc, &refusals);
        // Guards against an empty test: at least one request must really have been refused in each
        // case.
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace
