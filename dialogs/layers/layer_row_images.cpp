// The row pictures of the layer lists: a thumbnail or icon of the layer,
// state colours, overlays, the name and blend-mode labels and the insertion
// lines of a row drag; and the layer icon that numbers new layers.
// Coordinates are the row picture's own: x from the left edge, y from its
// first row.
#include "dialogs/layers/layers_editor_controller.h"

#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "paintcore/stamps/resample_image.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "windows/drawing/draw_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using paintcore::ImageBlender;
using paintcore::PaintManager;

namespace {

// Goes in the stack argument of paint manager calls, where other calls pass stackIndex.
constexpr int kCurrentStack = -2;

PaintManager& paint() { return PaintManager::Instance(); }

kyColorRGBA rgba(int r, int g, int b, int a) { return kyColorRGBA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

const kyColorRGBA kHiddenFill = rgba(222, 222, 222, 255);
const kyColorRGBA kPlainFill = rgba(240, 240, 240, 255);
const kyColorRGBA kDraggedFill = rgba(199, 214, 223, 255);
const kyColorRGBA kMovedFill = rgba(186, 183, 176, 255);
const kyColorRGBA k3DFill = rgba(213, 180, 215, 255);
const kyColorRGBA kAbove3DFill = rgba(199, 214, 223, 255);
const kyColorRGBA kBelow3DFill = rgba(160, 181, 193, 255);
const kyColorRGBA kCurrentBorder = rgba(118, 166, 202, 255);
const kyColorRGBA kDivider = rgba(186, 183, 176, 255);
const kyColorRGBA kBlack = rgba(0, 0, 0, 255);
// Opaque white is the same word with or without premultiplication, so it needs no colorToPixel.
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;

// Four bytes a pixel, all zero, which is fully transparent in premultiplied form, so pictures laid
// over it keep their own edges. The result is a raw pointer; buildLayerIcon and buildRow hand it
// to an ilImageRef at once.
ilMBMemoryImg* newClearImage(int width, int height)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    std::memset(image->getBuffer(), 0, std::size_t(width) * std::size_t(height) * 4);
    return image;
}

// One blender on a picture, blend type over unless set otherwise.
class Canvas {
public:
    // The reference taken here is the one the destructor gives back. Copying is deleted because
    // two canvases on one blender would give it back twice.
    explicit Canvas(ilImage* target) : m_blender(new ImageBlender(target)) { m_blender->Ref(); }
    ~Canvas() { m_blender->Unref(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void type(int blendType) { m_blender->SetBlendType(blendType); }
    // Width and height crop and never scale: a box larger than the source shrinks to the source,
    // and a negative size means the whole of it. A 100 wide picture blended with w 140 is drawn
    // 100 wide. Callers rely on this when they pass the row's W and H for a label. A null source
    // is skipped, so the result of loadImage can be passed on untested.
    void blend(ilImage* source, int x, int y, int w = -1, int h = -1)
    {
        if (!source)
            return;
        w = std::min(w < 0 ? source->getXsize() : w, source->getXsize());
        h = std::min(h < 0 ? source->getYsize() : h, source->getYsize());
        m_blender->Blend(x, y, w, h, source, 0, 0, nullptr);
    }
    // The pixel must already be premultiplied; the overload below converts a colour first.
    void fill(int x, int y, int w, int h, uint32_t pixel) { m_blender->FillRect(x, y, w, h, &pixel); }
    void fill(int x, int y, int w, int h, const kyColorRGBA& color) { fill(x, y, w, h, colorToPixel(color)); }

private:
    ImageBlender* m_blender;
};

// Every pixel of the row: the fill colour when hidden, else the background
// picture (transparent where it does not reach, or without one).
void layGround(ilImage* row, ilImage* background, bool hidden, const kyColorRGBA& fill)
{
    // buildRow allocates the row without clearing it, so both paths below have to write every
    // pixel before something is blended on it.
    const int W = row->getXsize(), H = row->getYsize();
    auto* pixels = static_cast<uint32_t*>(static_cast<ilMemoryImg*>(row)->getBuffer());
    const std::size_t count = std::size_t(W) * std::size_t(H);
    if (hidden) {
        std::fill(pixels, pixels + count, colorToPixel(fill));
        return;
    }
    std::memset(pixels, 0, count * 4);
    // The cast gives null for a null background as well, and a picture without four channels is
    // passed over; in both cases the row stays transparent.
    auto* picture = dynamic_cast<ilMemoryImg*>(background);
    if (!picture || picture->getCsize() != 4)
        return;
    const int w = std::min(W, picture->getXsize()), h = std::min(H, picture->getYsize());
    const auto* source = static_cast<const uint32_t*>(picture->getBuffer());
    // Copied line by line because the row and the picture may differ in width, so their lines
    // start at different offsets.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + std::size_t(y) * std::size_t(W),
                    source + std::size_t(y) * std::size_t(picture->getXsize()), std::size_t(w) * 4);
}

// The labels' glow: their blurred shape in the fill colour, laid behind them
// four times.
void layGlow(ilImage* labels, const kyColorRGBA& fill)
{
    ilImageRef glow(new paintcore::ilConvolutionImg(labels));
    paintcore::ConvolutionKernel kernel;
    kernel.Init(-1.0f, 2.0f, 1.0f / 3.0f);
    static_cast<paintcore::ilConvolutionImg*>(glow.get())->Apply(kernel);
    // The fill colour at the blurred coverage (the colour times the
    // destination's alpha).
    auto* pixels = static_cast<uint32_t*>(static_cast<ilMemoryImg*>(glow.get())->getBuffer());
    const uint32_t colour = colorToPixel(fill);
    const std::size_t count = std::size_t(glow->getXsize()) * std::size_t(glow->getYsize());
    for (std::size_t i = 0; i < count; ++i) {
        // Coverage is the top byte, where colorToPixel puts alpha.
        const uint32_t a = pixels[i] >> 24;
        uint32_t word = 0;
        // Scales the four channels alike, alpha included, so the word stays premultiplied. The
        // added 127 rounds: a channel of 240 at coverage 128 gives (30720 + 127) / 255 = 120.
        for (int shift = 0; shift < 32; shift += 8)
            word |= (((colour >> shift) & 0xFFu) * a + 127) / 255 << shift;
        pixels[i] = word;
    }
    Canvas behind(labels);
    behind.type(ImageBlender::Behind);
    // Behind fills only what the labels leave open, so the letters stay sharp while the glow
    // builds up. Where the glow covers half, the four passes reach 0.5, 0.75, 0.875 and about
    // 0.94.
    for (int i = 0; i < 4; ++i)
        behind.blend(glow.get(), 0, 0);
}

kyString::IString imageName(const char* name) { return kyString::IString(name, kyString::UTF8Encoding); }

bool showPreference(const char16_t* name) { return *kyUserPreferenceBool::registerOrGet(name, true); }

}  // namespace

// Packs a colour as a premultiplied word with alpha in the top byte, then blue, green and red.
// Channels outside 0 to 1 are clamped. Full red at alpha 0.5 gives alpha 128 and red (255 * 128 +
// 127) / 255 = 128, so the word is 0x80000080.
uint32_t colorToPixel(const kyColorRGBA& color)
{
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint32_t a = byte(color.a);
    auto premultiplied = [&](float v) { return (byte(v) * a + 127) / 255; };
    return (a << 24) | (premultiplied(color.b) << 16) | (premultiplied(color.g) << 8) | premultiplied(color.r);
}

// Returns the text unchanged if it fits, else a beginning of it with an ellipsis, or an empty
// string. The width function must measure with the font and size used for drawing, or the cut will
// not match what is drawn.
std::u16string fitLabelText(const std::u16string& text, float available,
                            const std::function<float(const std::u16string&)>& width)
{
    const float drawn = width(text);
    if (drawn <= available)
        return text;
    // Cut to the share that fits, then a character at a time; the ellipsis
    // alone may not fit either, which leaves no text.
    const int n = int(float(text.size()) * available / drawn);
    // One character less than the share, to make room for the ellipsis. With 20 characters drawn
    // 200 wide and 100 available, n is 10, so 9 characters and the dots are tried first.
    std::u16string shown = text.substr(0, std::size_t(std::max(0, n - 1))) + u"...";
    while (available < width(shown)) {
        // Three characters or fewer means that just the dots are left.
        if (shown.size() <= 3)
            return std::u16string();
        // Takes off the three dots and one character, then puts the dots back: "Layer..." becomes
        // "Laye...". The text gets one shorter each pass, so the loop ends.
        shown = shown.substr(0, shown.size() - 4) + u"...";
    }
    return shown;
}

ilImageRef scaledImageCopy(ilImage* image, float factor, int filter)
{
    if (!image)
        return ilImageRef();
    (void)filter;  // the resampler reads bilinearly, the rows' filter
    ilImage* copy = paintcore::ResampleImage(image, factor, factor);
    // The order matters: held takes its own reference before the one from the resampler is
    // dropped, so the copy is not freed in between.
    ilImageRef held(copy);
    copy->unref();
    return held;
}

// Changes the image in place, so a caller that does not own the pixels must copy them first, as
// buildRow does. Colour and alpha are scaled together, which keeps the pixels premultiplied. The
// factor is meant to lie from 0 to 1: 0.2 becomes 51, and a byte of 200 becomes (200 * 51 + 127) /
// 255 = 40. Pixels are taken to be four bytes.
void fadeImage(ilImage* image, float factor)
{
    auto* memory = dynamic_cast<ilMemoryImg*>(image);
    if (!memory)
        return;
    const uint32_t f = uint32_t(factor * 255.0f);
    auto* bytes = static_cast<uint8_t*>(memory->getBuffer());
    const std::size_t count = std::size_t(image->getXsize()) * std::size_t(image->getYsize()) * 4;
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t((bytes[i] * f + 127) / 255);
}

// The first match decides: a drag comes before hidden, and hidden before the layer flags 0x2, 0x8
// and 0x10. A hidden row that is being dragged thus gets the drag colour. dragMoved counts only
// together with dragged. Border and divider are the same for all rows. In buildRow the fill
// colours the ground of a hidden row and the glow behind a dialog row's labels.
ZnLayersEditorController::RowColors ZnLayersEditorController::rowColors(int position, bool dragged, bool dragMoved,
                                                                        bool hidden) const
{
    RowColors colors{kPlainFill, kCurrentBorder, kDivider};
    const uint32_t flags = paint().GetLayerFlags(paint().GetLayerHandle(position, stackIndex), stackIndex);
    if (dragged && dragMoved)
        colors.fill = kMovedFill;
    else if (dragged)
        colors.fill = kDraggedFill;
    else if (hidden)
        colors.fill = kHiddenFill;
    else if (flags & 0x2)
        colors.fill = k3DFill;
    else if (flags & 0x8)
        colors.fill = kAbove3DFill;
    else if (flags & 0x10)
        colors.fill = kBelow3DFill;
    return colors;
}

// Each marker is half of a 17 by 17 square cut along a diagonal, with the diagonal itself black
// and the rest transparent. In row 5, kind 0 blackens columns 0 to 5, kind 1 columns 0 to 11, kind
// 2 columns 11 to 16 and kind 3 columns 5 to 16.
void ZnLayersEditorController::createMarkerImages()
{
    constexpr int kSize = 17;
    for (int kind = 0; kind < 4; ++kind) {
        ilMBMemoryImg* marker = newClearImage(kSize, kSize);
        auto* pixels = static_cast<uint32_t*>(marker->getBuffer());
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // High left, low left, high right, low right.
                const bool black = kind == 0 ? x <= y : kind == 1 ? x <= 16 - y : kind == 2 ? x >= 16 - y : x >= y;
                pixels[y * kSize + x] = black ? 0xFF000000u : 0u;
            }
        m_markers[kind] = marker;
    }
}

