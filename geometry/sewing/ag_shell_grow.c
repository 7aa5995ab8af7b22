/* Growing shells from a list of objects: each sweep tries the unplaced
 * faces that have been tried least often, so that a face that did not fit
 * yet gets another chance once its neighbours are in, and the growth stops
 * when a whole sweep placed nothing. */
#include "geometry/ag_sewing.h"

/* Sorts an array of surfaces and faces into shells, adding one face at a time. A table with one
   entry per object carries the shared state: whether it is placed, how often it was tried and its
   starting orientation. The outer call builds that table and runs the growth loop for one shell
   slot after another, so a face left over from one shell is a candidate for the next. Results go
   to arrays indexed like the objects; a negative return means failure, and cancelling keeps what
   was already placed. */
static void report(const AG_SEW_HOOKS* h, int placed, int n)
{
    if (h && h->progress)
        h->progress(h->user, placed, n);
}

static int count_placed(int n, const AG_SHELL_ITEM* items)
{
    int k = 0;
    for (int i = 0; i < n; ++i)
        k += items[i].placed != 0;
    return k;
}

/* The flip is judged against the orientation recorded at the start, with both reduced to zero or
   nonzero: flip0 0 and flipnorm 1 give 1, while two different nonzero values give 0. */
static void place(AG_SHELL_ITEM* it, int i, int index, int* shell_of, int* flipped)
{
    it->placed = 1;
    shell_of[i] = it->face ? index : -1;
    flipped[i] = it->face ? (it->face->flipnorm != 0) != (it->flip0 != 0) : 0;
}

int ag_shell_grow(AG_SHELL** shell, int n, AG_SHELL_ITEM* items, int best, double tol_a, double tol_b, int c, int d,
                  int index, int* shell_of, int* flipped, int* cancelled, const AG_SEW_HOOKS* hooks)
{
    if (!shell || !items || n < 1)
        return 0;
    int placed = count_placed(n, items), grown = 0;
    int first = -1;
    /* The seed is the lowest unplaced index that has a face, whatever its attempts; with none
       left, no shell is allocated. */
    for (int i = 0; i < n && first < 0; ++i)
        if (!items[i].placed && items[i].face)
            first = i;
    if (first < 0)
        return 0;
    if (!*shell) {
        if (!(*shell = ag_shell_new(NULL, NULL, NULL, 0, NULL)))
            return 0;
        int r = ag_shell_add_face(*shell, tol_a, tol_b, c, d, hooks, NULL, items[first].face);
        if (r == 0)
            return 0;
        if (r < -1)
            return -1;
        place(&items[first], first, index, shell_of, flipped);
        report(hooks, ++placed, n);
        grown = 1;
    }
    int prev_least = -1, prev_count = -1;
    while (placed < n) {
        int least = -1, at_least = 0;
        for (int i = 0; i < n; ++i) {
            if (items[i].placed)
                continue;
            if (least < 0 || items[i].attempts < least) {
                least = items[i].attempts;
                at_least = 0;
            }
            if (items[i].attempts == least)
                ++at_least;
        }
        if (least < 0)
            break;
        /* A whole sweep went by without placing anything. */
        if (prev_least >= 0 && least > prev_least && at_least == prev_count)
            break;
        prev_least = least;
        prev_count = at_least;
        int choice = -1, orient = 0;
        double choice_dev = 0.0;
        for (int i = 0; i < n; ++i) {
            AG_SHELL_ITEM* it = &items[i];
            if (it->placed || it->attempts != least)
                continue;
            if (!it->face) {
                place(it, i, index, shell_of, flipped);
                report(hooks, ++placed, n);
                continue;
            }
            /* Polled before each box test and fit. The flag is only ever raised here, so the
               caller must clear it beforehand. */
            if (hooks && hooks->cancel && hooks->cancel(hooks->user)) {
                if (cancelled)
                    *cancelled = 1;
                return grown;
            }
            if (!ag_sew_boxes_near(it->face, *shell, tol_a))
                continue;
            /* Without best, the first face whose box is near wins, and the add call below decides
               whether it really fits. */
            if (!best) {
                choice = i;
                break;
            }
            /* Once there is a candidate, only faces near it are measured against it; one at the
               far side of the shell keeps its count and waits for a later pass. */
            if (choice >= 0 && !ag_sew_boxes_near(it->face, items[choice].face, tol_a))
                continue;
            double dev = 0.0;
            /* The fit works on a copy of the orientation, so only the winner's face is changed. */
            int o = it->face->flipnorm;
            int fit = ag_face_shell_fit(*shell, tol_a, tol_b, 0, 5, &dev, &o, hooks, it->face);
            if (fit < 0)
                return -1;
            /* With deviations 0.002, 0.001 and 0.001 the second face wins, since a tie keeps the
               earlier one. */
            if (fit > 0 && (choice < 0 || dev < choice_dev)) {
                choice = i;
                choice_dev = dev;
                orient = o;
            }
        }
        if (choice < 0) {
            /* Nothing near enough this sweep: all of them count as tried. */
            for (int i = 0; i < n; ++i)
                if (!items[i].placed && items[i].attempts == least)
                    ++items[i].attempts;
            continue;
        }
        AG_SHELL_ITEM* it = &items[choice];
        int r;
        if (best) {
            it->face->flipnorm = orient;
            r = ag_shell_add_face(*shell, tol_a, tol_b, c, d, hooks, NULL, it->face);
        } else
            r = ag_shell_add_face_oriented(*shell, it->face, tol_a, tol_b, c, d, NULL);
        if (r < -1)
            return -1;
        /* Only the chosen face is charged; the losers stay at the lowest count and are looked at
           again on the next pass. */
        ++it->attempts;
        if (r > 0) {
            /* The shell has grown, so its old box would make the nearness test miss neighbours of
               the new face. */
            ag_box_invalidate(*shell);
            /* Made ahead of need: a box that cannot be made now is made when asked for. */
            (void)ag_box(*shell);
            place(it, choice, index, shell_of, flipped);
            report(hooks, ++placed, n);
            grown = 1;
            /* Forgets the earlier sweep, because the new face may let in ones that failed before. */
            prev_least = -1;
        }
    }
    return grown;
}

