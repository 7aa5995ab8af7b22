#pragma once
// The gallery controller's tests' fixture: the pane framework's headless
// toolkit, one folder-backed drive listed as the cloud services, a gallery
// window controller over it, and scripted ends of the modal runs and
// answers of the message boxes.
#include "dialogs/small/save_options_dialog.h"
#include "gallery/browser/gallery_data_provider.h"
#include "gallery/browser/gallery_window.h"
#include "gallery/browser/gallery_window_controller.h"
#include "gallery/browser/tests/folder_cloud_service.h"
#include "gallery/browser/tests/gallery_test_support.h"
#include "panes/framework/tests/pane_fixture.h"
#include "platform/w32/testing/w32test.h"
#include "services/cloud/cloud_service_list.h"

#include <functional>
#include <memory>
#include <optional>

namespace gallery_test {

using kyString::IString;

inline IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }
inline std::string utf8(const IString& text) { return IString(text).asChar(kyString::UTF8Encoding); }

inline FolderCloudService*& listedService()
{
    static FolderCloudService* service = nullptr;
    return service;
}
inline std::vector<ZnCloudService*> oneService() { return {listedService()}; }

class Options : public ZnSaveOptionController {
public:
    Options() : ZnSaveOptionController(nullptr, nullptr) {}
    bool run(const IString& format, w32::HWND) override
    {
        ran.push_back(utf8(format));
        return true;
    }
    bool isJpeg(const IString& format) const override { return format == IString(u"JPEG"); }
    std::vector<std::string> ran;
};

// Remembers that a run was ended, so a script never outlives its run.
class EndWatchingController : public ZnGalleryWindowController {
public:
    void endPaneModal(int result) override
    {
        ended = true;
        ZnGalleryWindowController::endPaneModal(result);
    }
    bool ended = false;
};

class GalleryController : public panes_test::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        service = std::make_unique<FolderCloudService>(folder.path);
        listedService() = service.get();
        setCloudServiceLister(&oneService);
        controller = std::make_unique<EndWatchingController>();
        driver = spy.create(0, 0, 0, 10, 10);
    }
    void TearDown() override
    {
        w32test::answerMessageBoxes(nullptr);
        controller.reset();
        setCloudServiceLister(nullptr);
        w32::DestroyWindow(driver);
        PaneTest::TearDown();
    }
    // Ends the next modal run from inside its loop with result.
    void endNextRun(int result)
    {
        duringNextRun({[this, result] { controller->endPaneModal(result); }});
    }
    // Runs each step from inside the next modal run, one posted message
    // apart; a step ends the run through the controller. A run that the
    // script left going is ended with -99, so a broken pane fails instead of
    // hanging.
    void duringNextRun(std::vector<std::function<void()>> steps)
    {
        auto script = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        controller->ended = false;
        spy.setHandler([this, script, next](w32::HWND, w32::UINT message, w32::WPARAM,
                                            w32::LPARAM) -> std::optional<w32::LRESULT> {
            if (message != kEnd)
                return std::nullopt;
            modeDuringRun = controller->galleryWindow()->mode();
            if (*next < script->size())
                (*script)[(*next)++]();
            if (controller->ended)
                return 0;
            if (*next < script->size())
                w32::PostMessageW(driver, kEnd, 0, 0);
            else
                controller->endPaneModal(-99);
            return 0;
        });
        w32::PostMessageW(driver, kEnd, 0, 0);
    }
    // Answers the message boxes with command and records what they asked.
    void answerWith(int command)
    {
        w32test::answerMessageBoxes([this, command](const w32::detail::MessageBoxQuestion& question) {
            asked.push_back(question);
            return command;
        });
    }
    void makeProviders()
    {
        endNextRun(0);
        controller->runOpen();
    }
    // The fixture's observer hears the current provider from now on.
    void watchProvider() { controller->currentProvider()->addObserver(&observer); }
    // Works written into the drive and loaded by the current provider.
    void loadWorks(const std::vector<std::pair<std::string, std::pair<int, int>>>& works)
    {
        watchProvider();
        for (const auto& work : works)
            ASSERT_TRUE(writePicture(folder.file(work.first), work.second.first, work.second.second));
        controller->startLoading();
        for (const auto& work : works)
            ASSERT_TRUE(observer.waitFor(folder.file(work.first), 1)) << work.first;
    }

    static constexpr w32::UINT kEnd = w32::WM_APP + 9;
    ScratchFolder folder;
    std::unique_ptr<FolderCloudService> service;
    // Outlives the controller, whose providers' threads may still call it.
    RecordingObserver observer;
    std::unique_ptr<EndWatchingController> controller;
    std::vector<w32::detail::MessageBoxQuestion> asked;
    w32::HWND driver = nullptr;
    int modeDuringRun = -1;
};

}  // namespace gallery_test