void ZnLayersEditorController::buildLayerIcon(int position)
{
    const int handle = paint().GetLayerHandle(position, stackIndex);
    if (handle == -1)
        return;
    const uint32_t flags = paint().GetLayerFlags(handle, stackIndex);
    // Flag 0x2 is tested before 0x4, so a layer with both gets the 3D picture.
    const char* base = (flags & 0x2)    ? "Text3DLayerImage.png"
                       : !(flags & 0x4) ? "TextLayerImage.png"
                                        : "TextTextImage.png";
    // The icon is drawn at scale 1 whatever the rows' scale.
    const int savedScale = m_uiScale;
    // Set for the image loading below and put back before the icon is stored. A return added in
    // between would leave the controller at scale 1.
    m_uiScale = 1;
    ilImageRef icon(newClearImage(kIconWidth, kIconHeight));
    Canvas canvas(icon.get());
    canvas.type(ImageBlender::Over);
    const char* nameBytes = paint().GetLayerName(position, stackIndex);
    // A null name is treated as an empty one.
    const std::string name = nameBytes ? nameBytes : "";
    std::string label;
    // The order of the tests matters: a layer without a name gets the camera picture even at
    // position 1, and position 1 gets the background picture whatever its flags. The camera case
    // leaves the label empty, which does no harm because an empty name cannot match the prefix
    // tested at the end.
    if (name.empty()) {
        canvas.blend(loadImage(u"CameraImage.png"), 45, 15, 64, 64);
    } else if (position == 1) {
        canvas.blend(loadImage(u"TextBackgroundImage.png"), 0, 0, 140, 64);
        label = "Background";
    } else if (flags & 0x2) {
        canvas.blend(loadImage(imageName(base)), 8, 25, 120, 54);
        label = "3D Layer";
    } else {
        // The counter moves on only in this branch, so background, 3D and nameless layers use up
        // no number. It also moves on for a layer that keeps its own name.
        const int n = m_layerCounter++;
        canvas.blend(loadImage(imageName(base)), 8, 22, 78, 20);
        auto digit = [&](int d) {
            char file[32];
            std::snprintf(file, sizeof file, "Number%dImage.png", d);
            return loadImage(imageName(file));
        };
        // The picture has room for two digits, so 123 is drawn as 23 while the label reads "Layer
        // 123". Below 10 a single digit is drawn, though the label is padded: 7 gives "Layer 07".
        if (n > 9) {
            canvas.blend(digit((n % 100) / 10), 78, 0, 32, 64);
            canvas.blend(digit(n % 10), 94, 0, 32, 64);
        } else {
            canvas.blend(digit(n), 78, 0, 32, 64);
        }
        char text[32];
        std::snprintf(text, sizeof text, "Layer %02d", n);
        label = text;
    }
    m_uiScale = savedScale;
    paint().SetLayerImage(icon.get(), handle, stackIndex);
    // Only a name made of this 11 character prefix and at least one more character is replaced:
    // "PaintLayer-3" may become "Layer 04", while other names stay.
    if (name.size() > 11 && name.compare(0, 11, "PaintLayer-") == 0)
        paint().SetLayerName(label.c_str(), position, stackIndex);
}

