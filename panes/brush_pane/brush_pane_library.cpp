// The brush pane's library panel: every set of the library with the
// current brush's information and preview, shown beside the palette column.
#include "panes/brush_pane/brush_pane.h"

#include "panes/brush_pane/brush_pane_item_looks.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "ui/factory.h"
#include "ui/timer.h"

using brush_pane_looks::colourRep;

// Builds the panel once, hidden and with a view of zero width; showLibrary and hideLibrary later
// only resize that view and the window.
void ZnBrushPane::buildLibrary()
{
    const int fullHeight = fullPaneHeight(), visibleHeight = visiblePaneHeight();
    m_libraryContainer = new kyUI::WindowLayout("LibraryContainer", 1);
    m_libraryContainer->setRep(colourRep("LibraryContainerRep", 255, 255, 255));
    m_mainLayout->appendItem(m_libraryContainer.get());
    m_libraryLayout = new ZnBrushLibraryLayout;
    m_libraryLayout->setKind(1);
    m_libraryLayout->setSize(kLibraryWidth, fullHeight)->setMargins(0, 17, 0, 8);
    m_libraryContainer->appendItem(m_libraryLayout.get());
    m_libraryBody = new kyUI::WindowLayout("LibraryWithoutBottom", 1);
    kyUI::WindowLayout* body = m_libraryBody.get();
    body->setRep(colourRep("LibraryBackgroundRep", 214, 213, 213));
    m_libraryLayout->appendItem(body);

    // This has to come before the set container is made, because buildBrushInfo creates
    // m_nameEditor, which the container receives for renaming in place.
    m_infoArea = buildBrushInfo();
    kyUI::WindowLayout* info = m_infoArea.get();
    body->prependItem(info);

    ky::RefPtr<kyUI::WindowLayout> scrolled(new kyUI::WindowLayout("ScrollContainer", 0));
    scrolled->setMargins(1, 0, 1, 0);
    body->prependItem(scrolled.get());
    std::vector<ZnBrushSetInfo> sets;
    brushController()->getBrushGroups(sets);
    m_setContainer = new ZnBrushGroupContainer("BrushGroupContainer", sets, 633, this, m_nameEditor.get());
    m_setContainer->setRep(colourRep("BrushGroupContainerBkRep", 239, 239, 239));
    scrolled->appendItem(m_setContainer.get());
    m_libraryScrollBar = new ZnPaneScrollBar(this, "BrushPane.ScrollBar", 1);
    m_libraryScrollBar->setLineStep(ZnBrushLayoutItem::kCellSize);
    scrolled->appendItem(m_libraryScrollBar.get());
    // Every way of moving the bar ends in the same handler, which needs nothing but the resulting
    // fraction.
    for (kyRTB::Signal* signal :
         {&m_libraryScrollBar->lineForward, &m_libraryScrollBar->lineBackward, &m_libraryScrollBar->pageForward,
          &m_libraryScrollBar->pageBackward, &m_libraryScrollBar->wheelScrolled, &m_libraryScrollBar->dragged})
        signal->connect(kyRTB::bind(this, &ZnBrushPane::onLibraryScroll), trackingSignal);
    m_scrollContainer = scrolled;
    scrolled->doLayout();
    body->doLayout();

    m_libraryBottomBar = new kyUI::WindowLayout("BrushOperationArea", 0);
    kyUI::WindowLayout* bottom = m_libraryBottomBar.get();
    bottom->setSize(kLibraryWidth, kLibraryBottomHeight);
    setItemImages(bottom, u"library_bottom_bar.png", u"library_bottom_bar.png", u"library_bottom_bar.png",
                  u"library_bottom_bar.png", false);
    bottom->rep()->setName("BrushOperationBkRep");
    m_libraryLayout->prependItem(bottom);

    // The set area shows the sets' top over the column's visible height.
    const int fixedHeight = kInfoHeight + 1 + kLibraryBottomHeight + 25;
    // The 25 in fixedHeight equals the 17 and 8 given as the library layout's margins above, so a
    // change there has to be made here too.
    const int content = m_setContainer->contentHeight(false);
    const int view = visibleHeight - fixedHeight;
    m_libraryScrollBar->setLength(view);
    m_libraryScrollBar->setContentLength(content);
    // Heights count upwards from the bottom of the content, so the view starts at content - view
    // to show the first sets: with a content of 900 and a view of 400 it covers 500 to 900.
    m_scrollManager->addLayout(m_setContainer.get(), ZnBrushGroupLayout::width(), content,
                               kyUI::Rectangle(0, content - view, ZnBrushGroupLayout::width(), view));
    // Measured again around the set area's view: the panel is as high as
    // the column.
    info->clearPosition();
    for (kyUI::WindowLayoutItem* part :
         {static_cast<kyUI::WindowLayoutItem*>(scrolled.get()), static_cast<kyUI::WindowLayoutItem*>(body),
          static_cast<kyUI::WindowLayoutItem*>(m_libraryLayout.get())})
        part->clearPosition()->clearSize();
    m_libraryLayout->doLayout();
    m_libraryContainer->doLayout();
    // Built closed.
    m_scrollManager->addLayout(m_libraryContainer.get(), kLibraryWidth, fullHeight,
                               kyUI::Rectangle(0, 0, 0, visibleHeight));
    m_libraryContainer->setVisible(false);
}

