// The update notification opt-in: its layout over the picture, the check
// box between the dialog and the preferences, and the picture on the screen.
#include "dialogs/update/auto_notify_dialog.h"
#include "app/services/version_manager.h"
#include "app/testing/private_environment.h"
#include "app/update/version_update_opt_in.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace w32;

// The ids by which the tests reach the dialog's controls. They must match those the dialog is
// built with, as GetDlgItem returns null for an id it does not find.
const int kPicture = 5501;
const int kCheckBox = 5502;
const int kOk = 5503;
// The decoded picture's size in pixels. ThePictureReachesTheScreen checks these numbers against
// the image itself, so the layout test may rely on them.
const int kPictureWidth = 500;
const int kPictureHeight = 440;

// Usable only from an action that runWith calls: once the dialog has ended, current() is null.
HWND runningDialog()
{
    return static_cast<ZnWinAutoNotifyController*>(ZnAutoNotifyController::current())->dialog().hwnd();
}

// A RECT is laid out as two POINTs, so the count of 2 converts both corners from the screen (the
// null window) to the dialog's client area.
RECT itemRectInClient(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Shared edges count as inside, so an item that ends exactly at the outer right or bottom edge
// passes.
bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Takes the 8 bits at the shift: channel(0x1F3A5F, 16) is 0x1F, or 31.
int channel(std::uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xFF); }

// Each colour channel within the tolerance.
::testing::AssertionResult sameColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Blue, green and red of an ARGB word. The top byte is left out, so a pixel with full alpha
    // can match a constant written without any.
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << a << " vs " << b;
    return ::testing::AssertionSuccess();
}

class AutoNotify : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Needed before a dialog or a test decodes a picture. TearDown gives the session back, so
        // the two calls must stay paired.
        gdiplusAcquire();
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        // The null name yields the module of the running test executable, which the resource
        // manager then takes as the program's module.
        manager->setProgramModule(GetModuleHandleW(nullptr));
    }
    void TearDown() override { gdiplusRelease(); }

    // Runs the dialog with the action inside it; true when it ended with OK.
    bool runWith(std::function<void(HWND)> action)
    {
        // Registered first because runAutoNotify returns only when the dialog has ended. The
        // action therefore has to end the dialog itself, or the test would hang here.
        whenDialogShown([action] { action(runningDialog()); });
        const bool accepted = runAutoNotify(nullptr, optIn);
        EXPECT_EQ(ZnAutoNotifyController::current(), nullptr);
        return accepted;
    }

    // Members are built in this order and destroyed in reverse, so the private environment is in
    // place before the version manager is fetched and outlasts the opt-in.
    PrivateEnvironment env;
    ZnVersionManager* version = ZnVersionManager::instance();
    ZnVersionUpdateOptIn optIn;
};

