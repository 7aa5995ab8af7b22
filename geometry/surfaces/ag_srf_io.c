/* The surface's debug print and its binary stream form. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <stdarg.h>
#include <stdio.h>

/* Prints a surface as text and carries it to and from a binary stream. Text goes out piece by
   piece through the print callback, and a level decides how much is shown. The stream holds twelve
   integers, the knot runs of the bottom row and of the left column, the control points row by row
   and then the box, so writer and reader have to change together. Both start the knots at the
   corner node, which lies before node0 by the degree minus one in u and in v. Multiplicity is told
   by nodes sharing one knot double, and the reader rebuilds that sharing. */
static void say(const char* text) { ag_call_print_fn(text); }

/* The attribute lets the compiler check the arguments against the format string. */
static void sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void sayf(const char* format, ...)
{
    /* vsnprintf cuts longer text at 255 characters and still terminates it, so an overlong line
       loses its tail, line end included. */
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    say(line);
}

/* The texts close the parenthesis that ag_srf_print opens and end the line, so the number has to
   be printed first. */
static const char* rat_text(int rat)
{
    switch (rat) {
    case -1:
        return "homogeneous rational)\n";
    case 0:
        return "not rational)\n";
    case 1:
        return "non-homogeneous rational)\n";
    default:
        return "Illegal value)\n";
    }
}

static const char* form_text(int form)
{
    switch (form) {
    case 0:
        return "open)\n";
    case 1:
        return "closed)\n";
    case 2:
        return "closed with periodic control data)\n";
    default:
        return "Illegal value)\n";
    }
}

static const char* pole_text(int pole, int along_u)
{
    /* The index is a pair of bits: 1 for the edge at the minimum, 2 for the edge at the maximum, 3
       for both. pole_edge in ag_srf_normal.c tests the same bits. */
    static const char* const u_texts[] = {"umin and umax edges nonsingular)\n", "umin edge singular)\n",
                                          "umax edge singular)\n", "umin and umax edges singular)\n"};
    static const char* const v_texts[] = {"vmin and vmax edges nonsingular)\n", "vmin edge singular)\n",
                                          "vmax edge singular)\n", "vmin and vmax edges singular)\n"};
    if (pole < 0 || pole > 3)
        return "Illegal value)\n";
    return along_u ? u_texts[pole] : v_texts[pole];
}

/* Returns the bare name without parenthesis or line end, because the caller's format supplies both
   here. */
static const char* stype_text(int stype)
{
    switch (stype) {
    case 0:
        return "nothing special";
    case AG_SRF_PLANE:
        return "PLANE";
    case AG_SRF_CYLINDER:
        return "CYLINDER";
    case AG_SRF_CONE:
        return "CONE";
    case AG_SRF_SPHERE:
        return "SPHERE";
    case AG_SRF_TORUS:
        return "TORUS";
    case AG_SRF_REV:
        return "SRF_REV";
    case AG_SRF_TAB_CYL:
        return "SRF_TAB_CYL";
    case AG_SRF_RULED:
        return "SRF_RULED";
    case AG_SRF_GEN_QUAD:
        return "SRF_GEN_QUAD";
    case AG_C2_CUBIC:
        return "SRF_C2_CUBIC";
    case AG_SRF_PLNQUAD:
        return "PLNQUAD";
    case AG_SRF_TRISRF:
        return "TRISRF";
    case AG_POWER:
        return "POWER";
    case AG_POWER01:
        return "POWER01";
    case AG_BEZIER:
        return "BEZIER";
    case AG_BEZIER01:
        return "BEZIER01";
    case AG_POWER_STD:
        return "POWER_STD";
    default:
        return "?UNKNOWN?";
    }
}

/* Knot runs along the bottom row or up the left column, five to a line;
 * -1 when there are fewer nodes than the counts promise. */
static int print_knot_runs(AG_SNODE* corner, int along_u, int count)
{
    int seen = 0, item = 0;
    /* A run is a stretch of nodes with the same knot pointer, not the same value: pointers a, a, b
       print as two runs, of 2 and 1, even if *a equals *b. The inner loop matches nd itself first,
       so each pass moves on by at least one node. */
    for (AG_SNODE* nd = corner; nd;) {
        double* knot = along_u ? nd->u : nd->v;
        int m = 0;
        AG_SNODE* r = nd;
        while (r && (along_u ? r->u : r->v) == knot)
            r = along_u ? r->unext : r->vnext, ++m;
        seen += m;
        ++item;
        /* Nodes without a knot form a run of their own and show as 0. */
        sayf("(%d) %g", m, knot ? *knot : 0.0);
        say(item % 5 == 0 ? "\n" : "   ");
        nd = r;
    }
    /* A full line of five has already been ended; seven runs leave two on an open line that is
       closed here. */
    if (item % 5 != 0)
        say("\n");
    if (seen < count) {
        say(along_u ? "Not enough u knots\n" : "Not enough v knots\n");
        return -1;
    }
    return 0;
}

