#pragma once
// kyWintabDevice: one window's digitising context of the tablet driver
// behind "Wintab32", loaded by name at run time. The context maps the
// tablet onto the screen area with sub-pixel output resolution (5, 4 or 3
// bits, as the screen's size allows); packets are read from the context's
// queue, exactly the one a WT_PACKET message announces. Nothing of the
// driver is linked: a missing module or entry point leaves the path off.
// User-interface thread only.
#include "platform/tablet/wintab32.h"
#include "platform/w32/core/types.h"

#include <cstdint>

struct WintabSample {
    bool valid = false;
    std::int32_t x = 0, y = 0;  // whole screen pixels, y downward
    std::int32_t pressure = 0;
    std::int32_t azimuth = 0, altitude = 0, twist = 0;
    std::int32_t cursor = 0;
    std::int32_t fractionX = 0, fractionY = 0;  // 0..255
};

class kyWintabDevice {
public:
    static constexpr unsigned kMaxContexts = 10;
    static constexpr int kQueuePackets = 256;
    static constexpr int kOpenAttempts = 6;

    kyWintabDevice() = default;
    ~kyWintabDevice();
    kyWintabDevice(const kyWintabDevice&) = delete;
    kyWintabDevice& operator=(const kyWintabDevice&) = delete;

    bool load();
    bool unload();
    void initialize();
    // The context for the window, or null: also when the screen area is
    // empty or too large for a context's output extent. A failed open
    // leaves no owner, so a later attempt may succeed.
    wintab::HCTX open(w32::HWND window);
    void closeAll();
    wintab::HCTX resolveContext(wintab::HCTX context) const;
    // False for a packet the queue does not hold, for the first packets of
    // cursor 0 that are filtered, and for one whose position lies on no
    // screen (beyond kMaxPenCoordinate).
    bool readPacket(const w32::MSG& message, WintabSample& sample);
    // Which mouse-button actions the pressed pen buttons stand for; true
    // when any of the first three buttons is pressed.
    bool readButtons(const w32::MSG& message, bool& left, bool& middle, bool& right);
    void flushQueue(const w32::MSG& message, bool inclusive);
    void flushAll(wintab::HCTX context);
    void pressureRange(std::int32_t& minimum, std::int32_t& maximum) const;
    void setContextEnabled(wintab::HCTX context, bool enabled);
    void bringToFront(wintab::HCTX context, bool toTop);
    bool drainPressedPackets();

    bool isReady() const { return m_ready; }
    w32::HWND ownerWindow() const { return m_ownerWindow; }
    int subPixelShift() const { return m_subPixelShift; }
    std::int32_t outputHeight() const { return m_outputHeight; }

    // The shift for a screen area: 5 when both sides are below 2048, 4 when
    // below 4096, else 3.
    static int shiftFor(std::int32_t width, std::int32_t height);
    // Whether the first packets of cursor 0 are still being filtered.
    static bool filteringFirstPackets();
    static void resetFirstPacketFilter();

private:
    wintab::HCTX openContext(w32::HWND window, wintab::LOGCONTEXTA& context);
    // The driver's answer, when it is one of the item's size: its size is
    // asked first, so that no answer is written past the item.
    bool ask(w32::UINT category, w32::UINT index, void* item, w32::UINT size);
    template <class T>
    bool ask(w32::UINT category, w32::UINT index, T& item)
    {
        return ask(category, index, &item, sizeof item);
    }
    bool peek(const w32::MSG& message, wintab::PACKET& packet);

    bool m_ready = false;
    w32::HMODULE m_module = nullptr;
    w32::HWND m_ownerWindow = nullptr;
    unsigned m_contextCount = 0;
    wintab::HCTX m_contexts[kMaxContexts] = {};
    unsigned m_deviceCount = 0;
    std::int32_t m_pressureMin = 0, m_pressureMax = 0;
    std::int32_t m_screenOriginX = 0, m_screenOriginY = 0, m_screenWidth = 0, m_screenHeight = 0;
    int m_subPixelShift = 5;
    std::int32_t m_outputHeight = 0;

    wintab::WTInfoAFunction m_info = nullptr;
    wintab::WTQueueSizeSetFunction m_queueSizeSet = nullptr;
    wintab::WTOpenAFunction m_open = nullptr;
    wintab::WTCloseFunction m_close = nullptr;
    wintab::WTDataPeekFunction m_dataPeek = nullptr;
    wintab::WTDataGetFunction m_dataGet = nullptr;
    wintab::WTQueuePacketsExFunction m_queuePacketsEx = nullptr;
    wintab::WTOverlapFunction m_overlap = nullptr;
    wintab::WTEnableFunction m_enable = nullptr;
};
