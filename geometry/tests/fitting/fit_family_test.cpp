// Families of compatible splines: one knot vector for all members, every
// member within tolerance of its own data, span counts beside SciPy's
// splprep fitted to each member alone (reference data from
// family_span_reference.py, printed), and each member's data source:
// points, points with tangents, normals and hard points, splines (to a
// degree, onto given targets, on averaged breakpoints) and trimming edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_topology.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

using namespace surface_build_test;

namespace {

class FitFamily : public KernelTest {};

// Measures to the nearest point of the curve rather than at a given parameter, so a fit that runs
// along its data at another speed is not charged for it.
double distance_to(AG_SPLINE* bs, const Pt& P)
{
    double t = 0;
    int flag = 0;
    ag_bs_closest_param(bs, P.data(), &t, &flag);
    return dist(at(bs, t), P);
}

// Dense samples of a lie within tol of b (as curves).
double deviation(AG_SPLINE* a, AG_SPLINE* b)
{
    // The largest distance from 101 evenly spaced parameters of a, both ends included, to the
    // nearest points of b. It works one way: a stretch of b that lies away from a would not raise
    // it.
    double worst = 0;
    for (int i = 0; i <= 100; ++i)
        worst = std::fmax(worst, distance_to(b, at(a, lo(a) + (hi(a) - lo(a)) * i / 100)));
    return worst;
}

std::vector<double> knots_of(AG_SPLINE* bs)
{
    std::vector<double> k;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        k.push_back(*q->t);
    return k;
}

void expect_compatible(const std::vector<AG_SPLINE*>& bs)
{
    for (AG_SPLINE* b : bs) {
        // Equal span counts are asserted first because the loop below indexes both knot lists by
        // the length of one. A failed assertion leaves this helper, not the test that called it.
        ASSERT_EQ(b->spans, bs[0]->spans);
        std::vector<double> k = knots_of(b), k0 = knots_of(bs[0]);
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(k[i], k0[i], 1e-10);
    }
}

// The points of each member and the SciPy span count for that member stand at the same index of
// members and scipy.
struct Family {
    std::string name;
    double tol;
    std::vector<std::vector<Pt>> members;
    std::vector<int> scipy;
};

std::vector<Family> reference_families()
{
    // A file that cannot be opened gives an empty list, which the check for six families in the
    // first test turns into a failure.
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/family_span_reference.txt");
    std::vector<Family> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        // A family line holds a name, a member count and a tolerance; a member line holds a point
        // count and a span count and is followed by that many lines of coordinates. Lines that
        // begin with another word are passed over.
        if (word == "family") {
            Family f;
            int count;
            s >> f.name >> count >> f.tol;
            out.push_back(f);
        } else if (word == "member") {
            int n, spans;
            s >> n >> spans;
            out.back().scipy.push_back(spans);
            out.back().members.emplace_back();
            // Takes the point lines from the same stream as the outer loop. The count is tested
            // before the read, so the line after the last point is left for the outer loop.
            for (int i = 0; i < n && std::getline(in, line); ++i) {
                std::istringstream r(line);
                Pt p(3);
                r >> p[0] >> p[1] >> p[2];
                out.back().members.back().push_back(p);
            }
        }
    }
    return out;
}

