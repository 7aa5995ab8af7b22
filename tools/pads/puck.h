#pragma once
// ZnPuck: the base of the round controls a tool shows on the canvas under
// the pen. Concentric rings are regions with their own gestures, and a small
// close button sits on a tab beside the outer ring. While the pen hovers the
// puck stays put inside its outer ring and is pushed along when the pointer
// leaves it, so the pointer never drops off its rim. The base classifies,
// pushes, shows and hides, keeps the redraw rectangle and fades a short flash
// image; the derived pucks own the images of their regions, which the
// current stack view draws in its two puck slots.
//
// Coordinates are integer view pixels, y upward from the bottom edge. Sizes
// are logical pixels times the display factor (2 on a high-DPI display, 1
// otherwise), read anew at every use. Main thread only.
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <memory>

class ZnPuck {
public:
    // ringRadii (ringCount ints, innermost first) and closeTab (tabMin,
    // tabMax, closeCentre, closeRadius; or null) are static tables, kept,
    // not copied.
    ZnPuck(int ringCount, int halfSize, const int* ringRadii, const int* closeTab);
    virtual ~ZnPuck();
    ZnPuck(const ZnPuck&) = delete;
    ZnPuck& operator=(const ZnPuck&) = delete;

    // Puts the region's images into the stack view's puck slots, then
    // invalidate(true).
    virtual void showRegion(int region) = 0;
    // Half the side of the puck's square, display pixels.
    virtual float radius() const;
    // Classifies the pointer: 0 when disabled, 1.. by ring (a point on a
    // radius belongs outward), -1 on the close button of the outer band.
    virtual void updateRegion();
    virtual bool isDisabled() const = 0;
    // The image flashAt shows; none in the base.
    virtual ilImage* flashImage() { return nullptr; }
    // Drops cached images so the next showRegion loads them anew.
    virtual void onDisplayScaleChanged() = 0;

    // Appears with the remembered offset from the pointer.
    void show(int x, int y);
    // Disappears and remembers its offset from the pointer.
    void hide();
    // Hover motion while shown: pushes the puck when the pointer leaves it.
    void trackPointer(int x, int y);
    // Moves the slots to the puck's square and adds the square to the
    // rectangle still to redraw; flush redraws that rectangle.
    void invalidate(bool flush);

    // Only -1..7 are stored.
    void setRegion(int region);
    void setRings(int count, const int* radii);

    int region() const { return m_region; }
    bool isShown() const { return m_shown; }
    void setCloseTabEnabled(bool on) { m_closeTabEnabled = on; }
    bool isCloseTabEnabled() const { return m_closeTabEnabled; }
    void setOffset(int dx, int dy);
    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }
    int centreX() const { return m_centreX; }
    int centreY() const { return m_centreY; }
    int pointerX() const { return m_pointerX; }
    int pointerY() const { return m_pointerY; }
    const ilTile& dirtyBox() const { return m_dirty; }

    // The table values times the display factor.
    int ringRadius(int i) const;
    int tabMin() const;
    int tabMax() const;
    int closeCentre() const;
    int closeRadius() const;
    static int displayFactor();

    // A flash image centred on the point that fades out over eight ticks;
    // nothing while the puck is shown.
    void flashAt(int x, int y);
    float flashAlpha() const { return m_flashAlpha; }
    void setFlashAlpha(float alpha);
    void removeFlash();
    bool hasFlash() const { return bool(m_flash); }

    // At most one fade runs in the program; a step of magnitude below
    // 0.001 starts none. The fade ticks every 17 ms on a host timer.
    static void startFlashFade(float step, ZnPuck* puck);
    static void flashFadeTick(void* record);
    static void stopFlashFade();
    static bool isFlashFading();

    // Looks the n named pictures up at the display's resolution (the
    // double-resolution variants on a high-DPI display); a missing picture
    // or resource manager leaves its reference null. Also the crop handle's.
    static void loadNamedImages(const char16_t* const* names, ilImageRef* images, int n);

protected:
    // The two slots of the current stack view: the first drawn under the
    // second; null empties a slot.
    static void setPuckImages(ilImage* first, ilImage* second);
    // Whether the pen hovers over the Rondel for the first active tool of
    // the ids (n of them), false when none is active.
    static bool activeToolOverRondel(const int* toolIds, int n);

private:
    int m_centreX = 0, m_centreY = 0;
    int m_pointerX = 0, m_pointerY = 0;
    int m_offsetX = 0, m_offsetY = 0;
    bool m_shown = false;
    bool m_closeTabEnabled;
    int m_region = 0;
    int m_ringCount;
    int m_halfSize;
    const int* m_ringRadii;
    const int* m_closeTab;
    ilTile m_dirty{0, 0, 0, 0, 0, 1};
    ilImageRef m_flash;
    float m_flashAlpha = 1.0f;
    // Lets the display-scale listener outlive the puck harmlessly.
    std::shared_ptr<ZnPuck*> m_alive;
};
