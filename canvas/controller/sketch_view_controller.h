#pragma once
// ZnSketchViewController: the state of the main window's canvas view that
// is not pixels: where the canvas lies in the window (pan, zoom, rotation,
// kept in the current stack's view transform), the scroll bars, the window
// size last seen, the view's preferences and a disabled state for long
// operations. Platform-neutral: the Windows subclass owns the canvas window
// and answers the operations that need it.

#include "canvas/controller/pen_router.h"
#include "canvas/controller/rondel_port.h"
#include "canvas/controller/view_document.h"
#include "canvas/controller/zoom_angle_readout.h"
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/memory/image/il_tile.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>
#include <vector>

struct ZnScrollBarMessage;
class ilImage;

// 0.05 .. 30, four decimals, and exactly 1 close to 1.
float clampZoomScale(float scale);

class ZnSketchViewController : public kyPreferenceResetEventHandler {
public:
    ZnSketchViewController();
    ~ZnSketchViewController() override;
    ZnSketchViewController(const ZnSketchViewController&) = delete;
    ZnSketchViewController& operator=(const ZnSketchViewController&) = delete;

    // The one controller the rest of the program reaches the canvas through.
    // Inline: the brush asks for it on every pen sample.
    static ZnSketchViewController* current() { return s_current; }
    static void setCurrent(ZnSketchViewController* controller);

    // Listeners told after the view operations changed the transform.
    std::vector<std::function<void()>> viewTransformChanged;
    std::vector<std::function<void()>> displayScaleChanged;

    // Preference resets: kind bit 0 and bit 3 each reset their group.
    void beforeReset(int kind) override;

    // View operations.
    virtual void onResize(int width, int height);
    virtual void zoomBySteps(float x, float y, int steps);
    virtual void zoomAt(float factor, float x, float y);
    void fitToWindow();
    void actualSize(bool topAligned);
    void rotateBy(bool clockwise, float degrees);
    void resetView();
    void panBy(float dx, float dy);
    void applyScrollBar(const ZnScrollBarMessage& message);
    void updateScrollBars();
    void showScrollBars(bool show);
    void syncScrollBars();
    virtual void beginGesture();
    virtual void endGesture(bool redrawNow);
    virtual void applyGestureTransform(float scale, float panX, float panY, float angle, float cx, float cy);
    void viewToImage(float* x, float* y) const;
    ilTile viewImageBox() const;
    // The current stack's view transform (pan, scale, rotation about the
    // centre).
    paintcore::ViewTransform getViewTransform() const { return transform(); }

    // Shows the document (not owned; null detaches the shown one) with
    // drawing blocked meanwhile. A fresh canvas is the document's picture,
    // or a blank one of the view's size when it gives none and the view's
    // picture has another size; redraw false still redraws once when
    // there is no picture. The document then learns the shown size and
    // forgets its undo history. Answers true.
    bool loadDocument(ZnViewDocument* document, bool redraw, bool freshCanvas);
    ZnViewDocument* document() const { return m_document; }

    // The OpenGL tiles are laid out again before the next frame.
    void requestTextureAllocation() { m_texturesDirty = true; }
    bool texturesDirty() const { return m_texturesDirty; }
    // Before each OpenGL frame: the tiles follow the canvas when asked.
    void prepareFrame();

