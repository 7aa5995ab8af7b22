#pragma once
// ZnPaneScrolledLayoutManager: for each scrolled layout of one pane, its
// content size and the view rectangle applied to it; a new view moves or
// resizes the layout's children through the toolkit's layout passes.

#include "foundation/core/reference_count.h"
#include "ui/geometry.h"

#include <vector>

namespace kyUI {
class WindowLayout;
}

class ZnScrolledLayoutInfo : public ky::ReferenceCount {
public:
    ZnScrolledLayoutInfo(kyUI::WindowLayout* layout, int width, int height)
        : layout(layout), contentWidth(width), contentHeight(height), viewRect(0, 0, width, height)
    {}
    kyUI::WindowLayout* layout;  // not retained
    int contentWidth;
    int contentHeight;
    kyUI::Rectangle viewRect;  // in content coordinates
};

class ZnPaneScrolledLayoutManager : public ky::ReferenceCount {
public:
    // The view starts as the whole content; another view is applied at once.
    void addLayout(kyUI::WindowLayout* layout, int width, int height, const kyUI::Rectangle& viewRect);
    void removeLayout(kyUI::WindowLayout* layout);
    // The first record of the layout, or null.
    ZnScrolledLayoutInfo* find(kyUI::WindowLayout* layout) const;
    bool isManaged(kyUI::WindowLayout* layout) const { return find(layout) != nullptr; }
    bool viewRect(kyUI::WindowLayout* layout, kyUI::Rectangle& rect) const;
    // False for an unmanaged layout or an unchanged view.
    bool resizeView(kyUI::WindowLayout* layout, const kyUI::Rectangle& rect);
    bool scrollView(kyUI::WindowLayout* layout, const kyUI::Rectangle& rect);
    // Stores the size and takes the whole content as the view, moving nothing.
    bool setContentSize(kyUI::WindowLayout* layout, int width, int height);
    void layouts(std::vector<kyUI::WindowLayout*>& list) const;

private:
    std::vector<ky::RefPtr<ZnScrolledLayoutInfo>> m_infos;
};
