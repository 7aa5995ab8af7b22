// The boundary vertex pass on two solids: the edge lists come from the
// edge/face intersection of every boundary edge of one shell with every
// face of the other, and the records are checked against the shapes'
// closed forms.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/ag_ffx_verts.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using FfxBoxes = KernelTest;

std::vector<AG_FACE*> faces_of(AG_SHELL* s)
{
    std::vector<AG_FACE*> out;
    AG_FACE* f = s->face0;
    do {
        out.push_back(f);
        f = f->next;
    } while (f != s->face0);
    return out;
}

// The points of every edge of `side` (the tedge owning its curve) on the
// faces of `other`, one node per edge met, nodes in key address order,
// points in t order with the contacts of one point gathered.
AG_XEF_SET* edge_list(AG_SHELL* side, AG_SHELL* other)
{
    std::vector<AG_TEDGE*> keys;
    for (AG_TEDGE* te : topo_test::shell_tedges(side))
        if (te->edge)
            keys.push_back(te);
    std::sort(keys.begin(), keys.end());
    AG_XEF_SET* set = ag_xef_set_new(nullptr);
    for (AG_TEDGE* key : keys) {
        std::vector<AG_XEF_PT*> pts;
        for (AG_FACE* f : faces_of(other)) {
            AG_XEF_PT* ring = nullptr;
            int where = 0, err = 0;
            ag_x_te_face(key, f, 1e-6, &ring, &where, &err);
            EXPECT_EQ(err, 0);
            if (AG_XEF_PT* p = ring)
                do {
                    pts.push_back(p);
                    p = p->next;
                } while (p != ring);
        }
        if (pts.empty())
            continue;
        std::stable_sort(pts.begin(), pts.end(), [](AG_XEF_PT* a, AG_XEF_PT* b) { return a->t < b->t; });
        for (size_t i = 0; i < pts.size(); ++i) {
            pts[i]->next = pts[(i + 1) % pts.size()];
            pts[(i + 1) % pts.size()]->prev = pts[i];
        }
        AG_XEF_TENODE* n = ag_xef_tenode_new(set->first, key, pts[0]);
        if (!set->first)
            set->first = n;
        int err = 0;
        ag_xef_merge_equal(n, &err);
        EXPECT_EQ(err, 0);
    }
    return set;
}

struct Boxes {
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = topo_test::cube_shell();
    AG_XEF_SET* listA = nullptr;
    AG_XEF_SET* listB = nullptr;
    AG_FFX_PAIRS pairs = {nullptr, 0};
    int vids = 0;
    explicit Boxes(const double* offset)
    {
        ag_translate(B, offset);
        listA = edge_list(A, B);
        listB = edge_list(B, A);
    }
    // Two given shells.
    Boxes(AG_SHELL* a, AG_SHELL* b)
    {
        ag_free(&A);
        ag_free(&B);
        A = a;
        B = b;
        listA = edge_list(A, B);
        listB = edge_list(B, A);
    }
    // B a single face on the plane through O spanned by a and b.
    Boxes(const double* O, const double* a, const double* b)
    {
        ag_free(&B);
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        AG_FACE* f = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        B = ag_shell_new(nullptr, nullptr, nullptr, 0, f);
        listA = edge_list(A, B);
        listB = edge_list(B, A);
    }
    ~Boxes()
    {
        ag_ffx_pairs_free(&pairs);
        ag_xef_set_free(&listA);
        ag_xef_set_free(&listB);
        ag_free(&A);
        ag_free(&B);
    }
};

bool in_box(const double* P, double lo, double hi)
{
    for (int k = 0; k < 3; ++k)
        if (P[k] < lo - 1e-9 || P[k] > hi + 1e-9)
            return false;
    return true;
}

int points(const AG_XEF_SET* set)
{
    int n = 0;
    for (AG_XEF_TENODE* t = set->first; t; t = t->next == set->first ? nullptr : t->next)
        for (AG_XEF_PT* p = t->pts; p; p = p->next == t->pts ? nullptr : p->next)
            ++n;
    return n;
}

// The cube [0.5, 1.5]^2 x [-0.5, 0.5].
AG_SHELL* corner_cube()
{
    AG_SHELL* cube = topo_test::cube_shell();
    const double off[3] = {0.5, 0.5, -0.5};
    ag_translate(cube, off);
    return cube;
}

