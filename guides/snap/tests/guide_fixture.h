#pragma once
// The guides on the headless canvas: the brush fixture's paint core, stack
// and 200 x 200 view, with the program's resources (the guides' pictures
// among them) behind the resource manager.
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/tests/brush_fixture.h"

namespace guide_test {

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
    ZnPenEvent at(float x, float y, float scale = 1.0f) const
    {
        return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kPen, scale);
    }

private:
    Gdiplus::ULONG_PTR m_gdiplus = 0;
};

}  // namespace guide_test
