/*
 * Produces the pictures behind pane items on demand. An item's setter stores names or text in its
 * rep and drops the pictures cached there; the next imageForState() call loads, tiles or draws the
 * picture for the requested state and caches it. The cache has four slots, one per state, and a
 * filled slot is not rebuilt until reset(), so changed content shows only after one. Text uses the
 * same slots, with the text itself stored where an image rep keeps its picture names. The free
 * functions at the end measure text without an item.
 */
#include "panes/framework/pan_layout_items.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/text_fitting.h"
#include "services/resources/resource_manager.h"
#include "ui/events.h"
#include "ui/image.h"
#include "windows/drawing/draw_image.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <algorithm>

namespace {

// Maps channels of 0 to 255 onto 0 to 1, so 198 becomes about 0.776. No colour gives opaque black.
kyColorRGBA toColorRGBA(kyUI::Color* color)
{
    int c[4] = {0, 0, 0, 255};
    if (color)
        color->getComponents(c);
    return kyColorRGBA(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

// A side below 1 counts as 1, so the length is never zero or negative: w = 0 and h = 12 clears 12
// pixels. The image must hold at least that many. The cast makes the product a size_t, which keeps
// large sizes from overflowing int.
void clearPixels(ZnDrawImage* image, int w, int h)
{
    std::fill(image->pixels(), image->pixels() + static_cast<size_t>(std::max(w, 1)) * std::max(h, 1), 0u);
}

// Measures or draws one text in the rep's style.
struct TextPen {
    // The pen owns neither the image nor the family string, so it must not outlive them.
    ZnDrawImage* image;
    const kyString::IString& family;
    float size;
    bool styled;
    TextStyle style;
    float offset;

    // Goes through the same call as real drawing, with no colour and a box to fill, so font, style
    // and offset are the same in both.
    DrawBox measure(const kyString::IString& text) const
    {
        DrawBox box;
        draw(text, 0, 0, nullptr, kAlignNear, &box);
        return box;
    }
    void draw(const kyString::IString& text, float x, float y, const kyColorRGBA* color, int alignment,
              DrawBox* box) const
    {
        if (styled)
            image->drawStyledText(text, x, y, size, color, alignment, &family, box, style, offset);
        else
            image->drawText(text, x, y, size, color, alignment, &family, box);
    }
};

}  // namespace

// ---- clickable item ----

void ZnPanLayoutItem::setDisabled(bool disabled)
{
    setHitTestable(!disabled);
    if (rep())
        rep()->setDisabled(disabled);
}

// The flag lives in the rep, so an item without one reports that it is enabled.
bool ZnPanLayoutItem::isDisabled() const { return rep() && rep()->isDisabled(); }

bool ZnPanLayoutItem::onMouseEvent(kyUI::MouseEvent& event)
{
    if (event.isDown())
        clicked.emit<ZnPanLayoutItem*, kyUI::MouseEvent&>(this, event);
    return true;
}

// ---- image items ----

kyUI::Image* ZnPanImageItemRep::imageForState(int state)
{
    // Keeps the slot index within 0 to 3; a state of 5 uses slot 1.
    const int s = state & 3;
    if (!cached(s) && imageName(s).length() > 0) {
        ky::RefPtr<kyUI::Image> loaded(loadToolkitImage(imageName(s).c_str()));
        // An unknown name stays cached as a picture without pixels.
        cache(s, loaded ? loaded.get() : new kyUI::Image(nullptr, 1.0f));
    }
    // The argument decides what is loaded, the rep's own state what is returned. Asking for state
    // 1 while the rep is in state 0 fills slot 1 but returns slot 0, which is null if it was never
    // filled.
    const int current = this->state() & 3;
    return cached(current) ? cached(current) : cached(0);
}

void ZnPanImageItem::setImageNames(const kyString::IString& normal, const kyString::IString& over,
                                   const kyString::IString& pressed, const kyString::IString& disabled)
{
    if (!rep())
        setRep(new ZnPanImageItemRep(name() + "Rep"));
    auto* imageRep = dynamic_cast<ZnPanImageItemRep*>(rep());
    if (!imageRep)
        return;
    // Without this, slots already filled would go on showing the old pictures, because
    // imageForState() loads only into empty ones.
    imageRep->reset();
    imageRep->setImageNames(normal, over, pressed, disabled);
}

// An owner of 50 by 20 gives 100 by 40 on a double-resolution display. Without an owner the result
// is 0 by 0.
void ZnPanImageItemTileRep::targetSize(int& width, int& height) const
{
    width = height = 0;
    if (m_owner)
        m_owner->getSize(width, height);
    if (isHiDpiDisplay()) {
        width *= 2;
        height *= 2;
    }
}

kyUI::Image* ZnPanImageItemTileRep::imageForState(int state)
{
    const int s = state & 3;
    int w = 0, h = 0;
    targetSize(w, h);
    // All states share one target size, so a mismatch in one slot drops every slot.
    if (cached(s) && m_owner && (cached(s)->pixelWidth() != w || cached(s)->pixelHeight() != h))
        reset();
    if (!cached(s) && imageName(s).length() > 0) {
        ky::RefPtr<kyUI::Image> source;
        {
            // The inner braces end the scope right after the load, so the scale choice covers this
            // picture alone.
            ZnResourceScaleScope scope(isHiDpiDisplay() ? 1 : 0);
            source = loadToolkitImage(imageName(s).c_str());
        }
        // With no owner there is no area to tile, so the picture is cached as loaded. With an
        // owner of zero size nothing is cached, and a later call tries again.
        if (!m_owner) {
            cache(s, source ? source.get() : new kyUI::Image(nullptr, 1.0f));
        } else if (w > 0 && h > 0) {
            ky::RefPtr<kyUI::Image> tiled(
                new kyUI::Image(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved), 1.0f));
            // Pixels that the tiling does not write stay transparent. If the source is missing,
            // the transparent picture is still cached, which avoids a load on each call.
            const uint32_t clear = 0;
            paintcore::ImageBlender(tiled->image()).FillRect(0, 0, w, h, &clear);
            if (source && source->image())
                kyUI::Image::tileImageRaw(tiled->image(), source->image(), kyUI::Rectangle(0, 0, w, h), false);
            cache(s, tiled.get());
        }
    }
    const int current = this->state() & 3;
    return cached(current) ? cached(current) : cached(0);
}

// ---- text items ----

ZnPanTextItemRep::ZnPanTextItemRep(const std::string& name, kyUI::WindowLayoutItem* owner)
    : ZnPanImageItemRep(name), m_owner(owner), m_color(sharedPaneColor(0, 0, 0, 255))
{}

ZnPanTextItemRep::~ZnPanTextItemRep()
{
    reset();
    m_color.reset();
}

// The text takes the name slot of all four states, so imageForState() finds it whichever state is
// asked for.
void ZnPanTextItemRep::storeText(const kyString::IString& text) { setImageNames(text, text, text, text); }

void ZnPanTextItemRep::setText(const kyString::IString& text, int alignment)
{
    // Size and family go back to these defaults even if an earlier call set others; the colour is
    // kept.
    setText(text, 10.0f, kyString::IString(u"Microsoft Sans Serif"), alignment);
}

void ZnPanTextItemRep::setText(const kyString::IString& text, float fontSize, int alignment)
{
    setText(text, fontSize, kyString::IString(u"Microsoft Sans Serif"), alignment);
}

void ZnPanTextItemRep::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                               int alignment)
{
    setText(text, fontSize, fontFamily, m_color.get(), alignment);
}

