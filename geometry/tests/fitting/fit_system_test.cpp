// Fits: slot layout, fixing, ties and their errors, the numbering of the
// unknowns, and the least-squares rows: filtering, soft rows summed into
// the normal equations, hard rows below them with their room, and the
// square-system shortcut. Small and large fits use the dense and sparse
// layouts respectively and must assemble the same numbers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using FitSystem = KernelTest;

// A fit over uniform one-parameter functions of the given spans.
struct Fit {
    AG_FIT fit{};
    std::vector<AG_FIT_FN*> fns;

    Fit(int mode, std::vector<int> spans, int dim, int degree = 1)
    {
        for (int s : spans) {
            int status;
            fns.push_back(ag_fitfn_new_uniform(1, &degree, &s, dim, &status));
        }
        fit.mode = mode;
        fit.nfn = static_cast<int>(fns.size());
        fit.fns = fns.data();
        fit.size = static_cast<int*>(ag_alloc(fns.size() * sizeof(int)));
        fit.start = static_cast<int*>(ag_alloc(fns.size() * sizeof(int)));
        int status = -1;
        ag_fit_init_slots(&fit, &status);
        EXPECT_EQ(status, 0);
    }
    ~Fit()
    {
        int status;
        ag_fit_release(&fit, &status);
        for (AG_FIT_FN* f : fns) {
            ag_fitfn_free_arrays(f, &status);
            ag_dealloc(reinterpret_cast<void**>(&f), sizeof *f);
        }
    }
};

TEST_F(FitSystem, SlotsFollowModeAndFunctions)
{
    Fit scalar(0, {2, 3}, 3);  // 3 and 4 coefficients of 3 coordinates
    EXPECT_EQ(scalar.fit.nslots, 21);
    EXPECT_EQ(scalar.fit.unit, 1);
    EXPECT_EQ(scalar.fit.start[1], 9);
    int at[2] = {2, 1};
    EXPECT_EQ(ag_fit_slot_of_coord(&scalar.fit, 1, at), 9 + 6 + 1);
    EXPECT_EQ(ag_fit_slot_value(16, &scalar.fit), scalar.fns[1]->coef[2] + 1);
    EXPECT_EQ(ag_fit_slot_value(21, &scalar.fit), nullptr);

    Fit vector(1, {2, 3}, 3);
    EXPECT_EQ(vector.fit.nslots, 7);
    EXPECT_EQ(vector.fit.unit, 3);
    EXPECT_EQ(ag_fit_slot_of(&vector.fit, 1, at), 5);
    EXPECT_EQ(ag_fit_find_fn(&vector.fit, nullptr), 1);
}

TEST_F(FitSystem, TiesAndNumbering)
{
    Fit f(1, {6}, 2);  // seven slots
    int status = -1;
    ag_fit_slot_tie(5, 3, &f.fit, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.fit.status[5], 3);

    // Tying a free slot to a fixed one copies the value and fixes it.
    f.fns[0]->coef[6][0] = 4.0;
    f.fns[0]->coef[6][1] = -1.0;
    f.fit.status[6] = AG_SLOT_FIXED;
    ag_fit_slot_tie(6, 1, &f.fit, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.fit.status[1], AG_SLOT_FIXED);
    EXPECT_EQ(f.fns[0]->coef[1][0], 4.0);
    EXPECT_EQ(f.fns[0]->coef[1][1], -1.0);

    struct Case {
        int lo_state, hi_state, want;
    };
    // Each pair of states on slots 0 (low) and 2 (high) and the error.
    const Case errors[] = {{AG_SLOT_FREE, 0, -1},
                           {AG_SLOT_FIXED, AG_SLOT_FIXED, -2},
                           {AG_SLOT_FIXED, AG_SLOT_CVAR(0), -3},
                           {AG_SLOT_CVAR(0), AG_SLOT_FIXED, -5},
                           {AG_SLOT_CVAR(0), AG_SLOT_CVAR(1), -6}};
    for (const Case& c : errors) {
        Fit g(1, {3}, 1);
        g.fit.status[0] = c.lo_state;
        g.fit.status[2] = c.hi_state;
        ag_fit_slot_tie(2, 0, &g.fit, &status);
        EXPECT_EQ(status, c.want) << c.lo_state << " " << c.hi_state;
    }

    ag_fit_number_unknowns(&f.fit, &status);
    EXPECT_EQ(status, 0);
    // Slots 0, 2, 3, 4 are free and 5 follows 3; 1 and 6 are fixed.
    EXPECT_EQ(std::vector<int>(f.fit.status, f.fit.status + 7), (std::vector<int>{0, -1, 1, 2, 3, 2, -1}));
    EXPECT_EQ(f.fit.nunknown, 4);
}

