// The crossing index: entries kept in address order and found under a
// curve-less edge's twin, merging new crossings in t order (joining those
// within 1e-7), snapping crossings at edge ends, vertex ids found round a
// cube's corner, and the same event looked up from real crossings of two
// squares' edges.
#include <cmath>
#include <vector>

#include "geometry/ag_te_crossing_index.h"
#include "geometry/ag_xff_starts.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TeCrossingIndex = KernelTest;

const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};

struct Squares {
    std::vector<AG_FACE*> faces;
    AG_TE_CROSSINGS* index = nullptr;
    AG_TE_CROSSINGS* other = nullptr;
    ~Squares()
    {
        ag_tex_free(&index);
        ag_tex_free(&other);
        for (AG_FACE* f : faces)
            ag_free(&f);
    }
    AG_FACE* plane(const double* o, const double* a, const double* b)
    {
        AG_SURFACE* srf = topo_test::plane(o, a, b);
        return faces.emplace_back(ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)));
    }
};

// The tedge of face whose middle point is M.
AG_TEDGE* side_through(AG_FACE* face, const double* M)
{
    AG_TEDGE* t = face->ob->te0;
    do {
        double P[3];
        topo_test::mid_point(t, P);
        if (ag_v_dist(P, M, 3) < 1e-12)
            return t;
        t = t->next;
    } while (t != face->ob->te0);
    return nullptr;
}

// A ring of crossings at the given t, each with one partner (no edge)
// tagged by its t in the partner's extra field.
AG_TE_CROSSING* ring_at(std::initializer_list<double> ts)
{
    AG_TE_CROSSING* ring = nullptr;
    for (double t : ts) {
        const double P[3] = {t, 0, 0};
        AG_TE_PARTNER* p = ag_te_partner_new(nullptr, nullptr, nullptr, nullptr, 0.0);
        p->extra = t;
        AG_TE_CROSSING* c = ag_te_crossing_new(ring, P, t, p);
        if (!ring)
            ring = c;
    }
    return ring;
}

std::vector<double> ts_of(const AG_TE_CROSSINGS* e)
{
    std::vector<double> out;
    if (const AG_TE_CROSSING* c = e->crossings)
        do {
            out.push_back(c->t);
            EXPECT_EQ(c->next->prev, c);
            c = c->next;
        } while (c != e->crossings);
    return out;
}

int partner_count(const AG_TE_CROSSING* c)
{
    int n = 0;
    const AG_TE_PARTNER* p = c->partners;
    do {
        ++n;
        p = p->next;
    } while (p != c->partners);
    return n;
}

TEST_F(TeCrossingIndex, EntriesInAddressOrderAndFoundUnderTheTwin)
{
    Squares s;
    AG_FACE* sq = s.plane(O, X, Y);
    std::vector<AG_TEDGE*> sides = {sq->ob->te0->next->next, sq->ob->te0, sq->ob->te0->prev, sq->ob->te0->next};
    std::vector<AG_TE_CROSSINGS*> made;
    for (AG_TEDGE* te : sides)
        made.push_back(ag_tex_entry(&s.index, te));
    for (size_t i = 0; i < sides.size(); ++i)
        EXPECT_EQ(ag_tex_entry(&s.index, sides[i]), made[i]);  // found again, not made twice
    std::vector<uintptr_t> order;
    const AG_TE_CROSSINGS* e = s.index;
    do {
        order.push_back(reinterpret_cast<uintptr_t>(e->te));
        e = e->next;
    } while (e != s.index);
    ASSERT_EQ(order.size(), 4u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1], order[i]);

    // A curve-less tedge twinned with the lower side is looked up under it.
    AG_TEDGE* bare = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr);
    bare->twin = sq->ob->te0;
    EXPECT_EQ(ag_tex_find(bare, s.index), made[1]);
    EXPECT_EQ(ag_tex_find(sq->ob->te0, nullptr), nullptr);
    bare->twin = nullptr;
    ag_free(&bare);
}

