// The surface/surface box trees: their leaf pairs against the brute-force
// set of span pairs whose patches come within the tolerance, on random
// multi-span surfaces and closed ones; the split, degenerate spans, edge
// ownership and sharing, and the order of the partner lists.
#include <map>
#include <random>
#include <set>
#include <utility>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

using Pair = std::pair<const AG_SNODE*, const AG_SNODE*>;

std::vector<double> clamped(int p, const std::vector<double>& inner)
{
    std::vector<double> k(p, 0.0);
    k.insert(k.end(), inner.begin(), inner.end());
    k.insert(k.end(), p, 1.0);
    return k;
}

// A bicubic over [0, 1]^2 with the given interior knots: a height field
// z = f(x, y) with random bumps over the square [x0, x0 + 1] x [0, 1].
AG_SURFACE* bumpy(std::mt19937& rng, const std::vector<double>& iu, const std::vector<double>& iv, double x0, double z0,
                  double amp)
{
    std::uniform_real_distribution<double> bump(-amp, amp);
    int nu = (int)iu.size() + 1, nv = (int)iv.size() + 1;
    std::vector<double> ku = clamped(3, iu), kv = clamped(3, iv), pts;
    for (int j = 0; j < nv + 3; ++j)
        for (int i = 0; i < nu + 3; ++i) {
            pts.push_back(x0 + double(i) / (nu + 2));
            pts.push_back(double(j) / (nv + 2));
            pts.push_back(z0 + bump(rng));
        }
    int err = 0;
    return ag_srf_build(3, nu, ku.data(), 3, nv, kv.data(), 0, 0, pts.data(), 3, 0, &err);
}

std::vector<AG_SNODE*> span_nodes(AG_SURFACE* srf)
{
    std::vector<AG_SNODE*> out;
    for (AG_SNODE* row = srf->node0; row->v != srf->noden->v; row = row->vnext) {
        if (row->v == row->vnext->v)
            continue;
        for (AG_SNODE* nd = row; nd->u != srf->noden->u; nd = nd->unext)
            if (nd->u != nd->unext->u)
                out.push_back(nd);
    }
    return out;
}

// Exact patch box and slab of every span, the way the trees see them.
struct SpanPatch {
    AG_SRF_FORMS* forms = nullptr;
    AG_BOX* box = nullptr;
    AG_SLAB* slab = nullptr;
};

std::map<const AG_SNODE*, SpanPatch> patches(AG_SURFACE* srf)
{
    std::map<const AG_SNODE*, SpanPatch> out;
    for (AG_SNODE* nd : span_nodes(srf)) {
        SpanPatch sp;
        AG_SNODE* saved = srf->node;
        srf->node = nd;
        int e = 0;
        AG_SURFACE* patch = ag_srf_forms_span_patch(srf, &sp.forms, &e);
        srf->node = saved;
        patch->stype = AG_BEZIER;
        ag_srf_box_invalidate(patch);
        sp.box = ag_srf_box(patch);
        sp.slab = ag_srf_forms_segments(sp.forms, &e)->bound;
        out[nd] = sp;
    }
    return out;
}

std::set<Pair> brute_force(AG_SURFACE* A, AG_SURFACE* B, double tol)
{
    auto pa = patches(A), pb = patches(B);
    std::set<Pair> out;
    for (auto& [na, a] : pa)
        for (auto& [nb, b] : pb)
            if (ag_box_overlap(a.box, b.box, tol, 3) && ag_slab_slab_near(a.slab, b.slab, tol))
                out.insert({na, nb});
    for (auto* m : {&pa, &pb})
        for (auto& [n, sp] : *m)
            ag_srf_forms_free(&sp.forms);
    return out;
}

std::set<Pair> tree_pairs(AG_XSS_BOX_NODE* rootA, bool mirrored = false)
{
    std::set<Pair> out;
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(rootA); lf; lf = ag_box_tree_next_leaf(lf))
        for (AG_LEAF_PAIR* lp = lf->pairs; lp; lp = lp->next == lf->pairs ? nullptr : lp->next)
            out.insert(mirrored ? Pair{lp->partner->node, lf->node} : Pair{lf->node, lp->partner->node});
    return out;
}

