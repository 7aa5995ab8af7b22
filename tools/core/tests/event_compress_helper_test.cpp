// Pen-move compression on the program's timers and a clock advanced by hand:
// presses and releases at once, at most one move per tick, the newest, and
// none within a pixel of the last one forwarded.
#include "tools/core/event_compress_helper.h"

#include "foundation/core/program_clock.h"
#include "platform/w32/testing/w32test.h"
#include "ui/win32/win_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder {
    void pressed(const ZnPenEvent& e) { note("press", e); }
    void moved(const ZnPenEvent& e) { note("move", e); }
    void released(const ZnPenEvent& e) { note("release", e); }
    // %g drops trailing zeros, so whole coordinates read as in the expected strings: 7 and 3 give
    // "move 7,3".
    void note(const char* what, const ZnPenEvent& e)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g,%g", what, double(e.x()), double(e.y()));
        log.push_back(text);
    }
    std::vector<std::string> log;
    kyRTB::Signal tracking;
};

ZnPenEvent at(float x, float y, float scale = 1.0f) { return ZnPenEvent(x, y, 0.5f, 0, ZnPenEvent::kPen, scale); }

class Compression : public ::testing::Test {
protected:
    Compression() : factory(new kyUI::WinFactory)
    {
        helper.pressed.connect(kyRTB::bind(&recorder, &Recorder::pressed), recorder.tracking);
        helper.moved.connect(kyRTB::bind(&recorder, &Recorder::moved), recorder.tracking);
        helper.released.connect(kyRTB::bind(&recorder, &Recorder::released), recorder.tracking);
    }
    ~Compression() override
    {
        // Runs what is still queued while the helper and recorder, destroyed after this body, are
        // alive and before the window goes.
        w32test::runUntilIdle();
        factory->releaseFakeMainWindow();
    }
    // The 10 matches the helper's interval of 0.01 below, so one tick() is one timer period;
    // change them together.
    void tick() { w32test::advanceAndRun(clock.clock(), 10); }

    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory;
    Recorder recorder;
    // Declared last, so that it is made after the clock, factory and recorder it works with and
    // destroyed before them.
    EventCompressHelper helper{0.01};
};

TEST_F(Compression, OneMovePerTickTheNewest)
{
    helper.onPressed(at(0, 0));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"press 0,0"}));
    helper.onMoved(at(0, 0));
    tick();
    // Three moves within one period: each replaces the one waiting, so only 7,3 comes out.
    helper.onMoved(at(5, 1));
    helper.onMoved(at(6, 2));
    helper.onMoved(at(7, 3));
    EXPECT_EQ(recorder.log.size(), 2u) << "the first move of a drag goes even at the press point";
    tick();
    tick();  // a tick with nothing queued does nothing
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"press 0,0", "move 0,0", "move 7,3"}));
}

TEST_F(Compression, MovesWithinOneDevicePixelAreDropped)
{
    struct Case {
        float x, y, scale;
        bool forwarded;
    };
    // Distances from 10,10 are taken per axis in device pixels. 10.9,10.5 is off by 0.9 and 0.5,
    // so it is dropped although the diagonal exceeds 1; 11,10 is off by exactly 1 and goes. At
    // scale 2, 5,5.5 becomes 10,11 and goes, while 5.2,5.2 becomes 10.4,10.4 and is dropped.
    for (const Case& c : {Case{10.9f, 10.5f, 1.0f, false}, Case{11.0f, 10.0f, 1.0f, true}, Case{5.0f, 5.5f, 2.0f, true},
                          Case{5.2f, 5.2f, 2.0f, false}}) {
        recorder.log.clear();
        helper.onMoved(at(10, 10));
        tick();
        helper.onMoved(at(c.x, c.y, c.scale));
        tick();
        EXPECT_EQ(recorder.log.size(), c.forwarded ? 2u : 1u) << c.x << "," << c.y << " x" << c.scale;
        // Ends the drag, so the next case's move to 10,10 is a first move again and is forwarded.
        helper.onReleased(at(0, 0));
    }
}

TEST_F(Compression, AReleaseForwardsTheNewestQueuedMoveFirst)
{
    // No press comes before: a move by itself starts the tracking.
    helper.onMoved(at(1, 1));
    helper.onMoved(at(4, 4));
    EXPECT_TRUE(helper.isTracking());
    helper.onReleased(at(5, 5));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"move 4,4", "release 5,5"}));
    EXPECT_FALSE(helper.isTracking());
    recorder.log.clear();
    helper.onReleased(at(6, 6));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"release 6,6"}));
    // The next drag starts afresh: a new timer, and no last move to compare.
    helper.onMoved(at(4, 4));
    // This is the same point as the last move forwarded in the earlier drag, so it would be
    // dropped if that point were still remembered.
    EXPECT_TRUE(helper.isTracking());
    tick();
    EXPECT_EQ(recorder.log.back(), "move 4,4");
}

}  // namespace
