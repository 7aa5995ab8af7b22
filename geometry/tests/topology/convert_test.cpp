// Conversions from topology records: curves of edges and loops, faces and
// shells from surfaces and faces.
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Converts = KernelTest;

TEST_F(Converts, ReversedEdgeGivesItsCurveTurnedRound)
{
    AG_SHELL* cube = topo_test::cube_shell();
    for (AG_TEDGE* te : topo_test::shell_tedges(cube)) {
        if (!te->revedge)
            continue;
        AG_CURVE* crv = nullptr;
        ASSERT_EQ(ag_crv_from_obj(te, &crv), 0);
        ASSERT_NE(crv, nullptr);
        double a[3], b[3];
        ag_crv_end_pt(crv, 0, a);
        topo_test::point_at(te, false, b);
        EXPECT_LT(ag_v_dist(a, b, 3), 1e-12);
        ag_free(&crv);
        break;
    }
    ag_free(&cube);
}

TEST_F(Converts, LoopCurveLeavesOutSeamsAndPoles)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_CURVE* crv = nullptr;
    // The outer loop without its seam pair is two circles that do not
    // join.
    EXPECT_EQ(ag_crv_from_obj(f->ob, &crv), -9);
    EXPECT_EQ(crv, nullptr);
    // The hole's four free edges close up.
    ASSERT_EQ(ag_crv_from_obj(f->ob->next, &crv), 0);
    ASSERT_NE(crv, nullptr);
    EXPECT_GT(ag_crv_form(crv), 0);
    ag_free(&crv);
    // A cube face: every edge shared with another face.
    AG_SHELL* cube = topo_test::cube_shell();
    ASSERT_EQ(ag_crv_from_obj(cube->face0->ob, &crv), 0);
    EXPECT_EQ(ag_count(crv), 4);
    EXPECT_GT(ag_crv_form(crv), 0);
    ag_free(&crv);
    ag_free(&cube);
    AG_BOUNDARY* empty = ag_bnd_new(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(ag_crv_from_obj(empty, &crv), -6);
    ag_free(&empty);
    ag_free(&f);
}

TEST_F(Converts, FacesAndShellsFromSurfacesAndFaces)
{
    AG_SURFACE* srf = topo_test::cylinder();
    AG_FACE* face = nullptr;
    ASSERT_EQ(ag_face_from_obj(srf, &face), 0);
    EXPECT_EQ(ag_check(face), 0);
    AG_SHELL* shell = nullptr;
    ASSERT_EQ(ag_shell_from_obj(face, &shell), 0);
    EXPECT_EQ(shell->outer, 0);
    EXPECT_EQ(ag_check(shell), 0);
    AG_FACE* back = nullptr;
    ASSERT_EQ(ag_face_from_obj(shell, &back), 0);
    EXPECT_EQ(ag_compare(face, back), 0);
    AG_FACE* nothing = nullptr;
    EXPECT_EQ(ag_face_from_obj(nullptr, &nothing), -2);
    AG_SHELL* none = nullptr;
    EXPECT_EQ(ag_shell_from_obj(face->ob, &none), -3);
    ag_free(&back);
    ag_free(&shell);
    ag_free(&face);
    ag_free(&srf);
}

}  // namespace
