#pragma once
// What the on-canvas views need of the canvas: the current view
// controller's layer-stack view, display scale and cursor, the rounding of
// pen coordinates, pictures loaded for the display scale, and the one way a
// view keeps its state image in the overlay list.
#include "paintcore/memory/image/il_image.h"

class ZnLSVBase;
class ZnPenEvent;
struct ZnViewPoint;

// Pen coordinates become integers by adding 0.5 and truncating toward zero.
int roundPen(float coordinate);
ZnViewPoint roundedPen(const ZnPenEvent& event);

// The current view controller's display scale; 1 without one.
float viewDisplayScale();
// The view of the paint core's current stack, or null; an installed source
// answers instead (tests draw on a view of their own).
ZnLSVBase* currentLayerStackView();
using ZnLayerStackViewSource = ZnLSVBase* (*)();
void setLayerStackViewSource(ZnLayerStackViewSource source);
// The cursor the current view controller shows (9 is the standard arrow).
void setViewCursor(int id);
constexpr int kArrowCursor = 9;

// The program picture of that name, the double-resolution variant while the
// display scale is above 1; null when missing. A reference is taken.
ilImageRef loadViewImage(const char16_t* name);
// Logical size of a picture: its pixels over the display scale, truncated.
int logicalSize(ilImage* image, bool height);

// The five images of a view indexed by state (0 none) and the state whose
// image is in the overlay list (0 when none is).
struct ZnStateImages {
    ilImageRef images[5];
    int drawnState = 0;

    // Brings the overlay list up to date for `state` at the logical
    // position: adds, removes, moves or replaces the one item. Answers the
    // image now shown when the item was added or removed (null on removal)
    // through `changed`.
    void sync(int state, ZnViewPoint position, float opacity, bool* changed = nullptr, ilImage** shown = nullptr);
    // Every image the layer-stack view holds is removed; all are released.
    // drawnState stays.
    void drop();
    void release();
    ilImage* current(int state) const { return state >= 0 && state < 5 ? images[state].get() : nullptr; }
};

// The canvas view's size in logical pixels; 0 x 0 without a view controller.
void logicalViewSize(int* width, int* height);
