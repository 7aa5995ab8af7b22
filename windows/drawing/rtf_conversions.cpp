// The two conversions between a text object and RTF, both in memory: no
// temporary file, so nothing another user could guess, replace or read.
#include "foundation/log/log_channels.h"
#include "windows/drawing/rtf_reader.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/rtf_writer.h"

namespace {
constexpr const char* kLogChannel = "RTF";
}

kyString::IString RtfTextConverter::textObjToRtf(const paintcore::LayerTextObj& textObj)
{
    // The writer's tables are its own; the reader's last result stays.
    RtfTextConverter writer;
    std::vector<StringInfo> written;
    writer.collectRuns(textObj, written);
    return kyString::IString(writeRtf(writer.fonts, writer.colors, written).c_str(), kyString::UTF8Encoding);
}

paintcore::LayerTextObj* RtfTextConverter::rtfToTextObj(const kyString::IString& rtf)
{
    return rtfToTextObj(std::string(rtf.asUTF8()));
}

paintcore::LayerTextObj* RtfTextConverter::rtfToTextObj(const std::string& rtfBytes)
{
    clear();
    RtfReader reader(*this, rtfBytes.data(), rtfBytes.size());
    parseResult = reader.parse();
    if (parseResult != kRtfParsed)
        kyLog::printf(kLogChannel, "error %d parsing rtf\n", parseResult);
    // What was read before a fault is kept.
    return buildTextObj();
}
