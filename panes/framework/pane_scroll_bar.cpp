/*
 * Skins the toolkit's scroll bar and spares it repaints that would give the same pixels. Once the
 * parts exist, afterBuild walks the table for the bar's orientation and gives each listed part its
 * state pictures. At each update, describe records how every part looks and which pixels they
 * cover, and updateHook compares that, together with the pixels underneath, with the last paint. A
 * full match copies the stored result back; anything else paints through the base class and stores
 * the new result.
 */
#include "panes/framework/pane_scroll_bar.h"

#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/color.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/visit_context.h"
#include "ui/window.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One part's pictures; afterBuild passes the fields to setItemImages in this order.
struct SkinRow {
    int part;  // -1: the bar itself
    // True for the bar, the track and the middle of the thumb, the pieces that stretch along the
    // bar; arrows and thumb ends are not tiled.
    bool tiled;
    // In state order: normal, pointer over, pressed, disabled. A part with no picture of its own
    // for a state repeats its normal one.
    const char16_t* names[4];
};

// The thumb as a whole has no row; only its three pieces get pictures. The horizontal table keeps
// the same parts and order.
const SkinRow kVertical[] = {
    {-1,
     true,
     {u"scrollbar_v_bkg.png", u"scrollbar_v_bkg.png", u"scrollbar_v_bkg_pressed.png", u"scrollbar_v_bkg.png"}},
    {kyUI::ScrollBar::Home,
     false,
     {u"scrollbar_up.png", u"scrollbar_up_over.png", u"scrollbar_up_pressed.png", u"scrollbar_up_disabled.png"}},
    {kyUI::ScrollBar::Track,
     true,
     {u"scrollbar_v_bkg.png", u"scrollbar_v_bkg.png", u"scrollbar_v_bkg_pressed.png", u"scrollbar_v_bkg.png"}},
    {kyUI::ScrollBar::End,
     false,
     {u"scrollbar_down.png", u"scrollbar_down_over.png", u"scrollbar_down_pressed.png",
      u"scrollbar_down_disabled.png"}},
    {kyUI::ScrollBar::ThumbBegin,
     false,
     {u"scrollbar_vdrg_top.png", u"scrollbar_vdrg_top_over.png", u"scrollbar_vdrg_top_pressed.png",
      u"scrollbar_vdrg_top.png"}},
    {kyUI::ScrollBar::ThumbMiddle,
     true,
     {u"scrollbar_vdrg_mid.png", u"scrollbar_vdrg_mid_over.png", u"scrollbar_vdrg_mid_pressed.png",
      u"scrollbar_vdrg_mid.png"}},
    {kyUI::ScrollBar::ThumbEnd,
     false,
     {u"scrollbar_vdrg_btm.png", u"scrollbar_vdrg_btm_over.png", u"scrollbar_vdrg_btm_pressed.png",
      u"scrollbar_vdrg_btm.png"}},
};

const SkinRow kHorizontal[] = {
    {-1,
     true,
     {u"scrollbar_h_bkg.png", u"scrollbar_h_bkg.png", u"scrollbar_h_bkg_pressed.png", u"scrollbar_h_bkg.png"}},
    {kyUI::ScrollBar::Home,
     false,
     {u"scrollbar_left.png", u"scrollbar_left_over.png", u"scrollbar_left_pressed.png",
      u"scrollbar_left_disabled.png"}},
    {kyUI::ScrollBar::Track,
     true,
     {u"scrollbar_h_bkg.png", u"scrollbar_h_bkg.png", u"scrollbar_h_bkg_pressed.png", u"scrollbar_h_bkg.png"}},
    {kyUI::ScrollBar::End,
     false,
     {u"scrollbar_right.png", u"scrollbar_right_over.png", u"scrollbar_right_pressed.png",
      u"scrollbar_right_disabled.png"}},
    {kyUI::ScrollBar::ThumbBegin,
     false,
     {u"scrollbar_hdrg_left.png", u"scrollbar_hdrg_left_over.png", u"scrollbar_hdrg_left_pressed.png",
      u"scrollbar_hdrg_left.png"}},
    {kyUI::ScrollBar::ThumbMiddle,
     true,
     {u"scrollbar_hdrg_mid.png", u"scrollbar_hdrg_mid_over.png", u"scrollbar_hdrg_mid_pressed.png",
      u"scrollbar_hdrg_mid.png"}},
    {kyUI::ScrollBar::ThumbEnd,
     false,
     {u"scrollbar_hdrg_right.png", u"scrollbar_hdrg_right_over.png", u"scrollbar_hdrg_right_pressed.png",
      u"scrollbar_hdrg_right.png"}},
};

}  // namespace

