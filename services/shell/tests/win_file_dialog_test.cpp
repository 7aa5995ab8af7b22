#include "services/shell/win_file_dialog.h"

#include "platform/w32/dialogs/file_dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using w32::detail::FileDialogAnswer;
using w32::detail::FileDialogQuestion;

namespace {

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A folder holding one file, and the answers the user gives in it.
struct WinFileDialogTest : ::testing::Test {
    std::string folder;
    FileDialogQuestion lastQuestion;

    WinFileDialogTest()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp ? tmp : "/tmp") + "/windialogXXXXXX";
        folder = mkdtemp(&pattern[0]);
        std::ofstream(folder + "/picture.tif") << "x";
    }
    ~WinFileDialogTest() override
    {
        w32::detail::setFileDialogAnswerer(nullptr);
        unlink((folder + "/picture.tif").c_str());
        rmdir(folder.c_str());
    }
    void answer(FileDialogAnswer reply)
    {
        w32::detail::setFileDialogAnswerer([this, reply](const FileDialogQuestion& q) {
            lastQuestion = q;
            return reply;
        });
    }
};

}  // namespace

TEST(WinFileDialogFilter, TheFilterIsChosenFromTheStartOfTheExtension)
{
    const std::u16string filter = u"Images|*.jpg;*.jpeg|TIFF|*.tif||";
    struct Case {
        const char16_t* extension;
        int index;
    } cases[] = {{u".tiff", 2}, {u".TIF", 2}, {u".jpeg", 1}, {u"jpg", 1}, {u".png", 0}, {u"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.index, kyWinFileDialog::filterIndexForExtension(filter, c.extension));
}

TEST(WinFileDialogFilter, LeadingDotsOfTheDefaultExtensionAreDropped)
{
    kyWinFileDialog dialog(nullptr);
    dialog.setDefaultExtension(u".png");
    EXPECT_EQ(std::u16string(u"png"), dialog.defaultExtension().c_str());
    dialog.setDefaultExtension(u"...");
    EXPECT_EQ(0u, dialog.defaultExtension().length());
}

TEST_F(WinFileDialogTest, OpeningGivesTheChosenPathAndTheReadOnlyChoice)
{
    answer(FileDialogAnswer{true, u"picture.tif", 0, true});
    kyWinFileDialog dialog(nullptr);
    dialog.setInitialFolder(wide(folder).c_str());
    dialog.setFilter(u"Images|*.jpg;*.jpeg|TIFF|*.tif||");
    dialog.setFileName(u"old.tiff");
    dialog.setShowReadOnly(true);
    ASSERT_TRUE(dialog.run(true));
    EXPECT_EQ(wide(folder + "/picture.tif"), dialog.fileName().c_str());
    EXPECT_TRUE(dialog.readOnlyChosen());
    EXPECT_EQ(2u, lastQuestion.filterIndex);  // chosen from ".tiff"
    EXPECT_EQ(wide(folder), lastQuestion.folder);
    EXPECT_FALSE(lastQuestion.save);
}

TEST_F(WinFileDialogTest, SavingNeverReportsReadOnlyAndUsesTheDefaultExtension)
{
    answer(FileDialogAnswer{true, u"new", 0, true});
    kyWinFileDialog dialog(nullptr);
    dialog.setInitialFolder(wide(folder).c_str());
    dialog.setFilter(u"PNG|*.png|TIFF|*.tif||");
    dialog.setDefaultExtension(u"tif");
    ASSERT_TRUE(dialog.run(false));
    EXPECT_EQ(wide(folder + "/new.tif"), dialog.fileName().c_str());
    EXPECT_FALSE(dialog.readOnlyChosen());
    EXPECT_EQ(2u, lastQuestion.filterIndex);  // from the default extension
    EXPECT_TRUE(lastQuestion.save);
}

TEST_F(WinFileDialogTest, CancellingChangesNothing)
{
    answer(FileDialogAnswer{});
    kyWinFileDialog dialog(nullptr);
    dialog.setFileName(u"keep.png");
    EXPECT_FALSE(dialog.run(true));
    EXPECT_EQ(std::u16string(u"keep.png"), dialog.fileName().c_str());
    EXPECT_FALSE(dialog.readOnlyChosen());
    EXPECT_EQ(std::u16string(u"keep.png"), lastQuestion.name);
}

TEST_F(WinFileDialogTest, AStartingNameLongerThanAClassicPathArrivesWhole)
{
    answer(FileDialogAnswer{});
    std::u16string longName(400, u'n');
    longName += u".png";
    kyWinFileDialog dialog(nullptr);
    dialog.setFileName(longName.c_str());
    EXPECT_FALSE(dialog.run(false));
    EXPECT_EQ(longName, lastQuestion.name);
}
