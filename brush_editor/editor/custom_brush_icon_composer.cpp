/*
 * Builds the palette and marking-menu icons of a custom brush from its texture. The texture is
 * loaded into a plain byte picture, stretched to the size of a frame image, tinted first if it is
 * a shape, cut by a mask and laid over the frame; the result is then saved under the name the icon
 * provider gives. Pixels are handled as four bytes with the colour already multiplied by alpha,
 * and the compositing steps rely on that. Frames and masks are cached in the composer, while the
 * texture is loaded anew for each request.
 */
#include "brush_editor/editor/custom_brush_icon_composer.h"

#include "brush_editor/editor/brush_editor_controller.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/images/custom_brush_manager.h"
#include "brushes/library/brush_icon_provider.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"

#include <algorithm>
#include <cmath>

using kyString::IString;

namespace {

ZnCustomBrushIconComposer* g_installed = nullptr;

// Multiplies two bytes as fractions of 255. Adding 127 rounds to the nearest value: 200 × 200
// gives 157, where plain division would give 156. A factor of 255 leaves the other value
// unchanged.
std::uint8_t product(unsigned a, unsigned b) { return std::uint8_t((a * b + 127) / 255); }

// The texture stretched to w × h, nearest pixel, as four channels.
ZnIconPicture stretched(const ZnIconPicture& texture, int w, int h)
{
    ZnIconPicture out;
    out.width = w;
    out.height = h;
    // Zero-filled, so an empty texture yields a fully transparent picture of the requested size.
    out.pixels.assign(size_t(w) * size_t(h) * 4, 0);
    if (texture.isEmpty())
        return out;
    for (int y = 0; y < h; ++y) {
        // Maps a target row to its source row: from 256 rows to 32, row 5 reads row 40. The
        // product is formed in 64 bits so that large sizes do not overflow int.
        const int sy = std::min(texture.height - 1, int((long long)y * texture.height / h));
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(texture.width - 1, int((long long)x * texture.width / w));
            const std::uint8_t* s =
                &texture.pixels[(size_t(sy) * size_t(texture.width) + size_t(sx)) * size_t(texture.channels)];
            std::uint8_t* d = &out.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // A one-channel texture repeats its value in all four channels, so its grey level also
            // becomes the alpha.
            for (int c = 0; c < 4; ++c)
                d[c] = texture.channels == 4 ? s[c] : s[0];
        }
    }
    return out;
}

// destination × mask, then the frame under it.
ZnIconPicture maskedOverFrame(ZnIconPicture icon, const ZnIconPicture& frame, const ZnIconPicture& mask)
{
    const size_t count = size_t(icon.width) * size_t(icon.height);
    const ZnIconPicture m = iconMask(mask);
    const bool masked = m.width == icon.width && m.height == icon.height;
    const bool framed = frame.channels == 4 && frame.width == icon.width && frame.height == icon.height;
    for (size_t i = 0; i < count; ++i) {
        std::uint8_t* d = &icon.pixels[i * 4];
        // A mask whose size differs from the icon's counts as no cover at all: the drawing
        // vanishes and only the frame remains.
        const unsigned cover = masked ? m.pixels[i] : 0;
        for (int c = 0; c < 4; ++c)
            d[c] = product(d[c], cover);
        if (framed) {
            // Taken after masking and before the loop below changes d[3], since it is the share of
            // the frame that shows through. With an alpha of 64 it is 191, so a frame value of 255
            // adds 191. The sum is capped because a colour larger than its alpha could pass 255.
            const unsigned keep = 255 - d[3];
            for (int c = 0; c < 4; ++c)
                d[c] = std::uint8_t(std::min(255u, product(frame.pixels[i * 4 + size_t(c)], keep) + unsigned(d[c])));
        }
    }
    return icon;
}

// Clamps before scaling, so 1.7 gives 255 and a negative value 0; 0.5 gives 128.
std::uint8_t channelByte(float value) { return std::uint8_t(std::lround(std::min(std::max(value, 0.0f), 1.0f) * 255)); }

}  // namespace

// Accepts one or four channels. A null image, another channel count or a failed read gives an
// empty picture, which callers test with isEmpty.
ZnIconPicture ZnIconPicture::fromImage(ilImage* image)
{
    ZnIconPicture picture;
    if (!image)
        return picture;
    ilMBMemoryImg copy(image);
    const int channels = copy.getCsize();
    if (channels != 1 && channels != 4)
        return picture;
    picture.width = copy.getXsize();
    picture.height = copy.getYsize();
    picture.channels = channels;
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height) * size_t(channels), 0);
    if (picture.isEmpty() || copy.readTile2D(0, 0, picture.width, picture.height, picture.pixels.data(), 0, 0,
                                             picture.width, picture.height) != 0)
        return ZnIconPicture();
    return picture;
}

ilImageRef ZnIconPicture::toImage() const
{
    if (isEmpty() || channels != 4)
        return ilImageRef();
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    // The reference takes hold of the new image at once, before the pixels are copied and the
    // image is handed out.
    ilImageRef ref(image);
    // The copy is bounded by pixels and not by the image buffer, so pixels must hold exactly width
    // × height × 4 bytes.
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint8_t*>(image->getBuffer()));
    return ref;
}

// Reduces a picture to one coverage byte per pixel: a one-channel picture is used as it stands, a
// four-channel one gives its alpha. Pixels beyond the end of a short buffer stay 0.
ZnIconPicture iconMask(const ZnIconPicture& picture)
{
    if (picture.channels == 1)
        return picture;
    ZnIconPicture mask;
    mask.width = picture.width;
    mask.height = picture.height;
    mask.channels = 1;
    const size_t count = size_t(picture.width) * size_t(picture.height);
    mask.pixels.resize(count);
    for (size_t i = 0; i < count && i * 4 + 3 < picture.pixels.size(); ++i)
        mask.pixels[i] = picture.pixels[i * 4 + 3];
    return mask;
}

