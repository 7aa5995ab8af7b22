/*
 * Runs the receiving end of an XDND drag as a state machine fed one X event at a time. An enter
 * message records the source and whether it offers text/uri-list, position messages become
 * requests that the caller settles through answerPosition, and a drop starts a selection
 * conversion whose SelectionNotify yields the paths. The stored source, window and flags describe
 * a single drag; a new enter message, a leave or the finished reply clears them.
 */
#include "platform/x11/xdnd_target.h"

#include "platform/x11/uri_list.h"
#include "platform/x11/x_errors.h"

#include <X11/Xatom.h>
#include <unistd.h>

namespace w32 {
namespace x11 {

namespace {

constexpr long xdndVersion = 5;
// A uri-list larger than this is refused rather than read in parts.
constexpr long uriListCapBytes = 4L * 1024 * 1024;

std::string hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

}  // namespace

XdndTarget::XdndTarget(Display* display) : m_display(display)
{
    // False makes the server create a name it has not seen yet, so the atoms are usable even if no
    // other client interned them first.
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    m_aware = atom("XdndAware");
    m_enter = atom("XdndEnter");
    m_position = atom("XdndPosition");
    m_status = atom("XdndStatus");
    m_leave = atom("XdndLeave");
    m_drop = atom("XdndDrop");
    m_finished = atom("XdndFinished");
    m_selection = atom("XdndSelection");
    m_typeList = atom("XdndTypeList");
    m_copy = atom("XdndActionCopy");
    m_uriList = atom("text/uri-list");
    m_property = atom("QM_XDND_DATA");
}

void XdndTarget::advertise(Window window)
{
    // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the
    // version is held in an Atom.
    const Atom version = static_cast<Atom>(xdndVersion);
    XChangeProperty(m_display, window, m_aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

void XdndTarget::reset()
{
    m_source = 0;
    m_window = 0;
    m_uriListOffered = m_accepted = m_fetching = false;
}

void XdndTarget::sendToSource(Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = m_display;
    e.xclient.window = m_source;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(m_window);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    // The source may have gone away meanwhile.
    ErrorTrap trap(m_display);
    XSendEvent(m_display, m_source, False, NoEventMask, &e);
    // XSendEvent only queues the message. The sync in passed() brings a BadWindow back while the
    // trap still stands, so it is not logged; the result itself does not matter here.
    trap.passed();
}

void XdndTarget::finish(bool accepted)
{
    // The message goes out before reset(), which clears the source and window it is built from.
    sendToSource(m_finished, accepted ? 1 : 0, accepted ? static_cast<long>(m_copy) : 0, 0, 0);
    reset();
}

bool XdndTarget::offersUriList(const XClientMessageEvent& enter)
{
    if (!(enter.data.l[1] & 1)) {
        for (int i = 2; i <= 4; ++i)
            if (static_cast<Atom>(enter.data.l[i]) == m_uriList)
                return true;
        return false;
    }
    // More than three types: the source lists them on its window.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    ErrorTrap trap(m_display);
    if (XGetWindowProperty(m_display, m_source, m_typeList, 0, 1024, False, XA_ATOM, &type, &format, &items, &after,
                           &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* types = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items && !found; ++i)
            found = types[i] == m_uriList;
    }
    if (data)
        XFree(data);
    trap.passed();
    return found;
}

bool XdndTarget::handleEvent(const XEvent& event, Request* request)
{
    request->kind = Request::Nothing;
    if (event.type == SelectionNotify) {
        const XSelectionEvent& s = event.xselection;
        if (!m_fetching || s.requestor != m_window || s.selection != m_selection || s.target != m_uriList)
            return false;
        std::vector<std::string> paths;
        if (s.property != 0) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so the 4 MiB cap is passed as 1048576. A longer list
            // shows as after != 0 and is refused. True deletes the property once it has been read
            // to its end.
            if (XGetWindowProperty(m_display, m_window, m_property, 0, uriListCapBytes / 4, True, AnyPropertyType,
                                   &type, &format, &items, &after, &data) == Success &&
                data && format == 8 && after == 0)
                paths = localPathsOfUriList(data, items, hostName());
            if (data)
                XFree(data);
        }
        // A failed conversion, an oversized list or one without local paths ends as Nothing, and
        // the source is told that the drop failed. The request is filled before finish(), which
        // clears m_window.
        request->kind = paths.empty() ? Request::Nothing : Request::Drop;
        request->window = m_window;
        request->rootX = m_rootX;
        request->rootY = m_rootY;
        request->paths = std::move(paths);
        finish(request->kind == Request::Drop);
        return true;
    }
    if (event.type != ClientMessage || event.xclient.format != 32)
        return false;
    const XClientMessageEvent& m = event.xclient;
    const Window source = static_cast<Window>(m.data.l[0]);
    if (m.message_type == m_enter) {
        reset();
        // With l[1] = 0x05000001 the top byte gives version 5, and the set bit 0 sends
        // offersUriList to the source's type list. An unsupported version leaves m_source at 0, so
        // the drag's later messages are swallowed below.
        const long version = (m.data.l[1] >> 24) & 0xFF;
        if (version < 2 || version > xdndVersion)
            return true;
        m_source = source;
        m_window = m.window;
        m_uriListOffered = offersUriList(m);
        return true;
    }
    if (m.message_type != m_position && m.message_type != m_leave && m.message_type != m_drop)
        return false;
    if (!m_source || source != m_source || m.window != m_window)
        return true;  // not the drag we know of
    if (m.message_type == m_leave) {
        reset();
    } else if (m.message_type == m_position) {
        if (m_fetching)
            return true;
        // 0x012C00C8 unpacks to x = 300 and y = 200. The position is kept because the Drop request
        // reports the last one seen.
        m_rootX = static_cast<int>((m.data.l[2] >> 16) & 0xFFFF);
        m_rootY = static_cast<int>(m.data.l[2] & 0xFFFF);
        if (!m_uriListOffered) {
            answerPosition(m_window, false);
            return true;
        }
        request->kind = Request::Position;
        request->window = m_window;
        request->rootX = m_rootX;
        request->rootY = m_rootY;
    } else if (m.message_type == m_drop) {
        // m_accepted holds the last answer given, so a drop before any yes is refused without
        // asking the program.
        if (!m_accepted || m_fetching) {
            finish(false);
            return true;
        }
        m_fetching = true;
        XDeleteProperty(m_display, m_window, m_property);
        XConvertSelection(m_display, m_selection, m_uriList, m_property, m_window, static_cast<Time>(m.data.l[2]));
        XFlush(m_display);
    }
    return true;
}

void XdndTarget::answerPosition(Window window, bool acceptsFiles)
{
    // An answer that comes after the drag has ended, or once the fetch has begun, is ignored and
    // leaves m_accepted as it was.
    if (!m_source || window != m_window || m_fetching)
        return;
    m_accepted = acceptsFiles && m_uriListOffered;
    // Bit 1 asks for a position message even while the pointer stays in an
    // empty rectangle: the answer depends on the child under it.
    sendToSource(m_status, (m_accepted ? 1 : 0) | 2, 0, 0, m_accepted ? static_cast<long>(m_copy) : 0);
}

}  // namespace x11
}  // namespace w32