std::vector<AG_FFX_VERT*> verts_of(const AG_FFX_PAIR* p)
{
    std::vector<AG_FFX_VERT*> out;
    for (AG_FFX_VERT* v = p->verts; v; v = v->next == p->verts ? nullptr : v->next)
        out.push_back(v);
    return out;
}

// The records of a pass checked against the cube [0, 1]^3: each pair of
// faces holds the two ends of one segment (T the curve's sense: tanflag
// -2 where it starts, leaving along T, +2 where it ends), the curve lying
// in the cube's face on that side, naming the cube's tedge; records at `corner` (if
// given) name the other boundary too.
void check_segments(const AG_FFX_PAIRS& pairs, const double* corner, int expect_pairs, int expect_corner,
                    bool cube_is_b = false)
{
    int n = 0, at_corner = 0;
    for (AG_FFX_PAIR* p = pairs.first; p; p = p->next == pairs.first ? nullptr : p->next) {
        ++n;
        std::vector<AG_FFX_VERT*> v = verts_of(p);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0]->tanflag, -v[1]->tanflag);
        for (AG_FFX_VERT* r : v) {
            double s = r->tanflag > 0 ? -0.01 : 0.01, in[3], out[3];
            ag_v_add_scaled(r->P, s, r->T, in, 3);
            ag_v_add_scaled(r->P, -s, r->T, out, 3);
            EXPECT_TRUE(in_box(in, 0, 1));
            EXPECT_FALSE(in_box(out, 0, 1));
            EXPECT_NE(cube_is_b ? r->teB : r->teA, nullptr);  // the cube's vertex or edge: named
            if (corner && ag_v_dist(r->P, corner, 3) < 1e-9) {
                ++at_corner;
                EXPECT_NE(r->teA, nullptr);
                EXPECT_NE(r->teB, nullptr);
            }
        }
    }
    EXPECT_EQ(n, expect_pairs);
    EXPECT_EQ(at_corner, expect_corner);
}

TEST_F(FfxBoxes, OffsetBoxesCrossAtSixEdgePoints)
{
    // The unit cube against the cube moved by (0.5, 0.5, 0.5): their
    // surfaces meet in a hexagon of six segments, each on one face of each
    // cube, each from a point where an edge of A pierces a face of B to one
    // where an edge of B pierces a face of A.
    const double off[3] = {0.5, 0.5, 0.5};
    Boxes b(off);
    ASSERT_EQ(points(b.listA), 3);
    ASSERT_EQ(points(b.listB), 3);
    EXPECT_EQ(ag_ffx_bnd_verts(b.listA, b.listB, &b.vids, &b.pairs, 0), 0);
    EXPECT_EQ(b.vids, 6);
    std::map<int, int> per_id;
    std::map<int, const double*> at;
    int pairs = 0;
    for (AG_FFX_PAIR* p = b.pairs.first; p; p = p->next == b.pairs.first ? nullptr : p->next) {
        ++pairs;
        EXPECT_EQ(p->faceA->owner, b.A);
        EXPECT_EQ(p->faceB->owner, b.B);
        std::vector<AG_FFX_VERT*> v = verts_of(p);
        ASSERT_EQ(v.size(), 2u);  // the segment's two ends
        EXPECT_EQ(v[0]->tanflag, -v[1]->tanflag);
        EXPECT_NE(v[0]->vidA, v[1]->vidA);
        for (AG_FFX_VERT* r : v) {
            ++per_id[r->vidA];
            if (at.count(r->vidA)) {  // averaged by id: the very same point
                EXPECT_TRUE(ag_v_identical(at[r->vidA], r->P, 3));
            }
            at[r->vidA] = r->P;
            EXPECT_EQ(r->vidA, r->vidB);
            EXPECT_EQ(r->tan, 0);
            EXPECT_NEAR(ag_v_len(r->T, 3), 1.0, 1e-12);
            // T is the curve's sense: it starts here (-2) and runs along T,
            // or ends here (+2) coming along T; so it lies on the side of
            // -sign(tanflag) T in both faces (both cubes' boundaries).
            double s = r->tanflag > 0 ? -0.01 : 0.01, in[3], out[3];
            ag_v_add_scaled(r->P, s, r->T, in, 3);
            ag_v_add_scaled(r->P, -s, r->T, out, 3);
            EXPECT_TRUE(in_box(in, 0, 1) && in_box(in, 0.5, 1.5));
            EXPECT_FALSE(in_box(out, 0, 1) && in_box(out, 0.5, 1.5));
            // One of the two names its boundary tedge.
            EXPECT_NE((r->teA != nullptr) + (r->teB != nullptr), 0);
        }
    }
    EXPECT_EQ(pairs, 6);
    EXPECT_EQ(per_id.size(), 6u);
    for (auto& [id, n] : per_id)
        EXPECT_EQ(n, 2) << id;  // one point, a segment on each face of its edge
}

