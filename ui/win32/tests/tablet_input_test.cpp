// Pen input of a toolkit window that asks for it: Ink first, Wintab when
// Ink cannot be had, both reaching the window through its device-event
// relay and released with the window.

#include "ui/win32/tablet_receivers.h"
#include "win32_fixture.h"

#include <memory>

using namespace kyUI;
using kyUIWin32Test::RecordingPanel;
using kyUIWin32Test::Win32Test;

namespace {

class TabletPanel : public RecordingPanel {
public:
    // The answer is fixed at construction because it has to be ready when createImpl makes the
    // window.
    explicit TabletPanel(bool wants) : m_wants(wants) {}
    bool wantsTabletInput() const override { return m_wants; }

private:
    bool m_wants;
};

// Receivers that log what is done to them; the factory decides whether
// Ink enables and whether the tablet opens.
struct ReceiverLog {
    std::vector<std::string> steps;
    // Not owned, and set anew by each receiver the factory makes. It leads to the window, so the
    // tests use it before they destroy that window.
    ZnDeviceEventHandler* relay = nullptr;
};

class LoggingInk : public TabletInkReceiver {
public:
    // Construction and destruction are logged as well as calls, so the steps show when a receiver
    // is released and not just what was asked of it.
    LoggingInk(ReceiverLog& log, bool works) : m_log(log), m_works(works) { m_log.steps.push_back("ink made"); }
    ~LoggingInk() override { m_log.steps.push_back("ink deleted"); }
    bool enableInk() override
    {
        m_log.steps.push_back("ink enabled");
        // False is what makes the window drop this receiver and turn to Wintab.
        return m_works;
    }

private:
    ReceiverLog& m_log;
    bool m_works;
};

class LoggingWintab : public TabletWintabReceiver {
public:
    LoggingWintab(ReceiverLog& log, bool opens) : m_log(log), m_opens(opens) { m_log.steps.push_back("wintab made"); }
    ~LoggingWintab() override { m_log.steps.push_back("wintab deleted"); }
    bool open() override
    {
        m_log.steps.push_back("wintab opened");
        m_open = m_opens;
        return m_open;
    }
    void close() override
    {
        m_log.steps.push_back("wintab closed");
        // Also reached when open() failed: the window closes its receiver before deleting it in
        // either case.
        m_open = false;
    }
    bool isOpen() const override { return m_open; }

private:
    // A reference, so the log has to outlive the receivers; the tests declare it before the
    // factory and the panel, which are then destroyed first.
    ReceiverLog& m_log;
    bool m_opens;
    bool m_open = false;
};

class LoggingFactory : public TabletReceiverFactory {
public:
    LoggingFactory(ReceiverLog& log, bool inkWorks, bool wintabOpens)
        : m_log(log), m_inkWorks(inkWorks), m_wintabOpens(wintabOpens)
    {}
    std::unique_ptr<TabletInkReceiver> makeInkReceiver(ZnDeviceEventHandler& relay) override
    {
        m_log.relay = &relay;
        return std::make_unique<LoggingInk>(m_log, m_inkWorks);
    }
    std::unique_ptr<TabletWintabReceiver> makeWintabReceiver(ZnDeviceEventHandler& relay) override
    {
        m_log.relay = &relay;
        return std::make_unique<LoggingWintab>(m_log, m_wintabOpens);
    }

private:
    ReceiverLog& m_log;
    bool m_inkWorks;
    bool m_wintabOpens;
};

class TabletInputTest : public Win32Test {
protected:
    void TearDown() override
    {
        // Install keeps a pointer to a factory that is local to the test body, so it is taken out
        // before the base class clears up.
        TabletReceiverFactory::install(nullptr);
        Win32Test::TearDown();
    }
    // The factory must be installed before this call, because the receivers are made during
    // createImpl.
    ky::RefPtr<TabletPanel> makeTabletPanel(bool wants)
    {
        ky::RefPtr<TabletPanel> panel(new TabletPanel(wants));
        panel->rootLayout()->setFrame(Rectangle(0, 0, 50, 50));
        panel->setDeferEnabled(false);
        panel->createImpl();
        return panel;
    }
};

TEST_F(TabletInputTest, InkFirstThenWintabAndBothGoWithTheWindow)
{
    struct Case {
        bool inkWorks, wintabOpens;
        std::vector<std::string> whileLive;
        bool wintabOpen;
        std::vector<std::string> released;
    };
    // In the first case Wintab would open too, yet it is never made because Ink enabled. In the
    // other two the failed Ink receiver is deleted before the Wintab one is made, so the two never
    // exist together.
    const Case cases[] = {
        {true, true, {"ink made", "ink enabled"}, false, {"ink deleted"}},
        {false,
         true,
         {"ink made", "ink enabled", "ink deleted", "wintab made", "wintab opened"},
         true,
         {"wintab closed", "wintab deleted"}},
        // A tablet that does not open keeps its receiver all the same.
        {false,
         false,
         {"ink made", "ink enabled", "ink deleted", "wintab made", "wintab opened"},
         false,
         {"wintab closed", "wintab deleted"}},
    };
    for (const Case& c : cases) {
        ReceiverLog log;
        LoggingFactory factory(log, c.inkWorks, c.wintabOpens);
        TabletReceiverFactory::install(&factory);
        auto panel = makeTabletPanel(true);
        const w32::HWND hwnd = handleOf(panel.get());
        EXPECT_EQ(log.steps, c.whileLive);
        ASSERT_NE(log.relay, nullptr);
        EXPECT_EQ(log.relay->windowHandle(), hwnd);
        EXPECT_TRUE(log.relay->acceptsTabletInput());
        EXPECT_EQ(log.relay->isWintabOpen(), c.wintabOpen);
        // Leaves just the steps of the destruction for the comparison with released.
        log.steps.clear();
        // The panel object is still referenced here, so the receivers' release is tied to the
        // window going, and it has to be finished when DestroyWindow returns.
        w32::DestroyWindow(hwnd);
        EXPECT_EQ(log.steps, c.released);
    }
}

TEST_F(TabletInputTest, AWindowThatDoesNotAskGetsNoReceivers)
{
    ReceiverLog log;
    // Both kinds would work, so an empty log can come from nothing but the panel's refusal.
    LoggingFactory factory(log, true, true);
    TabletReceiverFactory::install(&factory);
    auto panel = makeTabletPanel(false);
    EXPECT_TRUE(log.steps.empty());
    auto* native = dynamic_cast<WinWindow*>(panel->impl());
    ASSERT_NE(native, nullptr);
    // The window still answers as a relay without receivers: it declines tablet input, yet gives
    // its real handle.
    EXPECT_FALSE(native->acceptsTabletInput());
    EXPECT_FALSE(native->isWintabOpen());
    EXPECT_EQ(native->windowHandle(), handleOf(panel.get()));
}

}  // namespace
