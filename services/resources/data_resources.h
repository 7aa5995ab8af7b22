#pragma once
// DATA resources: files compiled into the program as byte tables (see
// qm_data_resources in services/resources/data_resources.cmake), found by
// name and type like module resources, and the pictures decoded from them.

#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/core/process.h"

#include <cstddef>
#include <string>

class ilImage;

struct DataResource {
    const char16_t* name;
    const char16_t* type;
    const unsigned char* bytes;
    std::size_t size;
};

// Adds a table to the program's resources; the table must outlive the
// program. Generated tables register themselves at start-up.
void registerDataResources(const DataResource* table, std::size_t count);

// The resource's bytes copied into a new movable block, returned locked
// once; null for another module, an unknown name or an empty resource. The
// type defaults to "DATA".
w32::HGLOBAL loadResourceToGlobal(w32::HMODULE module, const char16_t* name, const char16_t* type);

// The block decoded as it is stored, or null when it does not decode, with
// why in `error` when given; the caller deletes it.
Gdiplus::Bitmap* decodedImageFromGlobal(w32::HGLOBAL block, std::string* error = nullptr);
// A new 32-bit ARGB copy of a decoded picture, or null.
Gdiplus::Bitmap* gdiplusImageCopy(Gdiplus::Bitmap* decoded);
// A decoded 32-bit ARGB copy that no longer needs the block, or null.
Gdiplus::Bitmap* gdiplusImageCopyFromGlobal(w32::HGLOBAL block);
// A decoded copy that no longer needs the resource's block, or null.
Gdiplus::Bitmap* gdiplusImageFromResource(const char16_t* name, const char16_t* type, w32::HMODULE module);
// A new DIB section of the bitmap over transparent black (premultiplied
// words), or null; the caller deletes it.
w32::HBITMAP gdiplusBitmapToHBITMAP(Gdiplus::Bitmap* bitmap);
// A new paint-core image of a decoded picture (straight words, PNG
// premultiplied), or null.
ilImage* ilImageFromDecoded(Gdiplus::Bitmap* decoded);
// A new paint-core image decoded from the block, as above, or null.
ilImage* ilImageFromGlobal(w32::HGLOBAL block);
// The resource decoded straight into a new DIB section, or null.
w32::HBITMAP hbitmapFromResource(const char16_t* name, const char16_t* type, w32::HMODULE module);
// A new paint-core image of the resource (straight words, PNG premultiplied).
ilImage* ilImageFromResource(const char16_t* name, const char16_t* type = nullptr, w32::HMODULE module = nullptr);
