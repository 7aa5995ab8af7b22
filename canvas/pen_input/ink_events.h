#pragma once
// The Tablet PC ink path's event sink and collector host. The collector
// reports cursors, packets and strokes to the sink, possibly on a thread of
// its own; the sink turns them into seven window messages (WM_APP + 1 pen
// down, + 3 packet, + 4 eraser end, + 5 in-air position, + 6 tip end, + 7
// pen up) and reaches the window only by posting or sending them; a
// position the messages cannot carry (16 bits a coordinate) is dropped. The
// collector draws nothing and keeps no ink.
#include "platform/tablet/ink_collector.h"
#include "platform/w32/core/types.h"

#include <atomic>
#include <cstdint>
#include <string>

// The dispatch side of the collector's event interface: Invoke hands each
// event number to its handler, the arguments (which arrive last first) in
// their own order. Every handler here does nothing.
class InkCollectorEvents : public ink::IDispatch {
public:
    virtual ~InkCollectorEvents();

    ink::HRESULT QueryInterface(const char* iid, void** out) override;
    // The sink lives inside its host: no counting.
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    ink::HRESULT GetTypeInfoCount(unsigned* count) override;
    ink::HRESULT GetTypeInfo(unsigned index, void** info) override;
    ink::HRESULT GetIDsOfNames(const char16_t* const* names, unsigned count, std::int32_t* ids) override;
    ink::HRESULT Invoke(std::int32_t dispId, ink::DISPPARAMS* params) override;

    virtual void Stroke(ink::IInkCursor*, ink::IUnknown*, bool*) {}
    virtual void CursorDown(ink::IInkCursor*, ink::IUnknown*) {}
    virtual void NewPackets(ink::IInkCursor*, ink::IUnknown*, std::int32_t, const std::vector<std::int32_t>*) {}
    virtual void DblClick() {}
    virtual void MouseMove() {}
    virtual void MouseDown() {}
    virtual void MouseUp() {}
    virtual void MouseWheel() {}
    virtual void NewInAirPackets(ink::IInkCursor*, std::int32_t, const std::vector<std::int32_t>*) {}
    virtual void CursorButtonDown(ink::IInkCursor*, ink::IUnknown*) {}
    virtual void CursorButtonUp(ink::IInkCursor*, ink::IUnknown*) {}
    virtual void CursorInRange(ink::IInkCursor*) {}
    virtual void CursorOutOfRange(ink::IInkCursor*) {}
    virtual void SystemGesture() {}
    virtual void Gesture() {}
    virtual void TabletAdded() {}
    virtual void TabletRemoved() {}

    ink::HRESULT aggregateMarshaler();
    ink::HRESULT connect(ink::IInkCollector* collector);
    void disconnect();

private:
    ink::IConnectionPoint* m_connectionPoint = nullptr;
    w32::DWORD m_cookie = 0;
    ink::IUnknown* m_marshaler = nullptr;
};

class kyInkEvents : public InkCollectorEvents {
public:
    static constexpr unsigned kPenDown = 0x8000 + 1;
    static constexpr unsigned kPacket = 0x8000 + 3;
    static constexpr unsigned kEraser = 0x8000 + 4;
    static constexpr unsigned kInAir = 0x8000 + 5;
    static constexpr unsigned kTip = 0x8000 + 6;
    static constexpr unsigned kPenUp = 0x8000 + 7;

    ~kyInkEvents() override;

    // Window, marshaler, renderer, screen context and the ratios.
    ink::HRESULT initialize(w32::HWND window);
    void shutDown();

    void Stroke(ink::IInkCursor* cursor, ink::IUnknown* stroke, bool* cancel) override;
    void CursorDown(ink::IInkCursor* cursor, ink::IUnknown* stroke) override;
    void NewPackets(ink::IInkCursor* cursor, ink::IUnknown* stroke, std::int32_t count,
                    const std::vector<std::int32_t>* data) override;
    void NewInAirPackets(ink::IInkCursor* cursor, std::int32_t count, const std::vector<std::int32_t>* data) override;
    void CursorButtonUp(ink::IInkCursor* cursor, ink::IUnknown* button) override;
    void CursorOutOfRange(ink::IInkCursor* cursor) override;

    // Ink units (0.01 mm) to pixels, one axis at a time, finer than the
    // renderer's whole pixels.
    void computeRatios();

    std::uint32_t activityStamp() const { return m_activityStamp.load(std::memory_order_relaxed); }
    void setSuspended(bool suspended) { m_suspended.store(suspended); }
    void pressureRange(std::int32_t& minimum, std::int32_t& maximum) const;
    float pixelsPerInkX() const { return m_pixelsPerInkX; }
    float pixelsPerInkY() const { return m_pixelsPerInkY; }

private:
    void touch();
    void touchPacket();
    void penUpAtLast();
    void findTipButton(ink::IInkCursor* cursor);
    bool tipButtonIsUp(ink::IInkCursor* cursor);
    bool isCurrent(ink::IInkCursor* cursor);
    void pollInverted(ink::IInkCursor* cursor);
    void post(unsigned message, w32::WPARAM wParam, w32::LPARAM lParam);

    std::u16string m_tipButtonId;
    w32::HWND m_window = nullptr;
    ink::IInkRenderer* m_renderer = nullptr;
    w32::HDC m_screenDC = nullptr;
    std::atomic<bool> m_suspended{false};
    std::int32_t m_strokeCursorId = 0;
    bool m_penDown = false;
    bool m_eraser = false;
    std::atomic<std::uint32_t> m_activityStamp{0};
    float m_pixelsPerInkX = 0.0f;
    float m_pixelsPerInkY = 0.0f;
    std::int32_t m_lastX = 0, m_lastY = 0;
    std::int32_t m_lastInkX = -1, m_lastInkY = -1;
    // Read on the user-interface thread when the curve is rebuilt.
    std::atomic<std::int32_t> m_pressureMax{0}, m_pressureMin{0};
};

// One collector and its sink for a window.
class kyInkCollectorHost {
public:
    ~kyInkCollectorHost();
    ink::HRESULT initialize(w32::HWND window);
    kyInkEvents& events() { return m_events; }

private:
    ink::IInkCollector* m_collector = nullptr;
    kyInkEvents m_events;
};
