// The brush pane's height and width: rows set by the bottom bar, snapped to
// whole rows, and one or two columns.
#include "panes/brush_pane/brush_pane.h"

#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "ui/factory.h"
#include "ui/position_algorithms.h"
#include "ui/widgets/resize_bar.h"

#include <cmath>

// An index outside the lines returns false and leaves view untouched. visiblePaneHeight uses the
// result to fall back to a standard height, while other callers count on their empty rectangle
// staying as it was.
bool ZnBrushPane::lineViewport(int line, kyUI::Rectangle& view) const
{
    if (line < 0 || line >= int(m_brushLines.size()))
        return false;
    return m_scrollManager->viewRect(m_brushLines[line], view);
}

// The scroll manager's view and the layout's own size have to agree, so they are changed together.
// The index is not checked here; callers pass one from a loop over the lines.
void ZnBrushPane::setLineViewport(int line, const kyUI::Rectangle& view)
{
    ZnBrushLineLayout* layout = m_brushLines[line];
    m_scrollManager->resizeView(layout, view);
    layout->setSize(view.width(), view.height());
}

int ZnBrushPane::visiblePaneHeight() const
{
    kyUI::Rectangle view;
    const int lines = lineViewport(0, view) ? int(view.height()) : ZnBrushLineLayout::kVisibleHeight;
    return lines + fixedColumnHeight();
}

int ZnBrushPane::fullPaneHeight() const
{
    const int content = m_brushLines.empty() ? 0 : m_brushLines[0]->contentHeight();
    return content + fixedColumnHeight();
}

void ZnBrushPane::relayoutFixedParts()
{
    std::vector<kyUI::WindowLayoutItem*> keep = {m_lineContainer.get(), m_titleItem.get(), m_toggleBar.get()};
    // The library layout may not exist yet, and a null entry must not get into the list.
    if (m_libraryLayout)
        keep.push_back(m_libraryLayout.get());
    uninitPosAndSize(rootLayout(), keep);
    rootLayout()->doLayout();
}

// Fits the whole pane to the given outer height. What remains after the fixed parts goes to each
// brush line, the library follows by the same difference, and the frame is set last. Without lines
// it does nothing.
void ZnBrushPane::setPaneHeight(int height)
{
    if (!m_lineContainer || m_brushLines.empty())
        return;
    const kyUI::Rectangle before = frame();
    const int h = height - fixedColumnHeight();
    kyUI::Rectangle line0;
    lineViewport(0, line0);
    const double lineHeightBefore = line0.height();
    m_leftEdge->setSize(1, h + kToggleBarHeight);
    m_rightEdge->setSize(1, h + kToggleBarHeight);
    bool changed = false;
    for (int i = 0; i < int(m_brushLines.size()); ++i) {
        kyUI::Rectangle f;
        lineViewport(i, f);
        const double d = h - f.height();
        if (d == 0)
            continue;
        // The end of the view, y + height, stays where it was while the start moves. A view at 100
        // with height 200 that grows to 260 starts at 40 and still ends at 300.
        double y = f.y() - d;
        // There is not enough content before the view to grow into. From 50 with height 200,
        // growing to 260 would start at -10, so the view is first stretched to 0 with height 250
        // and then set to 0 with height 260.
        if (y < 0) {
            setLineViewport(i, kyUI::Rectangle(f.x(), 0, f.width(), f.y() + f.height()));
            y = 0;
        }
        setLineViewport(i, kyUI::Rectangle(f.x(), y, f.width(), h));
        changed = true;
    }
    if (changed && m_setContainer)
        followPaneHeight(h - lineHeightBefore);
    if (changed) {
        // The old size is dropped so that the layout measures the container afresh. The measured
        // size then becomes both the scroll content and the container's fixed size.
        m_lineContainer->clearSize();
        m_lineContainer->doLayout();
        const int width = int(m_lineContainer->size().x), contentHeight = int(m_lineContainer->size().y);
        m_scrollManager->setContentSize(m_lineContainer.get(), width, contentHeight);
        m_lineContainer->setSize(width, contentHeight);
    }
    relayoutFixedParts();
    // The frame's y + height is kept as well: y 300 with height 400 becomes y 240 when the height
    // goes to 460.
    setFrame(kyUI::Rectangle(before.x(), before.y() - (height - before.height()), before.width(), height));
    kyUI::Window::relayout();
}

