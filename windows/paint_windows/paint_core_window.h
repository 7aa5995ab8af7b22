#pragma once
// ZnWin32PaintCoreWindow: a program window with a paint-core layer stack of
// its own (one layer) and a view onto it, drawn through a 32-bit DIB: the
// brush preview, the image-colour preview and the small sketch pad. The
// window leaves the previous stack current after making its own.

#include "platform/wgl/wgl.h"
#include "windows/records/viewer_parms.h"
#include "windows/window/win32_window.h"

#include <memory>

class ilImage;
class kyWinDIB;

class ZnWin32PaintCoreWindow : public ZnWin32Window {
public:
    ZnWin32PaintCoreWindow(int viewWidth, int viewHeight);
    ~ZnWin32PaintCoreWindow() override;

    void initialize() override;
    void onClose() override;
    void onCreated() override;
    void onPaint() override;

    void createView();
    // Shows the stack: drawn at once inside WM_PAINT, else by a repaint.
    void presentView();
    // After the stack's layers changed behind the view (undo and redo): the
    // whole stack is composited again and the window repainted.
    void redrawStack();
    // Follows the client size (0 counts as 1); nothing when it is unchanged.
    void resizeView();
    void clearLayer();
    // The image replaces the current layer's, scaled to fill the view; when
    // it cannot, the layer is cleared.
    void showImage(ilImage* image);
    // Writes the current layer into the image at 1:1.
    void copyLayerInto(ilImage* image);

    int stackIndex() const { return m_stack; }
    int previousStackIndex() const { return m_previousStack; }
    kyWinDIB* dib() const { return m_dib.get(); }
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    bool hasOpenGLContext() const { return m_glContext != nullptr; }

    // Whether windows ask for an OpenGL view (the canvas-rotation setting);
    // by default when the driver check found an accelerated driver that has
    // not faulted.
    using OpenGLViewQuery = bool (*)();
    static void setOpenGLViewQuery(OpenGLViewQuery query);

protected:
    ViewerParms& viewerParms();
    void replaceViewImage(int width, int height);

    int m_viewWidth;
    int m_viewHeight;
    std::unique_ptr<kyWinDIB> m_dib;
    int m_stack = -1;
    int m_previousStack = -1;
    w32::HDC m_dc = nullptr;
    w32::HGLRC m_glContext = nullptr;
    // The part of the window being painted, while WM_PAINT runs.
    const w32::RECT* m_paintBox = nullptr;
    ViewerParms m_parms;

private:
    bool setUpOpenGL(int width, int height);
    void releaseOpenGL();
    // The stack's composite, already in the DIB, as one GL frame.
    void presentWithOpenGL();
    // The DIB's part being painted, copied to the window.
    void drawDibOnScreen();
};
