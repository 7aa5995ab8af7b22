// The AG_COMPACT_SPLINE and AG_COMPACT_SURFACE kernel objects through the
// generic operations: copies compare equal, streams round-trip, transforms
// move the control vertices, and damaged streams give no object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/compact/ag_compact_classes.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/tests/compact_test_helpers.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class CompactClassesTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        ASSERT_EQ(ag_compact_init(), 0);
    }
    // A compact spline object of a random cubic, dim 3.
    AG_COMPACT_SPLINE* splineObject(bool rational = false)
    {
        AG_SPLINE* bs = compact_test::randomSpline(rng, 3, 4, 3, rational);
        AG_COMPACT_SPLINE* ob = ag_cbs_from_spline(bs);
        ag_bs_free(reinterpret_cast<void**>(&bs));
        return ob;
    }
    AG_COMPACT_SURFACE* surfaceObject(int rat = 0)
    {
        AG_SURFACE* srf = surface_test::random_surface(rng, 3, 2, 2, 3, rat);
        AG_COMPACT_SURFACE* ob = ag_csrf_from_surface(srf);
        ag_srf_free(reinterpret_cast<void**>(&srf));
        return ob;
    }
    std::mt19937 rng{102};
};

void freeObject(void* ob) { ag_free(&ob); }

// Writes an object to a temporary file and reads it back.
void* roundTrip(void* ob)
{
    FILE* f = std::tmpfile();
    if (!f)
        return nullptr;
    void* back = nullptr;
    if (ag_write(ob, f) == 0) {
        std::rewind(f);
        back = ag_read(f);
    }
    std::fclose(f);
    return back;
}

}  // namespace

TEST_F(CompactClassesTest, CopiesCompareEqualAndEditsDoNot)
{
    for (void* ob : {static_cast<void*>(splineObject(true)), static_cast<void*>(surfaceObject(1))}) {
        ASSERT_NE(ob, nullptr);
        void* copy = ag_copy(ob);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ag_compare(ob, copy), 0);
        const double v[3] = {0, 0, 1e-9};
        ASSERT_EQ(ag_translate(copy, v), 0);
        EXPECT_NE(ag_compare(ob, copy), 0);
        freeObject(copy);
        freeObject(ob);
    }
}

TEST_F(CompactClassesTest, FreshObjectsCopyToNothing)
{
    void* spline = ag_create(AG_COMPACT_SPLINE_ID);
    void* surface = ag_create(AG_COMPACT_SURFACE_ID);
    EXPECT_EQ(ag_copy(spline), nullptr);
    EXPECT_EQ(ag_copy(surface), nullptr);
    EXPECT_EQ(ag_mem_size(spline), 12);
    freeObject(spline);
    freeObject(surface);
}

TEST_F(CompactClassesTest, StreamsRoundTripBothClasses)
{
    for (void* ob : {static_cast<void*>(splineObject(true)), static_cast<void*>(surfaceObject(1)),
                     ag_create(AG_COMPACT_SPLINE_ID)}) {
        ASSERT_NE(ob, nullptr);
        void* back = roundTrip(ob);
        ASSERT_NE(back, nullptr) << ag_type(ob);
        EXPECT_EQ(ag_type(back), ag_type(ob));
        EXPECT_EQ(ag_compare(ob, back), 0) << ag_type(ob);
        freeObject(back);
        freeObject(ob);
    }
}

TEST_F(CompactClassesTest, FlaggedStreamWithoutItsSplineGivesNoObject)
{
    // The class name and a present flag, then a damaged embedded object:
    // nothing to build from.
    const char* names[] = {"AG_COMPACT_SPLINE", "AG_COMPACT_SURFACE"};
    for (const char* name : names) {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(name, 1, std::strlen(name) + 1, f);
        const unsigned char flag[4] = {0, 0, 0, 1};
        std::fwrite(flag, 1, 4, f);
        std::fwrite("AG_NOTHING", 1, 11, f);
        std::rewind(f);
        EXPECT_EQ(ag_read(f), nullptr) << name;
        std::fclose(f);
    }
}

TEST_F(CompactClassesTest, RigidTransformsMoveControlVerticesAndBox)
{
    AG_COMPACT_SPLINE* ob = splineObject();
    kyAG::agCompactSpline* cs = ag_cbs_object(ob);
    std::vector<double> before(cs->cv(0), cs->cv(0) + 3);
    double lo0[3], hi0[3], lo[3], hi[3];
    ASSERT_EQ(ag_get_box(ob, lo0, hi0), 0);
    const double v[3] = {1, 2, 3}, origin[3] = {0, 0, 0}, n[3] = {0, 0, 2};
    ASSERT_EQ(ag_translate(ob, v), 0);
    ASSERT_EQ(ag_get_box(ob, lo, hi), 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_DOUBLE_EQ(cs->cv(0)[c], before[c] + v[c]);
        EXPECT_DOUBLE_EQ(lo[c], lo0[c] + v[c]);
    }
    ASSERT_EQ(ag_scale(ob, origin, 2.0), 0);
    EXPECT_DOUBLE_EQ(cs->cv(0)[1], 2.0 * (before[1] + 2.0));
    ASSERT_EQ(ag_mirror(ob, origin, n), 0);
    EXPECT_DOUBLE_EQ(cs->cv(0)[2], -2.0 * (before[2] + 3.0));
    freeObject(ob);
}

