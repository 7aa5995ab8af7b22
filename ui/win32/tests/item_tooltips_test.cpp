// Tooltips of layout items: one tool per labelled item, over the item's
// frame in client pixels, shown when the pointer rests there; none without
// labels; rebuilt with the layout and gone with the window.

#include "ui/layout.h"
#include "win32_fixture.h"

using namespace kyUI;
using kyUIWin32Test::RecordingPanel;
using kyUIWin32Test::Win32Test;

namespace {

class ItemTooltipsTest : public Win32Test {
protected:
    // A 200 x 100 panel at (100, 100) (y up): "Low" on a labelled item at the
    // bottom left, an unlabelled one beside it, and "Nested" on an item of an
    // inner layout at the top right.
    void makeLabelledPanel()
    {
        panel = new RecordingPanel;
        panel->rootLayout()->setFrame(Rectangle(100, 100, 200, 100));
        panel->setDeferEnabled(false);
        low = new WindowLayoutItem("low");
        low->setPosition(10, 5)->setSize(40, 20);
        low->setLabel("Low");
        plain = new WindowLayoutItem("plain");
        plain->setPosition(60, 5)->setSize(40, 20);
        inner = new WindowLayout("inner", 0);
        inner->setPosition(100, 50)->setSize(100, 50);
        nested = new WindowLayoutItem("nested");
        nested->setPosition(20, 10)->setSize(60, 30);
        nested->setLabel("Nested");
        inner->appendItem(nested.get());
        panel->rootLayout()->appendItem(low.get());
        panel->rootLayout()->appendItem(plain.get());
        panel->rootLayout()->appendItem(inner.get());
        panel->createImpl();
        w32test::runUntilIdle();
    }
    w32::HWND tip() const { return dynamic_cast<WinWindow*>(panel->impl())->tooltipWindow(); }
    std::u16string textOf(w32::UINT_PTR id)
    {
        char16_t buffer[32] = {};
        w32::TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = handleOf(panel.get());
        info.uId = id;
        info.lpszText = buffer;
        w32::SendMessageW(tip(), w32::TTM_GETTEXTW, 32, reinterpret_cast<w32::LPARAM>(&info));
        return buffer;
    }
    // Rests the pointer on a window-local point (y up) long enough for a tip.
    bool tipShownAt(double x, double y)
    {
        w32::POINT at{static_cast<int>(x), static_cast<int>(100 - y - 1)};
        w32::ClientToScreen(handleOf(panel.get()), &at);
        w32test::moveMouse(at);
        for (int i = 0; i < 8; ++i)
            w32test::advanceAndRun(clock.clock(), 100);
        return w32::IsWindowVisible(tip()) != 0;
    }

    ky::RefPtr<RecordingPanel> panel;
    ky::RefPtr<WindowLayoutItem> low, plain, nested;
    ky::RefPtr<WindowLayout> inner;
};

TEST_F(ItemTooltipsTest, LabelledItemsBecomeToolsInVisitingOrder)
{
    makeLabelledPanel();
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(w32::SendMessageW(tip(), w32::TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(textOf(0), u"Low");
    EXPECT_EQ(textOf(1), u"Nested");
}

TEST_F(ItemTooltipsTest, TipsShowOverTheItemsFramesOnly)
{
    makeLabelledPanel();
    EXPECT_TRUE(tipShownAt(15, 8));
    EXPECT_FALSE(tipShownAt(65, 8)) << "the unlabelled item";
    EXPECT_FALSE(tipShownAt(15, 80)) << "where the bottom item would be unflipped";
    // The nested item's frame is offset by its layout's position.
    EXPECT_TRUE(tipShownAt(125, 65));
    EXPECT_FALSE(tipShownAt(105, 55));
}

TEST_F(ItemTooltipsTest, NoLabelsNoControlAndRebuildingFollowsTheLabels)
{
    makeLabelledPanel();
    const w32::HWND first = tip();
    low->setLabel("");
    nested->setLabel("");
    panel->impl()->rebuildTooltips();
    EXPECT_FALSE(w32::IsWindow(first));
    EXPECT_EQ(tip(), nullptr);

    plain->setLabel("Plain");
    panel->impl()->relayout();
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(w32::SendMessageW(tip(), w32::TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(textOf(0), u"Plain");

    const w32::HWND last = tip();
    w32::DestroyWindow(handleOf(panel.get()));
    EXPECT_FALSE(w32::IsWindow(last));
}

}  // namespace
