// The Rondel widget with the program's pictures: where it sits and where
// its buttons are in each mode and resolution, what belongs to it, what a
// press or release on each button does, its menus with the edge buttons'
// hidden items, the indicators, the undo buttons following the document's
// undo manager, and the modes' preferences.
#include "marking_menus/rondel/sketch_rondel.h"

#include "canvas/document/view_actions.h"
#include "foundation/core/program_clock.h"
#include "foundation/undo/undo.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/dispatch/tests/action_description.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/mark_items.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/tests/popup_script.h"
#include "marking_menus/rondel/tests/rondel_pictures.h"
#include "platform/gdiplus/gdiplus.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using kyString::IString;
using Log = std::vector<std::string>;

namespace {

// Stands in for the view. It keeps the last value of most calls and counts some of them, so a test
// can tell a repeated call with equal values from no call.
class RecordingHost : public ZnRondelHost {
public:
    int viewWidth() const override { return width; }
    // The image is kept as a bare pointer, good for comparing and not for use after the widget is
    // gone.
    bool setCornerImage(ilImage* image, int x, int y) override
    {
        ++corners;
        corner = image;
        cornerX = x;
        cornerY = y;
        return true;
    }
    void showTooltip(const IString& text) override { tooltip = text; }
    void hideTooltip(bool) override { tooltip = IString(); }
    // The view's lower-left corner is at (300, 700) on the screen.
    void viewToScreen(float* x, float* y) const override
    {
        *x += 300;
        *y = 700 - *y;
    }
    kyColorRGBA currentColor() const override { return colour; }
    // The colour is stored where currentColor reads it, so a widget made later on the same host
    // starts with it.
    void setCurrentColor(const kyColorRGBA& c) override
    {
        colour = c;
        ++colourSets;
    }
    void setCursor(int id) override { cursor = id; }
    kyUndo::Manager* undoManager() const override { return manager; }
    bool isHiDpi() const override { return hiDpi; }
    void resumeGestures() override { ++gestureResumes; }

    int width = 800;
    int corners = 0;
    ilImage* corner = nullptr;
    int cornerX = -1, cornerY = -1;
    IString tooltip;
    kyColorRGBA colour{0, 0, 1, 1};
    int colourSets = 0;
    int cursor = 0;
    // Owned by the test side: the fixture deletes what is left here, so a test that deletes a
    // manager itself must replace the pointer or set it to null.
    kyUndo::Manager* manager = nullptr;
    bool hiDpi = false;
    int gestureResumes = 0;
};

// Does nothing, but once constructed in a group it gives the manager something to undo. The tests
// create it with new and keep no pointer.
struct NoOpCommand : kyUndo::Command {
    explicit NoOpCommand(kyUndo::Group* group) : Command(group, "noop") {}
    bool doIt() override { return true; }
    bool undoIt() override { return true; }
};

class Rondel : public ::testing::Test {
protected:
    // Sets up what the widget needs but does not make it: a test first sets the host's width,
    // density or manager, then calls make().
    Rondel()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        // A null name gives the module of the running executable, so the pictures are looked up in
        // the test program's own resources.
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
        ensureMarkingMenuCatalogue();
        ZnMMServices& s = ZnMMServices::installed();
        // The receiver owns the submitted action, so it is deleted once its description is in the
        // log.
        s.submitAction = [this](kyAction* action) {
            log.push_back(describeAction(action));
            delete action;
        };
        s.showNotificationPane = [this] { log.push_back("notifications"); };
        registerMarkingMenuTool();
        ZnSketchToolManager::instance();
    }
    ~Rondel() override
    {
        // The widget goes first, while the undo manager it may be connected to still exists. The
        // services are reset because their lambdas hold this fixture, and GDI+ is shut down last,
        // after its users.
        rondel.reset();
        delete host.manager;
        ZnMMServices::installed() = ZnMMServices();
        Gdiplus::GdiplusShutdown(m_token);
    }
    void make()
    {
        rondel = std::make_unique<ZnSketchRondel>(&host);
        // Cleared after construction, so that a test's log starts with its own events.
        log.clear();
    }
    // The scale is the event's last argument; with 2, the position (94, 16) reaches the doubled
    // hot spot at (188, 32).
    static ZnPenEvent at(int x, int y, float scale = 1.0f) { return ZnPenEvent(float(x), float(y), 1.0f, 0, 0, scale); }
    // The hot region's circle of an item, or (-1, -1, -1).
    std::vector<int> spot(int set, int item) const
    {
        // The region's ids are one above the item numbers, and it stores squared radii: 676 gives
        // back 26.
        for (const kyHotItem& i : rondel->hotRegion(set).items)
            if (i.id == item + 1)
                return {i.x, i.y, int(std::lround(std::sqrt(double(i.radiusSquared))))};
        return {-1, -1, -1};
    }
    bool press(int x, int y)
    {
        // Answers whether the press was taken; the release is sent either way, so no press is left
        // open.
        const bool taken = rondel->onPenDown(at(x, y));
        rondel->onPenUp(at(x, y));
        return taken;
    }

