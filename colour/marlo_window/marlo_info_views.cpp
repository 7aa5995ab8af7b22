/*
 * Draws the current-colour panel and the brand panel, and turns presses on the complementary bar
 * into a pick or a pending drag. The library's current entry drives the colour view: draw compares
 * its id with the shown one and calls setColor when they differ, which rebuilds the preview, the
 * texts and the bar. Positions are kept in unscaled units with y growing upwards, and are
 * multiplied by the scale only when blending. The controller supplies blender mode, the pointer's
 * place on the bar and the drag state.
 */
#include "colour/marlo_window/marlo_info_views.h"

#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "paintcore/ops/image_blender.h"

using kyString::IString;
using paintcore::ImageBlender;

namespace {

ZnMarloColorLibrary& library() { return ZnMarloColorLibrary::inUse(); }

// Height and font size are scaled here, but width is not: callers pass it already multiplied by
// the scale.
ilImageRef textImage(const IString& text, int width, uint32_t rgba, float size, const char16_t* font, bool bold,
                     int scale)
{
    ZnMarloText request;
    request.text = text;
    request.maxWidth = width;
    request.height = 18 * scale;
    request.rgba = rgba;
    request.size = size * scale;
    request.font = font;
    request.bold = bold;
    return marloTextImage(request);
}

int heightOf(ilImage* image) { return image ? image->getHeight() : 0; }
int widthOf(ilImage* image) { return image ? image->getWidth() : 0; }

}  // namespace

ZnCurrentColorInfoView::ZnCurrentColorInfoView(int id, int x, int top, int width, int height,
                                               ZnMarloLibraryController& controller)
    : ZnMarloPanel(id, x, top, width, height, 1, 1, 0, 2, false),
      m_controller(controller),
      m_textWidth(width),
      m_height(height),
      m_shownId(controller.selectedId())
{}

ZnCurrentColorInfoView::~ZnCurrentColorInfoView() = default;

IString ZnCurrentColorInfoView::codeOf(const ZnMarloColorEntry& entry)
{
    const IString base = entry.baseColorName();
    return base.isEmpty() ? entry.presetName() : base;
}

void ZnCurrentColorInfoView::loadImages()
{
    // The loaded scale starts at 0, so the first call loads and later calls are cheap until the
    // scale changes.
    if (m_loadedScale == m_scale)
        return;
    m_loadedScale = m_scale;
    const int maxWidth = (m_textWidth - 6) * m_scale;
    ZnMarloText label;
    label.maxWidth = maxWidth;
    label.height = 18 * m_scale;
    label.size = 8.0f * m_scale;
    label.text = marloLocalized(u"Complementary");
    label.rgba = marloPixel(10, 10, 10, 255);
    m_complementaryLabel = marloTextImage(label);
    label.text = marloLocalized(u"No Marlo Color Selected");
    label.rgba = marloPixel(50, 50, 50, 255);
    m_noSelectionLabel = marloTextImage(label);
    m_largeMask = loadMarloPicture(u"Marlo_mask_large.png", m_scale);
    m_previewFrame = loadMarloPicture(u"Current_color_preview.png", m_scale);
    m_arrow = loadMarloPicture(u"preview_arrow.png", m_scale);
    m_background = loadMarloPicture(u"Color_info_background.png", m_scale);
    // The preview was composed from the former scale's mask and frame. Emptying it makes the next
    // draw with a current entry call setColor again.
    m_preview = ilImageRef();
}

void ZnCurrentColorInfoView::refresh()
{
    // With a preview, 64 units are kept free beside the text, otherwise 6. A text width of 200 at
    // scale 2 gives (200 - 64) * 2 = 272 pixels.
    const int width = (m_preview ? m_textWidth - 64 : m_textWidth - 6) * m_scale;
    const uint32_t black = marloPixel(0, 0, 0, 255);
    m_codeText = textImage(m_code, width, black, 10, u"Impact", true, m_scale);
    m_nameText = textImage(m_name, width, black, 8, u"Microsoft Sans Serif", true, m_scale);
}

void ZnCurrentColorInfoView::setScale(int scale)
{
    scale = scale < 1 ? 1 : scale;
    if (scale == m_scale)
        return;
    // The base class comes first because loadImages compares against m_scale and sizes the labels
    // by it.
    ZnMarloPanel::setScale(scale);
    if (m_complementaryBar)
        m_complementaryBar->setScale(scale);
    loadImages();
    // These three are made together in draw when the icon is empty, so they are dropped together
    // to be rebuilt at the new scale.
    m_blenderIcon = m_blenderCode = m_blenderName = ilImageRef();
}