    // While disabled, pen input, resizes, scroll bars and view changes are
    // ignored. Answers the previous state.
    virtual bool setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }

    // Pen routing: the tool manager's signals, the clients offered events
    // first, and the router between them. The controller's own port serves
    // until the tool manager hands its port over (null gives it back).
    ZnToolManagerPort& tools() { return m_router.tools(); }
    void setToolManagerPort(ZnToolManagerPort* port) { m_router.setTools(port ? *port : m_tools); }
    ZnPenRoutingClients& clients() { return m_clients; }
    ZnPenRouter& router() { return m_router; }

    // The preferences the controller keeps.
    int showBrushCursor() const { return *m_showBrushCursor; }
    bool useScrollBars() const { return *m_useScrollBars; }
    void setUseScrollBars(bool on) { *m_useScrollBars = on; }
    kyColorRGBA initialColor();
    void setInitialColor(const kyColorRGBA& colour) { *m_initialColor = colour; }
    int initialBrushId() const { return *m_initialBrushId; }
    void setInitialBrushId(int id) { *m_initialBrushId = id; }

    // The Rondel over the canvas's corner (null until the program lends it)
    // and the window modes it restores at start-up: the main window's full
    // screen, the widget mirrored for the left hand, collapsed to its nub.
    void setRondel(ZnRondelPort* rondel) { m_rondel = rondel; }
    // Builds the Rondel once the canvas window exists, then restores the
    // last brush (the first one instead of a brush that cannot paint) and
    // the window modes.
    void createRondel(ZnRondelMaker& maker);
    ZnRondelPort* rondel() const { return m_rondel; }
    virtual void applyWindowState(bool nub, bool fullScreen, bool leftHanded);
    // The main window above the canvas, filled by its controller: its
    // full-screen switch that keeps the canvas in place, and the zoom in its
    // title.
    struct MainWindow {
        std::function<bool(bool)> setFullScreenKeepingCanvas;
        std::function<void(float)> setTitleZoom;
    } mainWindow;

    // The zoom (percent) and angle (degrees) on the canvas; a negative
    // argument takes both from the view. Null readout: nothing is shown.
    void setZoomAngleReadout(ZnZoomAngleReadout* readout) { m_zoomAngleReadout = readout; }
    void showZoomAngle(float scale, float angle);

    // The three brush warnings, one OK button each.
    virtual void showWhiteMarkerMessage();
    virtual void showNothingToBlurMessage();
    virtual void showLockedTransparencyMessage();

    // What the canvas window answers.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual int viewWidth() const { return clientWidth(); }
    virtual int viewHeight() const { return clientHeight(); }
    float displayScale() const { return float(viewWidth()) / float(clientWidth()); }
    // The window with the scroll-bar areas.
    virtual void viewSize(int* width, int* height) const = 0;
    virtual void viewImageSize(int* width, int* height) const = 0;
    virtual int stackId() const = 0;
    virtual void redraw() = 0;
    virtual bool setDrawingBlocked(bool blocked) = 0;
    virtual bool isDrawingBlocked() const = 0;
    // Positions and sizes 0..1; a size of 0 hides a bar.
    virtual void setScrollBars(float hPosition, float hSize, float vPosition, float vSize) = 0;
    virtual void scrollBarThickness(int* width, int* height) const = 0;
    virtual bool hasScrollBars() const = 0;
    // Whether the OpenGL canvas, and with it rotation, is on.
    virtual bool canRotate() const { return true; }
    virtual bool strokeInProgress() const { return false; }
    // Shows the cursor the tools asked for (the routing's cursor id).
    virtual void refreshCursor() {}
    // Rebuilds the pen input's pressure curves after the pressure
    // multiplier changed; a view without pen input has none.
    virtual void updatePressureCurves() {}
    // The main window shows the zoom in its title.
    virtual void setTitleZoom(float scale)
    {
        if (mainWindow.setTitleZoom)
            mainWindow.setTitleZoom(scale);
    }
    // Tool tips beside the pointer, shown after a delay.
    virtual void setToolTip(const kyString::IString& /*text*/) {}
    virtual void hideToolTip(bool /*immediately*/) {}
    // A further stack of that size (it becomes the paint core's current
    // stack), and the stack the canvas shows; -1 without a canvas window.
    virtual int createStack(int /*width*/, int /*height*/) { return -1; }
    virtual void switchToStack(int /*stack*/) {}

protected:
    paintcore::ViewTransform transform() const;
    void setTransform(paintcore::ViewTransform transform);
    void emitViewTransformChanged();

    ZnToolManagerPort m_tools;
    ZnPenRoutingClients m_clients;
    ZnPenRouter m_router{m_tools, m_clients};
    bool m_texturesDirty = true;
    bool m_updatingScrollBars = false;
    bool m_disabled = false;
    bool m_gestureRunning = false;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    float m_cachedDisplayScale = -1.0f;
    ZnRondelPort* m_rondel = nullptr;
    ZnZoomAngleReadout* m_zoomAngleReadout = nullptr;
    ZnViewDocument* m_document = nullptr;

    int* m_showBrushCursor;
    kyColorRGBA* m_initialColor;
    int* m_initialMarloId;
    int* m_initialBrushId;
    int* m_initialMarloGroupId;
    bool* m_layerThumbnails;
    bool* m_layerTextNames;
    bool* m_useScrollBars;
    bool* m_autoCollapse;
    int* m_startPage;
    bool* m_fullScreen;
    bool* m_nub;

private:
    static inline ZnSketchViewController* s_current = nullptr;
};

// Disables the current view controller for its lifetime (or until restore).
class ZnViewDisableScope {
public:
    ZnViewDisableScope();
    ~ZnViewDisableScope() { restore(); }
    ZnViewDisableScope(const ZnViewDisableScope&) = delete;
    ZnViewDisableScope& operator=(const ZnViewDisableScope&) = delete;
    void restore();

private:
    bool m_previous = false;
    bool m_restored = false;
};

// The smallest power of two not below n (n itself when it is one; 0 for 0).
int nextPowerOfTwo(int n);

// The canvas window's OpenGL state: a y-up orthographic view of the client
// area, everything that could change a pixel switched off, and one texture
// of the next powers of two, whose name and size are answered.
void initGLView(int width, int height, unsigned* texture, int* textureWidth, int* textureHeight);
