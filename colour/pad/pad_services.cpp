/*
 * Pen events from a pad enter a compressor, pass through the tools' helper and come back by its
 * signals to the callbacks the pad set, perhaps later and merged. A second hook lets the pads ask
 * about the brush tool without knowing the tool manager.
 */
#include "colour/pad/pad_services.h"

#include "canvas/views/pad_event_compressor.h"
#include "canvas/views/pad_view.h"
#include "foundation/core/callback_signal.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

namespace {

class CompressedPadEvents : public ZnPadEventCompressor {
public:
    explicit CompressedPadEvents(double interval) : m_helper(interval)
    {
        // The bindings hold a bare this, so m_tracking ties each connection to this object's
        // lifetime.
        m_helper.pressed.connect(kyRTB::bind(this, &CompressedPadEvents::onPressed), m_tracking);
        m_helper.moved.connect(kyRTB::bind(this, &CompressedPadEvents::onMoved), m_tracking);
        m_helper.released.connect(kyRTB::bind(this, &CompressedPadEvents::onReleased), m_tracking);
    }
    void press(const ZnPenEvent& event) override { m_helper.onPressed(event); }
    void move(const ZnPenEvent& event) override { m_helper.onMoved(event); }
    void release(const ZnPenEvent& event) override { m_helper.onReleased(event); }

private:
    void onPressed(const ZnPenEvent& event) { forward(pressed, event); }
    void onMoved(const ZnPenEvent& event) { forward(moved, event); }
    void onReleased(const ZnPenEvent& event) { forward(released, event); }

    kyRTB::Signal m_tracking;  // declared first: cut after the helper goes
    EventCompressHelper m_helper;
};

}  // namespace

void installPadViewServices()
{
    setPadEventCompressorFactory([](double interval) -> std::unique_ptr<ZnPadEventCompressor> {
        return std::make_unique<CompressedPadEvents>(interval);
    });
    // exists() is asked first, so instance() is reached only when there already is a manager.
    ZnPadView::setBrushToolQuery(
        [] { return ZnSketchToolManager::exists() && ZnSketchToolManager::instance()->isToolActive(kBrushToolId); });
}
