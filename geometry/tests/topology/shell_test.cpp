// Shells, parts and assemblies: the closed cube passes and stays paired
// through the stream and copies; open shells, boxes and large shells.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Shells = KernelTest;

TEST_F(Shells, CubeIsClosedAndPairedThroughStreamAndCopy)
{
    AG_SHELL* shell = topo_test::cube_shell();
    ASSERT_EQ(ag_count(shell), 6);
    std::vector<AG_TEDGE*> edges = topo_test::shell_tedges(shell);
    // Six faces with four trimming edges each.
    ASSERT_EQ(edges.size(), 24u);
    std::vector<int> pairs = topo_test::twin_positions(edges);
    for (int p : pairs)
        EXPECT_GE(p, 0);
    EXPECT_EQ(ag_check(shell), 0);
    EXPECT_EQ(ag_shell_count_free_te(shell, 0), 0);

    AG_MEM_BLOCK* blk = ag_write_mem(shell);
    ASSERT_NE(blk, nullptr);
    auto* back = static_cast<AG_SHELL*>(ag_read_mem(blk));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(shell, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    // Twins are compared as positions in the edge list, since the objects read back have other
    // addresses than the originals.
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(back)), pairs);
    ag_free(&back);
    ag_mem_block_free(&blk);

    auto* copy = static_cast<AG_SHELL*>(ag_copy(shell));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_check(copy), 0);
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(copy)), pairs);
    ag_free(&copy);
    ag_free(&shell);
}

TEST_F(Shells, OuterFlagAgainstFreeEdges)
{
    AG_SHELL* shell = topo_test::cube_shell();
    struct Case {
        int outer;
        int check;
    } closed[] = {{1, 0}, {-1, 0}, {0, 12}, {2, 9}, {-2, 8}};
    for (const Case& c : closed) {
        shell->outer = c.outer;
        EXPECT_EQ(ag_check(shell), c.check) << c.outer;
    }
    // Unpair one edge: each side keeps a curve of its own.
    AG_TEDGE* te = shell->face0->ob->te0;
    AG_TEDGE* twin = te->twin;
    // A pair shares one 3D curve, held by just one of its edges, and te may be either of them. The
    // other edge needs a copy before the twin links go, because without a twin it could no longer
    // reach a curve.
    AG_TEDGE* owner = te->edge ? te : twin;
    AG_TEDGE* other = owner == te ? twin : te;
    other->edge = ag_copy(owner->edge);
    te->twin = twin->twin = nullptr;
    // Two free edges turn the rule round: now 0 is the value that passes, while 1 gives 10 and -1
    // gives 11.
    struct Case open[] = {{1, 10}, {-1, 11}, {0, 0}};
    for (const Case& c : open) {
        shell->outer = c.outer;
        EXPECT_EQ(ag_check(shell), c.check) << c.outer;
    }
    // Both halves of the former pair are free, which the flag 0 reports as 2; with the flag 1 the
    // same shell gives 1.
    EXPECT_EQ(ag_shell_count_free_te(shell, 0), 2);
    EXPECT_EQ(ag_shell_count_free_te(shell, 1), 1);
    ag_free(&shell);
}

TEST_F(Shells, InvalidatedBoxFailsUntilComputedAgain)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_BOX* box = ag_box(shell);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->min[0], 0.0);
    EXPECT_DOUBLE_EQ(box->max[2], 1.0);
    EXPECT_EQ(ag_check(shell), 0);
    const double p[3] = {0, 0, 0}, n[3] = {1, 0, 0};
    // The mirror plane passes through the origin with its normal along x, so the cube's x range
    // 0..1 becomes -1..0. The box is left unset, and the check returns 13 until ag_box fills it
    // again.
    EXPECT_EQ(ag_mirror(shell, p, n), 0);
    EXPECT_EQ(ag_check(shell), 13);
    box = ag_box(shell);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->min[0], -1.0);
    EXPECT_EQ(ag_box_is_set(shell->box), 1);
    ag_free(&shell);
}

