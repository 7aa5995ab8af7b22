/*
 * Keeps one caret per thread and blinks it by invalidating its cell, not by drawing at once. A
 * timer flips the phase and asks for a repaint; drawCaretOn then inverts the cell on the context
 * it is given if the phase is on. Changes to position or visibility must repaint the old cell
 * while the caret still counts as showing, since repaintCell does nothing otherwise. The blink
 * time is shared by all threads.
 */
#include "platform/w32/input/caret.h"

#include "platform/w32/core/window_handles.h"
#include "platform/w32/gdi/blit.h"
#include "platform/w32/gdi/gdi_types.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/input/timers.h"

#include <atomic>

namespace w32 {

namespace {

constexpr int kDefaultHeight = 16;
constexpr UINT kDefaultBlinkTime = 530;

struct Caret {
    HWND owner = nullptr;
    POINT position{};
    SIZE size{};
    // Shown only at 0; two hides need two shows.
    int hides = 0;
    bool phaseOn = true;
    UINT_PTR timer = 0;
};

thread_local Caret caret;
std::atomic<UINT> blinkTime{kDefaultBlinkTime};

bool showing() { return caret.owner && caret.hides == 0 && IsWindow(caret.owner); }

void repaintCell()
{
    if (!showing())
        return;
    const RECT cell{caret.position.x, caret.position.y, caret.position.x + caret.size.cx,
                    caret.position.y + caret.size.cy};
    InvalidateRect(caret.owner, &cell, FALSE);
}

// Must run on the caret's own thread, as it reaches the caret through thread-local state.
void blink(HWND, UINT, UINT_PTR, DWORD)
{
    caret.phaseOn = !caret.phaseOn;
    repaintCell();
}

void stopBlinking()
{
    if (caret.timer)
        KillTimer(nullptr, caret.timer);
    caret.timer = 0;
}

// A new phase starts visible, as after every move.
void restartBlinking()
{
    stopBlinking();
    caret.phaseOn = true;
    if (showing())
        caret.timer = SetTimer(nullptr, 0, blinkTime.load(), blink);
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!IsWindow(hwnd))
        return FALSE;
    DestroyCaret();
    caret.owner = hwnd;
    caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : kDefaultHeight};
    caret.position = POINT{0, 0};
    // Starts hidden, so one ShowCaret is needed before it appears.
    caret.hides = 1;
    caret.phaseOn = true;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!caret.owner)
        return FALSE;
    // Repaint needs the owner and stopBlinking the timer id, so both come before the reset.
    repaintCell();
    stopBlinking();
    caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    // A null window stands for the current owner. Refusing at 0 keeps the count from going
    // negative.
    if (!caret.owner || (hwnd && hwnd != caret.owner) || caret.hides == 0)
        return FALSE;
    if (--caret.hides == 0) {
        restartBlinking();
        repaintCell();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!caret.owner || (hwnd && hwnd != caret.owner))
        return FALSE;
    repaintCell();
    ++caret.hides;
    stopBlinking();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!caret.owner)
        return FALSE;
    // Clears the old cell; the second call, after the move, shows the new one.
    repaintCell();
    caret.position = POINT{x, y};
    restartBlinking();
    repaintCell();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point || !caret.owner)
        return FALSE;
    *point = caret.position;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    if (!milliseconds)
        return FALSE;
    blinkTime = milliseconds;
    // Only this thread's running timer restarts now; other threads take the new time at their next
    // restart.
    if (caret.timer)
        restartBlinking();
    return TRUE;
}

UINT GetCaretBlinkTime() { return blinkTime.load(); }

namespace detail {

void drawCaretOn(HWND hwnd, HDC hdc)
{
    if (hwnd != caret.owner || !showing() || !caret.phaseOn)
        return;
    // DSTINVERT reads no source, hence the null context. Inverting the same pixels twice would
    // erase the caret.
    BitBlt(hdc, caret.position.x, caret.position.y, caret.size.cx, caret.size.cy, nullptr, 0, 0, DSTINVERT);
}

}  // namespace detail

}  // namespace w32
