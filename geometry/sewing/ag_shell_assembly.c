/* Shells from loose faces and surfaces: a face is tried in both
 * orientations against a shell's faces and added in the one that sews
 * better; shells that touch are merged; a list of objects is partitioned
 * into the shells it sews into. */
#include "geometry/ag_sewing.h"
#include "geometry/ag_surface_closest.h"

#include <math.h>

/* Builds shells by sewing faces along their edges, keeping each shell's faces in a circular doubly
   linked ring that starts at face0. The adding functions run sew_all over that ring, and once
   something has sewn they relink the face with unlink_face and link_face and then recompute outer
   from the tedges still without a twin. ag_shell_merge first gathers the open faces at the front
   of both rings, so only those are compared, and then splices one ring into the other.
   ag_shells_partition grows shells from working faces that borrow the caller's surfaces, and
   reports only numbers and flips, since the shells it built are freed before it returns. */
static int ring_count(AG_FACE* f)
{
    int n = 0;
    /* A null next ends the count as well as the return to f, so an unclosed chain is counted too,
       and a null f gives 0. */
    for (AG_FACE* q = f; q; q = q->next) {
        ++n;
        if (q->next == f)
            break;
    }
    return n;
}

/* Closed (1) when no tedge is left without a twin, else open (0). */
static void set_outer(AG_SHELL* shell) { shell->outer = ag_shell_count_free_te(shell, 1) == 0 ? 1 : 0; }

/* face linked at the end of the shell's face ring; the shell's box grows
 * with it. */
static void link_face(AG_SHELL* shell, AG_FACE* face)
{
    /* The face must already be out of any other ring: its next and prev are overwritten here, and
       old neighbours would go on pointing at it. */
    face->owner = shell;
    if (!shell->face0) {
        face->next = face->prev = face;
        shell->face0 = face;
    } else {
        AG_FACE* last = shell->face0->prev;
        face->next = shell->face0;
        face->prev = last;
        last->next = face;
        shell->face0->prev = face;
    }
    ag_box_invalidate(shell);
    /* Made ahead of need: a box that cannot be made now is made when asked for. */
    (void)ag_box(shell);
}

/* The face taken out of a ring of its own (it stays a ring of one). */
static void unlink_face(AG_FACE* face)
{
    /* Only the neighbours are mended. A shell whose face0 is this face keeps pointing at it, and
       owner is left as it was. */
    if (face->next && face->next != face) {
        face->prev->next = face->next;
        face->next->prev = face->prev;
    }
    face->next = face->prev = face;
}

/* Sews face against each face of the shell and returns the summed results, 0 when nothing sewed,
   or -1 at the first failure. Pairs handled before a failure are not undone here.
   ag_face_shell_fit passes count_only as 1 for its trials, the functions that add faces pass 0. */
static int sew_all(AG_SHELL* shell, AG_FACE* face, double ta, double tb, int c, int d, int count_only, double* dev,
                   const AG_SEW_HOOKS* h)
{
    int sum = 0, n = ring_count(shell->face0);
    AG_FACE* f = shell->face0;
    for (int i = 0; i < n; ++i, f = f->next) {
        int r = h ? ag_face_face_sew(face, f, ta, tb, c, d, count_only, dev, h->check, h->done, h->split, h->user)
                  : ag_face_face_sew(face, f, ta, tb, c, d, count_only, dev, NULL, NULL, NULL, NULL);
        if (r < 0)
            return -1;
        if (r > 0)
            sum += r;
    }
    return sum;
}

/* Tries both values of flipnorm and returns the count of the better one, 0 when neither sews, or
   -1 when either trial fails. The face keeps its starting orientation; the choice goes out through
   orient, which is written only on a positive result. */