TEST_F(Shells, PartBoxUnitesShellsAssemblyUsesFirstShells)
{
    AG_SHELL* a = topo_test::cube_shell();
    AG_SHELL* b = topo_test::cube_shell();
    const double shift[3] = {2, 0, 0};
    ag_translate(b, shift);
    // The shells form a ring of two, so each one is both the next and the previous of the other.
    b->prev = a;
    b->next = a;
    a->next = b;
    a->prev = b;
    AG_PART* part = ag_part_new(nullptr, nullptr, nullptr, a);
    double lo[3], hi[3];
    ASSERT_EQ(ag_get_box(part, lo, hi), 0);
    EXPECT_DOUBLE_EQ(lo[0], 0.0);
    // The second cube was shifted by 2 and spans x from 2 to 3, so the union runs from 0 to 3.
    EXPECT_DOUBLE_EQ(hi[0], 3.0);
    EXPECT_EQ(ag_check(part), 0);

    AG_ASSEMBLY* as = static_cast<AG_ASSEMBLY*>(ag_create(AG_ASSEMBLY_ID));
    as->part0 = part;
    // The part was made without an owner, so the links down and up are both set by hand.
    part->owner = as;
    AG_BOX* box = ag_box(as);
    ASSERT_NE(box, nullptr);
    // The assembly's box ends at 1, not 3, as it takes in only the first shell of the part.
    EXPECT_DOUBLE_EQ(box->max[0], 1.0);
    EXPECT_EQ(ag_check(as), 0);

    AG_MEM_BLOCK* blk = ag_write_mem(as);
    ASSERT_NE(blk, nullptr);
    auto* back = static_cast<AG_ASSEMBLY*>(ag_read_mem(blk));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(as, back), 0);
    EXPECT_EQ(ag_count(back->part0), 2);
    ag_free(&back);
    ag_mem_block_free(&blk);
    // The part and both shells hang below the assembly and get no ag_free of their own.
    ag_free(&as);
}

// An open shell of n x n unit squares in the plane z = 0, inner edges
// paired: more edges than the stack lists hold.
AG_SHELL* grid_shell(int n)
{
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_FACE* faces = nullptr;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double O[3] = {double(i), double(j), 0};
            AG_SURFACE* srf = topo_test::plane(O, X, Y);
            // The first face is made with a null list and starts it; each later one is given that
            // first face and joins its list.
            AG_FACE* f = ag_face_new(faces, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
            if (!faces)
                faces = f;
        }
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 0, faces);
    topo_test::pair_shell_edges(shell);
    return shell;
}

TEST_F(Shells, LargeShellKeepsItsPairsThroughTheStream)
{
    AG_SHELL* shell = grid_shell(7);
    std::vector<AG_TEDGE*> edges = topo_test::shell_tedges(shell);
    // 7 x 7 faces with 4 edges each make 196 edges, well over 128.
    ASSERT_GT(edges.size(), 128u);
    // The 28 edges on the rim have no twin, so the shell passes as an open one, with outer 0.
    EXPECT_EQ(ag_check(shell), 0);
    std::vector<int> pairs = topo_test::twin_positions(edges);
    AG_MEM_BLOCK* blk = ag_write_mem(shell);
    ASSERT_NE(blk, nullptr);
    auto* back = static_cast<AG_SHELL*>(ag_read_mem(blk));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(back)), pairs);
    EXPECT_EQ(ag_compare(shell, back), 0);
    ag_free(&back);
    ag_mem_block_free(&blk);
    ag_free(&shell);
}

TEST_F(Shells, DamagedClassRecordIsReported)
{
    AG_ASSEMBLY* as = static_cast<AG_ASSEMBLY*>(ag_create(AG_ASSEMBLY_ID));
    as->part0 = ag_part_new(nullptr, nullptr, as, topo_test::cube_shell());
    // This is the record ag_check itself consults for assemblies, not a copy, so the true size
    // must be back before the object is checked again and freed.
    AG_CLASS* cls = ag_class_of(AG_ASSEMBLY_ID);
    int size = cls->size;
    cls->size = 1;
    EXPECT_EQ(ag_check(as), 1);
    cls->size = size;
    EXPECT_EQ(ag_check(as), 0);
    ag_free(&as);
}

}  // namespace
