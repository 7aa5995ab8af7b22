// Joining objects by type: curve-like objects end to end (turned as their
// ends meet, loops closed), faces sewn into shells either way up, shells
// sewn together, lists joined pairwise, and the part and shell
// constructors.
#include <cmath>

#include "geometry/ag_joins.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1}, O[3] = {0, 0, 0};

AG_SPLINE* seg(double x0, double y0, double x1, double y1)
{
    const double p[3] = {x0, y0, 0}, q[3] = {x1, y1, 0};
    return ag_bs_line(p, q, 3);
}

void end_pt(void* crv, int end, double* P)
{
    double d[2];
    ag_domain(crv, d);
    if (end)
        ag_eval_pt_left(d[1], crv, P);
    else
        ag_eval_pt(d[0], crv, P);
}

double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

AG_FACE* plane_face(const double* o, const double* a, const double* b)
{
    AG_SURFACE* srf = topo_test::plane(o, a, b);
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
}

int ring_count(AG_FACE* f)
{
    int n = 0;
    for (AG_FACE* q = f; q; q = q->next == f ? nullptr : q->next)
        ++n;
    return n;
}

// The unit cube's sides with outward normals: bottom, front, left first,
// then top, back, right.
AG_FACE* cube_side(int i)
{
    static const double top[3] = {0, 0, 1}, back[3] = {0, 1, 0}, right[3] = {1, 0, 0};
    switch (i) {
    case 0:
        return plane_face(O, Y, X);
    case 1:
        return plane_face(O, X, Z);
    case 2:
        return plane_face(O, Z, Y);
    case 3:
        return plane_face(top, X, Y);
    case 4:
        return plane_face(back, Z, X);
    default:
        return plane_face(right, Y, Z);
    }
}

// The shell of three cube sides joined one after another.
AG_SHELL* half_cube(int first)
{
    void* shell = nullptr;
    AG_FACE* f = cube_side(first);
    AG_FACE* g = cube_side(first + 1);
    EXPECT_EQ(ag_obj_join(f, g, &shell), 0);
    ag_free((void**)&f);
    ag_free((void**)&g);
    for (int i = first + 2; i < first + 3; ++i) {
        AG_FACE* g = cube_side(i);
        EXPECT_EQ(ag_face_join_shell(g, shell, &shell), 0);
        ag_free((void**)&g);
    }
    return (AG_SHELL*)shell;
}

class ObjJoin : public KernelTest {};

TEST_F(ObjJoin, CurvesJoinEndToEndTurnedAsTheirEndsMeet)
{
    // Two splines sharing their start: the joined curve runs from the
    // first one's end through the shared start to the second one's end.
    AG_SPLINE* a = seg(0, 0, 1, 0);
    AG_SPLINE* b = seg(0, 0, 0, 1);
    void* out = nullptr;
    ASSERT_EQ(ag_obj_join(a, b, &out), 0);
    ASSERT_EQ(ag_type(out), AG_CURVE_ID);
    double P[3], Q[3], M[3];
    end_pt(out, 0, P);
    end_pt(out, 1, Q);
    const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
    EXPECT_LT(dist(P, e1), 1e-12);
    EXPECT_LT(dist(Q, e2), 1e-12);
    double d[2];
    ag_domain(out, d);
    ag_eval_pt(0.5 * (d[0] + d[1]), out, M);
    EXPECT_LT(dist(M, O), 1e-12);
    EXPECT_EQ(ag_crv_form((AG_CURVE*)out), 0);
    EXPECT_EQ(ag_check(out), 0);
    ag_free(&out);

    // Ends a little apart (within the sewing tolerance) are made to meet.
    AG_SPLINE* c = seg(1.0005, 0, 2, 0);
    ASSERT_EQ(ag_crv_join_pair(a, c, &out), 0);
    EXPECT_EQ(ag_crv_count_bs((AG_CURVE*)out), 2);
    EXPECT_EQ(ag_crv_form((AG_CURVE*)out), 0);
    EXPECT_EQ(ag_check(out), 0);
    ag_free(&out);
    ag_free((void**)&a);
    ag_free((void**)&b);
    ag_free((void**)&c);
}

