#include "services/resources/resource_manager.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/core/process.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

const kyString::IString kPack = kyString::IString(QM_TEST_LANGUAGE_FOLDER "/Res0407.res", kyString::UTF8Encoding);

class ResourceManager : public ::testing::Test {
protected:
    ResourceManager() { manager.setProgramModule(w32::GetModuleHandleW(nullptr)); }
    kyWinResourceManager manager;
};

TEST_F(ResourceManager, WithoutAPackEveryKeyStaysAndTheEmptyTableIsCached)
{
    EXPECT_EQ(utf8(manager.localizedString(u"Open")), "Open");
    EXPECT_EQ(utf8(manager.localizedStringOr(u"Open", u"fallback")), "fallback");
    EXPECT_EQ(utf8(manager.localizedStringFromTable(u"Cancel", u"Dialogs")), "Cancel");
    EXPECT_TRUE(manager.stringTable(u"Localizable").empty());
}

TEST_F(ResourceManager, APackTranslatesUntilItIsReplaced)
{
    ASSERT_TRUE(manager.loadResourceDll(kPack));
    EXPECT_EQ(utf8(manager.localizedString(u"Open")), "Öffnen");
    EXPECT_EQ(utf8(manager.localizedString(u"Tab\tkey")), "Mit \"Tab\"");
    EXPECT_EQ(utf8(manager.localizedString(u"Missing")), "Missing");
    EXPECT_EQ(utf8(manager.localizedStringOr(u"Missing", u"other")), "other");
    EXPECT_EQ(utf8(manager.localizedStringFromTable(u"Cancel", u"Dialogs")), "Abbrechen");
    EXPECT_EQ(utf8(manager.localizedStringFromTableOr(u"Save", u"Dialogs", u"x")), "x");
    kyString::IString text;
    EXPECT_TRUE(manager.lookupString(u"Localizable", u"Save", text));
    EXPECT_EQ(utf8(text), "Speichern");
    // A malformed table translates nothing.
    EXPECT_EQ(utf8(manager.localizedStringFromTable(u"Close", u"Broken")), "Close");
    EXPECT_TRUE(manager.stringTable(u"Broken").empty());

    // Unloading keeps the cached tables; a failed load drops both.
    manager.unloadResourceDll();
    EXPECT_EQ(manager.languageModule(), nullptr);
    EXPECT_EQ(utf8(manager.localizedString(u"Open")), "Öffnen");
    EXPECT_FALSE(manager.loadResourceDll(u"/nonexistent/Res0407.res"));
    EXPECT_EQ(utf8(manager.localizedString(u"Open")), "Open");
}

TEST_F(ResourceManager, ThePackIsSearchedBeforeTheProgram)
{
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf8.txt")), "Grüße aus dem Test");
    ASSERT_TRUE(manager.loadResourceDll(kPack));
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf8.txt")), "Hallo aus dem Sprachpaket");
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf16le.txt")), "Grüße aus dem Test");

    w32::HMODULE module = nullptr;
    w32::HRSRC resource = nullptr;
    EXPECT_TRUE(manager.findResource(u"greeting_utf8.txt", u"DATA", module, resource));
    EXPECT_EQ(module, manager.languageModule());
    EXPECT_TRUE(manager.findResource(u"greeting_utf32.txt", u"DATA", module, resource));
    EXPECT_EQ(module, manager.programModule());
    EXPECT_FALSE(manager.findResource(u"missing", u"DATA", module, resource));
    EXPECT_EQ(module, nullptr);
    EXPECT_FALSE(manager.findResource(nullptr, u"DATA", module, resource));
    EXPECT_FALSE(manager.findResource(u"greeting_utf8.txt", nullptr, module, resource));

    EXPECT_NE(manager.loadDialogTemplate(w32::MAKEINTRESOURCEW(200)), nullptr);
    EXPECT_NE(manager.loadDialogTemplate(w32::MAKEINTRESOURCEW(201)), nullptr);
    EXPECT_EQ(manager.loadDialogTemplate(w32::MAKEINTRESOURCEW(202)), nullptr);
    EXPECT_NE(manager.loadAccelerators(u"MAIN_KEYS"), nullptr);
    EXPECT_EQ(manager.loadAccelerators(u"NO_KEYS"), nullptr);
}

