/*
 * Records calls as text and answers them from fields a test sets, while views and timers have
 * working state behind them. createView makes a FakeView whose address serves as both the view and
 * its image, and viewNumber turns that address into its creation number for the record. startTimer
 * and stopTimer edit the timer list, which runDueTimers checks against the program clock. Some
 * queries, debugSwitch and viewParms among them, answer without a record line.
 */
#include "paintcore/testing/fake_paint_core_host.h"

#include "foundation/core/program_clock.h"

#include <algorithm>

namespace paintcore_testing {

namespace {
std::string Args(std::initializer_list<long long> values)
{
    std::string text;
    for (long long value : values) {
        // A number's text is never empty, so the separator is left out before the first value
        // alone: {3, -1} becomes "3, -1".
        if (!text.empty())
            text += ", ";
        text += std::to_string(value);
    }
    return text;
}
}  // namespace

FakePaintCoreHost::FakePaintCoreHost()
{
    PaintCoreHostCallbacks::install(this);
    PaintManagerServices::install(this);
}

FakePaintCoreHost::~FakePaintCoreHost()
{
    // Both are cleared, not handed back to an earlier host, so a fake made before this one is not
    // reinstalled.
    PaintCoreHostCallbacks::install(nullptr);
    PaintManagerServices::install(nullptr);
}

int FakePaintCoreHost::countCalls(const std::string& name) const
{
    // The bracket keeps longer names apart: "viewImage" does not count "viewImageSize(0)".
    const std::string prefix = name + "(";
    return int(std::count_if(record.begin(), record.end(),
                             [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; }));
}

int FakePaintCoreHost::viewNumber(void* view) const
{
    for (size_t i = 0; i < madeViews.size(); ++i)
        if (madeViews[i].get() == view)
            return int(i);
    // Null and unknown pointers give -1. Views are never removed from madeViews, so a number stays
    // valid for the fake's life.
    return -1;
}

int FakePaintCoreHost::runDueTimers()
{
    const int64_t now = kyOS::clockNow();
    int ran = 0;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].due > now)
            continue;
        // Set before the callback, which may start or stop timers and so move the entries.
        // Counting from now drops missed rounds: a 10 ms timer first due at 10 and run at 35 runs
        // once and is next due at 45.
        timers[i].due = now + timers[i].intervalNs;
        ++ran;
        timers[i].callback(timers[i].context);
    }
    return ran;
}

int FakePaintCoreHost::runningTimerCount() const { return int(timers.size()); }

int32_t FakePaintCoreHost::backgroundColor()
{
    note("backgroundColor()");
    return background;
}

int FakePaintCoreHost::stackChanged()
{
    note("stackChanged()");
    return 0;
}

void FakePaintCoreHost::viewImageSize(void* image, int* width, int* height)
{
    note("viewImageSize(" + Args({viewNumber(image)}) + ")");
    // The image must be null or come from createView, as the cast is unchecked; null answers 2024
    // x 2024.
    auto* view = static_cast<FakeView*>(image);
    *width = view ? view->width : 2024;
    *height = view ? view->height : 2024;
}

void* FakePaintCoreHost::viewImagePixels(void* image)
{
    note("viewImagePixels(" + Args({viewNumber(image)}) + ")");
    auto* view = static_cast<FakeView*>(image);
    if (!view || nullViewPixels || view->pixels.empty())
        return nullptr;
    return view->pixels.data();
}

int FakePaintCoreHost::startTimer(int intervalMs, TimerProc callback, void* context)
{
    // Takes the lowest free handle from 1 to 256: with 1 and 3 running, the next is 2. With all
    // taken, -1 is recorded and returned, and no timer is kept.
    int handle = 1;
    while (handle <= 256 &&
           std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handle == handle; }))
        ++handle;
    if (handle > 256)
        handle = -1;
    note("startTimer(" + Args({intervalMs, handle}) + ")");
    if (handle > 0) {
        const int64_t interval = int64_t(intervalMs) * kyOS::nanosecondsPerMillisecond;
        timers.push_back({handle, interval, kyOS::clockNow() + interval, callback, context});
    }
    return handle;
}

void FakePaintCoreHost::stopTimer(int handle)
{
    note("stopTimer(" + Args({handle}) + ")");
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handle == handle; }),
                 timers.end());
}

void FakePaintCoreHost::screenSize(int* width, int* height)
{
    note("screenSize()");
    *width = screenWidth;
    *height = screenHeight;
}

void FakePaintCoreHost::viewUpdate(void* view) { note("viewUpdate(" + Args({viewNumber(view)}) + ")"); }

