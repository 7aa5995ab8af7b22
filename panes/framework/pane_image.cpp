/*
 * Draws item pictures, tilings and flat colours onto one target picture. setTarget binds that
 * picture and a blender together, and drawing does nothing without them. The calls take logical
 * units and turn them into pixels by the pane's scale factor. Pictures and opaque fills are
 * written straight into the target's words where these can be reached, and go through the blender
 * otherwise. Tilings are built once and kept for later calls. The blender is shared by the drawing
 * calls and stays in over mode between them.
 */
#include "panes/framework/pane_image.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "panes/framework/pane.h"
#include "panes/framework/pane_helpers.h"
#include "ui/color.h"
#include "ui/image.h"
#include "ui/layout_item.h"
#include "ui/rep.h"

#include <algorithm>
#include <cstring>

namespace {

int whole(double value) { return static_cast<int>(value + 0.5); }

// The words of a four-channel byte picture in memory, rows one after the
// other; null for any other picture.
uint32_t* memoryWords(ilImage* image)
{
    // The cast also turns a null image into null, so callers need no test of their own. All the
    // conditions must hold before the buffer is read as 32-bit words, since one word has to be one
    // pixel.
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image);
    if (!memory || memory->getCsize() != 4 || memory->getDataType() != ilUInt8 || memory->getOrder() != ilInterleaved)
        return nullptr;
    return static_cast<uint32_t*>(memory->getBuffer());
}

// Calls row(to, from, n) for each row of the w x h pixels of source at
// (sx, sy) over target at (x, y), both clipped to their pictures as the
// blender clips them; false when either picture is not in memory.
template <typename Row>
bool forEachRow(ilImage* target, int x, int y, int w, int h, ilImage* source, int sx, int sy, Row row)
{
    uint32_t* to = memoryWords(target);
    const uint32_t* from = memoryWords(source);
    // Nothing has been written when this returns false, so the caller can still give the whole job
    // to the blender.
    if (!to || !from)
        return false;
    const int tw = target->getXsize(), th = target->getYsize();
    const int sw = source->getXsize(), sh = source->getYsize();
    // The shift that brings both rectangles inside their pictures.
    const int left = std::max({0, -x, -sx}), low = std::max({0, -y, -sy});
    // The bounds are offsets common to both pictures. With x = -3, sx = 0, w = 10, a source 10
    // wide and a target 100 wide, left is 3 and right is 10: seven pixels go from source column 3
    // to target column 0.
    const int right = std::min({w, tw - x, sw - sx}), high = std::min({h, th - y, sh - sy});
    for (int r = low; r < high && left < right; ++r)
        row(to + std::size_t(y + r) * std::size_t(tw) + std::size_t(x + left),
            from + std::size_t(sy + r) * std::size_t(sw) + std::size_t(sx + left), right - left);
    // A rectangle clipped away entirely also counts as done, so callers do not turn to the blender
    // for it.
    return true;
}

// The blender's copy of those pixels, row by row.
bool copyWords(ilImage* target, int x, int y, int w, int h, ilImage* source, int sx, int sy)
{
    return forEachRow(target, x, y, w, h, source, sx, sy,
                      [](uint32_t* to, const uint32_t* from, int n) { std::memcpy(to, from, std::size_t(n) * 4); });
}

// The blender's over (the normal layer mode, no colour transform) of those
// pixels, with the paint core's row loop and without its paging.
bool overWords(ilImage* target, int x, int y, int w, int h, ilImage* source, int sx, int sy)
{
    return forEachRow(target, x, y, w, h, source, sx, sy, paintcore::SpanOverNormal);
}

// Over an opaque picture the over gives its pixels as they are: a copy.
bool composeWords(bool opaque, ilImage* target, int x, int y, int w, int h, ilImage* source, int sx, int sy)
{
    // The caller answers for opaque: when it is set, the source words replace the target's
    // whatever their alpha.
    return opaque ? copyWords(target, x, y, w, h, source, sx, sy) : overWords(target, x, y, w, h, source, sx, sy);
}

}  // namespace

ZnPaneImage::ZnPaneImage(ZnPane* pane, kyUI::Image* target) : m_pane(pane) { setTarget(target); }

void ZnPaneImage::setTarget(kyUI::Image* target)
{
    ilImage* picture = target ? target->image() : nullptr;
    // A toolkit image without a picture counts as no target. Blender and target are dropped
    // together, so drawing calls may test either one.
    if (!picture) {
        m_blender.Reset();
        m_target = nullptr;
        return;
    }
    // The same picture keeps its blender, even when it comes in another toolkit image.
    if (hasTarget(target))
        return;
    m_target = picture;
    m_blender = new paintcore::ImageBlender(picture);
    m_blender->SetBlendType(paintcore::ImageBlender::Over);
}

bool ZnPaneImage::hasTarget(kyUI::Image* target) const
{
    ilImage* picture = target ? target->image() : nullptr;
    return picture == m_target.get();
}

