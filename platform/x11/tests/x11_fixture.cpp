#include "x11_fixture.h"

namespace x11test {

bool sameColours(const w32::PixelImage& a, const w32::PixelImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF))
            return false;
    return true;
}

void X11Test::SetUp()
{
    m_server = std::make_unique<XvfbServer>();
    ASSERT_TRUE(m_server->running()) << "Xvfb did not start";
    m_backend = w32::X11Backend::open();
    ASSERT_TRUE(m_backend);
    w32::installBackend(m_backend.get());
    m_user = XOpenDisplay(m_server->name().c_str());
    ASSERT_NE(m_user, nullptr);
}

void X11Test::TearDown()
{
    if (m_user)
        XCloseDisplay(m_user);
    w32::installBackend(nullptr);
    m_backend.reset();
    m_server.reset();
}

bool X11Test::waitUntil(const std::function<bool()>& condition)
{
    // Each round either finds the condition true or waits for X traffic;
    // many quiet rounds in a row mean it is not coming.
    for (int quiet = 0; quiet < 40;) {
        settle();
        if (condition())
            return true;
        if (!m_backend->waitForEvents(250))
            ++quiet;
    }
    return false;
}

void X11Test::settle()
{
    // The server answers in order: once both connections have had a reply,
    // every event the test's requests caused is in the back end's queue.
    XSync(m_user, False);
    m_backend->sync();
    m_backend->pumpNativeEvents();
    w32test::runUntilIdle();
}

}  // namespace x11test
