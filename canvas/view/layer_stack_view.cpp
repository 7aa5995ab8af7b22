/*
 * Paints a layer stack into a window in one of two ways. drawRaster renders the stack into a DIB,
 * adds the grey surround, checkerboard, crop shade, outline and overlays there, and copies the
 * changed part to the window. drawGL uploads the damaged part to textures, draws them under the
 * view transform with the extras on top, and presentGL copies the frame to the front buffer. The
 * refresh and invalidate methods just mark window areas as due; a completed draw clears the
 * stack's damage and the pending mark. Boxes count rows up from the bottom, window rectangles
 * count them down.
 */
#include "canvas/view/layer_stack_view.h"

#include "canvas/textures/canvas_textures.h"
#include "canvas/view/canvas_outlines.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/image_blender.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

using paintcore::PaintManager;

#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

// The grey around the canvas and, while drawing is blocked, over it.
constexpr std::uint32_t kOutsideGrey = 0xFF808080u;
// The crop shade's word: a quarter grey at half cover, premultiplied.
constexpr std::uint32_t kCropShade = 0x80404040u;

// The pointer is null until a source is installed. It is borrowed: nothing here deletes it, so a
// source has to be replaced or set to null before it goes away.
ZnCanvasOutlineSource*& installedOutlineSource()
{
    static ZnCanvasOutlineSource* source = nullptr;
    return source;
}

// The selection's canvas points (rows down from the canvas's top) as
// image points of the stack, rows up from the bottom.
void selectionToImage(std::vector<float>& xy, int stack)
{
    PaintManager& manager = PaintManager::Instance();
    ilTile canvas(0, 0, 0, 0, 0, 0);
    manager.GetCanvasBox(&canvas, stack);
    int ox = 0, oy = 0;
    if (paintcore::LayerStack* layers = manager.GetLayerStack(stack))
        layers->GetCanvasOrigin(&ox, &oy);
    // With a canvas 600 high and its origin at (10, 20), the point (5, 100) becomes (15, 520). The
    // loop bound leaves a last value without a partner untouched.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        xy[i] += float(ox);
        xy[i + 1] = float(canvas.ny) - xy[i + 1] + float(oy);
    }
}

// Which outline the canvas shows: the shape being drawn (in view pixels),
// else the selection (as image points of the stack), else none.
enum class Outline { None, Shape, Selection };

// A shape in progress wins over a selection, and an outline needs two points, four values, to
// count. Without a source neither xy nor closed is written, so callers give them their starting
// values.
Outline currentOutline(std::vector<float>* xy, bool* closed, int stack)
{
    ZnCanvasOutlineSource* source = installedOutlineSource();
    if (!source)
        return Outline::None;
    xy->clear();
    if (source->shapeOutline(xy, closed) && xy->size() >= 4)
        return Outline::Shape;
    // A shape that was refused may have left points or an open flag behind; both are set afresh,
    // as a selection is a closed line.
    xy->clear();
    *closed = true;
    if (!source->selectionOutline(xy) || xy->size() < 4)
        return Outline::None;
    selectionToImage(*xy, stack);
    return Outline::Selection;
}

ZnLayerStackView::ViewSizeQuery g_viewSizeQuery = nullptr;

// The dash patterns of every outline; they step together.
unsigned short g_antsBlack = 0xF0F0;
// The bitwise complement of the black pattern: where one pass leaves a gap the other draws.
// Rotating both by the same step keeps them complements.
unsigned short g_antsWhite = 0x0F0F;

// An empty box is set aside first, so that its position has no say in the result.
ilTile unite(const ilTile& a, const ilTile& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return ilTile::unite(a, b);
}

// Boxes that merely touch share no pixel and give the empty box. Across, 10 to 40 and 25 to 75
// give x 25 and width 15.
ilTile intersect(const ilTile& a, const ilTile& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.nx, b.x + b.nx), y1 = std::min(a.y + a.ny, b.y + b.ny);
    if (x1 <= x0 || y1 <= y0)
        return ilTile(0, 0, 0, 0, 0, 0);
    return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
}

// A missing image gives the empty box, so callers can intersect or test the result without looking
// at the pointer first.
ilTile imageBounds(ilImage* image, int x, int y)
{
    return image ? ilTile(x, y, 0, image->getXsize(), image->getYsize(), 1) : ilTile(0, 0, 0, 0, 0, 0);
}

// The 20 x 20 tile of 10-pixel squares laid under a transparent picture on
// the bitmap canvas: white where the square's column and row add up odd,
// light grey (204) where even.
ilImage* makeCheckerboard()
{
    auto* image = new ilMBMemoryImg(ilSize(20, 20, 1, 4), ilUInt8, ilInterleaved);
    auto* words = static_cast<std::uint32_t*>(image->getBuffer());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            words[y * 20 + x] = ((x / 10 + y / 10) % 2) ? 0xFFFFFFFFu : 0xFFCCCCCCu;
    return image;
}

bool backgroundIsTransparent()
{
    const kyColorRGBA* colour = PaintManager::Instance().GetBackgroundColor(PaintManager::kCurrentStack);
    if (!colour)
        return false;
    std::uint32_t packed = 0;
    colour->toPackedRGBA(&packed);
    // A missing colour counts as opaque above; here one bit set in the packed word is enough to
    // make the background opaque.
    return packed == 0;
}

// The box's corners turned by the view's rotation about its centre
// (counter-clockwise, as the damage reaches the rotated window).
ilTile rotatedBounds(const ilTile& box, const paintcore::ViewTransform& transform)
{
    // With the centre at (100, 100), a box 10 wide and 20 high at (95, 90) turned by 90 degrees
    // has corners from -10 to 10 across and -5 to 5 up about the centre. The result starts at (90,
    // 95) and is 21 by 11; the extra pixel covers fractions.
    const double radians = double(transform.rotation) * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const int cx = int(transform.centerX), cy = int(transform.centerY);
    const int xs[2] = {box.x - cx, box.x + box.nx - cx};
    const int ys[2] = {box.y - cy, box.y + box.ny - cy};
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int px : xs)
        for (int py : ys) {
            const double rx = px * c - py * s, ry = px * s + py * c;
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
    return ilTile(int(minX) + cx, int(minY) + cy, 0, int(maxX - minX + 1), int(maxY - minY + 1), 1);
}

