#pragma once

// A stand-in for the application behind the paint core, for tests: it writes
// down every call with its arguments in order, keeps one in-memory view per
// created stack, runs its timers on the program clock (which tests advance by
// hand) and answers whatever a test sets. Installing it also installs it as
// the paint manager's services.

#include "paintcore/host/paint_core_host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace paintcore_testing {

// A view the fake host made for a stack, with the image it shows.
struct FakeView {
    int slot = 0;
    ViewerParms* parms = nullptr;
    int references = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class FakePaintCoreHost : public PaintCoreHostCallbacks, public PaintManagerServices {
public:
    // Installs itself as the host and the paint manager's services.
    FakePaintCoreHost();
    ~FakePaintCoreHost() override;
    FakePaintCoreHost(const FakePaintCoreHost&) = delete;
    FakePaintCoreHost& operator=(const FakePaintCoreHost&) = delete;

    // The record: one line per call, "name(arg, arg)".
    const std::vector<std::string>& calls() const { return record; }
    int countCalls(const std::string& name) const;
    void clearCalls() { record.clear(); }

    // Answers a test may set.
    int32_t background = -1;
    int debugMode = 0;
    int viewWidth = 64;
    int viewHeight = 48;
    bool nullViewPixels = false;
    bool presentsView = false;
    int strokeMode = 0;
    bool strokeActive = false;
    // The image-stroke byte while an image stroke begins.
    uint8_t imageStrokeFlag = 0;
    int creationFlags = 0;
    kyColorRGBA stackBackground{1.0f, 1.0f, 1.0f, 1.0f};
    bool busy = false;
    bool confirmsStackView = true;
    // Screen size and transparency answer for the composing and rendering
    // tests.
    int screenWidth = 320;
    int screenHeight = 200;
    bool showsTransparency = false;

    // The views made so far (owned by the host; kept after their last
    // reference is dropped so that a test can look at the count).
    const std::vector<std::unique_ptr<FakeView>>& views() const { return madeViews; }

    // Runs every timer that is due on the program clock; returns how many ran.
    int runDueTimers();
    int runningTimerCount() const;

    // PaintCoreHostCallbacks
    int32_t backgroundColor() override;
    int stackChanged() override;
    void viewImageSize(void* viewImage, int* width, int* height) override;
    void* viewImagePixels(void* viewImage) override;
    int startTimer(int intervalMs, TimerProc callback, void* context) override;
    void stopTimer(int handle) override;
    void screenSize(int* width, int* height) override;
    void viewUpdate(void* view) override;
    void viewRefresh(void* view, uint8_t unused) override;
    void* createView(int slot, ViewerParms* parms) override;
    ViewerParms* viewParms(void* view) override;
    void setViewParms(void* view, ViewerParms* parms) override;
    void refView(void* view) override;
    void unrefView(void* view) override;
    void* viewImage(void* view) override;
    int debugSwitch() override;
    void layersChanged(uint8_t flag) override;
    void refreshTools() override;
    bool hostPresentsView() override;
    bool isBusy() override;
    void refreshPalettes() override;
    void currentStackNotification(bool on) override;
    bool isCurrentStackView(int stackIndex) override;
    bool reportMessage(int x, int y, int kind, char16_t* reply, const char16_t* text) override;
    bool viewShowsTransparency(void* viewImage) override;
    void viewImageChanged(void* viewImage) override;
    void viewStartRepaintTimer(void* view, int intervalMs) override;
    void viewStopRepaintTimer(void* view) override;
    bool viewQuery20(void* view) override;
    void viewOption(void* viewImage, uint8_t value) override;

    // PaintManagerServices
    const kyColorRGBA* GetBackgroundColor(int stackIndex) override;
    int GetStrokeMode() override { return strokeMode; }
    bool IsStrokeActive() override { return strokeActive; }
    uint8_t GetImageStrokeFlag() override { return imageStrokeFlag; }
    int GetStackCreationFlags() override { return creationFlags; }
    void EmitStackChanged(uint8_t layersChanged) override;

private:
    struct Timer {
        int handle;
        int64_t intervalNs;
        int64_t due;
        TimerProc callback;
        void* context;
    };
    void note(const std::string& line) { record.push_back(line); }
    int viewNumber(void* view) const;

    std::vector<std::string> record;
    std::vector<std::unique_ptr<FakeView>> madeViews;
    std::vector<Timer> timers;
};

}  // namespace paintcore_testing