TEST_F(TeCrossingIndex, MergeKeepsTOrderAndJoinsNearCrossings)
{
    struct Row {
        std::initializer_list<double> add;
        std::vector<double> expect;
        std::vector<int> partners;
    };
    const Row rows[] = {
        {{0.5}, {0.2, 0.5, 0.8}, {1, 1, 1}},                                // between two
        {{0.1, 0.9}, {0.1, 0.2, 0.8, 0.9}, {1, 1, 1, 1}},                   // a new head and a new last
        {{0.2 + 5e-8, 0.8 - 2e-7}, {0.2, 0.8 - 2e-7, 0.8}, {2, 1, 1}},      // within 1e-7 joins, 2e-7 does not
        {{0.85, 0.9, 0.95}, {0.2, 0.8, 0.85, 0.9, 0.95}, {1, 1, 1, 1, 1}},  // all past the last, in order
    };
    for (const Row& r : rows) {
        Squares s;
        AG_FACE* sq = s.plane(O, X, Y);
        AG_TEDGE* te = sq->ob->te0;
        AG_TE_CROSSING* first = ring_at({0.2, 0.8});
        int err = 0;
        ag_tex_merge(te, &first, &s.index, &err);  // an empty entry takes the ring as it is
        EXPECT_EQ(first, nullptr);
        AG_TE_CROSSING* more = ring_at(r.add);
        ag_tex_merge(te, &more, &s.index, &err);
        EXPECT_EQ(more, nullptr);
        EXPECT_EQ(err, 0);
        AG_TE_CROSSINGS* e = ag_tex_find(te, s.index);
        ASSERT_NE(e, nullptr);
        std::vector<double> got = ts_of(e);
        ASSERT_EQ(got.size(), r.expect.size());
        const AG_TE_CROSSING* c = e->crossings;
        for (size_t i = 0; i < got.size(); ++i, c = c->next) {
            EXPECT_DOUBLE_EQ(got[i], r.expect[i]);
            EXPECT_EQ(partner_count(c), r.partners[i]);
        }
    }

    // Three at 0.3 and 0.3 + 5e-8 into one at 0.3: one crossing, three partners.
    Squares s;
    AG_TEDGE* te = s.plane(O, X, Y)->ob->te0;
    AG_TE_CROSSING* a = ring_at({0.3});
    AG_TE_CROSSING* b = ring_at({0.3, 0.3 + 5e-8});
    int err = 0;
    ag_tex_merge(te, &a, &s.index, &err);
    ag_tex_merge(te, &b, &s.index, &err);
    AG_TE_CROSSINGS* e = ag_tex_find(te, s.index);
    ASSERT_EQ(ts_of(e).size(), 1u);
    EXPECT_EQ(partner_count(e->crossings), 3);
    EXPECT_EQ(ag_tex_at_param(e, 0.3 + 5e-11), e->crossings);
    EXPECT_EQ(ag_tex_at_param(e, 0.3 + 5e-8), nullptr);
}

TEST_F(TeCrossingIndex, JoinAtAnEdgeEndTakesTheEndAndSnapsPartners)
{
    // The square's lower side crossed at its right end by the right side of
    // a second square: the first report sits 3e-8 inside, the second has
    // its partner exactly at the partner edge's end.
    Squares s;
    AG_FACE* sq = s.plane(O, X, Y);
    const double o2[3] = {1, -1, 0};
    AG_FACE* other = s.plane(o2, X, Y);
    AG_TEDGE* lower = sq->ob->te0;
    const double M[3] = {1, -0.5, 0};
    AG_TEDGE* up = side_through(other, M);  // x = 1, y from -1 to 0
    ASSERT_NE(up, nullptr);
    double dl[2], du[2];
    ag_domain(ag_te_edge(lower), dl);
    ag_domain(ag_te_edge(up), du);
    const double P0[3] = {1 - 3e-8, 0, 0}, P1[3] = {1, 0, 0}, uv[2] = {0, 0};
    AG_TE_CROSSING* near =
        ag_te_crossing_new(nullptr, P0, dl[1] - 3e-8, ag_te_partner_new(nullptr, other, uv, up, du[1] - 3e-8));
    AG_TE_CROSSING* exact = ag_te_crossing_new(nullptr, P1, dl[1], ag_te_partner_new(nullptr, other, uv, up, du[1]));
    int err = 0;
    ag_tex_merge(lower, &near, &s.index, &err);
    ag_tex_merge(lower, &exact, &s.index, &err);
    AG_TE_CROSSING* c = s.index->crossings;
    ASSERT_EQ(c->next, c);
    EXPECT_EQ(c->t, dl[1]);
    EXPECT_EQ(c->pt[0], 1.0);
    EXPECT_EQ(partner_count(c), 2);
    EXPECT_EQ(c->partners->t, du[1]);        // snapped
    EXPECT_EQ(c->partners->next->t, du[1]);  // came exact
}