    kyOS::ScopedManualClock clock;
    RecordingHost host;
    Log log;
    std::unique_ptr<ZnSketchRondel> rondel;

private:
    Gdiplus::ULONG_PTR m_token = 0;
};

TEST_F(Rondel, ItSitsInTheLowerLeftCornerOrAtTheRightEdgeWhenLeftHanded)
{
    make();
    EXPECT_EQ(rondel->getWidth(), 251);
    EXPECT_EQ(rondel->getHeight(), 200);
    EXPECT_EQ(std::make_pair(host.cornerX, host.cornerY), std::make_pair(0, 0));
    EXPECT_EQ(spot(0, 0), (std::vector<int>{55, 131, 26}));
    // Item 5 is the right-handed edge button and item 6 the left-handed one. One of them has a hot
    // spot at a time, and the other's overlay is hidden.
    EXPECT_EQ(spot(0, 5), (std::vector<int>{6, 141, 20}));
    EXPECT_EQ(spot(0, 6), (std::vector<int>{-1, -1, -1}));
    // The button images sit on their hot spots.
    EXPECT_EQ(rondel->menuOverlay(0, 2)->positionX(), 131);
    EXPECT_EQ(rondel->menuOverlay(0, 6)->getState(), kRondelHidden);
    rondel->setMirrored(true);
    // The mode is written to the preferences, which outlive the widget; the widget made further
    // down starts mirrored because of this.
    EXPECT_TRUE(*kyUserPreferenceBool::registerOrGet(u"Left Handed", false));
    EXPECT_EQ(std::make_pair(host.cornerX, host.cornerY), std::make_pair(800 - 251, 0));
    EXPECT_EQ(spot(0, 6), (std::vector<int>{245, 141, 20}));
    EXPECT_EQ(spot(0, 5), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(rondel->menuOverlay(0, 5)->getState(), kRondelHidden);
    EXPECT_EQ(rondel->menuOverlay(0, 6)->getState(), kRondelNormal);
    // The next start is left-handed from the first placement on.
    rondel.reset();
    host.width = 1000;
    make();
    EXPECT_TRUE(rondel->isMirrored());
    EXPECT_EQ(host.cornerX, 1000 - 251);
    // A view narrower than the picture puts it at 0.
    host.width = 100;
    rondel->relayout();
    // 100 - 251 would be negative, and the position is held unsigned, so it has to stop at 0
    // rather than wrap round.
    EXPECT_EQ(host.cornerX, 0);
    EXPECT_EQ(rondel->positionX(), 0u);
    // The same mode again changes nothing.
    const int corners = host.corners;
    // Both calls repeat the current mode, so no new picture may reach the host's corner.
    rondel->setMirrored(true);
    rondel->setNubMode(false);
    EXPECT_EQ(host.corners, corners);
}

TEST_F(Rondel, HighDensityDoublesTheHotSpotsButNotTheOffset)
{
    host.hiDpi = true;
    make();
    EXPECT_EQ(rondel->getWidth(), 502);
    // Each set has its own hot region: set 1 holds the doubled circles while set 0 keeps the
    // normal ones, whichever the screen uses.
    EXPECT_EQ(spot(1, 0), (std::vector<int>{110, 262, 52}));
    EXPECT_EQ(spot(0, 0), (std::vector<int>{55, 131, 26}));
    // Scaled pen positions land on the doubled spots: the undo button.
    rondel->onPenDown(at(94, 16, 2.0f));
    rondel->onPenUp(at(94, 16, 2.0f));
    EXPECT_EQ(log, Log{"Undo"});
    rondel->setNubMode(true);
    EXPECT_TRUE(*kyUserPreferenceBool::registerOrGet(u"IsNub", false));
    EXPECT_EQ(std::make_pair(host.cornerX, host.cornerY), std::make_pair(0, 0));
    // The corner button's (6, 141, 20) doubled. Item 0 has no circle in nub mode, in this set
    // either.
    EXPECT_EQ(spot(1, 5), (std::vector<int>{12, 282, 40}));
    EXPECT_EQ(spot(1, 0), (std::vector<int>{-1, -1, -1}));
}

TEST_F(Rondel, OnlyItsPaintedPixelsBelongToIt)
{
    make();
    // Beyond the quarter disc the picture is clear.
    EXPECT_FALSE(rondel->containsPoint(250, 199));
    // The picture is 251 x 200, so x runs from 0 to 250: these two points miss it by one pixel on
    // either side, while (250, 199) is inside but clear.
    EXPECT_FALSE(rondel->containsPoint(-1, 5));
    EXPECT_FALSE(rondel->containsPoint(251, 5));
    EXPECT_FALSE(rondel->onPenDown(at(250, 199)));
    EXPECT_FALSE(rondel->isPenDown());
    EXPECT_FALSE(rondel->onPenHover(at(250, 199)));
    // Painted but no button: taken, the highlight and tip cleared, the arrow.
    rondel->onPenHover(at(94, 16));
    EXPECT_EQ(host.tooltip, IString(u"Undo (Ctrl+Z)"));
    EXPECT_TRUE(rondel->onPenHover(at(200, 60)));
    // -2 marks a painted place without a button, as distinct from kNoItem (9999).
    EXPECT_EQ(rondel->highlightedItem(), -2);
    EXPECT_EQ(host.tooltip, IString());
    EXPECT_EQ(host.cursor, 9);
    // A press on paint without a button is still taken and so is its release, but no command
    // follows.
    EXPECT_TRUE(rondel->onPenDown(at(200, 60)));
    EXPECT_TRUE(rondel->isPenDown());
    EXPECT_TRUE(rondel->onPenUp(at(200, 60)));
    EXPECT_EQ(log, Log{});
    // The picture's alpha decides, pixel for pixel.
    ilImage* picture = rondel->compositor(0).image();
    // A grid of every seventh pixel, compared with the composed picture. Alpha 0x19 itself counts
    // as outside, 0x1A as inside.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 251; x += 7)
            EXPECT_EQ(rondel->containsPoint(x, y), (pixelAt(picture, x, y) >> 24) > 0x19) << x << "," << y;
}

TEST_F(Rondel, FixedButtonsActOnPressTheNotificationOnRelease)
{
    make();
    struct Case {
        int x, y;
        const char* command;
    };
    // The points are the centres of the right-handed hot spots at normal resolution.
    const Case cases[] = {
        {94, 16, "Undo"}, {128, 16, "Redo"}, {17, 60, "DisplayEditors 4"}, {16, 87, "DisplayEditors 2"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(rondel->onPenDown(at(c.x, c.y)));
        // The command is already there after the press, and the release must not add a second one.
        EXPECT_EQ(log, Log{c.command});
        EXPECT_TRUE(rondel->onPenUp(at(c.x, c.y)));
        EXPECT_EQ(log, Log{c.command});
        log.clear();
    }
    // Nothing to undo: the pressed button keeps its disabled look.
    rondel->onPenDown(at(94, 16));
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kUndo)->getState(), kRondelDisabled);
    rondel->onPenUp(at(94, 16));
    log.clear();
    rondel->onPenDown(at(16, 16));
    // The notification button waits: the press leaves the log empty, and the pane is asked for on
    // release.
    EXPECT_EQ(log, Log{});
    rondel->onPenUp(at(16, 16));
    EXPECT_EQ(log, Log{"notifications"});
    // A release with no press of the widget is not the widget's.
    EXPECT_FALSE(rondel->onPenUp(at(16, 16)));
}

