#pragma once
// What the brush tool's files share: the stack they work on, the paint core,
// whether the brush in use erases, and the outline preferences.
#include "brushes/apply/brush_application.h"
#include "paintcore/manager/paint_manager.h"

namespace zn_brush_tool {

constexpr int kCurrent = paintcore::PaintManager::kCurrentStack;

// The process's one manager, found once: each pen sample asks for it
// several times, and the look-up is a call into the paint core.
inline paintcore::PaintManager& paint()
{
    static paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    return manager;
}

// The brush in use is an eraser. Live, it is the applied brush's preset; in
// a replay the recorded brush, which is what the stroke must paint with.
inline bool brushInUseErases() { return currentBrushParameters().paint.paintOpacity == 0.0f; }

// Which outline preference a brush reads.
enum OutlinePreference { kOutline = 0, kOutlineSmear, kOutlineEraser, kOutlineShape, kOutlineBlur };
inline constexpr const char16_t* kOutlineKeys[5] = {
    u"Display Brush Outline",           u"Display Brush Outline For Smear", u"Display Brush Outline For Eraser",
    u"Display Brush Outline For Shape", u"Display Brush Outline For Blur",
};

}  // namespace zn_brush_tool