TEST_F(TeCrossingIndex, SnapEndsMovesCrossingsOfTheOtherIndexOntoEdgeEnds)
{
    // A's lower side ends exactly at (1, 0, 0), where its partner on B sits
    // 5e-7 short of the end of B's side x = 1. B's index holds that side's
    // crossing at the point (also 5e-7 short) with partners on A (snapped)
    // and on a third face (left alone); a crossing elsewhere stays.
    Squares s;
    AG_FACE* A = s.plane(O, X, Y);
    const double oB[3] = {1, -1, 0}, oC[3] = {2, 2, 0};
    AG_FACE* B = s.plane(oB, X, Y);
    AG_FACE* C = s.plane(oC, X, Y);
    AG_TEDGE* lower = A->ob->te0;
    AG_TEDGE* right = lower->next;  // x = 1 on A, starting at (1, 0, 0)
    const double M[3] = {1, -0.5, 0};
    AG_TEDGE* up = side_through(B, M);
    double dl[2], dr[2], du[2];
    ag_domain(ag_te_edge(lower), dl);
    ag_domain(ag_te_edge(right), dr);
    ag_domain(ag_te_edge(up), du);
    const double P[3] = {1, 0, 0}, Q[3] = {1, 5e-7, 0}, far[3] = {1, -0.5, 0}, uv[2] = {0, 0};
    AG_TE_CROSSING* a = ag_te_crossing_new(nullptr, P, dl[1], ag_te_partner_new(nullptr, B, uv, up, du[1] - 5e-7));
    int err = 0;
    ag_tex_merge(lower, &a, &s.other, &err);
    AG_TE_PARTNER* on_A = ag_te_partner_new(nullptr, A, uv, right, dr[0] + 4e-7);
    ag_te_partner_new(on_A, C, uv, C->ob->te0, 0.5);
    AG_TE_CROSSING* b = ag_te_crossing_new(nullptr, Q, du[1] - 5e-7, on_A);
    ag_te_crossing_new(b, far, 0.5 * (du[0] + du[1]), ag_te_partner_new(nullptr, A, uv, right, 0.5));
    b = b->prev;  // the far one has the smaller t
    ag_tex_merge(up, &b, &s.index, &err);
    ASSERT_EQ(err, 0);

    ag_tex_snap_ends(s.other, s.index);
    AG_TE_CROSSINGS* e = ag_tex_find(up, s.index);
    AG_TE_CROSSING* at = e->crossings->next;
    EXPECT_EQ(e->crossings->t, 0.5 * (du[0] + du[1]));
    EXPECT_EQ(e->crossings->partners->t, 0.5);
    EXPECT_EQ(at->t, du[1]);
    EXPECT_EQ(at->partners->t, dr[0]);
    EXPECT_EQ(at->partners->next->t, 0.5);
    // The second pass, from B's now exact crossing, snaps A's partner on B.
    EXPECT_EQ(s.other->crossings->partners->t, du[1]);

    // A partner 2e-6 from its edge's end snaps nothing.
    at->t = du[1] - 1e-9;
    AG_TE_PARTNER far_p = *s.other->crossings->partners;
    far_p.t = du[1] - 2e-6;
    ag_tex_snap_partner(&far_p, P, s.index, A);
    EXPECT_EQ(at->t, du[1] - 1e-9);
}

