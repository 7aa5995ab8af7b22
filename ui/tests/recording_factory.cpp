#include "recording_factory.h"

#include "ui/timer.h"

#include <algorithm>
#include <cstdio>

namespace kyUITest {

int RecordingWindowImpl::runModal()
{
    record("runModal");
    return m_factory->modalResult;
}

void RecordingWindowImpl::setFrame(const kyUI::Rectangle& frame)
{
    char text[96];
    std::snprintf(text, sizeof text, "setFrame %g %g %g %g", frame.x(), frame.y(), frame.width(), frame.height());
    record(text);
}

void RecordingWindowImpl::record(const std::string& call) { m_factory->calls.push_back(call); }

RecordingTimerImpl::RecordingTimerImpl(RecordingFactory* factory, kyUI::Timer* timer) : timer(timer), m_factory(factory)
{
    m_factory->timers.insert(this);
}

RecordingTimerImpl::~RecordingTimerImpl() { m_factory->timers.erase(this); }

void RecordingTimerImpl::start()
{
    m_factory->calls.push_back("timer start");
    if (running)
        return;
    running = true;
    deadline = kyOS::clockNow() + static_cast<kyOS::ClockNanoseconds>(timer->interval() * 1e9 + 0.5);
}

void RecordingTimerImpl::stop()
{
    m_factory->calls.push_back("timer stop");
    running = false;
}

bool RecordingCursorImpl::load()
{
    m_factory->calls.push_back("cursor load");
    return m_factory->cursorsLoad;
}

void RecordingCursorImpl::activate() { m_factory->calls.push_back("cursor activate"); }
void RecordingCursorImpl::restore() { m_factory->calls.push_back("cursor restore"); }

RecordingFactory::~RecordingFactory()
{
    std::vector<kyUI::ToolkitImpl*> impls;
    impls.swap(m_windowImpls);
    for (kyUI::ToolkitImpl* impl : impls)
        delete impl;
}

void RecordingFactory::setMainWindow(kyUI::FakeMainWindow* window)
{
    m_mainWindow = window;
    auto* impl = new RecordingWindowImpl(this);
    m_windowImpls.push_back(impl);
    window->attachImpl(impl);
    window->createImpl();
}

kyUI::ToolkitPanelWindowImpl* RecordingFactory::createPanelWindowImpl(kyUI::PanelWindow*)
{
    if (!makePanels)
        return nullptr;
    auto* impl = new RecordingWindowImpl(this);
    m_windowImpls.push_back(impl);
    return impl;
}

kyUI::ToolkitTimerImpl* RecordingFactory::createTimerImpl(kyUI::Timer* timer)
{
    return new RecordingTimerImpl(this, timer);
}

kyUI::ToolkitCursorImpl* RecordingFactory::createCursorImpl(kyUI::Cursor*) { return new RecordingCursorImpl(this); }

void RecordingFactory::destroyImpl(kyUI::ToolkitImpl* impl)
{
    m_windowImpls.erase(std::remove(m_windowImpls.begin(), m_windowImpls.end(), impl), m_windowImpls.end());
    delete impl;
}

bool RecordingFactory::hasRunningTimer() const
{
    for (RecordingTimerImpl* impl : timers)
        if (impl->running)
            return true;
    return false;
}

int RecordingFactory::runDueTimers()
{
    int fired = 0;
    for (;;) {
        RecordingTimerImpl* due = nullptr;
        for (RecordingTimerImpl* impl : timers)
            if (impl->running && impl->deadline <= kyOS::clockNow() && (!due || impl->deadline < due->deadline))
                due = impl;
        if (!due)
            return fired;
        kyUI::Timer* timer = due->timer;
        if (timer->repeating())
            due->deadline += static_cast<kyOS::ClockNanoseconds>(timer->interval() * 1e9 + 0.5);
        else
            due->stop();
        ++fired;
        // The expiry may destroy the timer and its native side.
        timer->fire();
    }
}

}  // namespace kyUITest
