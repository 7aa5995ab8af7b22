// The topological half of a Boolean of two shells as the tests run it, at
// the tolerance they work at; and the area and enclosed volume of a shell
// of plane faces.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "geometry/ag_face_trim.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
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

// The Boolean of the shells that make_a and make_b give, run with the n-th
// allocation refused for every n: each run gives the joined shell of
// `faces` faces or no shell and an error, and either way every block comes
// back once the shells are freed and the kernel's pools given back. The
// sweep ends when a run asks for no more blocks than it is given.
inline void refusal_sweep(const std::function<AG_SHELL*()>& make_a, const std::function<AG_SHELL*()>& make_b, int faces)
{
    for (long refusal = 0;; ++refusal) {
        SCOPED_TRACE(testing::Message() << "refusal " << refusal);
        ASSERT_LT(refusal, 1000000);
        ag_cleanup();
        const long live = kernel_test::live_allocations();
        AG_SHELL* A = make_a();
        AG_SHELL* B = make_b();
        int err = 0;
        AG_SHELL* joined = nullptr;
        bool refused = false;
        {
            heard_errors::Recording recording;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            joined = trim_and_join(A, B, &err);
            refused = kernel_test::refuse_at() < 0;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        }
        if (joined) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(ag_ring_count(joined->face0), faces);
            EXPECT_EQ(ag_check(joined), 0);
        } else {
            EXPECT_TRUE(refused);
            EXPECT_NE(err, 0);
        }
        ag_free(&joined);
        ag_free(&A);
        ag_free(&B);
        ag_cleanup();
        ASSERT_EQ(kernel_test::live_allocations(), live) << "err " << err;
        if (!refused)
            break;
    }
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
