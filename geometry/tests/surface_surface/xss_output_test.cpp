// Filing the general intersection's results into the 3D header, the
// reference points made at inactive points on open boundaries, and
// releasing rings and chains member by member.
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

class XssOutputTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_crvs_list_free(&x3d.x_crvs);
        ag_crvs_list_free(&x3d.x_crvs_ov);
        void* p = x3d.x_pts;
        ag_free(&p);
        ag_xss_rings_free(&hdr);
        ag_pseg_loop_free(&psegs);
        OwningKernelTest::TearDown();
    }
    static AG_CURVE* line_curve(double y)
    {
        const double p[3] = {0, y, 0}, q[3] = {1, y, 0};
        AG_CURVE* crv = ag_crv_new(3);
        ag_crv_append_bs(crv, ag_bs_line(p, q, 3));
        return crv;
    }
    // A: z = 0 over [0, 1]^2; B crossing it (x = 0.5) or lying in it.
    void surfaces(bool crossing)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, p[3] = {0.5, 0, -0.5};
        const double rect[4] = {0, 0, 1, 1};
        hdr.srfA = own(ag_srf_plane_rect(o, x, y, rect));
        hdr.srfB = own(crossing ? ag_srf_plane_rect(p, y, z, rect) : ag_srf_plane_rect(o, x, y, rect));
        hdr.eps = 1e-6;
    }
    // An inactive point at (0.5, y, 0), dist apart.
    AG_IPT ipt(int V_id, double y, double dist)
    {
        AG_IPT ip = {};
        ip.V_id = V_id;
        ip.Va[0] = ip.Vb[0] = 0.5;
        ip.Va[1] = ip.Vb[1] = y;
        ip.pVa[0] = 0.5, ip.pVa[1] = y;
        ip.pVb[0] = y, ip.pVb[1] = 0.5;
        ip.dist = dist;
        return ip;
    }
    AG_XSS_3D_HEADER x3d = {};
    AG_XSS_HEADER hdr = {};
    AG_PSEG* psegs = nullptr;
};

TEST_F(XssOutputTest, OverlapBordersAndReferencePointsAreFiledApart)
{
    const AG_XSS_CSEG_CODES plain = {0, 0, 0, 0, 0, 0}, ovB = {0, 0, 0, 0, 0, -10}, ovA = {0, 0, 10, 0, 0, 0};
    AG_XSS_CSEG* c0 = ag_xss_cseg_new(nullptr, 1, 2, line_curve(0), nullptr, nullptr, plain);
    hdr.cseg0 = c0;
    ag_xss_cseg_new(c0, 3, 4, line_curve(1), nullptr, nullptr, ovB);
    ag_xss_cseg_new(c0, 5, 6, line_curve(2), nullptr, nullptr, ovA);
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, uv[2] = {0, 0};
    hdr.refpt0 = ag_xss_refpt_new(nullptr, 7, a, a, uv, uv, 0, 0);
    ag_xss_refpt_new(hdr.refpt0, 8, b, b, uv, uv, 0, 0);
    x3d.x_pts = ag_cpl_new(nullptr, nullptr, 0, 3);
    ag_cp_append_pt(x3d.x_pts, b, 3);  // replaced by the reference points

    ag_xss_output(&x3d, &hdr, 1);
    ASSERT_NE(x3d.x_crvs, nullptr);
    ASSERT_NE(x3d.x_crvs_ov, nullptr);
    EXPECT_EQ(x3d.x_crvs->n, 1);
    EXPECT_EQ(x3d.x_crvs_ov->n, 2);
    EXPECT_NE(c0->crv, nullptr);  // copies were filed
    ASSERT_NE(x3d.x_pts, nullptr);
    std::vector<double> ys;
    for (AG_CPOINT* cp = x3d.x_pts->cp1; cp; cp = cp->next)
        ys.push_back(cp->P[1]);
    EXPECT_EQ(ys, (std::vector<double>{2, 5}));

    ag_xss_output(&x3d, &hdr, 0);  // the segments' own curves go
    EXPECT_EQ(x3d.x_crvs->n, 2);
    EXPECT_EQ(x3d.x_crvs_ov->n, 4);
    for (AG_XSS_CSEG* cs = hdr.cseg0; cs; cs = cs->next == hdr.cseg0 ? nullptr : cs->next)
        EXPECT_EQ(cs->crv, nullptr);
}