// Supplied targets: count compatible one-span cubics.
std::vector<AG_SPLINE*> cubic_targets(int count, bool periodic = false)
{
    std::vector<AG_SPLINE*> out;
    for (int i = 0; i < count; ++i) {
        if (periodic) {
            // Seven points of degree 3 need 7 + 3 - 1 = 9 knots and give four unit spans. The
            // points may all be zero because a fit replaces them; what counts here is the degree,
            // the form and the knots.
            std::vector<Pt> cp(7, Pt(3, 0.0));
            AG_SPLINE* b = spline(3, cp, {-3, -2, -1, 0, 1, 2, 3, 4, 5});
            // The form is set by hand, as the knots and points alone do not declare the curve
            // periodic.
            b->form = 2;
            out.push_back(b);
        } else {
            out.push_back(spline(3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
        }
    }
    return out;
}

void free_all(std::vector<AG_SPLINE*>& bs)
{
    // Goes by reference so that the address passed on is that of the vector's own element, not of
    // a copy.
    for (AG_SPLINE*& b : bs)
        ag_free(&b);
}

// Presents the members as the nested pointers and counts that the fitting calls take. It points
// into the caller's coordinates without copying them, so the members must outlive it and keep
// their sizes.
struct PointLists {
    std::vector<std::vector<double*>> rows;
    std::vector<double**> lists;
    std::vector<int> n;
    explicit PointLists(std::vector<std::vector<Pt>>& members)
    {
        for (auto& m : members) {
            rows.emplace_back();
            for (Pt& p : m)
                rows.back().push_back(p.data());
            n.push_back((int)m.size());
        }
        // A second pass, because the address of a row's storage can change while the row is still
        // growing.
        for (auto& r : rows)
            lists.push_back(r.data());
    }
};

TEST_F(FitFamily, MembersShareKnotsAndFitEveryPoint)
{
    std::vector<Family> fams = reference_families();
    ASSERT_EQ(fams.size(), 6u);
    for (Family& f : fams) {
        int count = (int)f.members.size();
        PointLists pl(f.members);
        std::vector<AG_SPLINE*> bs = cubic_targets(count);
        // The two null arguments are the end conditions and their vectors, so the members are held
        // at their ends by position alone.
        ASSERT_EQ(ag_bs_fit_family_points(count, pl.n.data(), pl.lists.data(), nullptr, nullptr, f.tol, bs.data()), 0)
            << f.name;
        expect_compatible(bs);
        double worst = 0, L = 0;
        int scipy_sum = 0, scipy_max = 0;
        for (int i = 0; i < count; ++i) {
            for (const Pt& P : f.members[i])
                worst = std::fmax(worst, distance_to(bs[i], P));
            double len = 0;
            for (size_t k = 1; k < f.members[i].size(); ++k)
                len += dist(f.members[i][k], f.members[i][k - 1]);
            // Adds this member's share of the mean chord length, which is where the common knot
            // vector has to end. Two members of lengths 10 and 12, for example, would share a
            // domain that ends at 11.
            L += len / count;
            scipy_sum += f.scipy[i];
            scipy_max = std::max(scipy_max, f.scipy[i]);
            // The end points are compared at the ends of the domain and far more tightly than the
            // tolerance, since they are interpolated rather than approximated.
            EXPECT_LT(dist(at(bs[i], lo(bs[i])), f.members[i].front()), 1e-10);
            EXPECT_LT(dist(at(bs[i], hi(bs[i])), f.members[i].back()), 1e-10);
        }
        EXPECT_LT(worst, f.tol) << f.name;
        EXPECT_NEAR(hi(bs[0]), L, 1e-9);
        int spans = ag_bs_n_distinct_spans(bs[0]);
        std::printf("%-6s tol %-6g family spans %3d; SciPy per member: largest %3d, sum %3d\n", f.name.c_str(), f.tol,
                    spans, scipy_max, scipy_sum);
        // A shared knot vector has to serve the needs of all members at once, so the limit is set
        // by the sum of the separate counts. Counts of 4, 5 and 6 would allow 30 spans.
        EXPECT_LE(spans, 2 * scipy_sum) << f.name;
        free_all(bs);
    }
}

TEST_F(FitFamily, TargetsThatDoNotShareKnotsAreRefused)
{
    std::vector<Family> fams = reference_families();
    PointLists pl(fams[0].members);
    std::vector<AG_SPLINE*> bs = cubic_targets(3);
    *bs[2]->noden->t = 1 + 2e-10;
    // The third target now ends 2e-10 away from the others and the family is refused with 2. The
    // later call, with 5e-11, is accepted, so the limit on knot differences lies between these
    // values.
    EXPECT_EQ(ag_bs_fit_family_points(3, pl.n.data(), pl.lists.data(), nullptr, nullptr, 1e-2, bs.data()), 2);
    // One span, and a zero coordinate in the next check, show that the refusal came before any
    // target was changed.
    EXPECT_EQ(bs[0]->spans, 1);
    EXPECT_EQ(bs[0]->node0->next->Pw[0], 0);  // untouched
    *bs[2]->noden->t = 1 + 5e-11;
    EXPECT_EQ(ag_bs_fit_family_points(3, pl.n.data(), pl.lists.data(), nullptr, nullptr, 1e-2, bs.data()), 0);
    // A member with a single point and a family with no members are both refused with 1.
    int one[1] = {1};
    EXPECT_EQ(ag_bs_fit_family_points(1, one, pl.lists.data(), nullptr, nullptr, 1e-2, bs.data()), 1);
    EXPECT_EQ(ag_bs_fit_family_points(0, pl.n.data(), pl.lists.data(), nullptr, nullptr, 1e-2, bs.data()), 1);
    free_all(bs);
}

TEST_F(FitFamily, OneMemberEndsOnItsChordLength)
{
    std::vector<Family> fams = reference_families();
    std::vector<std::vector<Pt>> one = {fams[2].members[1]};
    PointLists pl(one);
    std::vector<AG_SPLINE*> bs = cubic_targets(1);
    ASSERT_EQ(ag_bs_fit_family_points(1, pl.n.data(), pl.lists.data(), nullptr, nullptr, 1e-2, bs.data()), 0);
    double L = 0;
    for (size_t k = 1; k < one[0].size(); ++k)
        L += dist(one[0][k], one[0][k - 1]);
    // With one member the mean chord length is that member's own.
    EXPECT_NEAR(hi(bs[0]), L, 1e-9);
    free_all(bs);
}

TEST_F(FitFamily, EndTangentsAndNormals)
{
    std::vector<Family> fams = reference_families();
    PointLists pl(fams[0].members);
    Pt t0 = {1, 0, 0}, n1 = {0, 0, 1};
    // For each member the first entry belongs to the start and the second to the end. Kind 1 asks
    // for a derivative along the vector, kind 2 for one perpendicular to it. The three members
    // share the same arrays.
    double* v0[2] = {t0.data(), n1.data()};
    double** vecs[3] = {v0, v0, v0};
    int k0[2] = {1, 2};
    const int* kinds[3] = {k0, k0, k0};
    std::vector<AG_SPLINE*> bs = cubic_targets(3);
    ASSERT_EQ(ag_bs_fit_family_points(3, pl.n.data(), pl.lists.data(), kinds, vecs, 1e-2, bs.data()), 0);
    for (AG_SPLINE* b : bs) {
        double P[3], D[3];
        ag_eval_d1(lo(b), b, P, D);
        // The error is measured against the length of the derivative, because that length depends
        // on the parametrization while the direction does not.
        EXPECT_NEAR(std::fabs(D[1]) + std::fabs(D[2]), 0, 1e-9 * ag_v_len(D, 3));  // along x
        // At the end of the domain the curve exists only to the left, so the derivative is taken
        // from that side.
        ag_eval_d1_left(hi(b), b, P, D);
        EXPECT_NEAR(D[2], 0, 1e-9 * ag_v_len(D, 3));  // perpendicular to z
    }
    free_all(bs);
}

TEST_F(FitFamily, PeriodicTargetsTakeOneEndCondition)
{
    std::vector<std::vector<Pt>> members(2);
    // The angle reaches 2 pi at i = 80, so the 81st point repeats the first up to rounding and the
    // data close.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i <= 80; ++i) {
            double a = 2 * M_PI * i / 80;
            members[k].push_back({(2 + k) * std::cos(a), (1 + 0.5 * k) * std::sin(a), 0.2 * std::sin(3 * a)});
        }
    PointLists pl(members);
    std::vector<AG_SPLINE*> bs = cubic_targets(2, true);
    ASSERT_EQ(ag_bs_fit_family_points(2, pl.n.data(), pl.lists.data(), nullptr, nullptr, 1e-3, bs.data()), 0);
    expect_compatible(bs);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(ag_bs_form(bs[k]), 2);
        for (const Pt& P : members[k])
            EXPECT_LT(distance_to(bs[k], P), 1e-3);
    }
    free_all(bs);
}