void FakePaintCoreHost::viewRefresh(void* view, uint8_t unused)
{
    note("viewRefresh(" + Args({viewNumber(view), unused}) + ")");
}

void* FakePaintCoreHost::createView(int slot, ViewerParms* parms)
{
    auto view = std::make_unique<FakeView>();
    view->slot = slot;
    view->parms = parms;
    view->width = viewWidth;
    view->height = viewHeight;
    if (viewWidth > 0 && viewHeight > 0)
        view->pixels.assign(size_t(viewWidth) * size_t(viewHeight), 0u);
    // The move empties the local pointer, so the return goes through back(). Growing the vector
    // moves the unique_ptrs but not the FakeViews, so pointers handed out earlier stay valid.
    madeViews.push_back(std::move(view));
    note("createView(" + Args({slot, int(madeViews.size()) - 1}) + ")");
    return madeViews.back().get();
}

ViewerParms* FakePaintCoreHost::viewParms(void* view) { return view ? static_cast<FakeView*>(view)->parms : nullptr; }

void FakePaintCoreHost::setViewParms(void* view, ViewerParms* parms)
{
    note("setViewParms(" + Args({viewNumber(view)}) + ")");
    if (view)
        static_cast<FakeView*>(view)->parms = parms;
}

void FakePaintCoreHost::refView(void* view)
{
    note("refView(" + Args({viewNumber(view)}) + ")");
    if (view)
        ++static_cast<FakeView*>(view)->references;
}

void FakePaintCoreHost::unrefView(void* view)
{
    note("unrefView(" + Args({viewNumber(view)}) + ")");
    // Reaching 0 frees nothing; madeViews owns the view until the fake is destroyed.
    if (view)
        --static_cast<FakeView*>(view)->references;
}

// The fake's views are their own images.
void* FakePaintCoreHost::viewImage(void* view)
{
    note("viewImage(" + Args({viewNumber(view)}) + ")");
    return view;
}

int FakePaintCoreHost::debugSwitch() { return debugMode; }

void FakePaintCoreHost::layersChanged(uint8_t flag) { note("layersChanged(" + Args({flag}) + ")"); }

void FakePaintCoreHost::refreshTools() { note("refreshTools()"); }

bool FakePaintCoreHost::hostPresentsView() { return presentsView; }

bool FakePaintCoreHost::isBusy()
{
    note("isBusy()");
    return busy;
}

void FakePaintCoreHost::refreshPalettes() { note("refreshPalettes()"); }

void FakePaintCoreHost::currentStackNotification(bool on) { note("currentStackNotification(" + Args({on}) + ")"); }

bool FakePaintCoreHost::isCurrentStackView(int stackIndex)
{
    note("isCurrentStackView(" + Args({stackIndex}) + ")");
    return confirmsStackView;
}

// The texts are plain ASCII; they are recorded as such.
bool FakePaintCoreHost::reportMessage(int x, int y, int kind, char16_t*, const char16_t* text)
{
    std::string narrow;
    // Null text is recorded as empty, and the reply buffer is left untouched.
    for (; text && *text; ++text)
        narrow += char(*text);
    note("reportMessage(" + Args({x, y, kind}) + ", " + narrow + ")");
    return true;
}

bool FakePaintCoreHost::viewShowsTransparency(void*) { return showsTransparency; }

void FakePaintCoreHost::viewImageChanged(void* image) { note("viewImageChanged(" + Args({viewNumber(image)}) + ")"); }

void FakePaintCoreHost::viewStartRepaintTimer(void* view, int intervalMs)
{
    // Nothing is added to timers here, so runDueTimers never runs a repaint.
    note("viewStartRepaintTimer(" + Args({viewNumber(view), intervalMs}) + ")");
}

void FakePaintCoreHost::viewStopRepaintTimer(void* view)
{
    note("viewStopRepaintTimer(" + Args({viewNumber(view)}) + ")");
}

bool FakePaintCoreHost::viewQuery20(void* view)
{
    note("viewQuery20(" + Args({viewNumber(view)}) + ")");
    return true;
}

void FakePaintCoreHost::viewOption(void* image, uint8_t value)
{
    note("viewOption(" + Args({viewNumber(image), value}) + ")");
}

// Gives the same colour for any stack index, from a different field than backgroundColor answers
// with. The pointer leads to the member itself, so a later change by the test shows through it.
const kyColorRGBA* FakePaintCoreHost::GetBackgroundColor(int) { return &stackBackground; }

void FakePaintCoreHost::EmitStackChanged(uint8_t layersChanged)
{
    note("EmitStackChanged(" + Args({layersChanged}) + ")");
}

}  // namespace paintcore_testing