static void print_points(AG_SURFACE* srf)
{
    int c = ag_srf_cv_size(srf);
    AG_SNODE* top = srf->node0;
    int rows = 0;
    /* Climbs to the top row first, so that v grows upwards on the page; rows ends as the index of
       that row counted from node0. */
    while (top->vnext)
        top = top->vnext, ++rows;
    say("\nControl points\n\n");
    /* Stops at node0's row: the rows below it carry only knots, no control points. */
    for (AG_SNODE* row = top; row; row = row == srf->node0 ? NULL : row->vprev, --rows) {
        int i = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++i)
            sayf("(%3d,%3d )  ", i, rows);
        say("\n");
        /* One text line per stored component, so the numbers of a point stand in a column under
           its index pair. */
        for (int k = 0; k < c; ++k) {
            for (AG_SNODE* nd = row; nd; nd = nd->unext)
                sayf("%10g  ", nd->Pw ? nd->Pw[k] : 0.0);
            say("\n");
        }
        say("\n");
    }
}

/* Level 1 prints the header fields, 2 adds the box and the knots, 3 the control points. A result
   of -1 means the grid did not match the header; what was printed before that stays printed. */
int ag_srf_print(void* ob, int level)
{
    AG_SURFACE* srf = ob;
    if (!srf || level <= 0)
        return 0;
    sayf("dimension: %d\n", srf->dim);
    sayf("u degree %d  u spans %d\n", srf->mu, srf->nu);
    sayf("v degree %d  v spans %d\n", srf->mv, srf->nv);
    sayf("->ratu  %d  (", srf->ratu);
    say(rat_text(srf->ratu));
    sayf("->ratv  %d  (", srf->ratv);
    say(rat_text(srf->ratv));
    sayf("surface type: %d (%s)\n", srf->stype, stype_text(srf->stype));
    sayf("->formu %d  (", srf->formu);
    say(form_text(srf->formu));
    sayf("->formv %d  (", srf->formv);
    say(form_text(srf->formv));
    sayf("->poleu %d  (", srf->poleu);
    say(pole_text(srf->poleu, 1));
    sayf("->polev %d  (", srf->polev);
    say(pole_text(srf->polev, 0));
    if (level == 1)
        return 0;
    if (srf->box)
        ag_box_print(srf->box, srf->dim);
    if (!srf->node0)
        return 0;
    /* Steps back to the first knot line: with degree 3 in both directions that is two nodes left
       and two down. Counting from node0 would miss the leading knots. */
    AG_SNODE* corner = ag_snode_step_v(ag_snode_step_u(srf->node0, 1 - srf->mu), 1 - srf->mv);
    if (!corner) {
        say("This surface data structure contains errors.\n");
        return -1;
    }
    say("u knot vector (multiplicity) value\n");
    if (print_knot_runs(corner, 1, ag_srf_row_len(srf)) < 0)
        return -1;
    say("v knot vector (multiplicity) value\n");
    if (print_knot_runs(corner, 0, ag_srf_col_len(srf)) < 0)
        return -1;
    if (level >= 3)
        print_points(srf);
    return 0;
}

/* ---- Streams ----------------------------------------------------------------- */

/* Knot runs of one edge; -1 for a run longer than the degree, a missing
 * knot or a total other than the grid's. */
static int write_knot_runs(AG_SNODE* corner, int along_u, int degree, int count, void* stream)
{
    int seen = 0;
    for (AG_SNODE* nd = corner; nd;) {
        double* knot = along_u ? nd->u : nd->v;
        if (!knot)
            return -1;
        int m = 0;
        AG_SNODE* r = nd;
        /* Compares pointers, as the run is stored once as a length and a value. Equal values in
           separate doubles become separate runs and come back separate. */
        while (r && (along_u ? r->u : r->v) == knot)
            r = along_u ? r->unext : r->vnext, ++m;
        /* The degree limit is the one read_knot_runs applies. A failure here or later leaves what
           was already written in the stream, so after -1 the caller holds an incomplete record. */
        if (m > degree || ag_write_int32s(&m, 1, stream) != 1 || ag_write_doubles(knot, 1, stream) != 1)
            return -1;
        seen += m;
        nd = r;
    }
    /* The total must match exactly, since the reader stops at the count it derives from the
       header, and surplus runs would be taken for the data that follows. */
    return seen == count ? 0 : -1;
}

