/*
 * Builds and runs the layer pane: a title, a list of layer rows with a scroll bar, a footer and a
 * bottom resize bar. The rows object holds the view as a count of visible rows and rows above;
 * scrolling, resizing and refreshes change it and then call relayoutPane(), which fits the pane to
 * the rows with its top edge fixed. Layer data and changes go through the controller, which may be
 * null. A press starts an opacity drag or a row drag, moves update it and the release ends it,
 * with the reorder left to a timer.
 */
#include "panes/layer_pane/layer_pane.h"

#include "paintcore/memory/manager/pcore_mem.h"
#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/layer_pane/clear_positions.h"
#include "panes/layer_pane/layer_pane_chrome.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "panes/layer_pane/layer_rows.h"
#include "services/shell/wait_cursor.h"
#include "ui/color.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/rep.h"
#include "ui/timer.h"
#include "ui/visit_context.h"
#include "ui/widgets/resize_bar.h"
#include "ui/window_style.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// When both saved coordinates have this value there is no saved place, and defaultPosition() works
// one out from the main window.
constexpr int kNeverPlaced = 32767;

kyUI::Cursor* standardCursor(int id)
{
    return kyUI::Factory::instance() ? kyUI::Factory::instance()->standardCursor(id) : nullptr;
}

// The kinds of item that enterItem() lights up and passes the event to. The slider is recognised
// by its name alone, so renaming it would end its hover handling and its drag.
bool isRowItemKind(kyUI::WindowLayoutItem* item)
{
    return dynamic_cast<ZnLayerLayout*>(item) || dynamic_cast<ZnLayerLayoutItem*>(item) ||
           dynamic_cast<kyUI::ResizeBar*>(item) || dynamic_cast<ZnPanImageItem*>(item) ||
           item->name() == "opacity_slider";
}

// What of area lies outside every hole, as rectangles.
std::vector<kyUI::Rectangle> rectanglesOutside(const kyUI::Rectangle& area, const std::vector<kyUI::Rectangle>& holes)
{
    // Each hole is cut from the pieces the holes before it left, so the pieces never overlap even
    // where holes do. An area of 100 by 100 at (0, 0) with a 40 by 10 hole at (20, 30) gives a
    // band 30 high below, one 60 high above, and 20 by 10 and 40 by 10 at the sides.
    std::vector<kyUI::Rectangle> pieces{area};
    for (const kyUI::Rectangle& hole : holes) {
        std::vector<kyUI::Rectangle> next;
        for (const kyUI::Rectangle& r : pieces) {
            const double left = std::max(r.x(), hole.x()), right = std::min(r.right(), hole.right());
            const double low = std::max(r.y(), hole.y()), high = std::min(r.top(), hole.top());
            // A hole that misses the piece, or only touches its edge, leaves it whole.
            if (left >= right || low >= high) {
                next.push_back(r);
                continue;
            }
            // The bands below and above the hole, then left and right of it.
            if (low > r.y())
                next.emplace_back(r.x(), r.y(), r.width(), low - r.y());
            if (high < r.top())
                next.emplace_back(r.x(), high, r.width(), r.top() - high);
            if (left > r.x())
                next.emplace_back(r.x(), low, left - r.x(), high - low);
            if (right < r.right())
                next.emplace_back(right, low, r.right() - right, high - low);
        }
        pieces.swap(next);
    }
    return pieces;
}

}  // namespace

ZnLayerPane::ZnLayerPane()
{
    m_autoscrollTimer = new kyUI::Timer(0.1);
    m_autoscrollTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnLayerPane::onAutoscrollTimer), trackingSignal);
    m_dropTimer = new kyUI::Timer(0.0);
    m_dropTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnLayerPane::onDropTimer), trackingSignal);
}

ZnLayerPane::~ZnLayerPane()
{
    // Both timers call back into this pane, so neither may fire once it is going away.
    m_dropTimer->stop();
    m_autoscrollTimer->stop();
}

// Null without a controller or with one of another class, so callers test the result.
ZnLayerPaneController* ZnLayerPane::layerController() const
{
    return dynamic_cast<ZnLayerPaneController*>(controller());
}

int ZnLayerPane::rowWidth() const
{
    // The value is shared by all layer panes and kept for the whole run once a controller has
    // given it. The fallback of 150 is not stored, so a call made before there is a controller
    // does not fix the width.
    static int cached = -1;
    if (cached < 0)
        if (ZnLayerPaneController* c = layerController())
            cached = c->rowWidth();
    return cached < 0 ? 150 : cached;
}