TEST_F(FfxBoxes, ABadPointCostsOnlyItsOwnRecords)
{
    // One of A's three points carries a side mark out of range: its
    // classifier fails, the pass reports the kind of contact (edge on face)
    // and goes on with the others.
    const double off[3] = {0.5, 0.5, 0.5};
    Boxes b(off);
    AG_XEF_TENODE* n = b.listA->first;
    while (!n->pts)
        n = n->next;
    n->pts->contacts->side0 = n->pts->contacts->side1 = 7;
    EXPECT_EQ(ag_ffx_bnd_verts(b.listA, b.listB, &b.vids, &b.pairs, 0), 1);
    int records = 0;
    for (AG_FFX_PAIR* p = b.pairs.first; p; p = p->next == b.pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* r = p->verts; r; r = r->next == p->verts ? nullptr : r->next)
            ++records;
    EXPECT_EQ(records, 10);
    EXPECT_EQ(b.vids, 5);
}

TEST_F(FfxBoxes, PlaneThroughThreeCornersGivesVertexRecords)
{
    // The plane x + y - z = 1 passes through the cube's corners (1, 0, 0),
    // (0, 1, 0) and (1, 1, 1) and cuts it along a triangle with one side
    // on each of the faces z = 0, x = 1 and y = 1: every point is a vertex
    // of the cube inside the plane's (large) square. At (1, 1, 1) the face
    // z = 1 meets the plane only in the corner and gets no record.
    const double d1[3] = {4, -4, 0}, d2[3] = {4, 4, 8};
    const double O[3] = {0.5 - 2 - 2, 0.5 + 2 - 2, -4};
    Boxes b(O, d1, d2);
    EXPECT_EQ(ag_ffx_bnd_verts(b.listA, b.listB, &b.vids, &b.pairs, 0), 0);
    EXPECT_EQ(b.vids, 3);
    check_segments(b.pairs, nullptr, 3, 0);
}

TEST_F(FfxBoxes, EdgeOfAPlaneFaceAcrossAnEdgeOfTheCube)
{
    // A square on the plane x + y + z = 2.5 whose lower side passes
    // through (1, 1, 0.5), a point inside the cube's edge x = y = 1: the
    // plane cuts the cube in the triangle (0.5, 1, 1), (1, 0.5, 1),
    // (1, 1, 0.5), all on the square. The corner at (1, 1, 0.5) is an
    // edge/edge crossing that ends the triangle's sides on both faces of
    // the cube's edge; the other two corners are edges of the cube
    // crossing the square's interior.
    const double O[3] = {0, 2, 0.5}, a[3] = {2, -2, 0}, b[3] = {-1, -1, 2};
    Boxes bx(O, a, b);
    ASSERT_EQ(points(bx.listA), 3);
    ASSERT_EQ(points(bx.listB), 1);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 1), 0);
    EXPECT_EQ(bx.vids, 3);
    const double C[3] = {1, 1, 0.5};
    check_segments(bx.pairs, C, 3, 2);
}

TEST_F(FfxBoxes, CornerOfAPlaneFaceOnAnEdgeOfTheCube)
{
    // The same plane, now a parallelogram with its corner at (1, 1, 0.5)
    // and its sides leaving the cube at once: the triangle's corner there
    // lies inside the cube's edge and at the plane face's vertex. Made
    // with the cube as side A, then as side B.
    const double O[3] = {1, 1, 0.5}, a[3] = {-2, 1, 1}, b[3] = {1, -2, 1};
    for (int cube_is_b = 0; cube_is_b < 2; ++cube_is_b) {
        Boxes bx(O, a, b);
        ASSERT_EQ(points(bx.listA), 3);
        AG_XEF_SET* A = cube_is_b ? bx.listB : bx.listA;
        AG_XEF_SET* B = cube_is_b ? bx.listA : bx.listB;
        EXPECT_EQ(ag_ffx_bnd_verts(A, B, &bx.vids, &bx.pairs, 1), 0);
        EXPECT_EQ(bx.vids, 3);
        check_segments(bx.pairs, O, 3, 2, cube_is_b);
        if (cube_is_b) {
            EXPECT_EQ(bx.pairs.first->faceB->owner, bx.A);  // the cube's faces in the B fields
        }
    }
}