int ag_srf_write(void* ob, void* stream)
{
    AG_SURFACE* srf = ob;
    /* The form, rationality and pole ranges are the ones ag_srf_read accepts, tested before the
       first byte goes out. */
    if (!srf || !srf->node0 || !srf->noden || srf->dim < 1 || srf->mu < 1 || srf->nu < 1 || srf->mv < 1 ||
        srf->nv < 1 || srf->formu < 0 || srf->formu > 2 || srf->formv < 0 || srf->formv > 2 || srf->ratu < -1 ||
        srf->ratu > 1 || srf->ratv < -1 || srf->ratv > 1 || srf->poleu < 0 || srf->poleu > 3 || srf->polev < 0 ||
        srf->polev > 3)
        return -1;
    AG_SNODE* corner = ag_snode_step_v(ag_snode_step_u(srf->node0, 1 - srf->mu), 1 - srf->mv);
    if (!corner)
        return -1;
    /* The reader picks these by position, for example h[3] as the surface type and h[8] as ratu,
       so the order is part of the format. */
    int head[12] = {srf->dim, srf->formu, srf->formv, srf->stype, srf->mu,    srf->mv,
                    srf->nu,  srf->nv,    srf->ratu,  srf->ratv,  srf->poleu, srf->polev};
    if (ag_write_int32s(head, 12, stream) != 12)
        return -1;
    if (write_knot_runs(corner, 1, srf->mu, ag_srf_row_len(srf), stream) < 0 ||
        write_knot_runs(corner, 0, srf->mv, ag_srf_col_len(srf), stream) < 0)
        return -1;
    int c = ag_srf_cv_size(srf);
    AG_SNODE* row = srf->node0;
    /* Control points start at node0 and number spans plus degree each way: degree 3 with 2 spans
       gives 5 per row. u runs fastest, and a missing node or point ends the write with -1. */
    for (int j = 0; j < srf->nv + srf->mv; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < srf->nu + srf->mu; ++i, nd = nd->unext)
            if (!nd || !nd->Pw || ag_write_doubles(nd->Pw, c, stream) != c)
                return -1;
        if (!row)
            return -1;
    }
    return ag_box_write(srf->box, srf->dim, stream);
}

/* Limits of what a stream may describe. The grid is built as its data
 * arrives, so a short stream stops after at most one row beyond what it
 * holds; the caps keep a single row, and the node count, small. */
enum { MAX_STREAM_DIM = 64, MAX_STREAM_DEGREE = 64, MAX_STREAM_NODES = 1 << 22 };

/* Reads one edge's knot runs and appends count nodes along it, starting
 * with the corner (which exists and whose knot double is `first`). */
static int read_knot_runs(AG_SNODE* corner, int along_u, int degree, int count, void* stream)
{
    AG_SNODE* last = NULL;
    int seen = 0;
    while (seen < count) {
        int m;
        double value;
        if (ag_read_int32s(&m, 1, stream) != 1 || ag_read_doubles(&value, 1, stream) != 1)
            return -1;
        /* A run of at least one node guarantees progress, and the limit of count - seen makes the
           loop end on exactly count nodes. */
        if (m < 1 || m > degree || m > count - seen)
            return -1;
        double* knot = NULL;
        /* The u pass needs a new double for each run. The first v run instead fills the corner's
           double, which the whole bottom row already points to, so that row gets its v value at
           once. */
        if (along_u || seen > 0) {
            if (!(knot = ag_alloc_dbl(1)))
                return -1;
        } else {
            knot = corner->v; /* the bottom row's v double, made with it */
        }
        *knot = value;
        /* All m nodes take the same pointer. With runs of 2 at 0 and 2 at 1, the corner and the
           next node share one double and the following two share another. */
        for (int k = 0; k < m; ++k, ++seen) {
            AG_SNODE* nd = seen == 0 ? corner : NULL;
            if (!nd) {
                /* A node of the bottom row hangs on its left neighbour and shares the row's v; a
                   node of the left column hangs on the one below and shares the column's u. */
                nd = along_u ? ag_snode_new(NULL, last, NULL, NULL, NULL, knot, corner->v)
                             : ag_snode_new(NULL, NULL, NULL, last, NULL, corner->u, knot);
                if (!nd)
                    return -1;
            } else if (along_u) {
                nd->u = knot;
            }
            last = nd;
        }
    }
    return 0;
}

