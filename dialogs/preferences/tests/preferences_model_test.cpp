/*
 * Checks the limits and substitutes of the preferences model, the text form of its canvas units,
 * and the calls made by a reset, an OK and a Cancel. The first tests run static checks over tables
 * of cases, or use a plain value object. The later ones build a real ZnWinPreferencesController
 * without showing its sheet. For them FactoryResetTest installs recording services and a recording
 * Rondel page and answers the message boxes, and the tests then compare the logs.
 */
#include "dialogs/preferences/preferences_controller.h"
#include "dialogs/preferences/win_preferences_controller.h"
#include "platform/w32/testing/w32test.h"
#include "preferences_test_support.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cmath>

using kyString::IString;

namespace {

std::string narrow(const IString& text) { return text.asUTF8(); }

TEST(PreferencesChecks, UndoQueueSizeTakesTheNearestLimit)
{
    // Both limits pass and the first value beyond each is refused: 0 becomes 1 and 76 becomes 75.
    // 4000000000 does not fit a signed 32-bit int, so a signed comparison would take it for a
    // negative number and offer 1 instead of 75.
    struct Case {
        unsigned value;
        bool accepted;
        unsigned substitute;
    } cases[] = {{0, false, 1}, {1, true, 0}, {75, true, 0}, {76, false, 75}, {4000000000u, false, 75}};
    for (const Case& c : cases) {
        unsigned substitute = 0;
        IString message;
        EXPECT_EQ(ZnPreferencesController::validateUndoQueueSize(c.value, substitute, message), c.accepted) << c.value;
        if (!c.accepted) {
            EXPECT_EQ(substitute, c.substitute) << c.value;
            EXPECT_EQ(narrow(message), "A value between 1 and 75 is required. The nearest value was substituted.");
        }
    }
}

TEST(PreferencesChecks, AResolutionOutOfRangeGetsItsUnitsDefault)
{
    // The substitute is the unit's default and not the nearest limit: 100000.5 becomes 100, not
    // 100000. It is 50 for unit 1 and 5 for unit 2, and unit 7 gets 100 like unit 0. The limits
    // 0.001 and 100000 themselves pass.
    struct Case {
        float value;
        int unit;
        bool accepted;
        float substitute;
    } cases[] = {{0.0005f, 1, false, 50.0f}, {0.0005f, 2, false, 5.0f},  {0.0f, 0, false, 100.0f},
                 {0.001f, 0, true, 0.0f},    {100000.0f, 0, true, 0.0f}, {100000.5f, 0, false, 100.0f},
                 {-3.0f, 7, false, 100.0f}};
    for (const Case& c : cases) {
        float substitute = 0.0f;
        IString message;
        EXPECT_EQ(ZnPreferencesController::validateResolution(c.value, c.unit, substitute, message), c.accepted)
            << c.value;
        if (!c.accepted) {
            EXPECT_EQ(substitute, c.substitute) << c.value;
            EXPECT_EQ(narrow(message), "The default value was substituted.");
        }
    }
}

TEST(PreferencesChecks, ACanvasSideStaysWithinThePaintCoresLimits)
{
    struct Case {
        float value;
        int unit;  // resolution 100 pixels/inch throughout
        // The other side in pixels, or -1 when there is none to limit the area. Beside 1000 the
        // area alone would allow 40960, so the side limit of 30000 holds.
        int otherSide;
        bool accepted;
        float substitute;
        const char* message;
    } cases[] = {
        {15.0f, 0, -1, false, 16.0f, "A value between 16 pixels and 30000 pixels is required."},
        {30001.0f, 0, -1, false, 30000.0f, "A value between 16 pixels and 30000 pixels is required."},
        {15.6f, 0, -1, true, 0.0f, ""},
        // 30000 x 2000 is more than 40960000 pixels: 40960000 / 30000 = 1365.
        {2000.0f, 0, 30000, false, 1365.0f, "A value between 16 pixels and 1365 pixels is required."},
        {2000.0f, 0, 1000, true, 0.0f, ""},
        {30001.0f, 0, 1000, false, 30000.0f, "A value between 16 pixels and 30000 pixels is required."},
        // 0.1 inch is 10 pixels: the minimum, in inches, not the maximum.
        {0.1f, 1, -1, false, 0.16f, "A value between 0.16 inches and 300 inches is required."},
    };
    // 15.6 passes, which a plain comparison with 16 pixels would refuse. At 100 pixels per inch
    // the limits of 16 and 30000 pixels become 0.16 and 300 inches.
    for (const Case& c : cases) {
        float substitute = 0.0f;
        IString message;
        EXPECT_EQ(
            ZnPreferencesController::validateCanvasSize(c.value, c.unit, 100.0f, 0, substitute, message, c.otherSide),
            c.accepted)
            << c.value;
        if (!c.accepted) {
            EXPECT_NEAR(substitute, c.substitute, 1e-4) << c.value;
            EXPECT_EQ(narrow(message), std::string(c.message) + " The nearest value was substituted.");
        }
    }
}

TEST(PreferenceValues, CanvasDefaultsStoreTheirUnitsAsText)
{
    ZnPreferenceValues values;
    ZnCanvasDefaults defaults;
    defaults.sizeFromWindow = false;
    defaults.width = 8.5f;
    defaults.widthUnit = 1;
    defaults.heightUnit = 9;  // outside the list: the empty text
    defaults.resolutionUnit = 2;
    values.setCanvasDefaults(defaults);
    EXPECT_EQ(narrow(*values.newCanvasWidthUnit), "inch");
    EXPECT_EQ(narrow(*values.newCanvasHeightUnit), "");
    EXPECT_EQ(narrow(*values.newCanvasResolutionUnit), "pixels/mm");
    *values.newCanvasWidthUnit = u"furlong";
    // The setter turns unit numbers into text and the getter turns them back. Text outside the
    // list reads as -1, so a caller must expect a unit that is no valid index.
    const ZnCanvasDefaults read = values.canvasDefaults();
    EXPECT_EQ(read.widthUnit, -1);
    EXPECT_EQ(read.resolutionUnit, 2);
    EXPECT_FALSE(read.sizeFromWindow);
    EXPECT_EQ(read.width, 8.5f);
}

// Records the order in which the reset handlers are called.
struct RecordingHandler : kyPreferenceResetEventHandler {
    // Stays registered for as long as it lives and keeps a reference to the log, so the log has to
    // be declared first and outlive it.
    RecordingHandler(const char* name, std::vector<std::string>& log) : name(name), log(log) { registerHandler(this); }
    ~RecordingHandler() override { unregisterHandler(this); }
    void beforeReset(int kinds) override { log.push_back(std::string("before ") + name + std::to_string(kinds)); }
    void afterReset(int kinds) override { log.push_back(std::string("after ") + name + std::to_string(kinds)); }
    const char* name;
    std::vector<std::string>& log;
};

class FactoryResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingRondelPage::calls().clear();
        setRondelPageFactory(&RecordingRondelPage::make);
        // The lambda reads answer at the moment a box is asked, so a test can change it between
        // two resets. It holds this, which is why TearDown has to remove it before the fixture
        // goes.
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            questions.push_back(IString(question.text.c_str()).asUTF8());
            return answer;
        });
    }
    void TearDown() override
    {
        w32test::answerMessageBoxes(nullptr);
        setRondelPageFactory(nullptr);
    }
    RecordingServices services;
    int answer = w32::IDOK;
    std::vector<std::string> questions;
};

