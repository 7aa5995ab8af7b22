#pragma once
// ZnPaneImage: what a pane draws into. It binds to the target picture of the
// pane's update pass and composites item pictures and colours over it at the
// pane's scale factor; coordinates are the pane's logical ones, y up.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/image_blender.h"
#include "ui/geometry.h"

#include <vector>

namespace kyUI {
class Color;
class Image;
class WindowLayoutItem;
class WindowLayoutItemRep;
}  // namespace kyUI

class ZnPane;

class ZnPaneImage : public ky::ReferenceCount {
public:
    ZnPaneImage(ZnPane* pane, kyUI::Image* target);

    // No target drops the binding; another picture binds a new blender (over).
    void setTarget(kyUI::Image* target);
    bool hasTarget(kyUI::Image* target) const;
    ilImage* target() const { return m_target.get(); }

    static bool isDrawable(kyUI::WindowLayoutItem* item);
    static bool isTiled(kyUI::WindowLayoutItemRep* rep);

    // Whole picture with its lower-left corner at (x, y) × n (n: the scale
    // factor rounded).
    void drawImageAt(kyUI::WindowLayoutItem* item, kyUI::Image* image, double x, double y);
    // Only the item-local part rect of a picture placed at (x, y).
    void drawImagePart(kyUI::WindowLayoutItem* item, kyUI::Image* image, double x, double y,
                       const kyUI::Rectangle& rect);
    // Copies of the picture side by side and row by row over rect × s.
    void tileImage(kyUI::Image* image, const kyUI::Rectangle& rect);
    void fillRect(kyUI::Color* color, double x, double y, double w, double h);
    void fillRect(kyUI::Color* color, const kyUI::Rectangle& rect);
    void fillItem(kyUI::WindowLayoutItem* item, kyUI::Color* color, double x, double y);
    void fillItemRect(kyUI::WindowLayoutItem* item, kyUI::Color* color, double x, double y,
                      const kyUI::Rectangle& rect);
    // Copies the named picture, tiled, over rect × s or the whole target.
    void drawResourceImage(const char* name, const kyUI::Rectangle& rect);
    void drawItem(kyUI::WindowLayoutItem* item, double x, double y);
    // As drawItem, limited to the item-local clip.
    void drawItemClipped(kyUI::WindowLayoutItem* item, double x, double y, const kyUI::Rectangle& clip);

    // The pane's scale factor rounded: the pixels drawn per unit.
    int wholeScale() const;

private:
    double scale() const;
    void tileInto(paintcore::ImageBlender* blender, ilImage* image, const kyUI::Rectangle& pixels);
    // The picture tiled over w x h pixels, made once per picture and size:
    // compositing it is one blend instead of one per tile.
    ilImage* tiledPicture(ilImage* source, int w, int h);

    struct TiledPicture {
        ilImageRef source;  // held, so that its address names it while cached
        int width, height;
        ilImageRef tiled;
    };
    std::vector<TiledPicture> m_tiled;

    ZnPane* m_pane;
    paintcore::ResourceRef<paintcore::ImageBlender> m_blender;
    ilImageRef m_target;
    ilImageRef m_resourceImage;
};
