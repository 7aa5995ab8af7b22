/*
 * Reads a view placement from the host, derives its cached values and converts boxes to whole
 * pixels. The constructor and setIdentity both end in Update, so a fresh transform is ready for
 * use. The box conversions use only scale and pan; centre and rotation affect points alone.
 */
#include "paintcore/layers/view_transform.h"

#include "paintcore/host/paint_core_host.h"

#include <cmath>

namespace paintcore {

namespace {

constexpr double kPi = 3.14159265358979323846;

int RoundHalfAway(float value) { return int(std::lround(value)); }

}  // namespace

ViewTransform::ViewTransform(void* viewImage)
{
    if (viewImage) {
        float offsetX = 0.0f, offsetY = 0.0f, sx = 1.0f, sy = 1.0f;
        PaintCoreHostCallbacks::current().viewTransform(viewImage, &offsetX, &offsetY, &sx, &sy);
        // The conversions subtract the pan, so the sign is turned: a host offset of 12 gives a pan
        // of -12 and moves points by +12.
        panX = -offsetX;
        panY = -offsetY;
        // A view that reports no zoom shows its image at full size.
        scaleX = sx == 0.0f ? 1.0f : sx;
        scaleY = sy == 0.0f ? 1.0f : sy;
    }
    Update();
}

void ViewTransform::setIdentity()
{
    *this = ViewTransform();
    Update();
}

void ViewTransform::Update()
{
    inverseScaleX = scaleX == 0.0f ? 0.0f : 1.0f / scaleX;
    inverseScaleY = scaleY == 0.0f ? 0.0f : 1.0f / scaleY;
    // Degrees to radians: 90 / 360 * 2 * pi is about 1.5708. The inverse pair below belongs to the
    // opposite angle.
    const double angle = double(rotation) / 360.0 * 2.0 * kPi;
    sine = float(std::sin(angle));
    cosine = float(std::cos(angle));
    inverseSine = float(std::sin(-angle));
    inverseCosine = float(std::cos(-angle));
}

void ViewTransform::ImageBoxToView(ilTile* box, int mode, int) const
{
    float x = float(box->x), y = float(box->y), w = float(box->nx), h = float(box->ny);
    // In mode 2 scaleX alone decides for both axes.
    if (mode == 0 || (mode == 2 && scaleX < 1.0f)) {
        x = x * scaleX;
        w = w * scaleX;
        y = y * scaleY;
        h = h * scaleY;
    }
    // The pan comes off after scaling, so it is measured in view pixels. Position and size are
    // rounded separately.
    box->x = RoundHalfAway(x - panX);
    box->y = RoundHalfAway(y - panY);
    box->nx = RoundHalfAway(w);
    box->ny = RoundHalfAway(h);
}

void ViewTransform::ViewBoxToImage(ilTile* box, int mode, int) const
{
    float x = float(box->x) + panX, y = float(box->y) + panY, w = float(box->nx), h = float(box->ny);
    // Tests scaleX, not its reciprocal, so that a given mode scales here exactly when
    // ImageBoxToView does.
    if (mode == 0 || (mode == 2 && scaleX < 1.0f)) {
        x = x * inverseScaleX;
        w = w * inverseScaleX;
        y = y * inverseScaleY;
        h = h * inverseScaleY;
    }
    box->x = RoundHalfAway(x);
    box->y = RoundHalfAway(y);
    box->nx = RoundHalfAway(w);
    box->ny = RoundHalfAway(h);
}

bool ViewTransform::operator==(const ViewTransform& other) const
{
    return panX == other.panX && panY == other.panY && scaleX == other.scaleX && scaleY == other.scaleY &&
           centerX == other.centerX && centerY == other.centerY && rotation == other.rotation;
}

}  // namespace paintcore
