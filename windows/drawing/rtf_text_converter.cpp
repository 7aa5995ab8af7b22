/*
 * Holds the font table, colour table and runs that stand between a text object and RTF, and
 * converts both ways. When RTF is read, setters and addChar() grow the tables and runs step by
 * step, and buildTextObj() then resolves font numbers, colour indices and code page bytes into
 * styled UTF-8 text. In the other direction collectRuns() registers the fonts and colours of a
 * text object and then has addRun() express its runs in terms of those tables. Font lookups go
 * through two indexes, by number and by decoded name; the name index is rebuilt lazily, so code
 * that changes a name or charset has to mark it stale.
 */
#include "windows/drawing/rtf_text_converter.h"

#include "windows/drawing/code_page_text.h"
#include "windows/drawing/text_run_style.h"

namespace {

std::u16string wideOf(const kyString::IString& text) { return std::u16string(text.c_str(), text.length()); }

kyString::IString stringOf(const std::u16string& text) { return kyString::IString(text.data(), unsigned(text.size())); }

// A channel as the colour table keeps it: c × 255 truncated. In float this
// gives every value / 255 that the reader made back as value.
int channelByte(float c) { return int(c * 255.0f); }

// The name's bytes in the charset's code page; a character that has none
// becomes "?" so that the entry is still written and read back.
std::string lossyCodePageName(const std::u16string& name, int charset)
{
    // The whole name is tried first; the loop below runs only when some character does not fit.
    bool exact = false;
    std::string bytes = textToCodePage(charset, name, &exact);
    if (exact)
        return bytes;
    bytes.clear();
    for (size_t i = 0; i < name.size(); ++i) {
        // A surrogate pair is converted as one character, so it yields one "?" and not two.
        size_t units = (name[i] >= 0xD800 && name[i] < 0xDC00 && i + 1 < name.size()) ? 2 : 1;
        std::string one = textToCodePage(charset, name.substr(i, units), &exact);
        bytes += exact ? one : std::string("?");
        i += units - 1;
    }
    return bytes;
}

}  // namespace

RtfTextConverter& RtfTextConverter::instance()
{
    // Never destroyed: text conversions may run while the program ends.
    static RtfTextConverter* converter = new RtfTextConverter;
    return *converter;
}

int RtfTextConverter::clampedPoints(double points)
{
    // Only the magnitude is bounded: a negative size reads as it is
    // written. A NaN becomes 0.
    if (points != points)
        return 0;
    // The bounds are tested before the cast, since converting a double outside the range of int is
    // undefined. 2000 gives 1638, and 12.9 is cut to 12.
    if (points >= double(kMaxFontPoints))
        return kMaxFontPoints;
    return points <= -double(kMaxFontPoints) ? -kMaxFontPoints : int(points);
}

// parseResult is left alone, so the outcome of the last read can still be asked for afterwards.
void RtfTextConverter::clear()
{
    fonts.clear();
    fontByNumberIndex.clear();
    numberByName.clear();
    namesIndexed = false;
    fontSteps = 0;
    runs.clear();
    colors.clear();
    colorDropped = false;
    currentFontNumber = 0;
    textSinceProperty = false;
}

// Takes a position in the table, not a font number. The stored bytes are decoded on each call,
// because the charset may arrive after part of the name.
kyString::IString RtfTextConverter::fontName(int entry) const
{
    if (entry < 0 || size_t(entry) >= fonts.size())
        return kyString::IString();
    std::string bytes;
    for (int32_t b : fonts[size_t(entry)].name)
        bytes.push_back(char(b & 0xFF));
    std::u16string name = codePageToText(fonts[size_t(entry)].charset, bytes);
    // The reader collects the ";" that ends an entry of the RTF font table.
    if (!name.empty() && name.back() == u';')
        name.pop_back();
    return stringOf(name);
}

// The pointer leads into the fonts vector and is valid only until an entry is added or the table
// is cleared.
const RtfFontEntry* RtfTextConverter::fontByNumber(int number) const
{
    ++fontSteps;
    const auto found = fontByNumberIndex.find(number);
    return found == fontByNumberIndex.end() ? nullptr : &fonts[found->second];
}

const RtfFontEntry* RtfTextConverter::fontOfRun(const StringInfo& run) const { return fontByNumber(run.fontNumber); }

void RtfTextConverter::addFontEntry(const RtfFontEntry& entry)
{
    // The size before push_back() is the position of the new entry. emplace() leaves an existing
    // key alone, so the first entry with a number keeps it.
    fontByNumberIndex.emplace(entry.number, fonts.size());
    fonts.push_back(entry);
    // A current name index is extended by the one new name, which avoids a rebuild for each added
    // font. A stale index is left for findFontNumber().
    if (namesIndexed)
        numberByName.emplace(wideOf(fontName(int(fonts.size() - 1))), entry.number);
}

