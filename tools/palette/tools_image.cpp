/*
 * Builds a row of icons from the layout table, draws it over a caller's pixel buffer and changes
 * icon states for hover, press and enable. buildButtons fills the owned icons, the id map, the hot
 * region and the separator slots together, and the lookups and the drawing read from these. A
 * state change reaches m_dirty through the icon's listener, and the next image() call renders.
 * Icons, hot rectangles and tooltips use single units, while buttonPosition and render work in
 * units multiplied by scale().
 */
#include "tools/palette/tools_image.h"

#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "services/resources/resource_manager.h"
#include "tools/layout/tool_layout.h"
#include "tools/palette/tool_palette_controller.h"
#include "windows/hidpi/hidpi_images.h"

#include <algorithm>
#include <cstdint>

using kyString::IString;
using paintcore::ImageBlender;

namespace {

const char16_t* const kBackgroundName = u"toolbar_palette_background.png";

}  // namespace

ZnToolsImage::ZnToolsImage(ZnToolPaletteController* controller, bool doubleResolution)
    : m_controller(controller), m_doubleResolution(doubleResolution)
{
    if (doubleResolution) {
        m_background = ilImageRef(loadHiDpiImage(IString(kBackgroundName)));
    } else if (kyResourceManager* resources = kyResourceManager::instance()) {
        m_background = ilImageRef(resources->loadImage(kBackgroundName));
    }
}

ZnToolsImage::~ZnToolsImage()
{
    // m_hovered and the map hold plain pointers into m_buttons, so they are cleared before the
    // icons go.
    m_hovered = nullptr;
    m_buttonsById.clear();
    m_buttons.clear();
}

void ZnToolsImage::setTargetImage(ilImage* target)
{
    // Holding the target keeps its pixel buffer alive, since m_work draws straight into that
    // memory. A null target, or one that is not an ilMemoryImg, leaves m_work empty and image()
    // returns null.
    m_target = ilImageRef(target);
    m_work = ilImageRef();
    auto* memory = dynamic_cast<ilMemoryImg*>(target);
    if (!memory)
        return;
    ilSize size;
    target->getSize(size);
    m_work = ilImageRef(new ilMBMemoryImg(memory->getBuffer(), size, target->getDataType(), target->getOrder()));
    m_dirty = true;
}

ilImage* ZnToolsImage::image()
{
    if (m_dirty)
        render();
    return m_work.get();
}

void ZnToolsImage::render()
{
    if (!m_work) {
        m_dirty = false;
        return;
    }
    const int s = scale();
    ImageBlender blender(m_work.get());
    // Without a background the icons go over whatever the pixels held.
    if (m_background)
        blender.Blend(0, 0, m_work->getWidth(), m_work->getHeight(), m_background.get(), 0, 0, nullptr);
    blender.SetBlendType(ImageBlender::Over);
    for (const auto& button : m_buttons) {
        if (ilImage* look = button->image(button->state()))
            blender.Blend(button->x() * s, button->y() * s, look->getWidth(), look->getHeight(), look, 0, 0, nullptr);
    }
    // The line in the gap before the button that follows each separator.
    const uint32_t black = 0xFF000000u;
    // At single scale a line is 1 pixel wide and 38 high, at double scale 2 wide and 78 high; one
    // pixel stays free at each end.
    const int gap = kSeparatorWidth * s, size = kButtonSize * s;
    blender.SetBlendType(ImageBlender::Copy);
    for (int slot : m_separatorSlots) {
        int x = 0, y = 0;
        buttonPosition(slot, x, y);
        blender.FillRect(x - gap, y + 1, gap, size - 2, &black);
    }
    m_dirty = false;
}

void ZnToolsImage::buildButtons()
{
    if (!m_buttons.empty())
        return;
    const ZnToolLayout& table = ZnToolLayout::instance();
    m_separatorSlots.clear();
    for (int position = 0; position < table.count(); ++position) {
        // Subtracting the separators found so far turns a table position into a row index:
        // separators at positions 2 and 9 give slots 2 and 9 - 1 = 8.
        if (table.idAt(position) == ZnToolLayout::kSeparator)
            m_separatorSlots.push_back(position - int(m_separatorSlots.size()));
    }
    for (int position = 0; position < table.count(); ++position) {
        const int id = table.idAt(position);
        if (id == ZnToolLayout::kSeparator)
            continue;
        IString names[4];
        table.imageNames(position, names[0], names[1], names[2], names[3]);
        if (m_doubleResolution) {
            for (IString& name : names)
                name = hiDpiImageName(name);
        }
        addButton(id, names, table.toolTipAt(position));
    }
}

