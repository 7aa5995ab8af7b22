#pragma once
// What the shape tools ask of the view about their points: the Shift axis
// constraint, redrawing the box of a set of points, and whether a shape's
// corners all lie on the part of the canvas the view shows. Points are
// device pixels of the pen events (y upward), given as x, y float pairs.
class ZnPenEvent;

// The event (scaled to device pixels) lies nearer the horizontal through
// `previous` than the vertical.
bool isMoreHorizontal(const ZnPenEvent& event, const float previous[2]);
// With Shift (modifier bit 0) the event moves onto the horizontal or the
// vertical through `previous` (a tie gives the vertical); without it, the
// event scaled to device pixels.
void constrainToAxis(const ZnPenEvent& event, const float previous[2], float out[2]);
// Invalidates the bounding box of the points in the current view and
// repaints it at once; nothing without a view controller or points.
void redrawPointBounds(const float* points, int count);
// Every point lies inside the part of the current canvas the view shows;
// false without points or a view controller.
bool arePointsOnVisibleCanvas(const float* points, int count);