ilImageRef ZnLayersEditorController::nameLabelImage(int position, const kyString::IString& text)
{
    return labelImage(isCurrentRow(position), text);
}

// Draws one line of text on a transparent image of fixed size, shortened to fit, and keeps it for
// reuse. Rows with the same text and width share one image, so callers must blend from it and not
// draw on it.
ilImageRef ZnLayersEditorController::labelImage(bool currentRow, const kyString::IString& text)
{
    const int s = uiScale();
    // The current row leaves less room, as its right side carries the controls: 97 units against
    // 121 for other rows, so 194 and 242 pixels at scale 2.
    const int available = (currentRow ? 118 - 25 - 4 + 8 : 150 - 25 - 4) * s;
    const int height = 24 * s;
    const float size = 9.0f * float(s);
    const kyString::IString font(u"Microsoft Sans Serif");
    // Labels are made again only for a new text or width: rows are rebuilt
    // far more often than names change.
    const LabelKey key{std::u16string(text.c_str()), available, height};
    auto cached = m_labels.find(key);
    if (cached != m_labels.end())
        return cached->second;
    // The whole cache is emptied at the limit. A row that still holds a label keeps it through its
    // own reference.
    if (m_labels.size() >= kLabelCacheLimit)
        m_labels.clear();
    ZnDrawImage* image = ZnDrawImage::create(available, height);
    ilImageRef held(image);
    // Measuring goes through the image that is drawn on afterwards, so it has to exist by now.
    const std::u16string shown = fitLabelText(text.c_str(), float(available), [&](const std::u16string& t) {
        return image->measureText(kyString::IString(t.c_str()), size, font).width;
    });
    // If not even the ellipsis fits, the image stays blank and is cached like any other.
    if (!shown.empty()) {
        const kyColorRGBA black = kBlack;
        // drawText places the text box's lower edge at y (rows run upward).
        image->drawText(kyString::IString(shown.c_str()), 2.0f * float(s), 2.0f * float(s), size, &black,
                        kAlignNear, &font, nullptr);
    }
    m_labels[key] = held;
    return held;
}