TEST_F(FitFamily, FlaggedPointsAreHeld)
{
    std::vector<Family> fams = reference_families();
    std::vector<std::vector<Pt>>& m = fams[1].members;
    PointLists pl(m);
    // The outer vectors get their full size first. The pointers taken in the loop lead into them,
    // and later growth could leave those pointers behind.
    std::vector<std::vector<int>> flags(3);
    std::vector<std::vector<Pt>> tangents(3);
    std::vector<std::vector<double*>> tp(3);
    std::vector<const int*> fp;
    std::vector<double**> tl;
    for (int i = 0; i < 3; ++i) {
        flags[i].assign(m[i].size(), 0);
        // Holds both ends and the point at index 50. The tangent list is null except at that
        // index, where the vector runs from the neighbour before to the one after.
        flags[i][0] = flags[i][m[i].size() - 1] = flags[i][50] = 1;
        tangents[i].assign(m[i].size(), Pt(3));
        tp[i].assign(m[i].size(), nullptr);
        // A tangent along the chord at the flagged middle point.
        for (int k = 0; k < 3; ++k)
            tangents[i][50][k] = m[i][51][k] - m[i][49][k];
        tp[i][50] = tangents[i][50].data();
        fp.push_back(flags[i].data());
        tl.push_back(tp[i].data());
    }
    std::vector<AG_SPLINE*> bs = cubic_targets(3);
    ASSERT_EQ(ag_bs_fit_family_constrained(3, pl.n.data(), pl.lists.data(), tl.data(), nullptr, fp.data(), 1e-3, 0.05,
                                           0, bs.data()),
              0);
    expect_compatible(bs);
    for (int i = 0; i < 3; ++i) {
        for (const Pt& P : m[i])
            EXPECT_LT(distance_to(bs[i], P), 1e-3);
        // A flagged point must lie on the curve almost exactly, while its neighbours need only
        // keep the tolerance of 1e-3.
        EXPECT_LT(distance_to(bs[i], m[i][50]), 1e-8);
        EXPECT_LT(dist(at(bs[i], lo(bs[i])), m[i][0]), 1e-10);
    }
    free_all(bs);
}