kyString::IString RtfTextConverter::runFontName(const StringInfo& run) const
{
    const RtfFontEntry* font = fontOfRun(run);
    // The distance from the start of the vector turns the pointer back into the position that
    // fontName() expects.
    return font ? fontName(int(font - fonts.data())) : kyString::IString();
}

kyString::IString RtfTextConverter::runText(int index) const
{
    if (index < 0 || size_t(index) >= runs.size())
        return kyString::IString();
    const StringInfo& run = runs[size_t(index)];
    const RtfFontEntry* font = fontOfRun(run);
    // A run whose font number is not in the table gives empty text, Unicode runs included.
    if (!font)
        return kyString::IString();
    if (run.unicode) {
        std::u16string units;
        // The mask turns a negative parameter into its UTF-16 unit: -10179 becomes 55357, the high
        // surrogate 0xD83D.
        for (int32_t v : run.text)
            units.push_back(char16_t(v & 0xFFFF));
        return stringOf(units);
    }
    std::string bytes;
    for (int32_t v : run.text)
        bytes.push_back(char(v & 0xFF));
    return stringOf(codePageToText(font->charset, bytes));
}

int RtfTextConverter::runCharset(int index) const
{
    if (index < 0 || size_t(index) >= runs.size())
        return 0;
    const RtfFontEntry* font = fontOfRun(runs[size_t(index)]);
    return font ? font->charset : 0;
}

kyColorRGBA RtfTextConverter::runColor(int index) const
{
    kyColorRGBA color(0, 0, 0, 1);
    if (index < 0 || size_t(index) >= runs.size())
        return color;
    const int colorIndex = runs[size_t(index)].colorIndex;
    // An index beyond the table is taken as black, like index 0.
    if (colorIndex <= 0 || size_t(colorIndex) > colors.size())
        return color;
    // Index 1 is the first entry, hence the subtraction.
    const RtfColorEntry& entry = colors[size_t(colorIndex - 1)];
    color.set(float(entry.red) / 255.0f, float(entry.green) / 255.0f, float(entry.blue) / 255.0f, 1.0f);
    return color;
}

// Returns the run that a property change applies to. If text has arrived since the last change, a
// new run starts with a copy of the formatting, so earlier text keeps its look. Several properties
// in a row therefore share one run: after "a", bold and then italic add a single run that has
// both. The reference is valid until runs grows again.
StringInfo& RtfTextConverter::runForProperty()
{
    if (runs.empty()) {
        runs.emplace_back();
    } else if (textSinceProperty) {
        StringInfo next = runs.back();
        next.text.clear();
        runs.push_back(next);
    }
    textSinceProperty = false;
    return runs.back();
}

void RtfTextConverter::setBold(int value) { runForProperty().bold = value != 0; }
void RtfTextConverter::setItalic(int value) { runForProperty().italic = value != 0; }
void RtfTextConverter::setUnderline(int value) { runForProperty().underline = value != 0; }
void RtfTextConverter::setStrikeOut(int value) { runForProperty().strikeOut = value != 0; }
void RtfTextConverter::setFont(int number) { runForProperty().fontNumber = number; }
// RTF counts sizes in half points: 24 becomes 12 points, and the integer division makes 23 into
// 11.
void RtfTextConverter::setFontSize(int halfPoints) { runForProperty().size = clampedPoints(halfPoints / 2); }
void RtfTextConverter::setColorIndex(int index) { runForProperty().colorIndex = index; }

void RtfTextConverter::addChar(int value, bool unicode)
{
    textSinceProperty = true;
    if (runs.empty()) {
        runs.emplace_back();
        runs.back().unicode = unicode;
    } else if (bool(runs.back().unicode) != unicode) {
        // A run holds either bytes or UTF-16 units, never both, so a change of kind after some
        // text splits it. A run still without text just takes on the new kind, which avoids
        // leaving an empty one behind.
        if (!runs.back().text.empty()) {
            StringInfo next = runs.back();
            next.text.clear();
            runs.push_back(next);
        }
        runs.back().unicode = unicode;
    }
    runs.back().text.push_back(value);
}

RtfFontEntry* RtfTextConverter::currentFontEntry()
{
    return const_cast<RtfFontEntry*>(fontByNumber(currentFontNumber));
}