// The part of the canvas that the tiles in view cover, tile edges kept:
// the smallest run of whole tile columns and rows holding every tile whose
// quad reaches into the clip volume under the current model-view and
// projection. A tile left out lies wholly beyond one clip plane and could
// not have given a fragment; the tiles kept are drawn as the same quads as
// over the whole canvas, so the frame is the same.
ilTile tilesInView(const ZnCanvasTextures& textures)
{
    // The matrices are read back from OpenGL, so the view transform has to be applied before this
    // is called. An unset span or canvas size gives the empty box and guards the divisions below.
    const int s = textures.span();
    const int width = textures.canvasWidth(), height = textures.canvasHeight();
    if (s < 1 || width < 1 || height < 1)
        return ilTile(0, 0, 0, 0, 0, 0);
    GLfloat m[16], p[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    // Column-major: clip = p * m * (x, y, 0, 1).
    double pm[4][3];
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 3; ++k) {
            // The canvas lies at z 0, so the matrix column for z is skipped: k of 0, 1 and 2
            // stands for the columns of x, y and the translation.
            const int column = k == 2 ? 3 : k;
            double sum = 0.0;
            for (int i = 0; i < 4; ++i)
                sum += double(p[i * 4 + row]) * double(m[column * 4 + i]);
            pm[row][k] = sum;
        }
    // The last tile may be partial: a width of 600 with a span of 256 gives columns 0 to 2, the
    // last one 88 wide. The ranges start inverted, so that finding no tile shows as c1 below c0.
    const int lastColumn = (width - 1) / s, lastRow = (height - 1) / s;
    int c0 = lastColumn + 1, c1 = -1, r0 = lastRow + 1, r1 = -1;
    for (int row = 0; row <= lastRow; ++row)
        for (int column = 0; column <= lastColumn; ++column) {
            const double xs[2] = {double(column * s), double(std::min((column + 1) * s, width))};
            const double ys[2] = {double(row * s), double(std::min((row + 1) * s, height))};
            // Bit 2i: beyond the low plane of axis i; bit 2i+1: the high one.
            unsigned outsideAll = 0x3Fu;
            for (double x : xs)
                for (double y : ys) {
                    double clip[4];
                    for (int r = 0; r < 4; ++r)
                        clip[r] = pm[r][0] * x + pm[r][1] * y + pm[r][2];
                    // A hair of slack so that rounding never drops a tile.
                    const double slack = 1e-4 * std::fabs(clip[3]) + 1e-6;
                    unsigned outside = 0;
                    for (int axis = 0; axis < 3; ++axis) {
                        if (clip[axis] < -clip[3] - slack)
                            outside |= 1u << (2 * axis);
                        if (clip[axis] > clip[3] + slack)
                            outside |= 2u << (2 * axis);
                    }
                    // The masks of the four corners are combined with AND: a bit survives if that
                    // one plane has all four corners beyond it. A tile with corners beyond
                    // different planes may still cross the view, and is kept.
                    outsideAll &= outside;
                }
            if (outsideAll != 0)
                continue;
            c0 = std::min(c0, column);
            c1 = std::max(c1, column);
            r0 = std::min(r0, row);
            r1 = std::max(r1, row);
        }
    if (c1 < c0 || r1 < r0)
        return ilTile(0, 0, 0, 0, 0, 0);
    // Back to pixels, with the far edges cut to the canvas. Columns 1 to 2 of the 600 wide example
    // give x 256 and width 344.
    const int x0 = c0 * s, y0 = r0 * s;
    const int x1 = std::min((c1 + 1) * s, width), y1 = std::min((r1 + 1) * s, height);
    return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
}

}  // namespace

void ZnLayerStackView::setViewSizeQuery(ViewSizeQuery query) { g_viewSizeQuery = query; }

// The parameters are copied before makeWindowImage, which needs the DIB they name. The identity
// transform serves drawGL until it has fetched the stack's own.
ZnLayerStackView::ZnLayerStackView(int stackIndex, const ViewerParms* parms) : m_stack(stackIndex)
{
    copyParms(parms);
    m_transform.setIdentity();
    makeWindowImage();
    m_checkerboard = makeCheckerboard();
}

ZnLayerStackView::~ZnLayerStackView()
{
    // The timer's callback holds a bare pointer to this view, so the timer ends before anything is
    // torn down.
    stopRefreshTimer();
    if (m_blender)
        m_blender->Unref();
    m_parms.releaseImage();
}

void ZnLayerStackView::copyParms(const ViewerParms* parms)
{
    // Copying the record onto itself would release its image and then read it, so it is turned
    // away along with null.
    if (!parms || parms == &m_parms)
        return;
    ilImage* image = parms->viewImage;
    // The new image gains its reference before the old one is released; if both records name the
    // same image, it would otherwise lose its last reference in between.
    if (image)
        image->ref();
    m_parms.releaseImage();
    m_parms.viewImage = image;
    m_parms.window = parms->window;
    m_parms.deviceContext = parms->deviceContext;
    m_parms.dib = parms->dib;
    m_parms.reserved = parms->reserved;
    m_parms.height = parms->height;
}

