/* Joining two objects by their types, and a list of curves pairwise. The
 * joins work on copies: the operands stay as they were, except that a list
 * join consumes its list and a face joined into the caller's previous
 * result replaces it. */
#include "geometry/ag_joins.h"

#include "geometry/ag_sewing.h"
#include "geometry/face_build/ag_curve_end_point.h"

static int is_crv_like(int type)
{
    return type == AG_SPLINE_ID || type == AG_CURVE_ID || type == AG_TEDGE_ID || type == AG_BOUNDARY_ID;
}

static double sew_tol(void)
{
    double t = 0.001;
    /* Reading the model tolerance always succeeds. */
    (void)ag_get_tol(&t);
    return t;
}

int ag_debug_check_on(void) { return !ag_state.join_check_off; }

void ag_debug_check_off(void) { ag_state.join_check_off = 1; }

/* 1 when the check is on and finds a fault in ob. */
static int check_fails(void* ob) { return ag_debug_check_on() && ag_check(ob) != 0; }

static int near(const double* p, const double* q, double t)
{
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
        d2 += (p[i] - q[i]) * (p[i] - q[i]);
    return d2 <= t * t;
}

/* An end point of crv: 0, or -1 when it cannot be had (heard here: the
 * curve's evaluation is silent). */
static int end_of(AG_CURVE* crv, int end, double* P)
{
    if (ag_crv_end_pt(crv, end, P) == 0)
        return 0;
    ag_call_error_fn(AG_OBJ_JOIN_ERR, 1, 0, 0, NULL);
    return -1;
}

/* c2's end e2 moved exactly onto c1's end e1: 0, -4 when c1's end cannot
 * be had, -5 when c2's cannot be moved (heard where it failed). */
static int meet_exactly(AG_CURVE* c1, int e1, AG_CURVE* c2, int e2)
{
    double P[4] = {0};
    if (end_of(c1, e1, P) != 0)
        return -4;
    return ag_crv_set_end_pt(c2, e2, 0.0, P) < 0 ? -5 : 0;
}

/* The open curves c1 and c2 (their end points s1, e1, s2, e2) turned as
 * their ends meet and joined into a new curve in *out: 0, or the code of
 * ag_crv_join_pair. */
static int join_open(AG_CURVE* c1, AG_CURVE* c2, const double* s1, const double* e1, const double* s2, const double* e2,
                     void** out)
{
    double t = sew_tol();
    int ta = near(s1, s2, t), tb = near(s1, e2, t), tc = near(e1, s2, t), td = near(e1, e2, t);
    int rev1 = 0, rev2 = 0;
    if (ta && td)
        rev2 = 1;
    else if (ta)
        rev1 = 1;
    else if (tb && !tc)
        rev1 = rev2 = 1;
    else if (tc && td)
        rev2 = 1;
    else if (tc)
        ;
    else if (td)
        rev2 = 1;
    else
        return -6;
    if (rev1)
        ag_crv_reverse(c1);
    if (rev2)
        ag_crv_reverse(c2);
    /* Ends that meet within the sewing tolerance are made to meet exactly,
     * so that the joined curve is one chain. */
    int closes = tb && tc;
    int r = meet_exactly(c1, 1, c2, 0);
    if (r == 0 && closes)
        r = meet_exactly(c1, 0, c2, 1);
    if (r != 0)
        return r;
    /* Both curves are there: joined in place, the answer c1 itself. */
    (void)ag_crv_join(c1, c2);
    AG_CURVE* joined = ag_crv_copy(c1, NULL);
    if (!joined) {
        ag_call_error_fn(AG_OBJ_JOIN_ERR, 2, 0, 0, NULL);
        return -4;
    }
    joined->form = -2;
    if (closes)
        joined->form = 1;
    else
        /* Called to settle the form, which it stores in the curve. */
        (void)ag_crv_form(joined);
    if (check_fails(joined)) {
        ag_free((void**)&joined);
        return -99;
    }
    *out = joined;
    return 0;
}