// Row ties on a two-parameter function in scalar mode: wrapping shares the
// numbers of the first rows with the last ones, a pole shares one number
// along its whole row, coordinate by coordinate.
TEST_F(FitSystem, RowTiesWrapAndCollapse)
{
    int degree[2] = {2, 1}, spans[2] = {3, 2}, status;  // 5 x 3 coefficients
    for (int kind = 0; kind < 2; ++kind) {
        AG_FIT_FN* s = ag_fitfn_new_uniform(2, degree, spans, 2, &status);
        AG_FIT fit{};
        fit.nfn = 1;
        fit.fns = &s;
        fit.size = static_cast<int*>(ag_alloc(sizeof(int)));
        fit.start = static_cast<int*>(ag_alloc(sizeof(int)));
        ag_fit_init_slots(&fit, &status);
        if (kind == 0)
            ag_fit_periodic_tie(&fit, 0, 0, &status);  // k = degree 2
        else
            ag_fit_pole_tie(&fit, 0, 1, 1, &status);
        EXPECT_EQ(status, 0);
        ag_fit_number_unknowns(&fit, &status);
        ASSERT_EQ(status, 0);
        auto number = [&](int i, int j, int c) {
            int at[3] = {i, j, c};
            return fit.status[ag_fit_slot_of_coord(&fit, 0, at)];
        };
        if (kind == 0) {
            EXPECT_EQ(fit.nunknown, 3 * 3 * 2);
            for (int j = 0; j < 3; ++j)
                for (int c = 0; c < 2; ++c) {
                    EXPECT_EQ(number(0, j, c), number(3, j, c));
                    EXPECT_EQ(number(1, j, c), number(4, j, c));
                    EXPECT_NE(number(2, j, c), number(0, j, c));
                    EXPECT_NE(number(0, j, 0), number(0, j, 1));
                }
        } else {
            EXPECT_EQ(fit.nunknown, (5 * 2 + 1) * 2);
            for (int i = 0; i < 5; ++i)
                for (int c = 0; c < 2; ++c)
                    EXPECT_EQ(number(i, 2, c), number(0, 2, c));
            EXPECT_NE(number(0, 2, 0), number(0, 2, 1));
        }
        ag_fit_release(&fit, &status);
        ag_fitfn_free_arrays(s, &status);
        ag_dealloc(reinterpret_cast<void**>(&s), sizeof *s);
    }
}

