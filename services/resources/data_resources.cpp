/*
 * Keeps a process-wide list of the compiled-in resource tables and turns an entry, or a block of
 * picture bytes, into a GDI+ bitmap, a DIB section or a paint-core image. Registration and lookup
 * meet in one registry behind a mutex. The loaders that take a resource name copy its bytes into a
 * global block, decode and convert them, then release the block before returning.
 */
#include "services/resources/data_resources.h"

#include "fileformats/bridge_images/gdiplus_image_conversion.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const DataResource*> entries;
};

Registry& registry()
{
    // Created on first use and never deleted, so tables can register from static initialisers in
    // any order and a lookup during exit still finds a live mutex.
    static Registry* instance = new Registry;
    return *instance;
}

const DataResource* findResource(const char16_t* name, const char16_t* type)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Names and types must match exactly, case included. Of two entries with the same name and
    // type, the one registered first wins.
    for (const DataResource* entry : r.entries)
        if (std::u16string(entry->name) == name && std::u16string(entry->type) == type)
            return entry;
    return nullptr;
}

void releaseBlock(w32::HGLOBAL block)
{
    // Undoes the one lock that loadResourceToGlobal leaves on the block.
    w32::GlobalUnlock(block);
    w32::GlobalFree(block);
}

}  // namespace

void registerDataResources(const DataResource* table, std::size_t count)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Only the addresses of the entries are kept, not copies.
    for (std::size_t i = 0; i < count; ++i)
        r.entries.push_back(&table[i]);
}

w32::HGLOBAL loadResourceToGlobal(w32::HMODULE module, const char16_t* name, const char16_t* type)
{
    // Only the program's own resources are compiled in.
    if (!name || (module && module != w32::GetModuleHandleW(nullptr)))
        return nullptr;
    const DataResource* resource = findResource(name, type ? type : u"DATA");
    if (!resource || resource->size == 0)
        return nullptr;
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, resource->size);
    if (!block)
        return nullptr;
    // The lock taken here stays on the block when it is returned; releaseBlock drops it later.
    std::memcpy(w32::GlobalLock(block), resource->bytes, resource->size);
    return block;
}

Gdiplus::Bitmap* decodedImageFromGlobal(w32::HGLOBAL block, std::string* error)
{
    std::unique_ptr<Gdiplus::Bitmap> decoded(gdiplusImageFromGlobal(block));
    // No bitmap at all is treated as out of memory, so both kinds of failure go through the same
    // reporting below.
    const Gdiplus::Status status = decoded ? decoded->GetLastStatus() : Gdiplus::OutOfMemory;
    if (status == Gdiplus::Ok)
        return decoded.release();
    if (error) {
        *error = decoded ? decoded->GetDecodeError() : std::string();
        // Callers always get some text on failure: the status number stands in when the decoder
        // gave no message.
        if (error->empty())
            *error = "status " + std::to_string(int(status));
    }
    return nullptr;
}

Gdiplus::Bitmap* gdiplusImageCopy(Gdiplus::Bitmap* decoded)
{
    if (!decoded)
        return nullptr;
    const int width = int(decoded->GetWidth()), height = int(decoded->GetHeight());
    auto* copy = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
    // The temporary Graphics is destroyed at the end of this condition, so it is already gone when
    // the copy is deleted.
    if (copy->GetLastStatus() != Gdiplus::Ok ||
        Gdiplus::Graphics(copy).DrawImage(decoded, 0, 0, width, height) != Gdiplus::Ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Gdiplus::Bitmap* gdiplusImageCopyFromGlobal(w32::HGLOBAL block)
{
    std::unique_ptr<Gdiplus::Bitmap> decoded(decodedImageFromGlobal(block));
    return gdiplusImageCopy(decoded.get());
}

Gdiplus::Bitmap* gdiplusImageFromResource(const char16_t* name, const char16_t* type, w32::HMODULE module)
{
    w32::HGLOBAL block = loadResourceToGlobal(module, name, type);
    if (!block)
        return nullptr;
    Gdiplus::Bitmap* copy = gdiplusImageCopyFromGlobal(block);
    releaseBlock(block);
    return copy;
}

w32::HBITMAP gdiplusBitmapToHBITMAP(Gdiplus::Bitmap* bitmap)
{
    w32::HBITMAP result = nullptr;
    if (!bitmap || bitmap->GetHBITMAP(Gdiplus::Color(0), &result) != Gdiplus::Ok)
        return nullptr;
    return result;
}

ilImage* ilImageFromDecoded(Gdiplus::Bitmap* decoded)
{
    if (!decoded)
        return nullptr;
    return ilImageFromGdiplusImage(decoded, u"", nullptr, nullptr, false, false);
}

ilImage* ilImageFromGlobal(w32::HGLOBAL block)
{
    std::unique_ptr<Gdiplus::Bitmap> decoded(decodedImageFromGlobal(block));
    return ilImageFromDecoded(decoded.get());
}

w32::HBITMAP hbitmapFromResource(const char16_t* name, const char16_t* type, w32::HMODULE module)
{
    w32::HGLOBAL block = loadResourceToGlobal(module, name, type);
    if (!block)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(decodedImageFromGlobal(block));
    const w32::HBITMAP result = gdiplusBitmapToHBITMAP(bitmap.get());
    // Without this reset the bitmap would live until the return, past the release of the block it
    // was decoded from.
    bitmap.reset();
    releaseBlock(block);
    return result;
}

ilImage* ilImageFromResource(const char16_t* name, const char16_t* type, w32::HMODULE module)
{
    w32::HGLOBAL block = loadResourceToGlobal(module, name, type);
    if (!block)
        return nullptr;
    ilImage* image = ilImageFromGlobal(block);
    releaseBlock(block);
    return image;
}
