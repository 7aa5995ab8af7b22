/*
 * Puts the colour pad between the pen and the brush on the main canvas. Pen events reach the pad
 * through a client registered with the canvas, and a true result means the pad took the event. The
 * brush asks through its surroundings hooks, which are chained onto whatever was installed before.
 * Signal listeners and hooks look the pad up afresh at each call, so they hold no pointer to it.
 */
#include "app/program/colour_pad_wiring.h"

#include "canvas/controller/sketch_view_controller.h"
#include "colour/pad/color_pad.h"
#include "colour/pad/pad_services.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

namespace {

// Null when no pad exists, without creating one; the constructor is what creates it.
ZnColorPad* pad() { return ZnColorPad::exists() ? ZnColorPad::instance() : nullptr; }

// The brush's hooks give bare coordinates, while the pad takes pen events, so a hover event is
// made up for them.
ZnPenEvent hoverAt(float x, float y) { return ZnPenEvent(x, y, 0.0f, 0, ZnPenEvent::kPen, 1.0f); }

}  // namespace

class ZnColourPadWiring::Client : public ZnPenClient {
public:
    bool onPenDown(const ZnPenEvent& e) override { return pad() && pad()->onPress(e); }
    bool onPenDrag(const ZnPenEvent& e) override { return pad() && pad()->onDrag(e); }
    bool onPenHover(const ZnPenEvent& e) override { return pad() && pad()->onHover(e); }
    bool onPenUp(const ZnPenEvent& e) override { return pad() && pad()->onRelease(e); }
};

ZnColourPadWiring::ZnColourPadWiring(ZnSketchViewController& canvas, ZnSketchToolManager& tools)
    : m_canvas(canvas), m_client(std::make_unique<Client>()), m_alive(std::make_shared<bool>(true))
{
    // Installed before the pad is first created on the next line.
    installPadViewServices();
    ZnColorPad* colourPad = ZnColorPad::instance();
    if (auto* brush = dynamic_cast<ZnBrush*>(tools.toolById(kBrushToolId)))
        colourPad->setColor(brush->color);
    canvas.clients().colourPad = m_client.get();

    // The listeners hold a weak reference; once the wiring drops its own, lock gives null and they
    // do nothing.
    std::weak_ptr<bool> alive = m_alive;
    canvas.tools().pointerLeftView.connect([alive] {
        if (alive.lock() && pad())
            pad()->cancelDrag();
    });
    canvas.tools().canvasSizeChanged.connect([alive] {
        if (alive.lock() && pad() && pad()->isVisible())
            pad()->keepInsideView();
    });

    // The brush asks the pads before it paints or shows its hover; the
    // brush-resize pad may have answered already.
    ZnBrush::Surroundings& around = ZnBrush::surroundings();
    auto takesPress = around.padTakesPress;
    // The pad is asked first, and the earlier hook only when the pad does not contain the point.
    around.padTakesPress = [takesPress](float x, float y) {
        return (pad() && pad()->contains(hoverAt(x, y))) || (takesPress && takesPress(x, y));
    };
    auto claimsHover = around.padClaimsHover;
    around.padClaimsHover = [claimsHover](float x, float y) {
        return (pad() && pad()->onHover(hoverAt(x, y))) || (claimsHover && claimsHover(x, y));
    };
    auto setActive = around.setPadsActive;
    // Unlike the two questions above, this is a notice, so both the pad and the earlier hook are
    // told.
    around.setPadsActive = [setActive](bool active) {
        if (pad())
            pad()->setEnabled(active);
        if (setActive)
            setActive(active);
    };
    colourPad->restoreFromPreferences();
}

ZnColourPadWiring::~ZnColourPadWiring()
{
    // Dropped first, so the signal listeners are silent before the pad is destroyed below.
    m_alive.reset();
    if (m_canvas.clients().colourPad == m_client.get())
        m_canvas.clients().colourPad = nullptr;
    ZnBrush::Surroundings& around = ZnBrush::surroundings();
    around.padTakesPress = nullptr;
    around.padClaimsHover = nullptr;
    around.setPadsActive = nullptr;
    ZnColorPad::destroyInstance();
}

bool ZnColourPadWiring::isShown() { return pad() && pad()->isVisible(); }

void ZnColourPadWiring::toggle()
{
    if (ZnColorPad* colourPad = pad())
        colourPad->toggleShown();
}