TEST_F(FitSystem, BorderFixesTheOuterCoefficients)
{
    int degree[2] = {1, 1}, spans[2] = {4, 3}, status;
    AG_FIT_FN* s = ag_fitfn_new_uniform(2, degree, spans, 1, &status);
    AG_FIT fit{};
    fit.mode = 1;
    fit.nfn = 1;
    fit.fns = &s;
    fit.size = static_cast<int*>(ag_alloc(sizeof(int)));
    fit.start = static_cast<int*>(ag_alloc(sizeof(int)));
    ag_fit_init_slots(&fit, &status);
    ag_fit_fix_border(&fit, 0, 1, 1, 1, 1);
    int fixed = 0;
    for (int k = 0; k < fit.nslots; ++k)
        fixed += fit.status[k] == AG_SLOT_FIXED;
    EXPECT_EQ(fixed, 20 - 6);                // 5 x 4 coefficients, a 3 x 2 inside stays
    ag_fit_fix_border(&fit, 0, 2, 0, 2, 0);  // a + c reaches the count
    for (int k = 0; k < fit.nslots; ++k)
        EXPECT_EQ(fit.status[k], AG_SLOT_FIXED);
    ag_fit_release(&fit, &status);
    ag_fitfn_free_arrays(s, &status);
    ag_dealloc(reinterpret_cast<void**>(&s), sizeof *s);
}

// The assembled normal matrix (lower triangle) and right sides.
std::vector<double> lower(AG_LSQ* lsq)
{
    std::vector<double> out;
    for (int i = 0; i < lsq->nunknown; ++i)
        for (int j = 0; j <= i; ++j) {
            double* v = ag_mat_elem(lsq->mat, i, j);
            out.push_back(v ? *v : 0.0);
        }
    return out;
}

TEST_F(FitSystem, SoftRowsBuildNormalEquationsInBothLayouts)
{
    // 12 unknowns fit the dense triangle, 40 do not; the same rows on the
    // first unknowns must give the same numbers.
    for (int spans : {11, 39}) {
        Fit f(0, {spans}, 1);
        int status = -1;
        ag_fit_build_system(&f.fit, &status);
        ASSERT_EQ(status, 0);
        AG_LSQ* lsq = f.fit.lsq;
        EXPECT_EQ(lsq->mat->type, spans + 1 <= 25 ? AG_MAT_BORDERED : AG_MAT_TREE);
        // Row 1: 2 u3 - u1 = 5 with weight 0.5; row 2: u1 + u1 (merged) = 1.
        ag_fit_term(&status, &f.fit, 3, 2.0);
        ag_fit_term(&status, &f.fit, 1, -1.0);
        ag_fit_rhs_add(&f.fit, 5.0);
        ag_fit_row_soft(&f.fit, 0.5, &status);
        EXPECT_EQ(status, 0);
        ag_fit_term(&status, &f.fit, 1, 1.0);
        ag_fit_term(&status, &f.fit, 1, 1.0);
        ag_fit_rhs_add(&f.fit, 1.0);
        ag_fit_row_soft(&f.fit, 1.0, &status);
        // 2 w a_i a_j: (1,1): 1 + 8, (3,1): -2, (3,3): 4; rhs 1: -5 + 4, rhs 3: 10.
        EXPECT_DOUBLE_EQ(*ag_mat_elem(lsq->mat, 1, 1), 9.0);
        EXPECT_DOUBLE_EQ(*ag_mat_elem(lsq->mat, 3, 1), -2.0);
        EXPECT_DOUBLE_EQ(*ag_mat_elem(lsq->mat, 3, 3), 4.0);
        EXPECT_DOUBLE_EQ(lsq->rhs[1][0], -1.0);
        EXPECT_DOUBLE_EQ(lsq->rhs[3][0], 10.0);
        // Only the lower triangle is kept.
        if (lsq->mat->type == AG_MAT_TREE) {
            EXPECT_EQ(ag_mat_elem(lsq->mat, 1, 3), nullptr);
        }
        EXPECT_EQ(lsq->nent, 0);
        EXPECT_EQ(lsq->pos[1], -1);
    }
}

