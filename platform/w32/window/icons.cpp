/*
 * Keeps icons and cursors as 32-bit premultiplied images in one process-wide handle table, however
 * they were made. Loads by name go through sharedIcon, which files one lasting handle per source;
 * images built from bitmaps, files or copies go straight to addIcon and are the caller's to
 * destroy. Drawing, copying and GetIconInfo first take their own copy of the image through
 * iconPicture, so the registry's lock covers the lookup and no GDI call.
 */
#include "platform/w32/window/icons.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/blit.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/dib_section.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/window/icon_picture.h"

#include "foundation/strings/text_conversion.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace w32 {
namespace {

// Icon and cursor files are small; anything larger is not one.
constexpr std::streamoff kMaxIconFile = 4 << 20;
constexpr int kPreferredSide = 32;

// The handle table holds this by raw pointer, so whoever removes the handle must also delete the
// object: DestroyIcon, or sharedIcon when it drops a duplicate.
struct IconObject {
    IconFileImage image;
    // Set for images the registry's map also points to; DestroyIcon reads it to leave them alone.
    bool shared = false;
};

// Shared images by where they came from: the module (or 0 for the system),
// whether a cursor, and the resource entry (or the system's number).
using SharedKey = std::tuple<HandleValue, bool, std::uintptr_t>;

// The mutex guards both the table and the map. Icons and cursors share one table, which is why one
// destroy function serves both.
struct IconRegistry {
    std::mutex mutex;
    HandleTable icons{HandleType::Cursor};
    std::map<SharedKey, HICON> shared;
};

IconRegistry& registry()
{
    // Allocated once and never freed, so handles still work while other static objects are being
    // torn down at exit.
    static IconRegistry* instance = new IconRegistry;
    return *instance;
}

// Takes the registry's lock itself. The mutex is not recursive, so a caller that already holds it
// would deadlock.
HICON addIcon(IconFileImage image, bool shared)
{
    IconRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return toHandle<HICON>(r.icons.add(new IconObject{std::move(image), shared}));
}

// The shared image for a key, made by `make` on first use.
template <typename Make>
HICON sharedIcon(const SharedKey& key, Make make)
{
    {
        // The lock ends with this block: addIcon below takes it again, and `make` may be slow.
        IconRegistry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto found = r.shared.find(key);
        if (found != r.shared.end())
            return found->second;
    }
    IconFileImage image;
    // A failure is not recorded, so the next load with the same key tries again.
    if (!make(&image))
        return nullptr;
    HICON made = addIcon(std::move(image), true);
    IconRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Another thread may have made it meanwhile: keep the first.
    const auto inserted = r.shared.emplace(key, made);
    // This thread lost the race. Its handle was never given out, so it can go at once, and not
    // through DestroyIcon, which would keep it as shared. The object is deleted first because
    // finding it needs the table entry that remove takes away.
    if (!inserted.second) {
        delete static_cast<IconObject*>(r.icons.find(fromHandle(made)));
        r.icons.remove(fromHandle(made));
    }
    return inserted.first->second;
}

BITMAPINFO wordsHeader(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, the order the images use. At 32 bits a row has no
    // padding, so words can be copied as one block.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit top-down DIB section holding the words.
HBITMAP bitmapOfWords(int width, int height, const std::vector<std::uint32_t>& words)
{
    const BITMAPINFO info = wordsHeader(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Copies all the words unchecked, so there must be no more than width * height of them.
    if (bitmap)
        std::copy(words.begin(), words.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

// A bitmap's pixels as 32-bit words, rows top-down.
bool wordsOfBitmap(HBITMAP bitmap, int* width, int* height, int* bitsPerPixel, std::vector<std::uint32_t>* words)
{
    BITMAP header{};
    // The height may be twice the width's limit because a mask without a colour bitmap stacks two
    // images of up to 256 rows.
    if (!GetObjectW(bitmap, sizeof header, &header) || header.bmWidth < 1 || header.bmHeight < 1 ||
        header.bmWidth > 256 || header.bmHeight > 512)
        return false;
    // Asking for this layout makes GetDIBits convert from any depth. The bitmap's own depth is
    // reported separately, since the converted words no longer show whether their top byte was
    // ever alpha.
    BITMAPINFO info = wordsHeader(header.bmWidth, header.bmHeight);
    words->assign(static_cast<std::size_t>(header.bmWidth) * header.bmHeight, 0);
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(header.bmHeight), words->data(), &info, DIB_RGB_COLORS) !=
        header.bmHeight)
        return false;
    *width = header.bmWidth;
    *height = header.bmHeight;
    *bitsPerPixel = header.bmBitsPixel;
    return true;
}

bool readFile(LPCWSTR path, std::vector<std::uint8_t>* bytes)
{
    const unsigned length = kyString::wideToUTF8(path, -1, nullptr, 0, nullptr);
    std::string name(length, '\0');
    // The first call measured, this one writes. The room given is one more than the string's
    // length, which reaches the string's own terminator.
    if (length)
        kyString::wideToUTF8(path, -1, &name[0], length + 1, nullptr);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // Opened at the end so that tellg gives the size. A file that cannot be opened counts as -1
    // and is refused below together with an empty one.
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > kMaxIconFile)
        return false;
    bytes->resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes->data()), size));
}