int ag_crv_join_pair(void* a, void* b, void** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!a || !b)
        return -2;
    if (a == b)
        return -3;
    AG_CURVE *c1 = NULL, *c2 = NULL;
    if (ag_crv_from_obj(a, &c1) != 0 || !c1) {
        ag_free((void**)&c1);
        return -4;
    }
    if (ag_crv_from_obj(b, &c2) != 0 || !c2) {
        ag_free((void**)&c1);
        ag_free((void**)&c2);
        return -5;
    }
    int r = -6;
    double s1[4] = {0}, e1[4] = {0}, s2[4] = {0}, e2[4] = {0};
    if (ag_crv_form(c1) == 0 && ag_crv_form(c2) == 0) {
        if (end_of(c1, 0, s1) != 0 || end_of(c1, 1, e1) != 0)
            r = -4;
        else if (end_of(c2, 0, s2) != 0 || end_of(c2, 1, e2) != 0)
            r = -5;
        else
            r = join_open(c1, c2, s1, e1, s2, e2, out);
    }
    ag_free((void**)&c1);
    ag_free((void**)&c2);
    return r;
}

int ag_srf_join_pair(void* a, void* b, void** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!a || !b)
        return -2;
    int sa = ag_type(a) == AG_SURFACE_ID, sb = ag_type(b) == AG_SURFACE_ID;
    return sa && sb ? -5 : sa ? -4 : -3;
}

int ag_face_join_shell(void* a, void* b, void** out)
{
    if (!out)
        return -1;
    if (!a || !b)
        return -2;
    AG_FACE* face = NULL;
    if (ag_face_from_obj(a, &face) != 0 || !face)
        return -3;
    AG_SHELL* shell = NULL;
    if (ag_shell_from_obj(b, &shell) != 0 || !shell) {
        ag_free((void**)&face);
        return -4;
    }
    double t = sew_tol();
    void* made = NULL;
    int sewn = ag_shell_add_face(shell, 2 * t, t, 0, 10, NULL, &made, face);
    if (sewn == 0) {
        face->flipnorm = !face->flipnorm;
        sewn = ag_shell_add_face(shell, 2 * t, t, 0, 10, NULL, &made, face);
    }
    if (sewn <= 0) {
        ag_free((void**)&face);
        ag_free((void**)&shell);
        return sewn < -1 ? -6 : -5;
    }
    if (check_fails(shell)) {
        ag_free((void**)&shell);
        return -99;
    }
    if (*out == b)
        ag_free(out);
    *out = shell;
    return 0;
}

int ag_shell_join_pair(void* a, void* b, void** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!a || !b)
        return -2;
    AG_SHELL *s1 = NULL, *s2 = NULL;
    if (ag_shell_from_obj(a, &s1) != 0 || !s1)
        return -3;
    if (ag_shell_from_obj(b, &s2) != 0 || !s2) {
        ag_free((void**)&s1);
        return -4;
    }
    double t = sew_tol();
    void* made = NULL;
    int sewn = ag_shell_merge(s1, s2, 2 * t, &made);
    if (sewn == 0) {
        /* Answers 0 only for a null shell. */
        (void)ag_shell_flip(s2);
        sewn = ag_shell_merge(s1, s2, 2 * t, &made);
    }
    int r = 0;
    if (sewn < 0)
        r = -6;
    else if (sewn == 0)
        r = -5;
    else if (check_fails(s1))
        r = -99;
    ag_free((void**)&s2);
    if (r != 0)
        ag_free((void**)&s1);
    *out = s1;
    return r;
}

int ag_obj_join(void* a, void* b, void** out)
{
    if (!out)
        return -1;
    if (!a || !b) {
        *out = NULL;
        return -2;
    }
    /* The face joins leave *out alone until they succeed (b may be the
     * caller's previous result); every other operation nulls it. */
    int ta = ag_type(a), tb = ag_type(b);
    if (is_crv_like(ta) && is_crv_like(tb))
        return ag_crv_join_pair(a, b, out);
    if (ta == AG_SURFACE_ID && tb == AG_SURFACE_ID)
        return ag_srf_join_pair(a, b, out);
    if ((ta == AG_SURFACE_ID || ta == AG_FACE_ID) && (tb == AG_FACE_ID || tb == AG_SHELL_ID))
        return ag_face_join_shell(a, b, out);
    if (ta == AG_FACE_ID && tb == AG_SURFACE_ID)
        return ag_face_join_shell(b, a, out);
    if (ta == AG_SHELL_ID && (tb == AG_SURFACE_ID || tb == AG_FACE_ID || tb == AG_SHELL_ID))
        return ag_shell_join_pair(a, b, out);
    *out = NULL;
    return -3;
}

