/*
 * Keeps the custom colour slots, draws them into the window's image and answers which slot lies
 * under a point. A slot's colour is one 32-bit word with blue in the low byte, and setSlot writes
 * it to the slot and its preference together so that the two agree. rebuildImage composes and
 * places the slots, then rebuilds the hit regions from those places, so hit tests depend on it
 * having run. Changing a colour or the selection does not redraw by itself.
 */
#include "colour/editor/color_palette.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <algorithm>

using kyString::IString;

namespace {

constexpr int kResetColors = 2;
constexpr const char16_t* kColumnPictures[4] = {u"BkgdleftColour.png", u"BkgdCntLeftColour.png",
                                                u"BkgdCntRightColour.png", u"BkgdRightColour.png"};
constexpr const char16_t* kHighlightPicture = u"BkgdColour_over.png";
constexpr const char16_t* kMaskPicture = u"BkgdColour_Mask.png";

// Rounds to the nearest byte but does not clamp: 1.2 gives 306, which wraps to 50, so channels are
// expected within 0 to 1.
int byteOf(float channel) { return int(channel * 255.0f + 0.5f) & 0xFF; }

// Sides below 1 are raised to 1 and the pixels start as zero. The caller takes ownership, here by
// wrapping the result in an ilImageRef.
ilMBMemoryImg* newImage(int width, int height, int channels)
{
    auto* image =
        new ilMBMemoryImg(ilSize(std::max(1, width), std::max(1, height), 1, channels), ilUInt8, ilInterleaved);
    std::fill_n(static_cast<unsigned char*>(image->getBuffer()),
                std::size_t(image->getXsize()) * std::size_t(image->getYsize()) * std::size_t(channels), 0);
    return image;
}

// The cast is unchecked: the image must be an ilMBMemoryImg with four interleaved 8-bit channels,
// as newImage makes for 4 channels.
uint32_t* wordsOf(ilImage* image) { return static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer()); }

ilImageRef loadPicture(const char16_t* name)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return ilImageRef(resources ? resources->loadImage(name) : nullptr);
}

// A 4-channel copy in the DIB's word order (the loaded picture has the
// paint core's, red in the low byte).
ilImageRef dibCopy(ilImage* picture)
{
    // A missing picture or one without four channels gives an empty reference, which compose takes
    // as nothing to put behind the slot.
    if (!picture || picture->getCsize() != 4)
        return ilImageRef();
    const int width = picture->getWidth(), height = picture->getHeight();
    ilImageRef copy(newImage(width, height, 4));
    copy->copyRegion(0, 0, 0, width, height, 1, picture, 0, 0, 0, nullptr, 1);
    Gdiplus::swapRedBlue(wordsOf(copy.get()), std::size_t(width) * std::size_t(height));
    return copy;
}

// The picture's alpha as a 1-channel image (a 1-channel picture copied).
ilImageRef maskOf(ilImage* picture)
{
    if (!picture)
        return ilImageRef();
    const int width = picture->getWidth(), height = picture->getHeight();
    ilImageRef mask(newImage(width, height, 1));
    auto* alpha = static_cast<unsigned char*>(static_cast<ilMBMemoryImg*>(mask.get())->getBuffer());
    if (picture->getCsize() == 1) {
        mask->copyRegion(0, 0, 0, width, height, 1, picture, 0, 0, 0, nullptr, 1);
    } else {
        ilImageRef words(newImage(width, height, 4));
        words->copyRegion(0, 0, 0, width, height, 1, picture, 0, 0, 0, nullptr, 1);
        // No red and blue swap is needed, since alpha is the high byte in either order.
        const uint32_t* w = wordsOf(words.get());
        for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
            alpha[i] = static_cast<unsigned char>(w[i] >> 24);
    }
    return mask;
}

// The preference keeps the word's bytes as red, green, blue and alpha in
// that order, so toPackedRGBA gives the word back.
kyColorRGBA preferenceOf(uint32_t word)
{
    return kyColorRGBA((word & 0xFF) / 255.0f, (word >> 8 & 0xFF) / 255.0f, (word >> 16 & 0xFF) / 255.0f,
                       (word >> 24 & 0xFF) / 255.0f);
}