ZnIconPicture composeTextureIcon(const ZnIconPicture& texture, const ZnIconPicture& frame, const ZnIconPicture& mask)
{
    return maskedOverFrame(stretched(texture, frame.width, frame.height), frame, mask);
}

ZnIconPicture composeShapeIcon(const ZnIconPicture& texture, const ZnIconPicture& frame, const ZnIconPicture& mask,
                               const kyColorRGBA& colour)
{
    const ZnIconPicture drawn = stretched(texture, frame.width, frame.height);
    ZnIconPicture icon = drawn;
    const std::uint8_t alpha = channelByte(colour.a);
    // The colour is multiplied by its alpha here because the later steps expect that form: red at
    // half alpha becomes 128, 0, 0, 128.
    const std::uint8_t fill[4] = {product(channelByte(colour.r), alpha), product(channelByte(colour.g), alpha),
                                  product(channelByte(colour.b), alpha), alpha};
    const size_t count = size_t(icon.width) * size_t(icon.height);
    for (size_t i = 0; i < count; ++i) {
        // The first channel of the texture is the shape's coverage. At 128, the half-transparent
        // red above drops to 64, 0, 0, 64.
        const unsigned coverage = drawn.pixels[i * 4];
        for (int c = 0; c < 4; ++c)
            icon.pixels[i * 4 + size_t(c)] = product(fill[c], coverage);
    }
    return maskedOverFrame(icon, frame, mask);
}

ZnCustomBrushIconComposer& ZnCustomBrushIconComposer::instance()
{
    static ZnCustomBrushIconComposer composer;
    return g_installed ? *g_installed : composer;
}

void ZnCustomBrushIconComposer::setInstance(ZnCustomBrushIconComposer* composer) { g_installed = composer; }

ZnIconPicture ZnCustomBrushIconComposer::picture(const IString& fileName)
{
    for (const auto& entry : m_pictures)
        if (entry.first == fileName)
            return entry.second;
    ZnIconPicture loaded;
    if (kyResourceManager* resources = kyResourceManager::instance()) {
        // Resource images come without a reference of their own.
        ilImageRef image(resources->loadImage(fileName.c_str()));
        loaded = ZnIconPicture::fromImage(image.get());
    }
    // Failed loads are stored as well, as empty pictures, so a missing resource is looked up once
    // per composer and not for every icon.
    m_pictures.emplace_back(fileName, loaded);
    return loaded;
}

// Goes through the editor's texture manager, so a replacement set there also serves the icons.
ilImageRef ZnCustomBrushIconComposer::loadTexture(const IString& textureName)
{
    return ZnBrushEditorController::textureManager().loadTexture(textureName);
}

bool ZnCustomBrushIconComposer::saveIcon(const ZnIconPicture& icon, const IString& fileName)
{
    ZnBrushPresetIconManager* icons = ZnBrushPresetIconManager::instance();
    ilImageRef image = icon.toImage();
    // False when there is no icon manager or the picture is empty or not four-channel.
    return icons && image && icons->saveTextureIcon(image.get(), fileName);
}

void ZnCustomBrushIconComposer::makeTextureIcons(const IString& textureName)
{
    // The colour is a placeholder, since makeIcons reads it only for shapes.
    makeIcons(textureName, false, kyColorRGBA());
}

void ZnCustomBrushIconComposer::makeShapeIcons(const IString& textureName, const kyColorRGBA& colour)
{
    makeIcons(textureName, true, colour);
}

void ZnCustomBrushIconComposer::makeIcons(const IString& textureName, bool shape, const kyColorRGBA& colour)
{
    ilImageRef image = loadTexture(textureName);
    const ZnIconPicture texture = ZnIconPicture::fromImage(image.get());
    if (texture.isEmpty())
        return;
    ZnBrushIconProvider& provider = ZnBrushIconProvider::instance();
    const ZnIconFileNames palette = provider.textureIconFileNames(textureName);
    const ZnIconFileNames menu = provider.textureMarkingMenuIconFileNames(textureName);
    // The entries refer to the names inside palette and menu, so both must outlive this table. The
    // menu has no pressed state here.
    const struct {
        const IString& name;
        const char16_t* frame;
    } icons[] = {
        {palette.normal, u"palette_customTexture_background.png"},
        {palette.over, u"palette_customTexture_over.png"},
        {palette.pressed, u"palette_customTexture_press.png"},
        {menu.normal, u"TextureMM_background.png"},
        {menu.over, u"TextureMM_over.png"},
    };
    // Two rounds, normal and double resolution. Frame, mask and saved file go through the same
    // sized call, which keeps their sizes matched, and both rounds stretch from the full texture.
    for (bool doubled : {false, true}) {
        auto sized = [doubled](const IString& name) { return doubled ? doubleResolutionName(name) : name; };
        const ZnIconPicture mask = picture(sized(IString(u"palette_customTexture_mask.png")));
        for (const auto& icon : icons) {
            if (icon.name.isEmpty())
                continue;
            const ZnIconPicture frame = picture(sized(IString(icon.frame)));
            // A missing frame skips just this icon, since the frame sets the size to draw at.
            if (frame.isEmpty())
                continue;
            saveIcon(shape ? composeShapeIcon(texture, frame, mask, colour) : composeTextureIcon(texture, frame, mask),
                     sized(icon.name));
        }
    }
}
