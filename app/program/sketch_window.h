#pragma once
// ZnWin32SketchWindow: the program's main frame. For now it holds only its
// canvas area, a paint-core window of the frame's client size on which the
// left button paints with the pad's pen. Closing the frame ends the message
// loop.

#include "app/program/main_frame_commands.h"
#include "windows/paint_windows/simple_sketch_window.h"

#include <memory>

// The canvas until documents have a view of their own: a sketch pad that
// fills the frame and follows its size.
class ZnSketchCanvasArea : public ZnWin32SimpleSketchWindow {
public:
    static constexpr const char16_t* kClassName = u"ZnSketchCanvasArea";

    ZnSketchCanvasArea(int width, int height);

    // Makes the area as a visible child filling the parent's client area.
    bool createIn(w32::HWND parent);
    void resize(int parentWidth, int parentHeight) override;
};

class ZnWin32SketchWindow : public ZnWin32Window {
public:
    // Another start of the program finds the running one by this class.
    static constexpr const char16_t* kClassName = u"com.orbel.ZnWin32SketchWindowQuillmarchBrisk6";

    ZnWin32SketchWindow();
    ~ZnWin32SketchWindow() override;

    // Registers the class, makes the frame with its canvas area and shows
    // it. False when the frame could not be made.
    bool createFrame(int width, int height);

    void onDestroy() override;
    // Requests from another start of the program: a file to open is kept by
    // the application until documents exist; a handed-over image is freed.
    w32::LRESULT onAppMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;
    // Menu and accelerator commands.
    void onCommand(int id, int notification) override;
    ZnSketchCanvasArea* canvasArea() const { return m_canvas.get(); }

private:
    std::unique_ptr<ZnSketchCanvasArea> m_canvas;
    std::unique_ptr<ZnMainFrameCommands> m_commands;
};
