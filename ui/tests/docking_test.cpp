// Docking records: attributes, dock styles and the registries of relations.

#include "ui/docking.h"
#include "ui/window.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::UiTest;

namespace {

struct ChangeLog {
    void onChanged(DockAttribute* record, bool made) { events.emplace_back(record->target(), made); }
    std::vector<std::pair<Window*, bool>> events;
};

class DockingTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        main = new FakeMainWindow;
        factory->setMainWindow(main.get());
        a = new PanelWindow;
        b = new PanelWindow;
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        main.reset();
        UiTest::TearDown();
    }
    ky::RefPtr<FakeMainWindow> main;
    ky::RefPtr<PanelWindow> a, b;
};

TEST_F(DockingTest, SetEmitsOnlyOnChange)
{
    ky::RefPtr<WindowDockTargets> targets(new WindowDockTargets);
    ChangeLog log;
    targets->changedSignal.connect(kyRTB::bind(&log, &ChangeLog::onChanged));
    DockAttribute* record = targets->set(a.get(), 0, DockTop);
    EXPECT_EQ(record->targetKind(), 2);
    EXPECT_EQ(targets->set(a.get(), 0, DockTop), record);
    EXPECT_EQ(log.events.size(), 1u);
    targets->set(a.get(), 0, DockBottom);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1], std::make_pair(static_cast<Window*>(a.get()), true));
    EXPECT_TRUE(targets->setMain(0, DockLeft)->isMainWindowTarget());
    EXPECT_EQ(targets->count(), 2);
}

TEST_F(DockingTest, SetAllReplacesTheRecords)
{
    ky::RefPtr<WindowDockTargets> targets(new WindowDockTargets);
    targets->set(a.get(), 0, DockTop);
    targets->set(b.get(), 0, DockLeft);
    ChangeLog log;
    targets->changedSignal.connect(kyRTB::bind(&log, &ChangeLog::onChanged));
    targets->setAll({b.get()}, {0}, {DockLeft});
    EXPECT_EQ(targets->get(a.get()), nullptr);
    EXPECT_EQ(log.events, (std::vector<std::pair<Window*, bool>>{{a.get(), false}}));
    log.events.clear();
    targets->setAll({}, {}, {});
    EXPECT_EQ(targets->count(), 0);
    EXPECT_EQ(log.events, (std::vector<std::pair<Window*, bool>>{{b.get(), false}}));
    EXPECT_EQ(targets->remove(b.get()), 0);
}

TEST_F(DockingTest, StyleMatchesModesAndEdges)
{
    WindowDockStyle* style = a->dockStyle();
    EXPECT_FALSE(style->hasTargets());
    style->setMainTarget(0, DockTop | DockBottom);
    EXPECT_TRUE(style->hasMainTarget());
    EXPECT_TRUE(style->edgeMatches(main.get(), DockTop));
    EXPECT_FALSE(style->edgeMatches(main.get(), DockLeft));
    EXPECT_TRUE(style->modeMatches(main.get(), 0));
    EXPECT_FALSE(style->modeMatches(main.get(), 1));
    style->setTarget(b.get(), 2, DockLeft);
    EXPECT_TRUE(style->modeMatches(b.get(), 5));
    EXPECT_EQ(style->distance(), 8);
}

TEST_F(DockingTest, OffsetsKeepTheReferenceCorner)
{
    const Rectangle leader(0, 0, 100, 100);
    struct Case {
        int edge;
        Rectangle follower;
    } cases[] = {{DockTop, Rectangle(10, 70, 20, 20)},
                 {DockBottomLeft, Rectangle(5, 5, 20, 30)},
                 {DockTopRight, Rectangle(70, 60, 20, 30)},
                 {DockBottomRight, Rectangle(75, 3, 20, 30)}};
    for (const Case& c : cases) {
        ky::RefPtr<DockAttribute> record(new DockAttribute(main.get(), 0, c.edge));
        record->storeOffset(leader, c.follower);
        // The leader grows by 30 on each side away from its origin.
        const Rectangle grown(0, 0, 130, 130);
        const Rectangle placed = record->placeFollower(grown, c.follower);
        EXPECT_EQ(placed.size(), c.follower.size()) << c.edge;
        const bool keepsRight = c.edge == DockTopRight || c.edge == DockBottomRight;
        const bool keepsTop = c.edge == DockTop || c.edge == DockTopRight;
        EXPECT_EQ(placed.x(), c.follower.x() + (keepsRight ? 30 : 0)) << c.edge;
        EXPECT_EQ(placed.y(), c.follower.y() + (keepsTop ? 30 : 0)) << c.edge;
    }
}

}  // namespace