int ag_face_shell_fit(AG_SHELL* shell, double tol_a, double tol_b, int c, int d, double* maxdev, int* orient,
                      const AG_SEW_HOOKS* hooks, AG_FACE* face)
{
    if (!shell || !face || !shell->face0)
        return 0;
    /* Reduced to 0 or 1 so that !start is exactly the other orientation; the face's flipnorm is
       left in this reduced form. */
    int start = face->flipnorm != 0;
    double dev[2] = {0.0, 0.0};
    int count[2];
    face->flipnorm = start;
    count[0] = sew_all(shell, face, tol_a, tol_b, c, d, 1, &dev[0], hooks);
    face->flipnorm = !start;
    count[1] = sew_all(shell, face, tol_a, tol_b, c, d, 1, &dev[1], hooks);
    face->flipnorm = start;
    if (count[0] < 0 || count[1] < 0)
        return -1;
    if (count[0] <= 0 && count[1] <= 0)
        return 0;
    int pick;
    if (count[0] == 0)
        pick = 1;
    else if (count[1] == 0)
        pick = 0;
    else if (count[0] == count[1])
        pick = dev[1] < dev[0];
    else if (dev[0] < 1e-6 && dev[1] < 1e-6)
        pick = count[1] > count[0];
    else {
        double lo = fmin(dev[0], dev[1]), hi = fmax(dev[0], dev[1]);
        /* A deviation at least a thousand times smaller outweighs the count. With counts 3 and 5,
           deviations 1e-7 and 2e-3 pick the first, as 1e-7 is below 2e-6; deviations 1e-4 and 2e-3
           pick the second for its higher count. */
        pick = lo <= 0.001 * hi ? dev[1] < dev[0] : count[1] > count[0];
    }
    if (orient)
        *orient = pick ? !start : start;
    /* Only ever raised, so a caller can carry one maximum through several calls; it must be
       initialised beforehand. */
    if (maxdev && dev[pick] > *maxdev)
        *maxdev = dev[pick];
    return count[pick];
}

/* Returns the sewing count, 0 when the face touches nothing and stays outside the shell, -1 when
   it became the first face of an empty shell, or -2 when sewing failed. Orientation is taken as it
   stands. */
int ag_shell_add_face(AG_SHELL* shell, double tol_a, double tol_b, int c, int d, const AG_SEW_HOOKS* hooks, void** out,
                      AG_FACE* face)
{
    if (out)
        *out = NULL;
    if (!shell || !face)
        return 0;
    int result;
    if (!shell->face0) {
        unlink_face(face);
        link_face(shell, face);
        result = -1;
    } else {
        double dev = 0.0;
        result = sew_all(shell, face, tol_a, tol_b, c, d, 0, &dev, hooks);
        if (result < 0)
            return -2;
        if (result > 0) {
            unlink_face(face);
            link_face(shell, face);
        }
    }
    /* The -1 for a first face counts here too, so outer is also settled for a shell of one face. */
    if (result)
        set_outer(shell);
    return result;
}

int ag_shell_add_face_oriented(AG_SHELL* shell, AG_FACE* face, double tol_a, double tol_b, int c, int d, void** out)
{
    if (!shell || !face)
        return 0;
    if (shell->face0) {
        double dev = 0.0;
        int orient = face->flipnorm;
        /* The trial uses its own 0 and 5 in place of c and d, which apply only to the real sewing
           below. A fit of 0 leaves the orientation alone and the add is still attempted. */
        int fit = ag_face_shell_fit(shell, tol_a, tol_b, 0, 5, &dev, &orient, NULL, face);
        if (fit < 0)
            return -2;
        if (fit > 0)
            face->flipnorm = orient;
    }
    return ag_shell_add_face(shell, tol_a, tol_b, c, d, NULL, out, face);
}

/* A face is open when some tedge has an edge, has no twin and gets 0 from ag_te_singular_pt. A
   face without boundaries, or with empty ones, is not open. */
static int face_open(AG_FACE* face)
{
    double P[3];
    AG_BOUNDARY* b = face->ob;
    do {
        AG_TEDGE* te = b ? b->te0 : NULL;
        if (te)
            do {
                if (te->edge && !te->twin && ag_te_singular_pt(te, 0, P) == 0)
                    return 1;
                te = te->next;
            } while (te != b->te0);
        b = b ? b->next : NULL;
    } while (b && b != face->ob);
    return 0;
}

/* Moves the open faces to the start of the ring and returns how many there are. Each one found
   becomes the new head, so their order is reversed: in the ring A B C D with B and D open, the
   result is D B A C, with front D, last B and a return of 2. */
