// The brush editor's stamp capture: the current layer under the pen becomes
// the brush's texture or shape, unless nothing would show.
#include "tools/brush/brush_tool.h"

#include "brushes/apply/brush_application.h"
#include "paintcore/host/paint_core_host.h"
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
    int status = ilOK;
    // Whether every byte of the captured image is zero (those whose place
    // in a pixel is `step` apart from the first); false and the status when
    // its pixels cannot be read.
    auto allZero = [&status](ilImage& image, std::size_t step) {
        std::vector<std::uint8_t> bytes(std::size_t(image.getXsize()) * std::size_t(image.getYsize()) * 4);
        const ilTile whole(0, 0, 0, image.getXsize(), image.getYsize(), 1);
        status = image.readTile(whole, bytes.data(), whole);
        if (status != ilOK)
            return false;
        for (std::size_t i = 0; i < bytes.size(); i += step) {
            if (bytes[i] != 0)
                return false;
        }
        return true;
    };
    // A layer that gives no sample leaves nothing that would show.
    if (mode == 1) {
        setStampCaptured(true);
        if (manager.SetPaintSourceFromLayer(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent)) {
            const ilImageRef stamp = loadBrushTextureImage(IString(u"texture"));
            empty = !stamp || stamp->getXsize() < 1 || allZero(*stamp, 4);
        }
    } else if (mode == 2) {
        if (manager.SetPaintSourceFromLayer2(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent)) {
            const ilImageRef shape = loadBrushTextureImage(IString(u"shape"));
            empty = !shape || allZero(*shape, 1);
        }
    }
    if (empty || status != ilOK) {
        // The stamp from before stays.
        paintcore::PaintParms restored = *manager.GetPaintParms();
        restored.SetStampImage(held.GetStampImage());
        restored.SetSecondImage(held.GetStampImage() ? nullptr : held.GetSecondImage());
        manager.SetPaintParms(restored, true);
    }
    if (status != ilOK) {
        // Whether anything would show is not known: nothing is captured.
        PaintCoreHostCallbacks::reportToUser(status == ilNoMemory
                                                 ? u"There is not enough memory to capture the stamp.\n"
                                                 : u"The stamp could not be captured.\n");
    } else if (empty) {
        tell(kCaptureEmpty);
    } else {
        tell(kCaptureFinished);
    }
}
