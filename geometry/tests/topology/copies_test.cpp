// Ring, face and shell copies with their twin links made again, a face
// taken out of a shell, and the surface of an untrimmed face.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Copies = KernelTest;

// Checks that copied topology has the same curves and twin pairing as its source, and what is left
// when a face leaves its shell. A twin pair can share one curve held by one side, so copying or
// removing has to decide who gets a curve. Pairing is compared through positions in a shell's edge
// list, since pointers differ between copies. Copies made face by face start unpaired across faces
// and are linked by a later call. The last test takes surfaces from various objects and checks the
// result codes.
int ring_size(void* first)
{
    // Only the leading type and next members are read, so the same count serves edge rings and
    // face rings that begin with this layout.
    struct ring {
        int type;
        ring* next;
    }* q = static_cast<ring*>(first);
    int n = 0;
    // The count ends on return to the first node, at a null link, or at 1000, so a ring that never
    // closes fails the test and does not hang it.
    do {
        ++n;
        q = q->next;
    } while (q && q != first && n < 1000);
    return n;
}

TEST_F(Copies, EdgeRingCopyTakesTheTwinsCurveOnlyWhenAsked)
{
    AG_SHELL* cube = topo_test::cube_shell();
    // A loop with edges that run against their twins' curves.
    AG_BOUNDARY* b = nullptr;
    // A side without a curve that has a twin is one that relies on the twin's curve, which is the
    // case the take flag governs.
    for (AG_TEDGE* te : topo_test::shell_tedges(cube))
        if (!te->edge && te->twin) {
            b = te->owner;
            break;
        }
    ASSERT_NE(b, nullptr);
    for (int take : {0, 1}) {
        AG_TEDGE* copy = ag_te_list_copy(b->te0, take);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ring_size(copy), 4);
        AG_TEDGE *s = b->te0, *c = copy;
        for (int i = 0; i < 4; ++i, s = s->next, c = c->next) {
            EXPECT_EQ(c->twin, nullptr);
            EXPECT_EQ(c->revedge, s->revedge);
            EXPECT_EQ(ag_compare(c->pedge, s->pedge), 0);
            // A side with its own curve has it copied either way. A side that borrows gets one
            // only when take is 1, and is otherwise left without.
            if (s->edge)
                EXPECT_EQ(ag_compare(c->edge, s->edge), 0);
            else
                EXPECT_EQ(c->edge != nullptr, take == 1) << i;
        }
        ag_te_ring_free(&copy);
    }
    ag_free(&cube);
}

TEST_F(Copies, ShellCopiedFaceByFaceThenPaired)
{
    AG_SHELL* cube = topo_test::cube_shell();
    // Positions are plain numbers, so they can be compared between shells that share no pointers.
    std::vector<int> pairs = topo_test::twin_positions(topo_test::shell_tedges(cube));
    AG_FACE* faces = ag_face_list_copy(cube->face0);
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(ring_size(faces), 6);
    AG_SHELL* copy = ag_shell_new(nullptr, nullptr, nullptr, 1, faces);
    // The cube has 12 edges and 24 sides. Unpaired, only the 12 sides that hold a curve count as
    // free.
    EXPECT_EQ(ag_shell_count_free_te(copy, 0), 12) << "before pairing, the owning sides are free";
    // The result is the number of pairs linked, not of sides.
    EXPECT_EQ(ag_shell_copy_twins(cube, copy), 12);
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(copy)), pairs);
    EXPECT_EQ(ag_shell_copy_twins(cube, copy), 0) << "copies that have twins are left alone";
    EXPECT_EQ(ag_check(copy), 0);
    EXPECT_EQ(ag_compare(cube, copy), 0);
    ag_free(&copy);

    AG_SHELL* whole = ag_shell_copy(cube);
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(whole)), pairs);
    ag_free(&whole);
    ag_free(&cube);
}

TEST_F(Copies, OneTwinAtATime)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_SHELL* copy = ag_shell_new(nullptr, nullptr, nullptr, 1, ag_face_list_copy(cube->face0));
    std::vector<AG_TEDGE*> src = topo_test::shell_tedges(cube), dst = topo_test::shell_tedges(copy);
    size_t i = 0;
    while (!src[i]->twin)
        ++i;
    // One call links both directions, which is why two sides have twins in the count below, and a
    // repeat returns 0.
    EXPECT_EQ(ag_te_copy_twin(src[i], dst[i], cube, copy), 1);
    EXPECT_EQ(topo_test::twin_positions(dst)[i], topo_test::twin_positions(src)[i]);
    EXPECT_EQ(ag_te_copy_twin(src[i], dst[i], cube, copy), 0);
    int linked = 0;
    for (AG_TEDGE* te : dst)
        linked += te->twin != nullptr;
    EXPECT_EQ(linked, 2);
    ag_free(&copy);
    ag_free(&cube);

    // Within a face: the sphere's seam sides.
    AG_FACE* s = topo_test::sphere_face();
    AG_FACE* c = ag_face_copy(s, 0);
    // The loop runs south pole, umax, north pole, umin, so the seam partner lies two steps after
    // umax.
    AG_TEDGE* umax = c->ob->te0->next;
    AG_TEDGE* umin = umax->next->next;
    EXPECT_EQ(umax->twin, umin) << "the copy pairs the seam again";
    // ag_face_copy has already paired the seam, so both links are cleared to give the next call
    // something to do.
    umax->twin = umin->twin = nullptr;
    EXPECT_EQ(ag_te_copy_twin_in_face(s->ob->te0->next, umax, s, c), 1);
    EXPECT_EQ(umax->twin, umin);
    EXPECT_EQ(umin->twin, umax);
    umax->twin = umin->twin = nullptr;
    EXPECT_EQ(ag_face_copy_twins(s, c), 1);
    EXPECT_EQ(umin->twin, umax);
    ag_free(&c);
    ag_free(&s);
}

