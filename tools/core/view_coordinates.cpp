/*
 * Converts points and boxes between image and view coordinates by asking the paint manager about
 * the current stack on every call; only the manager reference is kept between calls. The integer
 * and box conversions are built on imageToView, so they follow whatever transform the manager
 * holds at that moment. rotatePointAround uses no manager and is plain arithmetic on its
 * arguments.
 */
#include "tools/core/view_coordinates.h"

#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>
#include <cmath>

using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;

// The process's one manager, found once: the pen's path converts several
// points a sample.
PaintManager& paint()
{
    static PaintManager& manager = PaintManager::Instance();
    return manager;
}

float currentRotation()
{
    // A stack without a transform counts as not turned, which sends imageBoxToViewBox down its
    // two-corner path.
    const paintcore::ViewTransform* transform = paint().GetViewTransform(kCurrentStack);
    return transform ? transform->rotation : 0.0f;
}

}  // namespace

// Marked hot: it runs on every pen sample, and the hot functions are laid
// out together, so the path takes fewer instruction-cache lines from the
// paint core's work between samples.
[[gnu::hot]] void imageToView(float& x, float& y) { paint().ImageToView(&x, &y, kCurrentStack); }

[[gnu::hot]] void viewToImage(float& x, float& y) { paint().ViewToImage(&x, &y, kCurrentStack); }

void imageToViewInt(int& x, int& y)
{
    float fx = float(x), fy = float(y);
    imageToView(fx, fy);
    // The cast drops the fraction towards zero, so 7.9 becomes 7 and -0.7 becomes 0.
    x = int(fx);
    y = int(fy);
}

void canvasOffsetToView(float& x, float& y)
{
    PaintManager& manager = paint();
    int originX = 0, originY = 0;
    manager.GetCanvasOrigin(&originX, &originY, kCurrentStack);
    x += float(originX);
    y += float(originY);
    // Without a transform the point keeps just the shift by the canvas origin.
    if (const paintcore::ViewTransform* current = manager.GetViewTransform(kCurrentStack)) {
        const paintcore::ViewTransform copy = *current;
        copy.ImageToView(&x, &y, 0, false);
    }
}

void imageBoxToViewBox(ilTile& box)
{
    // The far corner is the last pixel inside the box, hence the - 1 here and the + 1.0f on the
    // sizes below: x 10 and nx 5 give right 14, and in an unscaled view 14 - 10 + 1 is 5 again.
    const float right = float(box.x + box.nx - 1);
    const float top = float(box.y + box.ny - 1);
    if (currentRotation() == 0.0f) {
        float x0 = float(box.x), y0 = float(box.y), x1 = right, y1 = top;
        imageToView(x0, y0);
        imageToView(x1, y1);
        box = ilTile(int(x0), int(y0), 0, int(x1 - x0 + 1.0f), int(y1 - y0 + 1.0f), 1);
        return;
    }
    // In a turned view any of the four corners may be the outermost one, so all are converted
    // before the extremes are taken.
    float xs[4] = {float(box.x), float(box.x), right, right};
    float ys[4] = {float(box.y), top, top, float(box.y)};
    for (int i = 0; i < 4; ++i)
        imageToView(xs[i], ys[i]);
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    box = ilTile(int(minX), int(minY), 0, int(maxX - minX + 1.0f), int(maxY - minY + 1.0f), 1);
}

void rotatePointAround(float& x, float& y, float angle, float cx, float cy)
{
    if (angle == 0.0f)
        return;
    // The factor turns degrees into radians. With angle 90 about (0, 0), s is -1 and c is 0, so
    // (1, 0) goes to (0, -1): clockwise when y points up.
    const double a = -double(angle) * 0.01745329251994;
    const float s = float(std::sin(a));
    const float c = float(std::cos(a));
    // Both offsets are taken before x is overwritten, because the new y needs the old x as well.
    const float dx = x - cx;
    const float dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}