TEST_F(ObjJoin, TwoArcsOfACircleCloseIt)
{
    const double ref[3] = {1, 0, 0};
    AG_SPLINE* upper = ag_bs_arc_angles(O, Z, 1.0, ref, 0.0, M_PI, 3);
    AG_SPLINE* lower = ag_bs_arc_angles(O, Z, 1.0, ref, M_PI, 2 * M_PI, 3);
    void* out = nullptr;
    ASSERT_EQ(ag_crv_join_pair(upper, lower, &out), 0);
    EXPECT_EQ(((AG_CURVE*)out)->form, 1);
    EXPECT_EQ(ag_check(out), 0);
    ag_free(&out);
    ag_free((void**)&upper);
    ag_free((void**)&lower);
}

TEST_F(ObjJoin, CurveJoinRefusals)
{
    int status = 0;
    AG_SPLINE* circle = ag_bs_circle(O, 1.0, Z, 3, &status);
    AG_SPLINE* a = seg(1, 0, 2, 0);
    AG_SPLINE* far = seg(5, 5, 6, 6);
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    void* out = reinterpret_cast<void*>(&status);
    struct {
        void *a, *b;
        int code;
    } cases[] = {
        {circle, a, -6},   // a closed curve joins nothing, even where it touches
        {a, far, -6},      // no ends meet
        {a, a, -3},        //
        {a, nullptr, -2},  //
        {srf, a, -4},      // a surface is no curve
        {a, srf, -5},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ag_crv_join_pair(c.a, c.b, &out), c.code);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(ag_crv_join_pair(a, far, nullptr), -1);
    ag_free((void**)&circle);
    ag_free((void**)&a);
    ag_free((void**)&far);
    ag_free((void**)&srf);
}

// Unclamped ends a little apart are clamped to meet: each request refused
// in turn fails the join, heard once, or leaves the whole answer. Before,
// a refused clamp joined the ends unmoved.
TEST_F(ObjJoin, RefusedMemoryFailsTheJoinOnceOrLeavesItWhole)
{
    const double knots[6] = {0, 1, 2, 3, 4, 5};
    const double cv1[12] = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0};
    // b is a moved so that its start lies 4e-4 past a's end.
    double cv2[12];
    for (int i = 0; i < 12; ++i)
        cv2[i] = cv1[i] + (i % 3 == 0 ? 1.0004 : i % 3 == 1 ? -1.0 : 0.0);
    AG_SPLINE *a = nullptr, *b = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            int err = 0;
            a = ag_bs_build(3, 1, knots, 0, cv1, 3, 0, &err);
            b = ag_bs_build(3, 1, knots, 0, cv2, 3, 0, &err);
            double e[3], s[3];
            end_pt(a, 1, e);
            end_pt(b, 0, s);
            ASSERT_GT(dist(e, s), 0.0);
            ASSERT_LT(dist(e, s), 1e-3);
            ASSERT_FALSE(ag_bs_end_clamped(b, 0));
        },
        [&](int* err) {
            void* out = nullptr;
            heard_errors::Recording heard;
            *err = ag_crv_join_pair(a, b, &out);
            EXPECT_EQ(heard_errors::list().size(), *err ? 1u : 0u) << *err;
            std::vector<double> got;
            if (out) {
                double P[3], d[2];
                ag_domain(out, d);
                for (int k = 0; k <= 8; ++k) {
                    ag_eval_pt(d[0] + 0.125 * k * (d[1] - d[0]), out, P);
                    got.insert(got.end(), P, P + 3);
                }
                ag_free(&out);
            }
            return got;
        },
        [&] {
            ag_free((void**)&a);
            ag_free((void**)&b);
        },
        [](int e) { return e == -4 || e == -5; });
}

