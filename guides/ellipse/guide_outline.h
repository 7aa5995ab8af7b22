#pragma once
// The guide renderers' one way of painting an outline: the guide pen's two
// passes (white, then black with sparser dabs) along a polyline through a
// GuidePictureScope, so the render leaves the paint core as it found it.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/snap/guide_cells.h"
#include "guides/snap/guide_picture.h"
#include "paintcore/memory/image/il_image.h"

#include <memory>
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
bool strokeGuideOutlineInto(ZnGuidePicture& picture, int width, int height,
                            const std::vector<ZnGuideOutlinePoint>& points, bool closed, int interpolation);

// The pictures a renderer hands out, kept with their stacks for the next
// renders: a picture of the size asked for that no one else holds any more
// is repainted in the cells its last drawing and the new one paint, rather
// than made, cleared and composed anew. A picture someone holds is never
// written over; at most two are kept.
class ZnGuidePictures {
public:
    // The outline painted as strokeGuideOutline paints it, into a kept
    // picture or a new one; null when there is nothing to draw or no stack
    // slot to draw with. `painted`, when given, receives where it holds
    // the strokes.
    ilImageRef stroke(int width, int height, const std::vector<ZnGuideOutlinePoint>& points, bool closed,
                      int interpolation, ZnGuideCells* painted = nullptr);
    // Paint laid into the picture `stroke` last answered, past the strokes:
    // the next drawing into that picture clears it.
    void markPainted(const ilTile& box);

private:
    struct Kept {
        std::unique_ptr<ZnGuidePicture> picture;
        // The picture's references with no one else holding it.
        int ownReferences = 0;
        bool heldElsewhere() const { return picture->image()->getRefCount() > ownReferences; }
    };
    Kept& pictureFor(int width, int height);

    static constexpr std::size_t kMostKept = 2;
    std::vector<Kept> m_kept;
    ZnGuidePicture* m_last = nullptr;
};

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
// target is transparent it shows the texture), centred on the target, and
// answers the box it laid (empty when none).
ilTile layTextureUnder(ilImage* target, ilImage* placed);

// A picture turned by degrees about its centre into a picture of its own
// size (what leaves the square is cut off); null when it cannot be made.
ilImageRef turnedPicture(ilImage* picture, float degrees);
