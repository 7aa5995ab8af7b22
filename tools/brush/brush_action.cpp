#include "tools/brush/brush_action.h"

#include "actions/core/action_factory.h"
#include "brushes/apply/brush_application.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/shell/message_pump.h"
#include "tools/brush/brush_tool.h"
#include "tools/brush/brush_tool_context.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <cmath>

namespace {

paintcore::LayerStack* currentStack() { return zn_brush_tool::paint().GetCurrentLayerStack(); }

// Marked hot: it runs on every pen sample, and the hot functions are laid
// out together, so the path takes fewer instruction-cache lines from the
// paint core's work between samples.
[[gnu::hot]] void toImage(float& x, float& y)
{
    if (paintcore::LayerStack* stack = currentStack())
        stack->ViewToImage(&x, &y);
}

// The centre of the canvas position a point keeps, in view coordinates.
[[gnu::hot]] void pointToView(const ZnBrushAction::Point& point, float& x, float& y)
{
    x = float(double(point.x) / 256.0 + 0.5);
    y = float(double(point.y) / 256.0 + 0.5);
    if (paintcore::LayerStack* stack = currentStack())
        stack->ImageToView(&x, &y);
}

std::int64_t fixed(float value) { return std::int64_t(std::trunc(double(value) * 256.0)); }

bool fitsInShort(std::int64_t value) { return value >= -32768 && value <= 32767; }

// The brush tool the last look-up found, until that tool is destroyed: every
// pen sample asks for it. A tool leaves the manager's brush slot only by
// being destroyed (a tool put in its place deletes it), so the tool found
// stays the slot's tool until it forgets itself here.
ZnBrush* g_foundBrush = nullptr;

[[gnu::hot]] ZnBrush* brushTool()
{
    if (g_foundBrush)
        return g_foundBrush;
    if (!ZnSketchToolManager::exists())
        return nullptr;
    g_foundBrush = dynamic_cast<ZnBrush*>(ZnSketchToolManager::instance()->toolById(kBrushToolId));
    return g_foundBrush;
}

// The brush record a replay paints with: one for the process.
kyBrushPresetParameters& replayBrush()
{
    static kyBrushPresetParameters record;
    return record;
}

// The running point follows every event, live and replayed alike.
void advance(ZnBrushAction::Point& point, const kyActionEvent& event, std::uint16_t type)
{
    switch (type) {
    case kStrokeDownEventId: {
        const auto& down = static_cast<const ZnStrokeDownEvent&>(event);
        point = {fixed(down.x), fixed(down.y), 0, std::int64_t(std::trunc(down.time() * 1000.0))};
        break;
    }
    case kStrokeUpEventId: {
        const auto& up = static_cast<const ZnStrokeUpEvent&>(event);
        point = {fixed(up.x), fixed(up.y), 0, std::int64_t(std::trunc(up.time() * 1000.0))};
        break;
    }
    case kStrokePointEventId:
    case kPreviewPointEventId: {
        const auto& p = static_cast<const ZnStrokePointEvent&>(event);
        point = {p.x, p.y, p.pressure, std::int64_t(p.milliseconds)};
        break;
    }
    case kStrokeDeltaEventId: {
        const auto& d = static_cast<const ZnStrokeDeltaEvent&>(event);
        point.x += d.dx;
        point.y += d.dy;
        point.milliseconds += d.dt;
        point.pressure = d.pressure;
        break;
    }
    case kPreviewDeltaEventId: {
        const auto& d = static_cast<const ZnPreviewDeltaEvent&>(event);
        point.x += d.dx;
        point.y += d.dy;
        point.milliseconds += d.dt;
        break;
    }
    default:
        break;
    }
}

}  // namespace

[[gnu::hot]] std::int64_t ZnBrushAction::nowMilliseconds() const
{
    // The time addEvent would stamp: since the first event of this part.
    if (events.empty())
        return 0;
    return std::int64_t(std::trunc(eventClockSeconds() * 1000.0)) & 0xFFFFFFFF;
}

void ZnBrushAction::recordStrokeDown(float x, float y, unsigned modifiers)
{
    m_firstPreviewPending = true;
    toImage(x, y);
    auto* down = new ZnStrokeDownEvent(x, y, modifiers);
    // The colour the brush paints with, which is also what a replay gives
    // the brush back: the paint core's colour may still be an eraser's.
    if (ZnBrush* brush = brushTool()) {
        down->color[0] = brush->color.r;
        down->color[1] = brush->color.g;
        down->color[2] = brush->color.b;
        down->color[3] = brush->color.a;
    }
    addEvent(down);
}