// The list of curves is consumed: with its new list refused, nothing is
// kept and the refusal is heard once.
TEST_F(ObjJoin, ARefusedListIsHeardOnceAndKeepsNothing)
{
    void* p = nullptr;
    int r = 0;
    auto heard = kernel_test::heard_with_first_refused([&] {
        kernel_test::refuse_at() = -1;  // the inputs are made whole
        AG_CRVS_LIST* crvs = ag_crvs_list_new(ag_crv_from_bs(seg(0, 0, 1, 0)));
        ag_crvs_list_append(crvs, ag_crv_from_bs(seg(1, 0, 2, 0)));
        p = crvs;
        kernel_test::refuse_at() = 0;
        r = ag_crv_list_join(&p);
    });
    EXPECT_EQ(r, -4);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_OBJ_JOIN_ERR, 2}}));
}

TEST_F(ObjJoin, DispatchByTypes)
{
    AG_SURFACE* s1 = topo_test::plane(O, X, Y);
    AG_SURFACE* s2 = topo_test::plane(Z, X, Y);
    AG_SHELL* shell = topo_test::cube_shell();
    AG_SPLINE* line = seg(0, 0, 1, 0);
    void* out = nullptr;
    EXPECT_EQ(ag_obj_join(s1, s2, &out), -5);
    EXPECT_EQ(ag_obj_join(shell, line, &out), -3);
    EXPECT_EQ(ag_obj_join(line, shell, &out), -3);
    EXPECT_EQ(ag_obj_join(s1, nullptr, &out), -2);
    EXPECT_EQ(ag_obj_join(s1, s2, nullptr), -1);
    EXPECT_EQ(ag_srf_join_pair(s1, line, &out), -4);
    EXPECT_EQ(ag_srf_join_pair(line, s1, &out), -3);
    EXPECT_EQ(out, nullptr);
    ag_free((void**)&s1);
    ag_free((void**)&s2);
    ag_free((void**)&shell);
    ag_free((void**)&line);
}

TEST_F(ObjJoin, FacesSewIntoAShellEitherWayUp)
{
    AG_FACE* bottom = cube_side(0);
    AG_FACE* front = cube_side(1);
    front->flipnorm = 1;  // inward: it fits only turned over
    void* out = nullptr;
    ASSERT_EQ(ag_obj_join(bottom, front, &out), 0);
    AG_SHELL* shell = (AG_SHELL*)out;
    ASSERT_EQ(ag_type(shell), AG_SHELL_ID);
    EXPECT_EQ(ring_count(shell->face0), 2);
    EXPECT_EQ(ag_shell_count_free_te(shell, 0), 6);
    EXPECT_EQ(front->flipnorm, 1);  // the operands are untouched
    EXPECT_EQ(bottom->owner, nullptr);

    // A surface with a face: the surface becomes the face; joined into the
    // caller's own previous result, which it replaces.
    AG_SURFACE* left = topo_test::plane(O, Z, Y);
    ASSERT_EQ(ag_obj_join(left, shell, &out), 0);
    EXPECT_NE(out, shell);  // the old shell was freed
    EXPECT_EQ(ring_count(((AG_SHELL*)out)->face0), 3);
    EXPECT_EQ(ag_shell_count_free_te((AG_SHELL*)out, 0), 6);
    EXPECT_EQ(ag_check(out), 0);

    // A face far from the shell sews neither way: the result is kept.
    const double away[3] = {5, 5, 5};
    AG_FACE* lone = plane_face(away, X, Y);
    void* kept = out;
    EXPECT_EQ(ag_face_join_shell(lone, kept, &out), -5);
    EXPECT_EQ(out, kept);
    ag_free(&out);
    ag_free((void**)&lone);
    ag_free((void**)&left);
    ag_free((void**)&bottom);
    ag_free((void**)&front);
}

TEST_F(ObjJoin, ShellsSewTogetherIntoAClosedBox)
{
    for (bool inward : {false, true}) {
        AG_SHELL* a = half_cube(0);
        AG_SHELL* b = half_cube(3);
        if (inward)
            ag_shell_flip(b);
        void* out = nullptr;
        ASSERT_EQ(ag_obj_join(a, b, &out), 0) << inward;
        AG_SHELL* box = (AG_SHELL*)out;
        EXPECT_EQ(ring_count(box->face0), 6);
        EXPECT_EQ(ag_shell_count_free_te(box, 0), 0);
        EXPECT_EQ(box->outer, 1);
        EXPECT_EQ(ag_check(box), 0);
        ag_free(&out);
        ag_free((void**)&a);
        ag_free((void**)&b);
    }
}

