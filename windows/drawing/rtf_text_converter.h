#pragma once
// RtfTextConverter: the tables between a text layer's runs and RTF. A font
// table, a colour table and a list of runs as RTF states them (font numbers,
// colour indices, whole points, bytes of the font's code page or UTF-16
// units); the reader builds them keyword by keyword, the writer fills them
// from a text object. Both conversions work in memory.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/layers/layer_text_obj.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct StringInfo {
    virtual ~StringInfo() = default;

    // One element per byte of a narrow run, per UTF-16 unit of a Unicode run.
    std::vector<int32_t> text;
    int fontNumber = 0;
    int size = 0;        // whole points
    int colorIndex = 0;  // 1-based into the colour table; 0 is black
    uint8_t bold = 0, italic = 0, underline = 0, strikeOut = 0;
    uint8_t unicode = 0;
};

struct RtfFontEntry {
    int number = 0;
    std::vector<int32_t> name;  // bytes in the code page of the charset
    int charset = 0;
};

struct RtfColorEntry {
    int red = 0, green = 0, blue = 0;
};

class RtfTextConverter {
public:
    // What a file can make the reader hold: font entries past the first
    // kMaxFonts, name bytes past kMaxFontNameBytes and colours past
    // kMaxColors are dropped. Sizes, in whole points, are clamped to the
    // largest a rich edit control shows.
    static constexpr std::size_t kMaxFonts = 4096;
    static constexpr std::size_t kMaxFontNameBytes = 256;
    static constexpr std::size_t kMaxColors = 4096;
    static constexpr int kMaxFontPoints = 1638;
    static int clampedPoints(double points);

    // The program's converter; tests and the fuzz target may make their own.
    static RtfTextConverter& instance();

    void clear();

    // Text object to RTF (plain ASCII); RTF to a new text object with one
    // reference owned by the caller, built from what was read also when the
    // RTF is faulty. lastParseResult() tells how the last read ended.
    kyString::IString textObjToRtf(const paintcore::LayerTextObj& textObj);
    paintcore::LayerTextObj* rtfToTextObj(const kyString::IString& rtf);
    paintcore::LayerTextObj* rtfToTextObj(const std::string& rtfBytes);
    int lastParseResult() const { return parseResult; }

    kyString::IString fontName(int entry) const;
    kyString::IString runFontName(const StringInfo& run) const;
    kyString::IString runText(int run) const;
    int runCharset(int run) const;
    kyColorRGBA runColor(int run) const;

    // Run building, as the reader meets the keywords.
    void setBold(int value);
    void setItalic(int value);
    void setUnderline(int value);
    void setStrikeOut(int value);
    void setFont(int number);
    void setFontSize(int halfPoints);
    void setColorIndex(int index);
    void addChar(int value, bool unicode);

    // The font and colour tables, as the reader meets them.
    void beginFontEntry(int number);
    void addFontNameChar(int byte);
    void setFontCharset(int charset);
    void addColorEntry(int red);
    void setColorGreen(int green);
    void setColorBlue(int blue);

    // The character formatting in force (a run without text), and a return
    // to it when an RTF group that changed it ends.
    StringInfo currentFormat() const;
    void restoreFormat(const StringInfo& format);

    paintcore::LayerTextObj* buildTextObj();
    void collectRuns(const paintcore::LayerTextObj& textObj, std::vector<StringInfo>& into);

    void addFont(const kyString::IString& name, int charset);
    void addColor(const kyColorRGBA& color);
    void addRun(const char* utf8Text, const paintcore::LayerTextStyle& style, std::vector<StringInfo>& into);
    int findFontNumber(const kyString::IString& name) const;
    int findColorIndex(int red, int green, int blue) const;

    const std::vector<RtfFontEntry>& fontTable() const { return fonts; }
    const std::vector<RtfColorEntry>& colorTable() const { return colors; }
    const std::vector<StringInfo>& runList() const { return runs; }
    // Font entries visited by lookups since the last clear: with the
    // indexes, at most a few per lookup and per entry.
    std::size_t fontTableSteps() const { return fontSteps; }

private:
    StringInfo& runForProperty();
    const RtfFontEntry* fontOfRun(const StringInfo& run) const;
    RtfFontEntry* currentFontEntry();
    const RtfFontEntry* fontByNumber(int number) const;
    void addFontEntry(const RtfFontEntry& entry);

    int currentFontNumber = 0;
    bool textSinceProperty = false;
    std::vector<RtfFontEntry> fonts;
    // Indexes into fonts: the first entry of each number, and of each name
    // (built again when a name may have changed).
    std::unordered_map<int, std::size_t> fontByNumberIndex;
    mutable std::unordered_map<std::u16string, int> numberByName;
    mutable bool namesIndexed = false;
    mutable std::size_t fontSteps = 0;
    std::vector<StringInfo> runs;
    std::vector<RtfColorEntry> colors;
    bool colorDropped = false;  // the entry being read did not fit
    int parseResult = 0;
};