void RtfTextConverter::beginFontEntry(int number)
{
    if (fontByNumber(number))
        return;
    // The number is set even when the table is full. currentFontEntry() then finds nothing, and
    // the name and charset of the dropped font are ignored instead of landing in the previous
    // entry.
    currentFontNumber = number;
    if (fonts.size() >= kMaxFonts)
        return;
    RtfFontEntry entry;
    entry.number = number;
    addFontEntry(entry);
}

void RtfTextConverter::addFontNameChar(int byte)
{
    RtfFontEntry* font = currentFontEntry();
    if (!font || font->name.size() >= kMaxFontNameBytes)
        return;
    font->name.push_back(byte);
    // The decoded name has changed, so the name index no longer matches.
    namesIndexed = false;
}

void RtfTextConverter::setFontCharset(int charset)
{
    if (RtfFontEntry* font = currentFontEntry()) {
        font->charset = charset;
        // The same bytes may decode to another name under another charset.
        namesIndexed = false;
    }
}

void RtfTextConverter::addColorEntry(int red)
{
    // Set anew for each red value, so that the green and blue that follow know whether their entry
    // exists.
    colorDropped = colors.size() >= kMaxColors;
    if (colorDropped)
        return;
    RtfColorEntry entry;
    entry.red = red;
    colors.push_back(entry);
}

// After the table is full, the green and blue of dropped entries go nowhere.
void RtfTextConverter::setColorGreen(int green)
{
    if (!colors.empty() && !colorDropped)
        colors.back().green = green;
}

void RtfTextConverter::setColorBlue(int blue)
{
    if (!colors.empty() && !colorDropped)
        colors.back().blue = blue;
}

StringInfo RtfTextConverter::currentFormat() const
{
    StringInfo format;
    if (!runs.empty()) {
        format = runs.back();
        format.text.clear();
    }
    return format;
}

// Calls setters just for values that differ, because a setter may start a new run even when its
// value is the same. The first difference splits off a run if there was text, and the later ones
// land on that same run.
void RtfTextConverter::restoreFormat(const StringInfo& format)
{
    if (runs.empty())
        return;
    const StringInfo now = currentFormat();
    if (now.bold != format.bold)
        setBold(format.bold);
    if (now.italic != format.italic)
        setItalic(format.italic);
    if (now.underline != format.underline)
        setUnderline(format.underline);
    if (now.strikeOut != format.strikeOut)
        setStrikeOut(format.strikeOut);
    if (now.fontNumber != format.fontNumber)
        setFont(format.fontNumber);
    // Stored directly because the saved size is in whole points; setFontSize() would halve it.
    if (now.size != format.size)
        runForProperty().size = format.size;
    if (now.colorIndex != format.colorIndex)
        setColorIndex(format.colorIndex);
}

paintcore::LayerTextObj* RtfTextConverter::buildTextObj()
{
    // Runs that the end of a group left without text carry nothing.
    while (!runs.empty() && runs.back().text.empty())
        runs.pop_back();
    // The paragraph mark that ends the control's text is not part of it.
    if (!runs.empty()) {
        const std::vector<int32_t>& last = runs.back().text;
        if (last.empty() || (last.size() == 1 && (last[0] == 13 || last[0] == 10)))
            runs.pop_back();
    }
    // With nothing to show, the caller still gets a referenced, empty object and not null.
    if (runs.empty()) {
        paintcore::LayerTextObj* empty = new paintcore::LayerTextObj();
        empty->Ref();
        return empty;
    }
    std::vector<std::string> texts;
    std::vector<const char*> textPointers;
    std::vector<TextRunStyle> styles;
    for (size_t i = 0; i < runs.size(); ++i) {
        const StringInfo& run = runs[i];
        texts.push_back(runText(int(i)).asUTF8());
        const std::string name = runFontName(run).asUTF8();
        styles.push_back(makeTextRunStyle(name.c_str(), float(run.size), runColor(int(i)), run.bold, run.italic,
                                          run.underline, run.strikeOut, runCharset(int(i))));
    }
    // The pointers are taken once texts is complete: while it grows, its strings may move and
    // their c_str() pointers would dangle.
    for (const std::string& text : texts)
        textPointers.push_back(text.c_str());
    const float origin[2] = {0.0f, 0.0f};
    paintcore::LayerTextObj* textObj =
        new paintcore::LayerTextObj(textPointers.data(), styles.data(), int(styles.size()), 1.0f, 1.0f, 0.0f, origin);
    textObj->Ref();
    return textObj;
}

