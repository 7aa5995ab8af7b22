#pragma once
// The Tablet PC ink platform's automation objects as the Ink receiver
// uses them, in a COM-like shape of our own: an ink collector attached to
// a window, which reports cursors, packets and strokes to an event sink
// through a dispatch interface (arguments in reverse order), a renderer that
// turns ink space (0.01 mm) into whole pixels, and the cursors, their
// buttons and tablets. No ink platform exists here: creating the objects
// fails until a test puts the scriptable one in place (`ink::fake`), which
// can raise its events from a thread of its own.
#include "platform/w32/core/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ink {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT CLASS_E_NOTREGISTERED = static_cast<HRESULT>(0x80040154);
inline bool failed(HRESULT hr) { return hr < 0; }

// Interface and class names stand for their identifiers.
constexpr const char* IID_IUnknown = "IUnknown";
constexpr const char* IID_IDispatch = "IDispatch";
constexpr const char* IID_IMarshal = "IMarshal";
constexpr const char* IID_IConnectionPointContainer = "IConnectionPointContainer";
constexpr const char* DIID__IInkCollectorEvents = "_IInkCollectorEvents";
constexpr const char* CLSID_InkCollector = "InkCollector";
constexpr const char* CLSID_InkRenderer = "InkRenderer";
// The normal-pressure packet property.
constexpr const char* STR_GUID_NORMALPRESSURE = "{7307502D-F9F4-4E18-B3F2-2CE1B1A3610C}";

// Event interest and event numbers of the collector's event interface.
enum InkCollectorEventInterest {
    ICEI_CursorDown = 0,
    ICEI_Stroke = 1,
    ICEI_NewPackets = 2,
    ICEI_NewInAirPackets = 3,
    ICEI_CursorButtonUp = 5,
    ICEI_CursorOutOfRange = 7,
    ICEI_MouseDown = 11,
    ICEI_MouseUp = 13,
};
enum InkCollectorEventId {
    DISPID_ICEStroke = 1,
    DISPID_ICECursorDown = 2,
    DISPID_ICENewPackets = 3,
    DISPID_ICENewInAirPackets = 4,
    DISPID_ICECursorButtonDown = 5,
    DISPID_ICECursorButtonUp = 6,
    DISPID_ICECursorInRange = 7,
    DISPID_ICECursorOutOfRange = 8,
    DISPID_ICESystemGesture = 9,
    DISPID_ICEGesture = 10,
    DISPID_ICETabletAdded = 11,
    DISPID_ICETabletRemoved = 12,
    DISPID_IOEDblClick = 25,
    DISPID_IOEMouseDown = 27,
    DISPID_IOEMouseMove = 31,
    DISPID_IOEMouseUp = 32,
    DISPID_IOEMouseWheel = 33,
};
enum InkCursorButtonState { ICBS_Unavailable = 0, ICBS_Up = 1, ICBS_Down = 2 };
constexpr int THWC_HardProximity = 0x4;
constexpr int IMP_Custom = 99;

