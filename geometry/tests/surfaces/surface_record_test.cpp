// The surface record: allocation of the grid, construction from arrays,
// the check and compare methods, copying, the pool and the stream form.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::knots;
using surface_test::runs;

namespace {

// Collects what capture() receives. ag_set_print_fn takes a plain function, which cannot carry
// state, so the text has to live outside the test, and a test must clear it before printing.
std::string printed;
void capture(const char* text) { printed += text; }

}  // namespace

class SurfaceRecordTest : public KernelTest {};

TEST_F(SurfaceRecordTest, AllocBuildsTheFullGridWithPointsOnlyFromNode0)
{
    // A cubic with one span has 2*3 + 1 - 1 = 6 knots each way, hence 6 x 6 nodes, but only 3 + 1
    // = 4 control points each way, hence 16 nodes with a point.
    AG_SURFACE* srf = ag_srf_alloc(3, 0, 3, 3, 1, 1, 1, 0, 0, 0);
    ASSERT_NE(srf, nullptr);
    int cols = 0, rows = 0, with_pw = 0;
    for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = nd->unext)
        ++cols;
    // Rows are reached through the first column and each is walked to its right end, so nodes
    // outside the control net are visited too and must have a null Pw.
    for (AG_SNODE* row = ag_srf_corner(srf); row; row = row->vnext, ++rows)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            with_pw += nd->Pw != nullptr;
    EXPECT_EQ(cols, 6);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(with_pw, 16);
    // With a single span each way, the far end of the domain is one column right of node0 and one
    // row up.
    EXPECT_EQ(srf->noden, srf->node0->unext->vnext);
    EXPECT_EQ(srf->node, srf->node0);
    ag_free(&srf);
    EXPECT_EQ(srf, nullptr);
}

TEST_F(SurfaceRecordTest, ClassRecordIsThisPlatformsSurface)
{
    AG_CLASS* cls = ag_class_of(AG_SURFACE_ID);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->size, (int)sizeof(AG_SURFACE));
    EXPECT_EQ(cls->parent, AG_POB2_ID);
    EXPECT_STREQ(ag_type_name(AG_SURFACE_ID), "AG_SURFACE");
}

TEST_F(SurfaceRecordTest, DomainListsBothStartsThenBothEnds)
{
    AG_SURFACE* srf = grid_surface(3, 2, 3, 2);
    ASSERT_NE(srf, nullptr);
    ag_srf_reparam_u(srf, 5.0, 7.0);
    ag_srf_reparam_v(srf, -1.0, 3.0);
    // The four expected values all differ, and none is 9, so a swapped slot or one left unwritten
    // shows up.
    double d[4] = {9, 9, 9, 9};
    ASSERT_EQ(ag_domain(srf, d), 0);
    EXPECT_EQ(d[0], 5.0);
    EXPECT_EQ(d[1], -1.0);
    EXPECT_EQ(d[2], 7.0);
    EXPECT_EQ(d[3], 3.0);
    ag_free(&srf);
}

