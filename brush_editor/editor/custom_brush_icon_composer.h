#pragma once
// ZnCustomBrushIconComposer: the palette and marking-menu icons of a custom
// brush, made from its texture. The texture is stretched over the frame
// picture, kept only where the icon's mask covers, and the frame shows
// around and under it; a "shape" texture gives only coverage, filled with
// the brush colour. Icons are made at the normal and the double size
// ("@2x" before the last dot of each name).
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <vector>

// An 8-bit picture of four channels (R, G, B, A in memory, colour
// premultiplied by alpha) or of one channel.
struct ZnIconPicture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    static ZnIconPicture fromImage(ilImage* image);
    // A new four-channel image of the picture; none for a one-channel one.
    ilImageRef toImage() const;
};

// The one-channel mask of a picture: a one-channel picture as it is, a
// four-channel one's top byte (alpha) of each pixel.
ZnIconPicture iconMask(const ZnIconPicture& picture);
// The texture stretched (nearest pixel) to the frame's size, multiplied by
// the mask, then the frame drawn under it: frame × (1 − alpha) + icon.
ZnIconPicture composeTextureIcon(const ZnIconPicture& texture, const ZnIconPicture& frame, const ZnIconPicture& mask);
// The colour where the stretched texture's first byte and the mask cover,
// the frame drawn under it.
ZnIconPicture composeShapeIcon(const ZnIconPicture& texture, const ZnIconPicture& frame, const ZnIconPicture& mask,
                               const kyColorRGBA& colour);

class ZnCustomBrushIconComposer {
public:
    virtual ~ZnCustomBrushIconComposer() = default;

    // Reads the texture and saves its five icons at both sizes; nothing when
    // the texture cannot be read.
    void makeTextureIcons(const kyString::IString& textureName);
    void makeShapeIcons(const kyString::IString& textureName, const kyColorRGBA& colour);

    static ZnCustomBrushIconComposer& instance();
    // Installs a composer (tests; not owned); null gives the program's back.
    static void setInstance(ZnCustomBrushIconComposer* composer);

protected:
    // The program's frame and mask pictures by file name, loaded once.
    virtual ZnIconPicture picture(const kyString::IString& fileName);
    virtual ilImageRef loadTexture(const kyString::IString& textureName);
    virtual bool saveIcon(const ZnIconPicture& icon, const kyString::IString& fileName);

private:
    void makeIcons(const kyString::IString& textureName, bool shape, const kyColorRGBA& colour);
    std::vector<std::pair<kyString::IString, ZnIconPicture>> m_pictures;
};
