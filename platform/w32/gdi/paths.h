#pragma once
// Paths: MoveToEx, LineTo, Polyline and AngleArc between BeginPath and
// EndPath record figures instead of drawing; StrokePath, FillPath and
// StrokeAndFillPath then draw them with the selected pen and brush and
// discard the path.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL FillPath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
// A line from the current position to the arc's start, then the arc from
// start degrees through sweep degrees (counter-clockwise on the screen for
// a positive sweep); the current position ends at the arc's end.
BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, float start, float sweep);
// ALTERNATE or WINDING, for polygons and filled paths.
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);

}  // namespace w32