TEST_F(ObjJoin, ListsJoinPairwiseInRingOrder)
{
    // Only the first and the third touch: the joined pair and the middle
    // curve remain.
    AG_LIST* list = (AG_LIST*)ag_create(AG_LIST_ID);
    ag_list_add(list, seg(0, 0, 1, 0), 1);
    ag_list_add(list, seg(5, 5, 6, 6), 1);
    ag_list_add(list, seg(1, 0, 1, 1), 1);
    void* p = list;
    ASSERT_EQ(ag_crv_list_join(&p), 1);
    ASSERT_EQ(p, (void*)list);
    EXPECT_EQ(list->length, 2);
    int two_span = 0;
    AG_LIST_LINK* q = list->link0;
    for (int i = 0; i < list->length; ++i, q = q->next)
        two_span += ag_type(q->item) == AG_CURVE_ID && ag_crv_count_bs((AG_CURVE*)q->item) == 2;
    EXPECT_EQ(two_span, 1);
    ag_free(&p);

    // A chain given out of order joins into one curve that replaces the
    // list of curves.
    AG_CRVS_LIST* crvs = ag_crvs_list_new(ag_crv_from_bs(seg(2, 0, 3, 0)));
    ag_crvs_list_append(crvs, ag_crv_from_bs(seg(0, 0, 1, 0)));
    ag_crvs_list_append(crvs, ag_crv_from_bs(seg(1, 0, 2, 0)));
    ag_crvs_list_append(crvs, ag_crv_from_bs(seg(4, 0, 3, 0)));
    p = crvs;
    ASSERT_EQ(ag_crv_list_join(&p), 0);
    ASSERT_EQ(ag_type(p), AG_CURVE_ID);
    EXPECT_EQ(ag_crv_count_bs((AG_CURVE*)p), 4);
    int count = 0;
    EXPECT_NEAR(ag_crv_length((AG_CURVE*)p, 1e-12, &count), 4.0, 1e-9);
    ag_free(&p);

    // Refusals leave the input as it was.
    AG_LIST* one = (AG_LIST*)ag_create(AG_LIST_ID);
    ag_list_add(one, seg(0, 0, 1, 0), 1);
    p = one;
    EXPECT_EQ(ag_crv_list_join(&p), -3);
    EXPECT_EQ(p, (void*)one);
    ag_free(&p);
    AG_SPLINE* line = seg(0, 0, 1, 0);
    p = line;
    EXPECT_EQ(ag_crv_list_join(&p), -2);
    p = nullptr;
    EXPECT_EQ(ag_crv_list_join(&p), -1);
    ag_free((void**)&line);
}

TEST_F(ObjJoin, CheckSwitchAndConstructors)
{
    EXPECT_EQ(ag_debug_check_on(), 1);
    ag_debug_check_off();
    EXPECT_EQ(ag_debug_check_on(), 0);

    AG_SHELL* open = ag_shell_from_srf(topo_test::plane(O, X, Y));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->outer, 0);
    EXPECT_EQ(ring_count(open->face0), 1);
    EXPECT_EQ(open->face0->owner, open);
    EXPECT_EQ(ag_shell_from_srf(nullptr), nullptr);
    EXPECT_EQ(ag_shell_from_faces(nullptr), nullptr);

    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* faces = cube->face0;
    cube->face0 = nullptr;
    ag_free((void**)&cube);
    AG_SHELL* closed = ag_shell_from_faces(faces);
    EXPECT_EQ(closed->outer, 1);
    closed->next = closed->prev = open;
    open->next = open->prev = closed;
    AG_PART* part = ag_part_from_shells(closed);
    EXPECT_EQ(part->oshell, closed);
    EXPECT_EQ(open->owner, part);
    EXPECT_EQ(part->next, part);
    EXPECT_EQ(ag_check(part), 0);
    ag_free((void**)&part);
}

}  // namespace
