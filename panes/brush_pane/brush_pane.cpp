#include "panes/brush_pane/brush_pane.h"

#include "panes/brush_pane/brush_pane_controller.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/brush_selection.h"
#include "ui/cursor.h"
#include "ui/docking.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/image.h"
#include "ui/native_control.h"
#include "ui/position_algorithms.h"
#include "ui/rep.h"
#include "ui/timer.h"
#include "ui/toolkit_impl.h"
#include "ui/widgets/resize_bar.h"
#include "ui/win32/win_toolkit_impl.h"
#include "windows/hidpi/resource_scale_scope.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kClickTolerance = 15;
constexpr int kRow = ZnBrushLayoutItem::kCellSize;
constexpr int kFullWidth = 83;

// The state looks of the title and the bottom bar: two columns floating,
// docked left, docked right, then the same with one column.
const char* const kLookNames[6] = {"float2", "leftDocked2", "rightDocked2", "float", "leftDocked", "rightDocked"};
const char* const kLookSuffixes[6] = {"",    "_left_docked",    "_right_docked",
                                      "_1c", "_1c_left_docked", "_1c_right_docked"};

kyString::IString png(const std::string& name) { return kyString::IString(name.c_str()); }

ZnPaneGenericItemRep* look(const std::string& name, const std::string& normal, const std::string& over,
                           const std::string& pressed)
{
    auto* rep = new ZnPaneGenericItemRep(name);
    rep->setImageNames(png(normal + ".png"), png(over + ".png"), png(pressed + ".png"), png(normal + ".png"));
    return rep;
}

// Normal, over (twice) and normal again, for each of the six looks.
ZnMultiStateGenericItemRep* sixLooks(const std::string& repName, const std::string& base)
{
    auto* rep = new ZnMultiStateGenericItemRep(repName);
    for (int i = 0; i < 6; ++i) {
        const std::string normal = base + kLookSuffixes[i];
        rep->addStateRep(look(kLookNames[i], normal, normal + "_over", normal + "_over"));
    }
    rep->selectStateRep(0);
    return rep;
}

kyUI::GenericLayoutItemRep* colourRep(const std::string& name, int r, int g, int b)
{
    auto* rep = new kyUI::GenericLayoutItemRep(name);
    kyUI::Color* colour = sharedPaneColor(r, g, b, 255);
    rep->setStateColors(colour, colour, colour, colour);
    return rep;
}

kyString::IString localized(const char16_t* english)
{
    kyString::IString text(english);
    if (kyResourceManager* resources = kyResourceManager::createInstance())
        text = resources->localizedString(text);
    return text;
}

// A 30 x 21 toggle of the bar under the title, its pictures named after base.
kyUI::WindowLayoutItem* toggle(const char* name, int x, const std::string& base, const kyString::IString& label)
{
    auto* item = new kyUI::WindowLayoutItem(name);
    item->setSize(30, 21)->setPosition(x, 9);
    setItemImages(item, png(base + ".png"), png(base + "_over.png"), png(base + "_press.png"), png(base + ".png"),
                  false);
    item->setLabel(label.asUTF8());
    return item;
}

void setRepState(kyUI::WindowLayoutItem* item, int state)
{
    if (item && item->rep() && item->rep()->state() != state)
        item->rep()->setState(state);
}

}  // namespace

ZnBrushPane::ZnBrushPane() : m_scrollManager(new ZnPaneScrolledLayoutManager), m_tooltipTimer(new kyUI::Timer(0))
{
    m_tooltipTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnBrushPane::onTooltipTimer));
    ZnBrushPaneController& controller = ZnBrushPaneController::instance();
    setController(&controller);
    controller.setPaneLink(this);
}

ZnBrushPane::~ZnBrushPane()
{
    m_tooltipTimer->stop();
    m_tooltipTimer->timeoutSignal.disconnectAll();
    ZnBrushPaneController& controller = ZnBrushPaneController::instance();
    if (controller.paneLink() == this)
        controller.setPaneLink(nullptr);
}

ZnBrushPaneController* ZnBrushPane::brushController() { return static_cast<ZnBrushPaneController*>(controller()); }

// ---- build ----

void ZnBrushPane::beforeCreate()
{
    // The column draws its own backgrounds; the root paints none.
    setBackgroundColor(nullptr);
    ZnPane::beforeCreate();
    m_mainLayout = new ZnBrushMainLayout;
    rootLayout()->appendItem(m_mainLayout.get());
    buildPaletteColumn();
    buildLibrary();
    m_mainLayout->doLayout();

    rootLayout()->doLayout();
    kyUI::Rectangle frame;
    savedFrame(frame);
    rootLayout()->setFrame(frame);
    dockStyle()->setMainTarget(0, kDockLeft | kDockRight);
    m_built = true;
}

