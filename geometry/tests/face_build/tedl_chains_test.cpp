// New trimming edges of a face strung into chains and loops at their vertex
// ids, and the pointer rings of the face splitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/tests/face_build/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

using TedlChains = KernelTest;
using PtrRings = KernelTest;

namespace {

struct Edge {
    int from, to;
    bool old_at_start = false;
};

// A ring of AG_TEDL records in the given order, each with a tedge ring of
// one; ote0 points at a stand-in old tedge when asked.
AG_TEDL* tedl_ring(const std::vector<Edge>& edges, AG_TEDGE* old)
{
    AG_TEDL* ring = nullptr;
    for (const Edge& e : edges) {
        AG_TEDGE* te = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0.0, 0, -1, 0, nullptr, 0.0, nullptr);
        AG_TEDL* s = ag_tedl_new(ring, te);
        if (!ring)
            ring = s;
        s->V_id0 = e.from;
        s->V_id1 = e.to;
        s->ote0 = e.old_at_start ? old : nullptr;
    }
    return ring;
}

// Each chain as its vertex ids in order, a closed loop marked by a leading
// -1 and starting from its lowest id; the tedges must be linked as the records.
std::vector<std::vector<int>> chains_of(AG_TEDL_GROUP* g)
{
    std::vector<std::vector<int>> out;
    for (AG_TEDL_CHAIN* c = g->chains; c; c = c->link1) {
        std::vector<int> ids = {c->first->V_id0};
        for (AG_TEDL* s = c->first; s; s = s->next) {
            ids.push_back(s->V_id1);
            EXPECT_EQ(s->te->next, s->next ? s->next->te : nullptr);
            if (s->next) {
                EXPECT_EQ(s->next->te->prev, s->te);
            }
            if (s == c->last)
                break;
        }
        if (c->last->next == c->first) {
            // A loop starts anywhere: from its lowest id here.
            ids.pop_back();
            std::rotate(ids.begin(), std::min_element(ids.begin(), ids.end()), ids.end());
            ids.push_back(ids.front());
            ids.insert(ids.begin(), -1);
        }
        out.push_back(ids);
    }
    return out;
}

}  // namespace

TEST_F(TedlChains, EdgesJoinAtUniqueVerticesOnly)
{
    struct Case {
        const char* name;
        std::vector<Edge> edges;
        std::vector<std::vector<int>> chains;  // in list order
    };
    const std::vector<Case> cases = {
        {"two edges through B", {{1, 2}, {2, 3}}, {{1, 2, 3}}},
        {"given backwards", {{2, 3}, {1, 2}}, {{1, 2, 3}}},
        {"a triangle closes", {{1, 2}, {3, 1}, {2, 3}}, {{-1, 1, 2, 3, 1}}},
        {"a fork at B keeps A->B apart", {{1, 2}, {2, 3}, {2, 4}}, {{1, 2}, {2, 4}, {2, 3}}},
        {"an old edge at the start", {{1, 2}, {2, 3, true}}, {{1, 2}, {2, 3}}},
        {"a one-edge loop", {{5, 5}}, {{-1, 5, 5}}},
    };
    AG_TEDGE old{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_TEDL_GROUP* groups = nullptr;
        AG_FACE* face = reinterpret_cast<AG_FACE*>(&old);  // only its address is used
        ag_tedl_group_collect(tedl_ring(c.edges, &old), ag_tedl_group_find(face, &groups));
        ag_tedl_groups_chain(&groups);
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(ag_tedl_group_find(face, &groups), groups);
        auto got = chains_of(groups);

        // Chains come in the order they are made; compare as sets.
        EXPECT_EQ(got.size(), c.chains.size());
        for (const auto& want : c.chains)
            EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << "missing chain from " << want[0];
        ag_tedl_groups_free(&groups, 1);
        EXPECT_EQ(groups, nullptr);
    }
}

TEST_F(TedlChains, GroupsStayInAddressOrder)
{
    AG_TEDL_GROUP* groups = nullptr;
    char faces[4];
    for (int i : {2, 0, 3, 1})
        ag_tedl_group_find(reinterpret_cast<AG_FACE*>(&faces[i]), &groups);
    int n = 0;
    AG_TEDL_GROUP* g = groups;
    do {
        if (g->link1 != groups) {
            EXPECT_LT(reinterpret_cast<uintptr_t>(g), reinterpret_cast<uintptr_t>(g->link1));
        }
        g = g->link1;
        ++n;
    } while (g != groups);
    EXPECT_EQ(n, 4);
    ag_tedl_groups_free(&groups, 0);
}