TEST_F(SurfaceRecordTest, BuildRefusesBadCountsAndKnots)
{
    struct Case {
        int mu, nu, mv, nv;
        std::vector<double> uk;
        int err;
    };
    // The count cases each set one count to zero and expect its own code. A cubic with one span
    // takes 6 knots: {0,0,0,0,1,1} repeats a value four times, above the degree, and six zeros
    // leave no span. The seven-knot case, for two spans, steps down from 2 to 1. All three give
    // -3.
    const Case cases[] = {
        {0, 0, 3, 1, {}, -1},
        {3, 1, 0, 1, {}, -4},
        {3, 0, 3, 1, {}, -2},
        {3, 1, 3, 0, {}, -5},
        {3, 1, 3, 1, {0, 0, 0, 0, 1, 1}, -3},
        {3, 1, 3, 1, {0, 0, 0, 0, 0, 0}, -3},
        {3, 2, 3, 1, {0, 0, 0, 2, 1, 1, 1}, -3},
        {3, 1, 3, 1, {0, 0, 0, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        // 99 is not among the expected codes, so a build that never sets err fails the comparison,
        // even in the case that should succeed.
        int err = 99;
        // An empty vector's data() need not be null, so null is passed explicitly when a case
        // gives no knots.
        AG_SURFACE* srf = ag_srf_build(c.mu, c.nu, c.uk.empty() ? nullptr : c.uk.data(), c.mv, c.nv, nullptr, 0, 0,
                                       nullptr, 3, 0, &err);
        EXPECT_EQ(err, c.err) << c.mu << " " << c.nu;
        EXPECT_EQ(srf != nullptr, c.err == 0);
        // Refused cases reach this with a null srf, so the loop needs no branch for them.
        ag_free(&srf);
    }
}

TEST_F(SurfaceRecordTest, BuildMergesKnotsWithinTheTolerance)
{
    // The two middle values differ by 5e-11 and become one knot of multiplicity 2. The count of 3
    // includes the empty span between them: 2*2 + 3 - 1 = 6 knots, in three runs of two.
    const double uk[] = {0, 0, 0.5, 0.5 + 5e-11, 1, 1};
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(2, 3, uk, 1, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
    ASSERT_NE(srf, nullptr);
    EXPECT_EQ(runs(srf, true), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(knots(srf, false), (std::vector<double>{0, 1}));
    // A full-multiplicity knot on a flat net: tangent planes still agree.
    EXPECT_EQ(ag_check(srf), 0);
    ag_free(&srf);
}

TEST_F(SurfaceRecordTest, FromArraysExpandsClampedShorthand)
{
    // Only the distinct values are given. The end values are repeated up to the degree: 0, 1, 2
    // for a cubic becomes 0 0 0 1 2 2 2, which is 2*3 + 2 - 1 = 7 knots. The linear v direction
    // needs no repeats.
    const double uk[] = {0, 1, 2}, vk[] = {0, 1};
    std::vector<double> pts, w;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.0}), w.push_back(1.0 + i);
    AG_SURFACE* srf = ag_srf_from_arrays(3, 0, 3, 1, 2, 1, 1, 1, 1, 1, pts.data(), w.data(), 0, 0, uk, vk);
    ASSERT_NE(srf, nullptr);
    EXPECT_EQ(knots(srf, true), (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(runs(srf, true), (std::vector<int>{3, 1, 3}));
    // The second column was given the weight 1.0 + 1 = 2.0.
    EXPECT_EQ(srf->node0->unext->Pw[3], 2.0);
    EXPECT_EQ(ag_srf_check(srf), 0);
    ag_free(&srf);
}

TEST_F(SurfaceRecordTest, AllocUnitPeriodicGivesDistinctIntegerKnots)
{
    AG_SURFACE* srf = ag_srf_alloc_unit(3, 0, 3, 1, 0, 0, 2, 0);
    ASSERT_NE(srf, nullptr);
    // A clamped cubic would repeat 0 and 1 three times each. Here the knots outside the domain [0,
    // 1] go on in unit steps instead, two on each side.
    EXPECT_EQ(knots(srf, true), (std::vector<double>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(knots(srf, false), (std::vector<double>{0, 1}));
    ag_free(&srf);
}

TEST_F(SurfaceRecordTest, ToArraysRepeatsTheEndKnots)
{
    AG_SURFACE* srf = grid_surface(3, 2, 2, 1);
    ASSERT_NE(srf, nullptr);
    // The arrays take one more knot at each end than the grid stores: 7 + 2 = 9 in u and 4 + 2 = 6
    // in v. The points are (3 + 2) * (2 + 1) = 15 triples.
    std::vector<double> uk(2 + 6 + 1), vk(1 + 4 + 1), pts(5 * 3 * 3);
    int nuk = 0, nvk = 0;
    const double origin[3] = {1, 0, 0};
    ag_srf_to_arrays(srf, origin, &nuk, uk.data(), &nvk, vk.data(), pts.data(), nullptr, 0.0);
    EXPECT_EQ(nuk, 2 + 6 + 1);
    EXPECT_EQ(uk, (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(vk, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(pts[3], 0.0);  // point (1, 0) less the origin
    ag_free(&srf);
}

// Cubic in u over uniform knots whose last three columns repeat the first
// three, periodic; linear in v.
constexpr int kPeriodicMu = 3, kPeriodicNu = 4;
// The caller frees the result, which is null when the build fails.
AG_SURFACE* periodic_surface()
{
    // Nine knots run from -2 to 6 with the domain [0, 4]. Of the seven columns, i % 4 makes
    // columns 4, 5 and 6 equal to 0, 1 and 2, so the surface closes smoothly.
    const int mu = kPeriodicMu, nu = kPeriodicNu;
    std::vector<double> ku, kv{0, 1}, in;
    for (int i = 0; i < nu + 2 * mu - 1; ++i)
        ku.push_back(i - (mu - 1));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < nu + mu; ++i)
            in.insert(in.end(), {std::cos(1.3 * (i % nu)), std::sin(1.3 * (i % nu)), 2.0 * j});
    int err = 0;
    // The build is given the full unclamped knots and the repeated columns; the periodic form is
    // marked only afterwards, by setting formu.
    AG_SURFACE* srf = ag_srf_build(mu, nu, ku.data(), 1, 1, kv.data(), 0, 0, in.data(), 3, 0, &err);
    if (srf)
        srf->formu = 2;
    return srf;
}

TEST_F(SurfaceRecordTest, ToArraysWritesAPeriodicSurfaceClamped)
{
    const int mu = kPeriodicMu, nu = kPeriodicNu;
    int err = 0;
    AG_SURFACE* srf = periodic_surface();
    ASSERT_NE(srf, nullptr);
    std::vector<double> uk(nu + 2 * mu + 1), vk(1 + 2 + 1), pts((nu + mu) * 2 * 3);
    int nuk = 0, nvk = 0;
    ag_srf_to_arrays(srf, nullptr, &nuk, uk.data(), &nvk, vk.data(), pts.data(), nullptr, 0.0);
    ASSERT_EQ(nuk, nu + 2 * mu + 1);
    // Clamping puts mu + 1 = 4 equal knots at each end of the 11 written: 0 0 0 0 1 2 3 4 4 4 4.
    for (int k = 0; k <= mu; ++k) {
        EXPECT_EQ(uk[k], 0.0) << k;
        EXPECT_EQ(uk[nuk - 1 - k], nu) << k;
    }
    EXPECT_EQ(srf->formu, 2);  // the surface itself is left as it was

    // The written arrays describe the same surface over the domain.
    AG_SURFACE* back = ag_srf_build(mu, nu, uk.data() + 1, 1, 1, vk.data() + 1, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(back, nullptr);
    for (double u : {0.0, 0.7, 2.5, 4.0})
        for (double v : {0.0, 0.6}) {
            double P[3], Q[3];
            srf->formu = 0;  // evaluate u = 4 at the end, not wrapped to 0
            ag_srf_eval_pt(u, v, srf, P);
            srf->formu = 2;
            ag_srf_eval_pt(u, v, back, Q);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Q[i], P[i], 1e-12) << u << " " << v;
        }
    ag_free(&back);
    ag_free(&srf);
}

TEST_F(SurfaceRecordTest, ToArraysOfAPeriodicSurfaceWritesAllOrSaysNothingWasWritten)
{
    const int mu = kPeriodicMu, nu = kPeriodicNu;
    // Shared by the three lambdas below: the first builds the surface, the second writes it out
    // and the third frees it.
    AG_SURFACE* srf = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { srf = periodic_surface(); },
        [&](int* err) {
            heard_errors::Recording heard;
            std::vector<double> uk(nu + 2 * mu + 1), vk(1 + 2 + 1), pts((nu + mu) * 2 * 3);
            // Starting at -1 tells counts that the call set to zero, its sign that nothing was
            // written, from counts it never touched.
            int nuk = -1, nvk = -1;
            ag_srf_to_arrays(srf, nullptr, &nuk, uk.data(), &nvk, vk.data(), pts.data(), nullptr, 0.0);
            if (nuk == 0 && nvk == 0) {
                *err = 1;
                heard_errors::expect_one_report_if(true, AG_SRF_ARRAYS_ERR);
                return std::vector<double>{};
            }
            EXPECT_TRUE(heard_errors::list().empty());
            // Counts and arrays are joined in one vector so that a partly written result cannot
            // pass for a whole one. The buffers start zeroed, so slots left unwritten have a fixed
            // value.
            std::vector<double> got{double(nuk), double(nvk)};
            got.insert(got.end(), uk.begin(), uk.end());
            got.insert(got.end(), vk.begin(), vk.end());
            got.insert(got.end(), pts.begin(), pts.end());
            return got;
        },
        [&] { ag_free(&srf); }, [](int err) { return err == 1; });
}

TEST_F(SurfaceRecordTest, CheckFindsTheFirstFault)
{
    struct Case {
        const char* what;
        // Spoils the first surface. The second is a separate valid one, from which a case can
        // borrow a node.
        void (*spoil)(AG_SURFACE*, AG_SURFACE*);
        int expect;
    };
    const Case cases[] = {
        {"power stype before all else",
         [](AG_SURFACE* s, AG_SURFACE*) {
             // Three faults at once: getting 54 shows that the stype is tested before the
             // dimension and the end node.
             s->stype = AG_POWER;
             s->dim = 0;
             s->noden = nullptr;
         },
         54},
        {"null node0", [](AG_SURFACE* s, AG_SURFACE*) { s->node0 = nullptr; }, 2},
        {"bad ratv", [](AG_SURFACE* s, AG_SURFACE*) { s->ratv = 2; }, 10},
        {"node of another surface", [](AG_SURFACE* s, AG_SURFACE* o) { s->node = o->node0; }, 58},
        {"run longer than mu",
         [](AG_SURFACE* s, AG_SURFACE*) {
             // Four columns share the first knot of a cubic: the fourth
             // keeps its own double in the row above the grid's top.
             for (AG_SNODE* nd = ag_srf_corner(s)->unext->unext->unext; nd->vnext; nd = nd->vnext)
                 nd->u = s->node0->u;
         },
         29},
        {"distinct doubles of one value",
         [](AG_SURFACE* s, AG_SURFACE*) {
             // The nodes of a column share one double, so the write moves the whole column to b's
             // value. The knots stay in order, but two equal ones now sit in separate doubles,
             // where equal knots must share one.
             AG_SNODE* a = s->node0->unext;  // first interior knot
             AG_SNODE* b = a->unext;
             *a->u = *b->u;
         },
         30},
        {"c2 cubic stype on a quadratic", [](AG_SURFACE* s, AG_SURFACE*) { s->stype = AG_C2_CUBIC; }, 53},
        {"bezier stype on two spans", [](AG_SURFACE* s, AG_SURFACE*) { s->stype = AG_BEZIER; }, 52},
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = grid_surface(3, 3, 2, 2);
        AG_SURFACE* other = grid_surface(1, 1, 1, 1);
        ASSERT_EQ(ag_check(s), 0);
        // Saved before the spoiling, because the grid has to be reachable again for the repair and
        // the free below.
        AG_SNODE* node0 = s->node0;
        AG_SNODE* noden = s->noden;
        int dim = s->dim;
        c.spoil(s, other);
        EXPECT_EQ(ag_check(s), c.expect) << c.what;
        s->node0 = node0;
        s->noden = noden;
        s->dim = dim;
        // One case points this at a node of the other surface, which is freed separately.
        s->node = nullptr;
        // Columns take their knot back from their top node, which no case
        // touches, so that every double is freed once.
        for (AG_SNODE* col = ag_srf_corner(s); col; col = col->unext) {
            AG_SNODE* top = col;
            while (top->vnext)
                top = top->vnext;
            for (AG_SNODE* nd = col; nd; nd = nd->vnext)
                nd->u = top->u;
        }
        ag_free(&s);
        ag_free(&other);
    }
}

TEST_F(SurfaceRecordTest, C2CubicNeedsBicubic)
{
    AG_SURFACE* s = grid_surface(3, 1, 3, 1);
    s->stype = AG_C2_CUBIC;
    EXPECT_EQ(ag_check(s), 0);
    ag_free(&s);
    // One direction of degree 2 is enough to fail, even though the other is still cubic.
    s = grid_surface(2, 1, 3, 1);
    s->stype = AG_C2_CUBIC;
    EXPECT_EQ(ag_check(s), 53);
    ag_free(&s);
}

TEST_F(SurfaceRecordTest, CopyComparesEqualAndIgnoresBoxes)
{
    AG_SURFACE* s = grid_surface(3, 2, 2, 3);
    AG_SURFACE* c = static_cast<AG_SURFACE*>(ag_copy(s));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ag_compare(s, c), 0);
    EXPECT_EQ(runs(c, true), runs(s, true));
    c->node0->vnext->unext->Pw[2] += 1.0;
    EXPECT_EQ(ag_compare(s, c), 518);
    c->node0->vnext->unext->Pw[2] -= 1.0;
    // Only the stored degree changes, not the grid, and the points agree again by now, so 505
    // comes from the degree alone. It is set back before the surface is freed.
    c->mv = 3;
    EXPECT_EQ(ag_compare(s, c), 505);
    c->mv = 2;
    ag_free(&s);
    ag_free(&c);
}

TEST_F(SurfaceRecordTest, PoolRecyclesBezierPatches)
{
    AG_SURFACE* a = ag_srf_new(3, 2, 0, 0, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(knots(a, true), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    // Kept only to compare addresses; the patch is not read through it after the release.
    AG_SURFACE* keep = a;
    ag_srf_release(&a);
    EXPECT_EQ(a, nullptr);
    // Same degrees but another dimension and rational flag, so a recycled patch must have its
    // fields set anew and not keep those of its last use.
    AG_SURFACE* b = ag_srf_new(3, 2, 1, 0, 2);
    ASSERT_NE(b, nullptr);
    // Without pools the allocator may return any address, so identity is checked only when they
    // are on.
    if (kernel_test::pools_on()) {
        EXPECT_EQ(b, keep);
    }
    EXPECT_EQ(b->dim, 2);
    EXPECT_EQ(b->ratu, 1);
    EXPECT_EQ(knots(b, false), (std::vector<double>{0, 0, 1, 1}));
    ag_srf_release(&b);
}

TEST_F(SurfaceRecordTest, PrintShowsKnotRuns)
{
    AG_SURFACE* s = grid_surface(3, 2, 3, 2);
    printed.clear();
    ag_print_fn old = ag_set_print_fn(capture);
    ag_print(s, 2);
    // The former print function goes back before the checks, so later output no longer lands in
    // the buffer.
    ag_set_print_fn(old);
    EXPECT_NE(printed.find("u knot vector (multiplicity) value\n(3) 0   (1) 1   (3) 2   \n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("surface type: 0 (nothing special)\n"), std::string::npos);
    ag_free(&s);
}

TEST_F(SurfaceRecordTest, WriteReadRoundTripKeepsKnotSharing)
{
    // Degree 2 with three spans: 2*2 + 3 - 1 = 6 knots, and 5 x 3 points of four values each,
    // since the surface is rational.
    const double uk[] = {0, 0, 1, 2, 3, 3};
    std::vector<double> pts;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), double(j), i * 0.5 - j, 1.0 + 0.25 * (i + j)});
    int err = 0;
    AG_SURFACE* s = ag_srf_build(2, 3, uk, 2, 1, nullptr, 0, 0, pts.data(), 3, 1, &err);
    ASSERT_NE(s, nullptr);
    ag_box(s);
    AG_MEM_BLOCK* block = ag_write_mem(s);
    ASSERT_NE(block, nullptr);
    AG_SURFACE* r = static_cast<AG_SURFACE*>(ag_read_mem(block));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ag_compare(s, r), 0);
    EXPECT_EQ(runs(r, true), runs(s, true));
    EXPECT_EQ(runs(r, false), runs(s, false));
    // This also covers the sharing: equal knots read back into separate doubles would give 30.
    EXPECT_EQ(ag_check(r), 0);
    // Every shorter prefix fails cleanly.
    for (int n = 0; n < block->count; n += 7) {
        // The shortened block borrows the data of the full one, so only the full one is released.
        // A step of 7 has no common factor with 4-byte integers or 8-byte doubles, so the cuts
        // fall at varying places inside them.
        AG_MEM_BLOCK part = {n, block->data};
        void* bad = ag_read_mem(&part);
        EXPECT_EQ(bad, nullptr) << n;
        ag_free(&bad);
    }
    ag_mem_block_free(&block);
    ag_free(&s);
    ag_free(&r);
}

TEST_F(SurfaceRecordTest, WriteRefusesARunLongerThanTheDegree)
{
    AG_SURFACE* s = grid_surface(2, 2, 2, 1);
    AG_SNODE* col = s->node0->unext;
    // Once the column is redirected, this is the way back to its own double, which must be in
    // place again before the surface is freed.
    double* keep = col->u;
    // The third column joins the two that share the first knot, a run of three at degree 2. Every
    // node of the column is moved, so the column agrees with itself and only the run length is
    // wrong.
    for (AG_SNODE* nd = ag_srf_corner(s)->unext->unext; nd; nd = nd->vnext)
        nd->u = s->node0->u;
    EXPECT_EQ(ag_write_mem(s), nullptr);
    for (AG_SNODE* nd = ag_srf_corner(s)->unext->unext; nd; nd = nd->vnext)
        nd->u = keep;
    ag_free(&s);
}

namespace {

std::vector<unsigned char> read_file(const std::string& path)
{
    std::vector<unsigned char> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, not a char, so that the byte 0xFF stays distinct from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            out.push_back((unsigned char)c);
        std::fclose(f);
    }
    // A file that cannot be opened gives an empty vector, which the caller has to test for.
    return out;
}

// A stream of a surface header with the given counts and nothing after it
// but one u knot run.
std::vector<unsigned char> header_only(int dim, int mu, int mv, int nu, int nv)
{
    // Laid out as the type name with its closing zero (11 bytes), twelve 32-bit numbers (48), then
    // a 1 (4) and eight zero bytes: 71 bytes whatever the counts claim.
    std::vector<unsigned char> out;
    for (char c : std::string("AG_SURFACE"))
        out.push_back((unsigned char)c);
    out.push_back(0);
    // Highest byte first: 1000 is written as 00 00 03 E8. The shift is done on an unsigned value,
    // so it does not depend on the sign.
    auto put32 = [&](int x) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back((unsigned char)((unsigned)x >> s));
    };
    for (int x : {dim, 0, 0, 0, mu, mv, nu, nv, 0, 0, 0, 0})
        put32(x);
    put32(1);
    for (int i = 0; i < 8; ++i)
        out.push_back(0);
    return out;
}

}  // namespace

TEST_F(SurfaceRecordTest, StreamSeedsAreValidSurfaces)
{
    const std::string dir = std::string(QM_GEOMETRY_TEST_DIR) + "/../../surfaces/fuzz/seeds/";
    for (const char* name : {"bicubic_two_spans", "rational_quadratic", "bilinear_plane", "periodic_2d"}) {
        std::vector<unsigned char> bytes = read_file(dir + name);
        ASSERT_FALSE(bytes.empty()) << name;
        AG_MEM_BLOCK block = {(int)bytes.size(), bytes.data()};
        void* ob = ag_read_mem(&block);
        ASSERT_NE(ob, nullptr) << name;
        // The setting outlives this test, so it is switched back right after the check. The check
        // is an EXPECT because a failing ASSERT would return before the reset.
        ag_chk_set_relaxed_srf(1);
        EXPECT_EQ(ag_check(ob), 0) << name;
        ag_chk_set_relaxed_srf(0);
        ag_free(&ob);
    }
}

TEST_F(SurfaceRecordTest, StreamCountsCannotOutgrowTheStream)
{
    struct Case {
        int dim, mu, mv, nu, nv;
    };
    // Counts past the caps, a grid past the node cap, and counts within
    // the caps that the short stream cannot back.
    const Case cases[] = {{1000, 3, 3, 1, 1}, {3, 1000, 3, 1, 1}, {3, 3, 3, 100000, 100000}, {3, 2, 2, 1000000, 1}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = header_only(c.dim, c.mu, c.mv, c.nu, c.nv);
        // Read after the stream is built, so the difference covers the read alone. Fewer than 64
        // allocations means the million spans of the last case were not set up before the data ran
        // out.
        long before = kernel_test::total_allocations();
        AG_MEM_BLOCK block = {(int)bytes.size(), bytes.data()};
        void* ob = ag_read_mem(&block);
        EXPECT_EQ(ob, nullptr);
        EXPECT_LT(kernel_test::total_allocations() - before, 64) << c.nu;
        ag_free(&ob);
    }
}
