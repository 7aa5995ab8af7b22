/*
 * Answers the paint core's callbacks by turning its untyped pointers back into the application's
 * views, images and curves and passing each call on. View callbacks accept null and then do
 * nothing or answer null, while the timer calls share the process-wide timer table. Two pieces of
 * state live here, both in function-level statics: the installed host and the function that
 * refreshes the layer list.
 */
#include "canvas/host/paint_core_host.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/host_timers.h"
#include "canvas/view/layer_stack_view.h"
#include "foundation/files/temp_files.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_spline.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "platform/w32/w32.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

// The cast checks nothing, so the pointer must be one that began as a ZnLayerStackView, as those
// from createView do.
ZnLayerStackView* asView(void* view) { return static_cast<ZnLayerStackView*>(view); }

}  // namespace

void ZnPaintCoreHost::viewImageSize(void* viewImage, int* width, int* height)
{
    auto* image = static_cast<ilImage*>(viewImage);
    *width = image ? image->getXsize() : 2024;
    *height = image ? image->getYsize() : 2024;
}

void* ZnPaintCoreHost::viewImagePixels(void* viewImage)
{
    // The pointer goes back to ilImage first, because dynamic_cast cannot start from void*. A null
    // image and an image of another class both come out as null here.
    auto* image = dynamic_cast<ilMemoryImg*>(static_cast<ilImage*>(viewImage));
    if (!image)
        return nullptr;
    // The buffer is asked for only after the refresh, so that its address belongs to the resident
    // image.
    image->refresh();
    return image->getBuffer();
}

int ZnPaintCoreHost::startTimer(int intervalMs, TimerProc callback, void* context)
{
    return ZnHostTimers::instance().start(intervalMs, callback, context);
}

void ZnPaintCoreHost::stopTimer(int handle) { ZnHostTimers::instance().stop(handle); }

void ZnPaintCoreHost::screenSize(int* width, int* height)
{
    // Asked each time and given back: a context kept for the process would
    // only be lost at exit.
    const w32::HDC display = w32::GetDC(nullptr);
    // The two sizes count only as a pair: a width of 2560 with a height of 0 gives 1920 x 1280,
    // not 2560 x 1280.
    const int w = display ? w32::GetDeviceCaps(display, w32::HORZRES) : 0;
    const int h = display ? w32::GetDeviceCaps(display, w32::VERTRES) : 0;
    if (display)
        w32::ReleaseDC(nullptr, display);
    *width = w > 0 && h > 0 ? w : 1920;
    *height = w > 0 && h > 0 ? h : 1280;
}

void ZnPaintCoreHost::viewUpdate(void* view)
{
    if (view)
        asView(view)->refresh();
}

// The flag is ignored, so this does the same as viewRefreshComposite; only viewUpdate goes through
// refresh() instead.
void ZnPaintCoreHost::viewRefresh(void* view, uint8_t)
{
    if (view)
        asView(view)->showDamage();
}

void ZnPaintCoreHost::viewRefreshComposite(void* view)
{
    if (view)
        asView(view)->showDamage();
}

void ZnPaintCoreHost::viewStartRepaintTimer(void* view, int intervalMs)
{
    if (view)
        asView(view)->startRefreshTimer(intervalMs);
}

void ZnPaintCoreHost::viewStopRepaintTimer(void* view)
{
    if (view)
        asView(view)->stopRefreshTimer();
}

// This is the address of the view's own record, not a copy, so it must not be used after the view
// is gone.
ViewerParms* ZnPaintCoreHost::viewParms(void* view) { return view ? &asView(view)->viewerParms() : nullptr; }

void* ZnPaintCoreHost::createView(int slot, ViewerParms* parms)
{
    // A failed allocation gives null instead of an exception passing through the paint core, and
    // the other view callbacks accept that null.
    return new (std::nothrow) ZnLayerStackView(slot, parms);
}

void ZnPaintCoreHost::refView(void* view)
{
    if (view)
        asView(view)->Ref();
}

void ZnPaintCoreHost::unrefView(void* view)
{
    if (view)
        asView(view)->Unref();
}

void ZnPaintCoreHost::setViewParms(void* view, ViewerParms* parms)
{
    if (view)
        asView(view)->setViewerParms(parms);
}

void* ZnPaintCoreHost::viewImage(void* view) { return view ? asView(view)->viewImage() : nullptr; }