class IUnknown {
public:
    virtual HRESULT QueryInterface(const char* iid, void** out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IUnknown() = default;
};

// One argument of an event: a number, a flag, an object, a packet array or
// a flag to write back.
struct VARIANT {
    enum Type { Empty, I4, Bool, Object, Array, BoolRef } type = Empty;
    std::int32_t i4 = 0;
    bool flag = false;
    IUnknown* object = nullptr;
    const std::vector<std::int32_t>* array = nullptr;
    bool* flagRef = nullptr;
};

struct DISPPARAMS {
    std::vector<VARIANT> args;  // last argument first
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(unsigned* count) = 0;
    virtual HRESULT GetTypeInfo(unsigned index, void** info) = 0;
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, unsigned count, std::int32_t* ids) = 0;
    virtual HRESULT Invoke(std::int32_t dispId, DISPPARAMS* params) = 0;

protected:
    ~IDispatch() = default;
};

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT Advise(IUnknown* sink, w32::DWORD* cookie) = 0;
    virtual HRESULT Unadvise(w32::DWORD cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT FindConnectionPoint(const char* iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class IInkCursorButton : public IUnknown {
public:
    virtual HRESULT get_Id(std::u16string* id) = 0;
    virtual HRESULT get_State(int* state) = 0;

protected:
    ~IInkCursorButton() = default;
};

class IInkTablet : public IUnknown {
public:
    virtual HRESULT get_HardwareCapabilities(int* capabilities) = 0;
    virtual HRESULT GetPropertyMetrics(const char* property, std::int32_t* minimum, std::int32_t* maximum) = 0;

protected:
    ~IInkTablet() = default;
};

class IInkCursor : public IUnknown {
public:
    virtual HRESULT get_Id(std::int32_t* id) = 0;
    virtual HRESULT get_Inverted(bool* inverted) = 0;
    virtual HRESULT get_Tablet(IInkTablet** tablet) = 0;
    // Borrowed: valid while the cursor lives.
    virtual HRESULT get_Buttons(std::vector<IInkCursorButton*>* buttons) = 0;

protected:
    ~IInkCursor() = default;
};

class IInkRenderer : public IUnknown {
public:
    virtual HRESULT InkSpaceToPixel(w32::HDC dc, std::int32_t* x, std::int32_t* y) = 0;

protected:
    ~IInkRenderer() = default;
};

class IInkCollector : public IUnknown {
public:
    virtual HRESULT put_hWnd(w32::HWND window) = 0;
    virtual HRESULT put_DynamicRendering(bool on) = 0;
    virtual HRESULT get_DynamicRendering(bool* on) = 0;
    virtual HRESULT put_AutoRedraw(bool on) = 0;
    virtual HRESULT get_AutoRedraw(bool* on) = 0;
    virtual HRESULT put_MousePointer(int pointer) = 0;
    virtual HRESULT put_MouseIcon(void* icon) = 0;
    virtual HRESULT SetEventInterest(int event, bool listen) = 0;
    virtual HRESULT put_Enabled(bool on) = 0;

protected:
    ~IInkCollector() = default;
};

// Makes a collector or a renderer (reference held by the caller).
HRESULT CoCreateInstance(const char* clsid, const char* iid, void** out);
// The free-threaded marshaler aggregated by an object.
HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler);

namespace fake {

struct Button {
    std::u16string id;
    int state = ICBS_Up;
};

// One pen (or the mouse, which has no hard proximity).
struct Cursor {
    std::int32_t id = 1;
    bool inverted = false;
    bool hardProximity = true;
    bool pressureMetrics = true;
    std::int32_t pressureMin = 0, pressureMax = 1023;
    std::vector<Button> buttons{{u"tip", ICBS_Up}, {u"barrel", ICBS_Up}};
};

struct Platform {
    double pixelsPerInk = 0.0378;  // the renderer's scale
    bool marshalerFails = false;
    bool rendererFails = false;
    bool eventInterestFails = false;
    bool dynamicRenderingFails = false;
};

// Puts the ink platform in place (null takes it away).
void install(const Platform* platform);
// The collector made last: its window, whether it is enabled, its event
// interest, and whether a sink is connected.
w32::HWND collectorWindow();
bool collectorEnabled();
bool interestedIn(int event);
bool sinkConnected();

// Raising the collector's events; each runs on a thread of its own (and is
// waited for) when `onOwnThread` is set. Packets are values per packet
// (x, y in ink space, then the pressure when the tablet reports it).
void cursorDown(const Cursor& cursor, bool onOwnThread = false);
void newPackets(const Cursor& cursor, const std::vector<std::int32_t>& values, int packetCount,
                bool onOwnThread = false);
void newInAirPackets(const Cursor& cursor, const std::vector<std::int32_t>& values, int packetCount,
                     bool onOwnThread = false);
// Answers the cancel flag the sink set.
bool stroke(const Cursor& cursor, bool onOwnThread = false);
void cursorButtonUp(const Cursor& cursor, bool onOwnThread = false);
void cursorOutOfRange(const Cursor& cursor, bool onOwnThread = false);
// Any event number with no arguments (for those the sink ignores).
void raise(std::int32_t dispId);

}  // namespace fake

}  // namespace ink
