// A boundary piece that cannot be made an edge: a stretch along the seam
// of its own face's closed surface is no border and is skipped without an
// error; any other (here a rim that does not lie on the other face) ends
// the pair with AG_XFF_ERR_UNFITTED through the error hook.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_boundary.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffBoundaryUnfitted = KernelTest;

// A cylinder about z from z = -2 to 2 without its special record, so that
// only the general routes see it.
AG_FACE* plain_cylinder(double r)
{
    int code = 0;
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
    AG_SURFACE* srf = ag_srf_cylinder(p, q, r, &code);
    srf->stype = 0;
    return xff_faces::face_on(srf);
}

// The (u, v) of te's own curve at parameter t of its 3D edge.
void uv_at(AG_TEDGE* te, double t, double* uv)
{
    double w[3];
    ag_crv_pt_at(te->pedge, te->revedge ? -t : t, w);
    uv[0] = w[0], uv[1] = w[1];
}

// The boundary tedge of the face whose (u, v) curve keeps coordinate k
// (0 u, 1 v) at the domain's end `high`.
AG_TEDGE* side_at(AG_FACE* face, int k, int high)
{
    double u[2], v[2];
    ag_srf_domain(face->srf, u, v);
    const double want = k ? v[high] : u[high];
    AG_TEDGE* te = face->ob->te0;
    do {
        double d[2], a[2], b[2];
        ag_crv_get_domain(static_cast<AG_CURVE*>(ag_te_edge(te)), d);
        uv_at(te, d[0], a);
        uv_at(te, d[1], b);
        if (std::fabs(a[k] - want) < 1e-12 && std::fabs(b[k] - want) < 1e-12)
            return te;
        te = te->next;
    } while (te != face->ob->te0);
    return nullptr;
}

// A's piece of te between a quarter and three quarters of its edge,
// against B.
int make_piece(AG_FACE* A, AG_FACE* B, AG_TEDGE* te, int* err, AG_TEDL** ra, AG_TEDL** rb)
{
    AG_XFF_VTX v[2]{};
    double d[2];
    AG_CURVE* c = static_cast<AG_CURVE*>(ag_te_edge(te));
    ag_crv_get_domain(c, d);
    for (int i = 0; i < 2; ++i) {
        v[i].tA = d[0] + (0.25 + 0.5 * i) * (d[1] - d[0]);
        ag_crv_pt_at(c, v[i].tA, v[i].P);
        uv_at(te, v[i].tA, v[i].uvA);
        v[i].uvB[0] = v[i].uvA[0], v[i].uvB[1] = v[i].uvA[1];
        v[i].teA = te;
        v[i].bflagA = 1;
        v[i].vidA = i + 1;
    }
    AG_XFF_PAIR pair{};
    pair.faceA = A;
    pair.faceB = B;
    return ag_xff_boundary_edge_make(&pair, 1e-6, ra, rb, err, &v[1], &v[0]);
}

}  // namespace

TEST_F(XffBoundaryUnfitted, ASeamPieceIsSkippedAndAnyOtherUnfittablePieceEndsThePair)
{
    AG_FACE* A = plain_cylinder(1.0);
    AG_FACE* copy = plain_cylinder(1.0);
    AG_FACE* wider = plain_cylinder(1.5);
    AG_TEDGE* seam = side_at(A, 0, 1);
    AG_TEDGE* rim = side_at(A, 1, 0);
    ASSERT_NE(seam, nullptr);
    ASSERT_NE(rim, nullptr);
    struct Case {
        const char* name;
        AG_FACE* other;
        AG_TEDGE* te;
        int made, err, detail;
    };
    const Case cases[] = {
        {"the rim on its copy: an edge", copy, rim, 1, 0, 0},
        {"the seam on its copy: no border, no error", copy, seam, 0, 0, 0},
        {"the rim off the wider cylinder: refused", wider, rim, 0, AG_XFF_ERR_UNFITTED, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_TEDL* ra = nullptr;
        AG_TEDL* rb = nullptr;
        int err = 0, made = 0;
        {
            heard_errors::Recording recording;
            made = make_piece(A, c.other, c.te, &err, &ra, &rb);
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(ra != nullptr, c.made == 1);
        const auto& heard = heard_errors::list();
        if (c.err) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].first, c.err);
            EXPECT_EQ(heard[0].second, c.detail);
        } else {
            EXPECT_TRUE(heard.empty());
        }
        ag_tedl_ring_free(&ra);
        ag_tedl_ring_free(&rb);
    }
    ag_face_release(&A);
    ag_face_release(&copy);
    ag_face_release(&wider);
}
