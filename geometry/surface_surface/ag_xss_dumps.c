/* Diagnostic dumps of the surface/surface tracer's work records. They are
 * never called by the intersection itself and go through the kernel's print
 * hook, so that a host can capture or silence them. */
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"
#include "geometry/kernel/ag_internal.h"

#include <stdio.h>

/* Prints the tracer's records as indented text, from containers down to single points: a
   container's function walks each of its rings, numbers the members from 1 and hands them to the
   function that prints one record. The rings are closed through next, so EACH stops when next
   leads back to the first member; a null ring gives no pass and a ring of one gives one pass. No
   state is kept between calls. The vertex/edge tree is also counted on the way, in a census that
   its top function owns and passes down by pointer. */
#define EACH(type, p, first) for (const type* p = (first); p; p = p->next == (first) ? NULL : p->next)

/* The line break is inside the loop's format, so the first number follows the label, every later
   one gets a line of its own, and a blank line closes the vector. Fifteen significant digits do
   not tell all doubles apart: two values printed alike may still differ in their last bits. */
static void pr_vec(const char* label, const double* v, int n)
{
    ag_printf("%s: ", label);
    for (int i = 0; i < n; ++i)
        ag_printf(" %.15g\n", v[i]);
    ag_printf("\n");
}

/* ---- Points and segments ------------------------------------------------------------ */

static void ssxd_pt_print(const char* heading, const AG_SSXD_PT* s)
{
    /* The heading comes before the test of node, so a side without a node still shows its heading,
       with nothing under it. The other fields of such a side are not read. */
    ag_printf("%s", heading);
    if (!s->node)
        return;
    pr_vec("      pV", s->pV, 2);
    pr_vec("      dpV", s->dpV, 2);
    ag_printf("      sing = %d  pc_on_s = %d\n", s->sing, s->pc_on_s);
    ag_printf("      udir = %d  vdir = %d\n", s->udir, s->vdir);
    ag_printf("      lhs = %d  rhs = %d\n", s->lhs, s->rhs);
}

/* The label must be a valid string when ssxd is set; for a null ssxd it is not read. Both sides
   are handed on whatever they hold, since the point printer itself deals with a side that has no
   node. */
void ag_ssxd_print(const AG_SSXD* ssxd, const char* label)
{
    if (!ssxd) {
        ag_printf("    ssxd is null\n");
        return;
    }
    ag_printf("\n   span/span data  %s\n", label);
    ag_printf("   V_id = %d  ss_tan = %d  s_e_i = %d\n", ssxd->V_id, ssxd->ss_tan, ssxd->s_e_i);
    pr_vec("   V", ssxd->V, 3);
    pr_vec("   dV", ssxd->dV, 3);
    /* No line break here: the heading of span A continues this line, and that heading brings the
       break. */
    ag_printf("   m_seg? %d", ssxd->m_seg);
    ssxd_pt_print("   point data span A :\n", &ssxd->A);
    ssxd_pt_print("   point data span B :\n", &ssxd->B);
}

/* n is only the number to show, chosen by the caller. The points come from the ring that starts at
   ssxd0; ssxd1 is not read here, so it shows up only as a member of that ring. A null segment
   prints nothing at all, unlike a null point. */
void ag_pseg_print(const AG_PSEG* pseg, int n)
{
    if (!pseg)
        return;
    ag_printf("\n   point segment # %d", n);
    ag_printf("   lhsA, rhsA, lhsB, rhsB: %d  %d  %d  %d\n", pseg->lhsA, pseg->rhsA, pseg->lhsB, pseg->rhsB);
    int k = 0;
    EACH(AG_SSXD, p, pseg->ssxd0)
    {
        char label[16];
        snprintf(label, sizeof label, "%d", ++k);
        ag_ssxd_print(p, label);
    }
}

/* Without segments it stops before the tolerances. A null xss is allowed and shows both tolerances
   as 0, so a printed 0 can mean either a stored zero or no header. */
void ag_xss_print_segs(const char* name, const AG_XSS_HEADER* xss, const AG_PSEG* psegs)
{
    ag_printf("Surface/surface inters. segment data for %s\n", name);
    if (!psegs) {
        ag_printf("no point segments\n");
        return;
    }
    ag_printf("eps  = %.15g ftol = %.15g\n", xss ? xss->eps : 0.0, xss ? xss->ftol : 0.0);
    ag_printf("point segments:\n");
    int n = 0;
    EACH(AG_PSEG, g, psegs)
    ag_pseg_print(g, ++n);
}

