#pragma once
// Acts inside a modal dialog's loop: the action runs once, from a one-shot
// thread timer that the loop about to start delivers.
#include "platform/w32/w32.h"

#include <functional>
#include <utility>

inline std::function<void()>& pendingDialogAction()
{
    static std::function<void()> action;
    return action;
}

inline void whenDialogShown(std::function<void()> action)
{
    pendingDialogAction() = std::move(action);
    w32::SetTimer(nullptr, 0, 1, [](w32::HWND, w32::UINT, w32::UINT_PTR id, w32::DWORD) {
        w32::KillTimer(nullptr, id);
        if (auto action = std::move(pendingDialogAction()))
            action();
    });
}