// The button is centred by halving picture and button separately: 500 / 2 - 75 / 2 = 250 - 37 =
// 213, where (500 - 75) / 2 would give 212. The client height is picture, margin, button and
// margin: 440 + 6 + 23 + 6 = 475, and the button's top is 440 + 6 = 446.
TEST(AutoNotifyLayout, FollowsThePictureAndTheDialogBaseUnits)
{
    struct {
        int width, height, baseX, baseY;
        SIZE button;
        SIZE client;
        POINT ok;
    } cases[] = {
        // Margins of 6 x 6 pixels.
        {500, 440, 8, 16, {75, 23}, {500, 475}, {213, 446}},
        // Multiplied before dividing: 21 / 4 = 5 and 39 / 8 = 4 (not 3 and 3).
        {501, 440, 7, 13, {75, 23}, {501, 471}, {213, 444}},
        {300, 200, 6, 13, {50, 20}, {300, 228}, {125, 204}},
        // No picture: only the button row, the button left of the origin.
        {0, 0, 8, 16, {75, 23}, {0, 35}, {-37, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const ZnAutoNotifyLayout layout = autoNotifyLayout(c.width, c.height, c.baseX, c.baseY, c.button);
        EXPECT_EQ(layout.client.cx, c.client.cx);
        EXPECT_EQ(layout.client.cy, c.client.cy);
        EXPECT_EQ(layout.okButton.x, c.ok.x);
        EXPECT_EQ(layout.okButton.y, c.ok.y);
        EXPECT_EQ(layout.picture.left, 0);
        EXPECT_EQ(layout.picture.top, 0);
        EXPECT_EQ(layout.picture.right, c.width);
        EXPECT_EQ(layout.picture.bottom, c.height);
        // The check box has a fixed place that depends on neither the picture's size nor the base
        // units, even where the picture is smaller than that or absent.
        EXPECT_EQ(layout.checkBox.x, 92);
        EXPECT_EQ(layout.checkBox.y, 393);
    }
}

TEST_F(AutoNotify, TitledWithTheProductAndLaidOutOverThePicture)
{
    std::u16string caption, okText;
    RECT client{}, picture{}, checkBox{}, ok{};
    // Everything is measured inside the action and kept in outer variables, because the windows no
    // longer exist when runWith returns.
    ASSERT_TRUE(runWith([&](HWND dialog) {
        char16_t text[128] = {};
        GetWindowTextW(dialog, text, 128);
        caption = text;
        GetDlgItemTextW(dialog, kOk, text, 128);
        okText = text;
        GetClientRect(dialog, &client);
        picture = itemRectInClient(dialog, kPicture);
        checkBox = itemRectInClient(dialog, kCheckBox);
        ok = itemRectInClient(dialog, kOk);
        // Comes last in the action, since this command ends the dialog.
        SendMessageW(dialog, WM_COMMAND, kOk, 0);
    }));
    EXPECT_EQ(caption, u"Quillmarch Brisk Automatic Update Notification");
    EXPECT_EQ(okText, u"OK");

    // The low word holds the horizontal base unit and the high word the vertical one. With the
    // button's measured size they give the expected layout on whatever font the system uses.
    const LONG units = GetDialogBaseUnits();
    const ZnAutoNotifyLayout expected = autoNotifyLayout(kPictureWidth, kPictureHeight, LOWORD(units), HIWORD(units),
                                                         SIZE{ok.right - ok.left, ok.bottom - ok.top});
    EXPECT_EQ(client.right, expected.client.cx);
    EXPECT_EQ(client.bottom, expected.client.cy);
    EXPECT_EQ(picture.left, 0);
    EXPECT_EQ(picture.top, 0);
    EXPECT_EQ(picture.right, kPictureWidth);
    EXPECT_EQ(picture.bottom, kPictureHeight);
    EXPECT_EQ(ok.left, expected.okButton.x);
    EXPECT_EQ(ok.top, expected.okButton.y);
    EXPECT_EQ(checkBox.left, 92);
    EXPECT_EQ(checkBox.top, 393);
    // The box lies on the picture and the button below it, both in view.
    EXPECT_TRUE(inside(checkBox, picture));
    EXPECT_GE(ok.top, picture.bottom);
    EXPECT_TRUE(inside(ok, client));
}

TEST_F(AutoNotify, BoxStartsFromThePreferenceAndOkStoresItAndSeen)
{
    // Runs all four pairs of stored value and click, so both directions of the change and both
    // unchanged cases are covered.
    for (bool stored : {true, false}) {
        for (bool toggle : {false, true}) {
            SCOPED_TRACE(std::to_string(stored) + " toggled " + std::to_string(toggle));
            version->autoUpdateNotification() = stored;
            version->seenAutoUpdateNotification() = false;
            // Starts as the opposite of the expected value, so the check below fails if the action
            // never reads the box.
            bool shown = !stored;
            EXPECT_TRUE(runWith([&](HWND dialog) {
                shown = IsDlgButtonChecked(dialog, kCheckBox) == BST_CHECKED;
                if (toggle)
                    SendDlgItemMessageW(dialog, kCheckBox, BM_CLICK, 0, 0);
                SendMessageW(dialog, WM_COMMAND, kOk, 0);
            }));
            EXPECT_EQ(shown, stored);
            // Inequality of two bools is exclusive or: a stored true that is toggled must end as
            // false, and an untoggled one stays true.
            EXPECT_EQ(version->autoUpdateNotification(), stored != toggle);
            EXPECT_TRUE(version->seenAutoUpdateNotification());
        }
    }
}

TEST_F(AutoNotify, EscapeAndTheCloseBoxStoreNothing)
{
    const std::function<void(HWND)> ways[] = {
        [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); },
        [](HWND dialog) {
            // Key presses go to the window with the focus. Escape is thus tried from the check
            // box, where a user who has just clicked it would be.
            SetFocus(GetDlgItem(dialog, kCheckBox));
            w32test::pressKey(VK_ESCAPE);
            w32test::releaseKey(VK_ESCAPE);
        },
    };
    for (const auto& way : ways) {
        version->autoUpdateNotification() = true;
        version->seenAutoUpdateNotification() = false;
        EXPECT_FALSE(runWith([&way](HWND dialog) {
            // The box is changed before leaving, so a dialog that stored it anyway would turn the
            // preference false and be caught below.
            SendDlgItemMessageW(dialog, kCheckBox, BM_CLICK, 0, 0);
            way(dialog);
        }));
        EXPECT_TRUE(version->autoUpdateNotification());
        EXPECT_FALSE(version->seenAutoUpdateNotification());
    }
}

TEST_F(AutoNotify, WithoutItsPictureKeepsTheTemplatesPictureArea)
{
    // The first decode fails, as a damaged picture would.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    // The template's picture area in dialog units, which MapDialogRect turns into pixels by the
    // dialog's font. With base units of 8 x 16 it becomes 286 * 8 / 4 = 572 by 251 * 16 / 8 = 502.
    RECT client{}, picture{}, checkBox{}, ok{}, templateArea{0, 0, 286, 251};
    EXPECT_TRUE(runWith([&](HWND dialog) {
        MapDialogRect(dialog, &templateArea);
        GetClientRect(dialog, &client);
        picture = itemRectInClient(dialog, kPicture);
        checkBox = itemRectInClient(dialog, kCheckBox);
        ok = itemRectInClient(dialog, kOk);
        SendMessageW(dialog, WM_COMMAND, kOk, 0);
    }));
    // Withdraws the fault in case no decode used it up, so that it cannot hit a later test.
    Gdiplus::SetNextFault(Gdiplus::Ok);
    EXPECT_TRUE(version->seenAutoUpdateNotification());
    EXPECT_EQ(picture.right, templateArea.right);
    EXPECT_EQ(picture.bottom, templateArea.bottom);
    EXPECT_TRUE(inside(checkBox, picture));
    EXPECT_TRUE(inside(ok, client));
    EXPECT_GE(ok.top, picture.bottom);
}

TEST_F(AutoNotify, ThePictureReachesTheScreen)
{
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::instance());
    // A second decode of the same resource serves as the reference. This test owns the bitmap and
    // deletes it at the end.
    Gdiplus::Bitmap* decoded = resources->loadGdiplusImage(u"AutoNotification_Purchased.jpg");
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->GetWidth(), static_cast<UINT>(kPictureWidth));
    ASSERT_EQ(decoded->GetHeight(), static_cast<UINT>(kPictureHeight));
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, kPictureWidth, kPictureHeight);
    // Asking for 32 bits per pixel lets each pixel be read as one word, whatever format the JPEG
    // was decoded to.
    ASSERT_EQ(decoded->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data), Gdiplus::Ok);
    auto pictureAt = [&data](int x, int y) {
        // Stride counts bytes, so the row offset is added to a char pointer before the cast, and x
        // then counts whole pixels.
        return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(data.Scan0) + y * data.Stride)[x];
    };

    // In the title band, in the sentence's background, on the update badge.
    const POINT points[] = {{20, 10}, {250, 290}, {405, 170}};
    std::uint32_t shown[3] = {};
    runWith([&](HWND dialog) {
        // Paints what is still pending at once, so the screen image taken next already holds the
        // picture.
        UpdateWindow(dialog);
        const PixelImage screen = w32test::screenImage();
        for (int i = 0; i < 3; ++i) {
            POINT at = points[i];
            ClientToScreen(GetDlgItem(dialog, kPicture), &at);
            // The screen's pixels lie row by row, so the index is y * width + x.
            shown[i] = screen.pixels[static_cast<std::size_t>(at.y) * screen.width + at.x];
        }
        SendMessageW(dialog, WM_COMMAND, kOk, 0);
    });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sameColour(shown[i], pictureAt(points[i].x, points[i].y), 2)) << i;
    // The band's ink blue, whatever the JPEG coder made of it.
    EXPECT_TRUE(sameColour(shown[0], 0x1F3A5Fu, 8));
    // Only after the last pictureAt call, because the locked pixel memory is valid no longer than
    // the lock.
    decoded->UnlockBits(&data);
    delete decoded;
}

}  // namespace