TEST_F(FfxBoxes, CornerOfAPlaneFaceOnACornerOfTheCube)
{
    // The plane x + y - z = 1 as a parallelogram cornered at the cube's
    // corner (1, 1, 1), its sides leaving the cube at once: the triangle
    // (1, 1, 1), (1, 0, 0), (0, 1, 0) with a vertex/vertex contact at the
    // first corner and the cube's vertices inside the face at the others.
    const double O[3] = {1, 1, 1}, a[3] = {-4, 2, -2}, b[3] = {2, -4, -2};
    Boxes bx(O, a, b);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    EXPECT_EQ(bx.vids, 3);
    check_segments(bx.pairs, O, 3, 2);
}

TEST_F(FfxBoxes, BoxAgainstCylinderFace)
{
    // The cube [0.5, 1.5]^2 x [-0.5, 0.5] against the unit cylinder face
    // (height 0 to 1): the cylinder runs through the cube between
    // (0.5, r, z) and (r, 0.5, z), r = sqrt(3)/2, z from 0 (its bottom
    // circle, inside the cube) to 0.5 (the cube's top). The cube's top
    // edges x = 0.5 and y = 0.5 pierce the cylinder, its bottom circle
    // pierces the cube's faces x = 0.5 and y = 0.5: three face pairs (x =
    // 0.5, y = 0.5, z = 0.5 with the cylinder), two records each.
    AG_SHELL* cube = corner_cube();
    AG_SURFACE* srf = topo_test::cylinder();
    Boxes bx(cube, ag_shell_new(nullptr, nullptr, nullptr, 0,
                                ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1))));
    ASSERT_EQ(points(bx.listA), 2);
    ASSERT_EQ(points(bx.listB), 2);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    EXPECT_EQ(bx.vids, 4);
    const double r = std::sqrt(0.75);
    int pairs = 0;
    for (AG_FFX_PAIR* p = bx.pairs.first; p; p = p->next == bx.pairs.first ? nullptr : p->next) {
        ++pairs;
        std::vector<AG_FFX_VERT*> v = verts_of(p);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0]->tanflag, -v[1]->tanflag);
        for (AG_FFX_VERT* q : v) {
            // On the cylinder and the cube, at one of the four corners of
            // the curves.
            EXPECT_NEAR(std::hypot(q->P[0], q->P[1]), 1.0, 1e-9);
            bool low = std::fabs(q->P[2]) < 1e-9, high = std::fabs(q->P[2] - 0.5) < 1e-9;
            EXPECT_TRUE(low || high);
            EXPECT_NEAR(std::min(q->P[0], q->P[1]), 0.5, 1e-9);
            EXPECT_NEAR(std::max(q->P[0], q->P[1]), r, 1e-9);
            // Tangent to both surfaces, leaving into both.
            EXPECT_NEAR(q->T[0] * q->P[0] + q->T[1] * q->P[1], 0.0, 1e-9);
            double s = q->tanflag > 0 ? -0.01 : 0.01, in[3], out[3];
            ag_v_add_scaled(q->P, s, q->T, in, 3);
            ag_v_add_scaled(q->P, -s, q->T, out, 3);
            auto inside = [](const double* X) {
                return X[0] >= 0.5 - 1e-9 && X[1] >= 0.5 - 1e-9 && X[2] >= -1e-9 && X[2] <= 0.5 + 1e-9;
            };
            EXPECT_TRUE(inside(in));
            EXPECT_FALSE(inside(out));
        }
    }
    EXPECT_EQ(pairs, 3);
}

