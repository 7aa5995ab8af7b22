/*
 * Checks the splash window: where its picture comes from, how long it stays, its size and place,
 * and what happens when it cannot be made. Picture tests ask a controller directly and need no
 * modal loop. Timing tests post a message to the owner, so that a script runs within the splash's
 * loop and moves a manual clock. Each test has its own temporary program folder, into which
 * pictures are drawn as needed.
 */
#include "dialogs/small/splash_dialog.h"

#include "dialogs/small/tests/small_dialog_fixture.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/core/program_clock.h"
#include "foundation/log/log_channels.h"
#include "foundation/log/log_writer.h"
#include "foundation/log/testing/log_lines.h"
#include "platform/gdiplus/gdiplus.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

class Splash : public SmallDialogTest {
protected:
    void SetUp() override
    {
        SmallDialogTest::SetUp();
        // GDI+ has to be running before a picture is loaded, and it is held until TearDown.
        // Controllers made in the tests are locals, so they are gone before it is released.
        gdiplusAcquire();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/splash.XXXXXX";
        // The name is completed in place, so folder is taken from pattern only after this call.
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        settings.productName = u"Quillmarch Plenum";
        settings.programFolder = kyString::IString(folder.c_str(), kyString::UTF8Encoding);
        // The number in hexadecimal names the language folder: 0x0407 leads to Help0407.
        settings.languageId = 0x0407;
    }
    void TearDown() override
    {
        gdiplusRelease();
        std::system(("rm -rf '" + folder + "'").c_str());
        SmallDialogTest::TearDown();
    }
    // A picture of the given size in the help folder named.
    void installPicture(const std::string& languageFolder, int width, int height)
    {
        // The picture lands two levels down, as in Help/Help0407/QMBsplash.png. The results of
        // mkdir are not looked at, since Help already exists when a second picture is installed; a
        // folder that is really absent makes the save below fail.
        const std::string help = folder + "/Help";
        ::mkdir(help.c_str(), 0700);
        ::mkdir((help + "/" + languageFolder).c_str(), 0700);
        const std::string path = help + "/" + languageFolder + "/QMBsplash.png";
        const std::string command = "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (" +
                                    std::to_string(width) + ", " + std::to_string(height) + "), (200, 10, 10)).save('" +
                                    path + "')\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::pair<int, int> welcomePictureSize()
    {
        // A new controller for each call, so a picture installed or a language changed since the
        // last call is taken into account.
        ZnWinSplashController controller({ZnSplashController::kWelcomePage}, settings);
        EXPECT_TRUE(controller.showPage(4, ZnSplashController::pictureNameFor(4)));
        Gdiplus::Image* image = controller.dialog().currentImage();
        // No picture is reported as 0 by 0, a size no installed picture has.
        if (!image)
            return {0, 0};
        return {static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())};
    }
    // Runs the splash; the script acts inside its modal loop.
    int runWith(std::function<void()> script)
    {
        spy->setHandler(
            [script](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
                if (message != w32::WM_APP)
                    return std::nullopt;
                script();
                return 0;
            });
        // Posted so that it waits in the queue until the splash's loop runs; sent, it would run
        // the script with no splash open.
        w32::PostMessageW(owner, w32::WM_APP, 0, 0);
        return runSplash(owner, {ZnSplashController::kWelcomePage}, settings);
    }
    static w32::HWND splashWindow()
    {
        ZnSplashController* current = ZnSplashController::current();
        // Null once no splash is current, so a script may still ask after the window has closed.
        return current ? static_cast<ZnWinSplashController*>(current)->dialog().hwnd() : nullptr;
    }
    static bool splashOpen() { return splashWindow() && w32::IsWindowVisible(splashWindow()); }

    std::string folder;
    ZnSplashSettings settings;
    kyOS::ScopedManualClock clock;
};