double ZnPaneImage::scale() const { return m_pane ? m_pane->scaleFactor() : 1.0; }
int ZnPaneImage::wholeScale() const { return static_cast<int>(scale() + 0.5); }

bool ZnPaneImage::isDrawable(kyUI::WindowLayoutItem* item)
{
    return item && item->isVisible() && item->rep() && !item->rep()->isHidden();
}

bool ZnPaneImage::isTiled(kyUI::WindowLayoutItemRep* rep)
{
    return rep && rep->isGeneric() && static_cast<kyUI::GenericLayoutItemRep*>(rep)->isStretched() && rep->image();
}

void ZnPaneImage::drawImageAt(kyUI::WindowLayoutItem*, kyUI::Image* image, double x, double y)
{
    if (!m_blender || !image || !image->image())
        return;
    // The position is scaled but the picture is not: its pixels are drawn one to one. At a scale
    // factor of 2, x = 10.5 starts at pixel 21.
    const int n = wholeScale();
    const int tx = kyUI::roundToInt(x * n), ty = kyUI::roundToInt(y * n);
    if (!composeWords(image->isOpaque(), m_target.get(), tx, ty, image->pixelWidth(), image->pixelHeight(),
                      image->image(), 0, 0))
        m_blender->Blend(tx, ty, image->pixelWidth(), image->pixelHeight(), image->image(), 0, 0, nullptr);
}

void ZnPaneImage::drawImagePart(kyUI::WindowLayoutItem*, kyUI::Image* image, double x, double y,
                                const kyUI::Rectangle& rect)
{
    if (!m_blender || !image || !image->image())
        return;
    const int n = wholeScale();
    // With n = 2, rect (4, 2, 10, 10) and a picture of 16 x 16 pixels, the part starts at (8, 4)
    // and is cut to 8 x 12.
    const int sx = kyUI::roundToInt(rect.x() * n), sy = kyUI::roundToInt(rect.y() * n);
    // What lies beyond the picture's own pixels is not drawn.
    const int w = std::min(kyUI::roundToInt(rect.width() * n), image->pixelWidth() - sx);
    const int h = std::min(kyUI::roundToInt(rect.height() * n), image->pixelHeight() - sy);
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0)
        return;
    // The part keeps its place within the picture: with (x, y) = (5, 5) and n = 2 the picture's
    // corner is at pixel (10, 10), so a part starting at (8, 4) lands at (18, 14).
    const int tx = kyUI::roundToInt(x * n) + sx, ty = kyUI::roundToInt(y * n) + sy;
    if (composeWords(image->isOpaque(), m_target.get(), tx, ty, w, h, image->image(), sx, sy))
        return;
    // Over mode is put back after the blend, because the other drawing calls share this blender
    // and count on it.
    if (image->isOpaque())
        m_blender->SetBlendType(paintcore::ImageBlender::Copy);
    m_blender->Blend(tx, ty, w, h, image->image(), sx, sy, nullptr);
    m_blender->SetBlendType(paintcore::ImageBlender::Over);
}

void ZnPaneImage::tileInto(paintcore::ImageBlender* blender, ilImage* image, const kyUI::Rectangle& pixels)
{
    // Each tile is taken from the picture's corner (0, 0), so a tile smaller than the picture is
    // cut at its far edges.
    for (const kyUI::Image::Tile& tile : kyUI::Image::tilePlan(pixels, image->getWidth(), image->getHeight()))
        blender->Blend(tile.x, tile.y, tile.width, tile.height, image, 0, 0, nullptr);
}

// The result belongs to the cache, and a later call may clear that, so use the pointer before
// asking for another tiling. The key is the picture's address and the size; a source changed in
// place would still get its old tiling.
ilImage* ZnPaneImage::tiledPicture(ilImage* source, int w, int h)
{
    for (const TiledPicture& entry : m_tiled)
        if (entry.source.get() == source && entry.width == w && entry.height == h)
            return entry.tiled.get();
    // A pane shows few distinct tilings; a full cache starts again.
    constexpr size_t kCacheSize = 64;
    if (m_tiled.size() >= kCacheSize)
        m_tiled.clear();
    auto* tiled = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    const uint32_t clear = 0;
    // Starts from fully transparent words, so that no pixel depends on what the new buffer held.
    paintcore::ImageBlender(tiled).FillRect(0, 0, w, h, &clear);
    kyUI::Image::tileImageRaw(tiled, source, kyUI::Rectangle(0, 0, w, h), true);
    m_tiled.push_back(TiledPicture{source, w, h, tiled});
    return tiled;
}

void ZnPaneImage::tileImage(kyUI::Image* image, const kyUI::Rectangle& rect)
{
    if (!m_blender || !image || !image->image())
        return;
    // Unlike drawImageAt, this uses the unrounded factor. At 1.5, rect (10, 0, 21, 5) covers 32 x
    // 8 pixels from (15, 0), as 31.5 and 7.5 round up.
    const double s = scale();
    const int x = whole(rect.x() * s), y = whole(rect.y() * s);
    const int w = whole(rect.width() * s), h = whole(rect.height() * s);
    if (w <= 0 || h <= 0)
        return;
    // Tiles laid side by side from the origin, as one picture.
    ilImage* tiled = tiledPicture(image->image(), w, h);
    if (!composeWords(image->isOpaque(), m_target.get(), x, y, w, h, tiled, 0, 0))
        m_blender->Blend(x, y, w, h, tiled, 0, 0, nullptr);
}

