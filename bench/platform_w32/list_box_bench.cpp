// The file dialog's list on a folder of 2,000 names: filling a sorted list
// box, item by item as the dialog does, and painting its first page into
// its window. Headless back end. Clock: wall time. The bound the dialogs
// must keep: 200 ms to the first painted list.
#include "platform/w32/w32.h"

#include "ratio_reporter.h"

#include <string>
#include <vector>

namespace {

void BM_FillAndPaintTwoThousandNames(benchmark::State& state)
{
    const w32::HWND frame = w32::CreateWindowExW(0, u"STATIC", u"", w32::WS_POPUP | w32::WS_VISIBLE, 0, 0, 500,
                                                 400, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::u16string> names;
    for (int i = 0; i < 2000; ++i) {
        const std::string digits = std::to_string((i * 7919) % 2000);  // not in order
        names.push_back(u"picture_" + std::u16string(digits.begin(), digits.end()) + u".png");
    }
    for (auto _ : state) {
        const w32::HWND list =
            w32::CreateWindowExW(0, u"LISTBOX", u"", w32::WS_CHILD | w32::WS_VISIBLE | w32::WS_VSCROLL |
                                                         w32::LBS_SORT | w32::LBS_NOTIFY,
                                 0, 0, 480, 300, frame, nullptr, nullptr, nullptr);
        for (const std::u16string& name : names)
            w32::SendMessageW(list, w32::LB_ADDSTRING, 0, reinterpret_cast<w32::LPARAM>(name.c_str()));
        w32::UpdateWindow(list);
        benchmark::DoNotOptimize(w32::SendMessageW(list, w32::LB_GETCOUNT, 0, 0));
        w32::DestroyWindow(list);
    }
    w32::DestroyWindow(frame);
}
BENCHMARK(BM_FillAndPaintTwoThousandNames)->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