// The cursor flag is part of the key as well as the choice of data, because numbers overlap: 32512
// is both IDC_ARROW and IDI_APPLICATION.
HICON loadShared(HINSTANCE instance, LPCWSTR name, bool cursor)
{
    if (!name)
        return nullptr;
    if (!instance) {
        // The system's images go by number, so a string name without a module finds nothing.
        if (!IS_INTRESOURCE(name))
            return nullptr;
        const unsigned id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
        return sharedIcon(SharedKey{0, cursor, id}, [&](IconFileImage* image) {
            return cursor ? detail::systemCursorPicture(id, image) : detail::systemIconPicture(id, image);
        });
    }
    const HRSRC resource = FindResourceW(instance, name, cursor ? RT_CURSOR : RT_ICON);
    if (!resource)
        return nullptr;
    // Keyed by the resource entry found, not by the name, so names that lead to the same entry
    // share one handle.
    return sharedIcon(
        SharedKey{fromHandle(instance), cursor, reinterpret_cast<std::uintptr_t>(resource)}, [&](IconFileImage* image) {
            const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
            return readIconFile(bytes, SizeofResource(instance, resource), kPreferredSide, *image);
        });
}

// Blits a picture's words onto a context through a memory context.
BOOL drawWords(HDC hdc, int x, int y, int width, int height, const IconFileImage& picture,
               const std::vector<std::uint32_t>& words, bool blend)
{
    // The picture gives the size and `words` the pixels, which lets DrawIconEx pass colours or a
    // mask in place of the picture's own.
    HBITMAP bitmap = bitmapOfWords(picture.width, picture.height, words);
    HDC memory = bitmap ? CreateCompatibleDC(hdc) : nullptr;
    BOOL done = FALSE;
    if (memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // AC_SRC_ALPHA expects premultiplied source words, and the constant 255 leaves their alpha
        // as it is. Both calls scale from the picture's size to the size asked for.
        done = blend ? AlphaBlend(hdc, x, y, width, height, memory, 0, 0, picture.width, picture.height,
                                  BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA})
                     : StretchBlt(hdc, x, y, width, height, memory, 0, 0, picture.width, picture.height, SRCCOPY);
        // The bitmap must leave the context before it is deleted, as GDI does not delete a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (bitmap)
        DeleteObject(bitmap);
    return done;
}

}  // namespace

namespace detail {

// The copy is made under the lock, so it stays good even if another thread destroys the icon right
// after.
bool iconPicture(HICON icon, IconFileImage* picture)
{
    IconRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto* object = static_cast<const IconObject*>(r.icons.find(fromHandle(icon)));
    if (!object || !picture)
        return false;
    *picture = object->image;
    return true;
}

bool systemCursorNumber(HCURSOR cursor, unsigned* id)
{
    IconRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The map is ordered by source, not by handle, so this walks all of it. A match needs module 0
    // and the cursor flag. A CopyIcon of a system cursor has a handle of its own that is not in
    // the map, so it answers false.
    for (const auto& entry : r.shared)
        if (entry.second == cursor && std::get<0>(entry.first) == 0 && std::get<1>(entry.first)) {
            *id = static_cast<unsigned>(std::get<2>(entry.first));
            return true;
        }
    return false;
}

}  // namespace detail

