#pragma once
// ZnDDEServer: the running instance's end of the single-instance channel.
// "System" executes "[open("path")]" and "Snapshot" takes a poke of item
// "Image" holding a DIB; neither is acted on here: each becomes a message
// posted to the main frame window, which handles it on the main thread.
// While no window is bound, or while requests are held back, one request
// waits and is posted later.
#include "foundation/strings/istring.h"
#include "services/shell/dde_server.h"

// The lParam of kOpenFileMessage; the receiver deletes it.
struct ZnOpenFileRequest {
    kyString::IString path;
};

class ZnDDEServer : public kyBaseDDEServer {
public:
    static constexpr w32::UINT kImageMessage = 0x8000 + 8;     // wParam CF_DIB, lParam a movable block
    static constexpr w32::UINT kOpenFileMessage = 0x8000 + 9;  // lParam a ZnOpenFileRequest
    static constexpr w32::UINT kClipboardDib = 8;
    // Longer paths are refused, never cut.
    static constexpr unsigned kLongestPath = 4096;

    explicit ZnDDEServer(w32::HWND target = nullptr) : m_target(target) {}
    ~ZnDDEServer() override;

    w32::DWORD initializeFlags() override;
    bool isBusy() override;
    bool onInitialize() override;
    bool onConnect(w32::HSZ topic, w32::HSZ service, void* context, bool sameInstance) override;
    w32::DWORD onExecute(w32::HCONV conversation, w32::HSZ topic, w32::HDDEDATA data) override;
    w32::DWORD onPoke(w32::UINT format, w32::HCONV conversation, w32::HSZ topic, w32::HSZ item,
                      w32::HDDEDATA data) override;

    // Binds the window and delivers a request that waited for it.
    void setWindow(w32::HWND window);
    // Posts now, or keeps the message while held or unbound (one at a time,
    // and only the two request messages).
    bool post(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // Counts holds; the last release posts what waited. True while held.
    bool hold(bool on);

    w32::HWND window() const { return m_target; }
    bool hasPending() const { return m_pendingMessage != 0; }

private:
    // Another start of the program reached us: the user sees the running
    // instance, restored when it was minimised. Runs on the window's thread.
    void bringWindowForward();
    bool refusesForNow();
    static void discard(w32::UINT message, w32::LPARAM lParam);

    w32::HWND m_target;
    int m_holdCount = 0;
    w32::UINT m_pendingMessage = 0;
    w32::WPARAM m_pendingWParam = 0;
    w32::LPARAM m_pendingLParam = 0;
};
