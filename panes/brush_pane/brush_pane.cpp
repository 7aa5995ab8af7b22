// The brush pane's construction: the palette column with its title, toggle
// bar, quick-access lines and bottom bar, and the library panel beside it.
#include "panes/brush_pane/brush_pane.h"

#include "panes/brush_pane/brush_pane_item_looks.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "services/resources/resource_manager.h"
#include "ui/cursor.h"
#include "ui/timer.h"
#include "ui/widgets/resize_bar.h"
#include "windows/modeless/editor_controllers.h"

using brush_pane_looks::colourRep;
using brush_pane_looks::look;
using brush_pane_looks::sixLooks;
using brush_pane_looks::toggle;

namespace {

// Without a resource manager the English text itself is returned, so a caller gets a usable label
// either way.
kyString::IString localized(const char16_t* english)
{
    kyString::IString text(english);
    if (kyResourceManager* resources = kyResourceManager::createInstance())
        text = resources->localizedString(text);
    return text;
}

}  // namespace

// Linking is mutual: the pane gets the controller and the controller gets the pane, through which
// it forwards selections and refreshes. The link exists before any layout is built, so the calls
// coming through it have to cope with missing parts.
ZnBrushPane::ZnBrushPane() : m_scrollManager(new ZnPaneScrolledLayoutManager), m_tooltipTimer(new kyUI::Timer(0))
{
    m_tooltipTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnBrushPane::onTooltipTimer));
    ZnBrushPaneController& controller = ZnBrushPaneController::instance();
    setController(&controller);
    controller.setPaneLink(this);
}

// The timer is silenced first, so that no timeout reaches a pane being destroyed. The link is
// cleared only if it still points here; a pane that has linked itself since keeps its connection.
ZnBrushPane::~ZnBrushPane()
{
    m_tooltipTimer->stop();
    m_tooltipTimer->timeoutSignal.disconnectAll();
    ZnBrushPaneController& controller = ZnBrushPaneController::instance();
    if (controller.paneLink() == this)
        controller.setPaneLink(nullptr);
}

ZnBrushPaneController* ZnBrushPane::brushController() { return static_cast<ZnBrushPaneController*>(controller()); }

// The base class runs before the root layout is filled, and the column is built before the library
// beside it. m_built is set last: until then refresh() and refreshBrush() return at once, so they
// never touch a half-built tree.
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
    // The two edges combine as bits: 4 | 8 = 12.
    dockStyle()->setMainTarget(0, kDockLeft | kDockRight);
    m_built = true;
}

// Vertical layouts are filled with prependItem() from top to bottom, so the order of the calls is
// the order on screen: title, body, bottom bar, and inside the body the toggle bar above the brush
// lines. Swapping two calls swaps the parts. In the horizontal layouts prepending puts an item on
// the left and appending on the right.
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
    // The column toggle starts hidden, with the look for going from two columns to one, which
    // matches the two lines built below.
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
    // columnsWidth(2) is 41 * 2 - 1 = 81, the same as the width of two 40-pixel lines and the gap
    // between them. The two one-pixel edges bring it to kFullWidth, 83.
    m_toggleBar->setSize(columnsWidth(2), kToggleBarHeight);
    column->prependItem(m_toggleBar.get());
    m_propertyToggle = toggle("PropertyToggle", 5, "palette_property_toggle", propertyToggleText());
    m_toggleBar->appendItem(m_propertyToggle.get());
    m_libraryToggle = toggle("LibToggle", 46, "palette_library_toggle", libraryToggleText());
    m_toggleBar->appendItem(m_libraryToggle.get());

    std::vector<ZnBrushInfo> quick;
    // The list is taken without a reload here; reloadPaletteLines() asks for one. The number of
    // records at this point fixes the number of cells, since later updates only refill the
    // existing ones.
    brushController()->getQuickAccessBrushes(quick, false);
    m_lineContainer = new ZnBrushLineContainerLayout(quick, 2);
    setItemImages(m_lineContainer.get(), u"palette_body.png", u"palette_body.png", u"palette_body.png",
                  u"palette_body.png", true);
    // The name goes on the rep after setItemImages(), because that call sets up the images the rep
    // shows.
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
    // The edges span the toggle bar and the visible rows together: 320 + 40 = 360.
    m_leftEdge->setSize(1, lineHeight + kToggleBarHeight);
    // Both edges share the range from one column to two, 42 to 83 pixels.
    m_leftEdge->setLimits(columnWidth(1), columnWidth(2));
    withEdges->prependItem(m_leftEdge.get());
    m_rightEdge = new kyUI::ResizeBar(this, withEdges.get(), 3, 1);
    m_rightEdge->setRep(colourRep("RightResizeBarRep", 214, 213, 213));
    m_rightEdge->setSize(1, lineHeight + kToggleBarHeight);
    m_rightEdge->setLimits(columnWidth(1), columnWidth(2));
    withEdges->appendItem(m_rightEdge.get());

    // Each line gets a scroll area of its own, opened on its top eight cells. The container is
    // registered as well, with its height taken from the first line's viewport, so the lines have
    // to be added first.
    m_brushLines = m_lineContainer->lines();
    for (ZnBrushLineLayout* line : m_brushLines)
        m_scrollManager->addLayout(line, kRow, line->contentHeight(), line->visibleFrame());
    kyUI::Rectangle first;
    lineViewport(0, first);
    m_scrollManager->addLayout(m_lineContainer.get(), m_lineContainer->width(), int(first.height()),
                               kyUI::Rectangle(0, 0, m_lineContainer->width(), first.height()));
    const int rows0 = m_brushLines.empty() ? 0 : int(m_brushLines[0]->cells().size());
    // The bar's range is the column height from one row to all rows. The fixed parts take 18 + 40
    // + 13 = 71, so with twelve cells in a line the pane can be 111 to 551 high.
    m_bottomBar->setLimits(kRow + fixedColumnHeight(), kRow * rows0 + fixedColumnHeight());
}

// The label names what the next click will do, so a shown editor gives "Hide". With no editor
// installed it reads "Show".
kyString::IString ZnBrushPane::propertyToggleText() const
{
    ZnEditorController* editor = ZnEditorControllers::installed().brushEditor;
    return localized(editor && editor->isShown() ? u"Hide Brush Properties" : u"Show Brush Properties");
}

kyString::IString ZnBrushPane::brushTypePrefix() const { return localized(u"Brush Type"); }

kyString::IString ZnBrushPane::brushSetPrefix() const { return localized(u"Brush Set"); }

// Follows m_libraryShown, which is false while the column is being built, so the toggle starts
// with "Show Brush Library".
kyString::IString ZnBrushPane::libraryToggleText() const
{
    return localized(m_libraryShown ? u"Hide Brush Library" : u"Show Brush Library");
}
