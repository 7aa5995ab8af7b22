/*
 * Keeps the settings and centre images that all Win32 marking menus share, and opens a menu as a
 * blocking popup. Opening first shifts the centre so that the items fit on the screen, then hands
 * control to a popup object on the stack and copies its key state back once its loop ends.
 */
#include "marking_menus/menus/win_mark_menu.h"

#include "marking_menus/menus/win_mark_menu_popup.h"
#include "platform/gdiplus/gdiplus.h"

#include <cmath>

using kyString::IString;

namespace {

struct PopupStatics {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool scalePointer = true;
    Gdiplus::Image* centreNormal = nullptr;
    Gdiplus::Image* centrePressed = nullptr;
    std::function<void()> idleHook;
};

PopupStatics& statics()
{
    static PopupStatics shared;
    return shared;
}

}  // namespace

void kyWinMarkMenu::setCentreImages(const IString& normal, const IString& pressed)
{
    // The shared images are owned here, so pointers obtained earlier from centreImage() dangle
    // after this call.
    delete statics().centreNormal;
    delete statics().centrePressed;
    statics().centreNormal = normal.isEmpty() ? nullptr : loadImage(normal);
    statics().centrePressed = pressed.isEmpty() ? nullptr : loadImage(pressed);
}

Gdiplus::Image* kyWinMarkMenu::centreImage(bool pressed) const
{
    // Without a pressed image the normal one serves for both looks; the result is null when
    // neither is loaded.
    if (pressed && statics().centrePressed)
        return statics().centrePressed;
    return statics().centreNormal;
}

void kyWinMarkMenu::setScreenScale(float x, float y)
{
    statics().scaleX = x;
    statics().scaleY = y;
}

float kyWinMarkMenu::screenScaleX() { return statics().scaleX; }

float kyWinMarkMenu::screenScaleY() { return statics().scaleY; }

void kyWinMarkMenu::setScalePointerCoordinates(bool scale) { statics().scalePointer = scale; }

bool kyWinMarkMenu::scalePointerCoordinates() { return statics().scalePointer; }

void kyWinMarkMenu::setIdleHook(std::function<void()> hook) { statics().idleHook = std::move(hook); }

const std::function<void()>& kyWinMarkMenu::idleHook() { return statics().idleHook; }

int kyWinMarkMenu::popup(float x, float y, bool tapOpens)
{
    float top, left, bottom, right;
    bounds(top, left, bottom, right);
    if (keepOnScreen) {
        // The items' box in screen pixels (y grows downward there).
        const float boxLeft = x + left, boxRight = x + right, boxTop = y - top, boxBottom = y - bottom;
        // The virtual screen spans all monitors, and its origin is negative when one lies left of
        // or above the primary.
        const float vx = float(w32::GetSystemMetrics(w32::SM_XVIRTUALSCREEN));
        const float vy = float(w32::GetSystemMetrics(w32::SM_YVIRTUALSCREEN));
        const float vw = float(w32::GetSystemMetrics(w32::SM_CXVIRTUALSCREEN));
        const float vh = float(w32::GetSystemMetrics(w32::SM_CYVIRTUALSCREEN));
        // With a screen from 0 to 1920, x = 1900 and right = 80, the box ends at 1980, so x moves
        // by -60 to 1840.
        if (vx - boxLeft > 0)
            x += vx - boxLeft;
        else if (vx + vw - boxRight < 0)
            x += vx + vw - boxRight;
        if (vy - boxTop > 0)
            y += vy - boxTop;
        else if (vy + vh - boxBottom < 0)
            y += vy + vh - boxBottom;
    }
    kyWinMarkMenuPopup popupState(int(x), int(y), tapOpens);
    const int chosen = popupState.run(this);
    keyReleased = popupState.keyReleased;
    return chosen;
}
