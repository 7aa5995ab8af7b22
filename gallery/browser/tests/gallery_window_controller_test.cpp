/*
 * Drives the window controller through runs whose outcome is scripted in advance. endNextRun fixes
 * the result of the next run, answerWith sets the button that prompts are answered with, and asked
 * collects the prompts that were shown. The cases cover modes and default names, name checks,
 * deletion, extensions, the resolution question and the passage of works from the provider to the
 * pane. The last case uses the shared instance instead of the fixture's controller.
 */
#include "gallery/browser/gallery_data_provider.h"
#include "gallery/browser/tests/gallery_controller_fixture.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

namespace {

using namespace gallery_test;

TEST_F(GalleryController, RunsSetTheModeAndTheDefaultNameAndAnswerTheResult)
{
    Options options;
    EXPECT_TRUE(controller->selectedPath().empty());
    // The scripted value is what the run returns, while the mode is set by the call: 1 for saving,
    // 0 for opening.
    endNextRun(1);
    EXPECT_EQ(1, controller->runSave(u"tree.tif", &options));
    EXPECT_EQ(1, modeDuringRun);
    EXPECT_EQ(IString(u"tree.tif"), controller->defaultName());

    endNextRun(-1);
    EXPECT_EQ(-1, controller->runOpen());
    EXPECT_EQ(0, modeDuringRun);
    // Opening clears the name that the save before it had proposed.
    EXPECT_TRUE(controller->defaultName().empty());
    EXPECT_EQ(&options, controller->optionsHandler()) << "the save's options handler is kept";
    ASSERT_EQ(1u, controller->providers().size()) << "providers are made once";
    EXPECT_EQ(controller.get(), ZnGalleryWindowController::galleryControllerOf(controller->galleryWindow()));
}

TEST_F(GalleryController, AMissingDriveIsReportedAndThePaneRunsAllTheSame)
{
    // Set before the first run, since the providers are made in the course of it.
    service->available = false;
    answerWith(w32::IDOK);
    endNextRun(0);
    EXPECT_EQ(0, controller->runOpen());
    // One prompt is shown, and the run then goes on to its scripted end.
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::u16string::npos, asked[0].text.find(u"drive is not available"));
}

TEST_F(GalleryController, NameChecksBecomeTheirPrompts)
{
    // The checks need a provider, and no run has made one yet.
    makeProviders();
    ASSERT_TRUE(writePicture(folder.file("taken.png"), 4, 4));
    answerWith(w32::IDOK);
    // A free name passes without a question.
    EXPECT_TRUE(controller->validateName(u"free.png"));
    EXPECT_TRUE(asked.empty());

    EXPECT_FALSE(controller->validateName(u"a/b.png"));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(u"The file name \"a/b.png\" is not valid.", asked[0].text);

    EXPECT_TRUE(controller->validateName(u"taken.png"));
    ASSERT_EQ(2u, asked.size());
    // Position 0 means that the prompt starts with this text; more may follow it.
    EXPECT_EQ(0u, asked[1].text.find(u"\"taken.png\" already exists. Do you want to replace it?"));
    EXPECT_EQ(w32::IDCANCEL, asked[1].defaultButton) << "replacing defaults to Cancel";

    // The same taken name is refused once the answer is Cancel, so the outcome rests on the
    // prompt.
    answerWith(w32::IDCANCEL);
    EXPECT_FALSE(controller->validateName(u"taken.png"));
}

TEST_F(GalleryController, DeletingAsksFirstAndACancelDeletesNothing)
{
    makeProviders();
    const std::string work = folder.file("w.png");
    ASSERT_TRUE(writePicture(work, 4, 4));
    const IString path(work.c_str(), kyString::UTF8Encoding);
    answerWith(w32::IDCANCEL);
    EXPECT_FALSE(controller->confirmDelete(path));
    // access answers 0 while the file exists and -1 once it is gone.
    EXPECT_EQ(0, ::access(work.c_str(), F_OK));
    answerWith(w32::IDOK);
    EXPECT_TRUE(controller->confirmDelete(path));
    EXPECT_EQ(-1, ::access(work.c_str(), F_OK));
    EXPECT_EQ(u"Are you sure you want to permanently delete the file?\r\n\r\nYou can't undo this action.",
              asked.back().text);
}

TEST_F(GalleryController, NamesGetTheFormatsExtensionUnlessTheyHaveOneOfIt)
{
    makeProviders();
    // An ending is kept if it is one of the format's own, whatever its case: .tiff and .TIF stay.
    // Others count as part of the name, so sketch.png becomes sketch.png.tif, and an empty name
    // becomes just the extension.
    struct Case {
        const char16_t* format;
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"TIFF", u"sketch", u"sketch.tif"},
                 {u"TIFF", u"sketch.tiff", u"sketch.tiff"},
                 {u"TIFF", u"sketch.TIF", u"sketch.TIF"},
                 {u"TIFF", u"sketch.ti", u"sketch.ti.tif"},
                 {u"TIFF", u"sketch.png", u"sketch.png.tif"},
                 {u"PNG", u"", u".png"},
                 {u"PNG", u"a.b.PNG", u"a.b.PNG"}};
    for (const auto& c : cases) {
        IString name(c.in);
        EXPECT_TRUE(controller->completeName(c.format, name));
        EXPECT_EQ(IString(c.out), name) << utf8(c.in);
    }

    // Changing the format drops the folder part and replaces the old extension, while an empty
    // name is refused and answers false.
    IString name(u"C:\\works\\tree.tif");
    EXPECT_TRUE(controller->changeNameFormat(u"PNG", name));
    EXPECT_EQ(IString(u"tree.png"), name);
    IString empty;
    EXPECT_FALSE(controller->changeNameFormat(u"PNG", empty));
}

