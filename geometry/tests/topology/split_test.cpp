// Parameters of a trimming edge's 3D curve carried to its pedges, the
// split of an edge with its twin, and the closest parameter from a guess on
// a trimming edge.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Split = KernelTest;

AG_TEDGE* owner_with_twin(AG_SHELL* shell)
{
    for (AG_TEDGE* te : topo_test::shell_tedges(shell))
        if (te->twin && te->edge)
            return te;
    return nullptr;
}

// Distance between the edge's point at s (through its 3D curve) and the
// surface at its pedge's point at s.
double pedge_gap(AG_TEDGE* te, double s)
{
    double P[3], uv[2], S[3];
    if (ag_eval_pt(s, te, P) != 0 || ag_eval_pt(s, te->pedge, uv) != 0)
        return 1e9;
    ag_srf_eval_pt(uv[0], uv[1], ag_face_srf(ag_te_face(te)), S);
    return ag_v_dist(P, S, 3);
}

// The edge's pedge traces its 3D curve at the ends and in between.
double worst_pedge_gap(AG_TEDGE* te)
{
    double d[2], worst = 0.0;
    ag_domain(te, d);
    for (double f : {0.0, 0.3, 0.5, 0.9, 1.0}) {
        double g = pedge_gap(te, d[0] + f * (d[1] - d[0]));
        worst = g > worst ? g : worst;
    }
    return worst;
}

using topo_test::ring_size;

double surface_gap(AG_TEDGE* side, double s, const double* Q)
{
    double uv[2], S[3];
    ag_eval_pt(s, side->pedge, uv);
    ag_srf_eval_pt(uv[0], uv[1], ag_face_srf(ag_te_face(side)), S);
    return ag_v_dist(S, Q, 3);
}

TEST_F(Split, EdgeParamsFindThePointOnBothPedges)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* holed = topo_test::cylinder_face_with_hole();
    std::vector<AG_TEDGE*> edges = {owner_with_twin(cube), owner_with_twin(cube)->twin, holed->ob->next->te0->next,
                                    holed->ob->next->te0->prev};
    for (AG_TEDGE* te : edges) {
        auto* G = static_cast<AG_CURVE*>(ag_te_edge(te));
        double d[2];
        ag_crv_get_domain(G, d);
        for (double f : {0.0, 0.3, 0.8, 1.0}) {
            double x = d[0] + f * (d[1] - d[0]), Q[3], own = 99, twin = 99;
            ag_eval_pt(x, G, Q);
            ASSERT_EQ(ag_te_edge_params(te, x, &own, &twin), 0) << f;
            EXPECT_LT(surface_gap(te, own, Q), 1e-9) << f;
            if (te->twin)
                EXPECT_LT(surface_gap(te->twin, twin, Q), 1e-9) << f;
            else
                EXPECT_EQ(twin, 99) << "no twin: its output is left alone";
        }
    }
    ag_free(&holed);
    ag_free(&cube);
}

TEST_F(Split, EdgeParamsWithoutA3DCurve)
{
    AG_FACE* s = topo_test::sphere_face();
    AG_TEDGE* pole = s->ob->te0;
    double own = 0, twin = 0;
    EXPECT_EQ(ag_te_edge_params(pole, 0.25, &own, &twin), -1);
    EXPECT_EQ(own, 0.25);
    EXPECT_EQ(twin, -0.25);
    EXPECT_EQ(ag_te_edge_params(pole, 0.5, &own, nullptr), 0);
    EXPECT_EQ(own, 0.5);
    ag_free(&s);
}