int ZnLayerPane::rowHeight() const
{
    // Cached like the width: the first height a controller gives stays, and 66 is used only until
    // then.
    static int cached = -1;
    if (cached < 0)
        if (ZnLayerPaneController* c = layerController())
            cached = c->rowHeight();
    return cached < 0 ? 66 : cached;
}

// What the pane's height holds besides the rows. Adding it to a height of rows gives the whole
// pane's height, as the resize bar's limits need.
int ZnLayerPane::fixedHeight() const { return kTitleHeight + kFooterHeight + kResizeBarHeight; }

// ---- building ----

void ZnLayerPane::beforeCreate()
{
    // refreshRows() does nothing until this is set, because the rows, footer and bars it works on
    // are made here.
    m_built = true;
    setBackgroundColor(nullptr);
    ZnPane::beforeCreate();
    kyUI::WindowLayout* root = rootLayout();
    root->setKind(1);

    m_title = new ZnLayerPaneTitleLayout("LayerPane.Title", rowWidth() + 19, kTitleHeight);
    closeButton()->setPosition(149, 2);
    m_title->appendItem(closeButton());

    m_container = new kyUI::WindowLayout("container", 1);
    auto* containerRep = new kyUI::GenericLayoutItemRep("ContainerRep");
    ky::RefPtr<kyUI::Color> grey;
    kyUI::makeColor(grey, 214, 213, 213, 255);
    containerRep->setStateColors(grey.get(), grey.get(), grey.get(), grey.get());
    containerRep->setColor(grey.get());
    m_container->setRep(containerRep);
    m_rowsContainer = new kyUI::WindowLayout("LayerPane.LayersLayourContainer", 0);
    m_rows = new ZnLayersLayout("LayerPane.LayersLayour", this);
    m_rowsContainer->appendItem(m_rows.get());
    m_scrollBar = new ZnPaneScrollBar(this, "LayerPane.ScrollBar", 1);
    m_scrollBar->setMargins(1, 0, 1, 0);
    // One line is a row and the one-pixel gap after it: 67 for a row height of 66.
    m_scrollBar->setLineStep(rowHeight() + 1);
    m_rowsContainer->appendItem(m_scrollBar.get());
    m_footer = new ZnLayerPaneFooterLayout("LayerPane.Footer", rowWidth() + 17, kFooterHeight, 1, this);
    m_footer->setMargins(1, 0, 1, 0);
    m_container->appendItem(m_rowsContainer.get());
    m_container->appendItem(m_footer.get());

    // These four signals report where the bar now stands as a fraction, so one handler serves
    // them. The two line signals below move by one row and ignore the fraction.
    for (kyRTB::Signal* s :
         {&m_scrollBar->pageForward, &m_scrollBar->pageBackward, &m_scrollBar->dragged, &m_scrollBar->wheelScrolled})
        s->connect(kyRTB::bind(this, &ZnLayerPane::onScroll), trackingSignal);
    m_scrollBar->lineForward.connect(kyRTB::bind(this, &ZnLayerPane::onScrollLine), trackingSignal);
    m_scrollBar->lineBackward.connect(kyRTB::bind(this, &ZnLayerPane::onScrollLineBack), trackingSignal);

    m_resizeBar = new kyUI::ResizeBar(this, root, 0, kResizeBarHeight);
    m_resizeBar->setSize(kWidth, kResizeBarHeight);
    auto* barRep = new ZnPaneGenericItemRep("BottomResizeBarRep");
    barRep->setImageNames(u"layer_bottom_resize_bar.png", u"layer_bottom_resize_bar_over.png",
                          u"layer_bottom_resize_bar_over.png", u"layer_bottom_resize_bar.png");
    m_resizeBar->setRep(barRep);
    m_resizeBar->resized.connect(kyRTB::bind(this, &ZnLayerPane::onResize), trackingSignal);

    // The first item of a vertical layout lies lowest: the title on top.
    root->appendItem(m_resizeBar.get());
    root->appendItem(m_container.get());
    root->appendItem(m_title.get());

    ZnLayerPaneController* c = layerController();
    // Starts with as many rows as there are layers, at most one page. The view below never has
    // fewer than one row, even with no layers.
    const int shown = std::min(c ? c->displayedLayerCount() : 1, ZnLayersLayout::kRowsPerPage);
    m_rows->setView(std::max(shown, 1), 0);
    // The order matters: the sizes come from the view just set, doLayout() uses them, and
    // defaultPosition() reads the root's finished size.
    fitToRows();
    root->doLayout();
    kyUI::Point p(0, 0);
    defaultPosition(p);
    root->setPosition(p.x, p.y);
    int* radii = style()->cornerRadii;
    radii[0] = radii[1] = radii[2] = radii[3] = 5;
}

