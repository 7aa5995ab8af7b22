#pragma once
// The custom colour palette of the colour editor: slots of 36 x 36 pixels,
// four to a row, each remembered in the colour preference "Custom %02d"
// (its number from 1), drawn into one image with its origin at the lower
// left and y up, and hit-tested through three rectangles per slot (left,
// centre and right part) so that a drop on a slot's right part can insert
// after it.
//
// Colours travel as the words of the window's DIB: blue in bits 0-7,
// green 8-15, red 16-23, alpha 24-31. A slot holding the empty colour's
// word is empty.
#include "foundation/maths/color_rgba.h"
#include "paintcore/memory/image/il_image.h"
#include "services/preferences/preference_reset_handler.h"
#include "ui/hot_regions/hot_region.h"

#include <cstdint>
#include <memory>
#include <vector>

// How many slots a screen has room for and how tall they stand: one row of
// four for each 36 pixels the screen has above 400; none on a lower screen.
struct ZnCustomPaletteLayout {
    int height = 0;
    int slotCount = 0;
};
ZnCustomPaletteLayout customPaletteLayoutFor(int screenHeight);
// From the primary screen when first asked, kept for the run.
const ZnCustomPaletteLayout& customPaletteLayout();

// The DIB word of a colour, each channel trunc(c * 255 + 0.5).
uint32_t paletteWord(const kyColorRGBA& color);
// (216, 213, 213), opaque.
uint32_t emptyPaletteWord();

class kyColorPalette;

class kyColorPaletteSlot {
public:
    static constexpr int kSize = 36;

    kyColorPaletteSlot(int index, int x, int y, ilImageRef columnPicture, ilImageRef highlight, ilImageRef mask,
                       kyColorPalette* owner);

    // The slot's picture in a state (0 normal, 1 highlighted): a filled slot
    // shows its colour over the whole square; an empty or highlighted one
    // the colour in the mask's shape over the column picture or highlight.
    ilImage* compose(int state);
    void setColor(uint32_t word) { m_color = word; }
    uint32_t color() const { return m_color; }
    void setState(int state) { m_state = state; }
    int state() const { return m_state; }
    void setPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int index() const { return m_index; }

private:
    ilImageRef m_composed;
    ilImageRef m_mask;
    ilImageRef m_columnPicture;
    ilImageRef m_highlight;
    kyColorPalette* m_owner;
    int m_state = 0;
    int m_x = 0;
    int m_y = 0;
    int m_index;
    uint32_t m_color;
};

class kyColorPalette : public kyPreferenceResetEventHandler {
public:
    static constexpr int kWidth = 144;

    // As many slots as the primary screen has room for.
    kyColorPalette();
    explicit kyColorPalette(const ZnCustomPaletteLayout& layout);
    ~kyColorPalette() override;
    kyColorPalette(const kyColorPalette&) = delete;
    kyColorPalette& operator=(const kyColorPalette&) = delete;

    // The image over the window's DIB; drawing goes into an image over the
    // same pixels.
    void setWindowImage(ilImage* image);
    void rebuildImage();
    void rebuildHotRegions();

    // Image points (y up); -1 or none outside every slot's rectangles.
    int slotIndexAt(int x, int y) const;
    kyColorPaletteSlot* slotAt(int x, int y) const;
    // -1 outside every slot; 2 on the right part of slot k when k and k + 1
    // are both filled (an insertion after k); otherwise 0.
    int dropKindAt(int x, int y) const;
    // Highlights the slot (state 1); false, with nothing highlighted, for an
    // index outside the slots.
    bool selectSlot(int index);
    void clearSelection();
    int highlightedSlot() const { return m_highlighted; }
    // The current colour into slot k and its preference.
    void storeCurrentColor(int index);
    // The current colour right after slot k: the later colours move one on
    // into the first empty slot, or the last slot's colour is lost.
    void insertCurrentColor(int index);
    uint32_t currentColor() const { return m_current; }
    void setCurrentColor(uint32_t word) { m_current = word; }

    int slotCount() const { return int(m_slots.size()); }
    int height() const { return m_height; }
    const kyColorPaletteSlot& slot(int index) const { return *m_slots[std::size_t(index)]; }
    bool isEmpty(int index) const { return m_slots[std::size_t(index)]->color() == m_empty; }
    uint32_t emptyColor() const { return m_empty; }
    ilImage* drawingImage() const { return m_drawing.get(); }
    const kyHotRegion& hotRegion() const { return m_hotRegion; }

    // The colour palette's reset (bit 2) empties every slot and preference.
    void beforeReset(int kind) override;

private:
    void setSlot(int index, uint32_t word);

    uint32_t m_current = 0;
    uint32_t m_empty;
    ilImageRef m_drawing;
    ilImageRef m_window;
    kyHotRegion m_hotRegion;
    int m_highlighted = -1;
    int m_height;
    std::vector<std::unique_ptr<kyColorPaletteSlot>> m_slots;
    std::vector<kyColorRGBA*> m_preferences;
};