void ZnBrushPane::buildPaletteColumn()
{
    m_paletteLayout = new ZnBrushPaletteLayout;
    m_mainLayout->appendItem(m_paletteLayout.get());

    m_titleItem = new kyUI::WindowLayout("BrushPane.Title", 0);
    m_titleRep = sixLooks("TitleBarRep", "palette_title_bar");
    m_titleItem->setRep(m_titleRep.get());
    m_titleItem->setSize(kFullWidth, kTitleHeight);
    m_titleItem->setHitTestable(true);
    m_paletteLayout->prependItem(m_titleItem.get());
    closeButton()->setPosition(kFullWidth - 20, 2);
    m_titleItem->appendItem(closeButton());
    m_columnToggle = new kyUI::WindowLayoutItem("columnToggle");
    m_columnToggle->setVisible(false);
    m_columnToggle->setSize(13, 13);
    m_columnToggleRep = new ZnMultiStateGenericItemRep("ColumnNumAdjustItemRep");
    m_columnToggleRep->addStateRep(
        look("2c_to_1c", "palette_2c_to_1c_toggle", "palette_2c_to_1c_toggle_over", "palette_2c_to_1c_toggle_over"));
    m_columnToggleRep->addStateRep(
        look("1c_to_2c", "palette_1c_to_2c_toggle", "palette_1c_to_2c_toggle_over", "palette_1c_to_2c_toggle_over"));
    m_columnToggleRep->selectStateRep(0);
    m_columnToggle->setRep(m_columnToggleRep.get());
    m_columnToggle->setPosition(7, 2);
    m_titleItem->prependItem(m_columnToggle.get());

    ky::RefPtr<kyUI::WindowLayout> withEdges(new kyUI::WindowLayout("containerWithResizeBar", 0));
    withEdges->setRep(colourRep("ContainerWithResizeBarRep", 242, 242, 242));
    m_paletteLayout->prependItem(withEdges.get());
    ky::RefPtr<kyUI::WindowLayout> column(new kyUI::WindowLayout("container", 1));
    column->setRep(colourRep("BackgroundRep", 214, 213, 213));
    withEdges->prependItem(column.get());

    m_toggleBar = new kyUI::WindowLayout("ToggleContainer", 0);
    setItemImages(m_toggleBar.get(), u"palette_icon_bar.png", u"palette_icon_bar.png", u"palette_icon_bar.png",
                  u"palette_icon_bar.png", false);
    m_toggleBar->rep()->setName("TogglesBackgroundRep");
    m_toggleBar->setSize(columnsWidth(2), kToggleBarHeight);
    column->prependItem(m_toggleBar.get());
    m_propertyToggle = toggle("PropertyToggle", 5, "palette_property_toggle", propertyToggleText());
    m_toggleBar->appendItem(m_propertyToggle.get());
    m_libraryToggle = toggle("LibToggle", 46, "palette_library_toggle", libraryToggleText());
    m_toggleBar->appendItem(m_libraryToggle.get());

    std::vector<ZnBrushInfo> quick;
    brushController()->getQuickAccessBrushes(quick, false);
    m_lineContainer = new ZnBrushLineContainerLayout(quick, 2);
    setItemImages(m_lineContainer.get(), u"palette_body.png", u"palette_body.png", u"palette_body.png",
                  u"palette_body.png", true);
    m_lineContainer->rep()->setName("LineContainerRep");
    column->prependItem(m_lineContainer.get());
    m_columnCount = m_lineContainer->lineCount();

    m_bottomBar = new kyUI::ResizeBar(this, m_paletteLayout.get(), 1, kBottomBarHeight);
    m_bottomBar->setSize(kFullWidth, kBottomBarHeight);
    m_bottomBarRep = sixLooks("BottomResizeBarRep", "palette_bottom_resize_bar");
    m_bottomBar->setRep(m_bottomBarRep.get());
    m_paletteLayout->prependItem(m_bottomBar.get());
    m_bottomBar->resized.connect(kyRTB::bind(this, &ZnBrushPane::onBottomBarResized), trackingSignal);
    m_bottomBar->dragEnded.connect(kyRTB::bind(this, &ZnBrushPane::onBottomBarReleased), trackingSignal);

    const int lineHeight = ZnBrushLineLayout::kVisibleHeight;
    m_leftEdge = new kyUI::ResizeBar(this, withEdges.get(), 2, 1);
    m_leftEdge->setRep(colourRep("LeftResizeBarRep", 214, 213, 213));
    m_leftEdge->setSize(1, lineHeight + kToggleBarHeight);
    m_leftEdge->setLimits(columnWidth(1), columnWidth(2));
    withEdges->prependItem(m_leftEdge.get());
    m_rightEdge = new kyUI::ResizeBar(this, withEdges.get(), 3, 1);
    m_rightEdge->setRep(colourRep("RightResizeBarRep", 214, 213, 213));
    m_rightEdge->setSize(1, lineHeight + kToggleBarHeight);
    m_rightEdge->setLimits(columnWidth(1), columnWidth(2));
    withEdges->appendItem(m_rightEdge.get());

    m_brushLines = m_lineContainer->lines();
    for (ZnBrushLineLayout* line : m_brushLines)
        m_scrollManager->addLayout(line, kRow, line->contentHeight(), line->visibleFrame());
    kyUI::Rectangle first;
    lineViewport(0, first);
    m_scrollManager->addLayout(m_lineContainer.get(), m_lineContainer->width(), int(first.height()),
                               kyUI::Rectangle(0, 0, m_lineContainer->width(), first.height()));
    const int rows0 = m_brushLines.empty() ? 0 : int(m_brushLines[0]->cells().size());
    m_bottomBar->setLimits(kRow + fixedColumnHeight(), kRow * rows0 + fixedColumnHeight());
}

