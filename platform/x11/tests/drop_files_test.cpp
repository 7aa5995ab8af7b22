/*
 * Acts as the source of an XDND drag and checks what reaches the windows as WM_DROPFILES. A test
 * calls enter(), moveTo() and drop() in that order; the last two send a client message and wait
 * until takeSourceEvents() has stored the reply in m_status or m_finished. The file list travels
 * separately: a SelectionRequest arrives and answer() serves it from m_list, so a test that wants
 * another list sets it before the drop. The spy's handler collects the paths and the drop point.
 */
#include "x11_fixture.h"

#include "platform/w32/window/drop_files.h"

#include <X11/Xatom.h>

#include <string>
#include <vector>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);  // the test's paths are ASCII
    return out;
}

// Plays a file manager dragging files onto the program: the XDND source
// side on the test's own connection.
class X11DropTest : public X11Test {
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so it has to be
        // checked here.
        if (HasFatalFailure())
            return;
        // Never mapped: it serves as the drag's identity, owns the selection and receives the
        // replies.
        m_source = XCreateSimpleWindow(m_user, DefaultRootWindow(m_user), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_user, atom("XdndSelection"), m_source, CurrentTime);
        m_spy.setHandler([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_DROPFILES)
                return std::nullopt;
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                char16_t path[512] = {};
                DragQueryFileW(drop, i, path, 512);
                m_dropped.push_back(utf8(path));
            }
            // Both queries need the drop handle, so DragFinish, which frees it, comes last.
            DragQueryPoint(drop, &m_dropPoint);
            DragFinish(drop);
            return 0;
        });
        m_frame = m_spy.create(WS_POPUP | WS_VISIBLE, 50, 60, 200, 150);
        m_pad = m_spy.create(WS_CHILD | WS_VISIBLE, 100, 20, 80, 80, m_frame);
        DragAcceptFiles(m_pad, TRUE);
        settle();
        // The messages go to the frame's X window although only the pad accepts files; the window
        // under the pointer has to be found from the position.
        m_target = m_backend->nativeWindow(m_frame);
    }
    void TearDown() override
    {
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        X11Test::TearDown();
    }

    Atom atom(const char* name) { return XInternAtom(m_user, name, False); }

    void send(const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = m_target;
        e.xclient.message_type = atom(type);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(m_source);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        // With an empty event mask the X server delivers the event to the client that created the
        // window.
        XSendEvent(m_user, m_target, False, NoEventMask, &e);
        XFlush(m_user);
    }
    // The top byte carries the protocol version, 5. Bit 0 stays clear, which says that the types
    // are all listed in the message itself, here just one.
    void enter() { send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0); }
    void moveTo(int x, int y)
    {
        // Reset first, so that the reply to an earlier position is not taken for this one.
        m_status = -1;
        // Screen coordinates share one value, x in the upper 16 bits and y in the lower: (60, 70)
        // is sent as 3932230.
        send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
        EXPECT_TRUE(waitUntil([&] { return takeSourceEvents(), m_status >= 0; }));
    }
    void drop()
    {
        m_finished = -1;
        send("XdndDrop", 0, CurrentTime, 0, 0);
        EXPECT_TRUE(waitUntil([&] { return takeSourceEvents(), m_finished >= 0; }));
        settle();
    }
    // The source's side: status and finish messages, and the request for
    // the dragged list.
    void takeSourceEvents()
    {
        while (XPending(m_user)) {
            XEvent e;
            XNextEvent(m_user, &e);
            // Bit 0 says whether the target would accept a drop; in XdndFinished it says whether
            // the drop was accepted.
            if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus"))
                m_status = static_cast<int>(e.xclient.data.l[1] & 1);
            else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished"))
                m_finished = static_cast<int>(e.xclient.data.l[1] & 1);
            else if (e.type == SelectionRequest)
                answer(e.xselectionrequest);
        }
    }
    void answer(const XSelectionRequestEvent& request)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that the conversion failed, and it stays for any target but the
        // URI list.
        reply.xselection.property = None;
        if (request.target == atom("text/uri-list")) {
            // The data must be in the property before the notification below announces it.
            XChangeProperty(m_user, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_list.data()), static_cast<int>(m_list.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(m_user, request.requestor, False, NoEventMask, &reply);
        XFlush(m_user);
    }

    Spy m_spy;
    HWND m_frame = nullptr;
    HWND m_pad = nullptr;  // the only window that takes files
    Window m_source = 0;
    unsigned long m_target = 0;
    std::string m_list = "file:///tmp/first%20picture.png\r\nfile:///tmp/second%20one.tif\r\n";
    int m_status = -1;
    int m_finished = -1;
    std::vector<std::string> m_dropped;
    POINT m_dropPoint{};
};

TEST_F(X11DropTest, FilesDroppedOnAWindowThatTakesThemArriveAsDropFiles)
{
    ASSERT_NE(m_target, 0u);
    enter();
    moveTo(60, 70);  // over the frame, which takes no files
    EXPECT_EQ(m_status, 0);
    // Frame origin, pad offset and a point in the pad add up to (180, 120); the last part, (30,
    // 40), is the drop point expected below.
    moveTo(50 + 100 + 30, 60 + 20 + 40);  // over the pad
    EXPECT_EQ(m_status, 1);
    drop();
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(m_dropped, (std::vector<std::string>{"/tmp/first picture.png", "/tmp/second one.tif"}));
    EXPECT_EQ(m_dropPoint.x, 30);
    EXPECT_EQ(m_dropPoint.y, 40);
}

TEST_F(X11DropTest, ADropWhereNoWindowTakesFilesIsRefused)
{
    ASSERT_NE(m_target, 0u);
    enter();
    moveTo(60, 70);
    // Sent in spite of the refusing status, to check that the drop itself is turned down as well.
    drop();
    EXPECT_EQ(m_finished, 0);
    EXPECT_TRUE(m_dropped.empty());
    EXPECT_EQ(m_spy.count(WM_DROPFILES), 0);
}

TEST_F(X11DropTest, AListWithoutLocalFilesDropsNothing)
{
    ASSERT_NE(m_target, 0u);
    // The first entry is not a file URI, and the second ends in an escape with one digit missing.
    m_list = "http://example.org/a.png\r\nfile:///broken%4";
    enter();
    // The pad does take files, so here it is the list that makes the drop fail.
    moveTo(50 + 100 + 30, 60 + 20 + 40);
    drop();
    EXPECT_EQ(m_finished, 0);
    EXPECT_EQ(m_spy.count(WM_DROPFILES), 0);
}

}  // namespace
}  // namespace x11test