// Makes the area with the brush's texts and stamp beside the stroke preview. The result is a new
// layout that the caller has to hold.
kyUI::WindowLayout* ZnBrushPane::buildBrushInfo()
{
    auto* area = new kyUI::WindowLayout("PreviewAndTestContainer", 1);
    area->setMargins(1, 1, 1, 0);
    setItemImages(area, u"library_preview_bg.png", u"library_preview_bg.png", u"library_preview_bg.png",
                  u"library_preview_bg.png", false);
    area->rep()->setName("PreviewAndTestContainerRep");
    ky::RefPtr<kyUI::WindowLayout> row(new kyUI::WindowLayout("PreviewContainer", 0));
    row->setSize(kLibraryWidth - 2, kInfoHeight);
    area->appendItem(row.get());
    ky::RefPtr<kyUI::WindowLayout> texts(new kyUI::WindowLayout("StampAndBrushNameContainer", 1));
    texts->setSize(340, kInfoHeight)->setMargins(22, 0, 0, 0);
    row->appendItem(texts.get());

    // One hidden edit box serves every in-place rename of the pane.
    m_nameEditor = new kyUI::EditBox("Editor", this);
    m_nameEditor->setFrame(kyUI::Rectangle(0, 0, 1, 1));
    m_nameEditor->setFontSize(18);
    m_nameEditor->setVisible(false);
    kyUI::Color* grey = sharedPaneColor(92, 91, 91, 255);
    // editSize is the font size while the text is being edited and size the one it is shown in.
    // The items made here share m_nameEditor, so one edit box serves them all.
    const auto text = [this](const char* name, int height, int editSize, int size, kyUI::Color* colour) {
        auto* item = new ZnPanEditableTextItem(name, m_nameEditor.get(), this);
        item->setSize(300, height);
        item->setEditFontSize(editSize);
        item->setFontSize(size);
        item->setTextColor(colour);
        return item;
    };
    m_brushTypeItem = text("BrushTypeName", 18, 13, 8, grey);
    m_brushTypeItem->setHitTestable(false);
    texts->prependItem(m_brushTypeItem.get());
    // The stamp holds no brush (-1) until showBrushInfo gives it one.
    m_stampItem = new ZnBrushLayoutItem("BrushStamp", -1);
    m_stampItem->setRep(new ZnBrushItemImageRep("StampRep"));
    m_stampItem->setHitTestable(false);
    texts->prependItem(m_stampItem.get());
    m_brushNameItem = text("BrushName", 27, 22, 13, sharedPaneColor(0, 0, 0, 255));
    // Only the brush name reports its edits to onBrushRenamed; the type and set texts are not
    // connected to it.
    m_brushNameItem->textEdited.connect(kyRTB::bind(this, &ZnBrushPane::onBrushRenamed), trackingSignal);
    texts->prependItem(m_brushNameItem.get());
    m_brushSetItem = text("BrushGroupName", 18, 14, 8, grey);
    m_brushSetItem->setMargins(0, 0, 0, 12);
    texts->prependItem(m_brushSetItem.get());

    m_previewLayout = new ZnBrushPreviewLayout(306, 118, this);
    m_previewLayout->setPosition(kLibraryWidth - 2 - 416, 3);
    row->appendItem(m_previewLayout.get());
    area->doLayout();
    return area;
}