kyString::IString ZnBrushPane::propertyToggleText() const
{
    ZnEditorController* editor = ZnEditorControllers::installed().brushEditor;
    return localized(editor && editor->isShown() ? u"Hide Brush Properties" : u"Show Brush Properties");
}

kyString::IString ZnBrushPane::brushTypePrefix() const { return localized(u"Brush Type"); }

kyString::IString ZnBrushPane::brushSetPrefix() const { return localized(u"Brush Set"); }

kyString::IString ZnBrushPane::libraryToggleText() const
{
    return localized(m_libraryShown ? u"Hide Brush Library" : u"Show Brush Library");
}

// ---- the library panel ----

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
    const int content = m_setContainer->contentHeight(false);
    const int view = visibleHeight - fixedHeight;
    m_libraryScrollBar->setLength(view);
    m_libraryScrollBar->setContentLength(content);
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
    m_stampItem = new ZnBrushLayoutItem("BrushStamp", -1);
    m_stampItem->setRep(new ZnBrushItemImageRep("StampRep"));
    m_stampItem->setHitTestable(false);
    texts->prependItem(m_stampItem.get());
    m_brushNameItem = text("BrushName", 27, 22, 13, sharedPaneColor(0, 0, 0, 255));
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

void ZnBrushPane::onBrushRenamed(const ZnPanEditableTextItem* item, const kyString::IString& text)
{
    if (item != m_brushNameItem.get() || text.length() == 0)
        return;
    m_brushNameItem->setText(text);
    brushController()->renameBrush(m_selectedBrushId, text);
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

void ZnBrushPane::setLibraryView(const kyUI::Rectangle& view)
{
    m_scrollManager->resizeView(m_libraryContainer.get(), view);
    m_libraryContainer->setSize(view.width(), view.height());
}

void ZnBrushPane::showLibrary()
{
    if (m_libraryShown || !m_libraryLayout)
        return;
    m_libraryShown = true;
    m_libraryContainer->setVisible(true);
    kyUI::Rectangle r;
    m_scrollManager->viewRect(m_libraryContainer.get(), r);
    const double x = m_librarySide == 1 ? 1 : 0;
    if (r.x() != x)
        m_scrollManager->scrollView(m_libraryContainer.get(), kyUI::Rectangle(x, r.y(), r.width(), r.height()));
    setLibraryView(kyUI::Rectangle(x, r.y(), kLibraryOpenWidth, frame().height()));
    m_libraryLayout->setPosition(m_librarySide == 1 ? -1 : 0, 0);
    const kyUI::Rectangle before = frame();
    relayoutFixedParts();
    const double left = m_librarySide == 1 ? before.x() : before.x() - kLibraryOpenWidth;
    setFrame(kyUI::Rectangle(left, before.y(), before.width() + kLibraryOpenWidth, before.height()));
    kyUI::Window::relayout();
}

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
        if (s.x() + s.width() / 2 < f.x() + f.width() / 2)
            side = 0;
    }
    if (side != m_librarySide) {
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

void ZnBrushPane::reloadLibrary()
{
    if (!m_setContainer)
        return;
    m_reloadingLibrary = true;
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
    m_scrollManager->resizeView(m_setContainer.get(), kyUI::Rectangle(r.x(), 0, r.width(), r.height()));
    if (d > 0)
        m_scrollManager->scrollView(m_setContainer.get(), kyUI::Rectangle(r.x(), d, r.width(), r.height()));
    m_libraryScrollBar->setLength(int(r.height()));
    m_libraryScrollBar->setContentLength(after);
    updateLibraryScrollBar();
    kyUI::Window::relayout();
    m_reloadingLibrary = false;
}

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
    m_tooltipRebuildPending = true;
}

void ZnBrushPane::onTooltipTimer(kyUI::Timer*)
{
    m_tooltipTimer->stop();
    m_tooltipRebuildPending = false;
    rebuildTooltips();
}

