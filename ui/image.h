#pragma once
// A toolkit handle on a paint-core image, with the drawing operations that
// panes and the native drawing code use. All compositing goes through an
// ImageBlender on the target.

#include "paintcore/memory/image/il_image.h"
#include "ui/entity.h"
#include "ui/geometry.h"

#include <cstdint>
#include <vector>

namespace paintcore {
class ImageBlender;
}

namespace kyUI {

class Color;

class Image : public Entity {
public:
    explicit Image(ilImage* image = nullptr, float scale = 1.0f);

    void setImage(ilImage* image);
    ilImage* image() const { return m_image.get(); }
    float scale() const { return m_scale; }
    // Set by the owner who knows every pixel's alpha is full: drawing such a
    // picture may copy it instead of compositing. A new image clears it.
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool isOpaque() const { return m_opaque; }

    // -1 without an image.
    int pixelWidth() const;
    int pixelHeight() const;
    // In toolkit units.
    int width() const;
    int height() const;

    // A 4-channel memory image of scale 1 over the given pixels, or its own.
    static Image* createImage(int width, int height, void* pixels);

    static bool drawImage(Image* target, Image* source, int x, int y);
    static bool tileImage(Image* target, Image* source, const Rectangle& area);
    static bool fillRect(Image* target, const Color* color, const Rectangle& area, bool copy);
    static bool fill(Image* target, const Color* color, bool copy);
    static bool tileImageRaw(ilImage* target, ilImage* source, const Rectangle& area, bool copy);
    // The part of source under area, drawn at (x + area x, y + area y).
    static bool drawImageRegion(paintcore::ImageBlender& blender, Image* source, int x, int y, const Rectangle& area);

    // The boxes (x, y, width, height) that tiling a w x h source over the
    // area covers, column by column, rows in increasing y.
    struct Tile {
        int x, y, width, height;
    };
    static std::vector<Tile> tilePlan(const Rectangle& area, int w, int h);

private:
    ilImageRef m_image;
    float m_scale;
    bool m_opaque = false;
};

}  // namespace kyUI