TEST_F(Splash, PicturesComeFromTheLanguageFolderThenTheHelpFolderThenTheResources)
{
    // Sources are added from the weakest to the strongest, and each new one must win: the built-in
    // 400 by 240, then Help with 12 by 8, then Help0407 with 10 by 6. Switching to 0x0409, which
    // has no folder, falls back to 12 by 8.
    EXPECT_EQ(welcomePictureSize(), std::make_pair(400, 240));
    installPicture("Help", 12, 8);
    EXPECT_EQ(welcomePictureSize(), std::make_pair(12, 8));
    installPicture("Help0407", 10, 6);
    EXPECT_EQ(welcomePictureSize(), std::make_pair(10, 6));
    settings.languageId = 0x0409;
    EXPECT_EQ(welcomePictureSize(), std::make_pair(12, 8));
}

TEST_F(Splash, OtherKindsShowNoPicture)
{
    ZnWinSplashController controller({5}, settings);
    // Two different outcomes: kind 5 is refused, while kind 2 is accepted but leaves the dialog
    // without a picture.
    EXPECT_FALSE(controller.showPage(5, ZnSplashController::pictureNameFor(5)));
    EXPECT_TRUE(controller.showPage(2, ZnSplashController::pictureNameFor(2)));
    EXPECT_EQ(controller.dialog().currentImage(), nullptr);
}

TEST_F(Splash, TheWelcomePageStaysFourSecondsAsLargeAsItsPictureAndCentred)
{
    installPicture("Help0407", 300, 200);
    std::optional<bool> openBefore;
    w32::RECT client{}, frame{};
    char16_t title[64] = {};
    const int answer = runWith([&] {
        // Sizes and title are taken before the clock moves, since the window is gone when
        // runWith() returns.
        w32::GetClientRect(splashWindow(), &client);
        w32::GetWindowRect(splashWindow(), &frame);
        w32::GetWindowTextW(splashWindow(), title, 64);
        // Stops one millisecond short of the limit, where the splash must still be open. The
        // single millisecond after it must close it, which pins the time exactly.
        w32test::advanceAndRun(clock.clock(), ZnWin32SplashDialog::kFirstPageMilliseconds - 1);
        openBefore = splashOpen();
        w32test::advanceAndRun(clock.clock(), 1);
    });
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(openBefore.has_value());
    EXPECT_TRUE(*openBefore);
    EXPECT_EQ(client.right - client.left, 300);
    EXPECT_EQ(client.bottom - client.top, 200);
    // The default screen is 1920 x 1080.
    EXPECT_EQ((frame.left + frame.right) / 2, 960);
    EXPECT_EQ((frame.top + frame.bottom) / 2, 540);
    EXPECT_EQ(std::u16string(title), u"Welcome to Quillmarch Plenum");
}

TEST_F(Splash, EnterAndEscapeDoNotCloseIt)
{
    std::optional<bool> openAfterKeys;
    runWith([&] {
        // The dialog manager turns Enter and Escape into these two commands, so sending them
        // stands for the keys.
        for (int id : {w32::IDOK, w32::IDCANCEL})
            w32::SendMessageW(splashWindow(), w32::WM_COMMAND, static_cast<w32::WPARAM>(id), 0);
        // Handles whatever the commands may have posted, so that a delayed close would be noticed
        // by the next line.
        w32test::runUntilIdle();
        openAfterKeys = splashOpen();
        // The keys did not end the loop, so the full time has to pass for runWith() to return.
        w32test::advanceAndRun(clock.clock(), ZnWin32SplashDialog::kFirstPageMilliseconds);
    });
    ASSERT_TRUE(openAfterKeys.has_value());
    EXPECT_TRUE(*openAfterKeys);
}

TEST_F(Splash, AWindowThatCannotBeMadeAnswersZeroAndIsLogged)
{
    // Has to exist before the splash is tried, as it collects the lines written while it lives.
    LogLines log("Splash");
    // Without the program's templates dialog 5100 cannot be made.
    static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())->setProgramModule(nullptr);
    // Fails before any modal loop starts, so no script or clock is needed. The next test's SetUp
    // gives the manager its module back.
    EXPECT_EQ(runSplash(owner, {ZnSplashController::kWelcomePage}, settings), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Splash: The splash window (dialog 5100) could not be made\n");
}

}  // namespace