ZnPaneScrollBar::ZnPaneScrollBar(kyUI::Window* window, const std::string& name, int orientation)
    : ScrollBar(window, name, orientation == 1 ? 1 : 0), m_owner(window)
{}

void ZnPaneScrollBar::afterBuild()
{
    for (const SkinRow& row : isVertical() ? kVertical : kHorizontal) {
        // The bar is not one of its own parts, so -1 stands for it and must not reach part().
        kyUI::WindowLayoutItem* item = row.part < 0 ? this : part(static_cast<Part>(row.part));
        ::setItemImages(item, row.names[0], row.names[1], row.names[2], row.names[3], row.tiled);
    }
}

// Reps, images and colours are compared by identity. The look holds references to them, so an old
// object's address cannot be taken by a new one and pass for it. The pixel value is compared as
// well, to catch a colour object whose value was changed in place.
bool ZnPaneScrollBar::PartLook::operator==(const PartLook& o) const
{
    return item == o.item && shown == o.shown && x == o.x && y == o.y && width == o.width && height == o.height &&
           rep.get() == o.rep.get() && image.get() == o.image.get() && color.get() == o.color.get() &&
           colorPixel == o.colorPixel && stretched == o.stretched;
}

// Fills in the looks and the covered area. Part positions are in layout units and the area is in
// target pixels, so edges are multiplied by the window's scale; without a window the scale is 1.
// The context's path is back at its original length when this returns.
bool ZnPaneScrollBar::describe(kyUI::WindowUpdateContext& context, Paint& paint)
{
    const double s = m_owner ? m_owner->scaleFactor() : 1.0;
    const kyUI::Image* target = context.target;
    // Starts inside out, so that the first shown part sets all four edges; if none is shown, right
    // stays below left and the method returns false.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    const std::size_t depth = context.path.size();
    // The items in the order and on the paths the bar paints them.
    const auto look = [&](std::initializer_list<kyUI::WindowLayoutItem*> path) {
        for (kyUI::WindowLayoutItem* step : path)
            context.path.push_back(step);
        kyUI::WindowLayoutItem* item = context.path.back();
        // The paint would bring a changed rep's picture up to its state
        // first: it is done here, so that the look is the one painted.
        if (item && item->isVisible() && item->rep() && item->rep()->isDirty())
            item->rep()->update(item);
        // A hidden or absent part is recorded too, with shown false. The list thus always has
        // eight entries in the same order, and a part that appears or vanishes makes two paints
        // differ.
        PartLook part;
        part.item = item;
        part.shown = item && item->isVisible() && item->hasSize() && item->rep();
        kyUI::Point o;
        if (part.shown && pathOffsetFromStart(context.path, o)) {
            kyUI::WindowLayoutItemRep* rep = item->rep();
            int w = 0, h = 0;
            item->getSize(w, h);
            part.x = o.x;
            part.y = o.y;
            part.width = w;
            part.height = h;
            part.rep = rep;
            part.image = rep->image();
            part.color = rep->color();
            part.colorPixel = rep->color() ? rep->color()->toPixel() : 0;
            part.stretched = rep->isGeneric() && static_cast<kyUI::GenericLayoutItemRep*>(rep)->isStretched();
            left = std::min(left, o.x * s);
            top = std::min(top, o.y * s);
            right = std::max(right, (o.x + w) * s);
            bottom = std::max(bottom, (o.y + h) * s);
        }
        paint.looks.push_back(part);
        // Drops the steps pushed for this item, so that the next path starts from the caller's
        // again.
        context.path.resize(depth);
    };
    look({this});
    look({this, part(Home)});
    look({this, part(End)});
    look({this, part(Track)});
    look({this, part(Track), part(Thumb)});
    for (Part piece : {ThumbBegin, ThumbMiddle, ThumbEnd})
        look({this, part(Track), part(Thumb), part(piece)});
    paint.arrows = showsArrows();
    if (right <= left || bottom <= top)
        return false;
    // A pixel more on every side than the parts reach: the covered area
    // only has to hold every pixel the paint may change.
    paint.x = std::max(0, int(std::floor(left)) - 1);
    paint.y = std::max(0, int(std::floor(top)) - 1);
    // Worked example: at scale 1.5, a part at 5 with width 15 spans 7.5 to 30. The area starts at
    // 7 - 1 = 6 and ends at 30 + 1 = 31, so it is 25 wide, unless the target's edge cuts it
    // shorter.
    paint.width = std::min(target->pixelWidth(), int(std::ceil(right)) + 1) - paint.x;
    paint.height = std::min(target->pixelHeight(), int(std::ceil(bottom)) + 1) - paint.y;
    return paint.width > 0 && paint.height > 0;
}