/* Counts the segments that lack an end or that ag_pseg_finished turns down, and prints the ends of
   the latter. For three segments of which the first is finished, the second has no ssxd1 and the
   third is unfinished, it names numbers 2 and 3 and gives a total of 2. An empty ring reports no
   unfinished segments. */
void ag_pseg_print_unfinished(const AG_PSEG* psegs)
{
    int n = 0, unfinished = 0;
    EACH(AG_PSEG, g, psegs)
    {
        /* Finished segments are numbered too, so a number here names the same segment as in
           ag_xss_print_segs for the same ring. */
        ++n;
        /* This test must come first: ag_pseg_finished and the two prints below are then reached
           only with both ends set. */
        if (!g->ssxd0 || !g->ssxd1) {
            ag_printf("\npoint segment %d has null end xssd\n", n);
            ++unfinished;
        } else if (!ag_pseg_finished(g)) {
            ag_printf("\npoint segment # %d is unfinished:\n", n);
            ag_ssxd_print(g->ssxd0, "ssxd0");
            ag_ssxd_print(g->ssxd1, "ssxd1");
            ++unfinished;
        }
    }
    if (unfinished)
        ag_printf("\nTotal of %d unfinished point segments\n", unfinished);
    else
        ag_printf("  No unfinished point segments\n");
}

/* Works for any ring of these points, whether it hangs on a span pair or is the undistributed ring
   of the bispan record. The numbers are positions counted from the member passed in, so starting
   at another member renumbers the points. */
void ag_ssxd_loop_print(const AG_SSXD* loop)
{
    if (!loop) {
        ag_printf("  ssxd loop is null\n");
        return;
    }
    ag_printf("\n  intersection points\n");
    int k = 0;
    EACH(AG_SSXD, p, loop)
    {
        char label[16];
        snprintf(label, sizeof label, "%d", ++k);
        ag_ssxd_print(p, label);
    }
}

/* ---- Common-normal and inactive points ------------------------------------------------ */

static void uvbox_print(const char* label, const AG_BOX* box)
{
    /* A missing box leaves no line in the dump. Of a box that is there, only the first two
       coordinates are shown, as the box lies in the parameter plane. */
    if (!box)
        return;
    ag_printf("%s min %.15g %.15g  max %.15g %.15g\n", label, box->min[0], box->min[1], box->max[0], box->max[1]);
}

/* Va and pVa belong to surface A, Vb and pVb to surface B; the pV pairs are the parameters that
   the cut search compares with a patch's range. The two boxes are optional, and one that is null
   is left out without a message. */
void ag_cnorm_print(const char* label, const AG_CNORM* cn)
{
    if (!cn) {
        ag_printf("    common normal data  %s is null\n", label);
        return;
    }
    ag_printf("    common normal data  %s\n", label);
    ag_printf("      V_id = %d  samedir = %d\n", cn->V_id, cn->samedir);
    ag_printf("      dist = %.15g\n", cn->dist);
    pr_vec("      Va", cn->Va, 3);
    pr_vec("      Vb", cn->Vb, 3);
    pr_vec("      Na", cn->Na, 3);
    pr_vec("      Nb", cn->Nb, 3);
    pr_vec("      pVa", cn->pVa, 2);
    pr_vec("      pVb", cn->pVb, 2);
    pr_vec("      uva", cn->uva, 2);
    pr_vec("      uvb", cn->uvb, 2);
    uvbox_print("       uvboxa ", cn->uvboxa);
    uvbox_print("       uvboxb ", cn->uvboxb);
}

void ag_cnorm_loop_print(const AG_CNORM* loop)
{
    if (!loop) {
        ag_printf("  cnorm loop is null\n");
        return;
    }
    ag_printf("\n  common normal points\n");
    int k = 0;
    EACH(AG_CNORM, p, loop)
    {
        char label[16];
        snprintf(label, sizeof label, "%d", ++k);
        ag_cnorm_print(label, p);
    }
}

