#pragma once
// The rich edit control ("RichEdit20A", "RichEdit20W"): UTF-16 text where
// every character has a format of its own (face, height, effects, colour,
// character set), a selection, typing and a caret as in the edit box,
// character formats of the selection, selection-change notifications, and
// RTF streamed in and out. The RTF itself is written and read by a codec the
// program puts in place: the layer has no RTF of its own.

#include "platform/w32/controls/common_controls.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/types.h"
#include "platform/w32/gdi/gdi_types.h"

#include <string>
#include <vector>

namespace w32 {

constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;

constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr UINT EN_SELCHANGE = 0x0702;

constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_ALL = 0x0004;

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFE_BOLD = CFM_BOLD;
constexpr DWORD CFE_ITALIC = CFM_ITALIC;
constexpr DWORD CFE_UNDERLINE = CFM_UNDERLINE;
constexpr DWORD CFE_STRIKEOUT = CFM_STRIKEOUT;

constexpr DWORD SF_TEXT = 0x0001;
constexpr DWORD SF_RTF = 0x0002;

constexpr int LF_FACESIZE_RICH = 32;

struct CHARFORMATW {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;  // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE_RICH];
};

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};

struct SELCHANGE {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
};

// Asked for (in) or handed (out) up to cb bytes; *pcb tells how many. A
// non-zero answer, or 0 bytes in, ends the stream.
using EDITSTREAMCALLBACK = DWORD (*)(UINT_PTR cookie, BYTE* buffer, LONG cb, LONG* pcb);
struct EDITSTREAM {
    UINT_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};

// One character's format in the control.
struct RichTextFormat {
    std::u16string face;
    LONG height = 200;  // twips
    DWORD effects = 0;  // CFE_ bits
    COLORREF color = 0;
    BYTE charset = 1;
    bool operator==(const RichTextFormat& other) const
    {
        return face == other.face && height == other.height && effects == other.effects && color == other.color &&
               charset == other.charset;
    }
};

// The control's content: a paragraph mark is a line feed.
struct RichTextContent {
    std::u16string text;
    std::vector<RichTextFormat> formats;  // one per unit of text
    RichTextFormat insertion;             // what typing at an empty point takes
};

// The program's RTF for the control; until set, streaming RTF moves nothing.
struct RichEditRtfCodec {
    std::string (*write)(const RichTextContent& content);
    // False when nothing could be read; the content is replaced otherwise.
    bool (*read)(const std::string& rtf, RichTextContent& content);
};
void setRichEditRtfCodec(const RichEditRtfCodec& codec);

}  // namespace w32

namespace w32::detail {
void registerRichEditClasses();
}  // namespace w32::detail
