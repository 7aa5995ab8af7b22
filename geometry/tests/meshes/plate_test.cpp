// Plates: checks of the frame and the boundary components, the slab box,
// compare, the stream, and edits that either move the whole frame or leave
// the plate as it was.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_plate.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

std::string printed;
void capture(const char* text) { printed += text; }

AG_PLATE_BND* component(const std::vector<unsigned char>& kinds, const std::vector<double>& points)
{
    AG_PLATE_BND* bnd = ag_plate_bnd_new((int)kinds.size(), kinds.data());
    std::memcpy(bnd->points, points.data(), points.size() * sizeof(double));
    return bnd;
}

// The unit square plate 0.1 thick under the xy plane, bounded by four
// lines; with a hole, an inner boundary of a line and an arc.
AG_PLATE* unit_square(bool with_hole = false)
{
    AG_PLATE* plate = (AG_PLATE*)ag_create(AG_PLATE_ID);
    plate->P10[0] = 1;
    plate->P01[1] = 1;
    plate->thickness = 0.1;
    plate->boundary_count = with_hole ? 2 : 1;
    plate->boundary = (AG_PLATE_BND**)ag_alloc(plate->boundary_count * sizeof(AG_PLATE_BND*));
    plate->boundary[0] = component({1, 1, 1, 1}, {0, 0, 1, 0, 1, 1, 0, 1});
    if (with_hole)
        plate->boundary[1] = component({1, 2}, {0.2, 0.5, 0.8, 0.5, 0.5, 0.8});
    return plate;
}

void expect_box(AG_PLATE* plate, const double lo[3], const double hi[3])
{
    double min[3], max[3];
    ASSERT_EQ(ag_get_box(plate, min, max), 0);
    for (int x = 0; x < 3; ++x) {
        EXPECT_NEAR(min[x], lo[x], 1e-15) << x;
        EXPECT_NEAR(max[x], hi[x], 1e-15) << x;
    }
}

}  // namespace

class PlateTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_set_print_fn(nullptr);
        printed.clear();
        KernelTest::TearDown();
    }
};

TEST_F(PlateTest, UnitSquareChecksAndBoxesItsSlab)
{
    AG_PLATE* plate = unit_square(true);
    EXPECT_EQ(ag_check(plate), 0);
    const double lo[3] = {0, 0, -0.1}, hi[3] = {1, 1, 0};
    expect_box(plate, lo, hi);
    // Moving the plane while raising the shift keeps the slab in place.
    EXPECT_EQ(ag_plate_shift_by(0.5, plate), 0);
    EXPECT_DOUBLE_EQ(plate->P00[2], 0.5);
    expect_box(plate, lo, hi);
    EXPECT_EQ(ag_box(plate), nullptr);
    EXPECT_EQ(ag_set_box(plate, lo, hi), -1);
    ag_free(&plate);
}

TEST_F(PlateTest, ChecksFindBadFramesAndComponents)
{
    struct Case {
        const char* what;
        void (*spoil)(AG_PLATE*);
        int expected;
    } cases[] = {
        {"axes 89.4 degrees apart",
         [](AG_PLATE* p) { p->P01[0] = std::cos(89.4 * M_PI / 180), p->P01[1] = std::sin(89.4 * M_PI / 180); }, 2},
        {"axes 89.6 degrees apart",
         [](AG_PLATE* p) { p->P01[0] = std::cos(89.6 * M_PI / 180), p->P01[1] = std::sin(89.6 * M_PI / 180); }, 0},
        {"parallel axes", [](AG_PLATE* p) { p->P01[0] = 2, p->P01[1] = 0; }, 2},
        {"no thickness", [](AG_PLATE* p) { p->thickness = 0; }, 3},
        {"null component", [](AG_PLATE* p) { ag_plate_bnd_free(&p->boundary[1]); }, 5},
        {"kind 3",
         [](AG_PLATE* p) {
             ag_plate_bnd_free(&p->boundary[0]);
             p->boundary[0] = component({1, 1, 3, 1}, {0, 0, 1, 0, 1, 1, 0.5, 1, 0.4, 1, 0, 1});
         },
         6},
        {"one segment", [](AG_PLATE* p) { p->boundary[1]->n_segments = 1; }, 6},
    };
    for (const Case& c : cases) {
        AG_PLATE* plate = unit_square(true);
        c.spoil(plate);
        EXPECT_EQ(ag_check(plate), c.expected) << c.what;
        if (plate->boundary[1])
            plate->boundary[1]->n_segments = 2;  // as allocated, for the free
        if (plate->boundary[0]->segment_kind[2] == 3) {
            ag_set_print_fn(capture);
            ag_print(plate, 2);
            EXPECT_NE(printed.find("      unknown segment ( 3 )\n    point 5:  0 1\n"), std::string::npos) << printed;
        }
        ag_free(&plate);
    }
}