int ag_shell_open_faces_front(AG_SHELL* shell, AG_FACE** front, AG_FACE** last)
{
    if (front)
        *front = NULL;
    if (last)
        *last = NULL;
    if (!shell || !shell->face0)
        return 0;
    int n = ring_count(shell->face0), open = 0;
    AG_FACE* f = shell->face0;
    AG_FACE* first_found = NULL;
    for (int i = 0; i < n; ++i) {
        /* Saved before the move, since relinking f changes its next and the walk must go on in the
           old order. */
        AG_FACE* next = f->next;
        if (face_open(f)) {
            if (!first_found)
                first_found = f;
            ++open;
            if (f != shell->face0) {
                /* Moved just before the first face, then made the first. */
                f->prev->next = f->next;
                f->next->prev = f->prev;
                AG_FACE* head = shell->face0;
                f->next = head;
                f->prev = head->prev;
                head->prev->next = f;
                head->prev = f;
            }
            shell->face0 = f;
        }
        f = next;
    }
    if (front)
        *front = open ? shell->face0 : NULL;
    if (last)
        *last = first_found;
    return open;
}

/* Sews b's open faces to a's and, if any sewed, moves all of b's faces into a. The caller still
   owns b, which is then an empty shell. Returns the sewing count, 0 when nothing joined, or -1 on
   failure. */
int ag_shell_merge(AG_SHELL* a, AG_SHELL* b, double tol, void** out)
{
    if (out)
        *out = NULL;
    if (!a || !b || a == b || !a->face0 || !b->face0)
        return 0;
    if (tol < 1e-6)
        tol = 1e-6;
    if (!ag_sew_boxes_near(a, b, tol))
        return 0;
    /* This reorders both rings even when no merge follows. The loops below rely on it: the first
       na and nb faces from face0 are exactly the open ones. */
    int na = ag_shell_open_faces_front(a, NULL, NULL), nb = ag_shell_open_faces_front(b, NULL, NULL);
    if (!na || !nb)
        return 0;
    int sum = 0;
    AG_FACE* fa = a->face0;
    for (int i = 0; i < na; ++i, fa = fa->next) {
        if (!ag_sew_boxes_near(fa, b, tol))
            continue;
        AG_FACE* fb = b->face0;
        for (int j = 0; j < nb; ++j, fb = fb->next)
            if (ag_sew_boxes_near(fb, fa, tol)) {
                int r = ag_face_face_sew(fa, fb, tol, tol, 0, 10, 0, NULL, NULL, NULL, NULL, NULL);
                if (r < 0)
                    return -1;
                if (r > 0)
                    sum += r;
            }
    }
    if (sum <= 0)
        return 0;
    /* Owners are changed while b's ring is still separate; after the splice a walk from here would
       run through a's faces as well. */
    AG_FACE* f = b->face0;
    int n = ring_count(f);
    for (int i = 0; i < n; ++i, f = f->next)
        f->owner = a;
    AG_FACE *a_last = a->face0->prev, *b_last = b->face0->prev;
    /* The two rings are cut before their heads and joined crosswise: A1 A2 and B1 B2 become A1 A2
       B1 B2, with a's head unchanged. */
    a_last->next = b->face0;
    b->face0->prev = a_last;
    b_last->next = a->face0;
    a->face0->prev = b_last;
    b->face0 = NULL;
    /* A's box becomes the union of both. */
    ag_box_invalidate(a);
    /* Made ahead of need: a box that cannot be made now is made when asked for. */
    (void)ag_box(a);
    set_outer(a);
    return sum;
}

/* The unit normal of the face at the surface point nearest P, turned with
 * flipnorm; 0 or -1. */
static int face_normal(AG_FACE* face, const double* P, double* N)
{
    double uv[2], Q[3];
    int status = 0;
    if (!ag_srf_closest_param(face->srf, P, uv, &status) ||
        ag_srf_pt_normal_side(uv[0], uv[1], face->srf, 0, Q, N) != 0)
        return -1;
    double len = sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    /* Written as a negation so that a NaN length is refused along with zero, before the division. */
    if (!(len > 0))
        return -1;
    double s = (face->flipnorm ? -1.0 : 1.0) / len;
    for (int k = 0; k < 3; ++k)
        N[k] *= s;
    return 0;
}

/* 1 when the faces of te and its twin meet smoothly (within angle) at 11
 * points along the edge. */
