#include "guides/snap/guide_picture.h"

#include "brushes/apply/brush_application.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/ops/stroke_canvas.h"

#include <cmath>
#include <cstring>

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

}  // namespace

void ZnGuidePicture::drop()
{
    if (m_stack >= 0 && paint().IsStackSlotUsed(m_stack)) {
        const int current = paint().GetCurrentStackIndex();
        paint().DeleteLayerStack(m_stack);
        if (current != m_stack && paint().IsStackSlotUsed(current))
            paint().SetCurrentLayerStack(current);
    }
    m_stack = -1;
    m_parms.releaseImage();
    m_image = ilImageRef();
    m_painted.reset(0, 0);
    m_stroked.reset(0, 0);
}

GuidePictureScope::GuidePictureScope(ZnGuidePicture& picture, int width, int height)
    : m_picture(picture), m_width(width), m_height(height)
{
    paintcore::PaintManager& manager = paint();
    m_savedStack = manager.GetCurrentStackIndex();
    m_savedUndoSuspended = manager.SetUndoSuspended(true);
    m_savedPaint = *manager.GetPaintParms();
    m_savedStroke = *manager.GetStrokeParms();
    m_savedBlur = manager.blurMode != 0;
    m_savedSharpen = manager.sharpenMode != 0;
    manager.SetBlurMode(false, true);
    manager.SetSharpenMode(false, true);
    m_savedMirrorX = paintcore::mirrorX;
    m_savedMirrorY = paintcore::mirrorY;
    paintcore::mirrorX = paintcore::mirrorY = 0;
    if (width <= 0 || height <= 0)
        return;

    bool reused = false, cleared = false;
    if (picture.m_image && picture.m_stack >= 0 && manager.IsStackSlotUsed(picture.m_stack)) {
        manager.SetCurrentLayerStack(picture.m_stack);
        manager.SetStackDisplayFlags(picture.m_stack, 0, 1);
        reused = true;
    } else {
        picture.drop();
        auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        picture.m_image = ilImageRef(image);
        // Clear from the start, as its clear layer composes: what no stroke
        // reaches is never composed.
        std::memset(image->getBuffer(), 0, std::size_t(width) * std::size_t(height) * 4);
        cleared = true;
        picture.m_parms.height = height;
        picture.m_parms.viewImage = picture.m_image.get();
        picture.m_parms.viewImage->ref();
        // CreateLayerStack makes the new stack current only when it has one
        // to give; with every slot taken the current stack stays the
        // document's, and nothing may be drawn on it.
        const int stack = manager.CreateLayerStack(&picture.m_parms);
        if (stack < 0)
            return;
        picture.m_stack = stack;
        // Updates held from here: setting the background would compose the
        // whole picture, clear as it already is; only the cells drawn are
        // composed, when the drawing finishes.
        manager.LockUpdates(stack);
        m_locked = true;
        manager.AddLayer(nullptr, nullptr, 0, 0, 0, stack, 0, 0, 0, paintcore::LayerStack::kCurrent, 0, 0, 0);
        const kyColorRGBA clear(0.0f, 0.0f, 0.0f, 0.0f);
        manager.SetBackgroundColor(&clear, stack, 1);
    }
    m_ready = manager.GetCurrentStackIndex() == picture.m_stack;
    if (!m_ready) {
        if (m_locked)
            manager.UnlockUpdates(picture.m_stack);
        m_locked = false;
        return;
    }
    const int pictureWidth = picture.m_image->getXsize(), pictureHeight = picture.m_image->getYsize();
    m_drawn.reset(pictureWidth, pictureHeight);
    if (reused && picture.m_painted.sameSize(pictureWidth, pictureHeight) &&
        picture.m_stroked.sameSize(pictureWidth, pictureHeight)) {
        // The layer is clear outside the strokes' cells, so it is erased in
        // one box of whole pages about them: a page erased whole takes the
        // clear value without its pixels being written, and each further box
        // would have the layer's pages scanned for compaction once more.
        const std::vector<ilTile> pages = picture.m_stroked.blockBoxes(kSmartPageSide);
        if (!pages.empty())
            manager.EraseCurrentLayerBoxes(pages, picture.m_stack);
    } else {
        // A picture of another size holds whatever it held: all of it is
        // composed.
        picture.m_painted.reset(pictureWidth, pictureHeight);
        if (!cleared)
            picture.m_painted.markAll();
        manager.EraseCurrentLayer(picture.m_stack);
    }

    // The stroke settings come from the guide pen; the defaults under them
    // keep whatever the user's brush set from reaching the picture.
    fillStrokeSettingsFromBrush(guideLineBrushParameters(), m_pen, m_penStroke);
    m_penStroke.interpolator = paintcore::StrokeParms::kStraight;
    if (!m_locked)
        manager.LockUpdates(picture.m_stack);
    m_locked = true;
}