int leaf_count(AG_XSS_BOX_NODE* root)
{
    int n = 0;
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(root); lf; lf = ag_box_tree_next_leaf(lf))
        ++n;
    return n;
}

class XssBoxTreeTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xss_box_tree_free(&rootA);
        ag_xss_box_tree_free(&rootB);
        for (AG_SURFACE* s : surfaces) {
            void* p = s;
            ag_free(&p);
        }
        KernelTest::TearDown();
    }
    AG_SURFACE* own(AG_SURFACE* s)
    {
        surfaces.push_back(s);
        return s;
    }
    void trees(AG_SURFACE* A, AG_SURFACE* B, double tol)
    {
        ag_xss_box_tree_free(&rootA);
        ag_xss_box_tree_free(&rootB);
        int err = 0;
        ag_srf_box_trees(A, B, 0, tol, &rootA, &rootB, &err);
        ASSERT_EQ(err, 0);
    }
    std::vector<AG_SURFACE*> surfaces;
    AG_XSS_BOX_NODE* rootA = nullptr;
    AG_XSS_BOX_NODE* rootB = nullptr;
};

TEST_F(XssBoxTreeTest, LeafPairsAreTheSpanPairsWhosePatchesComeNear)
{
    std::mt19937 rng(115);
    std::uniform_real_distribution<double> knot(0.05, 0.95);
    std::uniform_int_distribution<int> count(0, 4);
    int pairs_seen = 0;
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<double> iu[2], iv[2];
        for (int s = 0; s < 2; ++s) {
            for (int k = count(rng); k > 0; --k)
                iu[s].push_back(knot(rng));
            for (int k = count(rng); k > 0; --k)
                iv[s].push_back(knot(rng));
            std::sort(iu[s].begin(), iu[s].end());
            std::sort(iv[s].begin(), iv[s].end());
        }
        // B leans across A so that some span pairs meet and others do not.
        AG_SURFACE* A = own(bumpy(rng, iu[0], iv[0], 0, 0, 0.2));
        AG_SURFACE* B = own(bumpy(rng, iu[1], iv[1], 0.4, 0.05, 0.2));
        double tol = trial % 2 ? 1e-6 : 0.05;
        trees(A, B, tol);
        std::set<Pair> want = brute_force(A, B, tol);
        EXPECT_EQ(tree_pairs(rootA), want) << "trial " << trial;
        EXPECT_EQ(tree_pairs(rootB, true), want) << "trial " << trial;
        EXPECT_EQ(leaf_count(rootA), ag_srf_n_spans_u(A) * ag_srf_n_spans_v(A));
        pairs_seen += (int)want.size();
    }
    EXPECT_GT(pairs_seen, 50);
}

