/*
 * Lays out, draws and hit-tests a collapsible block of icon cells with an optional title bar.
 * Positions are kept in units, with y pointing up and the origin at the block's top left; drawing
 * multiplies them by the scale. setPosition stores the origin, rebuilds the arrows and moves the
 * cells, and registerHotRegions then reads those stored places, while draw works the cells out
 * again from the origin it is given. Pictures load on demand: the title and background setters
 * empty a slot, and the next loadImages fills it.
 */
#include "brush_editor/palette_image/brush_tablet.h"

#include "brush_editor/palette_image/tool_tip_controller.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_library.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "services/resources/resource_manager.h"
#include "windows/drawing/draw_image.h"

#include <algorithm>
#include <vector>

using kyString::IString;

namespace {

int imageWidth(ilImage* image) { return image ? image->getXsize() : 0; }
int imageHeight(ilImage* image) { return image ? image->getYsize() : 0; }

// A missing picture is simply not drawn, so callers may pass null for optional ones.
void blend(paintcore::ImageBlender& blender, ilImage* image, int x, int y)
{
    if (image)
        blender.Blend(x, y, image->getXsize(), image->getYsize(), image, 0, 0, nullptr);
}

}  // namespace

// Channels are not masked, so each must lie in 0 to 255 or it spills into the next. For example
// (55, 0, 0, 255) gives 0xFF000037.
std::uint32_t palettePixel(int r, int g, int b, int a)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

ZnBrushTablet::ZnBrushTablet() = default;

// Makes no arrows. The loaded scale stays 0, so the first loadImages sees a changed scale and
// fetches everything.
ZnBrushTablet::ZnBrushTablet(int index, int cellWidth, int cellHeight, int itemCapacity, int columns, int flags,
                             int arrowStyle)
    : m_itemCapacity(itemCapacity),
      m_columns(columns),
      m_x(0),
      m_y(0),
      m_cellWidth(cellWidth),
      m_cellHeight(cellHeight),
      m_index(index),
      m_icons(std::make_unique<ZnTabletIconList>(itemCapacity)),
      m_flags(flags),
      m_arrowStyle(arrowStyle)
{}

ZnBrushTablet::ZnBrushTablet(int index, int x, int y, int cellWidth, int cellHeight, int itemCapacity, int columns,
                             int flags, int arrowStyle)
    : ZnBrushTablet(index, cellWidth, cellHeight, itemCapacity, columns, flags, arrowStyle)
{
    m_x = x;
    m_y = y;
    // Virtual calls made from a constructor, such as width() inside createArrows, run this class's
    // versions and not a subclass's.
    if (hasTitleBar())
        createArrows(x, y);
}

ZnBrushTablet::~ZnBrushTablet() = default;

void ZnBrushTablet::setItemCapacity(int capacity)
{
    m_itemCapacity = capacity;
    if (m_icons)
        m_icons->setCapacity(capacity);
}

// With 24 cells of height 24 in 6 columns there are 4 rows: 96 + 9 for gaps + 23 = 128 expanded,
// 17 collapsed. The 23 is the first row's offset of 20 plus 3 units below the grid. Without a
// title bar the flag is ignored.
int ZnBrushTablet::heightFor(bool expanded) const
{
    // A default-made tablet has -1 columns; at least one is assumed so that the division is valid.
    const int columns = std::max(1, m_columns);
    const int rows = (m_itemCapacity - 1) / columns + 1;
    if (hasTitleBar())
        return expanded ? rows * m_cellHeight + (rows - 1) * kCellGap + 23 : kTitleHeight;
    return rows * m_cellHeight + (rows > 1 ? (rows - 1) * kCellGap + 6 : 0);
}

// Gives the lower left corner of cell i, y being the tablet's top. With x 0, y 200, cells of 24
// and 6 columns, cell 7 is in column 1, row 1: x is 27 and y is 200 - 24 - 27 - 20 = 129.
void ZnBrushTablet::cellPosition(int x, int y, int i, int& outX, int& outY) const
{
    const int columns = std::max(1, m_columns);
    outX = x + (i % columns) * (m_cellWidth + kCellGap);
    outY = y - m_cellHeight - (i / columns) * (m_cellHeight + kCellGap) - kFirstRowOffset;
}

void ZnBrushTablet::titleAnchor(int& outX, int& outY) const
{
    outX = (m_cellWidth + kCellGap) * m_columns + m_x - (m_cellWidth + 18) / 2;
    outY = m_y - kArrowDrop;
}