// Inverse of preferenceOf. Because a word has blue in its low byte, the preference's red member
// holds the colour's blue: 0xFFFF8000 is kept as red 0, green 128 / 255, blue 1.
uint32_t wordOf(const kyColorRGBA& preference)
{
    uint32_t word = 0;
    preference.toPackedRGBA(&word);
    return word;
}

// Names count from 1, so index 0 is "Custom 01" and index 71 is "Custom 72". They are the keys
// under which the colours are kept, so changing the format would lose the link to stored ones.
IString slotName(int index)
{
    IString name;
    name.format(u"Custom %02d", index + 1);
    return name;
}

}  // namespace

// One row of four slots for each full 36 pixels of screen height above 400. A height of 1080 gives
// 680 / 36 = 18 rows, so 648 pixels and 72 slots; 400 or less gives none.
ZnCustomPaletteLayout customPaletteLayoutFor(int screenHeight)
{
    const int rows = screenHeight > 400 ? (screenHeight - 400) / 36 : 0;
    return ZnCustomPaletteLayout{36 * rows, 4 * rows};
}

const ZnCustomPaletteLayout& customPaletteLayout()
{
    // Measured once per process, so a later change of screen resolution does not alter the number
    // of slots.
    static const ZnCustomPaletteLayout layout = customPaletteLayoutFor(w32::GetSystemMetrics(w32::SM_CYSCREEN));
    return layout;
}

// Packs as alpha, red, green, blue from the high byte down: red 1, green 0.5, blue 0 and alpha 1
// become 0xFFFF8000.
uint32_t paletteWord(const kyColorRGBA& color)
{
    return uint32_t(byteOf(color.b)) | uint32_t(byteOf(color.g)) << 8 | uint32_t(byteOf(color.r)) << 16 |
           uint32_t(byteOf(color.a)) << 24;
}

// This word, 0xFFD8D5D5, doubles as the mark of an empty slot: compose compares colours with the
// palette's empty colour, so a slot given exactly this grey is drawn as empty.
uint32_t emptyPaletteWord()
{
    static const uint32_t word = paletteWord(kyColorRGBA(216 / 255.0f, 213 / 255.0f, 213 / 255.0f, 1.0f));
    return word;
}

// A slot

kyColorPaletteSlot::kyColorPaletteSlot(int index, int x, int y, ilImageRef columnPicture, ilImageRef highlight,
                                       ilImageRef mask, kyColorPalette* owner)
    : m_mask(std::move(mask)),
      m_columnPicture(std::move(columnPicture)),
      m_highlight(std::move(highlight)),
      m_owner(owner),
      m_x(x),
      m_y(y),
      m_index(index),
      m_color(emptyPaletteWord())
{}

// Fills a square with the colour, cuts it to the mask when the slot is selected or empty, and
// blends the background picture behind it. The returned image belongs to the slot and is
// overwritten by the next call.
ilImage* kyColorPaletteSlot::compose(int state)
{
    const int width = m_mask ? m_mask->getWidth() : kSize, height = m_mask ? m_mask->getHeight() : kSize;
    if (m_composed && (m_composed->getWidth() != width || m_composed->getHeight() != height))
        m_composed = ilImageRef();
    if (!m_composed)
        m_composed = ilImageRef(newImage(width, height, 4));
    uint32_t* words = wordsOf(m_composed.get());
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::fill_n(words, count, m_color);
    if ((state == 1 || m_color == m_owner->emptyColor()) && m_mask) {
        // Cut to the mask's shape: every channel times the mask's coverage.
        const auto* mask = static_cast<const unsigned char*>(static_cast<ilMBMemoryImg*>(m_mask.get())->getBuffer());
        for (std::size_t i = 0; i < count; ++i) {
            uint32_t out = 0;
            // Scaling alpha along with the colours keeps them in proportion, so the picture shows
            // through where the mask is thin. The 127 rounds: 200 under a mask of 128 gives 25727
            // / 255 = 100.
            for (int shift = 0; shift < 32; shift += 8)
                out |= ((words[i] >> shift & 0xFF) * mask[i] + 127) / 255 << shift;
            words[i] = out;
        }
    }
    ilImage* under = state == 1 ? m_highlight.get() : m_columnPicture.get();
    if (under) {
        paintcore::ImageBlender blender(m_composed.get());
        blender.SetBlendType(paintcore::ImageBlender::Behind);
        blender.Blend(0, 0, width, height, under, 0, 0, nullptr);
    }
    return m_composed.get();
}