TEST_F(PtrRings, RemovalMovesTheHeadAsEachVariantSays)
{
    int items[3];
    AG_PTR_RING* list = nullptr;
    EXPECT_EQ(ag_ptr_ring_absent(&list, &items[0]), 1);
    for (int& i : items)
        ag_ptr_ring_add(&i, &list);
    EXPECT_EQ(ag_ptr_ring_add_unique(&items[1], &list)->item, &items[1]);
    EXPECT_EQ(list->prev->item, &items[2]);
    EXPECT_EQ(ag_ptr_ring_absent(&list, &items[1]), 0);

    // The plain removal leaves the predecessor at the head.
    ASSERT_EQ(ag_ptr_ring_remove(&items[1], &list), 1);
    EXPECT_EQ(list->item, &items[0]);
    ASSERT_EQ(ag_ptr_ring_remove(&items[0], &list), 1);
    EXPECT_EQ(list->item, &items[2]);
    EXPECT_EQ(ag_ptr_ring_remove(&items[0], &list), 0);
    ASSERT_EQ(ag_ptr_ring_remove(&items[2], &list), 1);
    EXPECT_EQ(list, nullptr);

    for (int& i : items)
        ag_ptr_ring_add(&i, &list);
    ASSERT_EQ(ag_ptr_ring_remove_keep_head(&items[1], &list), 1);
    EXPECT_EQ(list->item, &items[0]);
    ASSERT_EQ(ag_ptr_ring_remove_keep_head(&items[0], &list), 1);
    EXPECT_EQ(list->item, &items[2]);
    ag_ptr_ring_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(PtrRings, TedgeRingsDedupCheckAndFree)
{
    AG_BOUNDARY* a = rebuild_test::rect(0, 0, 1, 1, 0);
    AG_BOUNDARY* b = rebuild_test::rect(2, 0, 3, 1, 0);
    AG_TEDGE* ra = a->te0;
    AG_TEDGE* rb = b->te0;
    a->te0 = b->te0 = nullptr;
    ag_free(&a);
    ag_free(&b);
    AG_PTR_RING* rings = nullptr;
    ag_ptr_ring_add(ra, &rings);
    ag_ptr_ring_add(ra->next->next, &rings);  // the same ring again
    ag_ptr_ring_add(rb, &rings);
    ag_te_rings_dedup(&rings);
    int n = 0;
    AG_PTR_RING* p = rings;
    do {
        ++n;
        p = p->next;
    } while (p != rings);
    EXPECT_EQ(n, 2);

    int out = -1;
    AG_PTR_RING* other = nullptr;
    ag_ptr_ring_add(rb->next, &other);
    ag_te_rings_check(&rings, &other, &out);
    EXPECT_EQ(out, 1);
    ag_ptr_ring_free(&other);
    ag_te_rings_check(&rings, &other, &out);
    EXPECT_EQ(out, 0);
    AG_TEDGE* saved = ra->next->prev;
    ra->next->prev = nullptr;
    ag_te_rings_check(&rings, &other, &out);
    EXPECT_EQ(out, 2);
    ra->next->prev = saved;
    ag_te_rings_free(&rings);
    EXPECT_EQ(rings, nullptr);
}

TEST_F(PtrRings, DeletingAFaceTakesEveryFaceJoinedThroughTwins)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_PTR_RING* faces = nullptr;
    ag_ptr_ring_add(cube->face0->next, &faces);
    EXPECT_EQ(ag_faces_delete_connected(&faces), 0);
    EXPECT_EQ(faces, nullptr);
    EXPECT_EQ(cube->face0, nullptr);
    ag_free(&cube);
}

TEST_F(PtrRings, TwinFacesOfCutAwayEdgesAreListedAndUnpaired)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = cube->face0->ob->te0;
    AG_TEDGE* twin = te->twin;
    ASSERT_NE(twin, nullptr);
    AG_PTR_RING* rings = nullptr;
    AG_PTR_RING* faces = nullptr;
    ag_ptr_ring_add(te, &rings);
    EXPECT_EQ(ag_te_rings_twin_faces(&rings, &faces), 0);
    // The four side faces of the bottom, each once, their links to it gone.
    int n = 0;
    AG_PTR_RING* p = faces;
    do {
        EXPECT_NE(p->item, cube->face0);
        ++n;
        p = p->next;
    } while (p != faces);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(twin->twin, nullptr);
    ag_ptr_ring_free(&rings);
    ag_ptr_ring_free(&faces);
    ag_free(&cube);
}