int ag_srf_read(void* stream, void* ob)
{
    AG_SURFACE* srf = ob;
    int h[12];
    if (!srf || ag_read_int32s(h, 12, stream) != 12)
        return -1;
    int dim = h[0], formu = h[1], formv = h[2], mu = h[4], mv = h[5], nu = h[6], nv = h[7];
    /* The head is checked as a whole before any field is stored, so a refused head leaves the
       surface as it was. */
    if (dim <= 0 || dim > MAX_STREAM_DIM || formu < 0 || formu > 2 || formv < 0 || formv > 2 || mu <= 0 ||
        mu > MAX_STREAM_DEGREE || mv <= 0 || mv > MAX_STREAM_DEGREE || nu <= 0 || nv <= 0 || h[8] < -1 || h[8] > 1 ||
        h[9] < -1 || h[9] > 1 || h[10] < 0 || h[10] > 3 || h[11] < 0 || h[11] > 3)
        return -1;
    /* Computed in 64 bits because a span count near the int limit would overflow once the degree
       is added. Degree 3 with 2 spans gives 2 + 6 - 1 = 7 knot lines. Within the node limit both
       counts fit an int again for the calls below. */
    long long cols = (long long)nu + 2LL * mu - 1, rows = (long long)nv + 2LL * mv - 1;
    if (cols * rows > MAX_STREAM_NODES)
        return -1;
    srf->dim = dim;
    srf->formu = formu;
    srf->formv = formv;
    srf->stype = h[3];
    srf->mu = mu;
    srf->mv = mv;
    srf->nu = nu;
    srf->nv = nv;
    srf->ratu = h[8];
    srf->ratv = h[9];
    srf->poleu = h[10];
    srf->polev = h[11];

    /* The corner node and its v double first: the u runs fill the bottom
     * row, the first v run then gives the corner's v its value. */
    double* v0 = ag_alloc_dbl(1);
    if (!v0)
        return -1;
    *v0 = 0.0;
    AG_SNODE* corner = ag_snode_new(NULL, NULL, NULL, NULL, NULL, NULL, v0);
    if (!corner) {
        /* No node took the double over, so it is released here. */
        ag_free_dbl(&v0, 1);
        return -1;
    }
    srf->node0 = corner; /* so that free finds the partial grid */
    if (read_knot_runs(corner, 1, mu, (int)cols, stream) < 0 || read_knot_runs(corner, 0, mv, (int)rows, stream) < 0)
        return -1;

    /* Rows above the bottom one, each built on the row below; control
     * points are read row by row as soon as their row exists. */
    int c = ag_srf_cv_size(srf);
    AG_SNODE* below = NULL;
    int j = 0;
    /* first climbs the left column, which the v runs have already made; the bottom row is complete
       too, so building starts with the second row. */
    for (AG_SNODE* first = corner; first; below = first, first = first->vnext, ++j) {
        if (below) {
            AG_SNODE* left = first;
            /* Each new node borrows the u double of the node under it and the v double of its
               row's first node, which keeps one knot per column and per row. */
            for (AG_SNODE* under = below->unext; under; under = under->unext) {
                AG_SNODE* nd = ag_snode_new(NULL, left, NULL, under, NULL, under->u, first->v);
                if (!nd)
                    return -1;
                left = nd;
            }
        }
        /* The lowest mv - 1 rows hold knots only. With degree 3, rows 0 and 1 are skipped and
           points start at row 2, just as the first mu - 1 columns are skipped within a row. */
        if (j < mv - 1)
            continue;
        AG_SNODE* nd = ag_snode_step_u(first, mu - 1);
        for (; nd; nd = nd->unext) {
            if (!(nd->Pw = ag_alloc_dbl(c)) || ag_read_doubles(nd->Pw, c, stream) != c)
                return -1;
        }
    }
    /* Until now node0 was the corner; it moves to the start of the domain, and noden is set nu and
       nv steps further, at its end. */
    srf->node0 = ag_snode_step_v(ag_snode_step_u(corner, mu - 1), mv - 1);
    srf->node = srf->node0;
    srf->noden = ag_snode_step_v(ag_snode_step_u(srf->node0, nu), nv);

    int box_dim;
    if (ag_read_int32s(&box_dim, 1, stream) != 1)
        return -1;
    /* A dimension of zero or less stands for a surface stored without a box, which is a complete
       read. */
    if (box_dim <= 0)
        return 0;
    if (box_dim != dim || !(srf->box = ag_box_new(dim)))
        return -1;
    if (ag_read_doubles(srf->box->min, dim, stream) != dim || ag_read_doubles(srf->box->max, dim, stream) != dim)
        return -1;
    return 0;
}
