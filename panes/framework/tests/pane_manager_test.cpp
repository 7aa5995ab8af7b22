// The pane manager and the controllers: panes made once per slot, their
// end in slot order, the explicit start-up step of the hidden main window,
// showing, hiding and modal runs.

#include "grip_pane.h"
#include "pane_fixture.h"
#include "panes/framework/test_pane.h"
#include "ui/win32/win_window.h"

#include <string>
#include <vector>

using namespace panes_test;

namespace {

std::vector<std::string>& journal()
{
    static std::vector<std::string> lines;
    return lines;
}

template <int N>
class JournalPane : public ZnPane {
public:
    ~JournalPane() override { journal().push_back("delete " + std::to_string(N)); }
    void close() override
    {
        journal().push_back("close " + std::to_string(N));
        ZnPane::close();
    }
};

class PaneManagerTest : public PaneTest {};

TEST_F(PaneManagerTest, AGetterMakesItsPaneOnceAndDestroyPanesEndsThemInSlotOrder)
{
    ZnPaneMgr& manager = ZnPaneMgr::instance();
    ZnTestPane* first = manager.testPane();
    EXPECT_EQ(manager.testPane(), first);
    EXPECT_EQ(manager.at(ZnPaneMgr::TestPaneSlot), first);

    manager.destroyPanes();
    journal().clear();
    manager.paneIn<JournalPane<6>>(6);
    manager.paneIn<JournalPane<1>>(1);
    manager.paneIn<JournalPane<3>>(3);
    manager.destroyPanes();
    EXPECT_EQ(journal(),
              std::vector<std::string>({"close 1", "delete 1", "close 3", "delete 3", "close 6", "delete 6"}));
    EXPECT_EQ(manager.slotCount(), 0);
    // A getter after the end starts a new table.
    EXPECT_NE(manager.testPane(), nullptr);
    EXPECT_EQ(manager.slotCount(), ZnPaneMgr::SlotCount);
}

TEST_F(PaneManagerTest, TheTestPaneControllerShowsItsPaneOwnedByTheMainFrame)
{
    makeMainFrame(100, 100, 800, 600);
    ZnTestPaneController& controller = ZnTestPaneController::instance();
    controller.showPane();
    w32test::runUntilIdle();
    ZnPane* pane = controller.pane();
    ASSERT_TRUE(pane->hasLiveWindow());
    EXPECT_TRUE(controller.isPaneShown());
    const w32::HWND handle = dynamic_cast<kyUI::WinToolkitImpl*>(pane->impl())->windowHandle();
    EXPECT_EQ(w32::GetWindow(handle, w32::GW_OWNER), frame);
    controller.hidePane();
    EXPECT_FALSE(controller.isPaneShown());
    // Showing again keeps the one native window.
    controller.showPane();
    EXPECT_EQ(dynamic_cast<kyUI::WinToolkitImpl*>(pane->impl())->windowHandle(), handle);
}

TEST_F(PaneManagerTest, SetPaneShownPlacesWhileThePlacingFlagIsSet)
{
    makeMainFrame(100, 100, 800, 600);
    struct PlacingPane : GripPane {
        bool placeWindow() override
        {
            placedWhilePlacing.push_back(isPlacing());
            return GripPane::placeWindow();
        }
        std::vector<bool> placedWhilePlacing;
    };
    ky::RefPtr<PlacingPane> pane(new PlacingPane);
    CountingController controller(pane.get());
    ZnPaneController::setPaneShown(&controller, pane.get(), true);
    EXPECT_TRUE(pane->isShown());
    EXPECT_FALSE(pane->isPlacing());
    ZnPaneController::setPaneShown(&controller, pane.get(), false);
    EXPECT_FALSE(pane->isShown());
    for (bool placing : pane->placedWhilePlacing)
        EXPECT_TRUE(placing);
    // Without a pane the controller still shows and hides.
    ZnPaneController::setPaneShown(&controller, nullptr, true);
    EXPECT_TRUE(pane->isShown());
    pane->close();
}

TEST_F(PaneManagerTest, AModalRunOfAnExistingPaneKeepsItsWindowAndAnswersTheResult)
{
    ky::RefPtr<GripPane> pane(new GripPane);
    CountingController controller(pane.get());
    controller.showPane();
    const kyUI::ToolkitWindowImpl* before = pane->impl();
    // A message posted before the run ends it from inside its loop.
    constexpr w32::UINT kEnd = w32::WM_APP + 5;
    const w32::HWND driver = spy.create(0, 0, 0, 10, 10);
    spy.setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != kEnd)
            return std::nullopt;
        controller.endPaneModal(7);
        return 0;
    });
    w32::PostMessageW(driver, kEnd, 0, 0);
    EXPECT_EQ(controller.runPaneModal(), 7);
    EXPECT_EQ(pane->impl(), before);
    EXPECT_FALSE(pane->forceLayered());
    EXPECT_FALSE(pane->isShown()) << "a modal run hides its pane at the end";
    // A pane without a window yet is made layered for its modal run.
    ky::RefPtr<GripPane> fresh(new GripPane);
    CountingController freshController(fresh.get());
    spy.setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != kEnd)
            return std::nullopt;
        freshController.endPaneModal(3);
        return 0;
    });
    w32::PostMessageW(driver, kEnd, 0, 0);
    EXPECT_EQ(freshController.runPaneModal(), 3);
    EXPECT_TRUE(fresh->forceLayered());
    EXPECT_TRUE(fresh->hasLiveWindow());
    fresh->close();
    w32::DestroyWindow(driver);
    pane->close();
}

// The hidden main window comes from the start-up step, not from the order in
// which static objects happen to be built: a pane made first thing in a
// fresh process finds it.
TEST(PaneStartUp, APaneMadeFirstThingInAFreshProcessFindsTheMainWindow)
{
    kyOS::ScopedManualClock clock;
    gdiplusAcquire();
    ky::RefPtr<kyUI::WinFactory> factory(new kyUI::WinFactory);
    EXPECT_EQ(factory->mainWindow(), nullptr) << "nothing made it before the start-up step";
    kyUI::FakeMainWindow* main = createFakeMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(factory->mainWindow(), main);
    EXPECT_EQ(createFakeMainWindow(), main) << "a second call keeps the first window";

    ZnTestPaneController::instance().showPane();
    EXPECT_TRUE(ZnPaneMgr::instance().testPane()->hasLiveWindow());
    // The main window's end takes the panes with it.
    releaseFakeMainWindow();
    factory->releaseFakeMainWindow();
    EXPECT_EQ(ZnPaneMgr::instance().slotCount(), 0);
    w32test::runUntilIdle();
    factory.reset();
    gdiplusRelease();
}

}  // namespace
