// Fuzz target: the input is a tablet driver's answers (screen area, output
// extents, axes, pressure range, buttons and their map) followed by packets
// as the driver queues them, every field any value. The packets go through
// the driver's queue, are announced to a window and read by its Wintab
// receiver; some are announced with a serial the queue does not hold or
// for another context, some pile up unread, and some are flushed or drained
// by the receiver's other paths.
#include "fuzz_input.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "canvas/pen_input/wintab_receiver.h"
#include "platform/tablet/wintab32.h"
#include "platform/w32/testing/w32test.h"

#include <cstdlib>

using namespace w32;
using namespace wintab;

namespace {

constexpr int kLeft = 100, kTop = 50, kWidth = 300, kHeight = 400;
constexpr int kMaxPackets = 512;

fake::Tablet tabletFrom(FuzzInput& in)
{
    fake::Tablet t;
    t.devices = in.word();
    t.sysOrgX = in.word();
    t.sysOrgY = in.word();
    t.sysExtX = in.word();
    t.sysExtY = in.word();
    t.defaultOutExtX = in.word();
    t.defaultOutExtY = in.word();
    t.x.axMin = in.word();
    t.x.axMax = in.word();
    t.x.axResolution = FIX32(in.word());
    t.y.axMin = in.word();
    t.y.axMax = in.word();
    t.y.axResolution = FIX32(in.word());
    t.pressure.axMin = in.word();
    t.pressure.axMax = in.word();
    t.buttons = in.byte();
    for (int b = 0; b < 4; ++b)
        t.buttonMap[b] = in.byte();
    return t;
}

PACKET packetFrom(FuzzInput& in)
{
    PACKET p{};
    p.pkCursor = UINT(in.word());
    p.pkButtons = DWORD(in.word());
    p.pkX = in.word();
    p.pkY = in.word();
    p.pkZ = in.word();
    p.pkNormalPressure = UINT(in.word());
    p.pkAzimuth = in.word();
    p.pkAltitude = in.word();
    p.pkTwist = in.word();
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    // The driver's own screen area, or the system's.
    if (flags & 1)
        setenv("ORBEL_QUILLMARCH_USE_WACOM_NUMBERS", "1", 1);
    else
        unsetenv("ORBEL_QUILLMARCH_USE_WACOM_NUMBERS");
    const fake::Tablet tablet = tabletFrom(in);
    fake::install(&tablet);
    kyWintabDevice::resetFirstPacketFilter();
    {
        InstalledPenInput installed;
        PenWindow window;
        if (window.make(kLeft, kTop, kWidth, kHeight)) {
            w32test::moveMouse(POINT{kLeft + 10, kTop + 10});
            w32test::runUntilIdle();
            auto* receiver = dynamic_cast<ZnWintabReceiver*>(window.wintabHandler());
            if (receiver && receiver->enableWintab()) {
                UINT serial = 0;
                for (int n = 0; in.more() && n < kMaxPackets; ++n) {
                    const std::uint8_t control = in.byte();
                    const PACKET packet = packetFrom(in);
                    switch (control & 7) {
                    case 0:  // queued and read as it comes
                        serial = fake::queuePacket(receiver->context(), packet);
                        w32test::runUntilIdle();
                        break;
                    case 1:  // queued; read with those after it
                        serial = fake::queuePacket(receiver->context(), packet);
                        break;
                    case 2: {  // announced with a serial near the last one, for any context
                        const UINT announced = serial + UINT(std::int8_t(in.byte()));
                        const LPARAM context =
                            control & 8 ? LPARAM(in.word()) : reinterpret_cast<LPARAM>(receiver->context());
                        receiver->onPacket(announced, context);
                        break;
                    }
                    case 3:  // the pointer comes back into the window
                        serial = fake::queuePacket(receiver->context(), packet);
                        receiver->bringContextToFront();
                        break;
                    case 4:  // pressed packets thrown away before a menu
                        serial = fake::queuePacket(receiver->context(), packet);
                        receiver->discardPressedPackets();
                        break;
                    case 5:
                        receiver->disableContext();
                        receiver->enableContext();
                        break;
                    default:
                        serial = fake::queuePacket(receiver->context(), packet);
                        w32test::runUntilIdle();
                        break;
                    }
                }
                w32test::runUntilIdle();
                receiver->disableWintab();
            }
        }
    }
    w32test::runUntilIdle();
    fake::install(nullptr);
    return 0;
}
