// The tracer's dumps go through the kernel's print hook with their fixed
// texts, and the vertex/edge census counts only what the codes mark.
#include "geometry/tests/surface_surface/xss_work_helpers.h"

using namespace xss_test;

namespace {

// Checks the text each dump writes by building small rings of tracer records by hand and comparing
// what the print hook received. The tests hang their rings on the four members instead of freeing
// them locally, so TearDown releases whatever a test built even after a failed expectation. A test
// that leaves a member unused leaves it null, so each of the loop frees must accept an empty head.
class XssDumpsTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_ssxd_loop_free(&loop);
        ag_pseg_loop_free(&segs);
        ag_cnorm_loop_free(&cnorms);
        ag_ipt_loop_free(&ipts);
        KernelTest::TearDown();
    }
    AG_SSXD* loop = nullptr;
    AG_PSEG* segs = nullptr;
    AG_CNORM* cnorms = nullptr;
    AG_IPT* ipts = nullptr;
};

TEST_F(XssDumpsTest, PointPrintsItsFieldsAndTheSidesThatHaveASpan)
{
    AG_SSXD* p = point(&loop, 7, -2, {1, 2.5, 0}, {0, 1, 0});
    // Only the address matters: a non-null node makes side A print its block. B.node stays unset,
    // so side B ends after its heading.
    AG_SNODE nd = {};
    p->A.node = &nd;
    p->A.pV[0] = 0.25;
    p->A.pV[1] = 0.5;
    p->A.dpV[0] = 1;
    p->A.pc_on_s = 1;
    p->A.lhs = 3;
    PrintCapture out;
    ag_ssxd_print(p, "1");
    // The m_seg field has no newline of its own, so the heading of span A continues on that line.
    EXPECT_EQ(out.text(),
              "\n   span/span data  1\n"
              "   V_id = 7  ss_tan = 0  s_e_i = -2\n"
              "   V:  1\n 2.5\n 0\n\n"
              "   dV:  0\n 1\n 0\n\n"
              "   m_seg? 0"
              "   point data span A :\n"
              "      pV:  0.25\n 0.5\n\n"
              "      dpV:  1\n 0\n\n"
              "      sing = 0  pc_on_s = 1\n"
              "      udir = 0  vdir = 0\n"
              "      lhs = 3  rhs = 0\n"
              "   point data span B :\n");
    // PrintCapture reads the buffer shared through captured(), so it must be emptied here or the
    // exact comparison below would also see the first dump.
    captured().clear();
    ag_ssxd_print(nullptr, "x");
    EXPECT_EQ(out.text(), "    ssxd is null\n");
}

TEST_F(XssDumpsTest, SegmentsAndTheirUnfinishedReport)
{
    AG_XSS_HEADER hdr = {};
    hdr.eps = 1e-6;
    hdr.ftol = 0.001;
    {
        // Each dump gets a capture in its own scope, because the checks expect the text to begin
        // with that dump.
        PrintCapture out;
        ag_xss_print_segs("AB", &hdr, nullptr);
        EXPECT_EQ(out.text(), "Surface/surface inters. segment data for AB\nno point segments\n");
    }
    AG_SSXD* c = nullptr;
    point(&c, 1, -1);
    point(&c, 2, 1);
    // From here the chain is reached through segs, which TearDown frees; freeing c as well would
    // release the points twice.
    ag_pseg_add_chain(&segs, c);
    {
        PrintCapture out;
        ag_xss_print_segs("AB", &hdr, segs);
        const std::string& t = out.text();
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with this prefix.
        EXPECT_EQ(t.rfind("Surface/surface inters. segment data for AB\neps  = 1e-06 ftol = 0.001\npoint segments:\n"
                          "\n   point segment # 1   lhsA, rhsA, lhsB, rhsB: 0  0  0  0\n"
                          "\n   span/span data  1\n",
                          0),
                  0u)
            << t;
        EXPECT_NE(t.find("\n   span/span data  2\n"), std::string::npos);
    }
    {
        PrintCapture out;
        ag_pseg_print_unfinished(segs);
        const std::string& t = out.text();
        // The end points carry s_e_i -1 and 1, which counts as unfinished. This report labels them
        // ssxd0 and ssxd1, where the plain dump numbers them 1 and 2.
        EXPECT_EQ(t.rfind("\npoint segment # 1 is unfinished:\n\n   span/span data  ssxd0\n", 0), 0u) << t;
        EXPECT_NE(t.find("\n   span/span data  ssxd1\n"), std::string::npos);
        EXPECT_NE(t.find("\nTotal of 1 unfinished point segments\n"), std::string::npos);
    }
    // With 2 at the end and -2 at the start, the same segment no longer counts as unfinished.
    segs->ssxd1->s_e_i = 2;
    segs->ssxd0->s_e_i = -2;
    PrintCapture out;
    ag_pseg_print_unfinished(segs);
    EXPECT_EQ(out.text(), "  No unfinished point segments\n");
}