void ZnLayerPane::fitToRows()
{
    // The rows decide the height and the scroll bar and container follow it, so this must run
    // after each setView() and before the layout is worked out.
    const int rowsHeight = int(m_rows->size().y);
    m_rowsContainer->setSize(m_rows->listWidth() + kScrollBarWidth + 2, rowsHeight);
    m_scrollBar->setSize(kScrollBarWidth, rowsHeight);
    m_container->setSize(kWidth, rowsHeight + kFooterHeight);
}

void ZnLayerPane::relayoutPane()
{
    kyUI::WindowLayout* root = rootLayout();
    // Read before anything is resized, since the old top edge is what the new frame is lined up
    // with.
    const kyUI::Rectangle before = root->frame();
    fitToRows();
    // The close button is pinned because beforeCreate() placed it by hand; the layout pass places
    // the other items again.
    ky::RefPtr<ZnClearPositions> clear(new ZnClearPositions(root, {closeButton()}));
    root->accept(*clear);
    // The sliders' fill and marker sit where the opacity puts them.
    root->computeContentSize();
    root->arrangeChildren();
    if (ZnLayerLayout* row = m_rows->currentRow())
        if (ZnLayerPaneController* c = layerController())
            row->setOpacityDisplay(c->currentLayerOpacity(), false);
    const kyUI::Size size = root->size();
    // The top edge stays (y grows upward).
    const kyUI::Rectangle after(before.x(), before.y() + before.height() - size.y, size.x, size.y);
    // Without a live window there is no frame to move, so the place is kept in the root layout.
    if (hasLiveWindow())
        setFrame(after);
    else
        root->setPosition(after.x(), after.y());
    invalidate(true, nullptr);
}

// ---- rows ----

void ZnLayerPane::refreshRows(bool force, bool keepTop)
{
    ZnLayerPaneController* c = layerController();
    // Nothing is refreshed during a stroke; a caller gets no sign of it, and the rows stay as they
    // were.
    if (!m_built || !c || c->isStrokeActive())
        return;
    const bool large = force || m_rows->layerCountChangedByMoreThanTwo();
    // The footer follows the current layer's blend mode and kind (the whole
    // pane is drawn again below when the rows are refreshed).
    m_footer->followCurrentLayer();
    // A small change may be put off when the controller allows it. The footer has been brought up
    // to date by then, so it alone is redrawn.
    if (!large && c->mayRowsSkipRefresh()) {
        invalidateFooter();
        return;
    }
    // Lives until the function returns, so the hold covers the row update and the new layout as
    // well.
    ZnLayerPaneController::RowsRefreshHold hold(*c);
    const int oneRow = m_rows->contentHeight(1), all = m_rows->contentHeight(0);
    m_resizeBar->setLimits(oneRow + fixedHeight(), all + fixedHeight());

    // How much was visible has to be worked out before update() changes the counts. A list that
    // showed every layer goes on doing so: 3 of 3 becomes 4 of 4 when a layer is added, up to one
    // page, while 2 of 5 stays at 2.
    const int before = m_rows->displayedLayerCount() == 0 ? 0 : m_rows->visibleRows();
    const bool showedAll = before >= std::max(m_rows->layerCount(), 1) || m_rows->layerCount() == 0;
    {
        // Empty unless many layers are stale; the wait cursor then lasts to the end of this block.
        std::unique_ptr<kyWaitCursor> wait;
        if (c->hasManyStaleLayers())
            wait = std::make_unique<kyWaitCursor>();
        // The freeze must be ended on the way out, so no return may be put between the two calls.
        PCoreMemFreezeBegin();
        m_rows->update();
        PCoreMemFreezeEnd();
    }
    const int d = m_rows->displayedLayerCount();
    int visible = showedAll ? std::min(d, ZnLayersLayout::kRowsPerPage) : std::min(m_rows->visibleRows(), d);
    // Only a large refresh with keepTop set goes back to zero rows above. Otherwise the scroll
    // offset is passed on as it stands after the update.
    m_rows->setView(std::max(visible, 1), large && keepTop ? 0 : m_rows->rowsAbove());
    // Set a second time because update() may have changed the number of rows, and with it the
    // largest height.
    m_resizeBar->setLimits(m_rows->contentHeight(1) + fixedHeight(), m_rows->contentHeight(0) + fixedHeight());
    updateScrollBar();
    relayoutPane();
}

