#include "windows/drawing/text_layer_image.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_quad.h"
#include "windows/drawing/text_run_style.h"

#include <algorithm>
#include <cmath>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using paintcore::LayerTextObj;

constexpr float kLinePad = 10.0f;
// An empty run is measured as these letters, for a line's full height.
const kyString::IString kMeasuringText(u"Mj|(\n");
const char16_t kNoMemoryToDrawText[] = u"There is not enough memory to draw the text of this layer.\n";

// The layer, which exists, takes the picture; when the copy is refused it
// keeps the picture it had, and the user is told.
void replaceOrTell(paintcore::PaintManager& manager, ilImage* picture, int layerHandle)
{
    if (manager.ReplaceLayerImage(picture, layerHandle) != 0)
        PaintCoreHostCallbacks::reportToUser(kNoMemoryToDrawText);
}

LayerTextObj* makeLine(const std::vector<std::string>& texts, const std::vector<TextRunStyle>& styles)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    const float origin[2] = {0, 0};
    LayerTextObj* line = new LayerTextObj(pointers.data(), styles.data(), int(styles.size()), 1, 1, 0, origin);
    line->Ref();
    return line;
}

TextStyle textStyleOf(const TextRunStyle& style)
{
    return TextStyle{runBold(style), runItalic(style), runUnderline(style), runStrikeOut(style)};
}

struct MeasuredLine {
    float height = 0, descent = 0, width = 0;
    // Each run's advance (its width less a trailing space's), measured at
    // the full size factor.
    std::vector<float> advances;
    // Each run shaped at the full size factor, for drawing it at that size
    // without shaping it again; no font where a stand-in text was measured.
    std::vector<StyledTextLayout> layouts;
};

// What a run moves the pen: its box's width less that of one trailing space.
float runAdvance(ZnDrawImage& image, const kyString::IString& text, float size, const TextRunStyle& style,
                 const kyString::IString& font, const DrawBox& runBox)
{
    if (text[text.length() - 1] == u' ')
        return runBox.width;
    DrawBox spaceBox;
    image.drawStyledText(u" ", 0, 0, size, &style.color, kAlignNear, &font, &spaceBox, textStyleOf(style), 0);
    return runBox.width - spaceBox.width;
}

// Whether sixteen words from p are all zero: four vector loads ORed, one
// compare.
bool sixteenClear(const uint32_t* p)
{
#ifdef __SSE2__
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
#else
    uint32_t any = 0;
    for (int i = 0; i < 16; ++i)
        any |= p[i];
    return !any;
#endif
}

// Index of the first word in [from, to) that is not zero, or `to`.
int firstSet(const uint32_t* row, int from, int to)
{
    while (to - from >= 16 && sixteenClear(row + from))
        from += 16;
    while (from < to && !row[from])
        ++from;
    return from;
}

// Index of the last word in [from, to) that is not zero, or from - 1.
int lastSet(const uint32_t* row, int from, int to)
{
    while (to - from >= 16 && sixteenClear(row + to - 16))
        to -= 16;
    while (to > from && !row[to - 1])
        --to;
    return to - 1;
}

struct PixelBounds {
    int left = 0, bottom = 0, width = 0, height = 0;
};

// The smallest box holding every word that is not zero; empty for none.
// Rows are scanned from each end and columns only outside the box so far.
PixelBounds setPixelBounds(const uint32_t* pixels, int w, int h)
{
    auto row = [&](int r) { return pixels + size_t(r) * size_t(w); };
    int bottom = 0;
    while (bottom < h && firstSet(row(bottom), 0, w) == w)
        ++bottom;
    if (bottom == h)
        return PixelBounds();
    int top = h - 1;
    while (firstSet(row(top), 0, w) == w)
        --top;
    int left = w, right = -1;
    for (int r = bottom; r <= top; ++r) {
        left = firstSet(row(r), 0, left);
        right = std::max(right, lastSet(row(r), right + 1, w));
    }
    return PixelBounds{left, bottom, right - left + 1, top - bottom + 1};
}

}  // namespace

