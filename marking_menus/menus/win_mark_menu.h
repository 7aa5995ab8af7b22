#pragma once
// kyWinMarkMenu: the marking menu as a Win32 popup. popup() opens a 200 by
// 200 window centred on a screen point, runs its own message loop until the
// user has chosen with one stroke (or given up) and returns the chosen
// item's value, or -1.
#include "marking_menus/menus/mark_menu.h"

#include <functional>

class kyWinMarkMenu : public kyMarkMenu {
public:
    kyWinMarkMenu() = default;

    // Replaces the centre images shared by every menu.
    void setCentreImages(const kyString::IString& normal, const kyString::IString& pressed) override;
    int popup(float x, float y, bool tapOpens) override;

    // The display's scale: the screen under the popup is read at it.
    static void setScreenScale(float x, float y);
    static float screenScaleX();
    static float screenScaleY();
    // Whether pointer-message coordinates are divided by the screen scale.
    static void setScalePointerCoordinates(bool scale);
    static bool scalePointerCoordinates();

    // For tests and scripted hosts: called by the popup's loop whenever its
    // window has no message waiting, before the loop would wait for one.
    static void setIdleHook(std::function<void()> hook);
    static const std::function<void()>& idleHook();

protected:
    Gdiplus::Image* centreImage(bool pressed) const override;
};