TEST_F(FactoryResetTest, EveryHandlerHearsBeforeAnyHearsAfter)
{
    std::vector<std::string> log;
    RecordingHandler first("a", log);
    ZnWinPreferencesController controller;
    RecordingHandler second("b", log);
    controller.factoryReset(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before a2", "before b2", "after a2", "after b2"}));
    ASSERT_EQ(questions.size(), 1u);
    // Searching backwards from position 0 can match only at the very start; the text after this
    // sentence is left unchecked.
    EXPECT_EQ(questions[0].rfind("The Color Palette will be reset to factory default.", 0), 0u);
    // Colours are not the Rondel's, nor do they touch the live menus.
    EXPECT_TRUE(RecordingRondelPage::calls().empty());
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(FactoryResetTest, ResettingEverythingResetsTheRondelAndTheLiveMenus)
{
    ZnWinPreferencesController controller;
    // 15 sets the bits 1, 2, 4 and 8 together, and the Rondel page receives the number undivided.
    controller.factoryReset(15);
    EXPECT_EQ(RecordingRondelPage::calls(), (std::vector<std::string>{"before reset 15"}));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"menus to defaults", "nub action"}));
    EXPECT_TRUE(controller.rondelVisited());
    EXPECT_EQ(questions, (std::vector<std::string>{"All preference settings will be reset to factory defaults."}));
}

TEST_F(FactoryResetTest, NothingIsResetWithoutOkOrForAnotherKind)
{
    std::vector<std::string> log;
    RecordingHandler handler("a", log);
    ZnWinPreferencesController controller;
    // Cancel still asks, which is the one question counted below, but the handler hears nothing.
    answer = w32::IDCANCEL;
    controller.factoryReset(15);
    answer = w32::IDOK;
    controller.factoryReset(4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(questions.size(), 1u);  // kind 4 asks nothing
}

TEST_F(FactoryResetTest, OkAppliesTheSideEffectsAndCancelUndoesTheRondelEdits)
{
    *kyUserPreferenceBool::registerOrGet(u"UseScrollBar", false) = true;
    {
        // Two OKs on one controller: both save and apply the side effects, six calls in all, but
        // the Rondel page hears "accepted" just for the second, after setRondelVisited. The flag
        // is then cleared, so a later OK does not report the same visit again.
        ZnWinPreferencesController controller;
        controller.applyChanges();  // the Rondel page was not visited
        controller.setRondelVisited();
        controller.applyChanges();
        EXPECT_FALSE(controller.rondelVisited());
    }
    EXPECT_EQ(services.calls, (std::vector<std::string>{"save", "scroll bars on", "background", "save",
                                                        "scroll bars on", "background"}));
    EXPECT_EQ(RecordingRondelPage::calls(), (std::vector<std::string>{"accepted"}));

    RecordingRondelPage::calls().clear();
    ZnWinPreferencesController controller;
    controller.discardChanges();
    controller.setRondelVisited();
    controller.discardChanges();
    EXPECT_EQ(RecordingRondelPage::calls(), (std::vector<std::string>{"discarded"}));
}

}  // namespace
