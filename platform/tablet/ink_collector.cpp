#include "platform/tablet/ink_collector.h"

#include "platform/w32/w32.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace ink {

namespace {

// Reference counting shared by the stand-in's objects.
template <class Interface>
class Counted : public Interface {
public:
    virtual ~Counted() = default;
    unsigned long AddRef() override { return ++m_references; }
    unsigned long Release() override
    {
        const unsigned long left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT QueryInterface(const char* iid, void** out) override
    {
        if (std::strcmp(iid, IID_IUnknown) == 0) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

private:
    unsigned long m_references = 1;
};

class Marshaler : public Counted<IUnknown> {};

class Button : public Counted<IInkCursorButton> {
public:
    explicit Button(const fake::Button& b) : m_button(b) {}
    HRESULT get_Id(std::u16string* id) override
    {
        *id = m_button.id;
        return S_OK;
    }
    HRESULT get_State(int* state) override
    {
        *state = m_button.state;
        return S_OK;
    }

private:
    fake::Button m_button;
};

class Tablet : public Counted<IInkTablet> {
public:
    explicit Tablet(const fake::Cursor& c) : m_cursor(c) {}
    HRESULT get_HardwareCapabilities(int* capabilities) override
    {
        *capabilities = m_cursor.hardProximity ? THWC_HardProximity : 0;
        return S_OK;
    }
    HRESULT GetPropertyMetrics(const char* property, std::int32_t* minimum, std::int32_t* maximum) override
    {
        if (!m_cursor.pressureMetrics || std::strcmp(property, STR_GUID_NORMALPRESSURE) != 0)
            return E_FAIL;
        *minimum = m_cursor.pressureMin;
        *maximum = m_cursor.pressureMax;
        return S_OK;
    }

private:
    fake::Cursor m_cursor;
};

class Cursor : public Counted<IInkCursor> {
public:
    explicit Cursor(const fake::Cursor& c) : m_cursor(c)
    {
        for (const fake::Button& b : c.buttons)
            m_buttons.push_back(new Button(b));
    }
    ~Cursor() override
    {
        for (IInkCursorButton* b : m_buttons)
            b->Release();
    }
    HRESULT get_Id(std::int32_t* id) override
    {
        *id = m_cursor.id;
        return S_OK;
    }
    HRESULT get_Inverted(bool* inverted) override
    {
        *inverted = m_cursor.inverted;
        return S_OK;
    }
    HRESULT get_Tablet(IInkTablet** tablet) override
    {
        *tablet = new Tablet(m_cursor);
        return S_OK;
    }
    HRESULT get_Buttons(std::vector<IInkCursorButton*>* buttons) override
    {
        *buttons = m_buttons;
        return S_OK;
    }

private:
    fake::Cursor m_cursor;
    std::vector<IInkCursorButton*> m_buttons;
};

struct State {
    std::mutex lock;
    bool installed = false;
    fake::Platform platform;
    class Collector* collector = nullptr;
};

State& state()
{
    static State* s = new State;
    return *s;
}

class Renderer : public Counted<IInkRenderer> {
public:
    explicit Renderer(double scale) : m_scale(scale) {}
    HRESULT InkSpaceToPixel(w32::HDC, std::int32_t* x, std::int32_t* y) override
    {
        *x = static_cast<std::int32_t>(std::lround(*x * m_scale));
        *y = static_cast<std::int32_t>(std::lround(*y * m_scale));
        return S_OK;
    }

private:
    double m_scale;
};

class Collector;

// Each keeps its collector alive while it lives.
class ConnectionPoint : public Counted<IConnectionPoint> {
public:
    explicit ConnectionPoint(Collector& owner);
    ~ConnectionPoint() override;
    HRESULT Advise(IUnknown* sink, w32::DWORD* cookie) override;
    HRESULT Unadvise(w32::DWORD cookie) override;

private:
    Collector& m_owner;
};

class Container : public Counted<IConnectionPointContainer> {
public:
    explicit Container(Collector& owner);
    ~Container() override;
    HRESULT FindConnectionPoint(const char* iid, IConnectionPoint** point) override;

private:
    Collector& m_owner;
};

class Collector : public Counted<IInkCollector> {
public:
    Collector()
    {
        std::lock_guard<std::mutex> guard(state().lock);
        state().collector = this;
    }
    ~Collector() override
    {
        std::lock_guard<std::mutex> guard(state().lock);
        if (state().collector == this)
            state().collector = nullptr;
        if (sink)
            sink->Release();
    }
    HRESULT QueryInterface(const char* iid, void** out) override
    {
        if (std::strcmp(iid, IID_IConnectionPointContainer) == 0) {
            *out = new Container(*this);
            return S_OK;
        }
        return Counted<IInkCollector>::QueryInterface(iid, out);
    }
    HRESULT put_hWnd(w32::HWND w) override
    {
        window = w;
        return S_OK;
    }
    HRESULT put_DynamicRendering(bool on) override
    {
        if (state().platform.dynamicRenderingFails)
            return E_FAIL;
        dynamicRendering = on;
        return S_OK;
    }
    HRESULT get_DynamicRendering(bool* on) override
    {
        *on = dynamicRendering;
        return S_OK;
    }
    HRESULT put_AutoRedraw(bool on) override
    {
        autoRedraw = on;
        return S_OK;
    }
    HRESULT get_AutoRedraw(bool* on) override
    {
        *on = autoRedraw;
        return S_OK;
    }
    HRESULT put_MousePointer(int) override { return S_OK; }
    HRESULT put_MouseIcon(void*) override { return S_OK; }
    HRESULT SetEventInterest(int event, bool listen) override
    {
        if (state().platform.eventInterestFails)
            return E_FAIL;
        if (listen)
            interest.insert(event);
        else
            interest.erase(event);
        return S_OK;
    }
    HRESULT put_Enabled(bool on) override
    {
        enabled = on;
        return S_OK;
    }

    w32::HWND window = nullptr;
    bool dynamicRendering = true;
    bool autoRedraw = true;
    bool enabled = false;
    std::set<int> interest{ICEI_CursorDown, ICEI_Stroke};
    IDispatch* sink = nullptr;
};

ConnectionPoint::ConnectionPoint(Collector& owner) : m_owner(owner) { m_owner.AddRef(); }
ConnectionPoint::~ConnectionPoint() { m_owner.Release(); }
Container::Container(Collector& owner) : m_owner(owner) { m_owner.AddRef(); }
Container::~Container() { m_owner.Release(); }

HRESULT ConnectionPoint::Advise(IUnknown* sink, w32::DWORD* cookie)
{
    void* dispatch = nullptr;
    if (!sink || failed(sink->QueryInterface(IID_IDispatch, &dispatch)))
        return E_NOINTERFACE;
    m_owner.sink = static_cast<IDispatch*>(dispatch);
    *cookie = 1;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(w32::DWORD cookie)
{
    if (cookie != 1 || !m_owner.sink)
        return E_FAIL;
    m_owner.sink->Release();
    m_owner.sink = nullptr;
    return S_OK;
}

HRESULT Container::FindConnectionPoint(const char* iid, IConnectionPoint** point)
{
    if (std::strcmp(iid, DIID__IInkCollectorEvents) != 0)
        return E_NOINTERFACE;
    *point = new ConnectionPoint(m_owner);
    return S_OK;
}

VARIANT objectArg(IUnknown* object)
{
    VARIANT v;
    v.type = VARIANT::Object;
    v.object = object;
    return v;
}

VARIANT numberArg(std::int32_t n)
{
    VARIANT v;
    v.type = VARIANT::I4;
    v.i4 = n;
    return v;
}

// Calls the connected sink, on a thread of its own when asked.
void invoke(std::int32_t dispId, const std::function<std::vector<VARIANT>(IUnknown*)>& arguments,
            const fake::Cursor* cursor, bool onOwnThread)
{
    auto call = [&] {
        IDispatch* sink = nullptr;
        {
            std::lock_guard<std::mutex> guard(state().lock);
            if (state().collector)
                sink = state().collector->sink;
        }
        if (!sink)
            return;
        Cursor* c = cursor ? new Cursor(*cursor) : nullptr;
        DISPPARAMS params;
        params.args = arguments(c);
        sink->Invoke(dispId, &params);
        if (c)
            c->Release();
    };
    if (onOwnThread) {
        // The sink may send to the caller's windows meanwhile: the caller
        // serves them while it waits, as a retrieving thread does.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            call();
            done = true;
        });
        while (!done) {
            w32::MSG message;
            w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_NOREMOVE);
            std::this_thread::yield();
        }
        thread.join();
    } else {
        call();
    }
}

}  // namespace

