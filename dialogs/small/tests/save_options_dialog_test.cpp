/*
 * Runs the JPEG quality dialog through its real controls and follows the chosen quality to the
 * file manager and into written files. A script is registered first, then the controller's run
 * blocks in the dialog while the script types, picks and presses. The result is read from the
 * shared file manager, which holds the quality and a flag saying whether it applies. The last test
 * writes pictures and lets outside programs read the quality back.
 */
#include "dialogs/small/save_options_dialog.h"

#include "dialogs/small/tests/small_dialog_fixture.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/image_rows.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text beyond 63 characters is cut, as the last place in the buffer holds the terminator.
std::u16string itemText(w32::HWND dialog, int id)
{
    char16_t text[64] = {};
    w32::GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

// Collects what a shell command prints and strips line ends from the tail, so that "42\n" compares
// equal to "42". A pipe that cannot be opened gives an empty string, which fails the caller's
// comparison.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in several pieces, and appending them joins it again.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

class SaveOptions : public SmallDialogTest {
protected:
    void SetUp() override
    {
        SmallDialogTest::SetUp();
        // The controller gets the address of iosResolution, so that member must live as long as
        // the controller does.
        controller.reset(newSaveOptionController(owner, &iosResolution));
    }
    w32::HWND dialogWindow() { return static_cast<ZnWinSaveOptionController&>(*controller).dialog().hwnd(); }
    // The step, the number and the slider as the dialog shows them.
    struct Shown {
        std::u16string step, number;
        int slider;
    };
    Shown shown()
    {
        w32::HWND window = dialogWindow();
        return {itemText(window, 1001), itemText(window, 1000),
                static_cast<int>(w32::SendDlgItemMessageW(window, 1002, w32::TBM_GETPOS, 0, 0))};
    }
    // Setting the text alone stands for a number still being typed. The focus notification is sent
    // by hand, because no real focus moves, and it is what makes the dialog take the number over.
    void type(const char16_t* number, bool leaveField)
    {
        w32::SetDlgItemTextW(dialogWindow(), 1000, number);
        if (leaveField)
            w32::SendMessageW(dialogWindow(), w32::WM_COMMAND, w32::MAKEWPARAM(1000, w32::EN_KILLFOCUS),
                              reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialogWindow(), 1000)));
    }
    void press(int id) { w32::SendMessageW(dialogWindow(), w32::WM_COMMAND, w32::MAKEWPARAM(id, 0), 0); }

    int iosResolution = 4;
    std::unique_ptr<ZnSaveOptionController> controller;
    // One object for the whole program, so a quality set in one test is still there when the next
    // begins.
    kyWinImageFileManager& files = kyWinImageFileManager::get();
};

TEST_F(SaveOptions, OtherFormatsGoOnWithoutADialogAndClearAnOldQuality)
{
    // A dialog would wait here for an answer nobody gives.
    files.setJpegQuality(30);
    EXPECT_TRUE(controller->run(u"PNG", nullptr));
    EXPECT_FALSE(files.useQuality);
}

TEST_F(SaveOptions, TypedNumbersPickTheStepAndAreClamped)
{
    std::vector<Shown> seen;
    whenDialogShown([&] {
        // The state before any typing is kept too, so five typed numbers give six entries and the
        // first is the opening value, High at 75.
        seen.push_back(shown());
        const struct {
            const char16_t* typed;
            bool leave;
        } steps[] = {{u"0", true}, {u"1", true}, {u"26", true}, {u"100", true}, {u"250", true}};
        // The numbers probe where steps begin: 0 is still Least but 1 is already Low, and 26 is
        // Medium. 250 is above the range and must come back as 100 in the field, the slider and
        // the step.
        for (const auto& step : steps) {
            type(step.typed, step.leave);
            seen.push_back(shown());
        }
        press(w32::IDCANCEL);
    });
    // The lower-case name also opens the dialog, and cancelling it abandons the save without
    // leaving a quality in force.
    EXPECT_FALSE(controller->run(u"jpeg", nullptr));
    EXPECT_FALSE(files.useQuality);
    const std::vector<std::pair<std::u16string, int>> expected = {{u"High", 75},   {u"Least", 0},  {u"Low", 1},
                                                                  {u"Medium", 26}, {u"Best", 100}, {u"Best", 100}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].step, expected[i].first) << i;
        EXPECT_EQ(seen[i].slider, expected[i].second) << i;
        // The expected field text is made from the slider's number, so 26 must show as "26" in
        // both places. The digits are widened one by one because to_string gives plain chars.
        EXPECT_EQ(
            seen[i].number, std::u16string(u"") +
                                [&] {
                                    std::u16string digits;
                                    for (char c : std::to_string(expected[i].second))
                                        digits += static_cast<char16_t>(c);
                                    return digits;
                                }())
            << i;
    }
}

