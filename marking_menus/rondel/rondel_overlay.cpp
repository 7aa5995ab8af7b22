/*
 * Loads, copies and stores the pictures that overlays show; nothing is drawn here. A setter stores
 * its new value first and then calls notifyOwner, so the compositor knows its blended picture is
 * out of date. The per-state class picks its picture by using the state as an index.
 */
#include "marking_menus/rondel/rondel_overlay.h"

#include "marking_menus/rondel/rondel_compositor.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"

#include <vector>

using kyString::IString;

ilImage* loadRondelImage(const IString& name)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources && !name.isEmpty() ? resources->loadImage(name.c_str()) : nullptr;
}

ilImage* copyRondelImage(ilImage* source)
{
    if (!source)
        return nullptr;
    const int w = source->getWidth(), h = source->getHeight();
    // The channel count follows the source, so a one-channel picture stays one channel and a
    // four-channel one keeps its alpha.
    auto* copy = new ilMBMemoryImg(ilSize(w, h, 1, source->getCsize()), ilUInt8, ilInterleaved);
    copy->copyRegion(0, 0, 0, w, h, 1, source, 0, 0, 0, nullptr, 1);
    return copy;
}

void ZnRondelOverlay::notifyOwner()
{
    // The owner starts out null, so an overlay can be set up before it has one; its setters then
    // only store.
    if (owner)
        owner->markDirty();
}

void ZnRondelOverlay::setState(int newState)
{
    state = newState;
    notifyOwner();
}

void ZnRondelOverlay::setPosition(int newX, int newY)
{
    x = newX;
    y = newY;
    notifyOwner();
}

void ZnRondelOverlay::setValue(uint32_t newValue)
{
    value = newValue;
    notifyOwner();
}

void ZnRondelOverlay::setMaskFromImage(ilImage* source)
{
    if (!source)
        return;
    const int w = source->getWidth(), h = source->getHeight();
    ilImageRef mask(new ilMBMemoryImg(ilSize(w, h, 1, 1), ilUInt8, ilInterleaved));
    if (source->getCsize() == 1) {
        mask->copyRegion(0, 0, 0, w, h, 1, source, 0, 0, 0, nullptr, 1);
    } else if (source->getCsize() == 4) {
        std::vector<uint32_t> words(std::size_t(w) * std::size_t(h));
        source->readTileBox(0, 0, 0, w, h, 1, words.data());
        std::vector<uint8_t> alpha(words.size());
        // Alpha is the top byte of each packed word: 0x80FF2010 gives a mask value of 0x80.
        for (std::size_t i = 0; i < words.size(); ++i)
            alpha[i] = uint8_t(words[i] >> 24);
        mask->writeTileBox(0, 0, 0, w, h, 1, alpha.data());
    }
    maskImage = mask;
    notifyOwner();
}

void ZnRondelOverlay::setMainImageCopy(ilImage* source)
{
    if (!source)
        return;
    mainImage = copyRondelImage(source);
    notifyOwner();
}

void ZnRondelOverlay::setHighlightImageCopy(ilImage* source)
{
    if (!source)
        return;
    highlightImage = copyRondelImage(source);
    notifyOwner();
}

void ZnRondelOverlay::setMainImage(ilImage* image)
{
    mainImage = image;
    notifyOwner();
}

void ZnRondelOverlay::setMainImageByName(const IString& name)
{
    mainImage = loadRondelImage(name);
    notifyOwner();
}

ZnMMRondelOverlay::ZnMMRondelOverlay(int x, int y, const IString& normal, const IString& disabled,
                                     const IString& rolledOver, const IString& pressed)
    : ZnRondelOverlay(x, y)
{
    const IString* names[4] = {&normal, &disabled, &rolledOver, &pressed};
    for (int i = 0; i < 4; ++i) {
        stateImages[i] = loadRondelImage(*names[i]);
        // The name is kept even when no picture was found, so names and states stay aligned by
        // index.
        imageNames.push_back(*names[i]);
    }
}

ZnMMRondelOverlay::ZnMMRondelOverlay(int x, int y, ilImage* normal, ilImage* disabled, ilImage* rolledOver,
                                     ilImage* pressed)
    : ZnRondelOverlay(x, y), stateImages{normal, disabled, rolledOver, pressed}
{}

// kRondelHidden is 4, one past the last picture, so a hidden overlay yields a null reference and
// needs no picture of its own.
ilImageRef ZnMMRondelOverlay::currentImage() { return state >= 0 && state < 4 ? stateImages[state] : ilImageRef(); }

IString ZnMMRondelOverlay::imageName(int index) const
{
    // An overlay built from pictures has no names, so there the result is empty for every index.
    return index >= 0 && index < int(imageNames.size()) ? imageNames[std::size_t(index)] : IString();
}