void ZnPaneImage::fillRect(kyUI::Color* color, double x, double y, double w, double h)
{
    if (!m_blender || !color)
        return;
    const double s = scale();
    const uint32_t pixel = color->toPixel();
    const int X = whole(x * s), Y = whole(y * s), W = whole(w * s), H = whole(h * s);
    // An opaque colour over a picture in memory gives the colour: the words
    // are set, without the blender's paged path, which costs a page per fill.
    uint32_t* words = memoryWords(m_target.get());
    // The top byte is the alpha. A translucent colour goes to the blender, as does any colour when
    // the target's words cannot be reached.
    if ((pixel >> 24) == 0xFFu && words) {
        const int width = m_target->getXsize(), height = m_target->getYsize();
        // With X = -4 and W = 10 the run is columns 0 to 5. The left < right test below keeps
        // std::fill from getting a reversed range when the rectangle lies outside.
        const int left = std::max(X, 0), right = std::min(X + W, width);
        const int low = std::max(Y, 0), high = std::min(Y + H, height);
        for (int row = low; row < high && left < right; ++row)
            std::fill(words + std::size_t(row) * std::size_t(width) + std::size_t(left),
                      words + std::size_t(row) * std::size_t(width) + std::size_t(right), pixel);
        return;
    }
    m_blender->FillRect(X, Y, W, H, &pixel);
}

void ZnPaneImage::fillRect(kyUI::Color* color, const kyUI::Rectangle& rect)
{
    // Rounds to whole units before the scaling: a width of 10.4 at factor 2 becomes 10 units and
    // 20 pixels, not 21.
    fillRect(color, whole(rect.x()), whole(rect.y()), whole(rect.width()), whole(rect.height()));
}

void ZnPaneImage::fillItem(kyUI::WindowLayoutItem* item, kyUI::Color* color, double x, double y)
{
    if (item)
        fillRect(color, x, y, whole(item->size().x), whole(item->size().y));
}

void ZnPaneImage::fillItemRect(kyUI::WindowLayoutItem*, kyUI::Color* color, double x, double y,
                               const kyUI::Rectangle& rect)
{
    // Moved first and rounded afterwards: 0.4 + 0.3 gives 1, where rounding each alone would give
    // 0.
    fillRect(color, whole(rect.x() + x), whole(rect.y() + y), whole(rect.width()), whole(rect.height()));
}

void ZnPaneImage::drawResourceImage(const char* name, const kyUI::Rectangle& rect)
{
    if (!m_target)
        return;
    loadResourceImage(m_resourceImage, name);
    if (!m_resourceImage)
        return;
    // The loaded picture may belong to others, so the member now holds a turned copy instead.
    m_resourceImage = backBufferCopy(m_resourceImage.get());
    // A separate blender leaves the shared one in over mode.
    paintcore::ResourceRef<paintcore::ImageBlender> copier(new paintcore::ImageBlender(m_target.get()));
    copier->SetBlendType(paintcore::ImageBlender::Copy);
    const double s = scale();
    // The target's size is already in pixels, so only a given rect is scaled.
    const kyUI::Rectangle area = rect.isEmpty()
                                     ? kyUI::Rectangle(0, 0, m_target->getWidth(), m_target->getHeight())
                                     : kyUI::Rectangle(rect.x() * s, rect.y() * s, rect.width() * s, rect.height() * s);
    tileInto(copier.get(), m_resourceImage.get(), area);
}

void ZnPaneImage::drawItem(kyUI::WindowLayoutItem* item, double x, double y)
{
    if (!isDrawable(item))
        return;
    kyUI::WindowLayoutItemRep* rep = item->rep();
    // The picture goes down first and the colour over it, so a rep with both has its colour on
    // top.
    if (kyUI::Image* image = rep->image()) {
        if (isTiled(rep))
            tileImage(image, kyUI::Rectangle(x, y, item->size().x, item->size().y));
        else
            drawImageAt(item, image, x, y);
    }
    if (rep->color())
        fillItem(item, rep->color(), x, y);
}

void ZnPaneImage::drawItemClipped(kyUI::WindowLayoutItem* item, double x, double y, const kyUI::Rectangle& clip)
{
    if (!isDrawable(item))
        return;
    kyUI::WindowLayoutItemRep* rep = item->rep();
    if (kyUI::Image* image = rep->image()) {
        // tileImage wants pane coordinates, so the clip is moved here; drawImagePart and
        // fillItemRect take it item-local and add the position themselves.
        if (isTiled(rep))
            tileImage(image, clip.moved(x, y));
        else
            drawImagePart(item, image, x, y, clip);
    }
    if (rep->color())
        fillItemRect(item, rep->color(), x, y, clip);
}