void ZnBrushPane::updateLibraryScrollBar()
{
    ZnScrolledLayoutInfo* info = m_scrollManager->find(m_setContainer.get());
    if (!info || !m_libraryScrollBar)
        return;
    const kyUI::Rectangle r = info->viewRect;
    const double content = info->contentHeight;
    const double fraction = r.height() >= content ? 0 : (content - r.y() - r.height()) / (content - r.height());
    m_libraryScrollBar->setPositionFraction(fraction);
}

bool ZnBrushPane::wheelMoved(kyUI::WheelEvent& event)
{
    return m_libraryShown && m_libraryScrollBar && m_libraryScrollBar->onWheelEvent(event);
}

void ZnBrushPane::selectGroupAt(int index)
{
    if (m_setContainer)
        m_setContainer->selectGroupAt(index);
}

// ---- placement ----

bool ZnBrushPane::savedFrame(kyUI::Rectangle& frame)
{
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    int x = kUnplaced, y = kUnplaced, width = kUnplaced, height = kUnplaced;
    manager.brushPalettePosition(x, y);
    manager.brushPaletteSize(width, height);
    const bool placed = !(x == kUnplaced && y == kUnplaced) && !(width == kUnplaced && height == kUnplaced);
    if (placed) {
        // The stored width is not used: the pane always comes back with two
        // columns.
        frame = kyUI::Rectangle(x, y, kFullWidth, height);
        return true;
    }
    const int h = visiblePaneHeight();
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    const kyUI::Rectangle s = main ? main->frame() : kyUI::Rectangle(0, 0, 0, 0);
    frame = kyUI::Rectangle(s.x(), s.y() + s.height() - h - 160, kFullWidth, h);
    return true;
}

int ZnBrushPane::dockCode() { return ZnModelessDialogManager::instance().brushPaletteDockPosition(); }

void ZnBrushPane::afterCreate(kyUI::Window*)
{
    placeWindow();
    closeNameEditor();
}

bool ZnBrushPane::placeWindow()
{
    const bool placed = ZnPane::placeWindow();
    if (placed) {
        closeNameEditor();
        setPaneHeight(int(frame().height()));
    }
    return placed;
}

void ZnBrushPane::closeNameEditor()
{
    // Losing the focus ends an edit and reports its text.
    if (!m_nameEditor)
        return;
    m_nameEditor->setFocus(false);
    m_nameEditor->setVisible(false);
}

bool ZnBrushPane::mayRename(ZnPanEditableTextItem* item)
{
    if (item == m_brushNameItem.get())
        return brushController()->currentBrushExists();
    if (item == m_brushTypeItem.get() || item == m_brushSetItem.get())
        return false;
    return brushController()->palette().canRenameBrushSet();
}

bool ZnBrushPane::dragWindow(kyUI::MouseEvent& event)
{
    m_dragPointer = event.screenPoint();
    if (event.isInitialPress())
        m_dragPress = m_dragPointer;
    return ZnPane::dragWindow(event);
}

bool ZnBrushPane::adjustPosition(double& x, double& y)
{
    m_dockSnapAllowed = true;
    if (m_libraryShown) {
        const double moved = m_dragPointer.x - m_dragPress.x;
        if ((m_librarySide == 0 && moved < -8) || (m_librarySide == 1 && moved > 8))
            m_dockSnapAllowed = false;
    }
    return m_dockSnapAllowed ? ZnPane::adjustPosition(x, y) : true;
}

bool ZnBrushPane::windowMoved(kyUI::Window* window)
{
    const bool moved = m_dockSnapAllowed && ZnPane::windowMoved(window);
    if (ZnPaneController* linked = controller())
        linked->paneMoved();
    return moved;
}

void ZnBrushPane::hide()
{
    hideLibrary();
    ZnPane::hide();
}

kyUI::Rectangle ZnBrushPane::paletteFrame()
{
    // The stored place never includes the library panel.
    kyUI::Rectangle f = frame();
    if (!m_libraryShown)
        return f;
    const double x = m_librarySide == 0 ? f.x() + (f.width() - kFullWidth) : f.x();
    return kyUI::Rectangle(x, f.y(), kFullWidth, f.height());
}

w32::HWND ZnBrushPane::nativeWindow()
{
    auto* native = dynamic_cast<kyUI::WinToolkitImpl*>(impl());
    return native ? native->windowHandle() : nullptr;
}

// ---- docking ----

bool ZnBrushPane::dockChanging(kyUI::DockAttribute* attribute, bool docked)
{
    applyDockState(attribute ? attribute->edges() : 0, docked);
    return true;
}