void ZnLayerStackView::makeWindowImage()
{
    // The blender was made on the old window image, so it is dropped with it. Without a DIB, or
    // with one that has no pixels, both stay null and the drawing methods test for that.
    if (m_blender) {
        m_blender->Unref();
        m_blender = nullptr;
    }
    m_windowImage = ilImageRef();
    if (!m_parms.dib || !m_parms.dib->bits())
        return;
    // The image is laid over the DIB's own pixels: what the blender writes is what copyDibToWindow
    // later shows. It has to be rebuilt when the DIB changes.
    m_windowImage = new ilMBMemoryImg(m_parms.dib->bits(), ilSize(m_parms.dib->width(), m_parms.dib->height(), 1, 4),
                                      ilUInt8, ilInterleaved);
    m_blender = new paintcore::ImageBlender(m_windowImage.get());
    m_blender->Ref();
}

// The window image and the blender are rebuilt too, because the new record may name another DIB.
void ZnLayerStackView::setViewerParms(const ViewerParms* parms)
{
    copyParms(parms);
    makeWindowImage();
}

ilTile ZnLayerStackView::windowImageBounds() const { return imageBounds(m_windowImage.get(), 0, 0); }

// Turns a box with rows counted up into a window rectangle with rows counted down. At a height of
// 600, a box at y 100 that is 50 high runs from top 450 to bottom 500.
void ZnLayerStackView::boxToWindowRect(const ilTile& box, int* left, int* top, int* right, int* bottom) const
{
    *left = box.x;
    *top = m_parms.height - box.y - box.ny;
    *right = box.x + box.nx;
    *bottom = m_parms.height - box.y;
}

// The common end of the refresh and invalidate methods. markPending sets the mark that a completed
// draw clears; paintNow has Windows send the paint message at once instead of when the queue is
// empty.
void ZnLayerStackView::invalidateWindowBox(const ilTile& box, bool markPending, bool paintNow)
{
    if (!m_parms.window)
        return;
    if (markPending)
        m_parms.reserved = 1;
    if (m_debugDisplay) {
        // The debug cross hairs run far beyond the damaged box, so the whole window is repainted
        // while they show.
        w32::InvalidateRect(m_parms.window, nullptr, w32::FALSE);
    } else {
        w32::RECT rect{};
        int left, top, right, bottom;
        boxToWindowRect(box, &left, &top, &right, &bottom);
        rect = w32::RECT{left, top, right, bottom};
        w32::InvalidateRect(m_parms.window, &rect, w32::FALSE);
    }
    // While drawing is blocked the area stays invalid and is painted with a later paint message.
    if (paintNow && !m_drawBlocked)
        w32::UpdateWindow(m_parms.window);
}

void ZnLayerStackView::refresh()
{
    if (!m_windowImage || m_suspended)
        return;
    ilTile box(0, 0, 0, 0, 0, 0);
    paintcore::LayerStack* stack = m_parms.dib ? PaintManager::Instance().GetLayerStack(m_stack) : nullptr;
    if (stack) {
        // The bitmap canvas repaints only the stack's damage.
        stack->GetDirtyBoxInView(&box);
        const paintcore::ViewTransform* transform = PaintManager::Instance().GetViewTransform(m_stack);
        // The damage comes for the unrotated view; the box around its turned corners is what the
        // window has to repaint.
        if (transform && transform->rotation != 0.0f && !box.empty())
            box = rotatedBounds(box, *transform);
    } else {
        w32::RECT client{};
        w32::GetClientRect(m_parms.window, &client);
        // The whole client area as a box. With a height of 600 and a client area 580 high, y is
        // 20, which boxToWindowRect turns back into top 0 and bottom 580.
        box = ilTile(0, m_parms.height - client.bottom, 0, client.right, client.bottom, 1);
    }
    invalidateWindowBox(box, true, true);
}

void ZnLayerStackView::showDamage()
{
    ilTile box(0, 0, 0, 0, 0, 0);
    PaintManager::Instance().GetStackCompositeRect(&box, m_stack);
    if (box.empty() || !m_windowImage || m_suspended)
        return;
    invalidateWindowBox(box, true, true);
}

// Unlike showDamage and invalidateClipped, this leaves the pending mark alone: it is a repaint
// without a claim that the stack has changed.
void ZnLayerStackView::invalidateBox(const ilTile& box, bool paintNow)
{
    if (m_suspended)
        return;
    invalidateWindowBox(box, false, paintNow);
}

void ZnLayerStackView::invalidateClipped(const ilTile& box)
{
    if (m_suspended)
        return;
    int width = 0, height = 0;
    // The size comes from the installed query when it answers; otherwise the window image's size
    // stands in.
    if (!g_viewSizeQuery || !g_viewSizeQuery(&width, &height)) {
        const ilTile bounds = windowImageBounds();
        width = bounds.nx;
        height = bounds.ny;
    }
    const ilTile clipped = intersect(box, ilTile(0, 0, 0, width, height, 1));
    if (clipped.empty())
        return;
    invalidateWindowBox(clipped, true, true);
}

void ZnLayerStackView::startRefreshTimer(int intervalMs)
{
    // A view has one timer at most: the earlier one is stopped even when the view is suspended and
    // no new one is made.
    stopRefreshTimer();
    if (m_suspended)
        return;
    const int number = PaintCoreHostCallbacks::current().startTimer(
        intervalMs, [](void* view) { static_cast<ZnLayerStackView*>(view)->refresh(); }, this);
    // A number of 0 or less from the host means that no timer runs, and is kept as 0 so that
    // stopRefreshTimer has nothing to stop.
    m_refreshTimer = number > 0 ? number : 0;
}

void ZnLayerStackView::stopRefreshTimer()
{
    if (m_refreshTimer > 0)
        PaintCoreHostCallbacks::current().stopTimer(m_refreshTimer);
    m_refreshTimer = 0;
}