HICON CreateIconIndirect(const ICONINFO* info)
{
    // The mask is required even when a colour bitmap with alpha will decide every pixel, since it
    // also sets the expected size.
    if (!info || !info->hbmMask) {
        detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int maskWidth = 0, maskHeight = 0, maskBits = 0;
    std::vector<std::uint32_t> mask;
    if (!wordsOfBitmap(info->hbmMask, &maskWidth, &maskHeight, &maskBits, &mask)) {
        detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconFileImage image;
    image.cursor = !info->fIcon;
    image.width = maskWidth;
    // Looks at the colour bits and ignores the top byte: 0x00FFFFFF is transparent, 0xFF000000 is
    // not.
    auto transparent = [](std::uint32_t word) { return (word & 0xFFFFFF) != 0; };
    if (info->hbmColor) {
        int width = 0, height = 0, bits = 0;
        // The sizes must match because the loop below uses one index for both the colours and the
        // mask.
        if (!wordsOfBitmap(info->hbmColor, &width, &height, &bits, &image.pixels) || width != maskWidth ||
            height != maskHeight) {
            detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        image.height = height;
        bool anyAlpha = false;
        // Only a 32-bit source can carry alpha. If all its top bytes are 0 the mask is used
        // instead; taken as alpha, they would make the whole image invisible.
        if (bits == 32)
            for (std::uint32_t word : image.pixels)
                anyAlpha = anyAlpha || (word >> 24) != 0;
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            std::uint32_t& word = image.pixels[i];
            word = anyAlpha ? premultipliedWord(word) : transparent(mask[i]) ? 0 : (word | 0xFF000000u);
        }
    } else {
        // The AND mask over the XOR image; pixels that would invert the
        // screen are shown black.
        if (maskHeight % 2) {
            detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A 32 by 64 mask gives a 32 by 32 image: half is 1024, and pixel i has its AND bit at i
        // and its XOR bit at 1024 + i.
        image.height = maskHeight / 2;
        const std::size_t half = mask.size() / 2;
        image.pixels.resize(half);
        for (std::size_t i = 0; i < half; ++i) {
            const bool andBit = transparent(mask[i]);
            const bool xorBit = transparent(mask[half + i]);
            // AND 1 with XOR 0 is clear; AND 0 takes the XOR colour, white for 1 and black for 0.
            image.pixels[i] = andBit && !xorBit ? 0 : !andBit && xorBit ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    // An icon's hot spot is its centre, whatever the caller passed. A cursor's is kept inside the
    // image: 40 on a 32-wide cursor becomes 31. The comparison is unsigned, so a negative value
    // stored in the DWORD also ends at the far edge.
    image.hotX = info->fIcon ? image.width / 2 : static_cast<int>(std::min<DWORD>(info->xHotspot, image.width - 1));
    image.hotY = info->fIcon ? image.height / 2 : static_cast<int>(std::min<DWORD>(info->yHotspot, image.height - 1));
    return addIcon(std::move(image), false);
}

BOOL DestroyIcon(HICON icon)
{
    IconRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* object = static_cast<IconObject*>(r.icons.find(fromHandle(icon)));
    if (!object) {
        detail::setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The map goes on handing out a shared handle, so freeing its object would break later loads.
    if (!object->shared) {
        r.icons.remove(fromHandle(icon));
        delete object;
    }
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// The copy is unshared even when the source is shared, so DestroyIcon really frees it.
HICON CopyIcon(HICON icon)
{
    IconFileImage image;
    if (!detail::iconPicture(icon, &image)) {
        detail::setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return addIcon(std::move(image), false);
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    IconFileImage image;
    if (!info || !detail::iconPicture(icon, &image)) {
        detail::setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<std::uint32_t> colours(image.pixels.size());
    std::vector<std::uint32_t> mask(image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        colours[i] = straightWord(image.pixels[i]);
        // Any alpha above 0 counts as shown, so a faint pixel is black in the mask; its exact
        // alpha survives in the colour bitmap.
        mask[i] = (image.pixels[i] >> 24) ? 0 : 0xFFFFFF;
    }
    info->fIcon = image.cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(image.hotX);
    info->yHotspot = static_cast<DWORD>(image.hotY);
    info->hbmColor = bitmapOfWords(image.width, image.height, colours);
    info->hbmMask = bitmapOfWords(image.width, image.height, mask);
    // The caller gets both bitmaps or neither, so there is nothing to delete after a failure.
    if (!info->hbmColor || !info->hbmMask) {
        if (info->hbmColor)
            DeleteObject(info->hbmColor);
        if (info->hbmMask)
            DeleteObject(info->hbmMask);
        info->hbmColor = info->hbmMask = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags)
{
    IconFileImage image;
    if (!detail::iconPicture(icon, &image)) {
        detail::setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (width == 0)
        width = image.width;
    if (height == 0)
        height = image.height;
    if (background) {
        const RECT area{x, y, x + width, y + height};
        FillRect(hdc, &area, background);
    }
    // DI_NORMAL is both bits together, so it is compared whole; a plain bit test would also accept
    // DI_IMAGE or DI_MASK alone.
    if ((flags & DI_NORMAL) == DI_NORMAL)
        return drawWords(hdc, x, y, width, height, image, image.pixels, true);
    std::vector<std::uint32_t> words(image.pixels.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool shown = (image.pixels[i] >> 24) != 0;
        // For DI_IMAGE clear pixels turn black; for DI_MASK shown pixels are black and clear ones
        // white.
        words[i] = flags & DI_IMAGE ? (shown ? straightWord(image.pixels[i]) & 0xFFFFFF : 0) : shown ? 0 : 0xFFFFFF;
    }
    // With neither bit set nothing is drawn and the answer is FALSE, though the background has
    // been filled by then.
    return (flags & DI_NORMAL) ? drawWords(hdc, x, y, width, height, image, words, false) : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) { return loadShared(instance, name, true); }

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return loadShared(instance, name, false); }

HCURSOR LoadCursorFromFileW(LPCWSTR path)
{
    std::vector<std::uint8_t> bytes;
    IconFileImage image;
    // The order matters: the path is checked before it is read, and the bytes are read before they
    // are parsed. All three failures give the same error code.
    if (!path || !readFile(path, &bytes) || !readIconFile(bytes.data(), bytes.size(), kPreferredSide, image)) {
        detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addIcon(std::move(image), false);
}

}  // namespace w32
