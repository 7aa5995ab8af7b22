#pragma once
// The canvas the view tests draw on: a view controller of a fixed size, a
// layer-stack view of their own that only keeps the overlay list, and the
// test pictures as the program's resources.
#include "canvas/testing/test_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "canvas/views/view.h"
#include "canvas/views/view_surface.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/view_display_scale.h"

#include <memory>

class OverlayOnlyView : public ZnLSVBase {
public:
    void invalidateBox(const ilTile&, bool) override {}

protected:
    ilTile viewImageBounds() const override { return ilTile(0, 0, 0, 4000, 4000, 1); }
};

// The controller's view is `scale` times its client area.
class ScaledViewController : public TestViewController {
public:
    ScaledViewController(int width, int height) : TestViewController(0, width, height) {}
    int viewWidth() const override { return int(float(clientWidth()) * scale); }
    int viewHeight() const override { return int(float(clientHeight()) * scale); }
    float scale = 1.0f;
};

class ViewCanvas {
public:
    explicit ViewCanvas(int width = 800, int height = 600) : controller(width, height)
    {
        gdiplusAcquire();
        static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
            ->setProgramModule(w32::GetModuleHandleW(nullptr));
        s_view = &view;
        setLayerStackViewSource([]() -> ZnLSVBase* { return s_view; });
        s_controller = &controller;
        setViewDisplayScaleSource([] { return s_controller->displayScale(); });
    }
    ~ViewCanvas()
    {
        setLayerStackViewSource(nullptr);
        setViewDisplayScaleSource(nullptr);
        s_view = nullptr;
        s_controller = nullptr;
    }
    // The display scale becomes `scale` and the listeners are told.
    void setDisplayScale(float scale)
    {
        controller.scale = scale;
        for (auto& listener : controller.displayScaleChanged)
            listener();
    }
    ilImage* overlayImage(int index) const
    {
        ilImage* image = nullptr;
        int x = 0, y = 0, z = 0;
        float opacity = 0;
        ilTile bounds;
        return view.overlayAt(index, &image, &x, &y, &bounds, &opacity, &z) ? image : nullptr;
    }
    ZnViewPoint overlayPosition(int index) const
    {
        ilImage* image = nullptr;
        int x = -1, y = -1, z = 0;
        float opacity = 0;
        ilTile bounds;
        view.overlayAt(index, &image, &x, &y, &bounds, &opacity, &z);
        return {x, y};
    }

    OverlayOnlyView view;
    ScaledViewController controller;

private:
    static inline OverlayOnlyView* s_view = nullptr;
    static inline ScaledViewController* s_controller = nullptr;
};

inline ZnPenEvent pen(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kPen, 1.0f); }