void ZnLayerStackView::setFeedbackImage(ilImage* image, int x, int y)
{
    // Taken before the members change, since the old place has to be repainted to wipe the old
    // picture.
    const ilTile before = imageBounds(m_feedback.get(), m_feedbackX, m_feedbackY);
    m_feedbackX = x;
    m_feedbackY = y;
    m_feedback = image;
    if (!image || m_suspended)
        return;
    // The old place is marked without painting and the new one is painted at once, so Windows
    // joins the two areas in one paint and the picture moves without a gap. A null image is stored
    // but asks for no repaint here.
    if (!before.empty())
        invalidateWindowBox(before, false, false);
    invalidateWindowBox(imageBounds(image, x, y), false, true);
}

void ZnLayerStackView::blendOverWindow(ilImage* image, int x, int y, const ilTile& clip, float opacity)
{
    if (!image || !m_blender || opacity < kOverlayInvisible)
        return;
    ilImageRef faded;
    // The faded copy is held by a local reference until the blend is done. At or above the opaque
    // limit the image is used as it is, which saves the copy.
    if (opacity <= kOverlayOpaque) {
        faded = makeFadedCopy(image, opacity);
        image = faded.get();
    }
    const ilTile part = intersect(imageBounds(image, x, y), clip);
    if (part.empty())
        return;
    m_blender->SetBlendType(paintcore::ImageBlender::Over);
    // The clipped part is read from the matching place in the image: an image at x -10 clipped at
    // 0 is read from its column 10.
    m_blender->Blend(part.x, part.y, part.nx, part.ny, image, part.x - x, part.y - y, nullptr);
}

void ZnLayerStackView::drawOverlaysRaster(const ilTile& clip, bool negative)
{
    // Called twice in a frame, with negative set for the overlays that lie under the extras and
    // the feedback image, and clear for those above. An overlay with a ready faded copy is blended
    // at full opacity, so its fading is not applied twice.
    for (const auto& item : m_overlays)
        if ((item->z < 0) == negative && !intersect(item->bounds(), clip).empty())
            blendOverWindow(item->faded ? item->faded.get() : item->image.get(), item->x, item->y, clip,
                            item->faded ? 1.0f : item->opacity);
}

bool ZnLayerStackView::copyDibToWindow(const ilTile& box)
{
    // Having nothing to copy counts as success, here and for an empty rectangle below; false would
    // make drawRaster keep the damage and paint again.
    if (!m_parms.dib || !m_parms.deviceContext)
        return true;
    int left, top, right, bottom;
    boxToWindowRect(box, &left, &top, &right, &bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_parms.dib->width());
    bottom = std::min(bottom, m_parms.dib->height());
    if (right <= left || bottom <= top)
        return true;
    return m_parms.dib->drawRectSwappingRedBlue(m_parms.deviceContext, left, top, right, bottom);
}

// Works from the back to the front within the united area of the stack's damage and the requested
// box: picture, surround, checkerboard, crop shade, debug marks, outline, overlays. The steps
// share one blender, so a step that needs another blend type sets it first.
void ZnLayerStackView::drawRaster(const ilTile& box)
{
    PaintManager& manager = PaintManager::Instance();
    manager.RequestFullRedraw(m_stack);
    ilTile dirty(0, 0, 0, 0, 0, 0);
    manager.GetStackDirtyBox(&dirty, m_stack);
    const ilTile area = unite(dirty, box);
    if (!area.empty())
        manager.ExpandDirtyToView(area.x, area.y, area.nx, area.ny, 0, m_stack);
    // The stack renders straight into the DIB's pixels, so the target has to be set before
    // RenderStackImage.
    if (m_windowImage)
        manager.SetStackRenderTarget(m_parms.dib->bits(), m_parms.dib->width(), m_parms.dib->height(), m_stack);
    manager.RenderStackImage(m_stack, 1);

    const ilTile b = intersect(area, windowImageBounds());
    if (!b.empty() && m_windowImage && !m_suspended) {
        ilTile canvas(0, 0, 0, 0, 0, 0);
        manager.GetCanvasBox(&canvas, m_stack);
        // A composite that is a separate image still has to be brought into the DIB; one that is
        // the window image itself would be blended onto itself.
        if (ilImage* composite = manager.GetStackCompositeImage(m_stack))
            if (composite != m_windowImage.get() && composite != m_parms.viewImage)
                blendOverWindow(composite, 0, 0, b, 1.0f);
        // Set after the composite, since blendOverWindow leaves the blender on Over. The grey has
        // to replace what lies there.
        m_blender->SetBlendType(paintcore::ImageBlender::Copy);
        if (m_drawBlocked) {
            m_blender->FillRect(b.x, b.y, b.nx, b.ny, &kOutsideGrey);
        } else {
            // The grey outside the canvas: the bands of b left, right, below
            // and above the canvas box.
            const ilTile inside = intersect(b, canvas);
            if (inside.empty()) {
                m_blender->FillRect(b.x, b.y, b.nx, b.ny, &kOutsideGrey);
            } else {
                // The bands do not overlap: left and right take the full height, below and above
                // just the width of the canvas part. With b at 100 by 100 and the canvas from 20
                // to 80 both ways they are 20 by 100, 20 by 100, 60 by 20 and 60 by 20.
                const ilTile bands[4] = {
                    ilTile(b.x, b.y, 0, inside.x - b.x, b.ny, 1),
                    ilTile(inside.x + inside.nx, b.y, 0, b.x + b.nx - inside.x - inside.nx, b.ny, 1),
                    ilTile(inside.x, b.y, 0, inside.nx, inside.y - b.y, 1),
                    ilTile(inside.x, inside.y + inside.ny, 0, inside.nx, b.y + b.ny - inside.y - inside.ny, 1)};
                for (const ilTile& band : bands)
                    if (!band.empty())
                        m_blender->FillRect(band.x, band.y, band.nx, band.ny, &kOutsideGrey);
            }
            if (!inside.empty() && backgroundIsTransparent()) {
                // The checkerboard goes behind the picture.
                m_blender->SetBlendType(paintcore::ImageBlender::Behind);
                // The pattern is anchored at view position 0 and not at the damaged box, so a
                // partial repaint meets its surroundings: an inside.x of 35 starts at tile 20 and
                // reads the tile from its column 15. inside lies within the window image, so the
                // remainders are not negative.
                for (int ty = inside.y - inside.y % 20; ty < inside.y + inside.ny; ty += 20)
                    for (int tx = inside.x - inside.x % 20; tx < inside.x + inside.nx; tx += 20) {
                        const ilTile cell = intersect(ilTile(tx, ty, 0, 20, 20, 1), inside);
                        if (!cell.empty())
                            m_blender->Blend(cell.x, cell.y, cell.nx, cell.ny, m_checkerboard.get(), cell.x - tx,
                                             cell.y - ty, nullptr);
                    }
            }
            ilTile crop(0, 0, 0, 0, 0, 0);
            if (ZnCanvasOutlineSource* source = installedOutlineSource(); source && source->cropBox(&crop))
                shadeOutsideCrop(intersect(b, canvas), crop);
        }
        if (m_debugDisplay && !m_drawBlocked)
            drawDebugMarks();
        std::vector<float> outline;
        bool closed = true;
        const Outline shown = currentOutline(&outline, &closed, m_stack);
        // The raster outline is drawn in view pixels, so the selection's image points go through
        // the view transform here. A shape is in view pixels already.
        if (shown == Outline::Selection)
            if (const paintcore::ViewTransform* transform = manager.GetViewTransform(m_stack))
                for (std::size_t i = 0; i + 1 < outline.size(); i += 2)
                    transform->ImageToView(&outline[i], &outline[i + 1], 0, false);
        if (shown != Outline::None)
            drawOutlineRaster(outline, closed);
        // From here on the order is the stacking order: lower overlays, lower extra, feedback
        // image, upper extra, upper overlays.
        drawOverlaysRaster(b, true);
        blendOverWindow(m_lowerExtra.get(), m_extraX, m_extraY, b, 1.0f);
        blendOverWindow(m_feedback.get(), m_feedbackX, m_feedbackY, b, 1.0f);
        blendOverWindow(m_upperExtra.get(), m_extraX, m_extraY, b, 1.0f);
        drawOverlaysRaster(b, false);
        // A copy the window refused (the DIB has said so) leaves the
        // damage and the pending mark: the next paint shows it again.
        if (!m_drawBlocked && !copyDibToWindow(b))
            return;
    }
    // Cleared last, after the picture has reached the window; clearing earlier would lose the
    // damage when the copy fails.
    manager.ClearStackDamage(m_stack);
    m_parms.reserved = 0;
}

