#pragma once

// The common base of the paint core's concrete images: a validity signature,
// a serial number and a seed, an image on which this one is layered.

#include "paintcore/memory/image/il_image.h"

class ilSIDImage : public ilImage {
public:
    static constexpr uint32_t kAlive = 0xa551354bu;
    static constexpr uint32_t kDestroyed = 0xdead051du;

    ilSIDImage();
    explicit ilSIDImage(const ilSize& size);
    ~ilSIDImage() override;

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }

    // Returns the new seed, this image when it already is the seed, or null
    // (seed unchanged) for an image that is not a seeded image.
    virtual ilImage* setSeedImage(ilImage* image);
    virtual int commitToSeed() = 0;
    virtual bool collapseSeed();
    virtual ilImage* getSeedImage() const { return seed; }
    virtual ilTile getBounds() const { return ilTile(0, 0, 0, xsize, ysize, zsize); }

    static bool isValid(const ilImage* image);
    uint32_t getSignature() const { return sidSignature; }
    int32_t getId() const { return sidId; }

private:
    void initSID();

    uint32_t sidSignature = 0;
    int32_t sidId = 0;
    ilImage* seed = nullptr;
};