/* A new owning AG_LIST holding the curves of the curve list, which is
 * freed (empty, or with what it still holds when a record is refused:
 * null, heard here, since the join consumes its list either way). */
static AG_LIST* list_from_crvs(AG_CRVS_LIST* crvs)
{
    AG_LIST* list = ag_create(AG_LIST_ID);
    AG_CRVS* q = crvs->crvs0;
    for (int i = 0; list && i < crvs->n && q; ++i, q = q->next)
        if (q->crv) {
            if (!ag_list_add(list, q->crv, 1))
                ag_free((void**)&list);
            else
                q->crv = NULL;
        }
    void* p = crvs;
    ag_free(&p);
    if (!list)
        ag_call_error_fn(AG_OBJ_JOIN_ERR, 2, 0, 0, NULL);
    return list;
}

static void remove_link(AG_LIST* list, AG_LIST_LINK* link)
{
    list->link = link;
    /* Removing a link of a non-empty list, made current, cannot fail. */
    (void)ag_list_remove(list);
}

int ag_crv_list_join(void** plist)
{
    if (!plist || !*plist)
        return -1;
    int type = ag_type(*plist);
    if (type != AG_LIST_ID && type != AG_CRVS_LIST_ID)
        return -2;
    int n = type == AG_LIST_ID ? ((AG_LIST*)*plist)->length : ((AG_CRVS_LIST*)*plist)->n;
    if (n < 2)
        return -3;
    AG_LIST* list = type == AG_LIST_ID ? *plist : list_from_crvs(*plist);
    if (!list) {
        *plist = NULL;
        return -4;
    }
    *plist = list;
    AG_LIST_LINK* L = list->link0;
    while (L && list->length >= 2) {
        AG_LIST_LINK* joined_with = NULL;
        void* made = NULL;
        for (AG_LIST_LINK* M = L->next; M != list->link0 && M != L; M = M->next)
            if (ag_obj_join(L->item, M->item, &made) == 0 && made) {
                joined_with = M;
                break;
            }
        if (!joined_with) {
            if (L->next == list->link0)
                break;
            L = L->next;
            continue;
        }
        list->link = list->link0->prev;
        if (!ag_list_add(list, made, 1)) {
            ag_free(&made);
            ag_free(plist);
            ag_call_error_fn(AG_OBJ_JOIN_ERR, 2, 0, 0, NULL);
            return -4;
        }
        /* M lies after L and the new link after the old last, so the link
         * that follows is never the head. */
        AG_LIST_LINK* next = L->next == joined_with ? joined_with->next : L->next;
        remove_link(list, joined_with);
        remove_link(list, L);
        L = next;
    }
    list->link = list->link0;
    int r = 1;
    if (list->length <= 0) {
        ag_free(plist);
        return -4;
    }
    if (list->length == 1) {
        void* item = list->link0->item;
        list->link0->own = 0;
        ag_free(plist);
        *plist = item;
        r = 0;
    }
    if (check_fails(*plist)) {
        ag_free(plist);
        return -99;
    }
    return r;
}

AG_PART* ag_part_from_shells(AG_SHELL* shells) { return ag_part_new(NULL, NULL, NULL, shells); }

AG_SHELL* ag_shell_from_faces(AG_FACE* faces)
{
    if (!faces)
        return NULL;
    AG_SHELL* shell = ag_shell_new(NULL, NULL, NULL, 0, faces);
    if (shell)
        shell->outer = ag_shell_count_free_te(shell, 1) == 0 ? 1 : 0;
    return shell;
}

AG_SHELL* ag_shell_from_srf(AG_SURFACE* srf)
{
    if (!srf)
        return NULL;
    AG_FACE* face = ag_face_from_srf(srf);
    AG_SHELL* shell = face ? ag_shell_from_faces(face) : NULL;
    if (face && !shell) {
        face->srf = NULL;
        ag_free((void**)&face);
    }
    return shell;
}
