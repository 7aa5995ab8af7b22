/*
 * Carries text runs into a counted text object and back out, so that a test can state its runs as
 * plain values. makeTextObj builds the object, runsOf copies its runs into a list again, and
 * sameRuns names the first difference between two such lists. Ownership travels in TextObjPtr,
 * which gives back exactly one reference when it goes.
 */
#pragma once
// Test support: text objects built from a list of runs, taken over from
// the converter's owning pointer, and compared run by run.
#include "paintcore/layers/layer_colors.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/text_run_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct TestRun {
    std::string text;
    TextRunStyle style;
};

inline TextRunStyle plainStyle(const char* font = "Arial", float size = 36, int charset = 0)
{
    return makeTextRunStyle(font, size, kyColorRGBA(0, 0, 0, 1), false, false, false, false, charset);
}

struct TextObjDeleter {
    void operator()(paintcore::LayerTextObj* textObj) const { textObj->Unref(); }
};
using TextObjPtr = std::unique_ptr<paintcore::LayerTextObj, TextObjDeleter>;

// Holds the one reference that the maker hands over.
inline TextObjPtr adopt(paintcore::LayerTextObj* textObj) { return TextObjPtr(textObj); }

inline TextObjPtr makeTextObj(const std::vector<TestRun>& runs)
{
    // These pointers lead into the strings of runs, so runs must stay unchanged until the
    // constructor below returns. Both arrays get one entry per run and stay in step.
    std::vector<const char*> texts;
    std::vector<TextRunStyle> styles;
    for (const TestRun& run : runs) {
        texts.push_back(run.text.c_str());
        styles.push_back(run.style);
    }
    const float origin[2] = {0, 0};
    auto* textObj = new paintcore::LayerTextObj(texts.data(), styles.data(), int(runs.size()), 1, 1, 0, origin);
    // Taken by hand because adopt adds none; this is the reference that the deleter's Unref gives
    // back.
    textObj->Ref();
    return adopt(textObj);
}

// Text and style are copied out, so the list stays usable after the text object is released.
inline std::vector<TestRun> runsOf(const paintcore::LayerTextObj& textObj)
{
    std::vector<TestRun> runs;
    for (int i = 0; i < textObj.GetRunCount(); ++i)
        runs.push_back({textObj.GetRunText(i), *textObj.GetRunStyle(i)});
    return runs;
}

inline ::testing::AssertionResult sameRuns(const std::vector<TestRun>& expected, const std::vector<TestRun>& actual)
{
    // The counts are compared first because the loop below indexes both lists by the expected
    // size. The texts read are listed so that a wrong split shows at once.
    if (expected.size() != actual.size()) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << expected.size() << " runs expected, " << actual.size() << " read:";
        for (const TestRun& run : actual)
            failure << " \"" << run.text << "\"";
        return failure;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const TextRunStyle& a = expected[i].style;
        const TextRunStyle& b = actual[i].style;
        if (expected[i].text != actual[i].text)
            return ::testing::AssertionFailure()
                   << "run " << i << " text \"" << actual[i].text << "\" not \"" << expected[i].text << "\"";
        // Wrapping one name in std::string compares characters, not addresses. Sizes must match
        // exactly, without a tolerance.
        if (std::string(a.fontName) != b.fontName || a.fontSize != b.fontSize || a.styleValue != b.styleValue)
            return ::testing::AssertionFailure()
                   << "run " << i << " font " << b.fontName << " " << b.fontSize << " charset " << b.styleValue
                   << ", not " << a.fontName << " " << a.fontSize << " charset " << a.styleValue;
        for (int f = 0; f < 4; ++f)
            if (a.styleFlags[f] != b.styleFlags[f])
                return ::testing::AssertionFailure() << "run " << i << " flag " << f;
        if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a)
            return ::testing::AssertionFailure()
                   << "run " << i << " colour " << b.color.r << "," << b.color.g << "," << b.color.b << "," << b.color.a
                   << " not " << a.color.r << "," << a.color.g << "," << a.color.b << "," << a.color.a;
    }
    return ::testing::AssertionSuccess();
}

inline std::string utf8Of(const kyString::IString& text) { return text.asUTF8(); }
