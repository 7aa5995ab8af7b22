#pragma once
// Free functions that panes use on their layouts and pictures: where an item
// lies in its window, resetting or forgetting the geometry of a subtree,
// named pictures at the window's resolution, and whether the brush the
// brush tool paints with lays colour of its own.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/image/il_image.h"
#include "ui/geometry.h"

#include <string>
#include <vector>

#include "paintcore/memory/image/il_image.h"

namespace kyUI {
class Image;
class Window;
class WindowLayoutItem;
}  // namespace kyUI

class ZnPane;

// The item's frame in window coordinates; false when the window's root
// layout does not hold it.
bool itemFrameInWindow(kyUI::Window* window, kyUI::WindowLayoutItem* item, kyUI::Rectangle& rect);
// Both frames in window coordinates; when they meet, overlap is their
// intersection in the container's coordinates.
bool itemOverlap(kyUI::Window* window, kyUI::WindowLayoutItem* item, kyUI::WindowLayoutItem* container,
                 kyUI::Rectangle& containerFrame, kyUI::Rectangle& overlap);
// The first item of that name in the pane's root layout, with its frame; null
// when there is none.
kyUI::WindowLayoutItem* findPaneItem(ZnPane* pane, const std::string& name, kyUI::Rectangle& rect);
// Every representation of the subtree drops its cached pictures.
void resetItemReps(kyUI::WindowLayoutItem* item);
// Forgets the positions of the subtree (and the sizes of its layouts) so that
// the next layout pass computes them afresh; an item of keep loses only its
// position, and what lies inside it keeps everything.
void uninitPosAndSize(kyUI::WindowLayoutItem* item, const std::vector<kyUI::WindowLayoutItem*>& keep);

// The named picture of the resources, its "@2x" form first while the
// resource manager's scale mode asks for double resolution; null when there
// is none.
void loadResourceImage(ilImageRef& image, const char* name);
ilImage* loadResourceImage(const char16_t* name);
// A toolkit image of the named picture in the back buffer's order, shared by
// every caller (not to be changed), or null.
kyUI::Image* loadToolkitImage(const char16_t* name);
// Each name's picture wrapped as a toolkit image into the matching slot; a
// name without a picture leaves its slot empty.
void loadStateImages(const char* const names[4], ky::RefPtr<kyUI::Image> images[4]);

// Pane pictures are composited onto the window's back buffer, a DIB whose
// words hold red in bits 16-23, while resource pictures and drawn text come
// in the paint core's order (red in bits 0-7): a picture is turned once, when
// it is made, in place (it must be an in-memory image of this pane's own).
void toBackBufferOrder(ilImage* image);
// True when image is a 4-channel memory image whose every alpha is 255.
bool isOpaqueMemoryImage(ilImage* image);
// A turned copy of a picture that belongs to someone else.
ilImage* backBufferCopy(ilImage* image);

// The window draws at double resolution: its scale factor within 0.001 of 2.
bool isWindowDoubleResolution(const kyUI::Window* window);
// The preset under the brush command the brush tool paints with lays no
// colour of its own (paint opacity exactly 0).
bool isCurrentBrushColorless();