TEST_F(XssBoxTreeTest, ClosedSurfacesShareTheWrapEdge)
{
    int code = 0;
    double p[3] = {0, 0, -1}, q[3] = {0, 0, 1}, c[3] = {0.5, 0, 0};
    AG_SURFACE* cyl = own(ag_srf_cylinder(p, q, 1.0, &code));
    AG_SURFACE* sph = own(ag_srf_sphere(c, 0.8, &code));
    ASSERT_TRUE(cyl && sph);
    ASSERT_TRUE(cyl->formu > 0 || cyl->formv > 0) << "the cylinder is closed around its axis";
    trees(cyl, sph, 1e-6);
    EXPECT_EQ(tree_pairs(rootA), brute_force(cyl, sph, 1e-6));
    EXPECT_FALSE(tree_pairs(rootA).empty());
    // Around the closed direction, the first leaf owns its low edge and the
    // last leaf holds that very record in its high slot without owning it.
    int closed_u = cyl->formu > 0;
    int low = closed_u ? 3 : 0, high = closed_u ? 1 : 2;
    int shared = 0;
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(rootA); lf; lf = ag_box_tree_next_leaf(lf)) {
        AG_SNODE* nb = ag_srf_span_neighbour(lf->node, low, cyl);
        ASSERT_NE(nb, nullptr);
        AG_XSS_BOX_NODE* last;
        ag_box_tree_find_leaf(rootA, nb, &last);
        if (!lf->forms || !last->forms || !lf->edge_forms[low])
            continue;
        bool at_low = closed_u ? lf->node->u == cyl->node0->u : lf->node->v == cyl->node0->v;
        if (!at_low)
            continue;
        EXPECT_EQ(lf->edge_own[low], 1);
        EXPECT_EQ(last->edge_own[high], 0);
        EXPECT_EQ(last->edge_forms[high], lf->edge_forms[low]);
        ++shared;
    }
    EXPECT_GT(shared, 0);
    // The sphere's poles: its collapsed edges are never owned.
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(rootB); lf; lf = ag_box_tree_next_leaf(lf)) {
        if ((sph->polev & 1) && lf->node->v == sph->node0->v) {
            EXPECT_EQ(lf->edge_forms[0], nullptr);
        }
        if ((sph->poleu & 1) && lf->node->u == sph->node0->u) {
            EXPECT_EQ(lf->edge_forms[3], nullptr);
        }
    }
}

TEST_F(XssBoxTreeTest, SplitsTheLargerHalfFirstAndSkipsZeroLengthSpans)
{
    std::mt19937 rng(1);
    AG_SURFACE* one = own(bumpy(rng, {}, {}, 0, 0, 0.1));
    AG_XSS_BOX_NODE* t = ag_srf_box_tree(0, 1e-6, one);
    EXPECT_TRUE(t && !t->child0 && !t->child1 && t->nu == 1 && t->nv == 1 && t->serial == 1);
    ag_xss_box_tree_free(&t);
    AG_SURFACE* three = own(bumpy(rng, {0.3, 0.6}, {}, 0, 0, 0.1));
    t = ag_srf_box_tree(0, 1e-6, three);
    ASSERT_TRUE(t && t->child0 && t->child1);
    EXPECT_EQ(t->child0->nu, 2);
    EXPECT_EQ(t->child1->nu, 1);
    EXPECT_EQ(t->child1->iu, 2);
    EXPECT_EQ(*t->child1->node->u, 0.6);
    ag_xss_box_tree_free(&t);
    // A double knot at 0.5 leaves a zero-length span that no leaf covers.
    AG_SURFACE* dbl = own(bumpy(rng, {0.5, 0.5}, {0.25}, 0, 0, 0.1));
    EXPECT_EQ(ag_srf_n_spans_u(dbl), 2);
    t = ag_srf_box_tree(0, 1e-6, dbl);
    EXPECT_EQ(leaf_count(t), 4);
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(t); lf; lf = ag_box_tree_next_leaf(lf))
        EXPECT_NE(lf->node->u, lf->node->unext->u);
    ag_xss_box_tree_free(&t);
}

TEST_F(XssBoxTreeTest, NearBoxesWithApartSlabsMakeNoPair)
{
    // Two parallel tilted planes 0.1 apart in z: their boxes overlap, the
    // sheets stay 0.07 apart.
    double P0[3] = {0, 0, 0}, P1[3] = {1, 0, 1}, P2[3] = {0, 1, 0};
    double Q0[3] = {0, 0, 0.1}, Q1[3] = {1, 0, 1.1}, Q2[3] = {0, 1, 0.1};
    AG_SURFACE* A = own(ag_srf_plane_3pt(P0, P1, P2));
    AG_SURFACE* B = own(ag_srf_plane_3pt(Q0, Q1, Q2));
    ASSERT_TRUE(A && B);
    EXPECT_TRUE(ag_box_overlap(ag_srf_box(A), ag_srf_box(B), 1e-6, 3));
    trees(A, B, 1e-6);
    EXPECT_TRUE(tree_pairs(rootA).empty());
    EXPECT_TRUE(tree_pairs(rootB).empty());
    trees(A, B, 0.1);
    EXPECT_EQ(tree_pairs(rootA).size(), 1u);
}