void ZnLayerPane::updateScrollBar()
{
    const int d = m_rows->displayedLayerCount();
    // The bar works in pixels while the view is counted in rows. The lengths are kept at 1 or
    // more, so an empty list gives no zero length.
    const int viewHeight = m_rows->contentHeight(m_rows->visibleRows());
    m_scrollBar->setLength(std::max(viewHeight, 1));
    m_scrollBar->setContentLength(std::max(m_rows->contentHeight(0), 1));
    m_scrollBar->setPageStep(std::max(viewHeight, 1));
    const int range = d - m_rows->visibleRows();
    // With 10 rows, 4 visible and 3 above, the range is 6 and the fraction 0.5. When everything
    // fits there is nothing to divide by, so the fraction is 0 and the bar is disabled.
    m_scrollBar->setPositionFraction(range > 0 ? double(m_rows->rowsAbove()) / range : 0.0);
    m_scrollBar->setEnabled(range > 0);
}

void ZnLayerPane::onScroll(kyUI::ScrollBar*, double fraction)
{
    const int range = m_rows->displayedLayerCount() - m_rows->visibleRows();
    if (range <= 0)
        return;
    // The reverse of updateScrollBar(): over a range of 6, a fraction of 0.6 gives 3.6 and so 4
    // rows above. The list moves by whole rows, and a drag that stays within the same row costs no
    // new layout.
    const int above = int(std::lround(std::clamp(fraction, 0.0, 1.0) * range));
    if (above == m_rows->rowsAbove())
        return;
    m_rows->setView(m_rows->visibleRows(), above);
    relayoutPane();
}

void ZnLayerPane::onScrollLine(kyUI::ScrollBar*, double)
{
    // False means the view is already at that end, and then nothing is laid out or drawn again.
    if (m_rows->scrollTowardFirstRow()) {
        updateScrollBar();
        relayoutPane();
    }
}

void ZnLayerPane::onScrollLineBack(kyUI::ScrollBar*, double)
{
    if (m_rows->scrollTowardLastRow()) {
        updateScrollBar();
        relayoutPane();
    }
}

void ZnLayerPane::onResize(int height)
{
    const int area = rowsAreaHeight(height);
    // n rows take n * (rowHeight() + 1) - 1 pixels, as the last has no gap. With a row height of
    // 66, an area of 200 gives 201 / 67 = 3 rows, 230 rounds to 3 and 240 to 4.
    const int rows = int(std::lround(double(area + 1) / double(rowHeight() + 1)));
    const int visible = std::clamp(rows, 1, std::max(m_rows->displayedLayerCount(), 1));
    // The pane changes only in whole rows, so a drag that has not reached the next row count
    // leaves it alone.
    if (visible == m_rows->visibleRows())
        return;
    m_rows->setView(visible, m_rows->rowsAbove());
    updateScrollBar();
    relayoutPane();
}

bool ZnLayerPane::rowOrigin(int position, int& x, int& y)
{
    // x and y are left untouched when the answer is false: before the pane is built, for a
    // position with no row, and for a row that is hidden or has no frame.
    ZnLayerLayout* row = m_rows ? m_rows->rowAt(position) : nullptr;
    kyUI::Rectangle r;
    if (!row || !row->isVisible() || !itemFrameInWindow(this, row, r))
        return false;
    const kyUI::Rectangle f = frame();
    // The row's frame is relative to the window, so the window's own origin is added.
    x = int(std::lround(r.x() + f.x()));
    y = int(std::lround(r.y() + f.y()));
    return true;
}

void ZnLayerPane::setCurrentRow(int position)
{
    if (m_rows)
        m_rows->setCurrentIndex(position);
}

void ZnLayerPane::invalidateFooter()
{
    if (m_footer && hasLiveWindow())
        invalidateItem(m_footer.get(), false, false);
}

float ZnLayerPane::opacityFromPointer(kyUI::WindowLayoutItem* item, const kyUI::Point& point)
{
    ZnLayerLayout* row = m_rows ? m_rows->currentRow() : nullptr;
    kyUI::Rectangle r;
    // -1 tells the caller that there is no opacity to set. A height of zero is refused here
    // because it is the divisor below.
    if (!item || !row || !itemFrameInWindow(this, item, r) || r.height() <= 0)
        return -1;
    // For an item at y = 20 and 50 high, a pointer at 45 gives 0.5; beyond the ends the value
    // stays at 0 or 1. Only the row's display is changed here, and the caller passes the value on
    // to the layer.
    const float opacity = std::clamp(float((point.y - r.y()) / r.height()), 0.0f, 1.0f);
    row->setOpacityDisplay(opacity, true);
    return opacity;
}

// ---- drawing ----

