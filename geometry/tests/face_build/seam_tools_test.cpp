// Trimming edges along the seam of a closed surface and their pairing, and
// the parameter curves that leave the sides of the parameter rectangle.
#include <gtest/gtest.h>

#include "geometry/tests/face_build/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

using SeamTools = KernelTest;

namespace {

AG_LIST* new_list() { return static_cast<AG_LIST*>(ag_create(AG_LIST_ID)); }

}  // namespace

TEST_F(SeamTools, TheCylindersSeamSidesPairAcrossTheSeam)
{
    // The natural face of a cylinder closed in u: its u-max and u-min sides
    // lie on the seam, one on each side, and their images coincide.
    AG_FACE* face = ag_face_from_srf(topo_test::cylinder());
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->srf->formu);
    AG_LIST* high = new_list();
    AG_LIST* low = new_list();
    EXPECT_EQ(ag_bnd_seam_tedges(face, high), 2);
    ASSERT_EQ(high->length, 2);
    // One list per side of the seam.
    high->link = high->link0->next;
    ag_list_add(low, high->link->item, 0);
    ag_list_remove(high);
    EXPECT_NE(high->link0->item, low->link0->item);
    EXPECT_EQ(ag_seam_tedges_pair(face->srf, high, low), 1);
    EXPECT_EQ(high->length, 0);
    EXPECT_EQ(low->length, 0);
    EXPECT_EQ(ag_seam_tedges_pair(face->srf, high, low), 0);
    ag_free(&high);
    ag_free(&low);

    // A plane face has no seam.
    AG_FACE* flat = rebuild_test::face(rebuild_test::plane(1));
    AG_LIST* none = new_list();
    EXPECT_EQ(ag_bnd_seam_tedges(flat, none), 0);
    ag_free(&none);
    ag_free(&flat);
    ag_free(&face);
}

// Each request refused in turn: both seam sides listed, or -1.
TEST_F(SeamTools, ASeamSideThatCannotBeListedFailsTheList)
{
    AG_FACE* face = nullptr;
    kernel_test::expect_error_or_whole([&] { face = ag_face_from_srf(topo_test::cylinder()); },
                                       [&](int* err) {
                                           AG_LIST* list = new_list();
                                           int n = list ? ag_bnd_seam_tedges(face, list) : -1;
                                           *err = n < 0;
                                           std::vector<double> got{double(n)};
                                           ag_free(&list);
                                           return got;
                                       },
                                       [&] { ag_free(&face); }, [](int e) { return e == 1; });
}

TEST_F(SeamTools, SeamEdgesThatDoNotMeetStayListed)
{
    // The u-max side against the v-min side: images apart, nothing goes.
    AG_FACE* face = ag_face_from_srf(topo_test::cylinder());
    AG_LIST* a = new_list();
    AG_LIST* b = new_list();
    ag_list_add(a, static_cast<AG_TEDGE*>(ag_list_nth(2, face->ob->te0)), 0);
    ag_list_add(b, face->ob->te0, 0);
    EXPECT_EQ(ag_seam_tedges_pair(face->srf, a, b), 0);
    EXPECT_EQ(a->length, 1);
    EXPECT_EQ(b->length, 1);
    ag_free(&a);
    ag_free(&b);
    ag_free(&face);
}

TEST_F(SeamTools, OnlyCurvesOffTheRectangleAreCopied)
{
    AG_FACE* face = rebuild_test::face(rebuild_test::plane(2));
    AG_BOUNDARY* hole = rebuild_test::rect(0.25, 0.25, 0.75, 0.5, 1, face->ob);
    hole->owner = face;
    AG_LIST* list = new_list();
    EXPECT_EQ(ag_faces_bnd_pcrvs(face, list), 0);
    EXPECT_EQ(list->length, 4);
    EXPECT_NE(list->link0->item, static_cast<void*>(hole->te0->pedge));
    EXPECT_EQ(ag_faces_bnd_pcrvs(nullptr, list), -1);
    ag_free(&list);  // owns the copies
    ag_free(&face);
}

TEST_F(SeamTools, MergingRemovesTheSeamPairOfACylinderFace)
{
    // The natural face: bottom circle, seam up, top circle back, seam down.
    // Without the seam pair the loop falls into the two circles.
    AG_FACE* face = ag_face_from_srf(topo_test::cylinder());
    AG_TEDGE* up = static_cast<AG_TEDGE*>(ag_list_nth(2, face->ob->te0));
    AG_TEDGE* down = static_cast<AG_TEDGE*>(ag_list_nth(4, face->ob->te0));
    ASSERT_EQ(up->twin, down);
    up->gcon = down->gcon = -2;
    EXPECT_EQ(ag_faces_merge_internal(face), 0);
    ASSERT_EQ(ag_ring_count(face->ob), 2);
    for (AG_BOUNDARY* b : {face->ob, face->ob->next}) {
        ASSERT_EQ(ag_ring_count(b->te0), 1);
        EXPECT_EQ(b->te0->twin, nullptr);
        EXPECT_EQ(b->te0->owner, b);
        EXPECT_EQ(b->te0->next, b->te0);
    }
    EXPECT_NE(face->ob->btype, face->ob->next->btype);
    EXPECT_EQ(ag_faces_merge_internal(nullptr), -1);
    ag_free(&face);
}

TEST_F(SeamTools, MergingClosesALoopOverNeighbouringSeamEdges)
{
    // A square with a slit: the edge (0.5, 0.5) -> (0.5, 0.8) and back,
    // twins of each other, inserted into the bottom side.
    AG_FACE* face = rebuild_test::face(rebuild_test::plane(1));
    AG_TEDGE* bottom = face->ob->te0;
    AG_CURVE* in = ag_crv_from_bs(uv_test::segment(0.5, 0.0, 0.5, 0.8, 0, 1));
    AG_CURVE* out = ag_crv_from_bs(uv_test::segment(0.5, 0.8, 0.5, 0.0, 0, 1));
    AG_TEDGE* a = ag_te_new(bottom->next, bottom, face->ob, nullptr, 0.0, 0, -2, 0, in, 0.0, nullptr);
    AG_TEDGE* b = ag_te_new(a->next, a, face->ob, nullptr, 0.0, 0, -2, 0, out, 0.0, a);
    a->twin = b;
    ASSERT_EQ(ag_ring_count(face->ob->te0), 6);
    ASSERT_EQ(bottom->next->next, b);
    EXPECT_EQ(ag_faces_merge_internal(face), 0);
    EXPECT_EQ(ag_ring_count(face->ob), 1);
    EXPECT_EQ(ag_ring_count(face->ob->te0), 4);
    EXPECT_EQ(bottom->next->prev, bottom);
    ag_free(&face);
}