bool ZnBrushTablet::containsY(int, int y) const
{
    const int columns = std::max(1, m_columns);
    const int rows = (m_itemCapacity - 1) / columns + 1;
    const int bottom =
        m_expanded ? m_y - (rows * m_cellHeight + (rows - 1) * kCellGap + kTitleHeight) : m_y - kTitleHeight;
    return bottom <= y && y <= m_y;
}

ZnStateIcon* ZnBrushTablet::iconById(int id) const
{
    // Either arrow id yields the arrow now shown, so asking for the collapse id while collapsed
    // returns the expand arrow.
    if (isArrowId(id))
        return shownArrow();
    return m_icons ? m_icons->find(id) : nullptr;
}

bool ZnBrushTablet::onArrowClicked(int id)
{
    // The id sets the state and does not toggle it, so a repeated click message does no harm. Only
    // the flag changes here; positions and hot regions are left to the caller.
    if (isExpandArrowId(id))
        m_expanded = true;
    else if (isCollapseArrowId(id))
        m_expanded = false;
    return true;
}

void ZnBrushTablet::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    if (hasTitleBar())
        createArrows(x, y);
    // Cells are not moved while collapsed. After expanding, setPosition must run again before
    // registerHotRegions, which reads the icons' stored places.
    if (!m_expanded || !m_icons)
        return;
    for (int i = 0; i < m_icons->count(); ++i) {
        int ix = 0, iy = 0;
        cellPosition(x, y, i, ix, iy);
        m_icons->iconAt(i)->setPosition(ix, iy);
    }
}

// Replaces both arrow objects, so a pointer from shownArrow or iconById does not survive this call
// or a setPosition with a title bar.
void ZnBrushTablet::createArrows(int x, int y)
{
    // Must come first: the arrows are built from the raw image pointers held in these slots.
    loadImages();
    // For a width of 162, style 1 centres the arrow at x + 73; other styles put it at x + 144.
    const int ax = m_arrowStyle == 1 ? x + (width() - kArrowWidth) / 2 : x + width() - kRightArrowInset;
    const int ay = y - kArrowDrop;
    auto make = [&](int id, ilImageRef(&images)[4]) {
        auto arrow = std::make_unique<ZnStateIcon>(id, ax, ay, images[0].get(), images[1].get(), images[2].get(),
                                                   images[3].get(), 1);
        arrow->setListener(this);
        return arrow;
    };
    // Each index owns two neighbouring ids, so tablets with different indices don't clash: index 3
    // gets 0xFFFFD6 to expand and 0xFFFFD7 to collapse.
    m_expandArrow = make(kFirstArrowId + 2 * m_index, m_expandArrowImages);
    m_collapseArrow = make(kFirstArrowId + 1 + 2 * m_index, m_collapseArrowImages);
}

bool ZnBrushTablet::addIcon(int id, const IString& normal, const IString& over, const IString& pressed)
{
    if (!m_icons)
        return false;
    int ix = 0, iy = 0;
    // The place is worked out for the index after the last one, before the icon joins the list.
    cellPosition(m_x, m_y, m_icons->lastIndex() + 1, ix, iy);
    auto icon = std::make_unique<ZnStateIcon>(id, ix, iy, normal, over, pressed, IString(), m_scale);
    icon->setListener(this);
    return m_icons->add(std::move(icon));
}

void ZnBrushTablet::setTitle(const IString& name)
{
    // An unchanged title keeps its rendered picture; a new one drops it, and loadImages draws it
    // again.
    if (name == m_title)
        return;
    m_title = name;
    m_titleImage = ilImageRef();
}

void ZnBrushTablet::setToolTips(const IString& collapseTip, const IString& expandTip)
{
    m_collapseToolTip = collapseTip;
    m_expandToolTip = expandTip;
}

void ZnBrushTablet::setTitleBackgroundName(const IString& name)
{
    m_titleBackgroundName = name;
    m_titleBackground = ilImageRef();
}

void ZnBrushTablet::setActiveTitleBackgroundName(const IString& name)
{
    m_activeTitleBackgroundName = name;
    m_activeTitleBackground = ilImageRef();
}

ilImageRef ZnBrushTablet::titleImage()
{
    if (!m_titleImage)
        loadImages();
    return m_titleImage;
}

IString ZnBrushTablet::toolTipText(int id) const { return ZnBrushLibrary::instance().brushDisplayName(id); }