// The palette

kyColorPalette::kyColorPalette() : kyColorPalette(customPaletteLayout()) {}

kyColorPalette::kyColorPalette(const ZnCustomPaletteLayout& layout)
    : m_empty(emptyPaletteWord()), m_height(std::max(0, layout.height))
{
    kyPreferenceResetEventHandler::registerHandler(this);
    const ilImageRef highlight = dibCopy(loadPicture(kHighlightPicture).get());
    const ilImageRef mask = maskOf(loadPicture(kMaskPicture).get());
    ilImageRef columns[4];
    for (int c = 0; c < 4; ++c)
        columns[c] = dibCopy(loadPicture(kColumnPictures[c]).get());
    // The preferences are registered for the slots there are, never for a
    // negative count.
    const int count = std::max(0, layout.slotCount);
    for (int i = 0; i < count; ++i) {
        // The pictures are loaded once and shared: slots of the same column hold the same
        // background, and all hold one highlight and one mask. Positions stay 0, 0 until
        // rebuildImage.
        m_slots.push_back(std::make_unique<kyColorPaletteSlot>(i, 0, 0, columns[i % 4], highlight, mask, this));
        kyColorRGBA* preference = kyUserPreferenceColor::registerOrGet(slotName(i), preferenceOf(m_empty));
        // Kept at the same index as its slot; setSlot and beforeReset rely on the two lists
        // running in step.
        m_preferences.push_back(preference);
        m_slots.back()->setColor(wordOf(*preference));
    }
}

kyColorPalette::~kyColorPalette() { kyPreferenceResetEventHandler::unregisterHandler(this); }

void kyColorPalette::setWindowImage(ilImage* image)
{
    m_window = ilImageRef(image);
    // Dropped first, so that a null image, or one that is not an ilMBMemoryImg, leaves no drawing
    // surface from the previous window.
    m_drawing = ilImageRef();
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image);
    if (!memory)
        return;
    m_drawing = ilImageRef(new ilMBMemoryImg(memory->getBuffer(),
                                             ilSize(image->getWidth(), image->getHeight(), 1, image->getCsize()),
                                             image->getDataType(), image->getOrder()));
}

// Repaints everything from the background up. Without a drawing surface the slots are still given
// their positions, because hit testing needs them.
void kyColorPalette::rebuildImage()
{
    if (m_drawing) {
        paintcore::ImageBlender blender(m_drawing.get());
        const uint32_t background = paletteWord(kyColorRGBA(131 / 255.0f, 144 / 255.0f, 156 / 255.0f, 1.0f));
        blender.FillRect(0, 0, m_drawing->getWidth(), m_drawing->getHeight(), &background);
        blender.SetBlendType(paintcore::ImageBlender::Over);
        for (const auto& slot : m_slots) {
            const int i = slot->index();
            // Rows are filled from the bottom up, slot 0 being at the lower left. With 36-pixel
            // slots and a height of 648, slot 5 is in column 1 of the second row: x = 36, y = 648
            // - 36 - 37 = 575.
            const int x = (i % 4) * kyColorPaletteSlot::kSize, y = m_height - (i / 4) * kyColorPaletteSlot::kSize - 37;
            ilImage* picture = slot->compose(slot->state());
            blender.Blend(x, y, picture->getWidth(), picture->getHeight(), picture, 0, 0, nullptr);
            slot->setPosition(x, y);
        }
    } else {
        for (const auto& slot : m_slots) {
            const int i = slot->index();
            slot->setPosition((i % 4) * kyColorPaletteSlot::kSize, m_height - (i / 4) * kyColorPaletteSlot::kSize - 37);
        }
    }
    rebuildHotRegions();
}