void GuidePictureScope::stroke(const float* xy, int count, const GuideStrokeStyle& style)
{
    if (!m_ready)
        return;
    paintcore::PaintManager& manager = paint();
    paintcore::PaintParms parms = m_pen;
    parms.color = style.colour;
    paintcore::StrokeParms stroke = m_penStroke;
    stroke.spacing = style.spacing;
    manager.SetPaintParms(parms, true);
    manager.SetStrokeParms(stroke);
    // The dabs reach the radius past the points, a pixel more for their
    // sub-pixel shift and the damage the paint core grows by; the margin
    // takes in how far the path may bow between the points too.
    const float margin = std::ceil(style.radius) + 4.0f;
    for (int i = 0; i < count; ++i) {
        const int j = i + 1 < count ? i + 1 : i;
        m_drawn.markSegment(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], margin);
    }
    manager.MarkStrokePending();
    manager.BeginStroke();
    for (int i = 0; i < count; ++i)
        manager.StrokeTo(xy[2 * i], xy[2 * i + 1], style.radius, style.opacity, style.squish, style.angle);
    manager.EndStroke();
    manager.ClearStrokePending();
}

GuideStrokeStyle GuidePictureScope::penStyle(float radiusFactor)
{
    const kyBrushPresetParameters& pen = guideLineBrushParameters();
    GuideStrokeStyle style;
    style.radius = pen.paint.maxRadius * radiusFactor;
    style.opacity = pen.paint.maxOpacity;
    style.squish = pen.paint.squish;
    style.angle = pen.paint.angle;
    return style;
}

void GuidePictureScope::guideLine(const float* xy, GuideStrokeStyle style)
{
    style.colour = kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    style.spacing = 1.5f;
    stroke(xy, 2, style);
    style.colour = kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    style.spacing = 6.5f;
    stroke(xy, 2, style);
}

void GuidePictureScope::finish()
{
    if (!m_ready || !m_locked)
        return;
    paintcore::PaintManager& manager = paint();
    manager.UnlockUpdates(m_picture.m_stack);
    m_locked = false;
    // What the last drawing painted is cleared, what this one paints shown.
    ZnGuideCells changed = m_picture.m_painted;
    changed.unite(m_drawn);
    composeBoxes(changed.coverBoxes());
    m_picture.m_painted = m_drawn;
    m_picture.m_stroked = m_drawn;
}

void GuidePictureScope::composeBoxes(const std::vector<ilTile>& boxes)
{
    paintcore::PaintManager& manager = paint();
    const int stack = m_picture.m_stack;
    ilImage* picture = m_picture.m_image.get();
    ilImage* layer = manager.GetCurrentLayerImage(stack);
    int x = 0, y = 0, width = 0, height = 0;
    manager.GetCanvasSize(&x, &y, &width, &height, stack);
    // The stack is one normal layer over a clear background on a canvas
    // of the picture: composed over clear each of the layer's pixels stays
    // as it is (s + d (256 - a) / 256 with d = 0), so the boxes are copied
    // from the layer. The compose itself (with no boxes) still drops the
    // stack's damage.
    if (!layer || x != 0 || y != 0 || width != picture->getXsize() || height != picture->getYsize()) {
        manager.ComposeViewBoxes(boxes, stack);
        return;
    }
    for (const ilTile& box : boxes)
        if (picture->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, layer, box.x, box.y, 0, nullptr, 1) != 0) {
            // A copy that failed (no memory for a page) leaves the compose
            // to show what it can.
            manager.ComposeViewBoxes(boxes, stack);
            return;
        }
    manager.ComposeViewBoxes({}, stack);
}

GuidePictureScope::~GuidePictureScope()
{
    finish();
    paintcore::PaintManager& manager = paint();
    if (manager.IsStackSlotUsed(m_savedStack))
        manager.SetCurrentLayerStack(m_savedStack);
    manager.SetStrokeParms(m_savedStroke);
    manager.SetPaintParms(m_savedPaint, true);
    manager.SetBlurMode(m_savedBlur, true);
    manager.SetSharpenMode(m_savedSharpen, true);
    manager.SetUndoSuspended(m_savedUndoSuspended);
    if (manager.IsStackSlotUsed(m_savedStack))
        manager.SetStackDisplayFlags(m_savedStack, 1, 1);
    paintcore::mirrorX = m_savedMirrorX;
    paintcore::mirrorY = m_savedMirrorY;
}