int promptedLayers = 0;
// Notes the layer limit it is asked with and answers no, so while it is installed a true from
// confirmFormat means that nothing was asked.
bool recordPrompt(int maxLayers)
{
    promptedLayers = maxLayers;
    return false;
}

TEST_F(GalleryController, OnlyTheOwnFormatAsksAboutTheDeviceResolution)
{
    ZnGalleryWindowController::setDeviceResolutionPrompt(&recordPrompt);
    // The preference is reached through this pointer, so each case sets it by writing to it.
    int* code = kyUserPreferenceInt::registerOrGet(u"Save for iOS Resolution", 0);
    // Upper-case QMP is the format that asks: code 3 with a limit of 4 layers, 0 and 5 with 6, and
    // 4 not at all. JPEG and lower-case qmp pass with the same code 3.
    const struct {
        const char16_t* format;
        int code;
        bool answer;
        int layers;
    } cases[] = {{u"JPEG", 3, true, 0}, {u"qmp", 3, true, 0},  {u"QMP", 3, false, 4},
                 {u"QMP", 0, false, 6}, {u"QMP", 5, false, 6}, {u"QMP", 4, true, 0}};
    for (const auto& c : cases) {
        *code = c.code;
        // Cleared for each case, so that a 0 afterwards proves the prompt was not called.
        promptedLayers = 0;
        EXPECT_EQ(c.answer, controller->confirmFormat(c.format)) << utf8(c.format) << " " << c.code;
        EXPECT_EQ(c.layers, promptedLayers) << utf8(c.format) << " " << c.code;
    }
    // The hook is static and would otherwise still be in place for later tests.
    ZnGalleryWindowController::setDeviceResolutionPrompt(nullptr);
    *code = 3;
    EXPECT_TRUE(controller->confirmFormat(u"QMP")) << "no main window: go on";

    answerWith(w32::IDOK);
    // The layer count passed in must show up in the text.
    EXPECT_TRUE(ZnGalleryWindowController::askDeviceResolutionSave(4));
    EXPECT_NE(std::u16string::npos, asked.back().text.find(u"A maximum of 4 layers is preserved."));
}

TEST_F(GalleryController, FormatsOptionsAndItemsComeFromTheCurrentProvider)
{
    Options options;
    endNextRun(0);
    // The run is needed for its side effects: it makes the provider and hands over the options
    // handler.
    controller->runSave(u"x", &options);
    EXPECT_EQ((std::vector<IString>{u"TIFF", u"PNG"}), controller->formatKeys());
    EXPECT_EQ(IString(u"PNG Image"), controller->formats()[u"PNG"].displayName);
    // JPEG has options although it is not among the provider's keys, so the two questions are
    // answered separately.
    EXPECT_TRUE(controller->formatHasOptions(u"JPEG"));
    EXPECT_FALSE(controller->formatHasOptions(u"PNG"));
    controller->showFormatOptions(u"JPEG");
    // The handler given to runSave notes each format whose options were shown.
    EXPECT_EQ(std::vector<std::string>{"JPEG"}, options.ran);
    EXPECT_EQ(IString((folder.path + "/n.png").c_str(), kyString::UTF8Encoding), controller->pathFor(u"n.png"));
    EXPECT_EQ(IString(u"tree.tif"), controller->fileNameOf(u"/a/b/tree.tif"));

    ASSERT_TRUE(writePicture(folder.file("a.png"), 6, 6));
    // The observer is attached before loading starts, so that no notice is missed.
    watchProvider();
    controller->startLoading();
    // Kind 1 tells that the thumbnail is loaded, which makes the lookup below certain to find it.
    ASSERT_TRUE(observer.waitFor(folder.file("a.png"), 1));
    ZnGalleryThumbnail entry;
    EXPECT_TRUE(controller->thumbnailFor(IString(folder.file("a.png").c_str(), kyString::UTF8Encoding), entry));
    EXPECT_EQ(1u, controller->items().size());
    controller->stopLoading();
    // Stopping also empties the list of works.
    EXPECT_TRUE(controller->items().empty());
    // The notices are still queued because no timer tick has taken them.
    EXPECT_FALSE(controller->galleryWindow()->changeQueue().empty()) << "the pane heard the provider";
}

}  // namespace

namespace {

TEST(GalleryWindowPort, TheInstalledGalleryIsTheControllersInstance)
{
    // Expects an empty port, so a test that installs a gallery must take it out again, as the last
    // line here does.
    EXPECT_EQ(nullptr, ZnGalleryWindowPort::window());
    ZnGalleryWindowController::installAsGalleryWindowPort();
    EXPECT_EQ(static_cast<ZnGalleryWindowPort*>(&ZnGalleryWindowController::instance()), ZnGalleryWindowPort::window());
    EXPECT_EQ(&ZnGalleryWindowController::instance(), ZnGalleryWindowController::active());
    ZnGalleryWindowPort::setProvider(nullptr);
}

}  // namespace
