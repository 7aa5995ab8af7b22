/*
 * Drives GetOpenFileNameW and GetSaveFileNameW against a real temporary folder that the fixture
 * builds and removes again. The earlier tests install an answerer, which receives each
 * FileDialogQuestion and returns the user's answer, so a test can check both what was offered and
 * what came back in the OPENFILENAMEW. The last two tests install none and work the shown dialog
 * itself. They post WM_APP to the owner before the blocking call, and the dialog's own loop then
 * delivers it to a handler that types and presses. Message boxes raised along the way are answered
 * through a hook of their own.
 */
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace w32;
using detail::FileDialogAnswer;
using detail::FileDialogQuestion;

namespace {

// Widens char by char without decoding, so the result is right for ASCII only. The temporary
// folder's path must therefore be ASCII for the comparisons below to hold.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A folder with a.tif, b.jpg, a sub-folder and a link to a file outside it.
struct FileDialogTest : ::testing::Test {
    std::string folder;

    FileDialogTest()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp ? tmp : "/tmp") + "/filedialogXXXXXX";
        // mkdtemp writes the unique name over the six X's in place, which is why it gets the
        // string's own writable characters.
        folder = mkdtemp(&pattern[0]);
        std::ofstream(folder + "/a.tif") << "x";
        std::ofstream(folder + "/b.jpg") << "x";
        mkdir((folder + "/sub").c_str(), 0700);
        std::ofstream(folder + "/sub/inner.tif") << "x";
        // Both links match *.tif and differ only in where they lead, so a listing that keeps one
        // and drops the other must have looked at the target.
        symlink("/etc/hostname", (folder + "/outside.tif").c_str());
        symlink((folder + "/a.tif").c_str(), (folder + "/inside.tif").c_str());
    }
    ~FileDialogTest() override
    {
        // The hooks outlive a test, and their lambdas refer to locals of a test body that has
        // already ended, so both are removed before anything else can call them.
        detail::setFileDialogAnswerer(nullptr);
        w32test::answerMessageBoxes(nullptr);
        // rmdir removes only empty folders, so files go first, then sub, then the folder. unlink
        // takes away the links themselves and leaves their targets alone.
        for (const char* name : {"/a.tif", "/b.jpg", "/sub/inner.tif", "/outside.tif", "/inside.tif"})
            unlink((folder + name).c_str());
        rmdir((folder + "/sub").c_str());
        rmdir(folder.c_str());
    }

    // The result points at the caller's buffer and at m_initial, so it is good only while both
    // live and until the next call of request().
    OPENFILENAMEW request(char16_t* buffer, DWORD size, DWORD flags)
    {
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        // Pairs of a label and its patterns. The written \0 at the end and the literal's own
        // terminator make the double null that closes the list.
        ofn.lpstrFilter = u"TIFF\0*.tif;*.tiff\0All\0*.*\0";
        // Counts from one: 1 is TIFF, 2 is All.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        m_initial = wide(folder);
        ofn.lpstrInitialDir = m_initial.c_str();
        return ofn;
    }

private:
    std::u16string m_initial;
};

}  // namespace

TEST_F(FileDialogTest, TheFilterListsOnlyMatchingFilesAndNoLinkOutOfTheFolder)
{
    std::vector<FileDialogQuestion> asked;
    detail::setFileDialogAnswerer([&](const FileDialogQuestion& q) {
        asked.push_back(q);
        return FileDialogAnswer{true, q.files.front(), 0, false};
    });
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260, OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    ASSERT_EQ(1u, asked.size());
    // b.jpg fails the pattern, while outside.tif matches it and is left out for its target.
    EXPECT_EQ((std::vector<std::u16string>{u"a.tif", u"inside.tif"}), asked[0].files);
    EXPECT_EQ((std::vector<std::u16string>{u"sub"}), asked[0].folders);
    EXPECT_EQ(wide(folder + "/a.tif"), std::u16string(buffer));
    // The offset counts from zero, so a folder path of 20 characters, followed by a slash, puts
    // the name at 21.
    EXPECT_EQ(wide(folder).size() + 1, ofn.nFileOffset);
    EXPECT_EQ(u"tif", std::u16string(buffer + ofn.nFileExtension));
}

TEST_F(FileDialogTest, AMissingFileIsReportedAndTheDialogStays)
{
    int messages = 0;
    w32test::answerMessageBoxes([&](const detail::MessageBoxQuestion&) {
        ++messages;
        return IDOK;
    });
    // q.asked is 0 in the first round, which names a file that does not exist. After the message
    // the dialog asks again and gets b.jpg, together with filter 2, which must come back in
    // nFilterIndex.
    detail::setFileDialogAnswerer([](const FileDialogQuestion& q) {
        return FileDialogAnswer{true, q.asked == 0 ? u"missing.tif" : u"b.jpg", 2, false};
    });
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260, OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(1, messages);
    EXPECT_EQ(2u, ofn.nFilterIndex);
    EXPECT_EQ(wide(folder + "/b.jpg"), std::u16string(buffer));
}

TEST_F(FileDialogTest, SavingOverAFileAsksAndNoKeepsTheDialogOpen)
{
    std::vector<std::u16string> questions;
    w32test::answerMessageBoxes([&](const detail::MessageBoxQuestion& q) {
        questions.push_back(q.text);
        return IDNO;
    });
    // With the default extension "a" becomes a.tif, which exists and brings the question. After No
    // the second round gives "new", hence new.tif, which is free, so just one question is
    // expected.
    detail::setFileDialogAnswerer([](const FileDialogQuestion& q) {
        return FileDialogAnswer{true, q.asked == 0 ? u"a" : u"new", 0, false};
    });
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260, OFN_OVERWRITEPROMPT);
    ofn.lpstrDefExt = u"tif";
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    ASSERT_EQ(1u, questions.size());
    EXPECT_NE(std::u16string::npos, questions[0].find(u"a.tif already exists"));
    EXPECT_EQ(wide(folder + "/new.tif"), std::u16string(buffer));
    struct stat info {};
    EXPECT_NE(0, stat((folder + "/new.tif").c_str(), &info));  // nothing was created
}