// A wavy curve with degree + 4 control points and therefore four spans, so a cubic has 7 points
// and takes 7 + 3 - 1 = 9 knots when they are given. A different z also shifts the phase in y, so
// the members differ in shape as well as height.
AG_SPLINE* source(int degree, double z, std::vector<double> knots = {})
{
    std::vector<Pt> cp;
    int n = degree + 4;
    for (int i = 0; i < n; ++i)
        cp.push_back({(double)i, std::sin(1.3 * i + z), z + 0.2 * std::cos(2.1 * i)});
    return spline(degree, cp, std::move(knots));
}

TEST_F(FitFamily, SplinesRefittedToOneDegree)
{
    std::vector<AG_SPLINE*> src = {source(5, 0), source(2, 1), source(3, 2)};
    // The targets start as null because this call makes them itself, unlike the fits to points,
    // which work on targets they are given. The caller frees them.
    std::vector<AG_SPLINE*> bs(3, nullptr);
    ASSERT_EQ(ag_bs_fit_family_to_degree(3, src.data(), 1e-3, 3, bs.data()), 0);
    expect_compatible(bs);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bs[i]->degree, 3);
        EXPECT_LT(deviation(src[i], bs[i]), 1e-3);
        EXPECT_LT(dist(at(bs[i], lo(bs[i])), at(src[i], lo(src[i]))), 1e-10);
    }
    free_all(bs);
    free_all(src);
}