TEST_F(FfxBoxes, BoxAgainstSphereFace)
{
    // The cube [0.5, 1.5]^2 x [-0.5, 0.5] against the unit sphere face: the
    // sphere cuts the cube's faces x = 0.5, y = 0.5, z = 0.5 and z = -0.5
    // in four arcs meeting where the cube's edges x = 0.5 or y = 0.5 at
    // z = +-0.5 pierce it, at (0.5, s, +-0.5) and (s, 0.5, +-0.5),
    // s = sqrt(1/2).
    AG_SHELL* cube = corner_cube();
    AG_FACE* sphere = topo_test::sphere_face();
    Boxes bx(cube, ag_shell_new(nullptr, nullptr, nullptr, 0, sphere));
    ASSERT_EQ(points(bx.listA), 4);
    ASSERT_EQ(points(bx.listB), 0);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    EXPECT_EQ(bx.vids, 4);
    const double s2 = std::sqrt(0.5);
    int pairs = 0;
    for (AG_FFX_PAIR* p = bx.pairs.first; p; p = p->next == bx.pairs.first ? nullptr : p->next) {
        ++pairs;
        std::vector<AG_FFX_VERT*> v = verts_of(p);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0]->tanflag, -v[1]->tanflag);
        for (AG_FFX_VERT* q : v) {
            EXPECT_NEAR(std::fabs(q->P[2]), 0.5, 1e-9);
            EXPECT_NEAR(std::min(q->P[0], q->P[1]), 0.5, 1e-9);
            EXPECT_NEAR(std::max(q->P[0], q->P[1]), s2, 1e-9);
            EXPECT_NEAR(ag_v_dot(q->T, q->P, 3), 0.0, 1e-9);  // tangent to the sphere
            double s = q->tanflag > 0 ? -0.01 : 0.01, in[3], out[3];
            ag_v_add_scaled(q->P, s, q->T, in, 3);
            ag_v_add_scaled(q->P, -s, q->T, out, 3);
            auto inside = [](const double* X) {
                return X[0] >= 0.5 - 1e-9 && X[1] >= 0.5 - 1e-9 && std::fabs(X[2]) <= 0.5 + 1e-9;
            };
            EXPECT_TRUE(inside(in));
            EXPECT_FALSE(inside(out));
        }
    }
    EXPECT_EQ(pairs, 4);
}

TEST_F(FfxBoxes, CylinderThroughTheSeamsOfCylinders)
{
    // A: the unit cylinder face about z, height 0 to 1, its seam at
    // (1, 0, z). B: a cylinder face of radius 0.4 about the x axis at
    // height 0.5, from x = 0 to 2, its seam at (x, 0.4, 0.5). They meet in
    // one closed curve round (1, 0, 0.5) that crosses A's seam at z = 0.1
    // and 0.9 and B's seam at x = sqrt(0.84); no other boundary meets the
    // other face. Each crossing is a record on both sides of the seam: on
    // the low-u side the curve runs into the face towards larger u, on the
    // high-u side towards smaller u.
    AG_SURFACE* srfA = topo_test::cylinder();
    AG_FACE* fa = ag_face_new(nullptr, nullptr, nullptr, srfA, 0, 0, ag_srf_boundary(srfA, 1));
    AG_SURFACE* srfB = topo_test::cylinder();
    const double m[16] = {0, 0, 2, 0, 0.4, 0, 0, 0, 0, 0.4, 0, 0.5, 0, 0, 0, 1};
    ag_transform_4x4(srfB, m);
    AG_FACE* fb = ag_face_new(nullptr, nullptr, nullptr, srfB, 0, 0, ag_srf_boundary(srfB, 1));
    Boxes bx(ag_shell_new(nullptr, nullptr, nullptr, 0, fa), ag_shell_new(nullptr, nullptr, nullptr, 0, fb));
    ASSERT_EQ(points(bx.listA), 2);  // the seam's two sides are twins
    ASSERT_EQ(points(bx.listB), 1);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    ASSERT_NE(bx.pairs.first, nullptr);
    EXPECT_EQ(bx.pairs.first->next, bx.pairs.first);  // one pair
    std::vector<AG_FFX_VERT*> v;
    for (AG_FFX_VERT* q = bx.pairs.first->verts; q; q = q->next == bx.pairs.first->verts ? nullptr : q->next)
        v.push_back(q);
    ASSERT_EQ(v.size(), 6u);
    int starts = 0;
    for (AG_FFX_VERT* q : v) {
        EXPECT_NEAR(std::hypot(q->P[0], q->P[1]), 1.0, 1e-9);                   // on A
        EXPECT_NEAR(std::hypot(q->P[1], q->P[2] - 0.5), 0.4, 1e-9);             // on B
        EXPECT_NEAR(q->T[0] * q->P[0] + q->T[1] * q->P[1], 0.0, 1e-9);          // tangent to A
        EXPECT_NEAR(q->T[1] * q->P[1] + q->T[2] * (q->P[2] - 0.5), 0.0, 1e-9);  // and to B
        EXPECT_NE((q->teA != nullptr) + (q->teB != nullptr), 0);
        // The curve lies on the side of -sign(tanflag) T: in the (u, v)
        // of the seam's face that is -sign(tanflag) duv, into the face.
        double sign = q->tanflag > 0 ? -1 : 1;
        const double* uv = q->teA ? q->uvA : q->uvB;
        double into = sign * (q->teA ? q->duvA[0] : q->duvB[0]);
        EXPECT_GT(uv[0] < 0.5 ? into : -into, 0.0) << uv[0];
        starts += q->tanflag < 0;
    }
    EXPECT_EQ(starts, 3);
}

