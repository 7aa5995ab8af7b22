/* The surface's data check (first failure, or a report of every failure)
 * and its comparison, with the message tables of the class. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Walks a surface's node grid to test that its scalars, links, shared knot doubles and control
   points agree, and walks two grids side by side to compare them. The check and the report share
   one pass, run_checks, and one small record that says whether to stop at the first failure or to
   print and carry on. The pass goes from cheap scalar tests to links, then points, then shape
   tests, and each stage follows pointers that the earlier stages have tested. Failure codes index
   the text tables directly, so a code and its text must move together. Comparison returns codes
   from the second table and has no report mode. */
static const char* const check_texts[] = {
    "0: 58 (number of valid AG_SURFACE ag_check() messages)",
    "1: The AG_OB object class record is corrupt.",
    "2: ->node0 is NULL.",
    "3: ->noden is NULL.",
    "4: ->dim < 1.",
    "5: ->mu < 1.",
    "6: ->mv < 1.",
    "7: ->nu < 1.",
    "8: ->nv < 1.",
    "9: ->ratu < -1 or ->ratu > 1.",
    "10: ->ratv < -1 or ->ratv > 1.",
    "11: ->formu < 0 or ->formu > 2.",
    "12: ->formv < 0 or ->formv > 2.",
    "13: ->stype < 0 or ->stype > 255.",
    "14: ->poleu < 0 or ->poleu > 3.",
    "15: ->polev < 0 or ->polev > 3.",
    "16: Too few u nodes to the left of node0.",
    "17: Too many u nodes to the left of node0.",
    "18: Too few v nodes below node0.",
    "19: Too many v nodes below node0.",
    "20: Nodes below and left of node0 are a cartesian array.",
    "21: ->node0->u is NULL.",
    "22: ->noden->u is NULL.",
    "23: *->noden->u <= *->node0->u.",
    "24: node in bottom row has non-NULL ->vprev.",
    "25: node in bottom row has NULL ->u.",
    "26: node in bottom row has ->v != ->node0->v.",
    "27: Too few nodes in u direction.",
    "28: Too many nodes in u direction.",
    "29: u knot has multiplicity > ->mu.",
    "30: ->u != ->unext->u but (->unext->u - *->u) <= knot tol.",
    "31: ->node0->v is NULL.",
    "32: ->noden->v is NULL.",
    "33: *->noden->v <= *->node0->v.",
    "34: Node on left side has non-NULL ->uprev.",
    "35: Node on left side has NULL ->u.",
    "36: Node on left side has ->u != ->node0->u.",
    "37: Too few nodes in v direction.",
    "38: Too many nodes in v direction.",
    "39: v knot has multiplicity > ->mv.",
    "40: ->v != ->vnext->v but (->vnext->v - *->v) <= knot tol.",
    "41: ->u != ->vprev->u.",
    "42: ->v != ->uprev->v.",
    "43: nd->uprev->vnext != nd->vnext->uprev.",
    "44: nd->uprev->unext != nd.",
    "45: nd->vprev->vnext != nd.",
    "46: Too many nodes in u direction.",
    "47: Too many nodes in u direction.",
    "48: Node on top row has non->NULL ->vnext.",
    "49: NULL control point.",
    "50: Non-singular edge has coincident control points.",
    "51: Internal control points are coincident.",
    "52: ->stype = AG_POWER.. or AG_BEZIER.. but not a Bezier",
    "53: ->stype = AG_C2_CUBIC but surface is not a cubic",
    "54: ->stype = AG_POWER or AG_POWER01 - convert to bi-Bezier",
    "55: surface is not G1",
    "56: non-NULL node->Pw found left of node0 column",
    "57: non-NULL node->Pw found below node0 row",
    "58: srf->node not Null nor equal to any srf node",
};

/* Codes 2 to 13 follow the order of the field arrays in ag_srf_compare_data, so these entries
   cannot be reordered on their own. */