// Each slot gets three strips, 9 + 18 + 9 = 36 wide, with ids starting at 1 so that values below 1
// can mean no hit. Slot 4 has ids 13, 14 and 15, and (id - 1) / 3 gives 4 for each.
void kyColorPalette::rebuildHotRegions()
{
    m_hotRegion.clear();
    for (const auto& slot : m_slots) {
        const int k = slot->index(), x = slot->x(), y = slot->y();
        m_hotRegion.addRect(3 * k + 1, x, y, 9, 36);
        m_hotRegion.addRect(3 * k + 2, x + 9, y, 18, 36);
        m_hotRegion.addRect(3 * k + 3, x + 27, y, 9, 36);
    }
}

int kyColorPalette::slotIndexAt(int x, int y) const
{
    const int id = m_hotRegion.hitTest(x, y);
    return id < 1 ? -1 : (id - 1) / 3;
}

kyColorPaletteSlot* kyColorPalette::slotAt(int x, int y) const
{
    const int index = slotIndexAt(x, y);
    return index >= 0 && index < slotCount() ? m_slots[std::size_t(index)].get() : nullptr;
}

// Returns -1 off the slots, 2 on the right strip between two filled neighbours, and 0 elsewhere on
// a slot. A 2 matches the case insertCurrentColor handles, putting the colour at k + 1. Neighbours
// go by index, so slot 3 is followed by slot 4 in the row above.
int kyColorPalette::dropKindAt(int x, int y) const
{
    const int id = m_hotRegion.hitTest(x, y);
    if (id < 1)
        return -1;
    const int k = (id - 1) / 3;
    if (id == 3 * k + 3 && k < slotCount() - 1 && !isEmpty(k) && !isEmpty(k + 1))
        return 2;
    return 0;
}

bool kyColorPalette::selectSlot(int index)
{
    // Clearing first keeps at most one slot in state 1, and an index out of range simply leaves
    // nothing selected.
    clearSelection();
    if (index < 0 || index >= slotCount())
        return false;
    m_highlighted = index;
    m_slots[std::size_t(index)]->setState(1);
    return true;
}

void kyColorPalette::clearSelection()
{
    if (m_highlighted >= 0 && m_highlighted < slotCount())
        m_slots[std::size_t(m_highlighted)]->setState(0);
    m_highlighted = -1;
}

// Does not check the index; callers make sure it is within the slots.
void kyColorPalette::setSlot(int index, uint32_t word)
{
    m_slots[std::size_t(index)]->setColor(word);
    *m_preferences[std::size_t(index)] = preferenceOf(word);
}

void kyColorPalette::storeCurrentColor(int index)
{
    if (index >= 0 && index < slotCount())
        setSlot(index, m_current);
}

// Puts the current colour after slot k by moving the following colours up to the first empty slot.
// With slot 4 the first empty one after k = 1, slot 3 goes to 4, slot 2 to 3 and the current
// colour to 2.
void kyColorPalette::insertCurrentColor(int k)
{
    const int n = slotCount();
    if (k < 0 || k > n - 2)
        return;
    // If no slot after k is empty, the shift runs to the end and the last slot's colour is lost.
    int e = n - 1;
    for (int j = k + 1; j < n; ++j)
        if (isEmpty(j)) {
            e = j;
            break;
        }
    // Goes downwards because each step reads the slot below; upwards, one colour would be copied
    // over all the rest. An empty slot k + 1 means no shift at all.
    for (int j = e; j >= k + 2; --j)
        setSlot(j, m_slots[std::size_t(j - 1)]->color());
    setSlot(k + 1, m_current);
}

void kyColorPalette::beforeReset(int kind)
{
    if (!(kind & kResetColors))
        return;
    for (int i = 0; i < slotCount(); ++i) {
        kyUserPreference::resetByName(slotName(i));
        // The slot is read back after its preference was reset, so it shows the default again; the
        // picture changes at the next rebuild.
        m_slots[std::size_t(i)]->setColor(wordOf(*m_preferences[std::size_t(i)]));
    }
}