void ZnBrushTablet::registerHotRegions(ZnToolTipController* toolTips)
{
    // Regions are rebuilt from nothing, so rectangles from an earlier layout cannot answer a hit
    // test.
    m_hotRegion.clear();
    ZnStateIcon* arrow = hasTitleBar() ? shownArrow() : nullptr;
    if (arrow) {
        ilImage* image = arrow->image(arrow->state());
        // Image sizes are in pixels and regions in units: a 30 pixel arrow at scale 2 counts as
        // 15, widened below to 21 by 3 units on each side.
        const int w = imageWidth(image) / m_scale, h = imageHeight(image) / m_scale;
        addHotRect(arrow->id(), arrow->x() - 3, arrow->y(), w + 6, h + 6);
        if (toolTips)
            toolTips->addToolTip(arrow->x() - 3, arrow->y(), w + 6, h + 6,
                                 m_expanded ? m_collapseToolTip : m_expandToolTip);
    }
    // A collapsed tablet offers only its arrow. Without a title bar there is nothing to expand it
    // with, so its cells stay registered.
    if (!m_expanded && hasTitleBar())
        return;
    for (int i = 0; i < iconCount(); ++i) {
        ZnStateIcon* icon = m_icons->iconAt(i);
        ilImage* image = icon->image(icon->state());
        const int w = imageWidth(image) / m_scale, h = imageHeight(image) / m_scale;
        addHotRect(icon->id(), icon->x(), icon->y(), w, h);
        if (toolTips)
            toolTips->addToolTip(icon->x(), icon->y(), w, h, toolTipText(icon->id()));
    }
}

void ZnBrushTablet::loadImages()
{
    // A new scale reloads every named picture; otherwise only empty slots are filled, so one that
    // failed to load is tried again on each call.
    const bool rescale = m_scale != m_loadedScale;
    auto load = [&](ilImageRef& slot, const char16_t* name) {
        if (rescale || !slot)
            slot = paletteImage(IString(name), m_scale);
    };
    load(m_expandArrowImages[0], u"palette_arrowDown.png");
    load(m_expandArrowImages[1], u"palette_arrowDown_over.png");
    // Shares the normal picture, and has to follow its load so as not to keep the one from the
    // previous scale.
    m_expandArrowImages[2] = m_expandArrowImages[0];
    load(m_expandArrowImages[3], u"palette_arrowDown_disabled.png");
    load(m_collapseArrowImages[0], u"palette_arrowUp.png");
    load(m_collapseArrowImages[1], u"palette_arrowUp_over.png");
    m_collapseArrowImages[2] = m_collapseArrowImages[0];
    load(m_collapseArrowImages[3], u"palette_arrowUp_disabled.png");
    if (rescale || !m_titleImage)
        m_titleImage =
            renderTitleImage(m_title, width() * m_scale, kyColorRGBA(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 1),
                             float(9 * m_scale), kTitleHeight * m_scale, IString(u"Microsoft Sans Serif"), false);
    auto stretch = [&](ilImageRef& slot, const IString& name) {
        if (!name.isEmpty() && (rescale || !slot)) {
            ilImageRef column = paletteImage(name, m_scale);
            slot = stretchedColumn(column.get(), width() * m_scale);
        }
    };
    stretch(m_titleBackground, m_titleBackgroundName);
    stretch(m_activeTitleBackground, m_activeTitleBackgroundName);
    m_loadedScale = m_scale;
}

void ZnBrushTablet::draw(int x, int y, paintcore::ImageBlender& blender, ilImage* target, ilImage*)
{
    loadImages();
    const int s = m_scale;
    const std::uint32_t band = palettePixel(140, 140, 140, 255);
    const int targetWidth = imageWidth(target);
    // Copy lays down an opaque band; the switch to Over then lets it show through transparent
    // parts of the pictures.
    blender.SetBlendType(paintcore::ImageBlender::Copy);
    blender.FillRect(0, (y - kTitleHeight) * s, targetWidth, kTitleHeight * s, &band);
    blender.SetBlendType(paintcore::ImageBlender::Over);
    ilImage* background = m_titleBackground.get();
    // The active picture wins if there is one. A highlighted tablet otherwise tries the highlight
    // picture, then the active one, then the normal one.
    if (m_active && m_activeTitleBackground)
        background = m_activeTitleBackground.get();
    else if (m_highlighted)
        background = m_highlightTitleBackground
                         ? m_highlightTitleBackground.get()
                         : (m_activeTitleBackground ? m_activeTitleBackground.get() : background);
    blend(blender, background, 0, (y - kTitleHeight) * s);
    if (ZnStateIcon* arrow = hasTitleBar() ? shownArrow() : nullptr) {
        ilImage* image = arrow->image(arrow->state());
        // Style 1 draws the arrow alone in the middle; only the other styles show the title text.
        if (m_arrowStyle == 1) {
            blend(blender, image, (x + (width() - kArrowWidth) / 2 + 1) * s, (y - kArrowDrop) * s);
        } else {
            blend(blender, image, (x + width() - kRightArrowInset) * s, (y - kArrowDrop) * s);
            blend(blender, m_titleImage.get(), 2 * s, (y - kTitleHeight) * s);
        }
    }
    if (m_expanded)
        for (int i = 0; i < iconCount(); ++i) {
            ZnStateIcon* icon = m_icons->iconAt(i);
            int ix = 0, iy = 0;
            cellPosition(x, y, i, ix, iy);
            blend(blender, icon->image(icon->state()), ix * s, iy * s);
        }
    // The separator is one pixel high at every scale, as its height is not multiplied.
    const std::uint32_t line = palettePixel(55, 0, 0, 255);
    blender.SetBlendType(paintcore::ImageBlender::Copy);
    blender.FillRect(0, (y - fullHeight()) * s, targetWidth, 1, &line);
}

