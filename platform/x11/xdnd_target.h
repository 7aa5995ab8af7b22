#pragma once
// The receiving side of XDND (version 5) for the program's top-level
// windows. The drag source talks to the top-level under the pointer; which
// window inside it takes files is the window layer's question, so each
// position is handed out as a request and answered with answerPosition.
// A drop that was accepted fetches text/uri-list from the XdndSelection
// and hands out the local paths once the source has sent them.
//
// Not thread-safe: call with the back end's X lock held.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace w32 {
namespace x11 {

class XdndTarget {
public:
    explicit XdndTarget(Display* display);

    // Tells drag sources that the window takes drops.
    void advertise(Window window);

    struct Request {
        enum Kind { Nothing, Position, Drop } kind = Nothing;
        Window window = 0;  // our top-level the source talks to
        int rootX = 0;      // the pointer on the screen
        int rootY = 0;
        std::vector<std::string> paths;  // Drop: the local files
    };
    // Takes the XDND client messages and the SelectionNotify that brings a
    // drop's data; false for any other event. Protocol replies that need no
    // decision of the program (a refused drop, the end of a transfer) are
    // sent here.
    bool handleEvent(const XEvent& event, Request* request);
    // The program's answer to a Position request.
    void answerPosition(Window window, bool acceptsFiles);

private:
    void reset();
    void sendToSource(Atom type, long l1, long l2, long l3, long l4);
    void finish(bool accepted);
    bool offersUriList(const XClientMessageEvent& enter);

    Display* m_display;
    Atom m_aware, m_enter, m_position, m_status, m_leave, m_drop, m_finished, m_selection, m_typeList, m_copy,
        m_uriList, m_property;
    Window m_source = 0;  // 0: no drag in progress
    Window m_window = 0;  // our top-level in the drag
    bool m_uriListOffered = false;
    bool m_accepted = false;
    bool m_fetching = false;  // the drop's data was asked for
    int m_rootX = 0;
    int m_rootY = 0;
};

}  // namespace x11
}  // namespace w32