void ZnLayerStackView::shadeOutsideCrop(const ilTile& inside, const ilTile& crop)
{
    if (inside.empty())
        return;
    // When the crop box misses this part of the canvas, kept is empty and the first band takes the
    // whole part. The bands do not overlap, because shading a pixel twice would darken it twice:
    // white 255 goes to about 191 once, and to about 159 a second time.
    const ilTile kept = intersect(inside, crop);
    // The parts of the canvas left, right, below and above the crop box.
    const ilTile bands[4] = {
        kept.empty() ? inside : ilTile(inside.x, inside.y, 0, kept.x - inside.x, inside.ny, 1),
        kept.empty() ? ilTile(0, 0, 0, 0, 0, 0)
                     : ilTile(kept.x + kept.nx, inside.y, 0, inside.x + inside.nx - kept.x - kept.nx, inside.ny, 1),
        kept.empty() ? ilTile(0, 0, 0, 0, 0, 0) : ilTile(kept.x, inside.y, 0, kept.nx, kept.y - inside.y, 1),
        kept.empty() ? ilTile(0, 0, 0, 0, 0, 0)
                     : ilTile(kept.x, kept.y + kept.ny, 0, kept.nx, inside.y + inside.ny - kept.y - kept.ny, 1)};
    m_blender->SetBlendType(paintcore::ImageBlender::Over);
    for (const ilTile& band : bands)
        if (!band.empty())
            m_blender->FillRect(band.x, band.y, band.nx, band.ny, &kCropShade);
}

void ZnLayerStackView::drawOutlineRaster(const std::vector<float>& xy, bool closed)
{
    if (!m_parms.dib || !m_parms.dib->bits())
        return;
    auto* words = static_cast<std::uint32_t*>(m_parms.dib->bits());
    const int width = m_parms.dib->width(), height = m_parms.dib->height();
    // Dashes of four pixels, black then white, moved along by the ants'
    // phase; the DIB's rows count up from the bottom as the view's do.
    const int phase = int(marchingAntsPhase());
    // Counts the steps along the whole outline, across corners and also outside the DIB, so the
    // dashes keep their length at corners and do not jump when part of the line is out of view.
    int along = 0;
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            words[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                ((along + phase) / 4) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        ++along;
    };
    const std::size_t points = xy.size() / 2;
    // A closed outline has one more segment, from the last point back to the first: three points
    // give i of 0 to 2 when closed and 0 to 1 when open.
    for (std::size_t i = 0; i + 1 < points + (closed ? 1 : 0); ++i) {
        const std::size_t j = (i + 1) % points;
        const int x0 = int(std::lround(xy[2 * i])), y0 = int(std::lround(xy[2 * i + 1]));
        const int x1 = int(std::lround(xy[2 * j])), y1 = int(std::lround(xy[2 * j + 1]));
        // One pixel per step along the longer direction, so the line has no gaps. The end point is
        // left to the next segment, which keeps corners from being counted twice; two equal points
        // give 0 steps and no division.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int k = 0; k < steps; ++k)
            plot(x0 + int(std::lround(float(k) * float(x1 - x0) / float(steps))),
                 y0 + int(std::lround(float(k) * float(y1 - y0) / float(steps))));
    }
}