// Carries a height change d, positive for growth, into the open library: the set list, its scroll
// bar, then the panel around them. The library parts are used unchecked, so the caller must first
// make sure that m_setContainer exists.
void ZnBrushPane::followPaneHeight(double d)
{
    kyUI::Rectangle r;
    m_scrollManager->viewRect(m_setContainer.get(), r);
    double y = r.y() - d;
    if (y < 0) {
        m_scrollManager->resizeView(m_setContainer.get(), kyUI::Rectangle(r.x(), 0, r.width(), r.y() + r.height()));
        y = 0;
    }
    const kyUI::Rectangle view(r.x(), y, r.width(), r.height() + d);
    m_scrollManager->resizeView(m_setContainer.get(), view);
    m_setContainer->setSize(view.width(), view.height());
    m_libraryScrollBar->setLength(int(view.height()));
    updateLibraryScrollBar();
    // Parts laid out around the set list lose their old positions, and the enclosing layouts their
    // sizes too, or the layout calls below would keep the former height.
    m_infoArea->clearPosition();
    m_libraryBottomBar->clearPosition();
    for (kyUI::WindowLayoutItem* part : {static_cast<kyUI::WindowLayoutItem*>(m_scrollContainer.get()),
                                         static_cast<kyUI::WindowLayoutItem*>(m_libraryLayout.get()),
                                         static_cast<kyUI::WindowLayoutItem*>(m_libraryBody.get())})
        part->clearPosition()->clearSize();
    m_libraryLayout->doLayout();
    m_libraryContainer->doLayout();
    // The panel's content is the new height; its view keeps x and width.
    kyUI::Rectangle panel;
    m_scrollManager->viewRect(m_libraryContainer.get(), panel);
    const kyUI::Size size = m_libraryContainer->size();
    m_scrollManager->setContentSize(m_libraryContainer.get(), int(size.x), int(size.y));
    m_scrollManager->resizeView(m_libraryContainer.get(), kyUI::Rectangle(panel.x(), panel.y(), panel.width(), size.y));
}

// Rounds the line height to whole rows, where a row counts once no more than 20 of it is missing.
// The scroll offsets are rounded the same way, but only after setPaneHeight, which shifts them
// itself.
void ZnBrushPane::snapPaneHeight()
{
    if (m_brushLines.empty())
        return;
    kyUI::Rectangle view;
    lineViewport(0, view);
    const int rows = int(std::floor((view.height() + 20) / kRow));
    setPaneHeight(kRow * rows + fixedColumnHeight());
    for (int i = 0; i < int(m_brushLines.size()); ++i) {
        kyUI::Rectangle f;
        lineViewport(i, f);
        const double y = std::floor((f.y() + 20) / kRow) * kRow;
        m_scrollManager->scrollView(m_brushLines[i], kyUI::Rectangle(f.x(), y, f.width(), f.height()));
    }
    kyUI::Window::relayout();
}

void ZnBrushPane::toggleColumns()
{
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    // The docked edge is read before the width changes, because the pane is docked to that same
    // edge again at the end.
    const int dockedEdge = main ? dockCodeFor(main) : 0;
    m_columnCount = m_columnCount == 1 ? 2 : 1;
    const int look = m_columnCount == 2 ? 0 : 3;
    m_columnToggleRep->selectStateRep(m_columnCount == 2 ? 0 : 1);
    m_titleRep->selectStateRep(look);
    m_bottomBarRep->selectStateRep(look);
    const int width = columnWidth(m_columnCount);
    closeButton()->setPosition(width - 20, 2);
    m_titleItem->setSize(width, kTitleHeight);
    m_bottomBar->setSize(width, kBottomBarHeight);
    setPaneWidth(width);
    if (dockedEdge != 0 && main) {
        ky::RefPtr<kyUI::WindowPosDockAlg> docking(new kyUI::WindowPosDockAlg);
        docking->dockWindow(this, main, 0, dockedEdge);
        applyDockState(dockedEdge, true);
    }
}

// Changes the width and keeps the frame's x, y and height. The line view is 2 narrower than the
// pane, one for each side edge.
void ZnBrushPane::setPaneWidth(int width)
{
    m_bottomBar->setSize(width, kBottomBarHeight);
    kyUI::Rectangle v;
    m_scrollManager->viewRect(m_lineContainer.get(), v);
    // Positive when the pane gets narrower: from a view of 198 to a pane width of 100, d is 100. A
    // view scrolled sideways is shifted by d, while one at 0 stays there.
    const double d = v.width() - (width - 2);
    const kyUI::Rectangle before = frame();
    if (d != 0) {
        kyUI::Rectangle first;
        lineViewport(0, first);
        const kyUI::Rectangle view(v.x() > 0 ? v.x() - d : v.x(), 0, width - 2, first.height());
        m_scrollManager->resizeView(m_lineContainer.get(), view);
        m_lineContainer->setSize(view.width(), view.height());
        relayoutFixedParts();
        setFrame(kyUI::Rectangle(before.x(), before.y(), width, before.height()));
    }
    kyUI::Window::relayout();
}
