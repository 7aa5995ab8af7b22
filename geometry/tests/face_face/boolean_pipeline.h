// The topological half of a Boolean of two shells as the tests run it:
// new edges of every face pair chained per face, one cut per chain, the
// cuts tied to the boundaries, their ends pinned, then the faces trimmed
// and joined; and the area and enclosed volume of a shell of
// plane faces.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/ag_face_trim.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace boolean_test {

inline void face_pairs(AG_SHELL* A, AG_SHELL* B, double tol, int* count, AG_FFX_PAIRS* pairs)
{
    int err = 0;
    AG_XEF_SET* setA = ag_xef_set_new(nullptr);
    AG_XEF_SET* setB = ag_xef_set_new(nullptr);
    ag_xff_te_face_crossings(A, B, tol, 1, setA, &err);
    ag_xff_te_face_crossings(B, A, tol, 1, setB, &err);
    ag_ffx_bnd_verts(setA, setB, count, pairs, 1);
    ag_xff_pairs_prune(pairs);
    ag_ffx_overlap_verts(setA, setB, count, pairs, 0, &err);
    ag_ffx_overlap_verts(setB, setA, count, pairs, 1, &err);
    ag_xef_set_free(&setA);
    ag_xef_set_free(&setB);
}

// One cut per chain of each group.
inline AG_FACE_CUTS* cuts_from_groups(AG_TEDL_GROUP** groups)
{
    AG_FACE_CUTS* list = nullptr;
    AG_TEDL_GROUP* g = *groups;
    while (g) {
        auto* e = static_cast<AG_FACE_CUTS*>(ag_alloc(sizeof(AG_FACE_CUTS)));
        e->next = list;
        e->face = g->face;
        e->cuts = nullptr;
        list = e;
        while (g->chains) {
            AG_TEDL_CHAIN* c = g->chains;
            AG_CUT* cut = ag_cut_node_new(e->cuts, c->first, c->last);
            if (!e->cuts)
                e->cuts = cut;
            g->chains = c->link1;
            c->first = c->last = nullptr;
            ag_tedl_chain_free(&c, 0);
        }
        g = g->link1 != *groups ? g->link1 : nullptr;
    }
    ag_tedl_groups_free(groups, 0);
    return list;
}

inline double face_area(AG_FACE* f)
{
    int failed = 0;
    double a = 0;
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            a += ag_crv_signed_area(te->pedge, 0, &failed);
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    return a;
}

// The face's share of the enclosed volume, (1/3) of the integral of x.n over
// it: on a plane x.n is constant and the area is the (u, v) area times
// |Su x Sv|.
inline double plane_face_volume(AG_FACE* f)
{
    double S[3], Su[3], Sv[3], N[3];
    ag_srf_eval_d1(0.0, 0.0, f->srf, S, Su, Sv);
    ag_v_cross(Su, Sv, N);
    double scale = ag_v_len(N, 3);
    double sign = f->flipnorm ? -1.0 : 1.0;
    return sign * ag_v_dot(S, N, 3) / scale * face_area(f) * scale / 3.0;
}

// The joined shell of A and B trimmed along their face/face cuts; null
// when a step fails.
inline AG_SHELL* trim_and_join(AG_SHELL* A, AG_SHELL* B, int* err)
{
    int count = 0;
    AG_FFX_PAIRS pairs = {nullptr};
    face_pairs(A, B, 1e-9, &count, &pairs);
    AG_TEDL_GROUP *gA = nullptr, *gB = nullptr;
    ag_x_shell_shell_edges(A, B, &pairs, &count, 1e-9, &gA, &gB, err);
    ag_ffx_pairs_free(&pairs);
    AG_FACE_CUTS* listA = cuts_from_groups(&gA);
    AG_FACE_CUTS* listB = cuts_from_groups(&gB);
    if (*err || ag_cut_list_tie_to_boundary(listA, err) || ag_cut_list_tie_to_boundary(listB, err)) {
        ag_cut_list_free(&listA, 1);
        ag_cut_list_free(&listB, 1);
        return nullptr;
    }
    if (ag_cut_ends_pin(A, B, listA, listB, err)) {
        ag_cut_list_free(&listA, 1);
        ag_cut_list_free(&listB, 1);
        return nullptr;
    }
    AG_SHELL* joined = ag_shell_trim_join(A, B, &listA, &listB, 0, err);
    ag_cut_list_free(&listA, 0);
    ag_cut_list_free(&listB, 0);
    return joined;
}

// Area and enclosed volume of a shell of plane faces.
inline void plane_shell_measures(AG_SHELL* shell, double* area, double* volume)
{
    *area = *volume = 0;
    AG_FACE* f = shell->face0;
    do {
        *area += face_area(f);
        *volume += plane_face_volume(f);
        f = f->next;
    } while (f != shell->face0);
}

}  // namespace boolean_test