bool ZnPaintCoreHost::isCurrentStackView(int stackIndex)
{
    auto& manager = paintcore::PaintManager::Instance();
    // The index compared is the one the current view reports. A current stack without a view
    // answers false for every index.
    void* view = manager.GetStackView(manager.GetCurrentStackIndex());
    return view && asView(view)->stackIndex() == stackIndex;
}

bool ZnPaintCoreHost::reportMessage(int, int, int, char16_t*, const char16_t*)
{
    // The reply buffer stays unwritten, and the answer is true whatever the message.
    w32::MessageBeep(w32::MB_ICONWARNING);
    return true;
}

void ZnPaintCoreHost::curveFree(void** object) { ag_free(object); }

void* ZnPaintCoreHost::curveFromSpline(void* spline) { return ag_crv_from_bs(static_cast<AG_SPLINE*>(spline)); }

double ZnPaintCoreHost::curveLength(void* curve, double tolerance, int* count)
{
    return ag_crv_length(static_cast<AG_CURVE*>(curve), tolerance, count);
}

int ZnPaintCoreHost::curveTangentAt(void* curve, double parameter, double* out3)
{
    return ag_crv_tangent_at(curve, parameter, out3);
}

int ZnPaintCoreHost::curveArcLengthTo(void* curve, const double* point3, int, double* length)
{
    return ag_obj_arc_length(curve, point3, nullptr, length);
}

int ZnPaintCoreHost::curvePointAtLength(void* curve, double length, double tolerance, double* point3, double* parameter,
                                        int* status)
{
    return ag_crv_pt_at_length(static_cast<AG_CURVE*>(curve), length, tolerance, point3, parameter, status);
}

void* ZnPaintCoreHost::curveCopy(void* curve, int) { return ag_crv_copy(static_cast<AG_CURVE*>(curve), nullptr); }

void* ZnPaintCoreHost::splineCopy(void* spline)
{
    return ag_bs_copy(static_cast<AG_SPLINE*>(spline), nullptr, nullptr);
}

float* ZnPaintCoreHost::splinePoints(void*, int* count)
{
    *count = 0;
    return nullptr;
}

void ZnPaintCoreHost::matchStrokePaths(void*, void*, float** pointsA, float** pointsB, int* count)
{
    *pointsA = nullptr;
    *pointsB = nullptr;
    *count = 0;
}

namespace {

std::function<void()>& layerListRefresh()
{
    // Built on first use, so a refresh can be set even while other statics are still being
    // initialised.
    static std::function<void()> refresh;
    return refresh;
}

}  // namespace

void ZnPaintCoreHost::setLayerListRefresh(std::function<void()> refresh) { layerListRefresh() = std::move(refresh); }

void ZnPaintCoreHost::refreshPalettes()
{
    if (paintcore::PaintManager::Instance().IsInProxy(-2))
        return;
    // An empty function is skipped, since calling one would throw. The stored function runs in
    // place, not from a copy, so it must not call setLayerListRefresh itself.
    if (const std::function<void()>& refresh = layerListRefresh())
        refresh();
}

bool ZnPaintCoreHost::hostPresentsView()
{
    const ZnSketchViewController* controller = ZnSketchViewController::current();
    return controller && controller->isDisabled();
}

char* ZnPaintCoreHost::tempFileName()
{
    // mkstemp makes the file as it names it, so no other process can take
    // the name between the naming and the opening.
    const std::string folder = kyOS::tempDirectory().path().asUTF8();
    // mkstemp overwrites the six X characters in the string's own buffer, so "/tmp/SIDXXXXXX" may
    // become "/tmp/SIDa1B2c3". Without the fallback an empty folder would put the file in the root
    // directory.
    std::string pattern = (folder.empty() ? std::string("/tmp") : folder) + "/SIDXXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return nullptr;
    // Only the name is handed on; the empty file stays on disk until someone removes it.
    close(descriptor);
    // strdup allocates with malloc, so the name must be released with free, not delete.
    return strdup(pattern.c_str());
}

void installPaintCoreHostCallbacks()
{
    // Never destroyed: stacks that outlive the statics at exit (an undo
    // history's) still release their views through it.
    static auto* host = new ZnPaintCoreHost;
    // A repeated call finds the same object and changes nothing; if another host was installed in
    // between, the application's own is put back.
    if (&PaintCoreHostCallbacks::current() != host)
        PaintCoreHostCallbacks::install(host);
}
