/*
 * Paints guide outlines and does the image work around them: reusing pictures, copying them,
 * turning textures and laying them beneath the strokes. ZnGuidePictures::stroke picks a picture
 * through pictureFor, paints it with strokeGuideOutlineInto and remembers it, so that a texture
 * box laid afterwards can be reported through markPainted. Reference counts decide whether an
 * image may be written over, and painted cells limit how much of it has to be touched.
 */
#include "guides/ellipse/guide_outline.h"

#include "guides/snap/guide_picture.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "windows/hidpi/hidpi_images.h"

#include <cstring>

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

}  // namespace

bool strokeGuideOutlineInto(ZnGuidePicture& picture, int width, int height,
                            const std::vector<ZnGuideOutlinePoint>& points, bool closed, int interpolation)
{
    // Tested before the paint core is touched, so an empty outline changes nothing there.
    if (points.empty())
        return false;
    // Done before the scope opens, because inside it the current stack is the picture's own and no
    // longer the user's.
    if (paint().IsInProxy(paintcore::PaintManager::kCurrentStack))
        paint().ExitProxy(paintcore::PaintManager::kCurrentStack);
    GuidePictureScope scope(picture, width, height);
    if (!scope.ready())
        return false;
    scope.setInterpolation(interpolation);

    // The check needs the picture's stack as the current one, which it is
    // inside the scope.
    std::vector<float> xy;
    // The two extra floats are for the closing point: a closed triangle takes 8.
    xy.reserve(2 * points.size() + 2);
    for (const ZnGuideOutlinePoint& p : points) {
        if (paint().IsCanvasResizeAllowed(p.x, p.y)) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
    }
    const ZnGuideOutlinePoint& first = points.front();
    // Tested again because the first point may have been left out above; the outline is then not
    // led back to it.
    if (closed && paint().IsCanvasResizeAllowed(first.x, first.y)) {
        xy.push_back(first.x);
        xy.push_back(first.y);
    }

    GuideStrokeStyle style = GuidePictureScope::penStyle(isHiDpiDisplay() ? 2.0f : 1.0f);
    const int count = int(xy.size() / 2);
    // White goes first and closely spaced; the sparser black dabs on top leave white showing
    // between them, so the line stands out on dark and light ground.
    style.colour = kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    style.spacing = 1.5f;
    scope.stroke(xy.data(), count, style);
    style.colour = kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    style.spacing = 6.5f;
    scope.stroke(xy.data(), count, style);
    scope.finish();
    // True means that the scope was ready, not that paint was laid: count is 0 when no point was
    // accepted.
    return true;
}

ilImageRef strokeGuideOutline(int width, int height, const std::vector<ZnGuideOutlinePoint>& points, bool closed,
                              int interpolation, ZnGuideCells* painted)
{
    // A picture of its own per render: its stack goes when it does, after
    // the scope has put the user's stack back.
    ZnGuidePicture picture;
    if (!strokeGuideOutlineInto(picture, width, height, points, closed, interpolation))
        return ilImageRef();
    if (painted)
        *painted = picture.painted();
    // The reference is taken before the local picture is destroyed, and keeps the image alive
    // after it.
    return ilImageRef(picture.image());
}

ZnGuidePictures::Kept& ZnGuidePictures::pictureFor(int width, int height)
{
    // The null test comes first for a second reason: heldElsewhere reads the image's count and may
    // be called only when there is an image.
    auto fits = [&](const Kept& kept) {
        ilImage* image = kept.picture->image();
        return image && image->getXsize() == width && image->getYsize() == height;
    };
    for (Kept& kept : m_kept)
        if (fits(kept) && !kept.heldElsewhere())
            return kept;
    // A picture of another size, or one whose holder keeps it: let it go
    // (a holder keeps its own reference) and make one anew in its place.
    for (Kept& kept : m_kept)
        if (!kept.picture->image() || !kept.heldElsewhere()) {
            kept.picture->drop();
            return kept;
        }
    // Reached when no picture is kept yet or the kept ones are held elsewhere. m_last stays valid
    // if the list moves its entries, since each picture sits behind its own pointer.
    if (m_kept.size() < kMostKept) {
        m_kept.push_back({std::make_unique<ZnGuidePicture>(), 0});
        return m_kept.back();
    }
    // With both places held, the first one gives way.
    m_kept.front().picture->drop();
    return m_kept.front();
}

ilImageRef ZnGuidePictures::stroke(int width, int height, const std::vector<ZnGuideOutlinePoint>& points, bool closed,
                                   int interpolation, ZnGuideCells* painted)
{
    // Cleared up front, so that markPainted after a failed stroke does not mark an older picture.
    m_last = nullptr;
    // Tested before pictureFor, which might otherwise drop a kept picture for nothing.
    if (points.empty())
        return ilImageRef();
    Kept& kept = pictureFor(width, height);
    ZnGuidePicture& picture = *kept.picture;
    if (!strokeGuideOutlineInto(picture, width, height, points, closed, interpolation)) {
        // No stack slot: hold nothing for a later try.
        picture.drop();
        return ilImageRef();
    }
    // Counted before the answer takes its own reference. If the count is 2 here, the returned
    // reference makes it 3, and heldElsewhere stays true until that one is let go.
    kept.ownReferences = picture.image()->getRefCount();
    m_last = &picture;
    if (painted)
        *painted = picture.painted();
    return ilImageRef(picture.image());
}