TEST_F(PlateTest, CompareNamesTheFirstDifference)
{
    struct Case {
        void (*change)(AG_PLATE*);
        int expected;
    } cases[] = {
        {[](AG_PLATE* p) { p->P10[0] = 2; }, 503},
        {[](AG_PLATE* p) { p->P01[1] = 2; }, 502},
        {[](AG_PLATE* p) { p->P00[2] = 1; }, 501},
        {[](AG_PLATE* p) { p->thickness = 0.2; }, 504},
        {[](AG_PLATE* p) { p->boundary[1]->points[5] = 0.9; }, 507},
        {[](AG_PLATE* p) { p->shift = 0.3; }, 508},
    };
    AG_PLATE* a = unit_square(true);
    for (const Case& c : cases) {
        AG_PLATE* b = (AG_PLATE*)ag_copy(a);
        EXPECT_EQ(ag_compare(a, b), 0);
        c.change(b);
        EXPECT_EQ(ag_compare(a, b), c.expected);
        ag_free(&b);
    }
    ag_free(&a);
}

TEST_F(PlateTest, StreamReproducesThePlate)
{
    AG_PLATE* plate = unit_square(true);
    plate->shift = 0.25;
    AG_MEM_BLOCK* blk = ag_write_mem(plate);
    ASSERT_NE(blk, nullptr);
    void* back = ag_read_mem(blk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(plate, back), 0);
    // Every shorter stream is refused without a leak.
    for (int n = 0; n < blk->count; n += 7) {
        AG_MEM_BLOCK cut = {n, blk->data};
        EXPECT_EQ(ag_read_mem(&cut), nullptr) << n;
    }
    ag_mem_block_free(&blk);
    ag_free(&back);
    ag_free(&plate);
}

