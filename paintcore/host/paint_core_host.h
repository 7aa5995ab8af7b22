#pragma once

// What the paint core asks of the application that hosts it: the port that
// the canvas implements. The application installs its own implementation at
// start-up; until then the defaults answer what the painting program answers.
// Each operation notes the slot number of the application's callback table it
// stands for. Views, view images, view parameters, curves and splines are the
// host's objects: the paint core only passes them back. This library sits
// below every other part of the paint core, so the image types it names are
// only declared here.

#include "foundation/maths/color_rgba.h"

#include <cstdint>

struct ViewerParms;
struct ilTile;

class PaintCoreHostCallbacks {
public:
    using TimerProc = void (*)(void* context);

    virtual ~PaintCoreHostCallbacks() = default;

    // 0: background colour, red in bits 0-7 up to alpha in 24-31.
    virtual int32_t backgroundColor() { return -1; }
    // 1: a stack was changed and invalidated.
    virtual int stackChanged() { return 0; }
    // 2: offset and scales at which a view shows its image.
    virtual void viewTransform(void* viewImage, float* offsetX, float* offsetY, float* scaleX, float* scaleY);
    // 3: size of a view image.
    virtual void viewImageSize(void* viewImage, int* width, int* height);
    // 4: the view shows transparency itself.
    virtual bool viewShowsTransparency(void* /*viewImage*/) { return false; }
    // 5: pixel buffer of a view image.
    virtual void* viewImagePixels(void* /*viewImage*/) { return nullptr; }
    // 8: starts a periodic timer; its handle 1..256, -1 when none is free.
    virtual int startTimer(int /*intervalMs*/, TimerProc /*callback*/, void* /*context*/) { return -1; }
    // 9: stops a timer; handles below 1 are ignored.
    virtual void stopTimer(int /*handle*/) {}
    // 12: screen size in pixels.
    virtual void screenSize(int* width, int* height);
    // 13: true while the host wants the selection outline held still (the
    // outline skips its crawl step).
    virtual bool hostQuery13() { return false; }
    // 14: the view repaints its damaged part.
    virtual void viewUpdate(void* /*view*/) {}
    // 15: the view repaints the stack's composite rectangle.
    virtual void viewRefresh(void* /*view*/, uint8_t /*unused*/) {}
    // 16: the same as 15.
    virtual void viewRefreshComposite(void* /*view*/) {}
    // 18, 19: a repeating repaint timer of the view.
    virtual void viewStartRepaintTimer(void* /*view*/, int /*intervalMs*/) {}
    virtual void viewStopRepaintTimer(void* /*view*/) {}
    // 20: a stroke drew more since the view was last updated; the answer is
    // handed back to the caller.
    virtual bool viewQuery20(void* /*view*/) { return true; }
    // 21: the view's parameters.
    virtual ViewerParms* viewParms(void* /*view*/) { return nullptr; }
    // 22: creates the view for a new stack in `slot`.
    virtual void* createView(int /*slot*/, ViewerParms* /*parms*/) { return nullptr; }
    // 23, 24: take and drop one reference on a view.
    virtual void refView(void* /*view*/) {}
    virtual void unrefView(void* /*view*/) {}
    // 25: the view takes new parameters.
    virtual void setViewParms(void* /*view*/, ViewerParms* /*parms*/) {}
    // 26: the view's image.
    virtual void* viewImage(void* /*view*/) { return nullptr; }
    // 27: the current stack's view reports `stackIndex`.
    virtual bool isCurrentStackView(int /*stackIndex*/) { return false; }
    // 28: diagnostic mode; 0 means none.
    virtual int debugSwitch() { return 0; }
    // 30: a message for the user at (x, y); the application beeps.
    virtual bool reportMessage(int /*x*/, int /*y*/, int /*kind*/, char16_t* /*reply*/, const char16_t* /*text*/)
    {
        return true;
    }
    // 32: busy indicator around long work.
    virtual void setBusy(bool /*on*/) {}
    // 33: colour transform of a view image.
    virtual void viewColorTransform(void* viewImage, float multipliers[4], float offsets[4]);
    // 35: a view option.
    virtual void viewOption(void* /*viewImage*/, uint8_t /*value*/) {}
    // 36: current-stack and layer-change notification.
    virtual void layersChanged(uint8_t /*flag*/) {}
    // 37: refresh the highlighting of the tools.
    virtual void refreshTools() {}
    // 38: the view image changed.
    virtual void viewImageChanged(void* /*viewImage*/) {}
    // 39: refresh the layer palettes.
    virtual void refreshPalettes() {}
    // 40: a message for the user.
    virtual void showMessage(const char16_t* /*text*/) {}
    // 41: the image generators were registered with `controller`; the host
    // may add its own.
    virtual void generatorHook(void* /*controller*/) {}