void ZnGuidePictures::markPainted(const ilTile& box)
{
    if (m_last)
        m_last->markPainted(box);
}

void keepPictureCopy(ZnPictureCopy& copy, ilImage* picture, const ZnGuideCells& painted)
{
    const int w = picture->getXsize(), h = picture->getYsize();
    ilImage* kept = copy.image.get();
    // A count of 1 means that copy alone holds the image, so writing into it disturbs no one. The
    // picture itself must not be null.
    if (kept && kept->getRefCount() == 1 && kept->getXsize() == w && kept->getYsize() == h &&
        kept->getCsize() == picture->getCsize() && copy.painted.sameSize(w, h) && painted.sameSize(w, h)) {
        // Outside the cells both are clear.
        ZnGuideCells changed = copy.painted;
        // Both sets are needed: cells painted only before are copied over as clear, which wipes
        // the old strokes, and the others bring in the new ones.
        changed.unite(painted);
        bool copied = true;
        for (const ilTile& box : changed.coverBoxes()) {
            if (kept->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, picture, box.x, box.y, 0, nullptr, 1) != ilOK) {
                copied = false;
                break;
            }
        }
        // A copy left part old is made again whole.
        if (!copied)
            copy.image = ilImageRef(duplicate(picture));
    } else {
        copy.image = ilImageRef(duplicate(picture));
    }
    // Set last, because the union above needs the cells of the old contents.
    copy.painted = painted;
}

ilImageRef placeGuideTexture(ilImage* texture, float sx, float sy, float degrees)
{
    // The cast gives null for a null texture as well as for another kind of image, so one test
    // covers both.
    auto* art = dynamic_cast<ilMBMemoryImg*>(texture);
    if (!art || art->getXsize() < 1 || art->getYsize() < 1)
        return ilImageRef();
    const float w = float(art->getXsize()), h = float(art->getYsize());
    // The filters and the transform are set on the caller's texture itself and are not put back.
    art->minifyFilter = ilFilterBilinear;
    art->magnifyFilter = ilFilterBilinear;
    art->setDrawTransform(sx, sy, degrees, w / 2.0f, h / 2.0f);
    int bw = 0, bh = 0, bx = 0, by = 0;
    // At scale 1 and 90 degrees, a 100 x 50 texture has bounds of about 50 x 100.
    art->getTransformedBounds(0.0f, 0.0f, w, h, bw, bh, bx, by);
    if (bw < 1 || bh < 1 || !paint().IsImageSizeAllowed(bw, bh))
        return ilImageRef();
    ilImageRef placed(new ilMBMemoryImg(ilSize(bw, bh, 1, 4), ilUInt8, ilInterleaved));
    auto* pixels = static_cast<ilMBMemoryImg*>(placed.get());
    // A turned texture leaves the corners of its bounds uncovered, and those must be transparent.
    // The sizes are widened before multiplying, so the product does not overflow an int.
    std::memset(pixels->getBuffer(), 0, std::size_t(bw) * std::size_t(bh) * 4);
    art->resampleTransformed(0.0f, 0.0f, w, h, pixels->getBuffer(), bw, bh);
    return placed;
}

ilImageRef turnedPicture(ilImage* picture, float degrees)
{
    ilImageRef placed = placeGuideTexture(picture, 1.0f, 1.0f, degrees);
    if (!placed)
        return placed;
    const int w = picture->getXsize(), h = picture->getYsize();
    const int bw = placed->getXsize(), bh = placed->getYsize();
    ilImageRef turned(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    // Four 8-bit channels fill one 32-bit value, so each assignment moves a whole pixel.
    auto* out = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(turned.get())->getBuffer());
    const auto* in = static_cast<const std::uint32_t*>(static_cast<ilMBMemoryImg*>(placed.get())->getBuffer());
    // The turned bounds are centred on the picture's centre.
    const int ox = (bw - w) / 2, oy = (bh - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A 100 x 50 picture turned by 90 degrees has ox = -25 and oy = 25: columns 0 to 24
            // and 75 to 99 fall outside the bounds and become clear.
            const int sx = x + ox, sy = y + oy;
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                sx >= 0 && sx < bw && sy >= 0 && sy < bh ? in[std::size_t(sy) * std::size_t(bw) + std::size_t(sx)] : 0u;
        }
    return turned;
}

ilTile layTextureUnder(ilImage* target, ilImage* placed)
{
    if (!target || !placed)
        return ilTile();
    const int bw = placed->getXsize(), bh = placed->getYsize();

    // Centred on the target; the part beyond its left or bottom edge is cut
    // off, as the blender takes whole boxes inside the target.
    const int tw = target->getXsize(), th = target->getYsize();
    // A texture 260 wide on a target 200 wide gives x = -30, which becomes px = 30 and x = 0.
    int x = (tw - bw) / 2, y = (th - bh) / 2, px = 0, py = 0;
    if (x < 0) {
        px = -x;
        x = 0;
    }
    if (y < 0) {
        py = -y;
        y = 0;
    }
    // Cuts the far edges as well: in that example cw is the smaller of 230 and 200.
    const int cw = std::min(bw - px, tw - x), ch = std::min(bh - py, th - y);
    if (cw < 1 || ch < 1)
        return ilTile();
    paintcore::ImageBlender under(target);
    under.SetBlendType(paintcore::ImageBlender::Behind);
    under.Blend(x, y, cw, ch, placed, px, py, nullptr);
    return ilTile(x, y, 0, cw, ch, 1);
}
