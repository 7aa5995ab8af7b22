// The pen routing with recording clients: who sees each event, in which
// order, and what reaches the tool manager's signals.
#include "canvas/controller/pen_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log is shared by all the recorders, so a comparison checks the order between clients as well
// as the calls each one gets.
std::vector<std::string> g_log;

struct RecordingClient : ZnShapeToolClient {
    explicit RecordingClient(std::string name) : name(std::move(name)) {}
    bool onPenDown(const ZnPenEvent&) override { return note("down"); }
    bool onPenDrag(const ZnPenEvent&) override { return note("drag"); }
    bool onPenHover(const ZnPenEvent&) override { return note("hover"); }
    bool onPenUp(const ZnPenEvent&) override { return note("up"); }
    bool isActive() const override { return active; }
    // The call is logged before the answer is given, so a client that declines an event still
    // leaves a trace. This lets the tests tell "asked and refused" from "never asked".
    bool note(const char* what)
    {
        g_log.push_back(name + "." + what);
        return takes;
    }
    std::string name;
    bool takes = false;
    bool active = true;
};

// Remembers whether it took the press, and claims the release only in that case. The router can
// read the same state through isPressed while the pen is down.
struct RecordingRondel : ZnRondelClient {
    bool onPenDown(const ZnPenEvent&) override
    {
        g_log.push_back("rondel.down");
        pressed = takes;
        return takes;
    }
    bool onPenUp(const ZnPenEvent&) override
    {
        g_log.push_back("rondel.up");
        // The old state is saved before it is cleared, since the answer concerns the press that is
        // just ending.
        const bool was = pressed;
        pressed = false;
        return was;
    }
    bool isPressed() const override { return pressed; }
    bool takes = false;
    bool pressed = false;
};

struct RecordingMenu : ZnMarkingMenuClient {
    void showMenuAt(int index, float x, float y) override
    {
        g_log.push_back("menu." + std::to_string(index) + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
};

struct Tools : ZnToolManagerPort {
    bool isStrokeShapeModeActive() const override { return strokeShape; }
    bool isFloodFillCurrent() const override { return floodFill; }
    bool strokeShape = false;
    bool floodFill = false;
};

// Kept global because the query lambda in SetUp captures nothing. SetUp resets it, so a test that
// sets it does not affect the next one.
bool g_textLayer = false;

class PenRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_textLayer = false;
        router.setTextLayerQuery([] { return g_textLayer; });
        tools.penPressed.connect([](const ZnPenEvent&) { g_log.push_back("tools.pressed"); });
        tools.penDragged.connect([](const ZnPenEvent&) { g_log.push_back("tools.dragged"); });
        tools.penHovered.connect([](const ZnPenEvent&) { g_log.push_back("tools.hovered"); });
        tools.penReleased.connect([](const ZnPenEvent&) { g_log.push_back("tools.released"); });
        router.refreshCursor = [] { g_log.push_back("cursor"); };
        // The offsets differ for x and y, so a swapped or skipped conversion shows up: the
        // fixture's pen at 10,20 becomes 110,220 on the screen.
        router.clientToScreen = [](float* x, float* y) {
            *x += 100;
            *y += 200;
        };
    }
    // Swapping empties the shared log, so each expectation covers only the events since the
    // previous take.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }

    Tools tools;
    ZnPenRoutingClients clients;
    // The router is built from the two members above, so they must stay declared before it. Tests
    // fill in clients after this construction, and the router still sees the changes.
    ZnPenRouter router{tools, clients};
    ZnPenEvent event{10.0f, 20.0f, 0.5f, 0, 2, 1.0f};
};

using Log = std::vector<std::string>;

TEST_F(PenRouting, WithNoClientsEveryEventReachesTheTools)
{
    router.onPenDown(event);
    router.onPenDrag(event);
    router.onPenHover(event);
    router.onPenUp(event);
    EXPECT_EQ(take(), (Log{"tools.pressed", "tools.dragged", "tools.hovered", "tools.released", "cursor"}));
}

TEST_F(PenRouting, ARondelPressIsSwallowedUntilTheReleaseWhichStillRefreshesTheCursor)
{
    RecordingRondel rondel;
    rondel.takes = true;
    clients.rondel = &rondel;
    router.onPenDown(event);
    router.onPenDrag(event);
    router.onPenUp(event);
    // The missing "tools.dragged" is the point: the drag between press and release is swallowed
    // too, though the Rondel's recorder logs no drags.
    EXPECT_EQ(take(), (Log{"rondel.down", "rondel.up", "cursor"}));
}

TEST_F(PenRouting, WhileDisabledAPressChangesNothing)
{
    router.setDisabled(true);
    router.onPenDown(event);
    router.onEraserEnd();
    // The press is dropped before any state is recorded. Both flags stay false, so no half-begun
    // stroke remains from the time the router was disabled.
    EXPECT_FALSE(router.penDown());
    EXPECT_FALSE(router.eraserEnd());
    EXPECT_TRUE(take().empty());
}