TEST_F(Rondel, AMenuButtonOpensItsMenuAndPerformsTheChoice)
{
    make();
    // The script has to be ready before the press: the menu runs inside onPenDown, which returns
    // after the choice is made. Screen y grows downwards, so 613 - 120 is straight above the
    // button.
    PopupScript script(clock.clock());
    // The colours button at (131, 87): the screen point (431, 613).
    script.mouseTo(433, 614).wait(150).mouseTo(431, 613 - 120).release(431, 613 - 120);
    EXPECT_TRUE(rondel->onPenDown(at(131, 87)));
    // The menu used up the release, so the widget must not count the pen as still down; the
    // release sent at the end is refused for the same reason.
    EXPECT_FALSE(rondel->isPenDown());
    EXPECT_EQ(rondel->highlightedItem(), ZnSketchRondel::kNoItem);
    // Up is Black.
    EXPECT_EQ(log, Log{"ChangeColor ff000000"});
    // The menu took the release, so the gestures the press stopped go on.
    EXPECT_EQ(host.gestureResumes, 1);
    EXPECT_FALSE(rondel->onPenUp(at(131, 87)));
}

TEST_F(Rondel, TheLowerEdgeButtonHidesItsLowerItemsWhileItsMenuIsOpen)
{
    make();
    ZnMarkingMenu* menu = ZnMM::instance()->menuAt(4);
    ASSERT_NE(menu, nullptr);
    // An entry made for this test, placed on the menu by its id 10001 in the call below.
    setCatalogueEntry({10001, u"Mine", u"mine.png", u"mine_over.png"});
    menu->setCommands(542, 543, 541, 587, 585, 550, 10001, 551);
    std::vector<bool> visible;
    PopupScript script(clock.clock());
    // Runs while the menu is open, the one time the hidden items can be seen. A missing item adds
    // nothing to the list, so the comparison with four values also proves that all four positions
    // are filled.
    script.then([&] {
        for (int p : {10, 12, 14, 0})
            if (kyMarkItem* item = menu->markMenu()->itemAtPosition(p))
                visible.push_back(item->isVisible() && item->getState() != kyMarkItem::Disabled);
    });
    // The files button at (179, 18); released where it was pressed.
    rondel->onPenDown(at(179, 18));
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true}));
    // The hiding is for the open menu alone: once onPenDown has returned, positions 10 and 14 are
    // visible again.
    for (int p : {10, 14})
        EXPECT_TRUE(menu->markMenu()->itemAtPosition(p)->isVisible()) << p;
}

