// The general face pair keeps every piece of the surfaces' intersection:
// closed curves that cross a closed surface's seam (a cylinder and a
// sphere without their special records, tori), two cylinders of one
// radius whose axes cross, and a sphere cutting a cone's wall off its axis. Each case's edges add up to the curve's
// length, lie on both surfaces, and come back with no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/face_face/xff_seam_cases.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"

namespace {

using XffSeamPieces = KernelTest;

using namespace xff_seam_cases;

// Both loops of the torus (R 2, r 0.5 about z) cut by the plane y = h:
// (rho - R)^2 + z^2 = r^2 with rho = hypot(x, h), by the tube's angle.
double torus_y_loops(double h)
{
    const int n = 200000;
    double len = 0, px = 0, pz = 0;
    for (int i = 0; i <= n; ++i) {
        const double s = 2 * M_PI * i / n, rho = 2 + 0.5 * std::cos(s);
        const double x = std::sqrt(rho * rho - h * h), z = 0.5 * std::sin(s);
        if (i)
            len += std::hypot(x - px, z - pz);
        px = x, pz = z;
    }
    return 2 * len;
}

// The length of the driver's curves between the two surfaces.
double surface_level_length(AG_SURFACE* A, AG_SURFACE* B)
{
    AG_XSS_3D_HEADER* hdr = ag_xss3d_header_new(A, B, nullptr, nullptr, nullptr, 1e-9);
    int err = 0;
    ag_x_srf_srf(hdr, 1e-6, 0, 1, &err);
    EXPECT_EQ(err, 0);
    double len = 0;
    for (AG_CRVS* l = hdr->x_crvs ? hdr->x_crvs->crvs0 : nullptr; l; l = l->next) {
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(l->crv, dom);
        ag_eval_pt(dom[0], l->crv, P);
        for (int i = 1; i <= 4000; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 4000, l->crv, Q);
            len += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
        }
    }
    ag_xss3d_header_free(&hdr);
    return len;
}

// The length of the edges made on face A, from 2000 chords each; each (if
// given) sees every sample point with its index along its edge, shortest
// (if given) receives the shortest edge's length.
double edges_length(const AG_XFF_HEADER& hdr, const std::function<void(const double*, int)>& each = {},
                    double* shortest = nullptr)
{
    double total = 0;
    if (shortest)
        *shortest = HUGE_VAL;
    for (AG_TEDL* a = hdr.nteAdp; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        double length = 0;
        for (int i = 1; i <= 2000; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 2000, edge, Q);
            length += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
            if (each)
                each(Q, i);
        }
        total += length;
        if (shortest)
            *shortest = std::fmin(*shortest, length);
    }
    return total;
}

struct SeamCase {
    const char* name;
    std::function<AG_SURFACE*()> a, b;
    double length;  // 0: the surface-level curves' length
};

TEST_F(XffSeamPieces, EveryPieceOfTheCurveBecomesAnEdge)
{
    const SeamCase cases[] = {
        {"cylinder across its seam", [] { return plain(cylinder_z()); }, [] { return plane_tilted(0.5); },
         ellipse_length(1.0, 1.0 / std::cos(0.5))},
        {"sphere at z 0.1", [] { return plain(unit_sphere()); }, [] { return plane_z(0.1); },
         2 * M_PI * std::sqrt(0.99)},
        {"torus at z 0.2", [] { return torus(); }, [] { return plane_z(0.2); }, 8 * M_PI},
        {"torus at y 0.3", [] { return torus(); }, [] { return plane_y(0.3); }, torus_y_loops(0.3)},
        {"cylinders of one radius with crossing axes", [] { return cylinder_z(); }, [] { return cylinder_x(); },
         2 * ellipse_length(1.0, std::sqrt(2.0))},
        {"sphere off a cone's axis", [] { return cone_from_apex(); }, [] { return sphere_off_cone_axis(); }, 0.0},
    };
    for (const SeamCase& k : cases) {
        SCOPED_TRACE(k.name);
        xff_faces::FaceFaceRun run(xff_faces::face_on(k.a()), xff_faces::face_on(k.b()));
        AG_FACE* A = run.A;
        AG_FACE* B = run.B;
        const double want = k.length > 0 ? k.length : surface_level_length(A->srf, B->srf);
        ASSERT_GT(want, 0.5);
        EXPECT_EQ(run.err, 0);
        EXPECT_GE(run.made, 1);
        double worst = 0, shortest = 0;
        const double total = edges_length(
            run.hdr,
            [&](const double* Q, int i) {
                if (i % 50)
                    return;
                for (AG_SURFACE* s : {A->srf, B->srf}) {
                    double uv[2], S[3];
                    int status = 0;
                    ag_srf_closest_param(s, Q, uv, &status);
                    ag_eval_srf_pt(uv[0], uv[1], s, S);
                    worst = std::fmax(worst, ag_v_dist(S, Q, 3));
                }
            },
            &shortest);
        EXPECT_LT(worst, 1e-5);
        EXPECT_NEAR(total, want, 1e-4 * want);
        // A seam crossing placed off the seam left a sliver edge between
        // it and the vertex where the curve crosses the seam's boundary
        // edge: no edge is shorter than the run's tolerance.
        EXPECT_GT(shortest, 1e-5);
    }
}

