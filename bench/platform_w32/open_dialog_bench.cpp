// File > Open on a folder of 2,000 pictures: from the call to the first
// painted list, reading the folder included. The clock stops inside the
// dialog's own loop, once the dialog has been painted, and the dialog is
// then cancelled outside the clock. Headless back end. The bound the dialogs
// must keep: 200 ms.
#include "platform/w32/w32.h"

#include "ratio_reporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The folder the dialog reads: 2,000 small files whose names are not in order.
struct PictureFolder {
    std::string path;
    int files = 0;

    PictureFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp ? tmp : "/tmp") + "/open_dialog_benchXXXXXX";
        if (!mkdtemp(&pattern[0]))
            return;
        path = pattern;
        for (int i = 0; i < 2000; ++i) {
            const int fd = open(name(i).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
            if (fd < 0)
                return;
            close(fd);
            ++files;
        }
    }
    ~PictureFolder()
    {
        for (int i = 0; i < files; ++i)
            unlink(name(i).c_str());
        if (!path.empty())
            rmdir(path.c_str());
    }
    std::string name(int i) const { return path + "/picture_" + std::to_string((i * 7919) % 2000) + ".png"; }
};

// Where the owner's procedure, reached from inside the dialog's loop, leaves
// what it measured.
struct Probe {
    Clock::time_point painted;
    bool seen = false;
    long listed = 0;  // names in the dialog's list when it was painted
};
Probe g_probe;

w32::LRESULT ownerProcedure(w32::HWND window, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message != w32::WM_APP)
        return w32::DefWindowProcW(window, message, wParam, lParam);
    const w32::HWND dialog = w32::GetActiveWindow();
    w32::RedrawWindow(dialog, nullptr, nullptr, w32::RDW_UPDATENOW | w32::RDW_ALLCHILDREN);
    g_probe.painted = Clock::now();
    g_probe.seen = dialog != window;
    g_probe.listed =
        static_cast<long>(w32::SendDlgItemMessageW(dialog, w32::detail::kFileDialogListId, w32::LB_GETCOUNT, 0, 0));
    w32::SendMessageW(dialog, w32::WM_COMMAND, w32::IDCANCEL, 0);
    return 0;
}

void BM_OpenDialogOnTwoThousandFiles(benchmark::State& state)
{
    const PictureFolder folder;
    if (folder.files != 2000) {
        state.SkipWithError("could not make the folder of pictures");
        return;
    }
    w32::WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ownerProcedure;
    windowClass.lpszClassName = u"OpenDialogBenchOwner";
    w32::RegisterClassExW(&windowClass);
    const w32::HWND owner =
        w32::CreateWindowExW(0, u"OpenDialogBenchOwner", u"", w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, 0, 1024,
                             768, nullptr, nullptr, nullptr, nullptr);
    const std::u16string initialFolder(folder.path.begin(), folder.path.end());
    for (auto _ : state) {
        char16_t buffer[260] = {};
        w32::OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = u"PNG\0*.png\0All\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = 260;
        ofn.lpstrInitialDir = initialFolder.c_str();
        ofn.Flags = w32::OFN_FILEMUSTEXIST | w32::OFN_HIDEREADONLY;
        g_probe = Probe{};
        w32::PostMessageW(owner, w32::WM_APP, 0, 0);
        const Clock::time_point start = Clock::now();
        const bool chosen = w32::GetOpenFileNameW(&ofn) != w32::FALSE;
        if (chosen || !g_probe.seen) {
            state.SkipWithError("the dialog did not open, or did not end as cancelled");
            break;
        }
        if (g_probe.listed < 2000) {
            state.SkipWithError("the list did not show the whole folder");
            break;
        }
        state.counters["names_listed"] = static_cast<double>(g_probe.listed);
        state.SetIterationTime(std::chrono::duration<double>(g_probe.painted - start).count());
    }
    w32::DestroyWindow(owner);
    w32::UnregisterClassW(u"OpenDialogBenchOwner", nullptr);
}
BENCHMARK(BM_OpenDialogOnTwoThousandFiles)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

QM_BENCHMARK_MAIN();