void ZnLayerPane::updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item)
{
    ZnLayerPaneController* c = layerController();
    // While a stroke is active the pane draws none of its items.
    if (c && c->isStrokeActive())
        return;
    if (!m_firstUpdateDone) {
        // Set before the call, so that an update caused by the refresh does not start another one.
        m_firstUpdateDone = true;
        refreshRows(true, true);
    }
    if (m_title && !m_title->hasRep())
        m_title->ensureRep(this);
    // Checked once per pass, at the root, before the rows are drawn. The hover state is then
    // dropped because it may name items of rows that the refresh replaced.
    if (item == rootLayout() && m_rows && m_rows->layerCountChanged()) {
        refreshRows(true, false);
        m_lastRow = nullptr;
        m_hovered = nullptr;
        clearHoverItem();
    }
    // The current row is refreshed once more, when the first row of all is about to be drawn.
    if (!m_firstRowUpdateDone && dynamic_cast<ZnLayerLayout*>(item)) {
        m_firstRowUpdateDone = true;
        if (ZnLayerLayout* row = m_rows->currentRow())
            row->refresh(true);
    }
    ZnPane::updateItem(context, item);
}

bool ZnLayerPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // Layouts paint themselves: the container's colour, the rows' pictures, the title.
    if (layout == m_container.get())
        fillContainerAroundRows(context);
    else if (layout != rootLayout())
        updateItemImage(context, layout);
    return true;
}

// The rows' opaque pictures are copied over the container's colour where
// they are drawn: the colour is laid only around them.
void ZnLayerPane::fillContainerAroundRows(kyUI::WindowUpdateContext& context)
{
    ZnPaneImage* image = paneImage();
    std::vector<kyUI::Rectangle> parts;
    kyUI::Point o;
    if (!image || !itemDirtyRects(context, m_container.get(), parts) || !itemOrigin(context, m_container.get(), o))
        return;
    std::vector<kyUI::Rectangle> covered;
    // A picture must have enough pixels for the image's scale to cover its row: at scale 2 a row
    // of 150 by 66 needs 300 by 132. A smaller or see-through one is not counted as covering, so
    // the colour is laid beneath it.
    const int n = image->wholeScale();
    const kyUI::Point& a = m_rowsContainer->position();
    const kyUI::Point& b = m_rows->position();
    // If either layout has no place yet or is hidden, no row counts as covering and the whole
    // dirty area is filled.
    if (m_rowsContainer->hasPosition() && m_rows->hasPosition() && m_rowsContainer->isVisible() && m_rows->isVisible())
        for (ZnLayerLayout* row : m_rows->rows()) {
            kyUI::Image* picture = row->rep() ? row->rep()->image() : nullptr;
            if (!row->isVisible() || !row->hasPosition() || !row->hasSize() || !picture || !picture->isOpaque())
                continue;
            const kyUI::Size size = row->size();
            if (picture->pixelWidth() < size.x * n || picture->pixelHeight() < size.y * n)
                continue;
            const kyUI::Point& c = row->position();
            // The three offsets add up to the row's place within the container, the same
            // coordinates as the dirty parts it is cut from.
            covered.emplace_back(a.x + b.x + c.x, a.y + b.y + c.y, size.x, size.y);
        }
    for (const kyUI::Rectangle& part : parts) {
        const kyUI::Rectangle whole(kyUI::roundToInt(part.x()), kyUI::roundToInt(part.y()),
                                    kyUI::roundToInt(part.width()), kyUI::roundToInt(part.height()));
        for (const kyUI::Rectangle& piece : rectanglesOutside(whole, covered))
            if (piece.width() > 0 && piece.height() > 0)
                image->drawItemClipped(m_container.get(), kyUI::roundToInt(o.x), kyUI::roundToInt(o.y), piece);
    }
}

// ---- placement ----

bool ZnLayerPane::windowMoved(kyUI::Window* window)
{
    const bool result = kyUI::Window::windowMoved(window);
    if (ZnPaneController* c = controller())
        c->paneMoved();
    return result;
}

bool ZnLayerPane::defaultPosition(kyUI::Point& point)
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().layersEditorPosition(x, y);
    const kyUI::Size size = rootLayout()->size();
    // The saved y is the top edge, while the point wanted is the lower left corner.
    point.set(x, y - size.y);
    if (x != kNeverPlaced || y != kNeverPlaced)
        return true;
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    if (!main)
        return true;
    // 10 in from the main window's right edge, centred on it vertically.
    const kyUI::Rectangle m = main->frame();
    // For a main window of 1000 by 800 at (0, 0) and a pane of 180 by 300, this gives x = 810 and
    // y = 250.
    point.set(m.x() + m.width() - size.x - 10, m.y() + m.height() / 2 - size.y / 2);
    return true;
}

// ---- hover ----

