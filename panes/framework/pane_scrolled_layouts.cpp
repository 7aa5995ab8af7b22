/*
 * Keeps, for each registered layout, its content size and the view rectangle it was last fitted
 * to. Resizing and scrolling both run a layout pass from the stored rectangle to the new one and
 * then store the new one.
 */
#include "panes/framework/pane_scrolled_layouts.h"

#include "ui/layout.h"
#include "ui/layout_passes.h"

void ZnPaneScrolledLayoutManager::addLayout(kyUI::WindowLayout* layout, int width, int height,
                                            const kyUI::Rectangle& viewRect)
{
    m_infos.emplace_back(new ZnScrolledLayoutInfo(layout, width, height));
    if (viewRect != m_infos.back()->viewRect)
        resizeView(layout, viewRect);
}

void ZnPaneScrolledLayoutManager::removeLayout(kyUI::WindowLayout* layout)
{
    for (auto it = m_infos.begin(); it != m_infos.end(); ++it)
        if ((*it)->layout == layout) {
            // The erase invalidates the iterator, so the search ends here.
            m_infos.erase(it);
            return;
        }
}

ZnScrolledLayoutInfo* ZnPaneScrolledLayoutManager::find(kyUI::WindowLayout* layout) const
{
    for (const auto& info : m_infos)
        if (info->layout == layout)
            return info.get();
    return nullptr;
}

bool ZnPaneScrolledLayoutManager::viewRect(kyUI::WindowLayout* layout, kyUI::Rectangle& rect) const
{
    ZnScrolledLayoutInfo* info = find(layout);
    if (!info)
        return false;
    rect = info->viewRect;
    return true;
}

// False means either an unknown layout or a rectangle that has not changed.
bool ZnPaneScrolledLayoutManager::resizeView(kyUI::WindowLayout* layout, const kyUI::Rectangle& rect)
{
    ZnScrolledLayoutInfo* info = find(layout);
    if (!info || rect == info->viewRect)
        return false;
    // Needs the old rectangle, so it runs before the new one is stored.
    kyUI::WindowLayoutResizeAlg().resizeFromFrames(layout, info->viewRect, rect);
    info->viewRect = rect;
    return true;
}

// Works as resizeView does but with the scroll pass, as when a view moves from (0, 0, 200, 100) to
// (0, 40, 200, 100).
bool ZnPaneScrolledLayoutManager::scrollView(kyUI::WindowLayout* layout, const kyUI::Rectangle& rect)
{
    ZnScrolledLayoutInfo* info = find(layout);
    if (!info || rect == info->viewRect)
        return false;
    kyUI::WindowLayoutScrollAlg().scrollFromFrames(layout, info->viewRect, rect);
    info->viewRect = rect;
    return true;
}

bool ZnPaneScrolledLayoutManager::setContentSize(kyUI::WindowLayout* layout, int width, int height)
{
    ZnScrolledLayoutInfo* info = find(layout);
    if (!info)
        return false;
    info->contentWidth = width;
    info->contentHeight = height;
    // The view becomes the whole content without a layout pass; the next resize or scroll starts
    // from this rectangle.
    info->viewRect = kyUI::Rectangle(0, 0, width, height);
    return true;
}

// Appends in the order of registration and keeps what the list already holds.
void ZnPaneScrolledLayoutManager::layouts(std::vector<kyUI::WindowLayout*>& list) const
{
    for (const auto& info : m_infos)
        list.push_back(info->layout);
}