void ag_ipt_print(const char* label, const AG_IPT* ip)
{
    if (!ip) {
        ag_printf("    inactive point data  %s is null\n", label);
        return;
    }
    ag_printf("    inactive point data  %s\n", label);
    ag_printf("      V_id = %d  type = %d\n", ip->V_id, ip->type);
    ag_printf("      dist = %.15g\n", ip->dist);
    ag_printf("      cornerA = %d  edgeA = %d  singA = %d\n", ip->cornerA, ip->edgeA, ip->singA);
    ag_printf("      cornerB = %d  edgeB = %d  singB = %d\n", ip->cornerB, ip->edgeB, ip->singB);
    pr_vec("      Va", ip->Va, 3);
    pr_vec("      Vb", ip->Vb, 3);
    pr_vec("      pVa", ip->pVa, 2);
    pr_vec("      pVb", ip->pVb, 2);
}

void ag_ipt_loop_print(const AG_IPT* loop)
{
    if (!loop) {
        ag_printf("  inactive point loop is null\n");
        return;
    }
    ag_printf("\n  inactive points\n");
    int k = 0;
    EACH(AG_IPT, p, loop)
    {
        char label[16];
        snprintf(label, sizeof label, "%d", ++k);
        ag_ipt_print(label, p);
    }
}

/* ---- Span pairs and the bispan record ------------------------------------------------------ */

void ag_spanpair_print(const AG_SPANPAIR* sp, const char* label)
{
    if (!sp) {
        ag_printf("  spAspB is null\n");
        return;
    }
    /* The label and the words after it form one line. The three rings below are printed without a
       test here, because each ring printer reports an empty ring itself; a pair therefore always
       shows all three kinds. */
    ag_printf("  spanA/spanB  %s", label);
    ag_printf("  for node B\n");
    ag_ssxd_loop_print(sp->ssxd);
    ag_cnorm_loop_print(sp->cnorm);
    ag_ipt_loop_print(sp->ipt);
}

void ag_spa_print(const AG_SPANA* spa, const char* label)
{
    if (!spa) {
        ag_printf(" spAspd is null\n");
        return;
    }
    ag_printf("srf/srf spanA/span  %s\n", label);
    ag_printf("  node A\n");
    /* An A span without partners is reported and left here. Otherwise the numbering of its pairs
       starts again at 1, so a pair is identified by its own number together with that of the A
       span above it. */
    if (!spa->pairs) {
        ag_printf("  no nodeB nodes\n");
        return;
    }
    int k = 0;
    EACH(AG_SPANPAIR, sp, spa->pairs)
    {
        char num[16];
        snprintf(num, sizeof num, "%d", ++k);
        ag_spanpair_print(sp, num);
    }
}

/* The name is printed even when bs is null, so it must be a valid string in either case. */
void ag_bispan_print(const char* name, const AG_XSS_BISPAN* bs)
{
    ag_printf("Surface bispan intersection data for %s\n", name);
    if (!bs)
        return;
    if (bs->undistributed) {
        ag_printf("undistributed ssxd points\n");
        ag_ssxd_loop_print(bs->undistributed);
    } else {
        ag_printf("no undistributed ssxds\n");
    }
    const AG_XSS_GCNORM* g = bs->gcnorm;
    /* The order of these tests matters. A missing record and state -1 read the same, state 0 means
       the search has not run, and only for other states does an empty loop mean that nothing was
       found. Testing loop earlier would report a pending search as one without result. */
    if (!g || g->state == -1) {
        ag_printf("no global common normal points; not special case\n");
    } else if (g->state == 0) {
        ag_printf("special case global cnorms not yet computed\n");
    } else if (g->loop) {
        ag_printf("special case global cnorms\n");
        ag_cnorm_loop_print(g->loop);
    } else {
        ag_printf("no special case global cnorms were found\n");
    }
    if (!bs->nodeA) {
        ag_printf("no nodeA nodes\n");
        return;
    }
    int k = 0;
    EACH(AG_SPANA, spa, bs->nodeA)
    {
        char num[16];
        snprintf(num, sizeof num, "%d", ++k);
        ag_spa_print(spa, num);
    }
}

/* ---- Curve/curve points and points on curves and surfaces ------------------------------------ */

