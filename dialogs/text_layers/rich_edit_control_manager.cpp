/*
 * Turns formatting requests into CHARFORMATW messages for the selection and moves the control's
 * content in and out as RTF. Each setter fills a blank format, marks in the mask the properties it
 * means to change and sends it through setFormat, so unmarked properties stay as they are. Content
 * passes through stream callbacks that work on a std::string, with RtfTextConverter translating
 * between RTF and text objects.
 */
#include "dialogs/text_layers/rich_edit_control_manager.h"

#include "dialogs/text_layers/rich_edit_rtf_codec.h"
#include "platform/w32/w32.h"
#include "windows/drawing/rtf_text_converter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The control reads cbSize to tell which structure it was given, so it must be set even for
// queries. The zero mask names no property until a caller adds one.
w32::CHARFORMATW emptyFormat()
{
    w32::CHARFORMATW format;
    std::memset(&format, 0, sizeof format);
    format.cbSize = sizeof format;
    return format;
}

// Longer names are cut to leave room for the terminator: of 40 characters the first 31 are copied
// and index 31 becomes 0.
void setFace(w32::CHARFORMATW& format, const kyString::IString& name)
{
    const unsigned length = std::min(name.length(), unsigned(w32::LF_FACESIZE_RICH - 1));
    std::memcpy(format.szFaceName, name.c_str(), length * sizeof(char16_t));
    format.szFaceName[length] = 0;
}

// The control calls this repeatedly, and each chunk is appended to the string behind the cookie.
// Returning 0 lets the stream go on.
w32::DWORD streamOutChunk(w32::UINT_PTR cookie, w32::BYTE* buffer, w32::LONG count, w32::LONG* taken)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), std::size_t(count));
    *taken = count;
    return 0;
}

// Hands out the front of the string and erases it. With 4096-byte requests, 10000 bytes go out as
// 4096, 4096 and 1808; the next call gives 0 bytes, which ends the stream.
w32::DWORD streamInChunk(w32::UINT_PTR cookie, w32::BYTE* buffer, w32::LONG count, w32::LONG* given)
{
    auto* remaining = reinterpret_cast<std::string*>(cookie);
    // A negative count is raised to 0 first, as it would turn into a huge size in the conversion.
    const std::size_t n = std::min(remaining->size(), std::size_t(std::max<w32::LONG>(count, 0)));
    std::memcpy(buffer, remaining->data(), n);
    remaining->erase(0, n);
    *given = w32::LONG(n);
    return 0;
}

}  // namespace

ZnWinRichEditControlManager::ZnWinRichEditControlManager(w32::HWND richEdit) : m_richEdit(richEdit)
{
    installRichEditRtfCodec();
}

void ZnWinRichEditControlManager::setFormat(w32::CHARFORMATW& format)
{
    w32::SendMessageW(m_richEdit, w32::EM_SETCHARFORMAT, w32::SCF_SELECTION, reinterpret_cast<w32::LPARAM>(&format));
}

w32::CHARFORMATW ZnWinRichEditControlManager::selectionFormat() const
{
    w32::CHARFORMATW format = emptyFormat();
    w32::SendMessageW(m_richEdit, w32::EM_GETCHARFORMAT, w32::SCF_SELECTION, reinterpret_cast<w32::LPARAM>(&format));
    return format;
}

void ZnWinRichEditControlManager::setFontFace(const kyString::IString& name)
{
    if (name.length() == 0)
        return;
    w32::CHARFORMATW format = emptyFormat();
    format.dwMask = w32::CFM_FACE;
    setFace(format, name);
    setFormat(format);
}

void ZnWinRichEditControlManager::setFontSize(int points)
{
    // Also catches the 0 that the dialog passes when its size list has no choice.
    if (points < 8)
        return;
    w32::CHARFORMATW format = emptyFormat();
    format.dwMask = w32::CFM_SIZE;
    // Heights are in twentieths of a point, so 12 points become 240.
    format.yHeight = points * 20;
    setFormat(format);
}

// Effects named in the mask but not switched on are cleared; those outside the mask keep their
// state.
void ZnWinRichEditControlManager::setEffects(w32::DWORD mask, w32::DWORD effects, bool on)
{
    w32::CHARFORMATW format = emptyFormat();
    format.dwMask = mask;
    format.dwEffects = on ? effects : 0;
    setFormat(format);
}

void ZnWinRichEditControlManager::toggleEffect(w32::DWORD effect)
{
    // A partly bold selection does not count as covered, so the first toggle makes all of it bold
    // and the second clears it.
    setEffects(effect, effect, !coversSelection(selectionFormat(), effect));
}

bool ZnWinRichEditControlManager::coversSelection(const w32::CHARFORMATW& format, w32::DWORD effect)
{
    // On over the whole selection only when its mask bit says it is uniform.
    return (format.dwMask & effect) && (format.dwEffects & effect);
}

void ZnWinRichEditControlManager::setColor(w32::COLORREF color)
{
    w32::CHARFORMATW format = emptyFormat();
    format.dwMask = w32::CFM_COLOR;
    format.crTextColor = color;
    setFormat(format);
}

void ZnWinRichEditControlManager::applyStyle(const TextRunStyle& style)
{
    w32::CHARFORMATW format = emptyFormat();
    format.dwMask = w32::CFM_SIZE | w32::CFM_COLOR | w32::CFM_FACE | w32::CFM_BOLD | w32::CFM_ITALIC |
                    w32::CFM_UNDERLINE | w32::CFM_STRIKEOUT;
    format.dwEffects = (runBold(style) ? kBold : 0) | (runItalic(style) ? kItalic : 0) |
                       (runUnderline(style) ? kUnderline : 0) | (runStrikeOut(style) ? kStrikeOut : 0);
    // Converted after the multiplication, so half points survive: 10.5 becomes 210.
    format.yHeight = w32::LONG(style.fontSize * 20);
    auto channel = [](float c) { return w32::COLORREF(int(c * 255.0f) & 0xFF); };
    format.crTextColor = channel(style.color.r) | channel(style.color.g) << 8 | channel(style.color.b) << 16;
    setFace(format, kyString::IString(style.fontName, kyString::UTF8Encoding));
    setFormat(format);
}

kyString::IString ZnWinRichEditControlManager::getRtf() const
{
    std::string rtf;
    w32::EDITSTREAM stream{reinterpret_cast<w32::UINT_PTR>(&rtf), 0, streamOutChunk};
    w32::SendMessageW(m_richEdit, w32::EM_STREAMOUT, w32::SF_RTF, reinterpret_cast<w32::LPARAM>(&stream));
    // Our RTF is ASCII: the locale encoding reads it alike.
    return kyString::IString(rtf.c_str(), kyString::LocaleEncoding);
}

void ZnWinRichEditControlManager::loadTextObj(const paintcore::LayerTextObj& text)
{
    // A copy of its own, because streamInChunk consumes the string as it feeds the control. SF_RTF
    // without the selection flag replaces the whole content.
    std::string remaining = RtfTextConverter::instance().textObjToRtf(text).asUTF8();
    w32::EDITSTREAM stream{reinterpret_cast<w32::UINT_PTR>(&remaining), 0, streamInChunk};
    w32::SendMessageW(m_richEdit, w32::EM_STREAMIN, w32::SF_RTF, reinterpret_cast<w32::LPARAM>(&stream));
}

paintcore::LayerTextObj* ZnWinRichEditControlManager::makeTextObj() const
{
    return RtfTextConverter::instance().rtfToTextObj(getRtf());
}
