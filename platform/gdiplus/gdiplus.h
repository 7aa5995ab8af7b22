#pragma once
// The imaging calls the program makes: start-up and shut-down, bitmaps
// decoded from files, streams and DIBs or made empty, pixel locks in straight
// or premultiplied 32-bit ARGB, resolution, the installed encoders and saving
// to files and streams. Bitmaps store straight ARGB words.

#include "platform/gdiplus/hglobal_stream.h"
#include "platform/gdiplus/read_buffer.h"
#include "platform/gdiplus/types.h"
#include "platform/w32/gdi/gdi_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gdiplus {

// Version must be 1. Bitmaps made while the library is not started answer
// GdiplusNotInitialized.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

struct DecodeInput;
class ByteSink;

class Image {
public:
    // Decodes a file (UTF-16 path) or the rest of a stream; the status
    // tells whether that worked.
    explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = 0);
    explicit Image(IStream* stream, BOOL useEmbeddedColorManagement = 0);
    // Decodes a file within the caller's limits: a picture beyond them is
    // refused (OutOfMemory) before anything is set aside for its pixels.
    Image(const WCHAR* filename, const DecodeLimits& limits);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = 0);
    static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = 0);

    // The status of the last failed call, Ok when none failed; reading it
    // resets it to Ok.
    Status GetLastStatus();
    // Why the decode failed, in words the user can be shown; empty when it
    // worked or the failure has no more to say than its status.
    const std::string& GetDecodeError() const { return m_decodeError; }
    UINT GetWidth();
    UINT GetHeight();
    Status GetRawFormat(GUID* format);
    REAL GetHorizontalResolution();
    REAL GetVerticalResolution();

    Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* parameters = nullptr);
    Status Save(IStream* stream, const CLSID* encoder, const EncoderParameters* parameters = nullptr);

protected:
    friend class Graphics;
    Image();
    Status setStatus(Status status);
    void decodeBytes(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits = {});
    void decodeFile(const WCHAR* filename, const DecodeLimits& limits);
    void decode(const DecodeInput& input, const DecodeLimits& limits);
    Status encode(const CLSID* encoder, const EncoderParameters* parameters, ByteSink& out);

    UINT m_width = 0;
    UINT m_height = 0;
    Words m_words;  // straight, top row first
    GUID m_rawFormat = ImageFormatUndefined;
    // Resolution in dots per inch (96 until set); a new bitmap whose
    // resolution was never set is saved without one.
    REAL m_dpiX = 0;
    REAL m_dpiY = 0;
    bool m_resolutionSet = false;
    Status m_lastStatus = Ok;
    std::string m_decodeError;
    bool m_locked = false;
    std::vector<ARGB> m_lockBuffer;
    Rect m_lockRect;
    UINT m_lockFlags = 0;
    PixelFormat m_lockFormat = 0;
};

class Bitmap : public Image {
public:
    explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = 0);
    explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = 0);
    Bitmap(const WCHAR* filename, const DecodeLimits& limits);
    // A new transparent bitmap; only the two 32-bit ARGB formats are made.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);

    static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = 0);
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = 0);
    static Bitmap* FromFile(const WCHAR* filename, const DecodeLimits& limits);
    // A bitmap from a DIB description (header, masks, colour table) and its
    // bits, each read within its given size.
    static Bitmap* FromGdiDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize);

    // One lock at a time. PixelFormat32bppPARGB hands out premultiplied
    // words and takes them back on unlock; PixelFormat32bppARGB the stored
    // straight words.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    Status SetResolution(REAL x, REAL y);
    // A new 32-bit top-down DIB section of the picture laid over the
    // background colour, in premultiplied words; the caller deletes it.
    Status GetHBITMAP(const Color& background, w32::HBITMAP* bitmap);
    // A new icon of the picture with its alpha; the caller destroys it.
    Status GetHICON(w32::HICON* icon);

private:
    Bitmap() = default;
};

// What a file's header declares, read without decoding its pixels.
struct ImageHeader {
    UINT width = 0;
    UINT height = 0;
    // Dots per inch; 96 when the file gives none, as a decoded image.
    REAL dpiX = 0;
    REAL dpiY = 0;
    GUID format = ImageFormatUndefined;
    // Why the header cannot be read, when it cannot.
    std::string error;
};
Status ReadImageHeader(const WCHAR* filename, ImageHeader& header);

// The installed encoders: BMP, JPEG, GIF, TIFF and PNG, in that order.
Status GetImageEncodersSize(UINT* count, UINT* size);
// Fills a buffer of the size above: the records, then their texts.
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

// The TIFF file a new bitmap of these pixels saves as, made from rows the
// caller hands over one at a time (as a bitmap's rows, top first), so that
// no bitmap need hold the picture. Answers as that bitmap would: Ok with
// the file in `out`, or GdiplusNotInitialized, InvalidParameter (a side
// below 1), OutOfMemory (beyond the picture limits, or memory refused), a
// pending fault, or GenericError (a row that could not be had); `out` is
// empty after a failure.
Status SaveRgbaRowsAsTiff(INT width, INT height, const RgbaRowSource& rowAt, std::vector<std::uint8_t>& out);

// Fault injection for tests: the next decode, lock or save (whichever
// comes first) answers the given status instead of working. Ok clears it.
void SetNextFault(Status status);

}  // namespace Gdiplus

#include "platform/gdiplus/graphics.h"
