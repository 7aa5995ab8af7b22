// The topological half of a Boolean of two shells as the tests run it, at
// the tolerance they work at; and the area and enclosed volume of a shell
// of plane faces.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/ag_face_trim.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace boolean_test {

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

// The joined shell of A and B trimmed along their face/face cuts at the
// tolerance the tests work at; null when a step fails.
inline AG_SHELL* trim_and_join(AG_SHELL* A, AG_SHELL* B, int* err)
{
    return ag_shell_shell_trim_join(A, B, 1e-9, 0, err);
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
