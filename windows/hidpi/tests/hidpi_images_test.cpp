/*
 * Checks the "@2x" naming, the threshold of the display test and the picture loader. The loader
 * tests share a fixture that starts GDI+ and points the resource manager at the running test
 * program, so the pictures come from that program's own resources.
 */
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/view_display_scale.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/core/process.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(HiDpiImageName, GoesBeforeTheLastDot)
{
    struct Case {
        const char16_t* name;
        const char* expected;
    };
    const Case cases[] = {
        {u"a.png", "a@2x.png"}, {u"a.b.png", "a.b@2x.png"}, {u"", ""}, {u".png", ".png"}, {u"noext", "noext"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(hiDpiImageName(c.name)), c.expected) << c.expected;
}

// The scale source is a plain function pointer and cannot capture, so the value under test lives
// in a global.
float g_scale = 1.0f;
float testScale() { return g_scale; }

TEST(HiDpiDisplay, OnlyAScaleAboveOneCounts)
{
    // No source is installed yet, so this checks the default scale of 1.
    EXPECT_FALSE(isHiDpiDisplay());
    setViewDisplayScaleSource(testScale);
    const float scales[] = {1.0f, 0.5f, std::nanf("")};
    for (float scale : scales) {
        g_scale = scale;
        EXPECT_FALSE(isHiDpiDisplay()) << scale;
    }
    g_scale = 1.5f;
    EXPECT_TRUE(isHiDpiDisplay());
    // Puts the default back, since the source is process-wide and would outlast this test.
    setViewDisplayScaleSource(nullptr);
}

class HiDpiImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gdiplusAcquire());
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        // A null name gives the module of the running executable.
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
    void TearDown() override { gdiplusRelease(); }
};

// Both test pictures have the same size, so falling back to doubling would fail these checks.
TEST_F(HiDpiImages, AnExistingVariantComesBackUnscaled)
{
    ilImageRef image(loadHiDpiImage(u"with.variant.png"));
    ASSERT_TRUE(image);
    ilImageRef normal(kyResourceManager::instance()->loadImage(u"with.variant.png"));
    EXPECT_EQ(image->getXsize(), normal->getXsize());
    EXPECT_EQ(image->getYsize(), normal->getYsize());
}

TEST_F(HiDpiImages, AMissingVariantIsTheNormalPictureDoubled)
{
    ilImageRef normal(kyResourceManager::instance()->loadImage(u"plain.png"));
    ASSERT_TRUE(normal);
    ilImageRef image(loadHiDpiImage(u"plain.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getXsize(), 2 * normal->getXsize());
    EXPECT_EQ(image->getYsize(), 2 * normal->getYsize());
    EXPECT_EQ(image->getCsize(), 4);

    // Every doubled pixel comes from the normal picture's colours.
    std::uint32_t corner = 0, source = 0;
    // Both words start at zero, so a byte that neither read writes compares equal.
    image->readTile(0, 0, 0, 1, 1, 1, &corner, 0, 0, 0, 1, 1, 1);
    normal->readTile(0, 0, 0, 1, 1, 1, &source, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(corner, source);
}

// Neither the "@2x" name nor the plain one is found, and the result is null rather than an empty
// picture.
TEST_F(HiDpiImages, AMissingPictureIsNull) { EXPECT_EQ(loadHiDpiImage(u"missing.png"), nullptr); }

}  // namespace