// Pictures and name are copied from the brush's cell in the library, so that cell has to be up to
// date first. For a brush without a cell there, the previous information stays.
void ZnBrushPane::showBrushInfo(int brushId)
{
    ZnBrushLayoutItem* cell = m_setContainer ? m_setContainer->findCell(brushId) : nullptr;
    if (!m_libraryLayout || !cell)
        return;
    ZnBrushItemImageRep* from = cell->imageRep();
    m_stampItem->setBrushId(brushId);
    m_stampItem->imageRep()->reset();
    m_stampItem->imageRep()->setImageNames(from->imageName(0), from->imageName(1), from->imageName(2),
                                           from->imageName(3));
    invalidateItem(m_stampItem.get(), false, false);
    ZnBrushPaneController* linked = brushController();
    kyString::IString kind, set;
    linked->brushKindText(kind, brushId);
    linked->groupDisplayName(set, m_setContainer->groupIndexOf(brushId));
    const kyString::IString separator(u": ");
    m_brushTypeItem->setText(brushTypePrefix() + separator + kind);
    m_brushNameItem->setText(kyString::IString(cell->label().c_str(), kyString::UTF8Encoding));
    m_brushSetItem->setText(brushSetPrefix() + separator + set);
    for (kyUI::WindowLayoutItem* item : {static_cast<kyUI::WindowLayoutItem*>(m_brushTypeItem.get()),
                                         static_cast<kyUI::WindowLayoutItem*>(m_brushNameItem.get()),
                                         static_cast<kyUI::WindowLayoutItem*>(m_brushSetItem.get())})
        invalidateItem(item, false, false);
}

// An empty name is dropped without reaching the library. The rename goes to the selected brush, so
// the information area must be showing that brush.
void ZnBrushPane::onBrushRenamed(const ZnPanEditableTextItem* item, const kyString::IString& text)
{
    if (item != m_brushNameItem.get() || text.length() == 0)
        return;
    m_brushNameItem->setText(text);
    brushController()->renameBrush(m_selectedBrushId, text);
    // refreshLabels and refreshLabel are not given the new text, so the rename above has to be
    // done first. Both are needed because the brush may have a cell in the palette as well as in
    // its set.
    m_lineContainer->refreshLabels();
    m_setContainer->refreshLabel(m_selectedBrushId);
    kyUI::Window::relayout();
}

void ZnBrushPane::refreshPreview()
{
    if (!m_previewLayout)
        return;
    m_previewLayout->requestRender();
    invalidateItem(m_previewLayout.get(), true, false);
}

// The scroll manager's view and the container's own size have to change together: one decides what
// part is seen, the other how much room the layout gives the panel.
void ZnBrushPane::setLibraryView(const kyUI::Rectangle& view)
{
    m_scrollManager->resizeView(m_libraryContainer.get(), view);
    m_libraryContainer->setSize(view.width(), view.height());
}

