#pragma once
// ZnPaintCoreHost: the application's answers to the paint core's host
// callbacks. Views of layer stacks are ZnLayerStackViews; timers come from
// the 256-slot host timer table; curves go to the geometry kernel. Installed
// once at start-up, right before the paint core starts, and kept for the
// life of the process.

#include "paintcore/host/paint_core_host.h"

#include <functional>

class ZnPaintCoreHost : public PaintCoreHostCallbacks {
public:
    // 0: opaque white.
    int32_t backgroundColor() override { return -1; }
    // 3: the image's size; 2024 x 2024 without an image.
    void viewImageSize(void* viewImage, int* width, int* height) override;
    // 5: the image made resident, its pixels.
    void* viewImagePixels(void* viewImage) override;
    // 8, 9: host timers.
    int startTimer(int intervalMs, TimerProc callback, void* context) override;
    void stopTimer(int handle) override;
    // 12: the screen's resolution; 1920 x 1280 without a screen.
    void screenSize(int* width, int* height) override;
    // 14-16: the view repaints.
    void viewUpdate(void* view) override;
    void viewRefresh(void* view, uint8_t flag) override;
    void viewRefreshComposite(void* view) override;
    // 18, 19: the view's stroke refresh timer.
    void viewStartRepaintTimer(void* view, int intervalMs) override;
    void viewStopRepaintTimer(void* view) override;
    // 21-26: views.
    ViewerParms* viewParms(void* view) override;
    void* createView(int slot, ViewerParms* parms) override;
    void refView(void* view) override;
    void unrefView(void* view) override;
    void setViewParms(void* view, ViewerParms* parms) override;
    void* viewImage(void* view) override;
    // 27: the current stack's view shows this stack.
    bool isCurrentStackView(int stackIndex) override;
    // 30: the warning sound; the texts are not shown.
    bool reportMessage(int x, int y, int kind, char16_t* reply, const char16_t* text) override;
    // 39: after the paint core's edits the layer list shows the layers as
    // they now are; not while an interactive transform holds the stack.
    void refreshPalettes() override;
    // Who refreshes the layer list (the program, which owns it); none
    // clears it.
    static void setLayerListRefresh(std::function<void()> refresh);
    // 42-54: the geometry kernel.
    void curveFree(void** object) override;
    void* curveFromSpline(void* spline) override;
    double curveLength(void* curve, double tolerance, int* count) override;
    int curveTangentAt(void* curve, double parameter, double* out3) override;
    int curveArcLengthTo(void* curve, const double* point3, int reserved, double* length) override;
    int curvePointAtLength(void* curve, double length, double tolerance, double* point3, double* parameter,
                           int* status) override;
    void* curveCopy(void* curve, int reserved) override;
    void* splineCopy(void* spline) override;
    // 56 as the shapes use it: no points.
    float* splinePoints(void* spline, int* count) override;
    // 57: no matching points, so the warp renderer skips the shape.
    void matchStrokePaths(void* current, void* first, float** pointsA, float** pointsB, int* count) override;
    // 64: the view controller has the canvas disabled.
    bool hostPresentsView() override;

    // 63: a new, empty swap file under the temporary folder, its name
    // starting "SID"; the caller frees the name. Null when none can be made.
    static char* tempFileName();
};

// Installs the application's host (once; later calls keep it).
void installPaintCoreHostCallbacks();