void RtfTextConverter::addFont(const kyString::IString& name, int charset)
{
    if (findFontNumber(name) >= 0)
        return;
    const std::u16string wide = wideOf(name);
    // A name its code page cannot hold is already in the table in its lossy form.
    const std::string bytes = lossyCodePageName(wide, charset);
    // The second lookup uses the name as it will read back from its bytes. Without it, a name with
    // replaced characters would be added again for each run that uses it.
    if (findFontNumber(stringOf(codePageToText(charset, bytes))) >= 0)
        return;
    RtfFontEntry entry;
    // In a table filled by this method alone, numbers equal positions: 0, 1, 2 and so on.
    entry.number = int(fonts.size());
    entry.charset = charset;
    for (unsigned char b : bytes)
        entry.name.push_back(b);
    addFontEntry(entry);
}

void RtfTextConverter::addColor(const kyColorRGBA& color)
{
    const int red = channelByte(color.r), green = channelByte(color.g), blue = channelByte(color.b);
    for (const RtfColorEntry& entry : colors)
        if (entry.red == red && entry.green == green && entry.blue == blue)
            return;
    RtfColorEntry entry;
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    colors.push_back(entry);
}

int RtfTextConverter::findFontNumber(const kyString::IString& name) const
{
    // Decodes the names again after one may have changed, then answers from the hash map. For a
    // name that occurs twice, the first entry's number stays.
    if (!namesIndexed) {
        numberByName.clear();
        for (size_t i = 0; i < fonts.size(); ++i) {
            ++fontSteps;
            numberByName.emplace(wideOf(fontName(int(i))), fonts[i].number);
        }
        namesIndexed = true;
    }
    ++fontSteps;
    const auto found = numberByName.find(wideOf(name));
    return found == numberByName.end() ? -1 : found->second;
}

// Accepts a difference of 1 per channel, which absorbs rounding in the float colours. The first
// entry within that distance wins, even if a later one is exact. The result is 1-based, and 0
// means that none matched.
int RtfTextConverter::findColorIndex(int red, int green, int blue) const
{
    for (size_t i = 0; i < colors.size(); ++i) {
        const RtfColorEntry& entry = colors[i];
        if (std::abs(entry.red - red) <= 1 && std::abs(entry.green - green) <= 1 && std::abs(entry.blue - blue) <= 1)
            return int(i) + 1;
    }
    return 0;
}

// Expects the font and colour of the style to be in the tables already. A null text counts as
// empty.
void RtfTextConverter::addRun(const char* utf8Text, const paintcore::LayerTextStyle& style,
                              std::vector<StringInfo>& into)
{
    const std::u16string text = wideOf(kyString::IString(utf8Text ? utf8Text : "", kyString::UTF8Encoding));
    const std::u16string name = wideOf(kyString::IString(style.fontName, kyString::UTF8Encoding));
    StringInfo run;
    run.fontNumber = findFontNumber(stringOf(name));
    if (run.fontNumber < 0) {
        // The name may be in the table in its lossy form, so the lookup is repeated with "?" in
        // place of what the code page lacks. The "::" reaches the free function, which the member
        // of the same name would hide.
        const std::string lossy = lossyCodePageName(name, ::runCharset(style));
        run.fontNumber = findFontNumber(stringOf(codePageToText(::runCharset(style), lossy)));
    }
    const RtfFontEntry* font = fontByNumber(run.fontNumber);
    const int charset = font ? font->charset : 0;
    bool exact = false;
    const std::string bytes = textToCodePage(charset, text, &exact);
    // One character outside the font's code page turns the whole run into UTF-16 units; a run is
    // not split for it.
    if (exact) {
        for (unsigned char b : bytes)
            run.text.push_back(b);
    } else {
        run.unicode = 1;
        for (char16_t unit : text)
            run.text.push_back(unit);
    }
    run.size = clampedPoints(style.fontSize);
    run.colorIndex = findColorIndex(channelByte(style.color.r), channelByte(style.color.g), channelByte(style.color.b));
    run.bold = runBold(style);
    run.italic = runItalic(style);
    run.underline = runUnderline(style);
    run.strikeOut = runStrikeOut(style);
    into.push_back(run);
}

// Appends to the given list and leaves the converter's own runs untouched. Tables are filled
// first, because addRun() merely looks up what addFont() and addColor() have stored.
void RtfTextConverter::collectRuns(const paintcore::LayerTextObj& textObj, std::vector<StringInfo>& into)
{
    const int count = textObj.GetRunCount();
    for (int i = 0; i < count; ++i) {
        const TextRunStyle& style = *textObj.GetRunStyle(i);
        addFont(kyString::IString(style.fontName, kyString::UTF8Encoding), ::runCharset(style));
        addColor(style.color);
    }
    for (int i = 0; i < count; ++i)
        addRun(textObj.GetRunText(i), *textObj.GetRunStyle(i), into);
}
