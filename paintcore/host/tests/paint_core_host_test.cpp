// The host port without an application behind it: the defaults the paint
// core meets before the canvas installs itself, and installing and removing
// a host and the paint manager's services.
#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_tile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Relies on no host being installed when it runs, so that current() yields the default object.
TEST(PaintCoreHost, DefaultsAnswerAsThePaintingProgram)
{
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    EXPECT_EQ(host.backgroundColor(), -1);
    // The starting values differ from the expected 0 and 1, so a default that leaves an output
    // unwritten fails the check.
    float x = 5, y = 5, sx = 5, sy = 5;
    host.viewTransform(nullptr, &x, &y, &sx, &sy);
    EXPECT_EQ((std::vector<float>{x, y, sx, sy}), (std::vector<float>{0, 0, 1, 1}));
    int w = 0, h = 0;
    host.viewImageSize(nullptr, &w, &h);
    EXPECT_EQ(w, 2024);
    EXPECT_EQ(h, 2024);
    // w and h still hold 2024 here, so the next checks also prove that both are overwritten.
    host.screenSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1280);
    float multipliers[4] = {0, 0, 0, 0}, offsets[4] = {9, 9, 9, 9};
    host.viewColorTransform(nullptr, multipliers, offsets);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(multipliers[i], 1.0f);
        EXPECT_EQ(offsets[i], 0.0f);
    }
    EXPECT_EQ(host.startTimer(10, nullptr, nullptr), -1) << "no timer is free without a host";
    EXPECT_TRUE(host.viewQuery20(nullptr));
    EXPECT_TRUE(host.reportMessage(0, 0, 0, nullptr, u"text"));
}

TEST(PaintCoreHost, InstallingReplacesTheDefaultUntilNullRestoresIt)
{
    struct Host : PaintCoreHostCallbacks {
        int32_t backgroundColor() override { return 0x11223344; }
    } host;
    // The default object's address, kept to prove that installing null brings back the same object
    // and not merely equal answers.
    PaintCoreHostCallbacks* before = &PaintCoreHostCallbacks::current();
    PaintCoreHostCallbacks::install(&host);
    EXPECT_EQ(&PaintCoreHostCallbacks::current(), &host);
    EXPECT_EQ(PaintCoreHostCallbacks::current().backgroundColor(), 0x11223344);
    // host is a local, so it must be uninstalled before the test ends or the global pointer would
    // outlive it.
    PaintCoreHostCallbacks::install(nullptr);
    EXPECT_EQ(&PaintCoreHostCallbacks::current(), before);
    EXPECT_EQ(PaintCoreHostCallbacks::current().backgroundColor(), -1);
}

TEST(PaintManagerServices, NoneUntilInstalledAndEmptyShapeAnswers)
{
    // GetBackgroundColor is the one pure virtual method, so the stub defines nothing else and the
    // shape answers below come from the base class.
    struct Services : PaintManagerServices {
        const kyColorRGBA* GetBackgroundColor(int) override { return nullptr; }
    } services;
    EXPECT_EQ(PaintManagerServices::current(), nullptr);
    PaintManagerServices::install(&services);
    ASSERT_EQ(PaintManagerServices::current(), &services);
    EXPECT_TRUE(services.GetShapeLayerBounds(3).empty());
    EXPECT_TRUE(services.GetShapeCanvasBox().empty());
    // The opacity goes in as 1 and must come back 0, which shows that the base class really writes
    // its outputs.
    kyColorRGBA colour(1, 1, 1, 1);
    float opacity = 1;
    services.GetShapeWarpOverlay(&colour, &opacity);
    EXPECT_EQ(colour, kyColorRGBA());
    EXPECT_EQ(opacity, 0.0f);
    PaintManagerServices::install(nullptr);
    EXPECT_EQ(PaintManagerServices::current(), nullptr);
}

}  // namespace