void ZnBrushPane::applyDockState(int edge, bool docked)
{
    const int oneColumn = m_columnCount == 1 ? 3 : 0;
    int look = -1;
    if (!docked)
        look = 0;
    else if (edge == kDockLeft)
        look = 1;
    else if (edge == kDockRight)
        look = 2;
    if (look >= 0)
        for (ZnMultiStateGenericItemRep* rep : {m_titleRep.get(), m_bottomBarRep.get()})
            if (rep)
                rep->selectStateRep(look + oneColumn);
    if (closeButton())
        closeButton()->setVisible(!docked);
    invalidate(true, nullptr);
}

void ZnBrushPane::updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item)
{
    // A brush line shows the cells inside its viewport, which the scroll
    // manager has moved into the line's frame; the rest stay undrawn.
    if (auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item))
        if (isHiddenByItsLine(cell))
            return;
    if (isOutsideSetArea(item))
        return;
    ZnPane::updateItem(context, item);
}

bool ZnBrushPane::isOutsideSetArea(kyUI::WindowLayoutItem* item)
{
    // The parts of the brush sets, which the set area's viewport moves; the
    // palette's cells are handled by their lines.
    static const std::vector<std::string> parts = {"BrushGroupTitle", "GroupName", "BrushGroupMM", "Separator",
                                                   "Placeholder"};
    const bool setPart = dynamic_cast<ZnBrushGroupLayout*>(item) || dynamic_cast<ZnBrushSubgroupLayout*>(item) ||
                         std::find(parts.begin(), parts.end(), item->name()) != parts.end() ||
                         (dynamic_cast<ZnBrushLayoutItem*>(item) && item->name().rfind("BrushSubGroup", 0) == 0);
    if (!setPart || !m_setContainer)
        return false;
    kyUI::Rectangle area, r;
    if (!m_libraryShown || !itemFrameInWindow(this, m_setContainer.get(), area) || !itemFrameInWindow(this, item, r))
        return true;
    return r.y() < area.y() || r.y() + r.height() > area.y() + area.height();
}

bool ZnBrushPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // The column's layouts carry its backgrounds and bars: they paint
    // themselves under the items they hold.
    if (layout != rootLayout() && layout->rep())
        updateItemImage(context, layout);
    return true;
}

bool ZnBrushPane::isDragHandle(kyUI::WindowLayoutItem* item) { return item && item->name() == "BrushPane.Title"; }

void ZnBrushPane::showTitleHover(bool over)
{
    if (m_titleRep)
        m_titleRep->setState(over ? 1 : 0);
    invalidateItem(nullptr, true, true);
}

bool ZnBrushPane::closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    // The close button lies on the title: hovering it hovers the title.
    if (!ZnPane::closeButtonHover(event, item, entering))
        return false;
    showTitleHover(entering);
    return true;
}

bool ZnBrushPane::dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    if (!ZnPane::dragHandleHover(event, item, entering))
        return false;
    showTitleHover(entering);
    return true;
}

// ---- hover ----

bool ZnBrushPane::isHighlighted(kyUI::WindowLayoutItem* item) const
{
    auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item);
    return cell && std::find(m_highlightedBrushes.begin(), m_highlightedBrushes.end(), cell->brushId()) !=
                       m_highlightedBrushes.end();
}

void ZnBrushPane::showHoverState(kyUI::WindowLayoutItem* item, int state)
{
    if (isHighlighted(item) || item->rep()->state() == state)
        return;
    item->rep()->setState(state);
    // Cells are redrawn with their strip, whose tile lies under them.
    const bool inPalette = dynamic_cast<ZnBrushLayoutItem*>(item) != nullptr;
    invalidateItem(inPalette ? m_lineContainer.get() : item, true, false);
}

bool ZnBrushPane::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (ZnPane::itemEntered(event, item))
        return true;
    if (!item)
        return false;
    if ((event && event->isDown()) || !item->isHitTestable() || !item->rep())
        return true;
    if (m_tooltipRebuildPending)
        m_tooltipTimer->start();
    showHoverState(item, 1);
    return true;
}

bool ZnBrushPane::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (!item)
        return true;
    if (ZnPane::itemLeft(event, item))
        return true;
    if (item->rep())
        showHoverState(item, 0);
    return true;
}

// ---- sizing ----

bool ZnBrushPane::lineViewport(int line, kyUI::Rectangle& view) const
{
    if (line < 0 || line >= int(m_brushLines.size()))
        return false;
    return m_scrollManager->viewRect(m_brushLines[line], view);
}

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
    if (m_libraryLayout)
        keep.push_back(m_libraryLayout.get());
    uninitPosAndSize(rootLayout(), keep);
    rootLayout()->doLayout();
}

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
        double y = f.y() - d;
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
        m_lineContainer->clearSize();
        m_lineContainer->doLayout();
        const int width = int(m_lineContainer->size().x), contentHeight = int(m_lineContainer->size().y);
        m_scrollManager->setContentSize(m_lineContainer.get(), width, contentHeight);
        m_lineContainer->setSize(width, contentHeight);
    }
    relayoutFixedParts();
    setFrame(kyUI::Rectangle(before.x(), before.y() - (height - before.height()), before.width(), height));
    kyUI::Window::relayout();
}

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

