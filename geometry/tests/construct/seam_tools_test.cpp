// Trimming edges along the seam of a closed surface and their pairing, and
// the parameter curves that leave the sides of the parameter rectangle.
#include <gtest/gtest.h>

#include "geometry/tests/construct/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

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
