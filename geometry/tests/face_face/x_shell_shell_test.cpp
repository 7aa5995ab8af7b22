// New trimming edges of two overlapping unit cubes, gathered per face and
// chained.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

using XShellShell = KernelTest;

namespace {

double chord(AG_TEDGE* te)
{
    double a[3], b[3];
    topo_test::point_at(te, false, a);
    topo_test::point_at(te, true, b);
    return ag_v_dist(a, b, 3);
}

}  // namespace

TEST_F(XShellShell, CubesOffsetByHalfGiveOneBentChainOnEachCutFace)
{
    // B is A moved by (0.5, 0.5, 0.5): the section is a closed hexagonal
    // loop of six half-unit segments, two on each of the three faces of
    // either cube that the other crosses, meeting inside the face where an
    // edge of the other cube goes through it.
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = topo_test::cube_shell();
    const double shift[3] = {0.5, 0.5, 0.5};
    ASSERT_EQ(ag_translate(B, shift), 0);
    int count = 0;
    AG_FFX_PAIRS pairs = {nullptr, 0};
    int err = 0;
    ASSERT_EQ(ag_xff_face_pairs(A, B, 1e-9, 1, &count, &pairs, &err), 0);
    AG_TEDL_GROUP *gA = nullptr, *gB = nullptr;
    int made = ag_x_shell_shell_edges(A, B, &pairs, &count, 1e-9, &gA, &gB, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(made, 6);
    for (AG_TEDL_GROUP* groups : {gA, gB}) {
        ASSERT_NE(groups, nullptr);
        int n = 0;
        AG_TEDL_GROUP* g = groups;
        do {
            ++n;
            ASSERT_NE(g->chains, nullptr);
            EXPECT_EQ(g->chains->link1, nullptr) << "one chain per face";
            AG_TEDL_CHAIN* c = g->chains;
            EXPECT_NE(c->first, c->last);
            EXPECT_EQ(c->first->next, c->last);
            EXPECT_EQ(c->first->te->next, c->last->te);
            EXPECT_NE(c->first->ote0, nullptr);
            EXPECT_NE(c->last->ote1, nullptr);
            EXPECT_NEAR(chord(c->first->te) + chord(c->last->te), 1.0, 1e-9);
            g = g->link1;
        } while (g != groups);
        EXPECT_EQ(n, 3);
    }
    ag_tedl_groups_free(&gA, 1);
    ag_tedl_groups_free(&gB, 1);
    ag_ffx_pairs_free(&pairs);
    ag_free(&A);
    ag_free(&B);
}

// One cut per chain is made for every face or none: with the n-th
// allocation of the step refused, it answers its failure, heard by the
// host, with no list and the groups and their new edges freed (the fixture
// counts the blocks); the sweep ends when the step asks for no more blocks
// than it is given, and then every face has its one cut.
TEST_F(XShellShell, CutsOfTheChainsAreMadeWholeOrFailWhenMemoryRunsOut)
{
    const double shift[3] = {0.5, 0.5, 0.5};
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "refusal " << refusal);
        ASSERT_LT(refusal, 100);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        ASSERT_EQ(ag_translate(B, shift), 0);
        int count = 0, err = 0;
        AG_FFX_PAIRS pairs = {nullptr, 0};
        AG_TEDL_GROUP *gA = nullptr, *gB = nullptr;
        ASSERT_EQ(ag_xff_face_pairs(A, B, 1e-9, 1, &count, &pairs, &err), 0);
        ag_x_shell_shell_edges(A, B, &pairs, &count, 1e-9, &gA, &gB, &err);
        ASSERT_EQ(err, 0);
        AG_FACE_CUTS* list = nullptr;
        int failed = 0;
        bool refused = false;
        {
            heard_errors::Recording recording;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            failed = ag_cut_list_from_groups(&gA, &list, &err);
            refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            const auto& heard = heard_errors::list();
            EXPECT_EQ(failed != 0, std::find(heard.begin(), heard.end(), std::make_pair(6128, 1)) != heard.end());
        }
        EXPECT_EQ(gA, nullptr) << "the groups are used up";
        if (failed) {
            EXPECT_TRUE(refused);
            EXPECT_NE(err, 0);
            EXPECT_EQ(list, nullptr);
        } else {
            int faces = 0;
            for (AG_FACE_CUTS* e = list; e; e = e->next, ++faces) {
                ASSERT_NE(e->cuts, nullptr);
                EXPECT_EQ(e->cuts->next, e->cuts) << "one cut per face";
            }
            EXPECT_EQ(faces, 3);
        }
        ag_cut_list_free(&list, 1);
        ag_tedl_groups_free(&gB, 1);
        ag_ffx_pairs_free(&pairs);
        ag_free(&A);
        ag_free(&B);
        if (!refused)
            break;
    }
}

namespace {

int count_vertices(const AG_FFX_PAIRS& pairs)
{
    int n = 0;
    for (AG_FFX_PAIR* p = pairs.first; p; p = p->next == pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* v = p->verts; v; v = v->next == p->verts ? nullptr : v->next)
            ++n;
    return n;
}

}  // namespace

