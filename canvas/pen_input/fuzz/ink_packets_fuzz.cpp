// Fuzz target: the input is the ink platform's renderer scale and a pen
// cursor (id, side, proximity, pressure range, buttons) followed by the
// collector's events in any order: cursor down, packets of any count and
// values, in-air packets, strokes, button ups, leaving the range, events the
// sink ignores, changes of the cursor between them, suspension and time
// passing. The sink turns them into messages that the window's Ink receiver
// reads on a Tablet PC before Windows 8.
#include "fuzz_input.h"
#include "canvas/pen_input/ink_receiver.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "foundation/core/program_clock.h"
#include "platform/tablet/ink_collector.h"
#include "platform/w32/testing/w32test.h"

#include <cstdlib>
#include <vector>

using namespace w32;

namespace {

constexpr int kLeft = 100, kTop = 50, kWidth = 300, kHeight = 400;
constexpr int kMaxEvents = 256;
constexpr std::size_t kMaxValues = 96;

// Asked once, before anything asks the system what it is.
const bool kTabletPCBeforeWindows8 = [] {
    setenv("QM_W32_VERSION", "6.1", 1);
    setenv("QM_W32_TABLET_PC", "1", 1);
    return true;
}();

void buttonsFrom(FuzzInput& in, ink::fake::Cursor& cursor)
{
    cursor.buttons.clear();
    const int count = in.byte() % 4;
    for (int b = 0; b < count; ++b) {
        ink::fake::Button button;
        button.id = std::u16string(1, char16_t(u'a' + in.byte() % 3));
        button.state = std::int8_t(in.byte());
        cursor.buttons.push_back(button);
    }
}

ink::fake::Cursor cursorFrom(FuzzInput& in)
{
    ink::fake::Cursor cursor;
    cursor.id = in.word();
    const std::uint8_t flags = in.byte();
    cursor.inverted = flags & 1;
    cursor.hardProximity = flags & 2;
    cursor.pressureMetrics = flags & 4;
    cursor.pressureMin = in.word();
    cursor.pressureMax = in.word();
    buttonsFrom(in, cursor);
    return cursor;
}

std::vector<std::int32_t> valuesFrom(FuzzInput& in)
{
    std::vector<std::int32_t> values(in.byte() % kMaxValues);
    for (std::int32_t& v : values)
        v = in.word();
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!kTabletPCBeforeWindows8)
        return 0;
    FuzzInput in(data, size);
    ink::fake::Platform platform;
    platform.pixelsPerInk = double(in.number());
    ink::fake::Cursor cursor = cursorFrom(in);
    ink::fake::install(&platform);
    {
        kyOS::ScopedManualClock clock;
        InstalledPenInput installed;
        PenWindow window;
        if (window.make(kLeft, kTop, kWidth, kHeight)) {
            w32test::moveMouse(POINT{kLeft + 20, kTop + 30});
            w32test::runUntilIdle();
            auto* receiver = dynamic_cast<ZnInkReceiver*>(window.inkHandler());
            if (receiver && receiver->enableInk()) {
                for (int n = 0; in.more() && n < kMaxEvents; ++n) {
                    switch (in.byte() % 13) {
                    case 0:
                        ink::fake::cursorDown(cursor);
                        break;
                    case 1:
                    case 2: {
                        const std::int32_t count = in.word();
                        ink::fake::newPackets(cursor, valuesFrom(in), count);
                        break;
                    }
                    case 3: {
                        const std::int32_t count = in.word();
                        ink::fake::newInAirPackets(cursor, valuesFrom(in), count);
                        break;
                    }
                    case 4:
                        ink::fake::stroke(cursor);
                        break;
                    case 5:
                        ink::fake::cursorButtonUp(cursor);
                        break;
                    case 6:
                        ink::fake::cursorOutOfRange(cursor);
                        break;
                    case 7:
                        ink::fake::raise(in.byte());
                        break;
                    case 8:
                        cursor.id = in.word();
                        cursor.inverted = in.byte() & 1;
                        break;
                    case 9:
                        buttonsFrom(in, cursor);
                        break;
                    case 10:
                        receiver->suspendInk();
                        break;
                    case 11:
                        receiver->resumeInk();
                        break;
                    default:
                        w32test::advanceAndRun(clock.clock(), in.byte());
                        break;
                    }
                    w32test::runUntilIdle();
                }
            }
        }
        w32test::runUntilIdle();
    }
    ink::fake::install(nullptr);
    return 0;
}
