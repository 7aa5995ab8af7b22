#pragma once
// The pen-event compressor a pad passes its presses, drags and releases
// through: presses and releases are forwarded at once, drags may be
// coalesced on a timer. The compressor itself lives with the tools, above
// the canvas; they install a factory for it. Until one is installed every
// event is forwarded at once.
#include "windows/records/pen_event.h"

#include <functional>
#include <memory>

class ZnPadEventCompressor {
public:
    using Handler = std::function<void(const ZnPenEvent&)>;
    virtual ~ZnPadEventCompressor() = default;

    virtual void press(const ZnPenEvent& event) = 0;
    virtual void move(const ZnPenEvent& event) = 0;
    // Forwards the queued move first.
    virtual void release(const ZnPenEvent& event) = 0;

    // Where the forwarded events go; empty handlers drop them.
    Handler pressed, moved, released;

protected:
    static void forward(const Handler& handler, const ZnPenEvent& event)
    {
        if (handler)
            handler(event);
    }
};

// Seconds between the timer's ticks.
using ZnPadEventCompressorFactory = std::function<std::unique_ptr<ZnPadEventCompressor>(double interval)>;
void setPadEventCompressorFactory(ZnPadEventCompressorFactory factory);
std::unique_ptr<ZnPadEventCompressor> makePadEventCompressor(double interval);
