/*
 * Builds, copies and frees a block of styled text runs. Both filling constructors go through
 * CopyRuns, which gives the object its own copy of each string and style, so the caller's arrays
 * may go away afterwards. Texts and styles are parallel arrays, and runCount bounds both the
 * lookups and the destructor.
 */
#include "paintcore/layers/layer_text_obj.h"

#include "paintcore/layers/layer_colors.h"

#include <cstring>

namespace paintcore {

LayerTextStyle::LayerTextStyle() : color(ColorFromBytes(255, 0, 0, 255)) { SetFontName("Arial"); }

void LayerTextStyle::SetFontName(const char* name)
{
    std::strncpy(fontName, name ? name : "", kFontNameSize - 1);
    // strncpy writes no terminator when the name has 99 characters or more.
    fontName[kFontNameSize - 1] = '\0';
}

LayerTextObj::LayerTextObj() = default;

LayerTextObj::LayerTextObj(const char* const* texts, const LayerTextStyle* styles, int count, float scaleX_,
                           float scaleY_, float angle_, const float* position)
{
    CopyRuns(texts, styles, count);
    scaleX = scaleX_;
    scaleY = scaleY_;
    angle = angle_;
    positionX = position[0];
    positionY = position[1];
}

// The runs are copied in depth because each object's destructor deletes its own arrays.
LayerTextObj::LayerTextObj(const LayerTextObj& source) : Resource()
{
    CopyRuns(source.runTexts, source.runStyles, source.runCount);
    positionX = source.positionX;
    positionY = source.positionY;
    angle = source.angle;
    scaleX = source.scaleX;
    scaleY = source.scaleY;
    extentWidth = source.extentWidth;
    extentHeight = source.extentHeight;
}

LayerTextObj::~LayerTextObj()
{
    for (int i = 0; i < runCount; ++i)
        delete[] runTexts[i];
    delete[] runTexts;
    delete[] runStyles;
}

// Expects an object without runs, since earlier arrays are not freed here. A count below 1 leaves
// the pointers null and runCount at 0; a null text is stored as an empty string.
void LayerTextObj::CopyRuns(const char* const* texts, const LayerTextStyle* styles, int count)
{
    if (count < 1)
        return;
    runStyles = new LayerTextStyle[size_t(count)];
    runTexts = new char*[size_t(count)];
    for (int i = 0; i < count; ++i) {
        LayerTextStyle& style = runStyles[i];
        style.SetFontName(styles[i].fontName);
        style.fontSize = styles[i].fontSize;
        style.color = styles[i].color;
        std::memcpy(style.styleFlags, styles[i].styleFlags, sizeof style.styleFlags);
        style.styleValue = styles[i].styleValue;
        const char* text = texts[i] ? texts[i] : "";
        const size_t length = std::strlen(text);
        runTexts[i] = new char[length + 1];
        std::memcpy(runTexts[i], text, length + 1);
    }
    runCount = count;
}

const char* LayerTextObj::GetRunText(int index) const
{
    return index >= 0 && index < runCount ? runTexts[index] : nullptr;
}

const LayerTextStyle* LayerTextObj::GetRunStyle(int index) const
{
    return index >= 0 && index < runCount ? &runStyles[index] : nullptr;
}

}  // namespace paintcore