// Faces on surfaces that are not special and lie on each other get their
// shared boundary as edges, as special copies do: a bump and its copy its
// four sides, a cylinder and its copy both rims. The edge/face crossings of
// one boundary edge used to describe a point twice, so the bump's
// boundaries met at no vertex and the pair was refused. A rim running
// against the cylinder's u direction kept a point inside its overlap (the
// seam's far-side record stood before it), so that rim had no pair of
// crossing vertices and only the other rim came back.
TEST_F(XffSeamPieces, CoincidentGeneralFacesGiveTheirSharedBoundary)
{
    int code = 0;
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> make;
        double length;
    };
    const Case cases[] = {{"plain cylinder", [&] { return plain(ag_srf_cylinder(p, q, 1.0, &code)); }, 4 * M_PI},
                          {"special cylinder", [&] { return ag_srf_cylinder(p, q, 1.0, &code); }, 4 * M_PI},
                          {"bump", [] { return xss_cases::hanging_bump(); }, 4.0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        xff_faces::FaceFaceRun run(xff_faces::face_on(k.make()), xff_faces::face_on(k.make()));
        EXPECT_EQ(run.err, 0);
        EXPECT_GE(run.made, 1);
        EXPECT_NEAR(edges_length(run.hdr), k.length, 1e-5 * k.length);
    }
}

// The new edges on face A grouped by height: each edge a closed circle or
// an arc at one height (its points within 1e-9 of its first one's z), and
// per height the edges' count and total length.
struct RimsAt {
    double z;
    int edges;
    double length;
};

std::vector<RimsAt> rims_of(const AG_XFF_HEADER& hdr)
{
    std::vector<RimsAt> rims;
    for (AG_TEDL* a = hdr.nteAdp; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(a->te));
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        for (int i = 1; i <= 64; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 64, edge, Q);
            EXPECT_NEAR(Q[2], P[2], 1e-9);
            EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-9);
        }
        // The lengths of n and 2n chords extrapolated (their error goes as
        // 1/n^2); nothing allocated, so a refusal sweep meets only the run.
        double chords[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int n = 1000 << k;
            ag_eval_pt(dom[0], edge, Q);
            for (int i = 1; i <= n; ++i) {
                double R[3];
                ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / n, edge, R);
                chords[k] += ag_v_dist(Q, R, 3);
                ag_v_copy(R, Q, 3);
            }
        }
        const double length = (4 * chords[1] - chords[0]) / 3;
        auto at = std::find_if(rims.begin(), rims.end(), [&](const RimsAt& r) { return std::fabs(r.z - P[2]) < 1e-6; });
        if (at == rims.end())
            rims.push_back({P[2], 1, length});
        else
            ++at->edges, at->length += length;
    }
    std::sort(rims.begin(), rims.end(), [](const RimsAt& x, const RimsAt& y) { return x.z < y.z; });
    return rims;
}