TEST_F(SaveOptions, ChoosingAStepSetsItsQuality)
{
    Shown afterChoice{};
    whenDialogShown([&] {
        w32::SendDlgItemMessageW(dialogWindow(), 1001, w32::CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change a user would cause has
        // to be sent separately. Index 2 then sets 50 in both the number and the slider.
        w32::SendMessageW(dialogWindow(), w32::WM_COMMAND, w32::MAKEWPARAM(1001, w32::CBN_SELCHANGE),
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialogWindow(), 1001)));
        afterChoice = shown();
        press(w32::IDOK);
    });
    EXPECT_TRUE(controller->run(u"JPEG", nullptr));
    EXPECT_EQ(afterChoice.number, u"50");
    EXPECT_EQ(afterChoice.slider, 50);
    EXPECT_TRUE(files.useQuality);
    EXPECT_EQ(files.quality, 50);
}

TEST_F(SaveOptions, OkTakesANumberTypedWithoutLeavingTheField)
{
    whenDialogShown([&] {
        // The field is never left here, so OK itself has to read the 42; a dialog relying on the
        // focus notification would keep the old quality.
        type(u"42", false);
        press(w32::IDOK);
    });
    EXPECT_TRUE(controller->run(u"JPEG", nullptr));
    EXPECT_TRUE(files.useQuality);
    EXPECT_EQ(files.quality, 42);
    // The next run starts from the quality kept.
    Shown again{};
    whenDialogShown([&] {
        again = shown();
        press(w32::IDCANCEL);
    });
    EXPECT_FALSE(controller->run(u"JPEG", nullptr));
    EXPECT_EQ(again.number, u"42");
}

TEST_F(SaveOptions, WithoutAWindowTheSaveIsAbandoned)
{
    std::unique_ptr<ZnSaveOptionController> orphan(newSaveOptionController(nullptr, &iosResolution));
    EXPECT_FALSE(orphan->run(u"JPEG", nullptr));
    EXPECT_TRUE(orphan->isJpeg(u"jPeG"));
    // Case is ignored but the name must be the full word: "jPeG" matches and "JPG" does not.
    EXPECT_FALSE(orphan->isJpeg(u"JPG"));
}

TEST_F(SaveOptions, TheChosenQualityIsTheEncodersForOneSave)
{
    gdiplusAcquire();
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/jpegopts.XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so folder holds the real name from
    // here on.
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const int width = 32, height = 24;
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> words(std::size_t(width) * height);
    // Each pixel differs from its neighbours, so the encoder has real content to work on. The
    // products stay within a byte: the last pixel, x 31 and y 23, has 217 and 207, giving
    // 0xFF00D9CF.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y * width + x)] = 0xFF000000u | std::uint32_t(x * 7) << 8 | std::uint32_t(y * 9);
    writeImageBox(image.get(), PixelBox{0, 0, width, height}, words.data());

    // Two rounds show that a second choice takes effect after the first was used up.
    for (const char16_t* typed : {u"42", u"95"}) {
        whenDialogShown([&] {
            type(typed, false);
            press(w32::IDOK);
        });
        ASSERT_TRUE(controller->run(u"JPEG", nullptr));
        std::string path = folder + "/q" + std::to_string(files.quality) + ".jpg";
        // Copied before the write, because writing uses up the choice, as the cleared flag below
        // shows.
        const int expected = files.quality;
        ASSERT_TRUE(files.writeFlatImage(image.get(), kyOS::Filename(path.c_str()), "JPEG", nullptr));
        EXPECT_FALSE(files.useQuality);
        EXPECT_EQ(run("/usr/bin/identify -format %Q '" + path + "'"), std::to_string(expected));
        // Calling load() decodes the pixels, so a file with a good header but broken data fails
        // too.
        EXPECT_EQ(run("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                      "'); im.load(); print(im.size[0], im.size[1])\""),
                  "32 24");
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    gdiplusRelease();
}

}  // namespace
