// Counting rings and letting the faces of a ring share, copy and take one
// surface.
#include <gtest/gtest.h>

#include "geometry/tests/face_build/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

using FaceRingTools = KernelTest;
using rebuild_test::face;
using rebuild_test::free_faces;
using rebuild_test::plane;

namespace {

// Three faces in a ring, each on a surface of its own.
AG_FACE* ring_of_three()
{
    AG_FACE* a = face(plane(1));
    AG_FACE* b = ag_face_new(nullptr, a, nullptr, plane(1), 0, 0, rebuild_test::rect(0, 0, 1, 1, 0));
    ag_face_new(nullptr, b, nullptr, plane(2), 0, 0, rebuild_test::rect(0, 0, 1, 1, 0));
    return a;
}

}  // namespace

TEST_F(FaceRingTools, RingCountStopsAtTheRingOrTheEnd)
{
    EXPECT_EQ(ag_ring_count(nullptr), 0);
    AG_FACE* a = ring_of_three();
    EXPECT_EQ(ag_ring_count(a), 3);
    EXPECT_EQ(ag_ring_count(a->ob), 1);
    EXPECT_EQ(ag_ring_count(a->ob->te0), 4);
    // An open chain is counted to its end.
    AG_TEDGE* last = a->ob->te0->prev;
    last->next = nullptr;
    EXPECT_EQ(ag_ring_count(a->ob->te0->next), 3);
    last->next = a->ob->te0;
    free_faces(a);
}

TEST_F(FaceRingTools, ShareFreesTheOthersSurfacesOnce)
{
    AG_FACE* a = ring_of_three();
    // The second and third faces hold one surface between them: it must go
    // once, not twice.
    AG_FACE* c = a->next->next;
    ag_free(&c->srf);
    c->srf = a->next->srf;
    EXPECT_EQ(ag_face_ring_share_srf(a), 0);
    EXPECT_EQ(a->next->srf, a->srf);
    EXPECT_EQ(c->srf, a->srf);
    free_faces(a);
}

TEST_F(FaceRingTools, CopyRefusesToOverwriteASurfaceOfTheFacesOwn)
{
    AG_FACE* a = ring_of_three();
    AG_SURFACE* held = a->next->srf;
    AG_FACE* p = a;
    EXPECT_EQ(ag_face_ring_copy_srf(&p), -2);
    EXPECT_EQ(a->next->srf, held);
    AG_FACE* none = nullptr;
    EXPECT_EQ(ag_face_ring_copy_srf(&none), -1);
    EXPECT_EQ(ag_face_ring_copy_srf(nullptr), -1);

    // After sharing, every other face gets a copy of its own.
    ag_face_ring_share_srf(a);
    EXPECT_EQ(ag_face_ring_copy_srf(&p), 0);
    EXPECT_NE(a->next->srf, a->srf);
    EXPECT_NE(a->next->next->srf, a->srf);
    EXPECT_NE(a->next->srf, a->next->next->srf);
    EXPECT_EQ(a->next->srf->nu, a->srf->nu);
    free_faces(a);  // each face frees its own
}

TEST_F(FaceRingTools, SetHandsBackOrFreesTheFirstFacesSurface)
{
    AG_FACE* a = ring_of_three();
    ag_face_ring_share_srf(a);
    AG_SURFACE* old = a->srf;
    AG_SURFACE* s = plane(3);
    EXPECT_EQ(ag_face_ring_set_srf(a, s, 0), old);
    EXPECT_EQ(a->next->next->srf, s);
    ag_free(&old);
    EXPECT_EQ(ag_face_ring_set_srf(a, plane(1), 1), nullptr);  // s freed
    free_faces(a);
}

TEST_F(FaceRingTools, ClipRestrictsTheSurfaceToTheUnionOfTheOuterLoops)
{
    AG_FACE* a = face(plane(4), 0.25, 0.25, 0.5, 0.5);
    ag_face_new(nullptr, a, nullptr, nullptr, 0, 0, rebuild_test::rect(0.5, 0.25, 0.75, 0.5, 0));
    ag_face_ring_clip_srf(a);
    double d[4];
    ASSERT_EQ(ag_domain(a->srf, d), 0);
    EXPECT_DOUBLE_EQ(d[0], 0.25);  // u0, v0, u1, v1
    EXPECT_DOUBLE_EQ(d[1], 0.25);
    EXPECT_DOUBLE_EQ(d[2], 0.75);
    EXPECT_DOUBLE_EQ(d[3], 0.5);
    free_faces(a);
}