AG_SHELL* face_shell(AG_SURFACE* srf)
{
    return ag_shell_new(nullptr, nullptr, nullptr, 0,
                        ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)));
}

// The records of tangential contacts (tan +-1) of a pass.
std::vector<AG_FFX_VERT*> tangential(const AG_FFX_PAIRS& pairs)
{
    std::vector<AG_FFX_VERT*> out;
    for (AG_FFX_PAIR* p = pairs.first; p; p = p->next == pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* v : verts_of(p))
            if (v->tan == 1 || v->tan == -1)
                out.push_back(v);
    return out;
}

// Each record's curve lies on the side -sign(tanflag) T of its point (a
// +2 record arrives along T, a -2 one leaves along it): a step that way
// stays on the curve inside both faces, the other way leaves them.
template <class OnCurve>
void check_pieces(const std::vector<AG_FFX_VERT*>& recs, OnCurve on_curve)
{
    for (AG_FFX_VERT* r : recs) {
        EXPECT_NEAR(ag_v_len(r->T, 3), 1.0, 1e-9);
        double s = r->tanflag > 0 ? -0.01 : 0.01, in[3], out[3];
        ag_v_add_scaled(r->P, s, r->T, in, 3);
        ag_v_add_scaled(r->P, -s, r->T, out, 3);
        EXPECT_TRUE(on_curve(in)) << r->P[0] << " " << r->P[1] << " " << r->P[2];
        EXPECT_FALSE(on_curve(out)) << r->P[0] << " " << r->P[1] << " " << r->P[2];
    }
}

bool near(const double* P, double x, double y, double z)
{
    return std::fabs(P[0] - x) + std::fabs(P[1] - y) + std::fabs(P[2] - z) < 1e-9;
}

TEST_F(FfxBoxes, TouchingLinesStartAtTheBoundaryPointsTheyRunInFrom)
{
    // Both cases touch along the line x = 0, y = 1 with opposite normals:
    // the cube [-0.5, 0.5] x [1, 2] x [-0.25, 0.75] against the unit
    // cylinder face (height 0 to 1): from the cube's top edge at z = 0.75
    // down to the cylinder's bottom circle; and the unit cylinder face
    // against the cylinder face about (0, 2) at heights 0.25 to 1.25: from
    // the second's bottom circle up to the first's top circle.
    struct Case {
        double lo, hi;  // the touching segment's heights
        bool cube;
    };
    for (const Case& c : {Case{0.0, 0.75, true}, Case{0.25, 1.0, false}}) {
        AG_SHELL *a, *b;
        if (c.cube) {
            a = topo_test::cube_shell();
            const double off[3] = {-0.5, 1.0, -0.25};
            ag_translate(a, off);
            b = face_shell(topo_test::cylinder());
        } else {
            AG_SURFACE* srf = topo_test::cylinder();
            const double off[3] = {0, 2, 0.25};
            ag_translate(srf, off);
            a = face_shell(topo_test::cylinder());
            b = face_shell(srf);
        }
        Boxes bx(a, b);
        EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
        std::vector<AG_FFX_VERT*> recs = tangential(bx.pairs);
        ASSERT_EQ(recs.size(), 2u);
        for (AG_FFX_VERT* r : recs) {
            EXPECT_EQ(r->tan, -1);
            EXPECT_NEAR(std::fabs(r->T[2]), 1.0, 1e-9);
            // The upper end is an A edge (the cube's or the first
            // cylinder's), the lower one a B edge.
            bool upper = near(r->P, 0, 1, c.hi);
            EXPECT_TRUE(upper || near(r->P, 0, 1, c.lo));
            EXPECT_EQ(r->teA != nullptr, upper);
            EXPECT_EQ(r->teB != nullptr, !upper);
        }
        EXPECT_NE(recs[0]->vidA, recs[1]->vidA);
        check_pieces(recs, [&](const double* Q) {
            return std::fabs(Q[0]) < 1e-12 && std::fabs(Q[1] - 1) < 1e-12 && Q[2] > c.lo && Q[2] < c.hi;
        });
    }
}

