// Faces turned round in parameter space: u and v swapped, transposed,
// mirrored in u or v, and the flipped faces of a shell made plain. The
// pedges must keep tracing the 3D curves, the loops their sense, and the
// face's normal must point where each edit says.
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Orient = KernelTest;

std::vector<AG_TEDGE*> face_tedges(AG_FACE* f)
{
    std::vector<AG_TEDGE*> all;
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            all.push_back(te);
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    return all;
}

// Largest distance between an edge's point (through its 3D curve) and the
// surface at its pedge's point, over the face's edges that have a curve.
double worst_trace_gap(AG_FACE* f)
{
    double worst = 0.0;
    for (AG_TEDGE* te : face_tedges(f)) {
        if (!ag_te_edge(te))
            continue;
        double d[2];
        ag_domain(te, d);
        for (double k : {0.0, 0.3, 1.0}) {
            double s = d[0] + k * (d[1] - d[0]), P[3], uv[2], S[3];
            if (k == 1.0)
                ag_eval_pt_left(s, te, P);
            else
                ag_eval_pt(s, te, P);
            ag_eval_pt(s, te->pedge, uv);
            ag_srf_eval_pt(uv[0], uv[1], f->srf, S);
            worst = std::fmax(worst, ag_v_dist(P, S, 3));
        }
    }
    return worst;
}

// The face's normal (the surface normal, turned when flipnorm is set) at
// the surface point nearest P.
void face_normal(AG_FACE* f, const double* P, double* N)
{
    double uv[2] = {0, 0}, S[3], Su[3], Sv[3];
    ag_srf_closest_param_guess(f->srf, P, 0, uv);
    ag_srf_eval_d1(uv[0], uv[1], f->srf, S, Su, Sv);
    ag_v_cross(Su, Sv, N);
    ag_v_unit(N, 3);
    if (f->flipnorm)
        ag_v_neg(N, N, 3);
}

struct Edit {
    const char* name;
    std::function<int(AG_FACE*)> apply;
    double normal_sign;  // +1 the face's normal stays, -1 it turns
    int flipnorm_toggles;
};

const std::vector<Edit>& edits()
{
    static const std::vector<Edit> list = {
        {"swap u and v", [](AG_FACE* f) { return ag_face_swap_uv(f); }, -1.0, 0},
        {"transpose with the surface", [](AG_FACE* f) { return ag_face_transpose(f, 1); }, 1.0, 1},
        {"mirror in u", [](AG_FACE* f) { return ag_face_reverse_dir(f, 0, 1); }, 1.0, 1},
        {"mirror in v", [](AG_FACE* f) { return ag_face_reverse_dir(f, 1, 1); }, 1.0, 1},
    };
    return list;
}

TEST_F(Orient, EditsKeepPedgesOnTheirCurvesAndLoopsInTheirSense)
{
    const std::vector<std::function<AG_FACE*()>> makers = {[] { return topo_test::cylinder_face_with_hole(); },
                                                           [] { return topo_test::sphere_face(); }};
    for (const Edit& e : edits()) {
        for (size_t m = 0; m < makers.size(); ++m) {
            SCOPED_TRACE(std::string(e.name) + (m ? " on the sphere" : " on the holed cylinder"));
            AG_FACE* f = makers[m]();
            const double P[3] = {std::cos(2.0), std::sin(2.0), 0.45};
            double before[3], after[3];
            face_normal(f, P, before);
            std::vector<int> revedge;
            std::vector<void*> curves;
            for (AG_TEDGE* te : face_tedges(f)) {
                revedge.push_back(te->revedge);
                curves.push_back(te->edge);
            }
            int flip = f->flipnorm;
            ASSERT_EQ(e.apply(f), 1);
            EXPECT_EQ(f->flipnorm, flip ^ e.flipnorm_toggles);
            EXPECT_LT(worst_trace_gap(f), 1e-9);
            EXPECT_EQ(ag_bnd_orientation(f->ob, 0), 1) << "the outer loop still runs counter-clockwise";
            if (f->ob->next != f->ob) {
                EXPECT_EQ(f->ob->next->btype, 1);
                EXPECT_EQ(ag_bnd_orientation(f->ob->next, 0), -1);
            }
            // The same edges, each turned round against its unmoved curve.
            std::vector<AG_TEDGE*> now = face_tedges(f);
            std::vector<int> seen(curves.size(), 0);
            for (AG_TEDGE* te : now)
                for (size_t i = 0; i < curves.size(); ++i)
                    if (curves[i] && te->edge == curves[i]) {
                        EXPECT_EQ(te->revedge, !revedge[i]);
                        seen[i] = 1;
                    }
            for (size_t i = 0; i < curves.size(); ++i)
                EXPECT_EQ(seen[i], curves[i] ? 1 : 0);
            face_normal(f, P, after);
            EXPECT_NEAR(ag_v_dot(before, after, 3), e.normal_sign, 1e-9);
            EXPECT_EQ(ag_check(f), 0);
            ag_free(&f);
        }
    }
}