// Two periodic cubics of six points each, around ellipses.
std::vector<AG_SPLINE*> periodic_sources()
{
    std::vector<AG_SPLINE*> src;
    for (int k = 0; k < 2; ++k) {
        std::vector<Pt> cp;
        for (int i = 0; i < 6; ++i) {
            double a = 2 * M_PI * i / 6;
            cp.push_back({(1 + k) * std::cos(a), std::sin(a), 0.3 * std::cos(2 * a + k)});
        }
        // Repeating the first three points, as many as the degree, closes the curve smoothly. The
        // nine points need 9 + 3 - 1 = 11 knots, and the domain is [0, 6] with six unit spans.
        for (int i = 0; i < 3; ++i)
            cp.push_back(cp[i]);
        AG_SPLINE* b = spline(3, cp, {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        b->form = 2;
        src.push_back(b);
    }
    return src;
}

TEST_F(FitFamily, PeriodicSourcesGivePeriodicTargets)
{
    std::vector<AG_SPLINE*> src = periodic_sources();
    std::vector<AG_SPLINE*> bs(2, nullptr);
    ASSERT_EQ(ag_bs_fit_family_to_degree(2, src.data(), 1e-3, 3, bs.data()), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ag_bs_form(bs[i]), 2);
        EXPECT_LT(deviation(src[i], bs[i]), 1e-3);
    }
    free_all(bs);
    free_all(src);
}

// Each double refused in turn, the knots' among them: the periodic targets
// are fitted as without refusals, or the family fails, heard once,
// and keeps no target.
TEST_F(FitFamily, PeriodicTargetsWithARefusedKnotFailWhole)
{
    // Declared outside the lambdas because the setup, the run and the cleanup work on the same
    // curves.
    std::vector<AG_SPLINE*> src, bs;
    // Limits the refusals to requests of exactly one double, so larger requests are not the ones
    // turned down.
    kernel_test::refused_sizes() = {sizeof(double)};
    kernel_test::expect_error_or_whole(
        [&] {
            src = periodic_sources();
            bs.assign(2, nullptr);
        },
        [&](int* err) {
            heard_errors::Recording heard;
            *err = ag_bs_fit_family_to_degree(2, src.data(), 1e-3, 3, bs.data());
            // Tied to the result both ways: a failure is reported once, and a success reports
            // nothing.
            EXPECT_EQ(heard_errors::list().size(), *err ? 1u : 0u) << "err " << *err;
            // On success this collects the knots and control points of both targets, so that a run
            // can be compared number by number with another one. On failure it stays empty.
            std::vector<double> got;
            if (*err) {
                EXPECT_EQ(bs[0], nullptr);
                EXPECT_EQ(bs[1], nullptr);
                return got;
            }
            for (AG_SPLINE* b : bs) {
                EXPECT_EQ(ag_check(b), 0);
                for (AG_CNODE* q = b->node0; q; q = q->next) {
                    got.push_back(*q->t);
                    got.insert(got.end(), q->Pw, q->Pw + 3);
                }
            }
            return got;
        },
        [&] {
            free_all(bs);
            free_all(src);
        },
        [](int e) { return e == 3 || e == 4; }, 0.0, kernel_test::sized_refusing_alloc);
    // The list of sizes is shared by the tests, so it is emptied here to keep the refusals out of
    // later ones.
    kernel_test::refused_sizes().clear();
}

TEST_F(FitFamily, AveragedBreakpoints)
{
    // The interior breakpoints are 1, 2, 3 in one source and 0.5, 2.5, 3 in the other: equal in
    // number and over the same domain, but in different places.
    std::vector<AG_SPLINE*> src = {source(3, 0, {0, 0, 0, 1, 2, 3, 4, 4, 4}),
                                   source(3, 1, {0, 0, 0, 0.5, 2.5, 3.0, 4, 4, 4})};
    std::vector<AG_SPLINE*> bs(2, nullptr);
    ASSERT_EQ(ag_bs_fit_family_avg_breaks(2, src.data(), 1e-3, bs.data()), 0);
    expect_compatible(bs);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bs[i]->degree, 3);
        EXPECT_LT(deviation(src[i], bs[i]), 1e-3);
        // Every breakpoint of the source is a point of the target (hard).
        for (AG_CNODE* q = src[i]->node0->next; q != src[i]->noden; q = q->next)
            EXPECT_LT(distance_to(bs[i], at(src[i], *q->t)), 1e-10);
    }
    // Unlike sources are refused.
    std::vector<AG_SPLINE*> odd = {source(3, 0), source(2, 1)};
    // The degrees 3 and 2 differ, which gives 1. The double knot at 1 in the next pair gives 2,
    // although the degrees there agree.
    EXPECT_EQ(ag_bs_fit_family_avg_breaks(2, odd.data(), 1e-3, bs.data()), 1);
    std::vector<AG_SPLINE*> repeated = {source(3, 0, {0, 0, 0, 1, 1, 3, 4, 4, 4}), source(3, 1)};
    // The targets of the first fit are freed before the slots are set to null, since the reset
    // would otherwise lose the only pointers to them.
    free_all(bs);
    bs.assign(2, nullptr);
    EXPECT_EQ(ag_bs_fit_family_avg_breaks(2, repeated.data(), 1e-3, bs.data()), 2);
    free_all(odd);
    free_all(repeated);
    free_all(src);
}