TEST_F(TeCrossingIndex, VertexIdFoundRoundACubeCorner)
{
    AG_SHELL* cube = topo_test::cube_shell();
    Squares s;
    AG_TEDGE* te1 = cube->face0->ob->te0;
    AG_TEDGE* r = ag_te_next_with_edge(te1->twin);
    AG_TEDGE* te2 = ag_te_next_with_edge(r->twin)->twin;
    ASSERT_NE(r->twin, te2);
    const double P[3] = {0, 0, 0};
    AG_TE_CROSSING* c1 = ag_te_crossing_new(nullptr, P, 0, nullptr);
    AG_TE_CROSSING* c2 = ag_te_crossing_new(nullptr, P, 0, nullptr);
    c1->id = c2->id = 0;
    EXPECT_EQ(ag_tex_vertex_id(te1, c1, te2, c2, s.index), 0);  // no entries at all
    AG_TE_CROSSING* at_r = ring_at({0.1, 0.9});
    at_r->id = 5;
    at_r->next->id = 7;
    int err = 0;
    AG_TEDGE* owner = r->edge ? r : r->twin;
    ag_tex_merge(owner, &at_r, &s.index, &err);
    bool forward = ag_te_face(r)->flipnorm == r->revedge;
    EXPECT_EQ(ag_tex_vertex_id(te1, c1, te2, c2, s.index), forward ? 7 : 5);
    c2->id = 3;
    EXPECT_EQ(ag_tex_vertex_id(te1, c1, te2, c2, s.index), 3);
    c1->id = 2;
    EXPECT_EQ(ag_tex_vertex_id(te1, c1, te2, c2, s.index), 2);
    ag_te_crossing_free(&c1);
    ag_te_crossing_free(&c2);
    ag_free(&cube);
}

TEST_F(TeCrossingIndex, SameEventFromRealCrossingsFeedsTheStartDecision)
{
    // The unit square and the square [0.5, 1.5] x [-0.5, 0.5] in one plane:
    // each side crossing the other's boundary is a crossing of both edges.
    Squares s;
    AG_FACE* A = s.plane(O, X, Y);
    const double oB[3] = {0.5, -0.5, 0};
    AG_FACE* B = s.plane(oB, X, Y);
    AG_FACE* faces[2] = {A, B};
    AG_TE_CROSSINGS** idx[2] = {&s.index, &s.other};
    for (int k = 0; k < 2; ++k) {
        AG_TEDGE* t = faces[k]->ob->te0;
        do {
            AG_TE_CROSSING* ring = nullptr;
            int status = -1, err = 0;
            ag_te_face_crossings(t, faces[1 - k], 1e-6, &ring, &status, &err);
            ag_tex_merge(t, &ring, idx[k], &err);
            EXPECT_EQ(err, 0);
            t = t->next;
        } while (t != faces[k]->ob->te0);
    }
    // A's lower side meets B's left side (x = 0.5) at (0.5, 0, 0).
    AG_TEDGE* lower = A->ob->te0;
    const double M[3] = {0.5, 0, 0};
    AG_TEDGE* left = side_through(B, M);
    ASSERT_NE(left, nullptr);
    AG_TE_CROSSINGS* e = ag_tex_find(lower, s.index);
    ASSERT_NE(e, nullptr);
    AG_TE_CROSSING* c = nullptr;
    for (AG_TE_CROSSING* x = e->crossings;; x = x->next) {
        if (ag_v_dist(x->pt, M, 3) < 1e-9)
            c = x;
        if (x->next == e->crossings)
            break;
    }
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->partners->te, left);
    AG_TE_CROSSING* x = ag_tex_same_event(lower, c, s.other);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->pt[0], 0.5, 1e-12);
    EXPECT_NEAR(x->pt[1], 0.0, 1e-12);
    EXPECT_EQ(x->partners->te, lower);
    EXPECT_EQ(ag_tex_partner_on_face(A, x->partners->uv, x), x->partners);
    EXPECT_EQ(ag_tex_partner_on_face(B, x->partners->uv, x), nullptr);
    EXPECT_EQ(ag_tex_same_event(left, c, s.other), nullptr);  // no partner on that edge

    // The start decision reads the codes the search left on the partner
    // found through the index (no overlap: 100, outside its range).
    const double nA[3] = {0, 0, 1}, nB[3] = {0, 1, 0};
    AG_XFF_START fwd, bwd;
    int err = 0;
    EXPECT_EQ(c->partners->ends[0], AG_TEX_NO_OVERLAP);
    EXPECT_EQ(ag_xff_cross_starts(0, lower, c, lower, c, nA, nB, &fwd, &bwd, &err), 1);
    EXPECT_NE(err, 0);
}

}  // namespace
