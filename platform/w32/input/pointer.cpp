/*
 * Turns injected pen and touch frames into queued pointer input and answers queries about them. An
 * injected frame gets an id, is stored in its pointer's record and goes to the input queue as an
 * event carrying the same id. When that event's message is removed, notePointerMessageRemoved
 * makes the id current, and the queries find their frame through it. GetPointerType is the
 * exception: it needs only a stored frame. Injection and queries hold the UserLock while they use
 * the one table that all pointers share.
 */
#include "platform/w32/input/pointer.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/input_calls.h"

#include <algorithm>
#include <map>

namespace w32 {

using namespace detail;

namespace {

// Limit per pointer: the 65th frame pushes out the oldest. If the message of a dropped frame is
// retrieved later, currentFrameOf finds nothing and the queries built on it fail.
constexpr std::size_t framesKept = 64;

// type tells which of pen and touch is filled; the other one stays zeroed.
struct Frame {
    UINT32 frameId = 0;
    POINTER_INPUT_TYPE type = PT_PEN;
    POINTER_PEN_INFO pen{};
    POINTER_TOUCH_INFO touch{};
    // Older pen samples, newest first, without the frame's own one. Empty for touch.
    std::vector<POINTER_PEN_INFO> history;

    const POINTER_INFO& info() const { return type == PT_TOUCH ? touch.pointerInfo : pen.pointerInfo; }
};

struct PointerRecord {
    std::vector<Frame> frames;  // oldest first
    UINT32 currentFrame = 0;    // 0 until a message of the pointer was removed
};

struct PointerTable {
    std::map<UINT32, PointerRecord> pointers;
    // One counter for all pointers, so an id names a single frame. It starts at 1 because 0 in
    // currentFrame means none.
    UINT32 nextFrameId = 1;
};

PointerTable& table()
{
    // Never freed, so the table stays usable while static objects are destroyed at exit.
    static PointerTable* t = new PointerTable;
    return *t;
}

// Null for an unknown pointer, before the first removed message, and once the current frame has
// been dropped. The result points into the record's vector, so use it only under the lock and
// before another frame is added.
const Frame* currentFrameOf(UINT32 pointerId)
{
    auto it = table().pointers.find(pointerId);
    if (it == table().pointers.end())
        return nullptr;
    // The frame being handled is almost always the newest kept, so the
    // search starts there.
    const std::vector<Frame>& frames = it->second.frames;
    for (auto f = frames.rbegin(); f != frames.rend(); ++f)
        if (f->frameId == it->second.currentFrame)
            return &*f;
    return nullptr;
}

UINT pointerMessage(POINTER_FLAGS flags)
{
    if (flags & POINTER_FLAG_DOWN)
        return WM_POINTERDOWN;
    if (flags & POINTER_FLAG_UP)
        return WM_POINTERUP;
    // Neither down nor up, as when a pen only hovers.
    return WM_POINTERUPDATE;
}

void queueFrame(Frame frame)
{
    UserLock lock;
    frame.frameId = table().nextFrameId++;
    POINTER_INFO& info = frame.type == PT_TOUCH ? frame.touch.pointerInfo : frame.pen.pointerInfo;
    // Filled in before the frame is copied into the record, so that the queries report these
    // values too.
    info.frameId = frame.frameId;
    info.dwTime = tickCountNow();
    info.historyCount = static_cast<UINT32>(frame.history.size() + 1);
    PointerRecord& record = table().pointers[info.pointerId];
    record.frames.push_back(frame);
    if (record.frames.size() > framesKept)
        record.frames.erase(record.frames.begin());
    InputEvent e{};
    e.kind = InputEvent::Pointer;
    e.pt = info.ptPixelLocation;
    e.pointerMessage = pointerMessage(info.pointerFlags);
    // Only 16 flag bits fit, which cuts off DOWN, UPDATE and UP; the message above is therefore
    // chosen from the full flags. Pointer 7 with DOWN and PRIMARY (0x12000) gives low word 7 and
    // high word 0x2000.
    e.pointerWParam = MAKEWPARAM(static_cast<int>(info.pointerId), static_cast<int>(info.pointerFlags & 0xFFFF));
    e.pointerFrame = frame.frameId;
    e.time = info.dwTime;
    state().cursorPos = info.ptPixelLocation;
    queueRawInput(e, false);
}

void fail() { setLastErrorCode(ERROR_INVALID_PARAMETER); }

}  // namespace

namespace detail {

void notePointerMessageRemoved(const InputEvent& event)
{
    const UINT32 id = GET_POINTERID_WPARAM(event.pointerWParam);
    auto it = table().pointers.find(id);
    // Stays in force until the pointer's next message is removed, so queries also work after the
    // handler has returned.
    if (it != table().pointers.end())
        it->second.currentFrame = event.pointerFrame;
}

}  // namespace detail

void injectPenFrame(const POINTER_PEN_INFO& pen, const std::vector<POINTER_PEN_INFO>& history)
{
    Frame frame;
    frame.type = PT_PEN;
    frame.pen = pen;
    // Overrides whatever the caller set, so that it agrees with Frame::type.
    frame.pen.pointerInfo.pointerType = PT_PEN;
    frame.history = history;
    queueFrame(frame);
}

void injectTouchFrame(const POINTER_TOUCH_INFO& touch)
{
    Frame frame;
    frame.type = PT_TOUCH;
    frame.touch = touch;
    frame.touch.pointerInfo.pointerType = PT_TOUCH;
    queueFrame(frame);
}

// Looks at the newest stored frame, not the current one, and so succeeds even before a message of
// the pointer was removed.
BOOL GetPointerType(UINT32 pointerId, POINTER_INPUT_TYPE* type)
{
    UserLock lock;
    auto it = table().pointers.find(pointerId);
    if (!type || it == table().pointers.end() || it->second.frames.empty()) {
        fail();
        return FALSE;
    }
    *type = it->second.frames.back().type;
    return TRUE;
}

BOOL GetPointerInfo(UINT32 pointerId, POINTER_INFO* info)
{
    UserLock lock;
    const Frame* f = currentFrameOf(pointerId);
    if (!f || !info) {
        fail();
        return FALSE;
    }
    *info = f->info();
    return TRUE;
}

BOOL GetPointerPenInfo(UINT32 pointerId, POINTER_PEN_INFO* info)
{
    UserLock lock;
    const Frame* f = currentFrameOf(pointerId);
    if (!f || !info || f->type != PT_PEN) {
        fail();
        return FALSE;
    }
    *info = f->pen;
    return TRUE;
}

BOOL GetPointerTouchInfo(UINT32 pointerId, POINTER_TOUCH_INFO* info)
{
    UserLock lock;
    const Frame* f = currentFrameOf(pointerId);
    if (!f || !info || f->type != PT_TOUCH) {
        fail();
        return FALSE;
    }
    *info = f->touch;
    return TRUE;
}

BOOL GetPointerFramePenInfoHistory(UINT32 pointerId, UINT32* entriesCount, UINT32* pointerCount, POINTER_PEN_INFO* info)
{
    UserLock lock;
    const Frame* f = currentFrameOf(pointerId);
    if (!f || !entriesCount || !pointerCount || f->type != PT_PEN) {
        fail();
        return FALSE;
    }
    // The frame's own sample counts too: one history entry makes 2.
    const UINT32 available = static_cast<UINT32>(f->history.size() + 1);
    *pointerCount = 1;
    if (!info) {
        *entriesCount = available;
        return TRUE;
    }
    // Nothing is copied when the room is too small; the caller gets the needed count and can call
    // again.
    if (*entriesCount < available) {
        *entriesCount = available;
        setLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info[0] = f->pen;
    std::copy(f->history.begin(), f->history.end(), info + 1);
    *entriesCount = available;
    return TRUE;
}

BOOL SkipPointerFrameMessages(UINT32 pointerId)
{
    UserLock lock;
    auto it = table().pointers.find(pointerId);
    if (it == table().pointers.end()) {
        fail();
        return FALSE;
    }
    // Still 0 when no message was removed yet. Queued frames have ids from 1, so nothing is
    // dropped then and the call succeeds.
    const UINT32 frameId = it->second.currentFrame;
    for (ThreadQueue* queue : state().queues) {
        auto& input = queue->input;
        input.erase(std::remove_if(input.begin(), input.end(),
                                   [&](const QueuedInput& q) {
                                       return q.event.kind == InputEvent::Pointer && q.event.pointerFrame == frameId;
                                   }),
                    input.end());
    }
    return TRUE;
}

}  // namespace w32