TEST_F(CompactClassesTest, ProjectiveTransformNeedsWeights)
{
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5, 0, 0, 1}};
    double* rows[4] = {m[0], m[1], m[2], m[3]};
    AG_COMPACT_SPLINE* plain = splineObject(false);
    void* copy = ag_copy(plain);
    EXPECT_EQ(ag_transform(plain, rows), -1);
    EXPECT_EQ(ag_compare(plain, copy), 0);
    // A rational one maps each point to x / (0.5 x + 1).
    AG_COMPACT_SPLINE* rational = splineObject(true);
    kyAG::agCompactSpline* cs = ag_cbs_object(rational);
    double t0, t1, P[3], Q[3];
    cs->paramRange(&t0, &t1);
    double t = 0.3 * t0 + 0.7 * t1;
    ASSERT_TRUE(cs->evalAt(t, P));
    ASSERT_EQ(ag_transform(rational, rows), 0);
    ASSERT_TRUE(cs->evalAt(t, Q));
    const double d = 0.5 * P[0] + 1.0;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Q[c], P[c] / d, 1e-12 * (1.0 + std::fabs(Q[c])));
    freeObject(copy);
    freeObject(plain);
    freeObject(rational);
}

TEST_F(CompactClassesTest, EvaluationThroughTheGenericCalls)
{
    AG_SPLINE* bs = compact_test::randomSpline(rng, 3, 4, 3, true);
    AG_COMPACT_SPLINE* ob = ag_cbs_from_spline(bs);
    double d[2];
    ASSERT_EQ(ag_domain(ob, d), 0);
    double t = 0.5 * (d[0] + d[1]);
    double P[3], D[3], W[3], E[3];
    double* got[2] = {P, D};
    double* want[2] = {W, E};
    ASSERT_EQ(ag_eval(t, ob, -1, 1, got), 0);
    ASSERT_GE(ag_eval(t, bs, -1, 1, want), 0);
    EXPECT_TRUE(compact_test::closeVectors(P, W, 3, 1e-14));
    EXPECT_TRUE(compact_test::closeVectors(D, E, 3, 1e-14));
    ag_bs_free(reinterpret_cast<void**>(&bs));
    freeObject(ob);

    AG_COMPACT_SURFACE* srf = surfaceObject();
    double S[3] = {7, 7, 7};
    double* outs[1] = {S};
    EXPECT_EQ(ag_eval_srf(0.1, 0.1, srf, 0, 0, outs), 0);
    EXPECT_EQ(S[0], 7.0);
    double dom[4];
    ag_domain(srf, dom);
    EXPECT_EQ(ag_eval_srf(dom[0], dom[1], srf, 3, 0, outs), 0);
    EXPECT_NE(S[0], 7.0);
    freeObject(srf);
}

