// Rectangles, windows with and without a native side, and the window
// manager.

#include "ui/window.h"
#include "ui/toolkit_impl.h"
#include "ui/window_manager.h"
#include "ui_test.h"

#include <algorithm>

using namespace kyUI;
using kyUITest::UiTest;

namespace {

TEST(Rectangle, HalfOpenContainment)
{
    const Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point(0, 0)));
    EXPECT_TRUE(r.contains(Point(9.5, 9.5)));
    EXPECT_FALSE(r.contains(Point(10, 5)));
    EXPECT_FALSE(r.contains(Point(5, 10)));
    // The far edges are outside, so the corner (10, 10) isn't contained and a rectangle doesn't
    // contain itself. Rectangle(1, 1, 5, 5) ends at (6, 6) and fits.
    EXPECT_FALSE(r.containsRect(r));
    EXPECT_TRUE(r.containsRect(Rectangle(1, 1, 5, 5)));
}

TEST(Rectangle, IntersectAndUnite)
{
    Rectangle out(7, 7, 7, 7);
    // Rectangles that share just an edge don't intersect, and a failed call leaves the output as
    // it was.
    EXPECT_FALSE(Rectangle::intersect(Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5), out));
    EXPECT_EQ(out, Rectangle(7, 7, 7, 7));
    EXPECT_TRUE(Rectangle::intersect(Rectangle(0, 0, 10, 10), Rectangle(5, 2, 10, 3), out));
    EXPECT_EQ(out, Rectangle(5, 2, 5, 3));
    EXPECT_TRUE(Rectangle::unite(Rectangle(0, 0, 1, 1), Rectangle(2, 2, 1, 1), out));
    EXPECT_EQ(out, Rectangle(0, 0, 3, 3));
    EXPECT_TRUE(Rectangle().isEmpty());
}

TEST(Rectangle, RoundingAndRelativePoints)
{
    EXPECT_EQ(roundToInt(2.5), 3);
    // Halves round away from zero on both sides.
    EXPECT_EQ(roundToInt(-2.5), -3);
    EXPECT_EQ(roundToInt(2.49), 2);
    const Rectangle r(0, 0, 11, 5);
    // The last pixel maps to the end of the range, so the divisor is the size less one: 10 / (11 -
    // 1) = 1 and 2 / (5 - 1) = 0.5. With false the range is -1 to 1, so x = 0 gives -1 and y = 4
    // gives 1.
    EXPECT_EQ(r.relativePoint(Point(10, 2), true), Point(1, 0.5));
    EXPECT_EQ(r.relativePoint(Point(0, 4), false), Point(-1, 1));
}

class WindowTest : public UiTest {};

// Counts emissions of the window signals.
struct SignalProbe {
    void onWindow(Window*) { ++windows; }
    void onScale(Window*, float factor)
    {
        ++scales;
        lastScale = factor;
    }
    int windows = 0;
    int scales = 0;
    float lastScale = 0;
};

// A panel that counts its own windowMoved calls.
class CountingPanel : public PanelWindow {
public:
    // Counts and then passes the call on, so the panel still behaves as a plain one.
    bool windowMoved(Window* window) override
    {
        ++moves;
        return PanelWindow::windowMoved(window);
    }
    int moves = 0;
};

TEST_F(WindowTest, ScaleChangesBelowTheThresholdAreIgnored)
{
    ky::RefPtr<PanelWindow> window(new PanelWindow);
    SignalProbe probe;
    window->scaleChangedSignal.connect(kyRTB::bind(&probe, &SignalProbe::onScale));
    // The change is too small to count: nothing is emitted and the stored factor stays exactly 1.
    window->setScaleFactor(1.0000005f);
    EXPECT_EQ(probe.scales, 0);
    EXPECT_EQ(window->scaleFactor(), 1.0f);
    window->setScaleFactor(2);
    EXPECT_EQ(probe.scales, 1);
    EXPECT_EQ(probe.lastScale, 2.0f);
    EXPECT_EQ(window->toDevice(5), 10);
    // 5 / 2 = 2.5, which rounds to 3.
    EXPECT_EQ(window->fromDevice(5), 3);
}

TEST_F(WindowTest, WithoutANativeSideOnlyFlagsAndLayoutChange)
{
    // The factory now refuses to make a native side, so createImpl leaves the window closed and
    // unregistered.
    factory->makePanels = false;
    ky::RefPtr<PanelWindow> window(new PanelWindow);
    window->createImpl();
    EXPECT_FALSE(window->isOpen());
    SignalProbe probe;
    window->frameChangedSignal.connect(kyRTB::bind(&probe, &SignalProbe::onWindow));
    window->setFrame(Rectangle(1, 2, 30, 40));
    EXPECT_EQ(window->frame(), Rectangle(1, 2, 30, 40));
    // The frame is stored, but no signal comes without a native side.
    EXPECT_EQ(probe.windows, 0);
    window->show();
    EXPECT_TRUE(window->isShown());
    // With nothing to run, the modal call returns 0 at once and still clears the shown flag.
    EXPECT_EQ(window->runModal(), 0);
    EXPECT_FALSE(window->isShown());
    Point p(1, 1);
    EXPECT_FALSE(window->flipToNative(p));
    EXPECT_TRUE(factory->calls.empty());
    EXPECT_FALSE(WindowManager::instance().contains(window.get()));
}