static const char* const compare_texts[] = {
    "0: 20 (number of valid AG_SURFACE ag_compare() messages)",
    "1: null snode",
    "2: dim mismatch",
    "3: stype mismatch",
    "4: degree (mu) problem",
    "5: degree (mv) problem",
    "6: number of spans (nu)",
    "7: number of spans (nv)",
    "8: ratu problem",
    "9: ratv problem",
    "10: formu problem",
    "11: formv problem",
    "12: poleu problem",
    "13: polev problem",
    "14: min-max box problem",
    "15: snode mismatch",
    "16: snode u list mismatch",
    "17: snode v list mismatch",
    "18: different control point values",
    "19: different u knot values",
    "20: different v knot values",
};

/* Index 0 holds the check texts and index 1 the compare texts; within each, entry 0 gives the
   count and entry n belongs to code n. */
const char* const* const ag_srf_messages[] = {check_texts, compare_texts};

/* Either stops at the first failure or prints each and carries on. */
typedef struct check_run {
    AG_SURFACE* srf;
    /* first keeps the earliest failure code and stays 0 while nothing has failed, which works
       because real codes start at 1. level is handed to the message printer and matters only when
       report is set. */
    int report, level, first;
} check_run;

/* Records a failure and tells the caller whether to stop: 1 in check mode, 0 in report mode. Later
   failures are printed in a report but never replace the first code. */
static int fail(check_run* run, int n)
{
    if (!run->first)
        run->first = n;
    if (run->report)
        ag_print_message(run->srf, n, run->level);
    return !run->report;
}

#define FAIL(n)                \
    do {                       \
        if (fail(run, n))      \
            return run->first; \
    } while (0)

/* Structural failures end a report too: later tests would follow links
 * that are missing. */
#define FAIL_STOP(n)       \
    do {                   \
        fail(run, n);      \
        return run->first; \
    } while (0)

/* Searches from the grid's corner, so nodes left of and below node0, which carry knots but no
   control points, count as members too. */