TEST_F(Orient, EditsTwiceRestoreTheFace)
{
    for (const Edit& e : edits()) {
        SCOPED_TRACE(e.name);
        AG_FACE* f = topo_test::cylinder_face_with_hole();
        AG_FACE* before = ag_face_copy(f, 0);
        e.apply(f);
        e.apply(f);
        EXPECT_EQ(ag_compare(before, f), 0);
        EXPECT_EQ(f->flipnorm, before->flipnorm);
        ag_free(&before);
        ag_free(&f);
    }
}

TEST_F(Orient, TransposeLeavesTheSurfaceUnlessAsked)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_SURFACE* srf = static_cast<AG_SURFACE*>(ag_copy(f->srf));
    AG_BOX* box = ag_box(f->ob->next);
    const double umin = box->min[0], vmax = box->max[1];
    EXPECT_EQ(ag_face_transpose(f, 0), 1);
    EXPECT_EQ(ag_compare(srf, f->srf), 0);
    EXPECT_EQ(f->flipnorm, 1);
    // The hole's box [0.3, 0.45] x [0.3, 0.7] now has u and v exchanged.
    AG_BOX* swapped = ag_box(f->ob->next);
    EXPECT_DOUBLE_EQ(swapped->min[1], umin);
    EXPECT_DOUBLE_EQ(swapped->max[0], vmax);
    ag_free(&srf);
    ag_free(&f);
}

TEST_F(Orient, BoxSwap)
{
    AG_BOX* box = ag_box_new(2);
    EXPECT_EQ(ag_box_swap_uv(nullptr), 0);
    box->min[0] = 1, box->min[1] = 2, box->max[0] = 3, box->max[1] = 5;
    EXPECT_EQ(ag_box_swap_uv(box), 1);
    EXPECT_EQ(box->min[0], 2);
    EXPECT_EQ(box->min[1], 1);
    EXPECT_EQ(box->max[0], 5);
    EXPECT_EQ(box->max[1], 3);
    ag_box_free(&box, 2);
}

TEST_F(Orient, UnflippingAShellKeepsItsNormalsAndPairs)
{
    AG_SHELL* cube = topo_test::cube_shell();
    std::vector<int> pairs = topo_test::twin_positions(topo_test::shell_tedges(cube));
    AG_FACE* f = cube->face0->next;
    // Flip one face the long way round: its surface turned, flipnorm set.
    ASSERT_EQ(ag_face_swap_uv(f), 1);
    f->flipnorm = 1;
    const double P[3] = {0.25, 0.6, 1.0};
    double before[3], after[3];
    face_normal(f, P, before);
    EXPECT_EQ(ag_shell_unflip_faces(cube), 1);
    EXPECT_EQ(f->flipnorm, 0);
    face_normal(f, P, after);
    EXPECT_NEAR(ag_v_dot(before, after, 3), 1.0, 1e-12);
    EXPECT_EQ(topo_test::twin_positions(topo_test::shell_tedges(cube)), pairs);
    EXPECT_LT(worst_trace_gap(f), 1e-12);
    EXPECT_EQ(ag_check(cube), 0);
    ag_free(&cube);
}

}  // namespace
