// Fuzz target: what reaches the program at start-up from outside. The first
// byte chooses the reader: 0 the rest is the argument vector (arguments end
// at zero bytes, the first is the program), then the first file goes the
// way of the hand-over: made absolute, put in an open command and executed;
// 1 the rest is an execute command (UTF-16) and 2 a poked bitmap, both
// reaching the running instance's DDE server, whose requests the window
// then receives and frees.
#include "app/startup/dde_server.h"
#include "app/startup/instance_handover.h"
#include "app/startup/process_arguments.h"
#include "app/startup/single_instance_names.h"
#include "app/startup/startup_options.h"
#include "app/testing/private_environment.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/process.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

w32::LRESULT windowProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    return w32::DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Instance {
    Instance()
    {
        w32::WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = windowProcedure;
        wc.lpszClassName = u"QmStartupFuzz";
        if (!w32::RegisterClassExW(&wc))
            std::abort();
        window = w32::CreateWindowExW(0, u"QmStartupFuzz", u"", w32::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr);
        server.setWindow(window);
        if (!window || !server.initialize())
            std::abort();
    }

    // Hands the data to the server as a request of the topic, then takes
    // whatever the window received and frees it as the main frame would.
    void request(bool poke, const char16_t* topic, const std::uint8_t* bytes, std::size_t size, w32::UINT format,
                 const char16_t* item)
    {
        const w32::HSZ topicHandle = server.createStringHandle(topic);
        const w32::HSZ itemHandle = server.createStringHandle(item);
        const w32::HDDEDATA data =
            w32::DdeCreateDataHandle(server.instanceId(), bytes, w32::DWORD(size), 0, nullptr, format, 0);
        if (poke)
            server.onPoke(format, nullptr, topicHandle, itemHandle, data);
        else
            server.onExecute(nullptr, topicHandle, data);
        w32::DdeFreeDataHandle(data);
        server.freeStringHandle(itemHandle);
        server.freeStringHandle(topicHandle);
        drain();
    }

    void drain()
    {
        w32::MSG msg;
        while (w32::PeekMessageW(&msg, nullptr, 0, 0, w32::PM_REMOVE)) {
            if (msg.message == ZnDDEServer::kOpenFileMessage) {
                auto* request = reinterpret_cast<ZnOpenFileRequest*>(msg.lParam);
                if (request->path.isEmpty() || request->path.length() > ZnDDEServer::kLongestPath)
                    std::abort();
                delete request;
            } else if (msg.message == ZnDDEServer::kImageMessage) {
                const auto block = reinterpret_cast<w32::HGLOBAL>(msg.lParam);
                // The block holds the bitmap, all of which lies inside it.
                const auto* bytes = static_cast<const std::uint8_t*>(w32::GlobalLock(block));
                volatile unsigned sum = 0;
                for (w32::SIZE_T i = 0; bytes && i < w32::GlobalSize(block); ++i)
                    sum = sum + bytes[i];
                w32::GlobalUnlock(block);
                w32::GlobalFree(block);
            } else {
                w32::DispatchMessageW(&msg);
            }
        }
    }

    PrivateEnvironment home;
    ZnDDEServer server;
    w32::HWND window = nullptr;
};

Instance& instance()
{
    static Instance made;
    return made;
}

void arguments(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back().push_back(char(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& text : texts)
        argv.push_back(text.c_str());
    argv.push_back(nullptr);
    setProcessArguments(int(texts.size()), argv.data());
    const std::vector<kyString::IString>& read = processArguments();
    const std::vector<kyString::IString> after(read.begin() + (read.empty() ? 0 : 1), read.end());
    const ZnStartupOptions options = parseStartupArguments(after);
    const kyString::IString file = options.firstFile();
    if (file.isEmpty())
        return;
    const kyString::IString command = openCommandFor(absolutePathOf(file));
    instance().request(false, kSystemTopic, reinterpret_cast<const std::uint8_t*>(command.c_str()),
                       2 * std::size_t(command.length()) + 2, 0, u"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 4) {
    case 0:
        arguments(data + 1, size - 1);
        break;
    case 1:
        instance().request(false, kSystemTopic, data + 1, size - 1, 0, u"");
        break;
    case 2:
        instance().request(true, kSnapshotTopic, data + 1, size - 1, ZnDDEServer::kClipboardDib, kImageItem);
        break;
    default:
        // The other topics and items go to the base server.
        instance().request(data[0] & 4, data[0] & 8 ? kSnapshotTopic : u"Other", data + 1, size - 1, data[0] >> 4,
                           data[0] & 16 ? kImageItem : u"Files");
        break;
    }
    return 0;
}