TEST_F(FfxBoxes, CrossingCurvesThroughATouchingPoint)
{
    // The unit cylinder face about z (height 0 to 1) and the unit cylinder
    // about x (x from -0.5 to 0.5) touch at (0, +-1, 0) on the first's
    // bottom circle; the curves x = z and x = -z cross there. Each point
    // gives the two pieces running up into the first face, one id.
    AG_SURFACE* srf = topo_test::cylinder();
    const double O[3] = {0, 0, 0}, axis[3] = {0, 1, 0}, off[3] = {-0.5, 0, 0};
    ag_rotate(srf, O, axis, 90.0);
    ag_translate(srf, off);
    Boxes bx(face_shell(topo_test::cylinder()), face_shell(srf));
    ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0);
    std::vector<AG_FFX_VERT*> recs = tangential(bx.pairs);
    ASSERT_EQ(recs.size(), 4u);
    std::map<int, int> per_id;
    for (AG_FFX_VERT* r : recs) {
        EXPECT_EQ(r->tan, 1);
        EXPECT_TRUE(near(r->P, 0, 1, 0) || near(r->P, 0, -1, 0));
        EXPECT_NEAR(std::fabs(r->T[0]), std::sqrt(0.5), 1e-9);
        EXPECT_NEAR(std::fabs(r->T[2]), std::sqrt(0.5), 1e-9);
        EXPECT_NE(r->teA, nullptr);
        ++per_id[r->vidA];
    }
    EXPECT_EQ(per_id.size(), 2u);
    // One piece along each curve.
    EXPECT_NE(recs[0]->T[0] * recs[0]->T[2] > 0, recs[1]->T[0] * recs[1]->T[2] > 0);
    check_pieces(recs, [](const double* Q) {
        return std::fabs(std::fabs(Q[0]) - Q[2]) < 1e-12 && Q[2] > 0 && std::fabs(std::fabs(Q[1]) - 1) < 1e-12;
    });
}

TEST_F(FfxBoxes, SphereTouchingAFaceEdgeMakesNoRecord)
{
    // The square x in [0, 1], z in [-0.5, 0.5] of the plane y = 1: its side
    // x = 0 touches the unit sphere at (0, 1, 0), where the surfaces part
    // in every direction.
    const double O[3] = {0, 1, -0.5}, a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
    Boxes bx(face_shell(topo_test::plane(O, a, b)), face_shell(topo_test::sphere()));
    ASSERT_EQ(points(bx.listA), 1);
    EXPECT_EQ(std::abs(bx.listA->first->pts->contacts->tan_te), 1);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    EXPECT_EQ(bx.pairs.first, nullptr);
}

TEST_F(FfxBoxes, TouchingCylindersWhoseCirclesMeet)
{
    // The unit cylinder face about z (height 0 to 1) and the one about
    // (0, 2) at heights lo to lo + 1 touch along x = 0, y = 1; their
    // circles meet on that line. At the same heights the whole segment
    // lies on both faces: one record at each end naming both circles. Moved
    // up by 1 the faces share only the point: each side sees a piece the
    // other does not hold, and no record is made.
    for (double lo : {0.0, 1.0}) {
        AG_SURFACE* srf = topo_test::cylinder();
        const double off[3] = {0, 2, lo};
        ag_translate(srf, off);
        Boxes bx(face_shell(topo_test::cylinder()), face_shell(srf));
        EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
        std::vector<AG_FFX_VERT*> recs = tangential(bx.pairs);
        SCOPED_TRACE(lo);
        if (lo > 0) {
            EXPECT_TRUE(recs.empty());
            continue;
        }
        ASSERT_EQ(recs.size(), 2u);
        for (AG_FFX_VERT* r : recs) {
            EXPECT_TRUE(near(r->P, 0, 1, 0) || near(r->P, 0, 1, 1));
            EXPECT_NE(r->teA, nullptr);
            EXPECT_NE(r->teB, nullptr);
        }
        EXPECT_NE(recs[0]->vidA, recs[1]->vidA);
        check_pieces(recs, [](const double* Q) {
            return std::fabs(Q[0]) < 1e-12 && std::fabs(Q[1] - 1) < 1e-12 && Q[2] > 0 && Q[2] < 1;
        });
    }
}

