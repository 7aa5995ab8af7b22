#pragma once
// ZnWinSketchWindowController: the window controller on this platform. It
// owns the frame window and the canvas's view controller and answers what
// the flows ask of the platform: making and showing the window, the save
// question, full screen, the title with the zoom, the file dialogs and the
// message boxes.
#include "canvas/main_window/sketch_window_controller.h"
#include "platform/w32/core/types.h"
#include "windows/window/win32_window.h"

#include <functional>
#include <memory>

class ZnWinSketchViewController;

// The frame the controller owns: the program's main window, made by the
// program and told here how to open.
class ZnSketchFrameWindow : public ZnWin32Window {
public:
    // Set before create: open at initialRect instead of maximised.
    bool openNormal = false;
    bool useInitialRect = false;
    w32::RECT initialRect{};

    // Makes the Win32 window; false when it cannot.
    virtual bool create() = 0;
    // The canvas window exists in the frame.
    virtual void canvasAttached() {}
};

class ZnWinSketchWindowController : public ZnSketchWindowController {
public:
    using FrameMaker = std::function<std::unique_ptr<ZnSketchFrameWindow>(ZnWinSketchWindowController&)>;

    explicit ZnWinSketchWindowController(const FrameMaker& makeFrame);
    ~ZnWinSketchWindowController() override;

    // A test recording plays in a window of this size at (0, 0).
    void setTestWindowSize(int width, int height);

    bool createWindow() override;
    bool showWindow() override;
    void requestClose() override;
    int askSaveChanges(int kind) override;
    using ZnSketchWindowController::askSaveChanges;
    bool setFullScreen(bool on) override;
    void updateTitle() override;
    bool chooseRecordingToOpen(kyString::IString& path) override;
    bool chooseRecordingToSave(kyString::IString& path) override;
    bool runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                       const kyString::IString& title) override;
    bool runSaveDialog(const kyString::IString& folder, const kyString::IString& name, kyString::IString& path,
                       bool asCopy) override;
    int showMessage(const kyString::IString& text, const kyString::IString& detail, int icon, int buttons,
                    int defaultAnswer) override;
    bool zoomAtScreenPoint(int x, int y, int steps) override;
    void canvasOriginOnScreen(float& x, float& y) const override;

    void setFrame(int x, int y, int width, int height);
    void frame(int& x, int& y, int& width, int& height) const;
    void setOpacity(float value);
    float opacity() const;

    // The title the flows last set, as the window shows it.
    kyString::IString titleText() const;

    ZnSketchFrameWindow* window() const { return m_window.get(); }
    ZnWinSketchViewController* canvas() const;

private:
    std::unique_ptr<ZnSketchFrameWindow> m_window;
    int m_testWidth = 0;
    int m_testHeight = 0;
};

// The platform's controller, or null when it cannot be made.
ZnWinSketchWindowController* createSketchWindowController(const ZnWinSketchWindowController::FrameMaker& makeFrame);