[[gnu::hot]] void ZnBrushAction::recordStrokePoint(float x, float y, float pressure)
{
    toImage(x, y);
    const std::int64_t ms = nowMilliseconds();
    const std::int64_t dx = fixed(x) - m_lastPoint.x, dy = fixed(y) - m_lastPoint.y;
    const std::int64_t p = std::int64_t(double(pressure) * 65535.0);
    const std::int64_t dt = ms - m_lastPoint.milliseconds;
    if (fitsInShort(dx) && fitsInShort(dy) && p >= 0 && p <= 65535 && dt >= 0 && dt <= 65535)
        addEvent(new ZnStrokeDeltaEvent(std::int16_t(dx), std::int16_t(dy), pressure, std::uint16_t(dt)));
    else
        addEvent(new ZnStrokePointEvent(x, y, pressure));
}

void ZnBrushAction::recordStrokeUp(float x, float y)
{
    toImage(x, y);
    addEvent(new ZnStrokeUpEvent(x, y));
}

void ZnBrushAction::recordPreview(float x, float y)
{
    toImage(x, y);
    if (m_firstPreviewPending) {
        m_firstPreviewPending = false;
        addEvent(new ZnPreviewPointEvent(x, y));
        return;
    }
    const std::int64_t ms = nowMilliseconds();
    const std::int64_t dx = fixed(x) - m_lastPoint.x, dy = fixed(y) - m_lastPoint.y;
    const std::int64_t dt = ms - m_lastPoint.milliseconds;
    if (fitsInShort(dx) && fitsInShort(dy) && dt <= 65535 && dt >= 0)
        addEvent(new ZnPreviewDeltaEvent(std::int16_t(dx), std::int16_t(dy), std::uint16_t(dt)));
    else
        addEvent(new ZnPreviewPointEvent(x, y));
}

[[gnu::hot]] void ZnBrushAction::handleEvent(kyActionEvent* event)
{
    if (!event)
        return;
    // One virtual call for the type: it is asked on every sample.
    const std::uint16_t type = event->typeId();
    advance(m_lastPoint, *event, type);
    ZnBrush* brush = brushTool();
    if (!brush)
        return;
    float x = 0, y = 0;
    switch (type) {
    case kStrokeDownEventId:
        pointToView(m_lastPoint, x, y);
        brush->strokeDown(x, y, static_cast<const ZnStrokeDownEvent*>(event)->flags);
        break;
    case kStrokeDeltaEventId:
    case kStrokePointEventId:
        pointToView(m_lastPoint, x, y);
        brush->strokeTo(x, y, float(m_lastPoint.pressure) / 65535.0f);
        break;
    case kPreviewDeltaEventId:
    case kPreviewPointEventId:
        pointToView(m_lastPoint, x, y);
        brush->hover(x, y);
        break;
    case kStrokeUpEventId:
        brush->strokeUp();
        break;
    default:
        break;
    }
}

kyAction* ZnBrushAction::extractRecordedAction()
{
    m_firstPreviewPending = true;
    return kyPersistentAction::extractRecordedAction();
}

bool ZnBrushAction::perform()
{
    if (events.size() <= 1)
        return true;
    kyActionManager& manager = kyActionManager::instance();
    ZnWin32MessagePump& pump = ZnWin32MessagePump::instance();
    Point running;
    kyOS::Stopwatch watch;
    watch.start();
    double playClock = 0.0, lastReading = 0.0;
    auto readClock = [&] {
        const double reading = watch.elapsed();
        playClock += (reading - lastReading) * manager.playbackSpeed();
        lastReading = reading;
    };
    bool insideStroke = false;
    for (kyActionEvent* event : events) {
        // Stopped between events: a stroke under way is finished, nothing
        // further is painted.
        if (!manager.isPlaying() && !manager.isInteractionActive()) {
            if (insideStroke)
                if (ZnBrush* brush = brushTool())
                    brush->strokeUp();
            break;
        }
        if (event->typeId() == kStrokeDownEventId) {
            const auto* down = static_cast<const ZnStrokeDownEvent*>(event);
            if (ZnBrush* brush = brushTool())
                brush->color = kyColorRGBA(down->color[0], down->color[1], down->color[2], down->color[3]);
            replayBrush() = down->parameters;
            applyBrushParameters(replayBrush());
        }
        advance(running, *event, event->typeId());
        // Waits on the program clock, pumping timers meanwhile.
        const double due = double(running.milliseconds) * 0.001;
        while (due > playClock) {
            pump.pump();
            readClock();
            if (due > playClock) {
                sleepWhilePumping((due - playClock) / manager.playbackSpeed());
                readClock();
            }
        }
        handleEvent(event);
        if (event->typeId() == kStrokeDownEventId)
            insideStroke = true;
        else if (event->typeId() == kStrokeUpEventId)
            insideStroke = false;
    }
    return true;
}

namespace {

kyTool* makeBrushTool(ZnSketchToolManager* manager) { return new ZnBrush(manager); }

}  // namespace

void forgetBrushTool(const ZnBrush* brush)
{
    if (brush == g_foundBrush)
        g_foundBrush = nullptr;
}

void registerBrushTool()
{
    kyActionRegistry::instance().registerAction("Brush", createAction<ZnBrushAction>);
    ZnSketchToolManager::addToolMaker(makeBrushTool);
}
