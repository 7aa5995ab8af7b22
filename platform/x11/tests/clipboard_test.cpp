/*
 * Tests the back end's clipboard against real xclip processes, in both directions and with data
 * larger than one X request. For pasting, startOwner() feeds xclip a text and waits until it owns
 * the clipboard, and the test then reads through the back end. For copying, runBeside() runs xclip
 * as the reader and keeps pumping the back end, which could not answer the requests otherwise.
 * startOwner() watches for the change of owner on m_user, not on the back end's connection.
 */
#include "x11_fixture.h"

#include "platform/x11/clipboard_formats.h"

#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// Handed to the spawned programs, because xclip takes the display to connect to from DISPLAY.
extern char** environ;

using namespace w32;

namespace x11test {
namespace {

// Little-endian UTF-16 without a terminator; expected values that need one append it.
std::vector<unsigned char> utf16(const std::u16string& text)
{
    std::vector<unsigned char> out;
    for (char16_t c : text) {
        out.push_back(static_cast<unsigned char>(c));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

class X11ClipboardTest : public X11Test {
protected:
    // Starts xclip in the foreground as the clipboard's owner of the given
    // text, serving one request, and returns once it owns the clipboard.
    pid_t startOwner(const std::string& text)
    {
        const Atom clipboardAtom = XInternAtom(m_user, "CLIPBOARD", False);
        // Selected and synced before xclip starts, so its taking of the clipboard cannot go
        // unnoticed.
        XFixesSelectSelectionInput(m_user, DefaultRootWindow(m_user), clipboardAtom, XFixesSetSelectionOwnerNotifyMask);
        XSync(m_user, False);
        int in[2];
        if (pipe(in) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        // If the child kept this write end, its own standard input would never reach the end.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // -quiet keeps xclip from forking into the background, so the pid stays that of the owner.
        // -loops 1 makes it exit after one request, which is what lets waitFor() return.
        const char* argv[] = {"xclip", "-quiet", "-selection",  "clipboard", "-loops",
                              "1",     "-t",     "UTF8_STRING", "-i",        nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        if (spawned != 0)
            return -1;
        (void)!write(in[1], text.data(), text.size());
        // xclip takes the selection only after it has read its input to the end.
        close(in[1]);
        // The server tells when the owner changes; a bound covers a failed start.
        int fixesEvent = 0;
        int fixesError = 0;
        // The server assigns extension event numbers at run time, so the notification is
        // recognised by its offset from this base.
        XFixesQueryExtension(m_user, &fixesEvent, &fixesError);
        // Only silent polls count: 120 of 250 ms each give up after about 30 seconds without
        // events.
        for (int quiet = 0; quiet < 120;) {
            // Emptied before the poll, since events already in Xlib's queue no longer show on the
            // connection.
            while (XPending(m_user)) {
                XEvent e;
                XNextEvent(m_user, &e);
                if (e.type == fixesEvent + XFixesSelectionNotify &&
                    reinterpret_cast<XFixesSelectionNotifyEvent&>(e).owner != None)
                    return pid;
            }
            pollfd p{ConnectionNumber(m_user), POLLIN, 0};
            if (poll(&p, 1, 250) <= 0)
                ++quiet;
        }
        return pid;
    }
    void waitFor(pid_t pid)
    {
        int status = 0;
        // After a failed start pid is -1, which waitpid would take as any child.
        if (pid > 0)
            waitpid(pid, &status, 0);
    }

    // Runs another program while the back end answers its selection
    // requests; returns what it printed.
    std::string runBeside(std::vector<const char*> argv)
    {
        int out[2];
        int in[2];
        if (pipe(out) != 0 || pipe(in) != 0)
            return "(no pipe)";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned =
            posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        // While this process held a write end, read() would never report the end of the output.
        close(out[1]);
        if (spawned != 0)
            return "(not started)";
        // The program gets an empty standard input.
        close(in[1]);
        std::string printed;
        // Until the program closes its output, serving its X requests
        // meanwhile; a long silence on both means it hangs.
        for (int quiet = 0; quiet < 120;) {
            m_backend->pumpNativeEvents();
            pollfd p[2]{{out[0], POLLIN, 0}, {ConnectionNumber(m_backend->display()), POLLIN, 0}};
            if (poll(p, 2, 250) <= 0)
                ++quiet;
            // A timeout or mere X traffic goes back to pumping. POLLHUP counts too, because a pipe
            // closed with nothing left in it may report only that; the read then returns 0 and
            // ends the loop.
            if (!(p[0].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            printed.append(buffer, static_cast<std::size_t>(got));
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        return printed;
    }
};

TEST_F(X11ClipboardTest, OtherProgramsReadWhatWeCopied)
{
    // The string is built from a pointer, so the \0 ends it and is not part of the bytes.
    m_backend->setClipboard(x11::clipboardUnicodeText, utf16(u"Gr\u00fc\u00dfe\0"));
    m_backend->setClipboard(x11::clipboardTiff, {'I', 'I', 42, 0, 8, 0, 0, 0});
    const std::string targets = runBeside({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/tiff"), std::string::npos) << targets;
    // No DIB was set, so no BMP may be offered.
    EXPECT_EQ(targets.find("image/bmp"), std::string::npos) << targets;
    // The literal is split because the "e" would otherwise be read as another digit of \x9f.
    EXPECT_EQ(runBeside({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"}),
              "Gr\xc3\xbc\xc3\x9f"
              "e");
}

TEST_F(X11ClipboardTest, WePasteWhatAnotherProgramCopied)
{
    const pid_t owner = startOwner("na\xc3\xafve");
    std::vector<unsigned char> text;
    ASSERT_TRUE(m_backend->clipboard(x11::clipboardUnicodeText, &text));
    waitFor(owner);
    // The pasted text carries a terminator that the owner did not send.
    EXPECT_EQ(text, utf16(std::u16string(u"na\u00efve") + u'\0'));
}

// An edit control's copy and paste reach other programs through the X
// clipboard.
TEST_F(X11ClipboardTest, AnEditControlCopiesToAndPastesFromOtherPrograms)
{
    w32test::Spy spy;
    HWND parent = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120);
    HWND edit = CreateWindowExW(0, u"EDIT", u"caf\u00e9 au lait", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200,
                                24, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    settle();
    // Selects the first four characters, "café".
    SendMessageW(edit, EM_SETSEL, 0, 4);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(runBeside({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"}), "caf\xc3\xa9");

    const pid_t owner = startOwner("th\xc3\xa9 ");
    settle();  // the back end hears that it no longer owns the clipboard
    // Selects "café " with its space, which "thé " replaces; the rest of the text stays.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_PASTE, 0, 0);
    waitFor(owner);
    char16_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::u16string(text), u"th\u00e9 au lait");
    DestroyWindow(parent);
}

TEST_F(X11ClipboardTest, LosingOwnershipEmptiesOurClipboard)
{
    m_backend->setClipboard(x11::clipboardUnicodeText, utf16(u"mine"));
    // Takes the clipboard away from outside, on the other connection; settle() gives the back end
    // the chance to hear of it.
    XSetSelectionOwner(m_user, XInternAtom(m_user, "CLIPBOARD", False), DefaultRootWindow(m_user), CurrentTime);
    settle();
    std::vector<unsigned char> text;
    // The new owner (the root window) answers nothing.
    EXPECT_FALSE(m_backend->clipboard(x11::clipboardUnicodeText, &text));
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11ClipboardTest, LargeDataArrivesInChunks)
{
    // Far beyond one request: the owner has to send it incrementally.
    std::string big;
    // Every line holds a two-byte character, so a chunk may end in the middle of one. The running
    // number makes lost or swapped parts visible.
    for (int i = 0; big.size() < 3000000; ++i)
        big += "line " + std::to_string(i) + " \xc3\xa9\n";
    const pid_t owner = startOwner(big);
    std::vector<unsigned char> text;
    ASSERT_TRUE(m_backend->clipboard(x11::clipboardUnicodeText, &text));
    waitFor(owner);
    const auto expected =
        x11::fromSelectionBytes(x11::clipboardUnicodeText, std::vector<unsigned char>(big.begin(), big.end()));
    EXPECT_EQ(text.size(), expected->size());
    // Compared as a bool so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(text == *expected);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11ClipboardTest, OtherProgramsReadALargeImageWeCopiedInChunks)
{
    // A 32-bit DIB larger than one X request: it has to go out incrementally.
    const std::int32_t width = 2400;
    const std::int32_t height = 2000;
    // 2400 * 2000 * 4 = 19,200,000 pixel bytes after the 40-byte header.
    std::vector<unsigned char> dib(40 + static_cast<std::size_t>(width) * height * 4);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    dib[12] = 1;   // planes
    dib[14] = 32;  // bits per pixel
    // i * 7 alone repeats every 256 bytes; adding i >> 12 changes the pattern every 4096 bytes, so
    // misplaced chunks show up.
    for (std::size_t i = 40; i < dib.size(); ++i)
        dib[i] = static_cast<unsigned char>(i * 7 + (i >> 12));
    // Xlib gives the limit in four-byte units, hence the factor.
    ASSERT_GT(static_cast<long>(dib.size()), XExtendedMaxRequestSize(m_backend->display()) * 4);

    m_backend->setClipboard(x11::clipboardDib, dib);
    const std::string bmp = runBeside({"xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"});
    ASSERT_EQ(bmp.size(), 14 + dib.size());
    EXPECT_EQ(bmp.compare(0, 2, "BM"), 0);
    // Behind the 14-byte file header the DIB must arrive unchanged.
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), reinterpret_cast<const unsigned char*>(bmp.data()) + 14));
}

}  // namespace
}  // namespace x11test
