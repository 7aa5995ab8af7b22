#pragma once
// A source of finger samples for the canvas. At start-up the shell makes
// each kind in turn and the first that starts is the one in use.

class ZnTouchDevice {
public:
    virtual ~ZnTouchDevice() = default;
    // True when the device took up its work.
    virtual bool start() = 0;
    virtual void stop() = 0;
};