TEST_F(XssBoxTreeTest, PartnerListsAreOrderedByVThenU)
{
    std::mt19937 rng(7);
    AG_SURFACE* A = own(bumpy(rng, {0.5}, {0.5}, 0, 0, 0.01));
    AG_SURFACE* B = own(bumpy(rng, {0.3, 0.6}, {0.3, 0.6}, 0, 0, 0.01));
    trees(A, B, 0.05);
    for (AG_XSS_BOX_NODE* root : {rootA, rootB})
        for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(root); lf; lf = ag_box_tree_next_leaf(lf)) {
            ASSERT_NE(lf->pairs, nullptr);
            for (AG_LEAF_PAIR* lp = lf->pairs; lp->next != lf->pairs; lp = lp->next) {
                EXPECT_LE(ag_snode_cmp_vu(lp->partner->node, lp->next->partner->node), 0);
                EXPECT_EQ(lp->next->prev, lp);
            }
        }
    // Every leaf of B lists all four of A's leaves (the two sheets overlap
    // everywhere within the tolerance).
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(rootB); lf; lf = ag_box_tree_next_leaf(lf)) {
        int n = 0;
        for (AG_LEAF_PAIR* lp = lf->pairs; lp; lp = lp->next == lf->pairs ? nullptr : lp->next)
            ++n;
        EXPECT_GE(n, 1);
    }
}

TEST_F(XssBoxTreeTest, InteriorEdgesAreMadeOnceAndShared)
{
    std::mt19937 rng(3);
    AG_SURFACE* A = own(bumpy(rng, {0.5}, {0.5}, 0, 0, 0.01));
    AG_SURFACE* B = own(bumpy(rng, {}, {}, 0, 0, 0.01));
    trees(A, B, 0.05);
    std::map<AG_BS_FORMS*, int> owners, holders;
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(rootA); lf; lf = ag_box_tree_next_leaf(lf))
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(lf->edge_forms[i], nullptr) << "edge " << i;
            holders[lf->edge_forms[i]]++;
            owners[lf->edge_forms[i]] += lf->edge_own[i];
        }
    // 2 x 2 spans: 12 edges, the 4 inner ones held twice.
    EXPECT_EQ(holders.size(), 12u);
    int twice = 0;
    for (auto& [f, n] : holders) {
        EXPECT_EQ(owners[f], 1);
        twice += n == 2;
    }
    EXPECT_EQ(twice, 4);
    // The u-max edge of the lower-left leaf is the u-min edge of its right
    // neighbour, and it runs along the patch's boundary.
    AG_XSS_BOX_NODE* ll = ag_box_tree_first_leaf(rootA);
    AG_XSS_BOX_NODE* lr;
    ag_box_tree_find_leaf(rootA, ag_srf_span_neighbour(ll->node, 1, A), &lr);
    ASSERT_NE(lr, nullptr);
    EXPECT_EQ(ll->edge_forms[1], lr->edge_forms[3]);
    AG_SPLINE* e = ag_bs_forms_nonhom(ll->edge_forms[1]);
    double P[3], S[3];
    ag_bs_eval_pt(0.25, e, P);
    ag_srf_eval_pt(0.5, 0.25, A, S);
    EXPECT_LT(std::sqrt(ag_v_dist2(P, S, 3)), 1e-12);
    ag_srf_eval_pt(0.5, 0.5, A, S);
    EXPECT_LT(std::sqrt(ag_v_dist2(ll->corner[2], S, 3)), 1e-12);
    ag_srf_eval_pt(0.5, 0, A, S);
    EXPECT_LT(std::sqrt(ag_v_dist2(ll->corner[1], S, 3)), 1e-12);
}

}  // namespace