TEST_F(FitSystem, FixedSlotsAndConstraintVariablesMoveToTheRightSide)
{
    Fit f(1, {3}, 2);
    f.fns[0]->coef[0][0] = 3.0;
    f.fns[0]->coef[0][1] = 4.0;
    f.fit.status[0] = AG_SLOT_FIXED;
    int at[1] = {3};
    ag_fit_cvar_coef(&f.fit, 0, at);
    EXPECT_EQ(f.fit.ncvar, 1);
    int status;
    ag_fit_build_system(&f.fit, &status);
    ASSERT_EQ(status, 0);
    AG_LSQ* lsq = f.fit.lsq;
    ASSERT_NE(lsq->cmat, nullptr);
    EXPECT_EQ(f.fit.nunknown, 2);
    // 2 P0 + P1 - 0.5 C0 = (1, 1), hard.
    ag_fit_term(&status, &f.fit, 0, 2.0);
    ag_fit_term(&status, &f.fit, 1, 1.0);
    ag_fit_term(&status, &f.fit, 3, -0.5);
    const double one[2] = {1.0, 1.0};
    ag_fit_rhs_add_vec(&f.fit, one);
    ag_fit_row_hard(&f.fit, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lsq->nrows, 3);
    EXPECT_EQ(*ag_mat_elem(lsq->mat, 2, 0), 1.0);
    EXPECT_EQ(lsq->rhs[2][0], 1.0 - 6.0);
    EXPECT_EQ(lsq->rhs[2][1], 1.0 - 8.0);
    AG_MAT_NODE* c = lsq->cmat->rows[2].nodes;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->col, 0);
    EXPECT_EQ(c->value, 0.5);
    EXPECT_EQ(ag_lsq_nhard(&f.fit), 1);
    EXPECT_EQ(ag_lsq_room(&f.fit), 1);
}

TEST_F(FitSystem, RowFilteringAndStatuses)
{
    Fit f(0, {1}, 1);  // two unknowns
    int status;
    ag_fit_build_system(&f.fit, &status);
    AG_LSQ* lsq = f.fit.lsq;
    struct Row {
        double a0, a1, rhs;
        bool hard;
        int want;
    };
    const Row rows[] = {
        {1e-300, 0.0, 0.0, false, AG_ROW_EMPTY}, {1e-300, 0.0, 1.0, false, AG_ROW_INCONSISTENT},
        {1.0, 1e-20, 2.0, true, AG_ROW_OK},  // the tiny entry is dropped
        {1.0, -1.0, 0.0, true, AG_ROW_OK},       {3.0, 1.0, 1.0, true, AG_ROW_NO_ROOM},
        {1e-300, 0.0, 0.0, true, AG_ROW_EMPTY},
    };
    for (const Row& r : rows) {
        ag_fit_term(&status, &f.fit, 0, r.a0);
        ag_fit_term(&status, &f.fit, 1, r.a1);
        ag_fit_rhs_add(&f.fit, r.rhs);
        if (r.hard)
            ag_fit_row_hard(&f.fit, &status);
        else
            ag_fit_row_soft(&f.fit, 1.0, &status);
        EXPECT_EQ(status, r.want) << r.a0 << " " << r.a1 << " " << r.rhs;
        EXPECT_EQ(lsq->nent, 0);
    }
    EXPECT_EQ(lower(lsq), (std::vector<double>{0, 0, 0}));  // soft rows changed nothing
    EXPECT_EQ(ag_mat_elem(lsq->mat, 2, 1), nullptr);
    EXPECT_EQ(lsq->nrows, 4);

    // The hard rows fill the system and the normal rows are empty: they
    // alone form the square system.
    EXPECT_EQ(ag_lsq_square_check(lsq), 1);
    EXPECT_EQ(lsq->nrows, 2);
    EXPECT_EQ(lsq->mat->m, 2);
    EXPECT_EQ(*ag_mat_elem(lsq->mat, 0, 0), 1.0);
    EXPECT_EQ(*ag_mat_elem(lsq->mat, 1, 1), -1.0);
    EXPECT_EQ(lsq->rhs[0][0], 2.0);

    ag_fit_reset(&f.fit, &status);
    EXPECT_EQ(lsq->nrows, 2);
    EXPECT_EQ(ag_lsq_room(&f.fit), 2);
}

