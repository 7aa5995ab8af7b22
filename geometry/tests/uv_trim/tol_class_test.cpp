// The trimming-edge class: each row of the selection order on edges whose
// tolerances, twin and continuity code are set by hand.
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TolClass = KernelTest;

TEST_F(TolClass, SelectionOrder)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* owner = topo_test::first_curve_owner(shell);
    ASSERT_NE(owner, nullptr);
    AG_TEDGE* other = owner->twin;
    struct Row {
        const char* name;
        double e_tol, pe_tol, twin_pe_tol;
        int gcon;
        bool drop_twin_face;
        AG_TEDGE* te;
        int expect;
    } rows[] = {
        {"exact 3D curve, also exact pedges", 0.0, 0.0, 0.0, 1, false, owner, 1},
        {"exact 3D curve of the twin", 0.0, 1e-7, 1e-7, 1, false, other, 1},
        {"exact own pedge", 1e-7, 0.0, 1e-7, 1, false, owner, 2},
        {"exact twin pedge", 1e-7, 1e-7, 0.0, 1, false, owner, 3},
        {"crease", 1e-7, 1e-7, 1e-7, 0, false, owner, 6},
        {"tangent-continuous", 1e-7, 1e-7, 1e-7, 1, false, owner, 4},
        {"twin without face", 1e-7, 1e-7, 1e-7, 0, true, owner, 4},
    };
    for (const Row& r : rows) {
        owner->e_tol = r.e_tol;
        AG_TEDGE* te = r.te;
        AG_TEDGE* tw = te->twin;
        te->pe_tol = r.pe_tol;
        tw->pe_tol = r.twin_pe_tol;
        owner->gcon = other->gcon = r.gcon;
        AG_FACE* keep = tw->owner->owner;
        if (r.drop_twin_face)
            tw->owner->owner = nullptr;
        EXPECT_EQ(ag_te_tol_class(te), r.expect) << r.name;
        tw->owner->owner = keep;
    }
    // Without a twin and no exact description: projected onto its own
    // surface.
    owner->e_tol = 1e-7;
    owner->pe_tol = 1e-7;
    other->twin = nullptr;
    owner->twin = nullptr;
    EXPECT_EQ(ag_te_tol_class(owner), 4);
    // Its own loop without face: the twin's surface.
    owner->twin = other;
    other->twin = owner;
    owner->gcon = other->gcon = 1;
    AG_FACE* keep = owner->owner->owner;
    owner->owner->owner = nullptr;
    EXPECT_EQ(ag_te_tol_class(owner), 5);
    owner->owner->owner = keep;
    ag_free(&shell);
}

}  // namespace