TEST_F(XssDumpsTest, CommonNormalPrintsOnlyTheBoxesItHas)
{
    AG_CNORM* cn = ag_cnorm_add(&cnorms);
    cn->pVa[0] = 0.5;
    cn->pVa[1] = 0.25;
    cn->uvboxa = ag_box_new(2);
    cn->uvboxa->min[0] = 0.5;
    cn->uvboxa->min[1] = 0.25;
    cn->uvboxa->max[0] = 0.75;
    cn->uvboxa->max[1] = 1;
    PrintCapture out;
    ag_cnorm_print("3", cn);
    const std::string& t = out.text();
    // V_id and dist were not set above, so the -1 values are the defaults a new common normal
    // starts with.
    EXPECT_EQ(t.rfind("    common normal data  3\n      V_id = -1  samedir = 0\n      dist = -1\n      Va:  0\n", 0),
              0u)
        << t;
    EXPECT_NE(t.find("      pVa:  0.5\n 0.25\n\n"), std::string::npos);
    EXPECT_NE(t.find("       uvboxa  min 0.5 0.25  max 0.75 1\n"), std::string::npos);
    EXPECT_EQ(t.find("uvboxb"), std::string::npos);
}

TEST_F(XssDumpsTest, LoopsPrintTheirNullMessages)
{
    PrintCapture out;
    ag_ssxd_loop_print(nullptr);
    ag_cnorm_loop_print(nullptr);
    ag_ipt_loop_print(nullptr);
    ag_spanpair_print(nullptr, "1");
    ag_spa_print(nullptr, "1");
    ag_ccxd_print(nullptr, 3);
    ag_poncrv_print(nullptr, 3);
    ag_ponsrf_print(nullptr);
    // One capture collects all eight calls, so the messages must appear in call order. The 3
    // passed to two of them is not printed for a null record.
    EXPECT_EQ(out.text(),
              "  ssxd loop is null\n  cnorm loop is null\n  inactive point loop is null\n  spAspB is null\n"
              " spAspd is null\n          NULL c/c intersection\n          NULL point on curve\n"
              "\n          NULL point on surface\n");
}

TEST_F(XssDumpsTest, InactivePoint)
{
    // The assignment that follows overwrites the whole record, ring links included. Its first two
    // values therefore point back to ip, keeping a ring of one that the printer and the loop free
    // can walk.
    AG_IPT* ip = static_cast<AG_IPT*>(ag_ring_insert_new(nullptr, nullptr, sizeof(AG_IPT)));
    *ip = {ip, ip, nullptr, 4, {1, 0, 0}, {1, 0, 0}, {0, 1}, {1, 0}, 0, 2, -1, -1, 3, 1, 0, 5};
    ipts = ip;
    PrintCapture out;
    ag_ipt_loop_print(ipts);
    EXPECT_EQ(out.text(),
              "\n  inactive points\n"
              "    inactive point data  1\n"
              "      V_id = 4  type = 5\n"
              "      dist = 0\n"
              "      cornerA = 2  edgeA = -1  singA = 1\n"
              "      cornerB = -1  edgeB = 3  singB = 0\n"
              "      Va:  1\n 0\n 0\n\n"
              "      Vb:  1\n 0\n 0\n\n"
              "      pVa:  0\n 1\n\n"
              "      pVb:  1\n 0\n\n");
}

TEST_F(XssDumpsTest, BispanReportsItsGlobalCommonNormalState)
{
    AG_XSS_BISPAN bs = {};
    AG_XSS_GCNORM g = {-1, nullptr};
    // State 1 has two outcomes, told apart by whether the loop is null, so the table needs both
    // fields.
    struct Case {
        int state;
        bool loop;
        const char* text;
    } cases[] = {{-1, false, "no global common normal points; not special case\n"},
                 {0, false, "special case global cnorms not yet computed\n"},
                 {1, false, "no special case global cnorms were found\n"},
                 {1, true, "special case global cnorms\n\n  common normal points\n    common normal data  1\n"}};
    bs.gcnorm = &g;
    ag_cnorm_add(&cnorms);
    for (const Case& c : cases) {
        g.state = c.state;
        // g only borrows the ring; the fixture keeps ownership and frees it.
        g.loop = c.loop ? cnorms : nullptr;
        PrintCapture out;
        ag_bispan_print("AB", &bs);
        std::string head = std::string("Surface bispan intersection data for AB\nno undistributed ssxds\n") + c.text;
        EXPECT_EQ(out.text().rfind(head, 0), 0u) << out.text();
        // The closing message is 15 characters long, newline included. Checking just the head and
        // the tail leaves room for the common normal's fields, which the last case prints in
        // between.
        EXPECT_EQ(out.text().substr(out.text().size() - 15), "no nodeA nodes\n");
    }
}

