// Reads the input as RTF into a text object and writes that back: whatever
// the reader accepts, the writer must be able to state.
#include "windows/drawing/rtf_text_converter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RtfTextConverter converter;
    paintcore::LayerTextObj* textObj = converter.rtfToTextObj(std::string(reinterpret_cast<const char*>(data), size));
    if (textObj) {
        converter.textObjToRtf(*textObj);
        textObj->Unref();
    }
    return 0;
}