TEST_F(CompactClassesTest, SubstitutionLeavesResultsUnchanged)
{
    AG_SURFACE* a = surface_test::random_surface(rng, 3, 3, 3, 2, 1);
    AG_SURFACE* b = surface_test::random_surface(rng, 2, 2, 3, 3, 0);
    kyAG::agCompactSurface ca(a), cb(b);
    auto evalAll = [](AG_SURFACE* srf, std::vector<double>& values) {
        values.clear();
        double du[2], dv[2];
        ag_srf_domain(srf, du, dv);
        for (double fu : {0.0, 0.37, 0.5, 1.0})
            for (double fv : {0.0, 0.61, 1.0})
                for (int q = 1; q <= 4; ++q) {
                    double out[6][3];
                    double* outs[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
                    double u = du[0] + fu * (du[1] - du[0]), v = dv[0] + fv * (dv[1] - dv[0]);
                    EXPECT_EQ(ag_eval_srf(u, v, srf, q, 2, outs), 0);
                    values.insert(values.end(), &out[0][0], &out[0][0] + 18);
                }
    };
    std::vector<double> plainA, plainB, viaA, viaB;
    evalAll(a, plainA);
    evalAll(b, plainB);
    ASSERT_NE(ag_srf_subst_set2(a, &ca, b, &cb), nullptr);
    evalAll(a, viaA);
    evalAll(b, viaB);
    const double scaleA = compact_test::largest(plainA), scaleB = compact_test::largest(plainB);
    for (size_t k = 0; k < plainA.size(); k += 3)
        EXPECT_TRUE(compact_test::closeVectors(&plainA[k], &viaA[k], 3, 1e-14, scaleA)) << k;
    for (size_t k = 0; k < plainB.size(); k += 3)
        EXPECT_TRUE(compact_test::closeVectors(&plainB[k], &viaB[k], 3, 1e-14, scaleB)) << k;
    double* outs[1] = {nullptr};
    EXPECT_EQ(ag_eval_srf(0.0, 0.0, a, 1, -1, outs), -1);
    ag_srf_subst_clear();
    ag_srf_free(reinterpret_cast<void**>(&a));
    ag_srf_free(reinterpret_cast<void**>(&b));
}

TEST_F(CompactClassesTest, SavedRegistrationSurvivesANestedOne)
{
    AG_SURFACE* a = surface_test::random_surface(rng, 3, 2, 3, 2, 0);
    AG_SURFACE* b = surface_test::random_surface(rng, 2, 2, 2, 2, 0);
    kyAG::agCompactSurface ca(a), cb(b);
    // A compact surface that differs from `a` shows which path evaluated.
    kyAG::agCompactSurface marked(ca);
    for (int j = 0; j < marked.cvCountV; ++j)
        for (int i = 0; i < marked.cvCountU; ++i)
            marked.cv(i, j)[2] += 1.0;
    void* work = ag_srf_subst_set(a, &marked);
    ASSERT_NE(work, nullptr);
    AG_SRF_SUBST saved;
    ag_srf_subst_save(&saved, 1);
    EXPECT_EQ(saved.work[0], work);
    ag_srf_subst_set(b, &cb);
    ag_srf_subst_restore(&saved);
    double S[3], T[3];
    double* outs[1] = {S};
    double du[2], dv[2];
    ag_srf_domain(a, du, dv);
    ASSERT_EQ(ag_eval_srf(du[0], dv[0], a, 1, 0, outs), 0);
    ag_srf_subst_clear();
    outs[0] = T;
    ASSERT_EQ(ag_eval_srf(du[0], dv[0], a, 1, 0, outs), 0);
    EXPECT_NEAR(S[2], T[2] + 1.0, 1e-12);
    ag_srf_free(reinterpret_cast<void**>(&a));
    ag_srf_free(reinterpret_cast<void**>(&b));
}

namespace {

int drawnCurves = 0;
int countDraw(int, double**)
{
    ++drawnCurves;
    return 0;
}

}  // namespace

// A compact surface draws as its AG_SURFACE does: the interior knot lines,
// then the four boundary curves, each span handed over once.
TEST_F(CompactClassesTest, ASurfaceDrawsItsKnotLinesAndBoundary)
{
    AG_SURFACE* plain = surface_test::random_surface(rng, 3, 2, 2, 3, 0);
    AG_COMPACT_SURFACE* ob = ag_csrf_from_surface(plain);
    ASSERT_NE(ob, nullptr);
    ag_set_draw_fn(countDraw);
    drawnCurves = 0;
    EXPECT_EQ(ag_draw(plain), 0);
    int expected = drawnCurves;
    drawnCurves = 0;
    EXPECT_EQ(ag_draw(ob), 0);
    ag_set_draw_fn(nullptr);
    // The interior u knot line (3 v spans), the two v knot lines (2 u spans
    // each), then the four boundaries (3, 2, 3, 2 spans).
    EXPECT_EQ(expected, 3 + 2 * 2 + 3 + 2 + 3 + 2);
    EXPECT_EQ(drawnCurves, expected);
    freeObject(ob);
    ag_srf_free(reinterpret_cast<void**>(&plain));
}

// The slots these classes answer with 0 and no work: check (valid by
// construction), set_box (the box is derived), and the span queries.
TEST_F(CompactClassesTest, CheckBoxAndSpanSlotsAnswerZero)
{
    AG_COMPACT_SPLINE* bs = splineObject();
    AG_COMPACT_SURFACE* srf = surfaceObject();
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    double out[64];
    int nu = -1, nv = -1;
    for (void* ob : {static_cast<void*>(bs), static_cast<void*>(srf)}) {
        EXPECT_EQ(ag_check(ob), 0);
        EXPECT_EQ(ag_set_box(ob, lo, hi), 0);
    }
    EXPECT_EQ(ag_n_spans(bs), 0);
    EXPECT_EQ(ag_breaks(bs, out), 0);
    EXPECT_EQ(ag_n_spans2(srf, &nu, &nv), 0);
    EXPECT_EQ(ag_breaks2(srf, out, out + 32), 0);
    freeObject(bs);
    freeObject(srf);
}