void ZnCurrentColorInfoView::setColor(uint32_t pixel, const IString& code, const IString& name)
{
    // The mask and frame must be in place before the generator below uses them. This call may also
    // empty m_preview, so it has to precede the assignment to it.
    loadImages();
    m_code = code;
    m_name = name;
    ZnMarloImageIconGenerator generator(m_largeMask.get(), m_previewFrame.get(), nullptr, nullptr, m_scale);
    m_preview = generator.normalIcon(pixel);
    // Runs after the preview is set, since the text width depends on whether there is one.
    refresh();
    m_complementaryBar.reset();
    ZnMarloColorLibrary& colors = library();
    // The swatches come from the library's current entry, not from the pixel passed in, so a
    // caller must make the colour current before calling setColor.
    const auto* list = colors.complementaryEntries(colors.currentEntry());
    if (list && !list->empty()) {
        std::vector<kyColorRGBA> swatches;
        for (const ZnMarloColorEntry* entry : *list)
            swatches.push_back(entry->color());
        m_complementaryBar = std::make_unique<ZnMarloColorBar>(138, 11, swatches, m_id, -1, 1, m_scale);
        // The new bar must be moved to its place under the preview before its hot region is added.
        setPosition(m_x, m_top);
        buildHotRegions(m_controller);
    }
}

void ZnCurrentColorInfoView::setPosition(int x, int top)
{
    // Image heights are in pixels and are divided by the scale to match top. At scale 2, with top
    // 300, a preview 120 high and an arrow 20 high, the bar goes to 300 - 60 - 10 - 20 = 210.
    if (m_complementaryBar && m_preview)
        m_complementaryBar->setPosition(
            x, top - heightOf(m_preview.get()) / m_scale - heightOf(m_arrow.get()) / m_scale - 20);
    m_x = x;
    m_top = top;
}

void ZnCurrentColorInfoView::buildHotRegions(ZnToolTipReceiver&)
{
    m_hotRegions.clear();
    if (m_complementaryBar)
        m_complementaryBar->addHotRegion(m_hotRegions);
}

int ZnCurrentColorInfoView::hitTest(int x, int y) const
{
    if (m_controller.blenderMode())
        return -1;
    if (library().currentEntry() && m_preview) {
        const int w = m_preview->getWidth() / m_scale, h = m_preview->getHeight() / m_scale;
        // The bounds are exclusive and follow the 2-unit inset used in draw. With top 100 and an
        // unscaled height of 50, y from 49 to 97 hits.
        if (m_x + 2 < x && x < m_x + 2 + w && m_top - h - 2 < y && y < m_top - 2)
            return m_shownId;
    }
    return ZnMarloPanel::hitTest(x, y);
}

ZnStateIcon* ZnCurrentColorInfoView::iconFor(int hotId)
{
    return m_complementaryBar && m_complementaryBar->isBarId(hotId) ? m_complementaryBar->icon() : nullptr;
}

ZnMarloColorEntry* ZnCurrentColorInfoView::complementaryAtPointer() const
{
    if (!m_complementaryBar)
        return nullptr;
    const int index = m_complementaryBar->indexAt(m_controller.complementaryBarX);
    ZnMarloColorLibrary& colors = library();
    const auto* list = colors.complementaryEntries(colors.currentEntry());
    // The index is checked against the list as it is now, because the current entry may have
    // changed since the bar was built.
    if (!list || index < 0 || index >= int(list->size()))
        return nullptr;
    return (*list)[size_t(index)];
}

bool ZnCurrentColorInfoView::press(int hotId)
{
    if (!m_complementaryBar || !m_complementaryBar->isBarId(hotId))
        return false;
    m_controller.complementaryPressed = true;
    const ZnMarloColorEntry* entry = complementaryAtPointer();
    if (!entry)
        return false;
    // Only the id is kept. The controller's drop uses it to make a custom copy if the press turns
    // into a drag.
    m_controller.pendingComplementaryId = entry->commandId();
    return true;
}

void ZnCurrentColorInfoView::click(int hotId)
{
    // An armed drop means the button was released after a drag, which must not also pick the
    // colour.
    if (!m_complementaryBar || !m_complementaryBar->isBarId(hotId) || m_controller.dropArmed)
        return;
    ZnMarloColorEntry* entry = complementaryAtPointer();
    if (!entry)
        return;
    // Must come before setColor, which reads the current entry for the new bar. The shown id is
    // left alone here, so the next draw sees a difference, fills the view once more and updates
    // it.
    library().setCurrentEntry(entry);
    setColor(marloPixel(entry->color()), codeOf(*entry), entry->displayName());
}