// Opening widens the window by kLibraryOpenWidth and keeps the palette column where it is on the
// screen. A second call does nothing, so the window is not widened twice.
void ZnBrushPane::showLibrary()
{
    if (m_libraryShown || !m_libraryLayout)
        return;
    // Set before the layout and redrawing below, because isOutsideSetArea leaves the sets' parts
    // undrawn while this is false.
    m_libraryShown = true;
    m_libraryContainer->setVisible(true);
    kyUI::Rectangle r;
    m_scrollManager->viewRect(m_libraryContainer.get(), r);
    const double x = m_librarySide == 1 ? 1 : 0;
    // A panel closed on the left was parked at x = kLibraryOpenWidth, so its view is brought back
    // to the start before it is widened.
    if (r.x() != x)
        m_scrollManager->scrollView(m_libraryContainer.get(), kyUI::Rectangle(x, r.y(), r.width(), r.height()));
    setLibraryView(kyUI::Rectangle(x, r.y(), kLibraryOpenWidth, frame().height()));
    m_libraryLayout->setPosition(m_librarySide == 1 ? -1 : 0, 0);
    const kyUI::Rectangle before = frame();
    relayoutFixedParts();
    // On the left side the window's edge moves out by the panel's width. If that were 400, a pane
    // at x 500 and 80 wide would become x 100 and 480 wide, with its column still starting at 500.
    const double left = m_librarySide == 1 ? before.x() : before.x() - kLibraryOpenWidth;
    setFrame(kyUI::Rectangle(left, before.y(), before.width() + kLibraryOpenWidth, before.height()));
    kyUI::Window::relayout();
}

// Undoes showLibrary step by step: the view shrinks to zero width at the edge next to the column,
// and the frame gives back the same width on the same side. The early return keeps the frame from
// being narrowed twice.
void ZnBrushPane::hideLibrary()
{
    if (!m_libraryShown || !m_libraryLayout)
        return;
    m_libraryShown = false;
    kyUI::Rectangle r;
    m_scrollManager->viewRect(m_libraryContainer.get(), r);
    setLibraryView(kyUI::Rectangle(m_librarySide == 1 ? r.x() : kLibraryOpenWidth, r.y(), 0, r.height()));
    m_libraryContainer->setVisible(false);
    const kyUI::Rectangle before = frame();
    relayoutFixedParts();
    const double left = m_librarySide == 1 ? before.x() : before.x() + kLibraryOpenWidth;
    setFrame(kyUI::Rectangle(left, before.y(), before.width() - kLibraryOpenWidth, before.height()));
    kyUI::Window::relayout();
}

// The side is chosen anew at each opening and never while the panel is open, since hideLibrary
// relies on m_librarySide still being the side it was opened on.
void ZnBrushPane::toggleLibrary()
{
    if (m_libraryShown) {
        hideLibrary();
        return;
    }
    // The panel opens towards the middle of the main window.
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    const kyUI::Rectangle f = frame();
    int side = 1;
    if (main) {
        const kyUI::Rectangle s = main->frame();
        // Centres are compared: in a main window from 0 to 1920 the centre is 960, so a pane at x
        // 1500 and 80 wide, centred on 1540, opens to the left (0). Equal centres, or no main
        // window, open to the right (1).
        if (s.x() + s.width() / 2 < f.x() + f.width() / 2)
            side = 0;
    }
    if (side != m_librarySide) {
        // The container is taken out and put back at the other end of the row, after the column
        // for the right side and before it for the left. m_libraryContainer keeps it alive in
        // between.
        m_mainLayout->removeItem(m_libraryContainer.get());
        setLibraryView(kyUI::Rectangle(1, 0, kLibraryOpenWidth, f.height()));
        if (side == 1) {
            m_mainLayout->appendItem(m_libraryContainer.get());
            setLibraryView(kyUI::Rectangle(1, 0, 0, f.height()));
        } else {
            m_mainLayout->prependItem(m_libraryContainer.get());
            setLibraryView(kyUI::Rectangle(kLibraryOpenWidth, 0, 0, f.height()));
        }
        m_librarySide = side;
    }
    showLibrary();
}