void ZnBrushPane::setPaneWidth(int width)
{
    m_bottomBar->setSize(width, kBottomBarHeight);
    kyUI::Rectangle v;
    m_scrollManager->viewRect(m_lineContainer.get(), v);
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

// ---- the brush cells ----

void ZnBrushPane::refresh()
{
    if (!m_built)
        return;
    reloadPaletteLines();
    reloadLibrary();
    if (ZnBrushPaneController* linked = brushController())
        linked->selectBrush(ZnBrushPaneController::defaultBrush());
}

void ZnBrushPane::reloadPaletteLines()
{
    if (!m_lineContainer)
        return;
    std::vector<ZnBrushInfo> quick;
    brushController()->getQuickAccessBrushes(quick, true);
    m_lineContainer->update(quick);
}

void ZnBrushPane::refreshBrush(int brushId)
{
    if (!m_built)
        return;
    if (ZnBrushLayoutItem* cell = m_lineContainer->findCell(brushId)) {
        ZnBrushInfo record;
        ZnQuickAccessBrushesData::instance().fillItem(std::uint32_t(brushId), record);
        cell->setFromRecord(record);
    }
    kyUI::Window::relayout();
}

void ZnBrushPane::markCell(int brushId, int state)
{
    for (ZnBrushLayoutItem* cell :
         {m_lineContainer->findCell(brushId), m_setContainer ? m_setContainer->findCell(brushId) : nullptr})
        if (cell) {
            setRepState(cell, state);
            invalidateItem(cell, false, false);
        }
}

void ZnBrushPane::selectBrush(int brushId)
{
    if (!m_lineContainer || brushId == m_selectedBrushId)
        return;
    selectBrush(brushId, true);
}

void ZnBrushPane::selectBrush(int brushId, bool updateNow)
{
    if (!m_lineContainer)
        return;
    if (brushId == m_selectedBrushId && !updateNow)
        return;
    for (int highlighted : m_highlightedBrushes)
        markCell(highlighted, 0);
    m_highlightedBrushes.clear();
    m_selectedBrushId = brushId;
    showBrushInfo(brushId);
    markCell(brushId, 2);
    if (m_setContainer && m_setContainer->findCell(brushId))
        m_setContainer->selectGroupOf(brushId);
    m_highlightedBrushes.push_back(brushId);
    invalidateItem(m_lineContainer.get(), updateNow, false);
}

// ---- the pointer ----

bool ZnBrushPane::onMouseEvent(kyUI::MouseEvent& event)
{
    if (m_reloadingLibrary) {
        clearHoverItem();
        return true;
    }
    if (m_libraryShown && m_libraryScrollBar && m_libraryScrollBar->handleMouseEvent(event)) {
        invalidateItem(m_libraryScrollBar.get(), true, false);
        return true;
    }
    if (hoverItem() == m_bottomBar.get() && m_bottomBar && event.clickCount() != 2) {
        ZnPane::onMouseEvent(event);
        if (kyUI::Factory* factory = kyUI::Factory::instance())
            setCursor(factory->standardCursor(5));
        m_bottomBar->onMouseEvent(event);
        return true;
    }
    return ZnPane::onMouseEvent(event);
}

bool ZnBrushPane::mousePressed(kyUI::MouseEvent& event)
{
    const bool handled = ZnPane::mousePressed(event);
    kyUI::WindowLayoutItem* item = hoverItem();
    if (!item)
        return handled;
    m_clickPending = false;
    if (!dynamic_cast<ZnPanEditableTextItem*>(item) && event.button() == kyUI::ButtonLeft &&
        event.buttons() == kyUI::ButtonLeft)
        closeNameEditor();
    if (auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item)) {
        m_pressedBrushItem = cell;
        if (cell->brushId() < 0)
            return true;
        if (!isInPalette(cell)) {
            // A library brush is chosen at once and may be dragged.
            selectPressedBrush();
            m_dragging = true;
            return true;
        }
        m_dragScrollLine = -1;
        for (int i = 0; i < int(m_brushLines.size()); ++i) {
            kyUI::Rectangle r;
            if (itemFrameInWindow(this, m_brushLines[i], r) && r.contains(event.localPoint())) {
                m_dragScrollLine = i;
                lineViewport(i, m_dragScrollStart);
            }
        }
        m_pressY = event.localPoint().y;
        m_clickPending = true;
        return true;
    }
    m_pressedBrushItem = nullptr;
    if (item == m_columnToggle.get()) {
        toggleColumns();
    } else if (item == m_libraryToggle.get()) {
        toggleLibrary();
        m_libraryToggle->setLabel(libraryToggleText().asUTF8());
        kyUI::Window::relayout();
    } else if (item == m_propertyToggle.get()) {
        brushController()->toggleBrushEditor();
        m_propertyToggle->setLabel(propertyToggleText().asUTF8());
        kyUI::Window::relayout();
    }
    if (item->rep() && item->rep()->state() != 2) {
        item->rep()->setState(2);
        invalidateItem(item, true, false);
    }
    return true;
}

