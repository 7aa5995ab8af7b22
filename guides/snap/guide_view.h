#pragma once
// Where the guides draw: the canvas view's overlay list and the size of the
// view in view pixels, both through the current view controller.
class ZnLSVBase;

// The view of the stack the canvas shows; null without a canvas.
ZnLSVBase* guideOverlayView();
// The view's width and height in view pixels; 0 x 0 without a canvas.
void guideViewSize(int& width, int& height);