// The face of the cylinder of radius 1 about z from z0 to z1, special or
// plain, its seam turned about z by turn degrees, flipped when flip is set.
AG_FACE* band_face(double z0, double z1, bool special, double turn = 0, int flip = 0)
{
    int code = 0;
    const double p[3] = {0, 0, z0}, q[3] = {0, 0, z1}, o[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    AG_SURFACE* srf = ag_srf_cylinder(p, q, 1.0, &code);
    if (turn != 0)
        ag_rotate(srf, o, axis, turn);
    return xff_faces::face_on(special ? srf : plain(srf), flip);
}

// Every new edge closed, from one vertex back to it, with that vertex id
// at both ends of both faces' records.
void expect_closed_edges(const AG_XFF_HEADER& hdr)
{
    AG_TEDL* b_rec = hdr.nteBdp;
    for (AG_TEDL* a_rec = hdr.nteAdp; a_rec;
         a_rec = a_rec->next == hdr.nteAdp ? nullptr : a_rec->next, b_rec = b_rec->next) {
        ASSERT_NE(b_rec, nullptr);
        EXPECT_EQ(a_rec->V_id0, a_rec->V_id1);
        EXPECT_EQ(b_rec->V_id0, a_rec->V_id0);
        EXPECT_EQ(b_rec->V_id1, a_rec->V_id1);
    }
}

// The faces of band_face over [a0, a1] and [b0, b1] met with every
// allocation of one run refused in turn: an error with a message in the
// hook, or the run's whole answer (the number of edges, each height's edge
// count and length).
void sweep_band_pair(double a0, double a1, double b0, double b1, bool special)
{
    AG_FACE *A = nullptr, *B = nullptr;
    AG_XFF_HEADER hdr{};
    const auto make = [&] {
        A = band_face(a0, a1, special);
        B = band_face(b0, b1, special);
        hdr = AG_XFF_HEADER{};
        hdr.fA = A;
        hdr.fB = B;
        hdr.ftol = 1e-6;
    };
    const auto run = [&](int* err) {
        heard_errors::Recording recording;
        std::vector<double> got{double(ag_x_face_face(&hdr, err))};
        if (*err) {
            EXPECT_FALSE(heard_errors::list().empty());
        }
        for (const RimsAt& r : rims_of(hdr))
            got.insert(got.end(), {r.z, double(r.edges), r.length});
        return got;
    };
    const auto drop = [&] {
        ag_tedl_ring_free(&hdr.nteAdp);
        ag_tedl_ring_free(&hdr.nteBdp);
        ag_face_release(&A);
        ag_face_release(&B);
    };
    kernel_test::expect_error_or_whole(
        make, run, drop, [](int) { return true; }, 1e-9);
}

// Cylinders on one axis and radius whose faces only partly overlap (z from
// -2 to 2 against -1 to 3) share the band from -1 to 2, bordered by one
// face's rim at z = 2 and the other's at z = -1, the overlap's boundary
// edges as the same cylinder twice gives its two rims: each a closed edge
// from the vertex where the rim meets the other face's seam back to it.
// Those rims lie inside the other face; the edge/face pass judged the rim
// lying half way round from that seam by a projection started at (u, v) =
// (0, 0), which stops on the cylinder's far side, so the rims were marked
// as only touching the other face and got no vertices: special surfaces
// gave no edge, plain ones one rim, and the pair was refused. Special and
// plain, either order, and with every allocation of one run refused in turn.
TEST_F(XffSeamPieces, PartlyOverlappingCylindersGiveBothRimsOfTheirBand)
{
    for (int special = 0; special < 2; ++special)
        for (int swapped = 0; swapped < 2; ++swapped) {
            SCOPED_TRACE(std::string(special ? "special" : "plain") + (swapped ? ", swapped" : ", in order"));
            AG_FACE* a = band_face(-2, 2, special);
            AG_FACE* b = band_face(-1, 3, special);
            heard_errors::Recording recording;
            xff_faces::FaceFaceRun run(swapped ? b : a, swapped ? a : b);
            EXPECT_EQ(run.err, 0);
            EXPECT_TRUE(heard_errors::list().empty());
            EXPECT_EQ(run.made, 2);
            const std::vector<RimsAt> rims = rims_of(run.hdr);
            ASSERT_EQ(rims.size(), 2u);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(rims[k].z, k ? 2.0 : -1.0, 1e-9);
                EXPECT_EQ(rims[k].edges, 1);
                EXPECT_NEAR(rims[k].length, 2 * M_PI, 1e-6);
            }
            expect_closed_edges(run.hdr);
        }

    sweep_band_pair(-2, 2, -1, 3, true);
}