void ZnCurrentColorInfoView::draw(ImageBlender& blender, int imageWidth, int x, int top)
{
    const int s = m_scale;
    loadImages();
    ZnMarloColorLibrary& colors = library();
    const ZnMarloColorEntry* current = colors.currentEntry();
    // An empty preview counts as out of date, which covers both the first draw and a change of
    // scale. Without a current entry nothing is rebuilt and forceUpdate stays set.
    if (current && (forceUpdate || !m_preview || current->commandId() != m_shownId)) {
        setColor(marloPixel(current->color()), codeOf(*current), current->displayName());
        m_shownId = current->commandId();
        forceUpdate = false;
    }
    blendImage(blender, m_background.get(), 0, (top - m_height) * s);
    if (m_controller.blenderMode()) {
        // The icon alone tells whether the blender images exist. The code and name are made with
        // it and kept for later draws.
        if (!m_blenderIcon) {
            m_blenderIcon = loadMarloPicture(u"palette_clearmix.png", s);
            const int width = (m_textWidth - 64) * s;
            const uint32_t black = marloPixel(0, 0, 0, 255);
            m_blenderCode =
                textImage(marloLocalizedOr(u"Colorless Blender Code", u"0"), width, black, 10, u"Impact", true, s);
            m_blenderName = textImage(marloLocalized(u"Clearmix"), width, black, 8, u"Microsoft Sans Serif", true, s);
        }
        const int iconWidth = widthOf(m_blenderIcon.get()) / s, iconHeight = heightOf(m_blenderIcon.get()) / s;
        blendImage(blender, m_blenderIcon.get(), (x + 2) * s, (top - iconHeight - 2) * s);
        blendImage(blender, m_blenderCode.get(), (x + iconWidth + 2) * s, (top - 24) * s);
        blendImage(blender, m_blenderName.get(), (x + iconWidth + 2) * s, (top - 34) * s);
    } else if (current) {
        // Back to unscaled units, so the layout sums below hold at any scale and are multiplied
        // once when blending.
        const int previewWidth = widthOf(m_preview.get()) / s, previewHeight = heightOf(m_preview.get()) / s;
        const int py = top - 2 - previewHeight;
        blendImage(blender, m_preview.get(), (x + 2) * s, py * s);
        const int arrowHeight = heightOf(m_arrow.get()) / s, arrowWidth = widthOf(m_arrow.get()) / s;
        if (m_complementaryBar) {
            blendImage(blender, m_arrow.get(), (x + 4) * s, (py - arrowHeight) * s);
            blendImage(blender, m_complementaryLabel.get(), (x + 4 + arrowWidth) * s, (py - arrowHeight - 6) * s);
        }
        blendImage(blender, m_codeText.get(), (x + 2 + previewWidth) * s, (top - 24) * s);
        blendImage(blender, m_nameText.get(), (x + 2 + previewWidth) * s, (top - 34) * s);
        if (m_complementaryBar)
            m_complementaryBar->draw(4, top - 2 - previewHeight - arrowHeight - 19, blender);
    } else {
        // The label's lower edge lies (80 + 18) / 2 = 49 units below the top.
        blendImage(blender, m_noSelectionLabel.get(), x * s, (top - (80 + 18) / 2) * s);
    }
    const uint32_t grey = marloPixel(140, 140, 140, 255);
    // The separating line runs along the panel's bottom edge and stays one pixel high at every
    // scale.
    blender.FillRect(0, (top - m_height) * s, imageWidth, 1, &grey);
}

ZnMarloBrandView::ZnMarloBrandView(int id, int x, int top, int width, int height, const IString& imageName)
    : ZnMarloPanel(id, x, top, width, height, 1, 1, 0, 2, false),
      m_width(width),
      m_height(height),
      m_imageName(imageName)
{}

ZnMarloBrandView::~ZnMarloBrandView() = default;

void ZnMarloBrandView::draw(ImageBlender& blender, int imageWidth, int, int top)
{
    // Loaded on first use and kept until refresh drops it. If the picture can't be loaded, each
    // draw tries again.
    if (!m_image)
        m_image = loadMarloPicture(m_imageName, m_scale);
    // The picture hangs from the panel's top edge: its pixel height is brought to unscaled units,
    // taken from top, and the result scaled.
    blendImage(blender, m_image.get(), 0, (top - heightOf(m_image.get()) / m_scale) * m_scale);
    const uint32_t grey = marloPixel(110, 110, 110, 255);
    blender.FillRect(0, (top - m_height) * m_scale, imageWidth, 1, &grey);
}