bool ZnPaneScrollBar::updateHook(kyUI::WindowUpdateContext& context)
{
    // Declared outside the if so that the scope lasts until the method returns and covers the
    // refresh, the look and the paint.
    std::unique_ptr<ZnResourceScaleScope> scope;
    if (isWindowDoubleResolution(m_owner))
        scope = std::make_unique<ZnResourceScaleScope>(1);
    ilImage* pixels = context.target ? context.target->image() : nullptr;
    if (!pixels || !part(Track)) {
        // With no pixels to read or no track, the stored paint is dropped, so a later call cannot
        // match against a state from before this one.
        m_hasLast = false;
        return ScrollBar::updateHook(context);
    }
    // The parts are laid out for what the bar shows before they are looked at.
    refresh();
    Paint now;
    if (!describe(context, now)) {
        m_hasLast = false;
        return ScrollBar::updateHook(context);
    }
    // The buffers hold the area itself (the buffer box is in the image's
    // coordinates).
    const int w = now.width, h = now.height;
    // Read before anything is painted, one 32-bit value per pixel. The result can depend on what
    // lies beneath, so equal looks alone would not justify reusing the old pixels.
    now.under.resize(std::size_t(w) * std::size_t(h));
    pixels->readTile(now.x, now.y, 0, w, h, 1, now.under.data(), now.x, now.y, 0, w, h, 1);
    // The pixel buffers are compared last, so a moved or changed bar is found out before the
    // longest comparison.
    if (m_hasLast && now.x == m_last.x && now.y == m_last.y && w == m_last.width && h == m_last.height &&
        now.arrows == m_last.arrows && now.looks == m_last.looks && now.under == m_last.under) {
        pixels->writeTile(now.x, now.y, 0, w, h, 1, m_last.painted.data(), now.x, now.y, 0, w, h, 1);
        return true;
    }
    const bool result = ScrollBar::updateHook(context);
    // Read back after the paint over the same area as the pixels underneath, so both buffers have
    // equal size and layout.
    now.painted.resize(now.under.size());
    pixels->readTile(now.x, now.y, 0, w, h, 1, now.painted.data(), now.x, now.y, 0, w, h, 1);
    // Moving hands over the buffers and the references without copying; now must not be used after
    // this.
    m_last = std::move(now);
    m_hasLast = true;
    return result;
}