// A term that cannot be added (here to a slot never numbered) leaves a row
// that is not the condition asked for: hard or soft, the close drops it and
// says so with a status that ends the fit, never "empty" with the rest of
// the row kept.
TEST_F(FitSystem, ARowThatLostATermIsDroppedAndEndsTheFit)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "soft");
        Fit f(0, {2}, 1);  // three unknowns
        int status;
        ag_fit_build_system(&f.fit, &status);
        ASSERT_EQ(status, 0);
        f.fit.status[2] = AG_SLOT_FREE;
        const int rows = f.fit.lsq->nrows;
        int terms = 0, term = 0;
        ag_fit_term(&term, &f.fit, 0, 1.0);
        terms = std::max(terms, term);
        ag_fit_term(&term, &f.fit, 2, 1.0);
        terms = std::max(terms, term);
        ASSERT_EQ(terms, 1);
        ag_fit_rhs_add(&f.fit, 1.0);
        ag_fit_row_close(&f.fit, terms, hard, 1.0, &status);
        EXPECT_EQ(status, AG_ROW_TERM_FAILED);
        EXPECT_TRUE(ag_fit_row_ends(status));
        EXPECT_EQ(f.fit.lsq->nent, 0);
        EXPECT_EQ(f.fit.lsq->nrows, rows);
        EXPECT_EQ(lower(f.fit.lsq), std::vector<double>(6, 0.0));
    }
}

TEST_F(FitSystem, SquareCheckRefusesWhenSoftRowsExist)
{
    Fit f(0, {2}, 1);  // three unknowns
    int status;
    ag_fit_build_system(&f.fit, &status);
    ag_fit_term(&status, &f.fit, 2, 1.0);
    ag_fit_row_soft(&f.fit, 1.0, &status);
    for (int k = 0; k < 3; ++k) {
        ag_fit_term(&status, &f.fit, k, 1.0);
        ag_fit_rhs_add(&f.fit, k);
        ag_fit_row_hard(&f.fit, &status);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(ag_lsq_square_check(f.fit.lsq), 0);
    EXPECT_EQ(f.fit.lsq->nrows, 6);
}

int hook_calls = 0;
void* stop_now()
{
    ++hook_calls;
    return &hook_calls;
}

TEST_F(FitSystem, UserHookStopsRows)
{
    Fit f(0, {1}, 1);
    int status;
    ag_fit_build_system(&f.fit, &status);
    ag_set_user_hook(stop_now);
    ag_fit_term(&status, &f.fit, 0, 1.0);
    ag_fit_row_hard(&f.fit, &status);
    EXPECT_EQ(status, AG_ROW_STOPPED);
    hook_calls = 0;
    for (int k = 0; k < 200; ++k) {
        ag_fit_term(&status, &f.fit, 1, 1.0);
        ag_fit_row_soft(&f.fit, 1.0, &status);
        if (status)
            break;
    }
    EXPECT_EQ(status, AG_ROW_STOPPED);
    EXPECT_EQ(hook_calls, 1);
    ag_set_user_hook(nullptr);
}

TEST_F(FitSystem, AnchorPullsUnknownsToTheirValues)
{
    Fit f(1, {2}, 2);
    f.fns[0]->coef[1][0] = 7.0;
    f.fit.status[0] = AG_SLOT_FIXED;
    int status;
    ag_fit_build_system(&f.fit, &status);
    ag_fit_anchor_fn(&f.fit, 0, 0.25, &status);
    EXPECT_EQ(status, 0);
    AG_LSQ* lsq = f.fit.lsq;
    EXPECT_EQ(*ag_mat_elem(lsq->mat, 0, 0), 0.5);
    EXPECT_EQ(*ag_mat_elem(lsq->mat, 1, 1), 0.5);
    EXPECT_EQ(lsq->rhs[0][0], 3.5);
}

}  // namespace