void ZnToolsImage::addButton(int id, const IString names[4], const IString& toolTip)
{
    const int s = scale();
    int x = 0, y = 0;
    // The index is the number of buttons kept so far, so a button that returns early below takes
    // no place.
    buttonPosition(int(m_buttons.size()), x, y);
    auto icon = std::make_unique<ZnStateIcon>(id, x / s, y / s, names[0], names[1], names[2], names[3], 1);
    if (!icon->loadAll())
        return;
    ilImage* normal = icon->image(ZnStateIcon::Normal);
    if (!normal)
        return;
    const int width = normal->getWidth() / s, height = normal->getHeight() / s;
    icon->setListener(this);
    ZnStateIcon* button = icon.get();
    m_buttons.push_back(std::move(icon));
    m_buttonsById[id] = button;
    m_hotRegion.addRect(id, x / s, y / s, width, height);
    if (m_controller)
        m_controller->addToolTip(x / s, y / s, width, height, toolTip);
    m_dirty = true;
}

ZnStateIcon* ZnToolsImage::buttonById(int id)
{
    buildButtons();
    if (id < 0)
        return nullptr;
    const auto found = m_buttonsById.find(id);
    return found == m_buttonsById.end() ? nullptr : found->second;
}

ZnStateIcon* ZnToolsImage::buttonAt(int x, int y) const
{
    // This does not build the row, so before buildButtons no point finds a button.
    const int id = m_hotRegion.hitTest(x, y);
    const auto found = m_buttonsById.find(id);
    return found == m_buttonsById.end() ? nullptr : found->second;
}

void ZnToolsImage::buttonPosition(int index, int& x, int& y) const
{
    const int s = scale();
    // A separator counts when its slot is at or before the index. With slots 2 and 8, index 8 at
    // single scale lies at 8 * 40 + 2 = 322.
    const auto separatorsBefore =
        std::count_if(m_separatorSlots.begin(), m_separatorSlots.end(), [index](int slot) { return slot <= index; });
    x = index * kButtonSize * s + kSeparatorWidth * s * int(separatorsBefore);
    y = 0;
}

void ZnToolsImage::release(ZnStateIcon* icon)
{
    if (icon && icon->state() != ZnStateIcon::Checked)
        icon->setState(ZnStateIcon::Normal);
}

bool ZnToolsImage::setHovered(ZnStateIcon* icon)
{
    if (!icon) {
        release(m_hovered);
        m_hovered = nullptr;
        return true;
    }
    if (icon == m_hovered)
        return false;
    release(m_hovered);
    // A pressed or disabled button keeps its look and is not remembered, so the next release()
    // cannot set it back to normal.
    if (icon->state() == ZnStateIcon::Pressed || icon->state() == ZnStateIcon::Checked) {
        m_hovered = nullptr;
    } else {
        icon->setState(ZnStateIcon::Over);
        m_hovered = icon;
    }
    return true;
}

bool ZnToolsImage::press(ZnStateIcon* icon)
{
    if (!icon)
        return false;
    const int flags = ZnToolLayout::instance().flagsFor(icon->id());
    // A momentary button is not shown as pressed here, but true still tells the caller to act on
    // the press.
    if (flags & kMomentary)
        return true;
    if (icon->state() != ZnStateIcon::Pressed) {
        icon->setState(ZnStateIcon::Pressed);
        // Forgetting the hover keeps a later setHovered from releasing the button that was just
        // pressed.
        m_hovered = nullptr;
    } else if (!(flags & kStaysDown)) {
        icon->setState(ZnStateIcon::Normal);
    }
    return true;
}

bool ZnToolsImage::setButtonPressed(ZnStateIcon* icon, bool on)
{
    if (!icon)
        return false;
    icon->setState(on ? ZnStateIcon::Pressed : ZnStateIcon::Normal);
    return true;
}

bool ZnToolsImage::setButtonEnabled(ZnStateIcon* icon, bool enabled)
{
    if (!icon || icon->checked() == !enabled)
        return false;
    // The icon's checked look is the disabled one here.
    icon->setChecked(!enabled);
    return true;
}