std::vector<LayerTextObj*> splitTextLines(const LayerTextObj& textObj)
{
    std::vector<LayerTextObj*> lines;
    std::vector<std::string> texts;
    std::vector<TextRunStyle> styles;
    for (int i = 0; i < textObj.GetRunCount(); ++i) {
        const std::string text = textObj.GetRunText(i) ? textObj.GetRunText(i) : "";
        const TextRunStyle& style = *textObj.GetRunStyle(i);
        size_t start = 0;
        for (;;) {
            const size_t feed = text.find('\n', start);
            texts.push_back(text.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
            styles.push_back(style);
            if (feed == std::string::npos)
                break;
            lines.push_back(makeLine(texts, styles));
            texts.clear();
            styles.clear();
            start = feed + 1;
        }
    }
    // The last line; a text ending in a line feed ends with an empty one.
    lines.push_back(makeLine(texts, styles));
    return lines;
}

void releaseTextLines(std::vector<LayerTextObj*>& lines)
{
    for (LayerTextObj* line : lines)
        line->Unref();
    lines.clear();
}

RasterizedText rasterizeLayerText(const LayerTextObj& textObj, bool wantImage)
{
    RasterizedText result;
    float sx = 1, sy = 1;
    textObj.GetScale(&sx, &sy);
    const float s = std::max({sx, sy, 1.0f});
    std::vector<LayerTextObj*> lines = splitTextLines(textObj);

    // Measuring pass.
    std::vector<MeasuredLine> measured;
    float width = 0, height = 0;
    {
        ilImageRef holder(ZnDrawImage::create(10, 10));
        auto* measuring = static_cast<ZnDrawImage*>(holder.get());
        for (LayerTextObj* line : lines) {
            MeasuredLine m;
            float tallest = 0;
            for (int r = 0; r < line->GetRunCount(); ++r) {
                const TextRunStyle& style = *line->GetRunStyle(r);
                kyString::IString text(line->GetRunText(r), kyString::UTF8Encoding);
                const bool standIn = text.length() == 0 || (text.length() == 1 && text[0] == u'\n');
                if (standIn)
                    text = kMeasuringText;
                const kyString::IString font(style.fontName, kyString::UTF8Encoding);
                StyledTextLayout laidOut =
                    ZnDrawImage::layOutStyledText(text, s * style.fontSize, &font, textStyleOf(style));
                DrawBox box;
                measuring->drawLaidOutText(laidOut, 0, 0, &style.color, kAlignNear, &box, 0);
                m.layouts.push_back(standIn ? StyledTextLayout() : std::move(laidOut));
                m.advances.push_back(runAdvance(*measuring, text, s * style.fontSize, style, font, box));
                m.width += box.width;
                tallest = std::max(tallest, box.height + kLinePad);
                float lineHeight = 0, descent = 0;
                measuring->measureFontMetrics(&lineHeight, &descent, &font, s * style.fontSize, textStyleOf(style));
                m.descent = std::max(m.descent, descent);
            }
            m.height = tallest + kLinePad;
            height += m.height;
            width = std::max(width, m.width);
            measured.push_back(m);
        }
    }

    // The limit: above a scale of 1 the size factor shrinks to fit; at 1 or
    // less the text is cut.
    float fit = s;
    if (width > kTextImageLimit) {
        if (fit > 1) {
            fit *= kTextImageLimit / width;
            height *= kTextImageLimit / width;
        }
        width = kTextImageLimit;
    }
    if (height > kTextImageLimit) {
        if (fit > 1) {
            fit *= kTextImageLimit / height;
            width *= kTextImageLimit / height;
        }
        height = kTextImageLimit;
    }

    // Drawing pass.
    ilImageRef drawingRef(ZnDrawImage::createCroppable(int(width), int(height)));
    auto* drawing = static_cast<ZnDrawImage*>(drawingRef.get());
    if (!drawing) {
        releaseTextLines(lines);
        result.refused = true;
        return result;
    }
    drawing->beginDrawing();
    const float k = fit / s;
    float y = height;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LayerTextObj& line = *lines[i];
        y = y - measured[i].height * k + measured[i].descent * k + kLinePad * k;
        float x = 0;
        for (int r = 0; r < line.GetRunCount(); ++r) {
            const TextRunStyle& style = *line.GetRunStyle(r);
            const kyString::IString text(line.GetRunText(r), kyString::UTF8Encoding);
            if (text.length() == 0)
                continue;
            const kyString::IString font(style.fontName, kyString::UTF8Encoding);
            const float size = fit * style.fontSize;
            // The descent was measured at the full size factor: where the
            // limit shrank the text it shrinks with it, or the text would
            // sink below the image. Unshrunk, the run is drawn as it was
            // shaped for measuring.
            const StyledTextLayout& measuredLayout = measured[i].layouts[size_t(r)];
            if (fit == s && measuredLayout.layout.font)
                drawing->drawLaidOutText(measuredLayout, x, y, &style.color, kAlignNear, nullptr,
                                         measured[i].descent * k);
            else
                drawing->drawStyledText(text, x, y, size, &style.color, kAlignNear, &font, nullptr, textStyleOf(style),
                                        measured[i].descent * k);
            // Unshrunk, the run advances as measured; shrunk, it is measured
            // again at its drawn size.
            if (fit == s) {
                x += measured[i].advances[size_t(r)];
            } else {
                DrawBox runBox;
                drawing->drawStyledText(text, x, y, size, &style.color, kAlignNear, &font, &runBox, textStyleOf(style),
                                        0);
                x += runAdvance(*drawing, text, size, style, font, runBox);
            }
        }
    }
    drawing->endDrawing();
    releaseTextLines(lines);

    // Trim to the pixels that differ from the cleared value.
    const int w = drawing->getWidth(), h = drawing->getHeight();
    const uint32_t* pixels = drawing->pixels();
    const PixelBounds kept = setPixelBounds(pixels, w, h);
    result.width = kept.width;
    result.height = kept.height;
    result.fitScale = fit;
    // The kept box stays in the drawing's buffer: a fresh one would cost
    // more to write than the drawing did.
    if (wantImage)
        result.image = drawing->cropTo(kept.left, kept.bottom, kept.width, kept.height);
    return result;
}

