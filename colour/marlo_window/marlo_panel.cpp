/*
 * Supplies the shared behaviour of the window's panels: the title bar with its two buttons, the
 * cell grid, the hot regions and the title drawing. setPosition places buttons and cells, and
 * buildHotRegions reads those places, so it has to run afterwards, and again when the panel is
 * expanded or collapsed. Coordinates stay unscaled until drawing multiplies them by the scale.
 */
#include "colour/marlo_window/marlo_panel.h"

#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "paintcore/ops/image_blender.h"

using kyString::IString;
using paintcore::ImageBlender;

namespace {

constexpr int kButtonSide = 13;

// The normal picture serves twice, as the first and the fourth image of the icon.
std::unique_ptr<ZnStateIcon> titleButton(int id, const char16_t* stem)
{
    const IString name(stem);
    ilImageRef normal = loadMarloPicture(name + IString(u".png"), 1);
    ilImageRef over = loadMarloPicture(name + IString(u"_over.png"), 1);
    ilImageRef pressed = loadMarloPicture(name + IString(u"_press.png"), 1);
    return std::make_unique<ZnStateIcon>(id, 0, 0, normal.get(), over.get(), pressed.get(), normal.get(), 1);
}

}  // namespace

ZnMarloPanel::ZnMarloPanel(int id, int x, int top, int cellWidth, int cellHeight, int cellCount, int columns, int flags,
                           int titleMode, bool acceptsDrops)
    : m_id(id),
      m_x(x),
      m_top(top),
      m_cellWidth(cellWidth),
      m_cellHeight(cellHeight),
      m_cellCount(cellCount),
      m_columns(columns),
      m_flags(flags),
      m_titleMode(titleMode),
      m_acceptsDrops(acceptsDrops)
{
    // The ids must agree with titleButtonId(). The step of 2 keeps panels apart: panel 1 has
    // 0xFFFFD3 and 0xFFFFD2, panel 3 has 0xFFFFD7 and 0xFFFFD6. Without a title bar both buttons
    // stay null.
    if (hasTitleBar()) {
        m_collapseButton = titleButton(0xFFFFD1 + 2 * id, u"marlo_collapse");
        m_expandButton = titleButton(0xFFFFD0 + 2 * id, u"marlo_expand");
    }
}

ZnMarloPanel::~ZnMarloPanel() = default;

int ZnMarloPanel::width() const { return m_columns * (m_cellWidth + 3) + 6; }

bool ZnMarloPanel::contains(int y) const { return m_top - height() <= y && y <= m_top; }

int ZnMarloPanel::hitTest(int x, int y) const { return m_hotRegions.hitTest(x, y); }

ZnStateIcon* ZnMarloPanel::iconFor(int hotId)
{
    // Only the id of the button now showing matches; the other button's id falls through to the
    // cells.
    if (isTitleButton(hotId))
        return expanded ? m_collapseButton.get() : m_expandButton.get();
    for (auto& cell : m_cells)
        if (cell->id() == hotId)
            return cell.get();
    return nullptr;
}

// The title button is not reported here; the window image tests for it separately with
// isTitleButton.
bool ZnMarloPanel::press(int) { return false; }

void ZnMarloPanel::click(int) {}

void ZnMarloPanel::placeTitleButtons(int x, int top)
{
    if (!hasTitleBar())
        return;
    // At a width of 146, mode 1 puts the button at x + 66 and the other modes at x + 129, 4 pixels
    // from the right edge. The 13-pixel button sits 2 pixels above the bar's bottom and so 2 below
    // its top.
    const int bx = m_titleMode == 1 ? x + (width() - kButtonSide) / 2 : x + width() - kButtonSide - 4;
    const int by = top - kTitleBarHeight + 2;
    // Both buttons get the same place, so a toggle needs no move.
    m_collapseButton->setPosition(bx, by);
    m_expandButton->setPosition(bx, by);
}

