// Fuzz target: mutated RTF read as the rich edit control reads it (a text
// object turned into the control's runs of characters and formats), and the
// control's content written back as RTF the way the control writes it.
#include "dialogs/text_layers/rich_edit_rtf_codec.h"
#include "windows/drawing/rtf_text_converter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RtfTextConverter reader;
    paintcore::LayerTextObj* read = reader.rtfToTextObj(std::string(reinterpret_cast<const char*>(data), size));
    if (!read)
        return 0;
    const w32::RichTextContent content = richTextOfTextObj(*read);
    read->Unref();
    paintcore::LayerTextObj* back = textObjOfRichText(content);
    if (back) {
        RtfTextConverter writer;
        writer.textObjToRtf(*back);
        back->Unref();
    }
    return 0;
}
