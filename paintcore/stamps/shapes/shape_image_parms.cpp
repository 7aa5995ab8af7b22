/*
 * Sets, copies and compares the look of a shape. Both constructors go through Reset, so a new or
 * copied record starts out changed and dirty. The setters here compare before they mark, which
 * keeps a repeated value from causing a new render.
 */
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include "paintcore/stamps/shapes/image_generator.h"

namespace paintcore {
namespace {

// The stroke brush a reset gives: profile kind 4, size 4, full opacity.
PaintParms DefaultStrokeBrush()
{
    PaintParms brush;
    brush.profile.index = 4;
    brush.minRadius = brush.maxRadius = 4.0f;
    brush.minOpacity = brush.maxOpacity = 1.0f;
    return brush;
}

}  // namespace

// Reset is virtual, but called from a constructor it runs this class's version, even while a
// derived object is being built.
ShapeImageParms::ShapeImageParms(int kind) : kind(kind) { Reset(); }

// The Resource base starts afresh instead of being copied. The changed and dirty flags are not
// taken from the other record: Reset leaves both at 1. A new field must be added to this list by
// hand, or copies will hold its default.
ShapeImageParms::ShapeImageParms(const ShapeImageParms& other) : Resource(), kind(other.kind)
{
    Reset();
    fillPair[0] = other.fillPair[0];
    fillPair[1] = other.fillPair[1];
    fillOpacity = other.fillOpacity;
    warpGridDensity = other.warpGridDensity;
    showWarpGrid = other.showWarpGrid;
    strokePair[0] = other.strokePair[0];
    strokePair[1] = other.strokePair[1];
    strokeOpacity = other.strokeOpacity;
    strokeAspect = other.strokeAspect;
    strokeRotation = other.strokeRotation;
    strokeSpacingScale = other.strokeSpacingScale;
    strokeBrush = other.strokeBrush;
    strokeFirst = other.strokeFirst;
    fillOn = other.fillOn;
    strokeOn = other.strokeOn;
    clipToBox = other.clipToBox;
    clipBox = other.clipBox;
    // The sources are copied through CopyFrom, replacing the solid generators that Reset has just
    // set.
    fillSource.CopyFrom(other.fillSource);
    strokeSource.CopyFrom(other.strokeSource);
    inverted = other.inverted;
}

// Leaves the clip switch, clip box, inversion and kind as they are. The flags are set directly, so
// a reset counts as a change even when every value was already at its default.
void ShapeImageParms::Reset()
{
    fillPair[0] = fillPair[1] = 0;
    fillOpacity = 1.0f;
    warpGridDensity = 40.0f;
    showWarpGrid = 0;
    strokePair[0] = strokePair[1] = 0;
    strokeOpacity = 1.0f;
    strokeAspect = 1.0f;
    strokeRotation = 0.0f;
    strokeSpacingScale = 1.0f;
    strokeBrush = DefaultStrokeBrush();
    strokeFirst = 0;
    fillOn = 1;
    strokeOn = 1;
    changed = 1;
    dirty = 1;
    fillSource.SetGenerator(ImageGeneratorSolid::kClassName);
    strokeSource.SetGenerator(ImageGeneratorSolid::kClassName);
}

void ShapeImageParms::SetClipBox(int x, int y, int z, int width, int height, int depth)
{
    // A call that alters only z or depth still stores the new box but marks nothing: going from z
    // 0 to z 1 at the same place and size asks for no new render.
    const bool differs = clipBox.x != x || clipBox.y != y || clipBox.nx != width || clipBox.ny != height;
    clipBox = ilTile(x, y, z, width, height, depth);
    if (differs)
        MarkChanged();
}

void ShapeImageParms::SetStrokeBrush(const PaintParms& brush)
{
    // A nonzero Compare means the brushes differ. It has to run before the assignment, after which
    // there would be nothing left to compare.
    if (strokeBrush.Compare(brush))
        MarkChanged();
    strokeBrush = brush;
}

void ShapeImageParms::SetFillPair(float a, float b)
{
    if (fillPair[0] == a && fillPair[1] == b)
        return;
    fillPair[0] = a;
    fillPair[1] = b;
    MarkChanged();
}

void ShapeImageParms::SetStrokePair(float a, float b)
{
    if (strokePair[0] == a && strokePair[1] == b)
        return;
    strokePair[0] = a;
    strokePair[1] = b;
    MarkChanged();
}

// Values of a part that is switched off in both records are passed over: with both fills off, fill
// opacities of 0.5 and 1 make no difference. The switches are compared first, so below that point
// one record's switch speaks for both.
bool ShapeImageParms::Differs(const ShapeImageParms* other) const
{
    if (!other)
        return false;
    if (fillOn != other->fillOn || strokeOn != other->strokeOn)
        return true;
    if (fillOn &&
        (fillOpacity != other->fillOpacity || fillPair[0] != other->fillPair[0] || fillPair[1] != other->fillPair[1]))
        return true;
    if (strokeOn && (strokeOpacity != other->strokeOpacity || strokePair[0] != other->strokePair[0] ||
                     strokePair[1] != other->strokePair[1] || strokeAspect != other->strokeAspect ||
                     strokeRotation != other->strokeRotation || strokeSpacingScale != other->strokeSpacingScale ||
                     strokeBrush.Compare(other->strokeBrush)))
        return true;
    return false;
}

}  // namespace paintcore