void ZnMarloPanel::setPosition(int x, int top)
{
    m_x = x;
    m_top = top;
    placeTitleButtons(x, top);
    // Cells are placed by their index in the list, so cells made later stay unplaced until this
    // runs again.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        int cx = 0, cy = 0;
        cellPosition(x, top, int(i), cx, cy);
        m_cells[i]->setPosition(cx, cy);
    }
}

void ZnMarloPanel::clear() { m_cells.clear(); }

void ZnMarloPanel::refresh() {}

void ZnMarloPanel::setScale(int scale) { m_scale = scale < 1 ? 1 : scale; }

void ZnMarloPanel::addRegion(int id, int x, int y, int width, int height, ZnToolTipReceiver* receiver,
                             const IString& tip)
{
    // The region is added even without a tip; an empty tip only leaves out the tooltip.
    m_hotRegions.addRect(id, x, y, width, height);
    if (receiver && !tip.isEmpty())
        receiver->addToolTip(x, y, width, height, tip);
}

// Replaces the panel's regions but only adds to the receiver's tooltips, which the caller must
// clear first. While collapsed, the cells get no region and cannot be hit.
void ZnMarloPanel::buildHotRegions(ZnToolTipReceiver& receiver)
{
    m_hotRegions.clear();
    if (hasTitleBar()) {
        ZnStateIcon* button = expanded ? m_collapseButton.get() : m_expandButton.get();
        addRegion(titleButtonId(), button->x(), button->y(), kButtonSide, kButtonSide, &receiver,
                  expanded ? expandedTip : collapsedTip);
    }
    if (!expanded)
        return;
    for (auto& cell : m_cells)
        addRegion(cell->id(), cell->x(), cell->y(), m_cellWidth, m_cellHeight, &receiver, tooltipText(cell->id()));
}

// Cells run left to right, then down, 3 pixels apart. With 32-pixel cells in 4 columns, index 5
// lands at x + 40 and top - 87. The first row's upper edge is at top - 20, 3 pixels below the
// title bar. The column count must not be 0.
void ZnMarloPanel::cellPosition(int x, int top, int index, int& cellX, int& cellY) const
{
    cellX = x + (index % m_columns) * (m_cellWidth + 3) + 5;
    cellY = top - m_cellHeight - (index / m_columns) * (m_cellHeight + 3) - 20;
}

IString ZnMarloPanel::tooltipText(int) const { return IString(); }

void ZnMarloPanel::blendImage(ImageBlender& blender, ilImage* image, int x, int y)
{
    // A picture that did not load is left out, and the rest is still drawn.
    if (image)
        blender.Blend(x, y, image->getWidth(), image->getHeight(), image, 0, 0, nullptr);
}

// Only for panels with a title bar, as the button is used without a null check. Later parts cover
// earlier ones: grey, background, button, title.
void ZnMarloPanel::drawTitle(ImageBlender& blender, int imageWidth, int top)
{
    const int s = m_scale;
    const uint32_t grey = marloPixel(140, 140, 140, 255);
    blender.FillRect(0, (top - kTitleBarHeight) * s, imageWidth, kTitleBarHeight * s, &grey);
    if (!titleBackground.isEmpty()) {
        ilImageRef background = loadMarloPicture(titleBackground, s);
        blendImage(blender, background.get(), 0, (top - kTitleBarHeight) * s + 1);
    }
    ZnStateIcon* button = expanded ? m_collapseButton.get() : m_expandButton.get();
    blendImage(blender, button->image(button->state()), button->x() * s, button->y() * s);
    if (m_titleMode == 2 && !title.isEmpty()) {
        ZnMarloText text;
        text.text = title;
        // At width 146 and scale 1 this gives 121 pixels; starting at 4, the title ends at 125, 4
        // short of the button at 129.
        text.maxWidth = (width() - kButtonSide - 12) * s;
        text.height = 16 * s;
        text.rgba = marloPixel(255, 255, 255, 255);
        text.size = 8.0f * s;
        text.bold = true;
        ilImageRef label = marloTextImage(text);
        blendImage(blender, label.get(), 4 * s, (top - kTitleBarHeight) * s);
    }
}