// More faces on one cylinder: the overlap's border is the rims inside or
// on the other face, whatever their placement: a band ending at the other
// face's rim (that rim shared, made once), one face inside the other, the
// partial band with B's normals turned, the other face's seam turned away
// (each rim then cut where it meets that seam), and faces meeting only in
// a rim circle, the circle their one edge. Plain surfaces meeting only in
// a circle have no sample lying on the other, so they went the general
// route, which refuses surfaces touching all along a curve. On plain faces
// the curve/surface search gives a rim lying in the other face as
// stretches, some with an end or both marked as only touching the surface:
// such a rim got no vertices, and once it did, it was cut at every
// stretch's end; where the rim crosses the other face's seam, the contacts
// on both sides of it could start the rim, and the wrong one's (u, v)
// curve could not be fitted. The plain rim circle also with every
// allocation of one run refused in turn.
TEST_F(XffSeamPieces, FacesOnOneCylinderGiveTheRimsBorderingTheirOverlap)
{
    struct Row {
        const char* name;
        double a0, a1, b0, b1;
        int flipB;
        double turn;
        std::vector<double> heights;
        int edges_per_rim;
    };
    const Row rows[] = {
        {"band ending at the other's rim", -2, 2, 0, 2, 0, 0, {0, 2}, 1},
        {"one inside the other", -2, 2, -1, 1, 0, 0, {-1, 1}, 1},
        {"partial band, B flipped", -2, 2, -1, 3, 1, 0, {-1, 2}, 1},
        {"partial band, B's seam turned 30 degrees", -2, 2, -1, 3, 0, 30, {-1, 2}, 2},
        {"partial band, B's seam turned 90 degrees", -2, 2, -1, 3, 0, 90, {-1, 2}, 2},
        {"one inside the other, its seam turned 90 degrees", -2, 2, -1, 1, 0, 90, {-1, 1}, 2},
        {"one inside the other, its seam turned 180 degrees", -2, 2, -1, 1, 0, 180, {-1, 1}, 2},
        {"meeting in a rim circle", -2, 0, 0, 2, 0, 0, {0}, 1},
    };
    for (const Row& row : rows)
        for (int special = 0; special < 2; ++special)
            for (int swapped = 0; swapped < 2; ++swapped) {
                SCOPED_TRACE(std::string(row.name) + (special ? ", special" : ", plain") +
                             (swapped ? ", swapped" : ", in order"));
                AG_FACE* a = band_face(row.a0, row.a1, special);
                AG_FACE* b = band_face(row.b0, row.b1, special, row.turn, row.flipB);
                heard_errors::Recording recording;
                xff_faces::FaceFaceRun run(swapped ? b : a, swapped ? a : b);
                EXPECT_EQ(run.err, 0);
                EXPECT_TRUE(heard_errors::list().empty());
                const std::vector<RimsAt> rims = rims_of(run.hdr);
                ASSERT_EQ(rims.size(), row.heights.size());
                for (size_t k = 0; k < rims.size(); ++k) {
                    EXPECT_NEAR(rims[k].z, row.heights[k], 1e-9);
                    EXPECT_EQ(rims[k].edges, row.edges_per_rim);
                    EXPECT_NEAR(rims[k].length, 2 * M_PI, 1e-6);
                }
                if (row.edges_per_rim == 1)
                    expect_closed_edges(run.hdr);
            }
    // Without pools every record is a request of its own and the plain
    // pair's sweep runs ten times as long (minutes): it runs in the pooled
    // build.
    if (kernel_test::pools_on())
        sweep_band_pair(-2, 0, 0, 2, false);
}