bool ZnBrushPane::mouseDoubleClicked(kyUI::MouseEvent& event)
{
    if (auto* text = dynamic_cast<ZnPanEditableTextItem*>(hoverItem())) {
        // A refused rename leaves the item as it was.
        if (mayRename(text)) {
            text->onMouseEvent(event);
            invalidateItem(text, true, false);
        }
        return true;
    }
    auto* cell = dynamic_cast<ZnBrushLayoutItem*>(hoverItem());
    if (!cell)
        return ZnPane::mouseDoubleClicked(event);
    m_pressedBrushItem = cell;
    m_clickPending = cell->brushId() >= 0;
    mouseReleased(event);
    brushController()->showBrushEditor();
    return true;
}

void ZnBrushPane::scrollLinesTo(double y)
{
    if (m_dragScrollLine < 0)
        return;
    const kyUI::Rectangle& v = m_dragScrollStart;
    ZnBrushLineLayout* line = m_brushLines[m_dragScrollLine];
    double newY = std::max(0.0, v.y() - (y - m_pressY));
    if (line->contentHeight() < newY + v.height())
        newY = line->contentHeight() - v.height();
    m_scrollManager->scrollView(line, kyUI::Rectangle(v.x(), newY, v.width(), v.height()));
    kyUI::Window::relayout();
}

bool ZnBrushPane::mouseMoved(kyUI::MouseEvent& event, bool buttonDown)
{
    const bool handled = ZnPane::mouseMoved(event, buttonDown);
    if (!buttonDown)
        return handled;
    if (m_dragScrollLine >= 0 && m_pressedBrushItem) {
        scrollLinesTo(event.localPoint().y);
        return true;
    }
    if (m_dragging) {
        showDragCursor(event.localPoint());
        // The next update pass draws the marker at the new place.
        m_lastDragPoint = event.localPoint();
        m_hasDragPoint = true;
        invalidate(false, nullptr);
        return true;
    }
    return handled;
}

bool ZnBrushPane::mouseReleased(kyUI::MouseEvent& event)
{
    bool handled = ZnPane::mouseReleased(event);
    if (m_dragging) {
        const DropPlace place = dropPlaceAt(event.localPoint());
        m_dragging = false;
        m_hasDragPoint = false;
        if (m_dragCursor) {
            if (kyUI::Factory* factory = kyUI::Factory::instance())
                setCursor(factory->standardCursor(0));
            m_dragCursor = nullptr;
        }
        const int dragged = m_pressedBrushItem ? m_pressedBrushItem->brushId() : -1;
        if (place.paletteCell)
            moveBrushInPalette(dragged, place.paletteCell->brushId());
        else if (place.set)
            moveBrushToSet(dragged, place.set, place.before);
        else
            invalidate(false, nullptr);  // the marker goes
        return true;
    }
    bool click = m_clickPending;
    m_clickPending = false;
    if (m_dragScrollLine >= 0) {
        const double d = event.localPoint().y - m_pressY;
        const double rows = std::floor((std::fabs(d) + 20) / kRow);
        const double k = d <= 0 ? -rows : rows;
        click = click && std::fabs(d) < kClickTolerance;
        scrollLinesTo(kRow * k + m_pressY);
        m_dragScrollLine = -1;
        handled = true;
    }
    if (m_propertyToggle)
        setRepState(m_propertyToggle.get(), 0);
    if (click && m_pressedBrushItem) {
        selectPressedBrush();
        return true;
    }
    return handled;
}

bool ZnBrushPane::isInPalette(ZnBrushLayoutItem* cell) const
{
    return m_lineContainer && m_lineContainer->findCell(cell->brushId()) == cell;
}

void ZnBrushPane::moveBrushInPalette(int draggedId, int targetId)
{
    if (!brushController()->placeQuickBrush(draggedId, targetId))
        return;
    reloadPaletteLines();
    m_selectedBrushId = -1;
    selectBrush(draggedId, true);
    kyUI::Window::relayout();
}

