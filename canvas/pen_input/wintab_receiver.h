#pragma once
// ZnWintabReceiver: pen input through the tablet driver's Wintab
// interface. Each WT_PACKET message is decoded into a pen event with a
// fractional position (1/255 steps) and a pressure from the Wintab curve;
// the pen's left-button actions start, continue and end strokes, its
// eraser cursor turns the side. Packets that arrive while the pointer is
// outside the window are dropped and passed on. User-interface thread only.
#include "canvas/pen_input/input_receiver.h"
#include "canvas/pen_input/wintab_device.h"
#include "ui/win32/tablet_receivers.h"
#include "windows/window/input_handlers.h"

// A program window's Wintab handler, or a toolkit window's Wintab receiver.
class ZnWintabReceiver : public ZnWintabInputHandler, public kyUI::TabletWintabReceiver, public ZnInputReceiver {
public:
    explicit ZnWintabReceiver(ZnWin32Window& window);
    explicit ZnWintabReceiver(ZnDeviceEventHandler& handler);
    ~ZnWintabReceiver() override;

    bool enableWintab();
    void disableWintab();
    void onPacket(w32::WPARAM wParam, w32::LPARAM lParam) override;
    void updatePressureCurve() override;
    void bringContextToFront();
    void disableContext() override;
    void enableContext() override;
    bool discardPressedPackets();

    bool isEnabled() const override { return m_enabled; }
    bool open() override { return enableWintab(); }
    void close() override { disableWintab(); }
    bool isOpen() const override { return m_enabled; }
    void onMouseEnter() override { bringContextToFront(); }

    kyWintabDevice& device() { return m_device; }
    wintab::HCTX context() const { return m_context; }

private:
    kyWintabDevice m_device;
    wintab::HCTX m_context = nullptr;
};