// Plain cylinders of one radius whose axes cross meet in two ellipses that
// cross where the cylinders touch, at (0, +-1, 0). Four edges end at each
// of those points, all at one vertex, and together they make up both
// ellipses. An edge running on through such a point turns there onto the
// other ellipse and crosses the edges of that one; one order of the faces
// had no edge end at (0, -1, 0), the other was refused. Either way round.
TEST_F(XffSeamPieces, EdgesEndWhereTheBranchesCross)
{
    const double touch[2][3] = {{0, 1, 0}, {0, -1, 0}};
    for (int swapped = 0; swapped < 2; ++swapped) {
        SCOPED_TRACE(swapped ? "swapped" : "in order");
        AG_SURFACE* z = plain(cylinder_z());
        AG_SURFACE* x = plain(cylinder_x());
        xff_faces::FaceFaceRun run(xff_faces::face_on(swapped ? x : z), xff_faces::face_on(swapped ? z : x));
        EXPECT_EQ(run.err, 0);
        std::vector<int> ids[2];
        for (AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next) {
            AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
            for (int end = 0; end < 2; ++end) {
                double P[3];
                ASSERT_EQ(ag_crv_end_pt(edge, end, P), 0);
                // The record's ends follow its own sense, the curve's the
                // edge's.
                const int id = (end != 0) != (a->te->revedge != 0) ? a->V_id1 : a->V_id0;
                for (int k = 0; k < 2; ++k)
                    if (ag_v_dist(P, touch[k], 3) < 1e-9)
                        ids[k].push_back(id);
            }
        }
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(ids[k].size(), 4u);
            for (int id : ids[k])
                EXPECT_EQ(id, ids[k][0]);
        }
        EXPECT_NE(ids[0][0], ids[1][0]);
        const double want = 2 * ellipse_length(1.0, std::sqrt(2.0));
        EXPECT_NEAR(edges_length(run.hdr), want, 1e-7 * want);
    }
}

}  // namespace

// A face pair whose surfaces the surface/surface driver refuses ends with
// the general route's own refusal, heard once at face level with the
// driver's err as its detail, and no edge: a plane 2e-13 into a torus near
// its top circle, the torus a plain spline surface so that the general
// route takes the pair: a loop narrower than the point tolerance can place
// (the driver's -2, which it reports itself), in either order.
// The driver's memory refusals reported nothing: two plain planes crossing
// in a line, with every allocation refused in turn, end each refused run
// with a message heard, or with the whole answer.
TEST_F(XffSeamPieces, ASurfacePairTheDriverRefusesIsHeardAtFaceLevel)
{
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order ? "plane first" : "torus first");
        AG_FACE* torus = xff_faces::face_on(plain(xss_cases::ring_torus()));
        AG_FACE* plane = xff_faces::face_on(xss_cases::tilted_plane(1e-3, 0.4 + std::tan(1e-3) + 0.2 * std::tan(1e-3) * std::tan(1e-3) - 2e-13));
        heard_errors::Recording recording;
        xff_faces::FaceFaceRun run(order ? plane : torus, order ? torus : plane);
        EXPECT_EQ(run.err, AG_XFF_ERR_SURFACES);
        EXPECT_EQ(run.made, 0);
        EXPECT_EQ(run.hdr.nteAdp, nullptr);
        EXPECT_EQ(run.hdr.nteBdp, nullptr);
        const std::vector<std::pair<int, int>>& heard = heard_errors::list();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), std::make_pair(int(AG_XFF_ERR_SURFACES), -2)), 1);
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                                [](const std::pair<int, int>& e) { return e.first == AG_XFF_ERR_SURFACES; }),
                  1);
    }

    AG_FACE *A = nullptr, *B = nullptr;
    AG_XFF_HEADER hdr{};
    std::vector<int> details;  // of the face-level refusals heard
    const auto make = [&] {
        A = xff_faces::face_on(plain(plane_z(0)));
        B = xff_faces::face_on(plain(plane_tilted(0.5)));
        hdr = AG_XFF_HEADER{};
        hdr.fA = A;
        hdr.fB = B;
        hdr.ftol = 1e-6;
    };
    const auto run = [&](int* err) {
        heard_errors::Recording recording;
        const int made = ag_x_face_face(&hdr, err);
        if (*err) {
            EXPECT_FALSE(heard_errors::list().empty()) << "err " << *err;
            for (const auto& e : heard_errors::list())
                if (e.first == AG_XFF_ERR_SURFACES)
                    details.push_back(e.second);
        }
        return std::vector<double>{double(made), edges_length(hdr)};
    };
    const auto drop = [&] {
        ag_tedl_ring_free(&hdr.nteAdp);
        ag_tedl_ring_free(&hdr.nteBdp);
        ag_face_release(&A);
        ag_face_release(&B);
    };
    kernel_test::expect_error_or_whole(
        make, run, drop, [](int) { return true; }, 1e-9);
    // The sweep reached the driver's own memory refusals.
    EXPECT_NE(std::find(details.begin(), details.end(), int(AG_XSS_ERR_MEMORY)), details.end());
}
