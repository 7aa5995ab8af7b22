#pragma once
// The guide renderers' one way of painting an outline: the guide pen's two
// passes (white, then black with sparser dabs) along a polyline through a
// GuidePictureScope, so the render leaves the paint core as it found it.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/snap/guide_cells.h"
#include "paintcore/memory/image/il_image.h"

#include <vector>

// Paints the points (picture pixels) into a new width x height picture and
// answers it; a closed outline ends with a stroke back to its first point.
// Points the paint core would not accept as a canvas size are left out.
// Null when there is nothing to draw or no stack slot to draw with.
// `painted`, when given, receives where the picture holds paint.
ilImageRef strokeGuideOutline(int width, int height, const std::vector<ZnGuideOutlinePoint>& points, bool closed,
                              int interpolation, ZnGuideCells* painted = nullptr);

// Repaints an existing picture (kept by the caller) the same way; a new one
// of width x height when the picture holds none.
class ZnGuidePicture;
bool strokeGuideOutlineInto(ZnGuidePicture& picture, int width, int height,
                            const std::vector<ZnGuideOutlinePoint>& points, bool closed, int interpolation);

// A copy of a guide picture and where it holds paint.
struct ZnPictureCopy {
    ilImageRef image;
    ZnGuideCells painted;
};
// `copy` becomes a copy of the picture, which holds paint where `painted`
// says: a copy of the same size that no one else holds is written over in
// the cells either holds paint in, rather than made anew.
void keepPictureCopy(ZnPictureCopy& copy, ilImage* picture, const ZnGuideCells& painted);

// The texture scaled by (sx, sy) and turned by degrees about its centre, in
// a picture of its turned bounds; null for no texture or too large a one.
ilImageRef placeGuideTexture(ilImage* texture, float sx, float sy, float degrees);
// Lays the placed texture under what the target already shows (where the
// target is transparent it shows the texture), centred on the target.
void layTextureUnder(ilImage* target, ilImage* placed);