TEST_F(FileDialogTest, CancelAndTooSmallABufferReturnFalse)
{
    detail::setFileDialogAnswerer([](const FileDialogQuestion&) { return FileDialogAnswer{}; });
    char16_t buffer[8] = {};
    OPENFILENAMEW ofn = request(buffer, 8, 0);
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    // Zero tells a cancelled dialog from one that failed, as both return FALSE.
    EXPECT_EQ(0u, CommDlgExtendedError());
    detail::setFileDialogAnswerer([](const FileDialogQuestion&) { return FileDialogAnswer{true, u"a.tif", 0, false}; });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(FNERR_BUFFERTOOSMALL, CommDlgExtendedError());
    // The first element holds the size needed, with the terminator: a path of 30 characters gives
    // 31.
    EXPECT_EQ(wide(folder + "/a.tif").size() + 1, buffer[0]);
}

namespace {

// Reads the entries in the order the list box shows them. LB_GETTEXT takes no buffer size, so
// entries must stay below 64 characters.
std::vector<std::u16string> listed(HWND dialog)
{
    std::vector<std::u16string> texts;
    const HWND list = GetDlgItem(dialog, detail::kFileDialogListId);
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
        char16_t text[64] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace

TEST_F(FileDialogTest, TheShownDialogListsEntersFoldersAndChecksTheName)
{
    w32test::Spy spy;
    const HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    std::vector<std::u16string> questions;
    w32test::answerMessageBoxes([&](const detail::MessageBoxQuestion& q) {
        questions.push_back(q.text);
        return IDOK;
    });
    // Looked at and typed into from inside the dialog's own loop.
    std::vector<std::vector<std::u16string>> lists;
    bool stayed = false;
    // GetOpenFileNameW does not return until the dialog ends, so this runs nested inside that
    // call, when the active window is the dialog.
    spy.setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP)
            return std::nullopt;
        const HWND dialog = GetActiveWindow();
        w32test::runUntilIdle();
        lists.push_back(listed(dialog));
        // Sends what the OK button would send. SendMessageW returns after the dialog has dealt
        // with it, so the list can be read at once.
        const auto type = [&](const char16_t* name) {
            SetDlgItemTextW(dialog, detail::kFileDialogNameId, name);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        };
        // The name of a folder opens that folder instead of ending the dialog.
        type(u"sub");
        lists.push_back(listed(dialog));
        type(u"missing.tif");
        stayed = IsWindowVisible(dialog) != FALSE;
        // The type field changes the filter.
        type(u"..");
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the next line sends it by hand. Index 1 counts
        // from zero here and comes back as nFilterIndex 2.
        SendDlgItemMessageW(dialog, detail::kFileDialogTypeId, CB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(detail::kFileDialogTypeId, CBN_SELCHANGE), 0);
        lists.push_back(listed(dialog));
        // The path is taken from the folder being shown, and as the file exists this ends the
        // dialog.
        type(u"sub/inner.tif");
        return 0;
    });
    PostMessageW(owner, WM_APP, 0, 0);
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    ofn.hwndOwner = owner;
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    ASSERT_EQ(3u, lists.size());
    EXPECT_EQ((std::vector<std::u16string>{u"[..]", u"[sub]", u"a.tif", u"inside.tif"}), lists[0]);
    EXPECT_EQ((std::vector<std::u16string>{u"[..]", u"inner.tif"}), lists[1]);
    // Under *.* b.jpg joins the list, but the link out of the folder still does not.
    EXPECT_EQ((std::vector<std::u16string>{u"[..]", u"[sub]", u"a.tif", u"b.jpg", u"inside.tif"}), lists[2]);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(1u, questions.size());
    EXPECT_NE(std::u16string::npos, questions[0].find(u"File not found"));
    EXPECT_EQ(wide(folder + "/sub/inner.tif"), std::u16string(buffer));
    EXPECT_EQ(2u, ofn.nFilterIndex);
    EXPECT_TRUE(IsWindowEnabled(owner));
    spy.setHandler(nullptr);
    DestroyWindow(owner);
}

TEST_F(FileDialogTest, TheShownSaveDialogAsksBeforeReplacingAndNoKeepsItOpen)
{
    w32test::Spy spy;
    const HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    // Handed out from the front: the first Enter gets No, the second Yes.
    std::vector<int> answers = {IDNO, IDYES};
    w32test::answerMessageBoxes([&](const detail::MessageBoxQuestion&) {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    spy.setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP)
            return std::nullopt;
        const HWND dialog = GetActiveWindow();
        w32test::runUntilIdle();
        // The default extension turns this into a.tif, which the fixture has created.
        SetDlgItemTextW(dialog, detail::kFileDialogNameId, u"a");
        // Enter twice, through the dialog's own keyboard handling.
        for (int i = 0; i < 2; ++i) {
            w32test::pressKey(VK_RETURN, u"\r");
            w32test::releaseKey(VK_RETURN);
        }
        return 0;
    });
    PostMessageW(owner, WM_APP, 0, 0);
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260, OFN_OVERWRITEPROMPT);
    ofn.hwndOwner = owner;
    ofn.lpstrDefExt = u"tif";
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_TRUE(answers.empty());  // asked twice: "No" left the dialog open
    EXPECT_EQ(wide(folder + "/a.tif"), std::u16string(buffer));
    spy.setHandler(nullptr);
    DestroyWindow(owner);
}