int ag_shells_from_objs(int n, void** objs, int best, double tol_a, double tol_b, int c, int d, int one_shell,
                        AG_SHELL** shells, int* grew, int* shell_of, int* flipped, int* cancelled,
                        const AG_SEW_HOOKS* hooks)
{
    if (n < 1 || !objs || !shells || !grew || !shell_of || !flipped)
        return 0;
    AG_SHELL_ITEM* items = ag_alloc((size_t)n * sizeof *items);
    if (!items)
        return -1;
    int refused = 0;
    for (int i = 0; i < n; ++i) {
        AG_SHELL_ITEM* it = &items[i];
        int t = objs[i] ? ag_type(objs[i]) : 0;
        it->face = t == AG_SURFACE_ID ? ag_face_from_srf((AG_SURFACE*)objs[i])
                   : t == AG_FACE_ID  ? (AG_FACE*)objs[i]
                                      : NULL;
        /* Objects without a face count as placed, so they cannot keep the total from reaching n. */
        it->placed = it->face == NULL;
        it->attempts = it->reserved = 0;
        it->flip0 = it->face ? it->face->flipnorm : 0;
        shell_of[i] = -1;
        flipped[i] = 0;
        grew[i] = 0;
        /* A surface whose face cannot be made is not unusable: the
         * shells would be short of it. */
        if (t == AG_SURFACE_ID && !it->face)
            refused = 1;
    }
    /* A refusal skips the growth but still reaches the cleanup below, which releases the faces
       already made. */
    int any = refused ? -1 : 0;
    for (int i = 0; i < n && !refused; ++i) {
        /* Must be read before the call, which may fill the slot; it tells a new shell (2) from an
           extended one (1). */
        int made = shells[i] == NULL;
        int g = ag_shell_grow(&shells[i], n, items, best, tol_a, tol_b, c, d, i, shell_of, flipped, cancelled, hooks);
        if (g < 0) {
            any = -1;
            break;
        }
        grew[i] = g ? (made ? 2 : 1) : 0;
        any |= g;
        if (count_placed(n, items) == n || (cancelled && *cancelled) || !shells[i] || !shells[i]->face0 || one_shell)
            break;
    }
    /* Faces made here from surfaces that found no shell go; their
     * surfaces stay the caller's. */
    for (int i = 0; i < n; ++i)
        if (items[i].face && !items[i].placed && objs[i] && ag_type(objs[i]) == AG_SURFACE_ID) {
            items[i].face->srf = NULL;
            ag_free(&items[i].face);
        }
    ag_dealloc((void**)&items, (size_t)n * sizeof *items);
    return any;
}
