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

inline void end_point(AG_TEDGE* te, bool end, double* P) { topo_test::point_at(te, end, P); }

// Moves the 3D curve's first or last control point onto X so that the
// curve's end evaluates to X exactly: an end of a clamped curve is its end
// control point, and a rational one goes through its weight, so its end
// weights are first made 1 (the same curve, reparametrised).
inline void pin_curve_end(AG_CURVE* crv, bool end, const double* X)
{
    AG_SPLINE* bs = end ? crv->bs0->prev : crv->bs0;
    if (bs->rat)
        ag_bs_set_end_weights(bs, 1.0, 1.0);
    AG_CNODE* n = bs->node0;  // control points start at node0
    while (end && n->next)
        n = n->next;
    for (int k = 0; k < 3; ++k)
        n->Pw[k] = X[k];
    ag_crv_box_invalidate(crv);
}

// The tedge's 3D curve meets X exactly at whichever of its ends lies
// within 1e-9 of X.
inline void pin_te_at(AG_TEDGE* te, const double* X)
{
    auto* edge = static_cast<AG_CURVE*>(ag_te_edge(te));
    for (int end = 0; edge && end < 2; ++end) {
        double Q[3];
        end_point(te, end == 1, Q);
        if (ag_v_dist(Q, X, 3) < 1e-9)
            pin_curve_end(edge, (end == 1) != (te->revedge == 1), X);
    }
}

// Every edge end of both shells and of the cuts lying within 1e-9 of a cut
// end meets it exactly: the pieces split at a cut end, and the ends of the
// several new edges meeting there, differ by rounding, and the loops are
// checked at the new edges' tolerance of 0. Each point takes the first cut
// end found there.
inline void pin_cut_ends(AG_SHELL* A, AG_SHELL* B, AG_FACE_CUTS* listA, AG_FACE_CUTS* listB)
{
    std::vector<std::array<double, 3>> points;
    std::vector<AG_TEDGE*> cut_ends;
    for (AG_FACE_CUTS* list : {listA, listB})
        for (AG_FACE_CUTS* e = list; e; e = e->next) {
            AG_CUT* c = e->cuts;
            do {
                cut_ends.push_back(c->tedl0->te);
                cut_ends.push_back(c->tedl1->te);
                for (int end = 0; end < 2; ++end) {
                    std::array<double, 3> X;
                    end_point(end ? c->tedl1->te : c->tedl0->te, end == 1, X.data());
                    bool known = false;
                    for (const auto& P : points)
                        known = known || ag_v_dist(P.data(), X.data(), 3) < 1e-9;
                    if (!known)
                        points.push_back(X);
                }
                c = c->next;
            } while (c != e->cuts);
        }
    std::vector<AG_TEDGE*> all = cut_ends;
    for (AG_SHELL* shell : {A, B})
        for (AG_TEDGE* te : topo_test::shell_tedges(shell))
            all.push_back(te);
    for (const auto& X : points)
        for (AG_TEDGE* te : all)
            pin_te_at(te, X.data());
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
    pin_cut_ends(A, B, listA, listB);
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
