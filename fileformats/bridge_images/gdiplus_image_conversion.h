#pragma once
// Copies between 4-channel paint-core images (paint-core words, bottom row
// first) and imaging-library bitmaps (codec words, top row first), and
// decoding from files with the bridge program as the fallback when the
// library runs out of memory or refuses its parameters.

#include "fileformats/bridge/bridge_image_header.h"
#include "platform/gdiplus/gdiplus.h"

#include <string>

class ilImage;

// A new bitmap decoded from a stream over the block (which must outlive it).
Gdiplus::Bitmap* gdiplusImageFromGlobal(w32::HGLOBAL block);

// A new straight-ARGB bitmap of the image (the caller deletes it), its
// words handed over as premultiplied or straight; null for an empty image or
// when the bitmap cannot be made or locked.
Gdiplus::Bitmap* ilImageToGdiplusBitmap(ilImage* image, bool premultiplied);

// A new paint-core image of the bitmap (no reference taken yet), or null. PNG pictures always arrive premultiplied. The name and header, when
// given, receive the format's name and the resolution.
ilImage* ilImageFromGdiplusImage(Gdiplus::Bitmap* bitmap, const std::u16string& path, std::string* formatName,
                                 BridgeImageHeader* header, bool noFallback, bool premultiplied);

// Decodes a file in process (premultiplied), else through the bridge. On
// failure, decodeError (when given) receives the codec's reason, if it gave one.
ilImage* ilImageFromFile(const std::u16string& path, std::string* formatName, BridgeImageHeader* header,
                         bool noFallback, std::string* decodeError = nullptr);

// Reads row y of a 4-channel image into width words; false when it cannot.
bool readImageRow(ilImage* image, int y, std::uint32_t* words, int width);

// Row y of a 4-channel image that holds its words in one block of memory,
// width words to a row, where the row lies; null for an image that keeps
// them another way.
const std::uint32_t* imageRowInMemory(ilImage* image, int y, int width);
