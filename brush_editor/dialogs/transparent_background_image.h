#pragma once
// ZnWin32TransparentBackgroundImage: a dialog item that shows a picture
// with per-pixel transparency, centred, over whatever the dialog paints
// behind it. ZnWin32MediaTypeImage frames its picture as the brush icons
// are framed elsewhere.
#include "foundation/strings/istring.h"
#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

class ZnWin32TransparentBackgroundImage : public ZnWin32Window {
public:
    ZnWin32TransparentBackgroundImage() = default;
    ~ZnWin32TransparentBackgroundImage() override;

    // The named picture through the brush icons' manager; false (and no
    // picture) when it cannot be loaded.
    bool load(const kyString::IString& name);
    // Takes the bitmap (null clears the picture).
    void setBitmap(w32::HBITMAP bitmap);
    w32::HBITMAP bitmap() const { return m_bitmap; }

    void onPaint() override;
    void onDestroy() override;

protected:
    // After the picture was drawn in that rectangle.
    virtual void drawFrame(w32::HDC, int, int, int, int) {}

private:
    void invalidateInParent();

    w32::HBITMAP m_bitmap = nullptr;
};

class ZnWin32MediaTypeImage : public ZnWin32TransparentBackgroundImage {
protected:
    // One pixel outside the picture: light at the left and top, dark at the
    // right and bottom.
    void drawFrame(w32::HDC dc, int left, int top, int right, int bottom) override;
};