TEST_F(XssDumpsTest, VertexEdgeCensusCountsWhatTheCodesMark)
{
    AG_VE* ve = static_cast<AG_VE*>(ag_alloc(sizeof(AG_VE)));
    *ve = {};
    double k = 0.5;
    AG_VE_NODE* ua = static_cast<AG_VE_NODE*>(ag_ring_insert_new(nullptr, nullptr, sizeof(AG_VE_NODE)));
    AG_VE_NODE* ua2 = static_cast<AG_VE_NODE*>(ag_ring_insert_new(ua, nullptr, sizeof(AG_VE_NODE)));
    AG_VE_NODE* va = static_cast<AG_VE_NODE*>(ag_ring_insert_new(nullptr, nullptr, sizeof(AG_VE_NODE)));
    AG_VE_NODE* ub = static_cast<AG_VE_NODE*>(ag_ring_insert_new(nullptr, nullptr, sizeof(AG_VE_NODE)));
    AG_VE_VB* vb = static_cast<AG_VE_VB*>(ag_ring_insert_new(nullptr, nullptr, sizeof(AG_VE_VB)));
    // Fields are set one by one so that the ring links made by the insert survive.
    for (AG_VE_NODE* r : {ua, ua2, va, ub}) {
        r->spare = nullptr;
        r->knot = &k;
        r->first = nullptr;
    }
    // Clearing the record also wipes its links, so the ring of one is rebuilt from this pointer
    // right after.
    AG_VE_VB* links = vb;
    *vb = {};
    vb->next = vb->prev = links;
    vb->knot = &k;
    // Each level reaches the next through first: ua, va, ub, vb. ua2 has no children, yet it still
    // counts as the second uA.
    ua->first = va;
    va->first = ub;
    ub->first = vb;
    ve->root = ua;
    ve->leaf = vb;
    // A point on B marked, one on a curve present but unmarked, a loop of
    // two curve/curve points marked.
    vb->VAonSB = static_cast<AG_PONSRF*>(ag_alloc(sizeof(AG_PONSRF)));
    *vb->VAonSB = {};
    vb->VAonEB[1] = static_cast<AG_PONCRV*>(ag_alloc(sizeof(AG_PONCRV)));
    *vb->VAonEB[1] = {};
    double P[3] = {0, 0, 0};
    AG_CCXD* cc = ag_ccxd_new(nullptr, nullptr, 0, 0, P, P, 0, 0, 3);
    ag_ccxd_new(cc, nullptr, 1, 1, P, P, 0, 0, 3);
    vb->EBxEA[1][0] = cc;
    // The second shift, 2 * 2 past AG_VE_Q_EBEA, marks entry [1][0], which the dump reads back as
    // 1. No bit is set for VAonEB[1], so that point is left out although its pointer is set.
    vb->flags = (1 << AG_VE_Q_VASB) | (1 << (AG_VE_Q_EBEA + 2 * 2));
    int bytes;
    {
        PrintCapture out;
        bytes = ag_ve_print(ve, 0);
        EXPECT_EQ(out.text(),
                  "\n***** SUMMARY OF VE DATA MEMORY ******\n   uA's: 2\n   vA's: 1\n   uB's: 1\n   vB's: 1\n"
                  "   poncrv's: 0\n   ponsrf's: 1\n   ccxeps's: 2\n   total bytes allocated for VE data: " +
                      std::to_string(bytes) + "\n");
    }
    // Four nodes are two uA, one vA and one uB. The total covers neither the unmarked AG_PONCRV
    // nor the AG_VE itself, though both were allocated.
    EXPECT_EQ(bytes, int(4 * sizeof(AG_VE_NODE) + sizeof(AG_VE_VB) + sizeof(AG_PONSRF) + 2 * sizeof(AG_CCXD)));
    {
        PrintCapture out;
        ag_ve_print(ve, 1);
        const std::string& t = out.text();
        EXPECT_NE(t.find("\nV/E data structure\n\n"), std::string::npos);
        EXPECT_NE(t.find("******** UA RECORD #2 *********\n"), std::string::npos);
        EXPECT_NE(t.find("      ******** VB RECORD #1 *********\n"), std::string::npos);
        EXPECT_NE(t.find("      q_VASB, q_VBSA: 1 0\n      q_VAEB: 0 0\n"), std::string::npos);
        EXPECT_NE(t.find("      VAonSB: \n"), std::string::npos);
        EXPECT_EQ(t.find("VAonEB[1]"), std::string::npos);
        EXPECT_NE(t.find("      q_EBEA[1][0]: 1\n      EBxEA[1][0]: \n"), std::string::npos);
        EXPECT_EQ(t.find("All q_ExE's = 0"), std::string::npos);
    }
    // No fixture member holds this tree, so the test must free it itself; the call also nulls the
    // pointer.
    ag_ve_free(&ve);
    EXPECT_EQ(ve, nullptr);
}

TEST_F(XssDumpsTest, SilencedByAQuietHook)
{
    ag_print_fn previous = ag_set_print_fn([](const char*) {});
    // Capturing stdout shows that neither dump writes around the hook, even for null input.
    testing::internal::CaptureStdout();
    ag_ve_print(nullptr, 1);
    ag_bispan_print("x", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The hook outlives the test, so the previous one has to be put back or later dumps would stay
    // silent.
    ag_set_print_fn(previous);
}

}  // namespace
