// The notification centre's mailbox: only the newest state reaches a busy
// view, nothing after the transform ended, and a worker still delivering
// when its transform ends never delivers the next one's states.
#include "canvas/touch/tests/recording_centre.h"

#include <gtest/gtest.h>

namespace {

ZnGestureViewState stateAt(float pan) { return ZnGestureViewState{pan, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}; }

TEST(GestureMailbox, ABusyViewGetsOnlyTheNewestOfThreeStates)
{
    RecordingCentre centre;
    centre.beginTransform();
    centre.setGate(true);
    centre.postTransform(stateAt(1));
    centre.waitForChanges(1);
    centre.postTransform(stateAt(2));
    centre.postTransform(stateAt(3));
    centre.postTransform(stateAt(4));
    centre.setGate(false);
    centre.waitForChanges(2);
    centre.endTransform(false);
    centre.postTransform(stateAt(5));
    const std::vector<ZnGestureViewState> states = centre.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].panX, 1.0f);
    EXPECT_EQ(states[1].panX, 4.0f);
    EXPECT_EQ(centre.log().front(), "began");
    EXPECT_EQ(centre.log().back(), "ended");
}

TEST(GestureMailbox, AWorkerThatOutlivesItsTransformDeliversNothingOfTheNext)
{
    RecordingCentre centre;
    centre.beginTransform();
    centre.setGate(true);
    centre.postTransform(stateAt(1));
    centre.waitForChanges(1);
    // The old worker is inside a delivery while its transform ends and a
    // new one begins.
    centre.endTransform(false);
    centre.beginTransform();
    centre.postTransform(stateAt(7));
    centre.setGate(false);
    centre.waitForChanges(2);
    centre.endTransform(false);
    const std::vector<ZnGestureViewState> states = centre.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].panX, 7.0f);
}

}  // namespace
