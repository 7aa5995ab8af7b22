#pragma once
// A press on the canvas suspends touch gestures until its release, so a
// pen on the surface is never read as a gesture. The touch library
// installs what does it; until then nothing is suspended.
class ZnGestureSuspension {
public:
    virtual ~ZnGestureSuspension() = default;
    virtual void suspendGestures() = 0;
    virtual void resumeGestures() = 0;

    // The installed one (not owned), or null.
    static ZnGestureSuspension* installed();
    static void install(ZnGestureSuspension* suspension);
};