static int te_faces_g1(AG_TEDGE* te, double angle)
{
    AG_TEDGE* tw = te ? te->twin : NULL;
    AG_CURVE* crv = (AG_CURVE*)ag_te_edge(te);
    AG_FACE *fa = ag_te_face(te), *fb = tw ? ag_te_face(tw) : NULL;
    double d[2];
    if (!crv || !fa || !fb || !fa->srf || !fb->srf || ag_crv_get_domain(crv, d) != 0)
        return 0;
    double step = (d[1] - d[0]) / 10.0, t = d[0];
    for (int i = 0; i <= 10; ++i, t += step) {
        double P[3], Na[3], Nb[3];
        /* The last sample is set to the domain's end, because ten rounded additions of step may
           land slightly beside it. */
        if (i == 10)
            t = d[1];
        if (ag_eval_pt(t, crv, P) != 0 || face_normal(fa, P, Na) || face_normal(fb, P, Nb))
            return 0;
        double c = Na[0] * Nb[0] + Na[1] * Nb[1] + Na[2] * Nb[2];
        /* The sine of the angle between the unit normals, compared directly with angle. fabs keeps
           the root real when rounding takes c just above 1. */
        double s = sqrt(fabs(1.0 - c * c));
        /* Normals pointing apart give at least 2 * AG_PI - 1, about 5.28, so a small angle limit
           refuses faces that fold back on each other. */
        if ((c < 0 ? 2 * AG_PI - s : s) > angle)
            return 0;
    }
    return 1;
}

/* The pair undone, each side with a 3D curve of its own. */
static void unpair(AG_TEDGE* te)
{
    AG_TEDGE* tw = te->twin;
    AG_TEDGE* bare = te->edge ? tw : te;
    AG_TEDGE* full = te->edge ? te : tw;
    /* The side without a curve gets a copy, so that the two tedges no longer depend on one edge.
       This must happen while tw is still at hand; the caller makes sure that at least one side has
       an edge. */
    bare->edge = ag_crv_copy((AG_CURVE*)full->edge, NULL);
    te->twin = tw->twin = NULL;
    te->gcon = tw->gcon = -1;
}

/* Sews first and judges smoothness afterwards, because the twins that sewing sets are what
   te_faces_g1 compares. Returns the count, 0 when the face was not added, or -1 when sewing
   failed; in both of these cases flipnorm is put back. */
int ag_shell_add_face_g1(AG_SHELL* shell, double tol, int check_g1, double angle, void** out, AG_FACE* face)
{
    if (out)
        *out = NULL;
    if (!shell || !face || !shell->face0)
        return 0;
    double dev = 0.0;
    int toggled = 0;
    int count = sew_all(shell, face, tol, tol, 0, 10, 0, &dev, NULL);
    if (!count) {
        face->flipnorm = !face->flipnorm;
        toggled = 1;
        if (!(count = sew_all(shell, face, tol, tol, 0, 10, 0, &dev, NULL))) {
            face->flipnorm = !face->flipnorm;
            return 0;
        }
    }
    if (count < 0) {
        if (toggled)
            face->flipnorm = !face->flipnorm;
        return -1;
    }
    if (check_g1) {
        /* From here count means smooth tedges, no longer the sewing sum. If every pair is undone
           it stays 0 and the face is not added. */
        count = 0;
        AG_BOUNDARY* b = face->ob;
        do {
            AG_TEDGE* te = b->te0;
            do {
                /* Pairs within the face itself, such as a seam, are left alone, and one side must
                   hold an edge for unpair to copy. */
                if (te->twin && ag_te_face(te->twin) != face && (te->edge || te->twin->edge)) {
                    if (te_faces_g1(te, angle))
                        ++count;
                    else
                        unpair(te);
                }
                te = te->next;
            } while (te != b->te0);
            b = b->next;
        } while (b && b != face->ob);
    }
    if (!count) {
        if (toggled)
            face->flipnorm = !face->flipnorm;
        face->owner = NULL;
        return 0;
    }
    unlink_face(face);
    link_face(shell, face);
    set_outer(shell);
    return count;
}

/* Frees a shell or a lone face whose surfaces belong to the caller. */
static void free_borrowed(AG_FACE* f)
{
    /* Only clears the srf pointers; the caller frees the faces afterwards, and the surfaces
       survive because nothing points at them any more. */
    int n = ring_count(f);
    for (int i = 0; i < n; ++i, f = f->next)
        f->srf = NULL;
}

/* Returns the number of shells, 0 for bad arguments, -1 for an object of another type, or -2 on
   failure. shell_of receives shell numbers from 1, and flipped tells whether a face was turned
   relative to its starting orientation. */
