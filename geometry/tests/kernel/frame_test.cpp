// Start-up, the process-wide hooks, the cleanup list, chains of objects and
// the iso-curve drawing of surface-like objects.
#include <string>
#include <vector>

#include "geometry/tests/kernel_fixture.h"

namespace {

using Frame = KernelTest;

// The function-local static makes one log that lives as long as the process. Hooks are plain
// functions without a context argument, so they record here. The tests that compare the whole log
// rely on it being empty when they start.
std::vector<int>& calls()
{
    static std::vector<int> log;
    return log;
}

void first_cleanup() { calls().push_back(1); }
void second_cleanup() { calls().push_back(2); }

TEST_F(Frame, CleanupRunsInRegistrationOrderAndEmptiesTheList)
{
    EXPECT_EQ(ag_add_cleanup(first_cleanup), 0);
    EXPECT_EQ(ag_add_cleanup(second_cleanup), 0);
    // Each registration takes one block from the counting allocator, so two entries are two live
    // blocks.
    EXPECT_EQ(kernel_test::live_allocations(), 2);
    EXPECT_EQ(ag_cleanup(), 0);
    EXPECT_EQ(calls(), (std::vector<int>{1, 2}));
    // The first run emptied the list, so this one calls nothing and the log stays at two entries.
    EXPECT_EQ(ag_cleanup(), 0);
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_EQ(ag_init(), 0) << "later start-ups return at once";
    EXPECT_EQ(ag_type_by_name("AG_SPLINE"), 11);
}

TEST_F(Frame, MemoryHooksAreInstalledAndRestored)
{
    double* d = ag_alloc_dbl(4);
    EXPECT_EQ(kernel_test::total_allocations(), 1);
    ag_free_dbl(&d, 4);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(ag_alloc_dbl(0), nullptr);
    ag_set_mem_fns(kernel_test::counting_alloc, nullptr);  // incomplete: defaults come back
    double* e = ag_alloc_dbl(2);
    // The counter still stands at 1 from the first array, because this request went past the
    // counting hook.
    EXPECT_EQ(kernel_test::total_allocations(), 1) << "the default allocator served this";
    // This block came from the default allocator, so it is released before the counting pair is
    // installed again.
    ag_free_dbl(&e, 2);
    EXPECT_EQ(e, nullptr);
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

int draws;
// The comma operator adds n to the total and then returns 0, the value ag_call_draw_fn hands back.
int count_draw(int n, double**) { return draws += n, 0; }

void enter() { calls().push_back(10); }
void leave() { calls().push_back(11); }

TEST_F(Frame, DrawAndPoolHooks)
{
    EXPECT_EQ(ag_call_draw_fn(3, nullptr), -1) << "no draw hook by default";
    EXPECT_EQ(ag_set_draw_fn(count_draw), nullptr);
    EXPECT_EQ(ag_call_draw_fn(3, nullptr), 0);
    EXPECT_EQ(draws, 3);
    // The setter returns the hook it replaces, which is how a caller can save it and put it back.
    EXPECT_EQ(ag_set_draw_fn(nullptr), count_draw);
    EXPECT_EQ(ag_call_user_hook(), nullptr);

    EXPECT_EQ(ag_bs_pool_active(), kernel_test::pools_on() ? 1 : 0) << "on from the start";
    ag_set_bs_pool(enter, leave);
    EXPECT_EQ(ag_bs_pool_active(), 1);
    ag_bs_pool_enter();
    ag_bs_pool_leave();
    ag_set_bs_pool(nullptr, leave);
    EXPECT_EQ(ag_bs_pool_active(), 0) << "a null enter hook bypasses the pool";
    ag_bs_pool_enter();
    ag_bs_pool_leave();
    // Only the first enter and leave pair is logged. In the second round the leave hook was
    // supplied, yet it is not called either, because the null enter hook switches off both.
    EXPECT_EQ(calls(), (std::vector<int>{10, 11}));
    ag_set_bs_pool(nullptr, nullptr);
    ag_g1_check_off();
    EXPECT_EQ(ag_get_bs_g1_check(), 0);
    ag_g1_check_on();
    EXPECT_EQ(ag_get_bs_g1_check(), 1);
}

// A ring member: the type id followed by the two links.
struct Link {
    int type;
    Link* next;
    Link* prev;
};

void* link_create()
{
    auto* l = static_cast<Link*>(ag_alloc(sizeof(Link)));
    l->type = AG_POB1_ID;
    l->next = l->prev = nullptr;
    return l;
}

// The size has to match the one given to ag_alloc in link_create.
int link_free(void** p)
{
    ag_dealloc(p, sizeof(Link));
    return 0;
}

// Installs the create and free methods before the first ag_create, then closes the links into a
// ring. n must be at least 1, since links[0] is returned.
Link* make_ring(int n)
{
    AG_CLASS* cls = ag_class_of(AG_POB1_ID);
    cls->methods.create = link_create;
    cls->methods.free = link_free;
    std::vector<Link*> links;
    for (int i = 0; i < n; ++i)
        links.push_back(static_cast<Link*>(ag_create(AG_POB1_ID)));
    for (int i = 0; i < n; ++i) {
        links[i]->next = links[(i + 1) % n];
        // Adding n before subtracting keeps the index from going negative: with n = 4, link 0 gets
        // (0 + 4 - 1) % 4 = 3 as its predecessor.
        links[i]->prev = links[(i + n - 1) % n];
    }
    return links[0];
}

TEST_F(Frame, FreeChainBreaksTheRingFirst)
{
    Link* head = make_ring(4);
    EXPECT_EQ(kernel_test::live_allocations(), 4);
    EXPECT_EQ(ag_free_chain(&head), 0);
    EXPECT_EQ(head, nullptr);
}

TEST_F(Frame, FreeRingNFreesTheHeadAndItsSuccessors)
{
    Link* head = make_ring(5);
    // Saved before the call, since the first three links are freed by it. This is the fourth link,
    // and it and the fifth are the two blocks left alive.
    Link* rest = head->next->next->next;
    EXPECT_EQ(ag_free_ring_n(&head, 3), 0);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(kernel_test::live_allocations(), 2);
    EXPECT_EQ(ag_free_chain(&rest), 0);
}

int iso_draws;
int count_iso_draw(void*) { return ++iso_draws, 0; }
int one_span(void*, int* nu, int* nv)
{
    *nu = *nv = 1;
    return 0;
}
// One span has two break values in each direction, so both arrays need room for two.
int unit_breaks(void*, double* u, double* v)
{
    u[0] = v[0] = 0.0;
    u[1] = v[1] = 1.0;
    return 0;
}
void* make_iso(void*, double, int) { return ag_create(AG_POB1_ID); }

TEST_F(Frame, IsoCurvesOfAOneSpanSurface)
{
    AG_CLASS* surface = ag_class_of(AG_POB2_ID);
    surface->methods.n_spans.s = one_span;
    surface->methods.breaks.s = unit_breaks;
    surface->methods.isocurve = make_iso;
    ag_class_of(AG_POB1_ID)->methods.draw = count_iso_draw;
    void* s = ag_create(AG_POB2_ID);
    EXPECT_EQ(ag_draw(s), 0);
    EXPECT_EQ(iso_draws, 0) << "boundary lines are not drawn";
    ag_set_iso_count(2);
    EXPECT_EQ(ag_draw(s), 0);
    // A count of 2 gives two curves in each of the two directions of the single span, 2 + 2 = 4.
    EXPECT_EQ(iso_draws, 4);
    ag_free(&s);
}

}  // namespace