TEST_F(ResourceManager, TextResourcesDecodeEveryByteOrder)
{
    const std::string expected = "Grüße aus dem Test";
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf8.txt")), expected);
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf16le.txt")), expected);
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf16be.txt")), expected);
    EXPECT_EQ(utf8(manager.loadText(u"greeting_utf32.txt")), "");
    EXPECT_EQ(utf8(manager.loadText(u"missing.txt")), "");

    const unsigned char utf32be[] = {0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'};
    EXPECT_EQ(utf8(decodeResourceText(utf32be, sizeof utf32be)), "");
    // An odd trailing byte of UTF-16 is not a unit.
    const unsigned char oddUtf16[] = {0xFF, 0xFE, 'h', 0, 'i', 0, 'x'};
    EXPECT_EQ(utf8(decodeResourceText(oddUtf16, sizeof oddUtf16)), "hi");
    const unsigned char bomOnly[] = {0xEF, 0xBB, 0xBF};
    EXPECT_EQ(utf8(decodeResourceText(bomOnly, sizeof bomOnly)), "");
}

TEST_F(ResourceManager, PicturesComeFromDataResources)
{
    ASSERT_TRUE(gdiplusAcquire());
    ilImageRef image(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getXsize(), 2);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(manager.loadGdiplusImage(u"picture.png"));
    ASSERT_TRUE(bitmap);
    EXPECT_GT(bitmap->GetWidth(), 0u);
    EXPECT_EQ(manager.loadImage(u"missing.png"), nullptr);
    EXPECT_EQ(manager.loadBitmap(u"missing.png"), nullptr);
    w32::HBITMAP bitmapHandle = manager.loadBitmap(u"picture.png");
    EXPECT_NE(bitmapHandle, nullptr);
    w32::DeleteObject(bitmapHandle);
    gdiplusRelease();
}

TEST(ResourceManagerInstance, IsCreatedOnceOnFirstUse)
{
    EXPECT_EQ(kyResourceManager::instance(), nullptr);
    kyResourceManager* first = kyResourceManager::createInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(kyResourceManager::instance(), first);
    EXPECT_EQ(kyResourceManager::createInstance(), first);
    EXPECT_EQ(first->scaleMode(), 0);
    first->setScaleMode(1);
    EXPECT_EQ(first->scaleMode(), 1);
}

}  // namespace

namespace {

std::string firstMenuTitle(w32::HMENU menu)
{
    char16_t title[64] = {};
    w32::GetMenuStringW(menu, 0, title, 64, w32::MF_BYPOSITION);
    return utf8(kyString::IString(title));
}

TEST_F(ResourceManager, MenusAndCursorsComeFromThePackThenTheProgram)
{
    w32::HMENU menu = manager.loadMenu(u"MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(firstMenuTitle(menu), "&File");
    w32::DestroyMenu(menu);
    ASSERT_TRUE(manager.loadResourceDll(kPack));
    menu = manager.loadMenu(u"MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(firstMenuTitle(menu), "&Datei");
    w32::DestroyMenu(menu);
    EXPECT_EQ(manager.loadMenu(u"NO_MENU"), nullptr);

    // The pack has no cursor: the program's answers.
    EXPECT_NE(manager.loadCursor(u"pen"), nullptr);
    EXPECT_EQ(manager.loadCursor(u"no_cursor"), nullptr);
}

// Ends each dialog at once with its init parameter, after noting which
// module the dialog was made for.
w32::HINSTANCE dialogInstance = nullptr;

w32::INT_PTR endAtOnce(w32::HWND dialog, w32::UINT message, w32::WPARAM, w32::LPARAM lParam)
{
    if (message != w32::WM_INITDIALOG)
        return 0;
    dialogInstance = reinterpret_cast<w32::HINSTANCE>(w32::GetWindowLongPtrW(dialog, w32::GWLP_HINSTANCE));
    w32::EndDialog(dialog, lParam);
    return 1;
}

w32::INT_PTR stayOpen(w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM)
{
    return message == w32::WM_INITDIALOG ? 1 : 0;
}

TEST_F(ResourceManager, DialogsFromEitherModuleBelongToTheProgram)
{
    ASSERT_TRUE(manager.loadResourceDll(kPack));
    dialogInstance = nullptr;
    EXPECT_EQ(manager.runDialog(w32::MAKEINTRESOURCEW(201), nullptr, endAtOnce, 42), 42);
    EXPECT_EQ(dialogInstance, manager.programModule());
    EXPECT_EQ(manager.runDialog(w32::MAKEINTRESOURCEW(200), nullptr, endAtOnce, 7), 7);
    EXPECT_EQ(manager.runDialog(w32::MAKEINTRESOURCEW(202), nullptr, endAtOnce, 7), -1);

    w32::HWND dialog = manager.createDialog(w32::MAKEINTRESOURCEW(201), nullptr, stayOpen, 0);
    ASSERT_NE(dialog, nullptr);
    char16_t caption[64] = {};
    w32::GetWindowTextW(dialog, caption, 64);
    EXPECT_EQ(utf8(kyString::IString(caption)), "Einstellungen");
    w32::DestroyWindow(dialog);
    EXPECT_EQ(manager.createDialog(w32::MAKEINTRESOURCEW(202), nullptr, stayOpen, 0), nullptr);
}

}  // namespace
