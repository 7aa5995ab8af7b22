/*
 * Supplies the rich edit control with its RTF reader and writer by going through text objects.
 * Writing groups the control's characters into runs of equal format and converts the resulting
 * text object; reading converts the RTF to a text object and spreads each run's format over its
 * characters again. styleOf and formatOf translate a single format between the two sides.
 */
#include "dialogs/text_layers/rich_edit_rtf_codec.h"

#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/text_run_style.h"

#include <string>
#include <vector>

namespace {

// The control's "default" character set is the text's charset 0.
constexpr w32::BYTE kDefaultCharset = 1;

// The height is divided as an integer, so 240 and 250 both give 12 points. The control's colour
// has no alpha, hence the fixed 1.
TextRunStyle styleOf(const w32::RichTextFormat& format)
{
    const kyString::IString face(format.face.c_str(), unsigned(format.face.size()));
    const kyColorRGBA color(float(format.color & 0xFF) / 255.0f, float((format.color >> 8) & 0xFF) / 255.0f,
                            float((format.color >> 16) & 0xFF) / 255.0f, 1.0f);
    return makeTextRunStyle(face.asUTF8(), float(format.height / 20), color, format.effects & w32::CFE_BOLD,
                            format.effects & w32::CFE_ITALIC, format.effects & w32::CFE_UNDERLINE,
                            format.effects & w32::CFE_STRIKEOUT,
                            format.charset == kDefaultCharset ? 0 : format.charset);
}

// The colour is packed with red lowest, and the size goes to twentieths of a point: 36 becomes
// 720.
w32::RichTextFormat formatOf(const TextRunStyle& style)
{
    w32::RichTextFormat format;
    const kyString::IString face(style.fontName, kyString::UTF8Encoding);
    format.face.assign(face.c_str(), face.length());
    format.height = w32::LONG(style.fontSize * 20);
    auto channel = [](float c) { return w32::COLORREF(int(c * 255.0f) & 0xFF); };
    format.color = channel(style.color.r) | channel(style.color.g) << 8 | channel(style.color.b) << 16;
    format.effects = (runBold(style) ? w32::CFE_BOLD : 0) | (runItalic(style) ? w32::CFE_ITALIC : 0) |
                     (runUnderline(style) ? w32::CFE_UNDERLINE : 0) | (runStrikeOut(style) ? w32::CFE_STRIKEOUT : 0);
    format.charset = w32::BYTE(runCharset(style));
    return format;
}

std::string writeRichText(const w32::RichTextContent& content)
{
    paintcore::LayerTextObj* textObj = textObjOfRichText(content);
    const std::string rtf = RtfTextConverter::instance().textObjToRtf(*textObj).asUTF8();
    // Releases the reference from textObjOfRichText; the RTF has already been copied into a string
    // of its own.
    textObj->Unref();
    return rtf;
}

// RTF that gives no text object returns false and leaves the content untouched.
bool readRichText(const std::string& rtf, w32::RichTextContent& content)
{
    paintcore::LayerTextObj* textObj = RtfTextConverter::instance().rtfToTextObj(rtf);
    if (!textObj)
        return false;
    // The assignment below replaces the whole content, insertion format included. An empty text
    // has no run to take a format from, so the saved one is put back and typing keeps its style.
    const w32::RichTextFormat insertion = content.insertion;
    content = richTextOfTextObj(*textObj);
    if (content.formats.empty())
        content.insertion = insertion;
    textObj->Unref();
    return true;
}

}  // namespace

void installRichEditRtfCodec() { w32::setRichEditRtfCodec({writeRichText, readRichText}); }

// Relies on formats holding one entry per character of text. For "Hello you" with the last three
// characters bold, the first run covers 0 to 6 and the second 6 to 9. Empty content gives a text
// object without runs.
paintcore::LayerTextObj* textObjOfRichText(const w32::RichTextContent& content)
{
    std::vector<std::string> texts;
    std::vector<TextRunStyle> styles;
    std::size_t start = 0;
    while (start < content.text.size()) {
        // Starting one past start means that each pass takes at least one character, so the loop
        // ends.
        std::size_t end = start + 1;
        while (end < content.text.size() && content.formats[end] == content.formats[start])
            ++end;
        const kyString::IString text(content.text.data() + start, unsigned(end - start));
        texts.push_back(text.asUTF8());
        styles.push_back(styleOf(content.formats[start]));
        start = end;
    }
    // Collected after texts is complete, since a growing vector can move its strings and leave
    // earlier pointers dangling.
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    const float origin[2] = {0, 0};
    auto* textObj = new paintcore::LayerTextObj(pointers.data(), styles.data(), int(styles.size()), 1, 1, 0, origin);
    // The one reference that the caller has to release.
    textObj->Ref();
    return textObj;
}

w32::RichTextContent richTextOfTextObj(const paintcore::LayerTextObj& textObj)
{
    w32::RichTextContent content;
    for (int i = 0; i < textObj.GetRunCount(); ++i) {
        const kyString::IString text(textObj.GetRunText(i), kyString::UTF8Encoding);
        const w32::RichTextFormat format = formatOf(*textObj.GetRunStyle(i));
        content.text.append(text.c_str(), text.length());
        // One copy of the format per UTF-16 unit keeps formats as long as text, which
        // textObjOfRichText depends on.
        content.formats.insert(content.formats.end(), text.length(), format);
        // Ends up as the last run's format, so typing goes on in that style.
        content.insertion = format;
    }
    return content;
}
