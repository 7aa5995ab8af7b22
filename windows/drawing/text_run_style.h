#pragma once
// The style of one run of a text layer. The paint core keeps it as
// LayerTextStyle; the text-layer code names its four flags and the charset.
#include "paintcore/layers/layer_text_obj.h"

using TextRunStyle = paintcore::LayerTextStyle;

enum TextRunFlag { kRunBold = 0, kRunItalic = 1, kRunUnderline = 2, kRunStrikeOut = 3 };

// A null name gives "Arial"; at most 99 bytes of the name are kept.
TextRunStyle makeTextRunStyle(const char* fontName, float size, const kyColorRGBA& color, bool bold, bool italic,
                              bool underline, bool strikeOut, int charset);

inline bool runBold(const TextRunStyle& style) { return style.styleFlags[kRunBold] != 0; }
inline bool runItalic(const TextRunStyle& style) { return style.styleFlags[kRunItalic] != 0; }
inline bool runUnderline(const TextRunStyle& style) { return style.styleFlags[kRunUnderline] != 0; }
inline bool runStrikeOut(const TextRunStyle& style) { return style.styleFlags[kRunStrikeOut] != 0; }
inline int runCharset(const TextRunStyle& style) { return style.styleValue; }