// Changes the settings only. Cached pictures stay as they are, so the caller must reset() the rep,
// as ZnPanTextItem does. A null colour draws as opaque black.
void ZnPanTextItemRep::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                               kyUI::Color* color, int alignment)
{
    storeText(text);
    m_fontSize = fontSize;
    m_fontFamily = fontFamily;
    m_color = color;
    m_alignment = alignment;
}

void ZnPanTextItemRep::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                               kyUI::Color* color, int alignment, bool bold, bool italic, bool underline,
                               bool strikeOut, float verticalOffset)
{
    setText(text, fontSize, fontFamily, color, alignment);
    // Nothing sets this back, so later calls of the shorter forms still draw with the style stored
    // here.
    m_styled = true;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    m_strikeOut = strikeOut;
    m_verticalOffset = verticalOffset;
}

kyUI::Image* ZnPanTextItemRep::imageForState(int state)
{
    const int s = state & 3;
    // The owner supplies the size, so without one nothing is rendered. A picture already cached is
    // kept even if the owner has been resized since.
    if (!cached(s) && imageName(s).length() > 0 && m_owner) {
        int w = 0, h = 0;
        m_owner->getSize(w, h);
        kyResourceManager* resources = kyResourceManager::instance();
        // Size and font grow together, so the layout keeps its proportions: 60 by 14 with font 12
        // becomes 120 by 28 with font 24.
        const int factor = resources && resources->scaleMode() == 1 ? 2 : 1;
        ky::RefPtr<kyUI::Image> rendered(renderText(imageName(s), w * factor, h * factor, m_fontSize * factor));
        cache(s, rendered.get());
    }
    const int current = this->state() & 3;
    return cached(current) ? cached(current) : cached(0);
}

