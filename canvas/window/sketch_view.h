#pragma once
// ZnWin32SketchView: the child window that fills the main window's client
// area and shows the canvas, either through an OpenGL context (the canvas
// that can rotate) or through a DIB section the paint core renders into.
// Which road is taken is decided when the canvas is made; a pixel format
// that cannot be set or a driver that faults leaves the window on the
// bitmap road, and the program goes on.

#include "foundation/core/stopwatch.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/wgl/wgl.h"
#include "windows/paint_windows/canvas_gl_context.h"
#include "windows/window/win32_window.h"

#include <memory>

class ZnSketchViewController;
class ZnLayerStackView;
class kyWinDIB;

class ZnWin32SketchView : public ZnWin32Window {
public:
    static constexpr const char16_t* kClassName = u"com.orbel.ZnWin32SketchView";

    explicit ZnWin32SketchView(ZnSketchViewController* controller);
    ~ZnWin32SketchView() override;

    // Makes the window as a child covering the parent's client area, with
    // both scroll bars hidden, and its canvas.
    bool create(w32::HWND parent);
    // The first canvas: the client area with the scroll bars' room, at
    // least 512 a side.
    static void firstCanvasSize(int clientWidth, int clientHeight, int barWidth, int barHeight, int* width,
                                int* height);
    // The tablet path: the pen's pointer messages when they can be had (the
    // only path then); otherwise Wintab then Ink, or with "QMP_USE_MSINK" in
    // the environment Ink then Wintab. Answers whether Ink is the path.
    bool chooseTabletInput();
    bool usesInkInput() const { return m_inkInput; }
    // Drops the pen input still queued: the ink path's packet and in-air
    // messages, else the Wintab packets of a pressed pen.
    void discardPendingPenInput();
    // A stack of that size shown through this window; the stack's slot.
    int createCanvas(int width, int height);
    // A stack of that size without a window picture of its own; it becomes
    // the paint core's current stack while the window keeps showing its own
    // until `switchToStack`.
    int createStack(int width, int height);
    // The window shows that stack from now on, through the old one's
    // parameters.
    void switchToStack(int stack);
    // The DIB follows the client size.
    void updateWindowBitmap();

    int stack() const { return m_stack; }
    ZnLayerStackView* stackView() const;
    bool usesOpenGL() const { return m_glContext != nullptr; }
    bool setDrawingBlocked(bool blocked);
    bool isDrawingBlocked() const;
    void redraw();
    // A view-image box (rows from the bottom) invalidated, and painted now.
    void invalidateBox(int x, int y, int width, int height, bool now);
    // Scroll bars: positions and sizes 0..1, shown only when 0 < size < 1.
    void setScrollBars(float hPosition, float hSize, float vPosition, float vSize);
    bool hasScrollBars() const { return m_hBarShown || m_vBarShown; }

    // Tool tips beside the pointer: a new text shows after 1.5 s and stays
    // 2 s; hiding waits 0.5 s unless asked to hide at once.
    static constexpr int kShowTipTimer = 1234;
    static constexpr int kHideTipTimer = 1235;
    static constexpr int kTipShownTimer = 1236;
    void setToolTip(const kyString::IString& text);
    void hideToolTip(bool immediately);
    bool toolTipShown() const { return m_tipShown; }
    int toolTipTimer() const { return m_tipTimer; }
    const kyString::IString& toolTipText() const { return m_tipText; }
    w32::HWND toolTipWindow() const { return m_tipWindow; }

    // Bitmap canvas: a copy of the rendered picture shown while the view is
    // disabled, and its release.
    void freezePicture();
    void releasePicture();
    bool hasFrozenPicture() const { return bool(m_frozen); }

    // Frames painted in the last whole second, when "QMP_FPS" is set.
    bool countsFrames() const { return m_countFrames; }

    void onCreated() override;
    void onPaint() override;
    void onSize(int width, int height) override;
    // The window always fills its parent's client area.
    void resize(int parentWidth, int parentHeight) override;
    void onDestroy() override;
    void onTimer(w32::WPARAM timerId) override;
    // The base asks for a hover message after this many milliseconds.
    unsigned hoverTime() override { return 500; }
    void onScrollBar(const ZnScrollBarMessage& message) override;
    // Pen events go through the controller's routing to the tools.
    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onHover(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    void onPenLeave() override;
    // The pen's eraser end and its tip reach the tools.
    void onEraserSide() override;
    void onTipSide() override;
    // The right button opens the marking menu at the pointer.
    void onRightButtonDown(w32::LPARAM position, w32::WPARAM keys) override;
    // A wheel turn over the canvas goes on to the main window, which zooms.
    void onMouseWheel(w32::LPARAM position, w32::WPARAM keys) override;
    // The tools' cursor over the canvas, the arrow over the scroll bars.
    bool onSetCursor() override;

    // Whether the OpenGL canvas is asked for: the "Enable Rotate Canvas"
    // preference and a driver that passed the check and has not faulted.
    using RotationQuery = bool (*)();
    static void setCanvasRotationQuery(RotationQuery query);
    // Makes the OpenGL context; a driver fault is reported through the flag.
    using ContextMaker = ZnGLContextMaker;
    static void setContextMaker(ContextMaker maker);

private:
    bool setUpOpenGL(int width, int height);
    int makeStack(int width, int height, void* bits, bool withBitmap);
    int countFrame();
    void stopTipTimer();
    void startTipTimer(int id, unsigned milliseconds);
    void showTip();
    void hideTip();
    void releaseOpenGL();
    std::unique_ptr<kyWinDIB> makeBitmap(int width, int height, void** bits) const;

    ZnSketchViewController* m_controller;
    int m_stack = -1;
    std::unique_ptr<kyWinDIB> m_dib;
    w32::HDC m_dc = nullptr;
    w32::HGLRC m_glContext = nullptr;
    unsigned m_texture = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_hBarShown = false;
    bool m_vBarShown = false;
    bool m_inkInput = false;
    kyString::IString m_tipText;
    bool m_tipShown = false;
    int m_tipTimer = 0;
    w32::HWND m_tipWindow = nullptr;
    ilImageRef m_frozen;
    int m_frameCount = 0;
    kyOS::Stopwatch m_frameWatch;
    bool m_countFrames = false;
};
