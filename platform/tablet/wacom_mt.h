#pragma once
// "wacommt.dll", the pen-tablet maker's multi-touch library, as the touch
// device calls it: loaded by name, twelve entry points taken by name, and
// callbacks that the library makes on threads of its own. No such library
// exists here; the product finds none. Tests put a scriptable one in place
// (`wacommt::fake`), whose callbacks run on threads it starts.
#include "platform/w32/core/types.h"

namespace wacommt {

constexpr int WMT_INTERFACE_VERSION = 3;
constexpr int WMTDeviceTypeOpaque = 0;
constexpr int WMTDeviceTypeIntegrated = 1;
constexpr int WMTFingerStateDown = 1;
constexpr int WMTFingerStateHold = 2;
constexpr int WMTFingerStateUp = 3;

struct WacomMTCapability {
    int Version = WMT_INTERFACE_VERSION;
    int DeviceID = 0;
    int Type = WMTDeviceTypeOpaque;
    float LogicalOriginX = 0.0f;
    float LogicalOriginY = 0.0f;
    float LogicalWidth = 0.0f;
    float LogicalHeight = 0.0f;
    float PhysicalSizeX = 0.0f;  // millimetres
    float PhysicalSizeY = 0.0f;
    int FingerMax = 10;
};

struct WacomMTFinger {
    int FingerID = 0;
    // An opaque pad reports 0..1; a touch screen its logical (screen) units.
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    bool Confidence = false;
    int TouchState = WMTFingerStateDown;
};

struct WacomMTFingerCollection {
    int Version = WMT_INTERFACE_VERSION;
    int DeviceID = 0;
    int FrameNumber = 0;
    int FingerCount = 0;
    WacomMTFinger* Fingers = nullptr;
};

struct WacomMTHitRect {
    float OriginX, OriginY, Width, Height;
};

using WMT_ATTACH_CALLBACK = void (*)(WacomMTCapability capability, void* userData);
using WMT_DETACH_CALLBACK = void (*)(int deviceId, void* userData);
using WMT_FINGER_CALLBACK = int (*)(WacomMTFingerCollection* fingers, void* userData);

using WacomMTInitializeFunction = int (*)(int version);
using WacomMTQuitFunction = void (*)();
using WacomMTRegisterAttachCallbackFunction = int (*)(WMT_ATTACH_CALLBACK callback, void* userData);
using WacomMTRegisterDetachCallbackFunction = int (*)(WMT_DETACH_CALLBACK callback, void* userData);
using WacomMTRegisterFingerReadCallbackFunction = int (*)(int deviceId, WacomMTHitRect* rect, int mode,
                                                          WMT_FINGER_CALLBACK callback, void* userData);

// The loader: a module handle for "wacommt.dll" (any case) when the
// library is present, its entry points by name, and its release.
w32::HMODULE loadLibrary(const char* name);
void* procAddress(w32::HMODULE module, const char* name);
bool freeLibrary(w32::HMODULE module);

namespace fake {

// Puts the scriptable library in place (or takes it away), with every
// entry point; `missing` names one that the library lacks.
void install(bool present, const char* missing = nullptr);
// What WacomMTInitialize and the finger-read registration answer.
void setInitializeResult(int result);
void setFingerRegistrationResult(int result);
bool initialized();
// Each runs the callback registered for it on a thread of its own and
// waits for it; false when none is registered.
bool attach(const WacomMTCapability& capability);
bool detach(int deviceId);
bool sendFingers(int deviceId, const WacomMTFinger* fingers, int count);
// The same, started and not waited for: join with `joinAll`.
void attachAsync(const WacomMTCapability& capability);
void detachAsync(int deviceId);
void sendFingersAsync(int deviceId, const WacomMTFinger* fingers, int count);
void joinAll();

}  // namespace fake

}  // namespace wacommt