// A frame point sent to infinity fails the transform before anything
// moves (the shift included); a good one maps the upper face's frame.
TEST_F(PlateTest, TransformChangesAllOrNothing)
{
    AG_PLATE* plate = unit_square();
    plate->shift = 0.2;
    AG_PLATE* before = (AG_PLATE*)ag_copy(plate);
    double** rows = ag_transform_work(3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            rows[i][j] = i == j ? 1.0 : 0.0;
    rows[3][0] = -1.0;  // w = 1 - x: P10 goes to infinity
    EXPECT_EQ(ag_transform(plate, rows), -1);
    EXPECT_EQ(ag_compare(plate, before), 0);
    EXPECT_DOUBLE_EQ(plate->shift, 0.2);

    rows[3][0] = 0.0;
    rows[0][3] = 2.0;  // a translation by x + 2
    EXPECT_EQ(ag_transform(plate, rows), 0);
    EXPECT_DOUBLE_EQ(plate->shift, 0.0);
    EXPECT_DOUBLE_EQ(plate->P10[0], 3.0);
    EXPECT_DOUBLE_EQ(plate->P10[2], -0.2);
    const double lo[3] = {2, 0, -0.3}, hi[3] = {3, 1, -0.2};
    expect_box(plate, lo, hi);
    ag_free(&before);
    ag_free(&plate);
}

TEST_F(PlateTest, RigidEditsMoveTheSlab)
{
    AG_PLATE* plate = unit_square();
    const double v[3] = {1, 2, 3}, origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    EXPECT_EQ(ag_translate(plate, v), 0);
    EXPECT_EQ(ag_scale(plate, origin, 2.0), 0);
    EXPECT_DOUBLE_EQ(plate->thickness, 0.2);
    EXPECT_EQ(ag_mirror(plate, origin, up), 0);
    EXPECT_EQ(ag_check(plate), 0);
    // The mirror keeps the axes' order in the xy plane, so the normal still
    // points up and the slab hangs below the mirrored plane.
    const double lo[3] = {2, 4, -6.2}, hi[3] = {4, 6, -6};
    expect_box(plate, lo, hi);
    ag_free(&plate);
}

namespace {

int draw_calls = 0, draw_answer = 0;
int count_draw(int n, double** points)
{
    (void)n, (void)points;
    ++draw_calls;
    return draw_answer;
}

std::vector<double> at(AG_CURVE* crv, double t)
{
    std::vector<double> P(3);
    EXPECT_GE(ag_eval_pt(t, crv, P.data()), 0);
    return P;
}

}  // namespace

TEST_F(PlateTest, BoundaryCurvesLieOnTheUpperFace)
{
    AG_PLATE* plate = unit_square(true);
    plate->shift = 0.05;
    AG_CURVE* outer = ag_plate_boundary_curve(plate, 0);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->nbs, 4);
    EXPECT_EQ(outer->form, 1);
    double d[2];
    ag_domain(outer, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 4.0);
    EXPECT_EQ(at(outer, 1.0), (std::vector<double>{1, 0, -0.05}));
    EXPECT_EQ(at(outer, 1.5), (std::vector<double>{1, 0.5, -0.05}));
    ag_free((void**)&outer);

    // The hole: a line, then an arc about (0.5, 0.8) through its middle
    // below the centre, back to the start.
    AG_CURVE* hole = ag_plate_boundary_curve(plate, 1);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->nbs, 2);
    double r = std::hypot(0.3, 0.3), lowest = 1.0;
    for (int k = 0; k <= 100; ++k) {
        std::vector<double> P = at(hole, 1.0 + 0.01 * k);
        EXPECT_NEAR(std::hypot(P[0] - 0.5, P[1] - 0.8), r, 1e-12);
        EXPECT_NEAR(P[2], -0.05, 1e-15);
        lowest = std::fmin(lowest, P[1]);
    }
    EXPECT_NEAR(lowest, 0.8 - r, 1e-4);
    EXPECT_EQ(at(hole, 2.0), (std::vector<double>{0.2, 0.5, -0.05}));
    ag_free((void**)&hole);

    EXPECT_EQ(ag_plate_boundary_curve(plate, 2), nullptr);
    // An open chain leaves out its last segment; a segment of no length
    // cannot be a line.
    ag_plate_bnd_free(&plate->boundary[1]);
    plate->boundary[1] = component({1, 1, 0}, {0.1, 0.1, 0.9, 0.1, 0.9, 0.9});
    AG_CURVE* open = ag_plate_boundary_curve(plate, 1);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->nbs, 2);
    EXPECT_EQ(open->form, 0);
    ag_free((void**)&open);
    plate->boundary[1]->points[2] = 0.1;
    EXPECT_EQ(ag_plate_boundary_curve(plate, 1), nullptr);

    ag_set_draw_fn(count_draw);
    plate->boundary[1]->points[2] = 0.9;
    EXPECT_EQ(ag_draw(plate), 0);
    EXPECT_EQ(draw_calls, 4 + 2);
    draw_answer = 1;
    EXPECT_EQ(ag_draw(plate), -1);
    // With a representation, that is what is drawn.
    draw_answer = 0;
    draw_calls = 0;
    const double p[3] = {0, 0, 0}, q[3] = {1, 1, 0};
    plate->nurbs_representation = ag_bs_line(p, q, 3);
    EXPECT_EQ(ag_draw(plate), 0);
    EXPECT_EQ(draw_calls, 1);
    ag_set_draw_fn(nullptr);
    ag_free((void**)&plate);
}