// A reference point is made where the surfaces cross, replaced by a
// nearer one at the same place, and refused for surfaces lying in each
// other, for points too far apart or next to a segment's point.
TEST_F(XssOutputTest, ReferencePointsOnlyWhereTheSurfacesCross)
{
    surfaces(true);
    AG_IPT first = ipt(1, 0.3, 5e-7), nearer = ipt(2, 0.3, 1e-7), farther = ipt(3, 0.3, 3e-7),
           apart = ipt(4, 0.7, 1e-6);
    EXPECT_EQ(ag_ipt_to_refpt(&first, &hdr, psegs), 2);
    EXPECT_EQ(ag_ipt_to_refpt(&nearer, &hdr, psegs), 1);
    EXPECT_EQ(ag_ipt_to_refpt(&farther, &hdr, psegs), 0);
    EXPECT_EQ(ag_ipt_to_refpt(&apart, &hdr, psegs), 0);
    ASSERT_NE(hdr.refpt0, nullptr);
    EXPECT_EQ(hdr.refpt0->next, hdr.refpt0);
    EXPECT_EQ(hdr.refpt0->V_id, 2);
    EXPECT_EQ(hdr.refpt0->dist, 1e-7);
    EXPECT_EQ(hdr.refpt0->ptype, 0);

    AG_SSXD* chain = nullptr;
    xss_test::point(&chain, 9, -1, {0.5, 0.8, 0});
    xss_test::point(&chain, 10, 1, {0.5, 0.9, 0});
    ag_pseg_add_chain(&psegs, chain);
    AG_IPT by_segment = ipt(5, 0.8, 0);
    EXPECT_EQ(ag_ipt_to_refpt(&by_segment, &hdr, psegs), 0);

    ag_xss_refpt_ring_free(&hdr.refpt0);
    surfaces(false);
    AG_IPT tangent = ipt(6, 0.3, 0);
    EXPECT_EQ(ag_ipt_to_refpt(&tangent, &hdr, psegs), 0);
    EXPECT_EQ(hdr.refpt0, nullptr);
}

TEST_F(XssOutputTest, OpenBoundaryCornersAndEdges)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, x, y, rect));
    AG_SNODE* node = plane->node0;
    EXPECT_EQ(ag_span_on_open_boundary(plane, node), 1);
    struct Row {
        int corner, on_boundary, edge, sing, formu, expected;
    };
    const Row rows[] = {
        {0, 1, -1, 0, 0, 1},   // a corner: its two edges
        {-1, 1, -1, 0, 0, 0},  // neither corner nor edge
        {0, 0, -1, 0, 0, 0},   // the span is not on an open boundary
        {-1, 1, 1, 0, 1, 0},   // edge u = umax of a surface closed in u
        {-1, 1, 0, 0, 1, 1},   // edge v = vmin of it stays open
        {-1, 1, 0, 1, 1, 0},   // a pole on edge 0: the edges beside it are closed
        {-1, 1, 0, 1, 0, 1},   // ... and open
    };
    for (const Row& r : rows) {
        plane->formu = r.formu;
        EXPECT_EQ(ag_ipt_on_open_boundary(node, r.corner, plane, r.on_boundary, r.edge, r.sing), r.expected)
            << r.corner << " " << r.edge << " " << r.sing << " " << r.formu;
    }
    plane->formu = 0;
}

int g_released = 0;
void release_refpt(void** pm)
{
    ++g_released;
    ag_xss_refpt_free(reinterpret_cast<AG_XSS_REFPT**>(pm));
}

TEST_F(XssOutputTest, ListsAreReleasedMemberByMember)
{
    const double a[3] = {0, 0, 0}, uv[2] = {0, 0};
    AG_XSS_REFPT* ring = ag_xss_refpt_new(nullptr, 1, a, a, uv, uv, 0, 0);
    for (int k = 2; k <= 3; ++k)
        ag_xss_refpt_new(ring, k, a, a, uv, uv, 0, 0);
    g_released = 0;
    void* head = ring;
    ag_list_free_each(&head, release_refpt);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(g_released, 3);

    // A chain: null-terminated, no prev at its head.
    AG_XSS_REFPT* c1 = ag_xss_refpt_new(nullptr, 1, a, a, uv, uv, 0, 0);
    AG_XSS_REFPT* c2 = ag_xss_refpt_new(nullptr, 2, a, a, uv, uv, 0, 0);
    c1->next = c2, c1->prev = nullptr;
    c2->next = nullptr, c2->prev = nullptr;
    g_released = 0;
    head = c1;
    ag_list_free_each(&head, [](void** pm) {
        ++g_released;
        auto* r = static_cast<AG_XSS_REFPT*>(*pm);
        r->next = r->prev = r;  // a ring of one for the record's own free
        ag_xss_refpt_free(reinterpret_cast<AG_XSS_REFPT**>(pm));
    });
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(g_released, 2);
}

}  // namespace