HRESULT CoCreateInstance(const char* clsid, const char*, void** out)
{
    *out = nullptr;
    if (std::strcmp(clsid, CLSID_InkCollector) == 0) {
        {
            std::lock_guard<std::mutex> guard(state().lock);
            if (!state().installed)
                return CLASS_E_NOTREGISTERED;
        }
        *out = static_cast<IInkCollector*>(new Collector);
        return S_OK;
    }
    std::lock_guard<std::mutex> guard(state().lock);
    if (!state().installed)
        return CLASS_E_NOTREGISTERED;
    if (std::strcmp(clsid, CLSID_InkRenderer) == 0) {
        if (state().platform.rendererFails)
            return E_FAIL;
        *out = static_cast<IInkRenderer*>(new Renderer(state().platform.pixelsPerInk));
        return S_OK;
    }
    return CLASS_E_NOTREGISTERED;
}

HRESULT CoCreateFreeThreadedMarshaler(IUnknown*, IUnknown** marshaler)
{
    std::lock_guard<std::mutex> guard(state().lock);
    if (state().platform.marshalerFails) {
        *marshaler = nullptr;
        return E_FAIL;
    }
    *marshaler = new Marshaler;
    return S_OK;
}

namespace fake {

void install(const Platform* platform)
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().installed = platform != nullptr;
    state().platform = platform ? *platform : Platform();
}

