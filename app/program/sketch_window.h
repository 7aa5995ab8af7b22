#pragma once
// ZnWin32SketchWindow: the program's main frame. For now it holds only its
// canvas area, a DIB window filled with the canvas colour that follows the
// frame's client size. Closing the frame ends the message loop.

#include "app/win32/paint_windows/dib_window.h"

#include <memory>

// The canvas background until documents are drawn into it.
class ZnSketchCanvasArea : public ZnWin32DibWindow {
public:
    static constexpr const char16_t* kClassName = u"ZnSketchCanvasArea";
    // Opaque light grey, in the program's pixel layout.
    static constexpr unsigned kCanvasColor = 0xFFC0C0C0u;

    void onCreated() override;
    void resize(int parentWidth, int parentHeight) override;

private:
    void fill();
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
    ZnSketchCanvasArea* canvasArea() const { return m_canvas.get(); }

private:
    std::unique_ptr<ZnSketchCanvasArea> m_canvas;
};
