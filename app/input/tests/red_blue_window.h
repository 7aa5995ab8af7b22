#pragma once
// A pop-up at (100, 100), 200×100, red on its left half and blue on its
// right: the colours the eyedropper tests pick.
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <optional>

inline w32::HWND showRedAndBlueWindow(w32test::Spy& spy)
{
    using namespace w32;
    spy.setHandler([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT left{0, 0, 100, 100}, right{100, 0, 200, 100};
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        EndPaint(hwnd, &paint);
        return 0;
    });
    return spy.create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
}
