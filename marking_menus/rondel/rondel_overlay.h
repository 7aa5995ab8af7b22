#pragma once
// ZnRondelOverlay: one button or indicator of the Rondel, a small picture
// with a centre in widget pixels (y up) and a state, which the Rondel's
// compositor asks for its current image and blends over the base picture.
// Every setter marks the owning compositor dirty. ZnMMRondelOverlay holds
// one picture per state: the marking-menu buttons, undo and redo.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <vector>

class ZnRondelCompositor;

enum ZnRondelOverlayState {
    kRondelNormal = 0,
    kRondelDisabled = 1,
    kRondelRolledOver = 2,
    kRondelPressed = 3,
    kRondelHidden = 4
};

class ZnRondelOverlay {
public:
    ZnRondelOverlay(int x, int y) : x(x), y(y) {}
    virtual ~ZnRondelOverlay() = default;
    ZnRondelOverlay(const ZnRondelOverlay&) = delete;
    ZnRondelOverlay& operator=(const ZnRondelOverlay&) = delete;

    // The picture to draw now; null for nothing.
    virtual ilImageRef currentImage() = 0;
    virtual void setState(int value);
    virtual int getState() const { return state; }
    virtual void setPosition(int newX, int newY);
    virtual void setValue(uint32_t newValue);

    void notifyOwner();
    uint32_t getValue() const { return value; }
    int positionX() const { return x; }
    int positionY() const { return y; }
    // A one-channel mask of the source's alpha (a one-channel source is
    // copied); nothing for a null source.
    void setMaskFromImage(ilImage* source);
    // Copies of the source; nothing for a null source.
    void setMainImageCopy(ilImage* source);
    void setHighlightImageCopy(ilImage* source);
    // The image itself (null allowed).
    void setMainImage(ilImage* image);
    // Through the resource manager; null when there is no such picture.
    void setMainImageByName(const kyString::IString& name);

    ilImageRef resultImage;
    ilImageRef maskImage;
    ilImageRef mainImage;
    ilImageRef highlightImage;
    ZnRondelCompositor* owner = nullptr;
    int state = kRondelNormal;
    uint32_t value = 0;
    int x, y;
};

class ZnMMRondelOverlay : public ZnRondelOverlay {
public:
    // By name through the resource manager (the Rondel preference page); an
    // empty name or one without a picture leaves that state without one.
    ZnMMRondelOverlay(int x, int y, const kyString::IString& normal, const kyString::IString& disabled,
                      const kyString::IString& rolledOver, const kyString::IString& pressed);
    // From pictures (null allowed); no names.
    ZnMMRondelOverlay(int x, int y, ilImage* normal, ilImage* disabled, ilImage* rolledOver, ilImage* pressed);

    ilImageRef currentImage() override;
    // Empty outside 0 ... count - 1.
    virtual kyString::IString imageName(int index) const;

    ilImageRef stateImages[4];
    std::vector<kyString::IString> imageNames;
};

// A new picture of the resource manager's, or null (also without one).
ilImage* loadRondelImage(const kyString::IString& name);
// A new in-memory copy of the source's whole bounds, or null.
ilImage* copyRondelImage(ilImage* source);