TEST_F(FitFamily, OntoTargetsInTheSourceParameter)
{
    std::vector<AG_SPLINE*> src = {source(3, 0, {0, 0, 0, 1, 2, 3, 4, 4, 4}),
                                   source(3, 1, {0, 0, 0, 1, 2, 3, 4, 4, 4})};
    // The targets bring their own degree and a single span over [0, 4], the domain of the sources.
    // The fit may add spans but has to keep the domain, so the ends are compared with 0 and 4 and
    // not with a chord length.
    std::vector<AG_SPLINE*> bs = {spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 4, 4}),
                                  spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 4, 4})};
    ASSERT_EQ(ag_bs_fit_family_onto(2, src.data(), 1e-3, bs.data()), 0);
    expect_compatible(bs);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lo(bs[i]), 0);
        EXPECT_EQ(hi(bs[i]), 4);
        EXPECT_LT(deviation(src[i], bs[i]), 1.5e-3);
    }
    // Other domains: refused before anything is touched.
    std::vector<AG_SPLINE*> other = {spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 5, 5}),
                                     spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 5, 5})};
    // A domain of [0, 5] does not match the sources and is refused with 3; the single span
    // afterwards shows the target as it was.
    EXPECT_EQ(ag_bs_fit_family_onto(2, src.data(), 1e-3, other.data()), 3);
    EXPECT_EQ(other[0]->spans, 1);
    free_all(other);
    free_all(bs);
    free_all(src);
}

TEST_F(FitFamily, TrimmingEdgePair)
{
    // A curved patch made into a face: two of its edges, and one alone.
    std::vector<double> pts;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            pts.insert(pts.end(), {(double)i, (double)j, 0.3 * std::sin(i + 2.0 * j)});
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(3, 1, nullptr, 3, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    Own<AG_FACE> face(ag_face_from_srf(srf));
    ASSERT_NE(face.get(), nullptr);
    // Two neighbouring edges of the face's outer list, the first and the one that follows it.
    AG_TEDGE* te[2] = {face->ob->te0, face->ob->te0->next};
    std::vector<AG_SPLINE*> bs(2, nullptr);
    ASSERT_EQ(ag_te_fit_edge_pair(te, 1e-4, 3, bs.data()), 0);
    expect_compatible(bs);
    double L = 0;
    for (int i = 0; i < 2; ++i) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(te[i]));
        int count = 0;
        // Half of each edge length adds up to the mean of the two, the expected end of the common
        // domain.
        L += ag_crv_length(edge, 1e-9, &count) / 2;
        double d[2];
        ag_crv_get_domain(edge, d);
        for (int k = 0; k <= 40; ++k) {
            Pt P(3);
            ag_eval_pt(d[0] + (d[1] - d[0]) * k / 40, edge, P.data());
            // The nearest point is used, so it does not matter in which direction the fitted curve
            // runs along its edge.
            EXPECT_LT(distance_to(bs[i], P), 1e-4);
        }
    }
    EXPECT_NEAR(hi(bs[0]), L, 1e-3);
    free_all(bs);
    // A null second entry asks for the first edge alone, and the result array then needs just one
    // slot.
    AG_TEDGE* single[2] = {face->ob->te0, nullptr};
    std::vector<AG_SPLINE*> one(1, nullptr);
    EXPECT_EQ(ag_te_fit_edge_pair(single, 1e-4, 3, one.data()), 0);
    EXPECT_NE(one[0], nullptr);
    free_all(one);
    EXPECT_EQ(ag_te_fit_edge_pair(nullptr, 1e-4, 3, one.data()), 1);
}

// The family's own first request (a target it makes) refused: result 3,
// heard once, no target kept.
TEST_F(FitFamily, ARefusedTargetIsHeardOnce)
{
    // The sources are made before refusals begin, so the first request turned down comes from the
    // family fit and not from this setup.
    std::vector<AG_SPLINE*> src = periodic_sources(), bs(2, nullptr);
    int r = 0;
    // The helper returns the errors heard, so the result of the fit comes out through r, captured
    // by reference.
    auto heard = kernel_test::heard_with_first_refused(
        [&] { r = ag_bs_fit_family_to_degree(2, src.data(), 1e-3, 3, bs.data()); });
    EXPECT_EQ(r, 3);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_FIT_MEMORY_ERR, 8}}));
    EXPECT_EQ(bs[0], nullptr);
    EXPECT_EQ(bs[1], nullptr);
    free_all(src);
}

}  // namespace