void ag_ccxd_print(const AG_CCXD* loop, int dim)
{
    if (!loop) {
        ag_printf("          NULL c/c intersection\n");
        return;
    }
    EACH(AG_CCXD, p, loop)
    {
        /* The addresses let a reader check the links by hand: each next should be the following
           record's own address, and the last one's next the first record's. The walk itself
           follows next and does not use prev. */
        ag_printf("          ccxd: %p\n", (const void*)p);
        ag_printf("          next: %p\n", (const void*)p->next);
        ag_printf("          prev: %p\n", (const void*)p->prev);
        ag_printf("          s: %.15g\n", p->s);
        ag_printf("          t: %.15g\n", p->t);
        pr_vec("          A", p->A, dim);
        pr_vec("          B", p->B, dim);
        ag_printf("          dist: %.15g\n", p->dist);
        ag_printf("          at_s_knot: %d\n", p->at_s_knot);
        ag_printf("          at_t_knot: %d\n", p->at_t_knot);
        ag_printf("          md_A_to_B: %d\n", p->md_A_to_B);
        ag_printf("          md_B_to_A: %d\n", p->md_B_to_A);
        ag_printf("          parallel: %d\n", p->parallel);
        ag_printf("          from: %d\n", p->from);
        ag_printf("          to: %d\n", p->to);
    }
}

/* Each flag is printed always, its values only when it is nonzero, so values under a cleared flag
   never appear in the dump. */
void ag_poncrv_print(const AG_PONCRV* p, int dim)
{
    if (!p) {
        ag_printf("          NULL point on curve\n");
        return;
    }
    ag_printf("          at_knot: %d\n", p->at_knot);
    if (p->at_knot) {
        ag_printf("          s: %.15g\n", p->s);
        pr_vec("          S", p->S, dim);
        ag_printf("          dS: %.15g\n", p->dS);
    }
    ag_printf("          perp: %d\n", p->perp);
    if (p->perp) {
        ag_printf("          t: %.15g\n", p->t);
        pr_vec("          T", p->T, dim);
        ag_printf("          dT: %.15g\n", p->dT);
    }
}

/* Some printed names differ from the fields: at_u_knot shows on_u_iso, perp shows on_srf, and P
   and dP show S and dist. The curve points nested under the two iso flags are printed with three
   coordinates. */
void ag_ponsrf_print(const AG_PONSRF* p)
{
    if (!p) {
        ag_printf("\n          NULL point on surface\n");
        return;
    }
    ag_printf("          at_u_knot: %d\n", p->on_u_iso);
    if (p->on_u_iso) {
        ag_printf("          u: %.15g\n", p->u_iso);
        ag_printf("          point on curve data at u-knot:\n");
        ag_poncrv_print(&p->u_iso_near, 3);
    }
    ag_printf("          at_v_knot: %d\n", p->on_v_iso);
    if (p->on_v_iso) {
        ag_printf("          v: %.15g\n", p->v_iso);
        ag_printf("          point on curve data at v-knot:\n");
        ag_poncrv_print(&p->v_iso_near, 3);
    }
    ag_printf("          perp: %d\n", p->on_srf);
    if (p->on_srf) {
        pr_vec("          uv", p->uv, 2);
        pr_vec("          P", p->S, 3);
        ag_printf("          dP: %.15g\n", p->dist);
    }
}

/* ---- The vertex/edge tree ------------------------------------------------------------------------ */

typedef struct ve_census {
    /* The first four double as running record numbers while the tree is walked; the last three
       count the intersection records hanging on the VB records. */
    int ua, va, ub, vb, poncrv, ponsrf, ccxd;
} ve_census;

/* Counting does not depend on print, so the census comes out the same for a silent walk. What is
   counted is decided by the stored codes: a zero code skips its record, whatever the pointer
   holds. */
