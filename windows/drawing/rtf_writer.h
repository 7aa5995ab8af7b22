#pragma once
// The RTF text of a font table, a colour table and runs: the fixed subset of
// RTF 1.x that the rich edit control and our reader take, plain ASCII.
#include "windows/drawing/rtf_text_converter.h"

#include <string>
#include <vector>

std::string writeRtf(const std::vector<RtfFontEntry>& fonts, const std::vector<RtfColorEntry>& colors,
                     const std::vector<StringInfo>& runs);
