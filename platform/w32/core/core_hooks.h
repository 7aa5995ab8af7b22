#pragma once
// What the bottom of the layer asks of the window library above it. The
// window library fills these when the program starts (window/lower_hooks.cpp);
// a program built without it has no windows, so nothing is left to do.

namespace w32::detail {

struct ThreadQueue;

struct CoreHooks {
    // A thread that ends takes its windows along, without messages.
    void (*discardWindowsOf)(ThreadQueue* queue) = nullptr;
};

inline CoreHooks& coreHooks()
{
    static CoreHooks hooks;
    return hooks;
}

}  // namespace w32::detail