static void vb_visit(const AG_VE_VB* vb, int n, int print, ve_census* c)
{
    static const char* pad = "      ";
    if (print) {
        ag_printf("%s******** VB RECORD #%d *********\n", pad, n);
        ag_printf("%sknot: %.15g\n", pad, vb->knot ? *vb->knot : 0.0);
        ag_printf("      q_VASB, q_VBSA: %d %d\n", ag_ve_code(vb, AG_VE_Q_VASB), ag_ve_code(vb, AG_VE_Q_VBSA));
        /* The codes of one group lie two indices apart, hence the + 2 for the second and the 2 * i
           in the loops below. */
        ag_printf("      q_VAEB: %d %d\n", ag_ve_code(vb, AG_VE_Q_VAEB), ag_ve_code(vb, AG_VE_Q_VAEB + 2));
        ag_printf("      q_VBEA: %d %d\n", ag_ve_code(vb, AG_VE_Q_VBEA), ag_ve_code(vb, AG_VE_Q_VBEA + 2));
    }
    if (ag_ve_code(vb, AG_VE_Q_VASB)) {
        ++c->ponsrf;
        if (print) {
            ag_printf("      VAonSB: \n");
            ag_ponsrf_print(vb->VAonSB);
        }
    }
    if (ag_ve_code(vb, AG_VE_Q_VBSA)) {
        ++c->ponsrf;
        if (print) {
            ag_printf("      VBonSA: \n");
            ag_ponsrf_print(vb->VBonSA);
        }
    }
    for (int i = 0; i < 2; ++i)
        if (ag_ve_code(vb, AG_VE_Q_VAEB + 2 * i)) {
            ++c->poncrv;
            if (print) {
                ag_printf("      VAonEB[%d]: \n", i);
                ag_poncrv_print(vb->VAonEB[i], 3);
            }
        }
    for (int i = 0; i < 2; ++i)
        if (ag_ve_code(vb, AG_VE_Q_VBEA + 2 * i)) {
            ++c->poncrv;
            if (print) {
                ag_printf("      VBonEA[%d]: \n", i);
                ag_poncrv_print(vb->VBonEA[i], 3);
            }
        }
    int any = 0;
    for (int l = 0; l < 2; ++l)
        for (int j = 0; j < 2; ++j) {
            /* The pair (l, j) maps to offsets 0, 2, 4 and 6 in the order [0][0], [0][1], [1][0],
               [1][1]. The same offset serves both tables, and any gathers all eight codes for the
               closing message. */
            int qe = ag_ve_code(vb, AG_VE_Q_EAEB + 2 * (2 * l + j));
            int qf = ag_ve_code(vb, AG_VE_Q_EBEA + 2 * (2 * l + j));
            any |= qe | qf;
            if (qe) {
                /* The loop's body is the increment alone; the printing after it runs once for the
                   whole ring. */
                EACH(AG_CCXD, p, vb->EAxEB[l][j])
                ++c->ccxd;
                if (print) {
                    ag_printf("      q_EAEB[%d][%d]: %d\n", l, j, qe);
                    ag_printf("      EAxEB[%d][%d]: \n", l, j);
                    ag_ccxd_print(vb->EAxEB[l][j], 3);
                }
            }
            if (qf) {
                EACH(AG_CCXD, p, vb->EBxEA[l][j])
                ++c->ccxd;
                if (print) {
                    ag_printf("      q_EBEA[%d][%d]: %d\n", l, j, qf);
                    ag_printf("      EBxEA[%d][%d]: \n", l, j);
                    ag_ccxd_print(vb->EBxEA[l][j], 3);
                }
            }
        }
    if (print && !any)
        ag_printf("      All q_ExE's = 0\n");
}

/* r->knot may be null and then shows as 0. The address of the first child lets a reader match a
   record with the level below it. */
static void level_banner(int print, const char* pad, const char* name, int n, const AG_VE_NODE* r, const char* below)
{
    if (!print)
        return;
    ag_printf("%s******** %s RECORD #%d *********\n", pad, name, n);
    ag_printf("%sknot: %.15g\n", pad, r->knot ? *r->knot : 0.0);
    ag_printf("%sfirst %s: %p\n", pad, below, r->first);
}

/* Returns the bytes taken by the counted records. The summary is printed even when print is 0;
   that flag controls only the record-by-record listing. A null ve gives an empty walk, zero counts
   and a result of 0. */