// Splitting either side of a pair: the side that holds the 3D curve and
// the one that runs against it without a curve.
TEST_F(Split, SplittingAPairKeepsBothFacesConsistent)
{
    for (bool split_holder : {true, false}) {
        SCOPED_TRACE(split_holder ? "the side with the curve" : "the side without");
        AG_SHELL* cube = topo_test::cube_shell();
        AG_TEDGE* holder = owner_with_twin(cube);
        AG_TEDGE* te = split_holder ? holder : holder->twin;
        AG_TEDGE* tw = te->twin;
        auto* G = static_cast<AG_CURVE*>(ag_te_edge(te));
        double Q[3], t = 0.3;
        ag_eval_pt(t, G, Q);
        int size_te = ring_size(te), size_tw = ring_size(tw);
        int flag = 7;
        ASSERT_EQ(ag_te_split(te, t, &flag), 1);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(ring_size(te), size_te + 1);
        EXPECT_EQ(ring_size(tw), size_tw + 1);
        EXPECT_EQ(te->twin, tw);
        // The new edges stand where the second part of the 3D curve runs.
        AG_TEDGE* n = te->revedge ? te->prev : te->next;
        AG_TEDGE* n_tw = tw->revedge ? tw->prev : tw->next;
        EXPECT_EQ(n->twin, n_tw);
        EXPECT_EQ(n_tw->twin, n);
        EXPECT_EQ(!!te->edge, split_holder ? 1 : 0) << "the curve stays on the side that had it";
        EXPECT_EQ(!!n->edge, !!te->edge);
        EXPECT_EQ(!!tw->edge, !!n_tw->edge);
        for (AG_TEDGE* e : {te, n, tw, n_tw}) {
            EXPECT_EQ(e->gcon, -1);
            EXPECT_LT(worst_pedge_gap(e), 1e-9);
        }
        double end[3];
        auto* first = static_cast<AG_CURVE*>(ag_te_edge(te));
        ag_crv_end_pt(first, 1, end);
        EXPECT_LT(ag_v_dist(end, Q, 3), 1e-12) << "the first part ends at the split point";
        EXPECT_LT(ag_face_gap_tol(ag_te_face(te), 0.0), 1e-9);
        EXPECT_LT(ag_face_gap_tol(ag_te_face(tw), 0.0), 1e-9);
        EXPECT_EQ(ag_check(cube), 0);
        ag_free(&cube);
    }
}

TEST_F(Split, SplittingAnEdgeOfAHole)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_TEDGE* arc = f->ob->next->te0->prev;  // the arc drawn backwards
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(arc->edge), d);
    int flag = 0;
    ASSERT_EQ(ag_te_split(arc, 0.5 * (d[0] + d[1]), &flag), 1);
    EXPECT_EQ(ring_size(arc), 5);
    EXPECT_LT(worst_pedge_gap(arc), 1e-9);
    EXPECT_LT(worst_pedge_gap(arc->next), 1e-9);
    EXPECT_EQ(ag_bnd_orientation(f->ob->next, 0), -1);
    EXPECT_EQ(ag_check(f), 0);
    ag_free(&f);
}

TEST_F(Split, AFailedSplitChangesNothing)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_SHELL* before = ag_shell_copy(cube);
    AG_TEDGE* te = owner_with_twin(cube);
    AG_FACE* s = topo_test::sphere_face();
    // At an end there is nothing to cut; a pole side has no 3D curve.
    struct {
        AG_TEDGE* te;
        double t;
    } cases[] = {{te, 0.0}, {te, 1.0}, {s->ob->te0, 0.5}};
    for (auto& c : cases) {
        int flag = 0;
        EXPECT_EQ(ag_te_split(c.te, c.t, &flag), 0) << c.t;
        EXPECT_EQ(flag, 1) << c.t;
    }
    EXPECT_EQ(ag_compare(before, cube), 0);
    ag_free(&s);
    ag_free(&before);
    ag_free(&cube);
}

TEST_F(Split, ClosestParamGuessOnATrimmingEdge)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* holder = owner_with_twin(cube);
    AG_TEDGE* against = holder->twin;  // no curve of its own, revedge 1
    ASSERT_EQ(against->revedge, 1);
    double Q[3];
    ag_eval_pt(0.3, holder->edge, Q);
    // The global search alone (no iterations) and Newton from a guess.
    for (int n : {0, 20}) {
        double t = -0.25;
        EXPECT_EQ(ag_closest_param_guess(against, Q, n, &t), 0) << n;
        EXPECT_NEAR(t, -0.3, 1e-9) << n;
        t = 0.2;
        EXPECT_EQ(ag_closest_param_guess(holder, Q, n, &t), 0) << n;
        EXPECT_NEAR(t, 0.3, 1e-9) << n;
    }
    AG_FACE* s = topo_test::sphere_face();
    double t = 0.0;
    EXPECT_EQ(ag_closest_param_guess(s->ob->te0, Q, 10, &t), -1) << "no 3D curve";
    ag_free(&s);
    ag_free(&cube);
}

}  // namespace