// The pane's form of the row. forDragImage leaves out the divider lines beside the drag handle.
ilImageRef ZnLayersEditorController::buildRowImage(int position, bool dragged, bool dragMoved, bool markEdgeHigh,
                                                   bool markEdgeLow, bool forDragImage)
{
    return buildRow(position, false, dragged, dragMoved, markEdgeHigh, markEdgeLow, forDragImage);
}

// The dialog's form of the row. It passes false for forDragImage, which buildRow reads only for
// pane rows.
ilImageRef ZnLayersEditorController::buildDialogRowImage(int position, bool dragged, bool dragMoved, bool markEdgeHigh,
                                                         bool markEdgeLow)
{
    return buildRow(position, true, dragged, dragMoved, markEdgeHigh, markEdgeLow, false);
}

// Paints from back to front: ground, layer picture, overlays, handle and dividers, border, opacity
// slider, labels, insertion marks. Moving a step changes what covers what. The result is empty if
// the position has no layer. Building a row is not free of side effects: the first time it stores
// the display flags, and without a thumbnail it has an icon made, which may rename the layer.
ilImageRef ZnLayersEditorController::buildRow(int position, bool dialogRow, bool dragged, bool dragMoved,
                                              bool markEdgeHigh, bool markEdgeLow, bool forDragImage)
{
    const int s = uiScale();
    const int W = rowWidth(), H = rowHeight();
    const int handle = paint().GetLayerHandle(position, stackIndex);
    if (handle == -1)
        return ilImageRef();
    const bool locked = paint().IsLayerLocked(position, stackIndex);
    const bool preserve = paint().GetPreserveTransparency(position, stackIndex) != 0;
    const bool hidden = !paint().IsLayerVisible(position, stackIndex);
    const bool current = isCurrentRow(position);

    ilImageRef row(new ilMBMemoryImg(ilSize(W, H, 1, 4), ilUInt8, ilInterleaved));
    Canvas canvas(row.get());
    canvas.type(ImageBlender::Over);
    const RowColors colors = rowColors(position, dragged, dragMoved, hidden);
    // The ground first: the hidden row's fill or the background picture. Laid
    // under the picture it gives what laying it behind the picture gives,
    // and the row is composited once less.
    layGround(row.get(), hidden ? nullptr : loadImage(u"LayerEditorBackground.png"), hidden, colors.fill);

    // The display flags come from the preferences the first time.
    uint32_t flags = paint().GetLayerFlags(handle, stackIndex);
    bool showThumb, showName;
    // A zero editor flag means the preferences have not yet been applied to this layer. Once it is
    // set, the layer's own flags decide, and a later change of the preferences does not reach it
    // here.
    if (!paint().GetLayerEditorFlag(position, kCurrentStack)) {
        showThumb = showPreference(u"Display Layer Thumbnail");
        showName = showPreference(u"Display Layer Text Name");
        // Clears both display bits before setting them again and leaves the others alone: 0x84
        // with the thumbnail on and the name off becomes 0x24.
        flags = (flags & ~0xA0u) | (showThumb ? 0x20u : 0u) | (showName ? 0x80u : 0u);
        paint().SetLayerFlags(flags, handle, kCurrentStack);
        paint().SetLayerEditorFlag(1, position, kCurrentStack);
    } else {
        showThumb = (flags & 0x20) != 0;
        showName = (flags & 0x80) != 0;
    }
    // Has to come before the picture is fetched and before the name is read for the label, since
    // it supplies the first and may change the second.
    if (!paint().GetLayerThumbnailImage(handle, stackIndex))
        buildLayerIcon(position);

    ilImageRef picture;
    int px = 0, py = 0;
    if (showThumb) {
        if (paint().IsInProxy(kCurrentStack))
            paint().GetScaledLayerImage(picture, handle, stackIndex, float(s));
        else
            paint().GetScaledLayerImageFlushed(picture, handle, stackIndex, float(s));
        if (picture) {
            // Centred in the 105 units left of the controls: at scale 1 a picture 61 wide starts
            // at (105 - 61) / 2 = 22. A wider one starts at the left edge instead of at a negative
            // x.
            px = std::max(0, (120 * s - 15 * s - picture->getXsize()) / 2);
            py = std::max(0, (H - picture->getYsize()) / 2);
        }
    } else {
        picture = paint().GetLayerThumbnailImage(handle, stackIndex);
        // Brings the icon to a height of 60 units: at scale 2 a picture 40 high is enlarged by 120
        // / 40 = 3. At scale 1 it is used at its own size. The null test is needed because the
        // factor reads the picture's height.
        if (picture && s != 1)
            picture = scaledImageCopy(picture.get(), float(s * 60) / float(picture->getYsize()), 1);
    }
    if (picture) {
        // A hidden row shows its picture at 20 %.
        if (hidden) {
            // Faded on a copy, because the picture can be the layer's stored thumbnail, which
            // would otherwise grow fainter with every rebuild.
            picture = ilImageRef(new ilMBMemoryImg(picture.get()));
            fadeImage(picture.get(), 0.2f);
        }
        // In the current row the picture stops at 120 units, where the dividers and controls
        // begin.
        const int w = current ? std::min(picture->getXsize(), 120 * s) : picture->getXsize();
        canvas.blend(picture.get(), px, py, w, H);
    }
    if (dialogRow && current) {
        ilImage* prime = loadImage(u"PrimeMMBlue.png");
        if (prime)
            canvas.blend(prime, 45 * s, (H - prime->getYsize()) / 2, 140 * s, 64 * s);
    }

    // A full lock hides the sign for locked transparency. Layers with flag 0x2 show neither, as
    // their own overlay follows.
    if (!(flags & 0x2)) {
        ilImage* lock = locked     ? loadImage(u"LockOverlayImage.png")
                        : preserve ? loadImage(u"LockTransparencyOverlayImage.png")
                                   : nullptr;
        if (lock) {
            if (dialogRow)
                canvas.blend(lock, 5, 5);
            else
                canvas.blend(lock, W - lock->getXsize() - 4 * s, 5 * s);
        }
    }
    if (flags & 0x2)
        canvas.blend(loadImage(u"3DOverlayImage.png"), 5 * s, 5 * s);
    if (flags & 0x4)
        if (ilImage* text = loadImage(u"TextOverlayImage.png"))
            canvas.blend(text, 5 * s, (H - text->getYsize()) / 2 + (dialogRow ? 5 : 0));

    // Blue at rest, yellow once the row is picked up, gray when the drag has moved.
    const char* handleName = !dragged ? "MoveLayerBlue.png" : dragMoved ? "MoveLayerGray.png" : "MoveLayerYellow.png";
    const int layerCount = paint().GetLayerCount(stackIndex);
    if (!dialogRow) {
        // For a pane row the handle picture is only a condition: if it loads, the dividers are
        // drawn, but the picture itself is not. A dialog row draws it too, and needs more than one
        // layer.
        if (!forDragImage && current && layerCount > 0 && loadImage(imageName(handleName))) {
            canvas.fill(120 * s, 32 * s, 28 * s, s, colors.divider);
            // The white line lies one unit below the divider and starts one unit further right,
            // but both end at 148 units, which makes the divider look engraved.
            canvas.fill(121 * s, 31 * s, 27 * s, s, kWhitePixel);
        }
    } else {
        if (current && layerCount > 1) {
            canvas.blend(loadImage(imageName(handleName)), 122 * s, 35 * s);
            canvas.fill(120 * s, 32 * s, s, 32 * s, colors.divider);
            canvas.fill(121 * s, 32 * s, s, 32 * s, kWhitePixel);
            canvas.fill(120 * s, 32 * s, 28 * s, s, colors.divider);
            canvas.fill(121 * s, 31 * s, 27 * s, s, kWhitePixel);
        }
        // Draws the lower half of the vertical divider; the block above draws the upper half when
        // there is something to reorder. The horizontal lines are repeated because that block may
        // have been skipped, and drawing them twice in opaque colours changes nothing.
        if (current) {
            canvas.blend(loadImage(u"CustomMMBlue.png"), W - 28 * s, 5 * s);
            canvas.fill(120 * s, 0, s, 32 * s, colors.divider);
            canvas.fill(121 * s, 0, s, 32 * s, kWhitePixel);
            canvas.fill(120 * s, 32 * s, 28 * s, s, colors.divider);
            canvas.fill(121 * s, 31 * s, 27 * s, s, kWhitePixel);
        }
    }

    // Drawn after the picture and dividers so that the frame, one unit thick, is not broken by
    // them.
    if (current) {
        canvas.fill(0, 0, W, s, colors.border);
        canvas.fill(0, 0, s, H, colors.border);
        canvas.fill(0, H - s, W, s, colors.border);
        canvas.fill(W - s, 0, s, H, colors.border);
    }

    if (dialogRow && current && !locked) {
        // Index into both tables below: an active drag comes before hidden, which comes before the
        // normal state.
        const int state = dragged || isOpacityDragActive() ? 2 : hidden ? 1 : 0;
        static const char16_t* const kTracks[] = {u"SliderBlue.png", u"SliderGray.png", u"SliderYellow.png"};
        static const char16_t* const kKnobs[] = {u"PosBlue.png", u"PosGray.png", u"PosYellow.png"};
        if (ilImage* track = loadImage(kTracks[state])) {
            // Places the track left of the 28 unit strip at the right edge. At scale 1, a row 200
            // wide and a track 12 wide give x = 200 - 28 - 1 - 12 + 1 = 160.
            const int x = W - 28 * s - s - track->getXsize() + 1;
            canvas.blend(track, x, s + 1, track->getXsize(), H - 2 * s - 2);
            if (ilImage* knob = loadImage(kKnobs[state])) {
                const float opacity = paint().GetLayerOpacity(position, stackIndex);
                // Opacity 0 puts the knob just inside the lower border, 1 just inside the upper
                // one. With scale 1, a row 64 high and a knob 10 high, the travel is 50, so y runs
                // from 2 to 52 and is 27 at half opacity.
                canvas.blend(knob, x, int(float(H - 2 * s - knob->getYsize() - 2) * opacity + float(s + 1)));
            }
        }
    }

    // The labels only with the name. A pane row takes the name over the row,
    // then the blend mode over both, which is the two laid over each other
    // first and then over the row. A dialog row gathers them first and lays a
    // glow in the row's fill colour behind them.
    if (showName) {
        const char* name = paint().GetLayerName(position, stackIndex);
        ilImageRef label = labelImage(current, kyString::IString(name ? name : "", kyString::UTF8Encoding));
        if (label) {
            ilImageRef gathered;
            // Must start transparent, because the glow takes its shape from the coverage of this
            // image.
            if (dialogRow)
                gathered = newClearImage(W, H);
            Canvas labels(dialogRow ? gathered.get() : row.get());
            labels.type(ImageBlender::Over);
            labels.blend(label.get(), dialogRow ? 25 : 25 * s, 0, W, H);
            // Only a mode other than Normal that the user could have chosen.
            const paintcore::LayerBlendModeInfo* mode =
                paintcore::FindLayerBlendMode(paint().GetLayerBlendMode(handle, kCurrentStack));
            const char16_t* modeText =
                mode && mode->offeredToUser && mode->mode != paintcore::LayerBlendMode::Normal ? mode->name : nullptr;
            if (modeText) {
                // Without a resource manager the untranslated name of the mode is shown.
                kyResourceManager* resources = kyResourceManager::instance();
                const kyString::IString text =
                    resources ? resources->localizedString(modeText) : kyString::IString(modeText);
                ilImageRef modeLabel = labelImage(current, text);
                labels.blend(modeLabel.get(), dialogRow ? 0 : 25 * s, H - 20 * s, W, H);
            }
            if (dialogRow) {
                // The glow comes after both labels are in place, so that it surrounds the two
                // together.
                layGlow(gathered.get(), colors.fill);
                canvas.blend(gathered.get(), 0, 0, W, H);
            }
        }
    }

    // Marks come last so that nothing covers them. A pane row shows one edge at most, the high one
    // first; a dialog row can show both. The pane's high line starts at 64 units and is two units
    // thick, so at scale 2 it takes rows 128 to 131.
    if (!dialogRow) {
        if (markEdgeHigh)
            canvas.fill(0, 64 * s, W, 2 * s, colors.border);
        else if (markEdgeLow)
            canvas.fill(0, 0, W, 2 * s, colors.border);
    } else {
        if (markEdgeHigh) {
            canvas.fill(0, 64 * s, W, 2, kBlack);
            // Nine rows from 57 end at row 65 at scale 1, level with the top of the two pixel
            // line.
            canvas.blend(highLeftMarkerImage(), 0, 57 * s, 9, 9);
            canvas.blend(highRightMarkerImage(), W - 9 * s, 57 * s, 9, 9);
        }
        if (markEdgeLow) {
            canvas.fill(0, 0, W, 2, kBlack);
            canvas.blend(lowLeftMarkerImage(), 0, 0, 9, 9);
            canvas.blend(lowRightMarkerImage(), W - 9 * s, 0, 9, 9);
        }
    }
    return row;
}