    // 42-54: the curve kernel (curves and splines are the kernel's objects).
    // Frees the kernel object *object.
    virtual void curveFree(void** /*object*/) {}
    // Non-zero for a closed curve.
    virtual int curveIsClosed(void* /*curve*/) { return 0; }
    // A new curve made of the spline.
    virtual void* curveFromSpline(void* /*spline*/) { return nullptr; }
    // The curve's length to within `tolerance`.
    virtual double curveLength(void* /*curve*/, double /*tolerance*/, int* /*count*/) { return 0.0; }
    // The tangent at `parameter` into out3 (x, y, z).
    virtual int curveTangentAt(void* /*curve*/, double /*parameter*/, double* /*out3*/) { return -2; }
    // The length along the curve up to point3 (x, y, z).
    virtual int curveArcLengthTo(void* /*curve*/, const double* /*point3*/, int /*reserved*/, double* /*length*/)
    {
        return -1;
    }
    // The point (x, y, z) and parameter at `length` along the curve.
    virtual int curvePointAtLength(void* /*curve*/, double /*length*/, double /*tolerance*/, double* /*point3*/,
                                   double* /*parameter*/, int* /*status*/)
    {
        return 0;
    }
    // 50: box record of a curve: pointers to its minimum and maximum corners.
    virtual void* curveBox(void* /*curve*/) { return nullptr; }
    // A copy of the curve.
    virtual void* curveCopy(void* /*curve*/, int /*reserved*/) { return nullptr; }
    // A copy of the spline.
    virtual void* splineCopy(void* /*spline*/) { return nullptr; }
    // The spline's length.
    virtual double splineLength(void* /*spline*/) { return 0.0; }
    // The point at `length` along the spline into point3 (x, y, z).
    virtual int splinePointAtLength(void* /*spline*/, double /*length*/, double* /*point3*/) { return 0; }
    // 55: edges of a curve within a box (x, y, dx, dy floats each), in a
    // malloc'ed array the caller frees; the count of edges in *count.
    virtual float* curveEdges(void* /*curve*/, void* /*box*/, int* /*count*/) { return nullptr; }
    // 56 as the shapes use it: points of a spline (two floats each), in a
    // malloc'ed array the caller frees; null may leave *count unwritten.
    virtual float* splinePoints(void* /*spline*/, int* /*count*/) { return nullptr; }
    // 56 as the facade uses it: the current stack changed.
    virtual void currentStackNotification(bool /*on*/) {}
    // 57: matching points of two stroke paths of a warp shape (two floats
    // each, malloc'ed arrays the caller frees); left alone when unanswered.
    virtual void matchStrokePaths(void* /*current*/, void* /*first*/, float** /*pointsA*/, float** /*pointsB*/,
                                  int* /*count*/)
    {}
    // 64 as the stacks use it: the host presents the view itself now.
    virtual bool hostPresentsView() { return false; }
    // 64 as the facade uses it: the application is busy.
    virtual bool isBusy() { return false; }

    // The installed callbacks (a default instance when none was installed).
    static PaintCoreHostCallbacks& current();
    // Installs `callbacks` (not owned); null restores the default.
    static void install(PaintCoreHostCallbacks* callbacks);
    // A warning for the user at no place in particular, through the installed
    // callbacks' reportMessage.
    static void reportToUser(const char16_t* text);
};

// What the layer stacks and the image classes ask of the paint manager that
// owns them; the paint-core facade implements it.
class PaintManagerServices {
public:
    virtual ~PaintManagerServices() = default;
    // Background colour of a layer stack (-2: the current one); null when there
    // is no such stack.
    virtual const kyColorRGBA* GetBackgroundColor(int stackIndex) = 0;
    // The stroke mode; modes 3 and 4 paint the stencil.
    virtual int GetStrokeMode() { return 0; }
    // A stroke is being drawn: paint targets must not move.
    virtual bool IsStrokeActive() { return false; }
    // The byte that marks a stroke as an image stroke.
    virtual uint8_t GetImageStrokeFlag() { return 0; }
    // Flags given to every new stack (its composite mode).
    virtual int GetStackCreationFlags() { return 0; }
    // `stack` is the paint manager's current layer stack.
    virtual bool IsCurrentStack(const void* /*stack*/) { return false; }
    // Emitted after a stack's layers or the current layer changed.
    virtual void EmitStackChanged(uint8_t /*layersChanged*/) {}

    // Shapes: the bounds the facade reports for the layer with `handle`, the
    // current canvas box, and the warp overlay colour and opacity.
    // Both boxes are empty by default.
    virtual ilTile GetShapeLayerBounds(int handle);
    virtual ilTile GetShapeCanvasBox();
    virtual void GetShapeWarpOverlay(kyColorRGBA* colour, float* opacity)
    {
        *colour = kyColorRGBA();
        *opacity = 0.0f;
    }

    // The installed manager, or null.
    static PaintManagerServices* current();
    // Installs `manager` (not owned); null uninstalls it.
    static void install(PaintManagerServices* manager);
};
