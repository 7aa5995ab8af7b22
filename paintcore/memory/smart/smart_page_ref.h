#pragma once

// A one-pointer handle that holds one reference of a smart page and makes
// shared pages private before they are written (copy on write).

#include "paintcore/memory/smart/smart_page.h"

#include <cstdint>

class ilImage;

enum SmartRealizeMode : int {
    RealizeRead = 0,
    RealizeWrite = 1,      // private and resident
    RealizeOverwrite = 2,  // every pixel will be replaced: nothing is read back
    RealizeSolid = 3,      // the caller gives the page a solid value
};

class SmartPageRef {
public:
    SmartPage* page = nullptr;

    bool empty() const { return page == nullptr; }
    void assign(SmartPage* other);
    void assignFrom(const SmartPageRef& other);
    // Drops the handle's reference; `code` marks the releasing call site.
    void release(int32_t code);
    bool makeSolid(uint32_t value, int bytesPerPixel);
    bool resetSolid(uint32_t value, int bytesPerPixel);
    void setSolidValue(uint32_t value);
    void clearContent();
    bool materialize();
    void touch();
    void markWritten();
    // Brings the page into the form the mode needs: false (reported) when
    // it cannot be had, and the page must then not be used.
    bool realize(int mode);
    // As realize(RealizeWrite) before a write that cannot fail of every
    // pixel of the part at (x, y), width x height pixels of the page: a
    // private solid page keeps its value only around the part, which is not
    // filled first.
    bool realizeToWrite(int x, int y, int width, int height);
    bool makeDeferred(ilImage* image, int x, int y);
    bool resolveDeferred();
    void pin();
    void unpin();
    uint32_t pixel(int x, int y);
    int classifyAlpha();
    // Makes the page private first, so other holders keep their pixels.
    bool repairAlpha(int kind);
    int scan(const ilTile* box);
    int isUniform(const ilTile* box);
    int alphaClassIn(const ilTile* box, bool compute);
    bool isSolid() const { return page && page->state == PageSolid; }
    uint32_t solidValue() const { return page ? page->solidValue : 0; }
    // Whether every pixel of the page is `value`, in pages of that pixel
    // size, without pixel memory: a write of that value anywhere on it
    // changes no pixel.
    bool holdsSolid(uint32_t value, int bytesPerPixel) const
    {
        return isSolid() && page->bytesPerPixel == bytesPerPixel &&
               page->solidValue == (bytesPerPixel == 1 ? (value & 0xff) : value);
    }

    // Frees a page whose last reference and last pin are gone.
    static void destroyPage(SmartPage* page, int32_t code);
};
