// A segment's forms made with each memory request refused in turn: a form
// is had whole, or not at all with one report, and a projection that
// cannot have its power form says so rather than "not reached".
#include <gtest/gtest.h>

#include <vector>

#include "geometry/ag_capsule.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

class FormsRefusals : public KernelTest {};

using spline_test::Points;

// Held is the form a record starts with and Asked the one requested from it. Both print as numbers
// in the trace, so a power form asked to project reads "held 1 rational true asked 3".
enum Held { NONHOM, POWER };
enum Asked { ASK_NONHOM, ASK_HOM, ASK_POWER, ASK_PROJECT };

// Flattens a form so that two runs can be compared number by number. The rational flag and curve
// type come first, so equal coefficients under a different type still count as a difference.
std::vector<double> data_of(const AG_SPLINE* bs)
{
    std::vector<double> got{double(bs->rat), double(bs->ctype)};
    // A rational node stores its weight after the coordinates, so a plane curve has 3 numbers per
    // node instead of 2.
    int n = bs->dim + (bs->rat ? 1 : 0);
    for (const AG_CNODE* q = bs->node0; q; q = q->next)
        got.insert(got.end(), q->Pw, q->Pw + n);
    return got;
}

TEST_F(FormsRefusals, EachFormIsHadWholeOrFailsWithOneReport)
{
    const Points plain = {{0, 0}, {1, 2}, {2, -1}, {3, 1}};
    const Points weighted = {{0, 0, 1}, {1, 2, 2}, {2, -1, 0.5}, {3, 1, 1}};
    struct Case {
        Held held;
        bool rational;
        Asked asked;
    } cases[] = {{NONHOM, true, ASK_HOM},     {NONHOM, true, ASK_POWER},    {NONHOM, false, ASK_POWER},
                 {NONHOM, true, ASK_PROJECT}, {POWER, true, ASK_NONHOM},    {POWER, true, ASK_HOM},
                 {POWER, false, ASK_NONHOM},  {POWER, true, ASK_PROJECT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " rational " << c.rational << " asked " << c.asked);
        // Declared outside the lambdas because setup fills it, the request uses it and cleanup
        // frees it.
        AG_BS_FORMS* forms = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                AG_SPLINE* seg = spline_test::make(3, {0, 0, 0, 1, 1, 1}, c.rational ? weighted : plain, c.rational);
                forms = ag_bs_forms_new(2);
                forms->nonhom = seg;
                if (c.held == POWER) {
                    // The conversion works on a copy, so seg remains a separate spline to release.
                    // The nonhom pointer is cleared before that release, or the record would keep
                    // pointing at a spline it no longer has.
                    forms->power = ag_bs_bezier_to_power(ag_bs_copy_data(seg, nullptr));
                    forms->nonhom = nullptr;
                    ag_bs_release(&seg);
                }
                // Reports are dropped at the end of setup, so the count below covers the request
                // alone.
                heard_errors::list().clear();
            },
            [&](int* err) {
                heard_errors::Recording rec;
                std::vector<double> got;
                if (c.asked == ASK_PROJECT) {
                    const double P[2] = {1.5, 0.5};
                    double t = 0.5;
                    int found = ag_bs_forms_project(forms, P, 0.0, 1.0, &t);
                    // A negative result means the projection could not be carried out, while 0 is
                    // a valid "not reached". Just the negative one becomes an error; the other
                    // goes into the result with its t and is compared like any value.
                    if (found < 0)
                        *err = 1;
                    else
                        got = {double(found), t};
                } else {
                    AG_SPLINE* form = c.asked == ASK_NONHOM ? ag_bs_forms_nonhom(forms)
                                      : c.asked == ASK_HOM  ? ag_bs_forms_hom(forms)
                                                            : ag_bs_forms_power(forms);
                    if (form)
                        got = data_of(form);
                    else
                        *err = 1;
                }
                // Checked on success too: a request that succeeds must leave no report.
                heard_errors::expect_one_report_if(*err != 0, AG_FORMS_ERR);
                return got;
            },
            [&] { ag_bs_forms_free(&forms); }, [](int e) { return e == 1; });
    }
}

}  // namespace