TEST_F(Rondel, TheColourIndicator)
{
    make();
    // Construction shows the view's colour and hands it to the brush.
    EXPECT_EQ(log, Log{});
    uint32_t blue = 0;
    kyColorRGBA(0, 0, 1, 1).toPackedRGBA(&blue);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kCurrentColor)->getValue(), blue);
    // Construction has already made some of these calls, so the counts are compared with their
    // values here and not with 0.
    const int sets = host.colourSets, corners = host.corners;
    // The colour already shown: neither the host's colour nor the corner picture is set again.
    rondel->setColor(kyColorRGBA(0, 0, 1, 1));
    EXPECT_EQ(host.colourSets, sets);
    EXPECT_EQ(host.corners, corners);
    rondel->setColor(kyColorRGBA(1, 0.5f, 0, 1));
    EXPECT_EQ(host.colourSets, sets + 1);
    uint32_t round = 0, orange = 0;
    // Compared as packed words, because 0.5 has no exact value in an 8-bit channel and the floats
    // need not come back equal.
    rondel->color().toPackedRGBA(&round);
    kyColorRGBA(1, 0.5f, 0, 1).toPackedRGBA(&orange);
    EXPECT_EQ(round, orange);
    // The colour shows at the indicator's centre; the colour 0 shows the
    // transparency picture instead.
    EXPECT_EQ(pixelAt(rondel->compositor(0).image(), 17, 60), orange);
    rondel->setColor(kyColorRGBA(0, 0, 0, 0));
    ilImageRef clear(loadRondelImage(u"CurrentColourTransparency.png"));
    // A centred overlay puts its picture's pixel (w / 2, h / 2) at its position, so (16, 16) of
    // the picture appears at (17, 60).
    EXPECT_EQ(pixelAt(rondel->compositor(0).image(), 17, 60), pixelAt(clear.get(), 16, 16));
}

