// The cut list of a curve against a face: the ring sorted by the curve's
// parameter from its start to its end, crossings closer than 1e-10 kept as
// one cut (the exact or nearer one winning), and each stretch classified
// inside, along an edge or outside.
#include <vector>

#include "geometry/ag_crv_cut_list.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/splitting/trim_fixtures.h"

namespace {

using CrvCutList = KernelTest;

std::vector<AG_CRV_CUT*> cuts(AG_CRV_CUT* ring) { return trim_test::ring_members(ring); }

AG_CCXD* record(AG_CCXD* ring, double s, double t, double dist)
{
    AG_CCXD* x = static_cast<AG_CCXD*>(ag_ring_insert_new(ring, nullptr, sizeof(AG_CCXD)));
    x->s = s;
    x->t = t;
    x->dist = dist;
    return x;
}

TEST_F(CrvCutList, CrossingsCloserThanTheParameterToleranceMakeOneCut)
{
    AG_CRV_CUT* ring = ag_cut_new(nullptr, nullptr, 0.0, 0.0, nullptr, 0.0, 0);
    ag_cut_new(ring, ring, 1.0, 0.0, nullptr, 0.0, 0);
    AG_TEDGE* edge = reinterpret_cast<AG_TEDGE*>(&ring);  // only compared
    // A near miss first, then the exact crossing 5e-11 further on, then a
    // crossing elsewhere.
    AG_CCXD* x = record(nullptr, 0.5, 0.25, 1e-7);
    record(x, 0.5 + 5e-11, 0.26, 0.0);
    record(x, 0.2, 0.75, 0.0);
    ASSERT_EQ(ag_cut_list_merge(nullptr, x, 1e-6, ring, edge), 0);
    std::vector<AG_CRV_CUT*> c = cuts(ring);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0]->t, 0.0);
    EXPECT_EQ(c[1]->t, 0.2);
    EXPECT_EQ(c[2]->t, 0.5 + 5e-11);  // the exact one replaced the near miss
    EXPECT_EQ(c[2]->s, 0.26);
    EXPECT_EQ(c[2]->flag, 1);
    EXPECT_EQ(c[2]->te, edge);
    EXPECT_EQ(c[3]->t, 1.0);
    ag_ccxd_ring_free(&x);
    ag_crv_cut_list_free(&ring);
    EXPECT_EQ(ring, nullptr);
}

TEST_F(CrvCutList, StretchesAreClassifiedAgainstTheFace)
{
    struct {
        double x0, y0, x1, y1;
        std::vector<int> flags;
    } cases[] = {
        {-0.5, 0.3, 1.5, 0.3, {2, 0, 2, 2}},  // across: outside, inside, outside
        {0.2, 0.3, 0.8, 0.6, {0, 2}},         // wholly inside
        {0.2, 0.0, 0.8, 0.0, {1, 2}},         // along the bottom edge
        {2.0, 2.0, 3.0, 3.0, {2, 2}},         // outside
        {0.5, 0.5, 1.5, 0.5, {0, 2, 2}},      // from inside out through a side
    };
    AG_FACE* face = trim_test::unit_square();
    for (auto& c : cases) {
        const double a[3] = {c.x0, c.y0, 0}, b[3] = {c.x1, c.y1, 0};
        AG_CURVE* crv = topo_test::line(a, b, 3, 0, 1);
        int err = -1;
        AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, 1e-6, &err);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(err, 0);
        std::vector<int> flags;
        double last = -1;
        for (AG_CRV_CUT* k : cuts(ring)) {
            flags.push_back(k->flag);
            EXPECT_GT(k->t, last);
            last = k->t;
        }
        EXPECT_EQ(flags, c.flags) << c.x0 << " " << c.y0;
        ag_crv_cut_list_free(&ring);
        ag_free((void**)&crv);
    }
    ag_free((void**)&face);
}

// A curve running 5e-5 beside the bottom edge: within that edge's
// tolerance of 1e-4 its ends meet the edge and the stretch between runs
// along it; with no edge tolerance it runs inside the face, 5e-5 being far
// more than the caller's 1e-6.
TEST_F(CrvCutList, AStretchWithinAnEdgesToleranceRunsAlongIt)
{
    struct {
        double e_tol, off;
        std::vector<int> flags;
        bool on_edge;  // the first cut lies on the bottom edge
    } cases[] = {
        {1e-4, 5e-5, {1, 2}, true},  // along the edge
        {0.0, 5e-5, {0, 2}, false},  // inside, beside it
        {0.0, 0.0, {1, 2}, true},    // on it exactly
    };
    for (auto& k : cases) {
        AG_FACE* face = trim_test::unit_square();
        trim_test::side(face, 0)->e_tol = k.e_tol;
        const double a[3] = {0.2, k.off, 0}, b[3] = {0.8, k.off, 0};
        AG_CURVE* crv = topo_test::line(a, b, 3, 0, 1);
        int err = -1;
        AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, 1e-6, &err);
        ASSERT_NE(ring, nullptr);
        std::vector<int> flags;
        for (AG_CRV_CUT* c : cuts(ring))
            flags.push_back(c->flag);
        EXPECT_EQ(flags, k.flags) << k.e_tol << " " << k.off;
        EXPECT_EQ(cuts(ring)[0]->te, k.on_edge ? trim_test::side(face, 0) : nullptr) << k.e_tol << " " << k.off;
        ag_crv_cut_list_free(&ring);
        ag_free((void**)&crv);
        ag_free((void**)&face);
    }
}

}  // namespace