static int node_in_grid(AG_SNODE* corner, const AG_SNODE* target)
{
    for (AG_SNODE* row = corner; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            if (nd == target)
                return 1;
    return 0;
}

/* Knot runs along the bottom row (along_u) or the left column: a run longer
 * than the degree, then distinct knots too close or decreasing. */
static int knot_runs(check_run* run, AG_SNODE* corner, int along_u)
{
    AG_SURFACE* srf = run->srf;
    int p = along_u ? srf->mu : srf->mv;
    int run_len = 1;
    /* Multiplicity is judged by pointer, not by value: nodes of one multiple knot share one
       double. With degree 3, a fourth node on the same double makes run_len 4 and fails. Equal
       values held in two different doubles fall into the other branch and fail as too close, since
       their difference is 0. */
    for (AG_SNODE* nd = corner; nd; nd = along_u ? nd->unext : nd->vnext) {
        AG_SNODE* next = along_u ? nd->unext : nd->vnext;
        if (!next)
            break;
        double* a = along_u ? nd->u : nd->v;
        double* b = along_u ? next->u : next->v;
        if (!a || !b)
            break;
        if (a == b) {
            if (++run_len > p)
                FAIL(along_u ? 29 : 39);
        } else {
            run_len = 1;
            if (*b - *a <= ag_tol.param)
                FAIL(along_u ? 30 : 40);
        }
    }
    /* A report also ends here with 0, whatever was found, so the caller's early return is taken in
       check mode alone. */
    return 0;
}

/* Tests control points off the outer border against their direct neighbours, on the first dim
   values, so the weight is left out. Needs a Pw at every control-point node, which run_checks
   establishes before the call. */
static int interior_coincident(AG_SURFACE* srf)
{
    /* Control points per direction are spans plus degree: mu 3 and nu 1 give 4 columns, of which 1
       and 2 are interior. With mu 1 and nu 1 there are 2 columns, no interior, and the result is
       0. */
    int cols = srf->nu + srf->mu, rows = srf->nv + srf->mv;
    AG_SNODE* row = srf->node0->vnext;
    for (int j = 1; j < rows - 1 && row; ++j, row = row->vnext) {
        AG_SNODE* nd = row->unext;
        for (int i = 1; i < cols - 1 && nd; ++i, nd = nd->unext) {
            if (ag_v_equal(nd->Pw, nd->uprev->Pw, srf->dim) || ag_v_equal(nd->Pw, nd->vprev->Pw, srf->dim))
                return 1;
            /* Looking left and below covers each neighbouring pair once, except those between the
               last interior row or column and the border; these two tests add them. */
            if (j == rows - 2 && ag_v_equal(nd->Pw, nd->vnext->Pw, srf->dim))
                return 1;
            if (i == cols - 2 && ag_v_equal(nd->Pw, nd->unext->Pw, srf->dim))
                return 1;
        }
    }
    return 0;
}

static int run_checks(check_run* run)
{
    AG_SURFACE* srf = run->srf;
    /* The class record must be this platform's surface record. */
    if (ag_check_class(ag_type(srf), AG_POB2_ID, "AG_SURFACE", (int)sizeof(AG_SURFACE)))
        FAIL_STOP(1);
    if (srf->stype == AG_POWER || srf->stype == AG_POWER01)
        FAIL(54);
    /* Set when a node pointer, the dimension, a degree or a span count is unusable. A report still
       prints the remaining scalar failures, then stops before the grid walk, which needs these
       values. */
    int broken = 0;
    if (!srf->node0) {
        broken = 1;
        fail(run, 2);
    }
    if (!srf->noden) {
        broken = 1;
        fail(run, 3);
    }
    /* Both node pointers have been looked at by now; if both are NULL, the code returned is 2,
       since fail keeps the first. */
    if (!run->report && run->first)
        return run->first;
    if (srf->dim < 1) {
        broken = 1;
        FAIL(4);
    }
    if (srf->mu < 1) {
        broken = 1;
        FAIL(5);
    }
    if (srf->mv < 1) {
        broken = 1;
        FAIL(6);
    }
    if (srf->nu < 1) {
        broken = 1;
        FAIL(7);
    }
    if (srf->nv < 1) {
        broken = 1;
        FAIL(8);
    }
    if (srf->ratu < -1 || srf->ratu > 1)
        FAIL(9);
    if (srf->ratv < -1 || srf->ratv > 1)
        FAIL(10);
    if (srf->formu < 0 || srf->formu > 2)
        FAIL(11);
    if (srf->formv < 0 || srf->formv > 2)
        FAIL(12);
    if (srf->stype < 0 || srf->stype > 255)
        FAIL(13);
    if (srf->poleu < 0 || srf->poleu > 3)
        FAIL(14);
    if (srf->polev < 0 || srf->polev > 3)
        FAIL(15);
    /* Reached with broken set only in a report, as check mode has already returned. The flag
       ranges above do not set it, because the walk does not depend on them. */
    if (broken)
        return run->first;

    /* The corner: mu - 1 left and mv - 1 down, both ways round. */
    AG_SNODE* left = srf->node0;
    /* node0 starts the domain, so exactly mu - 1 nodes lie to its left: 2 for degree 3, none for
       degree 1. */
    int n = 0;
    while (left->uprev)
        left = left->uprev, ++n;
    if (n < srf->mu - 1)
        FAIL_STOP(16);
    if (n > srf->mu - 1)
        FAIL_STOP(17);
    AG_SNODE* down = srf->node0;
    n = 0;
    while (down->vprev)
        down = down->vprev, ++n;
    if (n < srf->mv - 1)
        FAIL_STOP(18);
    if (n > srf->mv - 1)
        FAIL_STOP(19);
    /* Going left then down must end on the same node as going down then left, and nothing may lie
       beyond it. The walks below start from this corner. */
    AG_SNODE* corner = ag_snode_step_v(left, 1 - srf->mv);
    if (!corner || corner != ag_snode_step_u(down, 1 - srf->mu) || corner->uprev || corner->vprev)
        FAIL_STOP(20);

    if (srf->node && !node_in_grid(corner, srf->node))
        FAIL(58);

    if (!srf->node0->u)
        FAIL_STOP(21);
    if (!srf->noden->u)
        FAIL_STOP(22);
    if (*srf->noden->u - *srf->node0->u <= 0.0)
        FAIL(23);
    n = 0;
    AG_SNODE* nd = corner;
    /* The count bounds the walk even if the links run on. Ending with n short means too few nodes;
       a node left over in nd means too many. */
    for (; nd && n < ag_srf_row_len(srf); nd = nd->unext, ++n) {
        if (n + 1 == ag_srf_row_len(srf))
            continue;
        if (nd->vprev)
            FAIL(24);
        if (!nd->u)
            FAIL_STOP(25);
        /* Pointer comparison: a row shares one v double, so an equal value in a separate double
           fails as well. */
        if (nd->v != corner->v)
            FAIL(26);
        if (nd->unext && nd->unext->uprev != nd)
            FAIL_STOP(43);
    }
    if (n < ag_srf_row_len(srf))
        FAIL_STOP(27);
    if (nd)
        FAIL_STOP(28);
    if (knot_runs(run, corner, 1))
        return run->first;

    if (!srf->node0->v)
        FAIL_STOP(31);
    if (!srf->noden->v)
        FAIL_STOP(32);
    if (*srf->noden->v - *srf->node0->v <= 0.0)
        FAIL(33);
    n = 0;
    for (nd = corner; nd && n < ag_srf_col_len(srf); nd = nd->vnext, ++n) {
        if (n + 1 == ag_srf_col_len(srf))
            continue;
        if (nd->uprev)
            FAIL(34);
        if (!nd->u)
            FAIL_STOP(35);
        if (nd->u != corner->u)
            FAIL(36);
        if (nd->vnext && nd->vnext->vprev != nd)
            FAIL_STOP(45);
    }
    if (n < ag_srf_col_len(srf))
        FAIL_STOP(37);
    if (nd)
        FAIL_STOP(38);
    if (knot_runs(run, corner, 0))
        return run->first;

    /* Every further row against the row below it. */
    AG_SNODE* top = corner;
    /* Compares each node G with B below it and H to its left. As the bottom row and left column
       were tested first, agreement carries upward row by row: a column shares one u double and a
       row one v double. */
    for (AG_SNODE* row = corner->vnext; row; row = row->vnext) {
        AG_SNODE* G = row->unext;
        AG_SNODE* B = row->vprev->unext;
        AG_SNODE* H = row;
        for (; G && B; H = G, G = G->unext, B = B->unext) {
            if (G->u != B->u)
                FAIL(41);
            if (G->v != H->v)
                FAIL(42);
            /* Links are tested in both directions, and a mismatch stops even a report, since the
               walk relies on them. */
            if (G->uprev != H || H->unext != G)
                FAIL_STOP(44);
            if (G->vprev != B || B->vnext != G)
                FAIL_STOP(45);
        }
        /* Whichever row still has nodes is the longer one, so passing both tests means the two
           rows have equal length. */
        if (G && !B)
            FAIL_STOP(46);
        if (B && !G)
            FAIL_STOP(47);
        top = row;
    }
    for (nd = top; nd; nd = nd->unext)
        if (nd->vnext)
            FAIL_STOP(48);

    /* Points: set from node0's row and column on, absent left and below. */
    int missing = 0, left_pw = 0, below_pw = 0;
    /* With both degrees 3, node0 sits at column 2, row 2, and points are expected from there up
       and right. The flags gather the whole grid first, so each of the three codes is reported
       once and not per node. */
    int rows_below = srf->mv - 1, cols_left = srf->mu - 1;
    int j = 0;
    for (AG_SNODE* row = corner; row; row = row->vnext, ++j) {
        int i = 0;
        for (nd = row; nd; nd = nd->unext, ++i) {
            int has_cv = i >= cols_left && j >= rows_below;
            if (has_cv && !nd->Pw)
                missing = 1;
            if (i < cols_left && nd->Pw)
                left_pw = 1;
            if (j < rows_below && nd->Pw)
                below_pw = 1;
        }
    }
    /* Stops a report too, because the coincidence tests below read the points. */
    if (missing)
        FAIL_STOP(49);
    if (srf->mu > 1 && left_pw)
        FAIL(56);
    if (srf->mv > 1 && below_pw)
        FAIL(57);

    /* The relaxed setting skips the edge test and the final G1 test in check mode; a report runs
       them regardless. One report can print code 50 up to four times, once per edge. */
    if (run->report || !ag_chk_relaxed_srf()) {
        /* Without a box the coincidence test keeps the absolute tolerance. */
        if (!run->report)
            (void)ag_box(srf);
        for (int edge = 0; edge < 4; ++edge)
            if (ag_srf_edge_cvs_coincide(srf, edge))
                FAIL(50);
    }
    if (interior_coincident(srf))
        FAIL(51);
    if (srf->stype == AG_C2_CUBIC && (srf->mu != 3 || srf->mv != 3))
        FAIL(53);
    /* The range test depends on the power and Bezier type constants being numbered in sequence. */
    if (srf->stype >= AG_POWER && srf->stype <= AG_BEZIER01) {
        int stype = srf->stype;
        /* The type is cleared just for the call and put back before FAIL can return, so the
           surface leaves with its own stype on either path. */
        srf->stype = 0;
        int bezier = ag_srf_is_bezier(srf);
        srf->stype = stype;
        if (!bezier)
            FAIL(52);
    }
    if ((run->report || !ag_chk_relaxed_srf()) && !ag_is_g1(srf))
        FAIL(55);
    return run->first;
}

/* Returns 0 when every test passes, else the code of the first failure, which indexes the check
   texts. */
int ag_srf_check(void* srf)
{
    check_run run = {srf, 0, 0, 0};
    return run_checks(&run);
}

/* Returns 100 if anything failed and 0 otherwise; the individual codes go to the printed messages
   alone. */
int ag_srf_check_report(void* srf, int level)
{
    check_run run = {srf, 1, level, 0};
    run_checks(&run);
    return run.first ? 100 : 0;
}

/* ---- Compare ----------------------------------------------------------------- */

int ag_srf_compare_data(AG_SURFACE* a, AG_SURFACE* b)
{
    /* Two surfaces without node0 count as equal whatever their other fields hold; if just one
       lacks it, the result is 1. Neither argument may be NULL. */
    if (!a->node0 || !b->node0)
        return a->node0 || b->node0 ? 1 : 0;
    const int fa[] = {a->dim,  a->stype, a->mu,    a->mv,    a->nu,    a->nv,
                      a->ratu, a->ratv,  a->formu, a->formv, a->poleu, a->polev};
    const int fb[] = {b->dim,  b->stype, b->mu,    b->mv,    b->nu,    b->nv,
                      b->ratu, b->ratv,  b->formu, b->formv, b->poleu, b->polev};
    /* Position i maps to code i + 2: mu is at index 2 and yields 4, polev at index 11 yields 13. A
       field added or moved here shifts the codes. */
    for (int i = 0; i < 12; ++i)
        if (fa[i] != fb[i])
            return i + 2;
    AG_SNODE* ra = ag_snode_step_v(ag_snode_step_u(a->node0, 1 - a->mu), 1 - a->mv);
    AG_SNODE* rb = ag_snode_step_v(ag_snode_step_u(b->node0, 1 - b->mu), 1 - b->mv);
    if (!ra || !rb)
        return 1;
    /* The size taken from a serves for b as well, since dim, ratu and ratv have already been found
       equal. */
    int c = ag_srf_cv_size(a);
    for (; ra && rb; ra = ra->vnext, rb = rb->vnext) {
        AG_SNODE *x = ra, *y = rb;
        for (; x && y; x = x->unext, y = y->unext) {
            /* The nodes must both have a point or both lack one, as those left of and below node0
               do; one-sided absence counts as a difference. */
            if (!x->Pw != !y->Pw || (x->Pw && !ag_v_equal(x->Pw, y->Pw, c)))
                return 18;
            /* Knots are compared by value, since two surfaces own separate doubles; how the nodes
               of each share them is not compared. */
            if (!x->u || !y->u || !ag_v_equal(x->u, y->u, 1))
                return 19;
            if (!x->v || !y->v || !ag_v_equal(x->v, y->v, 1))
                return 20;
        }
        if (x || y)
            return 16;
    }
    /* One grid having rows left over gives 17, as a leftover node within a row gives 16. */
    return ra || rb ? 17 : 0;
}

int ag_srf_compare(void* pa, void* pb)
{
    AG_SURFACE* a = pa;
    AG_SURFACE* b = pb;
    /* The boxes are filled for the caller; the comparison reads none. */
    (void)ag_box(a);
    (void)ag_box(b);
    return ag_srf_compare_data(a, b);
}