w32::HWND collectorWindow()
{
    std::lock_guard<std::mutex> guard(state().lock);
    return state().collector ? state().collector->window : nullptr;
}

bool collectorEnabled()
{
    std::lock_guard<std::mutex> guard(state().lock);
    return state().collector && state().collector->enabled;
}

bool interestedIn(int event)
{
    std::lock_guard<std::mutex> guard(state().lock);
    return state().collector && state().collector->interest.count(event) != 0;
}

bool sinkConnected()
{
    std::lock_guard<std::mutex> guard(state().lock);
    return state().collector && state().collector->sink;
}

void cursorDown(const Cursor& cursor, bool onOwnThread)
{
    invoke(
        DISPID_ICECursorDown,
        [](IUnknown* c) {
            return std::vector<VARIANT>{objectArg(nullptr), objectArg(c)};
        },
        &cursor, onOwnThread);
}

namespace {

VARIANT arrayArg(const std::vector<std::int32_t>& values)
{
    VARIANT v;
    v.type = VARIANT::Array;
    v.array = &values;
    return v;
}

}  // namespace

void newPackets(const Cursor& cursor, const std::vector<std::int32_t>& values, int packetCount, bool onOwnThread)
{
    invoke(
        DISPID_ICENewPackets,
        [&](IUnknown* c) {
            return std::vector<VARIANT>{arrayArg(values), numberArg(packetCount), objectArg(nullptr), objectArg(c)};
        },
        &cursor, onOwnThread);
}

void newInAirPackets(const Cursor& cursor, const std::vector<std::int32_t>& values, int packetCount, bool onOwnThread)
{
    invoke(
        DISPID_ICENewInAirPackets,
        [&](IUnknown* c) {
            return std::vector<VARIANT>{arrayArg(values), numberArg(packetCount), objectArg(c)};
        },
        &cursor, onOwnThread);
}

bool stroke(const Cursor& cursor, bool onOwnThread)
{
    bool cancel = false;
    invoke(
        DISPID_ICEStroke,
        [&](IUnknown* c) {
            VARIANT flag;
            flag.type = VARIANT::BoolRef;
            flag.flagRef = &cancel;
            return std::vector<VARIANT>{flag, objectArg(nullptr), objectArg(c)};
        },
        &cursor, onOwnThread);
    return cancel;
}

void cursorButtonUp(const Cursor& cursor, bool onOwnThread)
{
    invoke(
        DISPID_ICECursorButtonUp,
        [](IUnknown* c) {
            return std::vector<VARIANT>{objectArg(nullptr), objectArg(c)};
        },
        &cursor, onOwnThread);
}

void cursorOutOfRange(const Cursor& cursor, bool onOwnThread)
{
    invoke(
        DISPID_ICECursorOutOfRange, [](IUnknown* c) { return std::vector<VARIANT>{objectArg(c)}; }, &cursor,
        onOwnThread);
}

void raise(std::int32_t dispId)
{
    invoke(
        dispId, [](IUnknown*) { return std::vector<VARIANT>{}; }, nullptr, false);
}

}  // namespace fake

}  // namespace ink
