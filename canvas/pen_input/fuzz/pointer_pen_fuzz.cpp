// Fuzz target: the input is a run of pen pointer messages and what the
// pointer functions answer for each: the record (pixel and himetric
// positions, device, flags, pressure), and a frame history of any entry
// and pointer counts with records of any pointer. The window's pen pointer
// handler reads them as it reads the system's, calibrating per device.
#include "fuzz_input.h"
#include "canvas/pen_input/pen_input_services.h"
#include "canvas/pen_input/pen_pointer_handler.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "platform/w32/testing/w32test.h"

#include <algorithm>
#include <vector>

using namespace w32;

namespace {

constexpr int kLeft = 100, kTop = 50, kWidth = 300, kHeight = 400;
constexpr int kMaxMessages = 256;
constexpr std::size_t kMaxHistory = 300;

// What the pointer functions answer for the message being handled.
struct Answers {
    bool typeAnswers = true;
    POINTER_INPUT_TYPE type = PT_PEN;
    bool penAnswers = true;
    POINTER_PEN_INFO record{};
    bool historyAnswers = true;
    UINT32 entries = 0, pointers = 0;
    std::vector<POINTER_PEN_INFO> history;
};
Answers g_answers;

BOOL pointerType(UINT32, POINTER_INPUT_TYPE* type)
{
    *type = g_answers.type;
    return g_answers.typeAnswers;
}

BOOL pointerPenInfo(UINT32, POINTER_PEN_INFO* info)
{
    *info = g_answers.record;
    return g_answers.penAnswers;
}

// As the system does: the counts always; with a buffer, whose room the
// counts passed in give, the records when they fit, else failure.
BOOL frameHistory(UINT32, UINT32* entries, UINT32* pointers, POINTER_PEN_INFO* info)
{
    const std::uint64_t room = std::uint64_t(*entries) * *pointers;
    *entries = g_answers.entries;
    *pointers = g_answers.pointers;
    if (info) {
        const std::uint64_t records = std::uint64_t(g_answers.entries) * g_answers.pointers;
        if (records > room)
            return FALSE;
        for (std::uint64_t i = 0; i < records && i < g_answers.history.size(); ++i)
            info[i] = g_answers.history[i];
    }
    return g_answers.historyAnswers;
}

BOOL skipFrame(UINT32) { return TRUE; }

POINTER_PEN_INFO recordFrom(FuzzInput& in)
{
    POINTER_PEN_INFO pen{};
    POINTER_INFO& info = pen.pointerInfo;
    info.pointerType = PT_PEN;
    info.pointerId = in.byte() % 4;
    info.sourceDevice = reinterpret_cast<HANDLE>(std::uintptr_t(in.byte() % 4));
    info.pointerFlags = POINTER_FLAGS(in.word());
    info.ptPixelLocationRaw = POINT{in.word(), in.word()};
    info.ptHimetricLocationRaw = POINT{in.word(), in.word()};
    info.ptPixelLocation = info.ptPixelLocationRaw;
    info.ptHimetricLocation = info.ptHimetricLocationRaw;
    pen.penFlags = UINT32(in.word());
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = UINT32(in.word());
    return pen;
}

const UINT kMessages[] = {WM_POINTERUPDATE, WM_POINTERDOWN, WM_POINTERUP, WM_POINTERENTER, WM_POINTERLEAVE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    {
        InstalledPenInput installed;
        ZnPenInputServices services;
        services.getPointerType = pointerType;
        services.getPointerPenInfo = pointerPenInfo;
        services.getPointerFramePenInfoHistory = frameHistory;
        services.skipPointerFrameMessages = skipFrame;
        installPenInputServices(services);
        PenWindow window;
        auto* handler = window.make(kLeft, kTop, kWidth, kHeight)
                            ? dynamic_cast<ZnPenPointerHandler*>(window.penPointerHandler())
                            : nullptr;
        if (handler && handler->enablePointerPen()) {
            for (int n = 0; in.more() && n < kMaxMessages; ++n) {
                const std::uint8_t kind = in.byte();
                const UINT message = kMessages[kind % 5];
                g_answers = Answers();
                g_answers.typeAnswers = !(kind & 0x10);
                g_answers.type = kind & 0x20 ? PT_TOUCH : PT_PEN;
                g_answers.penAnswers = !(kind & 0x40);
                g_answers.record = recordFrom(in);
                const WPARAM wParam = WPARAM(std::uint32_t(in.word()));
                if (message == WM_POINTERUPDATE) {
                    g_answers.historyAnswers = !(kind & 0x80);
                    g_answers.entries = UINT32(in.word());
                    g_answers.pointers = UINT32(in.word());
                    const std::size_t records = std::min<std::size_t>(in.byte(), kMaxHistory);
                    for (std::size_t r = 0; r < records; ++r)
                        g_answers.history.push_back(recordFrom(in));
                    // Records the answer does not spell out repeat the message's own.
                    const std::uint64_t wanted = std::uint64_t(g_answers.entries) * g_answers.pointers;
                    while (g_answers.history.size() < std::min<std::uint64_t>(wanted, kMaxHistory))
                        g_answers.history.push_back(g_answers.record);
                }
                SendMessageW(window.handle(), message, wParam, 0);
            }
        }
        w32test::runUntilIdle();
    }
    g_answers = Answers();
    return 0;
}