bool ZnLayerPane::isDragHandle(kyUI::WindowLayoutItem* item) { return item && item->name() == "LayerPane.Title"; }

bool ZnLayerPane::closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handled = ZnPane::closeButtonHover(event, item, entering);
    // The close button lies in the title, so the title is lit along with it and does not go dark
    // when the pointer moves onto the button.
    if (handled)
        dragHandleHover(event, m_title.get(), entering);
    return handled;
}

bool ZnLayerPane::dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handled = ZnPane::dragHandleHover(event, item, entering);
    if (handled && m_title && m_title->rep()) {
        m_title->rep()->setState(entering ? 1 : 0);
        invalidateItem(m_title.get(), true, false);
    }
    return handled;
}

bool ZnLayerPane::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (ZnPane::itemEntered(event, item))
        return true;
    // Rows are left out here and only remembered below; the smaller items inside them go through
    // enterItem().
    if (item && !(event && event->isInitialPress()) && item->isHitTestable() && !dynamic_cast<ZnLayerLayout*>(item))
        enterItem(event, item);
    if (auto* row = dynamic_cast<ZnLayerLayout*>(item))
        m_lastRow = row;
    m_hovered = item;
    return true;
}

bool ZnLayerPane::enterItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // An item already hovered is not entered twice, so it gets neither the event nor a redraw
    // again.
    if (item == m_hovered || !isRowItemKind(item))
        return false;
    m_hovered = item;
    // State 1 is set on entering, 2 on a press and 0 on leaving. State 3 is never overwritten by
    // these handlers, so an item in it keeps its look.
    if (item->rep() && item->rep()->state() != 1 && item->rep()->state() != 3)
        item->rep()->setState(1);
    if (event)
        item->handleMouseEvent(*event);
    invalidateItem(item, true, false);
    return true;
}

bool ZnLayerPane::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (!item || ZnPane::itemLeft(event, item))
        return true;
    // Without an event there is no pointer position to compare with the row's frame below.
    if (!event)
        return false;
    if (item->rep() && item->rep()->state() != 0 && item->rep()->state() != 3) {
        item->rep()->setState(0);
        invalidateItem(item, true, false);
    }
    // Items inside a row are told at once that the pointer has left; the row itself waits for the
    // test below.
    if (isRowItemKind(item) && !dynamic_cast<ZnLayerLayout*>(item)) {
        item->handleMouseLeave();
        invalidateItem(item, true, false);
        if (m_hovered == item)
            m_hovered = nullptr;
    }
    if (m_lastRow) {
        kyUI::Rectangle r;
        // Going from a row onto its own slider leaves the row item but not its frame, so the row
        // is told only when the pointer is really outside.
        if (itemFrameInWindow(this, m_lastRow, r) && !r.contains(event->localPoint())) {
            m_lastRow->handleMouseLeave();
            invalidateItem(m_lastRow, true, false);
            m_lastRow = nullptr;
        }
    }
    return false;
}

bool ZnLayerPane::onMouseLeave()
{
    if (m_hovered && m_hovered->rep() && m_hovered->rep()->state() != 0 && m_hovered->rep()->state() != 3) {
        m_hovered->rep()->setState(0);
        invalidateItem(m_hovered, true, false);
    }
    // The row is forgotten only if it reports that it handled the leave.
    if (m_lastRow && m_lastRow->handleMouseLeave())
        m_lastRow = nullptr;
    m_hovered = nullptr;
    return ZnPane::onMouseLeave();
}

// ---- input ----

bool ZnLayerPane::preMouseEvent(kyUI::MouseEvent& event)
{
    // The scroll bar and the resize bar take their own drags.
    if (m_scrollBar && m_scrollBar->isVisible() && m_scrollBar->handleMouseEvent(event)) {
        setCursor(standardCursor(0));
        invalidateItem(m_scrollBar.get(), true, false);
        return true;
    }
    // The drag test comes first so that the bar keeps getting events when a quick pointer runs off
    // it.
    if (m_resizeBar && (m_resizeBar->isDragging() || hoverItem() == m_resizeBar.get())) {
        setCursor(standardCursor(5));
        return m_resizeBar->handleMouseEvent(event);
    }
    return false;
}

bool ZnLayerPane::pressItem(kyUI::MouseEvent& event, kyUI::WindowLayoutItem* item)
{
    bool changed = false;
    // Rows take no pressed state of their own; their handler alone decides whether they changed.
    if (item->rep() && item->rep()->state() != 2 && item->rep()->state() != 3 && !dynamic_cast<ZnLayerLayout*>(item)) {
        item->rep()->setState(2);
        changed = true;
    }
    // The item may go with the refresh its press causes.
    ky::RefPtr<kyUI::WindowLayoutItem> hold(item);
    // The handler stands first in the expression so that it runs even when the state has already
    // changed.
    changed = item->handleMouseEvent(event) || changed;
    if (changed)
        invalidateItem(item, true, false);
    return changed;
}