TEST_F(Rondel, UndoAndRedoFollowTheUndoManagerWithOneConnectionEach)
{
    host.manager = kyUndo::Manager::create();
    make();
    EXPECT_EQ(host.manager->changed.count(), 1);
    kyUndo::Group* group = host.manager->newGroup("stroke", false);
    // The new command reaches the widget through the manager's signal: the undo button becomes
    // normal with no relayout in between.
    new NoOpCommand(group);
    ASSERT_TRUE(host.manager->canUndo());
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kUndo)->getState(), kRondelNormal);
    // Asking for set 1 makes it at this moment, and it must take over the disabled redo state.
    EXPECT_EQ(rondel->fixedOverlay(1, ZnSketchRondel::kRedo)->getState(), kRondelDisabled);
    // Nub mode and back, placements, and changes on the way keep one.
    rondel->setNubMode(true);
    // The undo happens in nub mode, yet the full widget shows the swapped states afterwards.
    host.manager->undoIt(nullptr);
    rondel->relayout();
    rondel->setNubMode(false);
    // Each mode change and placement may look at the manager again; a second connection would show
    // in this count.
    EXPECT_EQ(host.manager->changed.count(), 1);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kUndo)->getState(), kRondelDisabled);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kRedo)->getState(), kRondelNormal);
    // Another document: the old manager lets go of the widget.
    kyUndo::Manager* old = host.manager;
    host.manager = kyUndo::Manager::create();
    // The relayout notices the other manager and disconnects from the old one, which must still
    // exist at that moment; it is deleted afterwards.
    rondel->relayout();
    EXPECT_EQ(old->changed.count(), 0);
    EXPECT_EQ(host.manager->changed.count(), 1);
    delete old;
    // A manager that goes away first leaves nothing behind.
    delete host.manager;
    host.manager = nullptr;
    // The widget must neither use the deleted manager here nor in its destructor.
    rondel->relayout();
    rondel.reset();
}

TEST_F(Rondel, NubModeKeepsTheCornerButtonUndoAndRedo)
{
    make();
    // Switched on before the nub mode, so that the nub has something to hide and the full mode
    // something to bring back.
    rondel->setNotificationVisible(true);
    rondel->setNubMode(true);
    // The nub picture is as wide as the full one; what shrinks is the painted part, as the clear
    // point (55, 131) shows below.
    EXPECT_EQ(rondel->getWidth(), 251);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kNotification)->getState(), kRondelHidden);
    // The overlay is hidden although item 5 keeps its hot spot in the nub layout.
    EXPECT_EQ(rondel->menuOverlay(0, 5)->getState(), kRondelHidden);
    EXPECT_EQ(spot(0, 0), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(spot(0, 10), (std::vector<int>{94, 16, 15}));
    EXPECT_TRUE(press(94, 16));
    EXPECT_EQ(log, Log{"Undo"});
    EXPECT_FALSE(rondel->containsPoint(55, 131)) << "the full widget's place is clear";
    rondel->setNotificationVisible(false);
    // Switching it on in nub mode is remembered but not shown; the return to full mode makes it
    // visible.
    rondel->setNotificationVisible(true);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kNotification)->getState(), kRondelHidden);
    rondel->setNubMode(false);
    EXPECT_EQ(rondel->fixedOverlay(0, ZnSketchRondel::kNotification)->getState(), kRondelNormal);
    EXPECT_EQ(rondel->menuOverlay(0, 5)->getState(), kRondelNormal);
    EXPECT_EQ(rondel->menuOverlay(0, 6)->getState(), kRondelHidden);
}

