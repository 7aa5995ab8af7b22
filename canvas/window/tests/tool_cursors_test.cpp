// The canvas's cursor slots: which picture each slot names, and that the
// controller shows the slot the tools ask for, with the picture's hot spot,
// the arrow for its slot and nothing new for an id outside the slots.
#include "canvas/window/tool_cursors.h"
#include "canvas/window/win_sketch_view_controller.h"

#include "canvas/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <string>

using namespace w32;

namespace {

// Gives null a printable name, so two names compare by their text rather than by address and a
// slot without a picture reads clearly in a failure.
std::u16string named(const char16_t* name) { return name ? std::u16string(name) : std::u16string(u"(none)"); }

TEST(ToolCursors, EachSlotNamesItsPicture)
{
    // One call of toolCursorResource and the name it must give; a null resource stands for "no
    // name", which the arrow slot and ids outside the slots share.
    struct Case {
        int id, showBrushCursor;
        bool ink;
        const char16_t* resource;
    };
    // The ink flag matters for slot 0 alone, and there just with preference 2: {0, 2, true} gives
    // the empty picture, while {1, 0, true} still gives select. 17 and -1 lie one step outside
    // either end of the slots.
    const Case cases[] = {
        {0, 1, false, u"brush.cur"},
        {0, 2, false, u"brush.cur"},  // pointer, Wintab and mouse input
        {0, 2, true, u"empty.cur"},   // ink draws its own feedback
        {0, 0, false, u"empty.cur"},
        {1, 0, true, u"select.cur"},
        {8, 1, false, u"resize.cur"},
        {9, 1, false, nullptr},  // the system arrow
        {12, 1, false, u"eyedropper_unavailable.cur"},
        {13, 1, false, u"dont.cur"},
        {14, 1, false, u"floodfill.cur"},
        {15, 1, false, u"move.cur"},
        {16, 1, false, u"rotate.cur"},
        {17, 1, false, nullptr},
        {-1, 1, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(toolCursorResource(c.id, c.showBrushCursor, c.ink)), named(c.resource))
            << c.id << " " << c.showBrushCursor << " " << c.ink;
}

struct FrameHost : ZnWin32Window {
    bool make()
    {
        registerClass(u"ToolCursorTestFrame", nullptr, nullptr, nullptr, 0);
        return createAt(u"ToolCursorTestFrame", u"", nullptr, WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 200, 150);
    }
};

// Gives a test a canvas inside a real parent window. Destroying the frame in TearDown takes the
// child canvas window with it, before the controller member itself is destroyed.
class CanvasCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is shared by the whole process, so a later test finds the one an earlier
        // test made.
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        // The controller makes this same cast before it loads a picture; if it failed, no slot but
        // the arrow could show anything.
        auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
        ASSERT_NE(resources, nullptr);
        resources->setProgramModule(GetModuleHandleW(nullptr));
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        // The query belongs to the class and not to one view, so it stays set until TearDown
        // clears it.
        ZnWin32SketchView::setCanvasRotationQuery([] { return false; });
        ASSERT_TRUE(frame.make());
        ASSERT_TRUE(controller.attachToWindow(frame.handle()));
    }
    void TearDown() override
    {
        ZnWin32SketchView::setCanvasRotationQuery(nullptr);
        DestroyWindow(frame.handle());
    }
    // Reads the hot spot back from the handle. GetIconInfo hands out copies of the bitmaps that
    // the caller must delete. A failure gives (-1, -1), which equals no expected hot spot.
    static POINT hotSpot(HCURSOR cursor)
    {
        ICONINFO info{};
        if (!GetIconInfo(reinterpret_cast<HICON>(cursor), &info))
            return POINT{-1, -1};
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return POINT{LONG(info.xHotspot), LONG(info.yHotspot)};
    }

    FrameHost frame;
    ZnWinSketchViewController controller;
};

TEST_F(CanvasCursor, TheToolsSlotIsShownWithItsHotSpot)
{
    struct Case {
        int id;
        POINT hot;
    };
    // Slot 9 is left out because it shows the system arrow, which is checked by handle after the
    // loop.
    const Case cases[] = {{0, {15, 16}},  {1, {12, 6}},  {2, {12, 25}}, {3, {9, 11}},  {4, {0, 0}},   {5, {0, 0}},
                          {6, {0, 0}},    {7, {6, 6}},   {8, {0, 0}},   {10, {12, 6}}, {11, {1, 13}}, {12, {1, 13}},
                          {13, {15, 14}}, {14, {6, 29}}, {15, {0, 0}},  {16, {0, 0}}};
    for (const Case& c : cases) {
        // Without this, a slot that failed to load would leave the previous slot's cursor in
        // place, and the null check could not notice.
        SetCursor(nullptr);
        controller.router().setCursor(c.id);
        const HCURSOR shown = GetCursor();
        ASSERT_NE(shown, nullptr) << c.id;
        // The system arrow is a shared cursor with one handle, so comparing handles is enough to
        // recognise it.
        EXPECT_NE(shown, LoadCursorW(nullptr, IDC_ARROW)) << c.id;
        const POINT hot = hotSpot(shown);
        EXPECT_EQ(hot.x, c.hot.x) << c.id;
        EXPECT_EQ(hot.y, c.hot.y) << c.id;
    }
    controller.router().setCursor(9);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    // An id outside the slots leaves the cursor as it is.
    controller.router().setCursor(13);
    // Slot 13 puts a known picture up first; 17 is the first id past the last slot, 16, and must
    // leave that handle current.
    const HCURSOR refused = GetCursor();
    controller.router().setCursor(17);
    EXPECT_EQ(GetCursor(), refused);
}

TEST_F(CanvasCursor, WithoutTheBrushCursorPaintingShowsTheEmptyCursor)
{
    // The pointer leads to the stored preference itself, so a write through it takes effect at the
    // next setCursor.
    int* show = kyUserPreferenceInt::registerOrGet(kyString::IString(u"Show Brush Cursor"), 1);
    *show = 0;
    controller.router().setCursor(0);
    EXPECT_EQ(hotSpot(GetCursor()).x, 16) << "empty (16, 16), not brush (15, 16)";
    *show = 1;
    // The same slot must now change back to the brush, which works because its two pictures are
    // kept under separate handles. Their hot spots differ in x alone, 16 against 15.
    controller.router().setCursor(0);
    EXPECT_EQ(hotSpot(GetCursor()).x, 15);
}

}  // namespace
