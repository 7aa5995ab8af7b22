/*
 * Turns a thumbnail request into a layout in one pass. The content is first clipped to the raised
 * canvas box, then a single scale that fits the box in both directions sizes the content and the
 * box, and finally the box is centred in the thumbnail with the content placed inside it.
 */
#include "paintcore/layers/thumbnail_layout.h"

#include <algorithm>

namespace paintcore {

ThumbnailLayout LayOutThumbnail(const ThumbnailRequest& r)
{
    ThumbnailLayout out;
    out.canvasBox = r.canvasBox;
    out.canvasBox.nx = std::max(out.canvasBox.nx, 16);
    out.canvasBox.ny = std::max(out.canvasBox.ny, 16);
    const int W = out.canvasBox.nx, H = out.canvasBox.ny;
    int w = r.content.nx, h = r.content.ny;
    int gx = r.offsetX + r.content.x + r.shiftX, gy = r.offsetY + r.content.y + r.shiftY;
    int sx = r.content.x, sy = r.content.y;
    // With an offset of -10, no shift and content 50 wide at 0, gx is -10: the width drops to 40,
    // reading starts at 10 and the region lands at 0.
    if (gx < 0) {
        w += gx;
        sx = -r.offsetX - r.shiftX;
        gx = 0;
    }
    if (gy < 0) {
        h += gy;
        sy = -r.offsetY - r.shiftY;
        gy = 0;
    }
    if (gx + w > W)
        w = W - gx;
    if (gy + h > H)
        h = H - gy;
    if (w <= 0 || h <= 0) {
        w = h = 1;
        sx = sy = 0;
        gx = gy = 0;
    }
    out.sourceX = sx, out.sourceY = sy;
    out.width = w, out.height = h;
    out.padX = (2 * w) >> 5;
    out.padY = (2 * h) >> 5;
    // Four rows of the height are held back. A 1920 x 1080 box in 110 x 62 gets min(0.0573, 58 /
    // 1080 = 0.0537), so the height decides.
    const float k = std::min(float(r.thumbWidth) / float(W), float(r.thumbHeight - 4) / float(H));
    out.scale = k;
    float cw = float(w) * k + 0.5f, ch = float(h) * k + 0.5f;
    float fw = float(W) * k + 0.5f, fh = float(H) * k + 0.5f;
    if (cw < 0)
        cw = 16;
    if (ch < 0)
        ch = 16;
    for (float* v : {&cw, &ch, &fw, &fh})
        if (*v < 1)
            *v = 1;
    out.scaledWidth = cw, out.scaledHeight = ch;
    out.fitWidth = fw, out.fitHeight = fh;
    float dx = float(r.shiftX + sx + r.offsetX) * k + 0.5f;
    float dy = float(r.shiftY + sy + r.offsetY) * k + 0.5f;
    float qx = 0, qy = 0;
    if (dx < 0) {
        qx = -dx;
        cw += dx;
        dx = 0;
    }
    if (dy < 0) {
        qy = -dy;
        ch += dy;
        dy = 0;
    }
    dx += (float(r.thumbWidth) - fw) / 2;
    dy += (float(r.thumbHeight) - fh) / 2;
    out.destX = std::max(dx, 1.0f);
    out.destY = std::max(dy, 1.0f);
    out.fromX = qx, out.fromY = qy;
    out.copyWidth = cw, out.copyHeight = ch;
    return out;
}

}  // namespace paintcore
