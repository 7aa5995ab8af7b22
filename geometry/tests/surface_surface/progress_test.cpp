// The progress report: what the callback is told and when an operation is
// asked to stop.
#include <utility>
#include <vector>

#include "geometry/ag_progress.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

std::vector<std::pair<int, int>> g_calls;
int g_answer = 0;

int record(int done, int total)
{
    g_calls.emplace_back(done, total);
    return g_answer;
}

class ProgressTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        g_calls.clear();
        g_answer = 0;
        ag_set_progress_fn(record);
    }
    void TearDown() override
    {
        ag_set_progress_fn(nullptr);
        KernelTest::TearDown();
    }
};

using Calls = std::vector<std::pair<int, int>>;

TEST_F(ProgressTest, StepsCountForTheActiveIdAndIdZeroOnlyPolls)
{
    EXPECT_EQ(ag_progress_begin(7, 3), 0);
    EXPECT_EQ(ag_progress_step(7), 1);
    EXPECT_EQ(ag_progress_step(0), 1);  // another operation's stop poll
    EXPECT_EQ(ag_progress_step(9), 1);  // a foreign id counts nothing either
    EXPECT_EQ(ag_progress_step(7), 1);
    EXPECT_EQ(ag_progress_end(7), 0);
    EXPECT_EQ(g_calls, (Calls{{0, 3}, {1, 3}, {1, 3}, {1, 3}, {2, 3}, {0, 0}}));
}

TEST_F(ProgressTest, AStopAnswerClearsTheReport)
{
    ASSERT_EQ(ag_progress_begin(4, 10), 0);
    g_answer = 1;
    EXPECT_EQ(ag_progress_step(4), 0);
    // Until a new report begins, steps go on without asking.
    EXPECT_EQ(ag_progress_step(4), 1);
    EXPECT_EQ(ag_progress_end(4), 4);
    EXPECT_EQ(g_calls, (Calls{{0, 10}, {1, 10}}));
    g_answer = 0;
    EXPECT_EQ(ag_progress_begin(5, 2), 0);
    EXPECT_EQ(g_calls.back(), std::make_pair(0, 2));
}

TEST_F(ProgressTest, BeginWhileActiveCancelsAndTheNextBeginStarts)
{
    ASSERT_EQ(ag_progress_begin(1, 5), 0);
    EXPECT_EQ(ag_progress_begin(2, 6), 0);  // cancels, starts nothing
    EXPECT_EQ(ag_progress_step(1), 1);
    EXPECT_EQ(ag_progress_end(1), 1);
    EXPECT_EQ(ag_progress_end(2), 2);
    EXPECT_EQ(g_calls, (Calls{{0, 5}}));
    EXPECT_EQ(ag_progress_begin(2, 6), 0);
    EXPECT_EQ(ag_progress_step(2), 1);
    EXPECT_EQ(g_calls, (Calls{{0, 5}, {0, 6}, {1, 6}}));
}

TEST_F(ProgressTest, RefusedBeginsAndEnds)
{
    EXPECT_EQ(ag_progress_begin(0, 5), -1);
    EXPECT_EQ(ag_progress_begin(3, 0), -1);
    EXPECT_EQ(ag_progress_end(3), 3);
    EXPECT_EQ(ag_progress_end(-2), -2);
    EXPECT_EQ(ag_progress_end(0), 0);
    EXPECT_TRUE(g_calls.empty());
    // Without a callback nothing starts and steps go on.
    ag_set_progress_fn(nullptr);
    EXPECT_EQ(ag_progress_begin(3, 5), 0);
    EXPECT_EQ(ag_progress_step(3), 1);
    EXPECT_EQ(ag_progress_end(3), 3);
    // Installing a callback clears a report under way.
    ag_set_progress_fn(record);
    ASSERT_EQ(ag_progress_begin(3, 5), 0);
    ag_set_progress_fn(record);
    EXPECT_EQ(ag_progress_end(3), 3);
    EXPECT_EQ(g_calls, (Calls{{0, 5}}));
}

}  // namespace