TEST_F(Rondel, HotSpotsShowAsRedCirclesWhileAsked)
{
    make();
    const int overlays = rondel->compositor(0).overlayCount();
    rondel->setShowHotSpots(true);
    // One circle for each hot spot of the right-handed layout: six menu buttons (MM6 has none) and
    // five fixed items.
    EXPECT_EQ(rondel->compositor(0).overlayCount(), overlays + 11);
    // 26 pixels, the radius, from the centre of the first button's spot: a point on the circle's
    // outline.
    const uint32_t rim = pixelAt(rondel->compositor(0).image(), 55, 131 + 26);
    EXPECT_GT(rim & 0xFF, 0xC0u);
    EXPECT_LT((rim >> 8) & 0xFF, 0x40u);
    rondel->setShowHotSpots(false);
    EXPECT_EQ(rondel->compositor(0).overlayCount(), overlays);
}

TEST_F(Rondel, RefreshTakesTheDefinitionsPictures)
{
    make();
    definitionFor(u"MM0")->setOverlayImages(u"EditMM.png", u"EditMM.png", u"EditMM_over.png", u"EditMM_pressed.png");
    // A definition without pictures (a file held none for it) shows the
    // button's factory pictures.
    definitionFor(u"MM1")->overlayImages.clear();
    rondel->refresh();
    ilImageRef edit(loadRondelImage(u"EditMM.png"));
    // Pixel (24, 24) of the button's picture lies at the overlay's position, the centre of its hot
    // spot.
    EXPECT_EQ(pixelAt(rondel->compositor(0).image(), 55, 131), pixelAt(edit.get(), 24, 24));
    ilImageRef brushes(loadRondelImage(u"BrushesMM.png"));
    EXPECT_EQ(pixelAt(rondel->compositor(0).image(), 96, 111), pixelAt(brushes.get(), 24, 24));
    // The buttons are built anew by the refresh, so the layout has to hide the left-handed edge
    // button again.
    EXPECT_EQ(rondel->menuOverlay(0, 6)->getState(), kRondelHidden);
}