bool ZnLayerPane::mousePressed(kyUI::MouseEvent& event)
{
    if (closeClicked(event))
        return true;
    kyUI::WindowLayoutItem* item = hoverItem();
    ZnLayerPaneController* c = layerController();
    if (!item || !c)
        return false;
    pressItem(event, item);
    // Read after pressItem(), since the press may have made another row current, and the drag is
    // for the current one.
    ZnLayerLayout* row = m_rows->currentRow();
    if (item->name() == "opacity_slider") {
        ZnLayerPaneController::finishPendingOperations();
        // Set even if the controller refuses, so that later moves and the release are still known
        // as this drag; the second flag then keeps them from changing the layer.
        m_opacityDrag = true;
        m_opacityDragAllowed = c->beginOpacityChange();
        if (!m_opacityDragAllowed)
            return false;
        const float opacity = opacityFromPointer(item, event.localPoint());
        // The last argument is false for each step of the drag and true once, on release.
        if (opacity >= 0)
            c->setLayerOpacity(opacity, false);
    } else if (item->name() == "move_layer" && row) {
        ZnLayerPaneController::finishPendingOperations();
        m_rowDrag = true;
        row->highlight();
        kyUI::Rectangle r;
        // The centre where the row starts is what followDragTo() measures from. -1 stands for no
        // frame here, and for no target just below.
        m_dragStartCentre = itemFrameInWindow(this, row, r) ? r.y() + r.height() / 2 : -1;
        m_dropTarget = -1;
        m_scrollSinceDragStart = 0;
        m_dragStartRowsAbove = m_rows->rowsAbove();
        setCursor(standardCursor(3));
    } else {
        return false;
    }
    // Reached only when a drag has begun; the other branches have returned.
    c->updateSelectionTool(m_rows->currentIndex(), true);
    return true;
}

bool ZnLayerPane::mouseMoved(kyUI::MouseEvent& event, bool dragging)
{
    ZnPane::mouseMoved(event, dragging);
    ZnLayerPaneController* c = layerController();
    if (!event.isDown()) {
        if (hoverItem() && hoverItem()->name() == "move_layer")
            setCursor(standardCursor(3));
        return false;
    }
    if (m_opacityDrag && c) {
        if (!m_opacityDragAllowed)
            return false;
        const float opacity = opacityFromPointer(hoverItem(), event.localPoint());
        if (opacity >= 0)
            c->setLayerOpacity(opacity, false);
    }
    if (!m_rowDrag)
        return true;
    const double y = event.localPoint().y;
    // y grows upward, so beyond the pane's height means above it, and the list moves toward the
    // last row. Below zero it moves toward the first.
    if (y > frame().height()) {
        // The timer is started once on crossing the edge. Restarting it on every move would keep
        // putting off the next step while the pointer moves.
        if (!m_autoscrollTowardLast) {
            m_autoscrollTowardLast = true;
            m_autoscrollTowardFirst = false;
            m_autoscrollTimer->stop();
            m_autoscrollTimer->start();
        }
        return true;
    }
    if (y < 0) {
        if (!m_autoscrollTowardFirst) {
            m_autoscrollTowardFirst = true;
            m_autoscrollTowardLast = false;
            m_autoscrollTimer->stop();
            m_autoscrollTimer->start();
        }
        return true;
    }
    // Back inside the pane the pointer picks the target again, so the timer must not go on moving
    // it.
    stopAutoscroll();
    followDragTo(y);
    return true;
}

void ZnLayerPane::followDragTo(double y)
{
    const double dy = y - m_dragStartCentre + m_scrollSinceDragStart;
    const int step = rowHeight() + 2;
    // The first step is rounded at its half way point, later ones are cut off. With a step of 68,
    // dy = 30 stays, 40 moves one place, and both 70 and 100 also give one; -40 gives one the
    // other way.
    const bool near = std::fabs(dy) > step / 2 && std::fabs(dy) < step;
    int target = m_rows->currentIndex() + int(std::trunc(dy / step));
    if (near)
        target += dy > 0 ? 1 : -1;
    target = std::clamp(target, m_rows->firstPosition(), std::max(m_rows->displayedLayerCount(), 1));
    // The rows are told only of a new target, not of each pointer move.
    if (target != m_dropTarget) {
        m_dropTarget = target;
        m_rows->setDropTarget(target);
    }
}

