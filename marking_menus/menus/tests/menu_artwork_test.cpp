// Every picture the catalogue can name is among the program's resources,
// at normal and at double resolution, and the menus' default loader finds
// the one the display wants.
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/mark_menu.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/hidpi_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

namespace {

using kyString::IString;

class Artwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

    // The width of the named resource picture, 0 when there is none.
    unsigned widthOf(const IString& name)
    {
        std::unique_ptr<Gdiplus::Bitmap> picture(resources->loadGdiplusImage(name.c_str()));
        return picture ? picture->GetWidth() : 0;
    }

    kyWinResourceManager* resources = nullptr;

private:
    Gdiplus::ULONG_PTR m_token = 0;
};

TEST_F(Artwork, EveryCatalogueImageLoadsAtBothResolutions)
{
    std::set<IString> names{IString(u"mmItemShadow.png")};
    for (int id = 500; id <= 691; ++id) {
        if (const ZnMMItemInfo* item = catalogueItemFor(id))
            for (const IString* name : {&item->normalImage, &item->highlightImage, &item->disabledImage})
                if (!name->isEmpty())
                    names.insert(*name);
        IString normal, over;
        if (brushItemImages(id, normal, over))
            names.insert({normal, over});
    }
    EXPECT_GT(names.size(), 300u);
    for (const IString& name : names) {
        EXPECT_EQ(widthOf(name), 40u) << name.asUTF8();
        EXPECT_EQ(widthOf(hiDpiImageName(name)), 80u) << name.asUTF8();
    }
    EXPECT_EQ(widthOf(IString(u"mmCentre.png")), 12u);
    EXPECT_EQ(widthOf(IString(u"mmCentre_pressed@2x.png")), 24u);
}

// The Rondel's corner buttons are centred 6 pixels in from the picture's
// edge, so only the part of their 48-pixel picture on that side is seen:
// the label's letters lie there.
TEST_F(Artwork, TheCornerButtonsWriteTheirLabelsOnTheirSeenPart)
{
    const struct {
        const char16_t* name;
        int seenFrom, seenTo;
    } buttons[] = {{u"NubMM.png", 18, 48}, {u"NubMMRight.png", 0, 30}};
    for (const auto& button : buttons) {
        std::unique_ptr<Gdiplus::Bitmap> picture(resources->loadGdiplusImage(button.name));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->GetWidth(), 48u);
        Gdiplus::Rect all(0, 0, 48, 48);
        Gdiplus::BitmapData data{};
        ASSERT_EQ(picture->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data), Gdiplus::Ok);
        int letters = 0, outside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const std::uint32_t p =
                    static_cast<const std::uint32_t*>(data.Scan0)[std::ptrdiff_t(y) * data.Stride / 4 + x];
                // Opaque white: the outline is drawn translucent.
                if ((p >> 24) > 200 && (p >> 16 & 0xFF) > 230 && (p >> 8 & 0xFF) > 230 && (p & 0xFF) > 230) {
                    ++letters;
                    outside += x < button.seenFrom || x >= button.seenTo;
                }
            }
        picture->UnlockBits(&data);
        EXPECT_GT(letters, 20) << kyString::IString(button.name).asUTF8();
        EXPECT_EQ(outside, 0) << kyString::IString(button.name).asUTF8();
    }
}

TEST_F(Artwork, DefaultLoaderTakesTheDoubledPictureWhenWanted)
{
    kyMarkMenu::resetImageLoader();
    std::unique_ptr<Gdiplus::Image> normal(kyMarkMenu::loadImage(IString(u"undo.png")));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetWidth(), 40u);
    resources->setScaleMode(1);
    std::unique_ptr<Gdiplus::Image> doubled(kyMarkMenu::loadImage(IString(u"undo.png")));
    resources->setScaleMode(0);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->GetWidth(), 80u);
}

}  // namespace
