#pragma once

// Image sources for shapes: a generator makes an image of a requested size
// and tells its controller when its settings change. The solid generator
// makes a constant-colour image.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/ops/id_list.h"

namespace paintcore {

class ImageGntrController;

class ImageGenerator : public IdList {
public:
    ImageGenerator(ImageGntrController* owner, const char* name);
    virtual ~ImageGenerator() = default;

    // A new image; null in the base.
    virtual ilImageRef CreateImage(int width, int height);
    virtual void CopyFrom(const ImageGenerator& other);
    virtual bool Differs(const ImageGenerator* other) const;
    virtual int GetMemorySize() const { return GetDataSize() + int(sizeof(ImageGenerator)); }
    virtual int GetDataSize() const { return 0; }

    ImageGntrController* GetOwner() const { return owner; }
    void SetOwner(ImageGntrController* controller) { owner = controller; }

protected:
    ImageGntrController* owner = nullptr;
};

class ImageGeneratorSolid : public ImageGenerator {
public:
    static constexpr const char* kClassName = "ImageGeneratorSolid";

    ImageGeneratorSolid(ImageGntrController* owner, const char* name);

    // Channels 0..255, truncated to bytes.
    void SetColor(float r, float g, float b, float a);
    // False when the colour is already `pixel`; otherwise marks the owner dirty.
    bool SetPixel(const ilPixel& pixel);
    ilPixel GetPixel() const { return color; }
    // The channel count; `out` receives the four channels.
    int GetColor(float* out) const;

    // A constant image of the colour; the size is not used.
    ilImageRef CreateImage(int width, int height) override;
    void CopyFrom(const ImageGenerator& other) override;
    bool Differs(const ImageGenerator* other) const override;
    int GetMemorySize() const override { return GetDataSize() + int(sizeof(ImageGeneratorSolid)); }

private:
    ilPixel color;
};

// The factory the solid generator is registered with.
ImageGenerator* MakeSolidImageGenerator(const char* name, ImageGntrController* owner);

}  // namespace paintcore
