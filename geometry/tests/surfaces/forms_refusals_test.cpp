// A patch's forms and quadtree root made with each memory request refused
// in turn: each is had whole, or not at all and heard once, never a root
// that bounds nothing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/ag_surface_forms.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

// Starts a forms cache holding a single form, asks it for another form or for its segment root,
// and turns what comes back into doubles for expect_error_or_whole. A failure must show as error
// code 1 together with one AG_FORMS_ERR report, and a success with none. The cache is rebuilt by
// the maker lambda and freed by the release lambda, so nothing cached in one run can serve the
// next.
class SurfaceFormsRefusals : public KernelTest {};

enum Asked { ASK_NONHOM, ASK_HOM, ASK_POWER, ASK_SEGMENTS };

// Flattens a surface into the two rational flags, the type, and then every node's coordinates,
// walking unext within a row and vnext between rows. The size per node comes from the surface, so
// forms with different coordinate counts are read correctly.
std::vector<double> data_of(const AG_SURFACE* srf)
{
    std::vector<double> got{double(srf->ratu), double(srf->ratv), double(srf->stype)};
    int n = ag_srf_cv_size(srf);
    for (const AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (const AG_SNODE* nd = row; nd; nd = nd->unext)
            got.insert(got.end(), nd->Pw, nd->Pw + n);
    return got;
}

TEST_F(SurfaceFormsRefusals, EachFormIsHadWholeOrFailsWithOneReport)
{
    // held: the one form the cache starts with (rat -1: hom, 1: nonhom,
    // 0: power of a polynomial patch).
    struct Case {
        int held;
        Asked asked;
    } cases[] = {{-1, ASK_NONHOM}, {1, ASK_HOM}, {1, ASK_POWER}, {0, ASK_NONHOM}, {-1, ASK_SEGMENTS}, {1, ASK_SEGMENTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " asked " << c.asked);
        AG_SRF_FORMS* forms = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                // Seeding inside the maker gives the same patch on every run; a generator kept
                // outside would move on and make the results differ.
                std::mt19937 rng(5);
                AG_SURFACE* patch = surface_test::clamped_surface(rng, 2, 1, 3, 1, c.held);
                forms = ag_srf_forms_new();
                if (c.held == -1)
                    forms->hom = patch;
                else if (c.held == 1)
                    forms->nonhom = patch;
                else
                    forms->power = ag_srf_bezier_to_power(patch);
                // Drops anything heard while the cache was being set up, so that only reports from
                // the request under test are counted.
                heard_errors::list().clear();
            },
            [&](int* err) {
                heard_errors::Recording rec;
                std::vector<double> got;
                if (c.asked == ASK_SEGMENTS) {
                    AG_SRF_SEG* root = ag_srf_forms_segments(forms, err);
                    // A root must come without an error and an error without a root; either
                    // mismatch fails.
                    EXPECT_EQ(root == nullptr, *err != 0);
                    if (root) {
                        const AG_SLAB* s = root->bound;
                        // Thirteen numbers: the four parameter bounds and the nine of the slab.
                        // Reading the slab unchecked relies on a root never being handed out
                        // without one.
                        got = {root->umin, root->umax, root->vmin, root->vmax, s->org[0], s->org[1], s->org[2],
                               s->nrm[0],  s->nrm[1],  s->nrm[2],  s->lu,      s->lv,     s->half};
                    }
                    heard_errors::expect_one_report_if(*err != 0, AG_FORMS_ERR);
                    return got;
                }
                AG_SURFACE* form = c.asked == ASK_NONHOM ? ag_srf_forms_nonhom(forms)
                                   : c.asked == ASK_HOM  ? ag_srf_forms_hom(forms)
                                                         : ag_srf_forms_power(forms);
                // These getters have no error argument, so a null form is turned into code 1, the
                // one code the last lambda accepts.
                if (form)
                    got = data_of(form);
                else
                    *err = 1;
                heard_errors::expect_one_report_if(*err != 0, AG_FORMS_ERR);
                return got;
            },
            [&] { ag_srf_forms_free(&forms); }, [](int e) { return e == 1; });
    }
}

}  // namespace
