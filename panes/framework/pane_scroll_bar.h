#pragma once
// ZnPaneScrollBar: the toolkit's scroll bar dressed in the panes' skin: the
// bar, its arrows, its track and the three pieces of its thumb get named
// state pictures for their orientation, loaded at the window's resolution.

#include "ui/color.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/widgets/scroll_bar.h"

#include <cstdint>
#include <vector>

class ZnPaneScrollBar : public kyUI::ScrollBar {
public:
    // Orientation 1 is vertical, any other horizontal.
    ZnPaneScrollBar(kyUI::Window* window, const std::string& name, int orientation);

    // The skin, given once the parts exist.
    void afterBuild() override;
    // Paints the bar; when nothing the bar shows changed since its last
    // paint, nor the pixels under it, that paint's pixels are copied back.
    bool updateHook(kyUI::WindowUpdateContext& context) override;

private:
    // One painted item of the bar as it looked.
    struct PartLook {
        kyUI::WindowLayoutItem* item = nullptr;
        bool shown = false;
        double x = 0, y = 0, width = 0, height = 0;
        ky::RefPtr<kyUI::WindowLayoutItemRep> rep;
        ky::RefPtr<kyUI::Image> image;
        ky::RefPtr<kyUI::Color> color;
        uint32_t colorPixel = 0;
        bool stretched = false;
        bool operator==(const PartLook& other) const;
    };
    // A paint: the pixels it covers, what it was drawn from, the pixels
    // under it and those it left.
    struct Paint {
        int x = 0, y = 0, width = 0, height = 0;
        bool arrows = false;
        std::vector<PartLook> looks;
        std::vector<uint32_t> under, painted;
    };
    // The area and looks of the paint the bar would make now; false when
    // it would paint nothing.
    bool describe(kyUI::WindowUpdateContext& context, Paint& paint);

    kyUI::Window* m_owner;
    Paint m_last;
    bool m_hasLast = false;
};
