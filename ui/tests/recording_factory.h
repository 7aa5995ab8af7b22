#pragma once
// A toolkit factory for tests: its native objects record every call, its
// timers run on the program clock when the test asks them to, and its main
// window needs no platform.

#include "foundation/core/program_clock.h"
#include "ui/factory.h"
#include "ui/toolkit_impl.h"
#include "ui/window.h"

#include <set>
#include <string>
#include <vector>

namespace kyUITest {

class RecordingFactory;

class RecordingWindowImpl : public kyUI::ToolkitPanelWindowImpl {
public:
    explicit RecordingWindowImpl(RecordingFactory* factory) : m_factory(factory) {}
    void create() override { record("create"); }
    void show() override { record("show"); }
    int runModal() override;
    void endModal(int result) override { record("endModal " + std::to_string(result)); }
    void hide() override { record("hide"); }
    void close() override { record("close"); }
    void setMode(bool minimised) override { record(minimised ? "setMode 1" : "setMode 0"); }
    void setFrame(const kyUI::Rectangle& frame) override;
    void relayout() override { record("relayout"); }
    void rebuildTooltips() override { record("rebuildTooltips"); }
    void invalidate(bool, const kyUI::Rectangle*) override { record("invalidate"); }
    void flipY(kyUI::Point& point) override { point.y = workAreaHeight - point.y; }
    void workAreaFrame(kyUI::Rectangle& frame) override { frame.set(0, 0, 1920, workAreaHeight); }
    void workAreaSize(int& width, int& height) override
    {
        width = 1920;
        height = static_cast<int>(workAreaHeight);
    }
    void update() override { record("update"); }

    double workAreaHeight = 1000;

private:
    void record(const std::string& call);
    RecordingFactory* m_factory;
};

class RecordingTimerImpl : public kyUI::ToolkitTimerImpl {
public:
    RecordingTimerImpl(RecordingFactory* factory, kyUI::Timer* timer);
    ~RecordingTimerImpl() override;
    void start() override;
    void stop() override;

    kyUI::Timer* timer;
    bool running = false;
    kyOS::ClockNanoseconds deadline = 0;

private:
    RecordingFactory* m_factory;
};

class RecordingCursorImpl : public kyUI::ToolkitCursorImpl {
public:
    explicit RecordingCursorImpl(RecordingFactory* factory) : m_factory(factory) {}
    bool load() override;
    void activate() override;
    void restore() override;

private:
    RecordingFactory* m_factory;
};

class RecordingFactory : public kyUI::Factory {
public:
    RecordingFactory() : kyUI::Factory(true) {}
    ~RecordingFactory() override;

    void setMainWindow(kyUI::FakeMainWindow* window) override;
    kyUI::Window* mainWindow() override { return m_mainWindow; }
    kyUI::ToolkitPanelWindowImpl* createPanelWindowImpl(kyUI::PanelWindow* window) override;
    kyUI::ToolkitTimerImpl* createTimerImpl(kyUI::Timer* timer) override;
    kyUI::ToolkitCursorImpl* createCursorImpl(kyUI::Cursor* cursor) override;

    // Fires, in deadline order, every running timer whose time has come on
    // the program clock; returns how many expiries ran.
    int runDueTimers();
    // Destroys a window's native side as the platform would.
    void destroyImpl(kyUI::ToolkitImpl* impl);
    bool hasRunningTimer() const;

    std::vector<std::string> calls;
    bool makePanels = true;
    bool cursorsLoad = true;
    int modalResult = 7;
    std::set<RecordingTimerImpl*> timers;

private:
    kyUI::Window* m_mainWindow = nullptr;
    std::vector<kyUI::ToolkitImpl*> m_windowImpls;
};

}  // namespace kyUITest
