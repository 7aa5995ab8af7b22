#include "panes/framework/pane_scroll_bar.h"

#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <memory>

namespace {

struct SkinRow {
    int part;  // -1: the bar itself
    bool tiled;
    const char16_t* names[4];
};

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
        kyUI::WindowLayoutItem* item = row.part < 0 ? this : part(static_cast<Part>(row.part));
        ::setItemImages(item, row.names[0], row.names[1], row.names[2], row.names[3], row.tiled);
    }
}

bool ZnPaneScrollBar::updateHook(kyUI::WindowUpdateContext& context)
{
    std::unique_ptr<ZnResourceScaleScope> scope;
    if (isWindowDoubleResolution(m_owner))
        scope = std::make_unique<ZnResourceScaleScope>(1);
    return ScrollBar::updateHook(context);
}
