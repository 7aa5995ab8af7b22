// Boundary loops and faces: orientation against the loop type, the order
// of a face's loops, and the fixtures' checks, streams and copies.
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using LoopsFaces = KernelTest;

// A square loop in (u, v) of a unit plane, counter-clockwise unless cw.
AG_FACE* square_face(bool cw, int btype)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    const double ccw[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AG_TEDGE* first = nullptr;
    AG_TEDGE* last = nullptr;
    for (int i = 0; i < 4; ++i) {
        // Clockwise starts from the same corner and goes back round the ccw table: for i = 0 to 3,
        // a is 0, 3, 2, 1 and b is 3, 2, 1, 0. Each side so begins where the one before ended, and
        // the last closes on corner 0.
        int a = cw ? (4 - i) % 4 : i, b = cw ? (7 - i) % 4 : (i + 1) % 4;
        double p[3] = {ccw[a][0], ccw[a][1], 0}, q[3] = {ccw[b][0], ccw[b][1], 0};
        // The plane has its origin at zero and unit axes, so (u, v) maps to (u, v, 0); the 3D line
        // and the pedge, both over [0, 1], then agree at equal parameters. Passing last chains
        // each side to the one before it.
        last = ag_te_new(nullptr, last, nullptr, topo_test::line(p, q, 3, 0, 1), 0, 0, -1, 1,
                         topo_test::line(ccw[a], ccw[b], 2, 0, 1), 0, nullptr);
        if (!first)
            first = last;
    }
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_bnd_new(nullptr, nullptr, nullptr, btype, first));
}

TEST_F(LoopsFaces, OrientationAgainstLoopType)
{
    // Type 0 must run counter-clockwise and type 1 clockwise. The wrong sense answers 11 for type
    // 0 and 12 for type 1, while type 2 on this closed square answers 13.
    struct Case {
        bool cw;
        int btype;
        int check;
    } cases[] = {{false, 0, 0}, {true, 0, 11}, {true, 1, 0}, {false, 1, 12}, {false, 2, 13}};
    for (const Case& c : cases) {
        AG_FACE* f = square_face(c.cw, c.btype);
        EXPECT_EQ(ag_check(f->ob), c.check) << c.cw << " " << c.btype;
        ag_free(&f);
    }
}

TEST_F(LoopsFaces, LoopWithoutEdgesFailsAndDoesNotReadBack)
{
    AG_BOUNDARY* b = ag_bnd_new(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(ag_check(b), 9);
    // Writing does not run the check, so the bad loop still gives a block; it is the reader that
    // refuses it.
    AG_MEM_BLOCK* blk = ag_write_mem(b);
    ASSERT_NE(blk, nullptr);
    EXPECT_EQ(ag_read_mem(blk), nullptr);
    ag_mem_block_free(&blk);
    ag_free(&b);
}

TEST_F(LoopsFaces, FirstLoopMustBeOuter)
{
    // A clockwise type 1 loop passes its own check, so the 8 comes from the face, whose first loop
    // is an inner one.
    AG_FACE* f = square_face(true, 1);
    EXPECT_EQ(ag_check(f), 8);
    // Now the type suits a first loop but the sense is wrong; the face answers 2, not the loop's
    // own 11.
    f->ob->btype = 0;
    EXPECT_EQ(ag_check(f), 2);
    ag_free(&f);
}

TEST_F(LoopsFaces, FixturesPassCheckAndSurviveTheStream)
{
    AG_FACE* faces[] = {topo_test::cylinder_face_with_hole(), topo_test::sphere_face()};
    for (AG_FACE* f : faces) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ag_check(f), 0);
        int n = ag_te_count_in_face(f);
        AG_MEM_BLOCK* blk = ag_write_mem(f);
        ASSERT_NE(blk, nullptr);
        auto* back = static_cast<AG_FACE*>(ag_read_mem(blk));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ag_compare(f, back), 0);
        EXPECT_EQ(ag_check(back), 0);
        EXPECT_EQ(ag_te_count_in_face(back), n);
        // The seam pair inside the face comes back paired.
        AG_TEDGE* umax = back->ob->te0->next;
        AG_TEDGE* umin = umax->next->next;
        EXPECT_EQ(umax->twin, umin);
        EXPECT_EQ(umin->twin, umax);
        ag_free(&back);
        ag_mem_block_free(&blk);

        AG_FACE* copy = static_cast<AG_FACE*>(ag_copy(f));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ag_compare(f, copy), 0);
        EXPECT_EQ(ag_check(copy), 0);
        // The twin is compared with an edge reached through the copy's own ring, so a pointer
        // still leading into the original would fail here.
        umax = copy->ob->te0->next;
        EXPECT_EQ(umax->twin, umax->next->next);
        ag_free(&copy);
        ag_free(&f);
    }
}

