#pragma once
// The table-driven RTF reader: reads RTF bytes from memory, keyword by
// keyword, into the converter's font table, colour table and runs. One
// reader per parse; the state starts afresh with each.
#include "windows/drawing/rtf_keywords.h"
#include "windows/drawing/rtf_text_converter.h"

#include <cstddef>
#include <vector>

enum RtfParseResult {
    kRtfParsed = 0,
    kRtfUnmatchedClose = 1,  // a "}" with no open group
    kRtfTooDeep = 2,         // no room to save the state at a "{"
    kRtfOpenGroupAtEnd = 3,
    kRtfBadHexDigit = 4,
    kRtfBadAction = 5,
    kRtfBadInputState = 6,
    kRtfEndInControlWord = 7,
    kRtfControlWordTooLong = 8,  // a keyword over 29 letters or a parameter over 19 digits
};

class RtfReader {
public:
    static constexpr int kKeywordBytes = 30;  // with the terminator
    static constexpr int kParameterBytes = 20;
    // Groups nest at most this deep: the saved states are sized by the input.
    static constexpr size_t kMaxGroupDepth = 4096;

    RtfReader(RtfTextConverter& converter, const char* data, size_t size);
    RtfParseResult parse();

private:
    enum class InputState { Normal = 0, Binary = 1, Hex = 2 };
    struct SavedState {
        int properties[kPropCount];
        RtfDestination destination;
        InputState inputState;
        StringInfo format;
    };

    int nextByte();  // -1 at the end
    void putBack() { --position; }
    RtfParseResult parseControlWord();
    RtfParseResult translateKeyword(const char* keyword, int parameter, bool hasParameter);
    RtfParseResult applyProperty(int property, int value);
    RtfParseResult parseChar(int byte);

    RtfTextConverter& converter;
    const unsigned char* data;
    size_t size;
    size_t position = 0;

    int groupDepth = 0;
    RtfDestination destination = RtfDestination::Normal;
    InputState inputState = InputState::Normal;
    long long binaryCount = 0;
    bool skipIfUnknown = false;
    int parameterValue = 0;
    int hexValue = 0;
    int hexDigits = 0;
    int properties[kPropCount] = {};
    std::vector<SavedState> stack;
};
