#pragma once
// The walk that gives every labelled layout item of a window a tooltip: a
// tool over the item's frame whose text is the item's label. The tooltip
// control is made with the first tool, so a window without labels has none.

#include "platform/w32/core/types.h"
#include "ui/visit_context.h"

namespace kyUI {

class WinWindow;

class LayoutItemTipVisitContext : public IWindowCustomVisitContext {
public:
    explicit LayoutItemTipVisitContext(WinWindow* window);

    void visit(WindowLayoutItem* item) override;
    // False for an unlabelled item or when no tooltip control could be made.
    bool addTool(WindowLayoutItem* item);
    // The item's frame in the window's client pixels.
    w32::RECT toolRect(WindowLayoutItem* item) const;

    w32::HWND tooltipWindow() const { return m_tooltip; }

private:
    WinWindow* m_window;
    w32::HWND m_tooltip = nullptr;
    unsigned m_nextToolId = 0;
};

}  // namespace kyUI