TEST_F(LoopsFaces, NaturalBoundaryOfAClosedDirectionPairsItsSides)
{
    AG_SURFACE* srf = topo_test::cylinder();
    ASSERT_GT(srf->formu, 0);
    AG_BOUNDARY* b = ag_srf_boundary(srf, 1);
    AG_TEDGE* vmin = b->te0;
    AG_TEDGE* umax = vmin->next;
    AG_TEDGE* vmax = umax->next;
    AG_TEDGE* umin = vmax->next;
    EXPECT_EQ(umin->next, vmin);
    // The u-min side has no curve of its own: it lies on the same 3D seam as its twin, which it
    // runs along the opposite way, hence revedge 1.
    EXPECT_EQ(umin->edge, nullptr);
    EXPECT_EQ(umin->twin, umax);
    EXPECT_EQ(umax->twin, umin);
    EXPECT_EQ(umin->revedge, 1);
    EXPECT_NE(vmin->edge, nullptr);
    EXPECT_NE(vmax->edge, nullptr);
    // The cylinder is open in v, so its two end circles stay unpaired.
    EXPECT_EQ(vmin->twin, nullptr);
    ag_free(&b);

    // Closed in v instead: the v-max side is the v-min side's twin.
    ag_srf_swap_uv(srf);
    ag_srf_set_forms(srf);
    ASSERT_GT(srf->formv, 0);
    b = ag_srf_boundary(srf, 1);
    vmin = b->te0;
    vmax = vmin->next->next;
    EXPECT_EQ(vmax->twin, vmin);
    EXPECT_EQ(vmin->twin, vmax);
    EXPECT_EQ(vmax->edge, nullptr);
    EXPECT_EQ(vmax->revedge, 1);
    // The face takes over both the surface and the loop, so freeing it is the only release left to
    // do.
    AG_FACE* f = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, b);
    EXPECT_EQ(ag_check(f), 0);
    ag_free(&f);
}

TEST_F(LoopsFaces, WriteLeavesTheEdgesAsTheyWere)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    // The flags are collected loop by loop in ring order, and the second walk below repeats that
    // order, so the two vectors compare edge by edge.
    std::vector<int> rev;
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            rev.push_back(te->revedge);
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    // A write that fails half-way: the inner loop's last pedge cannot be
    // written.
    AG_TEDGE* last = f->ob->next->te0->prev;
    last->gcon = 5;
    EXPECT_EQ(ag_write_mem(f), nullptr);
    // With the mark back to -1 the write must succeed, so the final comparison covers a failed
    // write and a completed one.
    last->gcon = -1;
    AG_MEM_BLOCK* blk = ag_write_mem(f);
    ASSERT_NE(blk, nullptr);
    ag_mem_block_free(&blk);
    std::vector<int> after;
    b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            after.push_back(te->revedge);
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    EXPECT_EQ(rev, after);
    ag_free(&f);
}

TEST_F(LoopsFaces, LoopBoxFallsBackToTheSurfaceDomain)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_BOX* box = ag_box(f->ob->next);
    ASSERT_NE(box, nullptr);
    // These are the hole's own limits, tighter than the face's domain of 0 to 1 checked below.
    EXPECT_DOUBLE_EQ(box->min[0], 0.3);
    EXPECT_DOUBLE_EQ(box->max[1], 0.7);
    double d[4];
    ASSERT_EQ(ag_domain(f, d), 0);
    EXPECT_DOUBLE_EQ(d[0], 0.0);
    EXPECT_DOUBLE_EQ(d[3], 1.0);
    ag_free(&f);
}

}  // namespace