TEST_F(PenRouting, AnArmedMarkingMenuOpensAtThePenInsteadOfTheTools)
{
    RecordingMenu menu;
    clients.markingMenu = &menu;
    router.setMarkingMenuIndex(3);
    router.setMarkingMenuIndex(7);
    // The second index does not replace the first: after 3 and then 7, the router still holds 3,
    // and that is the menu opened below.
    EXPECT_EQ(router.markingMenuIndex(), 3);
    router.setMarkingMenuArmed(true);
    router.onPenDown(event);
    EXPECT_EQ(take(), (Log{"menu.3@110,220"}));
    // Opening the menu uses up the arming, so a later press goes through the normal routing again.
    EXPECT_FALSE(router.markingMenuArmed());
    // The right button opens it unarmed too.
    router.openMarkingMenuAt(event);
    EXPECT_EQ(take(), (Log{"menu.3@110,220"}));
}

TEST_F(PenRouting, AStrokeShapeToolOnATextLayerReachesNoToolAndShowsTheNotAllowedCursor)
{
    tools.strokeShape = true;
    g_textLayer = true;
    router.onPenDown(event);
    router.onPenDrag(event);
    router.onPenUp(event);
    // The press and the drag leave nothing in the log; the single entry comes from the release,
    // which refreshes the cursor even when no tool saw the stroke.
    EXPECT_EQ(take(), (Log{"cursor"}));
    router.onPenHover(event);
    EXPECT_EQ(router.cursorId(), 13);
    EXPECT_EQ(take(), (Log{"cursor"}));
}

TEST_F(PenRouting, APadThatTakesThePressHidesItFromTheShapeToolsButNotTheTools)
{
    RecordingClient pad("resize"), colour("colour"), line("line");
    pad.takes = true;
    clients.brushResizePad = &pad;
    clients.colourPad = &colour;
    clients.shapeTools[0] = &line;
    router.onPenDown(event);
    // Once the resize pad takes the press, neither the colour pad nor the line tool is asked, but
    // the tool manager still gets its signal.
    EXPECT_EQ(take(), (Log{"resize.down", "tools.pressed"}));
    pad.takes = false;
    router.onPenDown(event);
    // The line tool answers false here, as its takes flag is unset, yet "tools.pressed" is
    // missing. Being active is what keeps the press from the tools, not the returned value.
    EXPECT_EQ(take(), (Log{"resize.down", "colour.down", "line.down"})) << "an active shape tool takes it";
}

TEST_F(PenRouting, UnderFloodFillTheResizePadIsSkippedAndTheColourPadStillAsked)
{
    tools.floodFill = true;
    RecordingClient pad("resize"), colour("colour");
    clients.brushResizePad = &pad;
    clients.colourPad = &colour;
    router.onPenDown(event);
    router.onPenDrag(event);
    router.onPenUp(event);
    // The colour pad declines each event, so the tools get every one right after it. The resize
    // pad is registered but never appears, not even for the drag or the release.
    EXPECT_EQ(take(), (Log{"colour.down", "tools.pressed", "colour.drag", "tools.dragged", "colour.up",
                           "tools.released", "cursor"}));
}

TEST_F(PenRouting, GuidesTakeStrokesBeforeThePadsAndThePickingEyedropperBeforeThem)
{
    RecordingClient guide("guide");
    guide.takes = true;
    clients.snapGuide = &guide;
    router.onPenDown(event);
    router.onPenDrag(event);
    EXPECT_EQ(take(), (Log{"guide.down", "guide.drag"}));

    // The guide stays registered and would still take the press, so an only entry of
    // "eyedropper.down" shows that a picking eyedropper is asked first.
    struct Picking : ZnEyedropperClient {
        bool isPicking() const override { return true; }
        bool onPenDown(const ZnPenEvent&) override
        {
            g_log.push_back("eyedropper.down");
            return true;
        }
    } eyedropper;
    clients.eyedropper = &eyedropper;
    router.onPenDown(event);
    EXPECT_EQ(take(), (Log{"eyedropper.down"}));
}

TEST_F(PenRouting, TheCursorIsShownAgainUnlessThePenIsDownWithTheSameId)
{
    router.setCursor(4);
    router.setCursor(4);
    EXPECT_EQ(take(), (Log{"cursor", "cursor"})) << "pen up: every call";
    router.onPenDown(event);
    // Discards the entry left by the press, so the check below sees only what setCursor does.
    take();
    router.setCursor(4);
    EXPECT_TRUE(take().empty());
    router.setCursor(5);
    EXPECT_EQ(take(), (Log{"cursor"}));
}

}  // namespace