void ZnLayerPane::stopAutoscroll()
{
    m_autoscrollTowardLast = m_autoscrollTowardFirst = false;
    m_autoscrollTimer->stop();
}

void ZnLayerPane::onAutoscrollTimer(kyUI::Timer*)
{
    m_autoscrollTimer->stop();
    bool moved = false;
    // A pointer that left the pane before any target was shown steps from
    // the dragged row's own place, not from "no target" (-1), which would
    // land the row at the bottom or drop it nowhere.
    if (m_dropTarget < m_rows->firstPosition())
        m_dropTarget = m_rows->currentIndex();
    if (m_autoscrollTowardLast && m_rows->scrollTowardLastRow()) {
        moved = true;
        // The target moves one place with the view, so it keeps pace with the rows while the
        // pointer is outside.
        m_dropTarget = std::min(m_dropTarget + 1, m_rows->displayedLayerCount());
    } else if (m_autoscrollTowardFirst && m_rows->scrollTowardFirstRow()) {
        moved = true;
        m_dropTarget = std::max(m_dropTarget - 1, m_rows->firstPosition());
    }
    // Stops at the end of the list, or when the drag ended while the timer was still due.
    if (!moved || !m_rowDrag) {
        stopAutoscroll();
        return;
    }
    // The distance the rows have moved beneath the pointer, which followDragTo() adds to its own:
    // from 5 rows above to 3, with rows of 66, is 2 * 67 = 134.
    m_scrollSinceDragStart = (m_dragStartRowsAbove - m_rows->rowsAbove()) * (rowHeight() + 1);
    m_rows->setDropTarget(m_dropTarget);
    updateScrollBar();
    relayoutPane();
    // One step each 0.1 s while the pointer stays beyond the pane.
    m_autoscrollTimer->start();
}

bool ZnLayerPane::mouseReleased(kyUI::MouseEvent& event)
{
    ZnPane::mouseReleased(event);
    ZnLayerPaneController* c = layerController();
    if (m_opacityDrag) {
        m_opacityDrag = false;
        // A change that was refused was never begun, so there is nothing to set or end.
        if (!m_opacityDragAllowed || !c)
            return false;
        // The value comes from the controller and not from the pointer, so the final call repeats
        // the opacity last set in the drag.
        const float opacity = c->currentLayerOpacity();
        if (opacity >= 0)
            c->setLayerOpacity(opacity, true);
        c->endOpacityChange();
        if (ZnLayerLayout* row = m_rows->currentRow())
            row->refresh(true);
        return true;
    }
    if (m_rowDrag) {
        m_rowDrag = false;
        // The row lands where it is let go, even when the last moves of a
        // quick drag came together with the release.
        const double y = event.localPoint().y;
        if (!m_autoscrollTowardLast && !m_autoscrollTowardFirst && y >= 0 && y <= frame().height())
            followDragTo(y);
        if (ZnLayerLayout* row = m_rows->currentRow()) {
            setCursor(standardCursor(0));
            row->renderThumbnail(false, false);
            m_dragStartCentre = -1;
            stopAutoscroll();
            // A row let go at its own place, or with no target shown, causes no reorder, and the
            // target mark is taken away instead. Otherwise m_dropTarget must keep its value until
            // the timer reads it.
            if (m_dropTarget > 0 && m_dropTarget != m_rows->currentIndex())
                m_dropTimer->start();
            else
                m_rows->setDropTarget(-1);
        }
        return true;
    }
    // After a plain click the item goes back from its pressed state to 0.
    if (kyUI::WindowLayoutItem* item = hoverItem())
        if (item->rep() && item->rep()->state() != 0 && item->rep()->state() != 3) {
            item->rep()->setState(0);
            invalidateItem(item, true, false);
        }
    return false;
}

// The reorder runs after the release that ended the drag has been handled.
void ZnLayerPane::onDropTimer(kyUI::Timer*)
{
    // The timer serves one drop only and is started again by the next.
    m_dropTimer->stop();
    if (ZnLayerPaneController* c = layerController())
        c->reorderLayers(m_rows->currentIndex(), m_dropTarget);
    refreshRows(false, true);
    // Cleared last, after the reorder has used it, so that the next drag does not begin with an
    // old target.
    m_dropTarget = -1;
}

bool ZnLayerPane::wheelMoved(kyUI::WheelEvent& event)
{
    const bool moved = event.delta() > 0 ? m_rows->scrollTowardLastRow() : m_rows->scrollTowardFirstRow();
    if (moved) {
        updateScrollBar();
        relayoutPane();
    }
    // The event counts as handled even when the list is already at its end.
    return true;
}