// Draws under whatever model-view matrix is current: drawGL calls it under the view transform for
// a selection and after the reset for a shape.
void ZnLayerStackView::drawOutlineGL(const std::vector<float>& xy, bool closed)
{
    glEnable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    // Black dashes first, then white ones with the complementary stipple, which fill the gaps of
    // the first pass. The stipple is set outside glBegin and glEnd, where OpenGL accepts it.
    for (int pass = 0; pass < 2; ++pass) {
        glLineStipple(1, antsPattern(pass));
        const float grey = pass == 0 ? 0.0f : 1.0f;
        glColor4f(grey, grey, grey, 1.0f);
        glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            glVertex2f(xy[i], xy[i + 1]);
        glEnd();
    }
    glDisable(GL_LINE_STIPPLE);
}

void ZnLayerStackView::drawDebugMarks()
{
    PaintManager& manager = PaintManager::Instance();
    const paintcore::ViewTransform* transform = manager.GetViewTransform(m_stack);
    if (!transform || !m_parms.dib || !m_parms.dib->bitmap())
        return;
    // GDI draws into the DIB through a memory context. The old bitmap and brush are kept, since
    // they have to be selected back before the context is deleted; the null brush leaves the
    // rectangles hollow.
    w32::HDC dc = w32::CreateCompatibleDC(nullptr);
    w32::HGDIOBJ oldBitmap = w32::SelectObject(dc, m_parms.dib->bitmap());
    w32::HGDIOBJ oldBrush = w32::SelectObject(dc, w32::GetStockObject(w32::NULL_BRUSH));
    const int height = m_parms.dib->height();
    // View rows count up from the bottom, the DIB's drawing context down.
    auto crossHair = [&](float x, float y, w32::COLORREF colour) {
        w32::HPEN pen = w32::CreatePen(w32::PS_SOLID, 1, colour);
        w32::HGDIOBJ oldPen = w32::SelectObject(dc, pen);
        // A pixel row needs the extra 1: at a height of 600, row 0 at the bottom is row 599 from
        // the top. The layer boxes below use edges and do without it.
        const int px = int(std::lround(x)), py = height - 1 - int(std::lround(y));
        w32::MoveToEx(dc, px - 3200, py, nullptr);
        w32::LineTo(dc, px + 3200, py);
        w32::MoveToEx(dc, px, py - 3200, nullptr);
        w32::LineTo(dc, px, py + 3200);
        // A pen cannot be deleted while it is selected, so the old one goes back first.
        w32::SelectObject(dc, oldPen);
        w32::DeleteObject(pen);
    };
    float x = 0.0f, y = 0.0f;
    transform->ImageToView(&x, &y, 0, false);
    // Red marks the image's origin, green below the origin of the current layer.
    crossHair(x, y, w32::RGB(255, 0, 0));
    const int current = manager.GetCurrentLayerPosition(m_stack);
    x = 0.0f;
    y = 0.0f;
    manager.LayerToView(&x, &y, current, m_stack);
    crossHair(x, y, w32::RGB(0, 255, 0));
    // Layer bounds are drawn outside proxy mode only: grey for the other layers, blue for the
    // current one. Layer positions count from 1, and a layer with an empty box gets no rectangle.
    if (!manager.IsInProxy(m_stack)) {
        const int count = manager.GetLayerCount(m_stack);
        auto outline = [&](int position, w32::COLORREF colour) {
            ilTile box(0, 0, 0, 0, 0, 0);
            manager.GetLayerBounds(&box, manager.GetLayerHandle(position, m_stack));
            if (box.empty())
                return;
            transform->ImageBoxToView(&box, 0, 0);
            w32::HPEN pen = w32::CreatePen(w32::PS_SOLID, 1, colour);
            w32::HGDIOBJ oldPen = w32::SelectObject(dc, pen);
            w32::Rectangle(dc, box.x, height - (box.y + box.ny), box.x + box.nx, height - box.y);
            w32::SelectObject(dc, oldPen);
            w32::DeleteObject(pen);
        };
        // The current layer last, so it lies over the others.
        for (int position = 1; position <= count; ++position)
            if (position != current)
                outline(position, w32::RGB(0xA0, 0xA0, 0xA0));
        if (current >= 1 && current <= count)
            outline(current, w32::RGB(0, 0, 255));
    }
    w32::SelectObject(dc, oldBrush);
    w32::SelectObject(dc, oldBitmap);
    w32::DeleteDC(dc);
}

void ZnLayerStackView::uploadTextures(int x, int y, int width, int height, ilImage* image, int sourceX, int sourceY)
{
    ZnCanvasTextures::instance().upload(x, y, width, height, image, sourceX, sourceY);
}

void ZnLayerStackView::drawTextures(int x, int y, int width, int height)
{
    ZnCanvasTextures::instance().draw(x, y, width, height, backgroundIsTransparent());
}

// OpenGL applies the last call first: the point loses pan and centre in image units, is rotated,
// scaled, and moved back to the centre. Without rotation this comes to s * p - pan: at scale 2 and
// pan 30, 100 lands on 170. The rotation turns about the view's centre.
void ZnLayerStackView::applyViewTransform(const paintcore::ViewTransform& t)
{
    // The scale is a divisor below, so a scale of 0 is replaced by 1. The x scale serves both
    // directions.
    const float s = t.scaleX != 0.0f ? t.scaleX : 1.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(t.centerX, t.centerY, 0.0f);
    glScalef(s, s, 1.0f);
    glRotatef(t.rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(-t.centerX / s, -t.centerY / s, 0.0f);
    glTranslatef(-t.panX / s, -t.panY / s, 0.0f);
}

void ZnLayerStackView::resetViewTransform()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ZnLayerStackView::drawCropShade(const ilTile& crop, const ilTile& canvas)
{
    // The crop box is cut to the canvas, so that the four quads between the canvas's corners and
    // the crop's corners cannot turn inside out.
    const ilTile c = intersect(crop, canvas);
    const float kx0 = float(canvas.x), ky0 = float(canvas.y);
    const float kx1 = float(canvas.x + canvas.nx), ky1 = float(canvas.y + canvas.ny);
    const float cx0 = float(c.x), cy0 = float(c.y), cx1 = float(c.x + c.nx), cy1 = float(c.y + c.ny);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Premultiplied like kCropShade, which goes with the blend function above: a white pixel
    // becomes 0.25 + 0.5 * 1 = 0.75. The blend function is set back at the end so that later
    // drawing replaces again.
    glColor4f(0.25f, 0.25f, 0.25f, 0.5f);
    const float bands[4][8] = {{kx0, ky0, kx1, ky0, cx1, cy0, cx0, cy0},
                               {kx1, ky0, kx1, ky1, cx1, cy1, cx1, cy0},
                               {kx1, ky1, kx0, ky1, cx0, cy1, cx1, cy1},
                               {kx0, ky1, kx0, ky0, cx0, cy0, cx0, cy1}};
    for (const auto& band : bands) {
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i)
            glVertex2f(band[2 * i], band[2 * i + 1]);
        glEnd();
    }
    glBlendFunc(GL_ONE, GL_ZERO);
}

