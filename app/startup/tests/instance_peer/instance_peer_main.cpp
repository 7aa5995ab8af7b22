// A running instance for the hand-over tests: binds a ZnDDEServer to a
// window, says "ready", then prints the path of every open request it gets.
#include "app/startup/dde_server.h"
#include "platform/w32/testing/w32test.h"

#include <cstdio>

int main()
{
    w32test::Spy spy;
    spy.setHandler([](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM lParam) -> std::optional<w32::LRESULT> {
        if (message != ZnDDEServer::kOpenFileMessage)
            return std::nullopt;
        auto* request = reinterpret_cast<ZnOpenFileRequest*>(lParam);
        std::printf("open %s\n", request->path.asUTF8());
        std::fflush(stdout);
        delete request;
        return 0;
    });
    const w32::HWND window = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    ZnDDEServer server;
    if (!server.initialize())
        return 1;
    server.setWindow(window);
    std::printf("ready\n");
    std::fflush(stdout);
    w32::MSG message;
    while (w32::GetMessageW(&message, nullptr, 0, 0) > 0)
        w32::DispatchMessageW(&message);
    return 0;
}