// Measures the text, shortens it to the width, wipes the image and then draws once. The caller
// must take hold of the returned image.
kyUI::Image* ZnPanTextItemRep::renderText(const kyString::IString& text, int w, int h, float f)
{
    // An alignment outside 0 to 2 falls back to 0, the left edge.
    const int alignment = m_alignment >= 0 && m_alignment <= 2 ? m_alignment : 0;
    ZnDrawImage* image = ZnDrawImage::create(w, h);
    auto* result = new kyUI::Image(image, 1.0f);
    const kyColorRGBA color = toColorRGBA(m_color.get());
    TextStyle style;
    style.bold = m_bold;
    style.italic = m_italic;
    style.underline = m_underline;
    style.strikeOut = m_strikeOut;
    const TextPen pen{image, m_fontFamily, f, m_styled, style, m_verticalOffset};

    image->beginDrawing();
    const DrawBox full = pen.measure(text);
    // Follows the height of the last candidate measured, and stays at the full text's height if
    // none is.
    float lastHeight = full.height;
    const kyString::IString shown = fitTextToWidth(text, full.width, w, [&](const kyString::IString& candidate) {
        const DrawBox box = pen.measure(candidate);
        lastHeight = box.height;
        return static_cast<double>(box.width);
    });
    image->endDrawing();
    m_drawnText = shown;

    // Centres the text vertically: a height of 14 in 20 starts at 3. Text taller than the image
    // starts at 0.
    float y0 = full.height < h ? (h - full.height) / 2 : 0.0f;
    // The anchor that the alignment refers to: for a width of 100 it is 0, 50 or 100.
    const float x0 = alignment == 0 ? 0.0f : alignment == 1 ? w / 2.0f : static_cast<float>(w);
    // Writes the pixels directly, so it runs between the two drawing sessions and leaves nothing
    // of the measuring pass under the text.
    clearPixels(image, w, h);
    image->beginDrawing();
    // Makes up for a shortened text whose height differs from the full one: with heights 16 and
    // 14, a start of 3 becomes 1. Equal heights change nothing.
    if (alignment == 1 || alignment == 2)
        y0 -= lastHeight - full.height;
    pen.draw(shown, x0, y0, &color, alignment, nullptr);
    image->endDrawing();
    toBackBufferOrder(image);
    return result;
}

// A rep of another kind is left in place, and the setText forms then do nothing.
ZnPanTextItemRep* ZnPanTextItem::textRep()
{
    if (!rep())
        setRep(new ZnPanTextItemRep(name() + "Rep", this));
    return dynamic_cast<ZnPanTextItemRep*>(rep());
}

void ZnPanTextItem::setText(const kyString::IString& text, int alignment)
{
    if (ZnPanTextItemRep* r = textRep()) {
        r->setText(text, alignment);
        r->reset();
    }
}

void ZnPanTextItem::setText(const kyString::IString& text, float fontSize, int alignment)
{
    if (ZnPanTextItemRep* r = textRep()) {
        r->setText(text, fontSize, alignment);
        r->reset();
    }
}

void ZnPanTextItem::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                            int alignment)
{
    if (ZnPanTextItemRep* r = textRep()) {
        r->setText(text, fontSize, fontFamily, alignment);
        r->reset();
    }
}

void ZnPanTextItem::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                            kyUI::Color* color, int alignment)
{
    if (ZnPanTextItemRep* r = textRep()) {
        r->setText(text, fontSize, fontFamily, color, alignment);
        r->reset();
    }
}

void ZnPanTextItem::setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily,
                            kyUI::Color* color, int alignment, bool bold, bool italic, bool underline, bool strikeOut,
                            float verticalOffset)
{
    if (ZnPanTextItemRep* r = textRep()) {
        r->setText(text, fontSize, fontFamily, color, alignment, bold, italic, underline, strikeOut, verticalOffset);
        r->reset();
    }
}

// The small image serves only as a surface to measure on and is released with its holder. The font
// size is used as given, without the doubling that imageForState() applies.
kyUI::Rectangle measureTextRect(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily)
{
    ilImageRef holder(ZnDrawImage::create(10, 10));
    auto* image = static_cast<ZnDrawImage*>(holder.get());
    DrawBox box;
    image->beginDrawing();
    image->drawText(text, 0, 0, fontSize, nullptr, kAlignNear, &fontFamily, &box);
    image->endDrawing();
    return kyUI::Rectangle(box.x, box.y, box.width, box.height);
}

// The fraction is cut off, not rounded: 37.9 gives 37.
int measureTextWidth(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily)
{
    return static_cast<int>(measureTextRect(text, fontSize, fontFamily).width());
}

int measureTextHeight(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily)
{
    return static_cast<int>(measureTextRect(text, fontSize, fontFamily).height());
}