int ag_shells_partition(int n, void** objs, double tol, int check_g1, double angle, int* flipped, int* shell_of)
{
    if (n < 1 || !objs || !flipped || !shell_of)
        return 0;
    /* Anything but surfaces and faces is refused before anything is made:
     * it must never be read as a face. */
    for (int i = 0; i < n; ++i) {
        int t = objs[i] ? ag_type(objs[i]) : 0;
        if (t != AG_SURFACE_ID && t != AG_FACE_ID)
            return -1;
    }
    if (n == 1) {
        flipped[0] = 0;
        shell_of[0] = 1;
        return 1;
    }
    AG_FACE** work = ag_alloc((size_t)n * sizeof *work);
    if (!work)
        return -2;
    int made = 1;
    for (int i = 0; i < n; ++i) {
        AG_FACE* f = NULL;
        if (ag_type(objs[i]) == AG_SURFACE_ID)
            f = ag_face_from_srf((AG_SURFACE*)objs[i]);
        else if ((f = ag_face_copy((AG_FACE*)objs[i], 1)) != NULL) {
            /* The copy's own surface is exchanged for the caller's, so that faces sharing a
               surface can be recognised by comparing pointers further down. */
            ag_free(&f->srf);
            f->srf = ((AG_FACE*)objs[i])->srf;
        }
        if (f) {
            f->next = f->prev = f;
            f->owner = NULL;
        }
        /* Stored even when null, and the loop goes on, so that the cleanup finds every entry of
           work set. */
        work[i] = f;
        if (!f)
            made = 0;
        flipped[i] = f ? f->flipnorm : 0;
        shell_of[i] = 0;
    }
    int shells = 0;
    /* Room for n is enough, as each shell takes at least one face. */
    AG_SHELL** all = ag_alloc((size_t)n * sizeof *all);
    int next = 0, failed = !made || !all;
    while (!failed && next < n) {
        while (next < n && shell_of[next])
            ++next;
        if (next >= n)
            break;
        AG_SHELL* sh = ag_shell_new(NULL, NULL, NULL, 0, NULL);
        if (!sh) {
            failed = 1;
            break;
        }
        all[shells++] = sh;
        /* The first unplaced face seeds the shell and keeps its orientation; the others are turned
           to suit it. */
        link_face(sh, work[next]);
        shell_of[next] = shells;
        flipped[next] = 0;
        /* Passes repeat until one places nothing, since a face may touch only a later one. If face
           1 touches only face 2, and face 2 touches face 0, the first pass places 2 and the second
           places 1. */
        for (int placed = 1; placed && !failed;) {
            placed = 0;
            for (int i = next + 1; i < n && !failed; ++i) {
                if (shell_of[i])
                    continue;
                int start = work[i]->flipnorm;
                int r = ag_shell_add_face_g1(sh, tol, check_g1, angle, NULL, work[i]);
                if (r < 0) {
                    failed = 1;
                    break;
                }
                if (!r) {
                    /* A face on a surface already in the shell joins it. */
                    AG_FACE* f = sh->face0;
                    int m = ring_count(f);
                    for (int k = 0; k < m; ++k, f = f->next)
                        if (f->srf == work[i]->srf) {
                            /* It takes the orientation of the face already there, so both use the
                               shared surface with the same side out. */
                            work[i]->flipnorm = f->flipnorm;
                            unlink_face(work[i]);
                            link_face(sh, work[i]);
                            r = 1;
                            break;
                        }
                }
                if (r) {
                    shell_of[i] = shells;
                    flipped[i] = work[i]->flipnorm != start;
                    placed = 1;
                }
            }
        }
    }
    for (int s = 0; s < shells; ++s) {
        /* The surfaces must be detached before the shell is freed, as they belong to the caller. */
        if (all[s]->face0)
            free_borrowed(all[s]->face0);
        ag_free(&all[s]);
    }
    for (int i = 0; i < n; ++i)
        if (work[i] && !shell_of[i]) {
            free_borrowed(work[i]);
            ag_free(&work[i]);
        }
    if (all)
        ag_dealloc((void**)&all, (size_t)n * sizeof *all);
    ag_dealloc((void**)&work, (size_t)n * sizeof *work);
    return failed ? -2 : shells;
}
