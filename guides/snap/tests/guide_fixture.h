#pragma once
// The guides on the headless canvas: the brush fixture's paint core, stack
// and 200 x 200 view, with the program's resources (the guides' pictures
// among them) behind the resource manager.
#include "canvas/view/lsv_base.h"
#include "guides/snap/guide_view.h"
#include "paintcore/ops/dither.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/tests/brush_fixture.h"

#include <cstdint>
#include <vector>

namespace guide_test {

// Takes every free stack slot of the paint core for its life, keeping the
// current stack current.
class EveryStackSlotTaken {
public:
    EveryStackSlotTaken()
    {
        paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
        m_filler.viewImage = new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
        m_filler.viewImage->ref();
        m_current = paint.GetCurrentStackIndex();
        for (int index; (index = paint.CreateLayerStack(&m_filler)) >= 0;)
            m_fillers.push_back(index);
        paint.SetCurrentLayerStack(m_current);
    }
    ~EveryStackSlotTaken()
    {
        paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
        for (int index : m_fillers)
            paint.DeleteLayerStack(index);
        paint.SetCurrentLayerStack(m_current);
        m_filler.releaseImage();
    }
    EveryStackSlotTaken(const EveryStackSlotTaken&) = delete;
    EveryStackSlotTaken& operator=(const EveryStackSlotTaken&) = delete;

private:
    ViewerParms m_filler;
    std::vector<int> m_fillers;
    int m_current = -1;
};

class GuideFixture : public brush_test::BrushFixture {
protected:
    GuideFixture()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
    ~GuideFixture() override { Gdiplus::GdiplusShutdown(m_gdiplus); }
    // The canvas window takes another size (the stack and its picture stay).
    void resizeView(int width, int height)
    {
        view.reset();
        view = std::make_unique<brush_test::CountingView>(stack, width, height);
        view->setToolManagerPort(&tools->port());
    }
    // Used slots of the paint core.
    int stacksInUse() const
    {
        int count = 0;
        for (int slot = 0; slot < paintcore::PaintManager::kStackSlots; ++slot)
            count += paint.IsStackSlotUsed(slot) ? 1 : 0;
        return count;
    }
    // The opacity the view keeps for the picture's overlay item; -1 when it
    // has none.
    static float overlayOpacity(ilImage* image)
    {
        struct Peek : ZnLSVBase {
            static ZnOverlayItem* find(const ZnLSVBase& view, ilImage* image)
            {
                return (view.*(&Peek::findItem))(image);
            }
        };
        const ZnOverlayItem* item = Peek::find(*guideOverlayView(), image);
        return item ? item->opacity : -1.0f;
    }
    ZnPenEvent at(float x, float y, float scale = 1.0f) const
    {
        return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kPen, scale);
    }
    // Every pixel of a picture.
    static std::vector<std::uint32_t> picturePixels(ilImage* image)
    {
        if (!image)
            return {};
        const ilTile box(0, 0, 0, image->getXsize(), image->getYsize(), 1);
        std::vector<std::uint32_t> pixels(std::size_t(box.nx) * std::size_t(box.ny));
        image->readTile(box, pixels.data(), box);
        return pixels;
    }
    // The paint core's dither goes back to where it stood, so that two
    // drawings of one guide stroke alike.
    struct DitherKept {
        paintcore::DitherState saved = paintcore::threadDither();
        void restore() const { paintcore::threadDither() = saved; }
    };

private:
    Gdiplus::ULONG_PTR m_gdiplus = 0;
};

}  // namespace guide_test