// Takes the sets afresh from the controller and keeps the scroll position, so that a brush moved
// or dropped does not make the list jump.
void ZnBrushPane::reloadLibrary()
{
    if (!m_setContainer)
        return;
    m_reloadingLibrary = true;
    // The old height has to be read before update replaces the sets.
    const int before = m_setContainer->contentHeight(false);
    std::vector<ZnBrushSetInfo> sets;
    brushController()->getBrushGroups(sets);
    m_setContainer->update(sets);
    const int after = m_setContainer->contentHeight(false);
    kyUI::Rectangle r;
    m_scrollManager->viewRect(m_setContainer.get(), r);
    m_scrollManager->setContentSize(m_setContainer.get(), ZnBrushGroupLayout::width(), after);
    // The top of the visible part stays on the same brushes.
    const double d = r.y() + (after - before);
    // The view goes to the bottom first and is then scrolled to d. With an old content of 1000, a
    // new one of 1070 and a view of 400 at y 300, d is 370, and the distance from the top stays
    // 300. When d is zero or less, the view remains at the bottom.
    m_scrollManager->resizeView(m_setContainer.get(), kyUI::Rectangle(r.x(), 0, r.width(), r.height()));
    if (d > 0)
        m_scrollManager->scrollView(m_setContainer.get(), kyUI::Rectangle(r.x(), d, r.width(), r.height()));
    m_libraryScrollBar->setLength(int(r.height()));
    m_libraryScrollBar->setContentLength(after);
    // The bar's lengths have changed, so its fraction is worked out again from the view just set.
    updateLibraryScrollBar();
    kyUI::Window::relayout();
    m_reloadingLibrary = false;
}

// Fraction 0 is the top of the sets and 1 the bottom. With a content of 1000, a view of 400 and a
// fraction of 0.25, y is 1000 - (400 + 600 * 0.25) = 450.
void ZnBrushPane::onLibraryScroll(kyUI::ScrollBar*, double fraction)
{
    ZnScrolledLayoutInfo* info = m_scrollManager->find(m_setContainer.get());
    if (!info)
        return;
    const kyUI::Rectangle r = info->viewRect;
    const double content = info->contentHeight;
    const double y = content - (r.height() + (content - r.height()) * fraction);
    m_scrollManager->scrollView(m_setContainer.get(), kyUI::Rectangle(0, y, r.width(), r.height()));
    invalidateItem(m_scrollContainer.get(), true, false);
    // Tooltips are not rebuilt at each scroll step: the flag makes itemEntered start the timer
    // when the pointer next enters an item.
    m_tooltipRebuildPending = true;
}

void ZnBrushPane::onTooltipTimer(kyUI::Timer*)
{
    // Stopped by hand so that one start gives one rebuild.
    m_tooltipTimer->stop();
    m_tooltipRebuildPending = false;
    rebuildTooltips();
}

// The inverse of onLibraryScroll: y 450 in a content of 1000 with a view of 400 gives (1000 - 450
// - 400) / 600 = 0.25.
void ZnBrushPane::updateLibraryScrollBar()
{
    ZnScrolledLayoutInfo* info = m_scrollManager->find(m_setContainer.get());
    if (!info || !m_libraryScrollBar)
        return;
    const kyUI::Rectangle r = info->viewRect;
    const double content = info->contentHeight;
    // When the whole content fits, the fraction is 0, which also avoids dividing by zero at equal
    // heights.
    const double fraction = r.height() >= content ? 0 : (content - r.y() - r.height()) / (content - r.height());
    m_libraryScrollBar->setPositionFraction(fraction);
}

// With the library closed the event is reported as not handled. Otherwise it goes to the scroll
// bar, whose wheelScrolled signal leads to onLibraryScroll.
bool ZnBrushPane::wheelMoved(kyUI::WheelEvent& event)
{
    return m_libraryShown && m_libraryScrollBar && m_libraryScrollBar->onWheelEvent(event);
}

// Has no effect until buildLibrary has made the set container.
void ZnBrushPane::selectGroupAt(int index)
{
    if (m_setContainer)
        m_setContainer->selectGroupAt(index);
}
