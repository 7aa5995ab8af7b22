/*
 * Lets the paint core reach its windows through callbacks that know views only as untyped
 * pointers. Each view is a small counted record that leads to a window's viewer parameters; an
 * update or refresh follows them to the window handle, finds the window object and has it present
 * itself.
 */
#include "windows/paint_windows/paint_window_host.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "windows/paint_windows/paint_core_window.h"
#include "windows/records/viewer_parms.h"

#include <typeinfo>

namespace {

struct PaintWindowView {
    // Borrowed, not owned: deleting the record leaves the parameters alone, so they must outlive
    // it or be replaced through setViewParms.
    ViewerParms* parms;
    // A new view starts without a reference. One refView makes it 1, and the matching unrefView
    // brings it to 0 and deletes the record.
    int references = 0;
};

// The pointer must have started as an ilImage, as the one from viewImage does. An image of another
// kind gives null, and the callers then answer null pixels and a size of 0 by 0.
ilMemoryImg* memoryImage(void* viewImage) { return dynamic_cast<ilMemoryImg*>(static_cast<ilImage*>(viewImage)); }

class PaintWindowHost : public PaintCoreHostCallbacks {
public:
    void* createView(int, ViewerParms* parms) override { return parms ? new PaintWindowView{parms} : nullptr; }
    void refView(void* view) override
    {
        if (view)
            ++static_cast<PaintWindowView*>(view)->references;
    }
    void unrefView(void* view) override
    {
        auto* own = static_cast<PaintWindowView*>(view);
        if (own && --own->references <= 0)
            delete own;
    }
    ViewerParms* viewParms(void* view) override { return view ? static_cast<PaintWindowView*>(view)->parms : nullptr; }
    void setViewParms(void* view, ViewerParms* parms) override
    {
        // Null parameters are ignored here and refused by createView, so viewImage and present can
        // follow the pointer unchecked.
        if (view && parms)
            static_cast<PaintWindowView*>(view)->parms = parms;
    }
    void* viewImage(void* view) override
    {
        return view ? static_cast<PaintWindowView*>(view)->parms->viewImage : nullptr;
    }
    void* viewImagePixels(void* viewImage) override
    {
        ilMemoryImg* image = memoryImage(viewImage);
        return image ? image->getBuffer() : nullptr;
    }
    void viewImageSize(void* viewImage, int* width, int* height) override
    {
        ilMemoryImg* image = memoryImage(viewImage);
        *width = image ? image->getXsize() : 0;
        *height = image ? image->getYsize() : 0;
    }
    void viewUpdate(void* view) override { present(view); }
    void viewRefresh(void* view, uint8_t) override { present(view); }
    void viewRefreshComposite(void* view) override { present(view); }

private:
    static void present(void* view)
    {
        if (!view)
            return;
        // A handle that belongs to no paint-core window gives null, and the request is dropped.
        auto* window = dynamic_cast<ZnWin32PaintCoreWindow*>(
            ZnWin32Window::fromHandle(static_cast<PaintWindowView*>(view)->parms->window));
        if (window)
            window->presentView();
    }
};

}  // namespace

// May be called repeatedly: after the first installation the current callbacks are already a
// subclass, and the call returns at once.
void ensurePaintWindowHost()
{
    // The default callbacks are a plain PaintCoreHostCallbacks; any subclass
    // is a host someone installed on purpose.
    if (typeid(PaintCoreHostCallbacks::current()) != typeid(PaintCoreHostCallbacks))
        return;
    // Never destroyed: paint-core objects that outlive the statics at exit
    // (an undo history's layer stacks) still release their views through it.
    static auto* host = new PaintWindowHost;
    PaintCoreHostCallbacks::install(host);
}