TEST_F(FfxBoxes, AnEdgeTouchingTheCylinderMakesNoCrossingRecords)
{
    // The cube [-0.5, 0.5] x [1, 2] x [-0.25, 0.75] lying against the unit
    // cylinder face: its top edge y = 1, z = 0.75 only touches the cylinder
    // at (0, 1, 0.75), lying outside it on both sides, and the top face's
    // circle with the cylinder meets that face in that point alone. So the
    // edge's point is a tangential touch (marks 2 / 2), and the only records
    // are the two ends of the touching line.
    AG_SHELL* a = topo_test::cube_shell();
    const double off[3] = {-0.5, 1.0, -0.25};
    ag_translate(a, off);
    Boxes bx(a, face_shell(topo_test::cylinder()));
    int touching = 0;
    for (AG_XEF_TENODE* t = bx.listA->first; t; t = t->next == bx.listA->first ? nullptr : t->next)
        for (AG_XEF_PT* p = t->pts; p; p = p->next == t->pts ? nullptr : p->next)
            if (near(p->P, 0, 1, 0.75)) {
                ++touching;
                EXPECT_EQ(p->contacts->side0, 2);
                EXPECT_EQ(p->contacts->side1, 2);
            }
    EXPECT_EQ(touching, 1);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 0), 0);
    int n = 0;
    for (AG_FFX_PAIR* p = bx.pairs.first; p; p = p->next == bx.pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* r : verts_of(p)) {
            ++n;
            EXPECT_EQ(r->tan, -1);
            EXPECT_NEAR(std::fabs(r->T[2]), 1.0, 1e-9);
        }
    EXPECT_EQ(n, 2);
}

TEST_F(FfxBoxes, CubesSharingPartsOfTwoPlanes)
{
    // The second cube moved by (0.5, 0.5, 0): the bottom faces share the
    // square [0.5, 1]^2 of z = 0 and the top faces the same square of
    // z = 1. There the contacts are coplanar: A's edges x = 1 and y = 1
    // run through B's face, giving degenerate records (tan 2, T along the
    // edge, bflagA 1) at (1, 0.5), (1, 1) twice and (0.5, 1) on both
    // planes. The crossing edges at (0.5, 1) and (1, 0.5) also start the
    // vertical lines where A's faces y = 1 and x = 1 cut B's faces x = 0.5
    // and y = 0.5 (tan 0, T along z). Records at one point share its id.
    const double off[3] = {0.5, 0.5, 0};
    Boxes bx(off);
    EXPECT_EQ(ag_ffx_bnd_verts(bx.listA, bx.listB, &bx.vids, &bx.pairs, 1), 0);
    int degenerate = 0, transversal = 0;
    std::map<int, std::vector<double>> id_point;
    for (AG_FFX_PAIR* p = bx.pairs.first; p; p = p->next == bx.pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* r : verts_of(p)) {
            EXPECT_TRUE(std::fabs(r->P[2]) < 1e-12 || std::fabs(r->P[2] - 1) < 1e-12);
            // A step along the curve from the record: -sign(tanflag) T.
            double Q[3];
            ag_v_add_scaled(r->P, r->tanflag > 0 ? -0.01 : 0.01, r->T, Q, 3);
            auto in = [](double c) { return c > 0.5 - 1e-12 && c < 1 + 1e-12; };
            if (r->tan == 2) {
                ++degenerate;
                EXPECT_EQ(r->bflagA, 1);
                EXPECT_NE(r->teA, nullptr);
                EXPECT_NEAR(std::fabs(r->T[0]) + std::fabs(r->T[1]), 1.0, 1e-12);
                EXPECT_TRUE((std::fabs(Q[0] - 1) < 1e-12 && in(Q[1])) || (std::fabs(Q[1] - 1) < 1e-12 && in(Q[0])));
                EXPECT_EQ(p->faceA->srf, ag_te_face(r->teA)->srf);
            } else {
                ++transversal;
                EXPECT_EQ(r->tan, 0);
                EXPECT_NEAR(std::fabs(r->T[2]), 1.0, 1e-12);
                EXPECT_TRUE(near(r->P, 0.5, 1, r->P[2]) || near(r->P, 1, 0.5, r->P[2]));
                EXPECT_TRUE(Q[2] > 0 && Q[2] < 1);
                EXPECT_NE(r->teA, nullptr);
                EXPECT_NE(r->teB, nullptr);
            }
            auto it = id_point.find(r->vidA);
            if (it == id_point.end())
                id_point[r->vidA] = {r->P[0], r->P[1], r->P[2]};
            else
                EXPECT_LT(ag_v_dist(it->second.data(), r->P, 3), 1e-12);
        }
    EXPECT_EQ(degenerate, 8);
    EXPECT_EQ(transversal, 4);
    EXPECT_EQ(id_point.size(), 6u);
}

}  // namespace