IString fitTitleText(const IString& text, int maxWidth, const std::function<int(const IString&)>& measure)
{
    IString fitted = text;
    int measured = measure(fitted);
    // A width of zero or less also returns here, which keeps the division below valid.
    if (measured <= maxWidth || measured <= 0)
        return fitted;
    // Estimates the cut from the average character width: 20 characters measuring 200 with 100
    // allowed keep 20 * 100 / 200 - 1 = 9.
    const int keep = std::max(0, int(text.length()) * maxWidth / measured - 1);
    fitted = text.substring(0, unsigned(keep)) + IString(u"...");
    while ((measured = measure(fitted)) > maxWidth && fitted.length() > 3) {
        // Four characters off means the three dots and one of the title, so each pass shortens the
        // text by one. At zero only the dots remain, even if they are too wide.
        const int shorter = std::max(0, int(fitted.length()) - 4);
        fitted = fitted.substring(0, unsigned(shorter)) + IString(u"...");
        if (shorter == 0)
            break;
    }
    return fitted;
}

ilImageRef renderTitleImage(const IString& text, int maxWidth, const kyColorRGBA& colour, float fontSize,
                            int imageHeight, const IString& fontFamily, bool centred)
{
    if (maxWidth <= 0 || imageHeight <= 0)
        return ilImageRef();
    ZnDrawImage* image = ZnDrawImage::create(maxWidth, imageHeight, true);
    ilImageRef ref(image);
    // Empty text gives a blank picture and not an empty reference, so loadImages finds the slot
    // filled and does not render again.
    if (text.isEmpty())
        return ref;
    // The extra 2 matches the left margin at which the text is drawn.
    auto measure = [&](const IString& t) { return int(image->measureText(t, fontSize, fontFamily).width + 2); };
    const IString fitted = fitTitleText(text, maxWidth, measure);
    float x = 2;
    const int width = measure(fitted);
    // With 100 available and a text of 60, drawing starts at 2 + 20 = 22.
    if (centred && width < maxWidth)
        x = 2 + float(maxWidth - width) / 2;
    image->beginDrawing();
    image->drawText(fitted, x, 2, fontSize, &colour, 0, &fontFamily, nullptr);
    image->endDrawing();
    return ref;
}

ilImageRef paletteImage(const IString& name, int scale)
{
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        return ilImageRef();
    // Resource images come without a reference of their own.
    if (scale != 1)
        if (ilImage* doubled = resources->loadImage(doubleResolutionName(name).c_str()))
            return ilImageRef(doubled);
    return ilImageRef(resources->loadImage(name.c_str()));
}

ilImageRef stretchedColumn(ilImage* source, int width)
{
    if (!source || width <= 0)
        return ilImageRef();
    ilMBMemoryImg column(source);
    const int height = column.getYsize();
    // Four channels are required because each pixel is moved as one 32-bit value.
    if (column.getCsize() != 4 || column.getXsize() <= 0 || height <= 0)
        return ilImageRef();
    std::vector<std::uint32_t> firsts(size_t(column.getXsize()) * size_t(height));
    if (column.readTile2D(0, 0, column.getXsize(), height, firsts.data(), 0, 0, column.getXsize(), height) != 0)
        return ilImageRef();
    auto* wide = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    ilImageRef ref(wide);
    auto* out = static_cast<std::uint32_t*>(wide->getBuffer());
    // Only the first pixel of each source row is used: with a source 3 wide, row 2 reads element 6
    // and fills the whole output row with it.
    for (int r = 0; r < height; ++r)
        std::fill_n(out + size_t(r) * size_t(width), width, firsts[size_t(r) * size_t(column.getXsize())]);
    return ref;
}