ZnBrushPane::DropPlace ZnBrushPane::dropPlaceAt(const kyUI::Point& point)
{
    DropPlace place;
    kyUI::WindowLayoutItem* under = itemAt(point);
    auto* target = dynamic_cast<ZnBrushLayoutItem*>(under);
    const int dragged = m_pressedBrushItem ? m_pressedBrushItem->brushId() : -1;
    if (dragged < 0 || (target && target->brushId() == dragged))
        return place;
    if (target && isInPalette(target)) {
        if (target->brushId() >= 0)
            place.paletteCell = target;
    } else if (ZnBrushGroupLayout* set = setUnder(under)) {
        // Past the last brush of a set (an empty cell or the set itself)
        // the brush goes to its end.
        if (canDropOn(set)) {
            place.set = set;
            place.before = target && target->brushId() >= 0 ? target->brushId() : -1;
        }
    }
    return place;
}

void ZnBrushPane::showDragCursor(const kyUI::Point& point)
{
    kyUI::Rectangle pressed;
    if (m_dragCursor || !m_pressedBrushItem || !m_pressedBrushItem->rep() ||
        !itemFrameInWindow(this, m_pressedBrushItem, pressed) || pressed.contains(point))
        return;
    auto* rep = dynamic_cast<kyUI::GenericLayoutItemRep*>(m_pressedBrushItem->rep());
    kyUI::Image* image = rep ? rep->stateImage() : m_pressedBrushItem->rep()->image();
    if (!image)
        return;
    const double scale = scaleFactor();
    m_dragCursor = new kyUI::Cursor(kyString::IString(u"BrushPane.Preview"), image,
                                    kyUI::Point(image->pixelWidth() / (2 * scale), image->pixelHeight() / (2 * scale)));
    setCursor(m_dragCursor.get());
}

void ZnBrushPane::postVisit(kyUI::ILayoutItemVisitContext& context)
{
    ZnPane::postVisit(context);
    if (m_dragging && m_hasDragPoint && dynamic_cast<kyUI::WindowUpdateContext*>(&context))
        drawDropMarker();
}

void ZnBrushPane::drawDropMarker()
{
    const DropPlace place = dropPlaceAt(m_lastDragPoint);
    // A palette slot is framed; in a set a bar stands before the brush the
    // dragged one would precede, or after the set's last brush.
    ZnBrushLayoutItem* cell = place.paletteCell;
    const char16_t* picture = u"palette_brush_drop_preview.png";
    double dx = 0;
    if (place.set) {
        picture = u"palette_brush_insert_preview.png";
        dx = -5;
        cell = place.before >= 0 ? m_setContainer->findCell(place.before) : place.set->lastHitTestableCell();
        if (cell && place.before < 0 && cell->brushId() >= 0)
            dx += kRow;
    }
    kyUI::Rectangle frame;
    if (!cell || !paneImage() || !itemFrameInWindow(this, cell, frame))
        return;
    // Only over a cell shown whole, as the cells themselves are drawn.
    if (place.set ? isOutsideSetArea(cell) : isHiddenByItsLine(cell))
        return;
    ZnResourceScaleScope scale(isWindowDoubleResolution(this) ? 1 : 0);
    paneImage()->drawImageAt(cell, loadToolkitImage(picture), frame.x() + dx, frame.y());
}

bool ZnBrushPane::isHiddenByItsLine(ZnBrushLayoutItem* cell) const
{
    for (ZnBrushLineLayout* line : m_brushLines) {
        const auto& cells = line->cells();
        if (std::find(cells.begin(), cells.end(), cell) != cells.end())
            return cell->position().y < 0 || cell->position().y + cell->size().y > line->size().y;
    }
    return false;
}

ZnBrushGroupLayout* ZnBrushPane::setUnder(kyUI::WindowLayoutItem* item) const
{
    if (!item || !m_setContainer)
        return nullptr;
    for (ZnBrushGroupLayout* set : m_setContainer->groups()) {
        if (!set->isVisible())
            continue;
        if (item == set)
            return set;
        for (ZnBrushSubgroupLayout* row : set->rows()) {
            const auto& cells = row->cells();
            if (item == row || std::find(cells.begin(), cells.end(), item) != cells.end())
                return set;
        }
    }
    return nullptr;
}

bool ZnBrushPane::canDropOn(ZnBrushGroupLayout* set)
{
    ZnBrushPaneController* linked = brushController();
    const int index = set->groupIndex();
    return linked->groupAcceptsBrushes(index) && linked->groupReleasesBrushes(linked->palette().currentBrushSet()) &&
           !linked->isGroupFull(index);
}

void ZnBrushPane::moveBrushToSet(int draggedId, ZnBrushGroupLayout* set, int targetId)
{
    if (!brushController()->moveBrush(draggedId, set->groupIndex(), targetId))
        return;
    reloadLibrary();
    m_selectedBrushId = -1;
    selectBrush(draggedId, true);
    kyUI::Window::relayout();
}

void ZnBrushPane::selectPressedBrush()
{
    if (!m_pressedBrushItem || m_pressedBrushItem->brushId() < 0)
        return;
    selectBrush(m_pressedBrushItem->brushId());
    m_pressedBrushItem->selectBrush();
}
