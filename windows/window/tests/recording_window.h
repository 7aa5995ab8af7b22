#pragma once
// A program window that records the operations the window procedure calls.

#include "windows/window/win32_window.h"

#include <string>
#include <vector>

class RecordingWindow : public ZnWin32Window {
public:
    static constexpr const char16_t* kClass = u"RecordingWindow";

    RecordingWindow() { registerClass(kClass, nullptr, nullptr, nullptr, w32::CS_DBLCLKS); }

    bool createChild(w32::HWND parent, int x, int y, int width, int height)
    {
        return createAt(kClass, u"", nullptr, w32::WS_CHILD | w32::WS_VISIBLE, 0, parent, x, y, width, height);
    }
    bool createTopLevel(int width, int height, w32::DWORD style = w32::WS_POPUP | w32::WS_VISIBLE)
    {
        return createAt(kClass, u"", nullptr, style, 0, nullptr, 100, 100, width, height);
    }

    void onDoubleClick(const ZnPenEvent& event) override { calls.push_back("doubleClick"), events.push_back(event); }
    void onPenDown(const ZnPenEvent& event) override { calls.push_back("penDown"), events.push_back(event); }
    void onPenDrag(const ZnPenEvent& event) override { calls.push_back("penDrag"), events.push_back(event); }
    void onPenUp(const ZnPenEvent& event) override { calls.push_back("penUp"), events.push_back(event); }
    void onHover(const ZnPenEvent& event) override { calls.push_back("hover"), events.push_back(event); }
    void onPenEnter() override { calls.push_back("penEnter"); }
    void onPenLeave() override { calls.push_back("penLeave"); }
    void onSize(int width, int height) override
    {
        calls.push_back("size");
        sizes.push_back({width, height});
    }
    bool onSetCursor() override
    {
        calls.push_back("setCursor");
        return setCursorAnswer;
    }
    w32::LRESULT onAppMessage(w32::UINT message, w32::WPARAM, w32::LPARAM) override
    {
        calls.push_back("appMessage");
        return static_cast<w32::LRESULT>(message) + 1000;
    }
    void onScrollBar(const ZnScrollBarMessage& message) override { scrollMessages.push_back(message); }
    void onCommand(int id, int notification) override
    {
        calls.push_back("command");
        commands.push_back({id, notification});
    }
    void onDropFiles(w32::HDROP drop) override
    {
        calls.push_back("dropFiles");
        lastDrop = drop;
    }
    void onCreated() override { calls.push_back("created"); }
    void onDestroy() override
    {
        calls.push_back("destroy");
        ZnWin32Window::onDestroy();
    }
    void resize(int width, int height) override { resizes.push_back({width, height}); }
    bool onMessage(w32::UINT message, w32::WPARAM, w32::LPARAM, w32::LRESULT& result) override
    {
        if (message != interceptedMessage)
            return false;
        calls.push_back("message");
        result = 4321;
        return true;
    }

    std::vector<std::string> calls;
    std::vector<ZnPenEvent> events;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::pair<int, int>> resizes;
    std::vector<std::pair<int, int>> commands;
    std::vector<ZnScrollBarMessage> scrollMessages;
    w32::HDROP lastDrop = nullptr;
    bool setCursorAnswer = false;
    // The one message onMessage answers itself; 0 answers none.
    w32::UINT interceptedMessage = 0;
};