TEST_F(WindowTest, InitialiseShowsOpensRegistersAndEmits)
{
    ky::RefPtr<CountingPanel> window(new CountingPanel);
    SignalProbe probe;
    window->createdSignal.connect(kyRTB::bind(&probe, &SignalProbe::onWindow));
    window->createImpl();
    EXPECT_EQ(probe.windows, 1);
    EXPECT_TRUE(window->isShown());
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(WindowManager::instance().contains(window.get()));
    // The window counts as shown although the native side got no separate show call.
    EXPECT_EQ(factory->calls, std::vector<std::string>({"create"}));

    window->setFrame(Rectangle(0, 0, 20, 10));
    // The new frame goes to the native side and comes back as a single windowMoved.
    EXPECT_EQ(window->moves, 1);
    EXPECT_EQ(factory->calls.back(), "setFrame 0 0 20 10");
    EXPECT_EQ(window->runModal(), 7);
    EXPECT_FALSE(window->isShown());
}

TEST_F(WindowTest, AfterCloseFramesStillEmitButTheWindowNoLongerReacts)
{
    ky::RefPtr<CountingPanel> window(new CountingPanel);
    window->createImpl();
    window->close();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(factory->calls.back(), "close");
    SignalProbe probe;
    window->frameChangedSignal.connect(kyRTB::bind(&probe, &SignalProbe::onWindow));
    // The native side still takes the frame and outside listeners still hear of it, but the
    // window's own windowMoved is no longer called.
    window->setFrame(Rectangle(5, 5, 10, 10));
    EXPECT_EQ(probe.windows, 1);
    EXPECT_EQ(window->moves, 0);
}

TEST_F(WindowTest, ANativeSideThatDiesIsForgotten)
{
    ky::RefPtr<PanelWindow> window(new PanelWindow);
    window->createImpl();
    SignalProbe probe;
    window->implDestroyedSignal.connect(kyRTB::bind(&probe, &SignalProbe::onWindow));
    // The native side goes away while the window lives on. The window has to clear its pointer and
    // pass the news on, or the calls below would reach a deleted object.
    factory->destroyImpl(window->impl());
    EXPECT_EQ(probe.windows, 1);
    EXPECT_EQ(window->impl(), nullptr);
    factory->calls.clear();
    window->invalidate(true, nullptr);
    window->updateNow();
    window->setMode(true, 1);
    // Without a native side the mode isn't even stored.
    EXPECT_FALSE(window->mode());
    EXPECT_TRUE(factory->calls.empty());
}

TEST_F(WindowTest, ManagerKeepsOneEntryAndGroups)
{
    ky::RefPtr<PanelWindow> a(new PanelWindow), b(new PanelWindow);
    a->setDockGroup(4);
    a->createImpl();
    b->createImpl();
    WindowManager& manager = WindowManager::instance();
    // createImpl has already registered this window, so adding it again must change nothing.
    manager.add(a.get());
    EXPECT_EQ(std::count(manager.windows().begin(), manager.windows().end(), a.get()), 1);
    std::vector<Window*> list = {b.get()};
    // When no window is in the group, the caller's list keeps its contents.
    EXPECT_EQ(manager.windowsOfGroup(9, list), 0);
    EXPECT_EQ(list, std::vector<Window*>({b.get()}));
    std::vector<Window*> empty;
    EXPECT_EQ(manager.windowsOfGroup(4, empty), 1);
    EXPECT_EQ(empty, std::vector<Window*>({a.get()}));
    // Dropping the last reference also takes the window out of the manager.
    a.reset();
    EXPECT_EQ(manager.windowsOfGroup(4, empty), 0);
}

// Visits windows until it has seen the given number.
class StopAfter : public WindowVisitor {
public:
    // The limit is tested after each visit, so it must be at least 1 to stop the walk; a limit of
    // 0 never matches.
    StopAfter(Window* skip, int limit) : WindowVisitor(skip), limit(limit) {}
    void visit(Window* window) override
    {
        seen.push_back(window);
        if (static_cast<int>(seen.size()) == limit)
            continueVisit = false;
    }
    int limit;
    std::vector<Window*> seen;
};

TEST_F(WindowTest, ForEachSkipsAndStops)
{
    ky::RefPtr<PanelWindow> a(new PanelWindow), b(new PanelWindow), c(new PanelWindow);
    for (auto* w : {a.get(), b.get(), c.get()})
        w->createImpl();
    // Windows are visited in the order they were created: a is skipped, b reaches the limit, and c
    // is never seen.
    StopAfter visitor(a.get(), 1);
    WindowManager::instance().forEach(visitor);
    EXPECT_EQ(visitor.seen, std::vector<Window*>({b.get()}));
}

TEST_F(WindowTest, FakeMainWindowGetsItsNativeSideFromTheFactory)
{
    ky::RefPtr<FakeMainWindow> main(new FakeMainWindow);
    factory->setMainWindow(main.get());
    // Handing the window to the factory is enough to open it; there is no createImpl call here.
    EXPECT_TRUE(main->isOpen());
    EXPECT_EQ(factory->mainWindow(), main.get());
    EXPECT_EQ(main->positionAlgorithms().count(), 1);
    EXPECT_EQ(main->captionHeight, 50);
}

TEST_F(WindowTest, ItemAtFindsTheLeafUnderThePoint)
{
    ky::RefPtr<PanelWindow> window(new PanelWindow);
    auto button = kyUITest::leaf("button", 10, 10);
    window->rootLayout()->appendItem(button.get());
    window->rootLayout()->setMargins(5, 5, 5, 5);
    // itemAt relies on positions that the layout pass sets, so this has to come first. The margins
    // put the 10 by 10 button at 5 to 15 on both axes; x = 15 is the excluded edge.
    window->rootLayout()->doLayout();
    EXPECT_EQ(window->itemAt(Point(5.4, 14.4)), button.get());
    EXPECT_EQ(window->itemAt(Point(15, 5)), nullptr);
}

}  // namespace
