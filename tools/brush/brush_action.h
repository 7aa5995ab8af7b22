#pragma once
// ZnBrushAction ("Brush"): the persistent action of the brush tool. Each pen
// step becomes an event in image coordinates (a stroke-down carrying the
// whole brush and colour, compact deltas while a move fits, absolute points
// otherwise, a stroke-up; hover positions alike) and is applied at once:
// the position, restored from the event, goes back to view coordinates and
// reaches the brush tool's stroke operations. A replay restores the
// recorded brush and colour at every stroke-down and paints again at the
// recorded pace.
#include "actions/core/point_events.h"
#include "actions/core/stroke_events.h"
#include "services/actions/persistent_action.h"

#include <cstdint>

class ZnBrushAction : public kyPersistentAction {
public:
    // As the tool and the registry's factory make it: registered as in progress.
    ZnBrushAction() : kyPersistentAction(true) {}
    explicit ZnBrushAction(bool registerInProgress) : kyPersistentAction(registerInProgress) {}

    // View coordinates, as the pen handlers have them.
    void recordStrokeDown(float x, float y, unsigned modifiers);
    void recordStrokePoint(float x, float y, float pressure);
    void recordStrokeUp(float x, float y);
    void recordPreview(float x, float y);

    void handleEvent(kyActionEvent* event) override;
    kyAction* extractRecordedAction() override;
    // Replays the events at their recorded pace (deltas paced by the time
    // they add up to); stops between events when playing and dragging both
    // end, finishing a stroke it is inside.
    bool perform() override;
    kyPersistentAction* createEmpty() override { return new ZnBrushAction(false); }
    kyString::CString typeName() const override { return "Brush"; }

    // The position, pressure and time of the last event applied: 1/256
    // image pixel, 1/65535, whole milliseconds.
    struct Point {
        std::int64_t x = 0, y = 0;
        std::int64_t pressure = 0;
        std::int64_t milliseconds = 0;
    };
    const Point& lastPoint() const { return m_lastPoint; }

private:
    std::int64_t nowMilliseconds() const;

    bool m_firstPreviewPending = true;
    Point m_lastPoint;
};

class ZnBrush;
// A brush tool being destroyed is no longer the one events are applied to.
void forgetBrushTool(const ZnBrush* brush);

// "Brush" in the action registry and the brush tool among the tools that
// every tool manager made afterwards holds. Safe to call more than once.
void registerBrushTool();
