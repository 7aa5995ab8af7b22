/*
 * Checks the application object's preferences, its start-up state and the file it holds back until
 * a window exists. The preferences are process-wide values reached by key, so the tests change
 * them directly and then look at what the application answers. A restart is imitated by shutdown
 * followed by a new call of instance.
 */
#include "app/application/application.h"

#include "app/preferences/app_preference_keys.h"
#include "app/services/application_preferences_file.h"
#include "app/testing/private_environment.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The eight preferences the application holds, all moved off their defaults.
void moveEveryPreference()
{
    *kyUserPreferenceBool::valueFor(kEnableRotateCanvas) = false;
    *kyUserPreferenceFloat::valueFor(kPenPressureMultiplier) = 2.5f;
    *kyUserPreferenceFloat::valueFor(kSteadyStrokeSmoothness) = 0.7f;
    *kyUserPreferenceBool::valueFor(kLeftHanded) = true;
    *kyUserPreferenceBool::valueFor(kEnableBrushResizeOpacity) = true;
    *kyUserPreferenceBool::valueFor(kEnableColorBrightnessSaturation) = false;
    *kyUserPreferenceBool::valueFor(kEnableColorBrightnessOnly) = true;
    *kyUserPreferenceBool::valueFor(kEnableColorSaturationOnly) = true;
}

// Which of the eight are back at their defaults, in the order above.
std::string atDefault()
{
    // One character per preference: its letter when it is at the default, '-' when not. All eight
    // back would read "RPSLOBbs".
    std::string flags;
    flags += *kyUserPreferenceBool::valueFor(kEnableRotateCanvas) ? 'R' : '-';
    flags += *kyUserPreferenceFloat::valueFor(kPenPressureMultiplier) == 1.0f ? 'P' : '-';
    flags += *kyUserPreferenceFloat::valueFor(kSteadyStrokeSmoothness) == 0.2f ? 'S' : '-';
    flags += !*kyUserPreferenceBool::valueFor(kLeftHanded) ? 'L' : '-';
    flags += !*kyUserPreferenceBool::valueFor(kEnableBrushResizeOpacity) ? 'O' : '-';
    flags += *kyUserPreferenceBool::valueFor(kEnableColorBrightnessSaturation) ? 'B' : '-';
    flags += !*kyUserPreferenceBool::valueFor(kEnableColorBrightnessOnly) ? 'b' : '-';
    flags += !*kyUserPreferenceBool::valueFor(kEnableColorSaturationOnly) ? 's' : '-';
    return flags;
}

// Each case moves all eight, sends one reset kind and compares what came back. Kind 8 restores R,
// P and L, kind 1 restores O, B, b and s, and kind 16 restores L alone. Kind 25 is 8 + 16 + 1 and
// restores the union of the three. Kind 2 restores none, and S stays moved in every case.
TEST(Application, FactoryResetKindsResetTheirOwnPreferences)
{
    ZnApplication::instance();
    const std::pair<int, const char*> cases[] = {
        {8, "RP-L----"}, {1, "----OBbs"}, {16, "---L----"}, {2, "--------"}, {25, "RP-LOBbs"}};
    for (const auto& [kind, expected] : cases) {
        moveEveryPreference();
        kyPreferenceResetEventHandler::notifyAll(kind);
        EXPECT_EQ(atDefault(), expected) << kind;
    }
}

// The start-up value must not follow the live preference: it still reads true after the preference
// turns false. Only the instance made after shutdown takes up the stored false.
TEST(Application, RotateCanvasChangeTakesEffectAtTheNextStart)
{
    PrivateEnvironment home;
    ZnApplication* application = ZnApplication::instance();
    EXPECT_TRUE(application->rotateCanvasAtStartup());
    *kyUserPreferenceBool::valueFor(kEnableRotateCanvas) = false;
    EXPECT_TRUE(application->rotateCanvasAtStartup());
    ASSERT_TRUE(writeApplicationPreferences());
    application->shutdown();

    *kyUserPreferenceBool::valueFor(kEnableRotateCanvas) = true;
    // The live value was just set to true, so a false at the next start can only have come from
    // the file.
    ASSERT_TRUE(readApplicationPreferences());
    EXPECT_FALSE(ZnApplication::instance()->rotateCanvasAtStartup());
}

// Unlike the rotate setting, these answers follow a change at once, without a restart.
TEST(Application, HandlesReadTheLiveValues)
{
    ZnApplication* application = ZnApplication::instance();
    EXPECT_FLOAT_EQ(application->penPressureMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(application->steadyStrokeSmoothness(), 0.2f);
    *kyUserPreferenceFloat::valueFor(kPenPressureMultiplier) = 1.75f;
    *kyUserPreferenceBool::valueFor(kLeftHanded) = true;
    EXPECT_FLOAT_EQ(application->penPressureMultiplier(), 1.75f);
    EXPECT_TRUE(application->isLeftHanded());
}

// No main window exists here, so openFile accepts the path and keeps it as the pending file.
TEST(Application, FileWaitsForTheMainWindow)
{
    ZnApplication* application = ZnApplication::instance();
    EXPECT_TRUE(application->openFile(u"/pictures/cat.tif"));
    EXPECT_EQ(std::string(application->pendingFile().asUTF8()), "/pictures/cat.tif");
}

// Loading without a file still leaves usable defaults and does not mark the application as
// started. After shutdown, instance must give an object again.
TEST(Application, MissingPreferenceFileLeavesTheDefaults)
{
    PrivateEnvironment home;
    ZnApplication* application = ZnApplication::instance();
    application->loadPreferences();
    EXPECT_TRUE(*kyUserPreferenceBool::valueFor(kEnableColorBrightnessSaturation));
    EXPECT_FALSE(application->isStarted());
    application->shutdown();
    EXPECT_NE(ZnApplication::instance(), nullptr);
}

}  // namespace