// The face pairs of two shells, or of two faces, come whole or not at
// all: with the n-th allocation refused (a crossing point's (u, v) search,
// a curve/surface point record, a point, contact or vertex record), the
// step answers its failure, heard by the host, or does without the block
// and gives every vertex; it never answers success with vertices missing.
// The sweep ends when the step asks for no more blocks than it is given.
// Beside the cubes: a square across a cylinder (its sides cross the
// cylinder in closed form), and a plane through a cone's apex and axis.
TEST_F(XShellShell, FacePairsAreWholeOrFailWhenMemoryRunsOut)
{
    struct Case {
        const char* name;
        std::function<void*()> a, b;
        int verts;
    };
    const auto offset_cube = [] {
        const double shift[3] = {0.5, 0.5, 0.5};
        AG_SHELL* B = topo_test::cube_shell();
        return ag_translate(B, shift) == 0 ? B : nullptr;
    };
    const auto wall = [] {
        const double o[3] = {0, 0, 0}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {-2, -2, 2, 2};
        return static_cast<void*>(xff_faces::face_on(ag_srf_plane_rect(o, a, b, rect)));
    };
    const Case cases[] = {
        {"cubes offset by half", [] { return static_cast<void*>(topo_test::cube_shell()); }, offset_cube, 12},
        {"square across a cylinder", [] { return static_cast<void*>(xff_faces::square_face(0.8)); },
         [] { return static_cast<void*>(xff_faces::cylinder_face()); }, 8},
        {"plane through a cone's apex", [] { return static_cast<void*>(xff_faces::cone_face(0.5)); }, wall, 2},
    };
    const auto release = [](void* ob) {
        if (ob && *static_cast<int*>(ob) == AG_FACE_ID) {
            AG_FACE* f = static_cast<AG_FACE*>(ob);
            ag_face_release(&f);
        } else {
            ag_free(&ob);
        }
    };
    for (const Case& c : cases) {
        int whole = -1;
        std::vector<std::pair<int, int>> whole_heard;
        for (long refusal = -1;; ++refusal) {
            SCOPED_TRACE(testing::Message() << c.name << ", refusal " << refusal);
            ASSERT_LT(refusal, 5000);
            void* A = c.a();
            void* B = c.b();
            ASSERT_NE(A, nullptr);
            ASSERT_NE(B, nullptr);
            int count = 0, err = 0, failed = 0;
            bool refused = false;
            AG_FFX_PAIRS pairs = {nullptr, 0};
            std::vector<std::pair<int, int>> heard;
            {
                heard_errors::Recording recording;
                ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
                kernel_test::refuse_at() = refusal;
                failed = ag_xff_face_pairs(A, B, 1e-9, 1, &count, &pairs, &err);
                refused = refusal >= 0 && kernel_test::refuse_at() < 0;
                kernel_test::refuse_at() = -1;
                ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
                heard = heard_errors::list();
            }
            if (refusal < 0) {
                ASSERT_EQ(failed, 0);
                whole = count_vertices(pairs);
                EXPECT_EQ(whole, c.verts);
                // Where the builder passes a point over by design (the
                // cone's apex in the plane: no direction leaves a pole), it
                // reports nothing.
                EXPECT_TRUE(heard.empty()) << heard[0].first << "/" << heard[0].second;
                whole_heard = heard;
            } else if (failed) {
                EXPECT_TRUE(refused);
                EXPECT_NE(err, 0);
                EXPECT_FALSE(heard.empty());
            } else {
                EXPECT_EQ(count_vertices(pairs), whole);
                EXPECT_EQ(heard, whole_heard);
            }
            ag_ffx_pairs_free(&pairs);
            release(A);
            release(B);
            if (refusal >= 0 && !refused)
                break;
        }
    }
}

// The new edges of every face pair are gathered whole or the step fails:
// with the n-th allocation of the step refused, it reports the failure
// through the error hook and the groups made so far free with their edges
// (the fixture counts the blocks), or it does without the block (or takes
// the general route where a special pair's constructor gives up) and every
// cut face of either cube has its one chain of two edges.
TEST_F(XShellShell, NewEdgesAreGatheredWholeOrFailWhenMemoryRunsOut)
{
    const double shift[3] = {0.5, 0.5, 0.5};
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "refusal " << refusal);
        ASSERT_LT(refusal, 20000);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        ASSERT_EQ(ag_translate(B, shift), 0);
        int count = 0, err = 0;
        AG_FFX_PAIRS pairs = {nullptr, 0};
        ASSERT_EQ(ag_xff_face_pairs(A, B, 1e-9, 1, &count, &pairs, &err), 0);
        AG_TEDL_GROUP *gA = nullptr, *gB = nullptr;
        bool refused = false;
        {
            heard_errors::Recording recording;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            ag_x_shell_shell_edges(A, B, &pairs, &count, 1e-9, &gA, &gB, &err);
            refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            // A special pair's constructor that gives up is heard, and the
            // general route may still answer the pair.
            if (err) {
                EXPECT_FALSE(heard_errors::list().empty());
            }
        }
        if (!err) {
            for (AG_TEDL_GROUP* groups : {gA, gB}) {
                ASSERT_NE(groups, nullptr);
                int n = 0;
                AG_TEDL_GROUP* g = groups;
                do {
                    ++n;
                    ASSERT_NE(g->chains, nullptr);
                    EXPECT_EQ(g->chains->link1, nullptr) << "one chain per face";
                    EXPECT_EQ(g->chains->first->next, g->chains->last) << "of two edges";
                    g = g->link1;
                } while (g != groups);
                EXPECT_EQ(n, 3);
            }
        }
        ag_tedl_groups_free(&gA, 1);
        ag_tedl_groups_free(&gB, 1);
        ag_ffx_pairs_free(&pairs);
        ag_free(&A);
        ag_free(&B);
        if (!refused)
            break;
    }
}
