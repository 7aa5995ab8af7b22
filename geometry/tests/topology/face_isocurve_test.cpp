// Iso-curves of a trimmed face, cut to the stretches inside its loops: the
// cylinder face with a window [0.3, 0.45] x [0.3, 0.7] in (u, v), through
// both variants, the face class's slot and a line along the window's side.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using FaceIsocurve = KernelTest;

struct Piece {
    double lo, hi;
};

// The pieces' domains, after checking that each runs on the surface along
// the iso-line.
std::vector<Piece> pieces(AG_CURVE* c, AG_SURFACE* srf, bool u_fixed, double x)
{
    std::vector<Piece> out;
    if (!c)
        return out;
    EXPECT_EQ(c->form, -2);
    AG_SPLINE* bs = c->bs0;
    for (int i = 0; i < c->nbs; ++i, bs = bs->next) {
        double lo = *bs->node0->t, hi = *bs->noden->t;
        out.push_back({lo, hi});
        for (double f : {0.0, 0.4, 1.0}) {
            double t = lo + f * (hi - lo), P[3], S[3];
            ag_eval_pt(t, bs, P);
            ag_srf_eval_pt(u_fixed ? x : t, u_fixed ? t : x, srf, S);
            EXPECT_LT(ag_v_dist(P, S, 3), 1e-12);
        }
    }
    return out;
}

void expect_pieces(const std::vector<Piece>& got, const std::vector<Piece>& want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].lo, want[i].lo, tol) << i;
        EXPECT_NEAR(got[i].hi, want[i].hi, tol) << i;
    }
}

TEST_F(FaceIsocurve, PiecesInsideTheLoopsInOrder)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    AG_SURFACE* srf = face->srf;
    struct Row {
        bool u_fixed;
        double x;
        std::vector<Piece> want;
    } rows[] = {
        {true, 0.4, {{0, 0.3}, {0.7, 1}}},  // enters and leaves twice
        {true, 0.1, {{0, 1}}},
        {false, 0.5, {{0, 0.3}, {0.45, 1}}},
        {false, 0.2, {{0, 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE((r.u_fixed ? "u = " : "v = ") + std::to_string(r.x));
        for (int variant = 0; variant < 3; ++variant) {
            int status = 7;
            AG_CURVE* c = nullptr;
            if (variant == 0) {
                c = r.u_fixed ? ag_face_isocurve_u(r.x, srf, face->ob, &status)
                              : ag_face_isocurve_v(r.x, srf, face->ob, &status);
            } else if (variant == 1) {
                AG_ISOCURVE_CUT in = {r.x, srf, face->ob, r.u_fixed ? 0 : 1, &status};
                c = ag_face_isocurve_cut(&in);
            } else {
                status = 0;
                c = static_cast<AG_CURVE*>(ag_isocurve(face, r.x, r.u_fixed ? 1 : 2));
            }
            EXPECT_EQ(status, 0);
            ASSERT_NE(c, nullptr) << variant;
            std::vector<Piece> got = pieces(c, srf, r.u_fixed, r.x);
            expect_pieces(got, r.want, 1e-9);
            // Pieces that reach the domain's edge end exactly there.
            EXPECT_EQ(got.front().lo, 0.0);
            EXPECT_EQ(got.back().hi, 1.0);
            ag_free(&c);
        }
    }
    ag_free(&face);
}

TEST_F(FaceIsocurve, OutsideTheDomainAndAlongALoop)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    int status = 7;
    EXPECT_EQ(ag_face_isocurve_u(1.5, face->srf, face->ob, &status), nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_face_isocurve_v(-0.2, face->srf, face->ob, &status), nullptr);
    EXPECT_EQ(status, 0);
    // Along the window's left side the breakpoint variant counts the line
    // as inside: one piece over the whole height.
    AG_ISOCURVE_CUT in = {0.3, face->srf, face->ob, 0, &status};
    AG_CURVE* c = ag_face_isocurve_cut(&in);
    ASSERT_NE(c, nullptr);
    expect_pieces(pieces(c, face->srf, true, 0.3), {{0, 1}}, 1e-9);
    ag_free(&c);
    ag_free(&face);
}

// Memory refused at any request gives a status or every piece, never
// fewer with status 0 (a loop whose box or crossing could not be filed was
// passed over, leaving one piece where there are two). Both variants, an
// iso-line entering and leaving twice.
TEST_F(FaceIsocurve, RefusedAtEachRequestGivesAStatusOrEveryPiece)
{
    for (int by_breaks = 0; by_breaks < 2; ++by_breaks) {
        SCOPED_TRACE(by_breaks ? "by breakpoints" : "by crossings");
        AG_FACE* face = nullptr;
        kernel_test::expect_error_or_whole(
            [&] { face = topo_test::cylinder_face_with_hole(); },
            [&](int* err) {
                AG_ISOCURVE_CUT in = {0.4, face->srf, face->ob, 0, err};
                AG_CURVE* c = by_breaks ? ag_face_isocurve_cut(&in) : ag_face_isocurve_u(0.4, face->srf, face->ob, err);
                std::vector<double> got;
                if (*err) {
                    EXPECT_EQ(c, nullptr);
                }
                for (const Piece& p : pieces(c, face->srf, true, 0.4)) {
                    got.push_back(p.lo);
                    got.push_back(p.hi);
                }
                ag_free(&c);
                return got;
            },
            [&] { ag_free(&face); }, [](int) { return true; }, 1e-9);
    }
}

}  // namespace
