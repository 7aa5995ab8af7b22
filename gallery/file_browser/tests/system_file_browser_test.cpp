/*
 * Tests the browser for the system dialogs at two depths. The SystemBrowser fixture answers at the
 * dialog runner, so its tests see the request as the browser composed it: filter, proposed name,
 * default extension, title and folder. The last test installs no runner and lets the request pass
 * through the dialog class to the platform layer, where an answerer replies. The filters are read
 * from the format table, so the importer is registered before they are built.
 */
#include "gallery/file_browser/tests/browser_test_support.h"

#include "platform/w32/dialogs/file_dialogs.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

void registerPenFileImporter();

namespace {

struct SystemBrowser : ::testing::Test {
    static void SetUpTestSuite() { registerPenFileImporter(); }
    ScriptedDialogs dialogs;
    ZnWinSystemFileBrowserControllerImpl browser{nullptr};
};

// "*.wac" and "*.wpi" appear only in the joined entry, which is built from readExtensions, while
// the other entries come from readFilters. The joined extensions are sorted; the formats keep
// table order. IFF and PSB are absent from the save filter, which takes only formats that can be
// written.
TEST_F(SystemBrowser, TheFiltersFollowTheFormatTable)
{
    EXPECT_EQ(utf8(ZnWinSystemFileBrowserControllerImpl::openFilter()),
              "Image Files|*.bmp;*.gif;*.gld;*.iff;*.jpe;*.jpeg;*.jpg;*.png;*.psb;*.psd;*.tif;*.tiff;*.wac;*.wpi|"
              "TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|"
              "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|"
              "GIF Files (*.gif)|*.gif|PNG Files (*.png)|*.png|"
              "IFF Files (*.iff)|*.iff|Adobe Photoshop PSD Files (*.psd)|*.psd|"
              "Adobe Photoshop Large Document Files (*.psb)|*.psb|GLD Files (*.gld)|*.gld|"
              "All Files (*.*)|*.*||");
    EXPECT_EQ(utf8(ZnWinSystemFileBrowserControllerImpl::saveFilter()),
              "TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|"
              "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|"
              "GIF Files (*.gif)|*.gif|PNG Files (*.png)|*.png|"
              "Adobe Photoshop PSD Files (*.psd)|*.psd|GLD Files (*.gld)|*.gld||");
}

TEST_F(SystemBrowser, ASaveProposesTheBaseNameWithItsExtensionAsTheDefault)
{
    // A name without an extension takes the preferred one, tif or psd; a name that has one keeps
    // it whatever the preference says, so "sketch.png" with Tiff off gives "png". An empty name
    // proposes neither name nor extension, even with the preference on.
    struct Case {
        const char16_t* fileName;
        bool tiffByDefault;
        bool copy;
        const char* name;
        const char* extension;
        const char* title;
    } cases[] = {
        {u"Untitled", true, false, "Untitled", "tif", ""},
        {u"Untitled", false, false, "Untitled", "psd", ""},
        {u"sketch.png", false, true, "sketch", "png", "Save a Copy As"},
        {u"/works/tree.jpg", true, false, "tree", "jpg", ""},
        {u"", true, false, "", "", ""},
    };
    // A reference to the live preference: writing through it changes what the next browseForSave
    // reads.
    bool& tiff = *kyUserPreferenceBool::registerOrGet(u"Default save format is Tiff", true);
    browser.setInitialFolder(u"/works");
    for (const Case& c : cases) {
        tiff = c.tiffByDefault;
        browser.setFileName(c.fileName);
        // The same browser and dialogs serve all the cases, so earlier requests are cleared before
        // the count is checked.
        dialogs.asked.clear();
        ScriptedOptions options(true);
        dialogs.path = u"/works/out.tif";
        EXPECT_EQ(kBrowseChosen, browser.browseForSave(c.copy, &options));
        ASSERT_EQ(1u, dialogs.asked.size());
        const ZnFileDialogRequest& asked = dialogs.asked[0];
        EXPECT_FALSE(asked.open);
        EXPECT_EQ(c.name, utf8(asked.name)) << utf8(c.fileName);
        EXPECT_EQ(c.extension, utf8(asked.defaultExtension)) << utf8(c.fileName);
        EXPECT_EQ(c.title, utf8(asked.title)) << utf8(c.fileName);
        EXPECT_EQ("/works", utf8(asked.folder));
        EXPECT_EQ(utf8(ZnWinSystemFileBrowserControllerImpl::saveFilter()), utf8(asked.filter));
    }
    // The preference outlives this test, so the default is put back.
    tiff = true;
}

TEST_F(SystemBrowser, TheChosenFormatsOptionsDecideWhetherTheSaveGoesOn)
{
    browser.setFileName(u"sketch");
    // The options are asked for PNG as well as JPEG; the browser itself makes no difference
    // between formats. A refusal turns a confirmed dialog into a cancel with an empty path.
    struct Case {
        const char16_t* chosen;
        bool optionsAnswer;
        ZnBrowseResult result;
        const char* format;
        const char* path;
    } cases[] = {
        {u"/w/sketch.jpg", false, kBrowseCancelled, "JPEG", ""},
        {u"/w/sketch.JPEG", true, kBrowseChosen, "JPEG", "/w/sketch.JPEG"},
        {u"/w/sketch.png", true, kBrowseChosen, "PNG", "/w/sketch.png"},
    };
    for (const Case& c : cases) {
        // A new browser for each case keeps one case's path out of the next.
        ZnWinSystemFileBrowserControllerImpl fresh(nullptr);
        fresh.setFileName(u"sketch");
        ScriptedOptions options(c.optionsAnswer);
        dialogs.path = c.chosen;
        EXPECT_EQ(c.result, fresh.browseForSave(false, &options));
        ASSERT_EQ(1u, options.formats.size());
        EXPECT_EQ(c.format, options.formats[0]);
        EXPECT_EQ(c.path, utf8(fresh.resultPath()));
    }
}

TEST_F(SystemBrowser, CancellingADialogKeepsThePathAndAsksNoOptions)
{
    ScriptedOptions options(true);
    dialogs.confirm = false;
    // Both calls return as soon as the dialog is cancelled; the save has not yet looked up a
    // format, so the options never run.
    EXPECT_EQ(kBrowseCancelled, browser.browseForOpen());
    EXPECT_EQ(kBrowseCancelled, browser.browseForSave(false, &options));
    EXPECT_TRUE(browser.resultPath().isEmpty());
    EXPECT_TRUE(options.formats.empty());
}

// Stands outside the fixture because ScriptedDialogs would answer before the system dialog is
// reached.
TEST(SystemBrowserDialog, AnOpenRunsTheSystemDialogWithTheImageFilter)
{
    // The fixture's SetUpTestSuite does not run for this suite, so the importer is registered
    // here.
    registerPenFileImporter();
    const char* tmp = std::getenv("TMPDIR");
    const std::string picture = std::string(tmp ? tmp : "/tmp") + "/browse-open.png";
    std::ofstream(picture) << "x";
    const kyString::IString chosen(picture.c_str(), kyString::UTF8Encoding);
    w32::detail::FileDialogQuestion question;
    // The lambda refers to question and chosen on this stack, so the answerer is removed before
    // they go.
    w32::detail::setFileDialogAnswerer([&](const w32::detail::FileDialogQuestion& q) {
        question = q;
        return w32::detail::FileDialogAnswer{true, chosen.c_str(), 0, false};
    });
    ZnWinSystemFileBrowserControllerImpl browser(nullptr);
    EXPECT_EQ(kBrowseChosen, browser.browseForOpen());
    w32::detail::setFileDialogAnswerer(nullptr);
    EXPECT_FALSE(question.save);
    EXPECT_EQ(picture, utf8(browser.resultPath()));
    std::remove(picture.c_str());
}

}  // namespace
