#pragma once
// What every guide handle shows and where: its three pictures (normal,
// hovered, pressed), the overlay item that shows one of them on the canvas
// view with its lower-left corner half the size below and left of the
// handle's centre, and its size. A handle is 42 x 42 until its pictures are loaded; when the
// normal picture is missing the handle is refused (logged, nothing shown,
// never hit) rather than sized from nothing.
#include "paintcore/memory/image/il_image.h"

#include <string>

class ZnPenEvent;
struct ZnOverlayItem;

class ZnGuideHandleLook {
public:
    static constexpr int kDefaultSize = 42;

    ZnGuideHandleLook() = default;
    ~ZnGuideHandleLook() { destroy(); }
    ZnGuideHandleLook(const ZnGuideHandleLook&) = delete;
    ZnGuideHandleLook& operator=(const ZnGuideHandleLook&) = delete;

    // Loads the pictures (the double-resolution ones on a HiDPI display) and
    // takes the normal one's size; false when the handle is refused. A
    // missing hovered or pressed picture falls back to the normal one.
    bool load(const char16_t* normal, const char16_t* over, const char16_t* pressed);
    // Loads the pictures and shows the normal one at the centre; false when
    // the handle is refused.
    bool create(const char16_t* normal, const char16_t* over, const char16_t* pressed);
    // Stores the centre and moves the picture there when it is shown.
    void setCentre(int x, int y);
    void centre(int& x, int& y) const;
    // Lower-left corner of the picture.
    void origin(int& x, int& y) const;
    // Removes the picture from the view and releases the pictures.
    void destroy();
    void setOpacity(float opacity, bool force);
    void setImageState(int state);
    // The picture of a state (0 normal, 1 hovered, 2 pressed); null before
    // load.
    ilImage* picture(int state) const { return state >= 0 && state < 3 ? m_images[state].get() : nullptr; }
    // Other pictures of the same size for the three states (a turned handle),
    // the shown one replaced at once; a null one keeps its picture.
    void replacePictures(const ilImageRef pictures[3]);

    // The pen's view position in the box centre ± size/2 (halves
    // truncated), ends included.
    bool hitTest(const ZnPenEvent& event) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int imageState() const { return m_state; }
    bool refused() const { return m_refused; }
    ZnOverlayItem* item() const { return m_item; }

private:
    ilImageRef m_images[3];
    ZnOverlayItem* m_item = nullptr;
    int m_centreX = 0, m_centreY = 0;
    int m_state = 0;
    int m_width = kDefaultSize;
    int m_height = kDefaultSize;
    bool m_refused = false;
};
