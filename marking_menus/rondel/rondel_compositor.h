#pragma once
// ZnRondelCompositor: the Rondel's picture, one of four base pictures (full
// or nub, right-handed or mirrored) with its overlays' current images
// blended over it in list order, each centred on its overlay's position.
// It recomposes lazily: a change of the base choice or of an overlay marks
// the picture dirty, and only the next request composes it again.
#include "paintcore/memory/image/il_image.h"

#include <vector>

class ZnRondelOverlay;

class ZnRondelCompositor {
public:
    ZnRondelCompositor(ilImage* full, ilImage* fullMirrored, ilImage* nub, ilImage* nubMirrored);
    ~ZnRondelCompositor();
    ZnRondelCompositor(const ZnRondelCompositor&) = delete;
    ZnRondelCompositor& operator=(const ZnRondelCompositor&) = delete;

    // Composed first when dirty; the compositor keeps its reference.
    ilImage* image();
    void setNub();
    void setFull();
    void setMirrored(bool mirrored);
    // Makes this compositor the overlay's owner; answers the new count.
    int addOverlay(ZnRondelOverlay* overlay);
    // False when the overlay is not in the list; its owner stays as it was.
    bool removeOverlay(ZnRondelOverlay* overlay);
    // The new overlay takes the old one's place; its owner is not set.
    bool replaceOverlay(ZnRondelOverlay* oldOverlay, ZnRondelOverlay* newOverlay);
    ZnRondelOverlay* overlayAt(int index) const { return overlays[std::size_t(index)]; }
    int overlayCount() const { return int(overlays.size()); }

    void markDirty() { dirty = true; }
    bool isDirty() const { return dirty; }
    bool isNub() const { return nub; }
    bool isMirrored() const { return mirrored; }
    // How many times the picture was composed (for tests and the bench).
    int compositions() const { return composed; }

private:
    void allocate();
    void compose();
    ilImage* baseImage() const;

    ilImageRef fullMirroredImage;
    ilImageRef fullImage;
    ilImageRef nubMirroredImage;
    ilImageRef nubImage;
    ilImageRef picture;
    std::vector<ZnRondelOverlay*> overlays;
    bool dirty = true;
    bool mirrored = false;
    bool nub = false;
    int composed = 0;
};
