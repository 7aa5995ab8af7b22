#pragma once

// Owns the image generator a shape shows through one of its masks, chosen
// by class name, and caches the last image it made until the generator's
// settings change. Choosing by name only runs the one-time registration and
// the host's generator hook; nothing in this program answers it, so a
// controller keeps whatever generator it has (none, when new).

#include "paintcore/memory/image/il_image.h"

namespace paintcore {

class ImageGenerator;

class ImageGntrController {
public:
    ImageGntrController();
    ImageGntrController(const ImageGntrController&) = delete;
    ImageGntrController& operator=(const ImageGntrController&) = delete;
    virtual ~ImageGntrController();

    virtual bool Differs(const ImageGntrController* other) const;
    virtual int GetMemorySize() const { return GetGeneratorSize() + int(sizeof(ImageGntrController)); }
    virtual int GetGeneratorSize() const;

    // Always false: the name chooses nothing.
    bool SetGenerator(const char* name);
    ImageGenerator* GetGenerator() const { return generator; }
    // Null without a generator.
    const char* GetGeneratorName() const;

    void SetImage(ilImage* image);
    // The cached image, made anew when missing or dirty; null without a
    // generator.
    ilImage* GetImage(int width, int height);
    ilImageRef GetSmartImage(int width, int height);
    void CopyFrom(const ImageGntrController& other);
    void Release();

    bool IsDirty() const { return dirty != 0; }
    void MarkDirty() { dirty = 1; }

    // Gives the controller a generator made elsewhere (owned from then on).
    void AdoptGenerator(ImageGenerator* adopted);

private:
    ImageGenerator* generator = nullptr;
    uint8_t dirty = 1;
    ilImageRef image;
};

}  // namespace paintcore
