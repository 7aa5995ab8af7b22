// The brush editor's stamp capture: the current layer under the pen becomes
// the brush's texture or shape, unless nothing would show.
#include "tools/brush/brush_tool.h"

#include "brushes/apply/brush_application.h"
#include "paintcore/ops/paint_parms.h"
#include "tools/brush/brush_tool_context.h"

#include <algorithm>
#include <vector>

using kyString::IString;
using paintcore::PaintManager;
using namespace zn_brush_tool;

void ZnBrush::captureStamp(float x, float y)
{
    const Surroundings& around = surroundings();
    auto tell = [&around](int message) {
        if (around.captureMessage)
            around.captureMessage(message);
    };
    PaintManager& manager = paint();
    if (manager.IsLayerLocked(kCurrent, kCurrent) || !manager.IsLayerVisible(kCurrent, kCurrent)) {
        tell(kCaptureLockedLayer);
        return;
    }
    const paintcore::PaintParms held = *manager.GetPaintParms();
    const int mode = brushCaptureMode();
    bool empty = true;
    if (mode == 1) {
        setStampCaptured(true);
        manager.SetPaintSourceFromLayer(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent);
        const ilImageRef stamp = loadBrushTextureImage(IString(u"texture"));
        empty = !stamp || stamp->getXsize() < 1;
        if (stamp) {
            std::vector<std::uint8_t> bytes(std::size_t(stamp->getXsize()) * std::size_t(stamp->getYsize()) * 4);
            const ilTile whole(0, 0, 0, stamp->getXsize(), stamp->getYsize(), 1);
            stamp->readTile(whole, bytes.data(), whole);
            empty = true;
            for (std::size_t i = 0; i < bytes.size(); i += 4)
                empty = empty && bytes[i] == 0;
        }
    } else if (mode == 2) {
        manager.SetPaintSourceFromLayer2(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent);
        const ilImageRef shape = loadBrushTextureImage(IString(u"shape"));
        if (shape) {
            std::vector<std::uint8_t> bytes(std::size_t(shape->getXsize()) * std::size_t(shape->getYsize()) * 4);
            const ilTile whole(0, 0, 0, shape->getXsize(), shape->getYsize(), 1);
            shape->readTile(whole, bytes.data(), whole);
            empty = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
        }
    }
    if (empty) {
        tell(kCaptureEmpty);
        // The stamp from before stays.
        paintcore::PaintParms restored = *manager.GetPaintParms();
        restored.SetStampImage(held.GetStampImage());
        restored.SetSecondImage(held.GetStampImage() ? nullptr : held.GetSecondImage());
        manager.SetPaintParms(restored, true);
    } else {
        tell(kCaptureFinished);
    }
}