// The double-resolution pictures of a rondel on a normal screen are made when
// first asked for; they then show what they would have shown had they been
// made at the start, whatever happened in between.
TEST_F(Rondel, TheDoubledSetMadeLateMatchesOneMadeAtTheStart)
{
    using Steps = void (*)(ZnSketchRondel*, float scale);
    // Each case is a list of steps run on two widgets. The scale is passed in because a pen event
    // must reach the same button on both.
    const struct {
        const char* name;
        Steps steps;
    } cases[] = {
        {"mirrored", [](ZnSketchRondel* r, float) { r->setMirrored(true); }},
        {"hot spots, notification, colour and tool, then nub",
         [](ZnSketchRondel* r, float) {
             r->setShowHotSpots(true);
             r->setNotificationVisible(true);
             r->setColor(kyColorRGBA(1, 0.5f, 0, 1));
             r->setToolIndicatorImage(u"modeIndicator_marker.png");
             r->setNubMode(true);
         }},
        {"a highlighted button over a nub-mode refresh, back to full",
         [](ZnSketchRondel* r, float scale) {
             // Buttons rebuilt in nub mode must still find their places when the full layout
             // returns.
             r->setNubMode(true);
             r->refresh();
             r->setNubMode(false);
             r->onPenHover(ZnPenEvent(55, 131, 1.0f, 0, 0, scale));
         }},
        {"definitions changed without a refresh, tool pictures given",
         [](ZnSketchRondel* r, float) {
             // The widget is not refreshed, so a set made later must show the pictures the buttons
             // were last built with, not the changed definition.
             definitionFor(u"MM0")->setOverlayImages(u"EditMM.png", u"EditMM.png", u"EditMM_over.png",
                                                     u"EditMM_pressed.png");
             // Both references end with this lambda, before the doubled set of the normal widget
             // exists, so the widget has to hold the doubled picture itself.
             ilImageRef normal(solidPicture(20, 20, 0xFF0000FFu)), doubled(solidPicture(40, 40, 0xFF00FF00u));
             r->setToolIndicatorImages(normal.get(), doubled.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *kyUserPreferenceBool::registerOrGet(u"Left Handed", false) = false;
        host.manager = kyUndo::Manager::create();
        new NoOpCommand(host.manager->newGroup("stroke", false));
        RecordingHost doubledHost;
        doubledHost.hiDpi = true;
        // The second host is new in each round, while the fixture's host still has the colour an
        // earlier case set (orange after the second). Both must start equal.
        host.colour = doubledHost.colour;
        // Both widgets follow one manager, so their undo and redo buttons see the same changes.
        doubledHost.manager = host.manager;
        auto early = std::make_unique<ZnSketchRondel>(&doubledHost);
        make();
        // At scale 2 the hover at (55, 131) falls on the doubled spot (110, 262), the same button
        // the normal widget finds at scale 1.
        c.steps(early.get(), 2.0f);
        c.steps(rondel.get(), 1.0f);

        ZnRondelCompositor& made = early->compositor(1);
        // This call makes the late set, so it has to come after the steps; made earlier, the set
        // would simply have followed them.
        ZnRondelCompositor& late = rondel->compositor(1);
        EXPECT_EQ(late.isMirrored(), made.isMirrored());
        EXPECT_EQ(late.isNub(), made.isNub());
        ASSERT_EQ(late.overlayCount(), made.overlayCount());
        // Items 0 to 6 are the menu buttons, 7 to 11 the fixed ones of the enum.
        for (int item = 0; item <= ZnSketchRondel::kRedo; ++item) {
            const ZnRondelOverlay* a = early->fixedOverlay(1, item);
            const ZnRondelOverlay* b = rondel->fixedOverlay(1, item);
            EXPECT_EQ(b->getState(), a->getState()) << item;
            EXPECT_EQ(std::make_pair(b->positionX(), b->positionY()), std::make_pair(a->positionX(), a->positionY()))
                << item;
            EXPECT_EQ(b->getValue(), a->getValue()) << item;
        }
        ilImage* want = made.image();
        ilImage* got = late.image();
        ASSERT_TRUE(want && got);
        // Must hold before the pixels are read: both buffers are sized from the first picture.
        ASSERT_EQ(std::make_pair(got->getWidth(), got->getHeight()),
                  std::make_pair(want->getWidth(), want->getHeight()));
        std::vector<uint32_t> a(std::size_t(want->getWidth()) * std::size_t(want->getHeight()));
        std::vector<uint32_t> b(a.size());
        want->readTileBox(0, 0, 0, want->getWidth(), want->getHeight(), 1, a.data());
        got->readTileBox(0, 0, 0, got->getWidth(), got->getHeight(), 1, b.data());
        EXPECT_TRUE(a == b);

        // Moved to a double-resolution screen, the widget shows that set.
        host.hiDpi = true;
        rondel->relayout();
        // The same picture object, not merely an equal one: the relayout hands the late set's
        // image to the host.
        EXPECT_EQ(host.corner, late.image());
        EXPECT_EQ(rondel->getWidth(), got->getWidth());
        host.hiDpi = false;
        // Both widgets are connected to the manager, so they go before it is deleted.
        early.reset();
        rondel.reset();
        delete host.manager;
        // Cleared so that the fixture's destructor does not delete the manager a second time.
        host.manager = nullptr;
    }
}

}  // namespace
