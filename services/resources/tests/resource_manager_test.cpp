#include "services/resources/resource_manager.h"

#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/log/testing/log_lines.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/core/process.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/w32.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The resource's bytes decoded afresh, as every call did before pictures
// were kept.
w32::HGLOBAL freshBlock(kyWinResourceManager& manager, const char16_t* name)
{
    w32::HMODULE module = nullptr;
    w32::HRSRC resource = nullptr;
    if (!manager.findResource(name, u"DATA", module, resource))
        return nullptr;
    const w32::DWORD size = w32::SizeofResource(module, resource);
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, size);
    std::memcpy(w32::GlobalLock(block), w32::LockResource(w32::LoadResource(module, resource)), size);
    return block;
}

void freeBlock(w32::HGLOBAL block)
{
    w32::GlobalUnlock(block);
    w32::GlobalFree(block);
}

std::vector<std::uint32_t> wordsOf(ilImage* image)
{
    std::vector<std::uint32_t> words(std::size_t(image->getXsize()) * image->getYsize());
    for (int y = 0; y < image->getYsize(); ++y)
        EXPECT_TRUE(readImageRow(image, y, words.data() + std::size_t(y) * image->getXsize(), image->getXsize()));
    return words;
}

std::vector<std::uint32_t> wordsOf(Gdiplus::Bitmap* bitmap)
{
    const Gdiplus::Rect all(0, 0, int(bitmap->GetWidth()), int(bitmap->GetHeight()));
    Gdiplus::BitmapData data;
    EXPECT_EQ(bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data), Gdiplus::Ok);
    std::vector<std::uint32_t> words;
    for (Gdiplus::UINT y = 0; y < data.Height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(data.Scan0) + y * data.Stride);
        words.insert(words.end(), row, row + data.Width);
    }
    bitmap->UnlockBits(&data);
    return words;
}

// What the decoding road gives for the name, as images and bitmaps.
struct FreshPicture {
    std::vector<std::uint32_t> image;
    std::vector<std::uint32_t> bitmap;
};

FreshPicture freshPicture(kyWinResourceManager& manager, const char16_t* name)
{
    FreshPicture fresh;
    w32::HGLOBAL block = freshBlock(manager, name);
    ilImageRef image(ilImageFromGlobal(block));
    std::unique_ptr<Gdiplus::Bitmap> bitmap(gdiplusImageCopyFromGlobal(block));
    freeBlock(block);
    if (image)
        fresh.image = wordsOf(image.get());
    if (bitmap)
        fresh.bitmap = wordsOf(bitmap.get());
    return fresh;
}

TEST_F(ResourceManager, APictureIsDecodedOnceAndEveryCallGetsItsOwnCopyOfTheSameWords)
{
    ASSERT_TRUE(gdiplusAcquire());
    const FreshPicture fresh = freshPicture(manager, u"picture.png");
    ASSERT_EQ(fresh.image.size(), 2u);
    ilImageRef first(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.decodedPictureCount(), 1u);
    EXPECT_EQ(wordsOf(first.get()), fresh.image);
    // The caller's image is its own: changing it changes no later one.
    static_cast<std::uint32_t*>(dynamic_cast<ilMemoryImg*>(first.get())->getBuffer())[0] = 0x12345678;
    ilImageRef second(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(wordsOf(second.get()), fresh.image);

    std::unique_ptr<Gdiplus::Bitmap> bitmap(manager.loadGdiplusImage(u"picture.png"));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(wordsOf(bitmap.get()), fresh.bitmap);
    std::unique_ptr<Gdiplus::Bitmap> again(manager.loadGdiplusImage(u"picture.png"));
    ASSERT_TRUE(again);
    EXPECT_NE(bitmap.get(), again.get());
    EXPECT_EQ(wordsOf(again.get()), fresh.bitmap);
    w32::HBITMAP handle = manager.loadBitmap(u"picture.png");
    EXPECT_NE(handle, nullptr);
    w32::DeleteObject(handle);
    EXPECT_EQ(manager.decodedPictureCount(), 1u);
    gdiplusRelease();
}

TEST_F(ResourceManager, APictureThatDoesNotDecodeIsLoggedAndTriedAgainNextTime)
{
    ASSERT_TRUE(gdiplusAcquire());
    LogLines log("Resources");
    EXPECT_EQ(manager.loadImage(u"broken.png"), nullptr);
    EXPECT_EQ(manager.loadGdiplusImage(u"broken.png"), nullptr);
    EXPECT_EQ(manager.loadBitmap(u"broken.png"), nullptr);
    EXPECT_EQ(manager.decodedPictureCount(), 0u);
    ASSERT_EQ(log.lines.size(), 3u);
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.rfind("Resources: the picture broken.png could not be decoded: ", 0), 0u) << line;
    // A missing picture is no decoding fault.
    EXPECT_EQ(manager.loadImage(u"missing.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 3u);

    // A decode that fails once is not kept as a good picture, nor as none.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(manager.loadImage(u"picture.png"), nullptr);
    EXPECT_EQ(manager.decodedPictureCount(), 0u);
    ilImageRef image(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(manager.decodedPictureCount(), 1u);
    // Nor does a failed copy of a kept picture spoil the next.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(manager.loadImage(u"picture.png"), nullptr);
    ilImageRef after(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(after);
    EXPECT_EQ(wordsOf(after.get()), freshPicture(manager, u"picture.png").image);
    gdiplusRelease();
}

TEST_F(ResourceManager, KeptPicturesGoWhenThePackChanges)
{
    ASSERT_TRUE(gdiplusAcquire());
    ilImageRef program(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->getXsize(), 2);
    ASSERT_TRUE(manager.loadResourceDll(kPack));
    ilImageRef pack(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->getXsize(), 3);
    EXPECT_EQ(wordsOf(pack.get()), freshPicture(manager, u"picture.png").image);
    manager.unloadResourceDll();
    ilImageRef back(manager.loadImage(u"picture.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getXsize(), 2);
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