int ag_ve_print(const AG_VE* ve, int print)
{
    ve_census c = {0, 0, 0, 0, 0, 0, 0};
    if (print) {
        ag_printf("\nV/E data structure\n\n");
        ag_printf("  root: %p\n  leaf: %p\n", ve ? (void*)ve->root : NULL, ve ? (void*)ve->leaf : NULL);
    }
    EACH(AG_VE_NODE, ua, ve ? ve->root : NULL)
    {
        /* Counters are never reset on the way down, so numbers run through the whole tree: if the
           first UA holds three VA records, the first VA of the second UA is number 4. */
        level_banner(print, "", "UA", ++c.ua, ua, "VA");
        EACH(AG_VE_NODE, va, (const AG_VE_NODE*)ua->first)
        {
            level_banner(print, "  ", "VA", ++c.va, va, "UB");
            EACH(AG_VE_NODE, ub, (const AG_VE_NODE*)va->first)
            {
                level_banner(print, "    ", "UB", ++c.ub, ub, "VB");
                /* The type behind first depends on the level: nodes under UA and VA, but VB
                   records under UB. The casts must follow the depth of the loop. */
                EACH(AG_VE_VB, vb, (const AG_VE_VB*)ub->first)
                vb_visit(vb, ++c.vb, print, &c);
            }
        }
    }
    /* UA, VA and UB records share one type and so one size: 1, 2 and 3 of them add 6 times
       sizeof(AG_VE_NODE). The AG_VE record itself is not included. */
    int bytes = (int)((c.ua + c.va + c.ub) * sizeof(AG_VE_NODE) + c.vb * sizeof(AG_VE_VB) +
                      c.poncrv * sizeof(AG_PONCRV) + c.ponsrf * sizeof(AG_PONSRF) + c.ccxd * sizeof(AG_CCXD));
    ag_printf("\n***** SUMMARY OF VE DATA MEMORY ******\n");
    ag_printf("   uA's: %d\n   vA's: %d\n   uB's: %d\n   vB's: %d\n", c.ua, c.va, c.ub, c.vb);
    ag_printf("   poncrv's: %d\n   ponsrf's: %d\n   ccxeps's: %d\n", c.poncrv, c.ponsrf, c.ccxd);
    ag_printf("   total bytes allocated for VE data: %d\n", bytes);
    return bytes;
}

/* ---- Leaf pairs of the box trees ------------------------------------------------------------------ */

static void csxd_print(const AG_CSXD* p)
{
    /* Values and names are matched by position only, so a change to one array needs the same
       change in the other and in the loop's bound. The width of 21 just fits a sign, one digit,
       the point, 14 decimals and a two-digit exponent with its sign, which keeps columns even. */
    const double vals[10] = {p->t, p->uv[0], p->uv[1], p->C[0], p->C[1], p->C[2], p->S[0], p->S[1], p->S[2], p->dist};
    static const char* names[10] = {"t", "u", "v", "Cx", "Cy", "Cz", "Sx", "Sy", "Sz", "dist"};
    for (int i = 0; i < 10; ++i)
        ag_printf("        %s: %-21.14e\n", names[i], vals[i]);
    ag_printf("        atkn .. t: %d, u: %d, v: %d\n", p->at_t_knot, p->at_u_knot, p->at_v_knot);
    ag_printf("        md .. CSu: %d, CSv: %d, SC: %d\n", p->md_C_to_su, p->md_C_to_sv, p->md_S_to_C);
    ag_printf("        parallel: %d, from: %d, to: %d\n", p->parallel, p->from, p->to);
}

/* own and other are only labels for the output. Every leaf, and every partner of a leaf, must have
   a node with its u and v set, as these are read without a test. */
static void tree_pairs_print(AG_XSS_BOX_NODE* root, const char* own, const char* other)
{
    for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(root); lf; lf = ag_box_tree_next_leaf(lf)) {
        ag_printf("\n  %s: u = %-21.14e, v = %-21.14e\n", own, *lf->node->u, *lf->node->v);
        EACH(AG_LEAF_PAIR, lp, lf->pairs)
        {
            const AG_SNODE* q = lp->partner->node;
            ag_printf("    t%s: u = %-21.14e, v = %-21.14e\n", other, *q->u, *q->v);
            for (int e = 0; e < 4; ++e) {
                /* Skipping here, before the heading, keeps edges without points out of the dump. */
                if (!lp->edge_pts[e])
                    continue;
                ag_printf("\n      edge %d of %s vs t%s\n", e, own, other);
                EACH(AG_CSXD, p, lp->edge_pts[e])
                csxd_print(p);
            }
        }
    }
}

/* The bispan must not be null. Each tree is walked with the pairs held by its own leaves, so the
   edges listed belong to A's leaves in the first part and to B's in the second. */
void ag_tree_print_pairs(const AG_XSS_BISPAN* bispan)
{
    ag_printf("\nLooping over treeA's leaves\n");
    tree_pairs_print(bispan->treeA, "nodeA", "nodeB");
    ag_printf("\nLooping over treeB's leaves\n");
    tree_pairs_print(bispan->treeB, "nodeB", "nodeA");
}