TEST_F(Copies, FaceCopyAppended)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* list = nullptr;
    // The list starts null, so the first copy becomes its head. The second is added at the end,
    // and the two form a closed ring.
    AG_FACE* a = ag_face_copy_append(cube->face0, &list);
    AG_FACE* b = ag_face_copy_append(cube->face0->next, &list);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(list, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, a);
    // Alone, each copy owns a curve on every edge.
    EXPECT_EQ(ag_face_count_free_te(b, 0), 4);
    EXPECT_EQ(ag_check(b), 0);
    ag_ring_free(&list);
    ag_free(&cube);
}

TEST_F(Copies, RemovingAFaceSplitsItsPairs)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* f = cube->face0->next;
    // The partners are noted before the removal, because it clears the twin links that lead to
    // them.
    std::vector<AG_TEDGE*> partners;
    for (AG_TEDGE* te : topo_test::shell_tedges(cube))
        if (ag_te_face(te) == f)
            partners.push_back(te->twin);
    ASSERT_EQ(partners.size(), 4u);
    EXPECT_EQ(ag_shell_remove_face(cube, f), 1);
    EXPECT_EQ(ring_size(cube->face0), 5);
    EXPECT_EQ(f->owner, nullptr);
    EXPECT_EQ(f->next, f);
    EXPECT_EQ(cube->outer, 0) << "an open shell now";
    EXPECT_EQ(ag_face_count_free_te(f, 0), 4) << "every edge keeps a curve of its own";
    for (AG_TEDGE* p : partners) {
        EXPECT_EQ(p->twin, nullptr);
        // Whichever side held the shared curve, both sides need one after the split.
        EXPECT_NE(p->edge, nullptr);
        EXPECT_EQ(p->gcon, -1);
    }
    // The opening left by the square face has four edges, each now free on the shell's side.
    EXPECT_EQ(ag_shell_count_free_te(cube, 0), 4);
    EXPECT_EQ(ag_check(cube), 0);
    EXPECT_EQ(ag_check(f), 0);
    EXPECT_EQ(ag_shell_remove_face(cube, f), 0) << "no longer in the shell";
    ag_free(&f);
    ag_free(&cube);
}

TEST_F(Copies, RemovingTheOnlyFaceEmptiesTheShell)
{
    AG_FACE* f = topo_test::sphere_face();
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 1, f);
    // The result is 0 although the face is taken out, the same value as for a face that is not in
    // the shell. The null face0 and owner show that it happened.
    EXPECT_EQ(ag_shell_remove_face(shell, f), 0);
    EXPECT_EQ(shell->face0, nullptr);
    EXPECT_EQ(f->owner, nullptr);
    EXPECT_EQ(f->ob->te0->next->twin, f->ob->te0->next->next->next) << "pairs inside the face stay";
    // The detached face no longer belongs to the shell, so each is freed separately.
    ag_free(&f);
    ag_free(&shell);
}

TEST_F(Copies, SurfaceFromObjects)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* holed = topo_test::cylinder_face_with_hole();
    AG_FACE* natural = ag_face_copy(cube->face0, 1);
    AG_FACE* flipped = ag_face_copy(cube->face0, 1);
    flipped->flipnorm = 1;
    AG_SHELL* one = ag_shell_new(nullptr, nullptr, nullptr, 0, ag_face_copy(cube->face0, 1));
    // Swapping u and v reverses the normal, which is how a flipped face's surface is expected. A
    // copy is swapped so that the cube's own surface stays as it was.
    AG_SURFACE* swapped = static_cast<AG_SURFACE*>(ag_copy(cube->face0->srf));
    ag_srf_swap_uv(swapped);
    struct {
        const char* what;
        void* ob;
        int result;
        AG_SURFACE* expected;
    } cases[] = {{"surface", cube->face0->srf, 0, cube->face0->srf},
                 {"natural face", natural, 0, cube->face0->srf},
                 {"flipped face", flipped, 0, swapped},
                 {"one-face shell", one, 0, cube->face0->srf},
                 {"face with a hole", holed, -3, nullptr},
                 {"six-face shell", cube, -4, nullptr},
                 {"boundary", cube->face0->ob, -3, nullptr},
                 {"nothing", nullptr, -2, nullptr}};
    for (auto& c : cases) {
        // The non-null start value shows that a refused call sets the output to null itself.
        AG_SURFACE* out = reinterpret_cast<AG_SURFACE*>(1);
        EXPECT_EQ(ag_srf_from_obj(c.ob, &out), c.result) << c.what;
        if (c.expected) {
            ASSERT_NE(out, nullptr) << c.what;
            // The result must be a new surface, since the caller frees it while the source is
            // still in use.
            EXPECT_NE(out, c.expected) << c.what;
            EXPECT_EQ(ag_compare(out, c.expected), 0) << c.what;
            EXPECT_TRUE(ag_box_is_set(out->box)) << c.what;
        } else {
            EXPECT_EQ(out, nullptr) << c.what;
        }
        ag_free(&out);
    }
    EXPECT_EQ(ag_srf_from_obj(cube->face0->srf, nullptr), -1);
    ag_free(&swapped);
    ag_free(&one);
    ag_free(&flipped);
    ag_free(&natural);
    ag_free(&holed);
    ag_free(&cube);
}

}  // namespace