ilMBMemoryImg* transformTextImage(ilMBMemoryImg* source, float sx, float sy, float angle, float pivotX, float pivotY,
                                  int* outX, int* outY)
{
    const int width = source->getWidth(), height = source->getHeight();
    source->setDrawTransform(sx, sy, float(angle * 180.0 / M_PI), pivotX, pivotY);
    int w = 0, h = 0;
    source->getTransformedBounds(0, 0, float(width), float(height), w, h, *outX, *outY);
    w += 1;
    h += 1;
    if (w > kTextImageLimit || h > kTextImageLimit)
        return nullptr;
    auto* result = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    const uint32_t clear = 0;
    result->fillTile(0, 0, 0, w, h, 1, &clear);
    // The bounds' corner is the result's first pixel.
    source->setDrawOffset(float(*outX), float(*outY));
    source->resampleTransformed(0, 0, float(width), float(height), result->getBuffer(), w, h);
    source->setDrawOffset(0, 0);
    result->ref();
    return result;
}

ilImageRef makeTextLayerImage(const LayerTextObj& textObj)
{
    RasterizedText text = rasterizeLayerText(textObj, true);
    if (!text.image)
        return ilImageRef();
    float scaleX = 1, scaleY = 1;
    textObj.GetScale(&scaleX, &scaleY);
    float sx = scaleX / text.fitScale, sy = scaleY / text.fitScale;
    const float angle = textObj.GetAngle();
    if (sx == 1 && sy == 1 && angle == 0)
        return text.image;
    auto* source = static_cast<ilMBMemoryImg*>(text.image.get());
    for (;;) {
        int x = 0, y = 0;
        if (ilMBMemoryImg* transformed =
                transformTextImage(source, sx, sy, angle, text.width / 2.0f, text.height / 2.0f, &x, &y)) {
            ilImageRef result(transformed);
            transformed->unref();
            return result;
        }
        // Too large: a smaller size factor, as text above the limit gets
        // before the transform, instead of keeping the old picture.
        int w = 0, h = 0, ox = 0, oy = 0;
        source->getTransformedBounds(0, 0, float(text.width), float(text.height), w, h, ox, oy);
        const float shrink = float(kTextImageLimit - 2) / float(std::max(w, h) + 1);
        sx *= shrink;
        sy *= shrink;
    }
}

void updateTextLayerImage(int layerHandle)
{
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    LayerTextObj* textObj = manager.GetLayerTextObj(layerHandle);
    if (!textObj) {
        int ox = 0, oy = 0;
        if (!manager.GetLayerImageAndOffset(&ox, &oy, layerHandle))
            return;
        int x = 0, y = 0, w = 0, h = 0;
        manager.GetCanvasSize(&x, &y, &w, &h, -2);
        ilImageRef blank(ZnDrawImage::create(w, h));
        replaceOrTell(manager, blank.get(), layerHandle);
        return;
    }
    ilImageRef image = makeTextLayerImage(*textObj);
    if (image)
        replaceOrTell(manager, image.get(), layerHandle);
    else
        PaintCoreHostCallbacks::reportToUser(kNoMemoryToDrawText);
}

void transformedRectBounds(float x, float y, float w, float h, float sx, float sy, float angle, float pivotX,
                           float pivotY, float* outX, float* outY, float* outW, float* outH)
{
    Quad quad, bounds;
    quad.SetRect(x, y, w, h)
        .Translate(-pivotX, -pivotY)
        .Scale(sx, sy)
        .Rotate(angle * 180.0 / M_PI)
        .Translate(pivotX, pivotY);
    quad.BoundingQuad(bounds);
    *outX = float(bounds.x(0));
    *outY = float(bounds.y(0));
    *outW = float(bounds.x(2) - bounds.x(0));
    *outH = float(bounds.y(2) - bounds.y(0));
}