void ZnLayerStackView::drawRotationMargins()
{
    const ilTile v = windowImageBounds();
    const float w = float(v.nx), h = float(v.ny);
    // The diagonal is the farthest a turned window can reach. For 800 by 600 it is 1000, so the
    // margins are 100 at the sides and 200 above and below, and the four rectangles frame the
    // window out to that distance.
    const float d = std::sqrt(w * w + h * h);
    const float mh = (d - h) / 2.0f, mw = (d - w) / 2.0f;
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    const float quads[4][4] = {
        {-mw, h, w + mw, h + mh}, {w, -mh, w + mw, h + mh}, {-mw, -mh, 0, h + mh}, {-mw, -mh, w + mw, 0}};
    for (const auto& q : quads)
        glRectf(q[0], q[1], q[2], q[3]);
}

void ZnLayerStackView::drawImageGL(ilImage* image, int x, int y, const ilTile& clip, float opacity)
{
    // Pixels are handed to OpenGL from memory, so an image of another kind, or one without a
    // buffer, is not drawn.
    auto* memory = dynamic_cast<ilMemoryImg*>(image);
    if (!memory || !memory->getBuffer() || opacity < kOverlayInvisible)
        return;
    ilImageRef faded;
    if (opacity <= kOverlayOpaque) {
        faded = makeFadedCopy(image, opacity);
        memory = dynamic_cast<ilMemoryImg*>(faded.get());
        if (!memory)
            return;
    }
    const ilTile part = intersect(imageBounds(memory, x, y), clip);
    if (part.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length and the skips let OpenGL read the clipped part out of the whole image. They
    // are global state and go back to 0 below; left set, they would shift the next upload that
    // relies on the defaults.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, memory->getXsize());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, part.x - x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, part.y - y);
    glRasterPos2i(0, 0);
    // An empty bitmap moves the raster position without drawing. Setting a position outside the
    // view directly would make it invalid and glDrawPixels would draw nothing, while a move by
    // glBitmap keeps it valid.
    glBitmap(0, 0, 0.0f, 0.0f, float(part.x), float(part.y), nullptr);
    glDrawPixels(part.nx, part.ny, ZnCanvasTextures::kPixelFormat, GL_UNSIGNED_BYTE, memory->getBuffer());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void ZnLayerStackView::drawOverlaysGL(const ilTile& clip, bool negative)
{
    // The same two passes and the same rule for faded copies as in drawOverlaysRaster, so both
    // ways of drawing stack the overlays alike.
    for (const auto& item : m_overlays)
        if ((item->z < 0) == negative && !intersect(item->bounds(), clip).empty())
            drawImageGL(item->faded ? item->faded.get() : item->image.get(), item->x, item->y, clip,
                        item->faded ? 1.0f : item->opacity);
}

// Redraws the whole frame but renders and uploads just the damaged part; the textures keep the
// rest from earlier frames. While drawing is blocked nothing is rendered or uploaded, and the last
// textures and transform are shown.
void ZnLayerStackView::drawGL()
{
    PaintManager& manager = PaintManager::Instance();
    const bool blocked = m_drawBlocked;
    manager.RequestFullRedraw(m_stack);
    // Without a DIB there is no window image, and the view image gives the size that clips the
    // overlays.
    const ilTile v = windowImageBounds().empty()
                         ? ilTile(0, 0, 0, m_parms.viewImage ? m_parms.viewImage->getXsize() : 0,
                                  m_parms.viewImage ? m_parms.viewImage->getYsize() : 0, 1)
                         : windowImageBounds();
    int ox = 0, oy = 0;
    if (paintcore::LayerStack* stack = manager.GetLayerStack(m_stack))
        stack->GetCanvasOrigin(&ox, &oy);

    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (blocked) {
        std::printf("draw blocked\n");
    } else {
        ilTile dirty(0, 0, 0, 0, 0, 0);
        manager.GetStackDirtyBox(&dirty, m_stack);
        // Moved by the canvas origin to the coordinates of the composed image, which the textures
        // share: the upload below uses the same position for source and target.
        dirty.x += ox;
        dirty.y += oy;
        if (!dirty.empty()) {
            if (ilImage* composed = manager.RenderStackImage(m_stack, 0)) {
                const ilTile part = intersect(dirty, imageBounds(composed, 0, 0));
                if (!part.empty())
                    uploadTextures(part.x, part.y, part.nx, part.ny, composed, part.x, part.y);
            }
        }
        if (const paintcore::ViewTransform* transform = manager.GetViewTransform(m_stack))
            m_transform = *transform;
    }
    const ZnCanvasTextures& textures = ZnCanvasTextures::instance();
    // tilesInView reads the matrices this sets, so the order of the two matters.
    applyViewTransform(m_transform);
    const ilTile textured(0, 0, 0, textures.canvasWidth(), textures.canvasHeight(), 1);
    const ilTile inView = tilesInView(textures);
    if (!inView.empty())
        drawTextures(inView.x, inView.y, inView.nx, inView.ny);
    ilTile crop(0, 0, 0, 0, 0, 0);
    if (ZnCanvasOutlineSource* source = installedOutlineSource(); source && source->cropBox(&crop)) {
        // The crop box comes in canvas coordinates and takes the same shift by the origin as the
        // damage, to lie right on the textured picture.
        crop.x += ox;
        crop.y += oy;
        drawCropShade(crop, textured);
    }
    // The selection outline lies on the picture: drawn under the view
    // transform from its canvas points.
    std::vector<float> outline;
    bool closed = true;
    const Outline shown = m_suspended ? Outline::None : currentOutline(&outline, &closed, m_stack);
    if (shown == Outline::Selection)
        drawOutlineGL(outline, true);
    // What follows is placed in view pixels, so the view transform has to be off; the raster
    // position in drawImageGL goes through the same matrix.
    resetViewTransform();
    // The shape being drawn is in view pixels.
    if (shown == Outline::Shape)
        drawOutlineGL(outline, closed);
    // A suspended view leaves out its overlays and outline, but the extras and the feedback image
    // are still drawn.
    if (!m_suspended)
        drawOverlaysGL(v, true);
    drawImageGL(m_lowerExtra.get(), m_extraX, m_extraY, v, 1.0f);
    drawImageGL(m_feedback.get(), m_feedbackX, m_feedbackY, v, 1.0f);
    drawImageGL(m_upperExtra.get(), m_extraX, m_extraY, v, 1.0f);
    if (!m_suspended)
        drawOverlaysGL(v, false);
    // drawImageGL leaves blending on with a mixing function; this sets it back to plain
    // replacement for the next frame's textures.
    glBlendFunc(GL_ONE, GL_ZERO);
    manager.ClearStackDamage(m_stack);
    m_parms.reserved = 0;
}

// Copies the back buffer to the front instead of swapping, so the finished frame stays in the back
// buffer. The draw buffer is set to the back again at the end, or the next frame would be drawn in
// sight.
void ZnLayerStackView::presentGL()
{
    const ilTile v = windowImageBounds();
    glFlush();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_BACK);
    glRasterPos2i(v.x, v.y);
    glCopyPixels(v.x, v.y, v.nx, v.ny, GL_COLOR);
    glFlush();
    glRasterPos2i(0, 0);
    glDrawBuffer(GL_BACK);
}

void ZnLayerStackView::advanceMarchingAnts()
{
    if (m_suspended || !m_parms.dib)
        return;
    // A rotation to the left by one bit: 0xF0F0 becomes 0xE1E1 and 0x0F0F becomes 0x1E1E, still
    // complements. The bit pushed out at the top comes back at the bottom.
    g_antsBlack = static_cast<unsigned short>((g_antsBlack << 1) | (g_antsBlack >> 15));
    g_antsWhite = static_cast<unsigned short>((g_antsWhite << 1) | (g_antsWhite >> 15));
    float& phase = marchingAntsPhase();
    // The phase for the raster outline runs through the whole numbers from 0 to 11 and starts
    // over.
    phase = phase >= 11.0f ? 0.0f : phase + 1.0f;
}

unsigned short ZnLayerStackView::antsPattern(int which) { return which == 0 ? g_antsBlack : g_antsWhite; }

// Moves the view image into a parked copy and leaves a single pixel in its place until
// restoreViewImage. The pointer returned stays owned by this view and ends with the next restore
// or discard. With no view image the result is whatever is parked already, possibly null.
ilImage* ZnLayerStackView::parkViewImage()
{
    ilImage* view = m_parms.viewImage;
    if (!view)
        return m_parked.get();
    // Made before releaseImage, which gives up the record's hold on the picture.
    m_parked = new ilSmartImage(view);
    ilImage** field = m_parms.releaseImage();
    *field = new ilMBMemoryImg(ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved);
    (*field)->ref();
    PaintManager& manager = PaintManager::Instance();
    // The manager is given the changed record at once, so that it works with the new image and not
    // the released one; the composite is then rebuilt for it.
    manager.AttachStackView(&m_parms, manager.GetCurrentStackIndex());
    manager.RebuildStackComposite(manager.GetCurrentStackIndex());
    return m_parked.get();
}

void ZnLayerStackView::restoreViewImage()
{
    if (!m_parked)
        return;
    // The record holds a bare pointer with a reference counted by hand, hence the ref after the
    // new image is put in its field.
    ilImage** field = m_parms.releaseImage();
    *field = new ilMBMemoryImg(m_parked.get());
    (*field)->ref();
    PaintManager& manager = PaintManager::Instance();
    manager.AttachStackView(&m_parms, manager.GetCurrentStackIndex());
    manager.RebuildStackComposite(manager.GetCurrentStackIndex());
    // Dropped last, as the new view image is made from it. A second restore finds nothing parked
    // and returns at once.
    m_parked = ilImageRef();
}

// Lets the parked picture go without bringing it back. A view image, if there is one, also shrinks
// to a single pixel, and unlike in the two methods above no composite is rebuilt.
void ZnLayerStackView::discardParkedImage()
{
    if (m_parms.viewImage) {
        ilImage** field = m_parms.releaseImage();
        *field = new ilMBMemoryImg(ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved);
        (*field)->ref();
        PaintManager::Instance().AttachStackView(&m_parms, PaintManager::Instance().GetCurrentStackIndex());
    }
    m_parked = ilImageRef();
}

// Replaces the earlier source, and null takes it out; views ask for the source at each draw, so
// the change shows with the next one.
void setCanvasOutlineSource(ZnCanvasOutlineSource* source) { installedOutlineSource() = source; }

ZnCanvasOutlineSource* canvasOutlineSource() { return installedOutlineSource(); }
